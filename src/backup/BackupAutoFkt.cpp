/*
 * Backs up the label database into a ".BUP" file and copies that file back over the live one. A
 * backup goes from source checks through a read lock and a temporary copy to a rename. A restore
 * closes the program's tables, lets melde refuse a wrong name and settle an older journal, has
 * restoreKopie copy, check and swap the file, and opens the tables again. The one shared object
 * carries m_code and m_voll from the copy to the message built from them, so two restores must not
 * overlap.
 */
#include "backup/BackupAutoFkt.h"

#include "backup/BackupIntern.h"
#include "ui/FortschrittWin.h"
#include "base/DateiOhneLink.h"
#include "base/Programm.h"
#include "base/Sprache.h"
#include "data/DatenUebernahme.h"
#include "data/SQLiteDriverListe.h"
#include "data/oSetups.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>

namespace {

// Bytes from which an existing copy is protected against a smaller label file, see Backup.
constexpr int64_t kGroessenwaechter = 8024;

// Empty while no settings are loaded, which Backup reports as KeineQuelle. Callers append file
// names directly, so the path has to end in a separator.
QString datenOrdner()
{
    return oSetups ? qdbase::mitTrenner(oSetups->DirDaten()) : QString();
}

QString labelName()
{
    return ToSQLiteDriverListe::GetDateiName(eTreiberTabUserLabel);
}

// Bars and the progress window count in kilobytes beyond int's range.
int32_t skaliert(int64_t v, int64_t max)
{
    // The unit depends on max, not on v, so a bar's value and maximum match as long as both calls
    // pass the same max. For a file of 3000000000 bytes the maximum becomes 2929687 and the
    // halfway value 1464843; a file of 5000 bytes is counted in plain bytes.
    return max > INT32_MAX ? int32_t(v / 1024) : int32_t(v);
}

} // namespace

TBackupAutoFkt &oBackupAutoFkt()
{
    static TBackupAutoFkt f;
    return f;
}

QString TBackupAutoFkt::Ordner()
{
    // Missing settings and an empty path both lead to the default: with the data folder "/d/" the
    // result is "/d/Backup/auto/".
    const QString a = oSetups ? oSetups->getDirs()->AutobackupPfad : QString();
    return qdbackup::absolut(a.isEmpty() ? QStringLiteral("Backup/auto/") : a, datenOrdner());
}

