/*
 * Builds, fills, lays out and runs the main window's print page. baue creates the widgets and
 * connects them; UpdateHauptwin then reads the current label, refreshes heading, preview, QSO box
 * and button states, and lets the layout methods place everything. Resizes come back through
 * eventFilter to those layout methods. AnpassungDatenauswahl stores the QSO list in the main
 * window, where both the settings layout and the print job read it, and it sets m_dateiFehlt, so
 * it has to run before the buttons are enabled. Printing, mailing and preview share
 * btnDruckVClick, and the selection form takes the page's place until it is closed.
 */
#include "shell/DruckSeite.h"

#include "base/Sprache.h"
#include "base/oMessages.h"
#include "base/ProtSS.h"
#include "data/dbMeldung.h"
#include "data/oSetups.h"
#include "label/druck/PrintSS.h"
#include "label/formats/LabelDruckLauf.h"
#include "lists/EigDaten.h"
#include "print/auswahlqso.h"
#include "projects/dbProject.h"
#include "projects/dbProjectSpalten.h"
#include "projects/oProjecte.h"
#include "shell/HauptWin.h"
#include "shell/LabelListeSeite.h"
#include "base/ProgrammFkt.h"
#include "shell/ShellIntern.h"
#include "shell/StartSeite.h"
#include "ui/BtnBilder.h"
#include "ui/Grafik.h"
#include "ui/Layout.h"
#include "ui/LayoutBasis.h"
#include "ui/PfadLabel.h"
#include "ui/ScreenSS.h"
#include "ui/qvBitBtn.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QSpinBox>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>
#include <exception>
#include <optional>

using namespace qdshellintern;

namespace {

QString jaNein(bool b)
{
    return b ? QStringLiteral("ja") : QStringLiteral("nein");
}

// Columns added whenever a display line needs one more.
constexpr int kSpaltenSchritt = 20;
// Widening of a column beyond its text.
constexpr int kSpaltenZugabe = 20;

// Works on a copy of the palette, so the other roles keep their colours. A Window colour shows on
// a child widget only with autoFillBackground on, which baue switches on for the widgets coloured
// here.
void setzeFarbe(QWidget *c, QPalette::ColorRole rolle, uint32_t farbe)
{
    QPalette p = c->palette();
    p.setColor(rolle, ToGrafik::ZuQColor(farbe));
    c->setPalette(p);
}

// The grid cells: a plain fill and the text 2 pixels in, in black or white.
class TZellenZeichner : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The base class is not called, so selection, focus frame and icons do not appear. The text
    // colour is derived from the fill and follows it when the colour scheme gives the cells
    // another one.
    void paint(QPainter *p, const QStyleOptionViewItem &o, const QModelIndex &i) const override
    {
        const uint32_t fuellung = oLayoutBasis().ColorSwitch_gc(0x00FFFFFF, QStringLiteral("Grid"),
                                                                QStringLiteral("Zelle"));
        p->fillRect(o.rect, ToGrafik::ZuQColor(fuellung));
        p->setPen(ToGrafik::ZuQColor(ToGrafik::GetColorSchwarzWeiss_gc(fuellung)));
        p->setFont(o.font);
        p->drawText(o.rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, i.data().toString());
    }
};

// What tells one label from another for the QSO box: its row, name and data file.
QString auswahlSchluessel(TdbProject *label)
{
    // No label and a label without a name share the empty key, so a change between these two does
    // not count as another label.
    if (!label || label->Name().isEmpty())
        return QString();
    // Row 7 in group A with name B and file c.adi gives "7|A|B|c.adi". A changed data file
    // therefore makes a new key too, and UpdateHauptwin refills the QSO box.
    return QString::number(label->autore()) + QLatin1Char('|') + label->Gruppe() +
           QLatin1Char('|') + label->Name() + QLatin1Char('|') + label->ImportDatei();
}

} // namespace

// Gives a button its page look: picture, picture size, and minimum size by caption. The caption
// must be set before the call, because the minimum width is measured from it.
void seitenKnopf(TqvBitBtn *b, TqvBitBtnKind bild)
{
    // Only the picture follows the kind: the kind's own click (closing the window, help)
    // must not run beside the page's handler.
    b->setQvKindVx5(bild);
    AnpassungEinButtonVx5(b, false, nullptr);
    constexpr int kBildKante = 24;
    // Taller pictures are fitted into 24 by 24 with their proportions kept: 32 by 32 becomes 24 by
    // 24, 48 by 32 becomes 24 by 16. Lower ones keep their size.
    if (b->ImageNormal().height() > kBildKante)
        b->setImageNormal(b->ImageNormal().scaled(kBildKante, kBildKante, Qt::KeepAspectRatio,
                                                  Qt::SmoothTransformation));
    // A glyph cell of the picture's size keeps the caption beside the picture.
    const QImage bildNormal = b->ImageNormal();
    if (!bildNormal.isNull()) {
        // The image is two cells wide to match the glyph count of 2 set below: a 24 by 24 picture
        // gets a transparent 48 by 24 image, of which one cell is again 24 by 24.
        QImage zelle(bildNormal.width() * 2, bildNormal.height(), QImage::Format_ARGB32);
        zelle.fill(Qt::transparent);
        b->setGlyph(zelle);
        b->setNumGlyphs(2);
    }
    b->setQvnichtFlat(true);
    // A greater minimum height that was set before stays; otherwise a 24 pixel picture gives 34.
    // The minimum width below is replaced in any case.
    b->setMinimumHeight(std::max(b->minimumHeight(), bildNormal.height() + 10));
    // The & marks the shortcut letter and is not drawn, so it must not count in the width. A
    // caption 60 pixels wide with a 24 pixel picture gives 60 + 24 + 28 = 112.
    const QString text = QString(b->text()).remove(QLatin1Char('&'));
    b->setMinimumWidth(b->fontMetrics().horizontalAdvance(text) + bildNormal.width() + 28);
}

// Makes a button for a bar and appends it to the bar's layout, so the order of the calls is the
// order on screen. The bar owns the button as its Qt parent.
TqvBitBtn *neuerSeitenKnopf(QWidget *leiste, QBoxLayout *zeile, const char *name,
                            const char *caption, TqvBitBtnKind bild)
{
    auto *b = new TqvBitBtn(leiste);
    b->setObjectName(QLatin1String(name));
    b->setText(Sprachtext(caption));
    b->zeigehauptuntergrund_startseiten = 2;
    seitenKnopf(b, bild);
    zeile->addWidget(b);
    return b;
}

// Hands the new panel and its label back through the two reference parameters; their Qt parents
// own them. Neither gets a position here: the caller has the band built with seitenTitelBand and
// sets the geometry itself.
void seitenTitel(QWidget *seite, const char *name, const char *text, QWidget *&panel,
                 QLabel *&l)
{
    panel = new QWidget(seite);
    panel->setObjectName(QStringLiteral("Panel") + QLatin1String(name));
    l = new QLabel(Sprachtext(text), panel);
    l->setObjectName(QStringLiteral("lPanel") + QLatin1String(name));
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(26);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(0x40, 0x40, 0x40));
    l->setPalette(p);
}

