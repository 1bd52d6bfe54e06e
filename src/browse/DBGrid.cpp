/*
 * Shows the rows of a data window in a table view and keeps query, current row, column widths and
 * scroll bar in step. InitBrow builds the view and InitDataSource the window; the header methods
 * then set the columns and call SetDataQuery, whose Prim part reopens, refreshes or moves the
 * window. The window reports changes through OnDataChange, which resets the model and places the
 * thumb. Rows move by moving the window, not by scrolling the view. altsqltext and altFDHeader
 * decide on reopening, while modellSperre_ and breitenSetzen_ hold back resets and width signals
 * during larger changes.
 */
#include "browse/DBGrid.h"

#include "base/BaseHooks.h"
#include "base/ProtSS.h"
#include "base/oMessages.h"
#include "base/oStrings.h"
#include "base/ssMeldung.h"
#include "browse/BrowseIntern.h"
#include "browse/KBrowser.h"
#include "data/dbBase_SqLite.h"
#include "platform/codepage.h"
#include "ui/Grafik.h"
#include "ui/LayoutBasis.h"
#include "ui/qvKleinControls.h"

#include <QFontMetrics>
#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QHash>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QScrollBar>
#include <cmath>
#include <cxxabi.h>
#include <limits>
#include <typeinfo>
#include <utility>

using qdsql::DbError;
using namespace qdbrowseintern;

namespace {

const QString kRegKey = QStringLiteral("Software\\Brisko\\Qardisto\\6");
// Name of an extra calculated field that FDQueryBeforeOpen adds behind the fields of the headings.
const QString kUnsichtbar = QStringLiteral("calcfieldunsichtbar");

// Exact halves go to the even number in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int nearest(double x)
{
    return int(std::nearbyint(x));
}

QString klassenName(const std::exception &e)
{
    int status = 0;
    // The demangled name is allocated with malloc and must be released with free, which also
    // accepts the null pointer of a failed call. The raw type name then serves instead.
    char *n = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
    QString r = QString::fromLatin1(status == 0 && n ? n : typeid(e).name());
    std::free(n);
    // Keeps the part behind the last "::", so "qdsql::DbError" gives "DbError".
    return r.section(QStringLiteral("::"), -1);
}

// A database error brings its own text; what() of other exceptions is read as UTF-8.
QString fehlerText(const std::exception &e)
{
    if (auto *d = dynamic_cast<const DbError *>(&e))
        return d->text();
    return QString::fromUtf8(e.what());
}

// Component name of a calculated field: letters and digits kept, "@" as "a", every other
// character "_", and "_" in front of a leading digit.
QString komponentenName(const QString &name)
{
    // Just the plain ASCII letters and digits pass, so "Größe" gives "Gr__e" and "1@Preis" gives
    // "_1aPreis".
    QString r;
    for (const QChar c : name) {
        const ushort u = c.unicode();
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9'))
            r += c;
        else if (c == QLatin1Char('@'))
            r += QLatin1Char('a');
        else
            r += QLatin1Char('_');
    }
    if (!r.isEmpty() && r[0].isDigit())
        r.prepend(QLatin1Char('_'));
    return r;
}

} // namespace

// The one way out for the grid's error messages, replaceable as a whole. By default a Hinweis
// keeps caption and heading, while a Box passes on just its text.
qdbase::Seam<DBGridMeldungSig> &dbGridMeldung()
{
    static qdbase::Seam<DBGridMeldungSig> s([](DBGridMeldungArt art, const QString &caption,
                                               const QString &ueberschrift, const QString &text) {
        if (art == DBGridMeldungArt::Hinweis)
            oMessages().qvHinweis(caption, ueberschrift, text, false);
        else
            qdbase::zeigeMeldung(qdbase::MeldungArt::Einfach, text);
    });
    return s;
}

// The grid's rows: the shown rows of the data window.
class TDBGridModell : public QAbstractTableModel
{
public:
    explicit TDBGridModell(TqvBrowDBGridCtrl &e) : e_(e) {}

    int rowCount(const QModelIndex &p = {}) const override
    {
        // Counts the rows the window holds for the screen, not those of the table, so the view has
        // nothing of its own to scroll through. A valid parent has no rows, since cells have no
        // children.
        return p.isValid() || !e_.fenster ? 0 : e_.fenster->ShownRows();
    }
    int columnCount(const QModelIndex &p = {}) const override
    {
        return p.isValid() ? 0 : int(e_.spalten.size());
    }
    QVariant data(const QModelIndex &i, int role) const override
    {
        // The column is checked against spalten because the list can shrink while a reset is held
        // back, and the view may still ask for a column it knew before.
        if (role != Qt::DisplayRole || !i.isValid() || !e_.fenster ||
            i.column() >= e_.spalten.size())
            return {};
        const QString &f = e_.spalten[i.column()].FieldName;
        if (f.isEmpty())
            return QString();
        // Qt calls this while painting and does not let exceptions pass through its event code, so
        // a value that cannot be read shows as an empty cell.
        try {
            return e_.fenster->WertAnzeige(i.row(), f);
        } catch (const std::exception &) {
            return QString();
        }
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        if (o == Qt::Horizontal)
            return s < e_.spalten.size() ? e_.spalten[s].Title : QString();
        // The row header carries an arrow beside the current record and nothing beside the others.
        return e_.fenster && s == e_.fenster->ActiveRecord() ? QStringLiteral("\u25B6") : QString();
    }
    // A complete reset. The view loses its current row by it, so modellNeu sets the widths and the
    // selection again afterwards.
    void neu()
    {
        beginResetModel();
        endResetModel();
    }

private:
    TqvBrowDBGridCtrl &e_;
};

namespace {

// Runs its work when its posted event arrives.
class DBThumbNachtrag : public QObject
{
public:
    // Used by planeThumb to put work behind the painting. If the object is destroyed before its
    // event arrives, Qt drops the event and the work does not run.
    explicit DBThumbNachtrag(std::function<void()> arbeit) : arbeit_(std::move(arbeit)) {}
    bool event(QEvent *e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        // The function is moved out of the member before it is called. It therefore runs at most
        // once, and it stays valid while it gives up the object that held it.
        if (arbeit_)
            std::exchange(arbeit_, nullptr)();
        return true;
    }

private:
    std::function<void()> arbeit_;
};

// Passes the grid's mouse presses and moves, in grid coordinates, to the engine, and keeps
// the window's row count in step with the grid's height.
class DBMausFilter : public QObject
{
public:
    DBMausFilter(TqvBrowDBGridCtrl &e, TqvMouseDBGrid *g) : e_(e), g_(g) {}

protected:
    bool eventFilter(QObject *o, QEvent *ev) override
    {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || !g_)
            return false;
        if (ev->type() == QEvent::Resize && w == g_->viewport()) {
            // Only a change in the number of rows that fit asks the window for other rows.
            TDatenFenster *f = e_.GetDataSet();
            // BufferCount is the number of rows the window holds; asking again for the same number
            // would read rows for nothing.
            if (f && f->BufferCount() != sichtbareZeilen())
                f->SetBufferCount(sichtbareZeilen());
            // The width may have changed even if the number of rows has not, so the filling column
            // is adjusted at each resize of the viewport.
            e_.fuelleLetzteSpalte();
            return false;
        }
        if (ev->type() != QEvent::MouseButtonPress && ev->type() != QEvent::MouseMove &&
            ev->type() != QEvent::MouseButtonDblClick && ev->type() != QEvent::MouseButtonRelease)
            return false;
        auto *m = static_cast<QMouseEvent *>(ev);
        // Events come from two viewports, that of the rows and that of the titles. Both are mapped
        // to the grid, the coordinates that MouseToCell works with.
        const QPoint p = w->mapTo(g_, m->position().toPoint());
        int shift = mausShift(m->modifiers(), m->buttons());
        // A release is reported for the rows but not for the titles, and the view still receives
        // it.
        if (ev->type() == QEvent::MouseButtonRelease) {
            if (w == g_->viewport())
                e_.BrowGridMouseUp(mausKnopf(m->button()), shift, p.x(), p.y());
            return false;
        }
        if (ev->type() == QEvent::MouseMove) {
            e_.BrowGridMouseMove(shift, p.x(), p.y());
            return false;
        }
        // The engine has no separate call for a double click: it is a press with ssDouble added to
        // the shift state.
        if (ev->type() == QEvent::MouseButtonDblClick)
            shift |= ssDouble;
        e_.BrowGridMouseDown(mausKnopf(m->button()), shift, p.x(), p.y());
        // Column borders of the titles stay draggable; data rows are the engine's.
        return w == g_->viewport();
    }

private:
    // Counts whole rows only: a viewport 205 high with rows of 20 gives 10. At least one row is
    // asked for, even while the grid has no height yet. InitDataSource uses the same formula.
    int sichtbareZeilen() const
    {
        const int h = g_->DefaultRowHeight();
        return h > 0 ? std::max(1, g_->viewport()->height() / h) : 1;
    }
    TqvBrowDBGridCtrl &e_;
    TqvMouseDBGrid *g_;
};

