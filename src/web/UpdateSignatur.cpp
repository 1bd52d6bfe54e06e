/*
 * Builds, splits and checks signed manifests that tie a file's role, version, size and SHA-256 to
 * an Ed25519 signature. ManifestZeile and SignierterManifest write the text; ZerlegeManifest takes
 * it apart and accepts only the strict form they produce. PruefeManifest splits first, then
 * verifies the signature, and only then looks at the entries and the file's bytes. SignaturGrund
 * turns its verdict into a message for the user.
 */
#include "web/UpdateSignatur.h"

#include <QCryptographicHash>
#include <QStringList>

#include <cctype>
#include <sodium.h>

namespace qdupdate {

namespace {

const QByteArray kSignaturWort = QByteArrayLiteral("signatur ");
// A manifest is a few lines; anything larger is no manifest.
constexpr qsizetype kHoechstLaenge = 64 * 1024;

bool istVersion(const QByteArray &v)
{
    // Points may only stand between digits: "6.10.2" passes, while ".6", "6." and "6..1" are
    // refused.
    if (v.isEmpty() || v.startsWith('.') || v.endsWith('.') || v.contains(".."))
        return false;
    for (char c : v)
        if (c != '.' && (c < '0' || c > '9'))
            return false;
    return true;
}

bool istName(const QByteArray &n)
{
    if (n.isEmpty() || n.size() > 255)
        return false;
    // Only printable ASCII is allowed. A blank would split the field in two, and neither kind of
    // slash may occur, so a name cannot carry directories.
    for (char c : n)
        if (uint8_t(c) <= ' ' || uint8_t(c) >= 0x7f || c == '/' || c == '\\')
            return false;
    return true;
}

bool liesZeile(const QByteArray &z, TManifestEintrag &e)
{
    // split keeps empty pieces, so a doubled blank gives five fields and the line is refused.
    const QList<QByteArray> f = z.split(' ');
    if (f.size() != 4 || !istName(f[0]) || !istVersion(f[1]) || f[3].size() != 64)
        return false;
    // Eighteen digits reach at most 999999999999999999, which fits a qint64, so toLongLong below
    // cannot overflow.
    if (f[2].isEmpty() || f[2].size() > 18)
        return false;
    for (char c : f[2])
        if (c < '0' || c > '9')
            return false;
    // Lower case only, as toHex writes it in ManifestZeile.
    for (char c : f[3])
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    e.name = QString::fromLatin1(f[0]);
    e.version = QString::fromLatin1(f[1]);
    e.groesse = f[2].toLongLong();
    e.sha256 = QByteArray::fromHex(f[3]);
    return true;
}

} // namespace

QByteArray ManifestZeile(const QString &name, const QString &version, const QByteArray &inhalt)
{
    return name.toLatin1() + ' ' + version.toLatin1() + ' ' + QByteArray::number(inhalt.size()) +
           ' ' + QCryptographicHash::hash(inhalt, QCryptographicHash::Sha256).toHex() + '\n';
}

QByteArray SignierterManifest(const QByteArray &zeilen, const QByteArray &sig)
{
    // zeilen has to end in a newline, or the signature word would run on into the last entry line.
    return zeilen + kSignaturWort + sig.toBase64() + '\n';
}

bool ZerlegeManifest(const QByteArray &text, QByteArray &zeilen, QByteArray &sig,
                     QList<TManifestEintrag> &eintraege)
{
    eintraege.clear();
    if (text.isEmpty() || text.size() > kHoechstLaenge || !text.endsWith('\n'))
        return false;
    // The signature line is the last one.
    const qsizetype p = text.lastIndexOf('\n', text.size() - 2) + 1;
    // The search skipped the closing newline, so p is where the last line begins. It is 0 when no
    // line stands before the signature, and such a text is refused.
    const QByteArray letzte = text.mid(p, text.size() - 1 - p);
    if (p == 0 || !letzte.startsWith(kSignaturWort))
        return false;
    const QByteArray b64 = letzte.mid(kSignaturWort.size());
    auto dekodiert = QByteArray::fromBase64Encoding(b64, QByteArray::AbortOnBase64DecodingErrors);
    // Encoding the bytes again must give the same text, so each signature has exactly one accepted
    // spelling; missing padding, for example, is refused.
    if (!dekodiert || dekodiert.decoded.size() != crypto_sign_BYTES ||
        dekodiert.decoded.toBase64() != b64)
        return false;
    zeilen = text.left(p);
    sig = dekodiert.decoded;
    // Without chopping the final newline, split would add an empty last piece, which liesZeile
    // refuses.
    for (const QByteArray &z : zeilen.chopped(1).split('\n')) {
        TManifestEintrag e;
        if (!liesZeile(z, e))
            return false;
        // A role named twice would leave open which size and hash count. On this and other late
        // failures the output arguments are already partly filled, so they are valid only after
        // true.
        for (const TManifestEintrag &d : std::as_const(eintraege))
            if (d.name == e.name)
                return false;
        eintraege << e;
    }
    return true;
}

TSignaturPruefung PruefeManifest(const QByteArray &manifest, const QByteArray &schluessel,
                                 const QString &rolle, const QByteArray &inhalt)
{
    TSignaturPruefung p;
    if (manifest.isEmpty())
        return p;
    // From here the verdict is set to the failure that the next step could find, so each early
    // return already carries the right reason. An empty manifest has kept the default Fehlt.
    p.r = enumSignatur::Ungueltig;
    QByteArray zeilen, sig;
    QList<TManifestEintrag> eintraege;
    if (sodium_init() < 0 || schluessel.size() != crypto_sign_PUBLICKEYBYTES ||
        !ZerlegeManifest(manifest, zeilen, sig, eintraege))
        return p;
    // The signature covers the exact bytes before the signature line. No name or entry reaches p
    // until it fits, so a caller sees no unsigned content.
    if (crypto_sign_verify_detached(
            reinterpret_cast<const unsigned char *>(sig.constData()),
            reinterpret_cast<const unsigned char *>(zeilen.constData()), size_t(zeilen.size()),
            reinterpret_cast<const unsigned char *>(schluessel.constData())) != 0)
        return p;
    p.r = enumSignatur::AndereDatei;
    for (const TManifestEintrag &e : std::as_const(eintraege)) {
        p.namen << e.name;
        if (e.name == rolle)
            p.eintrag = e;
    }
    // istName refuses empty names, so an empty one here means that no entry matched the role.
    if (p.eintrag.name.isEmpty())
        return p;
    p.r = enumSignatur::Abweichend;
    if (p.eintrag.groesse != inhalt.size() ||
        QCryptographicHash::hash(inhalt, QCryptographicHash::Sha256) != p.eintrag.sha256)
        return p;
    p.r = enumSignatur::OK;
    return p;
}

QString SignaturGrund(const TSignaturPruefung &p, const QString &was)
{
    switch (p.r) {
    case enumSignatur::OK:
        return QString();
    case enumSignatur::Fehlt:
        return was + QStringLiteral(" ist nicht signiert und wird nicht verwendet.");
    case enumSignatur::Ungueltig:
        return QStringLiteral("Die Signatur von ") + was +
               QStringLiteral(" ist ungültig; die Datei wird nicht verwendet.");
    case enumSignatur::AndereDatei:
        return QStringLiteral("Die Signatur von ") + was +
               QStringLiteral(" gilt für eine andere Datei (") +
               p.namen.join(QStringLiteral(", ")) +
               QStringLiteral("); die Datei wird nicht verwendet.");
    case enumSignatur::Abweichend:
        return QStringLiteral("Größe oder Prüfsumme von ") + was +
               QStringLiteral(" stimmen nicht mit der Signatur überein; die Datei wird nicht "
                              "verwendet.");
    case enumSignatur::Aelter:
        return was + QStringLiteral(" enthält die Version ") + p.eintrag.version +
               QStringLiteral(", die älter ist als die laufende Version; sie wird nicht "
                              "installiert.");
    }
    return QString();
}

QByteArray SchluesselAusHex(const QString &hex)
{
    const QByteArray h = hex.trimmed().toLatin1();
    if (h.size() != 2 * crypto_sign_PUBLICKEYBYTES)
        return QByteArray();
    // fromHex skips characters that are not hex digits instead of failing, so they have to be
    // caught first. The cast matters because isxdigit is undefined for negative values.
    for (char c : h)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return QByteArray();
    return QByteArray::fromHex(h);
}

} // namespace qdupdate