void seitenTitelBand(TqvForm &f, QWidget *panel)
{
    oLayout().ErstelleTitelGradientenVx5(&f, panel, true, true, true, true);
}

// The order of the tests is the rule: mail goes before card and card before label sheet. A label
// with a mail type and a card name counts as EMail. No label, or one with none of the three, gives
// Keine.
enumDruckLabelArt druckLabelArt(TdbProject *label)
{
    if (!label)
        return enumDruckLabelArt::Keine;
    if (label->EMailTyp() != 0)
        return enumDruckLabelArt::EMail;
    if (!label->_Karte().isEmpty())
        return enumDruckLabelArt::Karte;
    if (!label->_Etikette().isEmpty())
        return enumDruckLabelArt::Etikett;
    return enumDruckLabelArt::Keine;
}

// For these three file types btnhinzufuegenClick skips the question whether the logbook data
// should be read in again.
bool logbuchOhneEinlesen(uint8_t dateiTyp)
{
    return dateiTyp == qdprojects::kDateiTypFremdLogbuch ||
           dateiTyp == qdprojects::kDateiTypEigeneDaten ||
           dateiTyp == qdprojects::kDateiTypStandard;
}

// Fills the grid from lines whose parts are separated by semicolons. Column 0 takes the running
// number from 1, and the parts follow from column 1, so "a;b" as the first line becomes 1, a, b.
void fuelleDruckGrid(QTableWidget *grid, const QStringList &zeilen, int32_t breiteSpalte0)
{
    grid->clear();
    grid->setRowCount(int(zeilen.size()));
    grid->setColumnCount(2);
    // A column that still has the default width counts as not yet fitted, which is how schreibe
    // below tells it from one it has already set.
    const int standard = grid->horizontalHeader()->defaultSectionSize();
    grid->setColumnWidth(0, breiteSpalte0);
    const QFontMetrics fm(grid->font());
    auto schreibe = [&](int r, int c, const QString &text) {
        grid->setItem(r, c, new QTableWidgetItem(text));
        const int noetig = fm.horizontalAdvance(text) + kSpaltenZugabe;
        const int breite = grid->columnWidth(c);
        // The first text fits the column even if that makes it narrower; later texts can only
        // widen it. With a default of 100, a text of 40 sets 60, one of 70 sets 90, and one of 30
        // leaves 90.
        if (breite < noetig || breite == standard)
            grid->setColumnWidth(c, noetig);
    };
    for (int r = 0; r < zeilen.size(); ++r) {
        schreibe(r, 0, QString::number(r + 1));
        const QStringList teile = zeilen[r].split(QLatin1Char(';'));
        for (int i = 0; i < teile.size(); ++i) {
            const int c = i + 1;
            // The grid starts with 2 columns, enough for the number and one part. A line with two
            // parts needs column index 2, so the count goes to 22 at once and the next parts need
            // no further growth.
            while (c >= grid->columnCount())
                grid->setColumnCount(grid->columnCount() + kSpaltenSchritt);
            schreibe(r, c, teile[i]);
        }
    }
}

// ---------------------------------------------------------------- construction

TDruckSeite::TDruckSeite(THauptWin &w, QWidget *blatt) : TqvPaintPanel(blatt), w(w)
{
    setObjectName(QStringLiteral("panelDruck"));
    SetMusterPrim(ePaintPSeiten);
    baue();
    // An explicit hide keeps Qt from showing the page together with its parent; Oeffnen shows it
    // through setVisibleP.
    hide();
}

int32_t TDruckSeite::s(int32_t design) const
{
    return w.Wert2ScreenX(design, false, eFontFaktorNo);
}