// The grid's cells, drawn by the engine.
class DBZellenZeichner : public QStyledItemDelegate
{
public:
    DBZellenZeichner(TqvBrowDBGridCtrl &e, QObject *parent) : QStyledItemDelegate(parent), e_(e) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // A drawing handler of the panel replaces the engine's drawing completely. The base class
        // paints nothing in either case, so whoever draws must also fill the background.
        const TDBGridPanel &p = e_.Panel();
        if (p.OnDrawColumnCell)
            p.OnDrawColumnCell(*painter, option.rect, index.column(), index.row(),
                               e_.ZellZustand(index.row()));
        else
            e_.BrowGridOnDrawColumnCell(*painter, option.rect, index.column(), index.row(),
                                        e_.ZellZustand(index.row()));
    }

private:
    TqvBrowDBGridCtrl &e_;
};

} // namespace

TqvBrowDBGridCtrl::TqvBrowDBGridCtrl(TDBGridPanel &o) : owner(o) {}

TqvBrowDBGridCtrl::~TqvBrowDBGridCtrl()
{
    // The callback holds this engine, so it is removed before the parts it would touch are taken
    // down.
    if (fenster)
        fenster->OnDataChange = nullptr;
    // Makes modellNeu return at once should anything still ask for a reset during the destruction.
    statechangenichtbeachten = true;
    // The grid goes before its model and filter, so it needs no empty model first.
    delete DBControl.data();
}

// Builds the view, its model and its mouse filter. The engine owns model and filter, while the
// view belongs to GridUntergrund as its parent. InitDataSource reads the row height from this
// view, so this should run first.
void TqvBrowDBGridCtrl::InitBrow()
{
    auto *g = new TqvMouseDBGrid(owner.GridUntergrund);
    DBControl = g;
    g->setObjectName(QStringLiteral("BrowDBGrid"));
    g->setFrameShape(QFrame::Box);
    // Whole rows are selected, one at a time; modellNeu places the selection on the window's
    // current record.
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Sideways the grid moves by pixels and stops where its last column ends: an empty list
    // cannot be pushed past its captions.
    g->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    g->setShowGrid(true);
    // The view must not scroll by itself while the mouse is dragged, since its rows are meant to
    // stay those of the window.
    g->setAutoScroll(false);
    g->horizontalHeader()->setSectionsClickable(false);
    g->horizontalHeader()->setHighlightSections(false);
    g->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Rows keep one height, which the count of visible rows relies on.
    g->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    g->verticalHeader()->setFixedWidth(14);
    g->setAutoFillBackground(true);
    QPalette pal = g->palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Button, QColor(0xF0, 0xF0, 0xF0));
    g->setPalette(pal);
    // Moves must arrive without a pressed button too, because the row under the mouse is
    // highlighted.
    g->setMouseTracking(true);
    g->viewport()->setMouseTracking(true);
    modell = std::make_unique<TDBGridModell>(*this);
    // setModel does not take ownership; the unique pointer keeps the model alive until the view is
    // gone.
    g->setModel(modell.get());
    mausFilter = std::make_unique<DBMausFilter>(*this, g);
    // The filter sits on both viewports, as mouse events go to those and not to the grid itself.
    g->viewport()->installEventFilter(mausFilter.get());
    g->horizontalHeader()->viewport()->installEventFilter(mausFilter.get());
    // A view does not own its delegate either, so the delegate gets the grid as parent.
    g->setItemDelegate(new DBZellenZeichner(*this, g));
    // A column the user sizes keeps its width when the grid shows other rows; the filling
    // column takes up the rest, also while the user drags.
    QObject::connect(g->horizontalHeader(), &QHeaderView::sectionResized, g,
                     [this](int i, int, int neu) {
                         // A counter above zero means the program is setting widths. Without this
                         // test such a change would count as a width chosen by the user and would
                         // no longer follow the values.
                         if (breitenSetzen_ != 0 || i < 0 || i >= spalten.size())
                             return;
                         spalten[i].Width = neu;
                         spalten[i].Standard = false; // the user's width, kept
                         // The filling column dragged inside the grid shows no change:
                         // its own width stays, only a width beyond the grid is taken.
                         if (letzteFuellt_ && i == fuellSpalte())
                             letzteGrundbreite_ = neu >= fuellRest()
                                                      ? neu
                                                      : std::min(letzteGrundbreite_, fuellRest());
                         // Gives the filling column what is left after the drag. The width is set
                         // with breitenSetzen_ raised, so this handler does not start again.
                         fuelleLetzteSpalte();
                     });
    // Title and indicator cells in a gradient from the layout's window colour.
    const uint32_t hg = qdui::layoutWerte().HGColorEingFenster_gc;
    // The same style serves the titles and the row header, so both show one gradient. The first
    // two places take the gradient colours, the third the line colour.
    const QString stil =
        QStringLiteral("QHeaderView::section { background: qlineargradient(x1:0, y1:0, x2:0, "
                       "y2:1, stop:0 %1, stop:1 %2); border: 0px; border-right: 1px solid %3; "
                       "border-bottom: 1px solid %3; padding-left: 3px; }")
            .arg(ToGrafik::ZuQColor(ToGrafik::GetColorProzent_gc(hg, 100)).name(),
                 ToGrafik::ZuQColor(ToGrafik::GetColorProzent_gc(hg, 60)).name(),
                 QColor(0xA0, 0xA0, 0xA0).name());
    g->horizontalHeader()->setStyleSheet(stil);
    g->verticalHeader()->setStyleSheet(stil);
}

// ---------------------------------------------------------------- data window set-up

void TqvBrowDBGridCtrl::InitDataSource(bool reinit)
{
    // Forgetting the last query and header makes the next SetDataQueryPrim treat its query as new
    // and open the fresh window.
    altsqltext.clear();
    owner.FDFelder.clear();
    owner.FDHeader.clear();
    altFDHeader.clear();
    FDAnzCalcFields = 0;
    FDCalcFields.clear();
    naechsterRefMode = eBrowRefExakt;
    warbeforeopen = false;
    owner.keineAktualisierung_bei_wechslesortierung = false;
    // The old window loses its callback before it is closed, so that closing does not reset the
    // model from a window about to be replaced.
    if (fenster) {
        fenster->OnDataChange = nullptr;
        fenster->Close();
    }
    fenster = std::make_unique<TDatenFenster>();
    if (reinit)
        ReinitFields();
    TDatenFenster &t = *fenster;
    // Without a driver the window has neither connection nor table; SetDataQuery then returns
    // before opening anything.
    if (owner.Treiber) {
        t.Connection = owner.Treiber->getConnection();
        t.Treiber = owner.Treiber;
        t.TableName = owner.Treiber->getTabelleName();
    }
    // The window belongs to this engine, which is why the callbacks may hold a plain pointer to
    // it.
    t.OnDataChange = [this] { datenGeaendert(); };
    // The panel hears of a new row only while sperreafterscroll is down. It is raised while a
    // query or refresh moves through rows that the user did not choose.
    t.AfterScroll = [this](TDatenFenster &) {
        if (owner.AfterScroll && !owner.sperreafterscroll)
            owner.AfterScroll();
    };
    t.BeforeOpen = [this](TDatenFenster &ds) { FDQueryBeforeOpen(ds); };
    t.OnCalcFields = [this](TDatenFenster &ds) { BrowGridFDQueryCalcFields(ds); };
    t.AutoCalcFields = false;
    t.SilentMode = true;
    t.LiveWindowParanoic = true;
    t.LiveWindowFastFirst = false;
    t.RowsetSize = 50;
    t.SortLocale = 0;
    t.StrsTrim = false;
    // Three cases: clusterbrow sorts without options, adifbrow ignores symbols, and other lists
    // ignore symbols and case. clusterbrow wins if both are set.
    t.SortOptions = clusterbrow ? 0 : adifbrow ? soNoSymbols : (soNoCase | soNoSymbols);
    t.Cursor = TFensterCursor::ckAutomatic;
    const QString name = oStrings().AnsiUpperCase(t.TableName);
    struct Schalter
    {
        bool passt;
        const char *wert;
    };
    // Table names are compared in upper case, some by their beginning and some as a whole. Each
    // entry names the registry value that switches its tables to the static cursor.
    const Schalter schalter[] = {
        {name.startsWith(QLatin1String("VXLB")), "ldwLog"},
        {name.startsWith(QLatin1String("LB60")), "ldwLog"},
        {name == QLatin1String("VEMLB"), "ldwLog"},
        {name == QLatin1String("PRINTED"), "ldwGedruckt"},
        {name == QLatin1String("VEMPQSLM"), "ldwQSLM"},
        {name == QLatin1String("VEMPQSLM"), "ldwQSLM"},
        {name.startsWith(QLatin1String("QD00")), "ldwEigLogs"},
    };
    for (const Schalter &s : schalter) {
        if (!s.passt)
            continue;
        QString v;
        // Only the text "1" switches. A missing or empty value makes the read return false, and
        // the automatic cursor stays.
        if (oStrings().LeseRegistryString(kRegKey, QString::fromLatin1(s.wert), v) &&
            v == QLatin1String("1"))
            t.Cursor = TFensterCursor::ckStatic;
    }
    if (DBControl) {
        // The window is told how many rows fit before it is opened; later changes come through the
        // resize event. A viewport without height counts as one row.
        const int h = DBControl->DefaultRowHeight();
        t.SetBufferCount(h > 0 ? std::max(1, DBControl->viewport()->height() / h) : 1);
    }
    modellNeu();
}

