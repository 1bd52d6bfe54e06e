/*
 * Builds the options dialog with its general, print and personal-data pages, fills it from the
 * setups held by oSetups and writes the input back. The constructor makes the widgets through one
 * builder per page and then runs FormCreate, which loads the values, so the builders must come
 * first. Most input stays in the widgets until btnendevx3Click checks it, copies it into the
 * setups and stores them, putting the old values back on failure. The log marker file, the Ovadex
 * path, the layout reset and the global call sign act at once, without waiting for that step.
 * FormShow records the colours that geaendert() later compares when Escape is pressed.
 */
#include "shell/EinstellungenForm.h"

#include "base/ssMeldung.h"
#include "base/EingabenMerker.h"
#include "base/Dateidialoge.h"
#include "base/FileBaseSS.h"
#include "base/Programm.h"
#include "base/ProtSS.h"
#include "base/Sprache.h"
#include "base/oMessages.h"
#include "data/SetupQd.h"
#include "data/dbMeldung.h"
#include "label/designer/MaskenEditorForm.h"
#include "print/LabelDruckoptionenCtrl.h"
#include "shell/HauptWinDienste.h"
#include "ui/Grafik.h"
#include "ui/Layout.h"
#include "ui/PfadLabel.h"
#include "ui/SeitenMenue.h"
#include "ui/Winskal.h"
#include "ui/qvBitBtn.h"
#include "ui/qvEdit.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Placeholder for a path not given. btnendevx3Click compares the label with this same constant and
// then leaves the stored path alone, so the text set and the text compared must stay identical.
const QString kKeineAngabe = QStringLiteral("keine Angabe");

// A personal-data edit: its caption, its field and the field's width.
struct TPersFeld
{
    // Object name of the edit. Loading and saving find the edit through findChild with this name,
    // so it has to be unique within the window.
    const char *name;
    const char *caption;
    // Pointer to the string member, so that one loop can load and one can save the fields without
    // naming them.
    QString ToSetupEigDaten::*feld;
    // Longest text in characters that is stored. It is applied by left() on saving: with width 2,
    // "145" is stored as "14".
    int breite;
};

// The order matters twice: bauePersoenlich assigns the edits to the members by position, and the
// first 11 rows form the left column. A new row needs its partner at the same position in ziele.
const TPersFeld kPersFelder[] = {
    {"eName", "Name*", &ToSetupEigDaten::VName, 50},
    {"eStrasse", "Straße", &ToSetupEigDaten::VStrasse, 50},
    {"eOrt", "Ort", &ToSetupEigDaten::VOrt, 50},
    {"eLand", "Land", &ToSetupEigDaten::VLand, 50},
    {"eDOK", "DOK", &ToSetupEigDaten::VDOK, 10},
    {"eLocator", "Locator", &ToSetupEigDaten::EigLoc, 255},
    {"eWAZ", "WAZ Zone", &ToSetupEigDaten::VWAZ, 2},
    {"eITU", "ITU Zone", &ToSetupEigDaten::VITU, 2},
    {"eEMail", "E-Mail", &ToSetupEigDaten::VEMail, 50},
    {"eInternet", "Internet", &ToSetupEigDaten::Vwww, 100},
    {"eDIDAridida", "QSL-Manager", &ToSetupEigDaten::VDIDAridida, 14},
    {"eExCall1", "ExCall 1", &ToSetupEigDaten::VExCall1, 14},
    {"eExCall2", "ExCall 2", &ToSetupEigDaten::VExCall2, 14},
    {"eExCall3", "ExCall 3", &ToSetupEigDaten::VExCall3, 14},
    {"eExCall4", "ExCall 4", &ToSetupEigDaten::VExCall4, 14},
    {"eMitglied1", "Mitglied 1", &ToSetupEigDaten::VMitglied1, 20},
    {"eMitglied2", "Mitglied 2", &ToSetupEigDaten::VMitglied2, 20},
    {"eMitglied3", "Mitglied 3", &ToSetupEigDaten::VMitglied3, 20},
    {"eMitglied4", "Mitglied 4", &ToSetupEigDaten::VMitglied4, 20},
    {"eMitglied5", "Mitglied 5", &ToSetupEigDaten::VMitglied5, 20},
    {"eStation1", "Station 1", &ToSetupEigDaten::VStation1, 25},
    {"eStation2", "Station 2", &ToSetupEigDaten::VStation2, 25},
    {"eStation3", "Station 3", &ToSetupEigDaten::VStation3, 25},
};
// Used when the global call sign is loaded, as the limit of the edit and again when saving, so the
// three agree.
constexpr int kRufzeichenBreite = 14;

// Takes the text as it is; callers translate it first. Without a name the label has no object
// name.
QLabel *neuesLabel(QWidget *eltern, const QString &text, const char *name = nullptr)
{
    auto *l = new QLabel(text, eltern);
    if (name)
        l->setObjectName(QLatin1String(name));
    return l;
}

// Translates its text itself. The size follows the label's own font, so a 10 point font gives a
// bold heading of 11.5 points.
QLabel *ueberschrift(QWidget *eltern, const char *text)
{
    QLabel *l = neuesLabel(eltern, Sprachtext(text));
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.15);
    l->setFont(f);
    return l;
}

