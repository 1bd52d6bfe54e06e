#pragma once
// Binding a label to its log: keep the current log, import a file, take an own-data file, or
// pick a logbook of the family's logbook program from its data folder.
#include "import/ImportFkt.h"
#include "projects/FelderLogStatTypen.h"

#include <QString>
#include <cstdint>

#include <QStringList>
class QWidget;
class TdbProject;

class TLogbuchZuordnungFkt
{
public:
    // Import runs of mode 11, 12 and 13 with an import definition open for their length.
    bool ImportLog_NameVerzBekannt(bool vonMaskedit, TdbProject *dbLabel,
                                   const PFortschrittEinlesenLB &onFortschritt, bool Hintergrund);
    bool ImportLog_VerzBekannt(bool vonMaskedit, TdbProject *dbLabel,
                               const PFortschrittEinlesenLB &onFortschritt, bool Hintergrund);
    bool ImportLog_ProgrammBekannt(bool vonMaskedit, TdbProject *dbLabel,
                                   const PFortschrittEinlesenLB &onFortschritt, bool Hintergrund);
    // The own-data files list (import mode 15).
    bool AuswahlQDLog(TdbProject *dblabel, bool vonMaskedit,
                      const PFortschrittEinlesenLB &OnFortschritt);
    // Finds the family program's data, checks its folders and adopts them; then fills tsLogs
    // with its logbook list, or lets the user pick a logbook and binds dbLabel to it. True
    // only when dbLabel was bound. MitMeldung shows the messages and the folder chooser. A
    // failed check leaves this program's folders as they were.
    bool AuswahlVXLog(TdbProject *dbLabel, QStringList *tsLogs, bool MitMeldung);
    // Binds the label to the family logbook file vxlbname in the logbook folder.
    void ChangeLabel(TdbProject *dbLabel, const QString &vxlbname);

private:
    bool importLauf(int32_t mode, bool vonMaskedit, TdbProject *dbLabel,
                    const PFortschrittEinlesenLB &onFortschritt, bool Hintergrund);
};

TLogbuchZuordnungFkt &oLogbuchZuordnungFkt();

class TLogbuchZuordnungCtrl
{
public:
    void Init(QWidget *aowner, TdbProject *dbLabel, bool Hintergrund);
    // The dialog; true when a source was bound, and then the Ueb fields hold it.
    bool Execute();

    QString GetAltLog() const;
    bool ImportLog_NameVerzBekannt();
    bool ImportLog_VerzBekannt();
    bool ImportLog_ProgrammBekannt();
    // Writes the log settings taken at Init back into the label row.
    void SetzeAktivLog();
    bool AuswahlVXLog();
    bool AuswahlQDLog();

    QWidget *aowner = nullptr;
    TLLogbuch bisherLL{};
    TdbProject *dbLabel = nullptr;
    bool vonMaskedit = false;
    bool hintergrund = false;
    PFortschrittEinlesenLB OnFortschritt;
    QString UebLogbuch;
    QString UebDatei;
    uint8_t UebDateityp = 0;
};
