/*
 * Builds the browser panel from a title bar, a stack of two web views and a button area with an
 * address field, and provides the factory that creates it. Addresses from the field, the
 * favourites menu or callers go through NavigateTo into browser 1, whose page and view report back
 * through the on... callbacks. A window opened by that page lands in browser 2, which covers
 * browser 1 until it closes. m_sichtbar and m_enabled hold the wanted state of the controls, and
 * SchalterAnwenden carries it over to the widgets. The constructor has to build all three parts
 * before it arranges buttons or listens for focus changes.
 */
#include "web/browser/Webbrow.h"

#include "base/oMessages.h"
#include "base/oStrings.h"
#include "data/oSetups.h"
#include "ui/LayoutBasis.h"
#include "ui/Winskal.h"
#include "ui/qvBitBtn.h"
#include "ui/qvPanel.h"
#include "web/dbwebBNetzA.h"
#include "web/dbwebQRZcom.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWebEngineDownloadRequest>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

// Passes a design size through the program's scaling. Numbers that skip sk, such as the 70 and 5
// in titelResize, stay plain pixels.
int sk(int v)
{
    return oWinskal().Screen2Wertalt(true, v, nullptr);
}

// Browser 1's page: raises the panel's navigation event and hands new windows to browser 2.
class WebbrowSeite1 : public QWebEnginePage
{
public:
    // vorher decides on a navigation, neu supplies the page for a new window. Both are called
    // without a check, so neither may be empty: calling an empty std::function throws.
    WebbrowSeite1(QObject *parent, std::function<bool(const QUrl &, bool)> vorher,
                  std::function<QWebEnginePage *()> neu)
        : QWebEnginePage(parent), m_vorher(std::move(vorher)), m_neu(std::move(neu))
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override
    {
        // True lets the navigation go on, false stops it. Frames inside a page ask here too, so
        // the flag is passed on to tell them from the main frame.
        return m_vorher(url, isMainFrame);
    }
    // The engine loads the new window into the page returned here. It is the one page browser 2
    // has, so a second new window takes the place of the first.
    QWebEnginePage *createWindow(WebWindowType) override { return m_neu(); }

private:
    std::function<bool(const QUrl &, bool)> m_vorher;
    std::function<QWebEnginePage *()> m_neu;
};

} // namespace

// One configuration shared by all panels, built on the first call. The reference is writable, so a
// change counts for every panel.
TqvWebbrow::TKonfig &TqvWebbrow::Konfig()
{
    static TKonfig k;
    return k;
}

TqvWebbrow::TqvWebbrow(QWidget *AOwner) : QWidget(AOwner)
{
    setObjectName(QStringLiteral("qvWebbrow"));
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    baueTitel();
    l->addWidget(panelwebbrowseroben);
    baueSeiten();
    l->addWidget(panelwebbrowseruntergrund, 1);
    baueButtons();
    l->addWidget(panelbuttonswebbrowser);

    // The three entries set to false match the hide() calls in baueButtons. Only the flags are set
    // here; the widgets take them over at the first SchalterAnwenden.
    m_sichtbar.fill(true);
    m_sichtbar[sAbbruch] = false;
    m_sichtbar[sSchliessenUnten] = false;
    m_sichtbar[sExtern] = false;
    m_enabled.fill(true);
    m_enabled[sExtern] = false;
    ordneButtons();

    // The signal covers the whole application, so focus changes elsewhere are filtered out; jetzt
    // is null when no widget gets the focus. isAncestorOf does not count the widget itself, hence
    // the extra comparisons.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *jetzt) {
        if (jetzt && (WebBrowser1I_->isAncestorOf(jetzt) || WebBrowser2I_->isAncestorOf(jetzt) ||
                      jetzt == WebBrowser1I_ || jetzt == WebBrowser2I_ || jetzt == ewebbrowser ||
                      ewebbrowser->isAncestorOf(jetzt)))
            FreigabeWebbrowser(true);
    });
}

// The child widgets are deleted in the base class destructor, when the members of this class are
// already gone. A focus change at that moment would still reach the constructor's lambda and make
// it read them.
TqvWebbrow::~TqvWebbrow()
{
    // The focus moves while the children go.
    disconnect(qApp, nullptr, this, nullptr);
}

