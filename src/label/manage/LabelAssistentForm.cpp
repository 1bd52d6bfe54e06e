/*
 * Leads the user through creating a label on five pages: start, group and name, format, logbook
 * and editor. The widgets hold the entries; DatenAusForm collects them into a TLabelListeRec,
 * DatenInForm writes such a record back, and pagesChange derives the buttons, the path line and
 * the heading from them. Storing goes through SpeichereNachMode, and the mode eLabelListeAnzeigen
 * afterwards is the sign that it worked. The wizard type decides where the path ends: the short
 * form finishes on the logbook page, and saving under another name uses the name page alone. While
 * stopchange is set, filled-in texts do not count as user changes.
 */
#include "label/manage/LabelAssistentForm.h"
#include "base/EingabenMerker.h"

#include "base/Sprache.h"
#include "base/oMessages.h"
#include "data/oSetups.h"
#include "label/formats/LabelBlattFkt.h"
#include "label/formats/LabelFkt.h"
#include "label/formats/LabelPanel.h"
#include "label/formats/LabelVorschau.h"
#include "label/manage/LabelDialoge.h"
#include "label/manage/LabelFormTeile.h"
#include "label/manage/LabelListeFkt.h"
#include "label/manage/LabelModus.h"
#include "projects/dbProjectTabelle.h"
#include "ui/Grafik.h"
#include "ui/Layout.h"
#include "ui/PfadLabel.h"
#include "ui/TitelBand.h"
#include "ui/Winskal.h"
#include "ui/qvBitBtn.h"
#include "ui/TextLabel.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

namespace labelassi {

// The sheet of a label stock, the e-mail picture or the card, at its proportions.
class FormatVorschau : public QWidget
{
public:
    explicit FormatVorschau(QWidget *parent) : QWidget(parent) {}
    // Keeps the keys and asks for a repaint; the sheet size is looked up in paintEvent, so nothing
    // here fails on an unknown format.
    void setFormat(const QString &etikette, const QString &karte, uint8_t email)
    {
        m_etikette = etikette;
        m_karte = karte;
        m_email = email;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        TEtikKarteInfo info{};
        // Without a known format the widget stays empty. The test for sizes above zero also has to
        // come before the scale is worked out, because both sizes are divisors there.
        if (!oLabelFkt ||
            oLabelFkt->GetEtikKarteInfo(nullptr, info, m_etikette, m_karte, m_email) !=
                kEtikKarteGefunden ||
            info.BlattBreite <= 0 || info.BlattHoehe <= 0)
            return;
        const QRectF platz = QRectF(rect()).adjusted(6, 6, -6, -6);
        // The smaller ratio makes the whole sheet fit. A card of 14 x 9 cm in a space of 280 x 170
        // pixels gives 20 and about 18.9, so the card is drawn about 264 pixels wide and 170 high.
        const double f =
            std::min(platz.width() / info.BlattBreite, platz.height() / info.BlattHoehe);
        const QSizeF groesse(info.BlattBreite * f, info.BlattHoehe * f);
        const QRectF r(platz.center() - QPointF(groesse.width() / 2, groesse.height() / 2),
                       groesse);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(r.translated(3, 3), QColor(0, 0, 0, 60));
        // A label key of blanks alone counts as no sheet, so waehleArt's single blank does not
        // lead into this branch. An e-mail picture is drawn by the same function and therefore
        // shares it.
        if (!m_etikette.trimmed().isEmpty() || m_email != kEMailKein) {
            // The drawing function is given a size but no position, so the origin is moved to the
            // sheet's corner first.
            p.translate(r.topLeft());
            qdlabel::ZeichneEtikettenblattOderEMailAufPaintbox(p, r.size().toSize(), m_etikette,
                                                               m_email, qdlabel::TBlattZeichnung{});
            return;
        }
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.setBrush(Qt::white);
        p.drawRect(r);
        p.setPen(QColor(0x40, 0x40, 0x40));
        // The sizes are in centimetres and shown in millimetres: 14.8 appears as 148.0, with the
        // decimal sign of the default locale.
        p.drawText(r, Qt::AlignCenter,
                   QStringLiteral("%1 x %2 mm")
                       .arg(QLocale().toString(info.BlattBreite * 10, 'f', 1),
                            QLocale().toString(info.BlattHoehe * 10, 'f', 1)));
    }

private:
    QString m_etikette, m_karte;
    uint8_t m_email = 0;
};

namespace {

constexpr int32_t kHilfeAssistent = 310020004;

// The picture of the left panel: a card with a stamp and a few lines.
class LinksBild : public QWidget
{
public:
    explicit LinksBild(QWidget *parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Leaves 10 pixels free on each side and stops growing at 140: a width of 150 gives a card
        // of 130, a width of 300 one of 140 by 90. The other measures inside the card are mostly
        // shares of w, so they shrink with it.
        const double w = std::min(width() - 20.0, 140.0);
        const QRectF karte(10, 20, w, w * 9 / 14);
        p.save();
        // The painter rotates about its origin. Moving the origin to the middle of the card and
        // back again tilts the card in place; without that it would swing around the corner of the
        // widget.
        p.translate(karte.center());
        p.rotate(-8);
        p.translate(-karte.center());
        p.fillRect(karte.translated(4, 4), QColor(0, 0, 0, 50));
        p.setPen(QColor(0x70, 0x70, 0x70));
        p.setBrush(Qt::white);
        p.drawRect(karte);
        p.setBrush(QColor(0x2b, 0x6c, 0xb0));
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(karte.right() - w * 0.22, karte.top() + 6, w * 0.16, w * 0.18));
        p.setPen(QPen(QColor(0x90, 0x90, 0x90), 1.5));
        // The four lines lie at 45, 58, 71 and 84 percent of the card's height, below the stamp
        // and the heading.
        for (int i = 0; i < 4; ++i) {
            const double y = karte.top() + karte.height() * (0.45 + i * 0.13);
            p.drawLine(QPointF(karte.left() + 10, y), QPointF(karte.right() - 12, y));
        }
        p.setPen(QColor(0xb0, 0x3a, 0x3a));
        QFont f = p.font();
        f.setBold(true);
        f.setPixelSize(int(w * 0.14));
        p.setFont(f);
        p.drawText(QRectF(karte.left() + 8, karte.top() + 6, w * 0.6, w * 0.2),
                   Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("QSL"));
        p.restore();
    }
};

QLabel *assiText(QWidget *parent, const char *name, const QString &text, bool fett = false)
{
    return qvTextLabel(parent, QString::fromLatin1(name), text, fett);
}

// Radio buttons with the same parent exclude one another, so the parent passed in decides the
// group. The three label types sit on tabauswahl and the three e-mail kinds on panelemail; with
// one common parent, choosing an e-mail kind would uncheck the type "EMail".
QRadioButton *assiRadio(QWidget *parent, const char *name, const char *text)
{
    auto *r = new QRadioButton(Sprachtext(QString::fromUtf8(text)), parent);
    r->setObjectName(QString::fromLatin1(name));
    return r;
}

// Checks b without its auto-exclusive partners holding the check: false unchecks.
void setzeRadio(QRadioButton *b, bool an)
{
    // Qt refuses to uncheck the checked button of an exclusive group, hence the switch around
    // setChecked. While it is off, checking b does not uncheck its neighbours either, so the
    // caller has to set each button of the group, as DatenInForm does.
    const bool exklusiv = b->autoExclusive();
    b->setAutoExclusive(false);
    b->setChecked(an);
    b->setAutoExclusive(exklusiv);
}

// The palette alone is not enough: a child widget shows its parent's background until
// autoFillBackground is on, and just the text colour would change.
void faerbe(QWidget *w, uint32_t hintergrund, uint32_t schrift)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, ToGrafik::ZuQColor(hintergrund));
    pal.setColor(QPalette::WindowText, ToGrafik::ZuQColor(schrift));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