void TqvBrowDBGridCtrl::ReinitFields()
{
    if (!fenster)
        return;
    fenster->FieldDefsClear();
    fenster->FieldsClear();
}

// ---------------------------------------------------------------- queries

TqvMouseDBGrid *TqvBrowDBGridCtrl::Grid() const
{
    return DBControl;
}

QString TqvBrowDBGridCtrl::tabelle() const
{
    return owner.Treiber ? owner.Treiber->getTabelleName() : QString();
}

// Key numbers start at 1, and 1 is also the answer without a callback.
int TqvBrowDBGridCtrl::keyNr() const
{
    return owner.GetCurrentKeyNr ? owner.GetCurrentKeyNr() : 1;
}

void TqvBrowDBGridCtrl::trace(const QString &schritt, const QString &detail) const
{
    qdbase::SQLMonitor(QStringLiteral("  -  ***************** ") + schritt +
                       QStringLiteral("  -  ") + detail);
}

void TqvBrowDBGridCtrl::protokoll(const QString &text) const
{
    Protokoll(text);
}

void TqvBrowDBGridCtrl::fehlerBox(const std::exception &e, bool mitKlasse) const
{
    // The class name helps with foreign exceptions, which may have a bare text; a database error
    // is shown with its text alone.
    QString t = fehlerText(e);
    if (mitKlasse && !dynamic_cast<const DbError *>(&e))
        t = klassenName(e) + QLatin1Char(' ') + t;
    dbGridMeldung()(DBGridMeldungArt::Box, QString(), QString(), t);
}

void TqvBrowDBGridCtrl::fehlerHinweis(const QString &caption, const std::exception &e) const
{
    // The caption begins with a short mark of the place that failed: "SDQ1-" gives
    // "SDQ1-Datenbankfehler".
    dbGridMeldung()(DBGridMeldungArt::Hinweis, caption + QStringLiteral("Datenbankfehler"),
                    QStringLiteral("Feldzugriff fehlgeschlagen"),
                    tabelle() + QLatin1Char(' ') + fehlerText(e));
}

QString TqvBrowDBGridCtrl::schluesselText(int keynr)
{
    // The key text as the driver builds it from a row: column values joined by "||", an
    // empty integer as "0".
    if (!owner.Treiber || !fenster || !fenster->Active() || fenster->IsEmpty())
        return QString();
    const QStringList &keys = owner.Treiber->getSortKeys();
    // Key numbers count from 1 and the list from 0; a number outside the list has no key text.
    if (keynr < 1 || keynr > keys.size())
        return QString();
    QString liste = keys[keynr - 1];
    // The automatic key is replaced by the row id column, the name under which the window can read
    // it.
    if (liste == owner.Treiber->getAutoKey())
        liste = kRowID;
    TSqliteFelder &F = owner.Treiber->getFelder();
    QString r;
    for (const QString &c : liste.split(QLatin1Char(','))) {
        const int fi = F.indexOf(c);
        // A column with index 0 adds neither a value nor a separator.
        if (fi == 0)
            continue;
        QString v = fenster->Wert(c);
        // For the columns "AB" and an empty integer the result is "AB||0". Without the zero it
        // would not equal the text that the driver builds for the same row.
        if (v.isEmpty() && F.get(fi)->Feldtyp == QLatin1String("INTEGER"))
            v = QStringLiteral("0");
        r += v + QStringLiteral("||");
    }
    // Just the separator behind the last value goes. If that value is an empty text, the separator
    // before it stays: "AB" and "" give "AB||".
    if (r.endsWith(QLatin1String("||")))
        r.chop(2);
    return r;
}

// Builds order and filter from the current key, its bounds and the panel's filter, remembers them
// and runs the query. Does nothing while access is locked or window or driver is missing.
void TqvBrowDBGridCtrl::SetDataQuery(bool updateerzwingen, const QString &NewKeyStr, int NewRef,
                                     enumBrowRefMode RefMode)
{
    if (owner.Datenzugriff_gesperrt || !fenster || !owner.Treiber)
        return;
    // A mode set in advance replaces the caller's once and is then reset, so the next query uses
    // its own again.
    if (naechsterRefMode != eBrowRefExakt) {
        RefMode = naechsterRefMode;
        naechsterRefMode = eBrowRefExakt;
    }
    // Keeps the grid still until the new rows are in place. Both ways out, normal and by
    // exception, must call EnableControls again, or the grid would stay frozen.
    fenster->DisableControls();
    try {
        const int k = keyNr();
        const QString order = owner.Treiber->AufbauOrder(k, QString(), false, false);
        const QString low = owner.PBrowser ? owner.PBrowser->LowKey_ : QString();
        const QString high = owner.PBrowser ? owner.PBrowser->HighKey_ : QString();
        const QString bereich = owner.Treiber->AufbauWhere(k, low, high, false);
        QString filter;
        // With both parts present the result is "(range) and (filter)". The brackets matter as
        // soon as either part contains an "or", which binds more weakly than "and".
        if (owner.FDFilter.isEmpty())
            filter = bereich;
        else if (bereich.isEmpty())
            filter = owner.FDFilter;
        else
            filter = QLatin1Char('(') + bereich + QStringLiteral(") and (") + owner.FDFilter +
                     QLatin1Char(')');
        // The arguments are kept because EnableControls_ runs the same query again later.
        lastdataquery_sorder = order;
        lastdataquery_orderstandard = true;
        lastdataquery_swhere = filter;
        lastdataquery_fdheader = owner.FDHeader;
        lastdataquery_RefMode = RefMode;
        lastdataquery_NewKeyStr = NewKeyStr;
        lastdataquery_NewRef = NewRef;
        SetDataQueryPrim(order, true, filter, owner.FDHeader, updateerzwingen, NewKeyStr, NewRef,
                         RefMode);
    } catch (...) {
        fenster->EnableControls();
        throw;
    }
    fenster->EnableControls();
    // The controls can still be disabled by a caller, such as setzeKopfUndDaten, which then makes
    // this font call itself once it has enabled them.
    if (!fenster->ControlsDisabled() && owner.GridSetFontSettingsX)
        owner.GridSetFontSettingsX(QStringLiteral("-"), -1, 0);
}

