// Makes the maker's update key and signs the manifests of the downloads.
//
//   qd_updatesignatur schluessel <secret key file>
//       writes a new key pair: the secret key into the file (readable by the owner only) and
//       the public key as 64 hex digits to standard output (the setting
//       "Signaturschluessel" of the update key, or the program's built-in key).
//   qd_updatesignatur signiere <secret key file> <manifest> <name> <version> <file> [...]
//       writes the signed manifest naming each file with its role and version.
//
// The signed file and its manifest are published side by side, the manifest as "<file>.sig".
#include "web/UpdateSignatur.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>
#include <sodium.h>

namespace {

int fehler(const QString &text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
    return 1;
}

int schluessel(const QString &geheim)
{
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    unsigned char sk[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(pk, sk);
    QFile f(geheim);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner) ||
        f.write(reinterpret_cast<const char *>(sk), sizeof sk) != qint64(sizeof sk))
        return fehler(QStringLiteral("Der Schlüssel kann nicht geschrieben werden (vorhandene "
                                     "Dateien werden nicht überschrieben): ") +
                      geheim);
    sodium_memzero(sk, sizeof sk);
    std::printf("%s\n", QByteArray(reinterpret_cast<const char *>(pk), sizeof pk).toHex().data());
    return 0;
}

int signiere(const QStringList &a)
{
    QFile s(a[0]);
    if (!s.open(QIODevice::ReadOnly))
        return fehler(QStringLiteral("Der Schlüssel kann nicht gelesen werden: ") + a[0]);
    QByteArray sk = s.read(crypto_sign_SECRETKEYBYTES + 1);
    if (sk.size() != crypto_sign_SECRETKEYBYTES)
        return fehler(QStringLiteral("Das ist kein geheimer Schlüssel: ") + a[0]);
    QByteArray zeilen;
    for (qsizetype i = 2; i + 2 < a.size(); i += 3) {
        QFile d(a[i + 2]);
        if (!d.open(QIODevice::ReadOnly))
            return fehler(QStringLiteral("Die Datei kann nicht gelesen werden: ") + a[i + 2]);
        zeilen += qdupdate::ManifestZeile(a[i], a[i + 1], d.readAll());
    }
    unsigned char sig[crypto_sign_BYTES];
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char *>(zeilen.constData()),
                         size_t(zeilen.size()),
                         reinterpret_cast<const unsigned char *>(sk.constData()));
    sodium_memzero(sk.data(), size_t(sk.size()));
    const QByteArray manifest = qdupdate::SignierterManifest(
        zeilen, QByteArray(reinterpret_cast<const char *>(sig), sizeof sig));
    // What was written must read back as a manifest (names without spaces, versions of digits).
    QByteArray z, g;
    QList<qdupdate::TManifestEintrag> e;
    if (!qdupdate::ZerlegeManifest(manifest, z, g, e))
        return fehler(QStringLiteral("Name oder Version ist unzulässig (Namen ohne Leerzeichen, "
                                     "Versionen aus Ziffern und Punkten)."));
    QSaveFile m(a[1]);
    if (!m.open(QIODevice::WriteOnly) || m.write(manifest) != manifest.size() || !m.commit())
        return fehler(QStringLiteral("Das Manifest kann nicht geschrieben werden: ") + a[1]);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QStringList a;
    for (int i = 1; i < argc; ++i)
        a << QString::fromLocal8Bit(argv[i]);
    if (sodium_init() < 0)
        return fehler(QStringLiteral("libsodium lässt sich nicht starten."));
    if (a.size() == 2 && a[0] == QLatin1String("schluessel"))
        return schluessel(a[1]);
    if (a.size() >= 6 && (a.size() - 3) % 3 == 0 && a[0] == QLatin1String("signiere"))
        return signiere(a.mid(1));
    return fehler(QStringLiteral(
        "Aufruf: qd_updatesignatur schluessel <geheimer Schlüssel>\n"
        "        qd_updatesignatur signiere <geheimer Schlüssel> <Manifest> <Name> <Version> "
        "<Datei> [<Name> <Version> <Datei> ...]"));
}