// One line of a wizard page, made into the page's layout: a text, a space, an entry with its
// caption, a button or the stretch below.
using SeitenTeil = std::function<void(QWidget *seite, QVBoxLayout *l)>;

// The label is made when baueTeile runs the part, not when the list is written, so ziel is filled
// from then on. name is kept as a bare pointer and must live until that moment, which a string
// literal does. ziel may stay null for texts that nobody changes later.
SeitenTeil text(const char *name, const QString &t, QLabel **ziel = nullptr, bool fett = false)
{
    return [=](QWidget *seite, QVBoxLayout *l) {
        QLabel *label = assiText(seite, name, t, fett);
        if (ziel)
            *ziel = label;
        l->addWidget(label);
    };
}

// A path: shortened in the middle, whole in the tool tip.
SeitenTeil pfad(const char *name, QLabel **ziel)
{
    // Unlike in text(), ziel is written without a test, so it must point to a member.
    return [=](QWidget *seite, QVBoxLayout *l) {
        auto *label = new TqvPfadLabel(seite);
        label->setObjectName(QString::fromLatin1(name));
        *ziel = label;
        l->addWidget(label);
    };
}

// px is used as it comes, so the caller scales it with s() first.
SeitenTeil abstand(int px)
{
    return [px](QWidget *, QVBoxLayout *l) { l->addSpacing(px); };
}

SeitenTeil dehnung()
{
    return [](QWidget *, QVBoxLayout *l) { l->addStretch(1); };
}

// ziel refers to the form's own member, and the capture by reference passes the new entry on to
// that member when the part runs. laenge limits the typing: 10 for the group and 20 for the name,
// the same widths by which the constructor splits a suggested name.
SeitenTeil eingabe(const char *titelName, const char *titel, const char *name, int laenge,
                   int32_t hilfe, QLineEdit *&ziel)
{
    return [=, &ziel](QWidget *seite, QVBoxLayout *l) {
        auto *g = new QGridLayout;
        ziel = new QLineEdit(seite);
        ziel->setObjectName(QString::fromLatin1(name));
        ziel->setMaxLength(laenge);
        ziel->setProperty("HelpContext", hilfe);
        g->addWidget(assiText(seite, titelName, Sprachtext(QString::fromUtf8(titel))), 0, 0);
        g->addWidget(ziel, 0, 1);
        l->addLayout(g);
    };
}

// The stretch behind the button takes up the rest of the row, so the button keeps its natural
// width at the left. ziel is bound to the member as in eingabe().
SeitenTeil knopf(const char *name, const char *t, QPushButton *&ziel)
{
    return [=, &ziel](QWidget *seite, QVBoxLayout *l) {
        ziel = new QPushButton(Sprachtext(QString::fromUtf8(t)), seite);
        ziel->setObjectName(QString::fromLatin1(name));
        auto *h = new QHBoxLayout;
        h->addWidget(ziel);
        h->addStretch(1);
        l->addLayout(h);
    };
}

// Makes a page's lines in their order.
void baueTeile(QWidget *seite, QVBoxLayout *l, std::initializer_list<SeitenTeil> teile)
{
    // The parts run at once and in order, so members filled by them, such as eGruppe or
    // btnLBZuordnung, can be used directly after this call but not before it.
    for (const SeitenTeil &t : teile)
        t(seite, l);
}

QString sprach(const char *t)
{
    return Sprachtext(QString::fromUtf8(t));
}

// The modes in which the type radios, the format buttons and the logbook button may be used: the
// three fresh starts (new, edit, copy) and whatever istGeaendertModus counts as changed.
// modusZeigen combines this with further conditions for the single buttons.
bool istEditierbar(enumLabelListeMode m)
{
    return m == eLabelListeResetNeu || m == eLabelListeResetAendern || m == eLabellisteResetKopie ||
           qdlabel::istGeaendertModus(m);
}

} // namespace

} // namespace labelassi

using namespace labelassi;