void TqvWebbrow::baueTitel()
{
    panelwebbrowseroben = new TqvPanel(this);
    panelwebbrowseroben->setObjectName(QStringLiteral("panelwebbrowseroben"));
    panelwebbrowseroben->setFarbe(Qt::red);
    panelwebbrowseroben->setFixedHeight(sk(22));
    GradientWebbrowserCaption = new TqvPanel(panelwebbrowseroben);
    GradientWebbrowserCaption->setObjectName(QStringLiteral("GradientWebbrowserCaption"));
    GradientWebbrowserCaption->setFarbe(QColor(0, 0, 128));
    GradientWebbrowserCaption->setCursor(Qt::PointingHandCursor);
    lCaptionWebbrowser = new QLabel(QStringLiteral("Webbrowser"), GradientWebbrowserCaption);
    lCaptionWebbrowser->setObjectName(QStringLiteral("lCaptionWebbrowser"));
    lCaptionWebbrowser->setGeometry(sk(8), sk(3), sk(108), sk(16));
    lCaptionWebbrowser->setCursor(Qt::PointingHandCursor);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(13);
    lCaptionWebbrowser->setFont(f);
    lCaptionWebbrowser->setStyleSheet(QStringLiteral("color: yellow; background: transparent;"));
    btnWebbrowserObenschliessen =
        TqvBitBtn::neu(GradientWebbrowserCaption, QStringLiteral("btnWebbrowserObenschliessen"),
                       TqvBitBtnKind::bkKSchliessen);
    btnWebbrowserObenschliessen->setQvKindVx5(TqvBitBtnKind::bkKClose);
    btnWebbrowserObenschliessen->setToolTip(QStringLiteral("Webbrowser schließen"));
    // Both sizes sit centred in the bar of 22: 3 + 16 + 3 or 1 + 20 + 1. The x of 0 is a
    // placeholder until titelResize moves the button to the right edge.
    const int schema = oLayoutBasis().Farbschema();
    if (schema == 6 || schema == 7)
        btnWebbrowserObenschliessen->setGeometry(0, sk(3), sk(16), sk(16));
    else
        btnWebbrowserObenschliessen->setGeometry(0, sk(1), sk(20), sk(20));
    connect(btnWebbrowserObenschliessen, &QPushButton::clicked, this, &TqvWebbrow::schliessenClick);
    lwebbrowseraktivieren = new QLabel(QStringLiteral("aktivieren"), GradientWebbrowserCaption);
    lwebbrowseraktivieren->setObjectName(QStringLiteral("lwebbrowseraktivieren"));
    lwebbrowseraktivieren->setStyleSheet(
        QStringLiteral("color: white; text-decoration: underline; background: transparent;"));
    lwebbrowseraktivieren->setCursor(Qt::PointingHandCursor);
    // titelResize places the label by its width, so the label must have the size of its text
    // before that.
    lwebbrowseraktivieren->adjustSize();
    // A press on one of these three releases the browser through eventFilter. The close button is
    // left out because it has its own click.
    for (QWidget *w : {static_cast<QWidget *>(GradientWebbrowserCaption),
                       static_cast<QWidget *>(lCaptionWebbrowser),
                       static_cast<QWidget *>(lwebbrowseraktivieren)})
        w->installEventFilter(this);
    connect(panelwebbrowseroben, &TqvPanel::resized, this, &TqvWebbrow::titelResize);
}

// Lays the title out from the right edge. At a width of 400, a close button 20 wide goes to x =
// 378 and a label 50 wide to x = 280.
void TqvWebbrow::titelResize()
{
    const int b = panelwebbrowseroben->width();
    GradientWebbrowserCaption->setGeometry(0, 0, b, panelwebbrowseroben->height());
    // A hidden button is not moved and may be left at an old place, so SetShowBtnSchliessen calls
    // this method again after showing it.
    if (btnWebbrowserObenschliessen->isVisibleTo(panelwebbrowseroben))
        btnWebbrowserObenschliessen->move(b - btnWebbrowserObenschliessen->width() - 2,
                                          btnWebbrowserObenschliessen->y());
    lwebbrowseraktivieren->move(b - lwebbrowseraktivieren->width() - 70, 5);
}

