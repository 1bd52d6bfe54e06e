// The import run: modes, source kinds, the new log settings in the label row, the print list,
// re-reading, the dBase field mapping, failures and the guard against a second run.
#include "import/LogEinlesenFkt.h"
#include "import/importfixture.h"
#include "base/Dateidialoge.h"
#include "base/FileSS.h"
#include "import/ImportFkt.h"
#include "projects/EigeneDatenNr.h"
#include "projects/dbProjectTabelle.h"
#include "data/dbBase_SqLite.h"
#include "data/dbMeldung.h"
#include "data/sqlitedb.h"
#include "qso/dbQSO.h"

#include <stdexcept>

namespace importlauf_test {

using namespace qdtest;

QByteArray bytesVon(const TLLogbuch &LL)
{
    // The whole row as bytes, so that "unchanged" in the tests below means every field of it and
    // not just those a test thinks of.
    return QByteArray(reinterpret_cast<const char *>(&LL), sizeof LL);
}

// Runs an import with the services replaced by small functions of the test: waehle supplies the
// file and its kind, lauf starts the run on the fixture's label, and zaehler counts how often the
// end was reported. A test must create the label first, and replace any other service its path
// reaches before calling lauf.
class ImportLauf : public ImportTest
{
protected:
    // A callback that counts the end calls.
    PFortschrittEinlesenLB zaehler()
    {
        // Start and progress calls are ignored. A count of one after a run therefore means that
        // its end was reported exactly once, whether it succeeded or failed.
        return [this](enumEinlesenLBFortschritt m, int32_t, int32_t, const QString &, bool &) {
            if (m == eEinlesenLBFEnd)
                ++endAufrufe;
        };
    }
    bool lauf(int32_t mode)
    {
        return oImportFkt->EinlesenLogbuch(mode, false, label.get(), zaehler(), false);
    }
    // Mode 11 chooses this file, and the log search names it.
    void waehle(const QString &datei, const QString &art)
    {
        // Both functions capture by value because they run later, inside lauf, when the arguments
        // of waehle may be gone. An empty art stands for a kind that was not recognised; the run
        // then goes on to ask IstDBF and, for text, the wizard.
        importDienste().HoleDatei = [datei] { return datei; };
        importDienste().LogSucheDatei = [art](TAssiRec_ &a, bool) { a.ImportFilterName = art; };
    }
    int endAufrufe = 0;
};

// The open dialog offers the kinds the import reads before anything else.
TEST(ImportDateiwahl, FilterOffersEveryLogKindBeforeAllFiles)
{
    const QStringList f =
        FileShellOperations::mitAllenDateien(FileShellOperations::filterToQt(LogbuchFilter()))
            .split(QStringLiteral(";;"));
    // Eight entries in Qt's ";;" notation: the first combines the patterns of the log kinds, the
    // single kinds follow, and all files come last.
    ASSERT_EQ(f.size(), 8);
    for (const char *muster :
         {"*.adi", "*.adif", "*.csv", "*.txt", "*.dbf", "*.log", "*.cbr", "*.stf", "*.edi"})
        EXPECT_TRUE(f[0].contains(QLatin1String(muster))) << muster;
    EXPECT_TRUE(f.contains(QStringLiteral("STF-Dateien (*.stf)")));
    EXPECT_TRUE(f[1].startsWith(QLatin1String("ADIF")));
    EXPECT_EQ(f.last(), QStringLiteral("Alle Dateien (*)"));
}

TEST_F(ImportLauf, AnAdifFileIsReadWithoutTheWizardAndTheFileStaysAsItWas)
{
    neuesLabel([](TLLogbuch &LL) { LL.QSOAnzahl = 7; });
    // Three ways for a line to end: a line feed, a lone carriage return, and the end of the file
    // with no line end at all. Each must give one line to the reader.
    const QByteArray inhalt = "<CALL:4>DL1A<EOR>\n<CALL:4>DL2B<EOR>\rletzte";
    const QString datei = schreibe(QStringLiteral("log.adi"), inhalt);
    // With the file read-only, the run also has to manage without write access to it.
    QFile(datei).setPermissions(QFileDevice::ReadOwner);
    waehle(datei, QStringLiteral("ADIF"));
    importDienste().TextAssistent = [](TdbProject *, TdbImporteinstellung &, const QByteArray &) {
        ADD_FAILURE() << "wizard opened";
        return false;
    };
    QStringList zeilen;
    importDienste().Einlesen_Logbuch_ADIF = [&](TLogEinlesenFkt &run) {
        // A text source arrives in itext and leaves ifile empty; a dBase source is the other way
        // to read and sets ifile, as the mapping test below checks.
        EXPECT_FALSE(run.ifile);
        while (run.itext && !run.itext->Ende())
            zeilen << run.itext->GetLn(-1, false);
        run.dbProjectFest->setLogbuchAnzahl(2);
        return true;
    };

    EXPECT_TRUE(lauf(kEinlesenDatei));
    EXPECT_EQ(zeilen, QStringList({"<CALL:4>DL1A<EOR>", "<CALL:4>DL2B<EOR>", "letzte"}));
    EXPECT_EQ(endAufrufe, 1);
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), inhalt);

    const TLLogbuch LL = gespeichert();
    EXPECT_EQ(LL.DateiTyp, 7);
    EXPECT_EQ(LL.ImportDatei.str(), datei);
    EXPECT_EQ(LL.Logbuchprogramm.str(), QStringLiteral("ADIF"));
    EXPECT_EQ(int32_t(LL.LBIndexe), 1);
    EXPECT_EQ(int32_t(LL.QSOAnzahl), 0); // the print list was emptied
}

