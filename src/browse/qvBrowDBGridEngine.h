#pragma once
// The DB grid as a row engine of the browse panel: hands the panel's commands to
// TqvBrowDBGridCtrl and keeps the engine's view of the panel (TDBGridPanel) in step with the
// panel's own fields, before every call into the engine and around every call back.
#include "browse/DBGrid.h"
#include "browse/qvBrowEngine.h"

#include <QRect>
#include <memory>

class TqvBrowDBGridEngine : public BrowEngine
{
public:
    explicit TqvBrowDBGridEngine(TqvBrow &owner);
    ~TqvBrowDBGridEngine() override;

    TqvBrowDBGridCtrl &Ctrl() { return *ctrl; }
    const TDBGridPanel &Panel() const { return panel; }

    void InitBrow() override;
    void Reinit() override;

    void FirstPage() override;
    void LastPage() override;
    void PageDown() override;
    void PageUp() override;
    void Linedown() override;
    void LineUp() override;
    bool iProcessPostCommand(Qt::KeyboardModifiers BS, uint16_t BK, bool Status) override;

    void RefreshBrow(bool datenLesen) override;
    void GridMouseToCell(int x, int y, int &acol, int &arow) override;
    bool isCurRowColState(TGridDrawState state) const override;
    bool IsMouseOverRowColState(TGridDrawState state) const override;
    void SetRefMode(enumBrowRefMode mode) override;

    void SetHeaderFooterPrim(const QByteArray &AHeader, const QByteArray &AFooter, int Start,
                             const TCol2key &col2key, const TbrFormat &brFormat,
                             const QString &sFelder, bool updateerzwingen,
                             bool aktualisierebrowser) override;
    void OnScroll(Qt::Orientation o, TScrollCode ScrollCode, int &ScrollPos) override;
    void SetAndUpdateBrowserEx(const TBrowKeyStr &NewKeyStr, int32_t NewRef,
                               enumBrowRefMode RefMode, bool updateerzwingen) override;
    int GetCurrentRec() override;
    int32_t GetCurrentDatRef() override;

    void BrowGridMouseMove(Qt::KeyboardModifiers Shift, int X, int Y) override;
    void BrowGridMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X,
                           int Y) override;

    void InitDataSource(bool reinitfields) override;
    TDatenFenster *GetDataSet() const override { return ctrl->GetDataSet(); }
    TqvBrowDBGridCtrl *DBGrid() override { return ctrl.get(); }
    void SetAfterScroll(const TBrowSimpleProc &p) override;
    void ScaleBrow(double ascale) override;
    void GridsetOnDrawColumnCell(const TBrowDrawColumnCellProc &p) override;
    void SetDefaultDrawing(bool b) override;
    void SetGridFont(const QFont &f) override;

    QString GetFeldWert(const QString &Feldname);
    void refresh_Position2();

    // Shift states of the engine's handlers.
    static uint16_t ShiftWort(Qt::KeyboardModifiers m);

private:
    class Abgleich;
    // The panel's fields into the engine's view, and what the engine changed back.
    void vomPanel();
    void zumPanel();
    int zeichenBreite() const;
    // The panel re-sorts by sort choice k (a click on a column title).
    void sortiereNach(int k);

    TDBGridPanel panel;
    std::unique_ptr<TqvBrowDBGridCtrl> ctrl;
    QRect gummibandZellen; // cells under the rubber band before its last move
    std::unique_ptr<QObject> tastenFilter;
};

// The panel's DB grid engine factory.
std::unique_ptr<BrowEngine> NeueDBGridEngine(TqvBrow &b);
