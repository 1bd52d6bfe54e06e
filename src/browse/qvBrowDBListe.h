#pragma once
// The painted list as a row engine of the browse panel: rows painted as panels of a control
// grid with a strip of column captions above. It serves only the list layouts; here it sets up
// its data window and its view (columns, widths, captions, cell drawing) without showing rows.
#include "browse/qvBrowEngine.h"
#include "base/LayoutTypen.h"

#include <QColor>
#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class QLabel;
class QPainter;
class TqvPaintPanel;

// One column of the list.
struct TBrowDBListeFelderRec
{
    QString Feldname;
    QString OptAnzeigeName; // full caption
    QString MinAnzeigeName; // short caption
    QString Wert;
    int globcindex = 0; // global column number; the column exists while > 0
    int minZeichen = 0, optzeichen = 0, maxzeichen = 0;
    QString key; // sort key number that a click on the caption selects
    int aktwidth = 0, minwidth = 0, optwidth = 0, optAnzWidth = 0;
    int durchgang = 0; // the last shrinking pass that touched the column
    bool rechtsbuendig_ = false, mittig = false, fettschrift = false;
    QString Zusatz;

    bool operator==(const TBrowDBListeFelderRec &) const = default;
};
constexpr int DBListeMaxFelder = 100;
// Column k is element k - 1.
using TarrBrowDBListeFelder = std::array<TBrowDBListeFelderRec, DBListeMaxFelder>;

struct TdbListeUeberschrift
{
    QLabel *tl = nullptr;
    QString schluessel; // empty: the caption is not clickable
};

// A row panel painted in a paint cycle.
struct TZellenArrayCtrl
{
    int index = 0;
    int hrowID = 0;
    bool mark = false;
    QString text;
};

// The control grid of the painted list: row panels of PanelWidth x PanelHeight in ColCount
// columns and RowCount rows.
class TqvPaintDBCtrlGrid : public QWidget
{
    Q_OBJECT
public:
    explicit TqvPaintDBCtrlGrid(QWidget *parent = nullptr);

    int altFocusPanel = -1;
    enumThemaMusterID ThemaMusterID = eThemaMusterIDKeins;
    // Run at the start of every paint: brings the captions up to date.
    std::function<void()> OnDrawueberschrift;
    // Whether the grid's data set exists and holds no record (empty: no data set).
    std::function<bool()> DatenLeer;
    // Paints the row panel Index; the painter stands at the panel's top left corner and is
    // clipped to it.
    std::function<void(QPainter &, int Index)> OnPaintPanel;
    // The rectangle of panel Index in the grid.
    QRect PanelRect(int Index) const;
    int ColCount = 1, RowCount = 1;
    int PanelWidth = 0, PanelHeight = 0;
    int PanelCount() const { return ColCount * RowCount; }

    enumPaintPanelMuster Muster() const { return m_muster; }
    void SetMuster(enumPaintPanelMuster m);
    // Repaints when the mouse moved onto another panel than the one framed last.
    void DrawZeileUnterMouse(int x, int y);
    // The panel index whose bounds hold the point (edges included); -1 for none.
    int PanelBei(QPoint p) const;
    // "Keine Einträge gefunden." is drawn in $CCCCCC on dark bases, else in $999999.
    static QColor LeerTextFarbe(const QColor &basis);

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    enumPaintPanelMuster m_muster = ePaintPanelMusterKeins;
};

class TqvBrowDBListeCtrl : public BrowEngine
{
public:
    explicit TqvBrowDBListeCtrl(TqvBrow &owner);
    ~TqvBrowDBListeCtrl() override;

    TqvPaintDBCtrlGrid *Grid() const { return grid; }

    void InitBrow() override;
    void ResizeBrow() override;
    void InitDataSource(bool reinitfields) override;
    TDatenFenster *GetDataSet() const override { return fenster.get(); }
    void LeereFelder() override;
    void ScrollRechts() override { ListeNachRechts(); }
    void ScrollLinks() override { ListeNachLinks(); }

    // --- Columns and widths.
    // Fits the columns into the panel width less FesterPlatzAmAnfang: first by narrowing the
    // gap (10, 8, 6, 4, 2 characters), then by shrinking columns from the right in steps of a
    // tenth of their play; rebuilds the caption text of the first list layout.
    void BerechneDBListeFeldBreiten(int FesterPlatzAmAnfang, int &abstand, bool mitcanvas);
    // The captions from the caption text of the first list layout.
    void AnpassungUeberschriften();
    // A click on caption i: the sort choice of its key (the part before a "-") and the list
    // reset to it; nothing for a caption without a key.
    void UeberschriftKlick(int i);
    // Whether the caption's key selects the sort key k (equal, "k-..." or "...-k").
    static bool SchluesselPasst(const QString &schluessel, int k);