TEST_F(ImportLauf, AnUnknownTextFileWithTheWizardCancelledLeavesTheLabelUntouched)
{
    // The label is already bound to another file, so settings taken over from the newly chosen one
    // before the wizard is confirmed would show in the byte comparison.
    neuesLabel([](TLLogbuch &LL) {
        LL.DateiTyp = 2;
        LL.ImportDatei.setStr(QStringLiteral("/alt.txt"));
        LL.QSOAnzahl = 4;
    });
    const QByteArray vorher = bytesVon(gespeichert());
    waehle(schreibe(QStringLiteral("log.txt"), "a;b\n1;2\n"), QString());
    bool gefragt = false;
    importDienste().IstDBF = [](const QString &) { return false; };
    importDienste().TextAssistent = [&](TdbProject *, TdbImporteinstellung &d, const QByteArray &) {
        gefragt = true;
        // The wizard starts from a definition that has no row in the table yet, hence number 0.
        EXPECT_EQ(d.getAutore(), 0);
        return false;
    };
    EXPECT_FALSE(lauf(kEinlesenDatei));
    EXPECT_TRUE(gefragt);
    EXPECT_EQ(endAufrufe, 1);
    EXPECT_EQ(bytesVon(gespeichert()), vorher);
}

TEST_F(ImportLauf, TheWizardsDefinitionBecomesTheLogSettings)
{
    neuesLabel();
    waehle(schreibe(QStringLiteral("log.csv"), "Rufzeichen;Name;X\n"), QString());
    importDienste().IstDBF = [](const QString &) { return false; };
    importDienste().TextAssistent = [](TdbProject *, TdbImporteinstellung &def,
                                       const QByteArray &) {
        // The record is taken out whole, filled in and set back, since the wizard's answer travels
        // only through the definition it was handed.
        TImporteinstellung d = def.getRecImporteinstellung();
        d.assiDateiTyp = 2;
        d.assiTrennz = ';';
        d.assiErsteZeile = 2;
        d.assiDBBlock[0].s.setBytes("Rufzeichen");
        d.assiDBBlock[1].s.setBytes("Name");
        d.assiDBBlock[2].s.setBytes("X");
        d.assiSATNr = 3;
        d.assiL9Nr = 2;
        def.setRecImporteinstellung(d);
        return true;
    };
    int gelesen = 0;
    importDienste().Einlesen_Logbuch_Text = [&](TLogEinlesenFkt &run) {
        run.dbProjectFest->setLogbuchAnzahl(1);
        // Counts the call and answers true in one expression.
        return ++gelesen > 0;
    };
    EXPECT_TRUE(lauf(kEinlesenDatei));
    EXPECT_EQ(gelesen, 1);
    const TLLogbuch LL = gespeichert();
    EXPECT_EQ(LL.DateiTyp, 2);
    EXPECT_EQ(LL.Trennz, ';');
    EXPECT_EQ(int32_t(LL.ErsteZeile), 2);
    EXPECT_EQ(LL.DBBlock[0].s.bytes(), QByteArray("CALL")); // recognised with renaming
    // The wizard did not set this number, nor that of the name: both were found from the column
    // titles. "Rufzeichen" stands in block 0 and gives 1, "Name" in block 1 gives 2, so column
    // numbers count from one.
    EXPECT_EQ(int32_t(LL.RufZNr), 1);
    EXPECT_EQ(LL.NameNr, 2);
    // The two numbers given by the wizard itself are taken over as they are, even though L9Nr 2
    // points to the column already recognised as the name.
    EXPECT_EQ(LL.SATNr, 3);
    EXPECT_EQ(LL.L9Nr, 2);
    EXPECT_TRUE(LL.Logbuchprogramm.bytes().isEmpty());
}

