#pragma once
// The search of the QSO search dialog over the selection screen's two lists.
#include <QString>

class TDatenQSOBrowCtrl;

class TSuchenQSOFkt
{
public:
    // Searches the logbook list (logbuch) or the print list of the open selection screen and
    // makes the QSO found the current row; true when one was found.
    bool DoSuche(TDatenQSOBrowCtrl *BrowCtrl, const QString &suchstring, bool logbuch,
                 bool abBeginn);
};

TSuchenQSOFkt &oSuchenQSOFkt();
