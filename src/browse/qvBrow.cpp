#include "browse/qvBrow.h"

#include "base/oMessages.h"
#include "base/oStrings.h"
#include "ui/qvForm.h"
#include "browse/BrowseIntern.h"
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

namespace {

constexpr int kScrollDebounceMs = 100;
constexpr int kSchnellsucheZeichen = 50; // characters of a repositioning key
// Row heights of the string grid in 96-dpi units.
constexpr int kMiniaturZeile = 114;
constexpr int kKopfZeileTabelle = 25;
constexpr int kKopfZeileKachel = 24;

QColor alsFarbe(uint32_t c)
{
    return ToGrafik::ZuQColor(c);
}

// Small pictures of the panel's buttons, drawn in place of the program's bitmaps.
QPixmap zeichneBrowBild(const QString &name, QSize g)
{
    QPixmap pm(g);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor dunkel(0x33, 0x4E, 0x7A);
    p.setPen(QPen(dunkel, 1.4));
    p.setBrush(dunkel);
    const qreal W = g.width(), H = g.height();
    auto dreieck = [&](qreal x, bool nachLinks) {
        QPolygonF d;
        if (nachLinks)
            d << QPointF(x + W * 0.3, H * 0.2) << QPointF(x, H * 0.5)
              << QPointF(x + W * 0.3, H * 0.8);
        else
            d << QPointF(x, H * 0.2) << QPointF(x + W * 0.3, H * 0.5) << QPointF(x, H * 0.8);
        p.drawPolygon(d);
    };
    auto hoch = [&](bool nachOben) {
        QPolygonF d;
        if (nachOben)
            d << QPointF(W * 0.2, H * 0.7) << QPointF(W * 0.5, H * 0.3)
              << QPointF(W * 0.8, H * 0.7);
        else
            d << QPointF(W * 0.2, H * 0.3) << QPointF(W * 0.5, H * 0.7)
              << QPointF(W * 0.8, H * 0.3);
        p.drawPolygon(d);
    };
    if (name == QLatin1String("BTNENDH")) {
        p.drawLine(QPointF(W * 0.15, H * 0.2), QPointF(W * 0.15, H * 0.8));
        dreieck(W * 0.2, true);
        dreieck(W * 0.5, true);
    } else if (name == QLatin1String("BTNSEITEH")) {
        dreieck(W * 0.15, true);
        dreieck(W * 0.45, true);
    } else if (name == QLatin1String("BTNEINSH")) {
        dreieck(W * 0.35, true);
    } else if (name == QLatin1String("BTNEINSR")) {
        dreieck(W * 0.35, false);
    } else if (name == QLatin1String("BTNSEITER")) {
        dreieck(W * 0.2, false);
        dreieck(W * 0.5, false);
    } else if (name == QLatin1String("BTNENDR")) {
        dreieck(W * 0.2, false);
        dreieck(W * 0.5, false);
        p.drawLine(QPointF(W * 0.85, H * 0.2), QPointF(W * 0.85, H * 0.8));
    } else if (name.startsWith(QLatin1String("BTNCLOSE"))) {
        p.setPen(QPen(QColor(0xC8, 0x32, 0x32), 1.6));
        const qreal s = qMin(W, H);
        const qreal x0 = (W - s) / 2;
        p.drawLine(QPointF(x0 + s * 0.25, s * 0.25), QPointF(x0 + s * 0.75, s * 0.75));
        p.drawLine(QPointF(x0 + s * 0.75, s * 0.25), QPointF(x0 + s * 0.25, s * 0.75));
    } else if (name == QLatin1String("SCHNELLSUCHE") ||
               name.startsWith(QLatin1String("SCHNELLSUCHEVX4"))) {
        p.setBrush(QColor(0xD8, 0xE8, 0xF8));
        const qreal s = qMin(W, H);
        p.drawEllipse(QRectF(1.5, 1.5, s * 0.55, s * 0.55));
        p.setPen(QPen(dunkel, 2));
        p.drawLine(QPointF(s * 0.58, s * 0.58), QPointF(s - 1.5, s - 1.5));
    } else if (name.startsWith(QLatin1String("SORTIERUNG"))) {
        p.setPen(QPen(dunkel, 1.4));
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(W * 0.1, H * (0.25 + 0.25 * i)),
                       QPointF(W * (0.35 + 0.15 * i), H * (0.25 + 0.25 * i)));
        hoch(false);
    } else if (name == QLatin1String("zum_ersten")) {
        hoch(true);
    } else if (name == QLatin1String("zum_letzten")) {
        hoch(false);
    } else if (name == QLatin1String("BTNEDIT")) {
        p.setPen(QPen(dunkel, 2));
        p.drawLine(QPointF(W * 0.3, H * 0.8), QPointF(W * 0.75, H * 0.2));
    } else if (name.startsWith(QLatin1String("brow_layout"))) {
        p.setPen(QPen(dunkel, 1.2));
        p.setBrush(Qt::NoBrush);
        if (name.endsWith(QLatin1String("icons"))) {
            for (int i = 0; i < 2; ++i)
                for (int j = 0; j < 2; ++j)
                    p.drawRect(
                        QRectF(W * (0.15 + 0.4 * i), H * (0.15 + 0.4 * j), W * 0.3, H * 0.3));
        } else {
            const int n = name.endsWith(QLatin1String("kurz")) ? 3 : 4;
            for (int i = 0; i < n; ++i)
                p.drawLine(QPointF(W * 0.15, H * (0.2 + 0.6 * i / (n - 1))),
                           QPointF(W * 0.85, H * (0.2 + 0.6 * i / (n - 1))));
        }
    } else if (name == QLatin1String("brow_max")) {
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(W * 0.2, H * 0.2, W * 0.6, H * 0.6));
    }
    p.end();
    return pm;
}

// The pictures are the same for every panel: drawn once and kept in Qt's pixmap cache.
QIcon browBild(const QString &name, QSize g)
{
    const QString schluessel =
        QStringLiteral("qvBrow:%1:%2x%3").arg(name).arg(g.width()).arg(g.height());
    QPixmap pm;
    if (!QPixmapCache::find(schluessel, &pm)) {
        pm = zeichneBrowBild(name, g);
        QPixmapCache::insert(schluessel, pm);
    }
    return QIcon(pm);
}

QToolButton *flacherKnopf(QWidget *parent, const QString &hinweis)
{
    auto *b = new QToolButton(parent);
    b->setAutoRaise(true);
    b->setToolTip(hinweis);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// Virtual key code of a key event; 0 for keys the engines do not know.
uint16_t virtKey(const QKeyEvent *e)
{
    const int k = e->key();
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return uint16_t(k);
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return uint16_t(k);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12)
        return uint16_t(112 + (k - Qt::Key_F1));
    switch (k) {
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_Plus:
        return (e->modifiers() & Qt::KeypadModifier) ? 107 : 0;
    case Qt::Key_Minus:
        return (e->modifiers() & Qt::KeypadModifier) ? 109 : 0;
    default:
        return 0;
    }
}

