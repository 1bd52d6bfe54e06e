#pragma once
// The update manager's items, the update-information file, and downloading, checking,
// unpacking and installing the chosen items.
#include "base/Seam.h"
#include "web/UpdateSignatur.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QTemporaryDir;
class TUpdateCtrl;

// One downloadable item.
struct TUpdateRec
{
    int32_t size = 0;
    int32_t letztesDatum = 0;
    QString aktuellesDatum;
    int32_t anz = 0;
    int32_t infoDatum = 0;
    bool checked = false;
    bool enabled = false;
    QString Status;
    QString Localname;
    QString Webname;
    QString Infoname;
    QString KurzInfoname;
    QString KurzInfo;
    QString Zielname;
    QString Zielordner;
};

struct TUpdateRecs
{
    TUpdateRec UPrefix;
    TUpdateRec UProgramm;
    TUpdateRec UBeta;
    TUpdateRec UHilfe;
    TUpdateRec UVorlagen;
};

struct TUpdateCtrlRec
{
    TUpdateRecs U;
    QString lCallaendDatum_s;
    QStringList *tsdxccfotos = nullptr;
    int32_t exeneugroesse = 0;
};

enum enumUpdateFormFortschritt : uint8_t {
    eUpdateFStart,
    eUpdateFProgress,
    eUpdateFEnd,
    eUpdateFLadeStart,
    eUpdateFLadeEnde,
    eUpdateFLadeNichtOK,
    eUpdateFLadeAbbruch,
    eUPdateFExpandStart,
    eUpdateFExpandEnde,
    eUpdateFExpandNichtOK,
    eUpdateFUpdateStart,
    eUpdateFUpdateEnde
};
using PFortschrittUpdateForm =
    std::function<void(enumUpdateFormFortschritt mode, const QString &s, bool &abbruchangefordert)>;

// What the unpacking reports while it writes an archive's files.
enum class enumZipFortschritt : uint8_t {
    TotalFiles2Process,
    TotalSize2Process,
    NewFile,
    ProgressUpdate,
    EndOfBatch
};
struct TUpdateZipFortschritt
{
    enumZipFortschritt art = enumZipFortschritt::ProgressUpdate;
    QString ItemName;
    int64_t ItemPosition = 0;
    int64_t ItemSize = 0;
    // Bytes written of the whole archive and its unpacked size.
    int64_t TotalPosition = 0;
    int64_t TotalSize = 0;
    int64_t TotalCount = 0;
    int ItemPerCent() const { return ItemSize > 0 ? int(ItemPosition * 100 / ItemSize) : 100; }
    int TotalPerCent() const { return TotalSize > 0 ? int(TotalPosition * 100 / TotalSize) : 100; }
};
using PUpdateZipFortschritt = std::function<void(const TUpdateZipFortschritt &d)>;

// A split line of the update-information file.
struct TUpdateZeile
{
    QString key;
    QString datum;
    QString feld3;
    QString release;
};

// How an archive was unpacked.
enum class enumEntpacken : uint8_t { OK, Unsicher, Fehler };

class TUpdateFkt
{
public:
    TUpdateFkt();
    ~TUpdateFkt();

    TUpdateCtrl *UpdateCtrl = nullptr;
    bool sprachumschaltung = false;
    bool LetztesDatumIgnorieren = false;
    // The program's folder (ends in "/"); program files are put here.
    QString StartDir;

    QString UpdateDateiname() const;
    QString Kurzinfoname() const;
    QString BetaDateiname() const;
    QString UpdinfoDateiname(bool mitAdresse) const;
    QString InfoDatei() const;
    // The product's download folder (a setting, ends in "/") and the family's base address.
    QString DownloadOrdner() const;
    QString BasisAdresse(bool https) const;
    // The one absolute update folder (ends in "/") for the data folder.
    QString UpdateOrdner(const QString &DatenDir) const;
    // True when the program files may be replaced by the user.
    bool ProgrammOrdnerBeschreibbar() const;

    static TUpdateZeile ZerlegeZeile(const QString &zeile);
    // Compares dotted versions number by number: <0, 0, >0.
    static int VergleicheVersion(const QString &a, const QString &b);
    static QString EigeneVersion();
    // Applies one line of the information to the items of R.
    void WendeZeileAn(TUpdateRecs &U, const TUpdateZeile &z) const;
    // Fills R from the item table and the stored last dates.
    void ErstelleUpdateRec(TUpdateCtrlRec &R, const QString &DatenDir) const;

