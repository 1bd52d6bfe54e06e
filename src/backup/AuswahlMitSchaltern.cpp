/*
 * Shows a modal window with rows of picture buttons, texts and links and returns the number of the
 * one chosen. Init fills a controller, whose Execute builds the window, lets AddButtons add rows
 * through Form, runs it and destroys it before returning. A choice travels as a number: a button
 * carries it as its modal result, a label in its tag, and tlonclick turns a clicked label into
 * such a result. Row heights are fixed, and groesseSetzen sums them into the window height. The
 * backup choice maps three such numbers to calls of the wizard.
 */
#include "backup/AuswahlMitSchaltern.h"

#include "backup/BackupRestoreFkt.h"
#include "backup/KlickLabel.h"
#include "base/BaseHooks.h"
#include "base/Sprache.h"
#include "data/oSetups.h"
#include "ui/BtnBilder.h"
#include "ui/Grafik.h"
#include "ui/qvBitBtn.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <memory>

namespace {

// Splits the tags of the labels: below it a tag is the result itself, equal to it the label is a
// paragraph, above it the result is the tag less 10000. A link added by AddLink with 105 carries
// 10105, and tlonclick gives back 105.
constexpr int32_t kTextTag = 10000;

QFrame *flachesPanel(QWidget *parent, const QString &name)
{
    auto *p = new QFrame(parent);
    p->setObjectName(name);
    p->setFrameShape(QFrame::NoFrame);
    return p;
}

void linkStil(QLabel *l)
{
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Qt::blue);
    l->setPalette(pal);
    QFont f = l->font();
    f.setUnderline(true);
    l->setFont(f);
    l->setCursor(Qt::PointingHandCursor);
}

} // namespace

// --- Controller

TAuswahlMitSchalternTemplateCtrl::TAuswahlMitSchalternTemplateCtrl() = default;
TAuswahlMitSchalternTemplateCtrl::~TAuswahlMitSchalternTemplateCtrl() = default;

// Only stores the values; Execute builds the window from them, so Init has to come first. hoehe is
// the height for rows that pass 0 as their own.
void TAuswahlMitSchalternTemplateCtrl::Init(QWidget *owner, const QString &c1, const QString &c2,
                                            int32_t hc, int32_t hoehe)
{
    aowner = owner;
    caption1 = c1;
    caption2 = c2;
    helpcontext = hc;
    allbtnheight = hoehe;
}

// These hooks do nothing unless a subclass overrides them. InitDatenRec and EntferneDatenRec get
// the answer by reference and may change it; DatenSpeichern runs only when the window was not
// cancelled.
void TAuswahlMitSchalternTemplateCtrl::InitDatenRec(int32_t &) {}
void TAuswahlMitSchalternTemplateCtrl::EntferneDatenRec(int32_t &) {}
void TAuswahlMitSchalternTemplateCtrl::DatenSpeichern() {}
void TAuswahlMitSchalternTemplateCtrl::AddButtons() {}

int32_t TAuswahlMitSchalternTemplateCtrl::Execute()
{
    // Stays -1 on cancel, and when an exception ends the try block before a result is stored,
    // unless a hook changes it.
    int32_t antwort = -1;
    std::unique_ptr<TAuswahlMitSchalternTemplateForm> form;
    try {
        form = std::make_unique<TAuswahlMitSchalternTemplateForm>(aowner, this, caption1, caption2,
                                                                  helpcontext, allbtnheight);
        Form = form.get();
        InitDatenRec(antwort);
        Form->DatenInForm();
        const int32_t r = Form->ShowTransparentModal(nullptr);
        if (r != mrCancel) {
            Form->DatenAusForm();
            DatenSpeichern();
            antwort = r;
        }
    } catch (const std::exception &e) {
        qdbase::ssProt(QStringLiteral("TAuswahlMitSchalternTemplateCtrl.Execute: ") +
                           QString::fromLocal8Bit(e.what()),
                       true);
    }
    // Runs after a choice, a cancel and a caught exception alike, and before the window is
    // destroyed, so a subclass can undo InitDatenRec here and has the last word on the answer.
    EntferneDatenRec(antwort);
    Form = nullptr;
    form.reset();
    return antwort;
}