// Scroll code of a scroll bar action.
TScrollCode scrollCode(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        return scLineDown;
    case QAbstractSlider::SliderSingleStepSub:
        return scLineUp;
    case QAbstractSlider::SliderPageStepAdd:
        return scPageDown;
    case QAbstractSlider::SliderPageStepSub:
        return scPageUp;
    case QAbstractSlider::SliderToMinimum:
        return scTop;
    case QAbstractSlider::SliderToMaximum:
        return scBottom;
    case QAbstractSlider::SliderMove:
        return scTrack;
    default:
        return scPosition;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------

QIcon TqvBrow::Bild(const QString &name, QSize g)
{
    return browBild(name, g);
}

TqvBrowShape::TqvBrowShape(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TqvBrowShape::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(PenKlar ? QPen(Qt::NoPen) : QPen(Pen));
    p.setBrush(BrushKlar ? QBrush(Qt::NoBrush) : QBrush(Brush));
    const QRect r = rect().adjusted(0, 0, -1, -1);
    if (Abgerundet) {
        p.setRenderHint(QPainter::Antialiasing);
        p.drawRoundedRect(r, 4, 4);
    } else {
        p.drawRect(r);
    }
}

// ---------------------------------------------------------------------------------------------

void BrowStringGridEngine::OnBuildRow(RowRec &RR)
{
    if (owner.OnBuildRow)
        owner.OnBuildRow(RR);
}

bool BrowStringGridEngine::hatOnPerformFilter() const
{
    return static_cast<bool>(owner.OnPerformFilter);
}

void BrowStringGridEngine::OnPerformFilter(RowRec &RR, bool &UseIt)
{
    if (owner.OnPerformFilter)
        owner.OnPerformFilter(RR, UseIt);
}

int BrowStringGridEngine::PreCompletePage()
{
    if (owner.OnPreCompletePage)
        owner.OnPreCompletePage();
    return KBrOk;
}

int BrowStringGridEngine::PostCompletePage()
{
    if (owner.OnPostCompletePage)
        owner.OnPostCompletePage();
    return KBrOk;
}

// ---------------------------------------------------------------------------------------------

qdbase::Seam<std::unique_ptr<BrowStringGridEngine>(TqvBrow &)> &TqvBrow::StringGridFabrik()
{
    static qdbase::Seam<std::unique_ptr<BrowStringGridEngine>(TqvBrow &)> s{
        [](TqvBrow &b) -> std::unique_ptr<BrowStringGridEngine> {
            return std::make_unique<TqvBrowStringGridCtrl>(b);
        }};
    return s;
}

// The DB grid engine (qvBrowDBGridEngine.cpp).
std::unique_ptr<BrowEngine> NeueDBGridEngine(TqvBrow &b);

qdbase::Seam<std::unique_ptr<BrowEngine>(TqvBrow &)> &TqvBrow::DBGridFabrik()
{
    static qdbase::Seam<std::unique_ptr<BrowEngine>(TqvBrow &)> s{NeueDBGridEngine};
    return s;
}

// The painted list engine (qvBrowDBListe.cpp).
std::unique_ptr<BrowEngine> NeueDBListeEngine(TqvBrow &b);

qdbase::Seam<std::unique_ptr<BrowEngine>(TqvBrow &)> &TqvBrow::DBListeFabrik()
{
    static qdbase::Seam<std::unique_ptr<BrowEngine>(TqvBrow &)> s{NeueDBListeEngine};
    return s;
}

qdbase::Seam<std::unique_ptr<KBrowserTreiber>(TdbTreiber &)> &TqvBrow::SeitenTreiberFabrik()
{
    static qdbase::Seam<std::unique_ptr<KBrowserTreiber>(TdbTreiber &)> s{
        [](TdbTreiber &tr) -> std::unique_ptr<KBrowserTreiber> {
            return std::make_unique<TKBrowserDbTreiber>(tr);
        }};
    return s;
}

TqvBrow::TqvBrow(QObject *AOwner) : TqvPaintPanel(qobject_cast<QWidget *>(AOwner)), m_owner(AOwner)
{
    setObjectName(QStringLiteral("TqvBrow"));
    if (AOwner && !AOwner->isWidgetType())
        connect(AOwner, &QObject::destroyed, this, [this] { delete this; });
    keinresize = true;
    baueAuf();
    keinresize = false;
    verbindeBedienung();
}

void TqvBrow::baueAuf()
{
    trace(QStringLiteral("TqvBrow.create in ") + objectName());
    PBrowser.reset();
    FScale = 1;
    BrowTreiberTyp = eTreiberSQLite;

    Browinternselect = std::make_unique<TqvBrowSelect>(*this);
    if (StringGridFabrik())
        BrowStringGridCtrl = StringGridFabrik()(*this);
    if (DBGridFabrik())
        BrowDBGridCtrl = DBGridFabrik()(*this);
    if (DBListeFabrik())
        BrowDBListeCtrl = DBListeFabrik()(*this);
    FBitmap = std::make_unique<QImage>();
    vbitmap = std::make_unique<QImage>();
    trace(QStringLiteral("TqvBrow.create 1"));

    setBevel(Bevel::None);

    paneltrennerlinks = new TqvPanel(this);
    paneltrennerlinks->setObjectName(QStringLiteral("paneltrennerlinks"));
    paneltrennerlinks->setFarbe(Qt::red);
    paneltrennerlinks->hide();

    // Header.
    HeadPanel = new TqvMousePanel(this);
    HeadPanel->setObjectName(QStringLiteral("HeadPanel"));
    CaptionPanel = new TqvPaintPanel(HeadPanel);
    CaptionPanel->setObjectName(QStringLiteral("CaptionPanel"));
    CaptionPanel->resize(CaptionPanel->width(), 15);
    HeadPanel->resize(HeadPanel->width(), CaptionPanel->height());
    Closebutton = new QToolButton(CaptionPanel);
    Closebutton->setObjectName(QStringLiteral("Closebutton"));
    Closebutton->setGeometry(0, 1, 14, 14);
    Closebutton->setIcon(browBild(QStringLiteral("BTNCLOSE"), QSize(10, 10)));
    Closebutton->setToolTip(QStringLiteral("Schließen der Liste"));
    Closebutton->hide();

    // Footer.
    FooterPanel = new TqvPaintPanel(this);
    FooterPanel->setObjectName(QStringLiteral("FooterPanel"));
    SortLabel = new QLabel(QStringLiteral("Sortierung:"), FooterPanel);
    SortLabel->setObjectName(QStringLiteral("SortLabel"));

    btnbrLayoutIcons =
        baueSelektor(QStringLiteral("brow_layout_icons"), QStringLiteral("Ansicht: Miniaturbilder"),
                     QStringLiteral("Ansicht als Miniaturbilder"), pbrLayoutIcons, shbrLayoutIcons,
                     menbrLayoutIcons);
    btnbrLayoutKurz =
        baueSelektor(QStringLiteral("brow_layout_kurz"), QStringLiteral("Ansicht: kurze Liste"),
                     QStringLiteral("Ansicht als Liste mit verkürzter Darstellung"), pbrLayoutKurz,
                     shbrLayoutKurz, menbrLayoutKurz);
    btnbrLayoutDetails =
        baueSelektor(QStringLiteral("brow_layout_tabelle"), QStringLiteral("Ansicht: Tabelle"),
                     QStringLiteral("Ansicht als Tabelle mit änderbaren Spaltenbreiten"),
                     pbrLayoutDetails, shbrLayoutDetails, menbrLayoutDetails);
    btnbrLayoutListe =
        baueSelektor(QStringLiteral("brow_layout_balken"), QStringLiteral("Ansicht: Liste"),
                     QStringLiteral("Ansicht als ") + brLayoutListe1Name +
                         QStringLiteral(" mit automatischen Spaltenbreiten"),
                     pbrLayoutListe, shbrLayoutListe, menbrLayoutListe);
    pbrLayoutIcons->setObjectName(QStringLiteral("pbrLayoutIcons"));
    pbrLayoutKurz->setObjectName(QStringLiteral("pbrLayoutKurz"));
    pbrLayoutDetails->setObjectName(QStringLiteral("pbrLayoutDetails"));
    pbrLayoutListe->setObjectName(QStringLiteral("pbrLayoutListe"));

    imgsucheneu = new QLabel(FooterPanel);
    imgsucheneu->setObjectName(QStringLiteral("imgsucheneu"));
    imgsucheneu->setFixedSize(20, 20);
    imgsucheneu->setAlignment(Qt::AlignCenter);
    imgsucheneu->setToolTip(QStringLiteral("Suche"));
    imgsucheneu->hide();

    auto baueHochRunter = [&](QWidget *&panel, QToolButton *&btn, const QString &name,
                              const QString &bild, const QString &hinweis, int befehl) {
        panel = new QWidget(FooterPanel);
        panel->setObjectName(QStringLiteral("pimg") + name);
        panel->hide();
        btn = flacherKnopf(panel, hinweis);
        btn->setObjectName(QStringLiteral("btn") + name);
        btn->setIcon(browBild(bild, QSize(12, 12)));
        connect(btn, &QToolButton::clicked, this, [this, befehl] { navigation(befehl); });
    };
    baueHochRunter(pimgnachoben, btnnachoben, QStringLiteral("nachoben"),
                   QStringLiteral("zum_ersten"), QStringLiteral("zum ersten Datensatz"), 6);
    baueHochRunter(pimgnachunten, btnnachunten, QStringLiteral("nachunten"),
                   QStringLiteral("zum_letzten"), QStringLiteral("zum letzten Datensatz"), 7);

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
    for (QAction *a : {menbrLayoutKurz, menbrLayoutDetails, menbrLayoutListe, menbrLayoutIcons})
        menbrowweitere->addAction(a);
    btnbrowweitere = flacherKnopf(FooterPanel, QStringLiteral("Ansichtseinstellungen"));
    btnbrowweitere->setObjectName(QStringLiteral("btnbrowweitere"));
    btnbrowweitere->setText(QStringLiteral("▼"));
    btnbrowweitere->setCursor(Qt::ArrowCursor);
    btnbrowweitere->hide();
    connect(btnbrowweitere, &QToolButton::clicked, this,
            [this] { menbrowweitere->popup(QCursor::pos()); });

    pimgnachlinksrechts = new QWidget(FooterPanel);
    pimgnachlinksrechts->setObjectName(QStringLiteral("pimgnachlinksrechts"));
    pimgnachlinksrechts->hide();
    btnnachrechts = flacherKnopf(pimgnachlinksrechts, QStringLiteral("rechts mehr anzeigen"));
    btnnachlinks = flacherKnopf(pimgnachlinksrechts, QStringLiteral("Inhalt links anzeigen"));
    btnnachrechts->setObjectName(QStringLiteral("btnnachrechts"));
    btnnachlinks->setObjectName(QStringLiteral("btnnachlinks"));
    for (QToolButton *b : {btnnachrechts, btnnachlinks}) {
        b->setFixedWidth(20);
        b->hide();
    }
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
        if (BrowDBListeCtrl)
            BrowDBListeCtrl->ScrollRechts();
    });
    connect(btnnachlinks, &QToolButton::clicked, this, [this] {
        if (BrowDBListeCtrl)
            BrowDBListeCtrl->ScrollLinks();
    });

    comboboxSortList = new QComboBox(FooterPanel);
    comboboxSortList->setObjectName(QStringLiteral("comboboxSortList"));
    comboboxSortList->setEditable(true);
    comboboxSortList->setEditText(QStringLiteral("Sortierung"));
    comboboxSortList->resize(80, comboboxSortList->sizeHint().height());
    comboBoxAnsicht = new QComboBox(FooterPanel);
    comboBoxAnsicht->setObjectName(QStringLiteral("comboBoxAnsicht"));
    comboBoxAnsicht->resize(80, comboBoxAnsicht->sizeHint().height());
    comboBoxAnsicht->hide();
    connect(comboBoxAnsicht, &QComboBox::activated, this,
            [this](int i) { emit ansichtGewaehlt(comboBoxAnsicht->itemText(i)); });
    footerpanelheight = comboboxSortList->height() + 4;
    footerpanelobrand = 0;

    ImageSchnellsuche_alt = new QLabel(FooterPanel);
    ImageSchnellsuche_alt->setObjectName(QStringLiteral("ImageSchnellsuche_alt"));
    ImageSchnellsuche_alt->setPixmap(
        browBild(QStringLiteral("SCHNELLSUCHE"), QSize(16, 16)).pixmap(16, 16));
    ImageSchnellsuche_alt->adjustSize();
    ImageSortierung_alt = new QLabel(FooterPanel);
    ImageSortierung_alt->setObjectName(QStringLiteral("ImageSortierung_alt"));
    ImageSortierung_alt->hide();

    eSuchFeld = new TqvEdit(FooterPanel);
    eSuchFeld->setObjectName(QStringLiteral("eSuchFeld"));
    eSuchFeld->resize(80, eSuchFeld->sizeHint().height());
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
        eSuchFeld->setPalette(pal);
    }

    shapesucheklein = new TqvBrowShape(FooterPanel);
    shapesucheklein->setObjectName(QStringLiteral("shapesucheklein"));
    shapesucheklein->Pen = Qt::gray;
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

    ToolbarHR = new QToolBar(FooterPanel);
    ToolbarHR->setObjectName(QStringLiteral("ToolbarHR"));
    ToolbarHR->setIconSize(QSize(10, 10));
    ToolbarHR->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ToolbarHR->setMovable(false);
    ToolbarHR->setFloatable(false);
    static const char *const bilder[] = {"BTNENDH",  "BTNSEITEH", "BTNEINSH",
                                         "BTNEINSR", "BTNSEITER", "BTNENDR"};
    static const char *const hinweise[] = {"Dateianfang",       "vorige Seite",
                                           "voriger Datensatz", "nächster Datensatz",
                                           "nächste Seite",     "Dateiende"};
    for (int i = 0; i < 6; ++i) {
        QAction *a = ToolbarHR->addAction(browBild(QString::fromLatin1(bilder[i]), QSize(10, 10)),
                                          QString());
        a->setToolTip(QString::fromUtf8(hinweise[i]));
        a->setObjectName(QString::fromLatin1(bilder[i]));
        connect(a, &QAction::triggered, this, [this, i] { navigation(i); });
    }
    ToolbarHR->adjustSize();
    ToolbarHR->resize(ToolbarHR->width(), 19);

    EditButton = new QToolButton(FooterPanel);
    EditButton->setObjectName(QStringLiteral("EditButton"));
    EditButton->setAutoRaise(true);
    EditButton->setCheckable(true); // group 1, all up allowed
    EditButton->setFixedSize(30, 20);
    EditButton->setIcon(browBild(QStringLiteral("BTNEDIT"), QSize(16, 16)));
    EditButton->setToolTip(QStringLiteral("direktes Editieren in der Liste"));
    EditButton->setVisible(static_cast<bool>(OnBrowTextausZelle));
    connect(EditButton, &QToolButton::clicked, this, [this] { EditButtonClick(); });

    FooterPanel->resize(FooterPanel->width(), comboboxSortList->height() + 4);
    Closebutton2 = new QToolButton(FooterPanel);
    Closebutton2->setObjectName(QStringLiteral("Closebutton2"));
    Closebutton2->resize(60, 15);
    Closebutton2->setIcon(browBild(QStringLiteral("BTNCLOSE2"), QSize(56, 11)));
    Closebutton2->setIconSize(QSize(56, 11));
    Closebutton2->setToolTip(QStringLiteral("Schließen der Liste"));
    Closebutton2->hide();
    for (QToolButton *b : {Closebutton, Closebutton2})
        connect(b, &QToolButton::clicked, this, [this, b] {
            if (OnBrowCloseBtnKlick)
                OnBrowCloseBtnKlick(b);
        });

    GridUntergrund = new TqvPaintPanel(this);
    GridUntergrund->setObjectName(QStringLiteral("GridUntergrund"));
    DBListeHeaderPanel = new TqvPaintPanel(GridUntergrund);
    DBListeHeaderPanel->setObjectName(QStringLiteral("DBListeHeaderPanel"));
    DBListeHeaderPanel->hide();
    brRowMenue = new QMenu(this);
    brRowMenue->setObjectName(QStringLiteral("brRowMenue"));
    trace(QStringLiteral("TqvBrow.create 2"));

    for (BrowEngine *e : {static_cast<BrowEngine *>(BrowStringGridCtrl.get()), BrowDBGridCtrl.get(),
                          BrowDBListeCtrl.get()})
        if (e)
            e->InitBrow();
    if (BrowStringGridCtrl)
        BrowStringGridCtrl->lwVertScale = 63;

    VertScrollBar = new QScrollBar(Qt::Vertical, GridUntergrund);
    VertScrollBar->setObjectName(QStringLiteral("VertScrollBar"));
    HorizScrollBar = new QScrollBar(Qt::Horizontal, GridUntergrund);
    HorizScrollBar->setObjectName(QStringLiteral("HorizScrollBar"));
    for (QScrollBar *s : {VertScrollBar, HorizScrollBar}) {
        s->setFocusPolicy(Qt::NoFocus);
        s->setSingleStep(1);
        s->setPageStep(1);
        s->setRange(0, 63);
    }
    connect(VertScrollBar, &QScrollBar::actionTriggered, this, [this](int action) {
        VertScrollBarScroll(scrollCode(action), VertScrollBar->sliderPosition());
    });
    connect(VertScrollBar, &QScrollBar::sliderReleased, this,
            [this] { VertScrollBarScroll(scEndScroll, VertScrollBar->sliderPosition()); });
    connect(HorizScrollBar, &QScrollBar::actionTriggered, this, [this](int action) {
        HorizScrollBarScroll(scrollCode(action), HorizScrollBar->sliderPosition());
    });
    trace(QStringLiteral("TqvBrow.create out ") + objectName());
    ausrichten();
}

QToolButton *TqvBrow::baueSelektor(const QString &bild, const QString &menue,
                                   const QString &hinweis, QWidget *&panel, TqvBrowShape *&shape,
                                   QAction *&eintrag)
{
    panel = new QWidget(FooterPanel);
    panel->hide();
    shape = new TqvBrowShape(panel);
    shape->Pen = shape->Brush = alsFarbe(qdui::layoutWerte().ColorQSO0);
    auto *btn = new QToolButton(panel);
    btn->setAutoRaise(true);
    btn->setIcon(browBild(bild, QSize(20, 20)));
    btn->setIconSize(QSize(20, 20));
    btn->setCursor(Qt::PointingHandCursor);
    btn->setToolTip(hinweis);
    eintrag = new QAction(menue, this);
    eintrag->setVisible(false);
    eintrag->setCheckable(true);
    // A selector names its layout by its menu caption.
    const QString ansicht =
        menue == QLatin1String("Ansicht: Miniaturbilder") ? QStringLiteral("Miniaturansicht")
        : menue == QLatin1String("Ansicht: kurze Liste")  ? QStringLiteral("Liste")
        : menue == QLatin1String("Ansicht: Tabelle")      ? QStringLiteral("Details")
                                                          : QString();
    auto waehle = [this, ansicht] {
        emit ansichtGewaehlt(ansicht.isEmpty() ? brLayoutListe1Name : ansicht);
    };
    connect(btn, &QToolButton::clicked, this, waehle);
    connect(eintrag, &QAction::triggered, this, waehle);
    return btn;
}

TqvBrow::~TqvBrow()
{
    delete suchfeldtimer;
    suchfeldtimer = nullptr;
    delete scrollvtimer;
    scrollvtimer = nullptr;
    delete TimerResize;
    TimerResize = nullptr;
    InClose = true;
    speicher_in_registry(BrowID, RegArr, freeohnespalten, FScale);
    Entf_brDats();
    PBrowser.reset();
    PBrowserTreiber.reset();
    FBitmap.reset();
    vbitmap.reset();
    Browinternselect.reset();
    BrowStringGridCtrl.reset();
    BrowDBGridCtrl.reset();
    BrowDBListeCtrl.reset();
}

// --- Placing -----------------------------------------------------------------------------------

void TqvBrow::ausrichten()
{
    const int W = width();
    int oben = 0, unten = height();
    if (paneltrennerlinks->isVisible())
        paneltrennerlinks->setGeometry(0, 0, 1, height());
    const int links = paneltrennerlinks->isVisible() ? 1 : 0;
    if (!HeadPanel->isHidden()) {
        HeadPanel->setGeometry(links, 0, W - links, CaptionPanel->height());
        CaptionPanel->setGeometry(0, 0, HeadPanel->width(), CaptionPanel->height());
        oben = HeadPanel->height();
    }
    if (!FooterPanel->isHidden()) {
        const int fh = FooterPanel->height();
        FooterPanel->setGeometry(links, unten - fh, W - links, fh);
        unten -= fh;
    }
    GridUntergrund->setGeometry(links, oben, W - links, qMax(0, unten - oben));
    ausrichtenGrid();
}

void TqvBrow::ausrichtenGrid()
{
    const QRect r = GridUntergrund->rect();
    const int sb = VertScrollBar->sizeHint().width();
    const int hb = HorizScrollBar->sizeHint().height();
    const bool v = !VertScrollBar->isHidden();
    const bool hz = !HorizScrollBar->isHidden();
    const int rechts = v ? sb : 0;
    const int untenH = hz ? hb : 0;
    VertScrollBar->setGeometry(r.width() - sb, 0, sb, r.height() - untenH);
    HorizScrollBar->setGeometry(0, r.height() - hb, r.width() - rechts, hb);
    int oben = 0;
    if (!DBListeHeaderPanel->isHidden()) {
        DBListeHeaderPanel->setGeometry(0, 0, r.width() - rechts, DBListeHeaderPanel->height());
        oben = DBListeHeaderPanel->height();
    }
    for (BrowEngine *e : {static_cast<BrowEngine *>(BrowStringGridCtrl.get()), BrowDBGridCtrl.get(),
                          BrowDBListeCtrl.get()})
        if (e && e->DBControl)
            e->DBControl->setGeometry(0, oben, r.width() - rechts, r.height() - untenH - oben);
}

void TqvBrow::resizeEvent(QResizeEvent *e)
{
    TqvPaintPanel::resizeEvent(e);
    ausrichten();
    ResizePrim();
}

// --- Engine choice and dispatch ------------------------------------------------------------------

enumBrowTyp TqvBrow::getBrowTyp() const
{
    if (BrowTreiberTyp == eTreiberIsam)
        return eBrowTypStringgrid;
    if (brLayout == ebrLayoutKurz || brLayout == ebrLayoutIcons || forceeditormodus)
        return eBrowTypStringgrid;
    if (brLayout == ebrLayoutListe1 || brLayout == ebrLayoutListe2 || brLayout == ebrLayoutListe3)
        return eBrowTypDBliste;
    return eBrowTypDBGrid;
}

BrowEngine *TqvBrow::serving() const
{
    switch (getBrowTyp()) {
    case eBrowTypStringgrid:
        return BrowStringGridCtrl.get();
    case eBrowTypDBGrid:
        return BrowDBGridCtrl.get();
    case eBrowTypDBliste:
        return BrowDBListeCtrl.get();
    case eBrowTypListView:
        break;
    }
    return nullptr;
}

void TqvBrow::FirstPage()
{
    if (BrowEngine *e = serving())
        e->FirstPage();
}