TEST_F(ImportLauf, AHeadOfThePredefinedFormatsOverridesTheColumnNumbers)
{
    {
        // Opening the table enters the predefined heads, so the ADIF head is there to be changed.
        // The block closes the table again before the run looks the head up.
        TdbImport k(eImport, eTreiberSQLite);
        ASSERT_TRUE(k.FindeName(QStringLiteral("ADIF")));
        TImport r = k.GetRecHaupt();
        r.RufZNr = 3;
        r.QTHNr = 5;
        k.SetRec(r);
        ASSERT_TRUE(k.Change());
    }
    neuesLabel();
    // The content hardly matters: the reader is replaced below, and the column numbers come from
    // the head, not from the file.
    waehle(schreibe(QStringLiteral("log.adi"), "<EOH>\n"), QStringLiteral("ADIF"));
    importDienste().Einlesen_Logbuch_ADIF = [](TLogEinlesenFkt &run) {
        run.dbProjectFest->setLogbuchAnzahl(1);
        return true;
    };
    EXPECT_TRUE(lauf(kEinlesenDatei));
    const TLLogbuch LL = gespeichert();
    EXPECT_EQ(int32_t(LL.RufZNr), 3);
    EXPECT_EQ(LL.QTHNr, 5);
    // A column left at zero in the head stays zero in the label.
    EXPECT_EQ(int32_t(LL.ModeNr), 0);
}

TEST_F(ImportLauf, ReReadingKeepsSettingsAndPrintListAndBlocksASecondRun)
{
    const QString datei = schreibe(QStringLiteral("log.txt"), "DL1A;1\n");
    // The settings look like those of an earlier run. LogbuchAnzahl is 1 because the reader below
    // also reports 1; otherwise the comparison of the whole row would fail on the count alone.
    neuesLabel([&](TLLogbuch &LL) {
        LL.DateiTyp = 2;
        LL.ImportDatei.setStr(datei);
        LL.DBBlock[0].s.setBytes("Eigen");
        LL.RufZNr = 1;
        LL.QSOAnzahl = 9;
        LL.LogbuchAnzahl = 1;
    });
    const QByteArray vorher = bytesVon(gespeichert());
    // Starts as true, so the check after the run also fails if the reader was not called at all.
    bool zweiter = true;
    importDienste().Einlesen_Logbuch_Text = [&](TLogEinlesenFkt &run) {
        EXPECT_TRUE(oImportFkt->laeuft());
        // A second run is tried from inside the first, where the guard is set. It gets an empty
        // progress function, so it adds nothing to endAufrufe.
        zweiter = oImportFkt->EinlesenLogbuch(kEinlesenNeu, false, run.dbProjectFest, {}, false);
        run.dbProjectFest->setLogbuchAnzahl(1);
        return true;
    };
    EXPECT_TRUE(lauf(kEinlesenNeu));
    EXPECT_FALSE(zweiter);
    EXPECT_FALSE(oImportFkt->laeuft());
    EXPECT_EQ(bytesVon(gespeichert()), vorher);

    // the file gone: nothing to read, the end is still reported
    QFile::remove(datei);
    // The second reported end comes from this run; the first belongs to the successful re-read
    // above.
    EXPECT_FALSE(lauf(kEinlesenNeu));
    EXPECT_EQ(endAufrufe, 2);
}