TLabelAssistentForm::TLabelAssistentForm(QWidget *aowner, TLabelListeCtrl *aCtrl,
                                         enumLabelListeTyp atyp, const QString &LGruppe,
                                         const QString &LName, const QString &vorschlag)
    : TqvForm(aowner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      qdlabel::TLabelModusForm<TLabelAssistentForm>(aCtrl), typ(atyp)
{
    // Cancelling asks with a question of its own.
    setProperty(qdbase::kVerlassenOhneFrage, true);
    // Just the save under another name starts from an existing label. For the other types LGruppe
    // and LName are not used, and the wizard begins with whatever aktgruppe and aktname hold by
    // default.
    if (typ == eLabelListeTypSpeichernUnter) {
        aktgruppe = LGruppe;
        aktname = LName;
    }
    setObjectName(QStringLiteral("LabelAssistentForm"));
    setWindowTitle(Sprachtext(QStringLiteral("Labelassistent")));
    setProperty("HelpContext", kHilfeAssistent);
    Scaled = oWinskal().Skal10(this, false);
    // The order matters from here on: FaerbePanels and UpdateLabels work on widgets that bauen()
    // makes, and the modes mark rows in the tree that UpdateLabels fills.
    bauen();
    FaerbePanels();
    labelupdate = true;
    UpdateLabels();
    SetMode(typ == eLabelListeTypSpeichernUnter ? eLabellisteResetKopie : eLabelListeResetNeu);
    if (typ == eLabelListeTypSpeichernUnter) {
        tabname->setProperty("ueberschrift",
                             Sprachtext(QStringLiteral("Label speichern unter...")));
        // the name typed for a save that failed, to try again
        if (!vorschlag.trimmed().isEmpty()) {
            // The suggestion is one text with the group in the first 10 characters and the name in
            // the next 20. DX followed by eight blanks and Karte 1 gives the group DX and the name
            // Karte 1. The texts are set after SetMode, and unless stopchange is set they count as
            // typed by the user.
            eGruppe->setText(vorschlag.left(10).trimmed());
            eName->setText(vorschlag.mid(10, 20).trimmed());
        }
        zeigeSeite(tabname);
    } else {
        zeigeSeite(tabstart);
    }
    // Comes last because modusEingabe and pagesChange may set a focus of their own. With the focus
    // here, Enter goes on to the next page.
    btnweiter->setFocus();
}

TLabelAssistentForm::~TLabelAssistentForm() = default;

// A page on the stack with its heading; its layout.
int TLabelAssistentForm::s(int v)
{
    // The same scaling serves widths and heights, so the form keeps its proportions.
    return Wert2ScreenX(v, false, eFontFaktorNo);
}

// Sets seite before returning, so the caller can use the page as parent straight away. The heading
// is kept as a property of the page, from which pagesChange reads it; that is how the constructor
// can give the name page another heading for a save under another name. Pages are later addressed
// by their pointer, so their position in the stack has no meaning for the navigation.
QVBoxLayout *TLabelAssistentForm::neueSeite(QWidget *&seite, const char *name,
                                            const char *ueberschrift)
{
    auto *w = new QWidget(pages);
    seite = w;
    w->setObjectName(QString::fromLatin1(name));
    w->setProperty("ueberschrift", Sprachtext(QString::fromUtf8(ueberschrift)));
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(s(16), s(12), s(16), s(8));
    pages->addWidget(w);
    return l;
}

// Builds the picture panel at the left, the heading, path line and page stack at the right and the
// button row below. The stack has to exist before the first neueSeite(). pagesChange uses widgets
// from the pages, the path line and the button row alike, so it may not run until this method is
// through.
void TLabelAssistentForm::bauen()
{
    resize(s(720), s(520));
    auto *haupt = qdlabel::stapel(this);

    auto *mitte = new QHBoxLayout;
    mitte->setSpacing(0);
    panellinks = new QFrame(this);
    panellinks->setObjectName(QStringLiteral("panellinks"));
    panellinks->setFixedWidth(s(190));
    auto *ll = new QVBoxLayout(panellinks);
    ll->setContentsMargins(s(10), s(10), s(10), s(10));
    auto *Panel1 = new QFrame(panellinks);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *pl = new QVBoxLayout(Panel1);
    auto *Image1 = new LinksBild(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setMinimumHeight(s(160));
    pl->addWidget(Image1);
    pl->addStretch(1);
    ll->addWidget(Panel1, 1);
    mitte->addWidget(panellinks);

    // Made without a parent, because addLayout() further down hands it over to mitte.
    auto *rechts = qdlabel::stapel(nullptr);
    panelCaptions = new QFrame(this);
    panelCaptions->setObjectName(QStringLiteral("panelCaptions"));
    auto *cl = new QVBoxLayout(panelCaptions);
    cl->setContentsMargins(s(14), s(10), s(14), s(10));
    lCaption1 = assiText(panelCaptions, "lCaption1", QString(), true);
    QFont cf = lCaption1->font();
    cf.setPointSizeF(cf.pointSizeF() * 1.4);
    lCaption1->setFont(cf);
    cl->addWidget(lCaption1);
    rechts->addWidget(panelCaptions);

    panelpfad = new QFrame(this);
    panelpfad->setObjectName(QStringLiteral("panelpfad"));
    auto *pfl = new QHBoxLayout(panelpfad);
    pfl->setContentsMargins(s(10), s(4), s(10), s(4));
    pfl->setSpacing(s(2));
    const char *const schritte[5] = {" Start ", " Name", " Karte / Etikette / Email ", " Logbuch ",
                                     " Bearbeiten "};
    // The position in this list ties a step to its page: pagesChange highlights lpfad[i] for
    // seiten[i]. A new page has to be entered at the same place in both arrays, and both loops run
    // to the fixed count of 5.
    for (int i = 0; i < 5; ++i) {
        if (i > 0)
            pfl->addWidget(new QLabel(QStringLiteral(">"), panelpfad));
        lpfad[i] = assiText(panelpfad, "lpfad", Sprachtext(QString::fromLatin1(schritte[i])));
        lpfad[i]->setObjectName(QStringLiteral("lpfad%1").arg(i + 1));
        lpfad[i]->setWordWrap(false);
        pfl->addWidget(lpfad[i]);
    }
    pfl->addStretch(1);
    rechts->addWidget(panelpfad);

    pages = new QStackedWidget(this);
    pages->setObjectName(QStringLiteral("pages"));
    rechts->addWidget(pages, 1);
    mitte->addLayout(rechts, 1);
    haupt->addLayout(mitte, 1);

    // Start.
    QVBoxLayout *l = neueSeite(tabstart, "tabstart", "Erstellung eines Labels");
    baueTeile(tabstart, l,
              {text("lstart1", sprach("Dieser Assistent hilft Ihnen beim Import einer "
                                      "Logbuchdatei aus anderen Programmen oder älteren "
                                      "Ovadex-Versionen.")),
               abstand(s(10)),
               text("lstart2", sprach("Klicken Sie auf die Schaltfläche ") +
                                   QStringLiteral("\"") + sprach("Weiter") +
                                   QStringLiteral("\"") +
                                   sprach(", um auf die nächste Seite zu gelangen.")),
               dehnung()});
    // Group and name.
    l = neueSeite(tabname, "tabname", "Name des Labels");
    baueTeile(tabname, l,
              {text("lname1", sprach("1. Um mehr Übersicht über die erstellten Label zu "
                                     "erhalten, können diese in Gruppen eingeteilt werden.")),
               text("lname2", sprach("Beginnen Sie mit der Erstellung eines Labels, indem Sie "
                                     "im folgenden Eingabefeld den Namen einer vorhandenen oder "
                                     "neu zu erstellenden Gruppe angeben.")),
               eingabe("lGruppe", "Gruppe:", "eGruppe", 10, 100130002, eGruppe),
               text("lname3", sprach("2. Geben Sie jetzt dem Label einen eindeutigen Namen.  "
                                     "Innerhalb einer Gruppe darf ein Name nicht mehrfach "
                                     "vorkommen.")),
               eingabe("lName", "Name:", "eName", 20, 100130003, eName)});
    Labels = qdlabel::baumOhneKopf(tabname, "Labels");
    // A long log path keeps its beginning and its file name.
    Labels->setTextElideMode(Qt::ElideMiddle);
    Labels->setProperty("HelpContext", 100130001);
    l->addWidget(Labels, 1);
    // textChanged also reports texts set by the program. DatenInForm therefore raises stopchange
    // while it fills the entries, so that showing a record does not mark it as changed.
    for (QLineEdit *e : {eGruppe, eName})
        connect(e, &QLineEdit::textChanged, this, [this] {
            if (!stopchange)
                DatenGeaendert();
        });
    // This signal also comes when the program selects a row, which is why SetMarke blocks the
    // tree's signals.
    connect(Labels, &QTreeWidget::itemSelectionChanged, this, [this] { LabelsClick(); });
    baueFormatseite();
    baueLogbuchseite();
    baueEditorseite();

    // Button row: the handlers decide when the wizard closes.
    QHBoxLayout *ul =
        qdlabel::baueKnopfzeile(this, haupt, "panelunten", s(10), s(6), s(10), s(8));
    QWidget *unten = ul->parentWidget();
    const auto knopf = [&](const char *name, TqvBitBtnKind kind) {
        auto *b = new TqvBitBtn(unten);
        b->setObjectName(QString::fromLatin1(name));
        b->setQvKind(kind);
        // Help keeps the behaviour of its kind. The other three must not close the form on their
        // own, since "Weiter" may have to store first and "Abbrechen" may have to ask first; their
        // handlers set the result when that is done.
        if (kind != TqvBitBtnKind::bkHelp)
            b->setModalResult(mrNone);
        b->setMinimumWidth(b->sizeHint().width() + s(30));
        return b;
    };
    btnhilfe = knopf("btnhilfe", TqvBitBtnKind::bkHelp);
    btnzurueck = knopf("btnzurueck", TqvBitBtnKind::bkZurueck);
    btnweiter = knopf("btnweiter", TqvBitBtnKind::bkWeiter);
    btnabbruch = knopf("btnabbruch", TqvBitBtnKind::bkCancel);
    btnabbruch->setCancel(true);
    btnweiter->setDefault(true);
    btnzurueck->setEnabled(false);
    ul->addWidget(btnhilfe);
    ul->addStretch(1);
    for (TqvBitBtn *b : {btnzurueck, btnweiter, btnabbruch})
        ul->addWidget(b);
    connect(btnweiter, &QPushButton::clicked, this, [this] { btnweiterClick(); });
    connect(btnzurueck, &QPushButton::clicked, this, [this] { btnzurueckClick(); });
    connect(btnabbruch, &QPushButton::clicked, this, [this] { btnabbruchClick(); });
}

// The page for a card, a label sheet or an e-mail.
void TLabelAssistentForm::baueFormatseite()
{
    QVBoxLayout *l = neueSeite(tabauswahl, "tabauswahl", "Auswahl des Labeltyps");
    l->addWidget(
        assiText(tabauswahl, "lauswahl1",
                 Sprachtext(QStringLiteral("3. Wählen Sie jetzt aus, ob das Label auf einem "
                                           "Etikettenblatt ausgedruckt werden soll oder auf einer "
                                           "einzelnen Karte."))));
    auto *radios = new QHBoxLayout;
    btnRadioEtikette = assiRadio(tabauswahl, "btnRadioEtikette", "Etikettenblatt");
    btnRadioKarte = assiRadio(tabauswahl, "btnRadioKarte", "QSL-Karte");
    btnRadioEMail = assiRadio(tabauswahl, "btnRadioEMail", "EMail");
    for (QRadioButton *r : {btnRadioEtikette, btnRadioKarte, btnRadioEMail}) {
        r->setProperty("HelpContext", 100130004);
        radios->addWidget(r);
    }
    radios->addStretch(1);
    l->addLayout(radios);
    l->addWidget(assiText(tabauswahl, "lauswahl2",
                          Sprachtext(QStringLiteral("Bei der dritten Option wird die "
                                                    "QSL-Bestätigung per EMail verschickt."))));
    lwahletikkarte = assiText(
        tabauswahl, "lwahletikkarte",
        Sprachtext(QStringLiteral("4. Ordnen Sie dem Label das Etikettenblatt bzw. die Karte "
                                  "zu, indem Sie den Schalter betätigen.")));
    l->addWidget(lwahletikkarte);
    auto *knoepfe = new QHBoxLayout;
    btnEtikette = new QPushButton(Sprachtext(QStringLiteral("Etikette auswählen")), tabauswahl);
    btnEtikette->setObjectName(QStringLiteral("btnEtikette"));
    btnKarte = new QPushButton(Sprachtext(QStringLiteral("Karte auswählen")), tabauswahl);
    btnKarte->setObjectName(QStringLiteral("btnKarte"));
    // Both stay locked until modusZeigen finds a mode that allows changes and the matching radio
    // checked.
    btnEtikette->setEnabled(false);
    btnKarte->setEnabled(false);
    lEtikette_ = assiText(tabauswahl, "lEtikette_", QString(), true);
    lKarte_ = assiText(tabauswahl, "lKarte_", QString(), true);
    knoepfe->addWidget(btnEtikette);
    knoepfe->addWidget(lEtikette_);
    knoepfe->addWidget(btnKarte);
    knoepfe->addWidget(lKarte_);
    knoepfe->addStretch(1);
    l->addLayout(knoepfe);
    // The sheet and the card preview side by side, each on its underlay.
    auto *vorschau = new QHBoxLayout;
    // unter and feld are references to the members, so one call makes an underlay with its preview
    // and stores both pointers. FaerbePanels and modusZeigen rely on them.
    const auto vorschauFeld = [&](QWidget *&unter, FormatVorschau *&feld, const char *untername,
                                  const char *name) {
        unter = new QFrame(tabauswahl);
        unter->setObjectName(QString::fromLatin1(untername));
        auto *ul = new QVBoxLayout(unter);
        ul->setContentsMargins(0, 0, 0, 0);
        feld = new FormatVorschau(unter);
        feld->setObjectName(QString::fromLatin1(name));
        ul->addWidget(feld);
        unter->setMinimumHeight(s(170));
        vorschau->addWidget(unter, 1);
    };
    vorschauFeld(BlattUntergrund, Blatt, "BlattUntergrund", "Blatt");
    vorschauFeld(Karteuntergrund, Karte, "Karteuntergrund", "Karte");
    l->addLayout(vorschau, 1);

    panelemail = new QFrame(tabauswahl);
    panelemail->setObjectName(QStringLiteral("panelemail"));
    auto *el = new QVBoxLayout(panelemail);
    el->setContentsMargins(0, 0, 0, 0);
    lwahlemail = assiText(panelemail, "lwahlemail",
                          Sprachtext(QStringLiteral("4. Bestimmen Sie, wie die "
                                                    "QSL-Bestätigung per EMail verschickt "
                                                    "werden soll.")));
    el->addWidget(lwahlemail);
    remailtext = assiRadio(panelemail, "remailtext", "nur Text ");
    remaileinbild = assiRadio(panelemail, "remaileinbild", "ein Bild");
    remailzweibilder = assiRadio(panelemail, "remailzweibilder", "zwei Bilder ");
    remaileinbild->setChecked(true);
    for (QRadioButton *r : {remailtext, remaileinbild, remailzweibilder})
        el->addWidget(r);
    el->addWidget(
        assiText(panelemail, "lemailhinweis",
                 Sprachtext(QStringLiteral("(für getrennte Darstellung von Vor- und Rückseite "
                                           "entsprechend einer QSL-Karte)"))));
    el->addStretch(1);
    l->addWidget(panelemail, 1);

    // clicked comes from the user and not from setChecked, so DatenInForm can set these radios
    // without starting a change. All six share one handler, and waehleArt tells them apart by
    // their pointer.
    for (QRadioButton *r : {btnRadioEtikette, btnRadioKarte, btnRadioEMail, remailtext,
                            remaileinbild, remailzweibilder})
        connect(r, &QRadioButton::clicked, this, [this, r] { RadioClick(r); });
    connect(btnEtikette, &QPushButton::clicked, this, [this] { btnEtiketteClick(); });
    connect(btnKarte, &QPushButton::clicked, this, [this] { btnKarteClick(); });
}

// The logbook page.
void TLabelAssistentForm::baueLogbuchseite()
{
    QVBoxLayout *l = neueSeite(tabauswahllog, "tabauswahllog", "Auswahl des Logbuchs");
    baueTeile(tabauswahllog, l,
              {text("llog1",
                    sprach("5. Um Platzhalter für Logbucheinträge in das Label einfügen zu "
                           "können, muß dem Label eine Logbuchdatei zugeordnet werden. Soll das "
                           "Label erstmal nur Gestaltungselemente bekommen, kann dieser Schritt "
                           "auch später durchgeführt werden.")),
               abstand(s(10)), text("lLogbuch", QString(), &lLogbuch, true),
               pfad("lDatei", &lDatei),
               knopf("btnLBZuordnung", "Logbuch zuordnen", btnLBZuordnung),
               text("lunvollstaendig",
                    sprach("Dem Label fehlt noch das Etikettenblatt bzw. die Karte: wählen Sie "
                           "es auf der vorigen Seite aus."),
                    &lunvollstaendig),
               dehnung()});
    // Only the text colour is replaced; the rest of the label's palette stays. pagesChange shows
    // this line when "Weiter" is locked on this page, so that the user sees why.
    QPalette rot = lunvollstaendig->palette();
    rot.setColor(QPalette::WindowText, QColor(0xb0, 0x20, 0x20));
    lunvollstaendig->setPalette(rot);
    connect(btnLBZuordnung, &QPushButton::clicked, this, [this] { btnLBZuordnungClick(); });
}

// The page that chooses the editor.
void TLabelAssistentForm::baueEditorseite()
{
    QVBoxLayout *l = neueSeite(tabbearbeiten, "tabbearbeiten", "Label bearbeiten");
    baueTeile(tabbearbeiten, l,
              {text("lbearbeiten1", sprach("Das Label ist jetzt erstellt. "), nullptr, true),
               text("lbearbeiten2",
                    sprach("Es kann jetzt durch Plazieren von Gestaltungselementen und "
                           "Platzhaltern bearbeitet werden. Über die Funktion Label - Bearbeiten "
                           "kann dieser Schritt auch später durchgeführt werden.")),
               abstand(s(10)),
               knopf("btnBearbeiten", "ein vorhandenes Etikett/Karte bearbeiten", btnBearbeiten),
               dehnung()});
    // The picture is optional: where none is found, the button keeps its text alone.
    const QImage glyph = qdui::titelBild(QStringLiteral("imghauptlistewgross"));
    if (!glyph.isNull()) {
        btnBearbeiten->setIcon(QIcon(QPixmap::fromImage(glyph)));
        btnBearbeiten->setIconSize(QSize(s(32), s(32)));
    }
    connect(btnBearbeiten, &QPushButton::clicked, this, [this] { btnBearbeitenClick(); });
}

void TLabelAssistentForm::FaerbePanels()
{
    // For the form, the heading, the path line and the left panel the text colour is worked out
    // from the background, so it follows whatever colours the layout setup holds. The palette
    // given to panelpfad is used again in pagesChange, which copies it to the steps that are not
    // current.
    const ToSetupLayout &l = qdui::setupLayout();
    const uint32_t fenster = l.HGColorEingFenster_gc;
    faerbe(this, fenster, ToGrafik::GetColorSchwarzWeiss_gc(fenster));
    faerbe(panelCaptions, l.EingPanelColor_gc,
           ToGrafik::GetColorSchwarzWeiss_gc(l.EingPanelColor_gc));
    const uint32_t pfad = ToGrafik::GetColorProzent_gc(l.EingPanelColor_gc, -10);
    faerbe(panelpfad, pfad, ToGrafik::GetColorSchwarzWeiss_gc(pfad));
    faerbe(panellinks, fenster, ToGrafik::GetColorSchwarzWeiss_gc(fenster));
    // Panel1 is a local variable in bauen() and is found here by its object name. If the name is
    // changed there, the panel simply keeps its old colours, without any error.
    if (auto *p1 = panellinks->findChild<QWidget *>(QStringLiteral("Panel1")))
        faerbe(p1, 0xFFFFFF, 0);
    for (QWidget *w : {BlattUntergrund, Karteuntergrund})
        faerbe(w, l.EingPanelColor_gc, l.EingSchriftColor_gc);
}

void TLabelAssistentForm::zeigeSeite(QWidget *seite)
{
    // Changing the page does not update the buttons, the path line or the heading by itself, so a
    // call of pagesChange has to follow, here as in the two button handlers.
    pages->setCurrentWidget(seite);
    pagesChange();
}

bool TLabelAssistentForm::logbuchSeiteBereit(const TLabelListeRec &R) const
{
    // In the display mode and the two edit modes the page can be left at once. In the other modes,
    // such as those for a new label or a copy, TestVollstaendig decides. "Weiter" and the logbook
    // button both use this test, so neither opens for an incomplete new label.
    return AktMode == eLabelListeAnzeigen || AktMode == eLabelListeResetAendern ||
           AktMode == eLabelListeChangedAendern || TLabelListeCtrl::TestVollstaendig(R);
}

// Works everything out afresh from the current page, the entries, the type and the mode, so it may
// be called as often as needed. modusZeigen passes fokus as false: a mere refresh of the display
// must not pull the cursor out of the name entry and onto the button.
void TLabelAssistentForm::pagesChange(bool fokus)
{
    TLabelListeRec R;
    DatenAusForm(R);
    QWidget *p = pages->currentWidget();
    btnzurueck->setEnabled(p != tabstart);
    bool weiter = true;
    // Group and name must hold more than blanks. The format texts are tested untrimmed, so a blank
    // that stands for a chosen type without a format counts as filled; whether the label is
    // complete is decided on the logbook page.
    if (p == tabname)
        weiter = !R.eGruppe_text.trimmed().isEmpty() && !R.eName_text.trimmed().isEmpty();
    else if (p == tabauswahl)
        weiter = !R.letikette_text_.isEmpty() || !R.lKarte_text_.isEmpty() || R.emailtyp_b != 0;
    else if (p == tabauswahllog)
        weiter = logbuchSeiteBereit(R);
    btnweiter->setEnabled(weiter);
    lunvollstaendig->setVisible(p == tabauswahllog && !weiter);
    // The last page depends on the type, and btnweiterClick closes the wizard in the same three
    // cases. A change to one has to be made in the other, or the button announces an end that does
    // not come.
    const bool fertig = p == tabbearbeiten ||
                        (p == tabauswahllog && typ == eLabelListeTypAssiKurz) ||
                        (p == tabname && typ == eLabelListeTypSpeichernUnter);
    btnweiter->setText(
        Sprachtext(fertig ? QStringLiteral("Fertigstellen") : QStringLiteral("Weiter")));
    if (fokus && p == tabname && typ == eLabelListeTypSpeichernUnter && btnweiter->isEnabled())
        btnweiter->setFocus();
    QWidget *seiten[5] = {tabstart, tabname, tabauswahl, tabauswahllog, tabbearbeiten};
    const uint32_t aktiv = qdui::setupLayout().EingCaptionPanelColor_gc;
    // The current step gets its own colour. The others take back the palette of the path line and
    // stop filling their background, otherwise steps visited earlier would stay highlighted.
    for (int i = 0; i < 5; ++i) {
        const bool ist = seiten[i] == p;
        lpfad[i]->setAutoFillBackground(ist);
        if (ist)
            faerbe(lpfad[i], aktiv, ToGrafik::GetColorSchwarzWeiss_gc(aktiv));
        else
            lpfad[i]->setPalette(panelpfad->palette());
    }
    lCaption1->setText(p->property("ueberschrift").toString());
}

namespace {

// After a page change: the page's first input takes the focus, else "Weiter"; never
// "Abbrechen", so that Enter goes on.
void fokusAufSeite(QWidget *seite, QWidget *form, QPushButton *weiter)
{
    const auto kinder = seite->findChildren<QWidget *>();
    for (QWidget *w : kinder) {
        // Radio buttons and check boxes count as inputs because they can be checked. Plain push
        // buttons such as btnEtikette do not, so they do not take the focus from the entries or
        // from "Weiter".
        const bool eingabe = qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) ||
                             qobject_cast<QAbstractItemView *>(w) ||
                             qobject_cast<QAbstractSpinBox *>(w) ||
                             (qobject_cast<QAbstractButton *>(w) &&
                              static_cast<QAbstractButton *>(w)->isCheckable());
        // Passes over inputs that are locked or hidden, such as the e-mail radios while panelemail
        // is not shown. isVisibleTo also looks at the parents up to the form, which a test of the
        // widget alone would miss.
        if (eingabe && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
            w->isVisibleTo(form)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    // With "Weiter" locked and no input on the page the focus stays where it is.
    if (weiter->isEnabled())
        weiter->setFocus(Qt::TabFocusReason);
}

} // namespace

// Moves on by page and stores on the way: on the name page for a save under another name, on the
// logbook page otherwise. SpeichereNachMode gives no result here, so the mode is read afterwards;
// anything but eLabelListeAnzeigen means that the label is not stored, and the user stays on the
// page with the entries untouched.
void TLabelAssistentForm::btnweiterClick()
{
    // Clears a result left from before, so that the form closes only where a branch below sets
    // mrOk.
    setModalResult(mrNone);
    QWidget *p = pages->currentWidget();
    if (p == tabstart) {
        pages->setCurrentWidget(tabname);
    } else if (p == tabname) {
        if (typ == eLabelListeTypSpeichernUnter) {
            SpeichereNachMode();
            // A copy that could not be stored keeps the wizard open.
            if (AktMode == eLabelListeAnzeigen) {
                // The key is kept for ZeigeLabelAssistent, which passes it to the caller after
                // mrOk.
                UebLabel = qdlabel::LabelKey(aktgruppe, aktname);
                setModalResult(mrOk);
                return;
            }
        } else {
            pages->setCurrentWidget(tabauswahl);
        }
    } else if (p == tabauswahl) {
        pages->setCurrentWidget(tabauswahllog);
    } else if (p == tabauswahllog) {
        SpeichereNachMode();
        if (AktMode != eLabelListeAnzeigen) {
            pagesChange();
            return; // nothing stored: the entries stay
        }
        // The short wizard ends with the stored label and skips the editor page.
        if (typ == eLabelListeTypAssiKurz) {
            setModalResult(mrOk);
            return;
        }
        pages->setCurrentWidget(tabbearbeiten);
    } else if (p == tabbearbeiten) {
        setModalResult(mrOk);
        return;
    }
    // A failed save under another name arrives here too: the page is the same, its buttons are
    // refreshed and the focus returns to its first usable input.
    pagesChange();
    fokusAufSeite(pages->currentWidget(), this, btnweiter);
}

// Walks the same path backwards and undoes nothing: a label stored on the logbook page stays
// stored. tabstart has no branch because pagesChange locks the button there.
void TLabelAssistentForm::btnzurueckClick()
{
    setModalResult(mrNone);
    QWidget *p = pages->currentWidget();
    if (p == tabname)
        pages->setCurrentWidget(tabstart);
    else if (p == tabauswahl)
        pages->setCurrentWidget(tabname);
    else if (p == tabauswahllog)
        pages->setCurrentWidget(tabauswahl);
    else if (p == tabbearbeiten)
        pages->setCurrentWidget(tabauswahllog);
    pagesChange();
    fokusAufSeite(pages->currentWidget(), this, btnweiter);
}

bool TLabelAssistentForm::verlassenErlaubt()
{
    // Without changed entries there is nothing to lose, so the wizard closes without a question.
    if (!qdlabel::istGeaendertModus(AktMode))
        return true;
    return oMessages().qvJaNeinFrage(windowTitle(), sprach("Assistent abbrechen?"),
                                     sprach("Die Eingaben des Assistenten gehen dabei verloren."),
                                     false);
}

void TLabelAssistentForm::btnabbruchClick()
{
    if (verlassenErlaubt())
        setModalResult(mrCancel);
}

void TLabelAssistentForm::closeEvent(QCloseEvent *e)
{
    // Catches closing by the title bar, where no button has set a result yet. After
    // btnabbruchClick or a finished wizard the result is no longer 0, so the question is not asked
    // a second time.
    if (istModal() && ModalResult() == 0 && !verlassenErlaubt()) {
        e->ignore();
        return;
    }
    TqvForm::closeEvent(e);
}

void TLabelAssistentForm::UpdateLabels()
{
    // LabelsClick ignores selections while labelupdate is false. It is true again after this call,
    // whatever the call did with it.
    Ctrl->UpdateLabels(Labels, labelupdate);
    labelupdate = true;
}

void TLabelAssistentForm::SetMarke(const QString &g, const QString &n)
{
    // Without the block, selecting the row would run LabelsClick, which replaces aktgruppe and
    // aktname and changes the mode in the middle of the current one.
    const QSignalBlocker b(Labels);
    Ctrl->SetMarke(g, n, Labels);
}

void TLabelAssistentForm::modusEingabe(enumLabelListeMode)
{
    // Marks the label that the entry starts from and then puts the cursor into the name, the part
    // that a new label or a copy has to change.
    SetMarke(aktgruppe, aktname);
    eName->setEnabled(true);
    eName->setFocus();
}

bool TLabelAssistentForm::modusSchreiben(TLabelListeRec &R, enumLabelListeMode Mode)
{
    // The other types really write the record, which the base class does.
    if (typ != eLabelListeTypSpeichernUnter)
        return TLabelModusForm::modusSchreiben(R, Mode);
    // Save under only names the new label: the editor stores it with the design it shows, in
    // one write, so that a failed save leaves no label behind.
    const QString name = Ctrl->CheckName(R.eGruppe_text.trimmed(), R.eName_text, true);
    if (name.isEmpty()) {
        qdlabel::LabelListeMeldung()(
            QStringLiteral("Das Label konnte nicht gespeichert werden: es hat keinen Namen."));
        return false;
    }
    // The checked name goes back into the record, from which modusGespeichert takes aktname; the
    // key handed to the caller is built from that.
    R.eName_text = name;
    return true;
}

void TLabelAssistentForm::modusGespeichert(const TLabelListeRec &R, enumLabelListeMode Mode,
                                           bool gespeichert)
{
    const QString gruppe = R.eGruppe_text.trimmed();
    const QString name = R.eName_text.trimmed();
    if (Mode == eLabelListeSpeichereNeu) {
        UpdateLabels();
        SetMarke(aktgruppe, name);
        aktname = name;
        aktgruppe = gruppe;
        // For a new label the key is recorded at this point. btnweiterClick does not set it again
        // when the wizard ends on the logbook or editor page.
        UebLabel = qdlabel::LabelKey(aktgruppe, aktname);
        return;
    }
    aktname = name;
    // The copy lives in the group it was saved to.
    if (Mode == eLabelListeSpeichereKopie && gespeichert)
        aktgruppe = gruppe;
    // After a failed save the tree has nothing new to show and is left alone. After a good one it
    // is rebuilt first, so that the row to be marked is in it.
    if (gespeichert) {
        UpdateLabels();
        SetMarke(aktgruppe, aktname);
    }
}

void TLabelAssistentForm::modusGeaendert(const TLabelListeRec &R)
{
    // Keeps the current key in step with the entries. Both parts are trimmed, so blanks typed at
    // the ends do not become part of it.
    aktgruppe = R.eGruppe_text.trimmed();
    aktname = R.eName_text.trimmed();
}

void TLabelAssistentForm::modusZeigen(const TLabelListeRec &R)
{
    // An empty text means that the type is not chosen. A single blank, as set by waehleArt,
    // already counts as chosen and makes the matching preview and the format buttons visible.
    const bool karte = !R.lKarte_text_.isEmpty();
    const bool etikette = !R.letikette_text_.isEmpty();
    const bool email = R.emailtyp_b != kEMailKein;
    lKarte_->setVisible(karte);
    Karte->setVisible(karte);
    lEtikette_->setVisible(etikette);
    Blatt->setVisible(etikette);
    // Shows or hides all four together, after which the two lines below narrow the underlays to
    // the chosen type. Both format buttons thus stay visible for a sheet and for a card, and the
    // one that does not fit is merely locked.
    for (QWidget *w : {BlattUntergrund, Karteuntergrund, static_cast<QWidget *>(btnEtikette),
                       static_cast<QWidget *>(btnKarte)})
        w->setVisible(karte || etikette);
    BlattUntergrund->setVisible(etikette);
    Karteuntergrund->setVisible(karte);
    panelemail->setVisible(email);
    lwahlemail->setVisible(email);
    lwahletikkarte->setVisible(!email);
    for (QRadioButton *r : {remailtext, remaileinbild, remailzweibilder})
        r->setEnabled(true);
    lLogbuch->setVisible(karte || etikette || email);
    const bool editierbar = istEditierbar(AktMode);
    for (QWidget *w :
         {static_cast<QWidget *>(btnRadioEtikette), static_cast<QWidget *>(btnRadioKarte),
          static_cast<QWidget *>(btnRadioEMail)})
        w->setEnabled(editierbar);
    // These two go by the checked radios and not by R, so the radios must already show the record
    // when this runs.
    btnEtikette->setEnabled(editierbar && btnRadioEtikette->isChecked());
    btnKarte->setEnabled(editierbar && btnRadioKarte->isChecked());
    // A logbook is bound to a stored label only: a new label must be complete first.
    btnLBZuordnung->setEnabled(editierbar && logbuchSeiteBereit(R));
    btnLBZuordnung->setText(Sprachtext(TLabelListeCtrl::HatLogbuch(R)
                                           ? QStringLiteral("anderes Logbuch zuordnen")
                                           : QStringLiteral("Logbuch zuordnen")));
    // The editor works on a stored label, so it is offered only in the display mode and with both
    // parts of the key filled.
    btnBearbeiten->setEnabled(AktMode == eLabelListeAnzeigen && !aktgruppe.isEmpty() &&
                              !aktname.isEmpty());
    Blatt->setFormat(R.letikette_text_, QString(), email ? R.emailtyp_b : uint8_t(kEMailKein));
    Karte->setFormat(QString(), R.lKarte_text_, kEMailKein);
    if (pages->currentWidget())
        pagesChange(false);
}

void TLabelAssistentForm::DatenAusForm(TLabelListeRec &R)
{
    R.eGruppe_text = eGruppe->text();
    R.eName_text = eName->text();
    qdlabel::leseEtiketteKarte(R, lEtikette_, lKarte_);
    R.llogbuch_text = lLogbuch->text();
    R.lDatei_text = lDatei->text();
    // The file type has no widget. It is carried in the member dateityp, so that it is not lost
    // between DatenInForm and the next reading of the form.
    R.Dateityp_b = dateityp;
    R.emailtyp_b = kEMailKein;
    // The kind of e-mail is read only while "EMail" is checked. The radios below it keep a check
    // even when their panel is hidden, with remaileinbild set from the start, and would otherwise
    // turn a card into an e-mail.
    if (btnRadioEMail->isChecked()) {
        if (remailtext->isChecked())
            R.emailtyp_b = kEMailNurText;
        else if (remaileinbild->isChecked())
            R.emailtyp_b = kEMailRueckseite;
        else if (remailzweibilder->isChecked())
            R.emailtyp_b = kEMailZweiBilder;
    }
}

void TLabelAssistentForm::DatenInForm(const TLabelListeRec &R)
{
    // Held until all fields are filled. Each setText reports a change, and without the flag
    // DatenGeaendert would run on a form that shows half of the old record and half of the new
    // one.
    stopchange = true;
    // Each of the three is set on its own, so a record without a type leaves all of them
    // unchecked.
    setzeRadio(btnRadioEtikette, !R.letikette_text_.isEmpty());
    setzeRadio(btnRadioKarte, !R.lKarte_text_.isEmpty());
    setzeRadio(btnRadioEMail, R.emailtyp_b != kEMailKein);
    eGruppe->setText(R.eGruppe_text);
    eName->setText(R.eName_text);
    qdlabel::zeigeEtiketteKarte(R, lEtikette_, lKarte_, qdlabel::ohneLeerraum);
    lLogbuch->setText(R.llogbuch_text);
    lDatei->setText(R.lDatei_text);
    dateityp = R.Dateityp_b;
    qdlabel::waehleEMailArt(R.emailtyp_b, remailtext, remaileinbild, remailzweibilder);
    stopchange = false;
}

void TLabelAssistentForm::RadioClick(QRadioButton *b)
{
    if (stopchange)
        return;
    // The change is made on the record and not on the widgets, so clearing the other types is done
    // in one place, waehleArt.
    aendereRec([this, b](TLabelListeRec &R) { waehleArt(R, b); });
}

void TLabelAssistentForm::waehleArt(TLabelListeRec &R, QRadioButton *b) const
{
    // Leaves one of the three types in the record. The blank says that the type is chosen but its
    // format is not, which keeps the isEmpty tests of modusZeigen and DatenInForm working.
    // Choosing "QSL-Karte" on a label with a sheet empties the sheet, sets the card text to a
    // blank and the e-mail kind to none; clicking it again keeps a card already picked.
    if (b == btnRadioEtikette) {
        if (R.letikette_text_.isEmpty())
            R.letikette_text_ = QStringLiteral(" ");
        R.lKarte_text_.clear();
        R.emailtyp_b = kEMailKein;
    } else if (b == btnRadioKarte) {
        if (R.lKarte_text_.isEmpty())
            R.lKarte_text_ = QStringLiteral(" ");
        R.letikette_text_.clear();
        R.emailtyp_b = kEMailKein;
    } else if (b == btnRadioEMail) {
        R.letikette_text_.clear();
        R.lKarte_text_.clear();
        // "EMail" starts with text only. The three radios of the e-mail panel reach the last
        // branch, which changes the kind and leaves the rest of the record alone.
        R.emailtyp_b = kEMailNurText;
    } else {
        R.emailtyp_b = b == remailtext      ? kEMailNurText
                       : b == remaileinbild ? kEMailRueckseite
                                            : kEMailZweiBilder;
    }
}

void TLabelAssistentForm::btnEtiketteClick()
{
    holeFormat(true);
}

void TLabelAssistentForm::btnKarteClick()
{
    holeFormat(false);
}

void TLabelAssistentForm::holeFormat(bool etikette)
{
    TLabelListeRec R;
    bool gewaehlt = false;
    {
        // The block ends the inactive state before the form is filled again. The other format and
        // the e-mail kind are cleared before the choice, so the record comes back with one type at
        // most from this method's side.
        const qdlabel::TFormInaktiv inaktiv(this);
        DatenAusForm(R);
        (etikette ? R.lKarte_text_ : R.letikette_text_).clear();
        R.emailtyp_b = kEMailKein;
        gewaehlt = etikette ? Ctrl->HoleEtikette(R) : Ctrl->HoleKarte(R);
    }
    // Without a choice the local record is dropped, and the form still shows the old one.
    if (!gewaehlt)
        return;
    // DatenInForm suppresses the change reports of the entries, so the change has to be announced
    // by hand afterwards.
    DatenInForm(R);
    DatenGeaendert();
}

void TLabelAssistentForm::LabelsClick()
{
    if (!labelupdate)
        return;
    const QList<QTreeWidgetItem *> wahl = Labels->selectedItems();
    if (wahl.isEmpty())
        return;
    QTreeWidgetItem *item = wahl.first();
    // A row with a parent is a label and its parent the group; a top row is a group and leaves the
    // name empty. Only the first 20 characters of a label row are taken as its name, so further
    // text in the row does not get into the key.
    if (QTreeWidgetItem *gruppe = item->parent()) {
        aktgruppe = gruppe->text(0).trimmed();
        aktname = item->text(0).left(20).trimmed();
    } else {
        aktgruppe = item->text(0).trimmed();
        aktname.clear();
    }
    // The mode changes may touch the tree. With its signals blocked they do not lead back into
    // this handler.
    const QSignalBlocker b(Labels);
    // Two changes in a row: first the display mode for the picked row, then the mode for a changed
    // new label. The wizard so ends up creating a label and not editing the picked one.
    SetMode(eLabelListeAnzeigen);
    SetMode(eLabelListeChangedNeu);
}

void TLabelAssistentForm::btnLBZuordnungClick()
{
    // The logbook is assigned by group and name, so the label has to be stored under them first.
    // If that fails, nothing is assigned and the entries stay.
    SpeichereNachMode();
    if (AktMode != eLabelListeAnzeigen)
        return;
    const qdlabel::TFormInaktiv inaktiv(this);
    // The design's placeholders follow the new logbook; the change waits for the save.
    const bool gewechselt = Ctrl->LogbuchZuordnung(aktgruppe, aktname);
    UpdateLabels();
    // Stored by now, the label is edited from here on and no longer new. The change is announced
    // after the mode is set, because a reset mode entered later would replace the changed one.
    SetMode(eLabelListeResetAendern);
    if (gewechselt)
        DatenGeaendert();
}

void TLabelAssistentForm::btnBearbeitenClick()
{
    // Takes the key from the members and not from the entries; modusZeigen unlocks the button only
    // when both parts are filled.
    Ctrl->Bearbeiten(aktgruppe, aktname, false);
    SetMode(eLabelListeAnzeigen);
}

// Runs the wizard modally and returns true only when it ended with mrOk. After a cancel, or when
// no key was recorded, ctrl.UebLabel keeps its former value, so a caller should look at the result
// before using it.
bool qdlabel::ZeigeLabelAssistent(TLabelListeCtrl &ctrl, const QString &gruppe, const QString &name,
                                  const QString &vorschlag)
{
    TLabelAssistentForm form(nullptr, &ctrl, ctrl.listetyp, gruppe, name, vorschlag);
    if (form.ShowTransparentModal(nullptr) != mrOk)
        return false;
    if (!form.UebLabel.isEmpty())
        ctrl.UebLabel = form.UebLabel;
    return true;
}
