/*
 * Builds the window of the template picker in code and turns tree selections and button clicks
 * into calls on the controller. A selected node sets AktGruppe and AktName, after which SetzeModus
 * runs the mode step whose hook modusZeigen sets the buttons and draws the preview. The record
 * passes through hidden line edits: DatenInForm fills them, and DatenAusForm reads them back for
 * the preview. While labelupdate is off, as during a refill of the tree, selection changes and
 * resizes are ignored. Taking a template leaves its key in uebVorlage before the modal result
 * becomes mrOk.
 */
#include "label/manage/LabelVorlagenEingForm.h"

#include "base/Sprache.h"
#include "base/oMessages.h"
#include "label/formats/LabelPanel.h"
#include "label/manage/LabelFormTeile.h"
#include "ui/Layout.h"
#include "ui/TextLabel.h"
#include "ui/Winskal.h"
#include "ui/qvBitBtn.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qdlabel {

namespace {

constexpr int32_t kVorlagenHilfeKontext = 300020002;
// The width of the name part in a template key. UpdateMarken cuts the list lines by it,
// eMarkenChange fills names up to it and SetMarke compares within it, so it has to stay equal to
// the 20 characters of VorlageKey.
constexpr int kVorlagenNamenBreite = 20;

// One decimal in the notation of the current locale, so 12.34 becomes "12,3" in German. As the
// preview reads its size back from this text, it works in tenths of a millimetre, and 0.04 would
// come back as 0.
QString vorlagenZahl(double v)
{
    return QLocale().toString(v, 'f', 1);
}

// Reads a size in two attempts: first in the notation of the locale, then in the C notation. With
// a German locale "12,5" passes the first, while "12.5" fails there and is read as 12.5 by the
// second. Empty or unreadable text gives 0, which modusGueltig rejects as a size.
double vorlagenWert(const QLineEdit *e)
{
    // The decimal comma, or a point as typed before.
    const QString t = e->text().trimmed();
    bool ok = false;
    double v = QLocale().toDouble(t, &ok);
    if (!ok)
        v = QLocale::c().toDouble(t, &ok);
    return ok ? v : 0;
}

} // namespace

// ---------------------------------------------------------------- preview panel

TVorlagenVorschauPanel::TVorlagenVorschauPanel(QWidget *parent) : TAutoVorschau(parent, true)
{
    setObjectName(QStringLiteral("LabelBlatt"));
    setToolTip(Sprachtext(QStringLiteral("Vorschau des Labels")));
}

// ---------------------------------------------------------------- form