// --- Window

TAuswahlMitSchalternTemplateForm::TAuswahlMitSchalternTemplateForm(
    QWidget *aowner, TAuswahlMitSchalternTemplateCtrl *aCtrl, const QString &c1, const QString &c2,
    int32_t hc, int32_t hoehe)
    : TqvForm(aowner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      caption1(c1), caption2(c2), helpcontext_(hc), allbtnheight(hoehe), Ctrl(aCtrl)
{
    setObjectName(QStringLiteral("AuswahlMitSchalternTemplateForm"));
    setWindowTitle(caption1);
    setProperty("HelpContext", helpcontext_);
    // The width is fixed and the height follows the rows. absatzMessen computes with the same
    // s(351), so both must change together.
    setFixedWidth(s(351));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);

    const uint32_t captionFarbe =
        oSetups ? oSetups->getLayout()->EingCaptionPanelColor_gc : ToGrafik::RGB(0xC0, 0xD8, 0xF0);
    // Builds one caption band. label is a reference to the member pointer, so the call fills
    // lCaption1 or lCaption2 while it returns the frame.
    const auto band = [&](const char *name, QLabel *&label, const char *labelName,
                          const QString &text, uint32_t farbe, int32_t hoehe, bool fett) {
        QFrame *p = flachesPanel(this, QString::fromLatin1(name));
        p->setFrameShape(QFrame::Box);
        p->setFixedHeight(s(hoehe));
        QPalette pal = p->palette();
        pal.setColor(QPalette::Window, ToGrafik::ZuQColor(farbe));
        pal.setColor(QPalette::WindowText,
                     ToGrafik::ZuQColor(ToGrafik::GetColorSchwarzWeiss_gc(farbe)));
        p->setPalette(pal);
        p->setAutoFillBackground(true);
        auto *l = new QHBoxLayout(p);
        l->setContentsMargins(s(8), 0, s(8), 0);
        label = new QLabel(text, p);
        label->setObjectName(QString::fromLatin1(labelName));
        if (fett) {
            QFont f = label->font();
            f.setBold(true);
            f.setPointSizeF(f.pointSizeF() * 1.3);
            label->setFont(f);
        }
        l->addWidget(label);
        return p;
    };
    panelCaptions = flachesPanel(this, QStringLiteral("panelCaptions"));
    auto *cl = new QVBoxLayout(panelCaptions);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->setSpacing(0);
    panelCaption1 = band("panelCaption1", lCaption1, "lCaption1", caption1, captionFarbe, 36, true);
    panelCaption2 = band("panelCaption2", lCaption2, "lCaption2", caption2,
                         ToGrafik::GetColorProzent_gc(captionFarbe, -10.0f), 24, false);
    cl->addWidget(panelCaption1);
    cl->addWidget(panelCaption2);
    // setFixedHeight resizes at once, so both heights are valid before the window is shown. Adding
    // the scaled heights avoids the rounding difference that scaling 60 in one go could bring.
    panelCaptions->setFixedHeight(panelCaption1->height() + panelCaption2->height());
    lay->addWidget(panelCaptions);

    panelAllgemein = new QWidget(this);
    panelAllgemein->setObjectName(QStringLiteral("panelAllgemein"));
    QPalette weiss = panelAllgemein->palette();
    weiss.setColor(QPalette::Window, Qt::white);
    panelAllgemein->setPalette(weiss);
    panelAllgemein->setAutoFillBackground(true);
    auto *al = new QVBoxLayout(panelAllgemein);
    al->setContentsMargins(0, 0, 0, 0);
    al->setSpacing(0);
    al->setAlignment(Qt::AlignTop);
    beobachte(panelAllgemein);
    lay->addWidget(panelAllgemein, 1);

    panelUnten = flachesPanel(this, QStringLiteral("panelUnten"));
    panelUnten->setFixedHeight(s(41));
    auto *ul = new QHBoxLayout(panelUnten);
    ul->setContentsMargins(s(8), s(3), s(8), s(3));
    btnHilfe = TqvBitBtn::neu(panelUnten, QStringLiteral("btnHilfe"), TqvBitBtnKind::bkHelp,
                              Sprachtext(QStringLiteral("Hilfe")));
    btnAbbrechen = TqvBitBtn::neu(panelUnten, QStringLiteral("btnAbbrechen"),
                                  TqvBitBtnKind::bkCancel, Sprachtext(QStringLiteral("Abbrechen")));
    ul->addWidget(btnHilfe);
    ul->addStretch(1);
    ul->addWidget(btnAbbrechen);
    lay->addWidget(panelUnten);
    connect(btnHilfe, &QAbstractButton::clicked, this, [this] { btnHilfeClick(); });
}

