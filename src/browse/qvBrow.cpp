/*
 * Implements the list panel, which stands between the program's list modules and the engine that
 * shows the rows. getBrowTyp chooses the kind of engine from driver and layout, serving() returns
 * the matching object, and paging, refreshing and cell queries are passed on to it, or do nothing
 * while it does not exist. The modules add their behaviour through optional handlers; an unset one
 * is replaced by a default or skipped. The panel also owns the page browser, its driver, the
 * timers and the row selection, and its destructor releases them in a set order.
 */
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

// ---------------------------------------------------------------------------------------------

QIcon TqvBrow::Bild(const QString &name, QSize g)
{
    return browBild(name, g);
}

TqvBrowShape::TqvBrowShape(QWidget *parent) : QWidget(parent)
{
    // Mouse events pass through to the widgets underneath, so a shape can lie over controls
    // without blocking them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TqvBrowShape::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(PenKlar ? QPen(Qt::NoPen) : QPen(Pen));
    p.setBrush(BrushKlar ? QBrush(Qt::NoBrush) : QBrush(Brush));
    // With a pen one pixel wide, drawRect paints one pixel beyond the rectangle's width and
    // height. In a widget of 100 by 20 the rectangle is 99 by 19, and its right and bottom lines
    // fall on the last pixels, 99 and 19.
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
    // Answering false lets the row engine's PerformFilter accept the record without calling the
    // event.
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
    // The handler returns nothing, so it cannot stop the page from being built.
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
    // One static object serves all panels and is built on the first call; because a reference is
    // returned, a change to it affects every panel that uses the factory afterwards.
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
            // The page driver keeps a reference to the pair, so the pair must outlive it.
            return std::make_unique<TKBrowserDbTreiber>(tr);
        }};
    return s;
}

// Frees a panel whose owner is no widget: a child of that owner, destroyed with it.
class TqvBrow::Halter : public QObject
{
public:
    // Links both ways, so that whichever of the two is destroyed first can detach itself from the
    // other.
    Halter(QObject *owner, TqvBrow *b) : QObject(owner), m_brow(b) { b->m_halter = this; }
    ~Halter() override
    {
        if (TqvBrow *b = m_brow) {
            // Cleared before the delete; otherwise the panel's destructor would delete this object
            // a second time.
            b->m_halter = nullptr;
            delete b;
        }
    }
    TqvBrow *m_brow;
};

// For an owner that is no widget the cast gives nullptr, so the panel has no Qt parent and a
// Halter ties its life to the owner. With no owner at all, whoever created the panel has to delete
// it.
TqvBrow::TqvBrow(QObject *AOwner) : TqvPaintPanel(qobject_cast<QWidget *>(AOwner)), m_owner(AOwner)
{
    setObjectName(QStringLiteral("TqvBrow"));
    if (AOwner && !AOwner->isWidgetType())
        new Halter(AOwner, this);
    keinresize = true;
    baueAuf();
    keinresize = false;
    verbindeBedienung();
}

TqvBrow::~TqvBrow()
{
    // The opposite case, the panel goes first: m_brow is emptied so that the Halter's destructor
    // does not delete the panel again.
    if (Halter *h = m_halter) {
        m_halter = nullptr;
        h->m_brow = nullptr;
        delete h;
    }
    // The timers go first, so that none can fire into a panel that is partly taken down.
    delete suchfeldtimer;
    suchfeldtimer = nullptr;
    delete scrollvtimer;
    scrollvtimer = nullptr;
    delete TimerResize;
    TimerResize = nullptr;
    InClose = true;
    // The layout is saved and the clean-up handler runs while the page browser and the engines
    // still exist.
    speicher_in_registry();
    Entf_brDats();
    // The page browser holds a reference to its driver and therefore has to go before it.
    PBrowser.reset();
    PBrowserTreiber.reset();
    FBitmap.reset();
    vbitmap.reset();
    Browinternselect.reset();
    BrowStringGridCtrl.reset();
    BrowDBGridCtrl.reset();
    BrowDBListeCtrl.reset();
}

