#pragma once
// The own-data page of the main window: the records of the current own-data file in a
// browse panel with new, change, delete, help and close; the label list docks at its left.
#include "browse/qvBrowTypes.h"

#include <QWidget>
#include <memory>

class QLabel;
class TDatenBrowCtrl;
class THauptWin;
class TqvBitBtn;
class TqvBrow;
class TqvPaintPanel;

class TEigDatenSeite : public QWidget
{
    Q_OBJECT
public:
    explicit TEigDatenSeite(THauptWin &w, QWidget *parent = nullptr);
    ~TEigDatenSeite() override;

    // The grid's events, forwarded to the list controller when there is one.
    void browEigDatenBuildRow(RowRec &RR);
    void browEigDatenInitSortList();
    void browEigDatenSetHeaderFooter();
    int browEigDatenSortList2Key(int i, TBrowKeyStr &LKey, TBrowKeyStr &HKey);
    int browEigDatenBrowColWidths(int i);
    bool browEigDatenBefore_Loesch();
    void Aendern();
    void btnEigDatenNeuvx4Click();
    void btnEigDatenLoeschenvx4Click();
    void btnEigDatenHilfevx4Click();
    void btnEigDatenEndevx4Click();
    void panelEigDatenResize();

    QWidget *panellistviewuntergrundqddaten = nullptr;
    QWidget *panelEigDatenrechts = nullptr;
    QLabel *lpanelEigDatenCaption = nullptr;
    QWidget *PanelEigDatenOben = nullptr;
    QLabel *lPanelEigDatenOben = nullptr;
    TqvBrow *browEigDaten = nullptr;
    TqvPaintPanel *panelEigDatenschalterUntergrund = nullptr;
    QWidget *panelEigDatenSchalter = nullptr;
    TqvBitBtn *btnEigDatenNeuvx4 = nullptr;
    TqvBitBtn *btnEigDatenAendernvx4 = nullptr;
    TqvBitBtn *btnEigDatenLoeschenvx4 = nullptr;
    TqvBitBtn *btnEigDatenHilfevx4 = nullptr;
    TqvBitBtn *btnEigDatenEndevx4 = nullptr;
    // The list controller serving the grid; none while the own-data lists are not built.
    std::unique_ptr<TDatenBrowCtrl> EigDatenBrowCtrl;

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    THauptWin &w;
};

// The own-data page of the window, made on first use.
TEigDatenSeite *eigDatenSeite(THauptWin &w);
// The help context of the page.
constexpr int32_t kHilfeEigDaten = 300080004;
