#pragma once
// The support centre's start modes, told apart by its command line, and the folders it works
// with. Every folder is absolute and ends in "/"; none is taken from the current folder.
#include <QString>
#include <QStringList>
#include <cstdint>

enum class enumSupportStart : uint8_t {
    Manuell,    // no argument: started from the main program's menu
    Auto,       // "auto": swap in the new main program
    ZweiOrdner, // update folder and program folder: move the update in first
    Ungueltig   // two-folder call whose folders cannot be used
};

struct TSupportStart
{
    enumSupportStart modus = enumSupportStart::Manuell;
    QString UpdateFehlerDir; // source folder of the two-folder mode
    QString UpdateZielDir;   // target folder of the two-folder mode
    QString fehler;          // why a two-folder call was refused
};

// The start mode for the arguments after the program name. "auto" is compared exactly;
// any other first argument names the source folder and the second the target folder. Both
// must be absolute (a relative one is refused rather than resolved against the current folder).
TSupportStart BestimmeStartModus(const QStringList &argumente);

// The folders of one run.
struct TSupportOrdner
{
    QString ProgDir;        // the folder of the support centre's own program file
    QString DatenDir;       // the data folder; empty when none was found
    QString sdirupdate;     // the update folder below the data folder; empty without one
    QString sdirprogupdate; // the update folder below the program folder
    QString sdirtemp;       // the temporary folder below the data folder

    // A folder setting placed below the data folder or the program folder unless absolute.
    QString DatenDirPfad(const QString &ordner) const;
    QString ProgDirPfad(const QString &ordner) const;
};

// The folders for a program folder, a data folder and the folder settings.
TSupportOrdner BildeSupportOrdner(const QString &progDir, const QString &datenDir,
                                  const QString &dirUpdate, const QString &dirTemp);

// File names of the program files (Linux names of the same files).
namespace qdsupport {
inline const QString kProgramm = QStringLiteral("qardisto");
inline const QString kProgrammNeu = QStringLiteral("qardisto.neu");
inline const QString kProgrammAlt = QStringLiteral("qardisto.alt");
inline const QString kSupport = QStringLiteral("qdsupport");
inline const QString kSupportNeu = QStringLiteral("qdsupport.neu");
inline const QString kZipUpdate = QStringLiteral("qd6proupdexe.zip");
// The detached signature that lies beside a signed file.
inline const QString kSignaturEndung = QStringLiteral(".sig");
} // namespace qdsupport

// The one rule by which every mode finds the new main program: "qardisto.neu" in the update
// folder below the data folder, else in the one below the program folder; empty when neither
// holds it.
QString FindeNeuesProgramm(const TSupportOrdner &o);
