/*
 * Builds a modal-style dialog of five stacked pages and moves a settings record into its widgets
 * and back. The constructor builds the pages in the order of the page numbers, DatenInForm fills
 * the widgets, and DatenAusForm reads them back after the user is done. The zeigeemail flag, taken
 * from the controller while filling, decides which half of the first page is shown and whether the
 * mail fields are read back, so filling has to come before reading. Closing merely sets a modal
 * result; storing, printer set-up and test prints go through the controller, which may be null.
 */
#include "print/LabelDruckoptionenQD4Form.h"

#include "base/EingabenMerker.h"
#include "base/Sprache.h"
#include "label/formats/LabelFkt.h"
#include "print/LabelDruckoptionenCtrl.h"
#include "print/PrintIntern.h"
#include "ui/Layout.h"
#include "ui/SeitenMenue.h"
#include "ui/qvBitBtn.h"
#include "ui/qvEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleValidator>

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The values are tab indexes and must match the order of the baue... calls in the constructor. The
// first three also number the entries of the side menu, which is why DatenInForm can pass kNotizen
// and kKalibrierung to Menue. kTest and kLegende have no menu entry and are opened by buttons.
enum Seite { kAllgemein = 0, kNotizen = 1, kKalibrierung = 2, kTest = 3, kLegende = 4 };

// The literals hold umlauts as UTF-8, so they are decoded as such before Sprachtext gets them.
QString tx(const char *s)
{
    return Sprachtext(QString::fromUtf8(s));
}

// Hands back the same pointer with its concrete type, so that creating, naming and assigning a
// widget fit into one expression. Names have to stay within Latin-1.
template <class W> W *benannt(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// The length limit follows from the bound with more digits, plus one place for a minus sign when
// negative values are allowed. For -128 to 127 that is three digits and a sign, so 4 characters;
// for -99999 to 99999 it is 6.
QLineEdit *zahlFeld(QWidget *parent, const char *name, int min, int max)
{
    auto *e = benannt(new QLineEdit(parent), name);
    qdui::ganzzahlFeld(e, min, max);
    e->setMaxLength(int(QString::number(std::max(std::abs(min), std::abs(max))).size()) +
                    (min < 0 ? 1 : 0));
    return e;
}

// A whole number of up to five digits.
QLineEdit *zahlFeld(QWidget *parent, const char *name)
{
    return zahlFeld(parent, name, -99999, 99999);
}

// Rounds to one decimal and shows a comma whatever the system locale is, because QString::number
// always writes a point. 104.14 becomes "104,1", and since DatenAusForm reads the text, 104.1 is
// what comes back.
QString zahlText(double d)
{
    return QString::number(d, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','));
}

double textZahl(const QString &s)
{
    return QString(s).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

} // namespace

// The order of the steps matters: the pages have to exist before the layout call and before the
// menu is connected to them, and the controller's background is set after the layout so that it is
// the last one applied. Without a controller the form still builds, with the background the layout
// left.
TLabelDruckoptionenQD4Form::TLabelDruckoptionenQD4Form(QWidget *aowner,
                                                       TLabelDruckoptionenCtrl *ctrl)
    : TqvForm(aowner, Qt::Dialog), Ctrl(ctrl)
{
    setObjectName(QStringLiteral("LabelDruckoptionenQD4Form"));
    setWindowTitle(tx("Label-Druckoptionen"));
    auto *haupt = new QVBoxLayout(this);
    auto *mitte = new QHBoxLayout;
    // The side menu: the group "Einstellungen" with the three pages, painted by the layout.
    // A doubled ampersand shows as one.
    const QList<TSeitenMenue::Eintrag> eintraege = {
        {QStringLiteral("panelMenueAllgemein"), tx("    Allgemein")},
        {QStringLiteral("panelMenueNotizen"), tx("    Notizen & Farbe")},
        {QStringLiteral("panelMenueKalibrierung"), tx("    Kalibrierung")}};
    // As wide as its longest entry: the page names are never cut.
    int breit = fontMetrics().horizontalAdvance(tx("Einstellungen"));
    for (const TSeitenMenue::Eintrag &e : eintraege)
        breit = std::max(breit, fontMetrics().horizontalAdvance(e.text));
    // The 40 pixels are added to the widest text as room around it.
    Menue = new TSeitenMenue(this, tx("Einstellungen"), eintraege, breit + 40);
    mitte->addWidget(Menue->container());
    Seiten = benannt(new QTabWidget(this), "Seiten");
    // The tab bar is hidden because the side menu and the buttons switch the pages; the tab widget
    // serves purely as a stack. That is also why the pages are added with empty titles.
    Seiten->tabBar()->hide();
    Seiten->setDocumentMode(true);
    mitte->addWidget(Seiten, 1);
    haupt->addLayout(mitte, 1);
    // These five calls fix the tab indexes. Moving one of them, or putting a page in between,
    // means changing the enum Seite as well.
    baueAllgemein();
    baueNotizen();
    baueKalibrierung();
    baueTest();
    baueLegende();
    auto *unten = new QHBoxLayout;
    btnHilfe = benannt(new QPushButton(tx("Hilfe"), this), "btnHilfe");
    btnOK = benannt(new QPushButton(tx("&OK"), this), "btnOK");
    btnAbbrechen = benannt(new QPushButton(tx("&Abbrechen"), this), "btnAbbrechen");
    btnOK->setDefault(true);
    unten->addWidget(btnHilfe);
    unten->addStretch();
    unten->addWidget(btnOK);
    unten->addWidget(btnAbbrechen);
    haupt->addLayout(unten);
    connect(btnHilfe, &QPushButton::clicked, this, [] { qdprint::intern::zeigeHilfe(200040016); });
    connect(btnOK, &QPushButton::clicked, this, &TLabelDruckoptionenQD4Form::okGeklickt);
    // Cancelling sets the result and touches neither the record nor the controller.
    connect(btnAbbrechen, &QPushButton::clicked, this, [this] { setModalResult(mrCancel); });
    // The page layout: colours, the title band across the top, then the layout font.
    oLayout().FormLayoutPages(this, true, false, false);
    Menue->verbinden(Seiten);
    if (Ctrl) {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Ctrl->GetHGColor_gc());
        setPalette(pal);
        setAutoFillBackground(true);
    }
    ZeigeSeite(kAllgemein);
}

