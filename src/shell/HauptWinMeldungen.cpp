// The main window's private window messages, dropped files, main menu and tool bars.
#include "base/Sprache.h"
#include "platform/codepage.h"
#include "platform/windowmessages.h"
#include "shell/HauptWin.h"
#include "base/ProgrammFkt.h"
#include "shell/StartSeite.h"
#include "shell/ShellIntern.h"
#include "data/oSetups.h"
#include "ui/Grafik.h"
#include "ui/Layout.h"
#include "ui/LayoutBasis.h"
#include "ui/qvMenu.h"
#include "ui/ProgrammStil.h"

#include <QApplication>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QSplitter>
#include <QSvgRenderer>
#include <QToolBar>
#include <QToolButton>
#include <QProgressBar>
#include <QUrl>
#include <functional>

namespace qm = qdplatform::qdmsg;

namespace {

// Silver of a greyed kind and grey of an inactive list tool bar.
constexpr uint32_t kSilber = 12632256;
// Both greys have equal red, green and blue bytes (8421504 is 0x808080, 12632256 is 0xC0C0C0), so
// they read the same whichever end of the number holds red.
constexpr uint32_t kGrau = 8421504;

// The progress bar runs from 0 to this value.
constexpr int kFortschrittMax = 10000;

} // namespace

// The message's result goes back inside the event object, where the sender can read it after a
// synchronous delivery. Returning true marks the event as handled even for a message number
// WndMessage does not know; other event types take the normal form route.
bool THauptWin::event(QEvent *e)
{
    if (e->type() == qdplatform::WindowMessageEvent::eventType()) {
        auto *m = static_cast<qdplatform::WindowMessageEvent *>(e);
        m->result = WndMessage(m->msg, m->wParam, m->lParam);
        return true;
    }
    return TqvForm::event(e);
}

// Turns a private message into the matching window action. The result is 0 for known and unknown
// messages alike, so a sender cannot tell from it whether something happened. Several cases ask
// hideall first and do nothing more when it returns false.
qintptr THauptWin::WndMessage(int msg, qintptr wParam, qintptr lParam)
{
    switch (msg) {
    case qm::Maskeneditor:
        // The two flags are opposites taken from one value: lParam 1 gives (false, true), anything
        // else gives (true, false). The second flag is the one WMNeuFertigstellen fills with its
        // vonListe.
        imgbearbeitenlogo_pngClick(lParam != 1, lParam == 1);
        break;
    case qm::Startseite:
        if (hideall(true))
            AktualisiereRechtsCtrl();
        break;
    case qm::DruckeSeite:
        imgdruckenlogoClick(nullptr, true);
        break;
    case qm::SchliesseHauptfenster:
        if (hideall(false))
            Close();
        break;
    case qm::Fortschritt:
        zeigeFortschritt(wParam, lParam);
        break;
    case qm::StartfensterZu:
        break; // serves the newer layout only
    case qm::LabelAssistent:
        if (hideall(true))
            LabelErstellen(enumLabelErstellen::Assistent, false);
        break;
    case qm::NeuFertigstellen:
        WMNeuFertigstellen(lParam == 1);
        break;
    case qm::LabelNeu:
        LabelErstellen(enumLabelErstellen::Neu, lParam == 1);
        break;
    case qm::LabelAendern:
        if (hideall(true))
            LabelErstellen(enumLabelErstellen::Aendern, false);
        break;
    case qm::LabelListe:
        // Goes through Befehl with the handler name that the menu table also uses, so the message
        // and the menu item take the same path and a change to the command reaches both.
        Befehl(QStringLiteral("MenueLabelLabelListeClick"));
        break;
    default:
        return 0;
    }
    return 0;
}

// A small protocol driven by wParam: 1 shows the bar with a text, 2 moves it, 3 hides it again.
// Other values are ignored. Step 1 also sets range and value, so a new run does not inherit the
// position of the last one.
void THauptWin::zeigeFortschritt(qintptr wParam, qintptr lParam)
{
    switch (wParam) {
    case 1: {
        // lParam: a length byte followed by that many 8-bit characters.
        QString text;
        if (lParam) {
            // Byte 0 is the length and the characters start at byte 1, with no terminating zero
            // needed: the bytes 3, 'A', 'B', 'C' give "ABC". One length byte limits the text to
            // 255 characters. The memory must stay valid until this message is handled; afterwards
            // the label works with its own string.
            const auto *p = reinterpret_cast<const unsigned char *>(lParam);
            text = qdplatform::ansiToUnicode(reinterpret_cast<const char *>(p + 1), p[0]);
        }
        eFortschrittlabel->setText(text);
        eFortschrittlabel->show();
        eFortschritt->setRange(0, kFortschrittMax);
        eFortschritt->setValue(0);
        eFortschritt->show();
        // repaint draws at once instead of waiting for the event loop, so the text appears even
        // while the caller keeps the GUI thread busy. The bar does the same in step 2.
        eFortschrittlabel->repaint();
        lhersteller->hide();
        break;
    }
    case 2:
        // lParam is a position on the scale up to kFortschrittMax, not a percentage: 2500 fills a
        // quarter of the bar. QProgressBar ignores values outside its range.
        eFortschritt->setValue(int(lParam));
        eFortschritt->repaint();
        break;
    case 3:
        eFortschrittlabel->clear();
        eFortschrittlabel->hide();
        eFortschritt->hide();
        break;
    default:
        break;
    }
}

