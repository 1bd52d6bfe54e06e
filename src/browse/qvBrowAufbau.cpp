// Building the panel: its header, footer, choice controls and engines, and their wiring.
#include "browse/qvBrow.h"

#include "base/oMessages.h"
#include "base/oStrings.h"
#include "ui/qvForm.h"
#include "browse/BrowseIntern.h"
#include "browse/qvBrowIntern.h"
#include "browse/KBrowserDb.h"
#include "browse/qvBrowSelect.h"
#include "browse/qvBrowStringGrid.h"
#include "data/oSetups.h"
#include "data/dbbase.h"
#include "base/ProgrammFkt.h"
#include "ui/Grafik.h"
#include "ui/LayoutBasis.h"
#include "ui/qvBitBtn.h"
#include "ui/qvEdit.h"
#include "ui/qvKleinControls.h"
#include "ui/qvMenu.h"
#include "ui/ScreenSS.h"
#include "ui/Layout.h"
#include "ui/Winskal.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDropEvent>
#include <QFontDatabase>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmapCache>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QTableWidget>
#include <QToolButton>
#include <QWheelEvent>
#include <cmath>

using namespace qdbrowseintern;
using namespace qdbrowintern;

// The order of these steps matters. baueEngines comes first because baueGrid calls InitBrow on
// what it made. baueFussWahl creates the FooterPanel that the next two steps use as parent, and
// baueFussKnoepfe needs the height of comboboxSortList and the Closebutton from baueKopf.
// ausrichten runs last, once every widget it may place exists.
void TqvBrow::baueAuf()
{
    trace(QStringLiteral("TqvBrow.create in ") + objectName());
    baueEngines();
    trace(QStringLiteral("TqvBrow.create 1"));
    setBevel(Bevel::None);
    baueKopf();
    baueFussWahl();
    baueFussSuche();
    baueFussKnoepfe();
    baueGrid();
    trace(QStringLiteral("TqvBrow.create out ") + objectName());
    ausrichten();
}

void TqvBrow::baueEngines()
{
    // PBrowser is empty from here on, so the DB grid engine hands its grid a null pointer at each
    // sync until an object is put in.
    PBrowser.reset();
    FScale = 1;
    BrowTreiberTyp = eTreiberSQLite;

    // Each engine below is optional: without a factory its pointer stays null, which is why
    // baueGrid, verbindeBedienung and the scroll buttons test the pointers before use.
    Browinternselect = std::make_unique<TqvBrowSelect>(*this);
    if (StringGridFabrik())
        BrowStringGridCtrl = StringGridFabrik()(*this);
    if (DBGridFabrik())
        BrowDBGridCtrl = DBGridFabrik()(*this);
    if (DBListeFabrik())
        BrowDBListeCtrl = DBListeFabrik()(*this);
    // Both pointers are non-null from now on, but the images they hold are null images without a
    // size until one is assigned.
    FBitmap = std::make_unique<QImage>();
    vbitmap = std::make_unique<QImage>();
}

void TqvBrow::baueKopf()
{
    // Widgets created with a Qt parent are deleted by that parent, so the raw pointers kept in the
    // members must not be deleted by hand.
    paneltrennerlinks = new TqvPanel(this);
    paneltrennerlinks->setObjectName(QStringLiteral("paneltrennerlinks"));
    paneltrennerlinks->setFarbe(Qt::red);
    paneltrennerlinks->hide();

    // Header.
    HeadPanel = new TqvMousePanel(this);
    HeadPanel->setObjectName(QStringLiteral("HeadPanel"));
    CaptionPanel = new TqvPaintPanel(HeadPanel);
    CaptionPanel->setObjectName(QStringLiteral("CaptionPanel"));
    // Only the height is set and the current width is kept. HeadPanel takes the same 15 pixels,
    // and the 14 pixel close button placed at y = 1 just fills them.
    CaptionPanel->resize(CaptionPanel->width(), 15);
    HeadPanel->resize(HeadPanel->width(), CaptionPanel->height());
    Closebutton = new QToolButton(CaptionPanel);
    Closebutton->setObjectName(QStringLiteral("Closebutton"));
    Closebutton->setGeometry(0, 1, 14, 14);
    Closebutton->setIcon(browBild(QStringLiteral("BTNCLOSE"), QSize(10, 10)));
    Closebutton->setToolTip(QStringLiteral("Schließen der Liste"));
    // The click is not connected here; baueFussKnoepfe wires this button together with
    // Closebutton2.
    Closebutton->hide();
}

