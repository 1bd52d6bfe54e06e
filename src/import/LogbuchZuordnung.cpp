/*
 * Binds a label to the log its entries come from, either through an import run or by locating the
 * data of the family's logbook program. A controller takes a snapshot of the label's log settings
 * in Init, shows the dialog in Execute and forwards its choices to one shared function object. The
 * import choices go to EinlesenLogbuch with different modes. The family route swaps the folders in
 * oSetups, opens the setup and project tables, and puts the old folders back if that fails. The
 * label row carries the result, and after OK the Ueb fields are read from it.
 */
#include "import/LogbuchZuordnung.h"

#include "base/DateiOhneLink.h"
#include "base/FileBaseSS.h"
#include "base/Programm.h"
#include "base/ProtSS.h"
#include "base/Sprache.h"
#include "base/oMessages.h"
#include "data/SQLiteDriverListe.h"
#include "data/dbSetup.h"
#include "data/oSetups.h"
#include "data/oVerzeichnisse.h"
#include "data/sqlitedb.h"
#include "import/LogbuchAuswahlListe.h"
#include "import/LogbuchZuordnungForm.h"
#include "import/dbImporteinstellung.h"
#include "projects/dbProject.h"
#include "projects/dbProjectTabelle.h"
#include "projects/oProjecte.h"
#include "ui/qvBitBtn.h"

#include <QFileInfo>
#include <QStringList>
#include <memory>

namespace {

const QString kCaption = QStringLiteral("Logbuchzuordnung");

const char *const kProgrammDateien[] = {"OVADEX4.EXE", "OVADEX5.EXE", "OVADEX6.EXE", "OVADEX.EXE"};

// A folder of the family program: its program file or its folders file lies in it.
bool istFamilienOrdner(const QString &ordner)
{
    if (ordner.isEmpty() || !QFileInfo(ordner).isDir())
        return false;
    const QString o = qdbase::mitTrenner(ordner);
    for (const char *n : kProgrammDateien)
        if (!qddata::dateiImOrdner(o, QLatin1String(n)).isEmpty())
            return true;
    return oVerzeichnisse &&
           (!qddata::dateiImOrdner(o, oVerzeichnisse->DatVXVerzeichnisseNameD).isEmpty() ||
            !qddata::dateiImOrdner(o, oVerzeichnisse->DatVXVerzeichnisseNameE).isEmpty());
}

// Takes ueberschrift untranslated, but text must arrive already translated, because callers join a
// folder path to it. With MitMeldung false nothing is shown, so AuswahlVXLog can call it without
// asking first.
void hinweis(bool MitMeldung, const QString &ueberschrift, const QString &text)
{
    if (MitMeldung)
        oMessages().qvHinweis(Sprachtext(kCaption), Sprachtext(ueberschrift), text, false);
}

// Forgets the located program, so that the next call asks again.
void vergissProgramm()
{
    // Works on a copy and hands it back through setExtern, so the other external settings keep
    // their values. oSetups must be set.
    ToSetupExtern ext = *oSetups->getExtern();
    ext.Programme.OvadexPfadProg.clear();
    ext.Programme.OvadexPfadDaten.clear();
    oSetups->setExtern(ext);
}

// Whether the family's settings database in the folder is a database that can be read; the
// connection slot of the setup tables may still be open on another folder.
bool einstellungenLesbar(const QString &ordner)
{
    const QString datei = qddata::dateiImOrdner(
        ordner, ToSQLiteDriverListe::GetDateiName(eTreiberTabUserEinstellungen));
    // A missing settings database is no failure here: AuswahlVXLog also accepts a folder that only
    // has vxsetup.dat, and then there is nothing to probe.
    if (datei.isEmpty())
        return true;
    // A pipe or a device under the settings' name would block the engine's read for good.
    if (!qdbase::istNurDatei(datei)) {
        oProtSS().Protokoll(QStringLiteral("AuswahlVXLog: keine Datei: ") + datei);
        return false;
    }
    try {
        qdsql::Connection c;
        c.open(datei);
        // SQLite opens a file lazily, so open alone can succeed on a file that is no database.
        // This statement makes it read the file, and a failure then ends in the catch below.
        c.exec(QStringLiteral("PRAGMA schema_version"));
        return true;
    } catch (const std::exception &e) {
        oProtSS().Protokoll(QStringLiteral("AuswahlVXLog: ") + QString::fromLocal8Bit(e.what()));
        return false;
    }
}

QString inAnfuehrung(const QString &s)
{
    return QLatin1Char('"') + s + QLatin1Char('"');
}

} // namespace

TLogbuchZuordnungFkt &oLogbuchZuordnungFkt()
{
    static TLogbuchZuordnungFkt f;
    return f;
}