TAuswahlMitSchalternTemplateForm::~TAuswahlMitSchalternTemplateForm() = default;

void TAuswahlMitSchalternTemplateForm::beobachte(QWidget *w)
{
    // Without tracking, move events arrive only while a mouse button is held, and the highlight
    // would not follow the pointer.
    w->setMouseTracking(true);
    w->installEventFilter(this);
}

void TAuswahlMitSchalternTemplateForm::AddSchalter(int32_t result, TqvBitBtnKind Kind,
                                                   const QString &caption, int32_t btnheight,
                                                   const QString &Linktext, int32_t linkresult,
                                                   bool enabled, const QString &ImageNameBunt,
                                                   const QString &ImageNameNacht)
{
    // A btnheight of 0 takes the common height: the backup choice passes 0 for its rows and 80 to
    // Init.
    const int32_t hoehe = s(btnheight == 0 ? allbtnheight : btnheight);
    QFrame *zeile = flachesPanel(panelAllgemein, QStringLiteral("panelZeile%1").arg(result));
    zeile->setFixedHeight(hoehe);
    beobachte(zeile);
    auto *zl = new QHBoxLayout(zeile);
    // If s() left the values unchanged, the width of 351 would split into 16 margin, 80 button, 16
    // gap, 223 text and 16 margin, and in a row of 80 the button would be 80 - 2 * 8 = 64 high.
    zl->setContentsMargins(s(16), s(8), s(16), s(8));
    zl->setSpacing(0);

    auto *btn = new TqvBitBtn(zeile);
    btn->setObjectName(QStringLiteral("btnSchalter%1").arg(result));
    btn->setFixedWidth(s(80));
    btn->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    btn->setModalResult(result);
    btn->setEnabled(enabled);
    // vx7 is false without oSetups, which is why the picture branch below can use oSetups without
    // a test of its own.
    const bool vx7 = oSetups && oSetups->VX7Erlaubt();
    if (!ImageNameBunt.isEmpty() && vx7) {
        const uint8_t schema = oSetups->getLayout()->FarbschemaIntern;
        const bool nacht = schema == eFarbschemaNachtVX5 || schema == eFarbschemaNachtVX7;
        btn->setImageName(nacht && !ImageNameNacht.isEmpty() ? ImageNameNacht : ImageNameBunt);
    } else {
        // The picture follows the kind; the kind's caption and result are not taken.
        btn->setQvKindVx5(Kind);
    }
    if (oSetups && oSetups->getLayout()->Blinde)
        btn->setText(caption);
    beobachte(btn);
    zl->addWidget(btn);
    zl->addSpacing(s(16));

    QFrame *textPanel = flachesPanel(zeile, QStringLiteral("panelText%1").arg(result));
    beobachte(textPanel);
    auto *tl = new QVBoxLayout(textPanel);
    tl->setContentsMargins(0, 0, 0, 0);
    tl->setSpacing(0);
    auto *label = new qdbackup::KlickLabel(caption, textPanel);
    label->setObjectName(QStringLiteral("lSchalter%1").arg(result));
    // The tag equals the button's modal result: a click on the text gives the same answer as the
    // button, and panelAllgemeinMouseMove uses the match to highlight this text for the button.
    label->tag = result;
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setCursor(Qt::PointingHandCursor);
    label->setEnabled(enabled);
    label->onClick = [this, label] { tlonclick(label); };
    beobachte(label);
    tl->addWidget(label, 1);
    if (!Linktext.isEmpty()) {
        auto *link = new qdbackup::KlickLabel(Linktext, textPanel);
        link->setObjectName(QStringLiteral("lLink%1").arg(linkresult));
        // Stored without the offset that AddLink adds, because groesseSetzen recognises this row
        // by its button. The number therefore has to stay below kTextTag, or tlonclick would
        // ignore or shift it.
        link->tag = linkresult;
        link->setAlignment(Qt::AlignRight);
        linkStil(link);
        // Measured after linkStil, since the size hint depends on the font.
        link->setFixedHeight(link->sizeHint().height());
        link->onClick = [this, link] { tlonclick(link); };
        beobachte(link);
        tl->addWidget(link);
    }
    zl->addWidget(textPanel, 1);
    panelAllgemein->layout()->addWidget(zeile);
    // The three fields below are set after this call, so their values stand whatever it writes to
    // them.
    AnpassungEinButtonVx5(btn, false, this);
    // Framed at rest and raised under the pointer, as the program's other buttons.
    btn->mitRahmen = true;
    btn->qvFlatBeiMouseover = false;
    btn->zeigehauptuntergrund_startseiten = 0;
}