// Works in four steps: decide whether rows passed on the way need calculated fields, open the
// window if query or header changed, otherwise refresh it on demand, and then go to the wanted
// row. A row id of 1 or more goes before a key text, and without either the mode alone decides.
void TqvBrowDBGridCtrl::SetDataQueryPrim(const QString &sorder, bool orderstandard,
                                         const QString &swhere, const QString &fdheader,
                                         bool updateerzwingen, const QString &NewKeyStr, int NewRef,
                                         enumBrowRefMode RefMode)
{
    Q_UNUSED(orderstandard); // every caller orders by the index
    TDatenFenster &t = *fenster;
    const QString detail = tabelle() + QLatin1Char(':') + sorder + QStringLiteral(" Fi:") + swhere;
    trace(QStringLiteral("SetDataQueryPrim in"), detail);
    aktuellerKeyGelesen_ = false;
    const int k = keyNr();
    // The row id of a closed window has no meaning, so this throws and the callers report it as a
    // notice.
    auto aktRef = [&]() -> int {
        if (!t.Active())
            throw DbError(QStringLiteral("Datenmenge ist nicht geöffnet"));
        return int(t.RowID());
    };

    // Whether the rows passed on the way are shown at all.
    owner.sperrecalcfields = false;
    int cur = 0;
    // The first of three cases. When the window is not yet on the wanted row it will pass other
    // rows, and sperrecalcfields spares calculating fields for them.
    if (NewRef >= 1 && !t.Fields.isEmpty()) {
        try {
            // A window closed for new columns has no current row yet.
            cur = t.Active() ? aktRef() : 0;
        } catch (const std::exception &e) {
            fehlerHinweis(QStringLiteral("SDQ1-"), e);
            cur = 0;
        }
        if (cur != NewRef) {
            owner.sperrecalcfields = true;
            protokoll(QStringLiteral("dataquery 1 ") + QString::number(NewRef) +
                      QStringLiteral("<>") + QString::number(cur));
        }
    } else if (!NewKeyStr.isEmpty() && !t.Fields.isEmpty()) {
        if (RefMode == eBrowRefExakt || RefMode == eBrowRefNaechste) {
            // The key text is read once here and kept. The positioning further down uses it again
            // unless it has not been read.
            aktuellerKey_ = schluesselText(k);
            aktuellerKeyGelesen_ = true;
            if (aktuellerKey_ != NewKeyStr) {
                owner.sperrecalcfields = true;
                protokoll(QStringLiteral("dataquery 2 ") + NewKeyStr + QStringLiteral("<>") +
                          aktuellerKey_);
            }
        } else if (RefMode == eBrowRefErste || RefMode == eBrowRefLetzte) {
            owner.sperrecalcfields = true;
            protokoll(QStringLiteral("dataquery 3 "));
        }
    } else if (!t.Fields.isEmpty()) {
        owner.sperrecalcfields = true;
        protokoll(QStringLiteral("dataquery 4 "));
    }

    // The caller may have raised the flag already, and refresh_Position lowers it on its own. The
    // saved state is therefore put back at the end.
    const bool sperreafterscrollAlt = owner.sperreafterscroll;
    owner.sperreafterscroll = true;
    bool opened = false, ready = false;
    try {
        // The filter's values are part of it: other words read other rows.
        QString sqltext = sorder + swhere;
        // This text is just a fingerprint of the query for the comparison below. Names and values
        // are added so that a changed value counts even when the filter's wording is the same.
        for (const auto &p : owner.FDFilterParameter)
            sqltext += QLatin1Char('\n') + p.first + QLatin1Char('=') + p.second;
        // A new header also forces opening, because the fields of the window are built from the
        // headings.
        if (sqltext != altsqltext || fdheader != altFDHeader) {
            protokoll(QStringLiteral("dataquery 5 "));
            t.Close();
            owner.sperrecalcfields = true;
            opened = true;
            altsqltext = sqltext;
            t.IndexName = sorder;
            // The filter is off while its text, parameters and case option change, and goes on
            // again only if there is a text to filter by.
            t.Filtered = false;
            // Set at every opening: a list without the option compares with case again.
            t.FilterCaseInsensitive = owner.FilterNoCase;
            t.Filter = swhere;
            t.FilterParameter = owner.FDFilterParameter;
            t.Filtered = !swhere.isEmpty();
            trace(QStringLiteral("dataquery open"), detail);
            protokoll(QStringLiteral("dataquery open ") + detail);
            // Remembers the width of the first column so that it can be put back after the
            // opening.
            ersteSpalteVorOeffnen = spalten.isEmpty() ? 0 : spalten[0].Width;
            warbeforeopen = false;
            t.Open();
            ready = true;
            // FDQueryBeforeOpen sets warbeforeopen. If Open did not call it although the header is
            // new, the fields are built now and the window is opened a second time to include
            // them.
            if (!warbeforeopen && fdheader != altFDHeader) {
                FDQueryBeforeOpen(t);
                t.Close();
                t.Open();
            }
            warbeforeopen = false;
            // -1 means not yet counted. The opening does not wait for a count; filterAnzahl
            // fetches it when it is needed.
            FilterCount = t.AnzahlBekannt() ? t.RecordCount() : -1;
            planeThumb();
            if (!spalten.isEmpty())
                setzeSpaltenbreite(0, ersteSpalteVorOeffnen);
        } else {
            trace(QStringLiteral("dataquery open"),
                  tabelle() + QStringLiteral(":-") + QStringLiteral(" Fi:-"));
        }
        altFDHeader = fdheader;

        // A window opened just now has fresh rows, so the forced refresh is for one that stayed
        // open.
        if (updateerzwingen && !opened) {
            // With no target at all the rows shown now are the ones that stay, so their calculated
            // fields are wanted.
            if (NewRef == 0 && NewKeyStr.isEmpty() && RefMode == eBrowRefNone)
                owner.sperrecalcfields = false;
            refresh_Position();
            protokoll(QStringLiteral("dataquery 6 "));
            // Rows refreshed without their calculated fields are not ready, so the row is
            // approached again below even if it is already the right one.
            ready = !owner.sperrecalcfields;
        }
        owner.sperrecalcfields = false;
        bool positioned = false;
        protokoll(QStringLiteral("dataquery 7 "));

        // Runs one move between two log entries and notes that the window was positioned. If the
        // move throws, the note is not made and the catch below reports the error.
        auto schritt = [&](const QString &name, const std::function<void()> &f) {
            trace(QStringLiteral("dataquery ") + name + QStringLiteral(" in"), tabelle());
            protokoll(QStringLiteral("dataquery ") + name + QStringLiteral(" in ") + tabelle());
            f();
            trace(QStringLiteral("dataquery ") + name + QStringLiteral(" out"), tabelle());
            protokoll(QStringLiteral("dataquery ") + name + QStringLiteral(" out ") + tabelle());
            positioned = true;
        };
        const bool hatFelder = !t.Fields.isEmpty();
        if (NewRef >= 1 && hatFelder) {
            try {
                cur = aktRef();
            } catch (const std::exception &e) {
                fehlerHinweis(QStringLiteral("SDQ2-"), e);
            }
            // The move is saved when the window is already on the wanted row with finished fields.
            // Just after opening this does not hold for the mode "first" or for a single row,
            // where the move is made anyway.
            const bool bleibt = cur == NewRef && ready &&
                                !(opened && (RefMode == eBrowRefErste ||
                                             (t.AnzahlBekannt() && t.RecordCount() == 1)));
            if (!bleibt) {
                if (RefMode == eBrowRefErste) {
                    schritt(QStringLiteral("first1"), [&] { t.First(); });
                } else if (RefMode == eBrowRefLetzte) {
                    schritt(QStringLiteral("last1"), [&] { t.Last(); });
                } else if (RefMode == eBrowRefExakt || RefMode == eBrowRefNaechste) {
                    schritt(QStringLiteral("locate1"), [&] { t.Locate(kRowID, NewRef); });
                    int nach = cur;
                    try {
                        nach = aktRef();
                    } catch (const std::exception &e) {
                        fehlerHinweis(QStringLiteral("SDQ2-"), e);
                    }
                    // The row was not found, perhaps because the filter excludes it. Setting the
                    // two flags this way makes the refresh at the end run, even for a window that
                    // was not reopened.
                    if (nach != NewRef) {
                        opened = true;
                        positioned = false;
                    }
                }
            }
        } else if (!NewKeyStr.isEmpty() && hatFelder) {
            if (RefMode == eBrowRefErste) {
                schritt(QStringLiteral("first2"), [&] { t.First(); });
            } else if (RefMode == eBrowRefLetzte) {
                schritt(QStringLiteral("last2"), [&] { t.Last(); });
            } else if (RefMode == eBrowRefExakt || RefMode == eBrowRefNaechste) {
                if (!aktuellerKeyGelesen_)
                    aktuellerKey_ = schluesselText(k);
                // The key text is split into its column values, so "AB||0" searches for "AB" and
                // "0". If the row already has this key, no search is made.
                if (NewKeyStr != aktuellerKey_)
                    schritt(QStringLiteral("findnearest2"),
                            [&] { t.FindNearest(NewKeyStr.split(QStringLiteral("||"))); });
            }
        } else if (hatFelder) {
            // Without row id and key, exact and first go to the first row, last and next to the
            // last. Any other mode leaves the position alone.
            if (RefMode == eBrowRefExakt || RefMode == eBrowRefErste)
                schritt(QStringLiteral("first3"), [&] { t.First(); });
            else if (RefMode == eBrowRefLetzte || RefMode == eBrowRefNaechste)
                schritt(QStringLiteral("last3"), [&] { t.Last(); });
        }
        if (opened && !positioned)
            refresh_Position();
    } catch (const std::exception &e) {
        // Errors end here in a message and are not passed on, so the flags below are restored
        // after a failure as well.
        dbGridMeldung()(DBGridMeldungArt::Box, QString(), QString(),
                        tabelle() + QLatin1Char(' ') + fehlerText(e));
    }
    owner.sperrecalcfields = false;
    owner.sperreafterscroll = sperreafterscrollAlt;
    trace(QStringLiteral("SetDataQueryPrim out"), detail);
}

// Repeats the last query with the arguments SetDataQuery kept. The DisableControls_ flag serves as
// the demand for a refresh and is cleared before the window's controls come back.
void TqvBrowDBGridCtrl::EnableControls_()
{
    if (!DBControl || !fenster)
        return;
    SetDataQueryPrim(lastdataquery_sorder, lastdataquery_orderstandard, lastdataquery_swhere,
                     lastdataquery_fdheader, DisableControls_, lastdataquery_NewKeyStr,
                     lastdataquery_NewRef, lastdataquery_RefMode);
    DisableControls_ = false;
    fenster->EnableControls();
}

// ---------------------------------------------------------------- fields