// Translates its text itself. Word wrap keeps a long hint from forcing the page to the width of
// one line.
QLabel *hinweis(QWidget *eltern, const char *text)
{
    QLabel *l = neuesLabel(eltern, Sprachtext(text));
    l->setWordWrap(true);
    return l;
}

// The text must already be translated, unlike that of neuerRadio, which takes the source text and
// translates it.
TqvBitBtn *neuerKnopf(QWidget *eltern, const char *name, const QString &text)
{
    auto *b = new TqvBitBtn(eltern);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    return b;
}

QCheckBox *neueBox(QWidget *eltern, const char *name, const QString &text)
{
    auto *c = new QCheckBox(text, eltern);
    c->setObjectName(QLatin1String(name));
    return c;
}

// Makes the button without a group; baueDruck puts it into the horizontal or the vertical one.
QRadioButton *neuerRadio(QWidget *eltern, const char *name, const char *text)
{
    auto *r = new QRadioButton(Sprachtext(text), eltern);
    r->setObjectName(QLatin1String(name));
    return r;
}

// The object name set here is the one by which the personal-data edits are found again for loading
// and saving.
QLineEdit *neuesEdit(QWidget *eltern, const char *name)
{
    auto *e = new QLineEdit(eltern);
    e->setObjectName(QLatin1String(name));
    return e;
}

} // namespace

// ---------------------------------------------------------------- colour panel

TFarbPanel::TFarbPanel(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::Box);
    // The colour is shown through the Window role of the palette, which a child widget paints only
    // with this switched on.
    setAutoFillBackground(true);
    setFixedSize(48, 22);
}

// Keeps the ColorRef next to the palette entry, so the value itself is at hand and need not be
// converted back from the painted colour.
void TFarbPanel::setFarbe(ColorRef c)
{
    m_farbe = c;
    QPalette p = palette();
    p.setColor(QPalette::Window, ToGrafik::ZuQColor(c));
    setPalette(p);
}

// ---------------------------------------------------------------- seams

qdbase::Seam<bool(ColorRef &)> &TFormEinstellung::FarbDialog()
{
    // Static, so every window shares this one function object, made on the first call. The colour
    // goes in as the preselection and comes out as the choice.
    static qdbase::Seam<bool(ColorRef &)> s([](ColorRef &c) {
        const QColor neu = QColorDialog::getColor(
            ToGrafik::ZuQColor(c), QApplication::activeWindow(), Sprachtext("Farbe"));
        // QColorDialog returns an invalid colour on cancel. The caller's colour is then untouched
        // and false tells waehleFarbe to leave the panel alone.
        if (!neu.isValid())
            return false;
        c = ToGrafik::VonQColor(neu);
        return true;
    });
    return s;
}

qdbase::Seam<bool()> &TFormEinstellung::SetupsSchreiben()
{
    // Stored settings are read back; false when they could not be stored.
    static qdbase::Seam<bool()> s([] {
        // A failed write returns before the read, so what the setups hold in memory is left for
        // btnendevx3Click to put back.
        if (!SchreibeSetups())
            return false;
        Lesesetups();
        return true;
    });
    return s;
}

// ---------------------------------------------------------------- building

TFormEinstellung::TFormEinstellung(QWidget *owner) : TqvForm(owner, Qt::Dialog)
{
    // A scope object: it lives until the constructor ends and so spans the making of the buttons
    // as well as FormCreate.
    TqvBitBtn::FormLaden laden;
    setObjectName(QStringLiteral("FormEinstellung"));
    setWindowTitle(Sprachtext("Optionen"));

    auto *haupt = new QVBoxLayout(this);
    auto *mitte = new QHBoxLayout;
    haupt->addLayout(mitte, 1);

    // The left menu: the group "Einstellungen" with one entry per page, painted by the layout.
    menue = new TSeitenMenue(this, Sprachtext("Einstellungen"),
                             {{QStringLiteral("panelMenueAllgemein"), Sprachtext("    Allgemein")},
                              {QStringLiteral("panelMenueDruck"), Sprachtext("    Druckeinstellungen")},
                              {QStringLiteral("panelMenuePersoenlich"),
                               Sprachtext("    Persönliche Daten")}},
                             180);
    panelmenue = menue->container();
    mitte->addWidget(panelmenue);

    // The pages must be added in the order of the menu entries, because both are addressed by
    // index: 0 general, 1 print, 2 personal data. btnendevx3Click relies on 1 and 2 to show the
    // page with a rejected input.
    pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pages"));
    // Each page: its heading, what its builder adds, and the stretch below.
    const struct
    {
        // The tab text is not translated, since FormCreate hides the tab bar; what the user reads
        // is the heading from titel.
        const char *name, *tab, *titel;
        // The builder of the page. It receives the page as parent for its widgets and the layout
        // that already holds the heading.
        void (TFormEinstellung::*bau)(QWidget *, QVBoxLayout *);
    } seiten[] = {
        {"allgemein", "allgemein", "allgemeine Einstellungen", &TFormEinstellung::baueAllgemein},
        {"druck", "Farben, politisch", "Druckeinstellungen", &TFormEinstellung::baueDruck},
        {"persoenlich", "Farben, DL", "persönliche Daten", &TFormEinstellung::bauePersoenlich}};
    for (const auto &s : seiten) {
        auto *w = new QWidget;
        w->setObjectName(QLatin1String(s.name));
        pages->addTab(w, QString::fromUtf8(s.tab));
        auto *l = new QVBoxLayout(w);
        l->addWidget(ueberschrift(w, s.titel));
        (this->*s.bau)(w, l);
        l->addStretch();
    }
    mitte->addWidget(pages, 1);

    auto *unten = new QHBoxLayout;
    // Close and help exist twice and each pair shares one handler. FormCreate shows only the vx4
    // buttons, yet btnendevx3 is still needed: uebernahmeKnopf() hands it out.
    btnendevx3 = neuerKnopf(this, "btnendevx3", Sprachtext("Beenden"));
    btnhilfevx3 = neuerKnopf(this, "btnhilfevx3", Sprachtext("Hilfe"));
    btnhilfevx4 = neuerKnopf(this, "btnhilfevx4", Sprachtext("Hilfe"));
    btnabbruchvx4 = neuerKnopf(this, "btnabbruchvx4", Sprachtext("Abbrechen"));
    btnendevx4 = neuerKnopf(this, "btnendevx4", Sprachtext("Beenden"));
    // Cancel gets no click handler here, only its result, so nothing is checked or stored on this
    // way out.
    btnabbruchvx4->setModalResult(mrCancel);
    unten->addWidget(btnhilfevx3);
    unten->addWidget(btnhilfevx4);
    unten->addStretch();
    unten->addWidget(btnabbruchvx4);
    unten->addWidget(btnendevx3);
    unten->addWidget(btnendevx4);
    haupt->addLayout(unten);
    for (TqvBitBtn *b : {btnendevx3, btnendevx4})
        connect(b, &QAbstractButton::clicked, this, [this] { btnendevx3Click(); });
    for (TqvBitBtn *b : {btnhilfevx3, btnhilfevx4})
        connect(b, &QAbstractButton::clicked, this, [this] { btnhilfevx3Click(); });

    // Has to come last: it reads and sets widgets of all three pages and looks up the
    // personal-data edits by name.
    FormCreate();
}