void TAuswahlMitSchalternTemplateForm::AddText(const QString &text)
{
    QFrame *p = flachesPanel(panelAllgemein, QStringLiteral("panelText"));
    auto *pl = new QVBoxLayout(p);
    pl->setContentsMargins(s(16), 0, s(16), 0);
    auto *label = new qdbackup::KlickLabel(text, p);
    label->setObjectName(QStringLiteral("lText"));
    label->tag = kTextTag;
    label->setWordWrap(true);
    // A paragraph takes the height of its text and a little air; it is not clicked.
    pl->addWidget(label);
    absatzMessen(label);
    beobachte(p);
    beobachte(label);
    panelAllgemein->layout()->addWidget(p);
}

void TAuswahlMitSchalternTemplateForm::AddLink(const QString &Linktext, int32_t linkresult)
{
    QFrame *p = flachesPanel(panelAllgemein, QStringLiteral("panelLink%1").arg(linkresult));
    p->setFixedHeight(s(30));
    auto *pl = new QVBoxLayout(p);
    pl->setContentsMargins(s(16), s(8), s(16), s(8));
    auto *label = new qdbackup::KlickLabel(Linktext, p);
    label->setObjectName(QStringLiteral("lLink%1").arg(linkresult));
    // linkresult has to be above 0: with 0 the tag would equal kTextTag, and tlonclick would
    // ignore the link as a paragraph.
    label->tag = linkresult + kTextTag;
    label->setWordWrap(true);
    linkStil(label);
    label->onClick = [this, label] { tlonclick(label); };
    pl->addWidget(label);
    beobachte(p);
    beobachte(label);
    panelAllgemein->layout()->addWidget(p);
}