TLabelVorlagenEingFormVX4::TLabelVorlagenEingFormVX4(QWidget *aowner, TLabelVorlagenEingCtrl *Ctrl_,
                                                     bool edit_, bool gross_, bool neben_,
                                                     const QString &nurgruppe_)
    : TqvForm(aowner, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      edit(edit_), Ctrl(Ctrl_), gross(gross_), neben(neben_), nurgruppe(nurgruppe_)
{
    setObjectName(QStringLiteral("LabelVorlagenEingFormVX4"));
    setWindowTitle(Sprachtext(QStringLiteral("Vorlagen")));
    setProperty("HelpContext", kVorlagenHilfeKontext);
    TqvBitBtn::FormLaden laden;

    auto *haupt = new QVBoxLayout(this);

    // Title panel; hidden in the dialog.
    auto *kopf = new QWidget(this);
    kopf->setObjectName(QStringLiteral("panelCaptions"));
    baueUeberschriften(new QVBoxLayout(kopf), Sprachtext(QStringLiteral("Vorlagen")),
                       Sprachtext(QStringLiteral("Vorlage auswählen")));
    haupt->addWidget(kopf);

    auto *arbeit = new QHBoxLayout;
    panelliste = new QWidget(this);
    panelliste->setObjectName(QStringLiteral("panelliste"));
    auto *ll = new QVBoxLayout(panelliste);
    ll->setContentsMargins(0, 0, 0, 0);
    // Name and size in two columns, in the dialog's own font.
    eMarken = baumOhneKopf(panelliste, "eMarken", 2);
    // Both columns follow their contents and the last one is not stretched, so the sizes stand
    // right beside the names at any panel width.
    eMarken->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    eMarken->header()->setStretchLastSection(false);
    ll->addWidget(eMarken);
    // Room for a whole node: name, blanks and size.
    panelliste->setMinimumWidth(
        eMarken->fontMetrics().horizontalAdvance(QString(36, QLatin1Char('M'))) +
        eMarken->indentation() + 30);
    arbeit->addWidget(panelliste);

    auto *rechts = new QVBoxLayout;
    lHinweis = new QLabel(
        Sprachtext(QStringLiteral("Vorlagen erleichtern die Arbeit, da hier Platzhalter und "
                                  "Verknüpfungen sowie spezielle Platzhalteroptionen schon "
                                  "vorhanden sind.")) +
            QStringLiteral("\n\n") +
            Sprachtext(QStringLiteral("Wählen Sie aus der nebenstehenden Liste eine Vorlage aus, "
                                      "indem Sie auf die Vorlage doppelklicken oder sie "
                                      "anklicken und anschließend den Übernahme- Schalter "
                                      "betätigen.")),
        this);
    lHinweis->setObjectName(QStringLiteral("lHinweis"));
    lHinweis->setWordWrap(true);
    rechts->addWidget(lHinweis);

    LabelUntergrund = new QWidget(this);
    LabelUntergrund->setObjectName(QStringLiteral("LabelUntergrund"));
    LabelUntergrund->setMinimumSize(200, 150);
    // The underlay is a plain QWidget, so the form listens for its resize events to fit the
    // preview again. The panel and the size fields do not exist yet here; labelupdate, still
    // false, keeps eventFilter from drawing until the tree is filled.
    LabelUntergrund->installEventFilter(this);
    LabelBlatt = new TVorlagenVorschauPanel(LabelUntergrund);
    // The panel lies in no layout. It stays hidden until LabelFormatChange has a size from which
    // to place it inside the underlay.
    LabelBlatt->hide();
    rechts->addWidget(LabelUntergrund, 1);

    auto *vorschauZeile = new QHBoxLayout;
    lVorschau = new QLabel(Sprachtext(QStringLiteral("Vorschau")), this);
    lVorschau->setObjectName(QStringLiteral("lVorschau"));
    btnBsp = new TqvBitBtn(this);
    btnBsp->setObjectName(QStringLiteral("btnBsp"));
    btnBsp->setText(Sprachtext(QStringLiteral("Beispiel")));
    btnV = new TqvBitBtn(this);
    btnV->setObjectName(QStringLiteral("btnV"));
    btnV->setText(Sprachtext(QStringLiteral("Vergrößern")));
    btnV->setImageName(QStringLiteral("zoom-plus_farbig"));
    vorschauZeile->addWidget(lVorschau);
    vorschauZeile->addStretch(1);
    vorschauZeile->addWidget(btnBsp);
    vorschauZeile->addWidget(btnV);
    rechts->addLayout(vorschauZeile);

    // The editing panel: built for its record, never shown.
    paneleingabe = new QWidget(this);
    paneleingabe->setObjectName(QStringLiteral("paneleingabe"));
    auto *el = new QVBoxLayout(paneleingabe);
    const auto zeile = [this, el](const char *caption, const char *name) {
        auto *h = new QHBoxLayout;
        h->addWidget(new QLabel(Sprachtext(QString::fromUtf8(caption)), paneleingabe));
        auto *l = new QLabel(paneleingabe);
        l->setObjectName(QString::fromLatin1(name));
        h->addWidget(l, 1);
        el->addLayout(h);
        return l;
    };
    lGruppe = zeile("Gruppe:", "lGruppe");
    lName = zeile("Name:", "lName");
    el->addWidget(new QLabel(Sprachtext(QStringLiteral("Notiz")), paneleingabe));
    eNotiz = new QPlainTextEdit(paneleingabe);
    eNotiz->setObjectName(QStringLiteral("eNotiz"));
    eNotiz->setReadOnly(true);
    el->addWidget(eNotiz);
    // These fields are never seen but still needed: they hold the record as text between
    // DatenInForm and DatenAusForm. Without ebreite and ehoehe the preview would have no size.
    const auto feld = [this, el](const char *name) {
        auto *e = new QLineEdit(paneleingabe);
        e->setObjectName(QString::fromLatin1(name));
        e->hide();
        el->addWidget(e);
        return e;
    };
    eGruppe = feld("eGruppe");
    eName = feld("eName");
    ebreite = feld("ebreite");
    ehoehe = feld("ehoehe");
    const auto knopf = [this, el](const char *name, const char *caption) {
        auto *b = new TqvBitBtn(paneleingabe);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(Sprachtext(QString::fromUtf8(caption)));
        b->hide();
        el->addWidget(b);
        return b;
    };
    btnSpeichernVx4 = knopf("btnSpeichernVx4", "Speichern");
    btnAendernVx4 = knopf("btnAendernVx4", "Ändern");
    btnLoeschenVx4 = knopf("btnLoeschenVx4", "Löschen");
    paneleingabe->hide();
    rechts->addWidget(paneleingabe);

    arbeit->addLayout(rechts, 1);
    haupt->addLayout(arbeit, 1);

    auto *knoepfe = new QHBoxLayout;
    btnHilfe = TqvBitBtn::neu(this, QStringLiteral("btnHilfe"), TqvBitBtnKind::bkHelp,
                              Sprachtext(QStringLiteral("Hilfe")));
    btnUebernehmenvx4 =
        TqvBitBtn::neu(this, QStringLiteral("btnUebernehmenvx4"), TqvBitBtnKind::bkUebernahme,
                       Sprachtext(QStringLiteral("Übernehmen")));
    // Only a chosen template closes the form.
    btnUebernehmenvx4->setModalResult(mrNone);
    btnabbruchvx4 = TqvBitBtn::neu(this, QStringLiteral("btnabbruchvx4"), TqvBitBtnKind::bkCancel,
                                   Sprachtext(QStringLiteral("Abbrechen")));
    // The button itself closes nothing; btnabbruchvx3Click sets mrCancel.
    btnabbruchvx4->setModalResult(mrNone);
    btnabbruchvx4->setCancel(true);
    for (TqvBitBtn *b : {btnHilfe, btnUebernehmenvx4, btnabbruchvx4}) {
        b->setMinimumWidth(120);
        b->setMinimumHeight(32);
    }
    knoepfe->addWidget(btnHilfe);
    knoepfe->addStretch(1);
    knoepfe->addWidget(btnUebernehmenvx4);
    knoepfe->addWidget(btnabbruchvx4);
    haupt->addLayout(knoepfe);

    connect(eMarken, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *item, QTreeWidgetItem *) { eMarkenChange(item); });
    connect(eMarken, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item, int) { eMarkenDblClick(item); });
    connect(btnUebernehmenvx4, &QPushButton::clicked, this, [this] { btnendevx3Click(); });
    connect(btnabbruchvx4, &QPushButton::clicked, this, [this] { btnabbruchvx3Click(); });
    connect(btnBsp, &QPushButton::clicked, this, [this] { btnBspClick(); });
    connect(btnV, &QPushButton::clicked, this, [this] { btnVClick(); });
    connect(btnSpeichernVx4, &QPushButton::clicked, this, [this] { btnSpeichernVx4Click(); });
    // Speichern and Ändern share one handler; modusZeigen decides by the mode which of them can be
    // clicked.
    connect(btnAendernVx4, &QPushButton::clicked, this, [this] { btnSpeichernVx4Click(); });
    connect(btnLoeschenVx4, &QPushButton::clicked, this, [this] { btnLoeschenVx4Click(); });

    // Construction
    resize(819, 564);
    Scaled = oWinskal().Skal10(this, false);
    oLayout().FormLayout(this, false);
    // Centred after scaling and layout, since rect() has to report the final size. A form of 819
    // by 564 has its centre at (409, 281); on a free area of 1920 by 1040 from the origin, with
    // its centre at (959, 519), it moves to (550, 238).
    if (QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    lHinweis->setVisible(!edit);
    eMarken->show();
    // The tree comes first, because UpdateMarken turns labelupdate on and the mode step may look
    // for a node to mark. The group it opens is made current while labelupdate is off, so it does
    // not count as a choice of the user.
    UpdateMarken();
    SetzeModus(eLabelVorlagenAnzeigen);

    // init
    kopf->hide();
    if (edit) {
        alsSchliessen(btnabbruchvx4, btnUebernehmenvx4, mrNone, false);
    } else {
        // Picking starts without names, so btnendevx3Click returns nothing until a template has
        // been selected in the tree.
        AktGruppe.clear();
        AktName.clear();
        eMarken->setFocus();
    }
}