void TFormEinstellung::baueAllgemein(QWidget *seite, QVBoxLayout *l)
{
    checkundo = neueBox(seite, "checkundo", Sprachtext("Undofunktion im Maskeneditor aktivieren"));
    l->addWidget(checkundo);
    QLabel *undo = hinweis(seite, "Zwischenspeicherung nach jedem Bearbeitungsschritt, um  "
                                  "Bearbeitungsschritte rückgängig machen zu können");
    // The left margin of 22 sets the hint in, so that it reads as belonging to the box above.
    undo->setContentsMargins(22, 0, 0, 0);
    l->addWidget(undo);

    auto *ovadex = new QGridLayout;
    ovadex->addWidget(neuesLabel(seite, Sprachtext("Pfad der Ovadex-Anwendung")), 0, 0);
    // The folder shortened in the middle, whole in the tool tip.
    lOvadex = new TqvPfadLabel(seite);
    lOvadex->setObjectName(QStringLiteral("lOvadex"));
    // Stands only until FormCreate puts the stored path here.
    lOvadex->setText(kKeineAngabe);
    btnOvadex = neuerKnopf(seite, "btnOvadex", Sprachtext("Durchsuchen ..."));
    ovadex->addWidget(lOvadex, 1, 0);
    ovadex->addWidget(btnOvadex, 1, 1);
    ovadex->setColumnStretch(0, 1);
    l->addLayout(ovadex);
    connect(btnOvadex, &QAbstractButton::clicked, this, [this] { btnOvadexClick(); });

    cprotokoll = neueBox(seite, "cprotokoll",
                         Sprachtext("Protokoll für Hotline bei nächstem Programmstart"));
    cHTTPS = neueBox(seite, "cHTTPS", Sprachtext("Webabfragen über sichere Verbindung (HTTPS)"));
    checkQSLVorschlag =
        neueBox(seite, "checkQSLVorschlag", Sprachtext("QSL-Vorschlagsliste anzeigen"));
    l->addWidget(cprotokoll);
    l->addWidget(cHTTPS);
    l->addWidget(checkQSLVorschlag);
    connect(cprotokoll, &QCheckBox::clicked, this, [this] { cprotokollClick(); });

    l->addSpacing(10);
    l->addWidget(ueberschrift(seite, "Farbeinstellungen"));
    auto *farben = new QGridLayout;
    // One row per colour: where to store the button and the panel, their names and the handler.
    // The loop fills the members through these pointers, so a new colour needs a row here and a
    // place in farben().
    struct
    {
        TqvBitBtn **knopf;
        TFarbPanel **panel;
        const char *name, *panelName, *text;
        void (TFormEinstellung::*klick)();
    } fz[] = {
        {&btnFListen, &FListenPanel, "btnFListen", "FListenPanel", "Hintergrundfarbe in Listen",
         &TFormEinstellung::btnFListenClick},
        {&btnFSListen, &FSListenPanel, "btnFSListen", "FSListenPanel", "Schrift in Listen",
         &TFormEinstellung::btnFSListenClick},
        {&btnmeHGFarbe, &PmeHGFarbe, "btnmeHGFarbe", "PmeHGFarbe", "Hintergrund Maskeneditor",
         &TFormEinstellung::btnmeHGFarbeClick},
        {&btnFHG, &FHGPanel, "btnFHG", "FHGPanel", "Hintergrundfarbe von Eingabefenstern",
         &TFormEinstellung::btnFHGClick},
    };
    int zeile = 0;
    for (auto &f : fz) {
        *f.knopf = neuerKnopf(seite, f.name, Sprachtext(f.text));
        *f.panel = new TFarbPanel(seite);
        (*f.panel)->setObjectName(QLatin1String(f.panelName));
        farben->addWidget(*f.panel, zeile, 0);
        farben->addWidget(*f.knopf, zeile, 1);
        // Copied out of the row because the lambda outlives this function, while the table fz is
        // gone when it returns.
        auto klick = f.klick;
        connect(*f.knopf, &QAbstractButton::clicked, this, [this, klick] { (this->*klick)(); });
        ++zeile;
    }
    btnstandard = neuerKnopf(seite, "btnstandard", Sprachtext("auf Standard zurücksetzen"));
    // After the loop zeile is 4, the first free row, so the reset button stands below the four
    // colour buttons.
    farben->addWidget(btnstandard, zeile, 1);
    // The empty third column takes the spare width and keeps panels and buttons together at the
    // left.
    farben->setColumnStretch(2, 1);
    connect(btnstandard, &QAbstractButton::clicked, this, [this] { btnstandardClick(); });
    l->addLayout(farben);
}