void TqvBrow::LastPage()
{
    if (BrowEngine *e = serving())
        e->LastPage();
}

void TqvBrow::PageDown()
{
    if (BrowEngine *e = serving())
        e->PageDown();
}

void TqvBrow::PageUp()
{
    if (BrowEngine *e = serving())
        e->PageUp();
}

bool TqvBrow::iProcessPostCommand(Qt::KeyboardModifiers Shift, uint16_t Key, bool Status)
{
    BrowEngine *e = serving();
    return e ? e->iProcessPostCommand(Shift, Key, Status) : false;
}

void TqvBrow::Reinit()
{
    if (BrowEngine *e = serving())
        e->Reinit();
}

bool TqvBrow::CanCallLowBrowser() const
{
    return PBrowser && lwFInitDone && !(PBrowserTreiber && PBrowserTreiber->isamFunctionActive());
}

void TqvBrow::CloseBrow(QObject *, bool &CanClose)
{
    CanClose = true;
    if (CloseFrage) {
        CanClose = oMessages().qvJaNeinFrage(
            QString(), QString(),
            QStringLiteral("Modul \"") + Caption + QStringLiteral("\" beenden"), true);
    }
    CloseFrage = false;
}

bool TqvBrow::ProcessPostCommand()
{
    if (PBrowser && OnProcessPostCommand)
        return OnProcessPostCommand();
    return false;
}

bool TqvBrow::Init_brDats()
{
    return OnInit_brDats ? OnInit_brDats() : true;
}

void TqvBrow::Entf_brDats()
{
    if (OnEntf_brDats)
        OnEntf_brDats();
}

bool TqvBrow::Init_F_Tasten()
{
    if (!OnInit_F_Tasten)
        return false;
    OnInit_F_Tasten();
    return true;
}

void TqvBrow::Wechsle_Sortierung(bool aktualisierebrowser)
{
    keineAktualisierung_bei_wechslesortierung = !aktualisierebrowser;
    if (BrowDBListeCtrl)
        BrowDBListeCtrl->LeereFelder();
    if (OnSetHeaderFooter)
        OnSetHeaderFooter();
    keineAktualisierung_bei_wechslesortierung = false;
}

void TqvBrow::Weitere_Befehle()
{
    if (OnWeitere_Befehle)
        OnWeitere_Befehle();
}

bool TqvBrow::Before_Loesch()
{
    return OnBefore_Loesch ? OnBefore_Loesch() : true;
}

QString TqvBrow::Loesch_Feld()
{
    return OnLoesch_Feld ? OnLoesch_Feld() : QStringLiteral("Datensatz");
}

bool TqvBrow::Such_Eingabe()
{
    return OnSuch_Eingabe ? OnSuch_Eingabe() : false;
}

void TqvBrow::InitSortList()
{
    trace(QStringLiteral("TqvBrow.InitSortList in"));
    if (OnInitSortList)
        OnInitSortList();
    const int n = SortListItemsCount();
    SetSortlistVisible(n > 1);
    if (n >= 2) {
        SetSortlistEnabled(true);
    } else {
        SetSortlistEnabled(false);
        if (n == 1)
            SetSortlistItemIndex(0);
    }
    AnpassungPanels();
    trace(QStringLiteral("TqvBrow.InitSortList out"));
}

void TqvBrow::InitAnsicht()
{
    trace(QStringLiteral("TqvBrow.InitAnsicht in"));
    if (OnInitAnsicht)
        OnInitAnsicht();
    SetAnsichtVisible(AnsichtItemsCount() > 1);
    AnpassungPanels();
    trace(QStringLiteral("TqvBrow.InitAnsicht out"));
}

int TqvBrow::SortList2Key(int i, TBrowKeyStr &LKey, TBrowKeyStr &HKey)
{
    LKey.clear();
    HKey.clear();
    return OnSortList2Key ? OnSortList2Key(i, LKey, HKey) : 0;
}

TBrowKeyStr TqvBrow::SuchFeld2KeyStr()
{
    TBrowKeyStr k = eSuchFeld ? QLocale().toUpper(eSuchFeld->text()).left(KBrKeyLaenge) : QString();
    if (OnSuchFeld2KeyStr)
        k = OnSuchFeld2KeyStr();
    return k;
}

void TqvBrow::lwLineDown()
{
    if (BrowEngine *e = serving())
        e->Linedown();
}

void TqvBrow::InvalidateBrowserScreen(bool komplett)
{
    if (getBrowTyp() == eBrowTypStringgrid && BrowStringGridCtrl)
        BrowStringGridCtrl->InvalidateBrowserScreen(komplett);
}

void TqvBrow::UpdateBrowserScreen()
{
    if (getBrowTyp() == eBrowTypStringgrid && BrowStringGridCtrl)
        BrowStringGridCtrl->UpdateBrowserScreen();
}

void TqvBrow::RefreshBrow()
{
    if (BrowEngine *e = serving())
        e->RefreshBrow(!Datenzugriff_gesperrt);
}

void TqvBrow::GridMouseToCell(int x, int y, int &acol, int &arow)
{
    acol = -1;
    arow = -1;
    if (BrowEngine *e = serving())
        e->GridMouseToCell(x, y, acol, arow);
}

bool TqvBrow::isCurRowCol(uint16_t Arow, uint16_t ACol) const
{
    return getBrowTyp() == eBrowTypStringgrid && BrowStringGridCtrl &&
           BrowStringGridCtrl->isCurRowCol(Arow, ACol);
}

bool TqvBrow::IsMouseOverRowCol(uint16_t Arow, uint16_t Acol) const
{
    return getBrowTyp() == eBrowTypStringgrid && BrowStringGridCtrl &&
           BrowStringGridCtrl->IsMouseOverRowCol(Arow, Acol);
}

bool TqvBrow::isCurRowColState(TGridDrawState state) const
{
    switch (getBrowTyp()) {
    case eBrowTypDBGrid:
        return BrowDBGridCtrl && BrowDBGridCtrl->isCurRowColState(state);
    case eBrowTypDBliste:
        return (state & (gdSelected | gdRowSelected)) != 0;
    default:
        return false;
    }
}

bool TqvBrow::IsMouseOverRowColState(TGridDrawState state) const
{
    switch (getBrowTyp()) {
    case eBrowTypDBGrid:
        return BrowDBGridCtrl && BrowDBGridCtrl->IsMouseOverRowColState(state);
    case eBrowTypDBliste:
        return (state & gdHotTrack) != 0;
    default:
        return false;
    }
}

void TqvBrow::SetRefMode(enumBrowRefMode i)
{
    const enumBrowTyp t = getBrowTyp();
    if ((t == eBrowTypDBGrid || t == eBrowTypDBliste) && serving())
        serving()->SetRefMode(i);
}

QWidget *TqvBrow::GetDBControl() const
{
    BrowEngine *e = serving();
    return e ? e->DBControl : nullptr;
}

TDatenFenster *TqvBrow::GetDataSet() const
{
    BrowEngine *e = serving();
    return e && getBrowTyp() != eBrowTypStringgrid ? e->GetDataSet() : nullptr;
}

// --- Table and record access ---------------------------------------------------------------------

TdbTreiber *TqvBrow::TabellenTreiber() const
{
    return PBrowser && dbFeld ? dbFeld->getDB() : nullptr;
}

bool TqvBrow::GetRef(int &refnr)
{
    refnr = 0;
    TdbTreiber *tr = TabellenTreiber();
    if (!tr || !iAktueller())
        return false;
    if (getBrowTyp() == eBrowTypStringgrid)
        refnr = tr->trGetWorkRefNr();
    else
        refnr = GetCurrentDatRef();
    return true;
}

bool TqvBrow::GetKeyAndRef(TBrowKeyStr &keystr_, int &refnr)
{
    keystr_.clear();
    refnr = 0;
    TdbTreiber *tr = TabellenTreiber();
    if (!tr || !iAktueller())
        return false;
    keystr_ = tr->trBuildkeywithnumber(GetCurrentKeyNr());
    refnr = tr->trGetWorkRefNr();
    return true;
}

void TqvBrow::SperreNachUebernahme()
{
    if (PBrowser)
        PBrowser->SperreNachUebernahme = true;
}

void TqvBrow::iLoeschen_Datensatz()
{
    if (!iAktueller() || !Before_Loesch())
        return;
    if (OnDatensatz_Loeschen) {
        OnDatensatz_Loeschen();
        return;
    }
    TdbTreiber *tr = TabellenTreiber();
    // The list stands afterwards on the first row after the current one in key order.
    const QString altKey = tr ? tr->trBuildkeywithnumber(GetCurrentKeyNr()) : QString();
    const int32_t altRef = GetCurrentDatRef();
    const QString frage = QStringLiteral("Löschen \"") + Loesch_Feld() + QLatin1Char('"');
    if (!oMessages().qvJaNeinFrage(QString(), QStringLiteral("Sicherheitsabfrage"), frage, true))
        return;
    const bool geloescht = Datensatz_Loeschen();
    if (!tr)
        return;
    // "Delete and move to the next row" also answers false when the record is gone but no row
    // follows it; only a record still there means nothing was deleted.
    if (!geloescht && (altRef <= 0 || tr->trFindByRef(altRef)))
        return;
    SetAndUpdateBrowserEx(altKey, altRef, eBrowRefNaechste, true);
    UpdateBrowserScreen();
    update();
}

void TqvBrow::SetFDFilter(const QString &Filter, bool NoCase)
{
    SetFDFilter(Filter, NoCase, {});
}

void TqvBrow::SetFDFilter(const QString &Filter, bool NoCase,
                          const QVector<QPair<QString, QString>> &Parameter)
{
    FDFilter = Filter;
    FilterNoCase = NoCase;
    FDFilterParameter = Parameter;
}

// --- Current row
// ----------------------------------------------------------------------------------

bool TqvBrow::ConnectLowBrowser(std::unique_ptr<TKBrowser> ABrowser,
                                std::unique_ptr<KBrowserTreiber> ATreiber, const QString &AHeader,
                                const QString &AFooter)
{
    lwFInitDone = false;
    if (!ABrowser)
        return false;
    PBrowser.reset();
    PBrowserTreiber = std::move(ATreiber);
    PBrowser = std::move(ABrowser);
    lwHeader = AHeader;
    lwFooter = AFooter;
    Reinit();
    lwFInitDone = true;
    return true;
}

int TqvBrow::GetCurrentKeyNr() const
{
    return PBrowser ? PBrowser->KeyNr : 0;
}

void TqvBrow::SetKeyNr(int Value)
{
    if (CanCallLowBrowser())
        PBrowser->KeyNr = uint16_t(Value);
}

void TqvBrow::SetLowHighKey(const TBrowKeyStr &ALowKey, const TBrowKeyStr &AHighKey)
{
    if (!CanCallLowBrowser())
        return;
    PBrowser->LowKey_ = ALowKey;
    PBrowser->HighKey_ = AHighKey;
}

TBrowKeyStr TqvBrow::GetCurrentKeyStr() const
{
    return CanCallLowBrowser() ? PBrowser->GetCurrentKeyStr() : TBrowKeyStr();
}

int32_t TqvBrow::GetCurrentDatRef() const
{
    if (!CanCallLowBrowser())
        return 0;
    if (getBrowTyp() == eBrowTypStringgrid)
        return PBrowser->GetCurrentDatRef_();
    BrowEngine *e = serving();
    return e ? e->GetCurrentDatRef() : 0;
}

int TqvBrow::GetCurrentRec()
{
    BrowEngine *e = serving();
    return e ? e->GetCurrentRec() : KBrNichts;
}

bool TqvBrow::iAktueller()
{
    TdbTreiber *tr = TabellenTreiber();
    if (!tr)
        return false;
    if (BrowTreiberTyp != eTreiberSQLite && tr->trUsedRecs() <= 0)
        return false;
    return GetCurrentRec() == 0;
}

void TqvBrow::SetAndUpdateBrowser(int32_t NewRef, enumBrowRefMode RefMode, bool updateerzwingen)
{
    if (!PBrowser)
        return;
    trace(QStringLiteral("TqvBrow.SetAndUpdateBrowser in"));
    if (TdbTreiber *tr = TabellenTreiber()) {
        QString key;
        if (NewRef <= 0) {
            if (NewRef == 0 && RefMode == eBrowRefExakt)
                key = tr->trBuildkeywithnumber(GetCurrentKeyNr());
            NewRef = 0;
        } else {
            tr->trFindByRef(NewRef);
            key = tr->trBuildkeywithnumber(GetCurrentKeyNr());
        }
        SetAndUpdateBrowserEx(key.left(kSchnellsucheZeichen), NewRef, RefMode, updateerzwingen);
    }
    trace(QStringLiteral("TqvBrow.SetAndUpdateBrowser out"));
}

void TqvBrow::SetAndUpdateBrowserEx(const QString &NewKeyStr, int32_t NewRef,
                                    enumBrowRefMode RefMode, bool updateerzwingen)
{
    trace(QStringLiteral("TqvBrow.SetAndUpdateBrowserEx in"));
    ResizePrim();
    if (BrowStringGridCtrl)
        BrowStringGridCtrl->SetAndUpdateBrowserEx(NewKeyStr, NewRef, eBrowRefExakt, false);
    if (BrowDBGridCtrl)
        BrowDBGridCtrl->SetAndUpdateBrowserEx(NewKeyStr, NewRef, RefMode, updateerzwingen);
    if (BrowDBListeCtrl)
        BrowDBListeCtrl->SetAndUpdateBrowserEx(NewKeyStr, NewRef, RefMode, updateerzwingen);
    ResizePrim();
    trace(QStringLiteral("TqvBrow.SetAndUpdateBrowserEx out"));
}

// --- Header and footer
// -----------------------------------------------------------------------------

void TqvBrow::SetHeaderFooter(const QString &AHeader, const QString &AFooter,
                              const TCol2key &col2key, const TbrFormat &brFormat_,
                              const QString &sFelder)
{
    if (sperreheaderfooter)
        return;
    QString header = AHeader;
    if (brLayout == ebrLayoutKurz)
        header = ohneKlammerteile(header);
    SetHeaderFooterPrim(header, AFooter, 1, col2key, brFormat_, sFelder, false,
                        !keineAktualisierung_bei_wechslesortierung);
    if (!TabellenTreiber())
        return;
    const int vorher = BrowStringGridCtrl ? BrowStringGridCtrl->_lwFullPage : 0;
    if (getBrowTyp() != eBrowTypDBliste)
        Reinit();
    if (getBrowTyp() == eBrowTypStringgrid && BrowStringGridCtrl) {
        const uint16_t jetzt = BrowStringGridCtrl->_lwFullPage;
        if (jetzt < vorher)
            PBrowser->HShrinkPage(*BrowStringGridCtrl, jetzt);
        else
            PBrowser->HExpandPage(*BrowStringGridCtrl, jetzt);
        UpdateBrowserScreen();
    }
}