// auto_ skips the question only, so an automatic run can still show error dialogs; erzwingen skips
// the size comparison only. An existing ".BUP" stays as it is until the final rename.
enumAutobackupErgebnis TBackupAutoFkt::Backup(bool auto_, bool erzwingen)
{
    if (!auto_ &&
        !qdbackup::dialoge().frage(QString(), Sprachtext(QStringLiteral("Autobackup")),
                                   Sprachtext(QStringLiteral("Autobackup durchführen?")), true))
        return enumAutobackupErgebnis::Verneint;
    const QString p = datenOrdner();
    if (p.isEmpty())
        return enumAutobackupErgebnis::KeineQuelle;
    // The name on disk may differ in letter case. When nothing matches, the name comes back
    // unchanged and the size check below ends the run.
    const QString n = qdbackup::echterName(p, labelName());
    const QString quelle = p + n;
    const int64_t ss = QFileInfo(quelle).isFile() ? QFileInfo(quelle).size() : 0;
    if (ss <= 0)
        return enumAutobackupErgebnis::KeineQuelle;
    const QString f = Ordner();
    if (!QDir().mkpath(f)) {
        qdbackup::dialoge().fehler(Sprachtext(QStringLiteral("Das Verzeichnis ")) + f +
                                   Sprachtext(QStringLiteral(" kann nicht angelegt werden.")));
        return enumAutobackupErgebnis::Fehler;
    }
    const QString kopie = f + n + QStringLiteral(".BUP");
    const int64_t sc = QFileInfo(kopie).isFile() ? QFileInfo(kopie).size() : 0;
    // A label file that shrank does not replace a larger copy unless erzwingen is set. With a copy
    // of 20000 bytes, a source of 15000 stops here and one of 20000 goes on. A copy of 8000 lies
    // below the threshold and gives way to any source that is not empty; a missing copy counts as
    // 0 and blocks nothing.
    if (!erzwingen && sc >= kGroessenwaechter && ss < sc)
        return enumAutobackupErgebnis::Groessenwaechter;

    // Has to live until the copy is done: its destructor ends the read transaction and deletes the
    // snapshot that lesedatei names for a database in WAL mode.
    qdbackup::LeseSperre sperre(quelle);
    const QString temp = f + n + QStringLiteral(".BU$");
    // A lock that failed is recorded as QuelleFehlt, although the file exists, and so ends in the
    // general failure message below.
    const qdbackup::Kopie k = sperre.ok() ? qdbackup::kopiereDatei(sperre.lesedatei(), temp, {})
                                          : qdbackup::Kopie::QuelleFehlt;
    if (k == qdbackup::Kopie::Zielfehler) {
        qdbackup::dialoge().fehler(
            Sprachtext(QStringLiteral("Autobackup-Dateien können nicht angelegt werden")));
        return enumAutobackupErgebnis::Fehler;
    }
    // The copy only takes the name of the good one when it is complete.
    const bool umbenannt = k == qdbackup::Kopie::Ok && qdbackup::dateiIO().umbenennen(temp, kopie);
    if (!umbenannt) {
        // The cause when the folder's disk is to blame.
        QString grund;
        // The order matters: a full disk is named first, then an entry that kept the database from
        // being opened. The last case blames the target folder's disk, so QuelleFehlt and
        // Lesefehler, which concern the source, are left out and get no cause.
        if (k == qdbackup::Kopie::KeinPlatz)
            grund = Sprachtext(QStringLiteral(". Im Ordner ")) + f +
                    Sprachtext(QStringLiteral(" ist nicht genug Speicherplatz frei."));
        else if (!sperre.hindernis().isEmpty())
            grund = QStringLiteral(". ") + sperre.hindernis();
        else if (k != qdbackup::Kopie::QuelleFehlt && k != qdbackup::Kopie::Lesefehler)
            grund = Sprachtext(QStringLiteral(" (Lese- oder Schreibfehler des Datenträgers im "
                                              "Ordner ")) +
                    f + QStringLiteral(").");
        qdbackup::dialoge().fehler(
            Sprachtext(QStringLiteral("Autobackup der Labeldatei fehlgeschlagen: ")) + quelle +
            grund);
        return enumAutobackupErgebnis::Fehler;
    }
    return enumAutobackupErgebnis::Kopiert;
}

void TBackupAutoFkt::Restore(const QString &autorestorepfad, const QString &autorestorename,
                             QProgressBar *backupformpb1, QProgressBar *backupformpb2,
                             QLabel *backupformlc1, QLabel *backupformlc2,
                             const PFortschrittBackupRestore &OnBackupRestoreFortschritt)
{
    const bool mitName = !autorestorename.isEmpty();
    m_code = eAutorestoreOk;
    // Only a call without a name asks. A refusal returns before any table is closed, with m_code
    // at eAutorestoreOk.
    if (!mitName &&
        !qdbackup::dialoge().frage(QString(), Sprachtext(QStringLiteral("Sicherheitsabfrage")),
                                   Sprachtext(QStringLiteral("Autorestore durchführen?")), true))
        return;
    TBackupRestoreFkt &fkt = oBackupRestoreFkt();
    if (fkt.TabellenSchliessen)
        fkt.TabellenSchliessen();
    // melde returns early on several paths; the tables are opened again below after each of them.
    melde(autorestorepfad, autorestorename, backupformpb1, backupformpb2, backupformlc1,
          backupformlc2, OnBackupRestoreFortschritt, mitName);
    if (fkt.TabellenOeffnen)
        fkt.TabellenOeffnen(false);
}