void TFormEinstellung::baueDruck(QWidget *seite, QVBoxLayout *l)
{
    l->addWidget(hinweis(seite, "Sollten Ihre Ausdrucke immer um den gleichen Betrag verschoben "
                                "sein, so können Sie hier einen Versatz angeben, der die "
                                "Verschiebung beseitigt und den Ausdruck punktgenau plaziert. "));
    l->addSpacing(6);
    l->addWidget(ueberschrift(seite, "Kalibrierung"));
    l->addWidget(hinweis(seite, "Tragen Sie hier den Wert der Verschiebung ein."));
    auto *versatz = new QGridLayout;
    eVersatzh = neuesEdit(seite, "eVersatzh");
    eVersatzv = neuesEdit(seite, "eVersatzv");
    for (QLineEdit *e : {eVersatzh, eVersatzv}) {
        // The offsets a label keeps: they are handed on to every label.
        qdui::ganzzahlFeld(e, kVersatzMin, kVersatzMax);
        e->setFixedWidth(70);
        e->setAlignment(Qt::AlignRight);
    }
    versatz->addWidget(eVersatzh, 0, 0);
    versatz->addWidget(
        neuesLabel(seite, Sprachtext("Versatz waagerecht (mm) [negativ=nach links]")), 0, 1);
    versatz->addWidget(eVersatzv, 1, 0);
    versatz->addWidget(neuesLabel(seite, Sprachtext("Versatz senkrecht (mm) [negativ=nach oben]")),
                       1, 1);
    versatz->setColumnStretch(2, 1);
    l->addLayout(versatz);
    l->addWidget(hinweis(seite, "Nutzen Sie bitte nie den Entwurfsmodus des Druckers, da dann "
                                "die Etikettenblätter nicht 100% sorgfältig und paßgenau "
                                "eingeführt werden."));
    l->addSpacing(6);
    l->addWidget(ueberschrift(seite, "Blattausrichtung beim Kartendruck"));
    auto *ausr = new QGridLayout;
    // Radio buttons under the same parent exclude each other by default. Two groups keep the
    // horizontal and the vertical choice independent, so one of each can be checked.
    auto *waagerecht = new QButtonGroup(seite);
    auto *senkrecht = new QButtonGroup(seite);
    eAusrLinks = neuerRadio(seite, "eAusrLinks", "linksbündig");
    eAusrHZentriert = neuerRadio(seite, "eAusrHZentriert", "horizontal zentriert");
    eAusrRechts = neuerRadio(seite, "eAusrRechts", "rechtsbündig");
    eAusrOben = neuerRadio(seite, "eAusrOben", "oben");
    eAusrVZentriert = neuerRadio(seite, "eAusrVZentriert", "vertikal zentriert");
    eAusrUnten = neuerRadio(seite, "eAusrUnten", "unten");
    int z = 0;
    for (QRadioButton *r : {eAusrLinks, eAusrHZentriert, eAusrRechts}) {
        waagerecht->addButton(r);
        ausr->addWidget(r, z++, 0);
    }
    // Counts from 0 again, so the vertical choices stand in the second column beside the
    // horizontal ones.
    z = 0;
    for (QRadioButton *r : {eAusrOben, eAusrVZentriert, eAusrUnten}) {
        senkrecht->addButton(r);
        ausr->addWidget(r, z++, 1);
    }
    ausr->setColumnStretch(2, 1);
    l->addLayout(ausr);
    e90grad = neueBox(seite, "e90grad", Sprachtext("Druck um 90 Grad drehen"));
    l->addWidget(e90grad);
    // QCheckBox emits clicked for the user's click but not for setChecked(). FormCreate therefore
    // has to call the handler itself when it loads a rotated setting.
    connect(e90grad, &QCheckBox::clicked, this, [this] { e90gradClick(); });
}

