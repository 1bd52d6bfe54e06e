/*
 * Lets a DB grid control work inside the browse panel by keeping two copies of their common state
 * in step: the panel's own fields and the TDBGridPanel the control works on. Calls from the panel
 * that need this state open an Abgleich, which loads the panel's fields first and writes the
 * shared ones back at the end of the scope. Calls from the grid go the other way through hooks set
 * in the constructor, which write back, run the panel's code and load again. InitBrow has to run
 * before the grid widget is used, since it sets DBControl and the key filter.
 */
#include "browse/qvBrowDBGridEngine.h"

#include "ui/qvForm.h"
#include "browse/qvBrow.h"
#include "browse/qvBrowSelect.h"
#include "data/dbbase.h"
#include "ui/Winskal.h"
#include "ui/qvEdit.h"
#include "ui/qvKleinControls.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QToolTip>

namespace {

// Hands the grid's key presses to the panel's key handling; Tab moves the focus on.
class TastenFilter : public QObject
{
public:
    // The filter keeps a reference to the panel, which therefore has to outlive it.
    TastenFilter(TqvBrow &panel, QObject *parent) : QObject(parent), panel_(panel) {}

protected:
    bool eventFilter(QObject *o, QEvent *ev) override
    {
        if (ev->type() != QEvent::KeyPress)
            return QObject::eventFilter(o, ev);
        auto *k = static_cast<QKeyEvent *>(ev);
        // False lets the event travel on to the grid. Its own Tab navigation is switched off in
        // InitBrow, so the key moves the focus.
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)
            return false;
        // The panel gets a fresh event because the original is still being delivered to the grid.
        // sendEvent works synchronously and does not take ownership, so a copy on the stack is
        // enough.
        QKeyEvent kopie(QEvent::KeyPress, k->key(), k->modifiers(), k->nativeScanCode(),
                        k->nativeVirtualKey(), k->nativeModifiers(), k->text(), k->isAutoRepeat(),
                        quint16(k->count()));
        QCoreApplication::sendEvent(&panel_, &kopie);
        // The grid never sees the key, whether or not the panel used it.
        return true;
    }

private:
    TqvBrow &panel_;
};

} // namespace

// Takes the panel's fields into the engine's view and gives back what the engine changed.
class TqvBrowDBGridEngine::Abgleich
{
public:
    explicit Abgleich(TqvBrowDBGridEngine &e) : e_(e) { e_.vomPanel(); }
    // Runs when the scope ends, after the return value has been worked out, so methods can return
    // a result of ctrl directly and still hand the state back.
    ~Abgleich() { e_.zumPanel(); }
    // A copy would write the state back a second time when it is destroyed.
    Abgleich(const Abgleich &) = delete;
    Abgleich &operator=(const Abgleich &) = delete;

private:
    TqvBrowDBGridEngine &e_;
};

