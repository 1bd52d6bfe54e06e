// One backup or restore run of the backup service.
#include "backup/BackupAutoFkt.h"
#include "backup/BackupIntern.h"
#include "backup/BackupRestoreFkt.h"
#include "base/DateiOhneLink.h"
#include "base/Programm.h"
#include "base/Sprache.h"
#include "base/ssMeldung.h"
#include "base/oDates.h"
#include "data/DatenUebernahme.h"
#include "data/SQLiteDriverListe.h"
#include "data/oSetups.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <map>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    // While a restore checks its files nothing is shown: the first cause leads the one
    // message that nothing was restored.
    bool sammeln = false;
    QString ursache;
    int tauschFehler = 0; // errno of a swap that failed, 0 when none is known
    // A write into the backup folder failed: the run stopped there.
    bool gescheitert = false;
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

QString oeffnenText(const QString &name)
{
    return Sprachwahl(QStringLiteral("Die Datei %1 kann nicht geöffnet werden."),
                      QStringLiteral("Cannot open %1."))
        .arg(name);
}

QString kopierText(const QString &name)
{
    return Sprachwahl(QStringLiteral("Die Datei %1 kann nicht gelesen werden (Lese- oder "
                                     "Schreibfehler des Datenträgers)."),
                      QStringLiteral("Cannot read %1."))
        .arg(name);
}

QString sicherungVollText(const QString &name)
{
    return Sprachtext(QStringLiteral("Für die Datei ")) + name +
           Sprachtext(QStringLiteral(" ist im Sicherungsverzeichnis nicht genug Speicherplatz "
                                     "frei. Die Sicherung wurde abgebrochen."));
}

QString sicherungSchreibText(const QString &name)
{
    return Sprachtext(QStringLiteral("Die Datei ")) + name +
           Sprachtext(QStringLiteral(" konnte nicht in das Sicherungsverzeichnis geschrieben "
                                     "werden (Lese- oder Schreibfehler des Datenträgers). Die "
                                     "Sicherung wurde abgebrochen."));
}

// The set's folder (or one below it) could not be made: the cause, not a write error.
QString ordnerFehltText(const QString &ordner, int fehlerNr)
{
    return Sprachtext(QStringLiteral("Der Sicherungsordner ")) + QDir::toNativeSeparators(ordner) +
           Sprachtext(QStringLiteral(" kann nicht angelegt werden: ")) +
           qdbase::dateiFehlerGrund(fehlerNr) +
           Sprachtext(QStringLiteral(". Die Sicherung wurde abgebrochen."));
}

int64_t blockSchritt(int64_t kopiert, int64_t groesse)
{
    return groesse > 0 ? std::min<int64_t>(27, kopiert * 27 / groesse) : 0;
}

// The name the program opens for a file of the set: the table's spelling, else that of a file
// in the folder that differs only in letter case, else the set's.
QString zielName(const QString &ordner, const QString &name)
{
    for (const TSaveArray &t : Dateiliste)
        if (!t.dateiname.isEmpty() && t.dateiname.compare(name, Qt::CaseInsensitive) == 0)
            return t.dateiname;
    return qdbackup::echterName(ordner, name);
}

QString restoreJournal(const QString &datenordner)
{
    return datenordner.isEmpty() ? QString() : datenordner + QStringLiteral("qdrestore.lst");
}

void syncOrdnerDerDatei(const QString &datei)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(datei).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

QString ohneDatei(const QString &name)
{
    return Sprachtext(QStringLiteral("Die Datei ")) + name;
}

QString keinPlatzText(const QString &name)
{
    return Sprachtext(QStringLiteral("Für die Datei ")) + name +
           Sprachtext(QStringLiteral(" ist nicht genug Speicherplatz frei; sie wurde nicht "
                                     "zurückgesichert."));
}

QString nichtGeschriebenText(const QString &name)
{
    return ohneDatei(name) + Sprachtext(QStringLiteral(" konnte nicht geschrieben werden (Lese- "
                                                       "oder Schreibfehler des Datenträgers) und "
                                                       "wurde nicht zurückgesichert."));
}

// The old files named in offen could not be put back; unterbrochen: at the start, after a
// run that was cut off.
QString nichtZurueckText(const QStringList &offen, bool unterbrochen)
{
    return (unterbrochen ? Sprachtext(QStringLiteral("Eine unterbrochene Rücksicherung konnte "
                                                     "nicht zurückgenommen werden"))
                         : Sprachtext(QStringLiteral("Die Rücksicherung konnte nicht "
                                                     "zurückgenommen werden"))) +
           Sprachtext(QStringLiteral("; diese Dateien enthalten nicht wieder die Daten wie vor "
                                     "der Rücksicherung: ")) +
           offen.join(QStringLiteral(", ")) +
           Sprachtext(QStringLiteral(". Ihre alten Fassungen liegen, soweit es sie gab, daneben "
                                     "mit der Endung .qdalt; die Datei qdrestore.lst bleibt "
                                     "erhalten, und der nächste Start versucht es erneut. Bitte "
                                     "prüfen Sie, ob der Datenordner beschrieben werden kann."));
}

// The live files that keep the restored data because the second name of their old file was
// gone when the restore was taken back.
QString ohneAltText(const QStringList &ohneAlt)
{
    if (ohneAlt.isEmpty())
        return {};
    return Sprachtext(QStringLiteral(" Bei diesen Dateien fehlte die alte Fassung (Endung "
                                     ".qdalt); sie enthalten die zurückgesicherten Daten: ")) +
           ohneAlt.join(QStringLiteral(", ")) + QLatin1Char('.');
}