namespace {

// The four layout selectors of the footer, in the order they are built; "%1" in a hint stands
// for the name of the first list layout.
struct SelektorZeile
{
    // bild and panelName are read as Latin-1 and must stay plain ASCII, while menue and hinweis
    // are read as UTF-8 and may hold umlauts.
    const char *bild, *menue, *hinweis, *panelName;
    // Pointers to members name the panel's fields without needing a panel, so the table can be
    // constexpr; baueFussWahl applies them with this->*.
    QToolButton *TqvBrow::*btn;
    QWidget *TqvBrow::*panel;
    TqvBrowShape *TqvBrow::*shape;
    QAction *TqvBrow::*eintrag;
};

// The menue text is also a key: baueSelektor compares it with fixed captions to find the layout
// name. A caption changed here alone would make its selector fall back to brLayoutListe1Name.
constexpr SelektorZeile kSelektoren[] = {
    {"brow_layout_icons", "Ansicht: Miniaturbilder", "Ansicht als Miniaturbilder", "pbrLayoutIcons",
     &TqvBrow::btnbrLayoutIcons, &TqvBrow::pbrLayoutIcons, &TqvBrow::shbrLayoutIcons,
     &TqvBrow::menbrLayoutIcons},
    {"brow_layout_kurz", "Ansicht: kurze Liste", "Ansicht als Liste mit verkürzter Darstellung",
     "pbrLayoutKurz", &TqvBrow::btnbrLayoutKurz, &TqvBrow::pbrLayoutKurz, &TqvBrow::shbrLayoutKurz,
     &TqvBrow::menbrLayoutKurz},
    {"brow_layout_tabelle", "Ansicht: Tabelle", "Ansicht als Tabelle mit änderbaren Spaltenbreiten",
     "pbrLayoutDetails", &TqvBrow::btnbrLayoutDetails, &TqvBrow::pbrLayoutDetails,
     &TqvBrow::shbrLayoutDetails, &TqvBrow::menbrLayoutDetails},
    {"brow_layout_balken", "Ansicht: Liste", "Ansicht als %1 mit automatischen Spaltenbreiten",
     "pbrLayoutListe", &TqvBrow::btnbrLayoutListe, &TqvBrow::pbrLayoutListe,
     &TqvBrow::shbrLayoutListe, &TqvBrow::menbrLayoutListe},
};

} // namespace