// Sets the hooks through which the grid control reaches the panel. They capture this, so the
// engine has to stay at its address as long as the control may call them.
TqvBrowDBGridEngine::TqvBrowDBGridEngine(TqvBrow &o) : BrowEngine(o)
{
    TDBGridPanel &p = panel;
    // Calls back into the panel see the engine's changes, and the engine the panel's.
    auto zurueck = [this](const std::function<void()> &f) {
        // The panel's code has to see what the grid has changed so far, so this comes before the
        // call.
        zumPanel();
        f();
        // Without this reload an Abgleich still open around the call would write the old values
        // back at its end and undo what f changed in the panel.
        vomPanel();
    };
    p.GetCurrentKeyNr = [this] { return owner.GetCurrentKeyNr(); };
    p.GetCurrentKeyStr = [this] { return owner.GetCurrentKeyStr(); };
    p.OnCalcFields = [this, zurueck](TDatenFenster &ds) {
        // Tested at each call, so the panel may set or clear the event after the engine has been
        // built.
        if (owner.OnCalcFields)
            zurueck([&] { owner.OnCalcFields(ds); });
    };
    // The panel's event takes no arguments, so bar, code and position are dropped here.
    p.OnBrowScroll = [this, zurueck](QScrollBar *, TScrollCode, int &) {
        if (owner.OnBrowScroll)
            zurueck([&] { owner.OnBrowScroll(); });
    };
    p.RegArrBreite = [this](int keyNr, int col) { return owner.RegArr.breite(keyNr, col); };
    p.GridSetFontSettingsX = [this, zurueck](const QString &name, int size, int style) {
        zurueck([&] { owner.GridSetFontSettingsX(name, size, TFontStyles(style)); });
    };
    // The grid's columns count from 0; the panel's column table counts the DB grid's from 1.
    p.GetCol2KeyVis = [this, zurueck](int col) {
        int r = -1;
        // Grid column 0 asks for the panel's column 1. zurueck runs its function at once, so
        // capturing the local r by reference is fine.
        zurueck([&] { r = owner.GetCol2KeyVis(col + 1); });
        return r;
    };
    p.ResetBrow = [this, zurueck](int k) { zurueck([&] { sortiereNach(k); }); };
    p.ProcessPostCommand = [this, zurueck] {
        bool r = false;
        zurueck([&] { r = owner.ProcessPostCommand(); });
        return r;
    };
    p.GridHatFokus = [this] { return DBControl && DBControl->hasFocus(); };
    p.SuchfeldHatFokus = [this] { return owner.eSuchFeld && owner.eSuchFeld->hasFocus(); };
    p.SortListeHatFokus = [this] {
        return owner.comboboxSortList && owner.comboboxSortList->hasFocus();
    };
    p.SuchfeldLeeren = [this, zurueck] {
        if (owner.eSuchFeld)
            zurueck([&] { owner.eSuchFeld->clear(); });
    };
    p.InvalidateBrowserScreen = [this] { owner.InvalidateBrowserScreen(true); };
    p.CancelHint = [] { QToolTip::hideText(); };
    // With these two the control can start a sync in either direction itself, without calling one
    // of the panel's functions.
    p.Abholen = [this] { vomPanel(); };
    p.Abgeben = [this] { zumPanel(); };
    // Row marks and deletion go to the panel's marking object and delete command.
    p.internselect_LoescheAlleMarker = [this, zurueck] {
        zurueck([&] { owner.internselect_LoescheAlleMarker(); });
    };
    p.iLoeschen_Datensatz = [this, zurueck] { zurueck([&] { owner.iLoeschen_Datensatz(); }); };
    p.AddSelectRow_Current = [this, zurueck](int mode) {
        zurueck([&] { owner.AddSelectRow_Current(mode); });
    };
    p.SetLastAktRef = [this](int64_t ref) {
        if (owner.Browinternselect)
            owner.Browinternselect->lastaktref = int32_t(ref);
    };
    // The column is fixed at 1, so the answer depends on the row alone.
    p.ZeileMarkiert = [this](int row) { return owner.internselect_istmarkiert_ColRow(1, row); };
    p.RefMarkiert = [this](int64_t ref) {
        return owner.Browinternselect && owner.Browinternselect->inMarkentabelle(int32_t(ref));
    };
    p.MarkiereAktuelleZeile = [this, zurueck](int row, int col, int button, int shift) {
        if (!owner.Browinternselect)
            return;
        // Button and shift arrive as plain integers and become Qt values here; BrowGridMouseDown
        // converts in the opposite direction.
        zurueck([&] {
            owner.Browinternselect->MarkiereAktuelleZeile(row, col, qtKnopf(button),
                                                          qtShift(shift));
        });
    };
    p.BrowGridMouseUp = [this, zurueck](int button, int shift, int x, int y) {
        zurueck([&] { owner.BrowGridMouseUp(qtKnopf(button), qtShift(shift), x, y); });
    };
    p.ErstelleImg = [this](int x, int y) {
        // The hook brings only a position, so the modifier keys are read from the application at
        // the moment of the call.
        if (owner.Browinternselect)
            owner.Browinternselect->ErstelleImg(x, y, QGuiApplication::keyboardModifiers());
    };
    p.ImgSetBounds = [this](int x, int y) {
        if (owner.Browinternselect)
            owner.Browinternselect->ImgSetBounds(x, y, gummibandZellen);
    };
    p.MarkiereUnterMaus = [this] {
        if (owner.Browinternselect)
            owner.Browinternselect->MarkiereUnterMaus(gummibandZellen);
    };
    p.HatGummiband = [this] { return owner.Browinternselect && owner.Browinternselect->hatImg(); };
    p.internselect_ZeichneImg = [this](QPainter &c, const QRect &r) {
        owner.internselect_ZeichneImg(c, r);
    };
    // Created last, so the control finds all hooks set from the start.
    ctrl = std::make_unique<TqvBrowDBGridCtrl>(panel);
}

// The key filter goes first, so that no key press reaches the panel while the control is being
// taken down.
TqvBrowDBGridEngine::~TqvBrowDBGridEngine()
{
    tastenFilter.reset();
    ctrl.reset();
}