void TqvBrow::SetHeaderFooterPrim(const QString &AHeader, const QString &AFooter, int Start,
                                  const TCol2key &col2key, const TbrFormat &brFormat_,
                                  const QString &sFelder, bool updateerzwingen,
                                  bool aktualisierebrowser)
{
    BrowEngine *e = serving();
    if (!e)
        return;
    const QByteArray h = AHeader.toLatin1();
    const QByteArray f = AFooter.toLatin1();
    if (e == BrowStringGridCtrl.get())
        e->SetHeaderFooterPrim(h, f, Start, col2key, brFormat_, sFelder, false, false);
    else
        e->SetHeaderFooterPrim(h, f, Start, col2key, brFormat_, sFelder, updateerzwingen,
                               aktualisierebrowser);
}

int TqvBrow::GetCol2KeyVis(int acol)
{
    if (brLayout != ebrLayoutLang)
        return -1;
    if (getBrowTyp() == eBrowTypStringgrid)
        ++acol;
    const uint8_t key = brCol2Key[acol];
    if (key == 0)
        return -1;
    const bool alt = SortList2KeyOhneAction;
    SortList2KeyOhneAction = true;
    int ergebnis = -1;
    for (int i = 0; i < SortListItemsCount(); ++i) {
        TBrowKeyStr l, h;
        if (SortList2Key(i, l, h) == key) {
            ergebnis = i;
            break;
        }
    }
    SortList2KeyOhneAction = alt;
    return ergebnis;
}

bool TqvBrow::GetCol2CurKeyVis(int acol) const
{
    if (brLayout != ebrLayoutLang || SortListItemsCount() < 1)
        return false;
    return brCol2Key[acol + 1] == GetCurrentKeyNr();
}

// --- Arrangement ---------------------------------------------------------------------------------

TqvForm *TqvBrow::GetSkalForm() const
{
    if (SkalForm)
        return SkalForm->GetSkalForm();
    if (auto *f = qobject_cast<TqvForm *>(m_owner.data()))
        return f->GetSkalForm();
    return nullptr;
}

int TqvBrow::w(int v) const
{
    TqvForm *f = GetSkalForm();
    return f ? f->Wert2ScreenX(v, false, eFontFaktorWidth) : v;
}

int TqvBrow::h(int v) const
{
    TqvForm *f = GetSkalForm();
    return f ? f->Wert2ScreenX(v, false, eFontFaktorHeight) : v;
}

FussEingabe TqvBrow::FussLage()
{
    FussEingabe e;
    e.w = [this](int v) { return w(v); };
    e.h = [this](int v) { return h(v); };
    e.CW = FooterPanel->contentsRect().width();
    e.CH = FooterPanel->contentsRect().height();
    e.FooterWidth = FooterPanel->width();
    e.CaptionWidth = CaptionPanel->width();
    e.SortAnzahl = SortListItemsCount();
    e.sortlabel_visible = sortlabel_visible;
    e.btnAnsichtneu_visible = btnAnsichtneu_visible;
    e.cSuchfeldJahrVisible = cSuchfeldJahrVisible;
    e.hatTextausZelle = static_cast<bool>(OnBrowTextausZelle);
    e.footerpanelfestheight = footerpanelfestheight;
    e.footerpanelobrand = footerpanelobrand;
    e.comboEnabled = comboboxSortList && comboboxSortList->isEnabled();
    auto teil = [](QWidget *c) {
        FussTeil t;
        t.da = c != nullptr;
        if (c) {
            t.sichtbar = !c->isHidden();
            t.r = c->geometry();
        }
        return t;
    };
    e.sortImage = teil(ImageSortierung_alt);
    e.sortLabel = teil(SortLabel);
    e.combo = teil(comboboxSortList);
    e.sortBtn = teil(btnSortListNeu);
    e.viewBtn = teil(btnAnsichtNeu);
    e.check = teil(checkboxSuchfeldSQL);
    e.year = teil(comboboxSuchfeldJahr);
    e.toolbar = teil(ToolbarHR);
    e.qImage = teil(ImageSchnellsuche_alt);
    e.search = teil(eSuchFeld);
    e.editBtn = teil(EditButton);
    e.closeBtn = teil(Closebutton);
    e.closeBtn2 = teil(Closebutton2);
    // Buttons whose font differs from the panel's are widened by the ratio of the sizes.
    const double panelPt = font().pointSizeF();
    auto verhaeltnis = [panelPt](QWidget *b, int breite) {
        const double pt = b->font().pointSizeF();
        return pt > 0 && pt != panelPt ? int(std::nearbyint(breite * panelPt / pt)) : breite;
    };
    if (btnSortListNeu)
        e.sortBtn.r.setWidth(verhaeltnis(btnSortListNeu, comboboxSortList->width()));
    if (btnAnsichtNeu && btnSortListNeu)
        e.viewBtn.r.setWidth(verhaeltnis(btnSortListNeu, w(70)));
    else if (btnAnsichtNeu)
        e.viewBtn.r.setWidth(w(70));
    return e;
}

void TqvBrow::AnpassungPanels()
{
    if (!GetSkalForm() || inanpassungpanel || keinresize)
        return;
    inanpassungpanel = true;
    trace(QStringLiteral("TqvBrow.AnpassungPanels in"));
    ausrichten();

    QFont pf = font();
    pf.setFamily(qdui::FontName());
    const int pt = GetSkalForm()->Wert2ScreenX(qdui::FontSize(), true, eFontFaktorUndef);
    if (pt > 0)
        pf.setPointSize(pt);
    setFont(pf);
    SortLabel->setFont(pf);
    eSuchFeld->setFont(pf);
    SortLabel->adjustSize();
    for (QWidget *b :
         {static_cast<QWidget *>(btnSortListNeu), static_cast<QWidget *>(btnAnsichtNeu)})
        if (b)
            b->setFont(pf);

    const FussEingabe e = FussLage();
    for (QWidget *c : {static_cast<QWidget *>(checkboxSuchfeldSQL),
                       static_cast<QWidget *>(comboboxSuchfeldJahr)})
        c->setFont(pf);
    const FussAnordnung a = fussAnordnung(e);

    // Applied at once during the computation.
    ImageSortierung_alt->move(a.sortImage.r.topLeft());
    if (a.sortBtn.da) {
        EditButton->move(a.editBtn.r.topLeft());
        EditButton->setVisible(a.editBtn.sichtbar);
    }
    sortlabel_visible = a.sortlabel_visible;
    if (a.comboGesetzt) {
        comboboxSortList->setEditable(a.comboEditierbar);
        if (a.comboEditierbar)
            comboboxSortList->setEditText(QStringLiteral("Sortierung"));
    }
    SortLabel->setEnabled(a.sortLabelEnabled);
    if (a.sortBtn.da) {
        ImageSortierung_alt->setVisible(a.sortImage.sichtbar);
        Closebutton->move(a.closeBtn.r.left(), Closebutton->y());
        Closebutton2->setVisible(a.closeBtn2.sichtbar);
        if (a.closeBtn2.sichtbar)
            Closebutton2->setGeometry(a.closeBtn2.r);
    }

    // Applied at the end.
    if (btnAnsichtNeu) {
        btnAnsichtNeu->setVisible(btnAnsichtneu_visible);
        btnAnsichtNeu->setGeometry(a.viewBtn.r);
    }
    footerpanelheight = a.footerpanelheight;
    FooterPanel->resize(FooterPanel->width(), footerpanelheight);
    if (btnSortListNeu && a.sortBtn.r.width() > 0)
        btnSortListNeu->setGeometry(a.sortBtn.r);
    if (!comboboxSortList->isHidden() && a.combo.r.width() > 0)
        comboboxSortList->setGeometry(a.combo.r.left(), a.combo.r.top(), a.combo.r.width(),
                                      comboboxSortList->height());
    SortLabel->setVisible(a.sortLabel.sichtbar);
    if (a.sortLabel.sichtbar && a.sortLabel.r.width() > 0)
        SortLabel->setGeometry(a.sortLabel.r);
    eSuchFeld->setVisible(a.search.sichtbar);
    if (a.search.sichtbar && a.search.r.width() > 0) {
        eSuchFeld->setGeometry(a.search.r.left(),
                               a.search.r.top() +
                                   GetSkalForm()->Wert2ScreenX(2, false, eFontFaktorUndef),
                               a.search.r.width(), eSuchFeld->height());
    } else {
        shapesucheklein->hide();
    }
    checkboxSuchfeldSQL->setVisible(a.check.sichtbar);
    if (a.check.sichtbar && a.check.r.width() > 0)
        checkboxSuchfeldSQL->setGeometry(a.check.r);
    comboboxSuchfeldJahr->setVisible(a.year.sichtbar);
    if (a.year.sichtbar && a.year.r.width() > 0)
        comboboxSuchfeldJahr->setGeometry(a.year.r);
    ToolbarHR->setVisible(a.toolbar.sichtbar);
    if (a.toolbar.sichtbar && a.toolbar.r.width() > 0) {
        QRect r = a.toolbar.r;
        r.moveTop((footerpanelheight - r.height()) / 2);
        ToolbarHR->setGeometry(r);
        EditButton->move(EditButton->x(), (footerpanelheight - EditButton->height()) / 2);
    }
    ImageSchnellsuche_alt->setVisible(a.qImage.sichtbar);
    if (a.qImage.sichtbar && a.qImage.r.width() > 0)
        ImageSchnellsuche_alt->setGeometry(a.qImage.r);

    ausrichten();
    trace(QStringLiteral("TqvBrow.AnpassungPanels out"));
    inanpassungpanel = false;
}

void TqvBrow::ResizePrim()
{
    if (TimerResize)
        TimerResize->stop();
    if (keinresize || !PBrowser)
        return;
    trace((resizeerzwingen ? QStringLiteral("TqvBrow.ResizePrim Direkt in (")
                           : QStringLiteral("TqvBrow.ResizePrim vonTimer in (")) +
          objectName() + QLatin1Char(')'));
    if (getBrowTyp() != eBrowTypDBliste)
        AnpassungPanels();
    if (!TabellenTreiber())
        return;
    const enumBrowTyp t = getBrowTyp();
    if (t == eBrowTypStringgrid && BrowStringGridCtrl)
        BrowStringGridCtrl->ResizeBrow();
    else if (t == eBrowTypDBliste && BrowDBListeCtrl)
        BrowDBListeCtrl->ResizeBrow();
    if (OnResize)
        OnResize(this);
    trace(QStringLiteral("TqvBrow.ResizePrim out (") + objectName() + QLatin1Char(')'));
}

// --- Scroll bars
// ----------------------------------------------------------------------------------

void TqvBrow::VertScrollBarScroll(TScrollCode ScrollCode, int ScrollPos)
{
    switch (getBrowTyp()) {
    case eBrowTypStringgrid:
        if (BrowStringGridCtrl)
            BrowStringGridCtrl->OnScroll(Qt::Vertical, ScrollCode, ScrollPos);
        break;
    case eBrowTypDBGrid:
        if (!scrollvtimer) {
            scrollvtimer = new QTimer(this);
            scrollvtimer->setInterval(kScrollDebounceMs);
            connect(scrollvtimer, &QTimer::timeout, this, [this] { scrollvTimerAbgelaufen(); });
        }
        ScrollVScrollCode = ScrollCode == scEndScroll ? scTrack : ScrollCode;
        ScrollVScrollPos = ScrollPos;
        scrollvtimer->start();
        break;
    default:
        break; // the painted list scrolls by itself
    }
}

void TqvBrow::scrollvTimerAbgelaufen()
{
    scrollvtimer->stop();
    int pos = ScrollVScrollPos;
    if (getBrowTyp() == eBrowTypDBGrid && BrowDBGridCtrl)
        BrowDBGridCtrl->OnScroll(Qt::Vertical, ScrollVScrollCode, pos);
}

void TqvBrow::HorizScrollBarScroll(TScrollCode ScrollCode, int ScrollPos)
{
    if (BrowEngine *e = serving())
        e->OnScroll(Qt::Horizontal, ScrollCode, ScrollPos);
}

void TqvBrow::navigation(int befehl)
{
    if (OnBrowScroll)
        OnBrowScroll();
    BrowEngine *e = serving();
    switch (befehl) {
    case 0:
    case 6:
        FirstPage();
        break;
    case 1:
        PageUp();
        break;
    case 2:
        if (e)
            e->LineUp();
        break;
    case 3:
        if (e)
            e->Linedown();
        break;
    case 4:
        PageDown();
        break;
    case 5:
    case 7:
        LastPage();
        break;
    default:
        break;
    }
}

// --- Painting and keys
// ----------------------------------------------------------------------------

void TqvBrow::paintRows()
{
    if (!PBrowser || !BrowStringGridCtrl || getBrowTyp() != eBrowTypStringgrid)
        return;
    for (int i = 1; i <= BrowStringGridCtrl->_lwFullPage; ++i)
        BrowStringGridCtrl->DisplayRow(i, i == PBrowser->CurDSRow());
}

void TqvBrow::paintEvent(QPaintEvent *e)
{
    if (!PBrowser) {
        TqvPaintPanel::paintEvent(e);
    } else if (getBrowTyp() == eBrowTypStringgrid && BrowStringGridCtrl) {
        paintRows();
        TqvPaintPanel::paintEvent(e);
    }
    // A DB engine paints its own rows; the panel draws nothing.
}

void TqvBrow::keyPressEvent(QKeyEvent *e)
{
    TqvPaintPanel::keyPressEvent(e);
    uint16_t k = virtKey(e);
    KeyDown(k, e->modifiers() & ~Qt::KeypadModifier);
    if (k == 0 && virtKey(e) != 0)
        e->accept();
}

// --- Search field, keys, mouse and footer commands
// -------------------------------------------------------

namespace {

constexpr int kSuchVerzoegerungMs = 700;
constexpr int kSuchSofortMs = 10;
constexpr int kSuchKurzZeichen = 4; // texts up to this length wait for more typing

// Key codes that stay with the search field when typed without a modifier.
bool bleibtImSuchfeld(uint16_t k)
{
    return k == 0x2E || (k >= 0x30 && k <= 0x39) || (k >= 0x41 && k <= 0x5A) ||
           (k >= 0x61 && k <= 0x7A);
}

} // namespace

void TqvBrow::verbindeBedienung()
{
    connect(eSuchFeld, &QLineEdit::textChanged, this, [this] { SuchfeldChange(); });
    eSuchFeld->installEventFilter(this);
    connect(comboboxSortList, &QComboBox::activated, this,
            [this] { SortListChange(comboboxSortList); });
    comboboxSortList->installEventFilter(this);
    connect(comboboxSuchfeldJahr, &QComboBox::activated, this, [this] { cSuchfeldJahrOnChange(); });
    connect(checkboxSuchfeldSQL, &QCheckBox::clicked, this, [this] { checkboxSuchfeldSQLClick(); });
    connect(btnbrowmax, &QToolButton::clicked, this, [this] { btnbrowmaxClick(); });
    connect(this, &TqvBrow::ansichtGewaehlt, this, [this](const QString &c) { AnsichtChange(c); });
    for (BrowEngine *e : {static_cast<BrowEngine *>(BrowStringGridCtrl.get()), BrowDBGridCtrl.get(),
                          BrowDBListeCtrl.get()}) {
        if (!e || !e->DBControl)
            continue;
        e->DBControl->installEventFilter(this);
        if (auto *sa = qobject_cast<QAbstractScrollArea *>(e->DBControl))
            sa->viewport()->installEventFilter(this);
    }
}

