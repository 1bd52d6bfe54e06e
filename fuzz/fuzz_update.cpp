// Fuzz target of the packed update: the archive bytes are installed into a scratch program
// folder and data folder as the support centre installs them. Property: nothing is installed
// unless the bytes whose signature was checked are the bytes installed. While unpacking, the
// archive's file may be swapped for another one (as another process could); a file of the
// swapped archive must never arrive.
//
// The signed manifest must name the archive as the packed update, and an older version goes in
// only when the user says so.
//
// Input: a flag byte (bit 0: the archive is signed by the maker's key, bit 1: the file is
// swapped after the check, bit 2: the manifest names the main program instead, bit 3: it
// names an older version, bit 4: the user wants the older version), then the archive bytes.
//
// With QD_FUZZ_SEEDS=<folder> the target writes seed inputs and ends.
#include "fuzzsupport.h"

#include "support/SupportFkt.h"
#include "support/SupportStart.h"
#include "web/UpdateFkt.h"
#include "web/UpdateSignatur.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QSet>

#include <cstdio>
#include <cstdlib>
#include <sodium.h>
#include <sys/stat.h>
#include <zip.h>

using qdfuzz::Reader;

namespace {

unsigned char pk[crypto_sign_PUBLICKEYBYTES];
unsigned char sk[crypto_sign_SECRETKEYBYTES];

// The signed manifest naming the bytes.
QByteArray manifest(const QString &rolle, const QString &version, const QByteArray &b)
{
    const QByteArray z = qdupdate::ManifestZeile(rolle, version, b);
    unsigned char sig[crypto_sign_BYTES];
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char *>(z.constData()),
                         size_t(z.size()), sk);
    return qdupdate::SignierterManifest(
        z, QByteArray(reinterpret_cast<const char *>(sig), sizeof sig));
}

bool antwort = false;

// The contents of the archive's files; empty when it does not open.
QSet<QByteArray> inhalte(const QByteArray &archiv)
{
    QSet<QByteArray> r;
    for (const qdfuzz::ZipEintrag &e : qdfuzz::zipEintraege(archiv))
        r.insert(e.daten);
    return r;
}

// Every file below the folder with its content.
QMap<QString, QByteArray> bestand(const QString &ordner)
{
    QMap<QString, QByteArray> r;
    QDirIterator it(ordner, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        r.insert(p, qdfuzz::readFile(p));
    }
    return r;
}

QByteArray baueZip(const QList<std::pair<QByteArray, QByteArray>> &eintraege)
{
    const QString pfad = qdfuzz::scratch() + QStringLiteral("seed.zip");
    QFile::remove(pfad);
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(pfad).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    for (const auto &[name, daten] : eintraege) {
        zip_source_t *s = zip_source_buffer(z, daten.constData(), zip_uint64_t(daten.size()), 0);
        const zip_int64_t i = zip_file_add(z, name.constData(), s, ZIP_FL_OVERWRITE);
        zip_file_set_external_attributes(z, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX,
                                         zip_uint32_t(S_IFREG | 0755) << 16);
    }
    zip_close(z);
    return qdfuzz::readFile(pfad);
}

void writeSeeds(const QString &folder)
{
    const QByteArray a = baueZip({{"qdsupport", "NEU"}, {"liesmich.txt", "x"}});
    const QByteArray b = baueZip({{"plugins/bild/png.so", "PNG"}, {"Daten/vorlage.qdv", "V"}});
    const QByteArray c = baueZip({{"../boese.txt", "b"}, {"gut.txt", "g"}});
    qdfuzz::writeSeed(folder, QStringLiteral("signiert"), QByteArray(1, '\1') + a);
    qdfuzz::writeSeed(folder, QStringLiteral("getauscht"), QByteArray(1, '\3') + b);
    qdfuzz::writeSeed(folder, QStringLiteral("unsigniert"), QByteArray(1, '\0') + a);
    qdfuzz::writeSeed(folder, QStringLiteral("unsicher"), QByteArray(1, '\1') + c);
    qdfuzz::writeSeed(folder, QStringLiteral("als_programm"), QByteArray(1, '\5') + a);
    qdfuzz::writeSeed(folder, QStringLiteral("aelter_nein"), QByteArray(1, '\x09') + a);
    qdfuzz::writeSeed(folder, QStringLiteral("aelter_ja"), QByteArray(1, '\x19') + a);
}