// The folders whose files a restore swaps: the data folder and those of the file table.
QStringList restoreOrdner(const QString &daten)
{
    oBackupRestoreFkt().AufbauDateiliste();
    QStringList ordner = {daten};
    for (const TSaveArray &e : Dateiliste)
        ordner << TBackupRestoreFkt::EintragsOrdner(e);
    ordner.removeDuplicates();
    return ordner;
}

// The old files and copies of earlier runs that stay while the refused journal schutz lies in
// the data folder, each named in full, and how the user lets them go; empty when there are
// none.
QString behalteneText(const QString &journal, const QString &schutz)
{
    const QString daten = qdbase::mitTrenner(QFileInfo(journal).absolutePath());
    QStringList dateien;
    for (const QString &o : restoreOrdner(daten))
        dateien << qdbackup::reste(o);
    dateien.removeDuplicates();
    if (dateien.isEmpty())
        return {};
    // Every refused journal holds its run's files; all of them go before the files do.
    QStringList schutze = qdbackup::abgelehnteJournale(journal);
    if (!schutze.contains(schutz))
        schutze.prepend(schutz);
    return Sprachtext(QStringLiteral(" Diese alten Fassungen und Kopien bleiben erhalten: ")) +
           dateien.join(QStringLiteral(", ")) +
           Sprachtext(QStringLiteral(". Wenn Sie sie nicht mehr brauchen, löschen Sie ")) +
           (schutze.size() > 1 ? Sprachtext(QStringLiteral("die Dateien ")) +
                                     schutze.join(QStringLiteral(", "))
                               : Sprachtext(QStringLiteral("die Datei ")) + schutze.value(0)) +
           Sprachtext(QStringLiteral("; der nächste Start entfernt sie dann."));
}

// Finishes or takes back an earlier swap; a journal that is none of this folder's restores is
// refused, put aside and reported, as is one whose old files could not all be put back.
qdbackup::Tauschergebnis schliesseJournalAb(const QString &journal, const QString &vorspann = {})
{
    // What the start found before leads the one message.
    const auto fehler = [&](const QString &text) { qdbackup::dialoge().fehler(vorspann + text); };
    const QStringList ziele = TBackupRestoreFkt::RestoreZiele();
    const qdbackup::Tauschergebnis e = qdbackup::schliesseTauschAb(
        journal, [&](const QString &ziel) { return ziele.contains(ziel); });
    const QString name = QFileInfo(journal).fileName();
    // The run it was written by may have swapped files already: which data hold is not known.
    const QString unklar =
        Sprachtext(QStringLiteral(" Ob die zurückgesicherten oder die bisherigen Daten gelten, "
                                  "ist nicht sicher.")) +
        behalteneText(journal, e.beiseite ? qdbackup::abgelehntesJournal(journal) : journal);
    const QString verbleib =
        (e.beiseite ? Sprachtext(QStringLiteral(" Sie wurde nicht ausgeführt und als ")) +
                          QFileInfo(qdbackup::abgelehntesJournal(journal)).fileName() +
                          Sprachtext(QStringLiteral(" beiseitegelegt; dabei wurde keine Datei "
                                                    "verändert."))
                    : Sprachtext(QStringLiteral(" Sie wurde nicht ausgeführt und bleibt, weil "
                                                "sie nicht beiseitegelegt werden konnte; dabei "
                                                "wurde keine Datei verändert."))) +
        unklar;
    switch (e.stand) {
    case qdbackup::Tauschstand::Abgelehnt:
        fehler(
            ohneDatei(name) +
            (e.fremd.isEmpty()
                 ? Sprachtext(QStringLiteral(" einer unterbrochenen Rücksicherung nennt Dateien, "
                                             "die keine Rücksicherung dieses Datenordners "
                                             "schreibt."))
                 : Sprachtext(QStringLiteral(" einer unterbrochenen Rücksicherung nennt ")) +
                       e.fremd +
                       Sprachtext(QStringLiteral(", und dort liegt keine gewöhnliche Datei "
                                                 "(etwa ein Verweis oder eine Pipe)."))) +
            verbleib);
        break;
    case qdbackup::Tauschstand::Unlesbar:
        fehler(
            ohneDatei(name) +
            Sprachtext(QStringLiteral(" einer unterbrochenen Rücksicherung ist kein Protokoll, "
                                      "wie es eine Rücksicherung schreibt (keine gewöhnliche "
                                      "Datei, zu groß oder unvollständig).")) +
            verbleib);
        break;
    case qdbackup::Tauschstand::Fremd:
        fehler(
            ohneDatei(name) +
            (e.fremd == journal
                 ? Sprachtext(QStringLiteral(" einer unterbrochenen Rücksicherung gehört einem "
                                             "anderen Benutzer oder hat mehr als einen Namen."))
                 : Sprachtext(QStringLiteral(" einer unterbrochenen Rücksicherung nennt die "
                                             "Datei ")) +
                       e.fremd +
                       Sprachtext(QStringLiteral(", die einem anderen Benutzer gehört oder mehr "
                                                 "als einen Namen hat."))) +
            verbleib);
        break;
    case qdbackup::Tauschstand::Vertauscht:
        fehler(
            Sprachtext(QStringLiteral("Eine unterbrochene Rücksicherung wurde zurückgenommen, "
                                      "außer bei diesen Dateien: ")) +
            e.offen.join(QStringLiteral(", ")) +
            Sprachtext(QStringLiteral(". Ihre alte Fassung (Endung .qdalt) wurde während des "
                                      "Zurücknehmens gegen eine andere Datei ausgetauscht und "
                                      "nicht übernommen; sie enthalten weiter die "
                                      "zurückgesicherten Daten.")) +
            (e.beiseite ? Sprachtext(QStringLiteral(" Die Datei ")) + name +
                              Sprachtext(QStringLiteral(" wurde als ")) +
                              QFileInfo(qdbackup::abgelehntesJournal(journal)).fileName() +
                              Sprachtext(QStringLiteral(" beiseitegelegt.")) +
                              behalteneText(journal, qdbackup::abgelehntesJournal(journal))
                        : QString()) +
            ohneAltText(e.ohneAlt));
        break;
    case qdbackup::Tauschstand::NichtZurueckgenommen:
        fehler(nichtZurueckText(e.offen, true) + ohneAltText(e.ohneAlt));
        break;
    default:
        break;
    }
    return e;
}