TEST_F(ImportLauf, ReReadingAFamilyLogbookOrAnUnknownModeAnswersFalse)
{
    neuesLabel([](TLLogbuch &LL) { LL.DateiTyp = 9; });
    importDienste().OeffneLogbuchDialog = [](TdbProject *, bool waehlbar) {
        EXPECT_FALSE(waehlbar); // no import file: only cancel and help
        return kEinlesenAbbruch;
    };
    // The folder search of mode 12 asks for its folder; the user cancels.
    int ordnerFragen = 0;
    // Counts the question and cancels it. Only one of the four modes below may ask for a folder.
    FileShellOperations::setFolderChooser([&](FolderChoice &) {
        ++ordnerFragen;
        return false;
    });
    for (int32_t mode : {kEinlesenNeu, kEinlesenFragen, 3, kEinlesenOrdner})
        EXPECT_FALSE(lauf(mode)) << mode;
    // The chooser holds a reference to the local counter and is not among the services the fixture
    // restores, so it has to be removed before the test returns.
    FileShellOperations::setFolderChooser({});
    EXPECT_EQ(ordnerFragen, 1);
    EXPECT_EQ(endAufrufe, 1); // only the re-read reached the source
}

TEST_F(ImportLauf, AReaderFaultLeavesTheLabelRowAsItWasAndSaysSo)
{
    neuesLabel([](TLLogbuch &LL) { LL.LogbuchAnzahl = 5; });
    const QByteArray vorher = bytesVon(gespeichert());
    waehle(schreibe(QStringLiteral("log.adi"), "<EOH>\n"), QStringLiteral("ADIF"));
    importDienste().Einlesen_Logbuch_ADIF = [](TLogEinlesenFkt &run) -> bool {
        // The bracket is open when the exception leaves the reader, so its destructor runs during
        // unwinding and must undo the batch without a call to Ende.
        TEinlesenKlammer k(run.dbProjectFest);
        run.dbProjectFest->setLogbuchAnzahl(42);
        throw std::runtime_error("kaputt");
    };
    // Hides the fixture's list of the same name and collects the titles only.
    QStringList meldungen;
    importDienste().Meldung = [&](const QString &u, const QString &) { meldungen << u; };
    EXPECT_FALSE(lauf(kEinlesenDatei));
    EXPECT_EQ(endAufrufe, 1);
    EXPECT_FALSE(oImportFkt->laeuft());
    EXPECT_EQ(bytesVon(gespeichert()), vorher);
    // The label object in memory must be back at 5 too. If it kept the 42 set by the reader, the
    // next Change would write that into the row.
    EXPECT_EQ(int32_t(label->LogbuchAnzahl()), 5);
    EXPECT_EQ(meldungen, QStringList({"Logbuch nicht eingelesen"}));
    // no batch is left open: a later write of the row goes straight through
    label->setLogbuchAnzahl(43);
    ASSERT_TRUE(label->Change(eDBChangeStd, QStringLiteral("Test")));
    EXPECT_EQ(int32_t(gespeichert().LogbuchAnzahl), 43);
}