void TqvBrowDBGridCtrl::FDQueryBeforeOpen(TDatenFenster &ds)
{
    // Stops a nested call while the fields are being built, and leaves them alone while the header
    // is the same as last time.
    if (inqueryopen || owner.FDHeader == altFDHeader)
        return;
    inqueryopen = true;
    trace(QStringLiteral("FDQueryBeforeOpen in"), tabelle());
    try {
        // Noted at the start, so a header whose fields cannot be built is not tried again at each
        // opening.
        altFDHeader = owner.FDHeader;
        ds.FieldDefsUpdate();
        if (ds.Fields.isEmpty())
            ds.CreateFieldsFromDefs();
        FDAnzCalcFields = 0;
        FDCalcFields.clear();
        // The field list pairs captions (without blanks) with table columns; the n-th heading
        // of one caption takes the n-th entry of that caption, so that every column shows its
        // own field (the first entry where there are fewer).
        const QStringList felder = owner.FDFelder.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        QHash<QString, int> gesehen;
        // With the list "Name:A;Name:B", three headings "Name" give A, B and again A. The colon in
        // the search text keeps "Name" from matching "Name2". A heading without an entry is
        // returned unchanged and taken as the field name itself.
        auto abgebildet = [&](const QString &name) {
            // Blanks are removed here because SetHeaderFooterPrim removed them from the list as
            // well.
            const QString such = QString(name).remove(QLatin1Char(' ')) + QLatin1Char(':');
            int n = gesehen[such]++;
            QString erste;
            for (const QString &f : felder) {
                if (!f.startsWith(such))
                    continue;
                const QString spalte = f.mid(such.size());
                if (n-- == 0)
                    return spalte;
                if (erste.isNull())
                    erste = spalte;
            }
            return erste.isNull() ? name : erste;
        };
        // Looks among the table's columns without regard to case, and then among the components
        // created so far.
        auto vorhanden = [&](const QString &name) {
            for (const QString &d : ds.FieldDefs)
                if (d.compare(name, Qt::CaseInsensitive) == 0)
                    return true;
            return ds.ComponentIndex(name) >= 0;
        };
        // An older component of the same name is freed first, since the name is about to be used
        // again. Adding the field to FieldDefs lets vorhanden find it for a later heading.
        auto berechnet = [&](const QString &name, int groesse) {
            const QString komp = komponentenName(name);
            ds.FreeComponent(komp);
            ds.AddCalcField(name, komp, groesse, 1);
            ds.FieldDefs.append(name);
            ++FDAnzCalcFields;
            FDCalcFields += QLatin1Char(';') + name;
        };
        const QStringList koepfe = owner.FDHeader.split(QLatin1Char(';'));
        for (int i = 0; i < koepfe.size(); ++i) {
            QString name = abgebildet(koepfe[i].trimmed());
            // Blank headings need fields of their own too: the first gets "_", the second "__",
            // and so on until a name is free.
            if (name.isEmpty()) {
                name = QStringLiteral("_");
                while (vorhanden(name))
                    name += QLatin1Char('_');
            }
            if (!vorhanden(name))
                berechnet(name, 100);
            // There may be more headings than columns when the columns were not rebuilt; the extra
            // ones get a field but no column.
            if (i < spalten.size()) {
                const int w = spalten[i].Width;
                spalten[i].FieldName = name;
                spalten[i].Width = w;
            }
        }
        // This field exists after each run without an error, whether or not a heading asks for it.
        const QString unsichtbar = abgebildet(kUnsichtbar);
        if (!vorhanden(unsichtbar))
            berechnet(unsichtbar, 20);
    } catch (const std::exception &) {
        // a heading without its field shows nothing
    }
    // Set after an error too, so SetDataQueryPrim does not open the window a second time for the
    // same header.
    warbeforeopen = true;
    trace(QStringLiteral("FDQueryBeforeOpen out"), tabelle());
    inqueryopen = false;
}

void TqvBrowDBGridCtrl::BrowGridFDQueryCalcFields(TDatenFenster &DataSet)
{
    if (owner.OnCalcFields)
        owner.OnCalcFields(DataSet);
}

// The answer 0 means no row: the window is closed, has no row id column, or could not read it.
// SetDataQueryPrim takes row ids from 1 as a target, so 0 can be passed on to it.
int TqvBrowDBGridCtrl::GetCurrentDatRef()
{
    if (!fenster || !fenster->Active())
        return 0;
    if (!fenster->FieldDefs.contains(kRowID) && !fenster->hatFeld(kRowID))
        return 0;
    try {
        return int(fenster->RowID());
    } catch (const std::exception &) {
        return 0;
    }
}

// The answer is a status and not a row number: 0 when the window stands on a record, 1 when it has
// none.
int TqvBrowDBGridCtrl::GetCurrentRec()
{
    if (!fenster || fenster->Fields.isEmpty() || !fenster->Active() || fenster->IsEmpty())
        return 1;
    return fenster->RowID() >= 0 ? 0 : 1;
}

QString TqvBrowDBGridCtrl::GetFeldWert(const QString &Feldname)
{
    // An unknown field is an empty value without a message; only a failed read of a known field is
    // reported.
    if (!fenster || !fenster->hatFeld(Feldname))
        return QString();
    try {
        return fenster->Wert(Feldname);
    } catch (const std::exception &e) {
        fehlerHinweis(QStringLiteral("GFF-"), e);
        return QString();
    }
}

// ---------------------------------------------------------------- refresh

void TqvBrowDBGridCtrl::refresh_Position()
{
    if (!fenster)
        return;
    TDatenFenster &t = *fenster;
    owner.sperreafterscroll = true;
    trace(QStringLiteral("dataquery refresh in"), tabelle());
    // With fewer than two rows there is no position to restore, so a refresh is enough. Its errors
    // are dropped.
    if (t.AnzahlBekannt() && t.RecordCount() < 2) {
        try {
            t.Refresh();
        } catch (const std::exception &) {
        }
        trace(QStringLiteral("dataquery refresh out (nur refresh)"), tabelle());
        owner.sperreafterscroll = false;
        return;
    }
    int row = 0, rc = 0;
    TDatenFenster::Lesezeichen b1;
    try {
        // Line and line count are taken before the refresh, while they still describe what the
        // user sees. Both count the titles as a line.
        row = GridRow();
        rc = GridRowCount();
        trace(QStringLiteral("dataquery refresh "), QString::number(row) + QLatin1Char(',') +
                                                        QString::number(rc) + QLatin1Char(',') +
                                                        QString::number(t.RowID()));
        b1 = t.GetBookmark();
        t.Refresh();
    } catch (const std::exception &e) {
        fehlerBox(e, true);
        return;
    }
    const int gemerkt = row;
    try {
        if (t.BookmarkValid(b1)) {
            t.GotoBookmark(b1);
            trace(QStringLiteral("dataquery refresh "),
                  QStringLiteral("GotoBoomark 1:") + QString::number(t.RowID()));
        }
        rc = rc - 1;
        // The bookmark centres the record; up to the centre row the way down restores it.
        // ("<" would leave the record one row low at the centre of an odd row count.)
        if (row <= rc / 2) {
            t.MoveBy(rc - row);
            t.MoveBy(row - rc);
        } else {
            row = row - 1; // the titles
            t.MoveBy(-row);
            t.MoveBy(row);
        }
        // Near the start or end of the list the two moves may not cancel out. The bookmarks show
        // whether the window is still on the record, and if not it goes back there directly.
        const TDatenFenster::Lesezeichen b2 = t.GetBookmark();
        if (!bookmarkvergleichgesperrt && !b1.leer && !b2.leer &&
            !TDatenFenster::CompareBookmarks(b1, b2) && t.BookmarkValid(b1))
            t.GotoBookmark(b1);
        // The record was on the last line, which may have another number now that the row count
        // can have changed.
        if (gemerkt == rc) {
            SetGridRow(GridRowCount() - 1);
            trace(QStringLiteral("dataquery refresh "), QStringLiteral("Lastrow"));
        }
    } catch (const std::exception &) {
    }
    trace(QStringLiteral("dataquery refresh out (mit bookmark)"), tabelle());
    owner.sperreafterscroll = false;
}

// Keeps the record but not its line on the screen, in contrast to refresh_Position.
void TqvBrowDBGridCtrl::refresh_Position2()
{
    if (!fenster)
        return;
    TDatenFenster &t = *fenster;
    trace(QStringLiteral("dataquery refresh2 in"), tabelle());
    try {
        if (!t.IsEmpty()) {
            const TDatenFenster::Lesezeichen b = t.GetBookmark();
            // The grid sees the refresh and the return to the bookmark as one change. The inner
            // catch restores the controls before the outer one shows the message.
            t.DisableControls();
            try {
                t.Refresh();
                if (t.BookmarkValid(b))
                    t.GotoBookmark(b);
            } catch (...) {
                t.EnableControls();
                throw;
            }
            t.EnableControls();
            trace(QStringLiteral("dataquery refresh2 out (mit bookmark)"), tabelle());
        } else {
            t.Refresh();
            trace(QStringLiteral("dataquery refresh2 out (nur refresh)"), tabelle());
        }
    } catch (const std::exception &e) {
        fehlerBox(e, true);
    }
}

// ---------------------------------------------------------------- scroll bar

int TqvBrowDBGridCtrl::filterAnzahl()
{
    // A negative count means unknown. The count is then asked for once and kept, as counting may
    // have to read the whole filtered table.
    if (FilterCount < 0)
        FilterCount = fenster && fenster->Active() ? fenster->RecordCount() : 0;
    return FilterCount;
}

void TqvBrowDBGridCtrl::setzeThumb()
{
    try {
        if (fenster && fenster->Active() && owner.VertScrollBar && filterAnzahl() > 0) {
            const int max = owner.VertScrollBar->maximum();
            // Setting the value must not look like a scroll by the user, which would move the
            // window again.
            const QSignalBlocker sperre(owner.VertScrollBar);
            // Record 51 of 200 on a bar with maximum 100 gives 50 * 100 / 200 = 25. The test above
            // has excluded a count of zero.
            owner.VertScrollBar->setValue(
                nearest(double(fenster->RecNo() - 1) * max / FilterCount));
            // Kept so that planeThumb can hold the thumb here while a new position is being worked
            // out.
            letzterThumb_ = owner.VertScrollBar->value();
        }
    } catch (const std::exception &) {
    }
}

// The rows come first, so the grid is current even when count and rank for the thumb arrive later.
void TqvBrowDBGridCtrl::datenGeaendert()
{
    modellNeu();
    planeThumb();
}