// Takes every live file of the data folder that is no regular file (a link, a pipe, a device) off its
// name, so that no start opens what it points at; the entry is moved aside, never followed.
// Answers the sentence that says so, empty when all were files.
QString nimmNichtDateienWeg(const QString &daten)
{
    QString text;
    bool verweis = false;
    for (const QString &z : TBackupRestoreFkt::RestoreZiele()) {
        // The data folder's own files; what an installation ships may well be a link.
        if (QDir::cleanPath(QFileInfo(z).absolutePath()) != QDir::cleanPath(daten))
            continue;
        struct stat sb
        {
        };
        if (::lstat(QFile::encodeName(z).constData(), &sb) != 0 || S_ISREG(sb.st_mode))
            continue;
        const bool link = S_ISLNK(sb.st_mode);
        verweis = verweis || link;
        const QString art = link ? Sprachtext(QStringLiteral("ein Verweis (Link)"))
                            : S_ISCHR(sb.st_mode) || S_ISBLK(sb.st_mode)
                                ? Sprachtext(QStringLiteral("ein Gerät"))
                                : Sprachtext(QStringLiteral("keine gewöhnliche Datei"));
        // A name taken by an earlier refusal is kept; the next free one is used.
        QString beiseite;
        for (int i = 1; i <= 100 && beiseite.isEmpty(); ++i) {
            const QString n = z + QStringLiteral(".abgelehnt") +
                              (i > 1 ? QString::number(i) : QString());
            if (!qdbase::existiertOhneLink(n) && qdbackup::umbenennenOhneErsetzen(z, n))
                beiseite = n;
        }
        text += z + Sprachtext(QStringLiteral(" ist ")) + art +
                Sprachtext(QStringLiteral(" und wird nicht geöffnet; "));
        if (!beiseite.isEmpty())
            text += Sprachtext(QStringLiteral("es wurde als ")) + beiseite +
                    Sprachtext(QStringLiteral(" beiseitegelegt. "));
        else if (link && ::unlink(QFile::encodeName(z).constData()) == 0)
            text += Sprachtext(QStringLiteral("der Verweis wurde gelöscht. "));
        else
            text += Sprachtext(QStringLiteral("es konnte nicht beiseitegelegt werden. "));
    }
    if (verweis)
        text += Sprachtext(QStringLiteral("Worauf ein Verweis zeigt, bleibt unverändert. "));
    return text;
}

} // namespace

QString qdbackup::restoreLaeuftDatei(const QString &datenordner)
{
    return datenordner.isEmpty() ? QString() : datenordner + QStringLiteral("qdrestore.laeuft");
}

qdbackup::RestoreLaeuft::RestoreLaeuft(const QString &datenordner)
    : m_datei(restoreLaeuftDatei(datenordner))
{
    if (m_datei.isEmpty())
        return;
    const QByteArray n = QFile::encodeName(m_datei);
    ::unlink(n.constData());
    const int fd = ::open(n.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          0600);
    if (fd >= 0) {
        // Until the run's journal may be written the marker names itself: a start then knows
        // that no refused journal it finds is this run's.
        const bool gut = ::write(fd, n.constData(), size_t(n.size())) == n.size();
        ::fsync(fd);
        ::close(fd);
        if (!gut)
            ::truncate(n.constData(), 0);
        syncOrdnerDerDatei(m_datei);
    }
}

void qdbackup::RestoreLaeuft::nenne(const QString &datei)
{
    if (m_datei.isEmpty())
        return;
    // Written whole under a temporary name and renamed over the marker.
    const QString temp = m_datei + QStringLiteral(".tmp");
    const QByteArray t = QFile::encodeName(temp);
    ::unlink(t.constData());
    const int fd =
        ::open(t.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const QByteArray text = QFile::encodeName(datei);
    const bool gut = ::write(fd, text.constData(), size_t(text.size())) == text.size() &&
                     ::fsync(fd) == 0;
    ::close(fd);
    if (!gut || ::rename(t.constData(), QFile::encodeName(m_datei).constData()) != 0) {
        ::unlink(t.constData());
        return;
    }
    syncOrdnerDerDatei(m_datei);
}

void qdbackup::RestoreLaeuft::ende()
{
    if (m_datei.isEmpty())
        return;
    ::unlink(QFile::encodeName(m_datei).constData());
    syncOrdnerDerDatei(m_datei);
    m_datei.clear();
}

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
    // Only real folders: a link named like a set is not one this program made.
    for (const QString &n :
         QDir(basis).entryList(QDir::Dirs | QDir::NoSymLinks | QDir::NoDotAndDotDot))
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
    QStringList geblieben;
    for (const QString &n : saetze) {
        if (n.left(13) >= dritter)
            continue;
        // Through directory descriptors: a link found on the way goes itself, never its target.
        if (!qdbase::entferneOrdnerbaum(basis, n))
            geblieben << n;
    }
    // A disk that refuses one usually refuses them all: one message names them.
    if (!geblieben.isEmpty())
        qdbackup::dialoge().fehler(Sprachtext(QStringLiteral("Verzeichnis")) + QLatin1Char(' ') +
                                   geblieben.join(QStringLiteral(", ")) + QLatin1Char(' ') +
                                   Sprachtext(QStringLiteral("kann nicht gelöscht werden!")));
}

