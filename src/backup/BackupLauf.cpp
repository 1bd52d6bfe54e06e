// One backup or restore run of the backup service.
#include "backup/BackupAutoFkt.h"
#include "backup/BackupIntern.h"
#include "backup/BackupRestoreFkt.h"
#include "base/Programm.h"
#include "base/Sprache.h"
#include "base/oDates.h"
#include "data/oSetups.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

struct TBackupRestoreFkt::Lauf
{
    bool backup = true;
    QString basis; // backup folder, absolute, with "/"
    QString satz;  // basis + set folder
    uint8_t typ = 0;
    bool packen = false;
    PZipFortschritt zip;
    PFortschrittBackupRestore fortschritt;
    bool abbruch = false;
    int fehler = 0;
};

namespace {

QString klammerName(const QString &caption)
{
    const int a = caption.indexOf(QLatin1Char('['));
    const int b = caption.lastIndexOf(QLatin1Char(']'));
    if (a < 0 || b <= a)
        return {};
    return caption.mid(a + 1, b - a - 1).trimmed();
}

// The files an entry's pattern finds in its folder, in name order.
QStringList gefundeneDateien(const TSaveArray &e, bool &einzeln)
{
    const QString muster = TBackupRestoreFkt::Suchmuster(e, einzeln);
    QDir dir(e.verzeichnis);
    dir.setNameFilters({muster});
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    return dir.entryList();
}

QString mitTrennerOderLeer(const QString &s)
{
    return s.isEmpty() ? QString() : qdbase::mitTrenner(s);
}

} // namespace

void TBackupRestoreFkt::melde(Lauf &l, enumBackupRestoreFortschritt mode, const QString &s1,
                              int64_t a1, int64_t g1, const QString &s2, int64_t a2, int64_t g2)
{
    if (l.fortschritt)
        l.fortschritt(mode, s1, a1, g1, s2, a2, g2, l.abbruch);
}