void TFormEinstellung::bauePersoenlich(QWidget *seite, QVBoxLayout *l)
{
    l->addWidget(hinweis(seite, "Vorgefertigte Vorlagen enthalten Platzhalter für die folgenden "
                                "Angaben. Beim Ausdruck werden statt der Platzhalter diese "
                                "Angaben gedruckt. "));
    l->addWidget(ueberschrift(seite, "Vorgabewerte für Platzhalter"));
    auto *g = new QGridLayout;
    // Kept out of the table because the call sign has rules of its own: it comes from the global
    // call, may be locked and is checked before saving. It takes row 0 of the left column.
    erufzeichen = neuesEdit(seite, "erufzeichen");
    g->addWidget(neuesLabel(seite, Sprachtext("Rufzeichen*")), 0, 0);
    g->addWidget(erufzeichen, 0, 1);
    QLineEdit **ziele[] = {
        &eName,        &eStrasse,     &eOrt,        &eLand,        &eDOK,         &eLocator,
        &eWAZ,         &eITU,         &eEMail,      &eInternet,    &eDIDAridida,  &eExCall[0],
        &eExCall[1],   &eExCall[2],   &eExCall[3],  &eMitglied[0], &eMitglied[1], &eMitglied[2],
        &eMitglied[3], &eMitglied[4], &eStation[0], &eStation[1],  &eStation[2]};
    // Compares only the number of entries. Two swapped entries would still compile and leave the
    // wrong edit in a member.
    static_assert(std::size(ziele) == std::size(kPersFelder));
    // Two columns: the address block left, calls, memberships and stations right.
    constexpr int kLinks = 11;
    for (int i = 0; i < int(std::size(kPersFelder)); ++i) {
        *ziele[i] = neuesEdit(seite, kPersFelder[i].name);
        // The left column starts at row 1 below the call sign, the right one at row 0. Index 0
        // goes to row 1, index 10 to row 11, index 11 to row 0 at the right and index 22 to row
        // 11, so both columns end level.
        const int zeile = i < kLinks ? i + 1 : i - kLinks;
        const int spalte = i < kLinks ? 0 : 2;
        g->addWidget(neuesLabel(seite, Sprachtext(kPersFelder[i].caption)), zeile, spalte);
        g->addWidget(*ziele[i], zeile, spalte + 1);
    }
    g->setColumnMinimumWidth(1, 180);
    g->setColumnMinimumWidth(3, 150);
    l->addLayout(g);
    l->addWidget(hinweis(seite, "* Rufzeichen und Name sollten mindestens eingetragen sein."));
}

// ---------------------------------------------------------------- creation

void TFormEinstellung::FormCreate()
{
    // 1.
    Scaled = oWinskal().Skal10(this, false);
    // The pages are changed through the menu, so the tabs themselves are not shown.
    pages->tabBar()->hide();
    {
        QPalette p = palette();
        p.setColor(QPalette::Window,
                   ToGrafik::ZuQColor(oSetups->getLayout()->HGColorEingFenster_gc));
        setPalette(p);
        setAutoFillBackground(true);
    }
    // The page layout: colours, the title band across the top, then the layout font.
    oLayout().FormLayoutPages(this, true, false, false);
    // The menu follows the pages: clicks, pointer moves and the page shown.
    menue->verbinden(pages);
    // 2.
    btnendevx3->hide();
    btnhilfevx3->hide();
    btnendevx4->show();
    btnhilfevx4->show();
    btnabbruchvx4->show();
    // A hidden box is still loaded below and read on saving, so the stored value passes through
    // unchanged.
    checkQSLVorschlag->setVisible(oSetups->VX7Erlaubt());
    // 3.
    zeigeLayoutFarben();
    // 4.
    ToSetupEigDaten eig = *oSetups->getEigDaten();
    // The global call replaces the one in the own data as soon as the window is made. When the
    // edit is locked, btnendevx3Click leaves the call alone, and the copy it takes already holds
    // this one.
    eig.VRufzeichen = oSetups->GetGlobCall().left(kRufzeichenBreite);
    oSetups->setEigDaten(eig);
    erufzeichen->setText(eig.VRufzeichen);
    // The call sign of the family program is kept; without it the user types the own call.
    erufzeichen->setMaxLength(kRufzeichenBreite);
    // Being enabled also serves as the condition on saving: a locked call sign is neither checked
    // nor written.
    erufzeichen->setEnabled(!oSetups->GlobCallVonFamilie());
    // 5.
    for (const TPersFeld &f : kPersFelder)
        if (auto *e = findChild<QLineEdit *>(QLatin1String(f.name)))
            e->setText(eig.*f.feld);
    const ToSetupLabels &lab = *oSetups->getLabels();
    eVersatzh->setText(QString::number(lab.VersatzH_alt));
    eVersatzv->setText(QString::number(lab.VersatzV_alt));
    lOvadex->setText(oSetups->getExtern()->Programme.OvadexPfadProg);
    cHTTPS->setChecked(oSetups->getExtern()->Web.https_alle);
    checkundo->setChecked(lab.MitUndo);
    checkQSLVorschlag->setChecked(oSetups->getQSL()->QSLVorschlag);
    // 6.
    eAusrLinks->setChecked(true);
    // Left and top are the preset because they count 0 in the stored value. The tests below only
    // move the choice away from them, so a value they don't know leaves the preset.
    eAusrOben->setChecked(true);
    // Takes apart what ausrichtung() adds up. A stored 18 is 2 + 16: right-aligned and vertically
    // centred.
    const uint8_t h = lab.Ausricht_alt & kAusrichtHMaske;
    const uint8_t v = lab.Ausricht_alt & kAusrichtVMaske;
    if (h == 1)
        eAusrHZentriert->setChecked(true);
    else if (h == 2)
        eAusrRechts->setChecked(true);
    if (v == 16)
        eAusrVZentriert->setChecked(true);
    else if (v == 32)
        eAusrUnten->setChecked(true);
    // 7.
    e90grad->setChecked(lab.Grad90);
    // Called only for a rotated print. Without rotation the handler would check left-aligned and
    // so overwrite the horizontal alignment just loaded.
    if (lab.Grad90)
        e90gradClick();
    // 8.
    PmeHGFarbe->setFarbe(qdlabel::MaskenEditorHGFarbe(lab.meHGFarbe_gc));
    // This colour is not offered, though its panel is still filled. Saving starts from a copy of
    // the layout and does not touch the field, so the stored value stays.
    btnFHG->hide();
    FHGPanel->hide();
    pages->setCurrentIndex(0);
    // QTabWidget reports no change when page 0 is already the current one, so the menu is told
    // directly.
    pagesChange();
}