// A fault while the source is opened is told in one message, with the cause the table layer
// gave in plain words; the label stays as it was.
TEST_F(ImportLauf, AFaultWhileOpeningTheSourceIsToldInOneMessage)
{
    neuesLabel([](TLLogbuch &LL) { LL.LogbuchAnzahl = 5; });
    const QByteArray vorher = bytesVon(gespeichert());
    // The smallest dBase header that this path needs: byte 0 holds the version 3, byte 10 the low
    // byte of the record length.
    QByteArray dbf(40, '\0');
    dbf[0] = 3;
    dbf[10] = 25;
    waehle(schreibe(QStringLiteral("log.dbf"), dbf), QString());
    importDienste().IstDBF = [](const QString &) { return true; };
    struct Fall
    {
        const char *tabelle; // what the table layer says first, empty: nothing
        const char *text;
    } faelle[] = {
        {"VEMPLB_7 Die Datenbank ist gesperrt (database is locked)",
         "Das Logbuch konnte nicht eingelesen werden: Die Datenbank ist gesperrt."},
        {"", "Das Logbuch konnte nicht eingelesen werden (abgebrochen"},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.text);
        meldungen.clear();
        importDienste().LeseDBFKopf = [&f](TLogEinlesenFkt &) -> bool {
            // The table layer reports its message first and the exception follows, so the run has
            // to remember the cause until it words its own notice.
            if (*f.tabelle)
                qddata::zeigeDbMeldung(qddata::DbMeldungArt::Einfach, QString::fromUtf8(f.tabelle));
            throw std::runtime_error("kaputt");
        };
        QStringList tabellenMeldungen;
        // Stands where the program's own display of table messages would be. The run must catch
        // them itself, so nothing may arrive here.
        const auto alt = qddata::setDbMeldungHook(
            [&](qddata::DbMeldungArt, const QString &t) { tabellenMeldungen << t; });
        EXPECT_FALSE(lauf(kEinlesenDatei));
        // Put back before the assertions: a failing ASSERT leaves the function at once, and the
        // hook would then still refer to the local list.
        qddata::setDbMeldungHook(alt);
        EXPECT_TRUE(tabellenMeldungen.isEmpty()) << tabellenMeldungen.join('|').toStdString();
        ASSERT_EQ(meldungen.size(), 1);
        // The fixture joins title and text with a colon. Of "VEMPLB_7 Die Datenbank ist gesperrt
        // (database is locked)" only the plain sentence remains: the code in front and the
        // bracketed detail are dropped.
        EXPECT_TRUE(meldungen[0].startsWith(QStringLiteral("Logbuch nicht eingelesen: ") +
                                            QString::fromUtf8(f.text)))
            << meldungen[0].toStdString();
        EXPECT_TRUE(meldungen[0].contains(QStringLiteral("unverändert erhalten")));
        EXPECT_FALSE(meldungen[0].contains(QStringLiteral("VEMPLB")));
        EXPECT_EQ(bytesVon(gespeichert()), vorher);
    }
}

TEST_F(ImportLauf, ABracketWhoseIndexesCannotBeBuiltAgainEndsAsFailed)
{
    neuesLabel();
    TEinlesenKlammer k(label.get());
    // Drops the indexes while rows are written; Ende has to build them again, which is the step
    // made to fail below.
    k.OhneIndexe();
    ASSERT_TRUE(k.Speichere("DL1A", 4, 4, eDBAddStd));
    TSqLiteDriver *d = k.log().getDB()->SqLiteTreiber;
    ASSERT_NE(d, nullptr);
    // a table holding the name of one of the dropped indexes makes its build fail
    d->getConnection()->exec(
        QStringLiteral("CREATE TABLE \"%1_index1\" (x)").arg(d->getTabelleName()));
    // In SQLite tables and indexes share one set of names, so the index cannot be created beside
    // the table just made, and Ende must report that.
    EXPECT_FALSE(k.Ende());
    // the rows read are kept
    EXPECT_EQ(k.log().Zaehle(QString(), QStringLiteral("*")), 1);
}