TLabelVorlagenEingFormVX4::~TLabelVorlagenEingFormVX4() = default;

// Stores the group and nothing else; the tree and the selection stay as they are.
void TLabelVorlagenEingFormVX4::InitMitDaten(const QString &nurgruppe_)
{
    nurgruppe = nurgruppe_;
}

// The sizes come from the text fields through vorlagenWert, so they are rounded to one decimal,
// and unreadable input arrives as 0.
void TLabelVorlagenEingFormVX4::DatenAusForm(TLabelVorlagenEingRec &R) const
{
    R.eName_text = eName->text();
    R.eGruppe_text = eGruppe->text();
    R.eHoehe_d = vorlagenWert(ehoehe);
    R.eBreite_d = vorlagenWert(ebreite);
}

void TLabelVorlagenEingFormVX4::DatenInForm(const TLabelVorlagenEingRec &R)
{
    stopchange = true;
    eName->setText(R.eName_text);
    lName->setText(R.eName_text);
    eGruppe->setText(R.eGruppe_text);
    lGruppe->setText(R.eGruppe_text);
    ehoehe->setText(vorlagenZahl(R.eHoehe_d));
    ebreite->setText(vorlagenZahl(R.eBreite_d));
    stopchange = false;
}

// Rebuilds the tree from the controller's flat list, in which each group line is followed by its
// templates. The old items are deleted, so no item pointer may be kept across this call. AktGruppe
// and AktName are left alone, and callers run SetzeModus afterwards.
void TLabelVorlagenEingFormVX4::UpdateMarken()
{
    // Clearing the tree and setting the current item both emit currentItemChanged; with the flag
    // off, eMarkenChange does not take these for a selection.
    labelupdate = false;
    eMarken->clear();
    QStringList ts;
    QString expandgruppe;
    Ctrl->ErstelleListe(ts, expandgruppe);
    QTreeWidgetItem *gruppe = nullptr;
    QTreeWidgetItem *offen = nullptr;
    for (const QString &z : ts) {
        // Drops the two-character mark "G;" or "N;". A template line before the first group has no
        // parent node and is skipped.
        const QString text = z.mid(2);
        if (z.startsWith(QLatin1String("G;"))) {
            gruppe = new QTreeWidgetItem(eMarken, QStringList(text));
            if (!offen && !expandgruppe.isEmpty() && text == expandgruppe)
                offen = gruppe;
        } else if (gruppe) {
            // The first 21 characters are the name and one character of spacing, the rest is the
            // size. "QSL" filled to 20, a blank and "90 x 140" give the columns "QSL" and "90 x
            // 140".
            new QTreeWidgetItem(gruppe, {text.left(kVorlagenNamenBreite + 1).trimmed(),
                                         text.mid(kVorlagenNamenBreite + 1).trimmed()});
        }
    }
    if (offen) {
        offen->setExpanded(true);
        eMarken->setCurrentItem(offen);
    }
    labelupdate = true;
}