// The order is fixed because geaendert() compares two of these lists entry by entry.
QList<ColorRef> TFormEinstellung::farben() const
{
    return {FListenPanel->farbe(), FSListenPanel->farbe(), PmeHGFarbe->farbe(),
            FHGPanel->farbe()};
}

// Taken on showing, when FormCreate has already loaded the panels, so loading does not count as a
// change.
void TFormEinstellung::FormShow()
{
    m_gezeigteFarben = farben();
}

// The colour panels are plain frames and not input fields, so their values are compared
// separately. A colour changed and then set back counts as unchanged.
bool TFormEinstellung::geaendert() const
{
    return qdbase::eingabenGeaendert(*this) || farben() != m_gezeigteFarben;
}

// Serves both opening and reset. The background of the mask editor is missing here because it
// belongs to the label setup; both callers set that panel themselves.
void TFormEinstellung::zeigeLayoutFarben()
{
    const ToSetupLayout &L = *oSetups->getLayout();
    FHGPanel->setFarbe(L.HGColorEingFenster_gc);
    FListenPanel->setFarbe(L.ListenColor1_gc);
    FSListenPanel->setFarbe(L.ListenSchriftColor_gc);
}

// ---------------------------------------------------------------- handlers

void TFormEinstellung::pagesChange()
{
    menue->seiteGezeigt();
}

// Shows the page of any index, not just the general one. The checks in btnendevx3Click use it to
// bring a rejected field into view before giving it the focus.
void TFormEinstellung::panelMenueAllgemeinClick(int seite)
{
    pages->setCurrentIndex(seite);
}

// Rotation fixes the horizontal alignment to right and locks both groups; switching it off frees
// them and checks left. The earlier horizontal choice is not remembered: centred becomes right,
// then left. The vertical choice stays, and locked buttons are still read by ausrichtung().
void TFormEinstellung::e90gradClick()
{
    const bool gedreht = e90grad->isChecked();
    (gedreht ? eAusrRechts : eAusrLinks)->setChecked(true);
    for (QRadioButton *r :
         {eAusrLinks, eAusrHZentriert, eAusrRechts, eAusrOben, eAusrVZentriert, eAusrUnten})
        r->setEnabled(!gedreht);
}

// Adds a horizontal part (0, 1 or 2) and a vertical part (0, 16 or 32). Left and top give 0,
// centred both ways 1 + 16 = 17, right and bottom 2 + 32 = 34. FormCreate reads the same numbers
// back, so both must change together.
uint8_t TFormEinstellung::ausrichtung() const
{
    uint8_t a = 0;
    if (eAusrHZentriert->isChecked())
        a = 1;
    else if (eAusrRechts->isChecked())
        a = 2;
    if (eAusrVZentriert->isChecked())
        a += 16;
    else if (eAusrUnten->isChecked())
        a += 32;
    return a;
}

// Folder and name are joined as they are; no separator is put between them.
QString TFormEinstellung::protokollMarker()
{
    return TProtSS::ordner() + protSS().markerName();
}

void TFormEinstellung::cprotokollClick()
{
    // The presence of this file is the switch, and it is made or removed at the click, independent
    // of how the window is closed. When switching off, a file that does not exist is already the
    // wanted state and no error.
    const QString marker = protokollMarker();
    if (cprotokoll->isChecked()) {
        QFile f(marker);
        // Append creates a missing file but keeps the content of an existing one, which WriteOnly
        // alone would empty. Nothing is written; the file closes when f goes out of scope.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
            oMessages().qvFehler(Sprachtext("Die Datei") + QStringLiteral(" \"") + marker +
                                 QStringLiteral("\" ") + Sprachtext("kann nicht angelegt werden."));
    } else if (QFileInfo::exists(marker) && !QFile::remove(marker)) {
        oMessages().qvFehler(Sprachtext("Die Datei") + QStringLiteral(" \"") + marker +
                             QStringLiteral("\" ") + Sprachtext("kann nicht gelöscht werden."));
    }
}