// Shared path of the three import calls, which differ only in mode. def is a local declared before
// the call, so it is destroyed only after EinlesenLogbuch has returned or thrown.
bool TLogbuchZuordnungFkt::importLauf(int32_t mode, bool vonMaskedit, TdbProject *dbLabel,
                                      const PFortschrittEinlesenLB &onFortschritt, bool Hintergrund)
{
    if (!oImportFkt)
        return false;
    // keeps the import definitions open for the run
    TdbImporteinstellung def(eImporteinstellung, eTreiberSQLite);
    def.Clear();
    return oImportFkt->EinlesenLogbuch(mode, vonMaskedit, dbLabel, onFortschritt, Hintergrund);
}

bool TLogbuchZuordnungFkt::ImportLog_NameVerzBekannt(bool vonMaskedit, TdbProject *dbLabel,
                                                     const PFortschrittEinlesenLB &onFortschritt,
                                                     bool Hintergrund)
{
    return importLauf(kEinlesenDatei, vonMaskedit, dbLabel, onFortschritt, Hintergrund);
}

bool TLogbuchZuordnungFkt::ImportLog_VerzBekannt(bool vonMaskedit, TdbProject *dbLabel,
                                                 const PFortschrittEinlesenLB &onFortschritt,
                                                 bool Hintergrund)
{
    return importLauf(kEinlesenOrdner, vonMaskedit, dbLabel, onFortschritt, Hintergrund);
}

bool TLogbuchZuordnungFkt::ImportLog_ProgrammBekannt(bool vonMaskedit, TdbProject *dbLabel,
                                                     const PFortschrittEinlesenLB &onFortschritt,
                                                     bool Hintergrund)
{
    return importLauf(kEinlesenProgramm, vonMaskedit, dbLabel, onFortschritt, Hintergrund);
}

// Goes past importLauf, so no import definitions are opened for this mode, and the background flag
// is fixed to false.
bool TLogbuchZuordnungFkt::AuswahlQDLog(TdbProject *dblabel, bool vonMaskedit,
                                        const PFortschrittEinlesenLB &OnFortschritt)
{
    return oImportFkt && oImportFkt->EinlesenLogbuch(kEinlesenEigeneDaten, vonMaskedit, dblabel,
                                                     OnFortschritt, false);
}