void TqvWebbrow::baueSeiten()
{
    panelwebbrowseruntergrund = new TqvPanel(this);
    panelwebbrowseruntergrund->setObjectName(QStringLiteral("panelwebbrowseruntergrund"));
    auto *l = new QHBoxLayout(panelwebbrowseruntergrund);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    paneltrennerlinks = new TqvPanel(panelwebbrowseruntergrund);
    paneltrennerlinks->setObjectName(QStringLiteral("paneltrennerlinks"));
    paneltrennerlinks->setFixedWidth(1);
    l->addWidget(paneltrennerlinks);
    pages = new QStackedWidget(panelwebbrowseruntergrund);
    pages->setObjectName(QStringLiteral("pages"));
    l->addWidget(pages, 1);

    WebBrowser2I_ = new QWebEngineView(pages);
    WebBrowser2I_->setObjectName(QStringLiteral("Webbrow2"));
    WebBrowser1I_ = new QWebEngineView(pages);
    WebBrowser1I_->setObjectName(QStringLiteral("Webbrow1"));
    auto *seite1 = new WebbrowSeite1(
        WebBrowser1I_,
        [this](const QUrl &url, bool haupt) {
            // Starts as false, so the navigation goes on when no callback is set or the callback
            // leaves it alone.
            bool cancel = false;
            if (onBeforeNavigate2)
                onBeforeNavigate2(this, url, haupt, cancel);
            return !cancel;
        },
        [this]() -> QWebEnginePage * {
            // Switches the stack first, so browser 2 is already in front when the engine starts
            // loading into its page.
            neuesFenster();
            return WebBrowser2I_->page();
        });
    // Links may open windows (in browser 2); scripts may not open them on their own.
    seite1->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    // Replaces the view's own page. Signals taken from the page instead of the view must therefore
    // be connected to seite1, as below.
    WebBrowser1I_->setPage(seite1);
    pages->addWidget(WebBrowser1I_);
    pages->addWidget(WebBrowser2I_);
    pages->setCurrentWidget(WebBrowser1I_);

    // The success flag is dropped: onDocumentComplete also follows a failed load, and the receiver
    // has to judge the page itself.
    connect(WebBrowser1I_, &QWebEngineView::loadFinished, this, [this](bool) {
        if (onDocumentComplete)
            onDocumentComplete(this, WebBrowser1I_->url());
    });
    connect(WebBrowser1I_, &QWebEngineView::loadProgress, this, [this](int p) {
        if (onUpdatePageStatus)
            onUpdatePageStatus(WebBrowser1I_, p);
    });
    // altstatustext holds the address noted at the last load start or the last hovered link,
    // whichever came later, and DownloadErlaubt reads it. Qt reports an empty text when the
    // pointer leaves a link, so it can also be empty.
    connect(WebBrowser1I_, &QWebEngineView::loadStarted, this,
            [this]() { altstatustext = WebBrowser1I_->url().toString(); });
    connect(seite1, &QWebEnginePage::linkHovered, this,
            [this](const QString &url) { altstatustext = url; });
    connect(WebBrowser2I_->page(), &QWebEnginePage::windowCloseRequested, this,
            &TqvWebbrow::fensterSchliesst);
    // Neither page is given a profile, so both use Qt's default one and downloads from browser 2
    // arrive here as well.
    connect(seite1->profile(), &QWebEngineProfile::downloadRequested, this, &TqvWebbrow::download);
}

// The address field and the button panel are no TqvBitBtn and give nullptr here; steuer answers
// for those two.
TqvBitBtn *TqvWebbrow::schalter(Schalter s) const
{
    switch (s) {
    case sZurueck:
        return btnwebbrowserzurueck;
    case sVorwaerts:
        return btnwebbrowservorwaerts;
    case sAbbruch:
        return btnwebbrowserabbruch;
    case sSchliessenUnten:
        return BtnWebbrowserSchliessenUnten;
    case sReset:
        return btnwebbrowserreset;
    case sFavoriten:
        return btnwebbrowserfavoriten;
    case sExtern:
        return btnwebbrowserextern;
    case sEinstellungen:
        return btnwebbrowsereinstellungen;
    case sEdit:
        return btnwebbrowseredit;
    default:
        return nullptr;
    }
}

// Finds the widget behind any switch. Code that runs through the values up to sAnzahl must still
// check for nullptr, which a value without a widget gives.
QWidget *TqvWebbrow::steuer(Schalter s) const
{
    if (s == sEWebbrowser)
        return ewebbrowser;
    if (s == sPanelButtons)
        return panelbuttonswebbrowser;
    return schalter(s);
}