// Creates FooterPanel, so it must run before baueFussSuche and baueFussKnoepfe, which hang their
// controls on it.
void TqvBrow::baueFussWahl()
{
    FooterPanel = new TqvPaintPanel(this);
    FooterPanel->setObjectName(QStringLiteral("FooterPanel"));
    SortLabel = new QLabel(QStringLiteral("Sortierung:"), FooterPanel);
    SortLabel->setObjectName(QStringLiteral("SortLabel"));

    for (const SelektorZeile &z : kSelektoren) {
        // Only the last row contains "%1". The name is read once here for the tooltip, whereas the
        // selector's click handler reads brLayoutListe1Name again each time.
        const QString hinweis =
            QString::fromUtf8(z.hinweis).replace(QLatin1String("%1"), brLayoutListe1Name);
        // baueSelektor returns the button and fills the other three members through references, so
        // after this loop all four fields of the row are set.
        this->*z.btn = baueSelektor(QString::fromLatin1(z.bild), QString::fromUtf8(z.menue),
                                    hinweis, this->*z.panel, this->*z.shape, this->*z.eintrag);
    }
    // baueSelektor is not given the object name, so the panels are named here, once they exist.
    for (const SelektorZeile &z : kSelektoren)
        (this->*z.panel)->setObjectName(QString::fromLatin1(z.panelName));

    imgsucheneu = new QLabel(FooterPanel);
    imgsucheneu->setObjectName(QStringLiteral("imgsucheneu"));
    imgsucheneu->setFixedSize(20, 20);
    imgsucheneu->setAlignment(Qt::AlignCenter);
    imgsucheneu->setToolTip(QStringLiteral("Suche"));
    imgsucheneu->hide();

    // Fills the panel and button members passed by reference and derives their object names:
    // "nachoben" gives pimgnachoben and btnnachoben.
    auto baueHochRunter = [&](QWidget *&panel, QToolButton *&btn, const QString &name,
                              const QString &bild, const QString &hinweis, int befehl) {
        panel = new QWidget(FooterPanel);
        panel->setObjectName(QStringLiteral("pimg") + name);
        panel->hide();
        btn = flacherKnopf(panel, hinweis);
        btn->setObjectName(QStringLiteral("btn") + name);
        btn->setIcon(browBild(bild, QSize(12, 12)));
        // befehl is captured by value because the click arrives long after this helper and its
        // arguments are gone.
        connect(btn, &QToolButton::clicked, this, [this, befehl] { navigation(befehl); });
    };
    // Codes 6 and 7 follow on from 0 to 5, which the toolbar in baueFussKnoepfe uses; the popup
    // menu below sends the same two.
    baueHochRunter(pimgnachoben, btnnachoben, QStringLiteral("nachoben"),
                   QStringLiteral("zum_ersten"), QStringLiteral("zum ersten Datensatz"), 6);
    baueHochRunter(pimgnachunten, btnnachunten, QStringLiteral("nachunten"),
                   QStringLiteral("zum_letzten"), QStringLiteral("zum letzten Datensatz"), 7);

    // Its click is connected in verbindeBedienung, not here.
    btnbrowmax =
        flacherKnopf(FooterPanel, QStringLiteral("Liste maximieren und wieder normal darstellen"));
    btnbrowmax->setObjectName(QStringLiteral("btnbrowmax"));
    btnbrowmax->setCheckable(true); // group 1992, all up allowed
    btnbrowmax->setIcon(browBild(QStringLiteral("brow_max"), QSize(20, 20)));
    btnbrowmax->hide();

    menbrowweitere = new QMenu(this);
    menbrowweitere->setObjectName(QStringLiteral("menbrowweitere"));
    connect(menbrowweitere->addAction(QStringLiteral("zu erstem Datensatz springen")),
            &QAction::triggered, this, [this] { navigation(6); });
    connect(menbrowweitere->addAction(QStringLiteral("zu letztem Datensatz springen")),
            &QAction::triggered, this, [this] { navigation(7); });
    menbrowweitere->addSeparator();
    // The menu has its own order, different from kSelektoren. addAction does not take ownership:
    // the actions belong to the panel, and each shows up in the menu only after it has been made
    // visible.
    for (QAction *a : {menbrLayoutKurz, menbrLayoutDetails, menbrLayoutListe, menbrLayoutIcons})
        menbrowweitere->addAction(a);
    btnbrowweitere = flacherKnopf(FooterPanel, QStringLiteral("Ansichtseinstellungen"));
    btnbrowweitere->setObjectName(QStringLiteral("btnbrowweitere"));
    btnbrowweitere->setText(QStringLiteral("▼"));
    btnbrowweitere->setCursor(Qt::ArrowCursor);
    btnbrowweitere->hide();
    // popup returns at once and does not wait for a choice; the chosen action reports through its
    // own triggered signal.
    connect(btnbrowweitere, &QToolButton::clicked, this,
            [this] { menbrowweitere->popup(QCursor::pos()); });

    pimgnachlinksrechts = new QWidget(FooterPanel);
    pimgnachlinksrechts->setObjectName(QStringLiteral("pimgnachlinksrechts"));
    pimgnachlinksrechts->hide();
    btnnachrechts = flacherKnopf(pimgnachlinksrechts, QStringLiteral("rechts mehr anzeigen"));
    btnnachlinks = flacherKnopf(pimgnachlinksrechts, QStringLiteral("Inhalt links anzeigen"));
    btnnachrechts->setObjectName(QStringLiteral("btnnachrechts"));
    btnnachlinks->setObjectName(QStringLiteral("btnnachlinks"));
    // The buttons are hidden themselves, not just through their panel, so showing
    // pimgnachlinksrechts is not enough: each button has to be shown as well.
    for (QToolButton *b : {btnnachrechts, btnnachlinks}) {
        b->setFixedWidth(20);
        b->hide();
    }
    // Both characters lie in Unicode's private use area, where a glyph depends on the font. They
    // are used only if the font is present; otherwise the buttons get icons.
    if (qdui::SchriftVorhanden()(qdui::kSchriftAssets)) {
        QFont f(qdui::kSchriftAssets);
        f.setBold(true);
        btnnachrechts->setFont(f);
        btnnachlinks->setFont(f);
        btnnachrechts->setText(QString(QChar(0xE00F)));
        btnnachlinks->setText(QString(QChar(0xE00E)));
    } else {
        btnnachrechts->setIcon(browBild(QStringLiteral("BTNEINSR"), QSize(15, 15)));
        btnnachlinks->setIcon(browBild(QStringLiteral("BTNEINSH"), QSize(15, 15)));
    }
    connect(btnnachrechts, &QToolButton::clicked, this, [this] {
        // Tested at the time of the click, since the list engine is missing when no factory was
        // set.
        if (BrowDBListeCtrl)
            BrowDBListeCtrl->ScrollRechts();
    });
    connect(btnnachlinks, &QToolButton::clicked, this, [this] {
        if (BrowDBListeCtrl)
            BrowDBListeCtrl->ScrollLinks();
    });
}

