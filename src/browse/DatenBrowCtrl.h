#pragma once
// The base controller of the list screens: fills a browse panel with the records of one table
// and reacts to new, change, delete and search operations on it. The list screen's form binds
// the panel's events to its handlers, which call the hooks below; subclasses override them.
#include "browse/KBrowser.h"
#include "browse/qvBrowTypes.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>

class QObject;
class QWidget;
class TdbBase;
class TdbProject;
class TqvBrow;
class TqvForm;
class TqvSuchPanel;

// The sixteen row colours of the painted list: odd, even, current and marked rows, each brush,
// pen, line and font.
struct DBListeFarben
{
    std::array<uint32_t, 16> farben{};
    bool mitcolorspalte = false;
};

class TDatenBrowCtrl
{
public:
    // Binds the controller to its panel and table. Uebernahme and ebrLayout are for the
    // subclasses.
    TDatenBrowCtrl(TqvBrow *Brow, bool Uebernahme, TdbBase *dbFeld, TqvForm *SkalForm,
                   enumbrLayoutInhalt ebrLayout);
    // The panel and the table are not freed.
    virtual ~TDatenBrowCtrl();
    TDatenBrowCtrl(const TDatenBrowCtrl &) = delete;
    TDatenBrowCtrl &operator=(const TDatenBrowCtrl &) = delete;

    // --- Hooks of the panel's events.
    virtual void DoBrowSuchPanelSuche(QObject *sender) {}
    virtual void BrowOnDrawDBListeUeberschrift() {}
    virtual void BrowOnDrawDBListePanel(QWidget *DBCtrlGrid, int Index) {}
    virtual void BrowOnDrawDBListeColors();
    virtual void DoBrowBuildRow(RowRec &RR) {}
    virtual void DoBrowSetHeaderFooter() {}
    virtual void DoBrowInitSortList() {}
    // Key 1, the key range unchanged.
    virtual int DoBrowSortList2Key(int i, TBrowKeyStr &LKey, TBrowKeyStr &HKey) { return 1; }
    virtual void Zeilendruck() {}
    virtual TBrowKeyStr DoBrowSuchFeld2KeyStr();
    virtual void DoBrowTextausZelle(QObject *sender, int ACol, int ARow, const QString &Value) {}
    // No cell may be edited.
    virtual bool DoBrowTextSelectCell(QObject *sender, int ACol, int ARow, const QString &Header)
    {
        return false;
    }

    // --- The list screen and the data operations around their work.
    virtual bool GetRef(int &aref);
    // The records to delete as decimal texts: the marked rows, else the current one.
    virtual bool VorLoeschen(QStringList &TS);
    virtual void NachLoeschen(bool ok);
    virtual bool VorAendern(int &aref);
    virtual void NachAendern(bool ok, int aref);
    virtual bool VorNeu() { return true; }
    virtual void NachNeu(bool ok, int aref);
    virtual bool VorSuche() { return true; }
    virtual void NachSuche(bool ok, int aref);
    virtual void SchreibeSpalten();

    // Rebuilds the sort choices keeping the chosen index.
    void UpdateBrow();
    // Puts a search panel above the list.
    void InitSuche(const QString &text, int id, int anzfrueher, int heightprozent);
    // After settings changed.
    void AktualisiereListenVonRechts(bool MitSpalten, bool Log, bool LE, bool Update,
                                     TdbProject *dbProject);
    // The painted list's row colours from the layout settings.
    static DBListeFarben DBListeColors();

    bool inDrawFlaggeInZelle = false;
    TdbBase *browdbFeld = nullptr;
    QPointer<TqvBrow> brow;
    QPointer<TqvForm> SkalForm;
    QPointer<TqvSuchPanel> panelsuchetop;
    std::function<void(QObject *)> DoNachBtnSuche;

protected:
    // Positions the list on aref.
    void aufRef(int aref);
};