bool TBackupRestoreFkt::kopiereEinzeln(Lauf &l, const TSaveArray &e, const QString &name)
{
    // Backup only; a restore goes through zuruecksichern.
    const QString gruppeText = e.gruppe + QStringLiteral(" : ") + e.name;
    const QString quelle = e.verzeichnis + qdbackup::echterName(e.verzeichnis, name);
    const QString ordner = l.satz + e.verzeichnisOrig;
    if (int nr = 0; !qdbase::legeOrdnerAn(ordner, nr)) {
        brichAb(l, ordnerFehltText(ordner, nr));
        return false;
    }
    const QString ziel = ordner + name;
    const auto oeffnenFehler = [&] {
        qdbackup::dialoge().fehler(oeffnenText(name));
        ++l.fehler;
        return false;
    };
    const int64_t groesse = QFileInfo(quelle).size();
    if (!QFileInfo(quelle).isFile() || groesse <= 0)
        return oeffnenFehler();
    qdbackup::LeseSperre sperre(quelle);
    if (!sperre.ok() && !sperre.hindernis().isEmpty()) {
        qdbackup::dialoge().fehler(sperre.hindernis());
        ++l.fehler;
        return false;
    }
    if (!sperre.ok())
        return oeffnenFehler();
    melde(l, eBackupRestoreFKopieInit, gruppeText, 0, 0, e.verzeichnis + name, 0, 0);
    QCoreApplication::processEvents();

    if (QFileInfo::exists(ziel) && double(QFileInfo(ziel).size()) * 0.7 > groesse) {
        const QString frage = QStringLiteral("Die Datei ") + quelle + QStringLiteral("\r\n") +
                              QStringLiteral("ist wesentlich kleiner als die Datei ") + ziel +
                              QStringLiteral(" !") + QStringLiteral("\r\n") +
                              QStringLiteral("Soll die Datei ") + quelle +
                              QStringLiteral(" trotzdem kopiert werden?");
        if (!qdbackup::dialoge().frage(QString(), Sprachtext(QStringLiteral("Sicherheitsabfrage")),
                                       Sprachtext(frage), false))
            return true;
    }
    const qdbackup::Kopie k =
        qdbackup::kopiereDatei(sperre.lesedatei(), ziel, [&](int64_t block, int64_t kopiert) {
            melde(l, eBackupRestoreFKopieProgress, {}, blockSchritt(kopiert, groesse), 27, {},
                  block / 10, 0);
            return false;
        });
    if (k == qdbackup::Kopie::QuelleFehlt)
        return oeffnenFehler();
    if (k == qdbackup::Kopie::Lesefehler) {
        qdbackup::dialoge().fehler(kopierText(name));
        ++l.fehler;
        return false;
    }
    if (k != qdbackup::Kopie::Ok) {
        brichAb(l, k == qdbackup::Kopie::KeinPlatz ? sicherungVollText(name)
                                                   : sicherungSchreibText(name));
        return false;
    }
    return true;
}

void TBackupRestoreFkt::brichAb(Lauf &l, const QString &text)
{
    // Every further file would fail the same way: the run stops with one message.
    qdbackup::dialoge().fehler(text);
    ++l.fehler;
    l.abbruch = true;
    l.gescheitert = true;
}

bool TBackupRestoreFkt::packeEinzeln(Lauf &l, const TSaveArray &e, const QString &name)
{
    const QString ordner = l.satz + e.verzeichnisOrig;
    if (int nr = 0; !qdbase::legeOrdnerAn(ordner, nr)) {
        brichAb(l, ordnerFehltText(ordner, nr));
        return false;
    }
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
    if (z == qdbackup::Zip::Quellfehler || z == qdbackup::Zip::Lesefehler) {
        qdbackup::dialoge().fehler(!sperre.hindernis().isEmpty()
                                       ? sperre.hindernis()
                                       : Sprachtext(QStringLiteral("Fehler beim Packen von ")) +
                                             QLatin1Char('\r') + name);
        ++l.fehler;
        return false;
    }
    if (z == qdbackup::Zip::KeinPlatz)
        brichAb(l, sicherungVollText(name));
    else if (z == qdbackup::Zip::Schreibfehler)
        brichAb(l, sicherungSchreibText(name));
    else
        brichAb(l, Sprachtext(QStringLiteral("Fehler beim Packen von ")) + QLatin1Char('\r') +
                       name + QLatin1Char('\r') +
                       Sprachtext(QStringLiteral("Die Sicherung wurde abgebrochen.")));
    return false;
}

// One chosen file of a restore.
struct TBackupRestoreFkt::Rueckdatei
{
    const TSaveArray *eintrag;
    QString name; // as in the set
    QString quelle;
    QString inhalt; // the file the entry holds (the archive's name without ".zip")
    bool zip;
    QString ziel;
};

