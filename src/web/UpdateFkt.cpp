/*
 * Reads a signed information file to learn which program, beta, template, prefix and help archives
 * are newer, then downloads, checks and installs the ticked ones. ErstelleUpdateRec has to fill
 * the records first, InfoLaden then marks what is offered, and LadeDateien works through the
 * marked records. LadeDatei leaves a verified private copy in m_geprueft and EntpackeDatei takes
 * it out, so an archive without a successful check is refused. Program archives are unpacked into
 * a dated folder and installed by SpieleProgrammEin and KopiereDateien; data archives are swapped
 * straight into their target, and the prefix tables are refilled from the unpacked files.
 */
#include "web/UpdateFkt.h"
#include "web/UpdateEinspielen.h"

#include "backup/BackupIntern.h"
#include "base/DateiOhneLink.h"
#include "tools/ZipMsgForm.h"
#include "base/BaseHooks.h"
#include "base/Sprache.h"
#include "base/oDates.h"
#include "base/oMessages.h"
#include "base/oStrings.h"
#include "base/ssMeldung.h"
#include "data/DatenUebernahme.h"
#include "data/SetupQd.h"
#include "data/dbMeldung.h"
#include "data/dbbase.h"
#include "data/oSetups.h"
#include "platform/codepage.h"
#include "platform/registry.h"
#include "prefix/dbPrefix.h"
#include "web/UpdateCtrl.h"
#include "web/WebSS.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QStringDecoder>
#include <QUrl>

#include <cerrno>
#include <algorithm>
#include <sodium.h>
#include <sys/stat.h>
#include <vector>
#include <zip.h>

namespace {

// Public key of the maker's update signatures (Ed25519).
const unsigned char kUpdateSchluessel[crypto_sign_PUBLICKEYBYTES] = {
    0xf6, 0xc6, 0x8c, 0x82, 0xfe, 0x40, 0x18, 0xb4, 0x8a, 0xe9, 0x16, 0x48, 0x07, 0x22, 0x88, 0xd1,
    0xb6, 0x82, 0xb8, 0x0d, 0xab, 0xf1, 0xd4, 0xcb, 0x90, 0xf4, 0x2f, 0x62, 0x3f, 0x13, 0x74, 0x6e,
};

// EigeneVersion cuts off the first five characters ("Rel. ") and puts "6." in front, so this text
// yields the version 6.64.0. The prefix must keep its length, or every version comparison goes
// wrong.
const QString kReleaseText = QStringLiteral("Rel. 64.0");
const QString kNichtGeladen = QStringLiteral("Die Datei konnte nicht geladen werden.");
const QString kNeueExe = QStringLiteral("qardisto.neu");
// Settings of the maker's addresses (user, then system-wide).
QString updateSchluesselPfad()
{
    return qdplatform::Registry::QardistoKey + QStringLiteral("\\Update");
}

// The largest update information and manifest taken from the maker.
constexpr qint64 kInfoHoechstens = 1 << 20;
// 64 << 10 is 65536 bytes. LiesManifest has the same bound as a literal of its own, so the two
// have to be changed together: a limit raised only here would let a longer manifest be downloaded
// but then read cut off.
constexpr qint64 kManifestHoechstens = 64 << 10;

// The version of the newest signed update information seen so far (a setting of the update
// key); an older one is a replay and offers nothing.
const QString kInfoversion = QStringLiteral("Infoversion");

// Whether a signed information file of this version may be taken: not older than the last one
// seen (letzte, a setting of the update key).
bool infoversionGilt(const QString &version, QString &letzte)
{
    // letzte is filled even when the answer is false, because the message about an older
    // information file names both versions. With no version stored yet, any version is taken; an
    // equal one is taken too, so the same information can be loaded again.
    letzte = qdplatform::Registry::readString(updateSchluesselPfad(), kInfoversion);
    return letzte.isEmpty() || TUpdateFkt::VergleicheVersion(version, letzte) >= 0;
}

// Only ever raises the stored version: with 12 stored, 12 writes nothing and 13 is written. letzte
// must be the value infoversionGilt read for the same check. It is called after the file has taken
// its place, so a failed replacement does not move the mark.
void merkeInfoversion(const QString &version, const QString &letzte)
{
    if (letzte.isEmpty() || TUpdateFkt::VergleicheVersion(version, letzte) > 0)
        qdplatform::Registry::write(updateSchluesselPfad(), kInfoversion, version);
}

// How WendeZeileAn decides that a line offers something newer: Programm compares version numbers,
// Daten and Hilfe compare dates. LetztesDatumIgnorieren forces an offer for Daten only.
enum class Regel { Programm, Daten, Hilfe };

// A colon anywhere counts as rooted, which lets settings with a drive letter such as C:\Daten
// through on systems where QDir sees them as relative. Such a path is then never put below the
// data or program folder.
bool istGewurzelt(const QString &p)
{
    return QDir::isAbsolutePath(p) || p.contains(QLatin1Char(':')) ||
           p.startsWith(QLatin1String("\\\\"));
}

// An empty text stays empty instead of becoming "/", since that would turn an unset folder into
// the root of the file system. Other callers rely on the closing slash and simply append file
// names.
QString mitSchraegstrich(QString p)
{
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!p.isEmpty() && !p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    return p;
}

// A folder setting below the data folder unless it is rooted.
QString ordnerVon(const QString &einstellung, const QString &basis)
{
    if (istGewurzelt(einstellung))
        return mitSchraegstrich(einstellung);
    // An empty setting gives the base folder itself. With the setting Update and the base /d the
    // result is /d/Update/, with an empty setting it is /d/.
    return mitSchraegstrich(mitSchraegstrich(basis) + einstellung);
}

// Numbers separated by points, nothing else.
bool istVersion(const QString &v)
{
    const QStringList teile = v.trimmed().split(QLatin1Char('.'));
    // An empty part does not convert to a number, so "6." and "6..1" are refused like "6.x";
    // negative parts are refused as well. Blanks around a part are allowed, as in
    // VergleicheVersion.
    for (const QString &t : teile) {
        bool ok = false;
        if (t.trimmed().toLongLong(&ok) < 0 || !ok)
            return false;
    }
    return !v.trimmed().isEmpty();
}

// Text that is not wholly a number gives 0, "12a" as well as "". For the size of an update line
// this matters: WendeZeileAn takes size 0 as "not available" and disables the item.
int32_t zahl(const QString &s)
{
    bool ok = false;
    const int32_t v = s.trimmed().toInt(&ok);
    return ok ? v : 0;
}

// Takes a decimal comma as well as a point, so "8,5" gives 8.5. Thousands separators are not
// understood: "1.000,5" becomes "1.000.5", fails to convert and gives 0.
float kommazahl(const QString &s)
{
    QString t = s.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? float(v) : 0.0f;
}

// Text with a byte-order mark decoded by it, else as Windows-1252.
QString dekodiere(const QByteArray &b, bool bomErlaubt)
{
    if (bomErlaubt) {
        // encodingForData recognises the encoding by the byte-order mark at the start; without one
        // it returns nothing and the text falls through to the conversion below. The mark itself
        // is cut off, or it would stick to the first field of the first line and that key would
        // match nothing.
        if (auto enc = QStringConverter::encodingForData(b)) {
            QStringDecoder d(*enc);
            QString s = d.decode(b);
            if (s.startsWith(QChar(0xFEFF)))
                s.remove(0, 1);
            return s;
        }
    }
    return qdplatform::ansiToUnicode(b);
}

// Empty lines are dropped only at the end, those in between stay. "a\r\nb\r\n\r\n" gives the two
// lines a and b; empty input gives an empty list, which InfoLaden reports as a failed download.
QStringList zeilenVon(const QByteArray &b, bool bomErlaubt)
{
    QString s = dekodiere(b, bomErlaubt);
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList zeilen = s.split(QLatin1Char('\n'));
    while (!zeilen.isEmpty() && zeilen.last().isEmpty())
        zeilen.removeLast();
    return zeilen;
}

// The error state is looked at after readAll because a read that breaks off returns the bytes it
// got so far, which would otherwise pass for a complete file.
bool liesDatei(const QString &datei, QByteArray &b)
{
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    b = f.readAll();
    return f.error() == QFileDevice::NoError;
}

bool liesZeilen(const QString &datei, bool bomErlaubt, QStringList &zeilen)
{
    QByteArray b;
    if (!liesDatei(datei, b))
        return false;
    zeilen = zeilenVon(b, bomErlaubt);
    return true;
}

// How a downloaded update information fared.
struct TInfoPruefung
{
    // Starts as Unlesbar, so leaving early or failing to put the file in place reports a failure
    // without setting it. Ok is reached on one path only: signature valid, version not older, and
    // file replaced.
    enum class Art : uint8_t { Ok, Unlesbar, ZuGross, Signatur, Aelter } art = Art::Unlesbar;
    qdupdate::TSignaturPruefung p;
    QString letzte;
    QByteArray inhalt;
};

// Checks the update information downloaded to neu (its manifest beside it, "<neu>.sig") and
// only then puts it in the place of datei; both downloads are gone afterwards, and whatever
// fails leaves datei as it was.
TInfoPruefung nimmGeladeneInfo(const QString &neu, const QString &datei, const QString &rolle)
{
    TInfoPruefung e;
    const QString sig = neu + QStringLiteral(".sig");
    // Removes the download and its manifest. It runs on each way out of this function, so neither
    // is left to be mistaken for a fresh download by the next run.
    const auto weg = [&neu, &sig] {
        QFile::remove(neu);
        QFile::remove(sig);
    };
    QFile f(neu);
    if (!f.open(QIODevice::ReadOnly)) {
        weg();
        return e;
    }
    // One byte more than allowed, so that a longer file is refused.
    e.inhalt = f.read(kInfoHoechstens + 1);
    const bool gelesen = f.error() == QFileDevice::NoError;
    f.close();
    // With the limit of 1048576 bytes, up to 1048577 are read: a file of exactly the limit passes,
    // one byte more is ZuGross. The content is cleared so that a refused file hands no bytes to
    // the caller.
    if (!gelesen || e.inhalt.size() > kInfoHoechstens) {
        e.art = gelesen ? TInfoPruefung::Art::ZuGross : TInfoPruefung::Art::Unlesbar;
        e.inhalt.clear();
        weg();
        return e;
    }
    // The order matters: the version comes from the manifest entry, so it means something only
    // once the signature holds, and it is stored only after the file was replaced. The bytes given
    // to the check are those the caller gets back in inhalt.
    e.p = qdupdate::PruefeManifest(TUpdateFkt::LiesManifest(neu),
                                   TUpdateFkt::oeffentlicherSchluessel()(), rolle, e.inhalt);
    if (!e.p.ok())
        e.art = TInfoPruefung::Art::Signatur;
    else if (!infoversionGilt(e.p.eintrag.version, e.letzte))
        e.art = TInfoPruefung::Art::Aelter;
    else if (qddata::ersetze(neu, datei)) {
        merkeInfoversion(e.p.eintrag.version, e.letzte);
        e.art = TInfoPruefung::Art::Ok;
    }
    weg();
    return e;
}

// Sizes are compared first, then the content in steps of 65536 bytes, so large program files are
// never held in memory whole. A file that cannot be opened counts as different, which makes
// KopiereDateien report an error rather than pass over it.
bool gleicherInhalt(const QString &a, const QString &b)
{
    QFile fa(a), fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
        return false;
    if (fa.size() != fb.size())
        return false;
    while (!fa.atEnd()) {
        if (fa.read(1 << 16) != fb.read(1 << 16))
            return false;
    }
    return true;
}

// Copies to a name beside the target and then lets the copy take the target's name. The copy gets
// the source's permissions before that step, so the target never shows up under its name without
// its run bits. A failure at either step removes the copy and leaves the old file in place.
bool ueberschreibe(const QString &quelle, const QString &ziel)
{
    // The old file stays until the whole copy takes its name.
    const QString temp = ziel + QStringLiteral(".qdtmp");
    if (!qddata::kopiereSicher(quelle, temp)) {
        QFile::remove(temp);
        return false;
    }
    QFile::setPermissions(temp, QFileInfo(quelle).permissions());
    if (!qddata::ersetze(temp, ziel)) {
        QFile::remove(temp);
        return false;
    }
    return true;
}

// The target is removed first because QFile::rename and QFile::copy refuse to overwrite. From then
// on the old file is gone, even if both ways fail; a caller who still needs it must have put it
// aside before, as KopiereDateien does with its copy ending in ~.
bool verschiebe(const QString &quelle, const QString &ziel)
{
    QFile::remove(ziel);
    if (QFile::rename(quelle, ziel))
        return true;
    if (QFile::copy(quelle, ziel)) {
        QFile::remove(quelle);
        return true;
    }
    return false;
}

void melde(const PFortschrittUpdateForm &f, enumUpdateFormFortschritt m, const QString &s,
           bool &abbruch)
{
    if (f)
        f(m, s, abbruch);
}

// Read, write and run bits of a zip entry's Unix mode.
QFile::Permissions rechteVonModus(uint32_t modus)
{
    QFile::Permissions r;
    // Each mode bit is carried over by itself: 0640 gives read and write for the owner and read
    // for the group. Bits outside this table, such as set-user-ID, are lost.
    const std::pair<uint32_t, QFile::Permission> bits[] = {
        {S_IRUSR, QFile::ReadOwner}, {S_IWUSR, QFile::WriteOwner}, {S_IXUSR, QFile::ExeOwner},
        {S_IRGRP, QFile::ReadGroup}, {S_IWGRP, QFile::WriteGroup}, {S_IXGRP, QFile::ExeGroup},
        {S_IROTH, QFile::ReadOther}, {S_IWOTH, QFile::WriteOther}, {S_IXOTH, QFile::ExeOther}};
    for (const auto &[bit, recht] : bits)
        if (modus & bit)
            r |= recht;
    // Qt keeps the rights of the current user apart from those of the owner. The owner's rights
    // are given to both, so the two do not contradict each other when the permissions are set.
    if (r & QFile::ReadOwner)
        r |= QFile::ReadUser;
    if (r & QFile::WriteOwner)
        r |= QFile::WriteUser;
    if (r & QFile::ExeOwner)
        r |= QFile::ExeUser;
    return r;
}

// The signature's address: the archive name in the address followed by ".sig".
QString signaturAdresse(const TUpdateRec &U)
{
    QString a = U.Webname;
    // The name can sit in the middle of the address, followed by further parameters:
    // "dl=a.zip&qd6=1" has to become "dl=a.zip.sig&qd6=1", not end in ".sig". The last occurrence
    // is taken, in case the name also appears earlier in the address.
    const qsizetype i = a.lastIndexOf(U.Localname);
    if (i < 0)
        return a + QStringLiteral(".sig");
    return a.insert(i + U.Localname.size(), QStringLiteral(".sig"));
}

} // namespace