void TBackupAutoFkt::melde(const QString &autorestorepfad, const QString &autorestorename,
                           QProgressBar *backupformpb1, QProgressBar *backupformpb2,
                           QLabel *backupformlc1, QLabel *backupformlc2,
                           const PFortschrittBackupRestore &OnBackupRestoreFortschritt,
                           bool mitName)
{
    const QString n = labelName();
    const QString m = mitName ? autorestorename : n;
    // Letter case is ignored here, and restoreKopie later looks up the spelling used on disk.
    if (mitName && autorestorename.toUpper() != n.toUpper()) {
        // Only the label file has an automatic copy; another name is not restored.
        m_code = eAutorestoreFalscheDatei;
        qdbackup::dialoge().fehler(
            Sprachtext(QStringLiteral("Autorestore nicht durchgeführt: ")) + autorestorename +
            Sprachtext(QStringLiteral(" ist keine Kopie der Labeldatei ")) + n);
        return;
    }
    // An earlier restore's journal that stays would put its old file back over this one.
    if (!TBackupRestoreFkt::FruehereRestoreAbschliessen(datenOrdner())) {
        m_code = eAutorestoreJournal;
        return;
    }
    const QString ordner =
        !autorestorepfad.isEmpty() ? qdbackup::absolut(autorestorepfad, datenOrdner()) : Ordner();
    m_code = restoreKopie(ordner, m, backupformpb1, backupformpb2, backupformlc1, backupformlc2,
                          OnBackupRestoreFortschritt, mitName);
    const QString d = datenOrdner();
    const QString ziel = d + qdbackup::echterName(d, n);
    if (m_code == eAutorestoreOk) {
        qdbackup::dialoge().fertig(QString(), Sprachwahl(QStringLiteral("Autorestore erfolgreich!"),
                                                         QStringLiteral("Autorestore succesful!")));
        return;
    }
    if (SprachFlag != 1) {
        qdbackup::dialoge().fehler(QStringLiteral("Autorestore not succesful!"));
        return;
    }
    // The cause in plain words; the label file is left as it was.
    const QString kopie = ordner + qdbackup::echterName(ordner, m + QStringLiteral(".BUP"));
    QString grund;
    switch (m_code) {
    case eAutorestoreKopieOeffnen:
        grund = QStringLiteral("Die automatische Kopie %1 fehlt oder kann nicht geöffnet werden.")
                    .arg(kopie);
        break;
    case eAutorestoreKeineDatei:
        grund = QStringLiteral("Die automatische Kopie %1 ist keine gewöhnliche Datei (etwa eine "
                               "Pipe oder ein Gerät) und wird nicht gelesen.")
                    .arg(kopie);
        break;
    case eAutorestoreKopieLeer:
        grund = QStringLiteral("Die automatische Kopie %1 ist leer.").arg(kopie);
        break;
    case eAutorestoreBeschaedigt:
        grund = QStringLiteral("Die Sicherung „%1“ ist beschädigt und wurde nicht "
                               "zurückgesichert.")
                    .arg(kopie);
        break;
    case eAutorestoreLesen:
        grund = QStringLiteral("Die automatische Kopie %1 kann nicht gelesen werden (Lese- oder "
                               "Schreibfehler des Datenträgers).")
                    .arg(kopie);
        break;
    case eAutorestoreTempDatei:
        grund = QStringLiteral("Im Ordner der Labeldatei %1 kann keine Datei angelegt werden.")
                    .arg(ziel);
        break;
    case eAutorestoreVerschieben:
        grund = QStringLiteral("Die Labeldatei %1 kann nicht ersetzt werden.").arg(ziel);
        break;
    // Reached with eAutorestoreSchreiben, which also stands for a full disk; m_voll tells the two
    // apart.
    default:
        grund = QStringLiteral("Die Labeldatei %1 kann nicht geschrieben werden: %2.")
                    .arg(ziel, m_voll ? QStringLiteral("Der Datenträger ist voll")
                                      : QStringLiteral("Lese- oder Schreibfehler des "
                                                       "Datenträgers"));
        break;
    }
    qdbackup::dialoge().fehler(QStringLiteral("Autorestore nicht erfolgreich! ") +
                               Sprachtext(grund) +
                               Sprachtext(QStringLiteral(" Die Labeldatei ist unverändert.")));
}