namespace {

// The chosen file nodes of the tree, each live file once; gesamt gets their bytes.
std::vector<TBackupRestoreFkt::Rueckdatei> gewaehlteDateien(const TBackupBaum &baum,
                                                            const QString &satz, int64_t &gesamt)
{
    std::vector<TBackupRestoreFkt::Rueckdatei> dateien;
    QStringList ziele;
    for (const TBackupKnoten &k : baum) {
        if (k.zustand != kDateiGewaehlt)
            continue;
        const TSaveArray &e = k.obj.data;
        const QString n = klammerName(k.caption);
        if (n.isEmpty() || e.verzeichnis.isEmpty())
            continue;
        const QString ordner = satz + e.verzeichnisOrig;
        const bool zip = n.toUpper().endsWith(QLatin1String(".ZIP"));
        const QString inhalt = zip ? n.left(n.size() - 4) : n;
        const QString ziel = e.verzeichnis + zielName(e.verzeichnis, inhalt);
        // Entries that name the same file restore it once.
        if (ziele.contains(ziel))
            continue;
        ziele << ziel;
        dateien.push_back({&e, n, ordner + qdbackup::echterName(ordner, n), inhalt, zip, ziel});
        gesamt += QFileInfo(dateien.back().quelle).size();
    }
    return dateien;
}

// Why an archive's entry was not unpacked.
QString entpackFehler(qdbackup::Zip z, const TBackupRestoreFkt::Rueckdatei &d)
{
    switch (z) {
    case qdbackup::Zip::Unsicher:
        return Sprachtext(QStringLiteral("Das Archiv ")) + d.name +
               Sprachtext(QStringLiteral(" enthält unzulässige Dateinamen (außerhalb des "
                                         "Zielordners)."));
    case qdbackup::Zip::Link:
        return Sprachtext(QStringLiteral("Das Archiv ")) + d.name +
               Sprachtext(QStringLiteral(" enthält einen Verweis (Link) statt einer Datei."));
    case qdbackup::Zip::Leer:
        return ohneDatei(d.name) +
               Sprachtext(QStringLiteral(" ist leer und wurde nicht zurückgesichert."));
    case qdbackup::Zip::Fehlt:
        return Sprachtext(QStringLiteral("Das Archiv ")) + d.name +
               Sprachtext(QStringLiteral(" enthält die Datei ")) + d.inhalt +
               Sprachtext(QStringLiteral(" nicht; sie wurde nicht zurückgesichert."));
    case qdbackup::Zip::Zugross:
        return ohneDatei(d.inhalt) +
               Sprachtext(QStringLiteral(" würde entpackt mehr als das Hundertfache ihrer "
                                         "gepackten Größe belegen und wurde nicht "
                                         "zurückgesichert."));
    case qdbackup::Zip::KeinPlatz:
        return keinPlatzText(d.inhalt);
    case qdbackup::Zip::Schreibfehler:
        return nichtGeschriebenText(d.inhalt);
    default:
        return Sprachtext(QStringLiteral("Das Archiv ")) + d.name +
               Sprachtext(QStringLiteral(" ist beschädigt oder nicht lesbar."));
    }
}

// Rolls back a restore that did not get all its files in place: the checked copies go, the
// live files were never touched or are back. ursache, when given, leads the one message.
void verwirf(const std::vector<qdbackup::Tausch> &tausch, const QString &ursache = {})
{
    for (const qdbackup::Tausch &t : tausch)
        QFile::remove(t.neu);
    const QString text = Sprachtext(QStringLiteral(
        "Es wurde keine Datei zurückgesichert; die vorhandenen Daten sind unverändert."));
    QString grund = ursache.trimmed();
    if (!grund.isEmpty() && !grund.endsWith(QLatin1Char('.')) && !grund.endsWith(QLatin1Char('!')))
        grund += QLatin1Char('.');
    qdbackup::dialoge().fehler(grund.isEmpty() ? text : grund + QLatin1Char(' ') + text);
}

// Ends a restore whose files are all in place: the index of an older data file is built anew
// from the restored file, and the old file of a plain copy is kept in the temporary folder
// with its last letter "~".
void schliesseRestoreAb(const QString &journal, const std::vector<qdbackup::Tausch> &tausch,
                        const QString &tempOrdner, const QStringList &kopiert)
{
    for (const qdbackup::Tausch &t : tausch) {
        const QFileInfo fi(t.ziel);
        const int p = int(fi.fileName().toUpper().indexOf(QLatin1String(".DAT")));
        if (p > 0) {
            const QString ix = fi.fileName().left(p) + QStringLiteral(".IX");
            QFile::remove(qdbase::mitTrenner(fi.absolutePath()) +
                          qdbackup::echterName(fi.absolutePath(), ix));
        }
    }
    qdbackup::beendeTausch(journal, tausch, [&](const qdbackup::Tausch &t) {
        if (tempOrdner.isEmpty() || !kopiert.contains(t.ziel))
            return QString();
        const QString n = QFileInfo(t.ziel).fileName();
        return tempOrdner + n.left(n.size() - 1) + QLatin1Char('~');
    });
}

} // namespace

void TBackupRestoreFkt::scheitere(Lauf &l, const QString &text)
{
    ++l.fehler;
    if (!l.sammeln)
        qdbackup::dialoge().fehler(text);
    else if (l.ursache.isEmpty())
        l.ursache = text;
}