TLabelDruckoptionenQD4Form::~TLabelDruckoptionenQD4Form() = default;

// Changes the label in the title band if the layout has made one, recognised by the start of its
// object name, and otherwise the window title. The band exists only after the layout call of the
// constructor, so a call before that would end up in the window title.
void TLabelDruckoptionenQD4Form::setzeTitel(const QString &titel)
{
    // The title band shows the caption; the window's own caption was handed to it.
    bool imBand = false;
    for (QLabel *l : findChildren<QLabel *>())
        if (l->objectName().startsWith(QLatin1String("lCaption1l"))) {
            l->setText(titel);
            l->adjustSize();
            imBand = true;
        }
    if (!imBand)
        setWindowTitle(titel);
}

// Creates the printer panel and the e-mail panel on the same page; DatenInForm later shows one and
// hides the other. The range and confirmation boxes above them serve both kinds of label and just
// get other captions.
void TLabelDruckoptionenQD4Form::baueAllgemein()
{
    // Created without a parent, since addTab at the end of the method takes the page over into the
    // tab widget. The other pages are made the same way.
    auto *s = new QWidget;
    auto *lay = new QVBoxLayout(s);
    auto *bereich = new QHBoxLayout;
    bereich->addWidget(new QLabel(tx("Ausdruck von"), s));
    eVon = zahlFeld(s, "eVon");
    bereich->addWidget(eVon);
    bereich->addWidget(new QLabel(tx("bis"), s));
    eBis = zahlFeld(s, "eBis");
    bereich->addWidget(eBis);
    lay->addLayout(bereich);
    eAlle = benannt(new QCheckBox(tx("Ausdruck aller ausgewählten Datensätze"), s), "eAlle");
    eBestaetigungJeder = benannt(new QCheckBox(tx("Einzelbestätigung nach jedem Ausdruck"), s),
                                 "eBestaetigungJeder");
    eBestaetigungErster =
        benannt(new QCheckBox(tx("nach erstem Ausdruck Bestätigung für restliche Ausdrucke"), s),
                "eBestaetigungErster");
    ceinedruckdatei = benannt(
        new QCheckBox(tx("alle Drucke in einem Druckauftrag (bei Druckern mit viel Speicher)"), s),
        "ceinedruckdatei");
    // The box is never offered here but still carries its value: DatenInForm sets it from the
    // record and DatenAusForm returns it, so a stored setting survives an OK. The hidden e90grad
    // box below works alike.
    ceinedruckdatei->hide();
    lay->addWidget(eAlle);
    lay->addWidget(eBestaetigungJeder);
    lay->addWidget(eBestaetigungErster);
    lay->addWidget(ceinedruckdatei);
    // Reacts to toggled, not clicked, so that a change made by the program also locks or frees the
    // two range fields.
    connect(eAlle, &QCheckBox::toggled, this, &TLabelDruckoptionenQD4Form::alleGeklickt);

    // Printer panel.
    PanelDrucker = benannt(new QGroupBox(s), "PanelDrucker");
    auto *g = new QGridLayout(PanelDrucker);
    lDrucker = benannt(new QLabel(PanelDrucker), "lDrucker");
    lOrient = benannt(new QLabel(PanelDrucker), "lOrient");
    g->addWidget(lDrucker, 0, 0, 1, 2);
    g->addWidget(lOrient, 0, 2);
    g->addWidget(new QLabel(tx("Kopien:"), PanelDrucker), 1, 0);
    eKopien = zahlFeld(PanelDrucker, "eKopien", -999, 999);
    g->addWidget(eKopien, 1, 1);
    g->addWidget(new QLabel(tx("Blattbreite (mm)"), PanelDrucker), 2, 0);
    evbreite = benannt(new QLineEdit(PanelDrucker), "evbreite");
    evbreite->setValidator(new QDoubleValidator(0, 9999, 1, evbreite));
    g->addWidget(evbreite, 2, 1);
    g->addWidget(new QLabel(tx("Blatthöhe (mm)"), PanelDrucker), 3, 0);
    evhoehe = benannt(new QLineEdit(PanelDrucker), "evhoehe");
    evhoehe->setValidator(new QDoubleValidator(0, 9999, 1, evhoehe));
    g->addWidget(evhoehe, 3, 1);
    g->addWidget(new QLabel(tx("(falls in Druckereinstellungen zugelassen)"), PanelDrucker), 4, 0,
                 1, 2);
    ebenutzerformat = benannt(new QCheckBox(tx("benutzerdefiniertes Papierformat"), PanelDrucker),
                              "ebenutzerformat");
    g->addWidget(ebenutzerformat, 5, 0, 1, 2);
    auto *ausr = new QGroupBox(tx("Blattausrichtung beim Kartendruck"), PanelDrucker);
    auto *ag = new QGridLayout(ausr);
    // Two groups are needed because radio buttons with the same parent would otherwise exclude one
    // another across both columns. With them, one horizontal and one vertical choice can stand
    // side by side.
    auto *gh = new QButtonGroup(ausr);
    auto *gv = new QButtonGroup(ausr);
    const char *hn[] = {"linksbündig", "horizontal zentriert", "rechtsbündig"};
    const char *vn[] = {"oben", "vertikal zentriert", "unten"};
    const char *hname[] = {"rLinks", "rHZentriert", "rRechts"};
    const char *vname[] = {"rOben", "rVZentriert", "rUnten"};
    // The loop index is at once button id, grid row and the value in the record: 0 is left or top,
    // 1 centred, 2 right or bottom. The order of the four name arrays must therefore not change.
    for (int i = 0; i < 3; ++i) {
        rHoriz[size_t(i)] = benannt(new QRadioButton(tx(hn[i]), ausr), hname[i]);
        rVert[size_t(i)] = benannt(new QRadioButton(tx(vn[i]), ausr), vname[i]);
        gh->addButton(rHoriz[size_t(i)], i);
        gv->addButton(rVert[size_t(i)], i);
        ag->addWidget(rHoriz[size_t(i)], i, 0);
        ag->addWidget(rVert[size_t(i)], i, 1);
    }
    g->addWidget(ausr, 1, 2, 5, 2);
    btnDruckereinstellungen = benannt(new QPushButton(tx("Druckereinstellungen"), PanelDrucker),
                                      "btnDruckereinstellungen");
    btnTesten = benannt(new QPushButton(tx("Testen"), PanelDrucker), "btnTesten");
    g->addWidget(btnDruckereinstellungen, 6, 2);
    g->addWidget(btnTesten, 6, 3);
    eqd3kompatibel =
        benannt(new QCheckBox(tx("Blattausrichtung kompatibel mit Qardisto 3 (nicht empfohlen)"),
                              PanelDrucker),
                "eqd3kompatibel");
    g->addWidget(eqd3kompatibel, 7, 0, 1, 4);
    e90grad = benannt(new QCheckBox(tx("Druck um 90 Grad drehen"), PanelDrucker), "e90grad");
    // Hidden, yet its state matters: while it is set, DatenInForm locks the alignment buttons and
    // puts them on right and top.
    e90grad->hide();
    lay->addWidget(PanelDrucker);
    // textEdited is emitted for typing but not for setText, so filling the form does not overwrite
    // the stored alignment.
    connect(evbreite, &QLineEdit::textEdited, this, &TLabelDruckoptionenQD4Form::formatGeaendert);
    connect(evhoehe, &QLineEdit::textEdited, this, &TLabelDruckoptionenQD4Form::formatGeaendert);
    // The record is merely a work area for the controller call; nothing is read back from it here.
    connect(btnDruckereinstellungen, &QPushButton::clicked, this, [this] {
        TLabelDruckoptionenCtrlRec R;
        if (Ctrl)
            Ctrl->AuswahlDrucker(R);
    });
    connect(btnTesten, &QPushButton::clicked, this, [this] { ZeigeSeite(kTest); });

    // E-mail panel.
    PanelEMail = benannt(new QGroupBox(s), "PanelEMail");
    auto *eg = new QGridLayout(PanelEMail);
    lEMailFeld = new QLabel(
        tx("oder: In welchem Logbuch- Datenfeld befindet sich die EMail-Adresse?"), PanelEMail);
    comboEMail = benannt(new QComboBox(PanelEMail), "comboEMail");
    cemailtextdatei =
        benannt(new QCheckBox(tx("Adressen aus Textdatei?"), PanelEMail), "cemailtextdatei");
    btnAdressdatei =
        benannt(new QPushButton(tx("Adressdatei editieren"), PanelEMail), "btnAdressdatei");
    eg->addWidget(cemailtextdatei, 0, 0);
    eg->addWidget(btnAdressdatei, 0, 1);
    eg->addWidget(lEMailFeld, 1, 0);
    // The fields take the two right columns: the subject is seen whole.
    eg->addWidget(comboEMail, 1, 1, 1, 2);
    eg->addWidget(new QLabel(tx("EMail-Betreff-Zeile:"), PanelEMail), 2, 0);
    eemailbetreff = benannt(new QLineEdit(PanelEMail), "eemailbetreff");
    // The limit applies to setText too, so a longer stored subject is already cut to 30 characters
    // when the form is filled.
    eemailbetreff->setMaxLength(30);
    eg->addWidget(eemailbetreff, 2, 1, 1, 2);
    // Builds a box of radio buttons from a list of captions and stores them in the given array.
    // The position in the list becomes the button id, the end of the object name and the value in
    // the record, so "BMP" as second entry is remailbildtyp1 and stands for 1. The array must have
    // room for as many buttons as there are captions.
    const auto gruppe = [this](const QString &titel, const char *name,
                               std::initializer_list<const char *> texte, auto &knoepfe) {
        auto *box = benannt(new QGroupBox(titel, PanelEMail), name);
        auto *bl = new QVBoxLayout(box);
        auto *bg = new QButtonGroup(box);
        int i = 0;
        for (const char *t : texte) {
            auto *r = new QRadioButton(tx(t), box);
            r->setObjectName(QLatin1String(name) + QString::number(i));
            bg->addButton(r, i);
            bl->addWidget(r);
            knoepfe[size_t(i)] = r;
            ++i;
        }
        return box;
    };
    gBildgroesse =
        gruppe(tx("Bildgrösse"), "remailbildgroesse",
               {"für Bildschirm 72 dpi", "für Drucker, Entwurf 150 dpi", "für Drucker 300 dpi"},
               remailbildgroesse);
    gBildtyp = gruppe(tx("Bilddatei-Typ"), "remailbildtyp", {"JPG", "BMP"}, remailbildtyp);
    gQualitaet = gruppe(tx("JPG-Qualität"), "remailbildqualitaet", {"hoch", "mittel", "gering"},
                        remailbildqualitaet);
    eg->addWidget(gBildgroesse, 3, 0);
    eg->addWidget(gBildtyp, 3, 1);
    eg->addWidget(gQualitaet, 3, 2);
    const auto box = [this](const char *text, const char *name) {
        return benannt(new QCheckBox(tx(text), PanelEMail), name);
    };
    cemailspeichern = box("Bilddatei im Verzeichnis /EMailQSL speichern", "cemailspeichern");
    cemailabfrage = box("Abfrage der EMail-Adresse, wenn im QSO nicht vorhanden", "cemailabfrage");
    cemaildialog = box("EMail vor Versand öffnen", "cemaildialog");
    cemailspeichernkeineMail =
        box("nur Bild speichern, keine EMail versenden", "cemailspeichernkeineMail");
    cemailgroesse = box("Größe 10.2 x 13.6/27.2 statt 9.0 x 14.0/28.0 cm", "cemailgroesse");
    cemailordner = box("Ordner mit erstelten Bildern neben dem EMail-Programm öffnen, falls das "
                       "Einfügen mit Strg+V nicht gelingt",
                       "cemailordner");
    // Rows 0 to 3 are taken by the address, subject and picture settings, so the six boxes fill
    // rows 4 to 9 over the full width.
    int zeile = 4;
    for (QCheckBox *c : {cemailspeichern, cemailabfrage, cemaildialog, cemailspeichernkeineMail,
                         cemailgroesse, cemailordner})
        eg->addWidget(c, zeile++, 0, 1, 3);
    lay->addWidget(PanelEMail);
    lay->addStretch();
    connect(cemailtextdatei, &QCheckBox::toggled, this,
            &TLabelDruckoptionenQD4Form::textdateiGeklickt);
    // activated comes from a choice by the user, not from setCurrentIndex, so the notice of
    // emailFeldGewaehlt does not appear when the program sets the entry.
    connect(comboEMail, &QComboBox::activated, this,
            &TLabelDruckoptionenQD4Form::emailFeldGewaehlt);
    connect(btnAdressdatei, &QPushButton::clicked, this, [this] {
        if (Ctrl)
            Ctrl->ZeigeEMailAdressen();
    });
    // Both buttons are connected, so one change of type calls the slot twice. That does no harm,
    // because the slot merely reads the current state and sets the visibility from it.
    for (QRadioButton *r : remailbildtyp)
        connect(r, &QRadioButton::toggled, this, &TLabelDruckoptionenQD4Form::bildtypGeklickt);
    Seiten->addTab(s, QString());
}