// Places the thumb at once if count and rank are known. Otherwise it holds the old position and
// tries the window's own background count, then a posted event.
void TqvBrowDBGridCtrl::planeThumb()
{
    if (!fenster || !owner.VertScrollBar)
        return;
    // Takes the count only where the window already has it, so nothing is read here.
    if (FilterCount < 0 && fenster->AnzahlBekannt())
        filterAnzahl();
    if (FilterCount >= 0 && fenster->RangBekannt()) {
        setzeThumb();
        return;
    }
    // Until the count and the rank are in, the thumb stays where it was (the string grid, told
    // first, may have moved it).
    if (letzterThumb_ >= 0) {
        const QSignalBlocker sperre(owner.VertScrollBar);
        owner.VertScrollBar->setValue(letzterThumb_);
    }
    // They are taken off this thread; an answer dropped (the table changed, or the count
    // failed) is taken when the thumb is set after all.
    if (fenster->ZaehleNachher([this] {
            // Forgetting the count makes setzeThumb ask the window again instead of using a number
            // from before the change.
            FilterCount = -1;
            setzeThumb();
        }))
        return;
    // Otherwise after the rows are painted: the paint request is queued at low priority too,
    // and before this.
    if (!thumbNachtrag_) {
        // At most one such object waits at a time; further calls before it runs find it and post
        // nothing, so a row of quick changes sets the thumb once.
        thumbNachtrag_ = std::make_unique<DBThumbNachtrag>([this] {
            // The pointer is released so that the next call can plan again. The object is deleted
            // later because its event method is still running.
            thumbNachtrag_.release()->deleteLater();
            setzeThumb();
        });
        QCoreApplication::postEvent(thumbNachtrag_.get(), new QEvent(QEvent::User),
                                    Qt::LowEventPriority);
    }
}

void TqvBrowDBGridCtrl::OnScroll(QScrollBar *Sender, TScrollCode ScrollCode, int &ScrollPos)
{
    // The panel's handler goes first and may change ScrollPos, which is passed by reference and
    // read below.
    if (owner.OnBrowScroll)
        owner.OnBrowScroll(Sender, ScrollCode, ScrollPos);
    if (!Sender || Sender != owner.VertScrollBar || !fenster)
        return;
    // A line step moves the window by one record. The bar is then given its present value, so it
    // does not add a step of its own.
    if (ScrollCode == scLineUp || ScrollCode == scLineDown) {
        ScrollCode == scLineUp ? LineUp() : LineDown();
        ScrollPos = owner.VertScrollBar->value();
        return;
    }
    // The end of a drag brings no new position. Leaving for an empty list also keeps the count
    // from dividing by zero below.
    if (ScrollCode == scEndScroll || filterAnzahl() <= 0)
        return;
    TDatenFenster &t = *fenster;
    const int max = owner.VertScrollBar->maximum();
    // The position that belongs to the current record, by the same formula as in setzeThumb, so it
    // can be compared with the new one.
    const int akt = nearest(double(t.RecNo() - 1) * max / FilterCount);
    const int pos = ScrollPos;
    const QString werte =
        QString::number(akt) + QLatin1Char('/') + QString::number(pos) + QLatin1Char(')');
    t.DisableControls();
    // Rows passed during the jump need no calculated fields. The flag goes down before the
    // refresh, which fills them for the rows that stay.
    owner.sperrecalcfields = true;
    try {
        auto paar = [&](const QString &in, const QString &out, const std::function<void()> &f) {
            trace(in + werte, tabelle());
            f();
            if (!out.isEmpty())
                trace(out + werte, tabelle());
        };
        // Positions close to an end jump right to it if the way there is long. With a maximum of
        // 100, going from 40 to 3 means the first row and from 40 to 97 the last, while from 8 to
        // 3 is an ordinary move.
        if (pos == 0) {
            paar(QStringLiteral("First Scroll in (scrollpos=0 "), QString(), [&] { t.First(); });
        } else if (akt >= 11 && pos <= 4) {
            paar(QStringLiteral("First Scroll in (aktpos>10/scrollpos<5 "),
                 QStringLiteral("First Scroll out (aktpos>10/scrollpos<5 "), [&] { t.First(); });
        } else if (pos == max) {
            paar(QStringLiteral("Last Scroll in (scrollpos=Max "),
                 QStringLiteral("Last Scroll out (scrollpos=Max "), [&] { t.Last(); });
        } else if (akt < max - 10 && pos > max - 5) {
            paar(QStringLiteral("Last Scroll in (aktpos<Max-10,scrollpos>Max-5 "),
                 QStringLiteral("Last Scroll out (aktpos<Max-10,scrollpos>Max-5 "),
                 [&] { t.Last(); });
        } else if (akt != pos) {
            // Thumb steps are turned into records: from 8 to 3 with 1000 rows and a maximum of 100
            // is -5 * 1000 / 100 = -50.
            paar(QStringLiteral("MoveBy Scroll in (aktpos<>scrollpos "),
                 QStringLiteral("MoveBy Scroll out (aktpos<>scrollpos "),
                 [&] { t.MoveBy(nearest(double(pos - akt) * filterAnzahl() / max)); });
        }
        owner.sperrecalcfields = false;
        t.Refresh();
    } catch (const std::exception &e) {
        // The flag and the controls are restored before the message box opens, because the grid
        // may be painted while the box is up.
        owner.sperrecalcfields = false;
        t.EnableControls();
        fehlerBox(e, true);
        return;
    }
    t.EnableControls();
}

// ---------------------------------------------------------------- columns

void TqvBrowDBGridCtrl::SetHeaderFooterPrim(const QByteArray &AHeader, const QByteArray &AFooter,
                                            int Start, const TCol2key &col2key,
                                            const TbrFormat &brFormat, const QString &sFelder,
                                            bool updateerzwingen, bool aktualisierebrowser)
{
    if (!owner.PBrowser || !owner.Treiber)
        return;
    owner.brCol2Key = col2key;
    owner.brFormat = brFormat;
    owner.lwHeader = qdplatform::ansiToUnicode(AHeader);
    if (DBControl) {
        // The field list loses its blanks here; the lookup in FDQueryBeforeOpen relies on that.
        owner.FDFelder = sFelder;
        owner.FDFelder.remove(QLatin1Char(' '));
        owner.FDHeader = owner.lwHeader;
        // Passes the present key and row, so new headings do not move the user to another record.
        SetHeaderFooterPrim2(Start, owner.GetCurrentKeyStr ? owner.GetCurrentKeyStr() : QString(),
                             GetCurrentDatRef(), eBrowRefExakt, updateerzwingen,
                             aktualisierebrowser);
    }
    // A footer made of the single byte 0xFE counts as no footer, like an empty one.
    if (AFooter.isEmpty() || AFooter == QByteArray(1, char(0xFE)))
        owner.lwFooter.clear();
    else
        owner.lwFooter = qdplatform::ansiToUnicode(AFooter);
}

void TqvBrowDBGridCtrl::SetHeaderFooterPrim2(int Start, const QString &NewKeyStr, int NewRef,
                                             enumBrowRefMode RefMode, bool updateerzwingen,
                                             bool aktualisierebrowser)
{
    // Columns, query and rows change together here: the grid takes them once, at the end.
    struct Sammeln
    {
        // Counts up on creation and down on destruction, so nested uses add up. Copying is
        // forbidden because a copy would count down without having counted up.
        int &sperre;
        explicit Sammeln(int &s) : sperre(s) { ++sperre; }
        ~Sammeln() { --sperre; }
        Sammeln(const Sammeln &) = delete;
        Sammeln &operator=(const Sammeln &) = delete;
    };
    {
        // The inner block matters: the counter must be down again before modellNeu is called, or
        // that call would return without doing anything. An exception lowers it as well.
        const Sammeln sammeln(modellSperre_);
        setzeKopfUndDaten(Start, NewKeyStr, NewRef, RefMode, updateerzwingen, aktualisierebrowser);
    }
    modellNeu();
}

void TqvBrowDBGridCtrl::setzeKopfUndDaten(int Start, const QString &NewKeyStr, int NewRef,
                                          enumBrowRefMode RefMode, bool updateerzwingen,
                                          bool aktualisierebrowser)
{
    if (DBControl)
        DBControl->nAnpassungDefaultrowheight = true;
    bool gesperrt = false;
    // The columns are rebuilt only for a changed header, so widths set by the user survive a call
    // with the same one.
    if (owner.FDHeader != altFDHeader) {
        const QStringList koepfe = owner.FDHeader.split(QLatin1Char(';'));
        if (Start) {
            // The window is closed because its fields belong to the old headings. The controls
            // stay disabled until the new query is done.
            if (fenster) {
                fenster->DisableControls();
                gesperrt = true;
                fenster->Close();
            }
            // Placeholders, one for each heading. Widths and titles follow below, and the field
            // names come when the window opens.
            spalten.clear();
            for (int i = 0; i < koepfe.size(); ++i)
                spalten.append({QString::number(i), QString(), 64});
        }
        if (Start)
            GridResetColwidths();
        if (Start) {
            for (int i = 0; i < koepfe.size() && i < spalten.size(); ++i) {
                spalten[i].Title = koepfe[i].trimmed();
                spalten[i].FieldName.clear();
            }
            // The last column with a caption fills the grid only in this layout and only if there
            // are columns.
            letzteFuellt_ = owner.LayoutLang && !spalten.isEmpty();
            if (letzteFuellt_) {
                Spalte &letzte = spalten[fuellSpalte()];
                // The blanks that pad its heading do not widen the column that fills: an empty
                // list does not scroll sideways past its captions.
                if (letzte.Standard && DBControl)
                    letzte.Width = std::min(
                        letzte.Width, DBControl->horizontalHeader()->fontMetrics().horizontalAdvance(
                                          letzte.Title) +
                                          2 * owner.brzBreite);
                // The width the column has by itself. It is kept apart from the stretched width,
                // so that a smaller grid can shrink the column again.
                letzteGrundbreite_ = letzte.Width;
                fuelleLetzteSpalte();
            }
        }
    }
    // Must come after the columns exist, since opening the window writes the field names into
    // them.
    if (aktualisierebrowser)
        SetDataQuery(updateerzwingen, NewKeyStr, NewRef, RefMode);
    // Gives back only what was taken above; an unmatched call would upset the window's count of
    // disabled controls.
    if (gesperrt && fenster)
        fenster->EnableControls();
    if (DBControl)
        DBControl->nAnpassungDefaultrowheight = false;
    if ((!fenster || !fenster->ControlsDisabled()) && owner.GridSetFontSettingsX)
        owner.GridSetFontSettingsX(QStringLiteral("-"), -1, 0);
}

