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

// A typed search date as "dd.mm.yyyy": a year-first form ("20260614", "2026-06-14",
// "2026.06.14") is turned round, any other is completed against today.
QString SuchDatum(const QString &eingabe);