// The same text field serves as the note of a label and as the body of an e-mail. The four buttons
// below it are meant for the mail text and are shown by DatenInForm for e-mail labels.
void TLabelDruckoptionenQD4Form::baueNotizen()
{
    auto *s = new QWidget;
    auto *lay = new QVBoxLayout(s);
    lNotizen = benannt(new QLabel(tx("Notizen zum aktuell ausgewählten Label:"), s), "lNotizen");
    lay->addWidget(lNotizen);
    Memo = benannt(new QPlainTextEdit(s), "Memo");
    lay->addWidget(Memo, 1);
    auto *knoepfe = new QHBoxLayout;
    btnPlatzhalter = benannt(new QPushButton(tx("Platzhalter hinzufügen"), s), "btnPlatzhalter");
    btnTextLoeschen = benannt(new QPushButton(tx("Text löschen"), s), "btnTextLoeschen");
    btnTextEinfach = benannt(new QPushButton(tx("Standard-Text einfach"), s), "btnTextEinfach");
    btnTextTabelle = benannt(new QPushButton(tx("Standard-Text Tabelle"), s), "btnTextTabelle");
    for (QPushButton *b : {btnPlatzhalter, btnTextLoeschen, btnTextEinfach, btnTextTabelle})
        knoepfe->addWidget(b);
    lay->addLayout(knoepfe);
    // Still empty here; DatenInForm adds the entries when it first fills the form for an e-mail
    // label, because the names come with the record.
    PlatzhalterMenue = benannt(new QMenu(this), "PlatzhalterMenue");
    btnPlatzhalter->setMenu(PlatzhalterMenue);
    connect(btnTextLoeschen, &QPushButton::clicked, Memo, &QPlainTextEdit::clear);
    // The standard text replaces the whole content, and setPlainText also clears the undo history,
    // so the former text cannot be brought back with undo. The table variant behaves the same.
    connect(btnTextEinfach, &QPushButton::clicked, this, [this] {
        if (Ctrl)
            Memo->setPlainText(Ctrl->GetEMailTextEinfach());
    });
    connect(btnTextTabelle, &QPushButton::clicked, this, [this] {
        if (Ctrl)
            Memo->setPlainText(Ctrl->GetEMailTextTabelle());
    });
    auto *farbe = new QHBoxLayout;
    PmeHGFarbe = benannt(new QLabel(s), "PmeHGFarbe");
    PmeHGFarbe->setMinimumSize(40, 20);
    // Without this the label would not paint the Window colour that setzeFarbe puts into its
    // palette.
    PmeHGFarbe->setAutoFillBackground(true);
    btnFarbe =
        benannt(new QPushButton(tx("Hintergrundfarbe im Maskeneditor ändern"), s), "btnFarbe");
    auto *standard = new qdprint::intern::KlickLabel(tx("Standard"), s,
                                                     [this] { setzeFarbe(QColor(255, 240, 208)); });
    standard->setObjectName(QStringLiteral("lStandardFarbe"));
    farbe->addWidget(PmeHGFarbe);
    farbe->addWidget(btnFarbe);
    farbe->addWidget(standard);
    farbe->addStretch();
    lay->addLayout(farbe);
    // Cancelling the colour dialog returns an invalid colour, and the present one then stays.
    connect(btnFarbe, &QPushButton::clicked, this, [this] {
        const QColor c = QColorDialog::getColor(farbe_, this);
        if (c.isValid())
            setzeFarbe(c);
    });
    Seiten->addTab(s, QString());
}