// Finishes a new label: leaves the current screen, builds the design from the template, then opens
// the editor on it. The order matters, because the editor is opened on what VorlageErstellen has
// produced.
void THauptWin::WMNeuFertigstellen(bool vonListe)
{
    TProgrammFkt::SQLMonitor(QStringLiteral("THauptWin.WMNeuFertigstellen in"));
    if (!hideall(true))
        return;
    // Override cursors are stacked, so this call needs the restore at the end. The early return
    // stands before it; a new return further down would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_dienste->VorlageErstellen(*this);
    // Dropping the old controller first means that a non-null pointer after the next call can only
    // come from the editor just opened. The template notice is therefore not shown by a stale
    // editor, and is skipped when none was opened.
    LabelMaskeneditorCtrl.reset();
    imgbearbeitenlogo_pngClick(false, vonListe);
    if (LabelMaskeneditorCtrl)
        LabelMaskeneditorCtrl->ShowVorlageHinweis();
    QApplication::restoreOverrideCursor();
    TProgrammFkt::SQLMonitor(QStringLiteral("THauptWin.WMNeuFertigstellen out"));
}

// Accepts whatever carries URLs, web links included, because the check for local files comes with
// the drop itself.
void THauptWin::dragEnterEvent(QDragEnterEvent *e)
{
    if (e->mimeData()->hasUrls())
        e->acceptProposedAction();
}

void THauptWin::dropEvent(QDropEvent *e)
{
    QStringList dateien;
    for (const QUrl &u : e->mimeData()->urls())
        if (u.isLocalFile())
            dateien << u.toLocalFile();
    // The position is the mouse's in screen coordinates, as WMDropFiles expects, not the
    // window-relative one of the event. The drop is accepted only when a file was handed to the
    // editor; a dropped web link leaves the list empty and is refused.
    if (WMDropFiles(dateien, QCursor::pos()))
        e->acceptProposedAction();
}

bool THauptWin::WMDropFiles(const QStringList &dateien, QPoint screenPos)
{
    // Files are taken only while the label editor exists and reports itself active. The test for
    // an empty list also protects first() below, which must not be called on an empty list.
    if (!LabelMaskeneditorCtrl || !LabelMaskeneditorCtrl->ME_aktiv() || dateien.isEmpty())
        return false;
    // Only the first dropped file is placed.
    LabelMaskeneditorCtrl->ErstelleImage(dateien.first(), screenPos);
    return true;
}

// ---------------------------------------------------------------- main menu