bool TqvBrow::eventFilter(QObject *o, QEvent *e)
{
    if (o == eSuchFeld) {
        switch (e->type()) {
        case QEvent::KeyPress: {
            auto *ke = static_cast<QKeyEvent *>(e);
            uint16_t k = virtKey(ke);
            return k != 0 && SuchfeldKeyDown(k, ke->modifiers() & ~Qt::KeypadModifier);
        }
        case QEvent::MouseButtonPress:
            // The click places the caret first; the whole text is selected after it.
            QTimer::singleShot(0, this, [this] { SuchfeldMouseDown(); });
            break;
        case QEvent::FocusIn:
        case QEvent::Enter:
            SuchfeldFarbeAktiv();
            break;
        case QEvent::FocusOut:
        case QEvent::Leave:
            SuchfeldFarbeNormal();
            break;
        default:
            break;
        }
        return false;
    }
    if (o == comboboxSortList) {
        if (e->type() == QEvent::KeyPress) {
            auto *ke = static_cast<QKeyEvent *>(e);
            uint16_t k = virtKey(ke);
            if (k != 0) {
                KeyDown(k, ke->modifiers() & ~Qt::KeypadModifier);
                return k == 0;
            }
        }
        return false;
    }
    // The engines' controls and their viewports.
    switch (e->type()) {
    case QEvent::KeyPress: {
        auto *ke = static_cast<QKeyEvent *>(e);
        uint16_t k = virtKey(ke);
        if (k == 0)
            return false;
        BrowGridOnKeyDown(o, k, ke->modifiers() & ~Qt::KeypadModifier);
        return k == 0;
    }
    case QEvent::Wheel: {
        auto *we = static_cast<QWheelEvent *>(e);
        bool handled = false;
        BrowMouseWheel(o, we->modifiers(), we->angleDelta().y(), we->position().toPoint(), handled);
        return handled;
    }
    case QEvent::MouseButtonDblClick:
        BrowGridOnDoubleClick(o);
        return false;
    case QEvent::Enter:
        if (!qobject_cast<QAbstractScrollArea *>(o))
            break;
        BrowGridOnMouseEnter(o);
        return false;
    case QEvent::Leave:
        if (!qobject_cast<QAbstractScrollArea *>(o))
            break;
        BrowGridOnMouseLeave(o);
        return false;
    default:
        break;
    }
    return TqvPaintPanel::eventFilter(o, e);
}

void TqvBrow::wheelEvent(QWheelEvent *e)
{
    bool handled = false;
    BrowMouseWheel(this, e->modifiers(), e->angleDelta().y(), e->position().toPoint(), handled);
    e->setAccepted(handled);
}

void TqvBrow::KeyDown(uint16_t &Key, Qt::KeyboardModifiers Shift)
{
    if (Key != 0 && iProcessPostCommand(Shift, Key, false))
        Key = 0;
}

void TqvBrow::BrowGridOnKeyDown(QObject *, uint16_t &Key, Qt::KeyboardModifiers Shift)
{
    trace(QStringLiteral("TqvBrow.BrowGridOnKeyDown ") + QString::number(Key));
    KeyDown(Key, Shift);
}

void TqvBrow::BrowGridOnDoubleClick(QObject *)
{
    if (OnBrowDoppelKlick && iAktueller())
        OnBrowDoppelKlick();
}