void TqvWebbrow::baueButtons()
{
    auto panel = [](QWidget *p, const char *name) {
        auto *w = new TqvPanel(p);
        w->setObjectName(QLatin1String(name));
        w->setFixedHeight(sk(22));
        return w;
    };
    panelbuttonswebbrowser = panel(this, "panelbuttonswebbrowser");
    buttonzeile1 = panel(panelbuttonswebbrowser, "buttonzeile1");
    // Stays hidden until buttonsResize finds the address field too narrow to share a row with the
    // buttons.
    buttonzeile1->hide();
    buttonzeile2 = panel(panelbuttonswebbrowser, "buttonzeile2");
    panelewebbrowser = panel(buttonzeile2, "panelewebbrowser");
    panelewebbrowser->setGeometry(sk(188), 0, sk(229), sk(22));

    struct Def
    {
        // Points to the member that receives the finished button, so one loop can fill all nine.
        // schalter() later reads the same members.
        TqvBitBtn *TqvWebbrow::*feld;
        const char *name;
        int breite;
        const char *hint;
        TqvBitBtnKind kind;
        TqvBitBtnKind kindVx5;
        void (TqvWebbrow::*klick)();
    };
    using K = TqvBitBtnKind;
    const Def defs[] = {
        {&TqvWebbrow::btnwebbrowserzurueck, "btnwebbrowserzurueck", 22, "Zurück", K::bkKZurueck,
         K::bkKZurueck, &TqvWebbrow::zurueckClick},
        {&TqvWebbrow::btnwebbrowservorwaerts, "btnwebbrowservorwaerts", 22, "Vorwärts",
         K::bkKVorwaerts, K::bkKVorwaerts, &TqvWebbrow::vorwaertsClick},
        {&TqvWebbrow::btnwebbrowserabbruch, "btnwebbrowserabbruch", 22, "Abbrechen", K::bkKAbbruch,
         K::bkKAbbruch, &TqvWebbrow::abbruchClick},
        {&TqvWebbrow::BtnWebbrowserSchliessenUnten, "BtnWebbrowserSchliessenUnten", 22,
         "Browser schliessen", K::bkKSchliessen, K::bkKClose, &TqvWebbrow::schliessenClick},
        {&TqvWebbrow::btnwebbrowserreset, "btnwebbrowserreset", 22, "Aktualisieren", K::bkKReset,
         K::bkKReset, &TqvWebbrow::resetClick},
        {&TqvWebbrow::btnwebbrowserfavoriten, "btnwebbrowserfavoriten", 32, "Favoriten", K::bkKFAV,
         K::bkKFAV, nullptr},
        {&TqvWebbrow::btnwebbrowserextern, "btnwebbrowserextern", 22,
         "großes Webbrowserfenster öffnen", K::bkKOption, K::bkKZoom, nullptr},
        {&TqvWebbrow::btnwebbrowsereinstellungen, "btnwebbrowsereinstellungen", 25,
         "Webbrowser-Einstellungen", K::bkKOption, K::bkKOption, nullptr},
        {&TqvWebbrow::btnwebbrowseredit, "btnwebbrowseredit", 22,
         "Webbrowser zur Dateneingabe freigeben", K::bkKEditUp, K::bkKEditUp,
         &TqvWebbrow::btnwebbrowsereditClick},
    };
    // The buttons get only a size here. Their x depends on which of them are visible and is set by
    // zeile2Anordnen.
    for (const Def &d : defs) {
        auto *b = new TqvBitBtn(buttonzeile2);
        b->setObjectName(QLatin1String(d.name));
        b->setQvKind(d.kind);
        b->setQvKindVx5(d.kindVx5);
        b->SetLayout(TButtonLayout::blGlyphTop);
        b->setToolTip(QString::fromUtf8(d.hint));
        b->resize(sk(d.breite), sk(22));
        // Entries without a method react in another way: the favourites button through its menu,
        // the settings button through the callback connected below.
        if (d.klick)
            connect(b, &QPushButton::clicked, this, d.klick);
        this->*d.feld = b;
    }
    btnwebbrowserabbruch->hide();
    BtnWebbrowserSchliessenUnten->hide();
    btnwebbrowserextern->hide();
    connect(btnwebbrowsereinstellungen, &QPushButton::clicked, this, [this]() {
        if (onBtnEinstellungenClick)
            onBtnEinstellungenClick(this);
    });

    ewebbrowser = new QComboBox(panelewebbrowser);
    ewebbrowser->setObjectName(QStringLiteral("ewebbrowser"));
    ewebbrowser->setEditable(true);
    ewebbrowser->setGeometry(sk(188), 0, sk(229), sk(18));
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(sk(9));
    ewebbrowser->setFont(f);
    // Keys and clicks in the text go to the inner line edit, a click on the arrow goes to the
    // combo box, so both need the filter.
    ewebbrowser->lineEdit()->installEventFilter(this);
    ewebbrowser->installEventFilter(this);
    connect(panelbuttonswebbrowser, &TqvPanel::resized, this, &TqvWebbrow::buttonsResize);
}

bool TqvWebbrow::eventFilter(QObject *o, QEvent *e)
{
    // The title widgets get this filter before the address field exists, hence the check of the
    // pointer.
    if (ewebbrowser && (o == ewebbrowser->lineEdit() || o == ewebbrowser)) {
        if (e->type() == QEvent::KeyPress) {
            const auto *k = static_cast<QKeyEvent *>(e);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                if (getWebbrowser1I())
                    NavigateTo(ewebbrowser->currentText());
                // Enter is used up even when there is no browser to navigate. Passed on, it could
                // make the editable combo box add the text to its list.
                return true;
            }
        } else if (e->type() == QEvent::MouseButtonPress) {
            FreigabeWebbrowser(true);
        }
        return false;
    }
    if (e->type() == QEvent::MouseButtonPress)
        FreigabeWebbrowser(true);
    return QWidget::eventFilter(o, e);
}

// Changes one flag but applies all of them, because a button that appears or goes also shifts its
// neighbours.
void TqvWebbrow::setzeSichtbar(Schalter s, bool b)
{
    m_sichtbar[s] = b;
    SchalterAnwenden();
}

void TqvWebbrow::setzeEnabled(Schalter s, bool b)
{
    m_enabled[s] = b;
    SchalterAnwenden();
}