// The range given to the two fields is the one okGeklickt checks again before the dialog may
// close. Both have to use the same constants, as a label keeps each offset in a signed byte.
void TLabelDruckoptionenQD4Form::baueKalibrierung()
{
    auto *s = new QWidget;
    auto *lay = new QGridLayout(s);
    lay->addWidget(new QLabel(tx("Versatz waagerecht (mm) [negativ=nach links]"), s), 0, 0);
    // The offsets a label keeps, in whole millimetres.
    eVersatzh = zahlFeld(s, "eVersatzh", kVersatzMin, kVersatzMax);
    lay->addWidget(eVersatzh, 0, 1);
    lay->addWidget(new QLabel(tx("Versatz senkrecht (mm) [negativ=nach oben]"), s), 1, 0);
    eVersatzv = zahlFeld(s, "eVersatzv", kVersatzMin, kVersatzMax);
    lay->addWidget(eVersatzv, 1, 1);
    int z = 2;
    for (const char *t :
         {"Sollten Ihre Ausdrucke immer um den gleichen Betrag verschoben sein, so können Sie "
          "hier einen Versatz angeben, der die Verschiebung beseitigt und den Ausdruck "
          "punktgenau plaziert. ",
          "Tragen Sie hier den Wert der Verschiebung ein.",
          "Nutzen Sie bitte nie den Entwurfsmodus des Druckers, da dann die Etikettenblätter "
          "nicht 100% sorgfältig und paßgenau eingeführt werden.",
          "Hinweis:",
          "Sollte der Ausdruck oben und unten  korrekt sein, aber an den beiden anderen Seiten "
          "zu gross, dann sollte im Maskeneditor alles markiert und etwas verkleinert werden."}) {
        auto *l = new QLabel(tx(t), s);
        l->setWordWrap(true);
        lay->addWidget(l, z++, 0, 1, 2);
    }
    // The five texts fill rows 2 to 6, so z is 7 here. That empty row takes the spare height and
    // keeps the rest together at the top.
    lay->setRowStretch(z, 1);
    Seiten->addTab(s, QString());
}

