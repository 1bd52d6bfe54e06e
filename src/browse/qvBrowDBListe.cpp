/*
 * Draws database rows as a list or as tiles of equal panels, with captions above that can be
 * clicked to sort. A paint of the grid first lays out the captions, then calls the owner's draw
 * callback for each panel; Canvas points at the painter for just that call. The callback is
 * expected to go through PaintPanelVorTextout, which opens the data if needed and fills the
 * background, and then DoText, which writes the cells from left to right. Data is opened lazily: a
 * stamp of the filter, key and range decides whether the open window can be reused. InitBrow has
 * to run before InitDataSource, because the latter hooks into the grid.
 */
#include "browse/qvBrowDBListe.h"

#include "base/oStrings.h"
#include "ui/qvForm.h"
#include "browse/BrowseIntern.h"
#include "browse/DatenFenster.h"
#include "browse/qvBrow.h"
#include "data/dbbase.h"
#include "data/dbBase_SqLite.h"
#include "data/oSetups.h"
#include "ui/Grafik.h"
#include "ui/Winskal.h"
#include "ui/qvPaintPanel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QToolButton>
#include <algorithm>
#include <cmath>

using qdbrowseintern::trace;

namespace qddbliste {

// Turns a ten-character date such as 24.12.2023 into 24.12.23; other text comes back unchanged.
// DoText relies on the result having eight characters with a dot at index 5.
QString DatumOhneJahrhundert(const QString &s)
{
    if (s.size() == 10 && s.at(5) == QLatin1Char('.'))
        return s.left(6) + s.right(2);
    return s;
}

// Shortens in stages and asks passt before each cut, so no more is lost than the width demands.
// With 1.234,50 the zero goes first; if 1.234,5 is still too wide, the decimal part is cut and
// 1.234 remains.
QString ZahlGekuerzt(const QString &s, const std::function<bool(const QString &)> &passt)
{
    QString t = s;
    for (int n = 0; n < 3 && !passt(t) && t.endsWith(QLatin1Char('0')); ++n)
        t.chop(1);
    for (QChar c : {QLatin1Char('.'), QLatin1Char(',')})
        if (!passt(t) && t.endsWith(c))
            t.chop(1);
    // A separator counts as a decimal mark here only when at most one digit follows it, so the dot
    // in 1.234 does not cause a cut.
    for (QChar c : {QLatin1Char('.'), QLatin1Char(',')}) {
        const int p = t.lastIndexOf(c);
        if (!passt(t) && p >= 0 && p >= t.size() - 2)
            t.truncate(p);
    }
    // Runs whether or not the text fits, so the result never ends in a bare separator.
    while (t.endsWith(QLatin1Char('.')) || t.endsWith(QLatin1Char(',')))
        t.chop(1);
    return t;
}

} // namespace qddbliste

// --- The control grid -----------------------------------------------------------------------

TqvPaintDBCtrlGrid::TqvPaintDBCtrlGrid(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TqvPaintDBCtrlGrid"));
    // Without tracking, Qt delivers move events only while a button is held, and the hover frame
    // could not follow the mouse.
    setMouseTracking(true);
}

void TqvPaintDBCtrlGrid::SetMuster(enumPaintPanelMuster m)
{
    m_muster = m;
    update();
}

// Panels are numbered row by row: with three columns, index 4 lies in column 1 of row 1, counted
// from zero. ColCount must not be zero.
QRect TqvPaintDBCtrlGrid::PanelRect(int Index) const
{
    return QRect((Index % ColCount) * PanelWidth, (Index / ColCount) * PanelHeight, PanelWidth,
                 PanelHeight);
}

// Returns the panel under p, or -1 outside the panels or before the sizes are set. The test
// rectangles are one pixel larger than the panels, so on a shared edge the lower index wins.
int TqvPaintDBCtrlGrid::PanelBei(QPoint p) const
{
    if (PanelWidth <= 0 || PanelHeight <= 0)
        return -1;
    for (int i = 0; i < PanelCount(); ++i) {
        const QRect r((i % ColCount) * PanelWidth, (i / ColCount) * PanelHeight, PanelWidth + 1,
                      PanelHeight + 1);
        if (r.contains(p))
            return i;
    }
    return -1;
}

// Asks for a repaint only when the mouse is over a different panel than the one framed last.
// altFocusPanel is not changed here but in paintEvent, once the new frame has been drawn.
void TqvPaintDBCtrlGrid::DrawZeileUnterMouse(int x, int y)
{
    const int i = PanelBei(QPoint(x, y));
    if (i >= 0 && i != altFocusPanel)
        update();
}

QColor TqvPaintDBCtrlGrid::LeerTextFarbe(const QColor &basis)
{
    const uint32_t sw = ToGrafik::GetColorSchwarzWeiss_gc(ToGrafik::VonQColor(basis));
    return ToGrafik::ZuQColor(sw == 0x00FFFFFF ? 0x00CCCCCC : 0x00999999);
}