// Creates the widgets once. Inside panelDruckrechts no Qt layout places the boxes:
// panelDruckResize and the methods it calls set their geometry, so a box added there needs its
// place there too. The event filters installed here are what carries resizes to those methods.
void TDruckSeite::baue()
{
    auto *haupt = new QHBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    haupt->setSpacing(0);
    panellistviewuntergrund = benannt<QWidget>("panellistviewuntergrund", this);
    // This layout stays empty for now. Oeffnen moves the main window's list panel into it through
    // layout(), so it has to exist before the page is opened.
    auto *lvl = new QVBoxLayout(panellistviewuntergrund);
    lvl->setContentsMargins(0, 0, 0, 0);
    haupt->addWidget(panellistviewuntergrund);
    panelDruckrechts = benannt<TqvPaintPanel>("panelDruckrechts", this);
    panelDruckrechts->SetMusterPrim(ePaintPSeiten);
    panelDruckrechts->installEventFilter(this);
    haupt->addWidget(panelDruckrechts, 1);
    QWidget *r = panelDruckrechts;

    seitenTitel(r, "DruckOben", "Label drucken oder senden", PanelDruckOben, lPanelDruckOben);
    seitenTitelBand(w, PanelDruckOben);

    // The box of the QSOs to print.
    PanelDatensaetze = benannt<QWidget>("PanelDatensaetze", r);
    PanelDatensaetze->setAutoFillBackground(true);
    setzeFarbe(PanelDatensaetze, QPalette::Window, 0x00FFFFFF);
    PanelDatensaetze->installEventFilter(this);
    auto *dl = new QVBoxLayout(PanelDatensaetze);
    dl->setContentsMargins(0, 0, 0, 0);
    dl->setSpacing(2);
    panelauszudruckenueberschrift = benannt<QLabel>(
        "panelauszudruckenueberschrift", Sprachtext("auszudruckende QSOs"), PanelDatensaetze);
    panelauszudruckenueberschrift->setAutoFillBackground(true);
    panelauszudruckenueberschrift->setContentsMargins(8, 4, 8, 4);
    dl->addWidget(panelauszudruckenueberschrift);
    lanzqsovx4 =
        benannt<QLabel>("lanzqsovx4", Sprachtext("Auszudruckende Datensätze:"), PanelDatensaetze);
    // A long data file path is shortened in the middle; the tool tip holds it whole.
    lAktLogbuchvx4 = benannt<TqvPfadLabel>("lAktLogbuchvx4", PanelDatensaetze);
    lDateiFehlt = benannt<QLabel>("lDateiFehlt", PanelDatensaetze);
    lDateiFehlt->setWordWrap(true);
    lDateiFehlt->setStyleSheet(QStringLiteral("color: #b00000;"));
    lDateiFehlt->hide();
    for (QLabel *l : {lanzqsovx4, lAktLogbuchvx4, lDateiFehlt}) {
        l->setContentsMargins(8, 0, 8, 0);
        dl->addWidget(l);
    }
    qsogrid = benannt<QTableWidget>("qsogrid", PanelDatensaetze);
    qsogrid->horizontalHeader()->hide();
    qsogrid->verticalHeader()->hide();
    qsogrid->setSelectionMode(QAbstractItemView::NoSelection);
    qsogrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    qsogrid->setFocusPolicy(Qt::NoFocus);
    // setItemDelegate does not take ownership, so the grid is also given as parent and deletes the
    // delegate with itself.
    qsogrid->setItemDelegate(new TZellenZeichner(qsogrid));
    qsogrid->installEventFilter(this);
    dl->addWidget(qsogrid, 1);
    panelNichtsausgewaehlt = benannt<QLabel>(
        "panelNichtsausgewaehlt", Sprachtext("Keine QSOs ausgewählt."), PanelDatensaetze);
    panelNichtsausgewaehlt->setAlignment(Qt::AlignCenter);
    panelNichtsausgewaehlt->hide();
    btnhinzufuegen = benannt<TqvBitBtn>("btnhinzufuegen", r);
    btnhinzufuegen->setText(Sprachtext("QSOs zum Druck auswählen"));
    seitenKnopf(btnhinzufuegen, TqvBitBtnKind::bkSuche);

    // The print settings.
    PanelDruckAngaben = benannt<QWidget>("PanelDruckAngaben", r);
    GroupBox1 = benannt<QGroupBox>("GroupBox1", Sprachtext("  Druckangaben  "), PanelDruckAngaben);
    paneldruckangabeninnen = benannt<QWidget>("paneldruckangabeninnen", GroupBox1);
    paneldruckangabeninnen->installEventFilter(this);
    QWidget *in = paneldruckangabeninnen;
    labelspaltezeile =
        benannt<QLabel>("labelspaltezeile", Sprachtext("Druck ab Spalte/Zeile:"), in);
    labelspaltezeile2 = benannt<QLabel>("labelspaltezeile2", QStringLiteral("/"), in);
    auto zahl = [in](const char *name, int bis) {
        auto *e = new QSpinBox(in);
        e->setObjectName(QLatin1String(name));
        e->setRange(1, bis);
        e->setValue(1);
        return e;
    };
    // The upper limit of 255 for column and row matches the uint8_t fields of the print job: a
    // higher value would be cut in the cast in btnDruckVClick.
    eSpalte = zahl("eSpalte", 255);
    eSpalte->setToolTip(Sprachtext("erste Spalte des Ausdruckes bei Etikettenblättern"));
    eZeile = zahl("eZeile", 255);
    eZeile->setToolTip(Sprachtext("erste Zeile des Ausdruckes bei Etikettenblättern"));
    lanzausdrucke = benannt<QLabel>("lanzausdrucke", Sprachtext("Anzahl der Ausdrucke:"), in);
    eAnzahl = zahl("eAnzahl", 9999);
    eHintereinander = benannt<QCheckBox>("eHintereinander", Sprachtext("hintereinander"), in);
    // Matches the start value of one copy. The signal that would set this state is connected
    // further down, so it has to be set by hand here.
    eHintereinander->setEnabled(false);
    lSortierung_ = benannt<QLabel>("lSortierung_", Sprachtext("Sortierung:"), in);
    eSortierung = benannt<QComboBox>("eSortierung", in);
    eSortierung->setToolTip(Sprachtext("Sortierung der auszudruckenden Daten"));
    csortierungesc =
        benannt<QCheckBox>("csortierungesc", Sprachtext("Sortierung umkehren (Z -> A)"), in);
    lDruckername_ = benannt<QLabel>("lDruckername_", Sprachtext("Drucker:"), in);
    // These controls are in no layout, and AnpassungDruckangaben calculates with their current
    // width and height. Without this step it would work with Qt's start sizes instead of sizes
    // that follow the texts.
    for (QWidget *c : std::initializer_list<QWidget *>{
             labelspaltezeile, labelspaltezeile2, eSpalte, eZeile, lanzausdrucke, eAnzahl,
             eHintereinander, lSortierung_, eSortierung, csortierungesc, lDruckername_})
        c->adjustSize();

    // The label preview.
    panelLabelvorschau = benannt<QWidget>("panelLabelvorschau", r);
    labelueberschrift = benannt<QWidget>("labelueberschrift", panelLabelvorschau);
    labelueberschrift->installEventFilter(this);
    lAktLabel = benannt<QLabel>("lAktLabel", labelueberschrift);
    lAktLabel->setAutoFillBackground(true);
    // A child of the page and not of the preview panel, so that the line may be as wide as the
    // settings box. labelueberschriftResize therefore converts its position to the page's
    // coordinates.
    shapelabelueberschrift = benannt<QFrame>("shapelabelueberschrift", r);
    shapelabelueberschrift->setAutoFillBackground(true);
    labelrahmen = benannt<QFrame>("labelrahmen", panelLabelvorschau);
    labelrahmen->setFrameShape(QFrame::Box);
    LabelUntergrund = benannt<QWidget>("LabelUntergrund", panelLabelvorschau);
    // Siblings lie over one another in the order they were made, so the picture, made last, covers
    // the ground and the inside of the frame.
    labelimage = benannt<QLabel>("labelimage", panelLabelvorschau);
    labelimage->setAutoFillBackground(true);
    setzeFarbe(labelimage, QPalette::Window, 0x00FFFFFF);

    // The button bar.
    paneldruckschalterUntergrund = benannt<TqvPaintPanel>("paneldruckschalterUntergrund", r);
    paneldruckschalterUntergrund->SetMusterPrim(ePaintPSeitenHell);
    panelDruckSchalter = benannt<TqvPaintPanel>("panelDruckSchalter", paneldruckschalterUntergrund);
    panelDruckSchalter->SetMusterPrim(ePaintPSeitenHell);
    auto *bl = new QHBoxLayout(panelDruckSchalter);
    bl->setContentsMargins(8, 6, 8, 6);
    auto knopf = [this, bl](const char *name, const char *text, TqvBitBtnKind bild) {
        return neuerSeitenKnopf(panelDruckSchalter, bl, name, text, bild);
    };
    btnhilfevx4 = knopf("btnhilfevx4", "Hilfe", TqvBitBtnKind::bkHelp);
    // The stretch takes the spare width: help stays at the left edge and the buttons added after
    // it move to the right.
    bl->addStretch();
    btnEinrichtungvx4 = knopf("btnEinrichtungvx4", "Optionen", TqvBitBtnKind::bkOption);
    btnDruckV = knopf("btnDruckV", "Druckvorschau", TqvBitBtnKind::bkGDruckvorschau);
    btnDruck = knopf("btnDruck", "Drucken", TqvBitBtnKind::bkDruck);
    btnemail = knopf("btnemail", "E-Mail senden", TqvBitBtnKind::bkExportEMail);
    btnDruckEndevx4 = knopf("btnDruckEndevx4", "Beenden", TqvBitBtnKind::bkClose);
    auto *ul = new QVBoxLayout(paneldruckschalterUntergrund);
    ul->setContentsMargins(0, 0, 0, 0);
    // Aligned to the top because the ground behind it reaches down to the page's lower edge; the
    // bar keeps its own height and is not stretched with it.
    ul->addWidget(panelDruckSchalter, 0, Qt::AlignTop);

    // Connected after the start values are set, so building the page triggers none of the
    // handlers. The three run buttons pass themselves on, since btnDruckVClick picks the kind of
    // run by its sender.
    connect(btnDruck, &QAbstractButton::clicked, this, [this] { btnDruckVClick(btnDruck); });
    connect(btnemail, &QAbstractButton::clicked, this, [this] { btnDruckVClick(btnemail); });
    connect(btnDruckV, &QAbstractButton::clicked, this, [this] { btnDruckVClick(btnDruckV); });
    connect(btnEinrichtungvx4, &QAbstractButton::clicked, this,
            &TDruckSeite::btnEinrichtungvx4Click);
    connect(btnDruckEndevx4, &QAbstractButton::clicked, this, &TDruckSeite::btnDruckEndevx4Click);
    connect(btnhilfevx4, &QAbstractButton::clicked, this, &TDruckSeite::btnhilfevx4Click);
    connect(btnhinzufuegen, &QAbstractButton::clicked, this, &TDruckSeite::btnhinzufuegenClick);
    connect(eAnzahl, &QSpinBox::valueChanged, this, &TDruckSeite::eAnzahlChange);
    // This signal also comes when code changes the index, which is why AnpassungDatenauswahl
    // blocks it while filling the box. The clicked signal of the check box below does not come
    // from setChecked.
    connect(eSortierung, &QComboBox::currentIndexChanged, this, &TDruckSeite::eSortierungChange);
    connect(csortierungesc, &QAbstractButton::clicked, this, &TDruckSeite::eSortierungChange);
}