bool TBackupRestoreFkt::pruefeRueckdatei(Lauf &l, const Rueckdatei &d, const QString &neu,
                                         int64_t &platz)
{
    const TSaveArray &e = *d.eintrag;
    const QString gruppeText = e.gruppe + QStringLiteral(" : ") + e.name;
    const int64_t groesse = QFileInfo(d.quelle).size();
    // A link, a pipe or a device in the set is never read in place of the file.
    QFile art;
    if (QFileInfo(d.quelle).isSymLink() ||
        qdbase::oeffneNurDatei(d.quelle, art) == qdbase::Lesen::KeineDatei) {
        scheitere(l, ohneDatei(d.name) + Sprachtext(QStringLiteral(" ist keine gewöhnliche "
                                                                   "Datei und wurde nicht "
                                                                   "zurückgesichert.")));
        return false;
    }
    if (!QFileInfo(d.quelle).isFile() || groesse <= 0) {
        scheitere(l, ohneDatei(d.name) + Sprachtext(QStringLiteral(" ist leer oder fehlt und "
                                                                   "wurde nicht "
                                                                   "zurückgesichert.")));
        return false;
    }
    if (d.zip) {
        melde(l, eBackupRestoreFEntpackeStart, gruppeText, 0, groesse, e.verzeichnis + d.name, 0,
              0);
        const qdbackup::Zip z =
            qdbackup::entpackeEintrag(d.quelle, d.inhalt, neu, platz, [&](int64_t a, int64_t g) {
                if (l.zip)
                    l.zip(a, g);
            });
        if (z != qdbackup::Zip::Ok) {
            scheitere(l, entpackFehler(z, d));
            return false;
        }
    } else {
        melde(l, eBackupRestoreFKopieInit, gruppeText, 0, 0, e.verzeichnis + d.name, 0, 0);
        QCoreApplication::processEvents();
        if (groesse > platz) {
            scheitere(l, keinPlatzText(d.name));
            return false;
        }
        const qdbackup::Kopie k =
            qdbackup::kopiereDatei(d.quelle, neu, [&](int64_t block, int64_t bisher) {
                melde(l, eBackupRestoreFKopieProgress, {}, blockSchritt(bisher, groesse), 27, {},
                      block / 10, 0);
                return false;
            });
        if (k != qdbackup::Kopie::Ok) {
            scheitere(l, k == qdbackup::Kopie::QuelleFehlt  ? oeffnenText(d.name)
                         : k == qdbackup::Kopie::KeinPlatz  ? keinPlatzText(d.name)
                         : k == qdbackup::Kopie::Lesefehler ? kopierText(d.name)
                                                            : nichtGeschriebenText(d.name));
            return false;
        }
        platz -= groesse;
    }
    // A database must be whole, or the program would work on a damaged file afterwards.
    if (d.inhalt.toUpper().endsWith(QLatin1String(".DB"))) {
        const bool gesund = qddata::datenbankGesund(neu);
        qdbackup::entferneNebendateien(neu);
        if (!gesund) {
            scheitere(l, Sprachtext(QStringLiteral("Die Sicherung „")) + d.inhalt +
                             Sprachtext(QStringLiteral("“ ist beschädigt und wurde nicht "
                                                       "zurückgesichert.")));
            return false;
        }
    }
    return true;
}

bool TBackupRestoreFkt::bereiteRestoreVor(Lauf &l, const std::vector<Rueckdatei> &dateien,
                                          std::vector<qdbackup::Tausch> &tausch,
                                          QStringList &kopiert)
{
    std::map<QString, int64_t> frei;
    for (const Rueckdatei &d : dateien) {
        const QString &ordner = d.eintrag->verzeichnis;
        if (!frei.count(ordner))
            frei[ordner] = qdbackup::freierPlatz(ordner);
        const QString neu = d.ziel + QStringLiteral(".qdneu");
        // A copy an earlier run left there is kept under a free name.
        if (!qdbackup::behalte(neu)) {
            scheitere(l, ohneDatei(neu) +
                             Sprachtext(QStringLiteral(" einer früheren Rücksicherung kann nicht "
                                                       "beiseitegelegt werden: ")) +
                             qdbase::dateiFehlerGrund(errno));
            return false;
        }
        if (!pruefeRueckdatei(l, d, neu, frei[ordner])) {
            QFile::remove(neu);
            return false;
        }
        // The old file of a plain copy goes to the temporary folder.
        if (!d.zip)
            kopiert << d.ziel;
        tausch.push_back({d.ziel, neu, {}});
    }
    return true;
}

bool TBackupRestoreFkt::tauscheRestoreEin(Lauf &l, const QString &journal,
                                          std::vector<qdbackup::Tausch> &tausch, QStringList &offen,
                                          QStringList &ohneAlt)
{
    // The program's connections let the old files go, and open the new ones afterwards.
    QStringList ziele;
    for (const qdbackup::Tausch &t : tausch)
        ziele << t.ziel;
    const auto getrennt = sqliteDriverListe().SchliesseFuerDateien(ziele);
    const bool gut = qdbackup::tausche(journal, tausch, offen, &ohneAlt, &l.tauschFehler);
    sqliteDriverListe().OeffneWieder(getrennt);
    if (!offen.isEmpty())
        scheitere(l, nichtZurueckText(offen, false) + ohneAltText(ohneAlt));
    else if (!ohneAlt.isEmpty())
        scheitere(l, Sprachtext(QStringLiteral("Die zurückgesicherten Dateien konnten nicht an "
                                               "ihren Platz gebracht werden; die Rücksicherung "
                                               "wurde zurückgenommen.")) +
                         ohneAltText(ohneAlt));
    else if (!gut)
        ++l.fehler;
    return gut;
}