void TqvWebbrow::SchalterAnwenden()
{
    for (Schalter s : {sEWebbrowser, sZurueck, sVorwaerts, sAbbruch, sSchliessenUnten, sReset,
                       sEdit, sExtern, sFavoriten, sEinstellungen})
        if (QWidget *w = steuer(s))
            w->setVisible(m_sichtbar[s]);
    // Overrules the loop above: the stop button stays hidden whatever its flag says.
    btnwebbrowserabbruch->setVisible(false);
    for (Schalter s : {sEWebbrowser, sZurueck, sVorwaerts, sAbbruch, sSchliessenUnten, sReset,
                       sEdit, sExtern, sFavoriten, sEinstellungen})
        if (QWidget *w = steuer(s))
            w->setEnabled(m_enabled[s]);
    // The panel is handled apart from the lists because only its visibility is switched, not its
    // enabled state.
    panelbuttonswebbrowser->setVisible(m_sichtbar[sPanelButtons]);
    // Comes last, since the positions depend on the visibility just set.
    ordneButtons();
}

// m_reihe gives the order from left to right. The lower close button is not in it, as
// zeile2Anordnen pins it to the right edge.
void TqvWebbrow::ordneButtons()
{
    m_reihe = {btnwebbrowserzurueck, btnwebbrowservorwaerts, btnwebbrowserabbruch,
               btnwebbrowserreset,   btnwebbrowserfavoriten, btnwebbrowsereinstellungen,
               btnwebbrowserextern,  btnwebbrowseredit};
    zeile2Anordnen();
}

// Places the visible buttons without gaps. With unscaled widths and the starting flags, back is at
// 0, forward at 22, reload at 44, favourites at 66, settings at 98 and edit at 123.
void TqvWebbrow::zeile2Anordnen()
{
    int x = 0;
    for (TqvBitBtn *b : m_reihe) {
        // isVisibleTo does not ask whether the panel is on screen, so the row can be arranged
        // before it is first shown.
        if (!b->isVisibleTo(buttonzeile2))
            continue;
        b->move(x, 0);
        x += b->width();
    }
    BtnWebbrowserSchliessenUnten->move(
        buttonzeile2->width() - BtnWebbrowserSchliessenUnten->width(), 0);
}

void TqvWebbrow::buttonsResize()
{
    // setFixedHeight below resizes the very panel whose resized signal leads here. The flag ends
    // such an inner call at once.
    if (inButtonsresize || !ewebbrowser)
        return;
    inButtonsresize = true;
    const int breite = panelbuttonswebbrowser->width();
    const int h1 = buttonzeile1->height();
    buttonzeile1->setGeometry(0, 0, breite, h1);
    buttonzeile2->setGeometry(0, panelbuttonswebbrowser->height() - buttonzeile2->height(), breite,
                              buttonzeile2->height());
    zeile2Anordnen();
    ewebbrowser->move(sk(8), ewebbrowser->y());
    // The width left for the address field to the right of the buttons. A visible lower close
    // button takes its own width plus 8 from it instead of the 10.
    int bereich = breite - panelewebbrowser->x() - 10;
    if (BtnWebbrowserSchliessenUnten->isVisibleTo(buttonzeile2))
        bereich = breite - panelewebbrowser->x() - BtnWebbrowserSchliessenUnten->width() - 8;
    panelewebbrowser->resize(bereich, panelewebbrowser->height());
    ewebbrowser->resize(bereich, ewebbrowser->height());
    // Below 100 pixels the field moves to its own row above the buttons. With the field panel at x
    // = 188 and no close button, a width of 600 leaves 402 and gives one row, while 280 leaves 82
    // and gives two.
    const bool eigeneZeile = bereich < 100;
    ewebbrowser->setParent(eigeneZeile ? static_cast<QWidget *>(buttonzeile1)
                                       : static_cast<QWidget *>(panelewebbrowser));
    ewebbrowser->setGeometry(8, 0, buttonzeile1->width() - 16, ewebbrowser->height());
    // Qt hides a widget when its parent changes, so the wanted visibility has to be set again.
    ewebbrowser->setVisible(m_sichtbar[sEWebbrowser]);
    buttonzeile1->setVisible(eigeneZeile);
    if (eigeneZeile) {
        panelbuttonswebbrowser->setFixedHeight(h1 + buttonzeile2->height());
    } else {
        panelbuttonswebbrowser->setFixedHeight(h1);
        buttonzeile2->setFixedHeight(h1);
    }
    // Needs the final height: with rows of 22 the buttons go to y = 44 - 22 = 22 under the field,
    // or to 0 when there is one row.
    buttonzeile2->move(0, panelbuttonswebbrowser->height() - buttonzeile2->height());
    inButtonsresize = false;
}

QString TqvWebbrow::NavigationsAdresse(const QString &pfad)
{
    QString adresse = oStrings().EntferneStrichNull(pfad);
    if (adresse.startsWith(QLatin1String("www.")))
        adresse.prepend(QLatin1String("http://"));
    return adresse;
}

// Loads into browser 1 even while browser 2 is in front. navurl keeps the text as it was passed
// in, not the completed address, and istqrzcom is set even when there is no browser.
void TqvWebbrow::NavigateTo(const QString &pfad)
{
    navurl = pfad;
    const QString adresse = NavigationsAdresse(pfad);
    istqrzcom = adresse.toLower().contains(TdbwebQRZcom::Konfig().domain.toLower());
    if (QWebEngineView *b = getWebbrowser1I()) {
        try {
            b->setUrl(QUrl(adresse));
        } catch (const std::exception &e) {
            qWarning("Webbrowser: %s", e.what());
        }
    }
}