// The watched widget already has its new size here, and the event still goes on to it.
// AnpassungDruckangaben itself resizes paneldruckangabeninnen and so comes back here once; the
// nested call finds the same size, for which Qt sends no further resize, and the chain ends.
bool TDruckSeite::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::Resize) {
        if (o == panelDruckrechts)
            panelDruckResize();
        else if (o == PanelDatensaetze || o == qsogrid)
            PanelDatensaetzeResize();
        else if (o == paneldruckangabeninnen)
            AnpassungDruckangaben();
        else if (o == labelueberschrift)
            labelueberschriftResize();
    }
    return TqvPaintPanel::eventFilter(o, e);
}

// ---------------------------------------------------------------- opening

void TDruckSeite::Oeffnen(QObject *)
{
    QCoreApplication::processEvents();
    w.panelhauptlinks_->hide();
    if (QSplitterHandle *h = w.SplitterhauptLinks->handle(1))
        h->hide();
    w.pUntergrund->update();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString name = QStringLiteral("THauptWin.imgdruckenlogoClick");
    // The result says whether this call got the lock. It is released only in that case, so a lock
    // held by someone else stays in place.
    const bool gesperrt = oScreenSS().LockHauptWin(name);
    try {
        if (w.hideall(true)) {
            w.hideStartbildschirm();
            // The left panel stays hidden while the page is shown.
            w.panelhauptlinks_->hide();
            if (QSplitterHandle *h = w.SplitterhauptLinks->handle(1))
                h->hide();
            if (w.ToolBarListview)
                w.ToolBarListview->setIconSize(
                    QSize(w.ImageListHauptLV.Width(), w.ImageListHauptLV.Height()));
            // The list panel is built on first use. The test after it is needed all the same, as
            // the panel may still be null.
            if (!w.panellistview)
                labelListeSeite(w);
            if (w.panellistview) {
                // Adding it to this layout also makes the list panel a child of this page, taking
                // it from wherever it was before.
                panellistviewuntergrund->layout()->addWidget(w.panellistview);
                w.panellistview->show();
                // The list is filled on entry, not only after a category is chosen.
                if (auto *liste = qobject_cast<TLabelListeSeite *>(w.panellistview))
                    liste->UpdateListView(false);
            }
            w.setVisibleP(this, true);
            update();
        }
    } catch (...) {
        // The same clean-up as on the normal way out, done before the exception goes on. Without
        // it the main window would stay locked under a wait cursor.
        if (gesperrt)
            oScreenSS().UnlockHauptwin(name);
        QApplication::restoreOverrideCursor();
        throw;
    }
    if (gesperrt)
        oScreenSS().UnlockHauptwin(name);
    QApplication::restoreOverrideCursor();
    trace(QStringLiteral("THauptWin.imgdruckenlogoClick out"));
}

// ---------------------------------------------------------------- the QSO box

void TDruckSeite::AnpassungDatenauswahl()
{
    // Reads the QSOs of the current label again and brings the whole box in line with them:
    // heading colour, file name, grid, count and sort names. It also sets w.qsoliste and
    // w.AnzahlQSO, on which the settings layout and the print job depend.
    TdbProject *label = oProjecte ? oProjecte->getAktLabel() : nullptr;
    // Remembered so that UpdateHauptwin can tell whether the box still belongs to the current
    // label.
    m_auswahlLabel = auswahlSchluessel(label);
    qsogrid->hide();
    uint32_t farbe = 0x00FFFFFF;
    const enumDruckLabelArt art = druckLabelArt(label);
    // The later test wins, which gives the same precedence as druckLabelArt: a label with both
    // sheet and card gets the card colour, and a mail label the mail colour. White stays if none
    // applies or there are no setups.
    if (oSetups) {
        if (label && !label->_Etikette().isEmpty())
            farbe = oSetups->colorListViewEtiketten_gc;
        if (label && !label->_Karte().isEmpty())
            farbe = oSetups->colorListviewKarten_gc;
        if (art == enumDruckLabelArt::EMail)
            farbe = oSetups->colorListViewEmail_gc;
    }
    setzeFarbe(panelauszudruckenueberschrift, QPalette::Window, farbe);
    setzeFarbe(panelauszudruckenueberschrift, QPalette::WindowText,
               ToGrafik::GetColorSchwarzWeiss_gc(farbe));
    setzeFarbe(shapelabelueberschrift, QPalette::Window, farbe);
    lAktLogbuchvx4->setText(Sprachtext("Datendatei:") + QLatin1Char(' ') +
                            qdlists::labelDatenName(label));
    // a label whose own data file is gone has nothing to print, whatever its list still holds
    const QString weg = qdlists::eigDateiFehltText(label);
    m_dateiFehlt = !weg.isEmpty();
    lDateiFehlt->setText(weg);
    lDateiFehlt->setVisible(m_dateiFehlt);

    QStringList liste, zeilen, sortNamen;
    int32_t sortIndex = eSortierung->currentIndex();
    // With the data file gone the lists stay empty, and the code below then shows the empty state:
    // no rows, a count of 0 and the message that nothing is selected.
    if (!m_dateiFehlt)
        w.dienste().GetDatenauswahl(label, liste, zeilen, sortNamen, sortIndex,
                                    csortierungesc->isChecked());

    panelNichtsausgewaehlt->setVisible(liste.isEmpty());
    w.qsoliste = liste;
    w.AnzahlQSO = int32_t(liste.size());
    lSortierung_->setEnabled(true);
    eSortierung->setEnabled(true);
    const ToSetupLayout *l = oSetups ? oSetups->getLayout() : nullptr;
    if (l && l->FontSize > 0) {
        QFont f = qsogrid->font();
        f.setPointSize(l->FontSize);
        qsogrid->setFont(f);
    }
    // Row height follows the font just set: a font 16 pixels high gives rows of 22. The font
    // therefore has to be set first.
    qsogrid->verticalHeader()->setDefaultSectionSize(qsogrid->fontMetrics().height() + 6);
    fuelleDruckGrid(qsogrid, zeilen, s(20));
    if (zeilen.isEmpty()) {
        lSortierung_->setEnabled(false);
        eSortierung->setEnabled(false);
        eHintereinander->setChecked(true);
    } else {
        eHintereinander->setChecked(false);
    }
    if (qsogrid->rowCount() > 1)
        qsogrid->setCurrentCell(1, 1);
    lanzqsovx4->setText(Sprachtext("Auszudruckende Datensätze:") + QLatin1Char(' ') +
                        QString::number(liste.size()));
    {
        // Without the blocker, clearing and refilling would run eSortierungChange, which calls
        // UpdateHauptwin(true) and so comes back into this method while the box is half filled.
        const QSignalBlocker sperre(eSortierung);
        eSortierung->clear();
        eSortierung->addItems(sortNamen);
        // An index past the end of the new names selects nothing: index 3 with two names gives -1,
        // as does index 0 with an empty list.
        eSortierung->setCurrentIndex(sortIndex < int32_t(sortNamen.size()) ? sortIndex : -1);
    }
    qsogrid->show();
    PanelDatensaetzeResize();
}