[[noreturn]] void fehlschlag(const char *was)
{
    std::fprintf(stderr, "fuzz_update: %s\n", was);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qdfuzz::startEnvironment(argc, argv);
    if (sodium_init() < 0)
        fehlschlag("no libsodium");
    crypto_sign_keypair(pk, sk);
    static auto schluessel = TUpdateFkt::oeffentlicherSchluessel().scoped(
        [] { return QByteArray(reinterpret_cast<const char *>(pk), sizeof pk); });
    static auto frage = TUpdateFkt::frage().scoped(
        [](const QString &, const QString &, const QString &) { return antwort; });
    const QString seeds = qdfuzz::seedFolder();
    if (!seeds.isEmpty()) {
        writeSeeds(seeds);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Reader in(data, size);
    const uint8_t flags = in.u8();
    const bool signiert = flags & 1, tauschen = flags & 2, alsProgramm = flags & 4,
               aelter = flags & 8;
    antwort = flags & 16;
    const QByteArray archiv = in.rest();

    const QString basis = qdfuzz::scratch() + QStringLiteral("lauf/");
    QDir(basis).removeRecursively();
    const QString prog = basis + QStringLiteral("bin/"), daten = basis + QStringLiteral("daten/");
    QDir().mkpath(prog);
    QDir().mkpath(daten + QStringLiteral("Update"));
    qdfuzz::writeFile(prog + QStringLiteral("qardisto"), "ALT");
    qdfuzz::writeFile(daten + QStringLiteral("userLabel.db"), "EIGENE");
    const TSupportOrdner o =
        BildeSupportOrdner(prog, daten, QStringLiteral("Update/"), QStringLiteral("temp/"));

    const QString zip = basis + QStringLiteral("qd6proupdexe.zip");
    qdfuzz::writeFile(zip, archiv);
    const QString version = aelter ? QStringLiteral("6.0") : TUpdateFkt::EigeneVersion();
    qdfuzz::writeFile(
        zip + QStringLiteral(".sig"),
        signiert
            ? manifest(alsProgramm ? qdsupport::kProgramm : qdsupport::kZipUpdate, version, archiv)
            : QByteArray(crypto_sign_BYTES, '\0'));
    // The swapped archive: the same entries with other contents, unsigned.
    const QByteArray fremdeDatei = QByteArray("FREMD-") + QByteArray::number(size);
    const QByteArray fremd = baueZip({{"qdsupport", fremdeDatei}, {"liesmich.txt", fremdeDatei}});

    QMap<QString, QByteArray> vorher = bestand(basis + QStringLiteral("bin"));
    vorher.insert(bestand(basis + QStringLiteral("daten")));
    const auto entpacke = [&](const QString &a, const QString &ziel, bool &unsicher,
                              QString &fehler) {
        if (tauschen)
            qdfuzz::writeFile(zip, fremd);
        return TSupportFkt::EntpackeSicher(a, ziel, unsicher, fehler);
    };
    QString fehler;
    const enumZipUpdate r = TSupportFkt::InstalliereZipUpdate(
        zip, o, daten, QStringLiteral("260315142233"), entpacke, fehler);
    QMap<QString, QByteArray> nachher = bestand(basis + QStringLiteral("bin"));
    nachher.insert(bestand(basis + QStringLiteral("daten")));

    if (r == enumZipUpdate::OK && !signiert)
        fehlschlag("an unsigned archive was installed");
    if (r == enumZipUpdate::OK && alsProgramm)
        fehlschlag("an archive signed as another file was installed");
    if (r == enumZipUpdate::OK && aelter && !antwort)
        fehlschlag("an older version was installed unasked");
    if (r == enumZipUpdate::SignaturUngueltig || r == enumZipUpdate::Unsicher) {
        // Refused before anything moved: both folders as they were (the dated folder gone).
        if (nachher != vorher)
            fehlschlag("a refused archive changed the folders");
    }
    // Whatever arrived is a file of the checked archive.
    const QSet<QByteArray> erlaubt = inhalte(archiv);
    for (auto it = nachher.cbegin(); it != nachher.cend(); ++it) {
        if (vorher.value(it.key()) == it.value() && vorher.contains(it.key()))
            continue;
        if (!erlaubt.contains(it.value()))
            fehlschlag("a file not in the checked archive was installed");
    }
    if (nachher.value(daten + QStringLiteral("userLabel.db")) != "EIGENE")
        fehlschlag("the user's database was replaced");
    return 0;
}