// Acts on the browser in front, unlike NavigateTo.
void TqvWebbrow::Reload()
{
    navurl.clear();
    if (QWebEngineView *b = browserDerSeite())
        b->reload();
}

// Switches input to the web pages on or off. The title bar and the buttons lie outside the
// disabled panel, so they can still be clicked to release it again.
void TqvWebbrow::FreigabeWebbrowser(bool frei)
{
    if (!panelwebbrowseruntergrund)
        return;
    panelwebbrowseruntergrund->setEnabled(frei);
    btnwebbrowseredit->setQvnichtTransparent(frei);
    if (onFreigabeWebbrowser)
        onFreigabeWebbrowser(frei);
}

// A callback can put another view in place of the panel's own. It may answer nullptr, so callers
// check the result.
QWebEngineView *TqvWebbrow::getWebbrowser1I() const
{
    return onGetWebbrowser1 ? onGetWebbrowser1() : WebBrowser1I_;
}

QWebEngineView *TqvWebbrow::getWebbrowser2I() const
{
    return onGetWebbrowser2 ? onGetWebbrowser2() : WebBrowser2I_;
}

QWebEngineView *TqvWebbrow::browserDerSeite() const
{
    return ZweitesFensterAktiv() ? getWebbrowser2I() : getWebbrowser1I();
}

// Asks the stack and not the callbacks, since the panel's own two views are the ones it holds.
bool TqvWebbrow::ZweitesFensterAktiv() const
{
    return pages->currentWidget() == WebBrowser2I_;
}

void TqvWebbrow::setTitle(const QString &s)
{
    lCaptionWebbrowser->setText(s);
}

void TqvWebbrow::setURL(const QString &s)
{
    ewebbrowser->setEditText(s);
}

QString TqvWebbrow::getURL() const
{
    return ewebbrowser->currentText();
}

// The address browser 1 really has. getURL answers the text in the address field instead, which
// the user may have edited without loading it.
QString TqvWebbrow::getActiveURL() const
{
    QWebEngineView *b = getWebbrowser1I();
    return b ? b->url().toString() : QString();
}

QWidget *TqvWebbrow::GetCaptionPanel() const
{
    return panelwebbrowseroben;
}

// Without vx5 the caption takes gcolor2, and bcolor, the separator and the "aktivieren" label are
// left untouched.
void TqvWebbrow::AnpassungTitel(const QColor &pColor, const QColor &lColor, const QColor &gcolor1,
                                const QColor &gcolor2, const QColor &bcolor, bool btnAktiv,
                                bool vx5)
{
    panelwebbrowseroben->setFarbe(pColor);
    GradientWebbrowserCaption->setFarbe(vx5 ? gcolor1 : gcolor2);
    lCaptionWebbrowser->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(lColor.name()));
    btnWebbrowserObenschliessen->setQvDeaktiviert(!btnAktiv);
    if (vx5) {
        // A button panel that already has a valid colour keeps it, so bcolor counts at most once.
        if (!panelbuttonswebbrowser->farbe().isValid())
            panelbuttonswebbrowser->setFarbe(bcolor);
        paneltrennerlinks->setFarbe(pColor);
        lwebbrowseraktivieren->setStyleSheet(
            QStringLiteral("color: %1; text-decoration: underline; background: transparent;")
                .arg(lColor.name()));
    }
    update();
}

// f serves only as a condition: the focus goes to the address field, and nothing happens when f is
// null.
void TqvWebbrow::AktiviereEdit(QWidget *f)
{
    if (f && ewebbrowser && ewebbrowser->isVisible() && ewebbrowser->isEnabled())
        ewebbrowser->setFocus();
}

void TqvWebbrow::ShowFavoriten(QAction *sender)
{
    FreigabeWebbrowser(true);
    if (!sender)
        return;
    // The address of a favourite is carried in the tool tip of its menu entry.
    QString url = sender->toolTip();
    // Compared before the address is rewritten below, so the entry must match the configured text
    // exactly.
    if (url == Konfig().mufKarte)
        webbrowclick = enumWebbrowclick::WBC_MUFKARTE_LOGIN;
    const QString q = TdbwebQRZcom::Konfig().server;
    const QString reg = TdbwebBNetzA::Konfig().server;
    const QString http = QStringLiteral("http://");
    const QString https = QStringLiteral("https://");
    url.replace(http + q + QStringLiteral("/callsign.htm?callsign="),
                http + q + QStringLiteral("/db/?callsign="));
    url.replace(http + q + QStringLiteral("/db/?callsign="), http + q + QStringLiteral("/db/"));
    url.replace(http + q + QStringLiteral("/db/"), https + q + QStringLiteral("/db/"));
    const QString regSeite = reg + QStringLiteral("/Amateurfunk/Rufzeichen.aspx");
    url.replace(http + regSeite, https + regSeite);
    // The QRZ log-in page is served over https only, so it stays https either way.
    const bool httpsAlle = oSetups && oSetups->getExtern()->Web.https_alle;
    // Takes back the https set just above for this one page. Missing setups count as https_alle
    // being off.
    if (!httpsAlle)
        url.replace(https + regSeite, http + regSeite);
    // Matches only the bare page. An address that goes on with a call sign leaves webbrowclick as
    // it was.
    if (url == https + q + QStringLiteral("/db/") || url == http + q + QStringLiteral("/db/"))
        webbrowclick = enumWebbrowclick::WBC_QRZ_LOGIN;
    NavigateTo(url);
}