// Takes over the names of the selected node. A template node has a parent, which supplies the
// group; a group node clears AktName, and this disables Übernehmen and hides the preview.
void TLabelVorlagenEingFormVX4::eMarkenChange(QTreeWidgetItem *item)
{
    if (!labelupdate || !item)
        return;
    if (item->parent()) {
        AktGruppe = VorlagenUebersetzt(item->parent()->text(0));
        // The tree holds the name trimmed, while the translation gets it at key width: "QSL" is
        // followed by 17 blanks, and a longer name is cut at 20.
        AktName = VorlagenUebersetzt(
            item->text(0).leftJustified(kVorlagenNamenBreite, QLatin1Char(' '), true));
    } else {
        AktGruppe = VorlagenUebersetzt(item->text(0));
        AktName.clear();
    }
    SetzeModus(eLabelVorlagenAnzeigen);
}

// A double click takes a template at once. On a group node it is left to the tree, and in edit
// mode nothing can be taken.
void TLabelVorlagenEingFormVX4::eMarkenDblClick(QTreeWidgetItem *item)
{
    if (edit || !item || !item->parent())
        return;
    btnendevx3Click();
}

// The sizes may be compared with exactly 0, because vorlagenWert returns just that for empty or
// unreadable text.
bool TLabelVorlagenEingFormVX4::modusGueltig(const TLabelVorlagenEingRec &R) const
{
    return !R.eName_text.isEmpty() && R.eHoehe_d != 0 && R.eBreite_d != 0;
}

