#pragma once
// Keys, signatures, program files and zip archives of the support centre's tests.
#include "web/UpdateFkt.h"
#include "web/UpdateSignatur.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <sodium.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <zip.h>

namespace supporttest {

// A key pair of the tests; the program's public key is replaced by pk.
struct Schluessel
{
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    unsigned char sk[crypto_sign_SECRETKEYBYTES];
    Schluessel()
    {
        if (sodium_init() < 0)
            abort();
        crypto_sign_keypair(pk, sk);
    }
    QByteArray oeffentlich() const
    {
        return QByteArray(reinterpret_cast<const char *>(pk), sizeof pk);
    }
    QByteArray signiere(const QByteArray &b) const
    {
        unsigned char sig[crypto_sign_BYTES];
        crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char *>(b.constData()),
                             size_t(b.size()), sk);
        return QByteArray(reinterpret_cast<const char *>(sig), sizeof sig);
    }
    // The signed manifest naming the bytes as rolle of the version (the running one by default).
    QByteArray manifest(const QString &rolle, const QByteArray &b,
                        const QString &version = TUpdateFkt::EigeneVersion()) const
    {
        const QByteArray z = qdupdate::ManifestZeile(rolle, version, b);
        return qdupdate::SignierterManifest(z, signiere(z));
    }
};

inline bool schreibe(const QString &pfad, const QByteArray &b, bool ausfuehrbar = false)
{
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly) || f.write(b) != b.size())
        return false;
    f.close();
    if (ausfuehrbar)
        f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser);
    return true;
}

inline QByteArray lies(const QString &pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The bytes of an SQLite database made by the statements sql (a file in ordner named after
// name).
inline QByteArray sqliteDatei(const QString &ordner, const QByteArray &name, const QByteArray &sql)
{
    const QString pfad = ordner + "/db-" + QString::fromLatin1(name.toHex()) + ".sqlite";
    QFile::remove(pfad);
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(pfad).constData(), &db);
    sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return lies(pfad);
}

// A shipped-data database as the program reads it (prefixes, special prefixes, label stocks,
// card formats), one card format named wert.
inline QByteArray lieferdatenbank(const QString &ordner, const QByteArray &wert)
{
    const QByteArray prefix = "hrowID INTEGER PRIMARY KEY, Prefix, Menue, DXCC, WAZ, ITU, "
                              "Continent, Country, ";
    const QByteArray rest = "WAE, wiePref, DXCC2, ADIFNr, sel, u, Rec BLOB";
    return sqliteDatei(
        ordner, "liefer " + wert,
        "CREATE TABLE QDPREFIX(" + prefix + "QSLBureau, " + rest + ");" +
            "CREATE TABLE QDPREFIXspec(" + prefix + rest + ");" +
            "CREATE TABLE VEMP1001(hrowID INTEGER PRIMARY KEY, Gruppe, Name, Breite, Hoehe, "
            "FormatBlatt, Rec BLOB);"
            "CREATE TABLE VEMP1002(hrowID INTEGER PRIMARY KEY, Gruppe, Name, Rec BLOB);"
            "INSERT INTO VEMP1002(Gruppe, Name) VALUES ('QSL', '" +
            wert + "');");
}

// Writes the file and its signed manifest beside it, naming it the main program.
inline bool schreibeSigniert(const Schluessel &s, const QString &pfad, const QByteArray &b,
                             bool ausfuehrbar = false,
                             const QString &version = TUpdateFkt::EigeneVersion())
{
    return schreibe(pfad, b, ausfuehrbar) &&
           schreibe(pfad + ".sig", s.manifest(QStringLiteral("qardisto"), b, version));
}

struct ZipEintrag
{
    QByteArray name;
    QByteArray daten;
    uint32_t modus = 0; // Unix mode with its type bits; 0: none stored
};

// Writes a zip archive of the entries and answers its bytes.
inline QByteArray baueZip(const QString &pfad, const QList<ZipEintrag> &eintraege)
{
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(pfad).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z)
        return QByteArray();
    for (const ZipEintrag &e : eintraege) {
        zip_int64_t i = -1;
        if (e.name.endsWith('/')) {
            i = zip_dir_add(z, e.name.constData(), 0);
        } else {
            zip_source_t *s =
                zip_source_buffer(z, e.daten.constData(), zip_uint64_t(e.daten.size()), 0);
            i = zip_file_add(z, e.name.constData(), s, ZIP_FL_OVERWRITE);
        }
        if (i >= 0 && e.modus)
            zip_file_set_external_attributes(z, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX,
                                             zip_uint32_t(e.modus) << 16);
    }
    zip_close(z);
    return lies(pfad);
}

} // namespace supporttest