void TBackupRestoreFkt::zuruecksichern(Lauf &l, const TBackupBaum &baum, const QString &datenordner)
{
    // Every chosen file is checked into a copy beside its live file first; only when all are
    // good are they swapped in, so a fault anywhere leaves every live file as it was.
    int64_t gesamt = 0;
    const std::vector<Rueckdatei> dateien = gewaehlteDateien(baum, l.satz, gesamt);
    melde(l, eBackupRestoreFKopieStart, {}, 0, (l.packen ? 2 * gesamt : gesamt) / 10, {}, 0, 0);
    const QString journal = restoreJournal(datenordner);
    if (dateien.empty() || journal.isEmpty())
        return;
    if (!FruehereRestoreAbschliessen(datenordner)) {
        ++l.fehler;
        return;
    }
    qdbackup::RestoreLaeuft laeuft(datenordner);
    const QString tempOrdner = oSetups && !oSetups->getDirs()->DirTemp.trimmed().isEmpty()
                                   ? qdbackup::absolut(oSetups->getDirs()->DirTemp, datenordner)
                                   : QString();
    std::vector<qdbackup::Tausch> tausch;
    QStringList kopiert;
    QStringList offen, ohneAlt;
    bool gut = true;
    l.sammeln = true;
    if (!tempOrdner.isEmpty() && !QDir().mkpath(tempOrdner)) {
        scheitere(l, Sprachtext(QStringLiteral("Der Ordner für temporäre Dateien kann nicht "
                                               "angelegt werden: ")) +
                         tempOrdner);
        gut = false;
    }
    gut = gut && bereiteRestoreVor(l, dateien, tausch, kopiert);
    l.sammeln = false;
    // From here the run's journal may be written.
    if (gut)
        laeuft.nenne({});
    const bool getauscht = gut && tauscheRestoreEin(l, journal, tausch, offen, ohneAlt);
    // The journal says the swap is complete: a start from here on finishes it.
    if (getauscht)
        laeuft.ende();
    // Old files that could not be put back keep their second names and the journal; those
    // whose second name was gone keep the restored data. Either is told already.
    if (!offen.isEmpty() || !ohneAlt.isEmpty())
        return;
    if (!getauscht) {
        // A swap taken back is one failure with one message.
        verwirf(tausch, gut ? Sprachtext(QStringLiteral("Die zurückgesicherten Dateien konnten "
                                                        "nicht an ihren Platz gebracht werden")) +
                                  (l.tauschFehler != 0
                                       ? QStringLiteral(": ") +
                                             qdbase::dateiFehlerGrund(l.tauschFehler)
                                       : QString()) +
                                  QLatin1Char('.')
                            : l.ursache);
        return;
    }
    schliesseRestoreAb(journal, tausch, tempOrdner, kopiert);
}

bool TBackupRestoreFkt::FruehereRestoreAbschliessen(const QString &datenordner)
{
    const QString journal = restoreJournal(datenordner);
    if (journal.isEmpty())
        return true;
    // Old files of an earlier run still under their second names: the next start would put
    // them back over the new data. A refused journal that could not be put aside stays too,
    // and keeps its old files.
    return schliesseJournalAb(journal).stand != qdbackup::Tauschstand::NichtZurueckgenommen &&
           !qdbase::existiertOhneLink(journal);
}