// Works in numbered steps, each of which must pass before the next one starts. False covers
// failure, cancelling and also a filled tsLogs, so a caller that wants the list must look at the
// list, not at the result.
bool TLogbuchZuordnungFkt::AuswahlVXLog(TdbProject *dbLabel, QStringList *tsLogs, bool MitMeldung)
{
    if (!oSetups || !oVerzeichnisse || !oDatSetup || !oDatProject)
        return false;

    // 1. 2. The family program does not run here: its data folder is what the user names.
    if (!istFamilienOrdner(oSetups->getExtern()->Programme.OvadexPfadProg)) {
        if (!MitMeldung)
            return false;
        oMessages().qvWeiter(Sprachtext(kCaption), QString(),
                             Sprachtext(QStringLiteral("Geben Sie im folgenden Fenster an, wo "
                                                       "sich die Ovadex-Daten befinden.")),
                             false);
        QString ordner;
        // A cancelled chooser is no error: back to where the user was, nothing shown.
        if (!fileBaseSS().AdvSelectDirectory(
                Sprachtext(QStringLiteral("Wo befinden sich die Ovadex-Daten ?")), QString(),
                ordner, false, false, false) ||
            ordner.isEmpty())
            return false;
        if (!istFamilienOrdner(ordner)) {
            oMessages().qvFehler(Sprachtext(QStringLiteral("Ovadex-Daten nicht gefunden!")));
            return false;
        }
        ToSetupExtern ext = *oSetups->getExtern();
        ext.Programme.OvadexPfadProg = qdbase::mitTrenner(ordner);
        ext.Programme.OvadexPfadDaten.clear();
        oSetups->setExtern(ext);
    }

    // 3. An empty data folder was cancelled or already reported by the search itself.
    if (oVerzeichnisse
            ->GetOvadexPfadDaten(oSetups->getExtern()->Programme.OvadexPfadProg, QString())
            .isEmpty())
        return false;
    if (!oVerzeichnisse->InitExtern()) {
        hinweis(MitMeldung, QStringLiteral("Kein Logbuch gefunden"),
                Sprachtext(QStringLiteral("Keine Logbücher gefunden im Ordner ")) +
                    QLatin1Char('\n') +
                    inAnfuehrung(oSetups->getExtern()->Programme.OvadexPfadDaten));
        return false;
    }

    // 4. The family's folders, adopted only once they passed the checks.
    const ToSetupDirs alt = *oSetups->getDirs();
    ToSetupDirs neu = alt;
    oVerzeichnisse->FindeFamilienOrdner(neu.DirEinstellungen, neu.DirLogbuch, neu.DirStatistik);
    // The separator matters: file names are appended directly below, and ChangeLabel does the same
    // with DirLogbuch. "D:/Ovadex" plus "vxsetup.dat" would otherwise become
    // "D:/Ovadexvxsetup.dat".
    neu.DirEinstellungen = TFileBaseSS::AddBackSlash(neu.DirEinstellungen);
    neu.DirLogbuch = TFileBaseSS::AddBackSlash(neu.DirLogbuch);
    neu.DirStatistik = TFileBaseSS::AddBackSlash(neu.DirStatistik);

    // 5.
    const bool einstellungen =
        fileBaseSS().fileexists(neu.DirEinstellungen + QStringLiteral("vxsetup.dat")) ||
        fileBaseSS().fileexists(neu.DirEinstellungen +
                                ToSQLiteDriverListe::GetDateiName(eTreiberTabUserEinstellungen));
    // Either settings file will do, but the logbook folder must exist. The message names the
    // logbook folder when settings were found, otherwise the settings folder. Nothing has been
    // adopted yet, so no folders need restoring.
    if (!einstellungen || !QFileInfo(neu.DirLogbuch).isDir()) {
        hinweis(MitMeldung, QStringLiteral("Kein Logbuch gefunden"),
                Sprachtext(QStringLiteral("Keine Logbücher gefunden. Ordner ist nicht gültig: ")) +
                    QLatin1Char('\n') +
                    inAnfuehrung(einstellungen ? neu.DirLogbuch : neu.DirEinstellungen));
        vergissProgramm();
        return false;
    }

    // 6.
    oSetups->setDirs(neu);
    bool setupOffen = false;
    try {
        // The probe comes first, so TestOpen is not reached when the database could not be read.
        // An exception leaves setupOffen false and takes the same way out as a plain refusal.
        setupOffen =
            einstellungenLesbar(neu.DirEinstellungen) && oDatSetup->TestOpen(setupBit(eSetupVx));
    } catch (const std::exception &e) {
        oProtSS().Protokoll(QStringLiteral("AuswahlVXLog: ") + QString::fromLocal8Bit(e.what()));
    }
    if (!setupOffen) {
        oSetups->setDirs(alt);
        hinweis(MitMeldung, QStringLiteral("Kein Logbuch gefunden"),
                Sprachtext(QStringLiteral("Keine Logbücher gefunden. Setupdatei konnte nicht "
                                          "geöffnet werden im Ordner:")) +
                    QLatin1Char(' ') + QLatin1Char('\n') + inAnfuehrung(neu.DirEinstellungen));
        vergissProgramm();
        return false;
    }

    // 7.
    std::unique_ptr<TdbTreiber> lokal;
    bool offen = false;
    try {
        offen = oDatProject->Open(projectBit(eProjectProject), lokal, 0, eTreiberSQLite);
    } catch (const std::exception &e) {
        oProtSS().Protokoll(QStringLiteral("AuswahlVXLog: ") + QString::fromLocal8Bit(e.what()));
    }
    if (!offen || !oProjecte) {
        // The table can be open while oProjecte is missing, and is then closed before the former
        // folders return. Unlike the two checks before, this exit does not call vergissProgramm.
        if (offen)
            oDatProject->Close(projectBit(eProjectProject), false, lokal, eTreiberSQLite);
        oSetups->setDirs(alt);
        hinweis(MitMeldung, QStringLiteral("Kein Logbuch gefunden"),
                Sprachtext(QStringLiteral("Die Logbuchliste konnte nicht geöffnet werden im "
                                          "Ordner:")) +
                    QLatin1Char(' ') + QLatin1Char('\n') + inAnfuehrung(neu.DirLogbuch));
        return false;
    }

    // 8.
    QString datei;
    // The checks are over, and this function keeps the adopted folders from here on, even if the
    // picker is cancelled. With tsLogs datei stays empty, which makes the final result false.
    if (tsLogs) {
        int32_t index = 0;
        oProjecte->getListeLogs(*tsLogs, index, 0);
    } else if (qdimport::AuswahlLogbuch(true, QString()) > 0) {
        // AuswahlLogbuch gives 0 without logbooks and -1 when cancelled or failed, so only a
        // positive number leads here. The picker was asked to make its choice the current logbook,
        // which is why the name comes from getAktProject. It is fetched before the table closes.
        datei = oProjecte->getAktProject()->ImportDatei();
    } else {
        hinweis(MitMeldung, QStringLiteral("Kein Logbuch zugeordnet"),
                Sprachtext(QStringLiteral("Es wurde keine neue Logbuchdatei zugeordnet.")));
    }
    oDatProject->Close(projectBit(eProjectProject), false, lokal, eTreiberSQLite);

    // 9.
    if (datei.isEmpty() || !dbLabel)
        return false;
    ChangeLabel(dbLabel, datei);
    return true;
}