void TqvBrowDBGridCtrl::SetAndUpdateBrowserEx(const QString &NewKeyStr, int NewRef,
                                              enumBrowRefMode RefMode, bool updateerzwingen)
{
    // Markers are dropped before the query, as they refer to the old selection of rows.
    if (owner.internselect_LoescheAlleMarker)
        owner.internselect_LoescheAlleMarker();
    // The 1 asks for new columns if the header has changed. StartOhneAktualisierung sets the
    // columns but leaves the query out.
    SetHeaderFooterPrim2(1, NewKeyStr, NewRef, RefMode, updateerzwingen,
                         !owner.StartOhneAktualisierung);
}

// The last column with a caption: for "Name", "Ort" and a blank one this is index 1. If none has a
// caption, it is column 0.
int TqvBrowDBGridCtrl::fuellSpalte() const
{
    for (int i = int(spalten.size()) - 1; i > 0; --i)
        if (!spalten[i].Title.trimmed().isEmpty())
            return i;
    return 0;
}

// Columns behind the filling one have blank captions and just pad the header. modellNeu hides
// them, and fuellRest leaves them out of its sum.
bool TqvBrowDBGridCtrl::polster(int i) const
{
    return i > fuellSpalte() && i < spalten.size();
}

// With a viewport of 500 and other columns of 120 and 180 the rest is 200. It can be negative when
// the other columns are already wider than the grid.
int TqvBrowDBGridCtrl::fuellRest() const
{
    // The grid's lines lie inside the columns and the viewport is inside the frame: the
    // columns fill it when their widths add up to its width.
    const int f = fuellSpalte();
    int andere = 0;
    for (int i = 0; i < spalten.size(); ++i)
        if (i != f && !polster(i))
            andere += spalten[i].Width;
    const int client = DBControl ? DBControl->viewport()->width() : 0;
    return client - andere;
}

// For a rest of 200, a column with its own width of 150 is shown at 200. One of 240 stays at 240,
// and the grid scrolls sideways.
int TqvBrowDBGridCtrl::fuellBreite() const
{
    return std::max(letzteGrundbreite_, fuellRest());
}

// The width to remember for a column. For the filling one this is its own width, because the
// stretched width depends on the size of the grid.
int TqvBrowDBGridCtrl::merkBreite(int i, int gezeigt) const
{
    return letzteFuellt_ && !spalten.isEmpty() && i == fuellSpalte() ? letzteGrundbreite_
                                                                      : gezeigt;
}

void TqvBrowDBGridCtrl::fuelleLetzteSpalte()
{
    if (!letzteFuellt_ || !DBControl || spalten.isEmpty() || !owner.LayoutLang)
        return;
    const int breit = fuellBreite();
    // Sets the width only if it changes, which spares the view a new layout at each resize.
    if (breit != spalten[fuellSpalte()].Width)
        setzeSpaltenbreite(fuellSpalte(), breit);
}

void TqvBrowDBGridCtrl::setzeSpaltenbreite(int i, int w)
{
    if (i < 0 || i >= spalten.size())
        return;
    spalten[i].Width = w;
    // The model can have fewer columns than spalten while its reset is held back. The width is
    // then just noted, and modellNeu applies it.
    if (DBControl && i < DBControl->model()->columnCount()) {
        // Marks the change as the program's own, so the handler in InitBrow does not take it for
        // the user's.
        ++breitenSetzen_;
        DBControl->setColumnWidth(i, w);
        --breitenSetzen_;
    }
}

// Works out a width for each column and returns the sum of width + 1 over the columns, plus 5:
// widths of 100 and 60 give 167.
int TqvBrowDBGridCtrl::GridResetColwidths()
{
    const int w = owner.brzBreite;
    int total = 5;
    QString prot = QStringLiteral("GRC ") + QString::number(owner.BrowID) + QLatin1Char(':');
    const QStringList koepfe = owner.FDHeader.split(QLatin1Char(';'));
    // Before the grid is shown its width is a default, not the window's: the remembered widths
    // were already cut to half the screen when read.
    const int gridBreite =
        DBControl && DBControl->isVisible() ? DBControl->width() : std::numeric_limits<int>::max();
    QVector<int> nachStandard; // columns that took the width of their caption
    for (int i = 0; i < koepfe.size() && i < spalten.size(); ++i) {
        const QString &kopf = koepfe[i];
        // At least as wide as its caption in the header's font, with the style's margins.
        const int kopfText = DBControl ? DBControl->horizontalHeader()->fontMetrics().horizontalAdvance(
                                             kopf.trimmed()) + 2 * w
                                       : 0;
        // a blank last caption only pads the header: it gets the room that is left, no more
        const bool fueller = i + 1 == koepfe.size() && kopf.trimmed().isEmpty();
        // A caption of 4 characters with w = 7 gives (4 + 1) * 7 = 35. If its text is 30 wide in
        // the header font, 30 + 14 = 44 is larger and wins.
        const int standard = fueller ? w : std::max((int(kopf.size()) + 1) * w, kopfText);
        int b;
        // The callbacks are asked in order, the extended one first, with columns counted from 1.
        // An answer of 0 means the standard width.
        if (owner.LayoutLang && owner.OnBrowColWidthsEx) {
            b = owner.OnBrowColWidthsEx(i + 1, kopf);
            if (b == 0)
                b = standard;
        } else if (owner.LayoutLang && owner.OnBrowColWidths) {
            b = owner.OnBrowColWidths(i + 1);
            if (b == 0)
                b = standard;
        } else {
            b = standard;
            // Remembered widths are counted from column 0 and belong to the current key. One as
            // wide as the grid or wider is ignored; others are scaled to the present size.
            const int gemerkt =
                owner.LayoutLang && owner.RegArrBreite ? owner.RegArrBreite(keyNr(), i) : 0;
            if (gemerkt > 0 && gemerkt < gridBreite)
                b = nearest(owner.FScale * gemerkt);
        }
        // A width that differs from its caption's was set by the user (now or in an earlier
        // session, stored with the scale's rounding); it stays whatever the values.
        if (std::abs(b - standard) <= 1)
            nachStandard << i;
        spalten[i].Width = b;
        total += b + 1;
        prot += QString::number(b) + QLatin1Char(';');
    }
    for (int i = 0; i < spalten.size(); ++i)
        spalten[i].Standard = nachStandard.contains(i);
    // Lets the next reset that has rows widen the columns to their values once.
    breitenNachWerten_ = true;
    modellNeu();
    // Added up again because the reset may have widened columns to fit their values.
    total = 5;
    for (int i = 0; i < koepfe.size() && i < spalten.size(); ++i)
        total += spalten[i].Width + 1;
    protokoll(prot);
    return total;
}

void TqvBrowDBGridCtrl::spaltenAnWerte()
{
    // A column at its caption's width grows to the values it shows ("14,0110" under "FREQ");
    // a width the user set stays as the user left it, narrower or wider.
    // Once, on the first rows after the widths were set: later growth would change the grid's
    // geometry while the window scrolls.
    if (!DBControl || !modell || !breitenNachWerten_ || modell->rowCount() == 0)
        return;
    // Lowered only now that there are rows; an empty list leaves the widening for a later reset.
    breitenNachWerten_ = false;
    const int w = owner.brzBreite;
    const QFontMetrics fm(DBControl->font());
    for (int i = 0; i < spalten.size(); ++i) {
        if (spalten[i].FieldName.isEmpty())
            continue;
        const bool fuellt = letzteFuellt_ && i == fuellSpalte();
        // For the filling column its own width grows. Starting from the stretched width would make
        // that the new minimum, and the column could not shrink any more.
        int breit = fuellt ? letzteGrundbreite_ : spalten[i].Width;
        for (int r = 0; r < modell->rowCount(); ++r) {
            const QString t = modell->index(r, i).data().toString();
            // A value 58 wide with w = 7 brings a column of 44 to 72. Columns with a width set by
            // the user are passed over.
            if (spalten[i].Standard)
                breit = std::max(breit, fm.horizontalAdvance(t) + 2 * w);
        }
        if (fuellt)
            letzteGrundbreite_ = breit;
        else
            spalten[i].Width = breit;
    }
    // The others may have grown: the last one takes what is left.
    if (letzteFuellt_ && !spalten.isEmpty())
        spalten[fuellSpalte()].Width = fuellBreite();
}