// ---------------------------------------------------------------- refresh

namespace {

// Without a current label the first one becomes current, if there is one.
void ersteLabelWennKeins(TdbProject *label)
{
    // Erste runs only for a label without a name and loads into this same object. If it finds
    // none, Clear empties the object; a null label is left alone.
    if (label && label->Name().isEmpty() && !label->Erste(1, eDBLimit1, QString()))
        label->Clear();
}

} // namespace

// Gives the print page, building and filling it at the first call. Later calls return the same
// page without refreshing it.
TDruckSeite *THauptWin::panelDruck()
{
    if (!m_panelDruck) {
        // The start does not need the page: it is built when it is first opened or asked.
        m_panelDruck = new TDruckSeite(*this, tabbilder);
        if (forminitok)
            oLayoutBasis().styleweg(m_panelDruck);
        m_panelDruck->UpdateHauptwin(true);
    }
    return m_panelDruck;
}

// Passes the refresh to the page if it has been built. Otherwise just the part the start page
// needs is done: make the first label current and report whether there is one. The page is not
// built for this.
void THauptWin::UpdateHauptwin(bool mitDatenauswahl)
{
    if (m_panelDruck) {
        m_panelDruck->UpdateHauptwin(mitDatenauswahl);
        return;
    }
    TdbProject *label = oProjecte ? oProjecte->getAktLabel() : nullptr;
    ersteLabelWennKeins(label);
    if (startseite)
        startseite->setMitLabel(label && m_dienste->HatAktLabel());
}

// Brings the page in line with the current label. The order matters: the label is settled first,
// then the QSO box, whose result m_dateiFehlt decides about the buttons, and the layout comes last
// because it depends on the texts and the QSO list.
void TDruckSeite::UpdateHauptwin(bool mitDatenauswahl)
{
    trace(QStringLiteral("THauptWin.UpdateHauptwin in (mitDatenauswahl:") +
          jaNein(mitDatenauswahl) + QLatin1Char(')'));
    TdbProject *label = oProjecte ? oProjecte->getAktLabel() : nullptr;
    // Without a current label the first one becomes current before anything is shown, so the
    // page shows the label and the list that printing takes.
    ersteLabelWennKeins(label);
    lAktLabel->setText(label && !label->Name().isEmpty()
                           ? QStringLiteral("  ") + Sprachtext("aktuelles Label:") +
                                 QLatin1Char(' ') + label->Name() + QStringLiteral("  ")
                           : QString());
    lAktLabel->adjustSize();
    w.AnpassungLabelvorschau(true);
    // The QSO box always belongs to the label shown: another label brings its own.
    if (mitDatenauswahl || m_auswahlLabel != auswahlSchluessel(label))
        AnpassungDatenauswahl();
    const bool mitLabel = label && w.dienste().HatAktLabel();
    btnDruck->setEnabled(mitLabel && !m_dateiFehlt);
    btnemail->setEnabled(mitLabel && !m_dateiFehlt);
    labelimage->setEnabled(mitLabel);
    // Without a label nothing on the page has a label to work on.
    for (QWidget *c : std::initializer_list<QWidget *>{btnDruckV, btnEinrichtungvx4, btnhinzufuegen,
                                                       eSpalte, eZeile, eAnzahl, csortierungesc})
        c->setEnabled(mitLabel);
    // The loop above switched this button on by the label alone; preview also needs the label's
    // data file, as printing and mailing do.
    btnDruckV->setEnabled(mitLabel && !m_dateiFehlt);
    // The preview is drawn only for a label: the last one's picture goes.
    if (!mitLabel)
        labelimage->clear();
    if (w.startseite)
        w.startseite->setMitLabel(mitLabel);

    // Empty if there is no label or it names no printer; zeigeDruckername then looks for another
    // one.
    m_labelDrucker = mitLabel ? label->drucker() : QString();
    // Asking the printer system can take long (no print server): only for the shown page.
    m_druckerOffen = true;
    if (isVisible())
        zeigeDruckername();

    // Mail and print exclude each other: a mail label shows the send button in place of the print
    // button.
    const bool email = druckLabelArt(label) == enumDruckLabelArt::EMail;
    btnemail->setVisible(email);
    btnDruck->setVisible(!email);
    // Called directly although panelDruckResize calls it as well, because that method returns
    // early while the page is hidden.
    AnpassungDruckangaben();
    panelDruckResize();
    trace(QStringLiteral("THauptWin.UpdateHauptwin out"));
}

// Shows the first printer name it finds: the label's own, then the current printer, then the text
// for the PDF file. Clearing the flag first marks the question as answered, so the next showEvent
// does not ask the printer system again.
void TDruckSeite::zeigeDruckername()
{
    m_druckerOffen = false;
    QString drucker = m_labelDrucker;
    if (drucker.isEmpty())
        drucker = qdprint::oPrintSS().getAktPrinterName();
    // Without any printer "Drucken" writes a PDF file.
    if (drucker.isEmpty())
        drucker = Sprachtext("in PDF-Datei drucken");
    lDruckername_->setText(Sprachtext("Drucker:") + QLatin1Char(' ') + drucker);
    lDruckername_->adjustSize();
}

// Catches up on the printer name that UpdateHauptwin left open while the page was hidden. The
// settings are laid out again because the new name changes the width of its label.
void TDruckSeite::showEvent(QShowEvent *e)
{
    TqvPaintPanel::showEvent(e);
    if (!m_druckerOffen)
        return;
    zeigeDruckername();
    AnpassungDruckangaben();
}

// ---------------------------------------------------------------- layout