void TqvPaintDBCtrlGrid::paintEvent(QPaintEvent *)
{
    // Runs before the painter is opened, since it sets up the caption labels, which are widgets of
    // their own and are not drawn by this painter.
    if (OnDrawueberschrift)
        OnDrawueberschrift();
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    // DatenLeer may open the data, so it is asked last. The hint appears only when the grid
    // consists of a single panel; with more panels the draw callback handles the empty ones.
    if (DatenLeer && PanelCount() == 1 && DatenLeer()) {
        QColor basis = palette().color(QPalette::Window);
        if ((m_muster == ePaintPSeiten || m_muster == ePaintPSeitenHell) && oSetups)
            basis = ToGrafik::ZuQColor(oSetups->HintergrundColor_gc(0));
        QFont f = font();
        f.setPixelSize(24);
        p.setFont(f);
        p.setPen(LeerTextFarbe(basis));
        const QString text = QStringLiteral("Keine Einträge gefunden.");
        const QFontMetrics fm(f);
        const int l = (width() - fm.horizontalAdvance(text)) / 2;
        const int t = (height() - fm.height()) / 2;
        p.drawText(QRect(l, t, 500, 100), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    } else if (OnPaintPanel && PanelWidth > 0 && PanelHeight > 0) {
        for (int i = 0; i < PanelCount(); ++i) {
            const QRect r = PanelRect(i);
            // Each callback sees its panel's top left corner as the origin and cannot draw beyond
            // the panel. Save and restore also keep its font, pen and brush from reaching the next
            // panel.
            p.save();
            p.setClipRect(r);
            p.translate(r.topLeft());
            OnPaintPanel(p, i);
            p.restore();
        }
    }
    // The hover frame comes last so that panel backgrounds do not cover it. The position is read
    // afresh from the cursor, as paints also happen without a mouse move.
    const int i = PanelBei(mapFromGlobal(QCursor::pos()));
    if (i >= 0 && underMouse()) {
        const QRect r((i % ColCount) * PanelWidth, (i / ColCount) * PanelHeight, PanelWidth - 1,
                      PanelHeight - 1);
        p.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        p.drawRect(r);
        altFocusPanel = i;
    }
}

// --- The engine -----------------------------------------------------------------------------

// A click on a caption with a key selects the sort choice of that key.
class TqvBrowDBListeCtrl::KopfKlick : public QObject
{
public:
    explicit KopfKlick(TqvBrowDBListeCtrl &e) : e_(e) {}

protected:
    bool eventFilter(QObject *o, QEvent *ev) override
    {
        if (ev->type() == QEvent::MouseButtonRelease)
            for (int i = 0; i <= 50; ++i)
                if (e_.Ueberschriften[size_t(i)].tl == o) {
                    e_.UeberschriftKlick(i);
                    // The release is consumed here and does not reach the label. Captions not yet
                    // created have a null tl and cannot match.
                    return true;
                }
        return QObject::eventFilter(o, ev);
    }

private:
    TqvBrowDBListeCtrl &e_;
};

TqvBrowDBListeCtrl::TqvBrowDBListeCtrl(TqvBrow &o)
    : BrowEngine(o), kopfKlick(std::make_unique<KopfKlick>(*this))
{
}

// Uses the part of the key before the first dash, so a caption with the key 3-4 sorts by 3. The
// number is a key, not a list position, which is why the sort list is searched for the first entry
// with that key. Empty, non-numeric or non-positive keys do nothing.
void TqvBrowDBListeCtrl::UeberschriftKlick(int i)
{
    if (i < 0 || i > 50)
        return;
    QString s = Ueberschriften[size_t(i)].schluessel;
    if (s.isEmpty())
        return;
    if (s.contains(QLatin1Char('-')))
        s = s.left(s.indexOf(QLatin1Char('-')));
    bool ok = false;
    const int k = s.toInt(&ok);
    if (!ok || k <= 0)
        return;
    for (int j = 0; j < owner.SortListItemsCount(); ++j) {
        TBrowKeyStr lo, hi;
        if (owner.SortList2Key(j, lo, hi) == k) {
            owner.ResetBrow(uint8_t(j), 0, lo, hi, true, true);
            return;
        }
    }
}

// Has to be defined in this file: KopfKlick is complete only here, and the unique_ptr needs the
// full type to delete it.
TqvBrowDBListeCtrl::~TqvBrowDBListeCtrl() = default;

int TqvBrowDBListeCtrl::S(int v) const
{
    return Skal(v, eFontFaktorUndef);
}

// Without a scaling form the value is returned as it is, so sizes are then plain pixels.
int TqvBrowDBListeCtrl::Skal(int v, int faktor) const
{
    TqvForm *f = owner.GetSkalForm();
    return f ? f->Wert2ScreenX(v, false, enumFontFaktor(faktor)) : v;
}

void TqvBrowDBListeCtrl::InitBrow()
{
    grid = new TqvPaintDBCtrlGrid(owner.GridUntergrund ? owner.GridUntergrund
                                                       : static_cast<QWidget *>(&owner));
    grid->hide();
    grid->OnDrawueberschrift = [this] { AnpassungUeberschriften(); };
    grid->OnPaintPanel = [this](QPainter &p, int i) {
        if (!owner.OnDrawDBListePanel)
            return;
        // Canvas is valid only while the owner's callback runs. It is cleared afterwards because
        // the painter lives on the stack of paintEvent; PaintPanelVorTextout and DoText return at
        // once when it is null.
        Canvas = &p;
        p.setFont(grid->font());
        owner.OnDrawDBListePanel(grid, i);
        Canvas = nullptr;
    };
    DBControl = grid;
    QWidget *kopf = owner.DBListeHeaderPanel ? static_cast<QWidget *>(owner.DBListeHeaderPanel)
                                             : static_cast<QWidget *>(&owner);
    DBListeHeaderPanelInner = new TqvPaintPanel(kopf);
    DBListeHeaderPanelInner->setObjectName(QStringLiteral("DBListeHeaderPanelInner"));
}

void TqvBrowDBListeCtrl::InitDataSource(bool)
{
    // Only the set-up: the list never shows rows here, so the window is not opened.
    fenster = std::make_unique<TDatenFenster>();
    TdbTreiber *tr = owner.dbFeld ? owner.dbFeld->getDB() : nullptr;
    if (TSqLiteDriver *sql = tr ? tr->SqLiteTreiber : nullptr) {
        fenster->Connection = sql->getConnection();
        fenster->Treiber = sql;
        fenster->TableName = sql->getTabelleName();
    }
    fenster->SilentMode = true;
    fenster->LiveWindowParanoic = true;
    fenster->RowsetSize = 50;
    fenster->StrsTrim = false;
    // A failed open counts as not empty, so the hint for an empty list is not shown when the data
    // could not be read.
    grid->DatenLeer = [this] { return oeffneDaten() && fenster->IsEmpty(); };
    offenStand.clear();
}

// Builds the stamp that oeffneDaten compares to decide on reopening. Whatever influences the query
// there has to be part of it, or the list would keep showing old rows. It contains line breaks in
// any case, so it never equals a cleared offenStand.
QString TqvBrowDBListeCtrl::datenStand() const
{
    QString s = QString::number(owner.GetCurrentKeyNr()) + QLatin1Char('\n') + owner.FDFilter +
                QLatin1Char('\n') + (owner.FilterNoCase ? QLatin1Char('1') : QLatin1Char('0'));
    for (const auto &p : owner.FDFilterParameter)
        s += QLatin1Char('\n') + p.first + QLatin1Char('=') + p.second;
    if (owner.PBrowser)
        s += QLatin1Char('\n') + owner.PBrowser->LowKey_ + QLatin1Char('\n') +
             owner.PBrowser->HighKey_;
    return s;
}

// Opens the window or keeps the open one if the stamp is unchanged, which makes it cheap enough to
// call for each panel during a paint. After a reopen the window stands on the first record.
// Returns false while access is locked or the connection is not set up.
bool TqvBrowDBListeCtrl::oeffneDaten()
{
    if (!fenster || !fenster->Connection || !fenster->Treiber || owner.Datenzugriff_gesperrt)
        return false;
    const QString stand = datenStand();
    if (fenster->Active() && stand == offenStand)
        return true;
    const int k = std::max(1, owner.GetCurrentKeyNr());
    TSqLiteDriver &t = *fenster->Treiber;
    const QString bereich =
        owner.PBrowser ? t.AufbauWhere(k, owner.PBrowser->LowKey_, owner.PBrowser->HighKey_, false)
                       : QString();
    QString filter = owner.FDFilter;
    // Range and user filter are bracketed separately, giving (range) and (filter), so that an "or"
    // inside the filter cannot let in rows outside the range.
    if (!bereich.trimmed().isEmpty())
        filter = filter.isEmpty() ? bereich
                                  : QLatin1Char('(') + bereich + QStringLiteral(") and (") +
                                        filter + QLatin1Char(')');
    try {
        fenster->Close();
        fenster->IndexName = t.AufbauOrder(k, QString(), false, false);
        fenster->Filter = filter;
        fenster->FilterParameter = owner.FDFilterParameter;
        fenster->FilterCaseInsensitive = owner.FilterNoCase;
        fenster->Filtered = !filter.trimmed().isEmpty();
        fenster->Open();
        fenster->First();
        fenster->SetBufferCount(std::max(1, grid->PanelCount()));
    } catch (const std::exception &e) {
        trace(QStringLiteral("TqvBrowDBListeCtrl.oeffneDaten: ") + QString::fromUtf8(e.what()));
        // The cleared stamp makes the next call try again. The error is only traced, since this
        // code runs inside paint events and an exception must not leave them.
        offenStand.clear();
        return false;
    }
    offenStand = stand;
    return true;
}

// Reads nothing itself: with datenLesen it drops the stamp, and the following paint reopens the
// data. Without it, a changed filter or range is still noticed through the stamp.
void TqvBrowDBListeCtrl::RefreshBrow(bool datenLesen)
{
    if (datenLesen)
        offenStand.clear();
    if (grid)
        grid->update();
}

void TqvBrowDBListeCtrl::SetAndUpdateBrowserEx(const TBrowKeyStr &, int32_t,
                                               enumBrowRefMode RefMode, bool)
{
    refMode = RefMode;
    offenStand.clear();
    if (grid)
        grid->update();
}

// Tells whether the panel has a row to show. A resize can change the number of panels without
// reopening the data, so the row buffer is brought in line here before the shown rows are counted.
bool TqvBrowDBListeCtrl::VorbereitungPaintPanel(int Index)
{
    if (!grid || Index < 0 || Index >= grid->PanelCount() || !oeffneDaten())
        return false;
    if (fenster->BufferCount() != grid->PanelCount())
        fenster->SetBufferCount(std::max(1, grid->PanelCount()));
    return Index < fenster->ShownRows();
}

// Returns 0 when the panel has no row; a value that is not a number also gives 0.
int64_t TqvBrowDBListeCtrl::PanelRowID(int Index)
{
    if (!fenster || !fenster->Active() || Index < 0 || Index >= fenster->ShownRows())
        return 0;
    return fenster->WertAnzeige(Index, QStringLiteral("hrowID")).toLongLong();
}

// Fills the panel's background and leaves brush and pen set for DoText, which takes the line
// colour from the brush. A marked row takes precedence over the current one, and that over the
// stripes. On false nothing was drawn, and the caller should skip the panel.
bool TqvBrowDBListeCtrl::PaintPanelVorTextout(int Index)
{
    if (!Canvas || !VorbereitungPaintPanel(Index))
        return false;
    const int64_t id = PanelRowID(Index);
    const bool aktuell = fenster->ActiveRecord() == Index;
    const bool mark = owner.Browinternselect && owner.internselect_istmarkiert_FindRef(int(id));
    // Striping follows the record number, not the panel index, so a row keeps its colour while
    // scrolling: first shown record 5 and index 1 give 6, an even row.
    const bool gerade = (fenster->FirstShownRecNo() + Index) % 2 == 0;
    QColor brush = gerade ? rectbrushcolorallg2 : rectbrushcolorallg1;
    QColor pen = gerade ? rectpencolorallg2 : rectpencolorallg1;
    QColor schrift = gerade ? fontcolorallg2 : fontcolorallg1;
    if (mark) {
        brush = rectbrushcolormark;
        pen = rectpencolormark;
        schrift = fontcolormark;
    } else if (aktuell) {
        brush = rectbrushcolorcurrent;
        pen = rectpencolorcurrent;
        schrift = fontcolorcurrent;
    }
    // Until SetDBListeColor has been called, the widget palette replaces the colours chosen above.
    if (!colorsuebergeben) {
        brush = grid->palette().color(aktuell ? QPalette::Highlight : QPalette::Base);
        schrift = grid->palette().color(aktuell ? QPalette::HighlightedText : QPalette::Text);
        pen = brush;
    }
    QPainter &c = *Canvas;
    const QRect r(0, 0, grid->PanelWidth, grid->PanelHeight);
    c.setBrush(brush);
    c.setPen(pen.isValid() ? pen : brush);
    // An outline drawn with a one-pixel pen extends one pixel beyond the rectangle's size, so the
    // rectangle is reduced to keep the border inside the clip.
    c.drawRect(r.adjusted(0, 0, -1, -1));
    c.setPen(schrift);
    return true;
}

void TqvBrowDBListeCtrl::SetPaintedWidth(int breite)
{
    Alltextwidth = breite;
    SetLinksRechtsVisible();
}

void TqvBrowDBListeCtrl::LeereFelder()
{
    DBListeFelder = TarrBrowDBListeFelder{};
}

// --- Metrics

int TqvBrowDBListeCtrl::zeichenHoehe() const
{
    return QFontMetrics(Canvas ? Canvas->font() : grid ? grid->font() : owner.font()).height();
}

int TqvBrowDBListeCtrl::untenRand() const
{
    const enumbrLayoutInhalt l = owner.brLayout;
    return l == ebrLayoutKurz || l == ebrLayoutListe1 || l == ebrLayoutListe2 ||
                   l == ebrLayoutListe3
               ? 1
               : 0;
}

int TqvBrowDBListeCtrl::zeilenSchritt() const
{
    const bool weit = oSetups && oSetups->getLayout()->zeilenabstandGrossAllg;
    return int(std::nearbyint(zeichenHoehe() * (weit ? 1.1 : 0.9)));
}

// Centres two lines of text. If they are too tall, half of the overlap at the top is taken back,
// so the first line stays more readable: panel 30, margin 2 and line height 20 give -6, which
// becomes -3.
int TqvBrowDBListeCtrl::ersteZeileOben() const
{
    int t = (grid->PanelHeight - S(2) - 2 * zeichenHoehe()) / 2;
    if (t < 0)
        t /= 2;
    return t;
}

int TqvBrowDBListeCtrl::einzeiligOben() const
{
    return (grid->PanelHeight - S(2) - zeichenHoehe()) / 2;
}

// --- Column widths

void TqvBrowDBListeCtrl::BerechneDBListeFeldBreiten(int FesterPlatzAmAnfang, int &abstand,
                                                    bool mitcanvas)
{
    int Z = S(7);
    if (mitcanvas) {
        const int x = QFontMetrics(Canvas ? Canvas->font() : grid->font())
                          .horizontalAdvance(QLatin1Char('X'));
        if (x > 0)
            Z = x;
    }
    const int P = grid->PanelWidth;
    // Called again with the same panel width, character width and fields, it just returns the
    // stored gap. The comparison includes the calculated widths, so DBListeFelderAlt has to be
    // saved after the calculation.
    if (P == DBListeFelderGeswidth && Z == DBListeFelderZWidth &&
        DBListeFelder == DBListeFelderAlt) {
        abstand = DBListeFelderAbstand;
        return;
    }
    int n = 0;
    while (n < DBListeMaxFelder && DBListeFelder[size_t(n)].globcindex > 0)
        ++n;
    if (P != DBListeFelderGeswidth || n != DBListeFelderGesanz || Z != DBListeFelderZWidth ||
        DBListeFelder[0].optwidth == 0) {
        for (int k = 0; k < n; ++k) {
            TBrowDBListeFelderRec &f = DBListeFelder[size_t(k)];
            // A field without an optimal size takes its minimum as the optimum and therefore
            // cannot shrink.
            if (f.optzeichen == 0)
                f.optzeichen = f.minZeichen;
            f.optwidth = f.optzeichen * Z;
            f.minwidth = f.minZeichen * Z;
            f.aktwidth = f.optwidth;
            f.optAnzWidth = Z * int(f.OptAnzeigeName.size());
            f.durchgang = 0;
        }
        DBListeFelderGeswidth = P;
        DBListeFelderGesanz = n;
        DBListeFelderZWidth = Z;
    }

    const int platz = P - FesterPlatzAmAnfang;
    int gap = Z;
    auto passt = [&]() {
        int sum = 0;
        for (int k = 0; k < n; ++k)
            sum += DBListeFelder[size_t(k)].aktwidth;
        // Takes the largest gap that fits. With Z 7, four columns totalling 400 and 600 available,
        // factors 10 and 8 would need 680 and 624; factor 6 needs 568, so the gap is 42.
        for (int faktor : {10, 8, 6, 4, 2})
            if (platz >= sum + n * faktor * Z) {
                gap = faktor * Z;
                return true;
            }
        // Nothing fits: the rest is shared out, but at least one character width stays between
        // columns. With 450 available in the same example, 50 / 4 rounds to 12.
        gap = n > 0 ? std::max(Z, int(std::nearbyint(double(platz - sum) / n))) : Z;
        return false;
    };
    bool ok = passt();
    // Each round narrows the columns from right to left by a tenth of their leeway and stops as
    // soon as everything fits. The limit of 100 matters for a leeway of 5 pixels or less: its step
    // rounds to 0 but still counts as progress.
    for (int j = 1; j <= 100 && !ok; ++j) {
        bool verkleinert = false;
        for (int k = n - 1; k >= 0 && !ok; --k) {
            TBrowDBListeFelderRec &f = DBListeFelder[size_t(k)];
            f.durchgang = j;
            const int step = int(std::nearbyint((f.optwidth - f.minwidth) * 10 / 100.0));
            // The strict comparison keeps the width above the minimum: an optimum of 200 and a
            // minimum of 100 end at 110.
            if (f.minwidth + step < f.aktwidth) {
                f.aktwidth -= step;
                verkleinert = true;
            }
            ok = passt();
        }
        if (!verkleinert)
            break;
    }
    DBListeFelderAbstand = gap;
    abstand = gap;

    // The leading blank is more than an empty caption: AnpassungUeberschriften recognises this
    // format by it. An entry reads name, 100, width and optionally an alignment or sort key, for
    // example Name,100,142,3. Names must not contain commas or semicolons, because the text is
    // split at them.
    QString t = QStringLiteral(" ,100,") + QString::number(FesterPlatzAmAnfang) + QLatin1Char(';');
    Alltextwidth = FesterPlatzAmAnfang;
    for (int k = 0; k < n; ++k) {
        const TBrowDBListeFelderRec &f = DBListeFelder[size_t(k)];
        const bool kurz = f.aktwidth < f.optAnzWidth && !f.MinAnzeigeName.isEmpty() &&
                          f.MinAnzeigeName != f.OptAnzeigeName;
        t += (kurz ? f.MinAnzeigeName : f.OptAnzeigeName) + QStringLiteral(",100,") +
             QString::number(f.aktwidth + gap);
        if (f.rechtsbuendig_)
            t += QStringLiteral(",-r");
        else if (f.mittig)
            t += QStringLiteral(",-m");
        else if (!f.key.isEmpty())
            t += QLatin1Char(',') + f.key;
        t += QLatin1Char(';');
        Alltextwidth += f.aktwidth + gap;
    }
    owner.brLayoutListe1Ueberschrift = t;
    DBListeFelderAlt = DBListeFelder;
}

// --- Captions

QLabel *TqvBrowDBListeCtrl::ueberschrift(int i)
{
    TdbListeUeberschrift &u = Ueberschriften[size_t(i)];
    if (!u.tl && DBListeHeaderPanelInner) {
        u.tl = new QLabel(DBListeHeaderPanelInner);
        u.tl->setObjectName(QStringLiteral("Ueberschrift%1").arg(i));
        u.tl->installEventFilter(kopfKlick.get());
    }
    return u.tl;
}

// The key 3-4 matches 3 and 4. Because the dash is compared too, 3 does not match 13-4.
bool TqvBrowDBListeCtrl::SchluesselPasst(const QString &schluessel, int k)
{
    const QString n = QString::number(k);
    return schluessel == n || schluessel.startsWith(n + QLatin1Char('-')) ||
           schluessel.endsWith(QLatin1Char('-') + n);
}

// Runs at the start of each grid paint and places the labels according to the caption string. With
// a leading blank an entry holds percent and width, otherwise the left margin and the total width.
void TqvBrowDBListeCtrl::AnpassungUeberschriften()
{
    if (owner.brLayout != ebrLayoutListe1 || !grid)
        return;
    const QStringList teile = owner.brLayoutListe1Ueberschrift.split(QLatin1Char(';'));
    const bool neu = owner.brLayoutListe1Ueberschrift.startsWith(QLatin1Char(' '));
    const int P = grid->PanelWidth;
    int links = linksstart;
    int i = 0;
    for (; i < int(teile.size()) && i <= 50; ++i) {
        const QStringList f = teile[i].split(QLatin1Char(','));
        if (teile[i].isEmpty() || f.size() < 3)
            break;
        QLabel *l = ueberschrift(i);
        if (!l)
            return;
        TdbListeUeberschrift &u = Ueberschriften[size_t(i)];
        int lr = 0, rr = 0, w = 0;
        if (neu) {
            rr = S(10);
            const int prozent = f[1].toInt();
            const int breite = f[2].toInt();
            // At 100 percent the width is already in screen pixels and is used unscaled. Otherwise
            // the smaller value wins: 30 percent of 800 is 240, but a scaled width of 200 limits
            // it to 200.
            w = prozent == 100 ? breite - lr - rr
                               : std::min(int(std::nearbyint(prozent * P / 100.0)),
                                          Skal(breite, eFontFaktorNo)) -
                                     lr - rr;
            // A fourth part starting with a dash is an alignment mark, not a key, so such a
            // caption cannot be clicked.
            u.schluessel = f.size() > 3 && !f[3].startsWith(QLatin1Char('-')) ? f[3] : QString();
        } else {
            lr = f[1].toInt();
            w = f[2].toInt() - lr;
            u.schluessel.clear();
        }
        l->setText(f[0]);
        l->setContentsMargins(lr, 0, rr, 0);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        l->setCursor(u.schluessel.isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
        l->setGeometry(links, 0, std::max(1, w + lr + rr), DBListeHeaderPanelInner->height());
        l->show();
        links += w + lr + rr;
    }
    // Labels left over from a longer caption string lose their key, or a click on them would still
    // sort.
    for (; i <= 50; ++i) {
        TdbListeUeberschrift &u = Ueberschriften[size_t(i)];
        u.schluessel.clear();
        if (ueberschrift(i)) {
            u.tl->setText(QStringLiteral(" "));
            u.tl->setContentsMargins(0, 0, 0, 0);
            u.tl->setCursor(Qt::ArrowCursor);
            u.tl->resize(1, u.tl->height());
        }
    }
}

// --- Cells

int TqvBrowDBListeCtrl::GetTextLinks(int prozent, int maxwidth)
{
    return std::min(Skal(maxwidth, eFontFaktorWidth),
                    int(std::nearbyint(prozent * grid->PanelWidth / 100.0)));
}

// Writes one cell and moves left on to the next, so cells must be drawn in column order. Text that
// is too wide first loses the century of a date, then is wrapped if allowed, and otherwise stays
// on one clipped line. At 100 percent maxwidth is taken as exact pixels without inner padding.
void TqvBrowDBListeCtrl::DoText(const QString &s_, int &left, int prozent, int maxwidth, bool fett,
                                bool /*gross*/, bool umbruch, int aktabstand, bool rechtsbuendig,
                                bool mittig)
{
    if (!Canvas || !grid)
        return;
    QPainter &c = *Canvas;
    QString s = s_.trimmed();
    const int a = prozent == 100 ? 0 : S(10);
    QFont f = c.font();
    f.setBold(fett);
    c.setFont(f);
    const QFontMetrics fm(f);
    const int P = grid->PanelWidth;
    const int H = fm.height();
    int zelle = prozent == 100 ? maxwidth
                               : std::min(Skal(maxwidth, eFontFaktorWidth),
                                          int(std::nearbyint(prozent * P / 100.0)));
    zelle = std::max(0, std::min(zelle, P - left));
    const int textraum = zelle - a;
    const bool darfUmbrechen = umbruch && !headpanelklein && 1.8 * H <= grid->PanelHeight;
    auto passt = [&](const QString &t) { return fm.horizontalAdvance(t) <= textraum; };

    if (!passt(s)) {
        s = qddbliste::DatumOhneJahrhundert(s);
        // The blank gives the word wrap a place to break: 24.12.23 becomes 24.12. 23.
        if (s.size() == 8 && s.at(5) == QLatin1Char('.') && !passt(s) && darfUmbrechen)
            s.insert(6, QLatin1Char(' '));
    }
    const int unten = grid->PanelHeight - untenRand();
    if (!passt(s) && darfUmbrechen &&
        (s.contains(QLatin1Char('-')) || s.contains(QLatin1Char(' '))) && !owner.browmax) {
        // Removing the blank first and then adding it to each hyphen avoids doubling it where one
        // was already there. The blanks allow a break after the hyphen.
        s.replace(QStringLiteral("- "), QStringLiteral("-"));
        s.replace(QStringLiteral("-"), QStringLiteral("- "));
        const int oben = ersteZeileOben();
        c.drawText(QRect(left, oben, std::max(0, textraum), std::max(0, unten - oben)),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, s);
    } else {
        int ausrichtung = Qt::AlignLeft;
        if (rechtsbuendig) {
            ausrichtung = Qt::AlignRight;
            // The separator is required because shortening drops trailing zeros: a whole number
            // such as 1500 would otherwise turn into 15.
            if (!passt(s) && oStrings().IstZahl(s, false) &&
                (s.contains(QLatin1Char('.')) || s.contains(QLatin1Char(','))))
                s = qddbliste::ZahlGekuerzt(s, passt);
        } else if (mittig) {
            ausrichtung = Qt::AlignHCenter;
        }
        const QRect r(left, einzeiligOben(), std::max(0, textraum), H);
        c.save();
        c.setClipRect(QRect(left, 0, std::max(0, zelle), grid->PanelHeight));
        c.drawText(r, ausrichtung | Qt::AlignTop | Qt::TextSingleLine, s);
        c.restore();
    }

    if (liniens || linienw) {
        const QColor brush = c.brush().color();
        // The row's state is recognised by the brush PaintPanelVorTextout has set. If two states
        // share a brush colour, the first match in this order decides.
        const QColor linie = brush == rectbrushcolormark      ? linepencolormark
                             : brush == rectbrushcolorcurrent ? linepencolorcurrent
                             : brush == rectbrushcolorallg2   ? linepencolorallg2
                                                              : linepencolorallg1;
        const int halb = (aktabstand > 0 ? aktabstand : a) / 2;
        const int x = left + zelle + halb;
        c.save();
        c.setPen(linie);
        c.setBrush(Qt::NoBrush);
        // The rectangle starts at -1, so its left and top edges fall outside the panel's clip and
        // just the right and bottom lines show.
        if (liniens && linienw && rectbrushcolorallg1 == rectbrushcolorallg2)
            c.drawRect(QRect(QPoint(-1, -1), QPoint(x, unten)));
        else if (liniens)
            c.drawLine(x, 0, x, unten);
        else
            c.drawLine(0, grid->PanelHeight - 1, P, grid->PanelHeight - 1);
        c.restore();
    }
    // A column cut off at the panel's edge still advances by its full width, so the following ones
    // start outside and get a cell width of 0.
    left += prozent == 100 && textraum < 10 ? maxwidth : zelle;
}

// --- Settings

void TqvBrowDBListeCtrl::SetDBListeColor(const std::array<QColor, 16> &c, bool liniens_,
                                         bool linienw_, bool mitcolorspalte)
{
    // The array is ordered in groups of four: odd rows, even rows, current row, marked row, each
    // with brush, border, line and font. Callers have to supply the colours in this order.
    QColor *ziele[16] = {
        &rectbrushcolorallg1,   &rectpencolorallg1,   &linepencolorallg1,   &fontcolorallg1,
        &rectbrushcolorallg2,   &rectpencolorallg2,   &linepencolorallg2,   &fontcolorallg2,
        &rectbrushcolorcurrent, &rectpencolorcurrent, &linepencolorcurrent, &fontcolorcurrent,
        &rectbrushcolormark,    &rectpencolormark,    &linepencolormark,    &fontcolormark};
    for (size_t i = 0; i < 16; ++i)
        *ziele[i] = c[i];
    liniens = liniens_;
    linienw = linienw_;
    MitColorSpalte = mitcolorspalte;
    colorsuebergeben = true;
}

void TqvBrowDBListeCtrl::SetDBListeHeaderPanelGroesse(bool grossklein, bool &resized)
{
    headpanelklein = !grossklein;
    int h = Skal(40, eFontFaktorHeight);
    if (!grossklein) {
        int v = 30;
        if (DefaultrowheightUnskaliert > 0) {
            double d = DefaultrowheightUnskaliert * 1.5 * LiRowheightfaktor;
            if (RowheightScale > 0.1)
                d *= RowheightScale;
            v = int(std::nearbyint(d));
        }
        h = Skal(v, eFontFaktorHeight);
    }
    QWidget *kopf = owner.DBListeHeaderPanel;
    if (kopf && kopf->height() != h) {
        kopf->resize(kopf->width(), h);
        if (DBListeHeaderPanelInner)
            DBListeHeaderPanelInner->resize(DBListeHeaderPanelInner->width(), h);
        resized = true;
        ResizeBrow();
    }
}

void TqvBrowDBListeCtrl::SetDefaultRowHeightFaktor(int h_unskaliert, double FScale,
                                                   double Rowheightfaktor)
{
    const bool geaendert = h_unskaliert != DefaultrowheightUnskaliert || FScale != RowheightScale ||
                           Rowheightfaktor != LiRowheightfaktor;
    DefaultrowheightUnskaliert = h_unskaliert;
    RowheightScale = FScale;
    LiRowheightfaktor = Rowheightfaktor;
    if (geaendert && headpanelklein) {
        bool resized = false;
        SetDBListeHeaderPanelGroesse(false, resized);
        // A changed header height has already triggered ResizeBrow, so this avoids a second run.
        if (!resized)
            ResizeBrow();
    }
}

// --- Geometry and sideways scrolling

void TqvBrowDBListeCtrl::ResizeBrow()
{
    if (owner.keinresize || !grid)
        return;
    trace(QStringLiteral("TqvBrowDBListeCtrl.ResizeBrow in (") + owner.objectName() +
          QLatin1Char(')'));
    const int verfuegbar = std::max(0, grid->height());
    // Without an item width the list has one column, and rows grow as the owner gets narrower. The
    // breakpoints must descend, since the smallest is tested first. A base height of 40 becomes
    // 68, 148 or 188.
    if (AktListeItemWidth <= 0) {
        const std::array<int, 3> *bp =
            owner.brLayout == ebrLayoutListe2   ? &owner.brLayoutListe2Breakpoints
            : owner.brLayout == ebrLayoutListe3 ? &owner.brLayoutListe3Breakpoints
                                                : &owner.brLayoutListe1Breakpoints;
        const int h0 = S(AktListeItemHeight);
        double h = h0;
        const int breite = owner.width();
        if (breite < (*bp)[2])
            h += 0.7 * h0 + 3 * h0;
        else if (breite < (*bp)[1])
            h += 0.7 * h0 + 2 * h0;
        else if (breite < (*bp)[0])
            h += 0.7 * h0;
        grid->PanelHeight = std::max(1, int(std::nearbyint(h)));
        grid->ColCount = 1;
        // At least one row is kept even when the grid is lower than a panel; likewise ColCount
        // never drops below 1, as panel positions are divided by it.
        grid->RowCount = std::max(1, verfuegbar / grid->PanelHeight);
        grid->PanelWidth = grid->width();
    } else {
        const int w = std::max(1, Skal(AktListeItemWidth, eFontFaktorNo));
        const int h = std::max(1, Skal(AktListeItemHeight, eFontFaktorNo));
        grid->ColCount = std::max(1, owner.width() / w);
        grid->RowCount = std::max(1, verfuegbar / h);
        grid->PanelWidth = w;
        grid->PanelHeight = h;
    }
    CellcountsInitialisiert = true;
    trace(QStringLiteral("TqvBrowDBListeCtrl.ResizeBrow out (") + owner.objectName() +
          QLatin1Char(')'));
}

// Reveals more on the right by moving the start up to 200 scaled units to the left, without
// passing the right end. At scale 1, a width of 800 and a text width of 1100 give -200, then -300,
// then false.
bool TqvBrowDBListeCtrl::ListeNachRechts()
{
    if (!grid || grid->width() >= linksstart + Alltextwidth)
        return false;
    schiebeListe(std::max(grid->width() - Alltextwidth, linksstart - S(200)));
    return true;
}

bool TqvBrowDBListeCtrl::ListeNachLinks()
{
    if (linksstart >= 0)
        return false;
    schiebeListe(std::min(linksstart + S(200), 0));
    return true;
}

void TqvBrowDBListeCtrl::schiebeListe(int start)
{
    linksstart = start;
    if (DBListeHeaderPanelInner)
        DBListeHeaderPanelInner->setGeometry(linksstart, 0, Alltextwidth,
                                             DBListeHeaderPanelInner->height());
    SetLinksRechtsVisible();
}

void TqvBrowDBListeCtrl::SetLinksRechtsVisible()
{
    const bool liste1 = owner.brLayout == ebrLayoutListe1;
    // The buttons also stay visible while the list is shifted, even if it would fit by now;
    // otherwise there would be no way to scroll back.
    const bool zeigen = (liste1 && grid && Alltextwidth > grid->width()) || linksstart < 0;
    if (owner.btnnachrechts) {
        owner.btnnachrechts->setVisible(zeigen);
        owner.btnnachrechts->setEnabled(zeigen);
    }
    if (owner.btnnachlinks) {
        owner.btnnachlinks->setVisible(zeigen);
        owner.btnnachlinks->setEnabled(liste1 && linksstart < 0);
    }
}

void TqvBrowDBListeCtrl::Neuzeichnen()
{
    trace(QStringLiteral("TqvBrowDBListeCtrl.Neuzeichnen"));
    if (grid)
        grid->update();
}

std::unique_ptr<BrowEngine> NeueDBListeEngine(TqvBrow &b)
{
    return std::make_unique<TqvBrowDBListeCtrl>(b);
}