void TqvBrow::BrowGridOnMouseEnter(QObject *)
{
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TqvBrow::BrowGridOnMouseLeave(QObject *)
{
    if (vx5layout && (HintLastRowCol.Row != 0 || HintLastRowCol.Col != 0)) {
        auto *sg = dynamic_cast<TqvBrowStringGridCtrl *>(BrowStringGridCtrl.get());
        if (getBrowTyp() == eBrowTypStringgrid && sg && sg->grid) {
            const int r = HintLastRowCol.Row, c = HintLastRowCol.Col;
            const QRect zelle = brLayout == ebrLayoutLang
                                    ? sg->grid->visualRect(sg->grid->model()->index(r, 0))
                                          .united(sg->grid->visualRect(sg->grid->model()->index(
                                              r, qMax(0, sg->grid->columnCount() - 1))))
                                    : sg->grid->visualRect(sg->grid->model()->index(r, c));
            sg->grid->viewport()->update(
                brLayout == ebrLayoutLang
                    ? QRect(0, zelle.top(), sg->grid->viewport()->width(), zelle.height())
                    : zelle);
        }
        HintLastRowCol = TbrRowCol();
    }
    if (OnMouseLeave)
        OnMouseLeave(this);
}

void TqvBrow::BrowMouseWheelDown(bool &Handled)
{
    if (!Handled)
        NextRecord();
    Handled = true;
}

void TqvBrow::BrowMouseWheelUp(bool &Handled)
{
    if (!Handled)
        PrevRecord();
    Handled = true;
}

void TqvBrow::BrowMouseWheel(QObject *, Qt::KeyboardModifiers, int WheelDelta, QPoint,
                             bool &Handled)
{
    if (!Handled) {
        if (WheelDelta <= 0)
            NextRecord();
        else
            PrevRecord();
    }
    Handled = true;
}

QString TqvBrow::brFS(const QString &s)
{
    int a = 0, b = int(s.size());
    while (a < b && s[a].unicode() <= ' ')
        ++a;
    while (b > a && s[b - 1].unicode() <= ' ')
        --b;
    return s.mid(a, b - a);
}

void TqvBrow::SuchfeldMouseDown()
{
    eSuchFeld->selectAll();
}

void TqvBrow::SuchfeldFarbeAktiv()
{
    if (oLayoutBasis().Farbschema() != eFarbschemaNachtVX7 || !oSetups)
        return;
    const QColor c = alsFarbe(oSetups->HintergrundColor_gc());
    shapesucheklein->Brush = c;
    shapesucheklein->update();
    QPalette pal = eSuchFeld->palette();
    pal.setColor(QPalette::Base, c);
    eSuchFeld->setPalette(pal);
}

void TqvBrow::SuchfeldFarbeNormal()
{
    if (oLayoutBasis().Farbschema() != eFarbschemaNachtVX7)
        return;
    if (eSuchFeld->hasFocus() || !GetSkalForm())
        return;
    const QColor c = alsFarbe(oLayoutBasis().ColorSwitch_gc(0xFFFFFF, QStringLiteral("Panel"),
                                                            QStringLiteral("Hintergrund")));
    shapesucheklein->Brush = c;
    shapesucheklein->update();
    QPalette pal = eSuchFeld->palette();
    pal.setColor(QPalette::Base, c);
    eSuchFeld->setPalette(pal);
}

bool TqvBrow::SuchfeldKeyDown(uint16_t &Key, Qt::KeyboardModifiers Shift)
{
    const Qt::KeyboardModifiers m =
        Shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (m == Qt::NoModifier && bleibtImSuchfeld(Key))
        return false;
    KeyDown(Key, Shift);
    return Key == 0;
}

void TqvBrow::SuchfeldChange()
{
    if (!PBrowser || Suchfelddontchange)
        return;
    const QString t = SuchFeld2KeyStr();
    const bool zeile =
        checkboxSuchfeldSQL && checkboxSuchfeldSQL->isChecked() && checkboxSuchfeldSQL->isVisible();
    if (t.isEmpty() && zeile)
        return;
    suchfelds = t;
    const bool jahrSichtbar = comboboxSuchfeldJahr && comboboxSuchfeldJahr->isVisible();
    if (suchfelds == eSuchFeld->text() && !suchfelds.isEmpty() && jahrSichtbar)
        return;
    if (cSuchfeldJahrVisible && jahrSichtbar && t.isEmpty())
        suchfelds = comboboxSuchfeldJahr->currentText();
    if (!suchfeldtimer) {
        suchfeldtimer = new QTimer(this);
        suchfeldtimer->setObjectName(QStringLiteral("suchfeldtimer"));
        suchfeldtimer->setInterval(kSuchVerzoegerungMs);
        connect(suchfeldtimer, &QTimer::timeout, this, [this] { suchfeldtimerTimer(); });
    }
    suchfeldtimer->stop();
    suchfeldtimer->setInterval(t.isEmpty() || t.size() > kSuchKurzZeichen ? kSuchSofortMs
                                                                          : kSuchVerzoegerungMs);
    suchfeldtimer->start();
}

void TqvBrow::suchfeldtimerTimer()
{
    if (suchfeldtimer)
        suchfeldtimer->stop();
    SuchfeldChangePrim(suchfelds);
}

void TqvBrow::cSuchfeldJahrOnChange()
{
    if (!cSuchfeldJahrVisible)
        return;
    if (suchfeldtimer)
        suchfeldtimer->stop();
    suchfelds = comboboxSuchfeldJahr->currentText();
    SuchfeldChangePrim(suchfelds);
}

void TqvBrow::checkboxSuchfeldSQLClick()
{
    if (suchfeldtimer)
        suchfeldtimer->stop();
    if (checkboxSuchfeldSQL->isChecked())
        SetLowHighKey(TBrowKeyStr(), TBrowKeyStr());
    SuchfeldChangePrim(suchfelds);
}

void TqvBrow::SuchfeldChangePrim(const QString &ss)
{
    TdbTreiber *tr = TabellenTreiber();
    if (!tr)
        return;
    const int k = GetCurrentKeyNr();
    const bool zeile =
        checkboxSuchfeldSQL && checkboxSuchfeldSQL->isChecked() && checkboxSuchfeldSQL->isVisible();
    if (BrowTreiberTyp != eTreiberSQLite || zeile) {
        const bool isam = BrowTreiberTyp == eTreiberIsam;
        auto suche = [&] {
            return tr->trSearch(k, ss, eDBLimit1, eDBSearchCheckedAlle, QString());
        };
        bool gefunden = suche();
        if (gefunden) {
            QString key = tr->trBuildkeywithnumber(k).left(int(ss.size()));
            QString such = ss;
            if (!isam) {
                key = key.remove(QLatin1Char(' ')).toUpper();
                such = such.remove(QLatin1Char(' ')).toUpper();
            }
            // The found record does not begin with the text: stand on the one before it.
            if (key != such && !tr->trVorige(k))
                gefunden = suche();
        }
        if (!gefunden)
            return;
        if (!isam)
            SetAndUpdateBrowserEx(tr->trBuildkeywithnumber(k), tr->trGetWorkRefNr(), eBrowRefExakt,
                                  false);
        else
            SetAndUpdateBrowserEx(tr->trBuildkeywithnumber(k), 0, eBrowRefExakt, true);
        return;
    }
    if (OnSuchFeldChange && OnSuchFeldChange(ss))
        return;
    TBrowKeyStr low, high;
    const bool zahl = ss.isEmpty() || oStrings().IstZahl(ss, false);
    if ((tr->SqLiteTreiber && tr->SqLiteTreiber->KeyIstNr(k) && zahl) || ss.isEmpty()) {
        low = high = ss;
    } else {
        // Every key that begins with the text, whatever letters follow it.
        low = ss;
        high = KBrPraefixBis(ss);
    }
    SetLowHighKey(low, high);
    SetAndUpdateBrowser(0, eBrowRefErste, true);
}

// --- Sort change, view change, reset, maximise
// -----------------------------------------------------------

QString TqvBrow::tabellenName() const
{
    TdbTreiber *tr = TabellenTreiber();
    return tr && tr->SqLiteTreiber ? tr->SqLiteTreiber->getTabelleName() : QString();
}

void TqvBrow::SortListChange(QObject *Sender)
{
    SortListChangePrim(Sender, true, true, true, 0);
}

void TqvBrow::SortListChangePrim(QObject *sender, bool updatebrowser, bool resetkeys,
                                 bool aktualisierebrowser, uint8_t)
{
    if (!PBrowser)
        return;
    trace(QStringLiteral("TqvBrow.SortListChangePrim in"));
    auto *eintrag = qobject_cast<QAction *>(sender);
    if (eintrag && SortlistMenu && SortlistMenu->actions().contains(eintrag)) {
        const auto acts = SortlistMenu->actions();
        for (QAction *a : acts)
            a->setChecked(a == eintrag);
        if (btnSortListNeu) {
            btnSortListNeu->setText(eintrag->text());
            TqvForm *f = GetSkalForm();
            btnSortListNeu->setQvAutoWidth(f ? f->Wert2ScreenX(16, false, eFontFaktorUndef) : 16);
            btnSortListNeu->update();
        }
        sortlistitemindexmanuell = SortlistItemIndex();
        // The combo shows the same choice.
        comboboxSortList->setCurrentIndex(int(acts.indexOf(eintrag)));
    } else if (sender == comboboxSortList && SortlistMenu) {
        const int i = comboboxSortList->currentIndex();
        const auto acts = SortlistMenu->actions();
        for (int j = 0; j < acts.size(); ++j)
            acts[j]->setChecked(j == i);
    }

    if (updatebrowser) {
        TBrowKeyStr low, high;
        const int k = SortList2Key(SortlistItemIndex(), low, high);
        if (!resetkeys) {
            low = PBrowser->LowKey_;
            high = PBrowser->HighKey_;
        }
        TdbTreiber *tr = TabellenTreiber();
        const bool hatSaetze = tr && tr->trUsedRecs() > 0;
        const enumBrowTyp typ = getBrowTyp();
        if (typ == eBrowTypDBGrid || typ == eBrowTypDBliste) {
            const bool changed =
                k != PBrowser->KeyNr || (k == 9 && tabellenName() == QLatin1String("VXCI"));
            if (k == 0)
                return;
            const bool rangeChanged = low != PBrowser->LowKey_ || high != PBrowser->HighKey_;
            SetKeyNr(k);
            SetLowHighKey(low, high);
            if (changed) {
                bool hier = false;
                if (!BrowWindowLocked) {
                    const QString wer = QStringLiteral("TqvBrow.SortListChangePrim (") +
                                        objectName() + QLatin1Char(')');
                    hier = BrowWindowLocked = oScreenSS().Lockwindow(window(), wer);
                }
                Wechsle_Sortierung(aktualisierebrowser);
                if (hier) {
                    oScreenSS().Unlockwindow(window(),
                                             QStringLiteral("TqvBrow.SortListChangePrim (") +
                                                 objectName() + QLatin1Char(')'));
                    BrowWindowLocked = false;
                }
            } else if (aktualisierebrowser && rangeChanged) {
                if (hatSaetze)
                    GetCurrentRec();
                SetAndUpdateBrowserEx(tr ? tr->trBuildkeywithnumber(GetCurrentKeyNr()) : QString(),
                                      GetCurrentDatRef(), eBrowRefExakt, true);
            }
            AnpassungPanels();
        } else if (typ == eBrowTypStringgrid) {
            const bool changed = (k != 0 && k != GetCurrentKeyNr()) ||
                                 (k == 9 && tabellenName() == QLatin1String("VXCI"));
            if (!changed)
                return;
            const int32_t ref = GetCurrentDatRef();
            if (hatSaetze)
                GetCurrentRec();
            SetKeyNr(k);
            SetLowHighKey(low, high);
            SetAndUpdateBrowserEx(tr ? tr->trBuildkeywithnumber(k) : QString(), ref, eBrowRefExakt,
                                  true);
            if (hatSaetze)
                GetCurrentRec();
            Wechsle_Sortierung(true);
            if (auto *sg = dynamic_cast<TqvBrowStringGridCtrl *>(BrowStringGridCtrl.get()))
                sg->SetLeftCol(sg->masse().FC);
        }
    } else {
        TBrowKeyStr low, high;
        SetKeyNr(SortList2Key(SortlistItemIndex(), low, high));
    }
    // A search still waiting for its timer is dropped with the text.
    if (suchfeldtimer)
        suchfeldtimer->stop();
    const bool alt = Suchfelddontchange;
    Suchfelddontchange = true;
    eSuchFeld->clear();
    Suchfelddontchange = alt;
    trace(QStringLiteral("TqvBrow.SortListChangePrim out"));
}

void TqvBrow::AnsichtNeuOnClick()
{
    if (btnAnsichtNeu && btnAnsichtNeu->isVisible() && btnAnsichtNeu->isEnabled())
        btnAnsichtNeu->Click();
}

void TqvBrow::AnsichtChange(const QString &caption)
{
    if (!PBrowser)
        return;
    if (AnsichtMenu) {
        bool imMenue = false;
        for (QAction *a : AnsichtMenu->actions())
            imMenue = imMenue || a->text() == caption;
        if (imMenue)
            for (QAction *a : AnsichtMenu->actions())
                a->setChecked(a->text() == caption);
    }
    enumbrLayoutInhalt l;
    if (layoutVonAnsicht(caption, l))
        ChangebrLayout(l, 0, 0, false);
}

void TqvBrow::ResetBrow(uint8_t sortlistindex, uint8_t KeyNr, const QString &Lkey,
                        const QString &HKey, bool aktualisierebrowser, bool resetkeys)
{
    trace(QStringLiteral("TqvBrow.ResetBrow in"));
    if (KeyNr != 0)
        SetKeyNr(KeyNr);
    else
        SetSortlistItemIndex(sortlistindex);
    const bool bereich = !Lkey.isEmpty() || !HKey.isEmpty();
    if (bereich)
        SetLowHighKey(Lkey, HKey);
    trace(QStringLiteral("TqvBrow.ResetBrow 1"));
    SortListChangePrim(nullptr, true, resetkeys, aktualisierebrowser, KeyNr);
    trace(QStringLiteral("TqvBrow.ResetBrow 2"));
    if (bereich) {
        SetLowHighKey(Lkey, HKey);
        SetAndUpdateBrowser(0, eBrowRefExakt, true);
    }
    UpdateBrowserScreen();
    trace(QStringLiteral("TqvBrow.ResetBrow out"));
}

void TqvBrow::btnbrowmaxClick()
{
    browmax = btnbrowmax->isChecked();
    if (brLayout != ebrLayoutLang && BrowDBListeCtrl)
        BrowDBListeCtrl->ResizeBrow();
    if (ExternSuchpanel)
        ExternSuchpanel->updateGeometry();
    if (OnDoBrowMax)
        OnDoBrowMax(this);
}

void TqvBrow::Setbrowmax()
{
    btnbrowmax->setChecked(true);
    browmax = true;
    if (brLayout != ebrLayoutLang && BrowDBListeCtrl)
        BrowDBListeCtrl->ResizeBrow();
    if (ExternSuchpanel)
        ExternSuchpanel->updateGeometry();
}

void TqvBrow::btnbrowweitereClick()
{
    menbrowweitere->popup(QCursor::pos());
}

void TqvBrow::setfooterpanelvisible(bool b)
{
    FooterPanel->setVisible(b);
    ausrichten();
    ResizePrim();
}

// --- Sort and view lists (rest)
// --------------------------------------------------------------------------

void TqvBrow::SetSortlistItems(int i, const QString &s)
{
    if (i >= 0 && i < comboboxSortList->count())
        comboboxSortList->setItemText(i, s);
    if (SortlistMenu) {
        const auto acts = SortlistMenu->actions();
        if (i >= 0 && i < acts.size())
            acts[i]->setText(s);
    }
}

int TqvBrow::ChangeSortlistItems(const QString &sorig, const QString &sneu)
{
    int ergebnis = 0;
    const int i = comboboxSortList->findText(sorig, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0) {
        comboboxSortList->setItemText(i, sneu);
        ergebnis = i;
    }
    if (SortlistMenu) {
        const auto acts = SortlistMenu->actions();
        for (int j = 0; j < acts.size(); ++j)
            if (acts[j]->text() == sorig) {
                acts[j]->setText(sneu);
                ergebnis = j;
                break;
            }
    }
    return ergebnis;
}

QString TqvBrow::getSortListCaption() const
{
    QString r;
    if (btnSortListNeu && btnSortListNeu->text() != QLatin1String("Sortierung")) {
        r = btnSortListNeu->text();
        const int pfeil = int(r.indexOf(QStringLiteral("▼")));
        if (pfeil >= 0)
            r = r.left(pfeil).trimmed();
        if (r.contains(QLatin1String("Sortieren nach:")))
            r = btnSortListNeu->text().mid(btnSortListNeu->text().indexOf(QLatin1Char('|')) + 1);
    }
    if (r.contains(QLatin1String("Datum")) && r.contains(QStringLiteral("△")))
        r = QStringLiteral("Datum");
    else if (r.contains(QLatin1String("Datum")) && r.contains(QStringLiteral("▽")))
        r = QStringLiteral("Datum Esc");
    if (r.isEmpty() && comboboxSortList->currentText() != QLatin1String("Sortierung"))
        r = comboboxSortList->currentText();
    return r;
}

void TqvBrow::SetAnsichtItems(int i, const QString &s)
{
    if (i >= 0 && i < comboBoxAnsicht->count())
        comboBoxAnsicht->setItemText(i, s);
    if (AnsichtMenu) {
        const auto acts = AnsichtMenu->actions();
        if (i >= 0 && i < acts.size())
            acts[i]->setText(s);
    }
}

// --- Deletion
// -----------------------------------------------------------------------------------------

bool TqvBrow::Datensatz_Loeschen()
{
    if (OnDatensatz_Loeschen)
        return OnDatensatz_Loeschen();
    TdbTreiber *tr = TabellenTreiber();
    return tr && tr->trLoesche(true, GetCurrentKeyNr(), QString());
}

// --- Sort and view choices
// -------------------------------------------------------------------------

void TqvBrow::Sortlistitemsclear()
{
    comboboxSortList->clear();
    if (SortlistMenu) {
        const auto acts = SortlistMenu->actions();
        for (int i = acts.size() - 1; i >= 0; --i)
            delete acts[i];
    }
}

void TqvBrow::SortlistItemsadd(const QString &s, const QString &group)
{
    QString text = s;
    if (!group.isEmpty()) {
        SortListIstGruppiert = true;
        if (!SortlistMenu)
            text = s + QLatin1Char('(') + group + QLatin1Char(')');
    }
    comboboxSortList->addItem(text);
    SortlistItemsadd2(s, group);
}

void TqvBrow::SortlistItemsadd2(const QString &s, const QString &group)
{
    if (!SortlistMenu)
        return;
    auto *a = new QAction(s, SortlistMenu);
    a->setCheckable(true);
    const auto acts = SortlistMenu->actions();
    if (acts.size() > 1 && acts.size() % 10 == 0 && !SortListIstGruppiert &&
        !acts.last()->property("BarBreak").toBool())
        a->setProperty("BarBreak", true);
    if (!group.isEmpty())
        a->setProperty("Gruppe", group);
    connect(a, &QAction::triggered, this, [this, a] { SortListChange(a); });
    SortlistMenu->addAction(a);
}

int TqvBrow::SortListItemsCount() const
{
    return comboboxSortList ? comboboxSortList->count() : 0;
}

QString TqvBrow::SortListItems(int i) const
{
    return comboboxSortList ? comboboxSortList->itemText(i) : QString();
}

int TqvBrow::SortlistItemIndex() const
{
    if (SortlistMenu) {
        const auto acts = SortlistMenu->actions();
        for (int i = 0; i < acts.size(); ++i)
            if (acts[i]->isChecked())
                return i;
        return 0;
    }
    return comboboxSortList->currentIndex();
}

void TqvBrow::SetSortlistItemIndex(int Value)
{
    comboboxSortList->setCurrentIndex(Value);
    if (SortlistMenu) {
        const auto acts = SortlistMenu->actions();
        for (int i = 0; i < acts.size(); ++i)
            acts[i]->setChecked(i == Value);
        if (Value >= 0 && Value < acts.size() && btnSortListNeu) {
            btnSortListNeu->setText(acts[Value]->text());
            TqvForm *f = GetSkalForm();
            btnSortListNeu->setQvAutoWidth(f ? f->Wert2ScreenX(16, false, eFontFaktorUndef) : 16);
        }
        TBrowKeyStr l, h;
        SortList2Key(Value, l, h);
    }
}

bool TqvBrow::SortlistVisible() const
{
    if (btnSortListNeu)
        return !btnSortListNeu->isHidden();
    return comboboxSortList && !comboboxSortList->isHidden();
}

void TqvBrow::SetSortlistVisible(bool Value)
{
    trace(QStringLiteral("TqvBrow.SetSortlistVisible in"));
    sortlabel_visible = Value;
    if (btnSortListNeu) {
        btnSortListNeu->setVisible(Value);
        if (!Value)
            ImageSortierung_alt->hide();
    } else {
        comboboxSortList->setVisible(Value);
    }
    AnpassungPanels();
    trace(QStringLiteral("TqvBrow.SetSortlistVisible out"));
}

bool TqvBrow::SortlistEnabled() const
{
    if (btnSortListNeu)
        return btnSortListNeu->isEnabled();
    return comboboxSortList && comboboxSortList->isEnabled();
}

void TqvBrow::SetSortlistEnabled(bool Value)
{
    if (btnSortListNeu)
        btnSortListNeu->setEnabled(Value);
    else
        comboboxSortList->setEnabled(Value);
}

void TqvBrow::Ansichtitemsclear()
{
    comboBoxAnsicht->clear();
    if (AnsichtMenu) {
        const auto acts = AnsichtMenu->actions();
        for (int i = acts.size() - 1; i >= 0; --i)
            delete acts[i];
    }
}

void TqvBrow::AnsichtItemsadd(const QString &s)
{
    if (comboBoxAnsicht->findText(s, Qt::MatchExactly) >= 0)
        return;
    comboBoxAnsicht->addItem(s);
    if (!AnsichtMenu)
        return;
    const auto acts = AnsichtMenu->actions();
    for (QAction *a : acts)
        if (a->text() == s)
            return;
    auto *a = new QAction(s, AnsichtMenu);
    a->setCheckable(true);
    if (acts.size() % 10 == 0)
        a->setProperty("BarBreak", true);
    connect(a, &QAction::triggered, this, [this, s] { emit ansichtGewaehlt(s); });
    AnsichtMenu->addAction(a);
}

int TqvBrow::AnsichtItemsCount() const
{
    return comboBoxAnsicht ? comboBoxAnsicht->count() : 0;
}

QString TqvBrow::AnsichtItems(int i) const
{
    return comboBoxAnsicht ? comboBoxAnsicht->itemText(i) : QString();
}

QString TqvBrow::AnsichtItem() const
{
    QString s = QStringLiteral("Details");
    if (comboBoxAnsicht->currentIndex() >= 0)
        s = comboBoxAnsicht->currentText();
    if (AnsichtMenu) {
        s = QStringLiteral("Details");
        for (QAction *a : AnsichtMenu->actions())
            if (a->isChecked())
                s = a->text();
    }
    return s;
}

void TqvBrow::SetAnsichtItem(const QString &Value)
{
    const int i = Value.isEmpty() ? 0 : comboBoxAnsicht->findText(Value, Qt::MatchExactly);
    if (i >= 0 && i < comboBoxAnsicht->count())
        comboBoxAnsicht->setCurrentIndex(i);
    if (AnsichtMenu) {
        const auto acts = AnsichtMenu->actions();
        for (int k = 0; k < acts.size(); ++k)
            acts[k]->setChecked(Value.isEmpty() ? k == 0 : acts[k]->text() == Value);
    }
}

bool TqvBrow::AnsichtVisible() const
{
    return btnAnsichtNeu ? btnAnsichtneu_visible : false;
}

void TqvBrow::SetAnsichtVisible(bool)
{
    trace(QStringLiteral("TqvBrow.SetAnsichtVisible in"));
    if (btnAnsichtNeu)
        btnAnsichtneu_visible = false;
    AnpassungPanels();
    trace(QStringLiteral("TqvBrow.SetAnsichtVisible out"));
}

bool TqvBrow::AnsichtEnabled() const
{
    return btnAnsichtNeu && btnAnsichtNeu->isEnabled();
}

void TqvBrow::SetAnsichtEnabled(bool Value)
{
    if (btnAnsichtNeu)
        btnAnsichtNeu->setEnabled(Value);
}

bool TqvBrow::layoutVonAnsicht(const QString &s, enumbrLayoutInhalt &l) const
{
    if (s == QLatin1String("Details"))
        l = ebrLayoutLang;
    else if (s == QLatin1String("Liste"))
        l = ebrLayoutKurz;
    else if (s == QLatin1String("Miniaturansicht"))
        l = ebrLayoutIcons;
    else if (!s.isEmpty() && s == brLayoutListe1Name)
        l = ebrLayoutListe1;
    else if (!s.isEmpty() && s == brLayoutListe2Name)
        l = ebrLayoutListe2;
    else if (!s.isEmpty() && s == brLayoutListe3Name)
        l = ebrLayoutListe3;
    else
        return false;
    return true;
}

void TqvBrow::SetbrLayout(enumbrLayoutInhalt value)
{
    brLayout = value;
    const QColor c = alsFarbe(qdui::layoutWerte().ColorQSO0);
    struct Sel
    {
        TqvBrowShape *shape;
        QToolButton *btn;
        QAction *eintrag;
        bool an;
    } sel[] = {
        {shbrLayoutDetails, btnbrLayoutDetails, menbrLayoutDetails, value == ebrLayoutLang},
        {shbrLayoutKurz, btnbrLayoutKurz, menbrLayoutKurz, value == ebrLayoutKurz},
        {shbrLayoutIcons, btnbrLayoutIcons, menbrLayoutIcons, value == ebrLayoutIcons},
        {shbrLayoutListe, btnbrLayoutListe, menbrLayoutListe,
         value == ebrLayoutListe1 || value == ebrLayoutListe2 || value == ebrLayoutListe3},
    };
    for (const Sel &s : sel) {
        s.shape->PenKlar = s.shape->BrushKlar = !s.an;
        s.shape->Pen = s.shape->Brush = c;
        s.shape->update();
        s.btn->setCheckable(true);
        s.btn->setChecked(s.an);
        s.eintrag->setChecked(s.an);
    }
}

void TqvBrow::SortListNeuOnClick()
{
    if (btnSortListNeu && btnSortListNeu->isVisible() && btnSortListNeu->isEnabled())
        btnSortListNeu->Click();
}

// --- Layouts and direct edit --------------------------------------------------------------------

double TqvBrow::RowHeightFaktor(uint8_t zeilenabstandAltUndLog)
{
    switch (zeilenabstandAltUndLog) {
    case 0:
        return 1.25;
    case 1:
        return 1.4;
    case 2:
        return 1.7;
    case 3:
        return 2.2;
    default:
        return 1.0;
    }
}

double TqvBrow::GetRowHeightFaktor() const
{
    const uint8_t wert = oSetups ? oSetups->getLayout()->zeilenabstandAltUndLog : 0;
    return RowHeightFaktor(wert);
}

bool &TqvBrow::DirektHinweisOffen()
{
    static bool offen = true;
    return offen;
}

void TqvBrow::EditButtonClick()
{
    if (DirektHinweisOffen()) {
        DirektHinweisOffen() = false;
        oMessages().qvWeiter(QString(), QStringLiteral("Direkteingabe"),
                             QStringLiteral("Bei Eingabe direkt in die Tabellenfelder führt das "
                                            "Programm keine Überprüfungen auf Fehleingaben durch."),
                             false);
    }
    ChangebrLayout(ebrLayoutLang, 1, 0, false);
}

bool TqvBrow::MitMaxButton() const
{
    return MitMax && (brLayout == ebrLayoutKurz || brLayout == ebrLayoutListe1 ||
                      brLayout == ebrLayoutListe2 || brLayout == ebrLayoutListe3);
}

void TqvBrow::InitAnsichtDirekt(enumsetbrLayoutInhalt aset, enumbrLayoutInhalt t)
{
    brLayoutSet = aset;
    Ansichtitemsclear();
    const bool blinde = qdui::Blinde();
    const auto hat = [aset](enumbrLayoutInhalt l) { return (aset & brLayoutBit(l)) != 0; };
    if (hat(ebrLayoutKurz) && !blinde)
        AnsichtItemsadd(QStringLiteral("Liste"));
    if (hat(ebrLayoutLang))
        AnsichtItemsadd(QStringLiteral("Details"));
    if (hat(ebrLayoutIcons) && !blinde)
        AnsichtItemsadd(QStringLiteral("Miniaturansicht"));
    if (hat(ebrLayoutListe1))
        AnsichtItemsadd(brLayoutListe1Name);
    if (hat(ebrLayoutListe2))
        AnsichtItemsadd(brLayoutListe2Name);
    if (hat(ebrLayoutListe3))
        AnsichtItemsadd(brLayoutListe3Name);
    // The start layout is always the table while the modern layout is off.
    (void)t;
    SetAnsichtItem(QStringLiteral("Details"));
    if (brLayout != ebrLayoutLang)
        ChangebrLayout(ebrLayoutLang, 0, 0, false);
}

void TqvBrow::ChangebrLayout(enumbrLayoutInhalt neu, uint8_t Editmodus, int aid,
                             bool keinTestbrlayout)
{
    trace(QStringLiteral("TqvBrow.ChangebrLayout in (") + objectName() + QLatin1Char(')'));
    if (PBrowser) {
        PBrowser->EmptyBrowScreen(1, true);
        if (getBrowTyp() == eBrowTypStringgrid && BrowStringGridCtrl)
            BrowStringGridCtrl->InvalidateBrowserScreen(true);
    }
    const enumbrLayoutInhalt alt = brLayout;
    if (neu == ebrLayoutListe1)
        neu = ebrLayoutLang;
    SetbrLayout(neu);
    const auto gehoert = [this, neu](const QString &cap) {
        enumbrLayoutInhalt l;
        if (!layoutVonAnsicht(cap, l))
            return false;
        const bool liste = [](enumbrLayoutInhalt x) {
            return x == ebrLayoutListe1 || x == ebrLayoutListe2 || x == ebrLayoutListe3;
        }(l);
        return l == neu || (liste && (neu == ebrLayoutListe2 || neu == ebrLayoutListe3));
    };
    if (AnsichtMenu)
        for (QAction *a : AnsichtMenu->actions())
            a->setChecked(gehoert(a->text()));
    for (int i = 0; i < comboBoxAnsicht->count(); ++i)
        if (gehoert(comboBoxAnsicht->itemText(i))) {
            comboBoxAnsicht->setCurrentIndex(i);
            break;
        }

    bool eingerichtet = false;
    if (!inInitBrowser) {
        const bool fallA = (neu != alt && neu != ebrLayoutLang) || Editmodus == 1;
        const bool fallB =
            (neu == ebrLayoutLang && alt != ebrLayoutLang && Editmodus == 0) || Editmodus == 2;
        if (fallA || fallB) {
            const auto zeige = [](BrowEngine *e, bool an) {
                if (e && e->DBControl)
                    e->DBControl->setVisible(an);
            };
            QWidget *liste = BrowDBListeCtrl ? BrowDBListeCtrl->DBControl : nullptr;
            const bool listeVorher = liste && !liste->isHidden();
            if (fallA) {
                if (dbFeld)
                    dbFeld->Erste(1, eDBLimit1);
                aid = GetCurrentDatRef();
                zeige(BrowStringGridCtrl.get(), true);
                zeige(BrowDBGridCtrl.get(), false);
                forceeditormodus = Editmodus == 1;
            } else {
                const bool isam = BrowTreiberTyp == eTreiberIsam;
                zeige(BrowDBGridCtrl.get(), !isam);
                zeige(BrowStringGridCtrl.get(), isam);
                forceeditormodus = false;
            }
            zeige(BrowDBListeCtrl.get(), false);
            if (liste && listeVorher != !liste->isHidden()) {
                ResizePrim();
                DBListeHeaderPanel->setVisible(!liste->isHidden());
            }
            if (PBrowser && dbFeld) {
                TBrowKeyStr lo = PBrowser->LowKey_, hi = PBrowser->HighKey_;
                if (Editmodus == 1)
                    lo = hi = TBrowKeyStr();
                InitBrowser(BrowID, dbFeld, uint16_t(GetCurrentKeyNr()), nullptr, false, lo, hi,
                            MitSuche, SkalForm, false, true, true, true);
                eingerichtet = true;
            }
            Reinit();
            if (fallB && dbFeld)
                dbFeld->Erste(1, eDBLimit1);
            SetAndUpdateBrowser(aid, eBrowRefExakt, true);
        }
    }
    (void)keinTestbrlayout;

    auto *sg = dynamic_cast<TqvBrowStringGridCtrl *>(BrowStringGridCtrl.get());
    TqvForm *f = GetSkalForm();
    const auto px = [f](int v) { return f ? f->Wert2ScreenX(v, false, eFontFaktorHeight) : v; };
    if (sg && sg->grid) {
        const int x = QFontMetrics(sg->CanvasFont).height();
        sg->SetDefaultRowHeight(px(int(std::lround(GetRowHeightFaktor() * x))));
        sg->grid->setSelectionBehavior(neu == ebrLayoutLang ? QAbstractItemView::SelectRows
                                                            : QAbstractItemView::SelectItems);
        if (neu == ebrLayoutIcons)
            sg->SetDefaultRowHeight(px(kMiniaturZeile));
        if (sg->grid->rowCount() > 0)
            sg->grid->setRowHeight(0,
                                   px(neu == ebrLayoutLang ? kKopfZeileTabelle : kKopfZeileKachel));
    }
    if (neu != ebrLayoutLang)
        AnpassungPanels();
    if (!eingerichtet && !inInitBrowser)
        Wechsle_Sortierung(true);
    if (checkboxSuchfeldSQL)
        checkboxSuchfeldSQL->hide();
    if (comboboxSuchfeldJahr)
        comboboxSuchfeldJahr->setVisible(cSuchfeldJahrVisible && eSuchFeld &&
                                         !eSuchFeld->isHidden() && neu != ebrLayoutKurz &&
                                         neu != ebrLayoutIcons);
    AnpassungPanels();
    trace(QStringLiteral("TqvBrow.ChangebrLayout out (") + objectName() + QLatin1Char(')'));
}

// --- Grid settings -------------------------------------------------------------------------------

namespace {

QTableView *tabelleVon(const BrowEngine *e)
{
    return e ? qobject_cast<QTableView *>(e->DBControl) : nullptr;
}

TqvBrowStringGridCtrl *stringGridVon(const std::unique_ptr<BrowStringGridEngine> &e)
{
    return dynamic_cast<TqvBrowStringGridCtrl *>(e.get());
}

// Hands drags over a grid and drops on it to the panel's drag handlers.
class ZiehFilter : public QObject
{
public:
    ZiehFilter(TqvBrow &b, QWidget *control) : QObject(control), b_(b), control_(control) {}

protected:
    bool eventFilter(QObject *, QEvent *ev) override
    {
        switch (ev->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto *d = static_cast<QDropEvent *>(ev);
            bool accept = false;
            if (b_.GridOnDragOver) {
                const QPoint p = d->position().toPoint();
                b_.GridOnDragOver(control_, d->source(), p.x(), p.y(), accept);
            }
            if (accept)
                d->acceptProposedAction();
            else
                d->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto *d = static_cast<QDropEvent *>(ev);
            if (b_.GridOnDragDrop) {
                const QPoint p = d->position().toPoint();
                b_.GridOnDragDrop(control_, d->source(), p.x(), p.y());
                d->acceptProposedAction();
            }
            return true;
        }
        default:
            return false;
        }
    }

private:
    TqvBrow &b_;
    QWidget *control_;
};

// The widget of a control that receives mouse, drag and menu events.
QWidget *ereignisFlaeche(QWidget *control)
{
    if (auto *s = qobject_cast<QAbstractScrollArea *>(control))
        return s->viewport();
    return control;
}

} // namespace