// The width of one "X" in the panel's font, scaled by the form. Without a form the measured pixels
// are returned as they are: 8 stays 8.
int TqvBrowDBGridEngine::zeichenBreite() const
{
    const int px = QFontMetrics(owner.font()).horizontalAdvance(QLatin1Char('X'));
    TqvForm *f = owner.GetSkalForm();
    return f ? f->Wert2ScreenX(px, false, eFontFaktorWidth) : px;
}

namespace {
// The state the grid panel and the browse panel hand each other both ways.
template <class Von, class Nach> void geteilterZustand(const Von &von, Nach &nach)
{
    // One list serves both directions. A field that only the panel may set belongs in vomPanel
    // instead, or zumPanel would write the grid's older copy over it.
    nach.FDHeader = von.FDHeader;
    nach.FDFelder = von.FDFelder;
    nach.keineAktualisierung_bei_wechslesortierung = von.keineAktualisierung_bei_wechslesortierung;
    nach.sperrecalcfields = von.sperrecalcfields;
    nach.sperreafterscroll = von.sperreafterscroll;
    nach.brCol2Key = von.brCol2Key;
    nach.brFormat = von.brFormat;
    nach.lwHeader = von.lwHeader;
    nach.lwFooter = von.lwFooter;
    nach.sortlistitemindexmanuell = von.sortlistitemindexmanuell;
    nach.brLastComm = von.brLastComm;
    nach.Suchfelddontchange = von.Suchfelddontchange;
}
} // namespace

void TqvBrowDBGridEngine::vomPanel()
{
    // Without a data field or driver the grid gets a null Treiber.
    TdbTreiber *tr = owner.dbFeld ? owner.dbFeld->getDB() : nullptr;
    panel.Treiber = tr ? tr->SqLiteTreiber : nullptr;
    // Only borrowed: the panel keeps ownership, and each sync fetches the pointer again in case
    // the object was replaced.
    panel.PBrowser = owner.PBrowser.get();
    panel.GridUntergrund = owner.GridUntergrund;
    panel.VertScrollBar = owner.VertScrollBar;
    panel.brRowMenue = owner.brRowMenue;
    panel.Datenzugriff_gesperrt = owner.Datenzugriff_gesperrt;
    panel.FDFilter = owner.FDFilter;
    panel.FDFilterParameter = owner.FDFilterParameter;
    panel.FilterNoCase = owner.FilterNoCase;
    geteilterZustand(owner, panel);
    panel.StartOhneAktualisierung = owner.StartOhneAktualisierung;
    panel.brzBreite = zeichenBreite();
    // The grid learns only whether the long layout is on, not which of the other layouts is.
    panel.LayoutLang = owner.brLayout == ebrLayoutLang;
    panel.FScale = owner.FScale;
    panel.BrowID = owner.BrowID;
    panel.OhneDrag = owner.OhneDrag;
    panel.vx5layout = owner.vx5layout;
    panel.HintLastRow = owner.HintLastRowCol.Row;
    panel.HintLastCol = owner.HintLastRowCol.Col;
    panel.internselect = owner.internselect;
    // The panel's events as hooks that call them when they run; a hook is set while the
    // event is, and is not replaced while it may be running.
    if (bool(owner.OnBrowColWidthsEx) != bool(panel.OnBrowColWidthsEx))
        panel.OnBrowColWidthsEx =
            owner.OnBrowColWidthsEx
                ? std::function<int(int, const QString &)>([this](int col, const QString &kopf) {
                      // The event may have been cleared since the last sync, when the hook was
                      // set; the width is then reported as 0.
                      return owner.OnBrowColWidthsEx ? owner.OnBrowColWidthsEx(col, kopf) : 0;
                  })
                : nullptr;
    // Comparing only whether both are set is enough: the hook looks up the panel's event when it
    // runs, so swapping one handler for another needs no new hook.
    if (bool(owner.OnBrowColWidths) != bool(panel.OnBrowColWidths))
        panel.OnBrowColWidths = owner.OnBrowColWidths ? std::function<int(int)>([this](int col) {
            return owner.OnBrowColWidths ? owner.OnBrowColWidths(col) : 0;
        })
                                                      : nullptr;
    // Builds the hook for an event without arguments, with the same write back, call and reload as
    // zurueck. For an unset event it returns an empty function, which clears the hook.
    auto ereignis = [this](TBrowSimpleProc TqvBrow::*e) -> std::function<void()> {
        if (!(owner.*e))
            return nullptr;
        return [this, e] {
            zumPanel();
            if (owner.*e)
                (owner.*e)();
            vomPanel();
        };
    };
    if (bool(owner.OnBrowEnter) != bool(panel.OnBrowEnter))
        panel.OnBrowEnter = ereignis(&TqvBrow::OnBrowEnter);
    if (bool(owner.OnBrowSuchfeldEnter) != bool(panel.OnBrowSuchfeldEnter))
        panel.OnBrowSuchfeldEnter = ereignis(&TqvBrow::OnBrowSuchfeldEnter);
}