namespace {

// One row of the menu table. Rows are read in order, and a row belongs to the nearest suitable row
// above it, so moving a row can move it into another menu.
struct TArrMenue
{
    // 0 starts a drop-down of the bar, 1 is an entry in it, and 2 would be an entry in a submenu
    // of the level 1 row before it. The table currently uses 0 and 1.
    int32_t ebene;
    // Looked up through Sprachtext. Leading blanks survive on level 0, where they space the bar's
    // titles, and are trimmed on deeper levels. A lone "-" makes a separator.
    const char *caption;
    // The handler name given to Befehl when the item is triggered; null for drop-down titles and
    // separators. The same spelling has to stand in kMenueTasten, or the item gets neither hot key
    // nor shortcut.
    const char *onclick;
    bool enabled;
};

// The menu table; the enabled flags are recorded, every item starts enabled.
const TArrMenue kMenueTabelle[] = {
    {0, "    Label", nullptr, true},
    {1, "Neu (Assistent)", "MenueLabelLabelNeuClick", true},
    {1, "Bearbeiten (Maskeneditor)", "MenueLabelLabelBearbeitenClick", true},
    {1, "Drucken", "MenueDatenauswahlClick", true},
    {1, "Label-Liste", "MenueLabelLabelListeClick", true},
    {1, "-", nullptr, true},
    {1, "Beenden", "MenueBeendenClick", true},
    {0, "    Daten", nullptr, true},
    {1, "Vorlagen", "MenueLabelDatenVorlagenClick", true},
    {1, "Etiketten-Formate", "MenueLabelDatenEtikettenClick", true},
    {1, "Karten-Formate", "MenueLabelDatenKartenClick", true},
    {1, "QSL-Manager (Liste 1)", "MenueLabelDatenQSLMClick", true},
    {1, "QSL-Manager (Liste 2)", "MenueLabelDatenQSLMONClick", true},
    {1, "Eigene Datendateien", "MenueLabelDatenEigeneClick", true},
    {1, "Gedruckte Datensätze", "MenueLabelDatenGedrucktClick", true},
    {1, "Symbolbibliotheken", "MenueLabelDatenSymboleClick", true},
    {0, "    Extras", nullptr, true},
    {1, "Programm-Optionen", "MenueLabelExtrasEinstellungenClick", true},
    {1, "Datensicherung", "MenueLabelExtrasDatensicherungClick", true},
    {1, "Online-Update", "MenueLabelExtrasUpdateverwaltungClick", true},
    {1, "Import aus älteren Versionen", "MenueLabelExtrasImportClick", true},
    {1, "Import aus OVADEX", "MenueLabelExtrasImportVXClick", true},
    {1, "Supportcenter", "menueExtrasSupportcenterClick", true},
    {1, "Datenschutz", "MenueExtrasDatenschutzClick", true},
    {1, "Locator-Rechner", "MenueExtrasLocatorRechnerClick", true},
    {1, "Etiketten bestellen", "MenueExtrasEtikettenBestellenClick", true},
    {0, "    Hilfe", nullptr, true},
    {1, "Inhalt", "MenueHilfeInhaltClick", true},
    {1, "Einführung", "MenueHilfeEinfuehrungClick", true},
    {1, "Erste Schritte", "MenueHilfeSchritteClick", true},
    {1, "Hotline", "MenueHilfeBestellungenClick", true},
    {1, "Info", "MenueHilfeInfoClick", true},
};

// Hot keys and shortcuts of the drop-down items, by handler: the letter is marked where it
// first occurs in the caption, unique within its menu.
struct TMenueTaste
{
    const char *onclick;
    char buchstabe;
    // An empty combination means that the item has a menu letter but no shortcut.
    QKeyCombination taste;
};

// The letter is matched without regard to case, at its first occurrence: 'I' turns "Eigene
// Datendateien" into "E&igene Datendateien", and 'N' turns "Info" into "I&nfo". Letters may repeat
// between menus, such as 'E' in three of them, but not within one.
const TMenueTaste kMenueTasten[] = {
    {"MenueLabelLabelNeuClick", 'N', Qt::CTRL | Qt::Key_N},
    {"MenueLabelLabelBearbeitenClick", 'B', {}},
    {"MenueDatenauswahlClick", 'D', Qt::CTRL | Qt::Key_P},
    {"MenueLabelLabelListeClick", 'L', {}},
    {"MenueBeendenClick", 'E', Qt::CTRL | Qt::Key_Q},
    {"MenueLabelDatenVorlagenClick", 'V', {}},
    {"MenueLabelDatenEtikettenClick", 'E', {}},
    {"MenueLabelDatenKartenClick", 'K', {}},
    {"MenueLabelDatenQSLMClick", 'Q', {}},
    {"MenueLabelDatenQSLMONClick", '2', {}},
    {"MenueLabelDatenEigeneClick", 'I', {}},
    {"MenueLabelDatenGedrucktClick", 'G', {}},
    {"MenueLabelDatenSymboleClick", 'S', {}},
    {"MenueLabelExtrasEinstellungenClick", 'P', {}},
    {"MenueLabelExtrasDatensicherungClick", 'D', {}},
    {"MenueLabelExtrasUpdateverwaltungClick", 'O', {}},
    {"MenueLabelExtrasImportClick", 'I', {}},
    {"MenueLabelExtrasImportVXClick", 'V', {}},
    {"menueExtrasSupportcenterClick", 'S', {}},
    {"MenueExtrasDatenschutzClick", 'A', {}},
    {"MenueExtrasLocatorRechnerClick", 'L', {}},
    {"MenueExtrasEtikettenBestellenClick", 'T', {}},
    {"MenueHilfeInhaltClick", 'I', Qt::Key_F1},
    {"MenueHilfeEinfuehrungClick", 'E', {}},
    {"MenueHilfeSchritteClick", 'S', {}},
    {"MenueHilfeBestellungenClick", 'H', {}},
    {"MenueHilfeInfoClick", 'N', {}},
};

// Marks the item's hot key in its caption and sets its shortcut.
void setzeTasten(QAction *a, const QString &handler)
{
    for (const TMenueTaste &t : kMenueTasten) {
        if (handler != QLatin1String(t.onclick))
            continue;
        QString text = a->text();
        const qsizetype i = text.indexOf(QLatin1Char(t.buchstabe), 0, Qt::CaseInsensitive);
        // A caption without the letter, which a translation can produce, or one that already
        // carries a mark stays as it is. The shortcut below is set in either case, since it does
        // not depend on the caption.
        if (i >= 0 && !text.contains(QLatin1Char('&'))) {
            text.insert(i, QLatin1Char('&'));
            a->setText(text);
        }
        if (t.taste != QKeyCombination())
            a->setShortcut(QKeySequence(t.taste));
        return;
    }
}

// The handler name an item of the structure carries.
QString handlerVon(const QAction *a)
{
    return a->data().toString();
}

} // namespace