void TDruckSeite::AnpassungDruckangaben()
{
    // Shows the settings lines that suit the kind of label and stacks them from the top, closing
    // the gaps of hidden ones, then fits the box around them. The start position is for label
    // sheets, and the copies for sheets without selected QSOs.
    TdbProject *label = oProjecte ? oProjecte->getAktLabel() : nullptr;
    const enumDruckLabelArt art = druckLabelArt(label);
    const bool drucker = art != enumDruckLabelArt::EMail;
    const bool spalteZeile = art == enumDruckLabelArt::Etikett;
    const bool kopien = spalteZeile && w.qsoliste.isEmpty();
    lDruckername_->setVisible(drucker);
    for (QWidget *c :
         {static_cast<QWidget *>(labelspaltezeile), static_cast<QWidget *>(labelspaltezeile2),
          static_cast<QWidget *>(eSpalte), static_cast<QWidget *>(eZeile)})
        c->setVisible(spalteZeile);
    for (QWidget *c : {static_cast<QWidget *>(lanzausdrucke), static_cast<QWidget *>(eAnzahl),
                       static_cast<QWidget *>(eHintereinander)})
        c->setVisible(kopien);

    // The distance from one line to the next: a sort box 24 pixels high gives 36.
    const int b = int(std::lround(1.5 * eSortierung->height()));
    // Counts the hidden ones of four lines: start position, copies, order and printer. A card
    // hides two and leaves height for two, a mail label hides three, and a sheet without QSOs
    // hides none. The order line is shown in each case.
    const int versteckt = int(!drucker) + int(!spalteZeile) + int(!kopien);

    // The inner panel's width follows the box; every control stays inside it.
    const int rand = GroupBox1->x() + s(8);
    const int breite = std::max(0, PanelDruckAngaben->width() - 2 * rand - s(5));
    // Labels left, edits in one column after the widest label. A line that does not fit
    // beside its label moves left to end at the edge, or under its label when it would
    // cover it; the panel then grows by that line. A hidden page has no width to go by.
    const bool gemessen = panelDruckrechts->isVisible();
    const int links = s(6);
    int editLinks = 0;
    for (QLabel *l : {labelspaltezeile, lanzausdrucke, lSortierung_})
        editLinks = std::max(editLinks, l->sizeHint().width());
    editLinks += links + s(10);
    int y = 1;
    int zusatz = 0;
    // Places a label and returns the x of its edits; it may also move y on, so callers must use y
    // after the call. With breite 300, editLinks 150 and a label ending at 140: 155 pixels of
    // edits start at 145 and end at the edge, while 180 pixels would still stick out from 140 and
    // go one line down.
    auto zeile = [&](QLabel *label, int noetig) {
        int x = editLinks;
        if (x + noetig > breite)
            x = std::max(links + label->width() + s(4), breite - noetig);
        label->move(links, y + 2);
        if (gemessen && x + noetig > breite) {
            y += b;
            zusatz += b;
            x = links + s(10);
        }
        return x;
    };
    if (spalteZeile) {
        const int noetig = eSpalte->width() + s(8) + labelspaltezeile2->width() + eZeile->width();
        const int x = zeile(labelspaltezeile, noetig);
        eSpalte->move(x, y);
        labelspaltezeile2->move(eSpalte->x() + eSpalte->width() + s(4), y + 2);
        eZeile->move(labelspaltezeile2->x() + labelspaltezeile2->width() + s(4), y);
        y += b;
    }
    if (kopien) {
        const int noetig = eAnzahl->width() + s(8) + eHintereinander->width();
        const int x = zeile(lanzausdrucke, noetig);
        eAnzahl->move(x, y);
        eHintereinander->move(eAnzahl->x() + eAnzahl->width() + s(8), y + 2);
        y += b;
    }
    // The order: moved left to end at the edge, never over its label, cut to the panel.
    const int sortBreite = std::max(eSortierung->sizeHint().width(), s(160));
    // Unlike the lines above, this one never wraps but gets narrower. With a wanted width of 180,
    // a label ending at 90 and breite 300 it starts at 120 in full width; with breite 200 it
    // starts at 90 and is cut to 110, but not below s(40).
    int sortLinks = editLinks;
    if (sortLinks + sortBreite > breite)
        sortLinks = breite - sortBreite;
    const int nachLabel = links + lSortierung_->width() + s(4);
    if (sortLinks < nachLabel)
        sortLinks = nachLabel;
    eSortierung->setGeometry(sortLinks, y,
                             std::max(s(40), std::min(sortBreite, breite - sortLinks)),
                             eSortierung->height());
    lSortierung_->move(links, y + 2);
    // Lines up with the edit column, moves left if it would pass the right edge, and stops at the
    // left margin.
    csortierungesc->move(std::max(links, std::min(editLinks, breite - csortierungesc->width())),
                         y + eSortierung->height());
    lDruckername_->move(links, csortierungesc->y() + b);
    // A long printer name is cut at the panel's edge, since the panel's width is given from
    // outside and does not follow its contents.
    lDruckername_->resize(std::min(lDruckername_->sizeHint().width(), std::max(0, breite - links)),
                          lDruckername_->height());

    // The box around it.
    const int innenHoehe = (4 - versteckt) * b + csortierungesc->height() + zusatz;
    paneldruckangabeninnen->setGeometry(s(8), s(22), breite, innenHoehe);
    const int boxHoehe = innenHoehe + s(35);
    if (PanelDruckAngaben->height() != boxHoehe)
        PanelDruckAngaben->resize(PanelDruckAngaben->width(), boxHoehe);
    GroupBox1->setGeometry(0, 0, PanelDruckAngaben->width(), boxHoehe);
}