void TAuswahlMitSchalternTemplateForm::absatzMessen(QLabel *label)
{
    // The text width inside the side margins that AddText sets, 351 - 2 * 16 = 319 before scaling.
    // A change of those margins has to be repeated here.
    const int32_t breite = std::max(1, s(351) - 2 * s(16));
    label->ensurePolished();
    // A label answers at least its minimum height: the last measure must not count.
    label->setMinimumHeight(0);
    label->setMaximumHeight(QWIDGETSIZE_MAX);
    const int32_t gemessen = label->heightForWidth(breite);
    // Adds 15 percent and rounds, so 40 becomes 46. The panel gets the same height as the label,
    // as it has no margins above and below.
    label->setFixedHeight(int32_t(std::lround(gemessen * 1.15)));
    label->parentWidget()->setFixedHeight(label->height());
}

void TAuswahlMitSchalternTemplateForm::FormShow()
{
    // The form's fonts are final once it is shown: the paragraphs measure their text again.
    bool gemessen = false;
    for (qdbackup::KlickLabel *l : panelAllgemein->findChildren<qdbackup::KlickLabel *>())
        if (l->tag == kTextTag) {
            absatzMessen(l);
            gemessen = true;
        }
    if (gemessen)
        groesseSetzen();
}

void TAuswahlMitSchalternTemplateForm::DatenInForm()
{
    if (Ctrl)
        Ctrl->AddButtons();
    groesseSetzen();
    // The first choice takes the focus, so that Enter never opens the help or cancels.
    for (TqvBitBtn *b : panelAllgemein->findChildren<TqvBitBtn *>())
        if (b->isEnabled()) {
            // findChildren returns the buttons in the order they were added, and help and cancel
            // belong to panelUnten, so this is the topmost enabled choice.
            b->setFocus();
            break;
        }
}

void TAuswahlMitSchalternTemplateForm::groesseSetzen()
{
    // a sums the rows with a button, b the paragraphs and the links standing alone. For three rows
    // of 80 and no text, with s() leaving values unchanged, the panel gets 240 + 10 = 250 and the
    // window 240 + 41 + 60 + 10 = 351.
    int32_t a = 0;
    int32_t b = 0;
    for (QFrame *p : panelAllgemein->findChildren<QFrame *>(Qt::FindDirectChildrenOnly)) {
        if (!p->findChildren<TqvBitBtn *>().isEmpty()) {
            a += p->height();
            continue;
        }
        // Tags above 9999 are paragraphs (10000) and the links of AddLink. The break counts the
        // panel once, however many such labels it holds.
        for (qdbackup::KlickLabel *l : p->findChildren<qdbackup::KlickLabel *>())
            if (l->tag > 9999) {
                b += p->height();
                break;
            }
    }
    panelAllgemein->setFixedHeight(a + b + s(10));
    setFixedHeight(a + b + panelUnten->height() + panelCaptions->height() + s(10));
}

void TAuswahlMitSchalternTemplateForm::btnHilfeClick()
{
    // The help button opens the window's topic itself; this is its fallback.
    for (QWidget *w = btnHilfe; w; w = w->parentWidget())
        if (w->property("HelpContext").toInt() != 0)
            return;
    TqvBitBtn::HilfeOeffnen(helpcontext_);
}

void TAuswahlMitSchalternTemplateForm::panelAllgemeinMouseMove(QWidget *unter)
{
    const auto *knopf = qobject_cast<const TqvBitBtn *>(unter);
    // Each pass sets or clears the style on all labels, so nothing has to remember which one was
    // highlighted before. With the pointer over the button with result 101, the label with tag 101
    // is marked.
    for (qdbackup::KlickLabel *l : panelAllgemein->findChildren<qdbackup::KlickLabel *>()) {
        const bool hervor = l == unter || (knopf && knopf->ModalResult() == l->tag);
        QFont f = l->font();
        f.setBold(hervor);
        f.setUnderline(hervor);
        l->setFont(f);
    }
}