void TqvBrow::baueFussSuche()
{
    // The height of this box sets the height of the whole footer, here and again in
    // baueFussKnoepfe.
    comboboxSortList = new QComboBox(FooterPanel);
    comboboxSortList->setObjectName(QStringLiteral("comboboxSortList"));
    comboboxSortList->setEditable(true);
    comboboxSortList->setEditText(QStringLiteral("Sortierung"));
    comboboxSortList->resize(80, comboboxSortList->sizeHint().height());
    comboBoxAnsicht = new QComboBox(FooterPanel);
    comboBoxAnsicht->setObjectName(QStringLiteral("comboBoxAnsicht"));
    comboBoxAnsicht->resize(80, comboBoxAnsicht->sizeHint().height());
    comboBoxAnsicht->hide();
    // activated fires only when the user picks an entry, so filling the box or setting its index
    // from code does not switch the layout. The signal ends in AnsichtChange through
    // verbindeBedienung.
    connect(comboBoxAnsicht, &QComboBox::activated, this,
            [this](int i) { emit ansichtGewaehlt(comboBoxAnsicht->itemText(i)); });
    // Four pixels more than the sort box: a box 22 pixels high gives a footer of 26.
    // baueFussKnoepfe resizes FooterPanel with the same sum, so the two must change together.
    footerpanelheight = comboboxSortList->height() + 4;
    footerpanelobrand = 0;

    ImageSchnellsuche_alt = new QLabel(FooterPanel);
    ImageSchnellsuche_alt->setObjectName(QStringLiteral("ImageSchnellsuche_alt"));
    ImageSchnellsuche_alt->setPixmap(
        browBild(QStringLiteral("SCHNELLSUCHE"), QSize(16, 16)).pixmap(16, 16));
    // Fits the label to the pixmap it has just been given, so this has to follow setPixmap.
    ImageSchnellsuche_alt->adjustSize();
    ImageSortierung_alt = new QLabel(FooterPanel);
    ImageSortierung_alt->setObjectName(QStringLiteral("ImageSortierung_alt"));
    ImageSortierung_alt->hide();

    eSuchFeld = new TqvEdit(FooterPanel);
    eSuchFeld->setObjectName(QStringLiteral("eSuchFeld"));
    eSuchFeld->resize(80, eSuchFeld->sizeHint().height());
    // Only colour scheme 5 replaces the field's colours: with themes on they come from
    // ColorSwitch_gc, otherwise the field is white text on black. In other schemes it keeps its
    // default palette.
    if (oLayoutBasis().Farbschema() == 5) {
        QPalette pal = eSuchFeld->palette();
        const bool stil = oLayoutBasis().UseThemes();
        pal.setColor(QPalette::Base,
                     stil ? alsFarbe(oLayoutBasis().ColorSwitch_gc(0, QStringLiteral("Panel"),
                                                                   QStringLiteral("Hintergrund")))
                          : QColor(Qt::black));
        pal.setColor(QPalette::Text,
                     stil ? alsFarbe(oLayoutBasis().ColorSwitch_gc(
                                0xFFFFFF, QStringLiteral("Panel"), QStringLiteral("Text")))
                          : QColor(Qt::white));
        // palette() gives a read-only view, so a copy was changed and has to be set back to take
        // effect.
        eSuchFeld->setPalette(pal);
    }

    shapesucheklein = new TqvBrowShape(FooterPanel);
    shapesucheklein->setObjectName(QStringLiteral("shapesucheklein"));
    shapesucheklein->Pen = Qt::gray;
    // Follows the grey pen set above, because scheme 5 replaces that pen too and rounds the
    // corners. Schemes 4 and the default only choose the fill, black or white, and keep the grey
    // pen.
    switch (oLayoutBasis().Farbschema()) {
    case 4:
        shapesucheklein->Brush = Qt::black;
        break;
    case 5:
        shapesucheklein->Brush = alsFarbe(oLayoutBasis().ColorSwitch_gc(
            0, QStringLiteral("Panel"), QStringLiteral("Hintergrund")));
        shapesucheklein->Abgerundet = true;
        shapesucheklein->Pen = alsFarbe(0xA6908E);
        break;
    default:
        shapesucheklein->Brush = Qt::white;
        break;
    }
    shapesucheklein->hide();

    // Starts hidden like the year box below; the handlers of both are connected in
    // verbindeBedienung.
    checkboxSuchfeldSQL = new QCheckBox(QStringLiteral("Zeile"), FooterPanel);
    checkboxSuchfeldSQL->setObjectName(QStringLiteral("checkboxSuchfeldSQL"));
    checkboxSuchfeldSQL->resize(50, checkboxSuchfeldSQL->sizeHint().height());
    checkboxSuchfeldSQL->setToolTip(
        QStringLiteral("Anzeige in der Liste bei Sucheingabe\nStandard: es werden nur die "
                       "Einträge angezeigt, die dem Suchfeld entsprechen\nZeile: der Balken "
                       "bewegt sich zu der nächsten gefundenen Zeile"));
    checkboxSuchfeldSQL->hide();

    comboboxSuchfeldJahr = new QComboBox(FooterPanel);
    comboboxSuchfeldJahr->setObjectName(QStringLiteral("comboboxSuchfeldJahr"));
    comboboxSuchfeldJahr->resize(90, comboboxSuchfeldJahr->sizeHint().height());
    comboboxSuchfeldJahr->setToolTip(QStringLiteral("Eingrenzung der QSOs in der Liste"));
    comboboxSuchfeldJahr->hide();
}