// The dialog works on a copy, so a cancelled choice leaves the panel as it was. The new colour
// reaches the setups only through btnendevx3Click.
void TFormEinstellung::waehleFarbe(TFarbPanel *panel)
{
    ColorRef c = panel->farbe();
    if (FarbDialog()(c))
        panel->setFarbe(c);
}

void TFormEinstellung::btnFListenClick()
{
    waehleFarbe(FListenPanel);
}

void TFormEinstellung::btnFSListenClick()
{
    waehleFarbe(FSListenPanel);
}

void TFormEinstellung::btnmeHGFarbeClick()
{
    waehleFarbe(PmeHGFarbe);
}

void TFormEinstellung::btnFHGClick()
{
    waehleFarbe(FHGPanel);
}

// The layout is reset in memory first and the panels are then read from it again; in the other
// order they would show the old colours. The editor background is read back from the label setup.
void TFormEinstellung::btnstandardClick()
{
    oSetups->ResetLayout();
    zeigeLayoutFarben();
    PmeHGFarbe->setFarbe(qdlabel::MaskenEditorHGFarbe(oSetups->getLabels()->meHGFarbe_gc));
}

void TFormEinstellung::btnOvadexClick()
{
    // Paired with InForm at the end. A cancelled dialog skips only the block between, so the pair
    // stays complete; an early return would break it.
    oLayout().AusForm(this);
    FileDialogComponent dlg;
    dlg.FileName = QStringLiteral("ovadex");
    dlg.Filter = Sprachtext("Programmdateien") + QStringLiteral(" (*.exe)|*.exe");
    if (fileBaseSS().OpenFileOrOpenDialog(
            this, dlg, Sprachtext("Wo befindet sich die Ovadex - Anwendung ?"), QString()) &&
        !dlg.FileName.isEmpty()) {
        // absolutePath() drops the file name, so C:/Ovadex/ovadex.exe gives C:/Ovadex before
        // mitTrenner runs. The label and the setup receive this same form, which makes the
        // comparison below meaningful.
        const QString ordner = qdbase::mitTrenner(QFileInfo(dlg.FileName).absolutePath());
        if (ordner != lOvadex->text())
            oMessages().qvHinweis(
                QStringLiteral("Qardisto"), Sprachtext("Ovadex-Pfad geändert"),
                Sprachtext(
                    "Starten Sie das Programm neu, um diese neue Einstellung zu aktivieren."),
                false);
        // Goes into the setups at once, even when the same folder was chosen again. The data path
        // is cleared along with it, and btnendevx3Click keeps that because it starts from a copy
        // of this setup.
        ToSetupExtern ext = *oSetups->getExtern();
        ext.Programme.OvadexPfadProg = ordner;
        ext.Programme.OvadexPfadDaten.clear();
        oSetups->setExtern(ext);
        lOvadex->setText(ordner);
    }
    oLayout().InForm(this, btnOvadex);
}

void TFormEinstellung::btnhilfevx3Click()
{
    TqvBitBtn::HilfeOeffnen(0);
}