// ---------------------------------------------------------------- seams

qdbase::Seam<QByteArray()> &TUpdateFkt::oeffentlicherSchluessel()
{
    static qdbase::Seam<QByteArray()> s([] {
        // Runs again on each call, so a changed setting counts from the next check on. A key in
        // the settings goes before the built-in one; if it is absent, or SchluesselAusHex makes
        // nothing of it, the built-in one is used.
        const QByteArray eingestellt = qdupdate::SchluesselAusHex(qdplatform::Registry::readString(
            updateSchluesselPfad(), QStringLiteral("Signaturschluessel")));
        if (!eingestellt.isEmpty())
            return eingestellt;
        return QByteArray(reinterpret_cast<const char *>(kUpdateSchluessel),
                          sizeof kUpdateSchluessel);
    });
    return s;
}

qdbase::Seam<bool(const QString &, const QString &, const QString &)> &TUpdateFkt::frage()
{
    // The static object is made at the first call and the same one is returned by reference
    // afterwards, so a replaced function stays in force for later callers. Calling it takes two
    // pairs of brackets: frage() gives the seam, the second pair asks the question. The other
    // seams here work in the same way.
    static qdbase::Seam<bool(const QString &, const QString &, const QString &)> s(
        [](const QString &c, const QString &u, const QString &t) {
            return oMessages().qvJaNeinFrage(c, u, t, false);
        });
    return s;
}

qdbase::Seam<bool(const QString &)> &TUpdateFkt::verlassenFrage()
{
    static qdbase::Seam<bool(const QString &)> s([](const QString &t) {
        return oMessages().qvJaNeinFrage(QString(), QString(), t, true);
    });
    return s;
}

qdbase::Seam<void(const QString &)> &TUpdateFkt::fehler()
{
    static qdbase::Seam<void(const QString &)> s([](const QString &t) { oMessages().qvFehler(t); });
    return s;
}

qdbase::Seam<void(const QString &, const QString &)> &TUpdateFkt::hinweis()
{
    static qdbase::Seam<void(const QString &, const QString &)> s(
        [](const QString &u, const QString &t) {
            oMessages().qvHinweis(Sprachtext(QStringLiteral("Update")), u, t, false);
        });
    return s;
}

qdbase::Seam<void(const QString &)> &TUpdateFkt::fertig()
{
    static qdbase::Seam<void(const QString &)> s(
        [](const QString &t) { oMessages().qvFertig(QString(), t); });
    return s;
}

qdbase::Seam<void()> &TUpdateFkt::setupsSpeichern()
{
    static qdbase::Seam<void()> s([] { SchreibeSetups(); });
    return s;
}

// ---------------------------------------------------------------- names

TUpdateFkt::TUpdateFkt() : StartDir(mitSchraegstrich(QCoreApplication::applicationDirPath())) {}

// Defaulted here, where QTemporaryDir is a complete type; destroying m_privat needs that.
TUpdateFkt::~TUpdateFkt() = default;

// One object for the whole program. m_geprueft, m_privat and the folder members therefore belong
// to one run of LadeDateien at a time; two runs that overlap would clear each other's checked
// copies.
TUpdateFkt &oUpdateFkt()
{
    static TUpdateFkt f;
    return f;
}

QString TUpdateFkt::UpdateDateiname() const
{
    return sprachumschaltung ? QStringLiteral("qd6proupd2-64e") : QStringLiteral("qd6proupd2-64");
}

QString TUpdateFkt::Kurzinfoname() const
{
    return sprachumschaltung ? QStringLiteral("qdneuinfoe") : QStringLiteral("qdneuinfo");
}

QString TUpdateFkt::BetaDateiname() const
{
    return QStringLiteral("qd6proupdbeta-64");
}

// The bare name serves three purposes: the file in the update folder, the last part of the
// download address, and the role the manifest must name in PruefeManifest. Changing it also means
// signing under the new name.
QString TUpdateFkt::UpdinfoDateiname(bool mitAdresse) const
{
    const QString n = QStringLiteral("updinfoqd6-.txt");
    return mitAdresse ? DownloadOrdner() + n : n;
}