void TLogbuchZuordnungFkt::ChangeLabel(TdbProject *dbLabel, const QString &vxlbname)
{
    if (!dbLabel || !oSetups)
        return;
    TLLogbuch LL;
    dbLabel->getLL_(LL);
    const QString ordner = oSetups->getDirs()->DirLogbuch;
    LL.DateiTyp = 9;
    // a name that already carries its folder keeps it
    const QString datei = QFileInfo(vxlbname).isAbsolute() ? vxlbname : ordner + vxlbname;
    LL.ImportDatei.setStr(datei.left(255));
    // The program is told from the logbook folder alone, even if vxlbname has a path of its own.
    // The first match wins and 6 is the fallback: "C:/Ovadex5/Log/" gives OVADEX5, "D:/Daten/"
    // gives OVADEX6, and a path with both "OVADEX4" and "VX5" gives OVADEX4.
    const QString gross = ordner.toUpper();
    auto hat = [&](const char *t) { return gross.contains(QLatin1String(t)); };
    if (hat("OVADEX4") || hat("OVADEX 4") || hat("OVADEX  4") || hat("VX4"))
        LL.Logbuchprogramm.setStr(QStringLiteral("OVADEX4"));
    else if (hat("OVADEX5") || hat("OVADEX 5") || hat("VX5"))
        LL.Logbuchprogramm.setStr(QStringLiteral("OVADEX5"));
    else
        LL.Logbuchprogramm.setStr(QStringLiteral("OVADEX6"));
    dbLabel->setLL(LL);
    dbLabel->setIndexe_und_Feldnummern();
    dbLabel->Change(eDBChangeStd, QString());
}

// ---------------------------------------------------------------- controller

void TLogbuchZuordnungCtrl::Init(QWidget *aowner_, TdbProject *dbLabel_, bool Hintergrund)
{
    aowner = aowner_;
    dbLabel = dbLabel_;
    hintergrund = Hintergrund;
    // Must happen before Execute, since the dialog reads GetAltLog while it is being built.
    // Without a label bisherLL keeps what it held before.
    if (dbLabel)
        dbLabel->getLL_(bisherLL);
}

bool TLogbuchZuordnungCtrl::Execute()
{
    int32_t r = mrCancel;
    {
        TLogbuchZuordnungForm f(aowner, this);
        r = f.ShowTransparentModal();
    }
    // the handler belonged to the dialog
    OnFortschritt = nullptr;
    if (r != mrOk || !dbLabel)
        return false;
    // The sources wrote their result into the label, so it is read back from there. After a cancel
    // the Ueb fields keep their earlier values.
    TLLogbuch LL;
    dbLabel->getLL_(LL);
    UebLogbuch = LL.Logbuchprogramm.str();
    UebDatei = LL.ImportDatei.str();
    UebDateityp = LL.DateiTyp;
    return true;
}

// Answers from the snapshot taken in Init, so the name stays the former one even after a source
// has changed the label.
QString TLogbuchZuordnungCtrl::GetAltLog() const
{
    return bisherLL.ImportDatei.str();
}

bool TLogbuchZuordnungCtrl::ImportLog_NameVerzBekannt()
{
    return oLogbuchZuordnungFkt().ImportLog_NameVerzBekannt(vonMaskedit, dbLabel, OnFortschritt,
                                                            hintergrund);
}

bool TLogbuchZuordnungCtrl::ImportLog_VerzBekannt()
{
    return oLogbuchZuordnungFkt().ImportLog_VerzBekannt(vonMaskedit, dbLabel, OnFortschritt,
                                                        hintergrund);
}

bool TLogbuchZuordnungCtrl::ImportLog_ProgrammBekannt()
{
    return oLogbuchZuordnungFkt().ImportLog_ProgrammBekannt(vonMaskedit, dbLabel, OnFortschritt,
                                                            hintergrund);
}

void TLogbuchZuordnungCtrl::SetzeAktivLog()
{
    if (!dbLabel)
        return;
    dbLabel->setLL(bisherLL);
    dbLabel->Change(eDBChangeStd, QString());
}

bool TLogbuchZuordnungCtrl::AuswahlVXLog()
{
    // No list is passed, which selects the picker, and messages are on because a user sits at the
    // dialog. OnFortschritt is not used on this route.
    return oLogbuchZuordnungFkt().AuswahlVXLog(dbLabel, nullptr, true);
}

bool TLogbuchZuordnungCtrl::AuswahlQDLog()
{
    return oLogbuchZuordnungFkt().AuswahlQDLog(dbLabel, vonMaskedit, OnFortschritt);
}
