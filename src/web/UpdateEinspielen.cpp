/*
 * Replaces a set of files through staged copies and a journal, so that a run cut off can be
 * finished or taken back. spieleEin locks the program folder, lists what it will create, puts a
 * checked copy beside each target and lets qdbackup::tausche swap them. schliesseEinspielenAb
 * later reads journal and list, settles the swap and clears the copies away. The journal outranks
 * the list: while it exists, the staged copies are left alone. TEntpackOrdner supplies a locked
 * folder for unpacking beside the given one.
 */
#include "web/UpdateEinspielen.h"

#include "backup/BackupIntern.h"
#include "base/DateiOhneLink.h"
#include "base/Sprache.h"
#include "base/ssMeldung.h"
#include "data/DatenUebernahme.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qdupdate {

namespace {

const QString kBereitEndung = QStringLiteral(".qdneu");

// The closing slash makes prefix tests respect folder borders: "/x/prog/" does not match
// "/x/prog2/a". An empty folder stays empty and does not become the root.
QString wurzelVon(const QString &ordner)
{
    return ordner.isEmpty() ? QString() : QDir::cleanPath(ordner) + QLatin1Char('/');
}

// The folders mkpath makes for datei, top first; empty when its folder exists.
QStringList fehlendeOrdner(const QString &datei)
{
    QStringList r;
    for (QString o = QFileInfo(datei).absolutePath(); !QFileInfo::exists(o);
         o = QFileInfo(o).absolutePath()) {
        r.prepend(o);
        if (QFileInfo(o).absolutePath() == o)
            break;
    }
    return r;
}

// The lines of a run's list; none when it cannot be read whole.
QStringList zeilenDerListe(const QString &liste)
{
    QByteArray inhalt;
    QStringList r;
    // Each entry ends in a newline, so split gives one empty string at the end; both readers below
    // drop it.
    if (qdbase::leseOhneLink(liste, qdbackup::kJournalHoechstens, inhalt) == qdbase::Lesen::Ok)
        for (const QByteArray &z : inhalt.split('\n'))
            r << QString::fromUtf8(z);
    return r;
}

// The staged copies a run listed; only names of staged copies are taken.
QStringList gelisteteKopien(const QString &liste)
{
    QStringList r;
    for (const QString &p : zeilenDerListe(liste)) {
        // Only absolute paths already in clean form count, so one with ".." in it is passed over.
        // Folder entries end in a slash and fail the suffix test.
        if (!p.isEmpty() && p.endsWith(kBereitEndung) && QDir::isAbsolutePath(p) &&
            QDir::cleanPath(p) == p)
            r << p;
    }
    return r;
}

// The folders a run listed as its own, top first; only folders below one of wurzeln.
QStringList gelisteteOrdner(const QString &liste, const QStringList &wurzeln)
{
    QStringList r;
    for (const QString &p : zeilenDerListe(liste)) {
        if (!p.endsWith(QLatin1Char('/')) || !QDir::isAbsolutePath(p))
            continue;
        const QString o = p.chopped(1);
        if (QDir::cleanPath(o) != o)
            continue;
        // An empty root is skipped, as every path starts with an empty string. With root
        // "/x/prog/" the entry "/x/prog/neu/" passes as "/x/prog/neu", while the root's own entry
        // does not.
        for (const QString &w : wurzeln)
            if (!w.isEmpty() && o.startsWith(w) && o.size() > w.size()) {
                r << o;
                break;
            }
    }
    return r;
}

// Holds the program folder against a second run of an update or of its completion while it
// lives (another process that starts meanwhile); the system drops it with the process.
class OrdnerSperre
{
public:
    // Locks the folder itself, so no lock file can be left over. O_CLOEXEC keeps a program started
    // meanwhile from inheriting the descriptor and with it the lock.
    explicit OrdnerSperre(const QString &ordner)
        : m_fd(::open(QFile::encodeName(ordner).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        m_belegt = m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    }
    ~OrdnerSperre()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    OrdnerSperre(const OrdnerSperre &) = delete;
    OrdnerSperre &operator=(const OrdnerSperre &) = delete;
    // Another process holds the folder.
    bool belegt() const { return m_belegt; }

private:
    int m_fd;
    bool m_belegt = false;
};

// Whether both names are the same regular file (not followed through a link).
bool gleicheDatei(const QString &a, const QString &b)
{
    struct stat sa
    {
    }, sb{};
    // Device and inode together identify a file, so testing one of the two for a regular file is
    // enough.
    return ::lstat(QFile::encodeName(a).constData(), &sa) == 0 &&
           ::lstat(QFile::encodeName(b).constData(), &sb) == 0 && S_ISREG(sa.st_mode) &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// The staged copies and the folders made for them go, then the list. With alteNamen (no
// journal: no swap has begun, or every one was taken back) a second name that a cut-off swap
// gave a live file goes too.
void raeumeBereitAuf(const QString &liste, const QStringList &kopien, const QStringList &neueOrdner,
                     bool alteNamen = false)
{
    for (const QString &k : kopien) {
        QFile::remove(k);
        const QString ziel = k.chopped(kBereitEndung.size());
        const QString alt = ziel + QStringLiteral(".qdalt");
        // The .qdalt name goes only while it is a hard link to the live file, when no content is
        // lost. With a different inode it holds other content and stays.
        if (alteNamen && gleicheDatei(ziel, alt))
            QFile::remove(alt);
    }
    // Deepest first, as the list runs from the top down; rmdir takes empty folders only, so one
    // that something else has been put into stays.
    for (auto it = neueOrdner.crbegin(); it != neueOrdner.crend(); ++it)
        QDir().rmdir(*it);
    // Last, so that a clean-up cut off midway finds the list again at the next start.
    qddata::entferneDateiSicher(liste);
}

// The hidden name of an unpacking folder beside ordner, with its random part as muster.
QString entpackName(const QString &ordner, const QString &muster)
{
    // cleanPath drops a closing slash, which would leave fileName() empty. "/x/prog/" with
    // "XXXXXX" becomes "/x/.prog.qdentpacken-XXXXXX"; QTemporaryDir replaces the six X, and
    // raeumeEntpackResteAuf searches with six question marks, so both lengths have to agree.
    const QFileInfo o(QDir::cleanPath(ordner));
    return o.absolutePath() + QStringLiteral("/.") + o.fileName() +
           QStringLiteral(".qdentpacken-") + muster;
}

// The unpacking folders beside ordner that a process killed meanwhile left.
void raeumeEntpackResteAuf(const QString &ordner)
{
    const QFileInfo muster(entpackName(ordner, QStringLiteral("??????")));
    for (const QFileInfo &fi :
         QDir(muster.absolutePath())
             .entryInfoList({muster.fileName()}, QDir::Dirs | QDir::Hidden | QDir::NoSymLinks)) {
        const int fd = ::open(QFile::encodeName(fi.absoluteFilePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        // Getting the lock shows that no running TEntpackOrdner holds the folder. The descriptor
        // stays open until the removal is done, so the lock covers it.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            QDir(fi.absoluteFilePath()).removeRecursively();
        ::close(fd);
    }
}

} // namespace

TEntpackOrdner::TEntpackOrdner(const QString &ordner)
    : m_ordner(std::make_unique<QTemporaryDir>(entpackName(ordner, QStringLiteral("XXXXXX"))))
{
    if (!m_ordner->isValid())
        return;
    m_fd = ::open(QFile::encodeName(m_ordner->path()).constData(),
                  O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // The lock marks the folder as in use for raeumeEntpackResteAuf. Removing the folder in
    // reset() can change errno, so the number is put back for the caller to report.
    if (m_fd < 0 || ::flock(m_fd, LOCK_EX) != 0) {
        const int nr = errno;
        m_ordner.reset();
        errno = nr;
    }
}

TEntpackOrdner::~TEntpackOrdner()
{
    // The folder goes while the lock is still held; with the descriptor closed first, another
    // process could take it for a leftover and remove it at the same time.
    m_ordner.reset();
    if (m_fd >= 0)
        ::close(m_fd);
}

bool TEntpackOrdner::ok() const
{
    return m_ordner && m_ordner->isValid();
}

QString TEntpackOrdner::pfad() const
{
    return ok() ? m_ordner->path() + QLatin1Char('/') : QString();
}

QString unveraendert(const QString &grund)
{
    return Sprachtext(QStringLiteral("Das Update wurde nicht eingespielt; Programm und Daten "
                                     "sind unverändert. ")) +
           grund;
}

bool bleibtDatenbankDesNutzers(const QString &ziel)
{
    const QString name = QFileInfo(ziel).fileName();
    // A .db file that does not exist yet gives false, as there is nothing to keep; so does one
    // that istLieferdatenbank knows. The ending is compared without case: "A.DB" counts.
    return name.endsWith(QLatin1String(".db"), Qt::CaseInsensitive) && QFileInfo::exists(ziel) &&
           !qddata::istLieferdatenbank(name);
}

QString pruefeDatenbank(const TEinspielDatei &d, const QString &bereit)
{
    // The name comes from the target, because the staged copy ends in .qdneu and would never pass
    // the .db test. An empty result means accepted, the answer spieleEin expects from pruefe.
    const QString name = QFileInfo(d.ziel).fileName();
    if (!name.endsWith(QLatin1String(".db"), Qt::CaseInsensitive))
        return {};
    if (!qddata::datenbankGesund(bereit))
        return Sprachtext(QStringLiteral("Die Datenbank ")) + name +
               Sprachtext(QStringLiteral(" des Updates ist beschädigt und wird nicht "
                                         "übernommen."));
    const QStringList fehlt =
        qddata::istLieferdatenbank(name) ? qddata::lieferdatenFehlen(bereit) : QStringList();
    if (fehlt.isEmpty())
        return {};
    return Sprachtext(QStringLiteral("Der Datenbank ")) + name +
           Sprachtext(QStringLiteral(" des Updates fehlen Tabellen oder Spalten, die das "
                                     "Programm liest (")) +
           fehlt.mid(0, 5).join(QStringLiteral(", ")) +
           (fehlt.size() > 5 ? QStringLiteral(", …") : QString()) +
           Sprachtext(QStringLiteral("); sie wird nicht übernommen."));
}

// Journal and list have fixed names in the program folder, so a later start finds them without
// knowing anything else of the run.
QString einspielJournal(const QString &progDir)
{
    return wurzelVon(progDir) + QStringLiteral(".qdupdate.journal");
}

QString einspielListe(const QString &progDir)
{
    return wurzelVon(progDir) + QStringLiteral(".qdupdate.bereit");
}

// OK means all were swapped, Unveraendert that the targets are as before, Offen that some could
// not be put back and the journal stays. fehler is empty only with OK; an empty pruefe means no
// check.
enumEinspielen spieleEin(const QString &progDir, const std::vector<TEinspielDatei> &dateien,
                         const TBereitPruefung &pruefe, QString &fehler)
{
    fehler.clear();
    const QString journal = einspielJournal(progDir), liste = einspielListe(progDir);
    const OrdnerSperre sperre(wurzelVon(progDir));
    if (sperre.belegt()) {
        fehler = unveraendert(Sprachtext(QStringLiteral(
            "Ein anderes Update wird gerade in diesen Ordner eingespielt; versuchen Sie es "
            "danach erneut.")));
        return enumEinspielen::Unveraendert;
    }
    // A second run would reuse the journal name and the staged names that the interrupted one
    // still needs.
    if (qdbase::existiertOhneLink(journal)) {
        fehler = unveraendert(Sprachtext(QStringLiteral(
            "Ein früheres Update wurde unterbrochen und ist noch nicht abgeschlossen; starten "
            "Sie das Supportcenter neu, es schließt dieses zuerst ab.")));
        return enumEinspielen::Unveraendert;
    }
    std::vector<qdbackup::Tausch> t;
    QStringList kopien, neueOrdner, vorab;
    QByteArray text;
    for (const TEinspielDatei &d : dateien) {
        const QString ziel = QDir::cleanPath(d.ziel);
        struct stat st
        {
        };
        if (::lstat(QFile::encodeName(ziel).constData(), &st) == 0 && S_ISDIR(st.st_mode)) {
            fehler = unveraendert(Sprachtext(QStringLiteral("An der Stelle der Datei liegt ein "
                                                            "Ordner: ")) +
                                  ziel);
            return enumEinspielen::Unveraendert;
        }
        t.push_back({ziel, ziel + kBereitEndung, {}});
        kopien << ziel + kBereitEndung;
        text += (ziel + kBereitEndung).toUtf8() + '\n';
        // Two new files in the same missing folder would name it twice; vorab keeps the first
        // mention and with it the order from the top down.
        for (const QString &o : fehlendeOrdner(ziel))
            if (!vorab.contains(o))
                vorab << o;
    }
    // The folders the run will make, so that a run cut off takes them back too.
    for (const QString &o : std::as_const(vorab))
        text += (o + QLatin1Char('/')).toUtf8() + '\n';
    // The list comes first: a run cut off while it stages leaves nothing the next start misses.
    QString grund;
    if (!qddata::schreibeDateiSicher(liste, text, &grund)) {
        fehler = unveraendert(grund + QLatin1Char('.'));
        return enumEinspielen::Unveraendert;
    }
    // Usable only while no target is swapped or after all were taken back. kopien names each
    // planned copy from the start, so a half-written one is removed too; one not made yet is
    // simply not found.
    const auto abbruch = [&](const QString &text) {
        raeumeBereitAuf(liste, kopien, neueOrdner);
        fehler = unveraendert(text);
        return enumEinspielen::Unveraendert;
    };
    for (size_t i = 0; i < dateien.size(); ++i) {
        const TEinspielDatei &d = dateien[i];
        const QString &bereit = t[i].neu;
        // Asked before mkpath; afterwards the folders exist and none would be reported for
        // raeumeBereitAuf to remove.
        const QStringList fehlend = fehlendeOrdner(bereit);
        errno = 0;
        if (!QDir().mkpath(QFileInfo(bereit).absolutePath()))
            return abbruch(Sprachtext(QStringLiteral("Der Ordner kann nicht angelegt werden (")) +
                           qdbase::grundImSatz(qdbase::dateiFehlerGrund(errno)) + QStringLiteral("): ") +
                           QFileInfo(bereit).absolutePath());
        neueOrdner << fehlend;
        errno = 0;
        if (!qddata::kopiereSicher(d.quelle, bereit))
            return abbruch(Sprachtext(QStringLiteral("Die Datei kann nicht bereitgestellt "
                                                     "werden (")) +
                           qdbase::grundImSatz(qdbase::dateiFehlerGrund(errno)) + QStringLiteral("): ") + t[i].ziel);
        // Set on the staged copy, so that a target has the source's permissions from the moment it
        // is swapped in.
        QFile::setPermissions(bereit, QFileInfo(d.quelle).permissions());
        if (pruefe) {
            // Checks the very copy that will be swapped in, while each target is still the old
            // one; one refusal ends the whole run.
            const QString nein = pruefe(d, bereit);
            if (!nein.isEmpty())
                return abbruch(nein);
        }
    }
    QStringList offen;
    int nr = 0;
    if (qdbackup::tausche(journal, t, offen, nullptr, &nr)) {
        // The journal says all were swapped: from here a cut-off run is finished at start.
        qddata::entferneDateiSicher(liste);
        // The list has to go before this: left alone without a journal, it would make the next
        // start report the update as taken back although every file is in.
        qdbackup::beendeTausch(journal, t, {});
        return enumEinspielen::OK;
    }
    // With no error number given, EIO stands in, so that the message still names a reason.
    const QString ursache = qdbase::grundImSatz(qdbase::dateiFehlerGrund(nr == 0 ? EIO : nr));
    if (offen.isEmpty())
        return abbruch(Sprachtext(QStringLiteral("Die Dateien konnten nicht ausgetauscht "
                                                 "werden (")) +
                       ursache + QStringLiteral(")."));
    // The journal and the second names stay for the next start.
    fehler = Sprachtext(QStringLiteral("Das Update konnte nicht eingespielt werden (")) + ursache +
             Sprachtext(QStringLiteral("), und diese Dateien konnten nicht zurückgestellt "
                                       "werden: ")) +
             offen.join(QStringLiteral(", ")) +
             Sprachtext(QStringLiteral(". Das Supportcenter versucht es bei seinem nächsten Start "
                                       "erneut."));
    return enumEinspielen::Offen;
}

QString schliesseEinspielenAb(const QString &progDir, const QString &datenDir)
{
    const QString journal = einspielJournal(progDir), liste = einspielListe(progDir);
    // A run still going on in another process is its own business.
    const OrdnerSperre sperre(wurzelVon(progDir));
    if (sperre.belegt())
        return {};
    raeumeEntpackResteAuf(progDir);
    // A list cut off while it was written never named anything.
    const QFileInfo li(liste);
    for (const QString &n : QDir(li.absolutePath())
                                .entryList({li.fileName() + QStringLiteral(".??????")},
                                           QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(li.absolutePath() + QLatin1Char('/') + n);
    // Nor did a journal not yet renamed into place.
    QFile::remove(journal + QStringLiteral(".qdtmp"));
    const bool mitJournal = qdbase::existiertOhneLink(journal);
    const bool mitListe = qdbase::existiertOhneLink(liste);
    if (!mitJournal && !mitListe)
        return {};
    // Holds for a run cut off before its swap began, where only the list is there, and for a swap
    // taken back; the other outcomes replace it.
    QString text = Sprachtext(QStringLiteral("Ein Update wurde unterbrochen und ist "
                                             "zurückgenommen; Programm und Daten sind "
                                             "unverändert. Spielen Sie das Update bitte erneut "
                                             "ein."));
    if (mitJournal) {
        const QString p = wurzelVon(progDir), d = wurzelVon(datenDir);
        const qdbackup::Tauschergebnis e =
            qdbackup::schliesseTauschAb(journal, [&](const QString &ziel) {
                return ziel.startsWith(p) || (!d.isEmpty() && ziel.startsWith(d));
            });
        switch (e.stand) {
        case qdbackup::Tauschstand::Keiner:
        case qdbackup::Tauschstand::Zurueckgenommen:
            break;
        case qdbackup::Tauschstand::Abgeschlossen:
            text = Sprachtext(QStringLiteral("Ein unterbrochenes Update wurde abgeschlossen; "
                                             "alle Dateien des Updates sind eingespielt."));
            break;
        case qdbackup::Tauschstand::NichtZurueckgenommen:
            // The journal stays; its copies must stay with it.
            return Sprachtext(QStringLiteral("Ein unterbrochenes Update konnte nicht ganz "
                                             "zurückgenommen werden; diese Dateien halten noch "
                                             "die neue Fassung: ")) +
                   e.offen.join(QStringLiteral(", ")) +
                   Sprachtext(QStringLiteral(". Beim nächsten Start wird es erneut versucht."));
        // In these cases the journal was not carried out. When it could not be put aside it stays,
        // and the clean-up below is skipped with it.
        case qdbackup::Tauschstand::Abgelehnt:
        case qdbackup::Tauschstand::Unlesbar:
        case qdbackup::Tauschstand::Fremd:
        case qdbackup::Tauschstand::Vertauscht:
            text =
                Sprachtext(QStringLiteral("Die Aufzeichnung eines unterbrochenen Updates ")) +
                QFileInfo(journal).fileName() +
                (e.beiseite ? Sprachtext(QStringLiteral(" nennt Dateien, die kein Update schreibt; "
                                                        "sie wurde nicht ausgeführt und "
                                                        "beiseitegelegt."))
                            : Sprachtext(QStringLiteral(" nennt Dateien, die kein Update schreibt; "
                                                        "sie wurde nicht ausgeführt und bleibt "
                                                        "liegen.")));
            break;
        }
    }
    // Looked up again on disk, since settling the swap may have removed or moved the journal. Both
    // lists are read as arguments, before raeumeBereitAuf deletes their file. Without a journal,
    // second names of live files may go as well.
    if (!qdbase::existiertOhneLink(journal))
        raeumeBereitAuf(liste, gelisteteKopien(liste),
                        gelisteteOrdner(liste, {wurzelVon(progDir), wurzelVon(datenDir)}), true);
    return text;
}

} // namespace qdupdate
