#pragma once
// Where the data live: this program's data folder, the family program's data folder and the
// entries of the family program's folders file.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

enum enumVerzeichnisse : uint8_t {
    eVerzeichnisNichts = 0,
    eVerzeichnisCallbook = 1,
    eVerzeichnisAutobackup = 2,
    eVerzeichnisQardistoPfad = 3,
    eVerzeichnisFamilie4 = 4, // folder of another product of the family, never asked for here
    eVerzeichnisDaten = 5,
    eVerzeichnisEinstellungen,
    eVerzeichnisLogbuch,
    eVerzeichnisStatistik,
    eVerzeichnisBackup,
    eVerzeichnisHilfe,
    eVerzeichnisContest,
    eVerzeichnisExport,
    eVerzeichnisDiplom,
    eVerzeichnisWAV,
    eVerzeichnisWAV2,
    eVerzeichnisTemp,
    eVerzeichnisEMailQSL,
    eVerzeichnisUpdate,
    eVerzeichnisImport,
    eVerzeichnisHotImport,
    eVerzeichnisQSLFotos,
    eVerzeichnisEQSLKarten,
    eVerzeichnisOPFotos,
    eVerzeichnisETC,
    eVerzeichnisLotW, // 25
    eVerzeichnisCallbook2,
    eVerzeichnisCallbook3,
    eVerzeichnisCallbook4,
    eVerzeichnisCallbook5,
    eVerzeichnisCallbook6,
    eVerzeichnisCallbook7,
    eVerzeichnisCallbook8,
    eVerzeichnisCallbook9,
    eVerzeichnisCallbook10, // 34
    eVerzeichnisLotw_TQSL,
    eVerzeichnisLEFavoriten,
    eVerzeichnisLELetzterFavorit,
    eVerzeichnisExportdxccawardcsv,
    eVerzeichnisExportdxccawardadi,
    eVerzeichnisHTMLDruck2, // 40
    eVerzeichnisHTMLDruck13,
    eVerzeichnisHTMLDruck17,
    eVerzeichnisHTMLDruck18,
    eVerzeichnisL1, // 44
    eVerzeichnisL2,
    eVerzeichnisL3,
    eVerzeichnisL4,
    eVerzeichnisL5,
    eVerzeichnisL6,
    eVerzeichnisL7,
    eVerzeichnisL8,
    eVerzeichnisL9,
    eVerzeichnisL10,
    eVerzeichnisExternADIF1, // 54
    eVerzeichnisExternADIF2,
    eVerzeichnisExternADIF3,
    eVerzeichnisExternADIF4,
    eVerzeichnisExternADIF5,
    eVerzeichnisExternADIF6,
    eVerzeichnisDatensicherungVoll, // 60
    eVerzeichnisDatensicherungAlleLogs,
    eVerzeichnisDatensicherungAktLog,
    eVerzeichnisDatensicherungEinzelnNeu,
    eVerzeichnisDatensicherungEinzelnAlt,
    eVerzeichnisDatensicherungAuto, // 65
};

class ToVerzeichnisse
{
public:
    std::unique_ptr<QStringList> DatVerzeichnisse;
    const QString DatVXVerzeichnisseNameD = QStringLiteral("VXVerzeichnisse.dat");
    const QString DatVXVerzeichnisseNameE = QStringLiteral("VXFolder.dat");

    // The support centre keeps a folder picked in the chooser out of the registry.
    bool chooserInRegistry = true;

    QString GetQardistoPfadDaten(const QString &aprogdir, const QString &version);
    // zumImport: asked by the import while the program runs, not at its start.
    QString GetOvadexPfadDaten(const QString &aprogdir, const QString &version,
                               bool zumImport = false);
    bool InitExtern();
    bool Finde(enumVerzeichnisse was, QString &verzeichnis);
    bool FindePrim(const QString &sKennungD, const QString &sKennungE, QString &verzeichnis);
    void EntferneExtern() { DatVerzeichnisse.reset(); }
    // The family's settings, logbook and statistics folders from the folders file InitExtern
    // read (the plain names where it names none); the file is dropped afterwards.
    void FindeFamilienOrdner(QString &einstellungen, QString &logbuch, QString &statistik);

    // The German and English key of an entry (English empty when none).
    static QString kennungD(enumVerzeichnisse was);
    static QString kennungE(enumVerzeichnisse was);
    // The user's documents folder with a trailing "/": the registry's "Personal" value, else
    // the desktop's documents folder.
    static QString dokumente();
    // This program's data folder as the search would find it, without asking the user;
    // empty when none of the search's places holds the data database.
    QString findeQardistoPfadDatenStill(const QString &aprogdir);

    // The folder of the data shipped with the program (share/qardisto beside the program's
    // bin folder, or in the build tree); tests point it elsewhere, empty restores the default.
    static QString shippedDataFolder();
    static void setShippedDataFolder(const QString &ordner);
    // On a first start, when no place of the search holds the data database, puts the shipped
    // one where the search finds it: "Ovadex VQ/Qardisto/" below the documents folder.
    // True when it was put there. When the copy fails the user is told which folder or file
    // could not be written.
    bool installShippedData(const QString &aprogdir);

private:
    void meldeKopierfehler(const QString &ziel, const QString &datei);
    QString sucheQardisto(const QString &aprogdir, QString version, bool mitDialog);
};

// The folders object; nullptr before startVerzeichnisse and after stopVerzeichnisse.
extern ToVerzeichnisse *oVerzeichnisse;

namespace qddata {
void startVerzeichnisse();
void stopVerzeichnisse();
// Creates the data database shipped with the program in the folder; false on failure.
bool createShippedDataDatabase(const QString &ordner);
// A file of that name in the folder, found without regard to case; empty when none.
QString dateiImOrdner(const QString &ordner, const QString &name);
} // namespace qddata