enumBrowTyp TqvBrow::getBrowTyp() const
{
    // The order of the tests decides. An ISAM table gets the string grid in every layout, and
    // forceeditormodus has the same effect on other drivers. So ebrLayoutListe2 gives the painted
    // list on a non-ISAM table, but the string grid on an ISAM table or in editor mode.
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
    // Worked out anew on each call, so a change of layout redirects the next call at once. The
    // result is nullptr while the chosen engine has not been created, and callers have to test it.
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
    // The last condition keeps a page operation from starting while the ISAM engine is still
    // inside a call.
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
    // The request to ask holds for one attempt, whatever the answer; it must be set again before
    // another question appears.
    CloseFrage = false;
}

bool TqvBrow::ProcessPostCommand()
{
    // The handler is called only once there is a page browser.
    if (PBrowser && OnProcessPostCommand)
        return OnProcessPostCommand();
    return false;
}

bool TqvBrow::Init_brDats()
{
    // Without a handler there is nothing to prepare, which counts as success.
    return OnInit_brDats ? OnInit_brDats() : true;
}

void TqvBrow::Entf_brDats()
{
    if (OnEntf_brDats)
        OnEntf_brDats();
}

bool TqvBrow::Init_F_Tasten()
{
    // The result tells whether a handler was there, not whether it succeeded.
    if (!OnInit_F_Tasten)
        return false;
    OnInit_F_Tasten();
    return true;
}

void TqvBrow::Wechsle_Sortierung(bool aktualisierebrowser)
{
    // The flag is the parameter turned round and holds just while OnSetHeaderFooter runs, so code
    // reached from that handler can see that no refresh is wanted.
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
    // Without a handler the deletion is allowed.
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
    // Counted after the handler, which may have changed the entries. With two or more the list is
    // shown and enabled; a single entry is selected, but the list stays hidden and disabled, since
    // there is nothing to choose.
    const int n = SortListItemsCount();
    SetSortlistVisible(n > 1);
    if (n >= 2) {
        SetSortlistEnabled(true);
    } else {
        SetSortlistEnabled(false);
        if (n == 1)
            SetSortlistItemIndex(0);
    }
    // Comes after the visibility changes so that the panels are arranged for the controls now
    // shown.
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
    // Emptied first, so that a handler that sets no bounds, or no handler at all, leaves both
    // empty and no old range survives.
    LKey.clear();
    HKey.clear();
    return OnSortList2Key ? OnSortList2Key(i, LKey, HKey) : 0;
}

TBrowKeyStr TqvBrow::SuchFeld2KeyStr()
{
    // The default is the search text in capitals by the rules of the default locale, cut to the 50
    // characters of a key. A handler replaces this value entirely, and its result is not cut here.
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
    // Applies to the string grid alone; with the other engines the call has no effect.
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
    // Preset, so that without an engine the caller sees -1 for both and not its own old values.
    acol = -1;
    arow = -1;
    if (BrowEngine *e = serving())
        e->GridMouseToCell(x, y, acol, arow);
}

bool TqvBrow::isCurRowCol(uint16_t Arow, uint16_t ACol) const
{
    // Cells are compared by number for the string grid only. The other engines answer through
    // isCurRowColState, which in turn gives false for the string grid.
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
        // The painted list needs no engine object here: the drawing state alone tells whether the
        // row is selected.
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
    // The string grid is left out, so a change of mode is ignored there.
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
    // The string grid has no data set to offer, so callers must expect nullptr even while an
    // engine is serving.
    return e && getBrowTyp() != eBrowTypStringgrid ? e->GetDataSet() : nullptr;
}

void TqvBrow::AddSelectRow_Current(int mode)
{
    if (forceeditormodus)
        return;
    // A handler takes the place of the built-in selection; the two do not both run. The built-in
    // one also needs the mode eInternSelectIntern.
    if (OnAddSelectRow)
        OnAddSelectRow(mode);
    else if (internselect == eInternSelectIntern && Browinternselect)
        Browinternselect->AddSelectRow_Current(mode);
}

bool TqvBrow::internselect_markiert()
{
    // This and the following queries answer "nothing marked" while no selection object exists, so
    // callers need no test of their own.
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
    // Unlike the queries, clearing also depends on the mode. The handler is told after the markers
    // are gone, and not at all when nothing was cleared for want of mode or object.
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