// Lays out the steps in the order the user follows them: choose a card format, print the lines,
// turn the orientation if needed, print the digits, then pick the alignment on the legend page.
// The form does no printing itself; the buttons call the controller.
void TLabelDruckoptionenQD4Form::baueTest()
{
    auto *s = new QWidget;
    auto *lay = new QVBoxLayout(s);
    lay->addWidget(new QLabel(QStringLiteral("<b>") + tx("Drucktest") + QStringLiteral("</b>"), s));
    lay->addWidget(new QLabel(tx("Test der Druckausrichtung"), s));
    const auto text = [&](const char *t) {
        auto *l = new QLabel(tx(t), s);
        l->setWordWrap(true);
        lay->addWidget(l);
    };
    // The bar is replaced after the translation, so the text handed to Sprachtext still contains
    // it and a translated caption may place its own break.
    const auto knopf = [&](const char *t, const char *name) {
        // The bar of a caption is its line break.
        auto *b =
            benannt(new QPushButton(tx(t).replace(QLatin1Char('|'), QLatin1Char('\n')), s), name);
        lay->addWidget(b);
        return b;
    };
    text("Wenn der Drucker das gewünschte Kartenformat nicht unterstützt, ist es oft "
         "schwierig, die richtige Positionierung zu ermitteln. Die folgenden Schritte sollen "
         "dabei helfen:");
    text("1. Legen Sie die Karte in den Drucker so ein, dass sie gut  mit den Rollen "
         "transportiert werden kann.");
    text("2. Wählen Sie über den folgenden Schalter ein der Kartengröße nahe kommendes "
         "Kartenformat.");
    btnKartenformat = knopf("Kartenformat wählen", "btnKartenformat");
    text("3. Führen Sie einen Testdruck durch.");
    btnTest1 = knopf("1.Testdruck", "btnTest1");
    text("4. Sollten die Linien nicht so verlaufen wie die Schriftrichtung auf der Karte, dann "
         "betätigen Sie den folgenden Schalter.");
    btnOrientierung = knopf("Orientierung|umdrehen", "btnOrientierung");
    text("5. Führen Sie wieder einen Testdruck durch.");
    btnTest2 = knopf("2.Testdruck", "btnTest2");
    cKeinFarbdrucker = benannt(new QCheckBox(tx("kein Farbdrucker"), s), "cKeinFarbdrucker");
    lay->addWidget(cKeinFarbdrucker);
    text("6. Auf dem Testdruck befinden sich in verschiedenen Farben die Zahlen 1-9. Stellen "
         "Sie über den folgenden Schalter die Ausrichtung ein, bei der alle Zahlen zu sehen "
         "sind.");
    btnAusrichtung = knopf("Ausrichtung|feststellen", "btnAusrichtung");
    text("Sind die Zahlen in keiner Einstellung richtig zu sehen,  müssen die Schritte 2 bis 6 "
         "mit einem anderen Kartenformat wiederholt werden.");
    lay->addStretch();
    connect(btnKartenformat, &QPushButton::clicked, this, [this] {
        TLabelDruckoptionenCtrlRec R;
        if (Ctrl)
            Ctrl->AuswahlDrucker(R);
        // Shows the test page again after the printer choice, so the user can go on with the next
        // step, even when there is no controller.
        ZeigeSeite(kTest);
    });
    connect(btnTest1, &QPushButton::clicked, this, [this] {
        if (Ctrl)
            Ctrl->TestDruck1();
    });
    connect(btnOrientierung, &QPushButton::clicked, this, [this] {
        if (!Ctrl)
            return;
        // The controller sets this to the new orientation, true meaning portrait. The result goes
        // into the label on the first page, which would otherwise still show the old one.
        bool hoch = true;
        Ctrl->WechselOrientierung(hoch);
        lOrient->setText(tx(hoch ? "Hochformat" : "Querformat"));
    });
    connect(btnTest2, &QPushButton::clicked, this, [this] {
        if (Ctrl)
            Ctrl->TestDruck2(cKeinFarbdrucker->isChecked());
    });
    connect(btnAusrichtung, &QPushButton::clicked, this, [this] { ZeigeSeite(kLegende); });
    Seiten->addTab(s, QString());
}