bool TLabelVorlagenEingFormVX4::modusSchreiben(const TLabelVorlagenEingRec &R,
                                               enumLabelVorlagenEingMode Mode)
{
    Ctrl->SpeichereDatenRec(R, Mode);
    return true;
}

// Derives the state of all controls from AktMode and the two names, and draws the preview last.
// With a group alone selected, gewaehlt is false and the whole preview area disappears.
void TLabelVorlagenEingFormVX4::modusZeigen(const TLabelVorlagenEingRec &R)
{
    const bool gewaehlt = !AktGruppe.isEmpty() && !AktName.isEmpty();
    const bool geaendert = istGeaendert(AktMode);
    btnAendernVx4->setEnabled(AktMode == eLabelVorlagenAnzeigen && !AktName.isEmpty());
    btnLoeschenVx4->setEnabled(AktMode == eLabelVorlagenAnzeigen && !AktName.isEmpty());
    btnSpeichernVx4->setEnabled(geaendert && !AktGruppe.isEmpty() && !R.eName_text.isEmpty());
    btnUebernehmenvx4->setEnabled(gewaehlt);
    btnV->setEnabled(gewaehlt);
    // Without sample data the button is hidden, not merely disabled.
    const bool bsp = gewaehlt && Ctrl->BeispielErlaubt();
    btnBsp->setEnabled(bsp);
    btnBsp->setVisible(bsp);
    // The casts give the braced list one common element type, without which the loop would not
    // compile.
    for (QWidget *w :
         {LabelUntergrund, static_cast<QWidget *>(lVorschau), static_cast<QWidget *>(btnV)})
        w->setVisible(gewaehlt);
    for (QLineEdit *e : {eGruppe, eName, ebreite, ehoehe}) {
        e->setEnabled(AktMode != eLabelVorlagenAnzeigen);
        e->setFrame(AktMode != eLabelVorlagenAnzeigen);
    }
    // The underlay takes its place before the preview is drawn into it.
    if (QLayout *l = layout())
        l->activate();
    ZeichneVorschau();
}

// Makes the node of a template current. An empty group or a template that is not in the tree
// leaves the selection unchanged. Qt signals a change of the current item but not a repeated
// choice of the same one, so marking the current node does not enter eMarkenChange again.
void TLabelVorlagenEingFormVX4::SetMarke(const QString &gruppe, const QString &name)
{
    if (gruppe.isEmpty())
        return;
    const QString n = VorlageOhneEndBlanks(name);
    if (QTreeWidgetItem *c =
            qdlabel::findeEintrag(eMarken, [&](const QString &g, const QString &eintrag) {
                // Both names are compared without trailing blanks, since AktName is filled to key
                // width and the text in the tree is trimmed. The group has to match exactly.
                return g == gruppe && VorlageOhneEndBlanks(VorlagenUebersetzt(
                                          eintrag.left(kVorlagenNamenBreite))) == n;
            }))
        eMarken->setCurrentItem(c);
}