// Builds the whole main menu anew and may run again later, for instance after a change of font or
// theme. It first fills a temporary structure menu from the table, then removes the old bars, and
// finally lets baueMenueLeiste copy the structure into one of two kinds of bar.
void THauptWin::InitHauptMenue()
{
    TProgrammFkt::SQLMonitor(QStringLiteral("THauptWin.InitHauptmenue in"));
    // Read before the old bars are deleted, because the state lives in their items. It is handed
    // to the action menu bar further down.
    const bool startseiteAn = hauptmenuitemstartseiteenabled();
    const Qt::WindowStates zustand = windowState();

    // The structure menu: built from the table, then copied into the menu in use.
    auto struktur = std::make_unique<QMenu>(this);
    struktur->setObjectName(QStringLiteral("hauptmenuestruktur"));
    const bool ownerDraw = !qdui::Blinde() && !oLayoutBasis().UseThemes();
    struktur->setProperty(qdui::OwnerDrawEigenschaft, ownerDraw);

    QAction *start = struktur->addAction(Sprachtext("Startseite"));
    start->setData(QStringLiteral("btnhauptzurueckvx5_Click"));
    // Disabled, and so hidden, until a screen covers the start page.
    start->setVisible(false);
    start->setEnabled(false);
    // The overflow item of the newer layout is never added here.

    QMenu *oben = nullptr;
    // While the table is read, oben is the open drop-down, letztes its last level 1 item, and
    // ebene1 the submenu of that item, created when the first level 2 row needs it.
    QMenu *ebene1 = nullptr;
    QAction *letztes = nullptr;
    for (const TArrMenue &e : kMenueTabelle) {
        const QString caption =
            e.ebene == 0 ? Sprachtext(e.caption) : Sprachtext(e.caption).trimmed();
        const QString handler = e.onclick ? QString::fromLatin1(e.onclick) : QString();
        if (e.ebene == 0) {
            oben = new QMenu(caption, struktur.get());
            QAction *a = struktur->addMenu(oben);
            a->setData(handler);
            letztes = nullptr;
            ebene1 = nullptr;
            continue;
        }
        QMenu *ziel = oben;
        // The first level 2 row turns the item before it into a submenu; following ones join it
        // until the next level 1 row clears ebene1. A level 2 row directly after a title has no
        // item to hang on and is skipped.
        if (e.ebene == 2) {
            if (!letztes)
                continue;
            if (!ebene1) {
                ebene1 = new QMenu(letztes->text(), oben);
                letztes->setMenu(ebene1);
            }
            ziel = ebene1;
        }
        if (!ziel)
            continue;
        QAction *a =
            caption == QLatin1String("-") ? ziel->addSeparator() : ziel->addAction(caption);
        a->setData(handler);
        if (e.ebene == 1) {
            letztes = a;
            ebene1 = nullptr;
        }
    }

    // Any previous menu goes.
    for (QAction *a : std::as_const(m_gemergt))
        if (hauptmenue_)
            hauptmenue_->removeAction(a);
    // The merged actions are taken off the bar first and then forgotten, so the list keeps no
    // pointers into a bar that is about to be deleted.
    m_gemergt.clear();
    if (hauptmenue_) {
        layout()->setMenuBar(nullptr);
        delete hauptmenue_;
        hauptmenue_ = nullptr;
    }
    if (hauptmenuebar) {
        layout()->setMenuBar(nullptr);
        delete hauptmenuebar;
        hauptmenuebar = nullptr;
    }
    // These actions were children of the bars just deleted. Clearing the pointers keeps
    // EnableHauptmenueItemStartseite and hauptmenuitemstartseiteenabled from touching freed
    // objects.
    hauptmenuitemstartseite_ = nullptr;
    hauptMenuItemBarStartseite = nullptr;
    // A rebuilt menu holds no screen's menu.
    mergedmenue = nullptr;
    pruefeBeendenTaste();

    // The classic bar is used without themes while the layout font is at most one point larger
    // than the menu font: with a 9 point menu font, 10 still gives the classic bar and 11 the
    // action bar. A menu font set in pixels reports -1, so a positive layout size then leads to
    // the action bar.
    const int menueSchrift = QApplication::font("QMenu").pointSize();
    if (!oLayoutBasis().UseThemes() && qdui::FontSize() <= menueSchrift + 1) {
        // The classic main menu.
        hauptmenue_ = qdshellintern::benannt<QMenuBar>("hauptmenue_", this);
        hauptmenue_->setProperty(qdui::OwnerDrawEigenschaft, ownerDraw);
        baueMenueLeiste(hauptmenue_, struktur.get(), false);
        for (QAction *a : hauptmenue_->actions())
            if (a->text() == QLatin1String("Startseite"))
                hauptmenuitemstartseite_ = a;
        layout()->setMenuBar(hauptmenue_);
        if (ownerDraw)
            qvOwnerDraw(hauptmenue_, this);
        oLayoutBasis().styleweg(hauptmenue_);
    } else {
        // The action menu bar, in the layout font.
        hauptmenuebar = qdshellintern::benannt<QMenuBar>("hauptmenuebar", this);
        QFont f = hauptmenuebar->font();
        if (!qdui::FontName().isEmpty())
            f.setFamily(qdui::FontName());
        if (qdui::FontSize() > 0)
            f.setPointSize(qdui::FontSize());
        hauptmenuebar->setFont(f);
        baueMenueLeiste(hauptmenuebar, struktur.get(), startseiteAn);
        layout()->setMenuBar(hauptmenuebar);
    }
    // The layout object keeps these two callbacks beyond this method. The QPointer turns null when
    // the window is destroyed, and the callbacks then answer 0 and false instead of using a dead
    // window.
    QPointer<THauptWin> selbst(this);
    oLayout().HauptToolbarBreite.set([selbst]() -> int32_t {
        return selbst && selbst->ToolBarHaupt_ ? selbst->ToolBarHaupt_->width() : 0;
    });
    oLayout().StartseiteAktiv.set(
        [selbst] { return selbst && selbst->hauptmenuitemstartseiteenabled(); });

    // The structure can go now because the bar holds copies. Its separators and titles have no
    // forwarding connection, and the entries with a handler call Befehl on the window, so nothing
    // in the bar needs the structure's actions any more.
    struktur.reset();
    if (windowState() != zustand)
        setWindowState(zustand);
    TProgrammFkt::SQLMonitor(QStringLiteral("THauptWin.InitHauptmenue out"));
}