QString TUpdateFkt::InfoDatei() const
{
    return DownloadOrdner() + QStringLiteral("updinfoqd6") +
           (sprachumschaltung ? QStringLiteral("e") : QString()) + QStringLiteral("-.htm");
}

QString TUpdateFkt::DownloadOrdner() const
{
    const QString a =
        qdplatform::Registry::readString(updateSchluesselPfad(), QStringLiteral("Downloadordner"))
            .trimmed();
    // The maker's folder over https, unless the user chose plain connections.
    if (a.isEmpty())
        return (oSetups ? oSetups->DomainHTTPS(true) : QStringLiteral("https://www.qardisto.de")) +
               QStringLiteral("/download/");
    // Ends in a slash, because file names are appended directly; BasisAdresse strips the slashes
    // from its setting instead, because its callers add a path that begins with one.
    return a.endsWith(QLatin1Char('/')) ? a : a + QLatin1Char('/');
}

QString TUpdateFkt::BasisAdresse(bool https) const
{
    QString a =
        qdplatform::Registry::readString(updateSchluesselPfad(), QStringLiteral("Basisadresse"))
            .trimmed();
    if (a.isEmpty())
        return oSetups ? oSetups->DomainHTTPS(https) : QStringLiteral("http://www.qardisto.de");
    while (a.endsWith(QLatin1Char('/')))
        a.chop(1);
    return a;
}

QString TUpdateFkt::UpdateOrdner(const QString &DatenDir) const
{
    // Without settings, or with an empty entry, the update folder is the data folder itself, see
    // ordnerVon.
    const QString u = oSetups ? oSetups->getDirs()->DirUpdate : QString();
    return ordnerVon(u, DatenDir);
}

bool TUpdateFkt::ProgrammOrdnerBeschreibbar() const
{
    const QFileInfo fi(StartDir);
    return fi.isDir() && fi.isWritable();
}

QString TUpdateFkt::EigeneVersion()
{
    return QStringLiteral("6.") + kReleaseText.mid(5);
}