// Takes its rows from the same table of nine alignments that describes the second test print, so
// digits, colours and alignments agree with the paper. A click on a row passes its alignment to
// WaehleAusrichtung, which returns to the first page.
void TLabelDruckoptionenQD4Form::baueLegende()
{
    auto *s = new QWidget;
    auto *lay = new QGridLayout(s);
    lay->addWidget(new QLabel(QStringLiteral("<b>") + tx("Drucktest") + QStringLiteral("</b>"), s),
                   0, 0, 1, 2);
    lay->addWidget(new QLabel(tx("Test der Druckausrichtung"), s), 1, 0, 1, 2);
    lay->addWidget(new QLabel(tx("Die Nummern und Farben bedeuten:"), s), 2, 0, 1, 2);
    int z = 3;
    int i = 1;
    for (const TTestAusrichtung &a : TestAusrichtungen()) {
        // Copied into locals so that the click handler holds its own values and does not refer to
        // the loop variable, which is gone when the user clicks.
        const uint8_t h = a.h, v = a.v;
        const auto waehle = [this, h, v] { WaehleAusrichtung(h, v); };
        // "5 lila" itself selects nothing; its alignment text does.
        QLabel *nummer = a.Ziffer == '5' ? new QLabel(tx(a.Nummer), s)
                                         : new qdprint::intern::KlickLabel(tx(a.Nummer), s, waehle);
        nummer->setObjectName(QStringLiteral("lNummer%1").arg(i));
        // In the colour of its digit on the test print.
        nummer->setStyleSheet(
            QStringLiteral("color: %1;%2")
                .arg(a.Farbe.name(),
                     a.Ziffer == '5' ? QString() : QStringLiteral(" text-decoration: underline;")));
        // The alignment text is clickable in all nine rows, so the centred case can be chosen as
        // well although its number is a plain label.
        auto *text = new qdprint::intern::KlickLabel(tx(a.Ausrichtung), s, waehle);
        text->setObjectName(QStringLiteral("lAusrichtung%1").arg(i));
        lay->addWidget(nummer, z, 0);
        lay->addWidget(text, z, 1);
        ++z;
        ++i;
    }
    lay->setRowStretch(z, 1);
    Seiten->addTab(s, QString());
}

void TLabelDruckoptionenQD4Form::ZeigeSeite(int seite)
{
    Seiten->setCurrentIndex(seite);
}

int TLabelDruckoptionenQD4Form::AktSeite() const
{
    return Seiten->currentIndex();
}

// Horizontal and vertical are checked separately, and a value above 2 leaves its column as it was.
// With h = 2 and v = 0 the buttons "rechtsbündig" and "oben" are set and the first page comes to
// the front. Nothing is stored until the form is read back.
void TLabelDruckoptionenQD4Form::WaehleAusrichtung(uint8_t h, uint8_t v)
{
    if (h < 3)
        rHoriz[h]->setChecked(true);
    if (v < 3)
        rVert[v]->setChecked(true);
    ZeigeSeite(kAllgemein);
}

// Inserts at the cursor and replaces a selection. A table marker goes in as it stands with a line
// break, and its number is ignored. Any other name is followed by its number in brackets, put in
// quotes and angle brackets, with a space on both sides to keep it apart from the neighbouring
// text.
void TLabelDruckoptionenQD4Form::PlatzhalterEinfuegen(const QString &text, int nr)
{
    const bool tabelle =
        text == QLatin1String("<TABELLE_START>") || text == QLatin1String("<TABELLE_ENDE>");
    if (tabelle)
        Memo->insertPlainText(text + QStringLiteral("\r\n"));
    else
        Memo->insertPlainText(QStringLiteral(" <\"") + text + QLatin1Char('(') +
                              QString::number(nr) + QStringLiteral(")\"> "));
}