void TqvBrow::baueFussKnoepfe()
{
    ToolbarHR = new QToolBar(FooterPanel);
    ToolbarHR->setObjectName(QStringLiteral("ToolbarHR"));
    ToolbarHR->setIconSize(QSize(10, 10));
    ToolbarHR->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ToolbarHR->setMovable(false);
    ToolbarHR->setFloatable(false);
    // The position in this list is the command passed to navigation, and hinweise runs parallel to
    // it: index 3 is BTNEINSR, "nächster Datensatz" and navigation(3). Moving an entry changes
    // what the button does.
    static const char *const bilder[] = {"BTNENDH",  "BTNSEITEH", "BTNEINSH",
                                         "BTNEINSR", "BTNSEITER", "BTNENDR"};
    static const char *const hinweise[] = {"Dateianfang",       "vorige Seite",
                                           "voriger Datensatz", "nächster Datensatz",
                                           "nächste Seite",     "Dateiende"};
    // The bound must match the length of both arrays above.
    for (int i = 0; i < 6; ++i) {
        QAction *a = ToolbarHR->addAction(browBild(QString::fromLatin1(bilder[i]), QSize(10, 10)),
                                          QString());
        a->setToolTip(QString::fromUtf8(hinweise[i]));
        a->setObjectName(QString::fromLatin1(bilder[i]));
        // i is captured by value, so each action keeps its own command number after the loop has
        // moved on.
        connect(a, &QAction::triggered, this, [this, i] { navigation(i); });
    }
    ToolbarHR->adjustSize();
    // adjustSize supplies the width for the six buttons; only the height is then fixed at 19.
    ToolbarHR->resize(ToolbarHR->width(), 19);

    EditButton = new QToolButton(FooterPanel);
    EditButton->setObjectName(QStringLiteral("EditButton"));
    EditButton->setAutoRaise(true);
    EditButton->setCheckable(true); // group 1, all up allowed
    EditButton->setFixedSize(30, 20);
    EditButton->setIcon(browBild(QStringLiteral("BTNEDIT"), QSize(16, 16)));
    EditButton->setToolTip(QStringLiteral("direktes Editieren in der Liste"));
    // Reads the callback once, while building: a callback assigned later does not make the button
    // appear by itself.
    EditButton->setVisible(static_cast<bool>(OnBrowTextausZelle));
    connect(EditButton, &QToolButton::clicked, this, [this] { EditButtonClick(); });

    FooterPanel->resize(FooterPanel->width(), comboboxSortList->height() + 4);
    Closebutton2 = new QToolButton(FooterPanel);
    Closebutton2->setObjectName(QStringLiteral("Closebutton2"));
    Closebutton2->resize(60, 15);
    // The 56 by 11 icon leaves a margin of 2 pixels on each side of the 60 by 15 button.
    Closebutton2->setIcon(browBild(QStringLiteral("BTNCLOSE2"), QSize(56, 11)));
    Closebutton2->setIconSize(QSize(56, 11));
    Closebutton2->setToolTip(QStringLiteral("Schließen der Liste"));
    Closebutton2->hide();
    // Both close buttons share one handler, which passes on the button clicked so that the
    // receiver can tell them apart. The callback is tested at each click and may be set after
    // building.
    for (QToolButton *b : {Closebutton, Closebutton2})
        connect(b, &QToolButton::clicked, this, [this, b] {
            if (OnBrowCloseBtnKlick)
                OnBrowCloseBtnKlick(b);
        });
}