// Works in strict order: check the input, fill copies of the five setups, put them into oSetups,
// store. A rejected input returns before any setup is touched, with its page shown and the focus
// on its field.
void TFormEinstellung::btnendevx3Click()
{
    // Normalised before the check, so that " x1/p" is tested and stored as "X1/P".
    const QString call = erufzeichen->text().trimmed().toUpper();
    // An empty call sign is accepted; only a typed one has to be valid.
    if (erufzeichen->isEnabled() && !call.isEmpty() && !ToSetups::RufzeichenGueltig(call)) {
        panelMenueAllgemeinClick(2);
        oLayout().AusForm(this);
        oMessages().qvAchtung(Sprachtext("Ungültige Daten!"),
                              Sprachtext("„%1“ ist kein gültiges Rufzeichen. Erlaubt sind "
                                         "Buchstaben und Ziffern, Teile getrennt durch „/“.")
                                  .arg(call));
        oLayout().InForm(this, erufzeichen);
        erufzeichen->setFocus();
        return;
    }
    int versatzH = 0, versatzV = 0;
    // Pairs each edit with its target, so both offsets share one check and one message. The first
    // rejected field ends the loop and gets the focus.
    for (auto [e, wert] : {std::pair{eVersatzh, &versatzH}, std::pair{eVersatzv, &versatzV}}) {
        if (!qdui::ganzzahlWert(e, *wert)) {
            panelMenueAllgemeinClick(1);
            oLayout().AusForm(this);
            oMessages().qvAchtung(Sprachtext("Ungültige Daten!"),
                                  Sprachtext("Der Versatz ist in ganzen Millimetern von %1 "
                                             "bis %2 anzugeben.")
                                      .arg(kVersatzMin)
                                      .arg(kVersatzMax));
            oLayout().InForm(this, e);
            e->setFocus();
            return;
        }
    }
    // 1.
    ToSetupLayout layout = *oSetups->getLayout();
    // Whole copies, because the setters take whole setups: fields without a widget in this window
    // keep their values.
    ToSetupEigDaten eig = *oSetups->getEigDaten();
    ToSetupLabels lab = *oSetups->getLabels();
    ToSetupExtern ext = *oSetups->getExtern();
    ToSetupQSL qsl = *oSetups->getQSL();
    // 2.
    layout.ListenColor1_gc = FListenPanel->farbe();
    layout.ListenSchriftColor_gc = FSListenPanel->farbe();
    // 3.
    for (const TPersFeld &f : kPersFelder)
        if (auto *e = findChild<QLineEdit *>(QLatin1String(f.name)))
            eig.*f.feld = e->text().left(f.breite);
    // With a locked edit the copy keeps the call sign that FormCreate put there.
    if (erufzeichen->isEnabled())
        eig.VRufzeichen = call.left(kRufzeichenBreite);
    // 4.
    lab.VersatzH_alt = versatzH;
    lab.VersatzV_alt = versatzV;
    // 5.
    if (lOvadex->text() != kKeineAngabe)
        ext.Programme.OvadexPfadProg = lOvadex->text();
    // 6.
    ext.Web.https_alle = cHTTPS->isChecked();
    lab.MitUndo = checkundo->isChecked();
    lab.Ausricht_alt = ausrichtung();
    lab.Grad90 = e90grad->isChecked();
    lab.meHGFarbe_gc = PmeHGFarbe->farbe();
    qsl.QSLVorschlag = checkQSLVorschlag->isChecked();
    // 7. In memory the settings change only with the stored ones: when they cannot be
    // written, the old ones are put back and the window stays open with the input.
    const ToSetupQSL qslAlt = *oSetups->getQSL();
    // Kept by value and taken before the first setter, since afterwards the getters deliver the
    // new settings.
    const ToSetupLayout layoutAlt = *oSetups->getLayout();
    const ToSetupEigDaten eigAlt = *oSetups->getEigDaten();
    const ToSetupLabels labAlt = *oSetups->getLabels();
    const ToSetupExtern extAlt = *oSetups->getExtern();
    // The five setups are set before storing because SetupsSchreiben() takes no arguments; what is
    // to be written has to be in oSetups by then.
    oSetups->setQSL(qsl);
    oSetups->setLayout(layout);
    oSetups->setEigDaten(eig);
    oSetups->setLabels(lab);
    oSetups->setExtern(ext);
    QString grund;
    bool gespeichert = false;
    {
        // Holds back the database messages while storing. On success they are passed on; on
        // failure their reason is taken first and they are dropped, so the user sees one message
        // that includes the reason. The block ends before that message is shown.
        qddata::DbMeldungenHalten meldungen;
        gespeichert = SetupsSchreiben()();
        if (gespeichert) {
            meldungen.weitergeben();
        } else {
            grund = meldungen.grund();
            meldungen.verwerfen();
        }
    }
    if (!gespeichert) {
        // Only the setups go back. The widgets keep the input, so the user can try again without
        // typing it anew.
        oSetups->setQSL(qslAlt);
        oSetups->setLayout(layoutAlt);
        oSetups->setEigDaten(eigAlt);
        oSetups->setLabels(labAlt);
        oSetups->setExtern(extAlt);
        oLayout().AusForm(this);
        oMessages().qvFehler(
            Sprachtext(QStringLiteral("Die Einstellungen konnten nicht gespeichert werden")) +
            qdbase::grundInKlammern(grund) +
            QStringLiteral(". ") +
            Sprachtext(QStringLiteral("Es gelten weiter die bisherigen Einstellungen.")));
        oLayout().InForm(this, btnendevx4);
        return;
    }
    setModalResult(mrOk);
    // Shown without a modal loop, no caller waits for the result to close the window, so it is
    // hidden here.
    if (!istModal())
        hide();
}

QAbstractButton *TFormEinstellung::uebernahmeKnopf() const
{
    // This button is hidden but runs the same handler as the visible btnendevx4, so clicking it
    // from code saves in the same way.
    return btnendevx3;
}

void TFormEinstellung::FormKeyDown(QKeyEvent *e)
{
    const int key = e->key();
    // Escape never closes over changed input without asking. With nothing changed the answer is
    // taken as discard, and the window closes without a question.
    if (key == Qt::Key_Escape) {
        // Asked only when an input changed; "Abbrechen" goes back to the options.
        const SpeichernAntwort a =
            geaendert()
                ? qvSpeichernFrage(Sprachtext("Optionen"), Sprachtext("Setup speichern?"))
                : SpeichernAntwort::Verwerfen;
        if (a == SpeichernAntwort::Speichern) {
            // Saving runs through the normal handler, so a rejected input or a failed write leaves
            // the window open here too.
            btnendevx3Click();
        } else if (a == SpeichernAntwort::Verwerfen) {
            setModalResult(mrCancel);
            if (!istModal())
                hide();
        }
        // Also reached after "Abbrechen", where neither branch ran and the window simply stays.
        // The key counts as handled and is not passed on.
        return;
    }
    // Every other key is offered to the page navigation.
    if (key == Qt::Key_Down || key == Qt::Key_Up)
        oLayout().pagesIncActivePage(this, pages, key);
    else
        e->ignore();
}

// ---------------------------------------------------------------- entry

void ZeigeEinstellungen()
{
    // A new window for each call, so FormCreate reads the current setups each time and no input
    // survives from an earlier one. It lives on the stack and ends with this function.
    TFormEinstellung form(nullptr);
    form.ShowTransparentModal();
}