TEST_F(ImportLauf, TheDbaseMappingOfTheUserLandsInTheLabel)
{
    neuesLabel();
    QByteArray dbf(40, '\0');
    dbf[0] = 3;
    dbf[10] = 25; // record length
    waehle(schreibe(QStringLiteral("log.dbf"), dbf), QString());
    importDienste().IstDBF = [](const QString &) { return true; };
    importDienste().LeseDBFKopf = [](TLogEinlesenFkt &run) {
        // The field names from the header go into the run's own blocks; the run hands them on in
        // the definition, where the mapping below finds FELD2 in block 1.
        run.einlDBBlock[0].s.setBytes("FELD1");
        run.einlDBBlock[1].s.setBytes("FELD2");
        return true;
    };
    // A value that no run passes, so the check for 2 cannot succeed by accident.
    uint8_t art = 99;
    importDienste().FeldZuordnung = [&](uint8_t import, const TdbProject *,
                                        TdbImporteinstellung &def) {
        art = import;
        TImporteinstellung d = def.getRecImporteinstellung();
        EXPECT_EQ(d.assiDBBlock[1].s.bytes(), QByteArray("FELD2"));
        // Column numbers count from one: 2 makes FELD2 the callsign and 1 makes FELD1 the date.
        d.assiRufZNr = 2;
        d.assiDatumNr = 1;
        def.setRecImporteinstellung(d);
        return true;
    };
    bool gelesen = false;
    importDienste().Einlesen_Logbuch_DBF = [&](TLogEinlesenFkt &run) {
        gelesen = run.ifile != nullptr;
        run.dbProjectFest->setLogbuchAnzahl(1);
        return true;
    };
    EXPECT_TRUE(lauf(kEinlesenDatei));
    EXPECT_EQ(art, 2);
    EXPECT_TRUE(gelesen);
    TLLogbuch LL = gespeichert();
    EXPECT_EQ(LL.DateiTyp, 1);
    // The record length comes from the header bytes of the file: byte 10 is 25 and byte 11 is
    // zero, so 25 + 0 * 256.
    EXPECT_EQ(LL.Satzlaenge, 25);
    EXPECT_EQ(int32_t(LL.RufZNr), 2);
    EXPECT_EQ(int32_t(LL.DatumNr), 1);

    // a mapping that fails or is cancelled: the label keeps its settings, nothing is read
    const QByteArray vorher = bytesVon(gespeichert());
    // The other services stay in place, so the run gets as far as the mapping both times. An
    // exception there must end like a cancel: lauf answers false and lets nothing escape.
    for (bool wirft : {true, false}) {
        gelesen = false;
        importDienste().FeldZuordnung = [wirft](uint8_t, const TdbProject *,
                                                TdbImporteinstellung &) -> bool {
            if (wirft)
                throw std::runtime_error("Dialog");
            return false;
        };
        EXPECT_FALSE(lauf(kEinlesenDatei)) << wirft;
        EXPECT_FALSE(gelesen);
        EXPECT_EQ(bytesVon(gespeichert()), vorher);
        LL = gespeichert();
        EXPECT_EQ(LL.DateiTyp, 1);
        EXPECT_EQ(int32_t(LL.RufZNr), 2);
    }
}

TEST_F(ImportLauf, AnOwnDataFileIsBoundWithoutCopying)
{
    neuesLabel();
    // Takes the place of the choice of an own data file: the source is described in the first
    // argument, the column numbers in the second, and both must reach the label.
    importDienste().EigeneDatenWahl = [](TAssiRec_ &a, TLLogbuch &nr) {
        a.ImportDatei = QStringLiteral("Kunden");
        a.ImportFilterName = QStringLiteral("Kunden");
        a.IstKeinLogbuch = true;
        a.EigeneDatenNr = 7;
        nr.RufZNr = 2;
        return true;
    };
    EXPECT_TRUE(lauf(kEinlesenEigeneDaten));
    const TLLogbuch LL = gespeichert();
    EXPECT_EQ(LL.DateiTyp, 6);
    // Bound by the file's row number, not only by its name.
    EXPECT_EQ(qdprojects::eigeneDatenNr(LL), 7);
    EXPECT_EQ(int32_t(LL.RufZNr), 2);
    // Comes from IstKeinLogbuch and marks the label as bound to data that are not a log; any value
    // but zero will do.
    EXPECT_NE(LL.IstNichtLogbuch, 0);
    EXPECT_EQ(LL.Logbuchprogramm.str(), QStringLiteral("Kunden"));
}

} // namespace importlauf_test