// Replaces the content of the bar by a deep copy of the structure. The bar owns its copies, so the
// structure may be destroyed afterwards. startseiteAn counts only for the action menu bar; the
// classic bar takes the start item's state from the source.
void THauptWin::baueMenueLeiste(QMenuBar *bar, QMenu *struktur, bool startseiteAn)
{
    // Copies an item: the window's own items run their handler, those of a merged screen
    // menu run the screen's item.
    auto kopie = [this](QAction *quelle, QWidget *eltern) {
        auto *a = new QAction(quelle->text(), eltern);
        const QString handler = handlerVon(quelle);
        a->setObjectName(quelle->text().trimmed());
        a->setData(handler);
        a->setEnabled(quelle->isEnabled());
        a->setVisible(quelle->isVisible());
        a->setSeparator(quelle->isSeparator());
        // An item with a handler name runs by name and gets its keys here. One without a name
        // passes the trigger on to its source action; Qt ends that connection when the source is
        // destroyed, after which the copy does nothing.
        if (!handler.isEmpty()) {
            connect(a, &QAction::triggered, this, [this, handler] { Befehl(handler); });
            setzeTasten(a, handler);
        }
        else if (!quelle->isSeparator() && !quelle->menu())
            connect(a, &QAction::triggered, quelle, &QAction::trigger);
        return a;
    };
    // A std::function, because the copy calls itself for submenus of whatever depth. It captures
    // by reference and must not outlive this method.
    std::function<void(QMenu *, QMenu *)> kopiereMenue = [&](QMenu *von, QMenu *nach) {
        for (QAction *q : von->actions()) {
            if (q->menu()) {
                auto *unter = new QMenu(q->text(), nach);
                kopiereMenue(q->menu(), unter);
                QAction *a = nach->addMenu(unter);
                a->setObjectName(q->text().trimmed());
                a->setVisible(q->isVisible());
                continue;
            }
            nach->addAction(kopie(q, nach));
        }
    };
    // The bar's previous content goes, with its drop-downs.
    if (bar == hauptmenuebar)
        hauptMenuItemBarStartseite = nullptr;
    // Both start-item pointers are dropped before clear(), which deletes the bar's own actions.
    if (bar == hauptmenue_)
        hauptmenuitemstartseite_ = nullptr;
    bar->clear();
    // clear() removes the actions but not the drop-down menus, which are children of the bar and
    // would pile up with every refill. Only direct children are deleted here, since nested
    // submenus go with their parent menu.
    for (QMenu *m : bar->findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly))
        delete m;
    for (QAction *q : struktur->actions()) {
        if (q->menu()) {
            auto *m = new QMenu(q->text(), bar);
            kopiereMenue(q->menu(), m);
            QAction *a = bar->addMenu(m);
            a->setObjectName(q->text().trimmed());
            a->setEnabled(q->isEnabled());
            a->setVisible(q->isVisible());
            continue;
        }
        QAction *a = kopie(q, bar);
        bar->addAction(a);
        if (bar == hauptmenuebar && a->text().trimmed() == QLatin1String("Startseite")) {
            hauptMenuItemBarStartseite = a;
            a->setEnabled(startseiteAn);
            // In colour scheme 1 the item stays hidden even when it is enabled, by the same rule
            // as in EnableHauptmenueItemStartseite. The two places must agree.
            a->setVisible(startseiteAn && oLayoutBasis().Farbschema() != 1);
        }
    }
}

void THauptWin::EnableHauptmenueItemStartseite(bool b)
{
    // A disabled item would only leave an empty gap in the bar: it is hidden too.
    const bool sichtbar = b && oLayoutBasis().Farbschema() != 1;
    // InitHauptMenue leaves one kind of bar standing, so one of the two pointers is normally null
    // and the loop serves whichever exists.
    for (QAction *a : {hauptmenuitemstartseite_, hauptMenuItemBarStartseite})
        if (a) {
            a->setEnabled(b);
            a->setVisible(sichtbar);
        }
}

// Asks for enabled, not visible: in colour scheme 1 the item is hidden while the start page can
// still be reached. The action menu bar is asked first, then the classic one.
bool THauptWin::hauptmenuitemstartseiteenabled() const
{
    if (hauptmenuebar && hauptMenuItemBarStartseite)
        return hauptMenuItemBarStartseite->isEnabled();
    return hauptmenuitemstartseite_ && hauptmenuitemstartseite_->isEnabled();
}

// ---------------------------------------------------------------- tool bars