void TAuswahlMitSchalternTemplateForm::tlonclick(qdbackup::KlickLabel *label)
{
    if (!label || !label->isEnabled())
        return;
    const int32_t tag = label->tag;
    if (tag == kTextTag)
        return; // a paragraph is no choice
    // Takes off AddLink's offset. The result is set before close(), so that it is in place when
    // the window goes down.
    setModalResult(tag <= kTextTag ? tag : tag - kTextTag);
    close();
}

bool TAuswahlMitSchalternTemplateForm::eventFilter(QObject *o, QEvent *e)
{
    auto *w = qobject_cast<QWidget *>(o);
    if (w && e->type() == QEvent::Enter) {
        panelAllgemeinMouseMove(w);
    } else if (w && e->type() == QEvent::MouseMove) {
        // A move the label did not take travels on to its panels: the control meant is the
        // one under the pointer, not the panel that receives the event.
        const QPoint p = static_cast<QMouseEvent *>(e)->position().toPoint();
        // childAt expects a point in w's own coordinates, which is what position() delivers, and
        // gives null where w has no child; then w itself is meant.
        QWidget *unter = w->childAt(p);
        panelAllgemeinMouseMove(unter ? unter : w);
    }
    return TqvForm::eventFilter(o, e);
}

// --- The backup choice

void TBackrestWahlCtrl::Init(QWidget *owner)
{
    TAuswahlMitSchalternTemplateCtrl::Init(
        owner, Sprachtext(QStringLiteral("Datensicherung")),
        Sprachtext(QStringLiteral("Wählen Sie die Art der Datensicherung")), 210040005, 80);
}

void TBackrestWahlCtrl::AddButtons()
{
    if (!Form)
        return;
    // Each row passes a picture kind and two picture names: AddSchalter uses the names when
    // VX7Erlaubt() holds and the kind otherwise.
    Form->AddSchalter(
        kBackup, TqvBitBtnKind::bkGBackup,
        Sprachtext(QStringLiteral("Daten auf USB-Stick oder CD oder Diskette sichern (Backup)")), 0,
        QString(), 0, true, QStringLiteral("DS_Backup_klein-bunt"),
        QStringLiteral("DS_Backup_klein-dunkel"));
    Form->AddSchalter(kRestore, TqvBitBtnKind::bkGRestore,
                      Sprachtext(QStringLiteral("Daten von USB-Stick oder CD oder Diskette in das "
                                                "Programm einlesen (Restore)")),
                      0, QString(), 0, true, QStringLiteral("DS_Restore_klein-bunt"),
                      QStringLiteral("DS_Restore_klein-dunkel"));
    Form->AddSchalter(
        kAutorestore, TqvBitBtnKind::bkGAutorestore,
        Sprachtext(QStringLiteral("Autobackup-Dateien in das Programm einlesen (Autorestore)")), 0,
        QString(), 0, true, QStringLiteral("DS_Auto_klein-bunt"),
        QStringLiteral("DS_Auto_klein-dunkel"));
}

int32_t TBackrestWahlCtrl::Execute()
{
    // The wizard opens only after the choice window is gone.
    const int32_t antwort = TAuswahlMitSchalternTemplateCtrl::Execute();
    // Cancel and failure give -1, which matches no case, so no wizard opens.
    switch (antwort) {
    case kBackup:
        StarteBackup();
        break;
    case kRestore:
        StarteRestore();
        break;
    case kAutorestore:
        StarteAutorestore();
        break;
    default:
        break;
    }
    return antwort;
}

void TBackrestWahlCtrl::StarteBackup()
{
    // In the three calls the first flag is true only for the backup and the second only for the
    // autorestore; a plain restore passes false for both.
    oBackupRestoreFkt().DoBackupRestore(aowner, true, false, 0);
}

void TBackrestWahlCtrl::StarteRestore()
{
    oBackupRestoreFkt().DoBackupRestore(aowner, false, false, 0);
}

void TBackrestWahlCtrl::StarteAutorestore()
{
    oBackupRestoreFkt().DoBackupRestore(aowner, false, true, 0);
}