// Places the boxes of the page from its current size. The bar comes first because the QSO box ends
// above it, then the settings box, because the preview gets the height left over it.
void TDruckSeite::panelDruckResize()
{
    if (!w.isVisibleP(this) && isHidden())
        return;
    const int W = panelDruckrechts->width();
    const int H = panelDruckrechts->height();
    // The title band keeps the height it was built with.
    PanelDruckOben->setGeometry(0, 0, W, PanelDruckOben->height());

    const int oben = int(std::lround(0.17 * H));
    // Takes off three margins of s(30): left, between the boxes and right. If s keeps the values
    // as they are, a width of 1090 gives two boxes of 500, from 30 to 530 and from 560 to 1060.
    const int boxBreite = std::max(0, (W - s(90)) / 2);
    const int qsoLinks = s(30);

    // The button bar at 79 % of the height, or at the bottom when it does not fit.
    const int leisteHoehe = std::max(panelDruckSchalter->sizeHint().height(), s(44));
    // A height of 1000 puts the bar at 790. At 200 a bar of 44 would end at 202, so it moves up to
    // 156. Colour scheme 5 has it at the bottom at any height.
    int leisteOben = int(std::lround(0.79 * H));
    if (leisteOben + leisteHoehe > H || oLayoutBasis().Farbschema() == 5)
        leisteOben = H - leisteHoehe;
    paneldruckschalterUntergrund->setGeometry(0, leisteOben, W, H - leisteOben);

    // The QSO box reaches down to its selection button.
    btnhinzufuegen->adjustSize();
    // Worked out upwards from the bar: with the bar at 790 and a button 34 high the button starts
    // at 744, and the QSO box ends 6 above that, at 738.
    const int knopfOben = leisteOben - s(12) - btnhinzufuegen->height();
    btnhinzufuegen->move(qsoLinks + boxBreite - btnhinzufuegen->width(), knopfOben);
    PanelDatensaetze->setGeometry(qsoLinks, oben, boxBreite, std::max(0, knopfOben - s(6) - oben));

    // The settings box under the preview, 23 % of the height above the bottom.
    const int vorschauLinks = qsoLinks + boxBreite + s(30);
    // Run before placing the box, because its height depends on which lines the label shows, and
    // the top edge below is found by subtracting that height.
    AnpassungDruckangaben();
    const int angabenHoehe = PanelDruckAngaben->height();
    const int rahmenLinks = vorschauLinks + labelrahmen->x();
    const bool passt = eSortierung->width() + s(40) <= labelrahmen->width();
    const int angabenLinks = passt ? rahmenLinks : qsoLinks + boxBreite + s(30);
    int unten = H - int(std::lround(0.23 * H));
    const int gridUnten = PanelDatensaetze->y() + qsogrid->y() + qsogrid->height();
    // The settings box does not end higher than the grid on the left, so on a low page it goes
    // below the 23 % mark.
    unten = std::max(unten, gridUnten);
    const int angabenOben = unten - angabenHoehe;
    PanelDruckAngaben->setGeometry(angabenLinks, angabenOben,
                                   std::max(0, vorschauLinks + boxBreite - angabenLinks),
                                   angabenHoehe);
    // Run a second time because the box may have a new width now, at which lines wrap differently.
    // It corrects the height and leaves the top edge where it is.
    AnpassungDruckangaben();

    // The preview box: 9/14 as high as wide, ending 30 above the settings box.
    const int kopf = std::max(lAktLabel->height(), s(24));
    // A box 500 wide asks for 321. Less is taken if the settings box starts too soon below, but at
    // least the height of the heading remains.
    int vorschauHoehe = int(std::lround(boxBreite * 9.0 / 14.0));
    vorschauHoehe = std::max(kopf, std::min(vorschauHoehe, angabenOben - s(30) - oben));
    panelLabelvorschau->setGeometry(vorschauLinks, oben, boxBreite, vorschauHoehe);
    labelueberschrift->setGeometry(0, 0, boxBreite, kopf);
    int bildOben = kopf + s(6);
    const int bildHoehe = std::max(0, vorschauHoehe - bildOben - 1);
    labelimagerect = QRect(1, bildOben, std::max(0, boxBreite - 2), bildHoehe);
    const int luft = angabenOben - (oben + vorschauHoehe);
    // With plenty of room left above the settings box, the picture moves down by s(30) and the
    // panel grows by the same amount, so the picture keeps its size.
    if (luft > s(40)) {
        bildOben += s(30);
        labelimagerect.translate(0, s(30));
        panelLabelvorschau->resize(boxBreite, vorschauHoehe + s(30));
    }
    LabelUntergrund->setGeometry(labelimagerect);
    // The frame runs one pixel outside the picture on each side, which is why the picture starts
    // at x 1 and is 2 narrower than the box.
    labelrahmen->setGeometry(labelimagerect.adjusted(-1, -1, 1, 1));
    // Kept so that a pass which leaves the size as it was does not have the preview drawn again.
    const QSize bildAlt = labelimage->size();
    labelimage->setGeometry(labelimagerect);
    // The design follows the box's size.
    if (labelimage->size() != bildAlt)
        w.AnpassungLabelvorschau(false);
    // Called directly, since moving a widget sends no resize: the line under the heading belongs
    // to the page and would stay behind if the preview panel merely moved.
    labelueberschriftResize();
    PanelDatensaetzeResize();
}

void TDruckSeite::PanelDatensaetzeResize()
{
    // The message is in no layout; it is centred over the grid by hand, so this has to run again
    // whenever the grid changes size.
    panelNichtsausgewaehlt->adjustSize();
    const QRect g = qsogrid->geometry();
    panelNichtsausgewaehlt->move(g.center().x() - panelNichtsausgewaehlt->width() / 2,
                                 g.center().y() - panelNichtsausgewaehlt->height() / 2);
    panelNichtsausgewaehlt->raise();
}

void TDruckSeite::labelueberschriftResize()
{
    // Without a current label the heading shows no name box.
    lAktLabel->setVisible(!lAktLabel->text().isEmpty());
    lAktLabel->move(s(8), std::max(0, (labelueberschrift->height() - lAktLabel->height()) / 2));
    // The lower edge of the heading in the page's coordinates, because the line is a child of the
    // page. The line takes the settings box's width, so that one must be set before.
    const QPoint p =
        labelueberschrift->mapTo(panelDruckrechts, QPoint(0, labelueberschrift->height()));
    shapelabelueberschrift->setGeometry(p.x(), p.y(), PanelDruckAngaben->width(), 1);
    shapelabelueberschrift->raise();
}

// ---------------------------------------------------------------- copies and order

void TDruckSeite::eAnzahlChange()
{
    eHintereinander->setEnabled(eAnzahl->value() > 1);
}

void TDruckSeite::eSortierungChange()
{
    // The service gets the order counted from 1, the box counts from 0: the third entry, index 2,
    // goes as 3, and no choice, index -1, as 0. The full refresh afterwards reads the QSOs in the
    // new order.
    w.dienste().AendereSortierung(oProjecte ? oProjecte->getAktLabel() : nullptr,
                                  eSortierung->currentIndex() + 1);
    UpdateHauptwin(true);
}

// ---------------------------------------------------------------- print, mail, preview

template <class F> void TDruckSeite::imRahmen(const QString &was, F lauf)
{
    // Runs lauf between leaving and re-entering the main form. Exceptions end here, so InHauptform
    // follows a failed run as well, and the error message appears only after it.
    w.AusHauptform();
    QString fehler;
    try {
        lauf();
    } catch (const std::exception &e) {
        // a database cause in its German words, the engine's text to the protocol
        fehler = qddata::dbNutzerText(QString::fromLocal8Bit(e.what()));
        // An empty text means success further down, so an exception without a message needs words
        // of its own to be reported.
        if (fehler.isEmpty())
            fehler = Sprachtext("unbekannter Fehler");
    } catch (...) {
        fehler = Sprachtext("unbekannter Fehler");
    }
    w.InHauptform();
    // A failed run must not look like a finished one.
    if (!fehler.isEmpty())
        oMessages().qvFehler(Sprachtext("„%1“ wurde wegen eines Fehlers abgebrochen:").arg(was) +
                             QLatin1Char('\n') + fehler);
}