int TUpdateFkt::VergleicheVersion(const QString &a, const QString &b)
{
    const QStringList ta = a.trimmed().split(QLatin1Char('.'));
    const QStringList tb = b.trimmed().split(QLatin1Char('.'));
    for (qsizetype i = 0; i < std::max(ta.size(), tb.size()); ++i) {
        const qint64 x = i < ta.size() ? ta[i].trimmed().toLongLong() : 0;
        const qint64 y = i < tb.size() ? tb[i].trimmed().toLongLong() : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

TUpdateZeile TUpdateFkt::ZerlegeZeile(const QString &zeile)
{
    TUpdateZeile z;
    QString rest = zeile;
    // Takes the text up to the next semicolon and keeps the remainder in rest. If there is no
    // semicolon, both stay as they are, so a line "ABC" ends up in feld3 with an empty key and
    // matches no item.
    auto nimm = [&rest](QString &feld) {
        const qsizetype p = rest.indexOf(QLatin1Char(';'));
        if (p < 0)
            return;
        feld = rest.left(p);
        rest = rest.mid(p + 1);
    };
    nimm(z.key);
    nimm(z.datum);
    // "K;D;5;64.1" gives feld3 = 5 and release = 64.1; "K;D;5" gives feld3 = 5 and an empty
    // release. Further semicolons stay in release.
    const qsizetype p = rest.indexOf(QLatin1Char(';'));
    if (p >= 0) {
        z.feld3 = rest.left(p);
        z.release = rest.mid(p + 1);
    } else {
        z.feld3 = rest;
    }
    return z;
}

// Offers the line to each of the five items; those whose name does not match ignore it. Only the
// item's name is turned to upper case, so the key in the line must already be written that way. A
// later line for the same item overwrites size and date, but a tick set earlier goes away only
// with size 0.
void TUpdateFkt::WendeZeileAn(TUpdateRecs &U, const TUpdateZeile &z) const
{
    auto anwenden = [&](TUpdateRec &u, Regel regel) {
        if (z.key == u.Infoname.toUpper()) {
            u.size = zahl(z.feld3);
            u.aktuellesDatum =
                regel == Regel::Programm ? QStringLiteral("Rel. ") + z.release : z.datum;
            bool neuer = false;
            if (regel == Regel::Programm) {
                // A release that is not a plain version offers nothing, since VergleicheVersion
                // would read its odd parts as 0. For example, 6.64.1 is newer than the running
                // 6.64.0, while 6.64 is not.
                neuer = istVersion(z.release) && VergleicheVersion(z.release, EigeneVersion()) > 0;
            } else {
                // No stored date means the item was never installed, so it is offered whatever
                // date the line has. Otherwise the line's date must be later than the stored one;
                // the same day offers nothing.
                neuer = u.letztesDatum <= 0 ||
                        u.letztesDatum < oDates().DateStringToDate(z.datum.trimmed(),
                                                                   QStringLiteral("dd.mm.yyyy"));
                if (regel == Regel::Daten && LetztesDatumIgnorieren)
                    neuer = true;
            }
            if (neuer) {
                u.checked = true;
                u.Status = Sprachtext(QStringLiteral("laden"));
            }
            u.enabled = true;
            // Comes after the choice above so that it overrides it: size 0 withdraws the item even
            // when its version or date is newer. LadeDateien skips such an item too.
            if (u.size == 0) {
                u.checked = false;
                u.enabled = false;
                u.Status.clear();
            }
        }
        // The short text comes in a line of its own whose key is KurzInfoname, not Infoname. The
        // test for an empty key keeps blank lines from matching the items that have no
        // KurzInfoname.
        if (!z.key.isEmpty() && z.key == u.KurzInfoname.toUpper())
            u.KurzInfo = z.feld3;
    };
    anwenden(U.UProgramm, Regel::Programm);
    anwenden(U.UBeta, Regel::Programm);
    anwenden(U.UVorlagen, Regel::Daten);
    anwenden(U.UPrefix, Regel::Daten);
    anwenden(U.UHilfe, Regel::Hilfe);
}

// Starts from a fresh record, so ticks and texts of an earlier check are lost. UHilfe and
// UVorlagen get no Zielordner; EntpackeDatei takes that as the program folder.
void TUpdateFkt::ErstelleUpdateRec(TUpdateCtrlRec &R, const QString &DatenDir) const
{
    R = TUpdateCtrlRec();
    const QString upd = UpdateOrdner(DatenDir);
    const ToSetupWeitereUpd w = oSetups ? oSetups->getWeitere()->Upd : ToSetupWeitereUpd();
    auto datum = [](int32_t d) { return d > 0 ? d : 0; };
    const QString basis = BasisAdresse(true);
    const QString call = oSetups ? oSetups->GetGlobCall().trimmed() : QString();
    // The call sign is percent-encoded because a character such as "/" or "&" in it would change
    // the meaning of the address. The archive name stands before it as dl=, where signaturAdresse
    // later finds it and inserts ".sig".
    auto anfrage = [&](const QString &archiv) {
        return basis + QStringLiteral("/getdownload.htm/?dl=") + archiv + QStringLiteral("&call=") +
               QString::fromLatin1(QUrl::toPercentEncoding(call)) + QStringLiteral("&qd6=1");
    };
    const QDateTime jetzt = QDateTime::currentDateTime();
    // Program and beta share this folder, named after the current second. LadeDateien handles them
    // one after the other and removes the folder in between unless UpdateFehler is set.
    const QString datiert = upd + jetzt.toString(QStringLiteral("yyMMddHHmmss")) + QLatin1Char('/');

    TUpdateRec &p = R.U.UPrefix;
    p.Infoname = QStringLiteral("VX6PREFIX-");
    p.Localname = QStringLiteral("vx6prefix-.zip");
    p.Webname = basis + QStringLiteral("/download/") + p.Localname;
    p.Zielordner = upd;
    p.letztesDatum = datum(w.UpdLetztPrefix);

    TUpdateRec &g = R.U.UProgramm;
    g.Infoname = UpdateDateiname();
    g.Localname = UpdateDateiname() + QStringLiteral(".zip");
    g.Webname = anfrage(g.Localname);
    g.KurzInfoname = Kurzinfoname();
    g.Zielordner = datiert;
    g.letztesDatum = datum(w.UpdLetztUpd_);

    TUpdateRec &b = R.U.UBeta;
    b.Infoname = BetaDateiname();
    b.Localname = BetaDateiname() + QStringLiteral(".zip");
    b.Webname = anfrage(b.Localname);
    b.Zielordner = datiert;
    b.letztesDatum = datum(w.UpdLetztUpdBeta);

    TUpdateRec &h = R.U.UHilfe;
    h.Infoname = QStringLiteral("PROGHILFEQD6");
    h.Localname = QStringLiteral("proghilfeqd6.zip");
    h.Webname = DownloadOrdner() + h.Localname;
    h.letztesDatum = datum(w.UpdLetztHilfe);

    TUpdateRec &v = R.U.UVorlagen;
    v.Infoname = QStringLiteral("QD6VORLAGEN");
    v.Localname = QStringLiteral("vx6vorlagen.zip");
    v.Webname = DownloadOrdner() + v.Localname;
    v.letztesDatum = datum(w.UpdLetztVorlagen);
}

// ---------------------------------------------------------------- reading the information

bool TUpdateFkt::InfoLaden(TUpdateCtrlRec &R, const QString &DatenDir, QLabel *lanzbyte,
                           QProgressBar *progress)
{
    const QString upd = UpdateOrdner(DatenDir);
    if (!QDir().mkpath(upd)) {
        fehler()(Sprachtext(QStringLiteral("Fehler beim Erstellen des Ordners")) +
                 QStringLiteral(" (") + upd + QLatin1Char(')'));
        return false;
    }
    const QString datei = upd + UpdinfoDateiname(false);
    // Both land beside the information file; only a checked one takes its place.
    const QString neu = datei + QStringLiteral(".laden");
    const QString sig = neu + QStringLiteral(".sig");
    // Leftovers of an interrupted run have to go before the download, or an old manifest could be
    // paired with new information.
    QFile::remove(neu);
    QFile::remove(sig);
    // The address follows the https setting of the moment; the signature comes from where
    // the information came from.
    QString adresse;
    auto lade = [&] {
        adresse = UpdinfoDateiname(true);
        return oWebSS().ReadFile(adresse, neu, false, QString(), 0, lanzbyte, progress, 0, true,
                                 kInfoHoechstens);
    };
    bool ok = lade();
    // The question comes only while https is switched on for everything; with the setting off, a
    // second attempt would go to the same address. Refusing leaves ok false and ends in the usual
    // message.
    if (!ok && oSetups && oSetups->getExtern()->Web.https_alle) {
        const QString caption = Sprachtext(QStringLiteral("Update"));
        const QString kopf = Sprachtext(QStringLiteral("Updateinfo"));
        if (frage()(
                caption, kopf,
                Sprachtext(QStringLiteral("Die Updateinfo kann nicht über die sichere Webseite")) +
                    QLatin1Char(' ') + oSetups->DomainHTTPS(true) + QLatin1Char(' ') +
                    Sprachtext(QStringLiteral(
                        "geladen werden. Eventuell kann Ihr Internetexplorer die gesicherte "
                        "Verbindung nicht herstellen. Möchten Sie eine ungesicherte "
                        "Verbindung zu herstellen?")))) {
            // Changes a copy of the whole settings record and hands it back, so the other internet
            // settings keep their values. lade builds the address anew at each call, which is why
            // the changed setting already counts for the second attempt.
            auto setzeHttps = [](bool an) {
                ToSetupExtern x = *oSetups->getExtern();
                x.Web.https_alle = an;
                oSetups->setExtern(x);
            };
            setzeHttps(false);
            setupsSpeichern()();
            ok = lade();
            if (ok) {
                const bool behalten = frage()(
                    caption, kopf,
                    Sprachtext(QStringLiteral(
                        "Das Laden über die ungesicherte Verbindung war erfolgreich. Soll das "
                        "Programm zukünftig ungesicherte http-Verbindungen nutzen? (Sie können "
                        "die Einstellung jederzeit ändern bei ")) +
                        QStringLiteral("\"") +
                        Sprachtext(QStringLiteral(
                            "Programmoptionen - Callbook und Internet - Einstellungen")) +
                        QStringLiteral("\")"));
                // Once the attempt is over the setting is put right: a failed one switches https
                // on again, a successful one leaves it off only if the user agreed. The save after
                // this block makes that lasting, since the setting was already stored as off
                // before the attempt.
                setzeHttps(!behalten);
            } else {
                setzeHttps(true);
            }
            setupsSpeichern()();
        }
    }
    const QString meldung = Sprachtext(kNichtGeladen) + QStringLiteral(" (") +
                            UpdinfoDateiname(false) + QLatin1Char(')');
    if (!ok) {
        fehler()(meldung);
        return false;
    }
    if (lanzbyte)
        lanzbyte->clear();
    // What is offered comes only from an information file the maker signed; the bytes
    // checked are the bytes read.
    if (!oWebSS().ReadFile(adresse + QStringLiteral(".sig"), sig, false, QString(), 0, nullptr,
                           nullptr, 0, true, kManifestHoechstens))
        QFile::remove(sig);
    // From here on neither download exists any more, and the bytes to work with are in e. If the
    // manifest could not be fetched its file was removed above, and the check reports it as
    // missing.
    const TInfoPruefung e = nimmGeladeneInfo(neu, datei, UpdinfoDateiname(false));
    switch (e.art) {
    case TInfoPruefung::Art::Ok:
        break;
    case TInfoPruefung::Art::Unlesbar:
        fehler()(meldung);
        return false;
    case TInfoPruefung::Art::ZuGross:
        fehler()(meldung + QLatin1Char('\n') +
                 Sprachtext(QStringLiteral("Die Updateinfo ist größer als erlaubt; es wird "
                                           "nichts angeboten.")));
        return false;
    case TInfoPruefung::Art::Signatur:
        fehler()(meldung + QLatin1Char('\n') +
                 (e.p.r == qdupdate::enumSignatur::Fehlt
                      ? Sprachtext(QStringLiteral("Die Updateinfo ist nicht signiert; es wird "
                                                  "nichts angeboten."))
                      : qdupdate::SignaturGrund(e.p, UpdinfoDateiname(false))));
        return false;
    case TInfoPruefung::Art::Aelter:
        fehler()(meldung + QLatin1Char('\n') +
                 Sprachtext(QStringLiteral("Die Updateinfo (Version %1) ist älter als die zuletzt "
                                           "geladene (Version %2); es wird nichts angeboten."))
                     .arg(e.p.eintrag.version, e.letzte));
        return false;
    }
    const QByteArray &inhalt = e.inhalt;
    // The lines are taken from the verified bytes in memory, not from the file just put in place,
    // so a change to that file does not reach the offers.
    const QStringList zeilen = zeilenVon(inhalt, true);
    if (zeilen.isEmpty()) {
        fehler()(meldung);
        return false;
    }
    for (const QString &z : std::as_const(zeilen))
        WendeZeileAn(R.U, ZerlegeZeile(z));

    // Program files in a folder the user cannot write are left to the package manager.
    if (!ProgrammOrdnerBeschreibbar()) {
        bool angeboten = false;
        // angeboten remembers whether one of the two was ticked before the ticks are cleared. The
        // hint therefore comes once, even if both are newer, and not at all when there was nothing
        // new.
        for (TUpdateRec *u : {&R.U.UProgramm, &R.U.UBeta}) {
            angeboten = angeboten || u->checked;
            u->checked = false;
            u->enabled = false;
            u->Status.clear();
        }
        if (angeboten)
            hinweis()(Sprachtext(QStringLiteral("Neue Programmversion")),
                      Sprachtext(QStringLiteral(
                          "Eine neue Programmversion liegt bereit. Qardisto ist in einem Ordner "
                          "installiert, den Sie nicht ändern können; bitte aktualisieren Sie das "
                          "Programm über die Paketverwaltung Ihres Systems.")));
    }
    return true;
}

// Chains two downloads, first the information, then its manifest, and checks both in the callback
// of the second. ende gets true only if the information was verified and put in place. If the
// folder cannot be made the answer is false and ende is not called.
bool TUpdateFkt::HoleInfoImHintergrund(const QString &DatenDir, std::function<void(bool)> ende)
{
    const QString upd = UpdateOrdner(DatenDir);
    if (!QDir().mkpath(upd))
        return false;
    const QString datei = upd + UpdinfoDateiname(false);
    const QString adresse = UpdinfoDateiname(true);
    const QString rolle = UpdinfoDateiname(false);
    // Both land beside the information file; only a checked one takes its place.
    const QString neu = datei + QStringLiteral(".laden");
    const QString sig = neu + QStringLiteral(".sig");
    const auto weg = [neu, sig] {
        QFile::remove(neu);
        QFile::remove(sig);
    };
    weg();
    TWebSS &web = oWebSS();
    // Names and ende are captured by value, because the callbacks can run after this function has
    // returned and its local variables are gone. A manifest that failed to arrive skips the check
    // altogether and only cleans up.
    const auto pruefe = [&web, datei, neu, rolle, weg, ende] {
        const bool gilt = !web.FAsync_Fehler &&
                          nimmGeladeneInfo(neu, datei, rolle).art == TInfoPruefung::Art::Ok;
        weg();
        if (ende)
            ende(gilt);
    };
    return web.Async_DownloadFile(
        adresse, neu, {},
        [&web, adresse, sig, pruefe, weg, ende] {
            if (web.FAsync_Fehler ||
                !web.Async_DownloadFile(adresse + QStringLiteral(".sig"), sig, {}, pruefe, 1000,
                                        kManifestHoechstens)) {
                weg();
                if (ende)
                    ende(false);
            }
        },
        1000, kInfoHoechstens);
}

// ---------------------------------------------------------------- download and installation

qdupdate::TSignaturPruefung TUpdateFkt::PruefeSignatur(const QString &datei,
                                                       const QByteArray &manifest,
                                                       const QString &rolle, bool programm)
{
    // Without a manifest the result keeps its starting state; with one, it is first set to
    // Abweichend, so a file that cannot be opened or fully read is reported as not matching rather
    // than as unsigned.
    qdupdate::TSignaturPruefung p;
    if (!manifest.isEmpty())
        p.r = qdupdate::enumSignatur::Abweichend;
    QFile f;
    if (manifest.isEmpty() || qdbase::oeffneNurDatei(datei, f) != qdbase::Lesen::Ok)
        return p;
    const QByteArray alles = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return p;
    p = qdupdate::PruefeManifest(manifest, oeffentlicherSchluessel()(), rolle, alles);
    // Asked only when the signature holds and the archive is a program; the same version as the
    // running one raises no question. A "no" turns the valid result into Aelter, which LadeDatei
    // treats like a failed check, a "yes" leaves it valid.
    if (p.ok() && programm && VergleicheVersion(p.eintrag.version, EigeneVersion()) < 0 &&
        !frage()(Sprachtext(QStringLiteral("Update")),
                 Sprachtext(QStringLiteral("Ältere Version")),
                 Sprachtext(QStringLiteral("Die Datei enthält die Version")) + QLatin1Char(' ') +
                     p.eintrag.version + QLatin1Char(' ') +
                     Sprachtext(QStringLiteral("und ist damit älter als die laufende Version")) +
                     QLatin1Char(' ') + EigeneVersion() + QStringLiteral(".\n") +
                     Sprachtext(QStringLiteral("Ältere Version installieren?"))))
        p.r = qdupdate::enumSignatur::Aelter;
    return p;
}

// A missing or unreadable manifest gives an empty array, which the callers take as "not signed".
// At most 65537 bytes come back, one more than allowed, so an overlong manifest can be told from
// one that just fits.
QByteArray TUpdateFkt::LiesManifest(const QString &datei)
{
    QFile f;
    if (qdbase::oeffneNurDatei(datei + QStringLiteral(".sig"), f) != qdbase::Lesen::Ok)
        return QByteArray();
    // One byte more than a manifest may have, so that a longer file is refused.
    return f.read(64 * 1024 + 1);
}

// Works in two passes: first each entry is checked and its target noted, and only then is anything
// written. One forbidden entry thus refuses the whole archive before a file exists. A failure
// while writing leaves the files unpacked so far in zielOrdner, so callers give a folder they can
// throw away.
enumEntpacken TUpdateFkt::EntpackeSicher(const QString &archiv, const QString &zielOrdner,
                                         QString &fehlerText, const PUpdateZipFortschritt &f,
                                         bool laufbits)
{
    int err = 0;
    zip_t *z = qdbase::oeffneZipNurDatei(archiv, 0, &err);
    if (!z) {
        fehlerText = Sprachtext(QStringLiteral("Das Archiv kann nicht geöffnet werden."));
        return enumEntpacken::Fehler;
    }
    struct Eintrag
    {
        zip_uint64_t index;
        QString ziel;
        bool ordner;
        QString name;
        int64_t groesse;
        uint32_t modus; // Unix mode of the entry, 0 for other systems
    };
    std::vector<Eintrag> eintraege;
    const QString basis = QDir::cleanPath(QDir(zielOrdner).absolutePath());
    const zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const char *roh = zip_get_name(z, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        QString name = roh ? QString::fromUtf8(roh) : QString();
        // Backslashes become slashes before the checks, or "..\x" would count as one harmless name
        // here. Refused are empty names, names starting with a slash, drive letters such as C:x,
        // and a ".." anywhere, even in "a/../b".
        name.replace(QLatin1Char('\\'), QLatin1Char('/'));
        bool sicher = !name.isEmpty() && !name.startsWith(QLatin1Char('/')) &&
                      !(name.size() > 1 && name[1] == QLatin1Char(':'));
        for (const QString &teil : name.split(QLatin1Char('/')))
            if (teil == QLatin1String(".."))
                sicher = false;
        zip_uint8_t os = 0;
        zip_uint32_t attr = 0;
        uint32_t modus = 0;
        // The upper 16 bits of the attributes hold the Unix mode only if the entry was made on
        // such a system; otherwise the mode stays 0 and neither the link test nor the run bits
        // apply. Links are refused because a later entry could be written through them to a place
        // outside the folder.
        if (zip_file_get_external_attributes(z, zip_uint64_t(i), 0, &os, &attr) == 0 &&
            os == ZIP_OPSYS_UNIX)
            modus = attr >> 16;
        if ((modus & S_IFMT) == S_IFLNK)
            sicher = false;
        // Second barrier after the check of the name: the cleaned path must still lie below the
        // folder. The slash in the comparison matters, as /x/ab also begins with /x/a. An entry
        // "." cleans to the folder itself and is refused.
        const QString ziel = QDir::cleanPath(basis + QLatin1Char('/') + name);
        if (!ziel.startsWith(basis + QLatin1Char('/')))
            sicher = false;
        if (!sicher) {
            zip_close(z);
            fehlerText = Sprachtext(QStringLiteral("Das Archiv enthält einen unzulässigen "
                                                   "Eintrag und wird nicht entpackt: ")) +
                         name;
            return enumEntpacken::Unsicher;
        }
        zip_stat_t st;
        zip_stat_init(&st);
        // An unknown size counts as 0. It serves only the progress display; how much is unpacked
        // depends on zip_fread.
        const int64_t groesse =
            zip_stat_index(z, zip_uint64_t(i), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE)
                ? int64_t(st.size)
                : 0;
        eintraege.push_back(
            {zip_uint64_t(i), ziel, name.endsWith(QLatin1Char('/')), name, groesse, modus});
    }
    TUpdateZipFortschritt d;
    auto zipMelde = [&f, &d](enumZipFortschritt art) {
        if (f) {
            d.art = art;
            f(d);
        }
    };
    // Folders are left out of both totals, so the count matches the number of NewFile reports when
    // the unpacking runs through. The totals are reported before the first file so that a display
    // can set its range.
    for (const Eintrag &e : eintraege) {
        if (!e.ordner) {
            ++d.TotalCount;
            d.TotalSize += e.groesse;
        }
    }
    zipMelde(enumZipFortschritt::TotalFiles2Process);
    zipMelde(enumZipFortschritt::TotalSize2Process);
    // An empty falsch means success. Errors below only note the path and errno and leave the loop,
    // so that the archive is closed and EndOfBatch is reported in one place.
    QString falsch;
    int falschNr = 0;
    for (const Eintrag &e : eintraege) {
        if (e.ordner) {
            errno = 0;
            if (!QDir().mkpath(e.ziel)) {
                falsch = e.ziel;
                falschNr = errno;
                break;
            }
            continue;
        }
        d.ItemName = e.name;
        d.ItemSize = e.groesse;
        d.ItemPosition = 0;
        zipMelde(enumZipFortschritt::NewFile);
        // An archive may name a file without having an entry for its folder, so the folder is made
        // here. A failure is not looked at separately, as opening the file then fails.
        QDir().mkpath(QFileInfo(e.ziel).absolutePath());
        zip_file_t *zf = zip_fopen_index(z, e.index, 0);
        // QSaveFile writes under a temporary name and gives the file its real one at commit. If
        // the loop breaks off, for instance on a damaged entry, no half-written file appears at
        // the target.
        QSaveFile out(e.ziel);
        bool ok = zf && out.open(QIODevice::WriteOnly);
        char puffer[8192];
        while (ok) {
            const zip_int64_t r = zip_fread(zf, puffer, sizeof puffer);
            if (r < 0) {
                ok = false;
            } else if (r == 0) {
                break;
            } else {
                ok = qdbackup::dateiIO().schreiben(out, puffer, r) == r;
                d.ItemPosition += r;
                d.TotalPosition += r;
                zipMelde(enumZipFortschritt::ProgressUpdate);
            }
        }
        if (zf)
            zip_fclose(zf);
        // After a successful write an old errno could still be standing; it is cleared so that the
        // number noted below comes from commit. After a failed read or write it is kept, because
        // it may hold the cause.
        if (ok)
            errno = 0;
        if (!ok || !out.commit()) {
            falsch = e.ziel;
            falschNr = errno;
            break;
        }
        // Run bits are taken from the entry just written, never from a second reading.
        if (laufbits && S_ISREG(e.modus) && (e.modus & (S_IXUSR | S_IXGRP | S_IXOTH)))
            QFile::setPermissions(e.ziel, rechteVonModus(e.modus & 0777) | QFile::ReadOwner |
                                              QFile::WriteOwner | QFile::ReadUser |
                                              QFile::WriteUser);
    }
    zip_close(z);
    // The batch ends also when a file could not be written.
    zipMelde(enumZipFortschritt::EndOfBatch);
    if (!falsch.isEmpty()) {
        // The cause in plain words: a full or failing disk is what the user can act on.
        fehlerText = Sprachtext(QStringLiteral("Die Datei kann nicht entpackt werden: ")) + falsch +
                     qdbase::grundInKlammern(qdbase::dateiFehlerGrund(falschNr));
        return enumEntpacken::Fehler;
    }
    return enumEntpacken::OK;
}

// True means that a checked copy of the archive lies in m_geprueft under U.Localname, ready for
// EntpackeDatei. Each failure after the start of the download is reported as eUpdateFLadeNichtOK;
// a download that fails brings no message of its own here, one that is too small or not validly
// signed also calls fehler().
bool TUpdateFkt::LadeDatei(TUpdateRec &U, int32_t minGroesse, bool programm,
                           const PFortschrittUpdateForm &f,
                           bool &abbruch, QLabel *lAnzByte, QProgressBar *progress)
{
    qdbase::ssProt(QStringLiteral("Upd LP"), false);
    if (abbruch) {
        melde(f, eUpdateFLadeAbbruch, U.Localname, abbruch);
        return false;
    }
    const QString ziel = m_updateOrdner + U.Localname;
    const QString sigDatei = ziel + QStringLiteral(".sig");
    // An archive of an earlier run is set aside in the temporary folder instead of being
    // overwritten. The new name keeps what stands before the first point: vx6prefix-.zip becomes
    // vx6prefix-.zalt, replacing an older one there.
    if (QFile::exists(ziel)) {
        QDir().mkpath(m_tempOrdner);
        verschiebe(ziel, m_tempOrdner + U.Localname.section(QLatin1Char('.'), 0, 0) +
                             QStringLiteral(".zalt"));
    }
    QFile::remove(sigDatei);
    melde(f, eUpdateFLadeStart, U.Localname, abbruch);
    qdbase::ssProt(QStringLiteral("Upd LP1"), false);
    const bool ok =
        oWebSS().ReadFile(U.Webname, ziel, false, QString(), 0, lAnzByte, progress, U.size, true);
    qdbase::ssProt(
        QStringLiteral("Upd LP2 ") + (ok ? QStringLiteral("ja") : QStringLiteral("nein")), false);
    if (!ok) {
        melde(f, eUpdateFLadeNichtOK, U.Localname, abbruch);
        return false;
    }
    melde(f, eUpdateFLadeEnde, U.Localname, abbruch);
    const QString nichtGeladen = Sprachtext(kNichtGeladen) + QStringLiteral(" (") + U.Localname +
                                 QLatin1Char(')') + QLatin1Char('\n');
    if (QFileInfo(ziel).size() < minGroesse) {
        melde(f, eUpdateFLadeNichtOK, U.Localname, abbruch);
        fehler()(nichtGeladen +
                 Sprachtext(QStringLiteral("Nehmen Sie mit der Hotline Kontakt auf.")));
        return false;
    }
    // Every archive must carry the maker's signed manifest naming it.
    QByteArray sig;
    if (oWebSS().ReadFile(signaturAdresse(U), sigDatei, false, QString(), 0, nullptr, nullptr, 0,
                          true))
        sig = LiesManifest(ziel);
    // Its content is already in sig, and the file is not needed for unpacking. After a failed
    // manifest download sig stays empty, which leads to the message that the archive is not
    // signed.
    QFile::remove(sigDatei);
    // The check and the unpacking use one private copy: a file put in the update folder's
    // place meanwhile is never unpacked.
    m_geprueft.remove(U.Localname);
    if (!m_privat)
        m_privat = std::make_unique<QTemporaryDir>();
    const QString kopie = m_privat->filePath(U.Localname);
    QFile::remove(kopie);
    // An invalid temporary folder or a failed copy skips the check; p then stays at its starting
    // state and the message names the copying, not the signature, as the cause.
    const bool kopiert = m_privat->isValid() && QFile::copy(ziel, kopie);
    const qdupdate::TSignaturPruefung p =
        kopiert ? PruefeSignatur(kopie, sig, U.Localname, programm) : qdupdate::TSignaturPruefung();
    if (!p.ok()) {
        QFile::remove(kopie);
        QFile::remove(ziel);
        melde(f, eUpdateFLadeNichtOK, U.Localname, abbruch);
        QString grund;
        if (!kopiert)
            grund = Sprachtext(QStringLiteral("Die Datei kann nicht zur Prüfung kopiert werden."));
        else if (sig.isEmpty())
            grund = Sprachtext(QStringLiteral("Die Datei ist nicht signiert und wird nicht "
                                              "verwendet."));
        else if (p.r == qdupdate::enumSignatur::Ungueltig)
            grund = Sprachtext(QStringLiteral("Die Signatur der Datei ist ungültig; die Datei "
                                              "wird nicht verwendet."));
        else
            grund = qdupdate::SignaturGrund(p, U.Localname);
        fehler()(nichtGeladen + grund);
        return false;
    }
    // The entry is made last, after the check has passed. Since an earlier one was removed before
    // the check, m_geprueft holds no copy from a previous attempt when this one fails.
    m_geprueft.insert(U.Localname, kopie);
    return true;
}

namespace {

// The folders mkpath makes for ordner, top first.
QStringList ungemachteOrdner(const QString &ordner)
{
    QStringList r;
    // Goes upwards from the folder until one exists. If only /a exists, /a/b/c gives /a/b and
    // /a/b/c. The inner test ends the loop at the root, whose parent is itself.
    for (QString o = QDir::cleanPath(ordner); !QFileInfo::exists(o);
         o = QFileInfo(o).absolutePath()) {
        r.prepend(o);
        if (QFileInfo(o).absolutePath() == o)
            break;
    }
    return r;
}

// Goes backwards, since the list has parents before children and a folder can be removed only
// after those inside it. rmdir refuses a folder that is not empty, so one that has gained files
// meanwhile stays.
void entferneLeereOrdner(const QStringList &ordner)
{
    for (auto it = ordner.crbegin(); it != ordner.crend(); ++it)
        QDir().rmdir(*it);
}

} // namespace

// Unpacks into a hidden folder first and lets spieleEin swap the files in, so a damaged archive or
// a full disk changes nothing at the target. eingespielt turns true only when the swapping begins;
// EntpackeDatei chooses its heading by it. The hidden folder goes with t at the end, on failure as
// well.
enumEntpacken TUpdateFkt::EntpackeGanz(const QString &archiv, const QString &zielOrdner,
                                       QString &fehlerText, bool &eingespielt,
                                       const PUpdateZipFortschritt &f)
{
    eingespielt = false;
    const QString basis = mitSchraegstrich(QDir::cleanPath(zielOrdner));
    // Beside the folder, else beside the update folder.
    auto t = std::make_unique<qdupdate::TEntpackOrdner>(basis);
    if (!t->ok() && !m_updateOrdner.isEmpty())
        t = std::make_unique<qdupdate::TEntpackOrdner>(m_updateOrdner);
    if (!t->ok()) {
        fehlerText = qdupdate::unveraendert(
            Sprachtext(QStringLiteral("Der Ordner zum Entpacken kann nicht angelegt werden (")) +
            qdbase::dateiFehlerGrund(errno) + QStringLiteral(")."));
        return enumEntpacken::Fehler;
    }
    const QString quelle = t->pfad();
    const enumEntpacken r = EntpackeSicher(archiv, quelle, fehlerText, f);
    if (r != enumEntpacken::OK) {
        // The user is told of the file where it was to go.
        fehlerText = qdupdate::unveraendert(fehlerText.replace(quelle, basis));
        return r;
    }
    std::vector<qdupdate::TEinspielDatei> dateien;
    QStringList ordner;
    QDirIterator it(quelle, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi = it.nextFileInfo();
        // quelle ends in a slash, so cutting off its length leaves a relative path: with quelle
        // /d/.t/ the file /d/.t/x/y becomes x/y and goes to basis + x/y.
        const QString rel = fi.absoluteFilePath().mid(quelle.size());
        if (fi.isDir() && !fi.isSymLink())
            ordner << rel;
        else if (fi.isFile() && !fi.isSymLink())
            dateien.push_back({fi.absoluteFilePath(), basis + rel});
    }
    std::sort(dateien.begin(), dateien.end(),
              [](const auto &a, const auto &b) { return a.ziel < b.ziel; });
    // A folder of the archive that holds no file is made before the files go in and goes
    // again when they cannot.
    QStringList neu;
    for (const QString &o : std::as_const(ordner)) {
        const QString ziel = basis + o;
        // A folder with a file anywhere below it is skipped here. The slash in the comparison
        // keeps a file in "ab" from counting as content of the folder "a".
        if (std::any_of(dateien.begin(), dateien.end(), [&](const qdupdate::TEinspielDatei &d) {
                return d.ziel.startsWith(ziel + QLatin1Char('/'));
            }))
            continue;
        // Has to be asked before mkpath, because afterwards the folders exist and could no longer
        // be told from those the user already had. Only the new ones may be removed again if the
        // update fails.
        const QStringList fehlend = ungemachteOrdner(ziel);
        errno = 0;
        // mkpath may set no errno, so it is cleared before and 0 is reported as EEXIST: something
        // that is not a folder already has the name.
        if (!QDir().mkpath(ziel) || !QFileInfo(ziel).isDir()) {
            entferneLeereOrdner(neu);
            fehlerText = qdupdate::unveraendert(
                Sprachtext(QStringLiteral("Der Ordner kann nicht angelegt werden (")) +
                qdbase::dateiFehlerGrund(errno ? errno : EEXIST) + QStringLiteral("): ") + ziel);
            return enumEntpacken::Fehler;
        }
        neu << fehlend;
    }
    eingespielt = true;
    if (qdupdate::spieleEin(basis, dateien, {}, fehlerText) != qdupdate::enumEinspielen::OK) {
        entferneLeereOrdner(neu);
        return enumEntpacken::Fehler;
    }
    return enumEntpacken::OK;
}

// Uses up the checked copy: take() removes it from m_geprueft and the file is deleted after
// unpacking, so a second call for the same archive needs a new LadeDatei. With eigenerOrdner the
// files go straight into the target, which is then only a stopover for SpieleProgrammEin;
// otherwise EntpackeGanz swaps them into a folder already in use.
bool TUpdateFkt::EntpackeDatei(TUpdateRec &U, const PFortschrittUpdateForm &f, bool &abbruch,
                               int32_t &FNewCount, const PUpdateZipFortschritt &zipmasterprogress,
                               bool eigenerOrdner)
{
    if (abbruch)
        return false;
    // Three cases: no target means the program folder, a rooted one is taken as it stands, and a
    // relative one lies below the program folder.
    const QString basis = U.Zielordner.isEmpty()       ? StartDir
                          : istGewurzelt(U.Zielordner) ? mitSchraegstrich(U.Zielordner)
                                                       : mitSchraegstrich(StartDir + U.Zielordner);
    QDir().mkpath(basis);
    melde(f, eUPdateFExpandStart, U.Localname, abbruch);
    FNewCount = 0;
    QString text;
    enumEntpacken r = enumEntpacken::Fehler;
    bool eingespielt = false;
    {
        // The classic layout shows the unpacking in the zip window while it runs.
        struct FensterZurueck
        {
            // Notes the window set before and puts it back when the block is left. As this object
            // is declared before zipFenster it is destroyed after it, so ZipMsgform() does not
            // keep pointing to a window that no longer exists.
            TZipMsgform *alt = ZipMsgform();
            ~FensterZurueck() { ZipMsgform() = alt; }
        } zurueck;
        std::unique_ptr<TZipMsgform> zipFenster;
        if (!TUpdateCtrl::neuesLayout()()) {
            zipFenster = std::make_unique<TZipMsgform>();
            ZipMsgform() = zipFenster.get();
            zipFenster->Memo1->clear();
            zipFenster->show();
        }
        // Only the copy whose signature was checked is unpacked.
        const QString gepruefte = m_geprueft.take(U.Localname);
        if (gepruefte.isEmpty())
            text = Sprachtext(QStringLiteral("Das Archiv wurde nicht geprüft."));
        else if (eigenerOrdner)
            r = EntpackeSicher(gepruefte, basis, text, zipmasterprogress);
        else
            r = EntpackeGanz(gepruefte, basis, text, eingespielt, zipmasterprogress);
        QFile::remove(gepruefte);
    }
    if (r != enumEntpacken::OK) {
        melde(f, eUpdateFExpandNichtOK, U.Localname, abbruch);
        fehler()((eingespielt ? Sprachtext(QStringLiteral("Das Update wurde nicht installiert."))
                              : Sprachtext(QStringLiteral("Das Update konnte nicht entpackt "
                                                          "werden."))) +
                 QStringLiteral(" (") + U.Localname + QStringLiteral(")\n") + text);
        return false;
    }
    melde(f, eUpdateFExpandEnde, U.Localname, abbruch);
    return true;
}

// With sub and ziel both empty it handles program files: EXE and DLL are overwritten, other files
// are moved with a safety copy. With either of them set, the files are simply moved. After
// SpieleProgrammEin only what that method left behind in the folder is still there to be handled.
void TUpdateFkt::KopiereDateien(const QString &sub, const QString &ziel, const QString &quelle,
                                bool &UpdateFehler, QString &UpdateFehlerdir,
                                QString &UpdateZielDir)
{
    const bool programm = sub.isEmpty() && ziel.isEmpty();
    const QString voll =
        istGewurzelt(ziel) ? mitSchraegstrich(ziel) : mitSchraegstrich(StartDir + ziel);
    const QString qOrdner = mitSchraegstrich(mitSchraegstrich(quelle) + sub);
    if (!QDir(qOrdner).exists())
        return;
    QDir().mkpath(voll);
    const QFileInfoList dateien = QDir(qOrdner).entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo &fi : dateien) {
        const QString q = fi.absoluteFilePath();
        const QString t = voll + fi.fileName();
        const QString ext = fi.suffix().toUpper();
        if (programm && (ext == QLatin1String("EXE") || ext == QLatin1String("DLL"))) {
            // A failed overwrite is an error only if the contents differ; a target that already
            // equals the new file needs nothing. On an error the two folders are noted for the
            // caller and the remaining files are still tried.
            if (!ueberschreibe(q, t) && !gleicherInhalt(q, t)) {
                UpdateFehler = true;
                UpdateFehlerdir = qOrdner;
                UpdateZielDir = voll;
            }
            continue;
        }
        const QString tilde = t + QLatin1Char('~');
        // verschiebe deletes the target before it moves, so the old content is first copied to the
        // name with ~. If the target is missing afterwards, it is copied back from there; if the
        // target exists, the ~ copy goes.
        if (programm && QFile::exists(t))
            ueberschreibe(t, tilde);
        verschiebe(q, t);
        if (QFile::exists(t) || !programm) {
            if (programm)
                QFile::remove(tilde);
            continue;
        }
        QFile::copy(tilde, t);
        const QString kopf = Sprachtext(QStringLiteral("Fehler beim Kopieren"));
        // What is found on disk decides the message: the file is back, only its ~ copy is there,
        // or neither exists. The ~ copy is not deleted in these cases, as it may be the last one.
        if (QFile::exists(t))
            hinweis()(kopf, Sprachtext(QStringLiteral("Die Datei konnte nicht erneuert werden.")) +
                                QLatin1Char('\n') + voll + fi.fileName());
        else if (QFile::exists(tilde))
            hinweis()(kopf, Sprachtext(QStringLiteral("Die Datei konnte nicht angelegt werden.")) +
                                QLatin1Char('\n') + voll + fi.fileName() + QLatin1Char('\n') +
                                Sprachtext(QStringLiteral(
                                    "Die bisherige Datei befindet sich mit der Endung ~ im "
                                    "Ordner")) +
                                QLatin1Char(' ') + voll);
        else
            hinweis()(kopf, Sprachtext(QStringLiteral("Die Datei konnte nicht angelegt werden.")) +
                                QLatin1Char('\n') + voll + fi.fileName());
    }
    // After an error the source files stay where they are, since UpdateFehlerdir names this folder
    // to the caller. LadeDateien then keeps the folder as well.
    if (UpdateFehler)
        return;
    if (!programm) {
        QDir().rmdir(qOrdner);
    } else {
        for (const QFileInfo &fi : QDir(qOrdner).entryInfoList(QDir::Files | QDir::Hidden))
            QFile::remove(fi.absoluteFilePath());
    }
}

// Gathers the files of four folders of the unpacked archive into one list, so that spieleEin swaps
// them in together: data, etc, update and the program files at the top. Subfolders below these are
// not looked at. On success the sources are deleted, which leaves KopiereDateien only what was
// left out here.
bool TUpdateFkt::SpieleProgrammEin(const QString &quelle, const QString &etc)
{
    const QString q = mitSchraegstrich(quelle);
    const auto ordner = [this](const QString &z) {
        return istGewurzelt(z) ? mitSchraegstrich(z) : mitSchraegstrich(StartDir + z);
    };
    std::vector<qdupdate::TEinspielDatei> dateien;
    const auto sammle = [&](const QString &sub, const QString &ziel, bool programm) {
        for (const QFileInfo &fi : QDir(q + sub).entryInfoList(QDir::Files | QDir::Hidden)) {
            // EXE and DLL files at the top are left to KopiereDateien, which reports the ones it
            // cannot replace through UpdateFehler instead of taking back the whole update. Links
            // are left out too.
            const QString ext = fi.suffix().toUpper();
            if (fi.isSymLink() ||
                (programm && (ext == QLatin1String("EXE") || ext == QLatin1String("DLL"))))
                continue;
            const QString t = ziel + fi.fileName();
            if (!qdupdate::bleibtDatenbankDesNutzers(t))
                dateien.push_back({fi.absoluteFilePath(), t});
        }
    };
    sammle(QStringLiteral("Daten/"), ordner(m_datenOrdner), false);
    sammle(QStringLiteral("etc/"), ordner(etc), false);
    sammle(QStringLiteral("Update/"), ordner(m_updateOrdner), false);
    sammle(QString(), mitSchraegstrich(StartDir), true);
    QString grund;
    if (qdupdate::spieleEin(StartDir, dateien, &qdupdate::pruefeDatenbank, grund) !=
        qdupdate::enumEinspielen::OK) {
        fehler()(Sprachtext(QStringLiteral("Das Update wurde nicht installiert.")) +
                 QLatin1Char('\n') + grund);
        return false;
    }
    for (const qdupdate::TEinspielDatei &d : dateien)
        QFile::remove(d.quelle);
    return true;
}

void TUpdateFkt::LadeDateien(TUpdateCtrlRec &R, const QString &DatenDir,
                             const PFortschrittUpdateForm &f, QLabel *lAnzByte,
                             QProgressBar *progress, int32_t &FNewCount, bool &UpdateFehler,
                             QString &UpdateFehlerdir, QString &UpdateZielDir,
                             bool &autostartnotwendig, int32_t &exeneugroesse,
                             const PUpdateZipFortschritt &zipmasterprogress)
{
    // Shared by the whole run and handed to the callback by reference at each report, so the
    // user's cancel reaches the next step. LadeDatei then reports each further item as cancelled
    // without loading it.
    bool abbruch = false;
    // The checked copies live only as long as this run.
    struct Aufraeumen
    {
        TUpdateFkt &f;
        ~Aufraeumen()
        {
            f.m_geprueft.clear();
            f.m_privat.reset();
        }
    } aufraeumen{*this};
    m_updateOrdner = UpdateOrdner(DatenDir);
    m_tempOrdner = ordnerVon(oSetups ? oSetups->getDirs()->DirTemp : QString(), DatenDir);
    m_datenOrdner = ordnerVon(oSetups ? oSetups->getDirs()->DirDaten : QString(), DatenDir);
    QDir().mkpath(m_updateOrdner);
    const QString etc = oSetups ? oSetups->getDirs()->DirEtc : QString();

    // Program and beta; an error ends the run.
    for (TUpdateRec *u : {&R.U.UProgramm, &R.U.UBeta}) {
        if (!u->checked || u->size <= 0)
            continue;
        // Asked again here, although InfoLaden already clears these ticks, because the caller can
        // have changed the records since.
        if (!ProgrammOrdnerBeschreibbar())
            continue;
        melde(f, eUpdateFUpdateStart, u->Localname, abbruch);
        // A failed download only passes on to the next item, while a failed unpacking or
        // installation ends the run below. Program archives under 3000 bytes are refused before
        // their signature is looked at; data archives have no such limit.
        if (!LadeDatei(*u, 3000, true, f, abbruch, lAnzByte, progress))
            continue;
        QDir().mkpath(u->Zielordner);
        bool ok = EntpackeDatei(*u, f, abbruch, FNewCount, zipmasterprogress, true);
        // Everything goes in together or nothing: a damaged database or a failing disk
        // leaves every file as it was.
        ok = ok && SpieleProgrammEin(u->Zielordner, etc);
        if (ok) {
            // Looked up only after SpieleProgrammEin, because the archive's Update folder may have
            // just brought this file. Without it exeneugroesse keeps the caller's value.
            const QFileInfo neu(m_updateOrdner + kNeueExe);
            if (neu.exists())
                exeneugroesse = int32_t(neu.size());
            KopiereDateien(QString(), QString(), u->Zielordner, UpdateFehler, UpdateFehlerdir,
                           UpdateZielDir);
        }
        if (!UpdateFehler)
            QDir(u->Zielordner).removeRecursively();
        // A cancel is no error: the items after it are still reported as cancelled.
        if (!ok && abbruch)
            continue;
        // Returning also skips the templates, prefix and help below, and the date is not updated,
        // so the item is offered again next time.
        if (!ok)
            return;
        u->letztesDatum = oDates().Today();
        autostartnotwendig = true;
        melde(f, eUpdateFUpdateEnde, u->Localname, abbruch);
    }

    // Runs one data archive from download to unpacking and sets its date only if both succeeded.
    // An item that fails or is cancelled answers false and does not stop the ones after it.
    auto daten = [&](TUpdateRec &u) {
        if (!u.checked || u.size <= 0 || !LadeDatei(u, 0, false, f, abbruch, lAnzByte, progress))
            return false;
        if (!EntpackeDatei(u, f, abbruch, FNewCount, zipmasterprogress))
            return false;
        u.letztesDatum = oDates().Today();
        return true;
    };
    if (daten(R.U.UVorlagen))
        melde(f, eUpdateFUpdateEnde, R.U.UVorlagen.Localname, abbruch);
    if (daten(R.U.UPrefix)) {
        // The unpacking set the date to today, but without the import the tables are still the old
        // ones. Going back to the stored date makes the next check offer the prefix data again; 0
        // counts as never loaded.
        if (!ImportierePrefix(m_updateOrdner))
            R.U.UPrefix.letztesDatum = oSetups ? oSetups->getWeitere()->Upd.UpdLetztPrefix : 0;
        melde(f, eUpdateFUpdateEnde, R.U.UPrefix.Localname, abbruch);
    }
    if (daten(R.U.UHilfe))
        melde(f, eUpdateFUpdateEnde, R.U.UHilfe.Localname, abbruch);
}

// ---------------------------------------------------------------- prefix tables

namespace {

QChar ersterBuchstabe(const QString &s)
{
    return s.isEmpty() ? QChar() : s.at(0);
}

// A text field of the prefix record and the column of the file line it comes from.
struct TextSpalte
{
    int spalte;
    void (TdbPrefix::*setze)(const QString &);
};

// Calls the setter of each table row on db with the text of its column, so the mapping of columns
// to fields can be read from the lists below. An empty column also calls its setter, with an empty
// text.
void setzeTexte(TdbPrefix &db, const QString &z, std::initializer_list<TextSpalte> spalten)
{
    for (const TextSpalte &t : spalten)
        (db.*t.setze)(oStrings().FindeWertCSV(t.spalte, z, true));
}

// One line of the general prefix file into the record.
void fuellePrefix(TdbPrefix &db, const QString &z)
{
    auto w = [&z](int spalte) { return oStrings().FindeWertCSV(spalte, z, true); };
    setzeTexte(db, z,
               {{1, &TdbPrefix::SetPrefix},
                {2, &TdbPrefix::SetDXCC},
                {3, &TdbPrefix::SetMenue},
                {4, &TdbPrefix::SetWAZ},
                {5, &TdbPrefix::SetITU},
                {6, &TdbPrefix::SetContinent},
                {7, &TdbPrefix::SetCountry},
                {8, &TdbPrefix::SetQSLBureau},
                {9, &TdbPrefix::SetLoc}});
    db.SetSeit(zahl(w(12)));
    db.SetBis(zahl(w(13)));
    db.SetDXCC2Bis(zahl(w(14)));
    db.SetDXCC2(w(16));
    // Fields of a single character are set only when the column has content, so an empty one
    // leaves the value that Clear gave the record.
    if (!w(18).isEmpty())
        db.SetVonChar(ersterBuchstabe(w(18)));
    db.SetADIFNr(zahl(w(19)));
    db.SetwiePref(w(20));
    db.SetInOff(w(21) == QLatin1String("+"));
    db.SetBemerk(w(23));
    db.SetDXCC3Bis(zahl(w(24)));
    db.SetDXCC3(w(25));
    db.SetWAE(w(26));
    if (!w(27).isEmpty())
        db.SetSel(ersterBuchstabe(w(27)));
    if (!w(28).isEmpty())
        db.SetIstPref(ersterBuchstabe(w(28)));
    // These fields are written through the whole record. It has to be fetched after the setters
    // above, or writing it back would undo what they set. Empty or unreadable numbers arrive as 0.
    TPrefix r = db.GetRecPrefix();
    r.globusx = uint8_t(zahl(w(10)));
    r.globusy = uint8_t(zahl(w(11)));
    r.gLaenge = kommazahl(w(15));
    r.Breite = kommazahl(w(17));
    r.ZeitZ = int16_t(zahl(w(22)));
    db.SetRecPrefix(r);
}

// One line of the special prefix file into the record. It has fewer columns than the general one
// and so counts differently: WAZ is column 3 here and 4 there, because this file has no Menue
// column. Fields not listed keep what Clear left.
void fuelleSpezial(TdbPrefix &db, const QString &z)
{
    setzeTexte(db, z,
               {{1, &TdbPrefix::SetPrefix},
                {2, &TdbPrefix::SetDXCC},
                {3, &TdbPrefix::SetWAZ},
                {4, &TdbPrefix::SetITU},
                {5, &TdbPrefix::SetContinent},
                {6, &TdbPrefix::SetCountry},
                {7, &TdbPrefix::SetLoc}});
    const QString ist = oStrings().FindeWertCSV(9, z, true);
    if (!ist.isEmpty())
        db.SetIstPref(ersterBuchstabe(ist));
    setzeTexte(db, z, {{10, &TdbPrefix::SetBemerk}, {11, &TdbPrefix::SetWAE}});
}

} // namespace

// Reads the files completely before a table is touched, then refills the tables in one step.
// Without the general file there is nothing to do and the answer is true; without the special file
// only the general table is refilled. False means the old data stay, and LadeDateien then resets
// the date.
bool TUpdateFkt::ImportierePrefix(const QString &ordner)
{
    const QString allg = mitSchraegstrich(ordner) + QStringLiteral("vx6prefix.csv");
    if (!QFile::exists(allg))
        return true;
    struct Teil
    {
        enumPrefix art;
        QString datei;
        bool bom;
        void (*zeile)(TdbPrefix &, const QString &);
        QStringList brauchbar;
    };
    QList<Teil> teile{{ePrefix, allg, false, &fuellePrefix, {}}};
    const QString spez = mitSchraegstrich(ordner) + QStringLiteral("vx6prefixs.csv");
    if (QFile::exists(spez))
        teile.append({ePrefixSpecial, spez, true, &fuelleSpezial, {}});
    for (Teil &t : teile) {
        QStringList zeilen;
        if (liesZeilen(t.datei, t.bom, zeilen))
            for (const QString &z : std::as_const(zeilen))
                if (!oStrings().FindeWertCSV(1, z, true).isEmpty())
                    t.brauchbar << z;
        if (t.brauchbar.isEmpty()) {
            // An empty table would break every look-up: the old ones stay.
            fehler()(Sprachtext(QStringLiteral("Die Präfixdatei ist leer oder nicht lesbar; die "
                                               "bisherigen Präfixdaten bleiben erhalten.")) +
                     QStringLiteral(" (") + QFileInfo(t.datei).fileName() + QLatin1Char(')'));
            return false;
        }
    }
    // Both tables are refilled together: all of the update is taken, or none of it.
    TdbPrefix db(ePrefix, eTreiberSQLite);
    QString grund;
    const bool ok = db.getDB() &&
                    qddata::ganzOderGarNicht(
                        db,
                        [&](QString &) {
                            // Each table is emptied and filled through a record object of its own.
                            // The first failure returns false at once, which makes
                            // ganzOderGarNicht take back the tables already refilled too.
                            for (const Teil &t : std::as_const(teile)) {
                                TdbPrefix ziel(t.art, eTreiberSQLite);
                                if (!ziel.getDB() || !ziel.LeereTabelle(false))
                                    return false;
                                for (const QString &z : t.brauchbar) {
                                    // The same object serves for all lines, and the fill functions
                                    // skip some empty columns. Without Clear such a field would
                                    // carry over the value of the line before.
                                    ziel.Clear();
                                    t.zeile(ziel, z);
                                    if (!ziel.Add(eDBAddFast))
                                        return false;
                                }
                            }
                            return true;
                        },
                        grund, QStringLiteral("Präfixdaten übernehmen: "));
    if (!ok) {
        // The reason is put in brackets in the middle of a sentence, so its closing full stop is
        // taken off.
        if (grund.endsWith(QLatin1Char('.')))
            grund.chop(1);
        fehler()(Sprachtext(QStringLiteral("Die Präfixdaten konnten nicht übernommen werden")) +
                 qdbase::grundInKlammern(grund) +
                 Sprachtext(QStringLiteral("; die bisherigen Präfixdaten bleiben erhalten.")));
        return false;
    }
    return true;
}