namespace {

// Renders an icon as a square of the given edge. The callers run initStartseiteRessourcen
// beforehand so that the resource path can be found; an icon that does not load gives a fully
// transparent picture.
QImage werkzeugIcon(const char *name, int kante)
{
    QSvgRenderer svg(QStringLiteral(":/startseite/%1.svg").arg(QLatin1String(name)));
    QImage img(kante, kante, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, and an SVG does not cover its whole square, so the
    // background has to be cleared.
    img.fill(Qt::transparent);
    if (svg.isValid()) {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        svg.render(&p, QRectF(0, 0, kante, kante));
    }
    return img;
}

// Colour and icon of a kind of tool-bar button; the icon's name is empty for other captions.
struct ToolbarArt
{
    uint32_t farbe = 0;
    const char *icon = nullptr;
    // 0 is the value for cards and also the default for an unknown caption. Test icon for null to
    // tell the two apart.
    int32_t art = 0;
};

// Compares with the translated captions, so the caller has to pass text that came from Sprachtext
// in the current language. Without settings the colour is 0, but icon and kind are still filled.
ToolbarArt toolbarArt(const QString &caption)
{
    const ToSetups *s = oSetups;
    if (caption == Sprachtext("Etiketten"))
        return {s ? s->colorListViewEtiketten_gc : 0, "etiketten", 1};
    if (caption == Sprachtext("E-Mail"))
        return {s ? s->colorListViewEmail_gc : 0, "email", 2};
    if (caption == Sprachtext("Karten"))
        return {s ? s->colorListviewKarten_gc : 0, "karten", 0};
    return {};
}

// The window's measures a button picture is drawn with.
struct ToolbarMasse
{
    int w7 = 0, w8 = 0, w10 = 0, w60 = 0, w70 = 0;
    // Captions on this colour are black.
    QColor knopf;
};

// The order of the kinds is cards, labels, e-mail. The pictures, the captions and the button array
// in ErstelleToolbar share this index, so a change of order has to be made in each of them.
constexpr int kArten = 3;

// What the main tool bar's pictures are drawn from, taken when the tool bar is built.
struct ToolbarEingaben
{
    QSize normal, hot;
    int kante = 0;
    ToolbarMasse masse;
    QString captions[kArten];
    uint32_t farben[kArten] = {};
    // Points to string literals from toolbarArt, so a copy of this struct can be kept for later
    // drawing without owning the names.
    const char *icons[kArten] = {};
};

// The main tool bar's pictures: normal and hot, one of each kind.
struct ToolbarBilder
{
    QList<QImage> normal, hot;
};

// One button picture of breite x hoehe; listeHoehe is the height of its picture list.
QImage zeichneBild(const ToolbarMasse &m, int breite, int hoehe, int listeHoehe, bool hot,
                   bool gross, const QString &caption, uint32_t farbe, const QImage &icon,
                   bool dropdown, bool ohneVerlauf, bool aktiv)
{
    QImage bmp(breite, hoehe, QImage::Format_ARGB32_Premultiplied);
    // The full colour is for a hovered picture of an active tool bar; otherwise the base colour is
    // weakened.
    const bool voll = hot && aktiv;
    bmp.fill(ToGrafik::ZuQColor(voll ? farbe : ToGrafik::GetColorProzent_gc(farbe, 50)));
    QPainter p(&bmp);
    if (!ohneVerlauf) {
        if (voll)
            ToGrafik::ZeichneVerlauf(p, farbe, farbe, 0, 0, breite + 1, hoehe + 1,
                                     TGradStyle::gsHorizontal, gdDownRight, 1);
        else
            ToGrafik::ZeichneVerlauf(p, farbe, ToGrafik::GetColorProzent_gc(farbe, 30), 1, 1,
                                     breite + 1, hoehe + 1, TGradStyle::gsHorizontal, gdDownRight,
                                     1);
    }

    QFont f(QStringLiteral("Arial"));
    f.setPointSize(std::max(1, m.w8));
    // In QFont a pixel size and a point size replace each other, so the last matching condition
    // wins. With unscaled measures a list height of 80 gives 8 points, 65 gives 10 pixels and 60
    // gives 7 points; gross then overrides them with 10 points.
    if (listeHoehe < m.w70)
        f.setPixelSize(std::max(1, m.w10));
    if (listeHoehe <= m.w60)
        f.setPointSize(std::max(1, m.w7));
    if (gross)
        f.setPointSize(std::max(1, m.w10));
    if (hot) {
        const int mehr = listeHoehe < m.w70 ? 1 : 2;
        // pixelSize() is -1 for a font set in points, which tells the unit in use. Hovering thus
        // turns 10 pixels into 11 at height 65, and 8 points into 10 at height 80.
        if (f.pixelSize() > 0)
            f.setPixelSize(f.pixelSize() + mehr);
        else
            f.setPointSize(f.pointSize() + mehr);
    }
    // The caption stays whole: a font too wide for the picture (the larger hover one) gets
    // smaller until the word fits, with room for the "..." of a drop-down.
    const int frei = breite - 8 - 4 -
                     (dropdown ? QFontMetrics(f).horizontalAdvance(QStringLiteral("...")) + 4 : 0);
    // From here on the size is in pixels, so that the loop can shrink it in steps of one whatever
    // unit was chosen above.
    if (f.pixelSize() <= 0)
        f.setPixelSize(QFontInfo(f).pixelSize());
    // The free width leaves 8 pixels at the left and 4 at the right: a picture 80 wide without
    // dots has 68. Shrinking ends at 6 pixels, so a very long caption can still be cut off.
    while (f.pixelSize() > 6 && QFontMetrics(f).horizontalAdvance(caption) > frei)
        f.setPixelSize(f.pixelSize() - 1);
    p.setFont(f);
    const QFontMetrics fm(f);
    const int texthoehe = fm.height();
    p.setPen(ToGrafik::ZuQColor(farbe) == m.knopf ? Qt::black : Qt::white);

    // The icon centred with the caption below it.
    p.drawImage((breite - icon.width()) / 2, (hoehe - icon.height() - texthoehe) / 2, icon);
    // The text sits 3 pixels above the lower edge. In a picture of 80 x 70 with a 40 pixel icon
    // and a 14 pixel text height, the icon starts at (20, 8) and ends at 48, and the caption
    // starts at 53.
    const int y = hoehe - texthoehe - 3;
    p.drawText(QRect(8, y, breite - 8, texthoehe), Qt::AlignLeft | Qt::AlignTop, caption);
    p.setPen(Qt::white);
    p.drawText(QRect(8, y, breite - 8, texthoehe), Qt::AlignLeft | Qt::AlignTop, caption);
    if (dropdown)
        p.drawText(QRect(0, y, breite - 8, texthoehe), Qt::AlignRight | Qt::AlignTop,
                   QStringLiteral("..."));
    return bmp;
}

// Draws from the recorded inputs alone and does not ask the window, so it can run long after they
// were taken. A size that is empty leaves its list empty.
ToolbarBilder zeichneToolbar(const ToolbarEingaben &e)
{
    ToolbarBilder b;
    for (int i = 0; i < kArten; ++i) {
        // Rendered once per kind and used for both the normal and the hot picture. Its edge comes
        // from the height of the normal one.
        const QImage icon = e.icons[i] ? werkzeugIcon(e.icons[i], e.kante) : QImage();
        if (!e.normal.isEmpty())
            b.normal << zeichneBild(e.masse, e.normal.width(), e.normal.height(), e.normal.height(),
                                    false, false, e.captions[i], e.farben[i], icon, false, false,
                                    true);
        if (!e.hot.isEmpty())
            b.hot << zeichneBild(e.masse, e.hot.width(), e.hot.height(), e.hot.height(), true,
                                 false, e.captions[i], e.farben[i], icon, false, false, true);
    }
    return b;
}

// The edge of a kind's icon on pictures of the given height: 40 units on the large ones, else 36.
int iconKante(THauptWin &w, int hoehe)
{
    return w.Wert2ScreenX(hoehe >= 70 ? 40 : 36, false, eFontFaktorNo);
}

ToolbarMasse toolbarMasse(THauptWin &w)
{
    const auto W = [&w](int v) { return w.Wert2ScreenX(v, false, eFontFaktorNo); };
    // Aggregate initialisation by position: the order must match the fields of ToolbarMasse.
    return {W(7), W(8), W(10), W(60), W(70), QApplication::palette().color(QPalette::Button)};
}

ToolbarEingaben toolbarEingaben(THauptWin &w, QSize normal, QSize hot)
{
    ToolbarEingaben e;
    e.normal = normal;
    e.hot = hot;
    e.kante = iconKante(w, normal.height());
    e.masse = toolbarMasse(w);
    const QString kinds[kArten] = {Sprachtext("Karten"), Sprachtext("Etiketten"),
                                   Sprachtext("E-Mail")};
    for (int i = 0; i < kArten; ++i) {
        const ToolbarArt a = toolbarArt(kinds[i]);
        e.captions[i] = kinds[i];
        e.farben[i] = a.farbe;
        e.icons[i] = a.icon;
    }
    return e;
}

} // namespace

// For an unknown caption farbe, icon and art keep what the caller put in, so they should be
// initialised before the call. The silver for a greyed, unselected kind is applied last and
// replaces the kind's colour.
void THauptWin::ToolbarArtDaten(const QString &caption, uint32_t &farbe, QImage &icon, int32_t &art,
                                bool grau, bool selektiert)
{
    const ToolbarArt a = toolbarArt(caption);
    if (a.icon) {
        farbe = a.farbe;
        initStartseiteRessourcen();
        // The edge follows the height of the main tool bar's list, also when the picture is meant
        // for the tool bar of the label list.
        icon = werkzeugIcon(a.icon, iconKante(*this, ImageListHaupt.Height()));
        art = a.art;
    }
    if (grau && !selektiert)
        farbe = kSilber;
}

// Draws one picture to one of three places: into ziel when given, otherwise appended to the list
// with add, otherwise over the picture at index. With add the index is not used, and callers pass
// -1.
void THauptWin::ZeichneToolbarBild(QImage *ziel, TToolbarBilder &liste, bool hot,
                                   const QString &caption, uint32_t farbe, const QImage &icon,
                                   bool dropdown, bool add, int32_t index, bool ohneVerlauf,
                                   bool aktiv)
{
    const ToolbarMasse m = toolbarMasse(*this);
    int breite = liste.Width();
    int hoehe = liste.Height();
    if (ziel) {
        breite = ziel->width();
        // The target image supplies the width and the list the height, plus a margin. A null image
        // has width 0 and ends at the check below, so ziel must already have its width.
        hoehe = liste.Height() + m.w10;
    }
    if (breite <= 0 || hoehe <= 0)
        return;
    QImage bmp = zeichneBild(m, breite, hoehe, liste.Height(), hot, ziel != nullptr, caption, farbe,
                             icon, dropdown, ohneVerlauf, aktiv);
    if (ziel)
        *ziel = bmp;
    else if (add)
        liste.fuegeHinzu(bmp);
    else
        liste.ersetze(index, bmp);
}

// Sets up sizes and geometry now but leaves the drawing for later. The inputs are captured by
// value, so a change of colours or language shows after the next call, which
// AktualisiereToolbarHaupt makes when the tool bar is marked as changed.
void THauptWin::ErstelleToolbar(QToolBar *bar, TToolbarBilder &liste, TToolbarBilder &listeHot)
{
    TProgrammFkt::SQLMonitor(QStringLiteral("THauptWin.ErstelleToolbar in"));
    if (!bar)
        return;
    auto W = [this](int v) { return Wert2ScreenX(v, false, eFontFaktorNo); };
    bar->setEnabled(false);
    bar->setIconSize(QSize(liste.Width(), liste.Height()));
    bar->setContentsMargins(0, 0, 0, 0);
    // The pictures are drawn as they are now when first asked for: the strip starts closed.
    const ToolbarEingaben e = toolbarEingaben(*this, QSize(liste.Width(), liste.Height()),
                                              QSize(listeHot.Width(), listeHot.Height()));
    // One run fills both lists, whichever of them asked first. The closure keeps bare addresses of
    // the lists, so they must live as long as it can be called.
    const auto zeichne = [e, normal = &liste, hot = &listeHot] {
        TProgrammFkt::SQLMonitor(QStringLiteral("THauptWin.ZeichneToolbar"));
        initStartseiteRessourcen();
        ToolbarBilder b = zeichneToolbar(e);
        normal->setzeBilder(std::move(b.normal));
        hot->setzeBilder(std::move(b.hot));
    };
    liste.zeichneSpaeter(zeichne);
    listeHot.zeichneSpaeter(zeichne);
    QToolButton *knoepfe[kArten] = {btnHauptKarten_, btnHauptEtiketten_, btnHauptEmail_};
    if (bar == ToolBarHaupt_ && !e.normal.isEmpty() && !e.hot.isEmpty())
        for (int i = 0; i < kArten; ++i) {
            // The icon is also made late. Should the window be gone by then, the guard returns an
            // empty icon before the list addresses are used. value(i) yields a null image when a
            // picture is missing, where direct indexing would fail. Qt shows the Active pixmap
            // while the mouse is over the button.
            knoepfe[i]->setIcon(qdui::spaetesIcon(
                QStringLiteral("qdshell.toolbarbild"),
                [besitzer = QPointer<QWidget>(this), normal = &liste, hot = &listeHot, i] {
                    // The lists belong to the window.
                    QIcon icon;
                    if (!besitzer)
                        return icon;
                    icon.addPixmap(QPixmap::fromImage(normal->bilder().value(i)), QIcon::Normal);
                    icon.addPixmap(QPixmap::fromImage(hot->bilder().value(i)), QIcon::Active);
                    return icon;
                }));
            knoepfe[i]->setIconSize(QSize(liste.Width(), liste.Height()));
        }
    QPalette pal = paneltoolbarhauptuntergrund_->palette();
    pal.setColor(QPalette::Window, bar->palette().color(QPalette::Window));
    paneltoolbarhauptuntergrund_->setPalette(pal);
    // Room for nine rows of a picture and its gap: with a height of 70 and a gap of 8 this is 9 *
    // 78 = 702 pixels.
    const int barHoehe = 9 * (W(8) + liste.Height());
    bar->setGeometry(0, W(5), W(5) + liste.Width(), barHoehe);
    paneltoolbarhauptuntergrund_->setGeometry(0, 0, bar->width(), barHoehe + W(10));
    bar->setEnabled(true);
    // The strip stays narrower than the buttons; the splitter opens it.
    panelschalterlinks_->resize(bar->width(), paneltoolbarhauptuntergrund_->height());
    const int schmal = W(5);
    const int rest = std::max(1, SplitterhauptLinks->width() - schmal);
    // A splitter 1000 pixels wide and a scaled 5 give the sizes 5 and 995. The lower limit of 1
    // above covers a splitter that has no usable width yet.
    SplitterhauptLinks->setSizes({schmal, rest});
    TProgrammFkt::SQLMonitor(QStringLiteral("THauptWin.ErstelleToolbar out"));
}

// A change is remembered in toolbarchanged until a call without a caption comes. A call with a
// caption and changed set does not rebuild, but the next call with null does and then clears the
// mark, so several changes cost one rebuild.
void THauptWin::AktualisiereToolbarHaupt(const QString *caption, bool changed)
{
    TProgrammFkt::SQLMonitor(QStringLiteral("THauptWin.AktualisiereToolbarHaupt in"));
    if (changed)
        toolbarchanged = true;
    for (QToolButton *b : {btnHauptKarten_, btnHauptEtiketten_, btnHauptEmail_})
        b->setDown(false);
    if (!caption) {
        if (toolbarchanged)
            ErstelleToolbar(ToolBarHaupt_, ImageListHaupt, ImageListHauptHot);
        toolbarchanged = false;
    }
    TProgrammFkt::SQLMonitor(QStringLiteral("THauptWin.AktualisiereToolbarHaupt out"));
}

// Unlike ErstelleToolbar this draws at once, because the pictures depend on aktiv. An inactive bar
// gets grey pictures without a gradient, an active one the colours of its kinds.
void THauptWin::ErstelleToolbarListview(QToolBar *bar, TToolbarBilder &liste,
                                        TToolbarBilder &listeHot, bool aktiv)
{
    TProgrammFkt::SQLMonitor(QStringLiteral("THauptwin.ErstelleToolbarListview in"));
    if (!bar)
        return;
    auto W = [this](int v) { return Wert2ScreenX(v, false, eFontFaktorNo); };
    bar->setEnabled(false);
    bar->setIconSize(QSize(liste.Width(), liste.Height()));
    // The pictures are appended below, so the lists have to be emptied first; otherwise a second
    // call would leave the old three at the front.
    liste.Clear();
    listeHot.Clear();
    const QString kinds[3] = {Sprachtext("Karten"), Sprachtext("Etiketten"), Sprachtext("E-Mail")};
    for (const QString &k : kinds) {
        uint32_t farbe = 0;
        QImage icon;
        int32_t art = 0;
        ToolbarArtDaten(k, farbe, icon, art, false, false);
        if (!aktiv)
            farbe = kGrau;
        ZeichneToolbarBild(nullptr, liste, false, k, farbe, icon, true, true, -1, !aktiv, aktiv);
        ZeichneToolbarBild(nullptr, listeHot, true, k, farbe, icon, true, true, -1, !aktiv, aktiv);
    }
    // The three buttons are exactly their pictures, side by side: no gaps, no frames, so
    // that none of them goes into the overflow menu.
    bar->setMovable(false);
    if (QLayout *l = bar->layout()) {
        l->setSpacing(0);
        l->setContentsMargins(0, 0, 0, 0);
    }
    // The skipped button is Qt's own overflow button, which the tool bar layout manages itself.
    for (QToolButton *b : bar->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly))
        if (b->objectName() != QLatin1String("qt_toolbar_ext_button"))
            b->setFixedSize(liste.Width(), liste.Height());
    // For pictures 80 wide and unscaled measures the bar becomes 5 + 240 = 245 pixels wide, and
    // the panel around it 240 + 25 + 15 = 280. A change to the number of kinds has to reach both
    // sums.
    bar->setFixedWidth(W(5) + 3 * liste.Width());
    bar->setEnabled(true);
    if (panellistview)
        panellistview->setFixedWidth(3 * ImageListHauptLV.Width() + W(25) + 15);
    TProgrammFkt::SQLMonitor(QStringLiteral("THauptwin.ErstelleToolbarListview out"));
}