void TDruckSeite::btnDruckVClick(QObject *Sender)
{
    // One handler for three buttons: a sender that is neither print nor mail means preview, both
    // for the name in messages and for the job below.
    const QString was = Sender == btnDruck   ? Sprachtext("Drucken")
                        : Sender == btnemail ? Sprachtext("E-Mail senden")
                                             : Sprachtext("Druckvorschau");
    // the label's own data file may have gone meanwhile: the page shows it, and nothing runs
    const QString weg =
        qdlists::eigDateiFehltText(oProjecte ? oProjecte->getAktLabel() : nullptr);
    if (!weg.isEmpty()) {
        UpdateHauptwin(true);
        oMessages().qvAchtung(was, weg);
        return;
    }
    imRahmen(was, [&] {
        // The job goes unchanged to the run.
        TLabelDruckAuftrag a;
        a.dbLabel = oProjecte ? oProjecte->getAktLabel() : nullptr;
        // The job takes the index as the box counts it, from 0, unlike AendereSortierung, which
        // gets it from 1.
        a.SortIndex = eSortierung->currentIndex();
        a.Vorschau = Sender != btnDruck && Sender != btnemail;
        a.AnzahlQSO = int32_t(w.qsoliste.size());
        a.Startspalte = uint8_t(eSpalte->value());
        a.Startzeile = uint8_t(eZeile->value());
        a.MaxKopien = eAnzahl->value();
        a.Hintereinander = eHintereinander->isChecked();
        a.DruckDSVon = w.DruckDSVon;
        a.DruckDSBis = w.DruckDSBis;
        a.DruckAlle = w.DruckAlle;
        a.DruckKopien = w.DruckKopien;
        a.SortierungUmgedreht = csortierungesc->isChecked();
        // Each table the run opens fails alike on a failing disk (a print list that is not
        // there yet cannot be made): one message says it. A run that failed told its cause:
        // the page read again on the same disk adds no second message; what the tables said
        // goes to the protocol.
        qddata::DbMeldungenHalten halten;
        // Without a current label no run starts and the result counts as good. The box is read
        // again afterwards in either case, while messages are still held back.
        const bool ok = !a.dbLabel || qdprint::LabelDruckLaufAusfuehren(a);
        AnpassungDatenauswahl();
        if (ok) {
            halten.ersteWeitergeben();
        } else {
            // The first held message is fetched before verwerfen drops them, and goes to the
            // protocol instead of to the user.
            if (const QString t = halten.erste(); !t.isEmpty())
                oProtSS().Protokoll(QStringLiteral("Druckseite: ") + t);
            halten.verwerfen();
        }
    });
}

void TDruckSeite::btnEinrichtungvx4Click()
{
    imRahmen(Sprachtext("Optionen"), [&] {
        w.dienste().Druckeinrichtung(w, oProjecte ? oProjecte->getAktLabel() : nullptr,
                                     w.DruckDSVon, w.DruckDSBis, w.DruckAlle);
    });
    // Outside the frame, so the page is refreshed after a failed call too. With false the QSO box
    // is read again only if the current label has become another one.
    UpdateHauptwin(false);
}

void TDruckSeite::btnDruckEndevx4Click()
{
    w.hideall(true);
}

void TDruckSeite::btnhilfevx4Click()
{
    w.dienste().Hilfe(w, kHilfeKontext);
}

// ---------------------------------------------------------------- QSO selection

bool TDruckSeite::SchliesseAuswahl()
{
    // Closes the selection form and tells whether there was one. The pointer is cleared first, so
    // a call that comes back here during the closing finds nothing to close, and the next click on
    // the selection button builds a new form.
    if (!fauswahlqso)
        return false;
    QWidget *form = fauswahlqso;
    fauswahlqso = nullptr;
    // Its tables close now; the widget goes once the event that led here is done.
    if (auto *a = qobject_cast<Tauswahlqso *>(form))
        a->PreFormDestroy();
    form->hide();
    form->deleteLater();
    return true;
}

void TDruckSeite::btnhinzufuegenClick()
{
    // Puts the selection form in the page's place. A form that still exists is shown again as it
    // is; the questions about the logbook come only before a new one is built.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString name = QStringLiteral("THauptWin.btnhinzufuegenClick");
    const bool gesperrt = oScreenSS().LockHauptWin(name);
    // Each way out of this method has to run this once, or the lock and the wait cursor remain.
    // Exits after the page was hidden also call seiteZurueck first, so that the page is visible
    // again.
    auto ende = [&] {
        if (gesperrt)
            oScreenSS().UnlockHauptwin(name);
        QApplication::restoreOverrideCursor();
    };
    auto seiteZurueck = [this] { w.setVisibleP(this, true); };
    try {
        if (!w.hideall(false)) {
            ende();
            return;
        }
        w.hideStartbildschirm();
        w.setVisibleP(this, false, w.tabbilder);
        w.panelhauptlinks_->hide();
        if (QSplitterHandle *h = w.SplitterhauptLinks->handle(1))
            h->hide();
        TdbProject *label = oProjecte ? oProjecte->getAktLabel() : nullptr;
        // The conditions below run from left to right: the question comes only for a logbook that
        // is read in, and the reading only after a yes. A no carries on with the data as it is; a
        // failed reading goes back to the page.
        if (!fauswahlqso) {
            // After a failed read, whose message the import showed, nothing further runs.
            if (label && !logbuchOhneEinlesen(label->DateiTyp()) &&
                oMessages().qvJaNeinFrage(Sprachtext("Drucken"), QString(),
                                          Sprachtext("Logbuchdaten aktualisieren?"), true) &&
                !w.dienste().EinlesenLogbuch(w, label)) {
                seiteZurueck();
                ende();
                return;
            }
            const QString ordner =
                oSetups ? oSetups->getExtern()->Programme.OvadexPfadProg : QString();
            // Trimmed and in capitals, so spaces around the name and its spelling in small letters
            // do not matter in the comparison.
            const QString prog = label ? label->LogbuchProgramm().trimmed().toUpper() : QString();
            const enumTreiberTyp gen = ToProjecte::TestVXTreiber();
            // Two cases of a logbook program that does not match the driver in use. Under
            // eTreiberSQLite it is either of two names, and a program folder must be set; under
            // eTreiberIsam it is the third name, with or without a folder.
            const bool fragen =
                (!ordner.isEmpty() && gen == eTreiberSQLite &&
                 (prog == QLatin1String("OVADEX4") || prog == QLatin1String("OVADEX5"))) ||
                (gen == eTreiberIsam && prog == QLatin1String("OVADEX6"));
            // Both a no and an assignment that did not succeed lead back to the page; the form is
            // built only after a yes with a successful assignment.
            if (fragen &&
                (!oMessages().qvJaNeinFrage(
                     Sprachtext("Drucken"), QString(),
                     Sprachtext("Logbuchdatei neu zuordnen?") + QLatin1Char('\n') +
                         Sprachtext(
                             "Das in den Programmeinstellungen angegebene Logbuchprogramm stimmt "
                             "nicht mit der Logbuchdatei überein.") +
                         QLatin1Char('\n') +
                         Sprachtext("Möchten Sie dem Label eine andere Logbuchdatei zuordnen?"),
                     true) ||
                 !w.dienste().LogbuchZuordnung(w, label))) {
                seiteZurueck();
                ende();
                return;
            }
            QWidget *form = w.dienste().ErstelleQSOAuswahl(w, label);
            if (!form) {
                seiteZurueck();
                ende();
                return;
            }
            // Stored only once the form really exists, so after a failed attempt the next click
            // starts again from the questions.
            fauswahlqso = form;
        }
        w.setVisibleP(fauswahlqso, true);
        fauswahlqso->show();
    } catch (...) {
        ende();
        throw;
    }
    ende();
}
