// The settings of the panel's grids: columns, fonts, row heights, menus and drag handlers.
#include "browse/qvBrow.h"

#include "ui/qvForm.h"
#include "browse/BrowseIntern.h"
#include "browse/qvBrowIntern.h"
#include "browse/DBGrid.h"
#include "browse/qvBrowStringGrid.h"
#include "ui/Layout.h"

#include <QAbstractScrollArea>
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

namespace {

// Gives null for a missing engine, for one without a control and for a control that is no table
// view, so callers test this one result instead of each step.
QTableView *tabelleVon(const BrowEngine *e)
{
    return e ? qobject_cast<QTableView *>(e->DBControl) : nullptr;
}

// The callers need FixedCols, CanvasFont and grid, which they reach through the derived class. An
// empty pointer or an engine of another class gives null.
TqvBrowStringGridCtrl *stringGridVon(const std::unique_ptr<BrowStringGridEngine> &e)
{
    return dynamic_cast<TqvBrowStringGridCtrl *>(e.get());
}

// Hands drags over a grid and drops on it to the panel's drag handlers.
class ZiehFilter : public QObject
{
public:
    // The control is the parent, so the filter is deleted together with its grid. The panel is
    // held by plain reference and has to outlive the events that arrive here.
    ZiehFilter(TqvBrow &b, QWidget *control) : QObject(control), b_(b), control_(control) {}

protected:
    // True ends the handling of drag enter, drag move and drop here, so the grid's own drag code
    // does not see them. Other events, drag leave included, pass through.
    bool eventFilter(QObject *, QEvent *ev) override
    {
        switch (ev->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // Enter and move events both derive from QDropEvent, so one cast serves both cases.
            auto *d = static_cast<QDropEvent *>(ev);
            // Stays false without a handler, and the drag is then refused.
            bool accept = false;
            if (b_.GridOnDragOver) {
                // The position belongs to the watched widget, which for a scroll area is its
                // viewport, while the handler gets the grid control itself as target.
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

QString TqvBrow::GridKopfText(int col) const
{
    return BrowStringGridCtrl ? BrowStringGridCtrl->KopfText(col) : QString();
}

int TqvBrow::GridColCount() const
{
    // Both DB types take their count from the model of the DB grid, the others from the string
    // grid. A grid without a model counts as 0 columns.
    const enumBrowTyp t = getBrowTyp();
    if (t == eBrowTypDBGrid || t == eBrowTypDBliste) {
        QTableView *g = tabelleVon(BrowDBGridCtrl.get());
        return g && g->model() ? g->model()->columnCount() : 0;
    }
    QTableView *s = tabelleVon(BrowStringGridCtrl.get());
    return s && s->model() ? s->model()->columnCount() : 0;
}

// Gives the width on screen in pixels or, with fuerSpeichern, a width freed of the form's scaling
// and of FScale. If Screen2Wertalt gives 150 and FScale is 1.5, the stored value is 100.
// formskaliert matters for the stored form alone.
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
    // An FScale of 0 counts as 1, or the division below would fail.
    const double skala = FScale == 0 ? 1.0 : FScale;
    TqvForm *f = GetSkalForm();
    const int wert = oWinskal().Screen2Wertalt(formskaliert, px, f);
    return int(std::lround(wert / skala));
}

// width is in screen pixels. Both grids are set whatever the current type is, and a grid without
// that column is left as it is.
void TqvBrow::GridSetColwidths(int index, int width, bool, bool)
{
    for (const BrowEngine *e : {static_cast<const BrowEngine *>(BrowDBGridCtrl.get()),
                                static_cast<const BrowEngine *>(BrowStringGridCtrl.get())}) {
        QTableView *g = tabelleVon(e);
        if (g && g->model() && index >= 0 && index < g->model()->columnCount())
            g->setColumnWidth(index, width);
    }
}

// Fills RegArr from the current state and passes it to the free function of the same name. A
// BrowID of 0 stores nothing.
void TqvBrow::speicher_in_registry()
{
    if (BrowID == 0)
        return;
    const int key = GetCurrentKeyNr();
    RegArr.aktKey = uint8_t(key);
    RegArr.aktAnsicht = uint8_t(brLayout);
    const int fest = GridFixedCols();
    const int spalten = GridColCount();
    // The short layout remembers one width, that of the first column after the fixed ones. Columns
    // count from 0, so with 1 fixed column it is column 1, and at least 2 columns must exist.
    if (brLayout == ebrLayoutKurz && spalten > fest)
        RegArr.KurzBreite = GridColWidths(fest, true, true);
    if (brLayout == ebrLayoutLang &&
        (getBrowTyp() == eBrowTypDBGrid || getBrowTyp() == eBrowTypStringgrid)) {
        QVector<int> breiten;
        TqvBrowDBGridCtrl *db = getBrowTyp() == eBrowTypDBGrid && BrowDBGridCtrl
                                    ? BrowDBGridCtrl->DBGrid()
                                    : nullptr;
        // Columns from RegArrSpeicherSpalten on are not remembered.
        for (int c = 0; c < spalten && c < RegArrSpeicherSpalten; ++c) {
            // These are screen pixels, unlike KurzBreite, which is already converted; the scale
            // therefore goes along to merkeSpaltenbreiten. A DB grid may replace the measured
            // width through merkBreite.
            const int b = GridColWidths(c, false, true);
            breiten << (db ? db->merkBreite(c, b) : b);
        }
        merkeSpaltenbreiten(RegArr, key, breiten, FScale == 0 ? 1.0 : FScale);
    }
    ::speicher_in_registry(BrowID, RegArr, freeohnespalten, FScale);
}

// Types other than the string grid report 0, so their first data column is column 0.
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

// The height is ZH_skaliert times SkalFaktor times the row height factor, then converted to the
// screen: 20 with factors 1.5 and 1 gives 30 before the conversion. Both grids get the same
// result.
void TqvBrow::GridSetDefaultRowHeightalt(int ZH_skaliert, double SkalFaktor)
{
    TqvForm *f = GetSkalForm();
    ToWinskal &ws = oWinskal();
    QTableView *g = tabelleVon(BrowDBGridCtrl.get());
    int h = int(std::nearbyint(SkalFaktor * GetRowHeightFaktor() * ZH_skaliert));
    // 0 asks for the present height of the DB grid. It is taken back to unscaled units first,
    // because the conversion below would otherwise scale it a second time.
    if (ZH_skaliert == 0)
        h = g ? ws.Screen2WertX(g->verticalHeader()->defaultSectionSize(), f, false,
                                eFontFaktorHeight)
              : 0;
    h = ws.Screen2Wertalt(f && f->Form_neuscaled, ws.Wert2ScreenX(h, f, false, eFontFaktorHeight),
                          f);
    // A height that is not positive leaves the rows of both grids unchanged.
    if (h <= 0)
        return;
    if (auto *sg = stringGridVon(BrowStringGridCtrl))
        sg->SetDefaultRowHeight(h);
    if (g)
        g->verticalHeader()->setDefaultSectionSize(h);
}

// Takes an unscaled height and applies the form's scaling alone; FScale and the row height factor
// play no part, unlike in GridSetDefaultRowHeightalt.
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

// Special values: size 0 and an empty name take the program's font, size -1 takes the size kept in
// CanvasFont, and the name "-" keeps the family of the existing grid, the DB grid before the
// string grid.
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
        // The metrics come from the unscaled CanvasFont, so FScale enters the row height once.
        // GridSetFontSettingsalt has to run first, since it sets that font.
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
        // Builds the same font for two sizes, the scaled one for the grids and the unscaled one
        // for CanvasFont. A size of 0 or less is left out, as Qt accepts positive point sizes
        // only.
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
        // CanvasFont keeps the size before scaling, and size -1 reads it back. Scaling a 10 point
        // font by 2 twice thus starts from 10 both times and does not grow to 40.
        if (auto *sg = stringGridVon(BrowStringGridCtrl))
            sg->CanvasFont = schrift(fsize);
    } catch (...) {
        // The grids keep the fonts they had.
    }
}

// The panel keeps no copy of the handler, so a call before the DB grid exists has no effect.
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
        // Drops the connection of an earlier call, or one click would open the menu once per call.
        disconnect(c, &QWidget::customContextMenuRequested, this, nullptr);
        c->setContextMenuPolicy(m ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
        if (m)
            connect(c, &QWidget::customContextMenuRequested, this, [this, c](const QPoint &p) {
                // The menu is looked up at the click. Qt reports the position of a scroll area in
                // viewport coordinates, hence the mapping through ereignisFlaeche.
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

// "-" and -1 keep family and size, so the call merely recomputes fonts and row heights with the
// new FScale, which must be set before.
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

// The filter reads GridOnDragOver at each event, so a later call just replaces the handler. The
// property marks a control that has its filter and keeps further ones from piling up.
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

// SetOnDragOver installs the missing filters. It gets a copy of the drag-over handler because it
// assigns its argument to that same member.
void TqvBrow::SetOnDragDrop(const TDragDropEvent &p)
{
    GridOnDragDrop = p;
    // One filter per grid serves both handlers.
    SetOnDragOver(TDragOverEvent(GridOnDragOver));
}

// Switches editing on; false is ignored and does not switch it off.
void TqvBrow::SetEditorModus(bool b)
{
    if (!b || !EditButton)
        return;
    EditButton->click();
    // A click toggles a checkable button and could leave it unchecked, so the state is set
    // afterwards.
    EditButton->setChecked(true);
    EditButton->update();
}
