#pragma once
// The QSO search dialog of the selection screen: controller and transfer record.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class TDatenQSOBrowCtrl;
class TSuchenQSOForm;

struct TSuchenQSOCtrlRec
{
    std::unique_ptr<QStringList> TSsuchfeld;
    int32_t eSuchfeld_itemindex = 0;
    bool eSort_checked = false;
    bool eBeginn_checked = false;
    int32_t combower_itemindex = 0;
    QString suche_s;
};

class TSuchenQSOCtrl
{
public:
    static std::unique_ptr<TSuchenQSOCtrl> InitDirekt(TDatenQSOBrowCtrl *BrowCtrl);
    static std::unique_ptr<TSuchenQSOCtrl> Preload();
    ~TSuchenQSOCtrl();
    void InitMitDaten(TDatenQSOBrowCtrl *BrowCtrl);
    // True when the dialog ended with OK.
    bool Execute();
    // The re-sort box for the chosen field: enabled and set from the settings on a logbook of
    // the standard format, else unchanged.
    void GetSort(int32_t eSuchfeld_itemindex, bool &sortenabled, bool &sortchecked);

    int32_t setupid = 0;

private:
    void LadeSuchRec(TSuchenQSOCtrlRec &R);
    void StarteSuche(TSuchenQSOCtrlRec &R);

    TDatenQSOBrowCtrl *BrowCtrl = nullptr;
    std::unique_ptr<TSuchenQSOForm> Form;
};