// Only the shared fields and the hint cell go back. Changes the grid makes to any other copied
// field are lost at the next vomPanel.
void TqvBrowDBGridEngine::zumPanel()
{
    geteilterZustand(panel, owner);
    // The panel's fields are unsigned 16 bit, where -1 would turn into 65535, so negative cells
    // are stored as 0.
    owner.HintLastRowCol.Row = uint16_t(qMax(0, panel.HintLastRow));
    owner.HintLastRowCol.Col = uint16_t(qMax(0, panel.HintLastCol));
}

void TqvBrowDBGridEngine::sortiereNach(int k)
{
    owner.SortiereNachWahl(k);
}

// Packs the modifiers into the bit word the grid control expects; Alt and Meta held together add 2
// and 8 to give 10.
uint16_t TqvBrowDBGridEngine::ShiftWort(Qt::KeyboardModifiers m)
{
    uint16_t bs = 0;
    if (m & Qt::ShiftModifier)
        bs |= BSShift;
    if (m & Qt::AltModifier)
        bs |= 2;
    if (m & Qt::ControlModifier)
        bs |= BSCtrl;
    if (m & Qt::MetaModifier)
        bs |= 8;
    return bs;
}

void TqvBrowDBGridEngine::InitBrow()
{
    Abgleich a(*this);
    ctrl->InitBrow();
    TqvMouseDBGrid *g = ctrl->Grid();
    // Set even when there is no grid: verbindeBedienung, SetGridFont and RefreshBrow test it and
    // then leave the widget alone.
    DBControl = g;
    if (!g)
        return;
    g->hide();
    g->setTabKeyNavigation(false);
    // The filter has no Qt parent because the unique_ptr owns it; a parent would delete it a
    // second time.
    tastenFilter = std::make_unique<TastenFilter>(owner, nullptr);
    g->installEventFilter(tastenFilter.get());
}

// An empty p removes the hook. Otherwise a copy of p is kept, and the lock sperreafterscroll is
// checked at each scroll, not when the hook is set.
void TqvBrowDBGridEngine::SetAfterScroll(const TBrowSimpleProc &p)
{
    panel.AfterScroll = p ? std::function<void()>([this, p] {
        if (owner.sperreafterscroll)
            return;
        zumPanel();
        p();
        vomPanel();
    })
                          : std::function<void()>();
}

void TqvBrowDBGridEngine::ScaleBrow(double ascale)
{
    Abgleich a(*this);
    // Has to follow the Abgleich, which has just loaded the panel's own FScale. This value is not
    // written back, so it lasts only until the next sync unless the panel's FScale holds it too.
    panel.FScale = ascale;
    ctrl->GridResetColwidths();
}

void TqvBrowDBGridEngine::GridsetOnDrawColumnCell(const TBrowDrawColumnCellProc &p)
{
    panel.OnDrawColumnCell = p;
    // Repaints at once so the new drawing callback shows; before there is a grid only the callback
    // is stored.
    if (TqvMouseDBGrid *g = ctrl->Grid())
        g->viewport()->update();
}

void TqvBrowDBGridEngine::Reinit()
{
    owner.AnpassungPanels();
}

void TqvBrowDBGridEngine::FirstPage()
{
    // The paging and line methods below work alike: the control moves on freshly loaded state, and
    // the result goes back to the panel at the end of the scope.
    Abgleich a(*this);
    ctrl->FirstPage();
}

void TqvBrowDBGridEngine::LastPage()
{
    Abgleich a(*this);
    ctrl->LastPage();
}

void TqvBrowDBGridEngine::PageDown()
{
    Abgleich a(*this);
    ctrl->PageDown();
}

void TqvBrowDBGridEngine::PageUp()
{
    Abgleich a(*this);
    ctrl->PageUp();
}

void TqvBrowDBGridEngine::Linedown()
{
    Abgleich a(*this);
    ctrl->LineDown();
}

void TqvBrowDBGridEngine::LineUp()
{
    Abgleich a(*this);
    ctrl->LineUp();
}

bool TqvBrowDBGridEngine::iProcessPostCommand(Qt::KeyboardModifiers BS, uint16_t BK, bool Status)
{
    Abgleich a(*this);
    return ctrl->iProcessPostCommand(ShiftWort(BS), BK, Status);
}