// Fills the widgets from the record and arranges the form for printing or for e-mail. While fuellt
// is set, the slots for the address field and the paper size ignore changes. It may run again on
// the same form; the part that must happen once is guarded by start.
void TLabelDruckoptionenQD4Form::DatenInForm(const TLabelDruckoptionenCtrlRec &R)
{
    fuellt = true;
    zeigeemail = Ctrl && Ctrl->zeigeemail;
    eVon->setText(QString::number(R.eVon_i));
    eBis->setText(QString::number(R.eBis_i));
    eAlle->setChecked(R.eAlle_b);
    // Called directly because toggled is not emitted when the box already has the wanted state.
    // The two range fields would then keep whatever enabled state they had.
    alleGeklickt();
    eBestaetigungJeder->setChecked(R.eEinzel_b);
    eBestaetigungErster->setChecked(R.eBestaetigungErster_b);
    ceinedruckdatei->setChecked(R.ceinedruckdatei_b);
    lDrucker->setText(R.ldrucker_s);
    lOrient->setText(R.lorient_s);
    eKopien->setText(QString::number(R.eKopien_i));
    evbreite->setText(zahlText(R.evbreite_d));
    evhoehe->setText(zahlText(R.evhoehe_d));
    ebenutzerformat->setChecked(R.ebenutzerformat_b);
    eqd3kompatibel->setChecked(R.eqd3kompatibel_b);
    e90grad->setChecked(R.e90grad_b);
    // A value above 2 is taken as 2, which keeps the index inside the three buttons.
    rHoriz[std::min<size_t>(R.AusrichtungHorizontal, 2)]->setChecked(true);
    rVert[std::min<size_t>(R.AusrichtungVertikal, 2)]->setChecked(true);
    // Without a card name there is nothing to place on the paper, so the alignment can then not be
    // changed.
    const bool karte = !R._Karte_s.isEmpty();
    for (size_t i = 0; i < 3; ++i) {
        rHoriz[i]->setEnabled(karte && !R.e90grad_b);
        rVert[i]->setEnabled(karte && !R.e90grad_b);
    }
    // Overrides the alignment set just above. The record itself stays as it is here, but
    // DatenAusForm will then return 2 and 0.
    if (R.e90grad_b) {
        // A turned print stands right and top.
        rHoriz[2]->setChecked(true);
        rVert[0]->setChecked(true);
    }
    Memo->setPlainText(R.eNotizen_s);
    setzeFarbe(R.PmeHGFarbe_gc);
    eVersatzh->setText(QString::number(R.eVersatzh_i));
    eVersatzv->setText(QString::number(R.eVersatzv_i));

    // The two panels exclude each other. Hidden widgets of the printer panel are still filled and
    // read back, so their values pass through unchanged apart from the rounding of the paper size.
    PanelDrucker->setVisible(!zeigeemail);
    PanelEMail->setVisible(zeigeemail);
    for (QPushButton *b : {btnPlatzhalter, btnTextLoeschen, btnTextEinfach, btnTextTabelle})
        b->setVisible(zeigeemail);
    if (zeigeemail) {
        setzeTitel(tx("Label - EMail-/Bild-Optionen"));
        Menue->setzeText(kNotizen, tx("    EMail-Text"));
        // The calibration entry goes, and its page drops out of the key navigation.
        Menue->verbergen(kKalibrierung);
        lNotizen->setText(tx("Text im Textteil der EMail"));
        eBestaetigungJeder->setText(tx("Einzelbestätigung nach jedem Bild / Versand"));
        eBestaetigungErster->setText(tx("nach erstem Bild / Versand Bestätigung für restliche"));
        eAlle->setText(tx("Bilder / Versand aller ausgewählten Datensätze"));
        // Emptied first, so that filling again does not double the entries. The items must be in
        // place before the index is set, since an index without an item selects nothing.
        comboEMail->clear();
        comboEMail->addItems(R.comboemail_ts);
        comboEMail->setCurrentIndex(R.comboemail_i);
        // A negative entry stands for addresses from the text file, so the box is derived from the
        // index and has no field of its own in the record. The direct call after it covers the
        // case where the box does not change and no signal comes.
        cemailtextdatei->setChecked(R.comboemail_i < 0);
        textdateiGeklickt();
        eemailbetreff->setText(R.eemailbetreff_s);
        // Stored values outside the choices are pulled to the nearest one, so 7 becomes 2 and -1
        // becomes 0, and the array index remains valid.
        remailbildgroesse[size_t(std::clamp(R.remailbildgroesse_i, 0, 2))]->setChecked(true);
        remailbildtyp[size_t(std::clamp(R.remailbildtyp_i, 0, 1))]->setChecked(true);
        remailbildqualitaet[size_t(std::clamp(R.remailbildqualitaet_i, 0, 2))]->setChecked(true);
        bildtypGeklickt();
        cemailspeichern->setChecked(R.cemailspeichern_b);
        cemailabfrage->setChecked(R.cemailabfrage_b);
        cemaildialog->setChecked(R.cemaildialog_b);
        cemailspeichernkeineMail->setChecked(R.cemailspeichernkeineMail_b);
        cemailgroesse->setChecked(R.cemailgroesse_b);
        cemailordner->setChecked(R.cemailordner_b);
        // The guard covers the connection as well as the entries. A second connection would insert
        // a chosen placeholder twice.
        if (!start) {
            // The menu is built once per form; every ten items start a new column.
            for (int i = 0; i < R.platzhalter_ts.size(); ++i) {
                const QString &name = R.platzhalter_ts[i];
                if (name.isEmpty())
                    continue;
                QAction *a = PlatzhalterMenue->addAction(name);
                // The number is the position in the list counted from 1, and skipped empty names
                // still count. For the names A, empty, B the menu offers A with 1 and B with 3, so
                // the numbers keep matching the list.
                a->setData(i + 1);
            }
            // The two table markers get the numbers after PHMaxNr, apart from the real
            // placeholders. PlatzhalterEinfuegen recognises them by their text, which therefore
            // must be the same in both places.
            PlatzhalterMenue->addAction(QStringLiteral("<TABELLE_START>"))->setData(R.PHMaxNr + 1);
            PlatzhalterMenue->addAction(QStringLiteral("<TABELLE_ENDE>"))->setData(R.PHMaxNr + 2);
            connect(PlatzhalterMenue, &QMenu::triggered, this,
                    [this](QAction *a) { PlatzhalterEinfuegen(a->text(), a->data().toInt()); });
            start = true;
        }
    }
    fuellt = false;
}

// Writes the widgets into the record and returns whether both offsets are within their range. The
// record is filled even when the answer is false, so the caller has to look at the result before
// using it. Empty or unreadable whole numbers become 0. Fields without an input here, such as the
// printer name and the lists, keep what the record had.
bool TLabelDruckoptionenQD4Form::DatenAusForm(TLabelDruckoptionenCtrlRec &R)
{
    const int vh = eVersatzh->text().toInt();
    const int vv = eVersatzv->text().toInt();
    const bool versatzOk =
        vh >= kVersatzMin && vh <= kVersatzMax && vv >= kVersatzMin && vv <= kVersatzMax;
    R.eVon_i = eVon->text().toInt();
    R.eBis_i = eBis->text().toInt();
    R.eAlle_b = eAlle->isChecked();
    R.eEinzel_b = eBestaetigungJeder->isChecked();
    R.eBestaetigungErster_b = eBestaetigungErster->isChecked();
    R.ceinedruckdatei_b = ceinedruckdatei->isChecked();
    R.eKopien_i = eKopien->text().toInt();
    R.evbreite_d = textZahl(evbreite->text());
    R.evhoehe_d = textZahl(evhoehe->text());
    R.ebenutzerformat_b = ebenutzerformat->isChecked();
    R.eqd3kompatibel_b = eqd3kompatibel->isChecked();
    R.e90grad_b = e90grad->isChecked();
    // Each column has one checked button, whose index is the stored value. If none were checked,
    // the value in the record would stay.
    for (uint8_t i = 0; i < 3; ++i) {
        if (rHoriz[i]->isChecked())
            R.AusrichtungHorizontal = i;
        if (rVert[i]->isChecked())
            R.AusrichtungVertikal = i;
    }
    R.eNotizen_s = Memo->toPlainText();
    R.PmeHGFarbe_gc = farbe_;
    R.eVersatzh_i = vh;
    R.eVersatzv_i = vv;
    // For ordinary labels the mail fields of the record are left alone, since their widgets were
    // not filled and would give meaningless values.
    if (zeigeemail) {
        // With the box unticked but no field chosen, currentIndex is also -1, which the record
        // treats as addresses from the file.
        R.comboemail_i = cemailtextdatei->isChecked() ? -1 : comboEMail->currentIndex();
        R.eemailbetreff_s = eemailbetreff->text();
        for (int i = 0; i < 3; ++i) {
            if (remailbildgroesse[size_t(i)]->isChecked())
                R.remailbildgroesse_i = i;
            if (remailbildqualitaet[size_t(i)]->isChecked())
                R.remailbildqualitaet_i = i;
        }
        R.remailbildtyp_i = remailbildtyp[1]->isChecked() ? 1 : 0;
        R.cemailspeichern_b = cemailspeichern->isChecked();
        R.cemailabfrage_b = cemailabfrage->isChecked();
        R.cemaildialog_b = cemaildialog->isChecked();
        R.cemailspeichernkeineMail_b = cemailspeichernkeineMail->isChecked();
        R.cemailgroesse_b = cemailgroesse->isChecked();
        R.cemailordner_b = cemailordner->isChecked();
    }
    return versatzOk;
}