void TqvBrow::baueGrid()
{
    // GridUntergrund and brRowMenue have to exist before InitBrow runs below, because the DB grid
    // engine copies both pointers from the panel at that moment.
    GridUntergrund = new TqvPaintPanel(this);
    GridUntergrund->setObjectName(QStringLiteral("GridUntergrund"));
    DBListeHeaderPanel = new TqvPaintPanel(GridUntergrund);
    DBListeHeaderPanel->setObjectName(QStringLiteral("DBListeHeaderPanel"));
    DBListeHeaderPanel->hide();
    brRowMenue = new QMenu(this);
    brRowMenue->setObjectName(QStringLiteral("brRowMenue"));
    trace(QStringLiteral("TqvBrow.create 2"));

    // The cast gives all three entries the same type, without which the braced list would not
    // compile. Engines that were not created are skipped.
    for (BrowEngine *e : {static_cast<BrowEngine *>(BrowStringGridCtrl.get()), BrowDBGridCtrl.get(),
                          BrowDBListeCtrl.get()})
        if (e)
            e->InitBrow();
    // The same 63 as the upper end of the range given to both scroll bars below.
    if (BrowStringGridCtrl)
        BrowStringGridCtrl->lwVertScale = 63;

    // Created after InitBrow, so the DB grid engine gets this pointer with its next sync from the
    // panel.
    VertScrollBar = new QScrollBar(Qt::Vertical, GridUntergrund);
    VertScrollBar->setObjectName(QStringLiteral("VertScrollBar"));
    HorizScrollBar = new QScrollBar(Qt::Horizontal, GridUntergrund);
    HorizScrollBar->setObjectName(QStringLiteral("HorizScrollBar"));
    for (QScrollBar *s : {VertScrollBar, HorizScrollBar}) {
        // Without focus the bars cannot take the keyboard away from the grid when they are
        // clicked.
        s->setFocusPolicy(Qt::NoFocus);
        s->setSingleStep(1);
        s->setPageStep(1);
        s->setRange(0, 63);
    }
    // Qt emits actionTriggered after the slider position has moved but before value() follows, so
    // sliderPosition() is read to get the new place.
    connect(VertScrollBar, &QScrollBar::actionTriggered, this, [this](int action) {
        VertScrollBarScroll(scrollCode(action), VertScrollBar->sliderPosition());
    });
    // Letting go of the thumb is no slider action and needs its own signal. The vertical bar
    // reports only the end of the scroll here.
    connect(VertScrollBar, &QScrollBar::sliderReleased, this,
            [this] { VertScrollBarScroll(scEndScroll, VertScrollBar->sliderPosition()); });
    connect(HorizScrollBar, &QScrollBar::actionTriggered, this, [this](int action) {
        HorizScrollBarScroll(scrollCode(action), HorizScrollBar->sliderPosition());
    });
    // A thumb let go gives its position, then the end of the scroll.
    connect(HorizScrollBar, &QScrollBar::sliderReleased, this, [this] {
        HorizScrollBarScroll(scPosition, HorizScrollBar->sliderPosition());
        HorizScrollBarScroll(scEndScroll, HorizScrollBar->sliderPosition());
    });
}