// Takes the size from the hidden fields, so they must hold the current record before this is
// called.
void TLabelVorlagenEingFormVX4::ZeichneVorschau()
{
    TLabelVorlagenEingRec R;
    DatenAusForm(R);
    Ctrl->LabelFormatChange(*LabelBlatt, *LabelUntergrund, R.eHoehe_d, R.eBreite_d, this);
}

// Pending changes are offered for saving first; answering no still goes on to take the template.
void TLabelVorlagenEingFormVX4::btnendevx3Click()
{
    if (istGeaendert(AktMode)) {
        if (oMessages().qvJaNeinFrage(QString(), QString(),
                                      Sprachtext(QStringLiteral("Änderungen speichern?")), true))
            btnSpeichernVx4Click();
    }
    if (!AktGruppe.isEmpty() && !AktName.isEmpty()) {
        // The key is stored before the modal result, so it is ready once the dialog has ended.
        // "Funk" and "QSL" become 30 characters: the group with 6 blanks, then the name with 17.
        uebVorlage = VorlageKey(AktGruppe, AktName);
        setModalResult(mrOk);
    } else {
        setModalResult(mrNone);
    }
}

void TLabelVorlagenEingFormVX4::btnabbruchvx3Click()
{
    setModalResult(mrCancel);
}

// The plain preview is drawn first because it gives the panel its size; the sample data then goes
// onto it. The next ZeichneVorschau, after a resize for instance, shows the template without
// sample data again.
void TLabelVorlagenEingFormVX4::btnBspClick()
{
    ZeichneVorschau();
    Ctrl->Beispiel(*LabelBlatt, AktGruppe, AktName);
}

// Enlarging hides the list and the instruction text, and the underlay, which has the stretch in
// its column, gets the room. Going back shows the text again except in edit mode.
void TLabelVorlagenEingFormVX4::btnVClick()
{
    MaxMode = !MaxMode;
    panelliste->setVisible(!MaxMode);
    if (MaxMode) {
        btnV->setText(Sprachtext(QStringLiteral("Verkleinern")));
        btnV->setImageName(QStringLiteral("zoom-minus_farbig"));
        lHinweis->hide();
    } else {
        btnV->setText(Sprachtext(QStringLiteral("Vergrößern")));
        btnV->setImageName(QStringLiteral("zoom-plus_farbig"));
        lHinweis->setVisible(!edit);
    }
    // Hiding widgets only schedules a new layout. Activating it now gives the underlay its new
    // size before the preview is measured against it.
    if (QLayout *l = layout())
        l->activate();
    ZeichneVorschau();
}

void TLabelVorlagenEingFormVX4::btnSpeichernVx4Click()
{
    ModusSpeichern();
}

void TLabelVorlagenEingFormVX4::btnLoeschenVx4Click()
{
    if (AktMode != eLabelVorlagenAnzeigen)
        return;
    // A deletion names the template to show next; nothing deleted leaves the names.
    Ctrl->LoescheVorlage(AktGruppe, AktName);
    // Refilled before the mode step, so that the names are looked up in a tree without the deleted
    // template.
    UpdateMarken();
    SetzeModus(eLabelVorlagenAnzeigen);
}

// Fits the preview to the new size of the underlay. The event is still passed on to the base
// class.
bool TLabelVorlagenEingFormVX4::eventFilter(QObject *o, QEvent *e)
{
    if (o == LabelUntergrund && e->type() == QEvent::Resize && labelupdate)
        ZeichneVorschau();
    return TqvForm::eventFilter(o, e);
}

} // namespace qdlabel