void TBackupRestoreFkt::loescheAlteSaetze(const QString &basis, uint8_t typ)
{
    const QChar ziffer = QChar(u'0' + typ);
    QStringList saetze;
    for (const QString &n : QDir(basis).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (n.size() == 15 && n.at(8) == QLatin1Char('_') && n.at(13) == QLatin1Char('_') &&
            n.at(14) == ziffer)
            saetze << n;
    QStringList schluessel;
    for (const QString &n : saetze)
        schluessel << n.left(13);
    std::sort(schluessel.begin(), schluessel.end(), std::greater<>());
    schluessel.removeDuplicates();
    if (schluessel.size() < 3)
        return;
    const QString dritter = schluessel.at(2);
    for (const QString &n : saetze) {
        if (n.left(13) >= dritter)
            continue;
        QDir d(basis + n);
        if (!d.removeRecursively())
            qdbackup::dialoge().fehler(Sprachtext(QStringLiteral("Verzeichnis")) +
                                       QLatin1Char(' ') + n + QLatin1Char(' ') +
                                       Sprachtext(QStringLiteral("kann nicht gelöscht werden!")));
    }
}

bool TBackupRestoreFkt::kopiereEinzeln(Lauf &l, const TSaveArray &e, const QString &name)
{
    const QString gruppeText = e.gruppe + QStringLiteral(" : ") + e.name;
    QString quelle, ziel;
    if (l.backup) {
        quelle = e.verzeichnis + qdbackup::echterName(e.verzeichnis, name);
        const QString ordner = l.satz + e.verzeichnisOrig;
        QDir().mkpath(ordner);
        ziel = ordner + name;
    } else {
        const QString ordner = l.satz + e.verzeichnisOrig;
        quelle = ordner + qdbackup::echterName(ordner, name);
        ziel = e.verzeichnis + qdbackup::echterName(e.verzeichnis, name);
    }
    const auto oeffnenFehler = [&] {
        qdbackup::dialoge().fehler(
            Sprachwahl(QStringLiteral("Fehler beim Öffnen von "), QStringLiteral(" Readerror ")) +
            QLatin1Char('\r') + name);
        ++l.fehler;
        return false;
    };
    const auto kopierFehler = [&] {
        qdbackup::dialoge().fehler(
            Sprachwahl(QStringLiteral("Fehler beim Kopieren von "), QStringLiteral(" Copyerror ")) +
            QLatin1Char('\r') + name);
        ++l.fehler;
        return false;
    };
    const int64_t groesse = QFileInfo(quelle).size();
    if (!QFileInfo(quelle).isFile() || groesse <= 0)
        return oeffnenFehler();
    std::unique_ptr<qdbackup::LeseSperre> sperre;
    if (l.backup) {
        sperre = std::make_unique<qdbackup::LeseSperre>(quelle);
        if (!sperre->ok())
            return oeffnenFehler();
    }
    melde(l, eBackupRestoreFKopieInit, gruppeText, 0, 0, e.verzeichnis + name, 0, 0);
    QCoreApplication::processEvents();

    if (l.backup && QFileInfo::exists(ziel) && double(QFileInfo(ziel).size()) * 0.7 > groesse) {
        const QString frage = QStringLiteral("Die Datei ") + quelle + QStringLiteral("\r\n") +
                              QStringLiteral("ist wesentlich kleiner als die Datei ") + ziel +
                              QStringLiteral(" !") + QStringLiteral("\r\n") +
                              QStringLiteral("Soll die Datei ") + quelle +
                              QStringLiteral(" trotzdem kopiert werden?");
        if (!qdbackup::dialoge().frage(QString(), Sprachtext(QStringLiteral("Sicherheitsabfrage")),
                                       Sprachtext(frage), false))
            return true;
    }

    QString beiseite;
    if (!l.backup) {
        if (ziel.toUpper().contains(QLatin1String(".DAT"))) {
            const QString stamm = ziel.left(int(ziel.toUpper().indexOf(QLatin1String(".DAT"))));
            QFile::remove(e.verzeichnis +
                          qdbackup::echterName(e.verzeichnis, QFileInfo(stamm).fileName() +
                                                                  QStringLiteral(".IX")));
        }
    }
    const qdbackup::BlockFortschritt blockMeldung = [&](int64_t block, int64_t kopiert) {
        const int64_t schritt = std::min<int64_t>(27, kopiert * 27 / groesse);
        melde(l, eBackupRestoreFKopieProgress, {}, schritt, 27, {}, block / 10, 0);
        return false;
    };
    if (l.backup) {
        const qdbackup::Kopie k = qdbackup::kopiereDatei(sperre->lesedatei(), ziel, blockMeldung);
        if (k == qdbackup::Kopie::QuelleFehlt)
            return oeffnenFehler();
        if (k != qdbackup::Kopie::Ok)
            return kopierFehler();
        return true;
    }

    // Restore: the complete copy waits beside the current file, which is put aside into the
    // temporary folder; only then the copy takes the file's name.
    const QString temp = ziel + QStringLiteral(".qdneu");
    const qdbackup::Kopie k = qdbackup::kopiereDatei(quelle, temp, blockMeldung);
    if (k == qdbackup::Kopie::QuelleFehlt)
        return oeffnenFehler();
    if (k != qdbackup::Kopie::Ok)
        return kopierFehler();
    if (QFileInfo::exists(ziel)) {
        const QString tempOrdner =
            oSetups ? qdbackup::absolut(oSetups->getDirs()->DirTemp, oSetups->DirDaten())
                    : QString();
        const QString zielName = QFileInfo(ziel).fileName();
        beiseite = tempOrdner + zielName.left(zielName.size() - 1) + QLatin1Char('~');
        QDir().mkpath(tempOrdner);
        QFile::remove(beiseite);
        bool weg = !tempOrdner.isEmpty() && qdbackup::dateiIO().umbenennen(ziel, beiseite);
        if (!weg && !tempOrdner.isEmpty()) {
            // Another file system: the current file stays where it is until the copy replaces it.
            weg = QFile::copy(ziel, beiseite);
        }
        if (!weg) {
            QFile::remove(temp);
            return kopierFehler();
        }
    }
    qdbackup::entferneNebendateien(ziel);
    if (!qdbackup::dateiIO().umbenennen(temp, ziel)) {
        QFile::remove(temp);
        if (!beiseite.isEmpty() && !QFileInfo::exists(ziel) &&
            !qdbackup::dateiIO().umbenennen(beiseite, ziel))
            QFile::copy(beiseite, ziel);
        return kopierFehler();
    }
    return true;
}

bool TBackupRestoreFkt::packeEinzeln(Lauf &l, const TSaveArray &e, const QString &name)
{
    const QString ordner = l.satz + e.verzeichnisOrig;
    QDir().mkpath(ordner);
    const QString quelle = e.verzeichnis + qdbackup::echterName(e.verzeichnis, name);
    const int64_t groesse = QFileInfo(quelle).size();
    qdbackup::LeseSperre sperre(quelle);
    melde(l, eBackupRestoreFPackeStart, e.gruppe + QStringLiteral(" : ") + e.name, 0, groesse,
          quelle, groesse, 0);
    qdbackup::Zip z = qdbackup::Zip::Quellfehler;
    if (sperre.ok())
        z = qdbackup::packeDatei(sperre.lesedatei(), QFileInfo(quelle).fileName(),
                                 ordner + name + QStringLiteral(".zip"), [&](int64_t a, int64_t g) {
                                     if (l.zip)
                                         l.zip(a, g);
                                 });
    if (z == qdbackup::Zip::Ok || z == qdbackup::Zip::Uebersprungen)
        return true;
    qdbackup::dialoge().fehler(Sprachtext(QStringLiteral("Fehler beim Packen von ")) +
                               QLatin1Char('\r') + name);
    ++l.fehler;
    return false;
}

bool TBackupRestoreFkt::entpackeEinzeln(Lauf &l, const TSaveArray &e, const QString &archiv)
{
    const QString ordner = l.satz + e.verzeichnisOrig;
    const QString pfad = ordner + qdbackup::echterName(ordner, archiv);
    if (archiv.toUpper().endsWith(QLatin1String(".DAT.ZIP"))) {
        const QString ix = archiv.left(archiv.size() - 8) + QStringLiteral(".IX");
        QFile::remove(e.verzeichnis + qdbackup::echterName(e.verzeichnis, ix));
    }
    melde(l, eBackupRestoreFEntpackeStart, e.gruppe + QStringLiteral(" : ") + e.name, 0,
          QFileInfo(pfad).size(), e.verzeichnis + archiv, 0, 0);
    // The entry takes the name of the current file, or the table's spelling, whatever the
    // letter case inside the archive.
    const auto zielname = [&](const QString &n) {
        const QString echt = qdbackup::echterName(e.verzeichnis, n);
        if (echt != n || QFileInfo::exists(e.verzeichnis + n))
            return echt;
        for (const TSaveArray &t : Dateiliste)
            if (t.dateiname.compare(n, Qt::CaseInsensitive) == 0)
                return t.dateiname;
        return n;
    };
    const qdbackup::Zip z =
        qdbackup::entpackeArchiv(pfad, e.verzeichnis, zielname, [&](int64_t a, int64_t g) {
            if (l.zip)
                l.zip(a, g);
        });
    if (z == qdbackup::Zip::Ok)
        return true;
    qdbackup::dialoge().fehler(
        (z == qdbackup::Zip::Unsicher
             ? Sprachtext(QStringLiteral("Das Archiv enthält unzulässige Dateinamen: "))
             : Sprachtext(QStringLiteral("Fehler beim Entpacken von "))) +
        QLatin1Char('\r') + archiv);
    ++l.fehler;
    return false;
}

bool TBackupRestoreFkt::SichereDateien(bool backup, const QString &backuppfad,
                                       const QString &unterverzeichnis, uint8_t BackupTyp,
                                       TBackupBaum &TreeViewbackupItems, bool ckeineFotoschecked,
                                       bool bautorestore, bool cVerzeichnisseloeschenchecked,
                                       bool cDatensicherung_packenchecked,
                                       const QString &autorestorename,
                                       const PZipFortschritt &onZIPProgressEvent,
                                       const PFortschrittBackupRestore &OnBackupRestoreFortschritt)
{
    m_vollstaendig = false;
    if (!backup && qdbackup::dialoge().frage(
                       QString(), Sprachtext(QStringLiteral("Sicherheitsabfrage")),
                       Sprachtext(QStringLiteral(
                           "Achtung: Mit dieser Funktion werden alle ausgewählten Daten dieses "
                           "Programms durch die Daten aus einem anderen Verzeichnis "
                           "überschrieben!\r\n\r\nDiese Funktion abbrechen?")),
                       true))
        return false;

    Lauf l;
    l.backup = backup;
    l.typ = BackupTyp;
    l.packen = cDatensicherung_packenchecked;
    l.zip = onZIPProgressEvent;
    l.fortschritt = OnBackupRestoreFortschritt;
    const QString daten = oSetups ? oSetups->DirDaten() : QString();
    bool gestoppt = false;

    if (backuppfad.trimmed().isEmpty()) {
        qdbackup::dialoge().fehler(
            Sprachtext(QStringLiteral("Kein Backup-Verzeichnis angegeben.")));
        gestoppt = true;
    } else {
        // Paths are absolute; a relative backup folder lies below the data folder.
        l.basis = qdbackup::absolut(backuppfad, daten.isEmpty() ? QDir::currentPath() : daten);
        l.satz = l.basis + mitTrennerOderLeer(unterverzeichnis);
        if (!QFileInfo(l.basis).isDir() && !QDir().mkdir(l.basis)) {
            qdbackup::dialoge().fehler(Sprachtext(QStringLiteral("Backupverzeichnis")) +
                                       QLatin1Char(' ') + backuppfad + QLatin1Char(' ') +
                                       Sprachtext(QStringLiteral("nicht gefunden")));
            return true;
        }
        if (qdbackup::gleicherOrdner(l.basis, QDir::currentPath()) ||
            qdbackup::gleicherOrdner(l.basis, StartVerzeichnis) ||
            qdbackup::gleicherOrdner(l.basis, QCoreApplication::applicationDirPath())) {
            qdbackup::dialoge().fehler(
                Sprachtext(QStringLiteral("Sicherung in Programmverzeichnis nicht erlaubt.")));
            gestoppt = true;
        } else if (qdbackup::gleicherOrdner(l.satz, daten) ||
                   (oSetups &&
                    qdbackup::gleicherOrdner(l.satz, oSetups->getDirs()->DirEinstellungen))) {
            // Copies there would land on the live files.
            qdbackup::dialoge().fehler(
                Sprachtext(QStringLiteral("Sicherung in das Datenverzeichnis nicht erlaubt.")));
            gestoppt = true;
        }
    }

    if (!gestoppt) {
        // The restore of an automatic copy closes and opens the tables itself.
        const bool schliessen = !bautorestore && (backup || BackupTyp != 4);
        if (schliessen && TabellenSchliessen)
            TabellenSchliessen();
        AufbauDateiliste();
        for (TSaveArray &e : Dateiliste)
            if (e.iV == 5)
                e.verzeichnis = qdbase::mitTrenner(daten);
        for (TBackupKnoten &k : TreeViewbackupItems)
            if (k.obj.data.iV == 5)
                k.obj.data.verzeichnis = qdbase::mitTrenner(daten);

        if (!backup && BackupTyp == 4) {
            if (!autorestorename.isEmpty()) {
                oBackupAutoFkt().Restore(l.basis, autorestorename, nullptr, nullptr, nullptr,
                                         nullptr, OnBackupRestoreFortschritt);
                if (oBackupAutoFkt().letzterCode() != eAutorestoreOk)
                    ++l.fehler;
            } else {
                qdbackup::dialoge().fehler(Sprachtext(QStringLiteral("unbekannte Datei")));
                ++l.fehler;
            }
        } else if (backup) {
            if (cVerzeichnisseloeschenchecked && !unterverzeichnis.isEmpty())
                loescheAlteSaetze(l.basis, BackupTyp);
            const auto zugelassen = [&](const TBackupKnoten &k, const QString &datei) {
                return PasstZuEintrag(datei, k.obj.data) &&
                       Zugelassen(k.obj.data, BackupTyp, ckeineFotoschecked,
                                  k.zustand == kDateiGewaehlt);
            };
            int64_t gesamt = 0;
            for (const TBackupKnoten &k : TreeViewbackupItems) {
                bool einzeln = false;
                for (const QString &d : gefundeneDateien(k.obj.data, einzeln)) {
                    if (zugelassen(k, d))
                        gesamt += QFileInfo(k.obj.data.verzeichnis + d).size();
                    if (einzeln)
                        break;
                }
            }
            melde(l, eBackupRestoreFKopieStart, {}, 0, (l.packen ? 2 * gesamt : gesamt) / 10, {}, 0,
                  0);
            for (const TBackupKnoten &k : TreeViewbackupItems) {
                if (l.abbruch)
                    break;
                bool einzeln = false;
                const bool alle = k.obj.data.dateiname == QLatin1String("*.*");
                for (const QString &d : gefundeneDateien(k.obj.data, einzeln)) {
                    const QString n = d.toUpper();
                    if (zugelassen(k, d) && QFileInfo(k.obj.data.verzeichnis + d).size() > 0) {
                        if (l.packen)
                            packeEinzeln(l, k.obj.data, n);
                        else
                            kopiereEinzeln(l, k.obj.data, n);
                    }
                    if (l.abbruch || einzeln || (alle && BackupTyp == 2))
                        break;
                }
            }
        } else {
            // Restore: once started it runs to its end.
            const auto imSatz = [&](const TBackupKnoten &k) {
                const QString ordner = l.satz + k.obj.data.verzeichnisOrig;
                const QString n = klammerName(k.caption);
                return n.isEmpty() ? QString() : ordner + qdbackup::echterName(ordner, n);
            };
            int64_t gesamt = 0;
            for (const TBackupKnoten &k : TreeViewbackupItems)
                if (k.zustand == kDateiGewaehlt)
                    gesamt += QFileInfo(imSatz(k)).size();
            melde(l, eBackupRestoreFKopieStart, {}, 0, (l.packen ? 2 * gesamt : gesamt) / 10, {}, 0,
                  0);
            for (const TBackupKnoten &k : TreeViewbackupItems) {
                if (k.zustand != kDateiGewaehlt)
                    continue;
                const QString n = klammerName(k.caption);
                const QString pfad = imSatz(k);
                if (n.isEmpty() || !QFileInfo(pfad).isFile() || QFileInfo(pfad).size() <= 0)
                    continue;
                if (n.toUpper().endsWith(QLatin1String(".ZIP")))
                    entpackeEinzeln(l, k.obj.data, n);
                else
                    kopiereEinzeln(l, k.obj.data, n);
            }
            l.abbruch = false;
        }
        if (schliessen && TabellenOeffnen)
            TabellenOeffnen(!backup);
    }

    // A stopped run, and one in which a file failed, says so and stamps no date.
    const bool abgebrochen = gestoppt || l.abbruch;
    QString ende;
    if (abgebrochen)
        ende = backup ? QStringLiteral("Sichern der Dateien abgebrochen")
                      : QStringLiteral("Einlesen der Dateien abgebrochen");
    else if (l.fehler > 0)
        ende = backup ? QStringLiteral("Sichern der Dateien mit Fehlern beendet")
                      : QStringLiteral("Einlesen der Dateien mit Fehlern beendet");
    else
        ende = backup ? QStringLiteral("Sichern der Dateien beendet")
                      : QStringLiteral("Einlesen der Dateien beendet");
    melde(l, abgebrochen ? eBackupRestoreFAbbruch : eBackupRestoreFEnde, {}, 0, 0, Sprachtext(ende),
          0, 0);
    m_vollstaendig = !abgebrochen && l.fehler == 0;
    if (m_vollstaendig && oSetups && BackupTyp >= 1 && BackupTyp <= 10) {
        ToSetupBackup b = *oSetups->getBackup();
        b.BackupZeitsteuerungLDate[size_t(BackupTyp - 1)] = oDates().Today();
        if (BackupTyp == 1)
            b.BackupZeitsteuerungLDate[1] = oDates().Today();
        oSetups->setBackup(b);
    }
    return true;
}