    // --- Rows. The data window is opened at the first paint over the panel's table in the
    // order of its current key, with its filter, and read again after every change of them.
    void RefreshBrow(bool datenLesen) override;
    void SetAndUpdateBrowserEx(const TBrowKeyStr &NewKeyStr, int32_t NewRef,
                               enumBrowRefMode RefMode, bool updateerzwingen) override;
    void SetRefMode(enumBrowRefMode mode) override { refMode = mode; }
    // Whether panel Index shows a row (the first row of the window is in panel 0).
    bool VorbereitungPaintPanel(int Index);
    // The row id of the row in panel Index; 0 when the panel shows none.
    int64_t PanelRowID(int Index);
    // Fills the panel's background (odd, even, marked or current row) on Canvas, sets the pen to
    // the row's font colour and draws its frame; false when the panel shows no row.
    bool PaintPanelVorTextout(int Index);
    // The list's sideways offset and the width the row painting took, for the scroll buttons.
    void SetPaintedWidth(int breite);

    // --- Drawing primitives of the list screen's row painting; they draw with Canvas.
    // The left start of the first cell after a fixed part.
    int GetTextLinks(int prozent, int maxwidth);
    void DoText(const QString &s, int &left, int prozent, int maxwidth, bool fett, bool gross,
                bool umbruch, int aktabstand, bool rechtsbuendig, bool mittig);

    // --- Settings.
    void SetDBListeColor(const std::array<QColor, 16> &farben, bool liniens_, bool linienw_,
                         bool mitcolorspalte);
    void SetDefaultRowHeightFaktor(int h_unskaliert, double FScale, double Rowheightfaktor);
    void SetDBListeHeaderPanelGroesse(bool grossklein, bool &resized);

    // --- Sideways scrolling (first list layout).
    bool ListeNachLinks();
    // The list's text and its header start at x = start (0 or left of the grid).
    void schiebeListe(int start);
    bool ListeNachRechts();
    void SetLinksRechtsVisible();
    void Neuzeichnen();

    // --- Fields.
    TarrBrowDBListeFelder DBListeFelder, DBListeFelderAlt;
    int DBListeFelderGeswidth = 0, DBListeFelderAbstand = 0, DBListeFelderGesanz = 0,
        DBListeFelderZWidth = 0;
    int linksstart = 0;   // 0 or negative
    int Alltextwidth = 0; // width of all columns
    std::array<TdbListeUeberschrift, 51> Ueberschriften;
    bool headpanelklein = false;
    bool nutzecache = false;
    bool MitColorSpalte = false;
    int AktListeItemWidth = 0, AktListeItemHeight = 0;
    QVector<TZellenArrayCtrl> arrZellen, arrZellenalt;
    // allg1 (odd), allg2 (even), current, mark: brush, pen, line and font colour each.
    QColor rectbrushcolorallg1, rectpencolorallg1, linepencolorallg1, fontcolorallg1;
    QColor rectbrushcolorallg2, rectpencolorallg2, linepencolorallg2, fontcolorallg2;
    QColor rectbrushcolorcurrent, rectpencolorcurrent, linepencolorcurrent, fontcolorcurrent;
    QColor rectbrushcolormark, rectpencolormark, linepencolormark, fontcolormark;
    bool liniens = false, linienw = false, colorsuebergeben = false;
    double LiRowheightfaktor = 1.0, RowheightScale = 0.0;
    int DefaultrowheightUnskaliert = 0;
    TqvPaintPanel *DBListeHeaderPanelInner = nullptr;
    bool CellcountsInitialisiert = false;
    bool SpaltenverschiebenErlaubt_b = false;
    int LastIndexMouseover = -1;
    // The painter of the row being painted, and the panel's rectangle in it.
    QPainter *Canvas = nullptr;

private:
    // Opens (or reopens after a change) the data window; false when there is no table.
    bool oeffneDaten();
    QString datenStand() const;
    int S(int v) const;
    int Skal(int v, int faktor) const;
    int zeichenHoehe() const;
    int untenRand() const;
    int zeilenSchritt() const;
    int ersteZeileOben() const;
    int einzeiligOben() const;
    QLabel *ueberschrift(int i);

    class KopfKlick;
    TqvPaintDBCtrlGrid *grid = nullptr;
    std::unique_ptr<TDatenFenster> fenster;
    std::unique_ptr<KopfKlick> kopfKlick;
    QString offenStand; // what the open window was opened for; empty: to be opened
    enumBrowRefMode refMode = eBrowRefExakt;
};

namespace qddbliste {
// "dd.mm.yyyy" without the century ("dd.mm.yy"); other texts unchanged.
QString DatumOhneJahrhundert(const QString &s);
// A right-aligned number that does not fit, shortened while passt() says it does not fit:
// up to three trailing "0", then a trailing "." and ",", then the decimals from a "." or ","
// in the last two places; a trailing "." or "," never stays.
QString ZahlGekuerzt(const QString &s, const std::function<bool(const QString &)> &passt);
} // namespace qddbliste

// The panel's painted list engine factory.
std::unique_ptr<BrowEngine> NeueDBListeEngine(TqvBrow &b);
