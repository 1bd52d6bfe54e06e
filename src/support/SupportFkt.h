#pragma once
// What the support centre does to the program files: the swap of the main program, the move
// of an update folder into the program folder, the packed update and the swap of its own
// program file.
#include "base/Seam.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

struct TSupportOrdner;

// How a program swap ended.
enum class enumTausch : uint8_t {
    OK,
    KeineDatei,        // no "qardisto.neu" in either update folder
    SignaturUngueltig, // missing or wrong signature: nothing was changed
    Fehler             // the new program could not be put in place; the old one stays
};

// How a packed update ended.
enum class enumZipUpdate : uint8_t {
    OK,
    SignaturUngueltig, // nothing was unpacked
    OrdnerFehler,      // the dated folder could not be made
    Unsicher,          // an entry would leave the folder or is a link; nothing was moved
    Fehler             // unpacking or putting the files in place failed; nothing changed
};

class TSupportFkt
{
public:
    // Swaps "qardisto.neu" (found by FindeNeuesProgramm) for the main program: checks its
    // signature, keeps the old program as "qardisto.alt" in the update folder and renames the
    // new one into place in one step, so that a program file exists at every moment. One retry
    // after wartezeitMs when the rename fails. On anything but OK, fehler says why in German.
    static enumTausch ProgrammTausch(const TSupportOrdner &o, QString &fehler,
                                     int32_t wartezeitMs = 5000);

    // Puts every file (not the sub-folders) of quelle into ziel, replacing files of the same
    // name, all together or none (see qdupdate::spieleEin), and removes them from quelle, and
    // quelle when it is empty then. ziel must hold the main program. False (with fehler) when
    // ziel is not a program folder or the files could not be put in place.
    static bool VerschiebeUpdateDateien(const QString &quelle, const QString &ziel,
                                        QString &fehler);

    // The name of the dated folder of a packed update made now: "yymmddhhmmss".
    static QString DatumsOrdnerName();
    // Installs a packed update: checks the archive's signature (the file with ".sig" beside
    // it), unpacks it below datiertName in the data folder's update folder, puts a new support
    // centre beside the program as "qdsupport.neu", the "Daten" folder's files into
    // datenZiel and everything else into the program folder, all together or none, and
    // removes the dated folder.
    // entpacke unpacks the archive into a folder (the window shows its progress meanwhile).
    using Entpacker = std::function<bool(const QString &zip, const QString &ziel, bool &unsicher,
                                         QString &fehler)>;
    static enumZipUpdate InstalliereZipUpdate(const QString &zip, const TSupportOrdner &o,
                                              const QString &datenZiel, const QString &datiertName,
                                              const Entpacker &entpacke, QString &fehler);
    // Unpacks safely (absolute names, ".." and links refused) and keeps the run bits of the
    // entries; the plain unpacker of InstalliereZipUpdate.
    static bool EntpackeSicher(const QString &zip, const QString &ziel, bool &unsicher,
                               QString &fehler);

    // Puts a waiting "qdsupport.neu" in place of the support centre's program file; true when
    // there was one and it was swapped. When one waits but cannot be put in place, grund (when
    // given) says why in German.
    static bool TauscheSupportprogramm(const QString &progDir, QString *grund = nullptr);

    // Starts a program by its absolute path with its arguments; false when it is not an
    // executable file or did not start. Tests replace it.
    static qdbase::Seam<bool(const QString &programm, const QStringList &argumente)> &starter();
    // Starts the program if it is an absolute path to an executable file.
    static bool StarteProgramm(const QString &programm, const QStringList &argumente);
    // Waits the milliseconds (the window stays alive); tests replace it.
    static qdbase::Seam<void(int32_t ms)> &warte();
};