// The one place where the view takes over new rows: reset, widths, hidden columns and selection,
// in this order.
void TqvBrowDBGridCtrl::modellNeu()
{
    // Returns during destruction and while SetHeaderFooterPrim2 collects changes; that method
    // calls again when it has finished.
    if (!modell || statechangenichtbeachten || modellSperre_ > 0)
        return;
    // The reset and the widths set below make the header report new sizes, which must not count as
    // the user's. Each way out lowers the counter again.
    ++breitenSetzen_;
    static_cast<TDBGridModell *>(modell.get())->neu();
    if (!DBControl) {
        --breitenSetzen_;
        return;
    }
    spaltenAnWerte();
    // The view's columns are set from spalten after each reset, since spalten and not the view is
    // the lasting record of the widths.
    for (int i = 0; i < spalten.size(); ++i) {
        DBControl->setColumnWidth(i, spalten[i].Width);
        DBControl->setColumnHidden(i, polster(i));
    }
    --breitenSetzen_;
    if (fenster && fenster->ShownRows() > 0 && !spalten.isEmpty()) {
        // The reset has cleared the selection, so the whole row of the window's current record is
        // selected again.
        const QModelIndex i = modell->index(fenster->ActiveRecord(), 0);
        DBControl->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect |
                                                            QItemSelectionModel::Rows);
    }
    // The grid shows the window's rows as they are; it never scrolls them itself.
    DBControl->verticalScrollBar()->setValue(0);
}

// ---------------------------------------------------------------- rows of the grid

int TqvBrowDBGridCtrl::GridRowCount() const
{
    return 1 + (fenster ? fenster->ShownRows() : 0);
}

int TqvBrowDBGridCtrl::GridRow() const
{
    return fenster && fenster->ShownRows() > 0 ? 1 + fenster->ActiveRecord() : 0;
}

void TqvBrowDBGridCtrl::SetGridRow(int row)
{
    if (!fenster || row < 1 || row >= GridRowCount())
        return;
    fenster->MoveBy(row - GridRow());
}

void TqvBrowDBGridCtrl::MouseToCell(int X, int Y, int &col, int &row) const
{
    // -1 means outside. The titles are row 0 and the records start at 1.
    col = row = -1;
    if (!DBControl)
        return;
    QHeaderView *kopf = DBControl->horizontalHeader();
    const QRect vp = DBControl->viewport()->geometry();
    // The header counts from the viewport's left edge. To the right of the last column it answers
    // -1, which is passed on.
    if (X >= vp.left() && X <= vp.right())
        col = kopf->logicalIndexAt(X - vp.left());
    const QRect k = kopf->geometry();
    if (Y >= k.top() && Y <= k.bottom()) {
        row = 0;
    } else if (Y >= vp.top() && Y <= vp.bottom()) {
        const int r = DBControl->rowAt(Y - vp.top());
        // Below the last record the answer is one more than the last line: with 10 rows shown it
        // is 11.
        row = r < 0 ? GridRowCount() : r + 1;
    }
}

int TqvBrowDBGridCtrl::pageRows() const
{
    if (!DBControl)
        return 1;
    const int h = DBControl->DefaultRowHeight();
    // The contents include the titles, so one line is taken off: 220 / 20 - 1 = 10 rows to a page.
    return h > 0 ? DBControl->contentsRect().height() / h - 1 : 1;
}

void TqvBrowDBGridCtrl::FirstPage()
{
    if (fenster && fenster->Active())
        fenster->First();
}

void TqvBrowDBGridCtrl::LastPage()
{
    if (fenster && fenster->Active())
        fenster->Last();
}

void TqvBrowDBGridCtrl::PageDown()
{
    if (!fenster || !fenster->Active())
        return;
    const int n = pageRows();
    trace(QStringLiteral("MoveBy Pgdwn in (") + QString::number(n) + QLatin1Char(')'), tabelle());
    // Moves the record and not the view; the window shifts its rows when the new record is outside
    // them.
    fenster->MoveBy(n);
    trace(QStringLiteral("MoveBy Pgdwn out (") + QString::number(n) + QLatin1Char(')'), tabelle());
}

void TqvBrowDBGridCtrl::PageUp()
{
    if (!fenster || !fenster->Active())
        return;
    const int n = pageRows();
    trace(QStringLiteral("MoveBy Pgup in (") + QString::number(n) + QLatin1Char(')'), tabelle());
    fenster->MoveBy(-n);
    trace(QStringLiteral("MoveBy Pgup out (") + QString::number(n) + QLatin1Char(')'), tabelle());
}

void TqvBrowDBGridCtrl::LineDown()
{
    if (fenster && fenster->Active())
        fenster->MoveBy(1);
}

void TqvBrowDBGridCtrl::LineUp()
{
    if (fenster && fenster->Active())
        fenster->MoveBy(-1);
}

int TqvBrowDBGridCtrl::GridSelectAll()
{
    // The old selection goes first, so a closed or empty window leaves nothing selected.
    SelectedRows.clear();
    if (!fenster || !fenster->Active() || fenster->IsEmpty())
        return 0;
    TDatenFenster &t = *fenster;
    t.First();
    t.DisableControls();
    try {
        // The window has at least one record here, so the first bookmark can be taken before the
        // end is tested. Afterwards the window stands at the end of the list and not where it was.
        do {
            SelectedRows.append(t.GetBookmark());
            t.MoveBy(1);
        } while (!t.Eof());
    } catch (...) {
        t.EnableControls();
        throw;
    }
    t.EnableControls();
    return int(SelectedRows.size());
}

// ---------------------------------------------------------------- cells

TGridDrawState TqvBrowDBGridCtrl::ZellZustand(int Row) const
{
    TGridDrawState s = 0;
    if (fenster && fenster->ShownRows() > 0 && Row == fenster->ActiveRecord())
        s |= gdSelected | gdFocused;
    // MouseRow counts the grid's rows with the titles.
    if (DBControl && Row + 1 == DBControl->MouseRow)
        s |= gdHotTrack;
    return s;
}

void TqvBrowDBGridCtrl::BrowGridOnDrawColumnCell(QPainter &p, const QRect &Rect, int DataCol,
                                                 int Row, TGridDrawState State)
{
    if (!DBControl || DBControl->isHidden() || !fenster)
        return;
    // While the editor is open the current row is drawn like the others.
    if (GetEditorModus())
        State = 0;
    const bool current = isCurRowCol_(State);
    bool markiert = current;
    // The row id is read only when something can be marked at all, which saves a read per cell in
    // the usual case. The current row counts as marked without it.
    if (!markiert && (!SelectedRows.isEmpty() || owner.RefMarkiert) && fenster->Active()) {
        try {
            const int64_t ref = fenster->WertAnzeige(Row, kRowID).toLongLong();
            for (const TDatenFenster::Lesezeichen &b : SelectedRows)
                if (!b.leer && b.rowid == ref)
                    markiert = true;
            if (!markiert && owner.RefMarkiert)
                markiert = owner.RefMarkiert(ref);
        } catch (const std::exception &) {
            markiert = false;
        }
    }
    // Draws the background and returns the text colour for it. This comes before the checks on the
    // column, so cells without a field get their background too.
    const uint32_t schrift = oLayoutBasis().ZeichneDBGridRow(
        p, Rect, current, IsMouseOverRowCol_(State), markiert, Row + 1, false, false, 0, 0, 0,
        owner.internselect_ZeichneImg);
    // A column without a field has nothing to write, so the background is all it gets.
    if (DataCol < 0 || DataCol >= spalten.size() || spalten[DataCol].FieldName.isEmpty())
        return;
    QString text;
    try {
        text = fenster->WertAnzeige(Row, spalten[DataCol].FieldName);
    } catch (const std::exception &) {
        return;
    }
    // A painter without a clip of its own (the grid's) gets font, pen and clip back by hand,
    // which costs less per cell than saving its whole state.
    const bool sichern = p.hasClipping();
    if (sichern)
        p.save();
    const QFont altSchrift = p.font();
    const QPen altStift = p.pen();
    const QFont &schriftart = DBControl->font();
    // The font is set only if it differs, and put back under the same condition.
    const bool andereSchrift = !(altSchrift == schriftart);
    if (andereSchrift)
        p.setFont(schriftart);
    p.setPen(ToGrafik::ZuQColor(schrift));
    // The clip ends two pixels before the right edge, so a long value does not run into the next
    // column.
    p.setClipRect(Rect.adjusted(0, 0, -2, 0));
    p.drawText(Rect.adjusted(2, 2, -2, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    if (sichern) {
        p.restore();
        return;
    }
    // Reached only when the painter came without a clip, so switching clipping off restores
    // exactly what was there.
    p.setClipRect(QRect(), Qt::NoClip);
    p.setPen(altStift);
    if (andereSchrift)
        p.setFont(altSchrift);
}