// Returns a result code and shows no message itself. The live file is not touched until the copy
// has been written completely and has passed the database check.
uint8_t TBackupAutoFkt::restoreKopie(const QString &ordner, const QString &name, QProgressBar *pb1,
                                     QProgressBar *pb2, QLabel *lc1, QLabel *lc2,
                                     const PFortschrittBackupRestore &fortschritt, bool mitName)
{
    const QString q = ordner + qdbackup::echterName(ordner, name + QStringLiteral(".BUP"));
    const QString d = datenOrdner();
    const QString ziel = d + qdbackup::echterName(d, labelName());
    // Each early return below ends the marker through its destructor.
    qdbackup::RestoreLaeuft laeuft(d);
    QFile pruefen;
    // Opened just to learn the kind and size of the file; kopiereDatei opens it again by itself.
    switch (qdbase::oeffneNurDatei(q, pruefen)) {
    case qdbase::Lesen::Ok:
        break;
    case qdbase::Lesen::KeineDatei:
        return eAutorestoreKeineDatei;
    default:
        return eAutorestoreKopieOeffnen;
    }
    const int64_t z = pruefen.size();
    pruefen.close();
    if (z <= 0)
        return eAutorestoreKopieLeer;

    bool abbruch = false;
    std::unique_ptr<TFortschrittWinCtrl> fenster;
    const QString zeile = ordner + name;
    if (mitName) {
        for (QProgressBar *pb : {pb1, pb2})
            if (pb) {
                pb->setMaximum(skaliert(z, z));
                pb->setValue(0);
            }
        if (lc1)
            lc1->setText(zeile);
        if (lc2)
            lc2->setText(name);
        if (fortschritt)
            fortschritt(eBackupRestoreFAutoStart, zeile, 0, z, name, 0, z, abbruch);
    } else {
        fenster = TFortschrittWinCtrl::Init(nullptr, Sprachtext(QStringLiteral("Restore")),
                                            Sprachtext(QStringLiteral("Restore der Label-Datei")),
                                            skaliert(z, z), false, false, false);
        if (fenster)
            fenster->Execute();
    }
    int64_t gemeldet = 0;
    const qdbackup::BlockFortschritt block = [&](int64_t, int64_t kopiert) {
        // The source may have grown since z was read, so the count is capped to keep the bars
        // within their maximum. A copy of 70000 bytes is reported at 30000, 60000 and 70000.
        const int64_t k = std::min(kopiert, z);
        if (k == gemeldet)
            return false;
        gemeldet = k;
        if (fenster) {
            bool egal = false;
            fenster->UpdateAnzeige(QString(), skaliert(k, z), egal, 0);
        }
        for (QProgressBar *pb : {pb1, pb2})
            if (pb)
                pb->setValue(skaliert(k, z));
        if (mitName && fortschritt)
            fortschritt(eBackupRestoreFAutoKopie, {}, k, 0, {}, k, 0, abbruch);
        return false;
    };
    // The copy is written beside the label file and takes its name in one step.
    const QString temp = ziel + QStringLiteral(".qdneu");
    // A copy an earlier restore left there is kept under a free name.
    if (!qdbackup::behalte(temp)) {
        fenster.reset();
        return eAutorestoreTempDatei;
    }
    const qdbackup::Kopie k = qdbackup::kopiereDatei(q, temp, block);
    // Must be set before the switch, which folds KeinPlatz into eAutorestoreSchreiben.
    m_voll = k == qdbackup::Kopie::KeinPlatz;
    fenster.reset();
    switch (k) {
    case qdbackup::Kopie::Ok:
        break;
    case qdbackup::Kopie::QuelleFehlt:
        return eAutorestoreKopieOeffnen;
    case qdbackup::Kopie::Zielfehler:
        return eAutorestoreTempDatei;
    case qdbackup::Kopie::Lesefehler:
        return eAutorestoreLesen;
    case qdbackup::Kopie::Umbenennen:
        return eAutorestoreVerschieben;
    default:
        return eAutorestoreSchreiben;
    }
    // A cut-off or foreign copy never takes the label file's place.
    const bool gesund = qddata::datenbankGesund(temp);
    // Journal files beside the checked copy go whether or not it passed, so that none stays behind
    // under the temporary name.
    qdbackup::entferneNebendateien(temp);
    if (!gesund) {
        QFile::remove(temp);
        return eAutorestoreBeschaedigt;
    }
    // The program's connection lets the old file go and opens the new one afterwards.
    const auto getrennt = sqliteDriverListe().SchliesseFuerDateien({ziel});
    qdbackup::entferneNebendateien(ziel);
    laeuft.nenne(temp);
    const bool umbenannt = qdbackup::dateiIO().umbenennen(temp, ziel);
    laeuft.ende();
    // Runs after a failed rename too, so the program gets its connections back either way.
    sqliteDriverListe().OeffneWieder(getrennt);
    if (!umbenannt) {
        // Deleted only after the marker has ended: a marker naming a file that is gone would read
        // as a finished rename.
        QFile::remove(temp);
        return eAutorestoreVerschieben;
    }
    return eAutorestoreOk;
}
