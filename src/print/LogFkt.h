#pragma once
// The facade of the logbook list dialogs: the QSO search of the selection screen's lists.
#include <cstdint>
#include <memory>

class TDatenQSOBrowCtrl;
class TdbProject;
class TSuchenQSOCtrl;
enum enumShowLogWas : uint8_t;

class TLogFkt
{
public:
    TLogFkt();
    ~TLogFkt();
    // Runs the search dialog for the list controller BrowCtrl; the other two are not used.
    void ZeigeSuche(TDatenQSOBrowCtrl *BrowCtrl, TdbProject *dbProject, enumShowLogWas e);
    bool LadeVorSuche();
    void EntfernePreloads();
    void ZeigeSucheKlein(void *, TdbProject *, bool) {}

private:
    std::unique_ptr<TSuchenQSOCtrl> SuchenQSOCtrl;
};

TLogFkt &oLogFkt();