bool TBackupRestoreFkt::UnterbrochenenRestoreAbschliessen(const QString &datenordner)
{
    if (datenordner.trimmed().isEmpty())
        return false;
    const QString daten = qdbackup::absolut(datenordner, QDir::currentPath());
    const QString vorspann = nimmNichtDateienWeg(daten);
    // A restore that began and was cut off before its journal was in force left no file
    // changed, yet its user is to hear of it.
    const QString begonnen = qdbackup::restoreLaeuftDatei(daten);
    const bool warBegonnen = qdbase::existiertOhneLink(begonnen);
    // A marker that names a file was left right before that file's rename: the file gone
    // means the restored data took their place.
    QByteArray genannt;
    const bool inKraft =
        warBegonnen &&
        qdbase::leseOhneLink(begonnen, 4096, genannt) == qdbase::Lesen::Ok &&
        !genannt.isEmpty() && !qdbase::existiertOhneLink(QFile::decodeName(genannt));
    // A marker that names itself: the run was cut off before its journal could be written.
    const bool vorJournal = warBegonnen && genannt == QFile::encodeName(begonnen);
    ::unlink(QFile::encodeName(begonnen + QStringLiteral(".tmp")).constData());
    const qdbackup::Tauschergebnis e = schliesseJournalAb(restoreJournal(daten), vorspann);
    const qdbackup::Tauschstand stand = e.stand;
    // A refused journal's run may have swapped files: the old ones under their second names
    // are then the only copies of the old data and stay.
    const bool abgelehnt = !qdbackup::abgelehnteJournale(restoreJournal(daten)).isEmpty();
    if (warBegonnen) {
        ::unlink(QFile::encodeName(begonnen).constData());
        syncOrdnerDerDatei(begonnen);
    }
    // Told once: with what the journal's end says, else alone.
    const bool journalGesagt = stand != qdbackup::Tauschstand::Keiner &&
                               stand != qdbackup::Tauschstand::Abgeschlossen;
    if (!journalGesagt && inKraft && stand == qdbackup::Tauschstand::Keiner)
        qdbackup::dialoge().fehler(
            vorspann + Sprachtext(QStringLiteral("Die Rücksicherung wurde unterbrochen, nachdem "
                                                 "die zurückgesicherte Datei an ihren Platz "
                                                 "kam; es gelten die zurückgesicherten Daten.")));
    else if (!journalGesagt && warBegonnen && !vorJournal &&
             stand == qdbackup::Tauschstand::Keiner && abgelehnt)
        qdbackup::dialoge().fehler(
            vorspann +
            Sprachtext(QStringLiteral("Die Rücksicherung wurde unterbrochen; ihr Protokoll ")) +
            QFileInfo(qdbackup::abgelehntesJournal(restoreJournal(daten))).fileName() +
            Sprachtext(QStringLiteral(" wurde nicht ausgeführt. Ob die zurückgesicherten oder "
                                      "die bisherigen Daten gelten, ist nicht sicher.")) +
            behalteneText(restoreJournal(daten),
                          qdbackup::abgelehntesJournal(restoreJournal(daten))));
    else if (!journalGesagt && warBegonnen && stand == qdbackup::Tauschstand::Keiner)
        qdbackup::dialoge().fehler(
            vorspann + Sprachtext(QStringLiteral("Die Rücksicherung wurde unterbrochen; Ihre "
                                                 "bisherigen Daten sind unverändert.")));
    else if (!journalGesagt && !vorspann.isEmpty())
        qdbackup::dialoge().fehler(vorspann.trimmed());
    // The copies beside a refused journal's files stay for whoever looks into it, the old
    // files that could not be put back keep their second names, and an entry found under a
    // second name that is no file of the run is left alone.
    if (stand == qdbackup::Tauschstand::Abgelehnt || stand == qdbackup::Tauschstand::Unlesbar ||
        stand == qdbackup::Tauschstand::Fremd)
        return false;
    if (stand == qdbackup::Tauschstand::NichtZurueckgenommen ||
        stand == qdbackup::Tauschstand::Vertauscht)
        return true;
    if (!abgelehnt)
        for (const QString &o : restoreOrdner(daten))
            qdbackup::entferneReste(o);
    if (stand != qdbackup::Tauschstand::Zurueckgenommen)
        return false;
    // Say what is there: the old data, or the restored data where the old file was gone.
    if (!e.ohneAlt.isEmpty())
        qdbackup::dialoge().fehler(
            vorspann +
            Sprachtext(QStringLiteral("Eine Rücksicherung wurde unterbrochen und zurückgenommen, "
                                      "soweit es ging.")) +
            ohneAltText(e.ohneAlt));
    else
        qdbackup::dialoge().fehler(
            vorspann + Sprachtext(QStringLiteral("Eine Rücksicherung wurde unterbrochen und "
                                                 "zurückgenommen; es gelten die Daten wie vor der "
                                                 "Rücksicherung.")));
    return true;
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
        if (!QFileInfo(l.basis).isDir() &&
            ::mkdir(QFile::encodeName(l.basis).constData(), 0777) != 0) {
            // Any cause but a missing folder above it is named.
            const int nr = errno;
            qdbackup::dialoge().fehler(
                Sprachtext(QStringLiteral("Backupverzeichnis")) + QLatin1Char(' ') + backuppfad +
                QLatin1Char(' ') + Sprachtext(QStringLiteral("nicht gefunden")) +
                (nr == ENOENT
                     ? QString()
                     : qdbase::grundInKlammern(qdbase::dateiFehlerGrund(nr))));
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
        // Each file's folder is the one its table is open from, asked before they close.
        AufbauDateiliste();
        for (TSaveArray &e : Dateiliste)
            e.verzeichnis = EintragsOrdner(e);
        for (TBackupKnoten &k : TreeViewbackupItems)
            k.obj.data.verzeichnis = EintragsOrdner(k.obj.data);
        if (schliessen && TabellenSchliessen)
            TabellenSchliessen();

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
            // A set this run begins and cannot finish is no backup: it goes again.
            const QString satzName = QDir::cleanPath(unterverzeichnis.trimmed());
            const bool neuerSatz = !unterverzeichnis.trimmed().isEmpty() &&
                                   !satzName.contains(QLatin1Char('/')) &&
                                   !QFileInfo::exists(l.satz);
            const auto zugelassen = [&](const TBackupKnoten &k, const QString &datei) {
                return PasstZuEintrag(datei, k.obj.data) &&
                       Zugelassen(k.obj.data, BackupTyp, ckeineFotoschecked,
                                  k.zustand == kDateiGewaehlt);
            };
            // A file named by several nodes (a group node carries its first entry; entries
            // may name the same file) is counted and copied once per set.
            const auto quelle = [](const TBackupKnoten &k, const QString &d) {
                return QDir::cleanPath(k.obj.data.verzeichnis + d);
            };
            QSet<QString> gezaehlt;
            int64_t gesamt = 0;
            for (const TBackupKnoten &k : TreeViewbackupItems) {
                bool einzeln = false;
                for (const QString &d : gefundeneDateien(k.obj.data, einzeln)) {
                    if (zugelassen(k, d) && !gezaehlt.contains(quelle(k, d))) {
                        gezaehlt.insert(quelle(k, d));
                        gesamt += QFileInfo(k.obj.data.verzeichnis + d).size();
                    }
                    if (einzeln)
                        break;
                }
            }
            melde(l, eBackupRestoreFKopieStart, {}, 0, (l.packen ? 2 * gesamt : gesamt) / 10, {}, 0,
                  0);
            QSet<QString> erledigt;
            for (const TBackupKnoten &k : TreeViewbackupItems) {
                if (l.abbruch)
                    break;
                bool einzeln = false;
                const bool alle = k.obj.data.dateiname == QLatin1String("*.*");
                for (const QString &d : gefundeneDateien(k.obj.data, einzeln)) {
                    const QString n = d.toUpper();
                    if (zugelassen(k, d) && !erledigt.contains(quelle(k, d)) &&
                        QFileInfo(k.obj.data.verzeichnis + d).size() > 0) {
                        erledigt.insert(quelle(k, d));
                        if (l.packen)
                            packeEinzeln(l, k.obj.data, n);
                        else
                            kopiereEinzeln(l, k.obj.data, n);
                    }
                    if (l.abbruch || einzeln || (alle && BackupTyp == 2))
                        break;
                }
            }
            if (l.gescheitert && neuerSatz)
                qdbase::entferneOrdnerbaum(l.basis, satzName);
        } else {
            // Restore: once started it runs to its end.
            zuruecksichern(l, TreeViewbackupItems,
                           daten.isEmpty() ? QString()
                                           : qdbackup::absolut(daten, QDir::currentPath()));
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
