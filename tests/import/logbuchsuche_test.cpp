// The log file search by name and in a folder, the "Logbuch öffnen" dialog and the search as
// the import run's default.
#include "base/Dateidialoge.h"
#include "import/OeffneLogbuch.h"
#include "import/SucheLogbuch.h"
#include "import/importfixture.h"
#include "lists/EigDaten.h"
#include "lists/EigDatenLogs.h"
#include "lists/dbEingabe.h"
#include "support/kindprozess.h"
#include "support/modal_runner.h"

#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <cstdio>
#include <sys/stat.h>

namespace logbuchsuche_test {

using namespace qdtest;

// Runs the log search by name, by content and over a whole folder, then the dialogs and import
// runs built on it. A TAssiRec_ carries both question and answer: a test sets ImportDatei for one
// file or ImpSuchePfad for a folder, calls SucheLogbuch and reads the kind, the outcome and the
// optional list back from the same record. The later tests call oImportFkt->EinlesenLogbuch on a
// label, with the importDienste() hooks or a ModalAnswer giving the user's answers, and check the
// stored label and the collected messages.
class LogbuchSuche : public ImportTest
{
protected:
    // Writes a file holding just "x", so its content gives no hint and the name alone must decide
    // the kind. An empty name creates no file and searches with an empty ImportDatei.
    TAssiRec_ sucheDatei(const QString &name)
    {
        TAssiRec_ a;
        a.ImportDatei = name.isEmpty() ? QString() : schreibe(name, "x");
        SucheLogbuch(a, false);
        return a;
    }
};

TEST_F(LogbuchSuche, OneFileIsNamedByItsKind)
{
    struct Fall
    {
        const char *datei;
        const char *art;
        uint8_t ergebnis;
    };
    // Outcome 1 goes with a recognised kind, outcome 3 with an existing file whose name gives
    // none. Case does not matter: "Log.adi" and "LOG.ADI" both give ADIF. For the family's names
    // the extension picks the program: "VEMPLB01.DAT" is OVADEX3, "vemplb0001.db" is OVADEX6, and
    // the same stem with .TXT is nothing.
    const Fall faelle[] = {
        {"VEMPLB01.DAT", "OVADEX3", 1},
        {"vemplb0001.db", "OVADEX6", 1},
        {"Log.adi", "ADIF", 1},
        {"LOG.ADI", "ADIF", 1},
        {"contest.cbr", "CABRILLO", 1},
        {"log.STF", "STF", 1},
        {"log.edi", "EDI", 1},
        {"log.csv", "", 3},
        {"log.dbf", "", 3},
        // an accepted extension without a kind
        {"log.QDT", "", 3},
        // too short for the family's logbook names
        {"VEMP.DAT", "", 3},
        {"VEMPLB01.TXT", "", 3},
    };
    for (const Fall &f : faelle) {
        // Each case gets a fresh record, so a kind left by the previous row cannot pass for the
        // answer of this one.
        const TAssiRec_ a = sucheDatei(QString::fromLatin1(f.datei));
        EXPECT_EQ(a.ImportFilterName, QString::fromLatin1(f.art)) << f.datei;
        EXPECT_EQ(a.ImpFilterErstellen, f.ergebnis) << f.datei;
    }
}

// In a folder a log is listed by its content too, under the kind its content gives; a file
// that is no log is not.
TEST_F(LogbuchSuche, AFolderListsALogByItsContentWhateverItsName)
{
    QDir().mkpath(dir.file(QStringLiteral("inhalt")));
    // The extension .log gives no kind by itself; the START-OF-LOG line is what makes this a
    // CABRILLO log.
    const QString cbr =
        schreibe(QStringLiteral("inhalt/cqww.log"), "START-OF-LOG: 3.0\nEND-OF-LOG:\n");
    // A .txt name with ADIF tags inside, so it can be found by its content alone.
    const QString adi =
        schreibe(QStringLiteral("inhalt/export.txt"), "ADIF export\n<EOH>\n<CALL:4>DL1A<EOR>\n");
    // Shares the extension .log with the contest log above but holds no marker of a known format,
    // so it must be missing from the list.
    schreibe(QStringLiteral("inhalt/zeilen.log"), "DL1A;20240302\n");
    QStringList liste;
    TAssiRec_ a;
    a.ImpSuchePfad = dir.file(QStringLiteral("inhalt"));
    // The record holds a pointer to the caller's list, so the list has to outlive the search.
    a.ImportFilterListe = &liste;
    SucheLogbuch(a, false);
    // a contest log, which has no head among the predefined formats, after the others
    EXPECT_EQ(liste, QStringList({"ADIF:" + adi, "CABRILLO:" + cbr}));
    // The last entry of the list is the one left in the record, here the contest log, since it is
    // sorted after the ADIF file.
    EXPECT_EQ(a.ImportDatei, cbr);
    EXPECT_EQ(a.ImportFilterName, QStringLiteral("CABRILLO"));
}

TEST_F(LogbuchSuche, AMissingFileOrNoFileEndsWithoutAnOutcome)
{
    TAssiRec_ a;
    // The file was never created. Its extension alone would give ADIF, so the emptied kind shows
    // that existence is checked too, and the outcome stays 0 instead of the 3 of an existing file
    // without a kind.
    a.ImportDatei = dir.file(QStringLiteral("fehlt.adi"));
    a.ImportFilterName = QStringLiteral("ADIF");
    SucheLogbuch(a, false);
    EXPECT_TRUE(a.ImportFilterName.isEmpty());
    EXPECT_EQ(a.ImpFilterErstellen, 0);

    // With neither a file nor a folder there is nothing to search, and the record comes back as it
    // was: the "X" stays, where the missing file above had its kind cleared.
    TAssiRec_ leer;
    leer.ImportFilterName = QStringLiteral("X");
    SucheLogbuch(leer, false);
    EXPECT_EQ(leer.ImportFilterName, QStringLiteral("X"));
    EXPECT_EQ(leer.ImpFilterErstellen, 0);
}

TEST_F(LogbuchSuche, AcceptedExtensions)
{
    // The extension is passed without its dot and matched whatever its case. Being accepted does
    // not mean having a kind: csv, dbf and QDT pass here yet end with outcome 3 in the search by
    // name.
    for (const char *e : {"DAT", "dbf", "LGF", "csv", "DA1", "adi", "QDT"})
        EXPECT_TRUE(qdimport::IstLogEndung(QString::fromLatin1(e))) << e;
    // The reverse holds as well: CBR, EDI and STF are refused here although a single file with
    // such a name gets its kind. DB is refused too, which keeps the family's SQLite file out of a
    // folder search.
    for (const char *e : {"CBR", "EDI", "STF", "TXT", "DB", ""})
        EXPECT_FALSE(qdimport::IstLogEndung(QString::fromLatin1(e))) << e;
}

TEST_F(LogbuchSuche, AFolderListsEveryLogAndKeepsTheLastOne)
{
    QDir().mkpath(dir.file(QStringLiteral("logs")));
    const QString a1 = schreibe(QStringLiteral("logs/a.adi"), "x");
    const QString b1 = schreibe(QStringLiteral("logs/b.ADI"), "x");
    // Neither this file nor log.csv may be listed: .txt is no accepted extension and "x" is no log
    // content, while .csv is accepted but gives no kind.
    schreibe(QStringLiteral("logs/c.txt"), "x");
    schreibe(QStringLiteral("logs/log.csv"), "x");
    QStringList liste;
    TAssiRec_ a;
    a.ImpSuchePfad = dir.file(QStringLiteral("logs"));
    a.ImportFilterListe = &liste;
    SucheLogbuch(a, false);
    // Entries have the form kind, colon, full path. Both spellings of the extension are listed,
    // and b.ADI, as the last, is the one kept in the record.
    EXPECT_EQ(liste, QStringList({"ADIF:" + a1, "ADIF:" + b1}));
    EXPECT_EQ(a.ImportDatei, b1);
    EXPECT_EQ(a.ImportFilterName, QStringLiteral("ADIF"));
    EXPECT_EQ(a.ImpFilterErstellen, 1);

    // a folder without logs clears what was named
    QDir().mkpath(dir.file(QStringLiteral("ohne")));
    schreibe(QStringLiteral("ohne/notiz.txt"), "x");
    // The record starts with an old file and kind, so the empty fields afterwards prove that the
    // search cleared them. An unsuccessful folder search ends with 3, unlike the 0 for a missing
    // single file.
    TAssiRec_ b;
    b.ImpSuchePfad = dir.file(QStringLiteral("ohne"));
    b.ImportDatei = QStringLiteral("alt.adi");
    b.ImportFilterName = QStringLiteral("ADIF");
    SucheLogbuch(b, false);
    EXPECT_TRUE(b.ImportDatei.isEmpty());
    EXPECT_TRUE(b.ImportFilterName.isEmpty());
    EXPECT_EQ(b.ImpFilterErstellen, 3);
}

// In a folder only the family's ISAM logbook is a log: its SQLite file has no accepted extension.
TEST_F(LogbuchSuche, AFolderFindsTheFamilysIsamLogbookButNotItsSqliteOne)
{
    QDir().mkpath(dir.file(QStringLiteral("db")));
    // Named directly, a family name with .db would be OVADEX6 with outcome 1; met in a folder it
    // is passed over.
    schreibe(QStringLiteral("db/vemplb01.db"), "x");
    QStringList ohne;
    TAssiRec_ a;
    a.ImpSuchePfad = dir.file(QStringLiteral("db"));
    a.ImportFilterListe = &ohne;
    SucheLogbuch(a, false);
    EXPECT_TRUE(ohne.isEmpty());
    EXPECT_TRUE(a.ImportDatei.isEmpty());
    EXPECT_EQ(a.ImpFilterErstellen, 3);

    QDir().mkpath(dir.file(QStringLiteral("dat")));
    // Written in lower case on purpose: the ISAM name is recognised in a folder whatever its case.
    const QString isam = schreibe(QStringLiteral("dat/vemplb01.dat"), "x");
    QStringList liste;
    TAssiRec_ b;
    b.ImpSuchePfad = dir.file(QStringLiteral("dat"));
    b.ImportFilterListe = &liste;
    SucheLogbuch(b, false);
    EXPECT_EQ(liste, QStringList({"OVADEX3:" + isam}));
    EXPECT_EQ(b.ImportDatei, isam);
    EXPECT_EQ(b.ImpFilterErstellen, 1);
}

TEST_F(LogbuchSuche, TheImportRunNamesAChosenFileThroughTheSearch)
{
    neuesLabel();
    const QString datei = schreibe(QStringLiteral("Mein.ADI"), "<CALL:4>DL1A<EOR>\n");
    // Takes the place of the file dialog, so the run gets its path without a user.
    importDienste().HoleDatei = [datei] { return datei; };
    bool gelesen = false;
    // a reader that read the file's one QSO
    importDienste().Einlesen_Logbuch_ADIF = [&](TLogEinlesenFkt &run) {
        // The settings are fetched, changed in one field and put back, so whatever the run has
        // already entered in them stays.
        TLLogbuch LL;
        run.dbProjectFest->getLL_(LL);
        LL.LogbuchAnzahl = 1;
        run.dbProjectFest->setLL(LL);
        // Assigns and returns in one step: the flag proves that the ADIF reader was the one
        // called, and the true tells the run that reading succeeded.
        return gelesen = true;
    };
    EXPECT_TRUE(oImportFkt->EinlesenLogbuch(kEinlesenDatei, false, label.get(), {}, false));
    EXPECT_TRUE(gelesen);
    const TLLogbuch LL = gespeichert();
    // The test sets neither type nor program. Both come from the search, which took ADIF from the
    // upper-case extension of "Mein.ADI" and so also picked the reader.
    EXPECT_EQ(LL.DateiTyp, 7);
    EXPECT_EQ(LL.Logbuchprogramm.str(), QStringLiteral("ADIF"));
}

TEST_F(LogbuchSuche, OeffneLogbuchAnswersTheModeOfItsButtons)
{
    neuesLabel();
    TdbProject *gesehen = nullptr;
    // Stands in for the data selection and notes which label it was given.
    importDienste().Datenauswahl = [&](TdbProject *l) { gesehen = l; };
    {
        // Each answer lives in a block of its own, so it is gone before the next dialog is opened
        // with a different one.
        ModalAnswer m(press(QStringLiteral("btnUpdate")));
        EXPECT_EQ(qdimport::ZeigeOeffneLogbuch(label.get(), true), 14);
    }
    {
        ModalAnswer m(press(QStringLiteral("btnAuswahl")));
        EXPECT_EQ(qdimport::ZeigeOeffneLogbuch(label.get(), true), 2);
        // The result 2 alone would prove little, because cancelling below gives 2 as well; the
        // label seen by the hook shows that the selection really ran.
        EXPECT_EQ(gesehen, label.get());
    }
    {
        // without a current file only cancel and help remain
        bool update = true, auswahl = true;
        ModalAnswer m(press(QStringLiteral("btnAbbrechen"), [&](TqvForm &f) {
            update = f.findChild<QToolButton *>(QStringLiteral("btnUpdate"))->isEnabled();
            auswahl = f.findChild<QToolButton *>(QStringLiteral("btnAuswahl"))->isEnabled();
        }));
        EXPECT_EQ(qdimport::ZeigeOeffneLogbuch(label.get(), false), 2);
        EXPECT_FALSE(update);
        EXPECT_FALSE(auswahl);
    }
}

TEST_F(LogbuchSuche, ModeZeroWithAMissingFileOffersNoReRead)
{
    // The label names an ADIF file that is not on disk.
    neuesLabel([&](TLLogbuch &LL) {
        LL.DateiTyp = 7;
        LL.ImportDatei.setStr(dir.file(QStringLiteral("weg.adi")));
    });
    bool update = true;
    // Collects the name of each form shown, so a second dialog or a different one would make the
    // list differ.
    QStringList formen;
    ModalAnswer m(press(QStringLiteral("btnAbbrechen"), [&](TqvForm &f) {
        formen << f.objectName();
        update = f.findChild<QToolButton *>(QStringLiteral("btnUpdate"))->isEnabled();
    }));
    EXPECT_FALSE(oImportFkt->EinlesenLogbuch(kEinlesenFragen, false, label.get(), {}, false));
    EXPECT_EQ(formen, QStringList({"OeffneLogbuch"}));
    EXPECT_FALSE(update);
    // Cancelling leaves the label's old path in place, even though the file is missing.
    EXPECT_EQ(gespeichert().ImportDatei.str(), dir.file(QStringLiteral("weg.adi")));
}

TEST_F(LogbuchSuche, AnOwnDataFileTakenOverBecomesTheSource)
{
    // The input tables are opened here and closed by stopDatEingabe at the end; saving, finding
    // and choosing the own data file all lie between the two.
    qdlists::startDatEingabe();
    neuesLabel();
    // A file with a single field captioned "Call". That caption is all the takeover has to find
    // the call field by.
    QList<qdlists::TEingabeElement> el{
        qdlists::TEingabeElement{'F', 80, 0, 100, 21, QStringLiteral("Call"), 0}};
    int32_t nr = 0;
    QString fehler;
    ASSERT_TRUE(qdlists::SpeichereEingabe(true, nr, QStringLiteral("Bindung"), el, fehler));
    const auto datei = qdlists::eigDatei(nr);
    ASSERT_TRUE(datei);
    // Keeps the file's own settings for comparison with what the label has taken over.
    TLLogbuch E;
    datei->getLL_(E);
    {
        ModalAnswer m([](TqvForm &f) {
            auto *form = dynamic_cast<TEigDatenLogsForm *>(&f);
            ASSERT_TRUE(form);
            // A row has to be current before the button is clicked; row 0 is the file saved above.
            form->DatList->setCurrentRow(0);
            form->btnAuswahlVx4->click();
        });
        EXPECT_TRUE(
            oImportFkt->EinlesenLogbuch(kEinlesenEigeneDaten, false, label.get(), {}, false));
    }
    const TLLogbuch LL = gespeichert();
    EXPECT_EQ(LL.DateiTyp, 6);
    EXPECT_EQ(LL.ImportDatei.str(), E.ImportDatei.str());
    EXPECT_EQ(LL.Logbuchprogramm.str(), QStringLiteral("Bindung"));
    // the file names no call field itself: its field captioned "Call" is taken
    EXPECT_EQ(int32_t(E.RufZNr), 0);
    // The file's own entry is 0 while the label gets 1, the number of its only field, so the value
    // was worked out during the takeover and not copied.
    EXPECT_EQ(int32_t(LL.RufZNr), 1);
    {
        // nothing taken over: no source
        ModalAnswer m(press(QStringLiteral("btnAbbruchVx4")));
        EXPECT_FALSE(
            oImportFkt->EinlesenLogbuch(kEinlesenEigeneDaten, false, label.get(), {}, false));
    }
    qdlists::stopDatEingabe();
}

// Re-reading the label's log says the true cause once: a bound log that became a pipe, or a
// log path on /proc, /sys or /dev, is no readable file (not called missing or empty), a family
// logbook is read where it lies.
TEST_F(LogbuchSuche, ReReadNamesTheTrueCause)
{
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    // The name ends in .adi, so by name it looks like a readable log and just the kind of
    // directory entry gives it away. Opening a pipe without a writer for reading would block.
    const QString pipe = d.filePath(QStringLiteral("log.adi"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString keineDatei = QStringLiteral("ist keine Datei, die eingelesen werden kann.");
    // Each row is one stored binding and the part of the message that has to appear for it.
    const struct
    {
        const char *name;
        uint8_t typ;
        const char *programm;
        QString datei;
        QString satz;
    } faelle[] = {
        {"Pipe", 7, "ADIF", pipe, keineDatei},
        {"Familie", 9, "OVADEX6", d.path() + QLatin1Char('/'),
         QStringLiteral("muss nicht neu eingelesen werden.")},
        // the kernel's views report regular files of size 0
        {"proc", 7, "ADIF", QStringLiteral("/proc/self/status"), keineDatei},
        {"proc kmsg", 14, "CABRILLO", QStringLiteral("/proc/kmsg"), keineDatei},
        {"sys", 7, "ADIF", QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"),
         keineDatei},
        {"dev", 7, "ADIF", QStringLiteral("/dev/null"), keineDatei},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        // The scratch folder's path starts with a slash too, so it is excluded explicitly: the
        // rows for the pipe and the family folder run everywhere, and the system paths are skipped
        // where they do not exist.
        if (f.datei.startsWith(QLatin1Char('/')) && !f.datei.startsWith(d.path()) &&
            !QFileInfo::exists(f.datei))
            continue; // not offered by this system
        const auto setze = [&](TLLogbuch &LL) {
            LL.DateiTyp = f.typ;
            LL.Logbuchprogramm.setStr(QString::fromLatin1(f.programm));
            LL.ImportDatei.setStr(f.datei);
        };
        // The first row creates the label. Later rows rewrite the same one, and Change is what
        // stores the new settings for gespeichert() to read back.
        if (!label) {
            neuesLabel(setze);
        } else {
            TLLogbuch LL;
            label->getLL_(LL);
            setze(LL);
            label->setLL(LL);
            ASSERT_TRUE(label->Change(eDBChangeStd));
        }
        // Emptied for each row, so the count of one below covers this run alone.
        meldungen.clear();
        EXPECT_FALSE(oImportFkt->EinlesenLogbuch(kEinlesenNeu, false, label.get(), {}, false));
        // Has to stop the test on a mismatch, because the next lines read the first message.
        ASSERT_EQ(meldungen.size(), 1) << meldungen.join('|').toStdString();
        EXPECT_TRUE(meldungen[0].contains(f.satz)) << meldungen[0].toStdString();
        EXPECT_FALSE(meldungen[0].contains(QStringLiteral("nicht gefunden")));
        // A refused re-read must not touch the binding.
        EXPECT_EQ(gespeichert().ImportDatei.str(), f.datei);
    }
}

// What is no file never holds the log search or the import: a pipe among the logs of a folder,
// the folders /proc and /dev, a pipe chosen as the log; as root and as a plain user.
TEST_F(LogbuchSuche, APipeAKernelOrADeviceEntryNeverHoldsTheSearchOrTheImport)
{
    neuesLabel();
    // An explicit place under /tmp, since the checks may also run as another user who has to reach
    // the folder.
    QTemporaryDir d(QStringLiteral("/tmp/qd-logsuche-XXXXXX"));
    ASSERT_TRUE(d.isValid());
    // QTemporaryDir makes its folder for the owner alone. Without the wider rights a plain user
    // could not list it, and the search would find nothing instead of meeting the pipes.
    ASSERT_EQ(::chmod(QFile::encodeName(d.path()).constData(), 0755), 0);
    const QString echt = d.filePath(QStringLiteral("echt.adi"));
    {
        // The block closes the file, so its content is on disk before a search reads it.
        QFile f(echt);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<EOH>\n<CALL:4>DL1A <EOR>\n");
    }
    ASSERT_EQ(::chmod(QFile::encodeName(echt).constData(), 0644), 0);
    const QString pipe = d.filePath(QStringLiteral("pipe.adi"));
    // One pipe for each way into the search: pipe.adi is a log by its name, aaa.log could be
    // judged by its content alone.
    for (const QString &p : {pipe, d.filePath(QStringLiteral("aaa.log"))}) {
        ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0666), 0);
        // mkfifo's mode is reduced by the umask, for example 0666 to 0644 under 022, so the rights
        // are set once more. A pipe refused for lack of rights would not test whether opening it
        // blocks.
        ASSERT_EQ(::chmod(QFile::encodeName(p).constData(), 0666), 0);
    }
    const auto ordner = [](const QString &pfad, const QStringList &soll) {
        // Path and expected list are captured by value, because the check runs later, long after
        // the arguments are gone.
        return [pfad, soll] {
            QStringList liste;
            TAssiRec_ a;
            a.ImpSuchePfad = pfad;
            a.ImportFilterListe = &liste;
            SucheLogbuch(a, false);
            if (liste != soll)
                std::fprintf(stderr, "%s: %s\n", qPrintable(pfad), qPrintable(liste.join('|')));
            return liste == soll;
        };
    };
    // through the import: the folder chosen, or the file chosen
    const auto einlesen = [this](int32_t mode, const QString &gewaehlt, const QString &satz) {
        // The chooser and the hooks are set when the check runs, not when the table is built;
        // otherwise the last row's choice would hold for all import rows.
        return [this, mode, gewaehlt, satz] {
            FileShellOperations::setFolderChooser([gewaehlt](FolderChoice &c) {
                c.directory = gewaehlt;
                return true;
            });
            importDienste().LogSucheWahl = WaehleLogbuchImOrdner;
            importDienste().HoleDatei = [gewaehlt] { return gewaehlt; };
            meldungen.clear();
            const bool r = oImportFkt->EinlesenLogbuch(mode, false, label.get(), {}, false);
            if (r || meldungen.size() != 1 || !meldungen[0].contains(satz))
                std::fprintf(stderr, "%s: %d %s\n", qPrintable(gewaehlt), int(r),
                             qPrintable(meldungen.join('|')));
            // Passing takes all three: the run refused, exactly one message, and the right one.
            // The condition above is the exact opposite and prints what came instead.
            return !r && meldungen.size() == 1 && meldungen[0].contains(satz);
        };
    };
    const struct
    {
        const char *name;
        std::function<bool()> pruefe;
    } faelle[] = {
        {"Ordner mit Pipes", ordner(d.path(), {"ADIF:" + echt})},
        {"/proc", ordner(QStringLiteral("/proc/"), {})},
        {"/dev", ordner(QStringLiteral("/dev/"), {})},
        {"Pipe als Datei",
         [pipe] {
             // A pipe named directly must end without a kind, although its .adi name would give
             // ADIF.
             TAssiRec_ a;
             a.ImportDatei = pipe;
             SucheLogbuch(a, false);
             return a.ImportFilterName.isEmpty();
         }},
        {"Pipe eingelesen",
         einlesen(kEinlesenDatei, pipe, QStringLiteral("ist keine Datei, die eingelesen"))},
        {"/proc eingelesen",
         einlesen(kEinlesenOrdner, QStringLiteral("/proc"), QStringLiteral("keine Logbuchdatei"))},
        {"/dev eingelesen",
         einlesen(kEinlesenOrdner, QStringLiteral("/dev"), QStringLiteral("keine Logbuchdatei"))},
    };
    // An empty entry keeps the current user. The plain user is added for root alone, since
    // changing to another user id needs root's rights.
    std::vector<std::optional<uid_t>> wer = {std::nullopt};
    if (::geteuid() == 0)
        wer.push_back(qdtest::kNiemand);
    for (const auto &als : wer)
        for (const auto &f : faelle) {
            SCOPED_TRACE(std::string(f.name) + (als ? " als Benutzer" : " als root"));
            // The check goes through imKind with its own limit, so a search held by a pipe fails
            // this comparison instead of holding the whole test run.
            EXPECT_EQ(qdtest::text(qdtest::imKind(f.pruefe, als, 30000)), std::string("ja"));
        }
    // Removes the chooser so that the next test does not inherit it.
    FileShellOperations::setFolderChooser({});
}

} // namespace logbuchsuche_test