// Notes what is visible before anything changes, then brings browser 2 to the front.
// fensterSchliesst is the counterpart and relies on the noted values.
void TqvWebbrow::neuesFenster()
{
    for (int s = 0; s < sAnzahl; ++s)
        if (QWidget *w = steuer(static_cast<Schalter>(s)))
            m_altSichtbar[s] = w->isVisibleTo(this);
    pages->setCurrentWidget(WebBrowser2I_);
    // The back button is all that remains in the row, and zurueckClick uses it to close the
    // window. The panel must stay visible too, or the button would vanish with it.
    for (int s = 0; s < sAnzahl; ++s)
        if (QWidget *w = steuer(static_cast<Schalter>(s)))
            w->setVisible(s == sZurueck || s == sPanelButtons);
    zeile2Anordnen();
}

// Runs when the page asks to close and when the user presses back. The page in browser 2 is only
// covered, not unloaded.
void TqvWebbrow::fensterSchliesst()
{
    pages->setCurrentWidget(WebBrowser1I_);
    for (int s = 0; s < sAnzahl; ++s)
        if (QWidget *w = steuer(static_cast<Schalter>(s)))
            w->setVisible(m_altSichtbar[s]);
    // The flags have the last word over the noted visibility, so a change made while browser 2 was
    // in front takes effect; the row is also arranged anew.
    SchalterAnwenden();
}

void TqvWebbrow::zurueckClick()
{
    FreigabeWebbrowser(true);
    QWebEngineView *b = browserDerSeite();
    if (!b)
        return;
    // In browser 2 back means leaving the window, not a step in its history.
    if (ZweitesFensterAktiv()) {
        fensterSchliesst();
        return;
    }
    // navurl names the address last requested through NavigateTo and no longer fits once the
    // history moves.
    navurl.clear();
    b->back();
}

void TqvWebbrow::vorwaertsClick()
{
    FreigabeWebbrowser(true);
    navurl.clear();
    if (QWebEngineView *b = browserDerSeite())
        b->forward();
}

void TqvWebbrow::abbruchClick()
{
    FreigabeWebbrowser(true);
    if (QWebEngineView *b = browserDerSeite())
        b->stop();
}

void TqvWebbrow::resetClick()
{
    FreigabeWebbrowser(true);
    Reload();
}

void TqvWebbrow::schliessenClick()
{
    if (onBtnObenschliessenClick)
        onBtnObenschliessenClick(this);
}

// Looks for the two spellings in altstatustext, the last noted address or hovered link, and not in
// the address of the download itself.
bool TqvWebbrow::DownloadErlaubt() const
{
    return !altstatustext.contains(QLatin1String("qrz")) &&
           !altstatustext.contains(QLatin1String("QRZ"));
}

// Asks the user by default and can be replaced, so the decision can be tested without a dialog.
// Its arguments are the file name and then the folder.
qdbase::Seam<bool(const QString &, const QString &)> &TqvWebbrow::downloadFrage()
{
    static qdbase::Seam<bool(const QString &, const QString &)> s(
        [](const QString &datei, const QString &ordner) {
            return oMessages().qvJaNeinFrage(
                QStringLiteral("Download"), QStringLiteral("Datei herunterladen"),
                QStringLiteral("Die Webseite möchte die Datei \"") + datei +
                    QStringLiteral("\" in den Ordner \"") + ordner +
                    QStringLiteral("\" herunterladen. Soll die Datei geladen werden?"),
                false);
        });
    return s;
}

// The order matters: when downloads are not allowed, the user is not asked at all.
bool TqvWebbrow::DownloadBestaetigt(const QString &datei, const QString &ordner) const
{
    return DownloadErlaubt() && downloadFrage()(datei, ordner);
}

void TqvWebbrow::download(QWebEngineDownloadRequest *d)
{
    // Requests that save a whole page are neither accepted nor cancelled here and never reach the
    // question.
    if (!d || d->isSavePageDownload())
        return;
    if (DownloadBestaetigt(d->downloadFileName(), d->downloadDirectory()))
        d->accept();
    else
        d->cancel();
}

QMenu *TqvWebbrow::popupfavoriten() const
{
    return btnwebbrowserfavoriten ? btnwebbrowserfavoriten->qvMenue() : nullptr;
}

