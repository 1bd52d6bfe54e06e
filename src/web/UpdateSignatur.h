#pragma once
// The signed manifest of the maker's downloads: lines "<name> <version> <size> <sha256>" that
// name what a file is for, which version it holds and which bytes it has, followed by the line
// "signatur <base64>", an Ed25519 signature over the lines before it.
#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

namespace qdupdate {

struct TManifestEintrag
{
    QString name;    // the file's role: the name it is installed or offered under
    QString version; // numbers separated by points
    qint64 groesse = -1;
    QByteArray sha256; // 32 bytes
};

enum class enumSignatur : uint8_t {
    OK,
    Fehlt,       // no manifest
    Ungueltig,   // malformed, or the signature does not fit the key
    AndereDatei, // signed, but for another role
    Abweichend,  // the bytes are not the signed ones (size or hash)
    Aelter,      // an older version than the running one, not wanted
};

struct TSignaturPruefung
{
    enumSignatur r = enumSignatur::Fehlt;
    TManifestEintrag eintrag; // the entry of the role, when there is one
    QStringList namen;        // the roles the manifest names
    bool ok() const { return r == enumSignatur::OK; }
};

// The manifest line of a file's bytes (ending in "\n").
QByteArray ManifestZeile(const QString &name, const QString &version, const QByteArray &inhalt);
// The signed manifest: the lines, then the signature line (sig: 64 bytes over zeilen).
QByteArray SignierterManifest(const QByteArray &zeilen, const QByteArray &sig);

// Splits a signed manifest into its lines' bytes, its signature and its entries; false when
// its form is wrong in any way.
bool ZerlegeManifest(const QByteArray &text, QByteArray &zeilen, QByteArray &sig,
                     QList<TManifestEintrag> &eintraege);

// Checks the manifest's signature with the public key, finds the entry of the role and
// compares its size and hash with inhalt. Never answers Aelter.
TSignaturPruefung PruefeManifest(const QByteArray &manifest, const QByteArray &schluessel,
                                 const QString &rolle, const QByteArray &inhalt);

// Why a check failed, in German; was names the file for the user.
QString SignaturGrund(const TSignaturPruefung &p, const QString &was);

// A public key from its 64 hex digits; empty when the text is no key.
QByteArray SchluesselAusHex(const QString &hex);

} // namespace qdupdate