    bool InfoLaden(TUpdateCtrlRec &R, const QString &DatenDir, QLabel *lanzbyte,
                   QProgressBar *progress);
    // The background check: fetches the update information and its signed manifest (each of
    // limited size) without waiting; only a file the maker signed, not older than the one last
    // seen, replaces the information file in the update folder. ende runs once when the check
    // is over, with true when the file was replaced. False (ende never runs) when the download
    // cannot start.
    bool HoleInfoImHintergrund(const QString &DatenDir, std::function<void(bool neu)> ende);
    void LadeDateien(TUpdateCtrlRec &R, const QString &DatenDir,
                     const PFortschrittUpdateForm &OnUpdateFortschritt, QLabel *lAnzByte,
                     QProgressBar *progress, int32_t &FNewCount, bool &UpdateFehler,
                     QString &UpdateFehlerdir, QString &UpdateZielDir, bool &autostartnotwendig,
                     int32_t &exeneugroesse, const PUpdateZipFortschritt &zipmasterprogress = {});

    // Checks the file's bytes against the signed manifest by the maker's key: the manifest's
    // entry for rolle must hold the file's size and hash. With programm, a version older than
    // the running one is taken only when the user agrees.
    static qdupdate::TSignaturPruefung PruefeSignatur(const QString &datei,
                                                      const QByteArray &manifest,
                                                      const QString &rolle, bool programm);
    // Reads the signed manifest beside a file ("<datei>.sig"); empty when there is none.
    static QByteArray LiesManifest(const QString &datei);
    // Unpacks an archive below zielOrdner; refuses it whole when an entry would leave the folder
    // or is a link. The optional handler hears of the files and bytes as they are written.
    // With laufbits, entries with a Unix run bit get their mode's bits.
    static enumEntpacken EntpackeSicher(const QString &archiv, const QString &zielOrdner,
                                        QString &fehler, const PUpdateZipFortschritt &f = {},
                                        bool laufbits = false);
    // Refills the prefix tables from the CSV files in the folder; false when a file was there
    // but its table was kept.
    bool ImportierePrefix(const QString &ordner);

    // The maker's public key (32 bytes): the setting "Signaturschluessel" (64 hex digits) of
    // the update key, else the built-in one; tests install their own.
    static qdbase::Seam<QByteArray()> &oeffentlicherSchluessel();
    // Questions and messages of the update; tests answer them.
    static qdbase::Seam<bool(const QString &caption, const QString &ueberschrift,
                             const QString &text)> &
    frage();
    // The question before leaving the update; "Ja" is its default button.
    static qdbase::Seam<bool(const QString &text)> &verlassenFrage();
    static qdbase::Seam<void(const QString &text)> &fehler();
    static qdbase::Seam<void(const QString &ueberschrift, const QString &text)> &hinweis();
    // The done notice without heading.
    static qdbase::Seam<void(const QString &text)> &fertig();
    // Stores the settings (the external ones included).
    static qdbase::Seam<void()> &setupsSpeichern();

private:
    // programm: a program archive, whose version must not go back unasked.
    bool LadeDatei(TUpdateRec &U, int32_t minGroesse, bool programm,
                   const PFortschrittUpdateForm &f, bool &abbruch, QLabel *lAnzByte,
                   QProgressBar *progress);
    // eigenerOrdner: the item's folder is this run's own (a program archive) and takes the
    // files straight; else they go in through EntpackeGanz.
    bool EntpackeDatei(TUpdateRec &U, const PFortschrittUpdateForm &f, bool &abbruch,
                       int32_t &FNewCount, const PUpdateZipFortschritt &zipmasterprogress,
                       bool eigenerOrdner = false);
    // Unpacks the archive into a folder of its own beside zielOrdner (else beside the update
    // folder), then puts its files into zielOrdner all together or none (qdupdate::spieleEin).
    // On failure zielOrdner is as before and fehler says so and why; eingespielt tells a
    // failure after the unpacking.
    enumEntpacken EntpackeGanz(const QString &archiv, const QString &zielOrdner, QString &fehler,
                               bool &eingespielt, const PUpdateZipFortschritt &f);
    void KopiereDateien(const QString &sub, const QString &ziel, const QString &quelle,
                        bool &UpdateFehler, QString &UpdateFehlerdir, QString &UpdateZielDir);
    // Puts the unpacked program archive's files in place all together or none: "Daten/" into
    // the data folder (user databases stay, a damaged database refuses it all), "etc/" into
    // etc, "Update/" into the update folder and the top level's files into the program folder,
    // except program and library files (KopiereDateien); false after the error message.
    bool SpieleProgrammEin(const QString &quelle, const QString &etc);

    // Private copies of the downloaded archives whose signature was checked, by local name.
    std::unique_ptr<QTemporaryDir> m_privat;
    QHash<QString, QString> m_geprueft;
    QString m_updateOrdner;
    QString m_tempOrdner;
    QString m_datenOrdner;
};

TUpdateFkt &oUpdateFkt();