int TqvBrow::GridColCount() const
{
    const enumBrowTyp t = getBrowTyp();
    if (t == eBrowTypDBGrid || t == eBrowTypDBliste) {
        QTableView *g = tabelleVon(BrowDBGridCtrl.get());
        return g && g->model() ? g->model()->columnCount() : 0;
    }
    QTableView *s = tabelleVon(BrowStringGridCtrl.get());
    return s && s->model() ? s->model()->columnCount() : 0;
}

int TqvBrow::GridColWidths(int index, bool fuerSpeichern, bool formskaliert) const
{
    QTableView *g = nullptr;
    switch (getBrowTyp()) {
    case eBrowTypDBGrid:
        g = tabelleVon(BrowDBGridCtrl.get());
        break;
    case eBrowTypStringgrid:
        g = tabelleVon(BrowStringGridCtrl.get());
        break;
    default:
        break;
    }
    if (!g || !g->model() || index < 0 || index >= g->model()->columnCount())
        return 0;
    const int px = g->columnWidth(index);
    if (!fuerSpeichern)
        return px;
    const double skala = FScale == 0 ? 1.0 : FScale;
    TqvForm *f = GetSkalForm();
    const int wert = oWinskal().Screen2Wertalt(formskaliert, px, f);
    return int(std::lround(wert / skala));
}

void TqvBrow::GridSetColwidths(int index, int width, bool, bool)
{
    for (const BrowEngine *e : {static_cast<const BrowEngine *>(BrowDBGridCtrl.get()),
                                static_cast<const BrowEngine *>(BrowStringGridCtrl.get())}) {
        QTableView *g = tabelleVon(e);
        if (g && g->model() && index >= 0 && index < g->model()->columnCount())
            g->setColumnWidth(index, width);
    }
}

int TqvBrow::GridFixedCols() const
{
    auto *sg = stringGridVon(BrowStringGridCtrl);
    return getBrowTyp() == eBrowTypStringgrid && sg ? sg->FixedCols : 0;
}

void TqvBrow::GridSetFixedCols(int i)
{
    if (auto *sg = stringGridVon(BrowStringGridCtrl))
        sg->FixedCols = qMax(0, i);
}

void TqvBrow::GridSetDefaultdrawing(bool b)
{
    if (BrowStringGridCtrl)
        BrowStringGridCtrl->SetDefaultDrawing(b);
    if (BrowDBGridCtrl)
        BrowDBGridCtrl->SetDefaultDrawing(b);
}

void TqvBrow::GridSetDefaultRowHeightalt(int ZH_skaliert, double SkalFaktor)
{
    TqvForm *f = GetSkalForm();
    ToWinskal &ws = oWinskal();
    QTableView *g = tabelleVon(BrowDBGridCtrl.get());
    int h = int(std::nearbyint(SkalFaktor * GetRowHeightFaktor() * ZH_skaliert));
    if (ZH_skaliert == 0)
        h = g ? ws.Screen2WertX(g->verticalHeader()->defaultSectionSize(), f, false,
                                eFontFaktorHeight)
              : 0;
    h = ws.Screen2Wertalt(f && f->Form_neuscaled, ws.Wert2ScreenX(h, f, false, eFontFaktorHeight),
                          f);
    if (h <= 0)
        return;
    if (auto *sg = stringGridVon(BrowStringGridCtrl))
        sg->SetDefaultRowHeight(h);
    if (g)
        g->verticalHeader()->setDefaultSectionSize(h);
}

void TqvBrow::GridSetDefaultRowHeightFSalt(int i)
{
    const int h = oWinskal().Wert2ScreenX(i, GetSkalForm(), false, eFontFaktorHeight);
    if (h <= 0)
        return;
    if (auto *sg = stringGridVon(BrowStringGridCtrl))
        sg->SetDefaultRowHeight(h);
    if (QTableView *g = tabelleVon(BrowDBGridCtrl.get()))
        g->verticalHeader()->setDefaultSectionSize(h);
}

void TqvBrow::GridSetFontSettingsX(const QString &fname, int fsize, TFontStyles)
{
    if (FScale == 0)
        FScale = 1;
    try {
        auto *sg = stringGridVon(BrowStringGridCtrl);
        int size = fsize;
        if (size == 0)
            size = qdui::FontSize();
        else if (size == -1)
            size = sg ? sg->CanvasFont.pointSize() : 0;
        QString name = fname;
        if (name.isEmpty()) {
            name = qdui::FontName();
        } else if (name == QLatin1String("-")) {
            const BrowEngine *quelle = BrowDBGridCtrl && BrowDBGridCtrl->DBControl
                                           ? BrowDBGridCtrl.get()
                                           : static_cast<BrowEngine *>(BrowStringGridCtrl.get());
            name = quelle && quelle->DBControl ? quelle->DBControl->font().family() : QString();
        }
        if (name.toUpper() == QLatin1String("COURIER"))
            name = QStringLiteral("Courier New");
        // The style is not handed on: grid fonts are plain.
        GridSetFontSettingsalt(name, size, FScale, 0);
        if (sg && sg->grid)
            GridSetDefaultRowHeightalt(QFontMetrics(sg->CanvasFont).height(), FScale);
    } catch (...) {
        // The grids keep the fonts they had.
    }
}