// Checks the offsets and closes with mrOk; reading and storing the values is left to the caller.
// It uses ganzzahlWert because toInt would turn an unreadable text into a valid 0. The limits
// themselves are accepted: 127 closes the form, 128 brings the notice, opens the calibration page
// and leaves the form open.
void TLabelDruckoptionenQD4Form::okGeklickt()
{
    int vh = 0, vv = 0;
    const bool zahlen = qdui::ganzzahlWert(eVersatzh, vh) && qdui::ganzzahlWert(eVersatzv, vv);
    if (!zahlen || vh < kVersatzMin || vh > kVersatzMax || vv < kVersatzMin || vv > kVersatzMax) {
        DruckoptionenHinweis()(tx("Kalibrierung"), tx("Versatz prüfen"),
                               tx("Der Versatz muss zwischen -128 und 127 mm liegen."));
        ZeigeSeite(kKalibrierung);
        return;
    }
    setModalResult(mrOk);
}

// Handles page stepping and Escape and passes other keys to the base class. In the memo the cursor
// keys must keep moving the text cursor, hence the test of the focus.
void TLabelDruckoptionenQD4Form::keyPressEvent(QKeyEvent *e)
{
    // Unless the memo has the focus, the cursor keys step the pages.
    if ((e->key() == Qt::Key_Down || e->key() == Qt::Key_Up) && focusWidget() != Memo &&
        !(e->modifiers() & ~Qt::KeypadModifier)) {
        oLayout().pagesIncActivePage(this, Seiten, e->key());
        return;
    }
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        // Asked only when an input changed, and never saved by default; "Abbrechen" goes back.
        const SpeichernAntwort a =
            qdbase::eingabenGeaendert(*this)
                ? qvSpeichernFrage(windowTitle(), tx("Setup speichern?"))
                : SpeichernAntwort::Verwerfen;
        // Takes the same way as the OK button, so an offset out of range keeps the form open here
        // too. An answer that is neither save nor discard does nothing, and the user is back in
        // the form.
        if (a == SpeichernAntwort::Speichern)
            okGeklickt();
        else if (a == SpeichernAntwort::Verwerfen)
            setModalResult(mrCancel);
        return;
    }
    TqvForm::keyPressEvent(e);
}

// Locks the range while all selected records are to be printed. The numbers stay in the fields and
// are still read back by DatenAusForm.
void TLabelDruckoptionenQD4Form::alleGeklickt()
{
    const bool frei = !eAlle->isChecked();
    eVon->setEnabled(frei);
    eBis->setEnabled(frei);
}

// The address comes either from the file or from a field, so choosing the file clears the field.
// Unticking the box later frees the list with nothing selected; the earlier choice is not
// restored.
void TLabelDruckoptionenQD4Form::textdateiGeklickt()
{
    const bool datei = cemailtextdatei->isChecked();
    lEMailFeld->setEnabled(!datei);
    comboEMail->setEnabled(!datei);
    if (datei)
        comboEMail->setCurrentIndex(-1);
}

// Gives advice and nothing more: the chosen field stays selected. The fields "M1" to "M10" pass
// without a notice, as do a missing choice and changes made while the form is being filled.
void TLabelDruckoptionenQD4Form::emailFeldGewaehlt(int i)
{
    if (fuellt || i < 0 || EMailFeldIstMFeld(i))
        return;
    DruckoptionenHinweis()(tx("EMail"), tx("EMail-Feld prüfen"),
                           tx("Das angegebene EMail-Feld ist kein M-Zusatzfeld. Da "
                              "EMail-Adressen aber einem Rufzeichen zugeordnet werden können, "
                              "sollte ein M-Feld genutzt werden."));
}

// Proposes an alignment for a user-defined paper size: left, and at the top when the sheet is
// wider than high, otherwise at the bottom. 140 x 90 gives top, 90 x 140 and equal sides give
// bottom. It runs on each keystroke, so with a height of 90, typing 140 passes through 1 and 14
// with bottom and ends at top. A choice made by hand is replaced by the next edit.
void TLabelDruckoptionenQD4Form::formatGeaendert()
{
    if (fuellt || !ebenutzerformat->isChecked())
        return;
    const double b = textZahl(evbreite->text());
    const double h = textZahl(evhoehe->text());
    rHoriz[0]->setChecked(true);
    rVert[b > h ? 0 : 2]->setChecked(true);
}

// Resolution and quality are offered for JPG and hidden for BMP. The hidden buttons keep their
// state, so DatenAusForm still returns the earlier choice and it reappears on switching back to
// JPG.
void TLabelDruckoptionenQD4Form::bildtypGeklickt()
{
    const bool bmp = remailbildtyp[1]->isChecked();
    gBildgroesse->setVisible(!bmp);
    gQualitaet->setVisible(!bmp);
}

// Keeps the colour in farbe_, which DatenAusForm returns and the colour dialog starts from, and
// shows it in the sample label. The two must change together, so new colours should go through
// here. The background of the form itself is set in the constructor and does not follow.
void TLabelDruckoptionenQD4Form::setzeFarbe(const QColor &c)
{
    farbe_ = c;
    QPalette pal = PmeHGFarbe->palette();
    pal.setColor(QPalette::Window, c);
    PmeHGFarbe->setPalette(pal);
}