void TqvWebbrow::setPopupfavoriten(QMenu *m)
{
    if (!btnwebbrowserfavoriten)
        return;
    // Without this the old menu would go on opening favourites, and setting the same menu twice
    // would open each one twice.
    if (m_favoriten)
        disconnect(m_favoriten, nullptr, this, nullptr);
    m_favoriten = m;
    btnwebbrowserfavoriten->setQvMenue(m);
    if (m)
        connect(m, &QMenu::triggered, this, &TqvWebbrow::ShowFavoriten);
}

// Properties.
bool TqvWebbrow::ShowButtons() const
{
    return panelbuttonswebbrowser->isVisibleTo(this);
}
// Goes through the flag, so the choice survives a later SchalterAnwenden. SetShowTitel sets its
// widget directly, as the title bar has no flag.
void TqvWebbrow::SetShowButtons(bool b)
{
    setzeSichtbar(sPanelButtons, b);
}
bool TqvWebbrow::ShowTitel() const
{
    return panelwebbrowseroben->isVisibleTo(this);
}
void TqvWebbrow::SetShowTitel(bool b)
{
    panelwebbrowseroben->setVisible(b);
    update();
}
bool TqvWebbrow::ShowBtnSchliessen() const
{
    return btnWebbrowserObenschliessen->isVisibleTo(this);
}
void TqvWebbrow::SetShowBtnSchliessen(bool b)
{
    btnWebbrowserObenschliessen->setVisible(b);
    titelResize();
    update();
}
// The getter reads the widget, the setter writes the flag. While the button panel is hidden or
// browser 2 is in front, a getter can answer false although the flag is true. steuer is used
// unchecked, so s must have a widget.
#define QD_SCHALTER(Name, s)                                                                       \
    bool TqvWebbrow::Show##Name() const                                                            \
    {                                                                                              \
        return steuer(s)->isVisibleTo(this);                                                       \
    }                                                                                              \
    void TqvWebbrow::SetShow##Name(bool b)                                                         \
    {                                                                                              \
        setzeSichtbar(s, b);                                                                       \
    }
QD_SCHALTER(BtnEinstellungen, sEinstellungen)
QD_SCHALTER(BtnFavoriten, sFavoriten)
QD_SCHALTER(BtnEdit, sEdit)
QD_SCHALTER(BtnReset, sReset)
QD_SCHALTER(BtnSchliessenUnten, sSchliessenUnten)
QD_SCHALTER(BtnVorwaerts, sVorwaerts)
QD_SCHALTER(Btnzurueck, sZurueck)
QD_SCHALTER(eWebbrowser, sEWebbrowser)
#undef QD_SCHALTER
void TqvWebbrow::SetShowBtnExtern(bool b)
{
    setzeSichtbar(sExtern, b);
}
bool TqvWebbrow::ShowBtnAbbruch() const
{
    return btnwebbrowserabbruch->isVisibleTo(this);
}
// The argument is ignored: a caller may ask for the stop button, but it stays hidden.
void TqvWebbrow::SetShowBtnAbbruch(bool)
{
    setzeSichtbar(sAbbruch, false);
}
bool TqvWebbrow::EnableBtnEinstellungen() const
{
    return btnwebbrowsereinstellungen->isEnabled();
}
void TqvWebbrow::SetEnableBtnEinstellungen(bool b)
{
    btnwebbrowsereinstellungen->setEnabled(b);
    update();
}
// The getter also answers false when a parent of the control is disabled, whatever the flag says.
#define QD_ENABLE(Name, s)                                                                         \
    bool TqvWebbrow::Enable##Name() const                                                          \
    {                                                                                              \
        return steuer(s)->isEnabled();                                                             \
    }                                                                                              \
    void TqvWebbrow::SetEnable##Name(bool b)                                                       \
    {                                                                                              \
        setzeEnabled(s, b);                                                                        \
    }
QD_ENABLE(BtnFavoriten, sFavoriten)
QD_ENABLE(BtnEdit, sEdit)
QD_ENABLE(BtnReset, sReset)
QD_ENABLE(BtnAbbruch, sAbbruch)
QD_ENABLE(BtnSchliessenUnten, sSchliessenUnten)
QD_ENABLE(BtnVorwaerts, sVorwaerts)
QD_ENABLE(Btnzurueck, sZurueck)
QD_ENABLE(eWebbrowser, sEWebbrowser)
#undef QD_ENABLE

void qdWebbrowEinrichten(TWebbrowFabrik &fabrik)
{
    // Only stores the function; a panel and its web views come into being when the factory is
    // called. With a null owner the caller has to delete the panel.
    fabrik.set([](QWidget *owner) -> TqvWebbrowSchnitt * {
        return new TqvWebbrow(owner); // owned by owner
    });
}

// Puts the panel straight into the program's factory, replacing the function there that would load
// the module on its first call.
void WebbrowEinrichten()
{
    qdWebbrowEinrichten(WebbrowFabrik());
}