void TqvBrow::GridSetFontSettingsalt(const QString &fname, int fsize, double fskal,
                                     TFontStyles fstyle)
{
    try {
        TqvForm *f = GetSkalForm();
        ToWinskal &ws = oWinskal();
        int s = int(std::nearbyint(fsize * fskal));
        s = ws.Screen2Wertalt(f && f->Form_neuscaled, ws.Wert2ScreenX(s, f, true, eFontFaktorFont),
                              f);
        const auto schrift = [&fname, fstyle](int groesse) {
            QFont font(fname);
            if (groesse > 0)
                font.setPointSize(groesse);
            font.setBold(fstyle & fsBold);
            font.setItalic(fstyle & fsItalic);
            font.setUnderline(fstyle & fsUnderline);
            font.setStrikeOut(fstyle & fsStrikeOut);
            return font;
        };
        const QFont font = schrift(s);
        // The DB grid takes the font once it has its columns.
        QTableView *g = tabelleVon(BrowDBGridCtrl.get());
        if (g && g->model() && g->model()->columnCount() > 0)
            BrowDBGridCtrl->SetGridFont(font);
        if (BrowDBListeCtrl)
            BrowDBListeCtrl->SetGridFont(font);
        if (BrowStringGridCtrl)
            BrowStringGridCtrl->SetGridFont(font);
        if (auto *sg = stringGridVon(BrowStringGridCtrl))
            sg->CanvasFont = schrift(fsize);
    } catch (...) {
        // The grids keep the fonts they had.
    }
}

void TqvBrow::GridsetOnDrawColumnCell(const TBrowDrawColumnCellProc &p)
{
    if (BrowDBGridCtrl)
        BrowDBGridCtrl->GridsetOnDrawColumnCell(p);
}

void TqvBrow::GridSetPopupMenue(QMenu *m)
{
    GridPopupMenue = m;
    for (BrowEngine *e : {static_cast<BrowEngine *>(BrowStringGridCtrl.get()), BrowDBGridCtrl.get(),
                          BrowDBListeCtrl.get()}) {
        if (!e || !e->DBControl)
            continue;
        QWidget *c = e->DBControl;
        disconnect(c, &QWidget::customContextMenuRequested, this, nullptr);
        c->setContextMenuPolicy(m ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
        if (m)
            connect(c, &QWidget::customContextMenuRequested, this, [this, c](const QPoint &p) {
                if (GridPopupMenue)
                    GridPopupMenue->popup(ereignisFlaeche(c)->mapToGlobal(p));
            });
    }
}

void TqvBrow::GridSetBorderstyle(TBorderStyle bs)
{
    for (BrowEngine *e :
         {static_cast<BrowEngine *>(BrowStringGridCtrl.get()), BrowDBGridCtrl.get()})
        if (auto *rahmen = e ? qobject_cast<QFrame *>(e->DBControl) : nullptr)
            rahmen->setFrameShape(bs == bsNone ? QFrame::NoFrame : QFrame::Box);
}

void TqvBrow::ScaleBrow(double ascale)
{
    FScale = ascale;
    if (BrowDBGridCtrl)
        BrowDBGridCtrl->ScaleBrow(ascale);
    GridSetFontSettingsX(QStringLiteral("-"), -1, 0);
}

void TqvBrow::SetAfterScroll(const TBrowSimpleProc &p)
{
    if (BrowDBGridCtrl)
        BrowDBGridCtrl->SetAfterScroll(p);
    if (BrowDBListeCtrl)
        BrowDBListeCtrl->SetAfterScroll(p);
}

void TqvBrow::SetOnDragOver(const TDragOverEvent &p)
{
    GridOnDragOver = p;
    for (BrowEngine *e : {BrowDBGridCtrl.get(), BrowDBListeCtrl.get()}) {
        static const char *const kMitFilter = "qdZiehFilter";
        if (!e || !e->DBControl || e->DBControl->property(kMitFilter).toBool())
            continue;
        e->DBControl->setProperty(kMitFilter, true);
        QWidget *flaeche = ereignisFlaeche(e->DBControl);
        flaeche->setAcceptDrops(true);
        e->DBControl->setAcceptDrops(true);
        flaeche->installEventFilter(new ZiehFilter(*this, e->DBControl));
    }
}

void TqvBrow::SetOnDragDrop(const TDragDropEvent &p)
{
    GridOnDragDrop = p;
    // One filter per grid serves both handlers.
    SetOnDragOver(TDragOverEvent(GridOnDragOver));
}

int TqvBrow::brZHoehe() const
{
    return oWinskal().Wert2ScreenX(fontMetrics().height(), GetSkalForm(), false, eFontFaktorHeight);
}

int TqvBrow::brzBreite() const
{
    return oWinskal().Wert2ScreenX(fontMetrics().horizontalAdvance(QLatin1Char('X')), GetSkalForm(),
                                   false, eFontFaktorWidth);
}

void TqvBrow::MenuItemallgDrawItem(const MenueEintrag &item, QPainter &ACanvas, const QRect &ARect,
                                   bool Selected) const
{
    oLayout().GlobPopupDrawItemallg(item, ACanvas, ARect, Selected, GetSkalForm(), DatumZeichen);
}

void TqvBrow::MenuItemallgMeasureItem(const MenueEintrag &item, int32_t &Width,
                                      int32_t &Height) const
{
    oLayout().GlobPopupMeasureItemallg(item, Width, Height, GetSkalForm());
}

void TqvBrow::SetEditorModus(bool b)
{
    if (!b || !EditButton)
        return;
    EditButton->click();
    EditButton->setChecked(true);
    EditButton->update();
}

// --- Set-up for a table
// ----------------------------------------------------------------------------

bool TqvBrow::InitBrowser(int browID, TdbBase *idbFeld, uint16_t iStKey, void *, bool iVarRec,
                          const TBrowKeyStr &iLowKey_, const TBrowKeyStr &iHighkey_, bool MitSuche_,
                          TqvForm *SkalForm_, bool reinitfields, bool MitMax_, bool MitHochrunter_,
                          bool KeinTestbrlayout)
{
    MitSuche = MitSuche_;
    MitMax = MitMax_;
    MitHochrunter = MitHochrunter_;
    BrowID = browID;
    SkalForm = SkalForm_;
    inInitBrowser = true;
    if (idbFeld) {
        BrowTreiberTyp = idbFeld->getTreiberTyp();
        dbFeld = idbFeld;
    } else if (dbFeld) {
        BrowTreiberTyp = dbFeld->getTreiberTyp();
    }

    lese_aus_registry(BrowID, RegArr);

    if (!KeinTestbrlayout) {
        QStringList ansichten;
        if (AnsichtMenu) {
            for (QAction *a : AnsichtMenu->actions())
                ansichten << a->text();
        } else {
            for (int i = 0; i < comboBoxAnsicht->count(); ++i)
                ansichten << comboBoxAnsicht->itemText(i);
        }
        bool gefunden = false;
        for (const QString &s : ansichten) {
            enumbrLayoutInhalt l;
            if (layoutVonAnsicht(s, l) && l == brLayout)
                gefunden = true;
        }
        if (gefunden) {
            SetbrLayout(brLayout);
        } else if (!ansichten.isEmpty()) {
            enumbrLayoutInhalt l;
            if (layoutVonAnsicht(ansichten.first(), l))
                brLayout = l;
        }
    }

    const enumBrowTyp typ = getBrowTyp();
    if (BrowStringGridCtrl && BrowStringGridCtrl->DBControl)
        BrowStringGridCtrl->DBControl->setVisible(typ == eBrowTypStringgrid || forceeditormodus);
    if (BrowDBGridCtrl && BrowDBGridCtrl->DBControl)
        BrowDBGridCtrl->DBControl->setVisible(typ == eBrowTypDBGrid && !forceeditormodus);
    if (BrowDBListeCtrl && BrowDBListeCtrl->DBControl)
        BrowDBListeCtrl->DBControl->setVisible(typ == eBrowTypDBliste && !forceeditormodus);
    if (auto *liste = BrowDBListeCtrl && BrowDBListeCtrl->DBControl
                          ? qobject_cast<TqvPaintPanel *>(BrowDBListeCtrl->DBControl)
                          : nullptr)
        liste->ThemaMusterID = brThemaMusterID;
    DBListeHeaderPanel->setVisible(BrowDBListeCtrl && BrowDBListeCtrl->DBControl &&
                                   !BrowDBListeCtrl->DBControl->isHidden());

    QString marke;
    try {
        initBrowserSchritte(idbFeld ? idbFeld : dbFeld, iStKey, iVarRec, iLowKey_, iHighkey_,
                            reinitfields, marke);
    } catch (...) {
        inInitBrowser = false;
        StartOhneAktualisierung = false;
        throw EConstructorInvalid(
            (QStringLiteral("Fehler beim Erstellen der Liste! (") + marke + QLatin1Char(')'))
                .toStdString());
    }
    GridSetFontSettingsX(QString(), 0, 0);
    inInitBrowser = false;
    StartOhneAktualisierung = false;
    ausrichten();
    return true;
}

void TqvBrow::initBrowserSchritte(TdbBase *tabelle, uint16_t iStKey, bool iVarRec,
                                  const TBrowKeyStr &iLowKey_, const TBrowKeyStr &iHighkey_,
                                  bool reinitfields, QString &marke)
{
    marke = QStringLiteral("FNr 1");
    if (!Init_brDats()) {
        Entf_brDats();
        throw std::runtime_error("Fehler beim Öffnen der Datenbanken!");
    }
    marke = QStringLiteral("FNr 2");
    TdbTreiber *tr = tabelle ? tabelle->getDB() : nullptr;
    if (!tr) {
        Entf_brDats();
        throw std::runtime_error("ungültiger Treiber");
    }
    marke = QStringLiteral("FNr 4");
    try {
        // The old page browser goes first; it reads through tables that are set up anew.
        lwFInitDone = false;
        PBrowser.reset();
        PBrowserTreiber.reset();
        std::unique_ptr<KBrowserTreiber> treiber = SeitenTreiberFabrik()(*tr);
        auto browser =
            std::make_unique<TKBrowser>(*treiber, 1, 250, iStKey, iLowKey_, iHighkey_, false);
        PBrowserTreiber = std::move(treiber);
        PBrowser = std::move(browser);
        if (BrowTreiberTyp == eTreiberSQLite) {
            if (BrowDBGridCtrl)
                BrowDBGridCtrl->InitDataSource(reinitfields);
            if (BrowDBListeCtrl)
                BrowDBListeCtrl->InitDataSource(reinitfields);
        }
    } catch (...) {
        PBrowser.reset();
        PBrowserTreiber.reset();
        Entf_brDats();
        throw;
    }
    marke = QStringLiteral("FNr 5");
    marke = QStringLiteral("FNr 6");
    if (!lwFInitDone) {
        Reinit();
        lwFInitDone = true;
    }
    marke = QStringLiteral("FNr 7");
    CloseFrage = false;
    if (getBrowTyp() != eBrowTypDBliste)
        Reinit();
    marke = QStringLiteral("FNr 8");
    if (BrowStringGridCtrl)
        BrowStringGridCtrl->SetRowCount(BrowStringGridCtrl->_lwFullPage +
                                        BrowStringGridCtrl->FixedRows() + 1);
    marke = QStringLiteral("FNr 9");
    if (getBrowTyp() != eBrowTypDBliste)
        Reinit();
    marke = QStringLiteral("FNr 10");
    update();
    marke = QStringLiteral("FNr 11");
    Wechsle_Sortierung(!StartOhneAktualisierung);
    marke = QStringLiteral("FNr 12");
    sperreheaderfooter = true;
    try {
        InitSortList();
    } catch (...) {
        sperreheaderfooter = false;
        throw;
    }
    sperreheaderfooter = false;
    marke = QStringLiteral("FNr 13");
    InitAnsicht();
    if (AnsichtItemsCount() < 2)
        SetAnsichtEnabled(false);
    if (AnsichtItemsCount() == 1)
        SetAnsichtItem(QString());
    marke = QStringLiteral("FNr 14");
    Suchfelddontchange = true;
    eSuchFeld->clear();
    Suchfelddontchange = false;
    marke = QStringLiteral("FNr 15");
    SetSortlistItemIndex(-1);
    marke = QStringLiteral("FNr 16");
    if (comboboxSortList->isEditable())
        comboboxSortList->setEditText(QStringLiteral("Sortierung"));
    marke = QStringLiteral("FNr 17");

    const QColor zelle = alsFarbe(
        oLayoutBasis().ColorSwitch_gc(0xEEEEEE, QStringLiteral("Grid"), QStringLiteral("Zelle")));
    auto faerbe = [&](BrowEngine *e) {
        if (!e || !e->DBControl)
            return;
        QPalette pal = e->DBControl->palette();
        pal.setColor(QPalette::Base, zelle);
        pal.setColor(QPalette::Text, Qt::black);
        e->DBControl->setPalette(pal);
    };
    faerbe(BrowStringGridCtrl.get());
    switch (getBrowTyp()) {
    case eBrowTypDBGrid:
        faerbe(BrowDBGridCtrl.get());
        VertScrollBar->show();
        HorizScrollBar->hide();
        break;
    case eBrowTypDBliste:
        faerbe(BrowDBListeCtrl.get());
        VertScrollBar->hide();
        HorizScrollBar->hide();
        break;
    case eBrowTypListView:
        VertScrollBar->hide();
        HorizScrollBar->hide();
        break;
    case eBrowTypStringgrid:
        VertScrollBar->show();
        HorizScrollBar->show();
        break;
    }
}

// --- Row marks ---------------------------------------------------------------------------------

void TqvBrow::AddSelectRow_Current(int mode)
{
    if (forceeditormodus)
        return;
    if (OnAddSelectRow)
        OnAddSelectRow(mode);
    else if (internselect == eInternSelectIntern && Browinternselect)
        Browinternselect->AddSelectRow_Current(mode);
}

bool TqvBrow::internselect_markiert()
{
    return Browinternselect && Browinternselect->markiert();
}

int TqvBrow::internselect_anzmarkiert()
{
    return Browinternselect ? Browinternselect->anzmarkiert() : 0;
}

bool TqvBrow::internselect_erste()
{
    return Browinternselect && Browinternselect->erste();
}

bool TqvBrow::internselect_naechste()
{
    return Browinternselect && Browinternselect->naechste();
}

bool TqvBrow::internselect_getDBFeld()
{
    return Browinternselect && Browinternselect->getDBFeld();
}

void TqvBrow::internselect_LoescheAlleMarker()
{
    if (internselect != eInternSelectIntern || !Browinternselect)
        return;
    Browinternselect->LoescheAlleMarker();
    if (OnInternselect)
        OnInternselect();
}

bool TqvBrow::internselect_istmarkiert_FindRef(int aref)
{
    return Browinternselect && Browinternselect->istmarkiert_FindRef(aref);
}

bool TqvBrow::internselect_istmarkiert_ColRow(int acol, int arow)
{
    return Browinternselect && Browinternselect->istmarkiert_ColRow(acol, arow);
}

void TqvBrow::internselect_ZeichneImg(QPainter &acanvas, const QRect &LeftTop)
{
    if (Browinternselect)
        Browinternselect->ZeichneImg(acanvas, LeftTop);
}

void TqvBrow::BrowGridMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
{
    if (!Browinternselect)
        return;
    Browinternselect->LoescheImg();
    const enumBrowTyp t = getBrowTyp();
    if ((t == eBrowTypDBGrid || t == eBrowTypDBliste) && (Shift & Qt::ShiftModifier)) {
        int acol = -1, arow = -1;
        GridMouseToCell(X, Y, acol, arow);
        Browinternselect->MarkiereAktuelleZeile(arow, acol, Button, Shift);
    }
}