void TqvBrowDBGridEngine::RefreshBrow(bool datenLesen)
{
    if (datenLesen) {
        // The inner block ends the Abgleich before the repaint, so the panel already holds the new
        // state when update is called. Without datenLesen nothing is read and the control is only
        // redrawn.
        Abgleich a(*this);
        ctrl->refresh_Position();
    }
    if (DBControl)
        DBControl->update();
}

void TqvBrowDBGridEngine::GridMouseToCell(int x, int y, int &acol, int &arow)
{
    ctrl->MouseToCell(x, y, acol, arow);
}

bool TqvBrowDBGridEngine::isCurRowColState(TGridDrawState state) const
{
    // A static function that judges by the draw state alone, so no sync is needed.
    return TqvBrowDBGridCtrl::isCurRowCol_(state);
}

bool TqvBrowDBGridEngine::IsMouseOverRowColState(TGridDrawState state) const
{
    return TqvBrowDBGridCtrl::IsMouseOverRowCol_(state);
}

void TqvBrowDBGridEngine::SetRefMode(enumBrowRefMode mode)
{
    // Only stored in the control; nothing is read or moved by this call.
    ctrl->naechsterRefMode = mode;
}

void TqvBrowDBGridEngine::SetHeaderFooterPrim(const QByteArray &AHeader, const QByteArray &AFooter,
                                              int Start, const TCol2key &col2key,
                                              const TbrFormat &brFormat, const QString &sFelder,
                                              bool updateerzwingen, bool aktualisierebrowser)
{
    Abgleich a(*this);
    ctrl->SetHeaderFooterPrim(AHeader, AFooter, Start, col2key, brFormat, sFelder, updateerzwingen,
                              aktualisierebrowser);
}

void TqvBrowDBGridEngine::OnScroll(Qt::Orientation o, TScrollCode ScrollCode, int &ScrollPos)
{
    Abgleich a(*this);
    // The control identifies the bar by pointer, so the orientation is translated into one of the
    // panel's two scroll bars.
    ctrl->OnScroll(o == Qt::Vertical ? owner.VertScrollBar : owner.HorizScrollBar, ScrollCode,
                   ScrollPos);
}

void TqvBrowDBGridEngine::SetAndUpdateBrowserEx(const TBrowKeyStr &NewKeyStr, int32_t NewRef,
                                                enumBrowRefMode RefMode, bool updateerzwingen)
{
    Abgleich a(*this);
    ctrl->SetAndUpdateBrowserEx(NewKeyStr, NewRef, RefMode, updateerzwingen);
}

int TqvBrowDBGridEngine::GetCurrentRec()
{
    // No Abgleich here or in GetCurrentDatRef: the control answers from the state it already has,
    // and nothing is written back to the panel.
    return ctrl->GetCurrentRec();
}

int32_t TqvBrowDBGridEngine::GetCurrentDatRef()
{
    return ctrl->GetCurrentDatRef();
}

void TqvBrowDBGridEngine::BrowGridMouseMove(Qt::KeyboardModifiers Shift, int X, int Y)
{
    Abgleich a(*this);
    // A move event has no button of its own, so the buttons held down are asked from the
    // application and packed into the shift word with the modifiers.
    ctrl->BrowGridMouseMove(mausShift(Shift, QGuiApplication::mouseButtons()), X, Y);
}

void TqvBrowDBGridEngine::BrowGridMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                                            int X, int Y)
{
    Abgleich a(*this);
    ctrl->BrowGridMouseDown(mausKnopf(Button), mausShift(Shift, Button), X, Y);
}

void TqvBrowDBGridEngine::InitDataSource(bool reinitfields)
{
    Abgleich a(*this);
    ctrl->InitDataSource(reinitfields);
}

void TqvBrowDBGridEngine::SetDefaultDrawing(bool b)
{
    ctrl->DefaultDrawing = b;
}

void TqvBrowDBGridEngine::SetGridFont(const QFont &f)
{
    // Before InitBrow has set DBControl the font is dropped, not remembered.
    if (DBControl)
        DBControl->setFont(f);
}

QString TqvBrowDBGridEngine::GetFeldWert(const QString &Feldname)
{
    Abgleich a(*this);
    return ctrl->GetFeldWert(Feldname);
}

void TqvBrowDBGridEngine::refresh_Position2()
{
    Abgleich a(*this);
    ctrl->refresh_Position2();
}

// Has the form that baueEngines calls through DBGridFabrik. The engine keeps a reference to b,
// which must outlive it, and has no grid widget until InitBrow has run.
std::unique_ptr<BrowEngine> NeueDBGridEngine(TqvBrow &b)
{
    return std::make_unique<TqvBrowDBGridEngine>(b);
}