// Builds one layout selector from a row of kSelektoren: a hidden panel in the footer holding a
// coloured shape and a button, plus a matching menu action. FooterPanel must already exist.
QToolButton *TqvBrow::baueSelektor(const QString &bild, const QString &menue,
                                   const QString &hinweis, QWidget *&panel, TqvBrowShape *&shape,
                                   QAction *&eintrag)
{
    panel = new QWidget(FooterPanel);
    panel->hide();
    shape = new TqvBrowShape(panel);
    // Pen and brush get the same colour, so the shape shows as a plain filled area without a
    // visible border.
    shape->Pen = shape->Brush = alsFarbe(qdui::layoutWerte().ColorQSO0);
    auto *btn = new QToolButton(panel);
    btn->setAutoRaise(true);
    btn->setIcon(browBild(bild, QSize(20, 20)));
    btn->setIconSize(QSize(20, 20));
    btn->setCursor(Qt::PointingHandCursor);
    btn->setToolTip(hinweis);
    eintrag = new QAction(menue, this);
    // Keeps the entry out of the popup menu until other code makes it visible.
    eintrag->setVisible(false);
    eintrag->setCheckable(true);
    // A selector names its layout by its menu caption.
    const QString ansicht =
        menue == QLatin1String("Ansicht: Miniaturbilder") ? QStringLiteral("Miniaturansicht")
        : menue == QLatin1String("Ansicht: kurze Liste")  ? QStringLiteral("Liste")
        : menue == QLatin1String("Ansicht: Tabelle")      ? QStringLiteral("Details")
                                                          : QString();
    // "Ansicht: Liste" matches none of the captions, so ansicht is empty and the name is taken
    // from brLayoutListe1Name at click time, which picks up a later change. "Ansicht: Tabelle"
    // sends the fixed "Details".
    auto waehle = [this, ansicht] {
        emit ansichtGewaehlt(ansicht.isEmpty() ? brLayoutListe1Name : ansicht);
    };
    // Button and menu entry emit the same signal, so both take the same path to AnsichtChange.
    connect(btn, &QToolButton::clicked, this, waehle);
    connect(eintrag, &QAction::triggered, this, waehle);
    return btn;
}

// Must run after baueAuf, as it uses the finished controls and the DBControl that InitBrow sets.
// baueAuf does not call it. It should run once per panel: a second call would double the
// connections and run each handler twice.
void TqvBrow::verbindeBedienung()
{
    // textChanged also fires when code changes the text, so clearing a filled field through the
    // grid's SuchfeldLeeren hook runs SuchfeldChange as well.
    connect(eSuchFeld, &QLineEdit::textChanged, this, [this] { SuchfeldChange(); });
    eSuchFeld->installEventFilter(this);
    connect(comboboxSortList, &QComboBox::activated, this,
            [this] { SortListChange(comboboxSortList); });
    comboboxSortList->installEventFilter(this);
    connect(comboboxSuchfeldJahr, &QComboBox::activated, this, [this] { cSuchfeldJahrOnChange(); });
    // clicked, unlike toggled, stays silent when code sets the check mark.
    connect(checkboxSuchfeldSQL, &QCheckBox::clicked, this, [this] { checkboxSuchfeldSQLClick(); });
    connect(btnbrowmax, &QToolButton::clicked, this, [this] { btnbrowmaxClick(); });
    // The selectors, their menu entries and comboBoxAnsicht only emit ansichtGewaehlt; this is
    // where the signal turns into a layout change.
    connect(this, &TqvBrow::ansichtGewaehlt, this, [this](const QString &c) { AnsichtChange(c); });
    for (BrowEngine *e : {static_cast<BrowEngine *>(BrowStringGridCtrl.get()), BrowDBGridCtrl.get(),
                          BrowDBListeCtrl.get()}) {
        if (!e || !e->DBControl)
            continue;
        // Qt asks the filter installed last first, so this panel sees the DB grid's events before
        // the TastenFilter that InitBrow installed.
        e->DBControl->installEventFilter(this);
        // In a scroll area the mouse events go to the viewport, not to the widget itself, so a
        // filter on the control alone would miss them.
        if (auto *sa = qobject_cast<QAbstractScrollArea *>(e->DBControl))
            sa->viewport()->installEventFilter(this);
    }
}
