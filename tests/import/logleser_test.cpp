// The log readers through a whole import run: dBase, delimited text, ADIF, Cabrillo, STF and
// EDI fill the label's log table, and the QSO codec reads date and call back from every row.
#include "base/BaseHooks.h"
#include "base/oDates.h"
#include "import/LogEinlesenFkt.h"
#include "import/LogLeser.h"
#include "import/importfixture.h"
#include "platform/codepage.h"
#include "projects/dbProjectTabelle.h"
#include "qso/Baender.h"
#include "qso/LogbuchQd.h"
#include "qso/dbQSO.h"
#include "support/modal_runner.h"
#include "support/scratch.h"

#include <QDirIterator>
#include <iostream>
#include <QRegularExpression>
#include <algorithm>
#include <sqlite3.h>
#include <cstring>

namespace logleser_test {

using namespace qdtest;

// One stored row of the log table and what the codec reads from it.
struct Zeile
{
    // Number the table gives the row. zeilen() sorts by it, and the tests on renumbering expect it
    // to start at 1 for every import, so the first QSO of a file has autore 1.
    int32_t autore = 0;
    QByteArray roh; // the used bytes of the field block
    // What LbGet(1) and LbGet(2) return. A date the codec can read comes back as "02.03.2024",
    // whatever form the file used; one it cannot read comes back as it was written, for example
    // "06/14/2026".
    QString datum, call;
};

// Fixture for whole import runs. The services in importDienste() take the place of the dialogs:
// SetUp() installs defaults, a test replaces the ones it needs, importiere() runs the import on
// the label, and zeilen(), roh() and spalten() look at what was stored. These helpers read afresh
// at every call, so a list fetched before a second import shows the old state.
class LogLeser : public ImportTest
{
protected:
    // The base class is set up first, since the lines after it already use the label and the
    // services. The real IstDBF is installed here; textDefinition() replaces it for text files.
    void SetUp() override
    {
        ImportTest::SetUp();
        neuesLabel();
        importDienste().IstDBF = qdimport::IstDBF;
        // The lambda holds this and not the two column numbers, so datumSpalte and callSpalte are
        // read when the import asks for the field mapping. A test can therefore still change them
        // after SetUp(), as long as it does so before the import.
        importDienste().FeldZuordnung = [this](uint8_t, const TdbProject *,
                                               TdbImporteinstellung &def) {
            // The settings are changed in a local copy and handed back with
            // setRecImporteinstellung(); without that call the two column numbers would be lost
            // with d.
            TImporteinstellung d = def.getRecImporteinstellung();
            d.assiDatumNr = datumSpalte;
            d.assiRufZNr = callSpalte;
            def.setRecImporteinstellung(d);
            return true;
        };
    }

    // Mode 11 on a file of that name; art is the name the log search gives it.
    bool importiere(const QString &name, const QByteArray &inhalt, const QString &art)
    {
        // The path and the log name are captured by value, because the two lambdas stay installed
        // after this method has returned. They remain in force for later runs too, until the next
        // importiere() or a test replaces them.
        const QString datei = schreibe(name, inhalt);
        importDienste().HoleDatei = [datei] { return datei; };
        importDienste().LogSucheDatei = [art](TAssiRec_ &a, bool) { a.ImportFilterName = art; };
        // The result is that of the import itself: false means it was refused or broken off, and
        // the tests then look at whether the label's log stayed as it was.
        return oImportFkt->EinlesenLogbuch(kEinlesenDatei, false, label.get(), fortschritt(),
                                           false);
    }

    // The wizard's answer for a text file.
    void textDefinition(uint8_t typ, char trenn, char qualifier, bool zusammen,
                        const QList<QByteArray> &namen)
    {
        // The text wizard is to be asked, so no file may pass for a dBase table. The replacement
        // stays in place for the following imports; a test that reads a dBase file afterwards has
        // to install qdimport::IstDBF again.
        importDienste().IstDBF = [](const QString &) { return false; };
        // The arguments, the list of names included, are copied into the lambda, since it runs
        // during a later import when they are gone. The column numbers come through this and are
        // the ones valid at that moment.
        importDienste().TextAssistent = [=, this](TdbProject *, TdbImporteinstellung &def,
                                                  const QByteArray &) {
            TImporteinstellung d = def.getRecImporteinstellung();
            d.assiDateiTyp = typ;
            d.assiTrennz = trenn;
            d.assiTextzeichen = qualifier;
            // The switch is a byte in the settings record, with 255 for on and 0 for off.
            d.assiTrennzZusammen = zusammen ? 255 : 0;
            d.assiErsteZeile = 1;
            // Names fill the column table from its first element. File type 3 has fixed columns,
            // so each gets a width of 8: in "20240302DL1ABC  " the first column is the date and
            // the second the call with its two blanks.
            for (int k = 0; k < namen.size(); ++k) {
                d.assiDBBlock[k].s.setBytes(namen[k]);
                d.assiDBBlock[k].anz = typ == 3 ? 8 : 0;
            }
            // A fixed-width date column is typed here and told how its digits are laid out. Column
            // numbers count from 1 and the array from 0, hence the minus 1: datumSpalte 1 is
            // element 0.
            if (typ == 3) {
                d.assiDBBlock[datumSpalte - 1].typ = 'd';
                d.assiDBBlock[datumSpalte - 1].Format.setBytes("yyyymmdd");
            }
            d.assiRufZNr = uint8_t(callSpalte);
            d.assiDatumNr = uint8_t(datumSpalte);
            def.setRecImporteinstellung(d);
            return true;
        };
    }

    // The callback keeps what the import reports in the fixture's lists. They are not emptied
    // between runs, so a test that compares starts has to make a single run with this callback.
    // The reference parameter, left unnamed here, is not written.
    PFortschrittEinlesenLB fortschritt()
    {
        return [this](enumEinlesenLBFortschritt m, int32_t a, int32_t g, const QString &s, bool &) {
            if (m == eEinlesenLBFStart)
                starts << s;
            else if (m == eEinlesenLBFProgress)
                positionen << a;
            (void)g;
        };
    }

    // Every row of the label's log table in the order it was stored.
    QList<Zeile> zeilen()
    {
        // Opens a table object of its own on the label's log at every call, so the rows are those
        // of the last finished import and no cursor is shared with the test.
        QList<Zeile> r;
        TdbQSO q(label.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
        for (bool ok = q.Erste(1, eDBLimitAll); ok; ok = q.Naechste(true, true)) {
            const TLogbuchQd rec = q.getRecVx3();
            Zeile z;
            z.autore = q.getAutore();
            // The stored length is held between 0 and the size of the buffer before it is used, so
            // that a wrong length shows up as a failed comparison and does not read outside the
            // record.
            z.roh = QByteArray(rec.LB, std::clamp(rec.LBLaenge, 0, qdqso::kLBGroesse));
            // The numbers given to LbGet() name the date and the call as such, not the columns of
            // the file: a log with CALL in column 1 and DATUM in column 2 is still read with 1 for
            // the date and 2 for the call.
            z.datum = q.LbGet(1);
            z.call = q.LbGet(2);
            r << z;
        }
        // The order in which Erste() and Naechste() walk the table need not be the order of
        // storing, so the rows are put in order of their number. Tests can then compare row i with
        // QSO i of the file.
        std::sort(r.begin(), r.end(),
                  [](const Zeile &a, const Zeile &b) { return a.autore < b.autore; });
        return r;
    }

    // Every call reads the whole table again. Tests that look at several rows fetch the list once
    // and index into the copy.
    QList<QByteArray> roh()
    {
        QList<QByteArray> r;
        for (const Zeile &z : zeilen())
            r << z.roh;
        return r;
    }

    // Columns without a name are left out, so the size of the list is the number of columns in
    // use. As long as no unnamed column lies between named ones, the position in the list is the
    // column number minus 1, which many tests rely on.
    QStringList spalten() const
    {
        QStringList r;
        const TLLogbuch LL = gespeichert();
        for (const DBFeld &f : LL.DBBlock)
            if (!f.s.bytes().isEmpty())
                r << f.s.str();
        return r;
    }

    // The codec's date and call of every row.
    void erwarteDatumUndCall(const QStringList &datum, const QStringList &call)
    {
        // A failed ASSERT leaves this helper but not the test that called it, so the caller goes
        // on. The size has to agree first, since the loop indexes both expected lists by row.
        const QList<Zeile> z = zeilen();
        ASSERT_EQ(z.size(), datum.size());
        for (int i = 0; i < z.size(); ++i) {
            EXPECT_EQ(z[i].datum, datum[i]) << i;
            EXPECT_EQ(z[i].call, call[i]) << i;
        }
        // The count kept in the label has to agree with the rows really in the table, so a run
        // that stores rows without updating the label fails here.
        EXPECT_EQ(int32_t(gespeichert().LogbuchAnzahl), z.size());
    }

    // Column numbers counted from 1, used by the field mapping of SetUp() and by textDefinition().
    // The defaults fit files that begin with date and call; tests with the call first set 2 and 1.
    int32_t datumSpalte = 1;
    int32_t callSpalte = 2;
    // Texts of the start messages in the order they came, one for each pass of a reader.
    QStringList starts;
    QList<int32_t> positionen;
};

// ---------------------------------------------------------------- dBase

struct DBFSpalte
{
    // Up to 10 characters reach the file; dbfDatei() cuts a longer name.
    const char *name;
    char typ;
    // Width in bytes. The descriptor holds it in one byte, so 255 is the largest value that can be
    // written.
    uint8_t breite;
};

// A dBase file: head, descriptors (n copies of the given ones when more are asked), records.
QByteArray dbfDatei(int32_t anzahl, const QList<DBFSpalte> &spalten,
                    const QList<QList<QByteArray>> &saetze, int deskriptoren = -1)
{
    // Without a number, or with a negative one, the file gets exactly one descriptor per given
    // column.
    if (deskriptoren < 0)
        deskriptoren = int(spalten.size());
    // The record length starts at 1 for the deletion mark in front of the fields. The three
    // columns of kDBFSpalten give 1 + 8 + 10 + 12 = 31.
    uint16_t satz = 1;
    // The given columns are repeated in turn. 53 descriptors made of widths 8, 10 and 12 are 17
    // full rounds of 30 bytes plus 8 and 10, so the record has 529 bytes with its mark.
    for (int i = 0; i < deskriptoren; ++i)
        satz += spalten[i % spalten.size()].breite;
    QByteArray d(32, '\0');
    d[0] = 3;
    // Length of everything before the first record: 32 bytes of head, 32 for each descriptor and
    // the one byte that ends them. Three columns give 129, which is where dbfSatz() finds record
    // 0.
    const uint16_t kopf = uint16_t(32 + 32 * deskriptoren + 1);
    // Count, head length and record length go to offsets 4, 8 and 10 in the byte order of the
    // machine. dBase wants the low byte first, so this helper relies on a little-endian host.
    std::memcpy(d.data() + 4, &anzahl, 4);
    std::memcpy(d.data() + 8, &kopf, 2);
    std::memcpy(d.data() + 10, &satz, 2);
    for (int i = 0; i < deskriptoren; ++i) {
        const DBFSpalte &s = spalten[i % spalten.size()];
        QByteArray f(32, '\0');
        // Repeated columns get names of their own, "F3", "F4" and so on by their index from 0, so
        // that no two descriptors share a name.
        const QByteArray n = i < spalten.size() ? QByteArray(s.name) : "F" + QByteArray::number(i);
        // The name field has 11 bytes. Copying at most 10 into the zero-filled block leaves a zero
        // behind the name to end it.
        std::memcpy(f.data(), n.constData(), size_t(std::min<qsizetype>(n.size(), 10)));
        f[11] = s.typ;
        f[16] = char(s.breite);
        d += f;
    }
    // The carriage return closes the list of descriptors; it is the extra byte counted in kopf.
    d += '\r';
    for (const QList<QByteArray> &werte : saetze) {
        // A blank as first byte marks the record as not deleted. It belongs to the record and is
        // therefore also part of the row the tests expect.
        QByteArray r(" ");
        for (int i = 0; i < deskriptoren; ++i) {
            const uint8_t b = spalten[i % spalten.size()].breite;
            // Every value is brought to its exact width: short ones are filled with blanks, long
            // ones cut, and columns without a value become all blanks. If one field had another
            // width, all records after it would be out of place.
            r += (i < werte.size() ? werte[i] : QByteArray()).leftJustified(b, ' ', true);
        }
        d += r;
    }
    return d + '\x1a';
}

// Takes head length and record length back out of the file, so it works for any file of
// dbfDatei(). With kDBFSpalten record 1 begins at 129 + 31 = 160 and is 31 bytes long, deletion
// mark included.
QByteArray dbfSatz(const QByteArray &datei, int i)
{
    uint16_t kopf, satz;
    std::memcpy(&kopf, datei.constData() + 8, 2);
    std::memcpy(&satz, datei.constData() + 10, 2);
    return datei.mid(kopf + i * satz, satz);
}

// The columns have the order the fixture assumes by default, date first and call second. The
// widths add up to the 31 bytes that the first dBase test expects as record length.
const QList<DBFSpalte> kDBFSpalten = {{"DATUM", 'D', 8}, {"CALL", 'C', 10}, {"NAME", 'C', 12}};
// The dates run backwards, so rows stored or read in order of date would not match the expected
// lists.
const QList<QList<QByteArray>> kDBFSaetze = {
    {"20240302", "DL1ABC", "Hans"}, {"20231231", "OK1XYZ", "Petr"}, {"20220115", "G4ABC", "John"}};

// Makes the same three records under different counts in the head. The count limits the reading
// when it is above 0: 2 announced out of 3 stored gives two rows.
TEST_F(LogLeser, DBaseRecordsAreStoredByteForByteAndTheHeadsCountIsHonoured)
{
    struct Fall
    {
        int32_t anzahl;
        int erwartet;
    };
    // 0 announced: read to the end; fewer than stored: stop after them
    for (const Fall &f : {Fall{0, 3}, Fall{2, 2}, Fall{3, 3}}) {
        SCOPED_TRACE(f.anzahl);
        const QByteArray datei = dbfDatei(f.anzahl, kDBFSpalten, kDBFSaetze);
        ASSERT_TRUE(importiere(QStringLiteral("log%1.dbf").arg(f.anzahl), datei, QString()));
        // A stored dBase row is the raw record with deletion mark and padding, not a line with
        // separators. That is why it can be compared directly with the bytes of the file.
        const QList<Zeile> z = zeilen();
        ASSERT_EQ(z.size(), f.erwartet);
        for (int i = 0; i < f.erwartet; ++i)
            EXPECT_EQ(z[i].roh, dbfSatz(datei, i)) << i;
        const TLLogbuch LL = gespeichert();
        EXPECT_EQ(LL.DateiTyp, 1);
        EXPECT_EQ(int32_t(LL.LogbuchAnzahl), f.erwartet);
        EXPECT_EQ(LL.Satzlaenge, 31);
        EXPECT_EQ(LL.DBBlock[1].s.str(), QStringLiteral("CALL"));
        EXPECT_EQ(LL.DBBlock[1].anz, 10);
        EXPECT_EQ(LL.DBBlock[0].typ, 'D');
        // The expected lists are cut to the number of rows of the case, so the case with 2
        // announced compares with the first two entries.
        erwarteDatumUndCall(
            QStringList({"02.03.2024", "31.12.2023", "15.01.2022"}).mid(0, f.erwartet),
            QStringList({"DL1ABC", "OK1XYZ", "G4ABC"}).mid(0, f.erwartet));
    }
}

// 52 is the number of columns a label can describe. Exactly 52 fields pass without a word, and the
// 53rd brings one dialog, after which the import still succeeds.
TEST_F(LogLeser, MoreThan52DBaseFieldsWarnAndKeepWholeRecords)
{
    for (int deskriptoren : {52, 53}) {
        SCOPED_TRACE(deskriptoren);
        const QByteArray datei = dbfDatei(0, kDBFSpalten, kDBFSaetze, deskriptoren);
        // The answer has to be waiting before the import starts, because a modal dialog blocks the
        // run until its button is pressed. Its counter also proves that no dialog came in the case
        // with 52 fields.
        ModalAnswer antwort(press(QStringLiteral("BitBtnWeiter")));
        ASSERT_TRUE(importiere(QStringLiteral("gross%1.dbf").arg(deskriptoren), datei, QString()));
        EXPECT_EQ(antwort.calls, deskriptoren > 52 ? 1 : 0);
        EXPECT_EQ(spalten().size(), 52);
        const QList<QByteArray> r = roh();
        ASSERT_EQ(r.size(), 3);
        // In the file with 53 fields the record is 529 bytes long. Comparing it whole shows that
        // the limit applies to the described columns and not to the stored bytes.
        EXPECT_EQ(r[2], dbfSatz(datei, 2)); // fields past the 52nd stay in the bytes
    }
}

// IstDBF() looks at the name and at the head. The same bytes count as a table under "LOG.DBF",
// whose capitals do no harm, and not under "LOG.TXT".
TEST_F(LogLeser, ATextFileWithADBaseHeadIsNoDBaseTableAndOversizedRecordsAreRefused)
{
    const QByteArray kopf = dbfDatei(0, kDBFSpalten, kDBFSaetze);
    EXPECT_TRUE(qdimport::IstDBF(schreibe(QStringLiteral("LOG.DBF"), kopf)));
    EXPECT_FALSE(qdimport::IstDBF(schreibe(QStringLiteral("LOG.TXT"), kopf)));
    // 11 bytes end in the middle of the head, before the record length at offset 10 is complete.
    // The next check cuts at 100 bytes while the head announces 129 for itself.
    EXPECT_FALSE(qdimport::IstDBF(schreibe(QStringLiteral("kurz.dbf"), kopf.left(11))));
    // a head larger than the file is no dBase table
    EXPECT_FALSE(qdimport::IstDBF(schreibe(QStringLiteral("ab.dbf"), kopf.left(100))));

    // 8001-byte records do not fit a QSO record: a message, nothing read
    const QList<DBFSpalte> breit = {{"CALL", 'C', 250}};
    // 33 fields of 250 bytes and the deletion mark make a record of 8251 bytes, more than the 8000
    // a QSO record holds.
    const QByteArray gross = dbfDatei(1, breit, {{"DL1ABC"}}, 33);
    // Makes sure the file really has the size this case needs. The length is put together from its
    // low and high byte, 59 + 256 * 32 = 8251; the casts keep bytes above 127 from turning
    // negative.
    ASSERT_GT(int(uint8_t(gross[10])) + 256 * uint8_t(gross[11]), 8000);
    ModalAnswer antwort(press(QStringLiteral("BitBtnWeiter")));
    EXPECT_FALSE(importiere(QStringLiteral("breit.dbf"), gross, QString()));
    EXPECT_EQ(antwort.calls, 1);
    EXPECT_TRUE(zeilen().isEmpty());
}

// ---------------------------------------------------------------- text

TEST_F(LogLeser, DelimitedLinesKeepQuotedSeparatorsSkipEmptyLinesAndMeasureWidths)
{
    // In this file the call comes first, so the defaults of the fixture are swapped before the
    // wizard's answer is used.
    datumSpalte = 2;
    callSpalte = 1;
    // With separators taken together, the three semicolons after OK1XYZ count as one and the date
    // lands in column 2. The rule stops at quotes: "a;;b" keeps both of its semicolons.
    textDefinition(2, ';', '"', true, {"CALL", "DATUM", "NAME", "QTH"});
    // Holds what a reader has to cope with in one file: CR LF and LF line ends, an empty line, a
    // line of blanks, a separator inside quotes and a line with fewer columns than the others.
    const QByteArray inhalt = "DL1ABC;02.03.2024;\"Hans; Peter\";Berlin\r\n"
                              "\r\n"
                              "OK1XYZ;;;31.12.2023;Petr;\"a;;b\"\n"
                              "   \n"
                              "G4ABC;15.01.2022\n";
    ASSERT_TRUE(importiere(QStringLiteral("log.csv"), inhalt, QString()));
    // The first byte of a stored text row is the length of the line. 0x26 is 38, the sum of 6, 10,
    // 13 and 6 characters and three separators; 0x1d is 29 for the second line after its
    // separators were joined, 0x10 is 16 for the third.
    EXPECT_EQ(roh(),
              QList<QByteArray>({QByteArray("\x26") + "DL1ABC;02.03.2024;\"Hans; Peter\";Berlin",
                                 QByteArray("\x1d") + "OK1XYZ;31.12.2023;Petr;\"a;;b\"",
                                 QByteArray("\x10") + "G4ABC;15.01.2022"}));
    erwarteDatumUndCall({"02.03.2024", "31.12.2023", "15.01.2022"}, {"DL1ABC", "OK1XYZ", "G4ABC"});
    TdbQSO q(label.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
    ASSERT_TRUE(q.Erste(1, eDBLimitAll));
    QStringList namen;
    do
        namen << q.Logbuch_GetQSOStr(3) + "|" + q.Logbuch_GetQSOStr(4);
    while (q.Naechste(true, true));
    // The walk need not follow the order of the file, so the texts are sorted before comparing.
    // The row without the last two columns gives "|", which sorts behind the letters.
    namen.sort();
    EXPECT_EQ(namen, QStringList({"Hans; Peter|Berlin", "Petr|a;;b", "|"}));
    const TLLogbuch LL = gespeichert();
    // Widths are measured on the value without its quotes, and the longest one counts: "Hans;
    // Peter" has 11 characters, and "Berlin" with 6 beats "a;;b" with 4.
    EXPECT_EQ(LL.DBBlock[2].anz, 11); // Hans; Peter
    EXPECT_EQ(LL.DBBlock[3].anz, 6);
}

// Lines longer than 255 bytes are stored whole up to what a record holds; what is lost is named.
TEST_F(LogLeser, The52ndFieldIsMeasuredAndLongLinesAreStoredWhole)
{
    textDefinition(2, ',', 0, false, {"CALL", "DATUM"});
    QByteArrayList felder;
    // 53 fields of one character, except for the 52nd with 7. Its width can then be told from that
    // of its neighbours, and the 53rd is the one there is no column for.
    for (int i = 1; i <= 53; ++i)
        felder << QByteArray(i == 52 ? 7 : 1, 'x');
    // The two lines lie on either side of the record's limit: 16 + 300 + 2 = 318 characters fit
    // though the length byte cannot express them, 16 + 9000 = 9016 do not fit.
    const QByteArray lang = "DL1ABC,20240302," + QByteArray(300, 'y') + ",z";
    const QByteArray riesig = "OK1XYZ,20231231," + QByteArray(9000, 'w');
    ASSERT_TRUE(importiere(QStringLiteral("breit.txt"),
                           felder.join(',') + "\n" + lang + "\n" + riesig + "\n", QString()));
    const TLLogbuch LL = gespeichert();
    EXPECT_EQ(LL.DBBlock[51].anz, 7);
    const QList<QByteArray> r = roh();
    ASSERT_EQ(r.size(), 3);
    // A line of 318 characters has no length that fits one byte, so 0xff stands in front. The true
    // length then has to come from the record, and the whole line must still be there.
    EXPECT_EQ(r[1], QByteArray("\xff") + lang);
    ASSERT_EQ(r[2].size(), qdqso::kLBGroesse);
    // A full record is the length byte and kTextZeileMax characters, which together make
    // kLBGroesse. That is why the message speaks of 7999 characters.
    EXPECT_EQ(r[2], QByteArray("\xff") + riesig.left(qdqso::kTextZeileMax));
    EXPECT_EQ(LL.DBBlock[2].anz, 255); // measured on the whole line
    TdbQSO q(label.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
    QStringList gelesen;
    // Reading a field behind the 255th character proves that the codec does not stop at the length
    // byte: "z" stands after 300 times "y". The cut line has no fourth field and gives "www|".
    for (bool ok = q.Erste(1, eDBLimitAll); ok; ok = q.Naechste(true, true))
        gelesen << q.Logbuch_GetQSOStr(3).left(3) + '|' + q.Logbuch_GetQSOStr(4);
    gelesen.sort();
    EXPECT_EQ(gelesen, QStringList({"www|", "x|x", "yyy|z"}));
    // Both losses, the 53rd column and the line that was cut, share one message at the end; a
    // second window would fail here.
    ASSERT_EQ(meldungen.size(), 1);
    EXPECT_TRUE(meldungen[0].contains(
        QStringLiteral("Nicht eingelesen (mehr als 52 Spalten): Spalte 53. 1 Zeile war länger "
                       "als 7999 Zeichen; nur ihre ersten 7999 Zeichen wurden eingelesen.")))
        << meldungen[0].toStdString();
}

// Needs no label and no file, since textRestHinweise() builds its text from the collected rest and
// the column names alone.
TEST(TextRest, ColumnsPastThe52ndAreNamedInRangesWithTheirNames)
{
    struct Fall
    {
        // Element 0 stands for column 53. An entry is true when some line had a value there, so
        // columns that were empty throughout are not reported.
        QList<bool> mitWert;
        QStringList namen;
        QString text;
    };
    // The names carry their column number, N53 for column 53, so that a name taken from the wrong
    // place shows in the text.
    QStringList namen;
    for (int k = 1; k <= 80; ++k)
        namen << QStringLiteral("N%1").arg(k);
    // Neighbouring columns are joined to a range: true, false, true, true is 53 and 55 to 56.
    // Without names the brackets are left out. 25 columns in a row are 53 to 77, of which 20 names
    // are written, N53 to N72, and then three dots.
    const Fall faelle[] = {
        {{}, namen, QString()},
        {{false, false}, namen, QString()},
        {{true}, {}, QStringLiteral("Spalte 53")},
        {{true, false, true, true}, {}, QStringLiteral("Spalten 53, 55 bis 56")},
        {{true, false, true}, namen, QStringLiteral("Spalten 53, 55 (N53, N55)")},
        {QList<bool>(25, true), namen,
         QStringLiteral("Spalten 53 bis 77 (N53, N54, N55, N56, N57, N58, N59, N60, N61, N62, N63, "
                        "N64, N65, N66, N67, N68, N69, N70, N71, N72, \u2026)")},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.text.toStdString());
        qdimport::TextRest rest;
        rest.spaltenMitWert = f.mitWert;
        const QStringList h = qdimport::textRestHinweise(rest, f.namen);
        // An empty expected text stands for no hint at all, so an empty string in the list would
        // be wrong as well.
        if (f.text.isEmpty()) {
            EXPECT_TRUE(h.isEmpty());
            continue;
        }
        ASSERT_EQ(h.size(), 1);
        EXPECT_EQ(h[0], QStringLiteral("Nicht eingelesen (mehr als 52 Spalten): ") + f.text +
                            QLatin1Char('.'));
    }
}

// Each line is 16 characters, hence the length byte 0x10. The blanks at its end belong to the last
// column and have to survive, while the empty line between the two gives no row.
TEST_F(LogLeser, FixedWidthLinesAreStoredAsTheyAre)
{
    textDefinition(3, 0, 0, false, {"DATUM", "CALL"});
    ASSERT_TRUE(importiere(QStringLiteral("fest.txt"), "20240302DL1ABC  \n\n20231231OK1XYZ  \n",
                           QString()));
    EXPECT_EQ(roh(), QList<QByteArray>({QByteArray("\x10") + "20240302DL1ABC  ",
                                        QByteArray("\x10") + "20231231OK1XYZ  "}));
    erwarteDatumUndCall({"02.03.2024", "31.12.2023"}, {"DL1ABC", "OK1XYZ"});
}

// ---------------------------------------------------------------- ADIF

struct AdifFall
{
    // Shown as trace when a case fails. The other members are the file, the names of the columns
    // expected in order, and the stored rows with their fields joined by semicolons.
    const char *was;
    QByteArray datei;
    QStringList spalten;
    QList<QByteArray> zeilen;
};

// Each case runs the whole import into the same label, so it also has to replace the columns and
// rows of the case before it.
TEST_F(LogLeser, AdifFilesGiveTheExpectedColumnsAndRows)
{
    // DXCC and GRIDSQUARE are added as empty columns where the file has none, which explains the
    // semicolons at the end of the rows. In the last case LOCATOR has become GRIDSQUARE, so just
    // DXCC is added. As the semicolon separates stored fields, one inside a value is replaced by a
    // comma.
    const QList<AdifFall> faelle = {
        {"no header",
         "<CALL:6>DL1ABC<QSO_DATE:8>20240302<TIME_ON:4>1205<EOR>\n",
         {"CALL", "QSO_DATE", "TIME_ON", "DXCC", "GRIDSQUARE"},
         {"DL1ABC;20240302;1205;;"}},
        {"<EOH> alone on its line",
         "Export vom 2.3.2024 <ADIF_VER:5>3.1.4\n<PROGRAMID:4>Test <USERDEF1:3:N>ABC\n<EOH>\n"
         "<CALL:6>DL1ABC <QSO_DATE:8>20240302 <EOR>\n",
         {"CALL", "QSO_DATE", "DXCC", "GRIDSQUARE"},
         {"DL1ABC;20240302;;"}},
        {"a QSO on the <EOH> line",
         "header <eoh><CALL:6>DL1ABC<QSO_DATE:8>20240302<EOR>\n",
         {"CALL", "QSO_DATE", "DXCC", "GRIDSQUARE"},
         {"DL1ABC;20240302;;"}},
        {"type indicators",
         "<CALL:4>DL1A<QSO_DATE:8:D>20240302<EOR>\n<CALL:4>DL2B<QSO_DATE:8d>20240303<EOR>\n"
         "<CALL:4>DL3C<QSO_DATE:8>20240304<EOR>\n",
         {"CALL", "QSO_DATE", "DXCC", "GRIDSQUARE"},
         {"DL1A;20240302;;", "DL2B;20240303;;", "DL3C;20240304;;"}},
        {"\";\" in values",
         "<CALL:6>DL1ABC<QSO_DATE:8>20240302<COMMENT:9>a;b;c;d;e<EOR>\n",
         {"CALL", "QSO_DATE", "COMMENT", "DXCC", "GRIDSQUARE"},
         {"DL1ABC;20240302;a,b,c,d,e;;"}},
        {"lengths that run past the record end stop at the next tag",
         "<CALL:30>DL1ABC<QSO_DATE:8>20240302<EOR><CALL:6>DL2XYZ<QSO_DATE:8>20240303<EOR>\n",
         {"CALL", "QSO_DATE", "DXCC", "GRIDSQUARE"},
         {"DL1ABC;20240302;;", "DL2XYZ;20240303;;"}},
        {"one-line file, lower case, trailing text",
         "<call:4>DL1A<qso_date:8>20240302<eor><call:4>DL2B<qso_date:8>20240303<Eor>"
         "<call:4>DL3C<qso_date:8>20240304<EOR>  trailing\n<EOR>\n",
         {"CALL", "QSO_DATE", "DXCC", "GRIDSQUARE"},
         {"DL1A;20240302;;", "DL2B;20240303;;", "DL3C;20240304;;"}},
        {"a name of blanks is passed over, the tags after it are read",
         "<CALL:4>DL1A<           X:1>1<QSO_DATE:8>20240302<EOR>",
         {"CALL", "QSO_DATE", "DXCC", "GRIDSQUARE"},
         {"DL1A;20240302;;"}},
        {"a tag without a length takes its value up to the next tag",
         "<CALL:4>DL1A<NAME>Udo <QSO_DATE:8>20240302<EOR>",
         {"CALL", "NAME", "QSO_DATE", "DXCC", "GRIDSQUARE"},
         {"DL1A;Udo;20240302;;"}},
        {"renamed columns keep their values",
         "<CALLSIGN:6>DL1ABC<QSO_DATE:8>20240302<LOCATOR:6>JO62QM<EOR>\n",
         {"CALL", "QSO_DATE", "GRIDSQUARE", "DXCC"},
         {"DL1ABC;20240302;JO62QM;"}},
    };
    for (const AdifFall &f : faelle) {
        SCOPED_TRACE(f.was);
        ASSERT_TRUE(importiere(QStringLiteral("log.adi"), f.datei, QStringLiteral("ADIF")));
        EXPECT_EQ(spalten(), f.spalten);
        EXPECT_EQ(roh(), f.zeilen);
        EXPECT_EQ(int32_t(gespeichert().LogbuchAnzahl), f.zeilen.size());
        // the codec reads every stored date and call
        for (const Zeile &z : zeilen()) {
            // CALL is the first column in every case, so it can be taken from the stored row and
            // compared with what the codec reads.
            const QList<QByteArray> felder = z.roh.split(';');
            EXPECT_EQ(z.call, QString::fromLatin1(felder[0]));
            // The date is in the second column except in the case with NAME there. The length
            // tells them apart: "Udo" has 3 characters and is passed over, "20240302" has 8 and is
            // turned into "02.03.2024".
            if (felder[1].size() == 8) {
                EXPECT_EQ(z.datum,
                          QString::fromLatin1(felder[1].mid(6, 2) + "." + felder[1].mid(4, 2) +
                                              "." + felder[1].left(4)));
            }
        }
    }
}

// Times with four and with six digits must both make TIME_ON, the third column, the label's UTC
// column, and the six digits are stored without being cut.
TEST_F(LogLeser, AdifTimesSetTheirPictureAndMoreTagsThanColumnsAreDropped)
{
    ASSERT_TRUE(importiere(QStringLiteral("zeit4.adi"),
                           "<CALL:4>DL1A<QSO_DATE:8>20240302<TIME_ON:4>1205<EOR>",
                           QStringLiteral("ADIF")));
    TLLogbuch LL = gespeichert();
    EXPECT_EQ(int32_t(LL.UTCNr), 3);
    ASSERT_TRUE(importiere(QStringLiteral("zeit6.adi"),
                           "<CALL:4>DL1A<QSO_DATE:8>20240302<TIME_ON:6>120530<EOR>",
                           QStringLiteral("ADIF")));
    LL = gespeichert();
    EXPECT_EQ(int32_t(LL.UTCNr), 3);
    EXPECT_EQ(roh(), QList<QByteArray>({"DL1A;20240302;120530;;"}));

    // Together with CALL and QSO_DATE the 60 tags make 62 fields. 52 columns leave room for 50 of
    // them, so APP_X_50 with value 0 is the last, and there is no space left for the added empty
    // columns. 52 fields have 51 separators.
    QByteArray viele = "<CALL:4>DL1A<QSO_DATE:8>20240302";
    for (int i = 1; i <= 60; ++i)
        viele += "<APP_X_" + QByteArray::number(i) + ":1>" + QByteArray::number(i % 10);
    ASSERT_TRUE(importiere(QStringLiteral("viele.adi"), viele + "<EOR>", QStringLiteral("ADIF")));
    const QStringList s = spalten();
    ASSERT_EQ(s.size(), 52);
    EXPECT_EQ(s.last(), QStringLiteral("APP_X_50"));
    const QList<QByteArray> r = roh();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].count(';'), 51);
    EXPECT_TRUE(r[0].endsWith(";9;0")) << r[0].toStdString();
}

// A caller's callback gets the reader's own texts; without one the status line reads
// "Einlesen Logbuch" through both passes and is cleared at the end.
TEST_F(LogLeser, AdifProgressGoesToTheCallbackOrToTheStatusLine)
{
    const QByteArray adif = "<CALL:4>DL1A<QSO_DATE:8>20240302<EOR>\n"
                            "<CALL:4>DL2B<QSO_DATE:8>20240303<EOR>\n";
    QStringList spur;
    // Collects the trace lines of the ADIF reader, which show that it goes over the file twice:
    // first to find the fields, then to build the table.
    qdbase::setSQLMonitorSink([&](const QString &z) {
        if (z.startsWith(QLatin1String("TLogEinlesenFkt.Einlesen_Logbuch_ADIF")))
            spur << z;
    });
    // The result is kept and checked after the sink is gone. The sink refers to a local list, and
    // an ASSERT that left the test here would leave it installed with nothing behind it.
    const bool mit = importiere(QStringLiteral("mit.adi"), adif, QStringLiteral("ADIF"));
    qdbase::setSQLMonitorSink({});
    ASSERT_TRUE(mit);
    EXPECT_EQ(starts, QStringList({"Öffne ADIF-Datei ...", "Einlesen Logbuch ..."}));
    const QString t = QStringLiteral("TLogEinlesenFkt.Einlesen_Logbuch_ADIF");
    EXPECT_EQ(spur, QStringList({t + " in", t + ": Felder feststellen in",
                                 t + ": Felder feststellen out", t + ": QSO-Tabelle aufbauen in",
                                 t + ": QSO-Tabelle aufbauen out", t + " out"}));

    QStringList status;
    QList<int32_t> maxima;
    int enden = 0;
    // Called in place of a caller's callback when the import is given an empty one, as in the
    // second run below. It notes text and maximum of every start and counts the end messages.
    importDienste().StatusZeile = [&](enumEinlesenLBFortschritt m, int32_t, int32_t g,
                                      const QString &s, bool &) {
        if (m == eEinlesenLBFStart) {
            status << s;
            maxima << g;
        } else if (m == eEinlesenLBFEnd)
            ++enden;
    };
    const QString datei = schreibe(QStringLiteral("ohne.adi"), adif);
    importDienste().HoleDatei = [datei] { return datei; };
    const bool ok = oImportFkt->EinlesenLogbuch(kEinlesenDatei, false, label.get(), {}, false);
    // Taken out before the first ASSERT for the same reason as the sink: the lambda refers to
    // lists of this test.
    importDienste().StatusZeile = nullptr;
    ASSERT_TRUE(ok);
    EXPECT_EQ(status, QStringList({"Einlesen Logbuch", "Einlesen Logbuch"}));
    ASSERT_EQ(maxima.size(), 2);
    // The number of records is not known in the first pass, so its maximum is a fixed 1000. The
    // second pass can use what the first one found, here at least the two QSOs.
    EXPECT_EQ(maxima[0], 1000);
    EXPECT_GE(maxima[1], 2) << "the records of the first pass";
    EXPECT_GE(enden, 1);
    EXPECT_EQ(roh(), QList<QByteArray>({"DL1A;20240302;;", "DL2B;20240303;;"}));
}

// Exports in the forms other logging programs write: header fields, APP_ fields, lower-case
// tags, CR LF or one line, several QSOs per line.
TEST_F(LogLeser, AdifExportsOfOtherProgramsImportCompletely)
{
    // All three files hold the same two QSOs, so one expectation serves them all. They differ in
    // header, line ends, case of the tags, type indicators and in how many tags share a line.
    const QList<QByteArray> dateien = {
        // header with created timestamp and program fields, one field per line
        "ADIF export\r\n<adif_ver:5>3.1.4\r\n<created_timestamp:15>20240302 120000\r\n"
        "<programid:7>Logger1\r\n<programversion:5>2.5.1\r\n<eoh>\r\n\r\n"
        "<call:6>DL1ABC\r\n<gridsquare:4>JO62\r\n<mode:3>FT8\r\n<rst_sent:3>-10\r\n"
        "<rst_rcvd:3>-08\r\n<qso_date:8>20240302\r\n<time_on:6>120015\r\n<qso_date_off:8>"
        "20240302\r\n"
        "<time_off:6>120115\r\n<band:3>20m\r\n<freq:9>14.075123\r\n<station_callsign:5>DK0XX\r\n"
        "<my_gridsquare:6>JO40HB\r\n<tx_pwr:3>100\r\n<comment:12>tnx for QSO\r\n<eor>\r\n\r\n"
        "<call:5>K1ABC\r\n<mode:2>CW\r\n<qso_date:8>20240303\r\n<time_on:4>0930\r\n<band:3>40m\r\n"
        "<eor>\r\n",
        // one QSO per line, APP_ fields with types, upper case
        "Generated by LogProgram\n<ADIF_VER:5>3.0.9 <PROGRAMID:10>LogProgram <EOH>\n"
        "<CALL:6>DL1ABC <QSO_DATE:8:D>20240302 <TIME_ON:4>1205 <BAND:3>20m <MODE:3>SSB "
        "<APP_LOGPROGRAM_QSOID:5:N>12345 <APP_LOGPROGRAM_RIG:10>IC-7300 mk <EOR>\n"
        "<CALL:5>K1ABC <QSO_DATE:8:D>20240303 <TIME_ON:4>0930 <BAND:3>40m <MODE:2>CW "
        "<APP_LOGPROGRAM_QSOID:5:N>12346 <EOR>\n",
        // everything in one line, no header
        "<CALL:6>DL1ABC<QSO_DATE:8>20240302<TIME_ON:4>1205<EOR><CALL:5>K1ABC<QSO_DATE:8>20240303"
        "<TIME_ON:4>0930<EOR>",
    };
    for (const QByteArray &d : dateien) {
        SCOPED_TRACE(d.left(40).toStdString());
        ASSERT_TRUE(importiere(QStringLiteral("export.adi"), d, QStringLiteral("ADIF")));
        erwarteDatumUndCall({"02.03.2024", "03.03.2024"}, {"DL1ABC", "K1ABC"});
    }
}

// ---------------------------------------------------------------- contest logs

TEST_F(LogLeser, CabrilloLinesGiveTheContestColumns)
{
    // The three QSO lines lose more of the received exchange each time: complete, without the
    // number, and without any. The call has to be found in all of them.
    const QByteArray datei = "START-OF-LOG: 3.0\n"
                             "CALLSIGN: DK0XX\n"
                             "QSO: 14025 CW 2024-03-02 1205 DK0XX 599 001/DL OK1XYZ 599 017\n"
                             "QSO: 7010 CW 2024-03-02 1210 DK0XX 599 002 G4ABC 579\n"
                             "QSO: 3510 CW 2024-03-03 0005 DK0XX 599 003 F5ABC\n"
                             "END-OF-LOG:\n";
    ASSERT_TRUE(importiere(QStringLiteral("contest.log"), datei, QStringLiteral("CABRILLO")));
    // RCVD2 exists because one line has a second received part. There is no RCVD3, since no line
    // has a third one; the columns depend on the file.
    EXPECT_EQ(spalten(), QStringList({"CALL", "QSO_DATE", "TIME_ON", "BAND", "FREQ", "MODE",
                                      "RST_SENT", "SENTall", "RST_RCVD", "RCVD2", "RCVDall"}));
    const QList<QByteArray> r = roh();
    ASSERT_EQ(r.size(), 3);
    const QList<QByteArray> f0 = r[0].split(';');
    ASSERT_EQ(f0.size(), 11);
    EXPECT_EQ(f0[0], "OK1XYZ");
    EXPECT_EQ(f0[1], "20240302");
    EXPECT_EQ(f0[2], "1205");
    EXPECT_EQ(f0[3], "20m");
    // From column 7 on: the report sent, the whole exchange sent, the report received, the second
    // part and the whole exchange received. In the combined columns the report is followed by a
    // blank and further parts by a slash, as in "599 001/DL".
    EXPECT_EQ(f0.mid(6), QList<QByteArray>({"599", "599 001/DL", "599", "017", "599 017"}));
    EXPECT_EQ(r[1].split(';').mid(6), QList<QByteArray>({"599", "599 002", "579", "", "579"}));
    EXPECT_EQ(r[2].split(';').mid(6), QList<QByteArray>({"599", "599 003", "", "", ""}));
    EXPECT_EQ(r[2].split(';')[0], "F5ABC");
    // The roles follow from the order of the columns: CALL is 1, QSO_DATE 2, TIME_ON 3, and
    // RST_RCVD comes ninth.
    const TLLogbuch LL = gespeichert();
    EXPECT_EQ(int32_t(LL.RufZNr), 1);
    EXPECT_EQ(int32_t(LL.DatumNr), 2);
    EXPECT_EQ(int32_t(LL.UTCNr), 3);
    EXPECT_EQ(LL.RSTrNr, 9);
    erwarteDatumUndCall({"02.03.2024", "02.03.2024", "03.03.2024"}, {"OK1XYZ", "G4ABC", "F5ABC"});
}

// A contest log whose re-read meets an exchange part no QSO had before keeps every column
// where it was and gets the new one after them.
TEST_F(LogLeser, AContestLogReadAgainKeepsItsColumnsAndAddsNewOnesAfterThem)
{
    const QByteArray kopf = "START-OF-LOG: 3.0\nCALLSIGN: DK0XX\n";
    ASSERT_TRUE(importiere(QStringLiteral("contest.log"),
                           kopf + "QSO: 14025 CW 2024-03-02 1205 DK0XX 599 001 OK1XYZ 599 017\n"
                                  "END-OF-LOG:\n",
                           QStringLiteral("CABRILLO")));
    const QStringList vorher = spalten();
    ASSERT_EQ(vorher.mid(8), QStringList({"RST_RCVD", "RCVD2", "RCVDall"}));

    // The file is overwritten under its own name, so the re-read meets the new content at the path
    // of the first import. The second QSO brings "ESX" as third part of the exchange received.
    schreibe(QStringLiteral("contest.log"),
             kopf + "QSO: 14025 CW 2024-03-02 1205 DK0XX 599 001 OK1XYZ 599 017\n"
                    "QSO: 7010 CW 2024-03-02 1210 DK0XX 599 002 DL G4ABC 579 033 ESX\n"
                    "END-OF-LOG:\n");
    ASSERT_TRUE(oImportFkt->EinlesenLogbuch(kEinlesenNeu, false, label.get(), {}, false));
    // A first read puts RCVD3 in front of RCVDall, as the STF test shows. A re-read has to append
    // it, because settings that refer to a column by its number would otherwise point to another
    // field.
    EXPECT_EQ(spalten(), vorher + QStringList({QStringLiteral("RCVD3")}));
    const QList<QByteArray> r = roh();
    ASSERT_EQ(r.size(), 2);
    // The QSO that was there before gets an empty field in the new column, so all rows have the
    // same number of separators.
    EXPECT_EQ(r[0].split(';').mid(8), QList<QByteArray>({"599", "017", "599 017", ""}));
    EXPECT_EQ(r[1].split(';').mid(8), QList<QByteArray>({"579", "033", "579 033/ESX", "ESX"}));
    const TLLogbuch LL = gespeichert();
    EXPECT_EQ(LL.RSTrNr, 9);
    erwarteDatumUndCall({"02.03.2024", "02.03.2024"}, {"OK1XYZ", "G4ABC"});
}

TEST_F(LogLeser, LongContestRowsKeepAllTheirFields)
{
    // The exchange text of 200 characters is stored three times, in SENTall, RCVD2 and RCVDall.
    // The row therefore passes 600 characters, far more than a length byte could count.
    const QByteArray lang(200, 'X');
    ASSERT_TRUE(
        importiere(QStringLiteral("lang.log"),
                   "QSO: 14025 CW 2024-03-02 1205 DK0XX 599 " + lang + " OK1XYZ 599 " + lang + "\n",
                   QStringLiteral("CABRILLO")));
    const QList<QByteArray> r = roh();
    ASSERT_EQ(r.size(), 1);
    EXPECT_GT(r[0].size(), 600);
    // If the row were cut or a field dropped, the number of fields would no longer match the
    // number of columns.
    EXPECT_EQ(r[0].split(';').size(), spalten().size());
    EXPECT_TRUE(r[0].endsWith(";599 " + lang));
}

// Calls the parser directly, line by line. The same q serves all calls, so values left over from
// an earlier line would show.
TEST_F(LogLeser, CabrilloParserFollowsTheTokenRule)
{
    qdimport::KontestQSO q;
    bool da = false;
    // A line that is no QSO gives false and leaves da alone; the QSO line after it turns da to
    // true.
    EXPECT_FALSE(qdimport::ImportQSOCabrillo("CALLSIGN: DK0XX", q, da));
    EXPECT_FALSE(da);
    // Input in small letters comes back in capitals. A slash separates parts, so "001/dl/x" gives
    // "001", "DL" and "X" after the report. The "1" at the end is the transmitter number and must
    // not appear as a fifth part.
    ASSERT_TRUE(qdimport::ImportQSOCabrillo(
        "qso: 14025 cw 2024-03-02 1205 dk0xx 599 001/dl/x ok1xyz 599 017/a/b 1", q, da));
    EXPECT_TRUE(da);
    EXPECT_EQ(q.datum, QStringLiteral("02.03.2024"));
    EXPECT_EQ(q.utc, QStringLiteral("12:05"));
    EXPECT_EQ(q.band, QStringLiteral("20m"));
    EXPECT_EQ(q.call, QStringLiteral("OK1XYZ"));
    EXPECT_EQ(QStringList({q.rsts1, q.rsts2, q.rsts3, q.rsts4}),
              QStringList({"599", "001", "DL", "X"}));
    EXPECT_EQ(QStringList({q.rstr1, q.rstr2, q.rstr3, q.rstr4}),
              QStringList({"599", "017", "A", "B"}));
    ASSERT_TRUE(
        qdimport::ImportQSOCabrillo("QSO: 14025 CW 2024-03-02 1205 DK0XX 599 - OK1XYZ", q, da));
    // A lone "-" stands for a part that was not sent. The part was "001" after the line before, so
    // an empty one also shows that the parser clears its result first.
    EXPECT_EQ(q.rsts2, QString());
    EXPECT_EQ(q.call, QStringLiteral("OK1XYZ"));
}

TEST_F(LogLeser, CabrilloLinesWithoutACallOrWithATrailingTokenAreRefusedAndNamed)
{
    const QByteArray datei = "START-OF-LOG: 3.0\n"
                             "CALLSIGN: DK0XX\n"
                             "QSO: 7010 CW 2024-03-02 1210 DK0XX 599 002 G4ABC 579 011\n"
                             "QSO: 14025 CW 2024-03-02 1205 DK0XX 599 001 OK1XYZ 599 017 0\n"
                             "QSO: 3510 CW 2024-03-03 0005 DK0XX 599 003 F5ABC 599 021 X\n"
                             "QSO: 21010 CW 2024-03-01 2305 DK0XX 599 004 K1AB 599 022 1\n"
                             "QSO: 14030 CW 2024-03-03 0105 DK0XX 5NN W1AW 5NN MI\n"
                             "QSO: 7012 CW 2024-03-03 0110 DK0XX 599\n"
                             "QSO: 3520 CW 2024-03-03 0115 DK0XX 599 006 7 599 023 8 9\n"
                             "END-OF-LOG:\n";
    // This local list hides the fixture's member of the same name, and the service is redirected
    // to it. The lambda holds it by reference, so it is usable no longer than this test runs.
    QStringList meldungen;
    importDienste().Meldung = [&](const QString &, const QString &t) { meldungen << t; };
    ASSERT_TRUE(importiere(QStringLiteral("contest.log"), datei, QStringLiteral("CABRILLO")));
    erwarteDatumUndCall({"02.03.2024", "02.03.2024", "01.03.2024"}, {"G4ABC", "OK1XYZ", "K1AB"});
    ASSERT_EQ(meldungen.size(), 1);
    EXPECT_EQ(meldungen[0],
              QStringLiteral("3 QSOs eingelesen. 4 QSO-Zeilen nicht eingelesen (Zeile 5: \"X\" am "
                             "Zeilenende ist keine Sendernummer; Zeile 7: \"MI\" am Zeilenende ist "
                             "keine Sendernummer; Zeile 8: die Zeile endet vor dem Rufzeichen der "
                             "Gegenstation; Zeile 9: kein Rufzeichen an der Stelle der "
                             "Gegenstation, die Austausche passen nicht zueinander)."));
    // the parser tells the reason
    qdimport::KontestQSO q;
    bool da = false;
    // A refused QSO line still gives true, because it is a QSO line. Callers have to look at call,
    // which is empty, and at fehler, which holds the reason.
    ASSERT_TRUE(qdimport::ImportQSOCabrillo(
        "QSO: 14025 CW 2024-03-02 1205 DK0XX 599 001 OK1XYZ 599 017 extra", q, da));
    EXPECT_TRUE(q.call.isEmpty());
    EXPECT_EQ(q.fehler, QStringLiteral("\"EXTRA\" am Zeilenende ist keine Sendernummer"));
}

TEST_F(LogLeser, StfColumnsAreFoundByName)
{
    // The line QSOORDER says which value stands where, so RRST comes before SRST here and the two
    // must not be swapped. "-" is an empty value, and the line behind ENDQSOLIST no longer belongs
    // to the log.
    const QByteArray datei = "STF1\n"
                             "QSOORDER CALL DATE TIME BAND MODE RRST SRST SENT RCVD\n"
                             "QSOLIST\n"
                             "OK1XYZ 20240302 1205 20M CW 579 599 001 017/X\n"
                             "G4ABC 20240303 0005 40M SSB 59 57 002 -\n"
                             "ENDQSOLIST\n"
                             "F5ABC 20240304 0005 40M SSB 59 57 002 003\n";
    ASSERT_TRUE(importiere(QStringLiteral("log.stf"), datei, QStringLiteral("STF")));
    // "017/X" is taken apart into RCVD2 and RCVD3, which is why a third column appears though the
    // file has a single RCVD value.
    EXPECT_EQ(spalten(),
              QStringList({"CALL", "QSO_DATE", "TIME_ON", "BAND", "FREQ", "MODE", "RST_SENT",
                           "SENTall", "RST_RCVD", "RCVD2", "RCVD3", "RCVDall"}));
    const QList<QByteArray> r = roh();
    ASSERT_EQ(r.size(), 2);
    const QList<QByteArray> f0 = r[0].split(';');
    EXPECT_EQ(f0.mid(0, 4), QList<QByteArray>({"OK1XYZ", "20240302", "1205", "20m"}));
    EXPECT_EQ(f0[5], "CW");
    EXPECT_EQ(f0.mid(6), QList<QByteArray>({"599", "599 001", "579", "017", "X", "579 017/X"}));
    // The second QSO has no exchange received beyond its report: both parts stay empty and the
    // combined column holds "59" alone.
    EXPECT_EQ(r[1].split(';').mid(6), QList<QByteArray>({"57", "57 002", "59", "", "", "59"}));
    erwarteDatumUndCall({"02.03.2024", "03.03.2024"}, {"OK1XYZ", "G4ABC"});
}

// If the log has neither SRST nor SENT, the columns RST_SENT and SENTall are not made at all, and
// RST_RCVD moves up to column 7. Code that expects it in column 9 would then read a wrong field.
TEST_F(LogLeser, WithoutASentExchangeTheReceivedColumnsFollowTheMode)
{
    // The call is third in the file's order and still becomes the first column, because the order
    // of the columns is the reader's own.
    const QByteArray datei = "STF1\n"
                             "QSOORDER DATE TIME CALL BAND MODE RRST RCVD\n"
                             "QSOLIST\n"
                             "20240302 1205 OK1XYZ 20M CW 579 017\n"
                             "ENDQSOLIST\n";
    ASSERT_TRUE(importiere(QStringLiteral("log.stf"), datei, QStringLiteral("STF")));
    EXPECT_EQ(spalten(), QStringList({"CALL", "QSO_DATE", "TIME_ON", "BAND", "FREQ", "MODE",
                                      "RST_RCVD", "RCVD2", "RCVDall"}));
    const QList<QByteArray> r = roh();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].split(';')[0], "OK1XYZ");
    EXPECT_EQ(r[0].split(';').mid(6), QList<QByteArray>({"579", "017", "579 017"}));
}

TEST_F(LogLeser, EdiRecordsTakeTheBandOfTheHead)
{
    // EDI fields have fixed places separated by semicolons: date, time, call, mode code, report
    // and number sent, report and number received, and the locator in the tenth place. The year
    // has two digits, so 240302 becomes 20240302.
    const QByteArray datei = "[REG1TEST;1]\n"
                             "TName=Test\n"
                             "PBand=144 MHz\n"
                             "[QSORecords;2]\n"
                             "240302;1205;OK1XYZ;1;59;001;57;017;;JN79XX;350;;N;;\n"
                             "240302;1210;G4ABC;0;599;002;579;018;;IO91AB;900;;;;\n"
                             "[END;Test]\n";
    ASSERT_TRUE(importiere(QStringLiteral("log.edi"), datei, QStringLiteral("EDI")));
    EXPECT_EQ(spalten(),
              QStringList({"CALL", "QSO_DATE", "TIME_ON", "BAND", "FREQ", "MODE", "RST_SENT",
                           "SENTall", "RST_RCVD", "RCVD2", "GRIDSQUARE", "RCVDall"}));
    const QList<QByteArray> r = roh();
    ASSERT_EQ(r.size(), 2);
    const QList<QByteArray> f1 = r[1].split(';');
    EXPECT_EQ(f1.mid(0, 3), QList<QByteArray>({"G4ABC", "20240302", "1210"}));
    // The records name no band; "144 MHz" in the head applies to each of them and is stored as
    // "2m". The frequency comes from there too, and the test asks just that there is one.
    EXPECT_EQ(f1[3], "2m");
    EXPECT_FALSE(f1[4].isEmpty());
    EXPECT_EQ(f1[5], ""); // mode code 0
    // Mode code 1 of the first record is turned into its name.
    EXPECT_EQ(r[0].split(';')[5], "SSB");
    EXPECT_EQ(f1.mid(6), QList<QByteArray>({"599", "599 002", "579", "018", "IO91AB", "579 018"}));
    // Counting CALL as 1, GRIDSQUARE is column 11, between RCVD2 and RCVDall.
    EXPECT_EQ(int32_t(gespeichert().LocatorNr), 11);
    erwarteDatumUndCall({"02.03.2024", "02.03.2024"}, {"OK1XYZ", "G4ABC"});
}

// A contest log the user chose is named by the program's own log search and read by its reader,
// without the text wizard.
TEST_F(LogLeser, AChosenContestLogIsReadByItsReader)
{
    struct Fall
    {
        const char *name;
        QByteArray inhalt;
        // The number the label must hold as DateiTyp for this kind of log, checked together with
        // the program name in art.
        uint8_t typ;
        const char *art;
    };
    const Fall faelle[] = {
        {"Contest.CBR",
         "START-OF-LOG: 3.0\nQSO: 14025 CW 2024-03-02 1205 DK0XX 599 001 OK1XYZ 599 017\n"
         "END-OF-LOG:\n",
         14, "CABRILLO"},
        {"log.stf",
         "STF1\nQSOORDER CALL DATE TIME BAND MODE RRST SRST\nQSOLIST\n"
         "OK1XYZ 20240302 1205 20M CW 579 599\nENDQSOLIST\n",
         15, "STF"},
        {"log.edi",
         "[REG1TEST;1]\nPBand=144 MHz\n[QSORecords;1]\n"
         "240302;1205;OK1XYZ;1;59;001;57;017;;JN79XX;350;;N;;\n[END;Test]\n",
         16, "EDI"},
    };
    // A wizard that opens is an error in this test. ADD_FAILURE notes it without ending the test,
    // and false makes the wizard's answer a refusal.
    importDienste().TextAssistent = [](TdbProject *, TdbImporteinstellung &, const QByteArray &) {
        ADD_FAILURE() << "wizard opened";
        return false;
    };
    for (const Fall &f : faelle) {
        // importiere() is not used here, since it would install a LogSucheDatei that gives the
        // name. Left alone, the search has to find out the kind of log by itself.
        const QString datei = schreibe(QString::fromLatin1(f.name), f.inhalt);
        importDienste().HoleDatei = [datei] { return datei; };
        ASSERT_TRUE(oImportFkt->EinlesenLogbuch(kEinlesenDatei, false, label.get(), fortschritt(),
                                                false))
            << f.name;
        const TLLogbuch LL = gespeichert();
        EXPECT_EQ(LL.DateiTyp, f.typ) << f.name;
        EXPECT_EQ(LL.Logbuchprogramm.str(), QString::fromLatin1(f.art)) << f.name;
        erwarteDatumUndCall({"02.03.2024"}, {"OK1XYZ"});
    }
}

// Contest and ADIF logs are known by their content where the name says nothing or misleads:
// most Cabrillo logs are written as ".log", ADIF exports as ".txt".
TEST_F(LogLeser, ALogWhoseNameSaysNothingOrMisleadsIsReadByItsContent)
{
    // The X-QSO line marks a contact that does not count. The expected result has just OK1XYZ, so
    // a reader that took XX9XX as well would fail on the number of rows.
    const QByteArray cabrillo =
        "START-OF-LOG: 3.0\r\nCONTEST: CQ-WW-CW\r\nCALLSIGN: DK0XX\r\n"
        "CATEGORY-OPERATOR: SINGLE-OP\r\nCREATED-BY: Contest Logger 1.2\r\n"
        "QSO: 14025 CW 2024-03-02 1205 DK0XX 599 14 OK1XYZ 599 15\r\n"
        "X-QSO: 14026 CW 2024-03-02 1206 DK0XX 599 14 XX9XX 599 15\r\nEND-OF-LOG:\r\n";
    const QByteArray adif = "Log exported by a logger\n<ADIF_VER:5>3.1.4\n<PROGRAMID:6>Logger\n"
                            "<EOH>\n<CALL:6>OK1XYZ <QSO_DATE:8>20240302 <TIME_ON:4>1205 "
                            "<BAND:3>20m <MODE:2>CW <EOR>\n";
    struct Fall
    {
        const char *name;
        QByteArray inhalt;
        uint8_t typ;
        const char *art;
    };
    // Covers names without meaning, names that point to another format, a byte order mark with
    // keywords in small letters, and an ADIF file without its header. The last one is made by
    // cutting the text in front of its first CALL tag.
    const Fall faelle[] = {
        {"contest.log", cabrillo, 14, "CABRILLO"},
        {"cqww.txt", "\xEF\xBB\xBF" + cabrillo.toLower().replace("dk0xx", "DK0XX"), 14, "CABRILLO"},
        {"cqww.adi", cabrillo, 14, "CABRILLO"},
        {"vhf.log",
         "[REG1TEST;1]\nPBand=144 MHz\n[QSORecords;1]\n"
         "240302;1205;OK1XYZ;1;59;001;57;017;;JN79XX;350;;N;;\n[END;Test]\n",
         16, "EDI"},
        {"contest.txt",
         "STF1\nQSOORDER CALL DATE TIME BAND MODE RRST SRST\nQSOLIST\n"
         "OK1XYZ 20240302 1205 20M CW 579 599\nENDQSOLIST\n",
         15, "STF"},
        {"export.txt", adif, 7, "ADIF"},
        {"export.log", adif.mid(adif.indexOf("<CALL")), 7, "ADIF"},
    };
    importDienste().TextAssistent = [](TdbProject *, TdbImporteinstellung &, const QByteArray &) {
        ADD_FAILURE() << "wizard opened";
        return false;
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        const QString datei = schreibe(QString::fromLatin1(f.name), f.inhalt);
        importDienste().HoleDatei = [datei] { return datei; };
        ASSERT_TRUE(
            oImportFkt->EinlesenLogbuch(kEinlesenDatei, false, label.get(), fortschritt(), false));
        const TLLogbuch LL = gespeichert();
        EXPECT_EQ(LL.DateiTyp, f.typ);
        EXPECT_EQ(LL.Logbuchprogramm.str(), QString::fromLatin1(f.art));
        erwarteDatumUndCall({"02.03.2024"}, {"OK1XYZ"});
    }
}

// Every reader's date column holds a date whatever form of it the writer used: the codec
// reads it back as that day, so that the search, the printed log and the cards have it.
TEST_F(LogLeser, EveryReaderKeepsTheDateInTheFormsWritersUse)
{
    // The same day in four forms: digits alone, with hyphens, with points and the year first, and
    // with the day first. Each reader is run with each of them.
    const char *formen[] = {"20260614", "2026-06-14", "2026.06.14", "14.06.2026"};
    // The day as the number the codec uses, so that the comparison does not depend on any text
    // form.
    const int32_t tag = oDates().DMYtoDate(14, 6, 2026);
    struct Art
    {
        // One entry for each reader. The name is the file's extension and appears in the trace;
        // the function builds a complete file with one QSO around the given date.
        const char *name;
        std::function<QByteArray(const QByteArray &)> datei;
    };
    const Art arten[] = {
        {"adi",
         [](const QByteArray &d) {
             // The declared length is taken from the text, 8 or 10 characters. With a fixed 8 the
             // longer forms would be cut and the test would no longer be about dates.
             return "<ADIF_VER:5>3.1.4 <EOH>\n<CALL:6>OK1XYZ <QSO_DATE:" +
                    QByteArray::number(d.size()) + '>' + d + " <TIME_ON:4>1205 <EOR>\n";
         }},
        {"csv", [](const QByteArray &d) { return "OK1XYZ;" + d + "\n"; }},
        {"dbf",
         [](const QByteArray &d) {
             // The date is in a text field of 10 characters here, as most of the forms do not fit
             // the 8 bytes of a dBase date field. It becomes a date through the field mapping
             // alone.
             return dbfDatei(0, {{"CALL", 'C', 10}, {"DATUM", 'C', 10}}, {{"OK1XYZ", d}});
         }},
        {"cbr",
         [](const QByteArray &d) {
             return "START-OF-LOG: 3.0\nQSO: 14025 CW " + d +
                    " 1205 DK0XX 599 001 OK1XYZ 599 017\nEND-OF-LOG:\n";
         }},
        {"stf",
         [](const QByteArray &d) {
             return "STF1\nQSOORDER CALL DATE TIME BAND MODE\nQSOLIST\nOK1XYZ " + d +
                    " 1205 20M CW\nENDQSOLIST\n";
         }},
        {"edi",
         [](const QByteArray &d) {
             return "[REG1TEST;1]\nPBand=144 MHz\n[QSORecords;1]\n" + d +
                    ";1205;OK1XYZ;1;59;001;57;017;;JN79XX;350;;N;;\n[END;Test]\n";
         }},
    };
    // Used by the csv files. No type or format is set for DATUM; that it is the date column is all
    // the reader is told.
    importDienste().TextAssistent = [](TdbProject *, TdbImporteinstellung &def,
                                       const QByteArray &) {
        TImporteinstellung d = def.getRecImporteinstellung();
        d.assiDateiTyp = 2;
        d.assiTrennz = ';';
        d.assiErsteZeile = 1;
        d.assiDBBlock[0].s.setBytes("CALL");
        d.assiDBBlock[1].s.setBytes("DATUM");
        d.assiRufZNr = 1;
        d.assiDatumNr = 2;
        def.setRecImporteinstellung(d);
        return true;
    };
    // The csv and dBase files have the call first, so the mapping is swapped. The other readers
    // find their columns by themselves.
    datumSpalte = 2;
    callSpalte = 1;
    for (const Art &a : arten) {
        for (const char *form : formen) {
            SCOPED_TRACE(std::string(a.name) + " " + form);
            const QString datei =
                schreibe(QStringLiteral("log.") + QLatin1String(a.name), a.datei(QByteArray(form)));
            importDienste().HoleDatei = [datei] { return datei; };
            meldungen.clear();
            ASSERT_TRUE(oImportFkt->EinlesenLogbuch(kEinlesenDatei, false, label.get(),
                                                    fortschritt(), false));
            const TLLogbuch LL = gespeichert();
            TdbQSO q(label.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
            ASSERT_TRUE(q.Erste(1, eDBLimitAll));
            EXPECT_EQ(q.LbGet(2), QStringLiteral("OK1XYZ"));
            // All forms have to come back as the same text, which shows that the stored value was
            // understood and not just handed through.
            EXPECT_EQ(q.LbGet(1), QStringLiteral("14.06.2026"));
            bool istDatum = false;
            int32_t wert = 0;
            // Asks for the column in general and not through its role. The two results by
            // reference tell whether the value counts as a date and which day it is.
            q.Logbuch_GetQSOStr(int(LL.DatumNr), QString(), istDatum, wert);
            EXPECT_TRUE(istDatum);
            EXPECT_EQ(wert, tag);
            // A date that could be read must not be mentioned in any message. The list is emptied
            // before every run, so a text found here belongs to this form.
            EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join('|').toStdString();
        }
        // A date no form reads is kept as written and named at the end.
        SCOPED_TRACE(a.name);
        const QString datei =
            schreibe(QStringLiteral("us.") + QLatin1String(a.name), a.datei("06/14/2026"));
        importDienste().HoleDatei = [datei] { return datei; };
        meldungen.clear();
        ASSERT_TRUE(
            oImportFkt->EinlesenLogbuch(kEinlesenDatei, false, label.get(), fortschritt(), false));
        // The codec gives the text back unchanged when it finds no date in it. The QSO is kept, so
        // the call beside it has to be right too.
        erwarteDatumUndCall({"06/14/2026"}, {"OK1XYZ"});
        ASSERT_EQ(meldungen.size(), 1);
        EXPECT_TRUE(meldungen[0].contains(QStringLiteral("1 QSO eingelesen. 1 Datum konnte nicht "
                                                         "gelesen werden")) &&
                    meldungen[0].contains(QStringLiteral("„06/14/2026“")))
            << meldungen[0].toStdString();
    }
}

// The rows a query gives in every database file of the test folder, columns joined by "|".
QStringList inAllenDateien(const QString &ordner, const QByteArray &sql)
{
    // Goes through all databases below the folder, because a test need not know which file holds
    // the label's table. The results of all files are put into one list.
    QStringList r;
    QDirIterator it(ordner, {QStringLiteral("*.db")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        sqlite3 *db = nullptr;
        if (sqlite3_open_v2(QFile::encodeName(it.next()).constData(), &db, SQLITE_OPEN_READONLY,
                            nullptr) == SQLITE_OK) {
            sqlite3_stmt *st = nullptr;
            // A database without the table asked for fails here and is passed over. A mistake in
            // the SQL has the same effect, so an empty list can also mean a wrong query.
            if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK)
                while (sqlite3_step(st) == SQLITE_ROW) {
                    QStringList z;
                    // SQLite returns a null pointer for NULL, which Qt turns into an empty string.
                    // NULL and empty text therefore look the same in the result.
                    for (int i = 0; i < sqlite3_column_count(st); ++i)
                        z << QString::fromUtf8(
                            reinterpret_cast<const char *>(sqlite3_column_text(st, i)));
                    r << z.join('|');
                }
            // The statement has to be released before the connection, as SQLite refuses to close
            // one that still has statements open. After a failed prepare the pointer is null, and
            // the call does nothing.
            sqlite3_finalize(st);
        }
        // Stands outside the check on purpose: SQLite hands out a connection object even when
        // opening fails, and it has to be closed as well.
        sqlite3_close(db);
    }
    return r;
}

// Index names of the log table (and any "_old" copy) in every database file of the folder.
// The indexes of the label's log tables (named as if the table were "VEMPLB") and any "_old"
// table.
QStringList logIndexe(const QString &ordner)
{
    QStringList r = inAllenDateien(
        ordner, "SELECT name FROM sqlite_master WHERE (type='index' AND tbl_name LIKE 'VEMPLB%') "
                "OR (type='table' AND name LIKE '%_old')");
    // A new import can move the log to a table with another number, which is part of the index
    // names. Taking "VEMPLB_12_" back to "VEMPLB_" makes lists from before and after comparable.
    r.replaceInStrings(QRegularExpression(QStringLiteral("VEMPLB_[0-9]+_")),
                       QStringLiteral("VEMPLB_"));
    r.sort();
    return r;
}

// Every date column an import fills, not only the QSO date: ADIF's date fields, a dBase date
// field and a date column the text wizard typed are read in the forms writers use, give the
// date in the date form, and a value that is no date is named with its field after the import.
TEST_F(LogLeser, EveryDateColumnIsReadAsADateAndAnUnreadableOneIsNamedWithItsField)
{
    // Every file has a first QSO with dates that can be read and a second one with a single bad
    // date. The first proves the typing of the columns, the second the message.
    const struct Fall
    {
        const char *art;
        const char *name;
        QByteArray inhalt;
        // Column names hold 11 characters, so QSO_DATE_OFF is looked up as "QSO_DATE_OF". The
        // message is expected with the whole name of the field, which is why feld is kept
        // separately.
        QList<std::pair<const char *, const char *>> soll; // column name, first QSO's text
        const char *feld;                                  // field named with the bad value
        const char *falsch;
    } faelle[] = {
        {"ADIF",
         "log.adi",
         "<CALL:6>DL1AAA<QSO_DATE:8>20260601<QSO_DATE_OFF:10>2026-07-30"
         "<QSLSDATE:10>2026.07.31<LOTW_QSLSDATE:8>20260801<QSLRDATE:8>20260802"
         "<EQSL_QSLRDATE:10>2026-08-03<CLUBLOG_QSO_UPLOAD_DATE:8>20260804<EOR>\n"
         "<CALL:6>DL2BBB<QSO_DATE:8>20260602<QSO_DATE_OFF:10>2026.13.45<EOR>\n",
         {{"QSO_DATE_OF", "30.07.2026"},
          {"QSLSDATE", "31.07.2026"},
          {"LOTW_QSLSDA", "01.08.2026"},
          {"QSLRDATE", "02.08.2026"},
          {"EQSL_QSLRDA", "03.08.2026"},
          {"CLUBLOG_QSO", "04.08.2026"}},
         "QSO_DATE_OFF",
         "2026.13.45"},
        {"ADIF",
         "typ.adi",
         "<ADIF_VER:5>3.1.4 <USERDEF1:6:D>MYDATE <EOH>\n"
         "<CALL:6>DL1AAA<QSO_DATE:8>20260601<MYDATE:10>2026-08-01<APP_X_WHEN:10:D>2026.08.02<EOR>\n"
         "<CALL:6>DL2BBB<QSO_DATE:8>20260602<MYDATE:8>20260803<APP_X_WHEN:10:D>2026-13-47<EOR>\n",
         {{"MYDATE", "01.08.2026"}, {"APP_X_WHEN", "02.08.2026"}},
         "APP_X_WHEN",
         "2026-13-47"},
        {"",
         "log.dbf",
         dbfDatei(0, {{"DATUM", 'D', 8}, {"CALL", 'C', 10}, {"QSLEINGANG", 'D', 8}},
                  {{"20240302", "DL1ABC", "20240310"}, {"20240303", "OK1XYZ", "20241345"}}),
         {{"QSLEINGANG", "10.03.2024"}},
         "QSLEINGANG",
         "20241345"},
        {"",
         "log.txt",
         "02.03.2024;DL1ABC;10.03.2024\n03.03.2024;OK1XYZ;45.13.2024\n",
         {{"QSLEINGANG", "10.03.2024"}},
         "QSLEINGANG",
         "45.13.2024"},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        // This case replaces IstDBF and nothing sets it back within the loop, so it has to stay
        // the last one; a dBase case after it would be taken for text.
        if (QByteArray(f.name).endsWith(".txt")) {
            // the wizard's answer: the third column typed a date written "01.02.2021"
            importDienste().IstDBF = [](const QString &) { return false; };
            importDienste().TextAssistent = [](TdbProject *, TdbImporteinstellung &def,
                                               const QByteArray &) {
                TImporteinstellung d = def.getRecImporteinstellung();
                d.assiDateiTyp = 2;
                d.assiTrennz = ';';
                d.assiErsteZeile = 1;
                const char *namen[] = {"DATUM", "CALL", "QSLEINGANG"};
                for (int k = 0; k < 3; ++k)
                    d.assiDBBlock[k].s.setBytes(namen[k]);
                d.assiDBBlock[2].typ = 'd';
                d.assiDBBlock[2].Format.setBytes("01.02.20");
                d.assiDatumNr = 1;
                d.assiRufZNr = 2;
                def.setRecImporteinstellung(d);
                return true;
            };
        }
        // The cases share the fixture's list, and each of them expects exactly one message.
        meldungen.clear();
        ASSERT_TRUE(importiere(QString::fromLatin1(f.name), f.inhalt, QString::fromLatin1(f.art)));
        const TLLogbuch LL = gespeichert();
        TdbQSO q(label.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
        ASSERT_TRUE(q.Erste(1, eDBLimitAll));
        // the first QSO stored
        for (bool weiter = true; weiter && q.getAutore() != 1;)
            weiter = q.Naechste(true, true);
        for (const auto &[name, text] : f.soll) {
            int spalte = 0;
            // Finds the number of the column from 1, stopping at the first match. 0 stays when
            // there is none, and the ASSERT below then prints all names the import has made.
            for (int k = 1; k <= qdprojects::kDBBlockSpalten && !spalte; ++k)
                if (LL.DBBlock[k - 1].s.str() == QLatin1String(name))
                    spalte = k;
            ASSERT_GT(spalte, 0) << name << " " << spalten().join('|').toStdString();
            bool istDatum = false;
            int32_t tag = 0;
            // Values from dBase fields may carry blanks that fill up their width, so the text is
            // trimmed before it is compared.
            EXPECT_EQ(q.Logbuch_GetQSOStr(spalte, QString(), istDatum, tag).trimmed(),
                      QLatin1String(text))
                << name;
            EXPECT_TRUE(istDatum) << name;
            // Turning the number back into text shows that it is the right day, since the text
            // alone could be correct while the number is not.
            EXPECT_EQ(oDates().DateToDateString(tag, QStringLiteral("dd.mm.yyyy")),
                      QLatin1String(text))
                << name;
        }
        // Checked without ending the test, so that the remaining cases still run. The continue
        // keeps the next check from reaching into an empty list.
        EXPECT_EQ(meldungen.size(), 1);
        if (meldungen.size() != 1)
            continue;
        EXPECT_TRUE(meldungen[0].contains(QStringLiteral("1 Datum im Feld %1 konnte nicht gelesen")
                                              .arg(QLatin1String(f.feld))) &&
                    meldungen[0].contains(QStringLiteral("„%1“").arg(QLatin1String(f.falsch))))
            << meldungen[0].toStdString();
    }
}

// A label whose ADIF log was read before its date fields were typed keeps the column as plain
// text; reading the log again types it, and its dates come back in the date form.
TEST_F(LogLeser, ReReadingTypesADateFieldAnEarlierReadLeftAsText)
{
    // a short name and two whole names longer than a column's name; each read runs with
    // another hash order of the whole and the short names
    const QByteArray log = "<CALL:6>DL1AAA<QSO_DATE:8>20260601<QSLSDATE:10>2026.07.31"
                           "<QSO_DATE_OFF:10>2026-06-02<LOTW_QSLSDATE:8>20260803<EOR>\n";
    ASSERT_TRUE(importiere(QStringLiteral("log.adi"), log, QStringLiteral("ADIF")));
    // The names as the columns carry them, cut to 11 characters where the tag is longer. The order
    // fixes which entry of spalten belongs to which text.
    const struct
    {
        const char *spalte;
        const char *text;
    } felder[] = {{"QSLSDATE", "31.07.2026"},
                  {"QSO_DATE_OF", "02.06.2026"},
                  {"LOTW_QSLSDA", "03.08.2026"}};
    // Several runs are needed because one hash order may give the right result by chance. Each run
    // takes the types away again and has to get them back from the re-read.
    for (int lauf = 0; lauf < 8; ++lauf) {
        SCOPED_TRACE(lauf);
        TLLogbuch LL = gespeichert();
        QList<int> spalten;
        for (const auto &f : felder)
            for (int k = 1; k <= qdprojects::kDBBlockSpalten; ++k)
                if (LL.DBBlock[k - 1].s.str() == QLatin1String(f.spalte))
                    spalten << k;
        // If one name were missing, the later numbers would slide forward and be compared with the
        // wrong text, so the test stops here.
        ASSERT_EQ(spalten.size(), 3);
        // the columns as an earlier version stored them
        for (int k : spalten) {
            LL.DBBlock[k - 1].typ = 0;
            LL.DBBlock[k - 1].Format.setBytes("");
        }
        // The changed record has to be put into the label and written. Without Change() the
        // re-read could still start from the typed columns and would prove nothing.
        label->setLL(LL);
        ASSERT_TRUE(label->Change(eDBChangeStd));

        // Gives hash tables made from now on another seed and with it another order, so it has to
        // come before the re-read.
        QHashSeed::resetRandomGlobalSeed();
        ASSERT_TRUE(oImportFkt->EinlesenLogbuch(kEinlesenNeu, false, label.get(), {}, false));
        TdbQSO q(label.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
        ASSERT_TRUE(q.Erste(1, eDBLimitAll));
        for (int i = 0; i < 3; ++i) {
            // Fetched again from the label, because LL still holds the record without types that
            // was written before the re-read.
            EXPECT_EQ(gespeichert().DBBlock[spalten[i] - 1].typ, 'D') << felder[i].spalte;
            bool istDatum = false;
            int32_t tag = 0;
            EXPECT_EQ(q.Logbuch_GetQSOStr(spalten[i], QString(), istDatum, tag).trimmed(),
                      QLatin1String(felder[i].text));
            EXPECT_TRUE(istDatum) << felder[i].spalte;
        }
    }
}

// A field the writer marks as a date (its type indicator or a declaration in the header) only
// in a later version of the log types the column on the re-read.
TEST_F(LogLeser, ReReadingTypesAFieldTheLogNowMarksAsADate)
{
    ASSERT_TRUE(importiere(QStringLiteral("log.adi"),
                           "<CALL:6>DL1AAA<QSO_DATE:8>20260601<MYDATE:10>2026-08-01"
                           "<APP_X_WHEN:10>2026.08.02<EOR>\n",
                           QStringLiteral("ADIF")));
    const QStringList namen = {QStringLiteral("MYDATE"), QStringLiteral("APP_X_WHEN")};
    QList<int> spalten;
    // The names are the outer loop, so spalten[0] belongs to MYDATE and spalten[1] to APP_X_WHEN,
    // whatever their order in the label.
    for (const QString &n : namen)
        for (int k = 1; k <= qdprojects::kDBBlockSpalten; ++k)
            if (gespeichert().DBBlock[k - 1].s.str() == n)
                spalten << k;
    ASSERT_EQ(spalten.size(), 2);
    // Both columns must be plain text before the re-read; otherwise the type found afterwards
    // could come from the first read.
    for (int k : spalten)
        ASSERT_EQ(gespeichert().DBBlock[k - 1].typ, 0) << k;

    // The new version marks MYDATE in its header with USERDEF and APP_X_WHEN by the D behind its
    // length. The values of the first QSO are the same as before, so the marks are what makes the
    // difference.
    schreibe(QStringLiteral("log.adi"),
             "<ADIF_VER:5>3.1.4 <USERDEF1:6:D>MYDATE <EOH>\n"
             "<CALL:6>DL1AAA<QSO_DATE:8>20260601<MYDATE:10>2026-08-01"
             "<APP_X_WHEN:10:D>2026.08.02<EOR>\n"
             "<CALL:6>DL2BBB<QSO_DATE:8>20260602<MYDATE:8>20260803"
             "<APP_X_WHEN:10:D>2026-08-04<EOR>\n");
    ASSERT_TRUE(oImportFkt->EinlesenLogbuch(kEinlesenNeu, false, label.get(), {}, false));
    // First index is the QSO, second the field in the order of namen.
    const char *soll[2][2] = {{"01.08.2026", "02.08.2026"}, {"03.08.2026", "04.08.2026"}};
    TdbQSO q(label.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
    ASSERT_TRUE(q.Erste(1, eDBLimitAll));
    for (int i = 0; i < 2; ++i) {
        // Moves on from the current row and does not start again, so the walk has to meet QSO 1
        // before QSO 2. The check below ends the test if it does not.
        for (bool weiter = true; weiter && q.getAutore() != i + 1;)
            weiter = q.Naechste(true, true);
        ASSERT_EQ(q.getAutore(), i + 1);
        for (int s = 0; s < 2; ++s) {
            SCOPED_TRACE(namen[s].toStdString());
            EXPECT_EQ(gespeichert().DBBlock[spalten[s] - 1].typ, 'D');
            bool istDatum = false;
            int32_t tag = 0;
            EXPECT_EQ(q.Logbuch_GetQSOStr(spalten[s], QString(), istDatum, tag).trimmed(),
                      QLatin1String(soll[i][s]));
            EXPECT_TRUE(istDatum);
            EXPECT_EQ(oDates().DateToDateString(tag, QStringLiteral("dd.mm.yyyy")),
                      QLatin1String(soll[i][s]));
        }
    }
}

// A dBase log that gains fields and is read again keeps its columns where they were, with the
// file's present values, and gets the new fields as columns after them: named, typed and with
// their roles as a first read gives them.
TEST_F(LogLeser, ADBaseLogReadAgainGainsTheFieldsNewToTheFile)
{
    ASSERT_TRUE(importiere(QStringLiteral("log.dbf"),
                           dbfDatei(0, {{"DATUM", 'D', 8}, {"CALL", 'C', 8}, {"BEM", 'C', 6}},
                                    {{"20260301", "OE3XYZ", "one"}, {"20260302", "DK2AB", "hi"}}),
                           QString()));
    const QStringList vorher = spalten();
    ASSERT_EQ(vorher.size(), 3);
    const TLLogbuch alt = gespeichert();
    // Makes sure the label has no QTH column yet, so that the role found later can come from the
    // re-read alone.
    ASSERT_EQ(alt.QTHNr, 0);

    // two new fields, one of them in front of known ones, and a wider CALL
    schreibe(QStringLiteral("log.dbf"),
             dbfDatei(0,
                      {{"DATUM", 'D', 8},
                       {"QTH", 'C', 12},
                       {"CALL", 'C', 14},
                       {"QSLEINGANG", 'D', 8},
                       {"BEM", 'C', 30}},
                      {{"20260301", "Wien", "OE3XYZ", "20260724", "one corrected later"},
                       {"20260302", "Bonn", "DK2AB", "20260605", "hi"},
                       {"20260304", "Brocken", "DL/OE3XYZ/P", "20260606", "on the summit"}}));
    ASSERT_TRUE(oImportFkt->EinlesenLogbuch(kEinlesenNeu, false, label.get(), {}, false));
    const TLLogbuch LL = gespeichert();
    EXPECT_EQ(spalten(), vorher + QStringList({QStringLiteral("QTH"), QStringLiteral("QSLEINGANG")}));
    // Call and date keep their numbers, although QTH now stands between them in the file.
    EXPECT_EQ(LL.RufZNr, alt.RufZNr);
    EXPECT_EQ(LL.DatumNr, alt.DatumNr);
    // The known columns are 1 to 3, so QTH becomes 4 and QSLEINGANG 5, the latter at index 4. As
    // on a first read, the role comes from the name and the type from the descriptor.
    EXPECT_EQ(int(LL.QTHNr), 4);
    EXPECT_EQ(LL.DBBlock[4].typ, 'D');

    // per QSO: the columns 1 to 5 as the codec reads them
    const QStringList soll[] = {
        {"01.03.2026", "OE3XYZ", "one corrected later", "Wien", "24.07.2026"},
        {"02.03.2026", "DK2AB", "hi", "Bonn", "05.06.2026"},
        {"04.03.2026", "DL/OE3XYZ/P", "on the summit", "Brocken", "06.06.2026"}};
    TdbQSO q(label.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
    ASSERT_TRUE(q.Erste(1, eDBLimitAll));
    for (int i = 0; i < 3; ++i) {
        for (bool weiter = true; weiter && q.getAutore() != i + 1;)
            weiter = q.Naechste(true, true);
        ASSERT_EQ(q.getAutore(), i + 1);
        // The columns have the order of the label and not of the file: column 3 is BEM, which is
        // the fifth field there. Since the stored records are those of the new file, a column must
        // not be read from its old place.
        for (int k = 1; k <= 5; ++k) {
            bool istDatum = false;
            int32_t tag = 0;
            EXPECT_EQ(q.Logbuch_GetQSOStr(k, QString(), istDatum, tag).trimmed(), soll[i][k - 1])
                << "QSO " << i + 1 << " column " << k;
        }
    }
    EXPECT_EQ(int32_t(LL.LogbuchAnzahl), 3);
    // the search finds the whole call
    EXPECT_TRUE(
        q.SearchCall_(QStringLiteral("DL/OE3XYZ/P"), eDBLimitAll, eDBSearchAlle, QString()));
    // The call has 11 characters and would not have fitted the old width of 8. If the old width
    // were still in use, it would be cut and the search would miss it.
    EXPECT_EQ(q.LbGet(2), QStringLiteral("DL/OE3XYZ/P"));
}

TEST_F(LogLeser, BulkInsertsRebuildTheIndexesAndReReadingKeepsTheColumns)
{
    ASSERT_TRUE(importiere(QStringLiteral("log.adi"),
                           "<CALL:4>DL1A<QSO_DATE:8>20240302<LOCATOR:6>JO62QM<EOR>"
                           "<CALL:4>DL2B<QSO_DATE:8>20240301<EOR>",
                           QStringLiteral("ADIF")));
    // Read straight from the database files, since the label does not tell whether its table has
    // its indexes.
    const QStringList indexe = logIndexe(dir.path());
    EXPECT_GE(indexe.size(), 5) << indexe.join(' ').toStdString();
    // A table ending in "_old" would be a leftover copy from rebuilding the log table.
    for (const QString &i : indexe)
        EXPECT_FALSE(i.endsWith(QLatin1String("_old"))) << i.toStdString();
    TdbQSO q(label.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
    // Looks for the second QSO of the file, so a search that just stayed on the first row would be
    // noticed.
    EXPECT_TRUE(q.SearchCall_(QStringLiteral("DL2B"), eDBLimitAll, eDBSearchAlle, QString()));
    EXPECT_EQ(q.LbGet(2), QStringLiteral("DL2B"));

    // re-reading keeps the column table and roles; the rows follow the file
    const QStringList spaltenVorher = spalten();
    const TLLogbuch alt = gespeichert();
    // The first two QSOs are unchanged and a third one is added. Columns and roles have to stay,
    // and the rows must be those of the file without any doubled ones.
    schreibe(QStringLiteral("log.adi"), "<CALL:4>DL1A<QSO_DATE:8>20240302<LOCATOR:6>JO62QM<EOR>"
                                        "<CALL:4>DL2B<QSO_DATE:8>20240301<EOR>"
                                        "<CALL:4>DL3C<QSO_DATE:8>20240303<LOCATOR:6>JO40HB<EOR>");
    ASSERT_TRUE(oImportFkt->EinlesenLogbuch(kEinlesenNeu, false, label.get(), {}, false));
    EXPECT_EQ(spalten(), spaltenVorher);
    EXPECT_EQ(int32_t(gespeichert().LocatorNr), int32_t(alt.LocatorNr));
    EXPECT_EQ(roh(), QList<QByteArray>(
                         {"DL1A;20240302;JO62QM;", "DL2B;20240301;;", "DL3C;20240303;JO40HB;"}));
    erwarteDatumUndCall({"02.03.2024", "01.03.2024", "03.03.2024"}, {"DL1A", "DL2B", "DL3C"});
}

// Columns of the label's log table in row-id order, joined by "|" per row.
QStringList logSpalten(const QString &ordner, const TLLogbuch &LL, const char *spalten)
{
    // The table name is built from the number in the label, so LL has to be read after the import
    // in question; an older copy may name a table that is gone. The list of columns goes into the
    // SQL as it is given.
    return inAllenDateien(ordner, QByteArray("SELECT ") + spalten + " FROM \"" +
                                      ToDatQSO::LogTabellenName(LL.LBTabelle).toLatin1() +
                                      "\" ORDER BY hrowID");
}

TEST_F(LogLeser, RowsAreNumberedFromOneOnEveryImportAndAFailedOneKeepsTheIndexes)
{
    const QByteArray drei = "<CALL:4>DL1A<QSO_DATE:8>20240302<EOR>"
                            "<CALL:4>DL2B<QSO_DATE:8>20240301<EOR>"
                            "<CALL:4>DL3C<QSO_DATE:8>20240303<EOR>";
    ASSERT_TRUE(importiere(QStringLiteral("log.adi"), drei, QStringLiteral("ADIF")));
    const QStringList indexe = logIndexe(dir.path());
    ASSERT_GE(indexe.size(), 5);
    EXPECT_EQ(logSpalten(dir.path(), gespeichert(), "hrowID"), QStringList({"1", "2", "3"}));
    // The number the table object reports is checked beside the row id in the database, so that
    // both are seen to start at 1.
    auto autores = [this] {
        QList<int> r;
        for (const Zeile &z : zeilen())
            r << z.autore;
        return r;
    };
    EXPECT_EQ(autores(), QList<int>({1, 2, 3}));

    // a new import into the emptied table numbers from 1 again
    schreibe(QStringLiteral("log.adi"), drei + "<CALL:4>DL4D<QSO_DATE:8>20240304<EOR>");
    ASSERT_TRUE(oImportFkt->EinlesenLogbuch(kEinlesenNeu, false, label.get(), {}, false));
    EXPECT_EQ(logSpalten(dir.path(), gespeichert(), "hrowID"), QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(autores(), QList<int>({1, 2, 3, 4}));
    EXPECT_EQ(logIndexe(dir.path()), indexe);

    // a run broken off half way by an exception leaves every index
    struct Abbruch : std::runtime_error
    {
        // A type of its own, so that the break cannot be confused with an exception thrown by the
        // import itself.
        Abbruch() : std::runtime_error("Abbruch") {}
    };
    int zeilenGelesen = 0;
    const PFortschrittEinlesenLB werfend = [&](enumEinlesenLBFortschritt m, int32_t, int32_t,
                                               const QString &, bool &) {
        // Throws at the second progress call, when the run is under way and before it has come to
        // the end of the four QSOs.
        if (m == eEinlesenLBFProgress && ++zeilenGelesen == 2)
            throw Abbruch();
    };
    // The exception must not reach the caller: the import has to catch it, put things in order and
    // report false.
    EXPECT_FALSE(oImportFkt->EinlesenLogbuch(kEinlesenNeu, false, label.get(), werfend, false));
    // Were the count higher, the reader would have gone on after the exception.
    EXPECT_EQ(zeilenGelesen, 2);
    EXPECT_EQ(logIndexe(dir.path()), indexe);
    // the label keeps the log it had
    EXPECT_EQ(logSpalten(dir.path(), gespeichert(), "hrowID"), QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(int32_t(gespeichert().LogbuchAnzahl), 4);

    // and the next run works on the table as before
    ASSERT_TRUE(oImportFkt->EinlesenLogbuch(kEinlesenNeu, false, label.get(), {}, false));
    // The run that was broken off must not leave rows or numbers behind, or the ids would no
    // longer go from 1 to 4.
    EXPECT_EQ(logSpalten(dir.path(), gespeichert(), "hrowID"), QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(logIndexe(dir.path()), indexe);
    erwarteDatumUndCall({"02.03.2024", "01.03.2024", "03.03.2024", "04.03.2024"},
                        {"DL1A", "DL2B", "DL3C", "DL4D"});
}

// A column holds its own value: a band the QSO does not hold stays empty, also where its
// frequency tells it.
TEST_F(LogLeser, KeyColumnsOfAnAdifImportHoldTheFormattedValues)
{
    // The first QSO fills all the columns asked for, the second writes its band in capitals and
    // its time with seconds, and the third has a frequency but no band.
    ASSERT_TRUE(importiere(QStringLiteral("log.adi"),
                           "<CALL:6>DL0AAA<QSO_DATE:8>20140101<TIME_ON:4>1000<BAND:3>20m"
                           "<FREQ:6>14.074<MODE:2>CW<RST_SENT:3>599<DXCC:3>230"
                           "<GRIDSQUARE:4>JO40<NAME:6>Name 0<EOR>\n"
                           "<CALL:6>OK1BAA<QSO_DATE:8>20140102<TIME_ON:6>093005<BAND:3>40M"
                           "<MODE:3>FT8<DXCC:3>503<EOR>\n"
                           "<CALL:4>G4AB<QSO_DATE:8>20141231<FREQ:5>7.074<EOR>\n",
                           QStringLiteral("ADIF")));
    // Date and time columns hold a form made for the table, "2014.01.02" and "09:30" from 20140102
    // and 093005. The band stays "40M" as written, and in the third row nothing is derived from
    // 7.074.
    EXPECT_EQ(logSpalten(dir.path(), gespeichert(),
                         "QSO_DATE,CALL,DXCC,GRIDSQUARE,MODE,BAND,FREQ,NAME,TIME_ON,"
                         "RST_SENT")
                  .join('\n')
                  .toStdString(),
              "2014.01.01|DL0AAA|230|JO40|CW|20m|14.074|Name 0|10:00|599\n"
              "2014.01.02|OK1BAA|503||FT8|40M|||09:30|\n"
              "2014.12.31|G4AB|||||7.074|||");
}

// ---------------------------------------------------------------- modern log files

namespace {

// A file that cannot be read gives an empty array. The test then fails at its import or at the
// number of rows, not here.
QByteArray fixtureDatei(const QString &name)
{
    QFile f(fixture(QStringLiteral("import/") + name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The values of one column in row order.
QList<QByteArray> spalte(const QList<QByteArray> &zeilen, int k)
{
    // k counts from 0. value() gives an empty field when k is out of range, also for the -1 that
    // indexOf() returns for an unknown name, so a missing column shows as a list of empty values.
    QList<QByteArray> r;
    for (const QByteArray &z : zeilen)
        r << z.split(';').value(k);
    return r;
}

} // namespace

TEST_F(LogLeser, Utf8AdifValuesAreStoredInTheCodePageAndLostCharactersAreCounted)
{
    QStringList meldungen;
    importDienste().Meldung = [&](const QString &, const QString &t) { meldungen << t; };
    ASSERT_TRUE(importiere(QStringLiteral("utf8.adi"), fixtureDatei("utf8_werte.adi"),
                           QStringLiteral("ADIF")));
    const QStringList s = spalten();
    const QList<QByteArray> r = roh();
    ASSERT_EQ(r.size(), 4);
    // Gives the expected bytes through the program's own conversion, so the test does not have to
    // spell out codes of the code page. A "?" in the text is the replacement itself.
    const auto ansi = [](const char *utf8) {
        return qdplatform::unicodeToAnsi(QString::fromUtf8(utf8));
    };
    EXPECT_EQ(spalte(r, int(s.indexOf("QTH"))),
              QList<QByteArray>({ansi("41900 Petäjävesi"), "??????", ansi("Košice"), "Espoo"}));
    EXPECT_EQ(spalte(r, int(s.indexOf("NAME"))),
              QList<QByteArray>({"Ilkka", "???????", ansi("?ubomír"), "Ilkka"}));
    erwarteDatumUndCall({"02.03.2024", "03.03.2024", "04.03.2024", "01.01.2023"},
                        {"OH2XX", "UA3XX", "OM3XX", "OH2XX"});
    ASSERT_EQ(meldungen.size(), 1);
    // Counted are values and not characters: the second QTH, the second NAME and the third NAME
    // lost something, whether one letter or all of them.
    EXPECT_TRUE(meldungen[0].startsWith(QStringLiteral("4 QSOs eingelesen. 3 Werte enthielten")))
        << meldungen[0].toStdString();

    // the same text in the code page is no UTF-8 and reads byte for byte, without a note
    meldungen.clear();
    // The text has 16 characters and as many bytes in the code page, so the length is right for
    // this form. In UTF-8 it would take 18 bytes.
    const QByteArray alt =
        "<CALL:5>OH2XX<QSO_DATE:8>20240302<QTH:16>" + ansi("41900 Petäjävesi") + "<EOR>\n";
    ASSERT_TRUE(importiere(QStringLiteral("alt.adi"), alt, QStringLiteral("ADIF")));
    EXPECT_EQ(spalte(roh(), int(spalten().indexOf("QTH"))),
              QList<QByteArray>({ansi("41900 Petäjävesi")}));
    EXPECT_TRUE(meldungen.isEmpty());
}

TEST_F(LogLeser, Utf8AdifLengthsMayCountCharacters)
{
    QStringList meldungen;
    importDienste().Meldung = [&](const QString &, const QString &t) { meldungen << t; };
    ASSERT_TRUE(importiere(QStringLiteral("laengen.adi"), fixtureDatei("utf8_laengen.adi"),
                           QStringLiteral("ADIF")));
    const QStringList s = spalten();
    const QList<QByteArray> r = roh();
    const auto ansi = [](const char *utf8) {
        return qdplatform::unicodeToAnsi(QString::fromUtf8(utf8));
    };
    // "Związek" has no "ą" in the code page
    EXPECT_EQ(spalte(r, int(s.indexOf("NAME"))),
              QList<QByteArray>({ansi("Polski Zwi?zek Krótkofalowców Polish Amateur Radio Union"),
                                 ansi("Íèêîëàé"), ansi("Jürgen")}));
    EXPECT_EQ(spalte(r, int(s.indexOf("QTH"))), QList<QByteArray>({"Warszawa", "Kyiv", "Cottbus"}));
    // no record was found damaged; one value lost a character
    ASSERT_EQ(meldungen.size(), 1);
    // A length counted in characters is smaller than the number of bytes in UTF-8. The reader has
    // to see this as another way of counting and not as damage to the record.
    EXPECT_FALSE(meldungen[0].contains(QStringLiteral("beschädigt"))) << meldungen[0].toStdString();
    EXPECT_TRUE(meldungen[0].contains(QStringLiteral("1 Wert enthielt")))
        << meldungen[0].toStdString();
}

TEST_F(LogLeser, AnAdifFileWithoutAnyEndOfRecordIsRefusedAndTheLogStays)
{
    ASSERT_TRUE(importiere(QStringLiteral("vorher.adi"),
                           "<CALL:4>DL1A<QSO_DATE:8>20240302<EOR>\n<CALL:4>DL2B<QSO_DATE:8>"
                           "20240303<EOR>\n",
                           QStringLiteral("ADIF")));
    QStringList meldungen;
    importDienste().Meldung = [&](const QString &, const QString &t) { meldungen << t; };
    // The file is refused as a whole, and the import must give false before it touches the two
    // QSOs read just before.
    EXPECT_FALSE(importiere(QStringLiteral("ohne.adi"), fixtureDatei("ohne_eor.adi"),
                            QStringLiteral("ADIF")));
    ASSERT_EQ(meldungen.size(), 1);
    EXPECT_TRUE(meldungen[0].contains(QStringLiteral("kein Datensatz gefunden")))
        << meldungen[0].toStdString();
    EXPECT_EQ(int32_t(gespeichert().LogbuchAnzahl), 2);
    erwarteDatumUndCall({"02.03.2024", "03.03.2024"}, {"DL1A", "DL2B"});
}

TEST_F(LogLeser, CabrilloExchangesOfAnyLengthGiveTheCallAndTheFilesFrequency)
{
    qdimport::KontestQSO q;
    bool da = false;
    // Four parts on each side, with a call in the middle that can be found by its shape and by
    // both exchanges having the same length. "12", "Q", "92" and "MI" then all belong to the
    // received side, and "MI" is no stray token at the end.
    ASSERT_TRUE(qdimport::ImportQSOCabrillo(
        "QSO: 14025 CW 2024-11-02 2100 W1AW 1 A 38 CT K8MM 12 Q 92 MI", q, da));
    EXPECT_EQ(q.call, QStringLiteral("K8MM"));
    EXPECT_EQ(QStringList({q.rsts1, q.rsts2, q.rsts3, q.rsts4}),
              QStringList({"1", "A", "38", "CT"}));
    EXPECT_EQ(QStringList({q.rstr1, q.rstr2, q.rstr3, q.rstr4}),
              QStringList({"12", "Q", "92", "MI"}));
    // The file gives kHz, the log keeps MHz: 14025 becomes "14.025".
    EXPECT_EQ(q.freq, QStringLiteral("14.025"));
    // one-token exchanges and a transmitter number
    ASSERT_TRUE(
        qdimport::ImportQSOCabrillo("QSO: 7005 CW 2024-11-02 2100 W1AW 5NN K8MM 5NN 1", q, da));
    EXPECT_EQ(q.call, QStringLiteral("K8MM"));
    EXPECT_EQ(q.rsts1, QStringLiteral("5NN"));
    EXPECT_EQ(q.rstr1, QStringLiteral("5NN"));
    EXPECT_EQ(q.freq, QStringLiteral("7.005"));
    EXPECT_EQ(q.band, QStringLiteral("40m"));
    // a band token instead of a frequency gives the band's frequency
    ASSERT_TRUE(qdimport::ImportQSOCabrillo("QSO: 50 CW 2024-11-02 2110 W1AW 599 K9YY 599", q, da));
    // 50 names the band and is not a frequency in kHz. Read as one it would become 0.05, so the
    // frequency has to be the one the band table gives.
    EXPECT_FALSE(q.band.isEmpty());
    EXPECT_EQ(q.freq, oBaender().BandName2FreqS(q.band, QString()));
    EXPECT_NE(q.freq, QStringLiteral("0.05"));

    QStringList meldungen;
    importDienste().Meldung = [&](const QString &, const QString &t) { meldungen << t; };
    ASSERT_TRUE(importiere(QStringLiteral("ss.log"), fixtureDatei("kontest_austausch.log"),
                           QStringLiteral("CABRILLO")));
    const QList<QByteArray> r = roh();
    const QStringList s = spalten();
    EXPECT_EQ(spalte(r, 0), QList<QByteArray>({"K8MM", "N5XX", "K9YY"}));
    const QList<QByteArray> freq = spalte(r, int(s.indexOf("FREQ")));
    ASSERT_EQ(freq.size(), 3);
    EXPECT_EQ(freq[0], "14.025");
    EXPECT_EQ(freq[1], "7.005");
    // the line whose call has no place is refused and named
    ASSERT_EQ(meldungen.size(), 1);
    // Just one message, and it names the refused line by its place in the file, so the user can
    // look it up.
    EXPECT_TRUE(meldungen[0].contains(QStringLiteral("Zeile 7"))) << meldungen[0].toStdString();
}

// A generated UTF-8 file of 5000 QSOs: names in several scripts, lengths counted in bytes and
// in characters by turns, one call on several dates.
TEST_F(LogLeser, AGeneratedUtf8FileOf5000QsosKeepsItsNames)
{
    // Twelve names, some of which the code page holds completely and some of which it cannot hold.
    // The last one is plain ASCII, where both ways of counting give the same length.
    const QStringList namen = {
        QStringLiteral("Jürgen Müller"),    QStringLiteral("Ilkka Petäjä"),
        QStringLiteral("François Lefèvre"), QStringLiteral("Łukasz Żółć"),
        QStringLiteral("Николай Петров"),   QStringLiteral("Γιώργος Παπαδόπουλος"),
        QStringLiteral("山田 太郎"),        QStringLiteral("José Núñez"),
        QStringLiteral("Søren Ærø"),        QStringLiteral("Ľubomír Šťastný"),
        QStringLiteral("Ömer Çelik"),       QStringLiteral("John Smith"),
    };
    const int anzahl = 5000;
    QByteArray datei = "Generated <ADIF_VER:5>3.1.4 <EOH>\n";
    QList<QByteArray> erwartet;
    QStringList calls;
    int verloren = 0;
    for (int i = 0; i < anzahl; ++i) {
        // The running number makes every name different, so a value that slipped into a
        // neighbouring row would be found.
        const QString name = namen.at(i % namen.size()) + QStringLiteral(" ") + QString::number(i);
        const QByteArray utf8 = name.toUtf8();
        // Even numbers declare characters, odd ones bytes. "Jürgen Müller 0" has 15 characters and
        // 17 bytes. As there are twelve names, each one keeps the same way of counting through the
        // whole file.
        const qsizetype laenge = i % 2 ? utf8.size() : name.size();
        const QByteArray call = "DL" + QByteArray::number(i % 7) + "XYZ";
        // The days go from 1 to 28, so every value is a real date in January: i = 1 gives 37 % 28
        // = 9 and with it 20240110. Seven calls share the 5000 QSOs.
        const QByteArray datum = QByteArray::number(20240101 + (i * 37) % 28);
        datei += "<CALL:" + QByteArray::number(call.size()) + ">" + call + " <QSO_DATE:8>" + datum +
                 " <NAME:" + QByteArray::number(laenge) + ">" + utf8 + " <EOR>\n";
        // One character missing in the code page is enough to count the value as lost, and it
        // counts once however many are missing. This matches the way the message counts.
        bool alle = true;
        for (QChar c : name) {
            bool ok = true;
            qdplatform::charToAnsiByte(c, &ok);
            alle = alle && ok;
        }
        verloren += alle ? 0 : 1;
        erwartet << qdplatform::unicodeToAnsi(name);
        calls << QString::fromLatin1(call);
    }
    QStringList meldungen;
    importDienste().Meldung = [&](const QString &, const QString &t) { meldungen << t; };
    ASSERT_TRUE(importiere(QStringLiteral("gross.adi"), datei, QStringLiteral("ADIF")));
    const QList<QByteArray> r = roh();
    ASSERT_EQ(r.size(), anzahl);
    const QList<QByteArray> gelesen = spalte(r, int(spalten().indexOf("NAME")));
    int gleich = 0, gleichOhneVerlust = 0;
    for (int i = 0; i < anzahl; ++i) {
        EXPECT_EQ(gelesen[i], erwartet[i]) << i;
        gleich += gelesen[i] == erwartet[i] ? 1 : 0;
        // Counts the names that came through without any replacement. None of the names has a
        // question mark of its own, so one in the expected bytes stands for a lost character.
        gleichOhneVerlust += !erwartet[i].contains('?') && gelesen[i] == erwartet[i] ? 1 : 0;
    }
    const QList<Zeile> z = zeilen();
    for (int i = 0; i < anzahl; ++i)
        EXPECT_EQ(z[i].call, calls[i]) << i;
    ASSERT_EQ(meldungen.size(), 1);
    EXPECT_EQ(meldungen[0],
              QStringLiteral("%1 QSOs eingelesen. %2 Werte enthielten Zeichen, die der Zeichensatz "
                             "des Programms nicht kennt; sie wurden durch \"?\" ersetzt.")
                  .arg(anzahl)
                  .arg(verloren));
    // Prints the figures for whoever runs the test; nothing is checked here.
    std::cout << "[ figures  ] " << anzahl << " QSOs, " << gleich << " names equal, "
              << gleichOhneVerlust << " of them with every character in the code page, " << verloren
              << " with lost characters; end message: " << meldungen[0].toStdString() << std::endl;
}

TEST_F(LogLeser, TagsWhoseNamesBeginAlikeKeepColumnsOfTheirOwn)
{
    ASSERT_TRUE(importiere(QStringLiteral("qrz.adi"), fixtureDatei("lange_namen.adi"),
                           QStringLiteral("ADIF")));
    const QStringList s = spalten();
    // Cut to 11 characters, MY_GRIDSQUARE and MY_GRIDSQUARE_EXT would both be "MY_GRIDSQUA". The
    // second one gives up two more characters for "_2", and a third of the same beginning gets
    // "_3", so that no column takes over another one's values.
    EXPECT_EQ(s.mid(0, 7), QStringList({"CALL", "QSO_DATE", "MY_GRIDSQUA", "MY_GRIDSQ_2",
                                        "APP_QRZLOG_", "APP_QRZLO_2", "APP_QRZLO_3"}));
    const QList<QByteArray> r = roh();
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].split(';').mid(2, 5),
              QList<QByteArray>({"FN42", "AB", "123456", "20240310", "C"}));
    EXPECT_EQ(r[1].split(';').mid(2, 5), QList<QByteArray>({"FN31", "", "654321", "", "N"}));
    EXPECT_EQ(int32_t(gespeichert().EigLocNr), 3);
    // The whole tag names stay beside the log table, for the field mapping.
    const uint32_t tabelle = gespeichert().LBTabelle;
    // The list has one entry for each column in its order. The eighth column has no tag in the
    // file and therefore an empty entry.
    EXPECT_EQ(qdimport::VolleNamen(label.get(), tabelle).mid(0, 8),
              QStringList({"CALL", "QSO_DATE", "MY_GRIDSQUARE", "MY_GRIDSQUARE_EXT",
                           "APP_QRZLOG_LOGID", "APP_QRZLOG_QSLDATE", "APP_QRZLOG_STATUS", ""}));
    // A new import of the label drops the old table and the names kept for it.
    ASSERT_TRUE(importiere(QStringLiteral("qrz.adi"), fixtureDatei("lange_namen.adi"),
                           QStringLiteral("ADIF")));
    EXPECT_NE(gespeichert().LBTabelle, tabelle);
    // 52 empty strings are what a table without kept names gives. The old number was saved before
    // the second import, as the label then holds the new one.
    EXPECT_EQ(qdimport::VolleNamen(label.get(), tabelle), QStringList(52));
    EXPECT_EQ(qdimport::VolleNamen(label.get(), gespeichert().LBTabelle).at(5),
              QStringLiteral("APP_QRZLOG_QSLDATE"));
}

TEST_F(LogLeser, WhenColumnsRunOutKnownFieldsComeFirstAndTheRestIsNamed)
{
    // the application tags come first in the file, the known fields in a later QSO
    QByteArray datei = "<CALL:4>DL1A <QSO_DATE:8>20240302";
    // CALL, QSO_DATE and 48 application tags are 50 fields; the second QSO adds six known ones.
    // With 56 fields for 52 columns, four have to go.
    for (int i = 1; i <= 48; ++i)
        datei += " <APP_X_" + QByteArray::number(i) + ":1>" + QByteArray::number(i % 10);
    datei += " <EOR>\n<CALL:4>DL1A <QSO_DATE:8>20230405 <NAME:3>Udo <QTH:4>Gera <SRX:2>17 "
             "<STX:2>22 <MY_RIG:3>FT1 <RIG:3>TS2 <EOR>\n";
    QStringList meldungen;
    importDienste().Meldung = [&](const QString &, const QString &t) { meldungen << t; };
    ASSERT_TRUE(importiere(QStringLiteral("viele.adi"), datei, QStringLiteral("ADIF")));
    const QStringList s = spalten();
    ASSERT_EQ(s.size(), 52);
    for (const char *n : {"NAME", "QTH", "SRX", "STX", "MY_RIG", "RIG"})
        EXPECT_TRUE(s.contains(QLatin1String(n))) << n;
    // The six known fields get their columns though they come later in the file, so the
    // application tags end with APP_X_44 and the last four are dropped.
    EXPECT_EQ(s.last(), QStringLiteral("APP_X_44"));
    const QList<QByteArray> r = roh();
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(spalte(r, int(s.indexOf("SRX"))), QList<QByteArray>({"", "17"}));
    EXPECT_EQ(spalte(r, int(s.indexOf("APP_X_44"))), QList<QByteArray>({"4", ""}));
    ASSERT_EQ(meldungen.size(), 1);
    EXPECT_TRUE(meldungen[0].endsWith(QStringLiteral(
        "Nicht eingelesen (mehr als 52 Felder): APP_X_45, APP_X_46, APP_X_47, APP_X_48.")))
        << meldungen[0].toStdString();
}

// A logger's records of about 54 tags, the first without CALL and SUBMODE: the fields with a
// role take their columns before the other tags met first, every QSO keeps its call and
// submode, and the tags left out are named.
TEST_F(LogLeser, FieldsWithARoleGetColumnsBeforeOtherTagsMetEarlier)
{
    // Builds one record with 51 filler tags. With CALL and SUBMODE it has 56 fields, which leaves
    // 47 columns for the fillers after the five with a role.
    const auto satz = [](int i, bool mitCall) {
        QByteArray r;
        if (mitCall)
            r += "<CALL:5>DL" + QByteArray::number(100 + i) + " <SUBMODE:4>FT4" +
                 QByteArray::number(i % 10) + ' ';
        // The sums keep every part at two digits, days 10 to 29 and minutes 10 to 59, so the
        // declared lengths of 8 and 4 are right for each record.
        r += "<QSO_DATE:8>202403" + QByteArray::number(10 + i % 20) + " <TIME_ON:4>12" +
             QByteArray::number(10 + i % 50) + " <MODE:4>MFSK";
        for (int k = 1; k <= 51; ++k)
            r += " <FELD_" + QByteArray::number(k) + ":2>" + QByteArray::number(10 + k);
        return r + " <EOR>\n";
    };
    QByteArray datei = "<ADIF_VER:5>3.1.4 <EOH>\n" + satz(0, false);
    for (int i = 1; i < 50; ++i)
        datei += satz(i, true);
    QStringList meldungen;
    importDienste().Meldung = [&](const QString &, const QString &t) { meldungen << t; };
    ASSERT_TRUE(importiere(QStringLiteral("modern.adi"), datei, QStringLiteral("ADIF")));
    const QStringList s = spalten();
    ASSERT_EQ(s.size(), 52);
    // QSO_DATE, TIME_ON and MODE are met first. CALL and SUBMODE appear in the second QSO, behind
    // all the fillers, and still come before the first of them.
    EXPECT_EQ(s.mid(0, 5), QStringList({"QSO_DATE", "TIME_ON", "MODE", "CALL", "SUBMODE"}));
    const TLLogbuch LL = gespeichert();
    EXPECT_EQ(int32_t(LL.RufZNr), 4);
    EXPECT_EQ(int32_t(LL.SubModeNr), 5);
    const QList<Zeile> z = zeilen();
    ASSERT_EQ(z.size(), 50);
    const QList<QByteArray> r = roh();
    for (int i = 1; i < 50; ++i) {
        EXPECT_EQ(z[i].call, QStringLiteral("DL%1").arg(100 + i));
        EXPECT_EQ(spalte(r, 4)[i], "FT4" + QByteArray::number(i % 10));
        // The last column is FELD_47 with the value 10 + 47 = 57. The fillers 48 to 51 are the
        // ones the message names.
        EXPECT_EQ(spalte(r, 51)[i], "57");
    }
    // A QSO without a call is stored all the same, and its row must not take over the call of
    // another one.
    EXPECT_TRUE(z[0].call.isEmpty());
    ASSERT_EQ(meldungen.size(), 1);
    EXPECT_EQ(meldungen[0], QStringLiteral("50 QSOs eingelesen. Nicht eingelesen (mehr als 52 "
                                           "Felder): FELD_48, FELD_49, FELD_50, FELD_51."));
}

// Values longer than the 255 characters a value keeps are stored cut and named with field,
// QSO, line and length; so is a QSO whose line runs past the 8000 characters of a record.
TEST_F(LogLeser, CutAdifValuesAndLinesAreNamedInTheEndMessage)
{
    // 300 characters with a "!" at the very end, so a value that was not cut would give itself
    // away. The comment with 256 is just one above the limit.
    const QByteArray notiz = QByteArray("Notiz ").repeated(50).left(299) + '!';
    const QByteArray kommentar = QByteArray(256, 'k');
    const QByteArray datei = "<ADIF_VER:5>3.1.4 <EOH>\n"
                             "<CALL:4>DL1A <QSO_DATE:8>20240301 <NOTES:300>" +
                             notiz +
                             " <EOR>\n"
                             "<CALL:4>OK1X <QSO_DATE:8>20240302 <NOTES:5>kurz! <EOR>\n"
                             "<CALL:4>G4AB <QSO_DATE:8>20240303\n<COMMENT:256>" +
                             kommentar + " <EOR>\n";
    QStringList meldungen;
    importDienste().Meldung = [&](const QString &, const QString &t) { meldungen << t; };
    ASSERT_TRUE(importiere(QStringLiteral("lang.adi"), datei, QStringLiteral("ADIF")));
    const QList<QByteArray> r = roh();
    EXPECT_EQ(spalte(r, int(spalten().indexOf("NOTES"))),
              QList<QByteArray>({notiz.left(255), "kurz!", ""}));
    EXPECT_EQ(spalte(r, int(spalten().indexOf("COMMENT"))),
              QList<QByteArray>({"", "", kommentar.left(255)}));
    // the log reads the value as stored
    const TQSOProjekt p = QSOProjektAus(*label);
    TdbQSO log(label.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
    ASSERT_TRUE(log.Erste(1, eDBLimitAll));
    // LbRohFeld() counts columns from 1, the list from 0, hence the plus 1.
    EXPECT_EQ(LbRohFeld(p, log.getRecVx3(), int(spalten().indexOf("NOTES")) + 1, false),
              QString::fromLatin1(notiz.left(255)));
    ASSERT_EQ(meldungen.size(), 1);
    EXPECT_EQ(meldungen[0],
              QStringLiteral("3 QSOs eingelesen. 2 Werte waren länger als 255 Zeichen; nur ihre "
                             "ersten 255 Zeichen wurden eingelesen: NOTES in QSO 1 (Zeile 2, 300 "
                             "Zeichen), COMMENT in QSO 3 (Zeile 5, 256 Zeichen)."))
        << meldungen[0].toStdString();

    // call, date, 33 values of 255 characters and the empty DXCC and locator columns: a line of
    // 8463 characters
    QByteArray breit = "<CALL:4>DL1A <QSO_DATE:8>20240301";
    for (int k = 1; k <= 33; ++k)
        breit += " <FELD_" + QByteArray::number(k) + ":255>" + QByteArray(255, char('a' + k % 26));
    meldungen.clear();
    ASSERT_TRUE(
        importiere(QStringLiteral("breit.adi"), breit + " <EOR>\n", QStringLiteral("ADIF")));
    ASSERT_EQ(roh().size(), 1);
    // An ADIF row has no length byte in front, so all 8000 bytes of the record hold text, one more
    // than for a line of a text file.
    EXPECT_EQ(roh()[0].size(), 8000);
    ASSERT_EQ(meldungen.size(), 1);
    EXPECT_EQ(meldungen[0],
              QStringLiteral("1 QSO eingelesen. 1 QSO war mit seinen Feldern länger als 8000 "
                             "Zeichen; nur seine ersten 8000 Zeichen wurden eingelesen: QSO 1 "
                             "(Zeile 1, 8463 Zeichen)."))
        << meldungen[0].toStdString();
}

// ---------------------------------------------------------------- damaged ADIF records

struct AdifSchaden
{
    const char *was;
    QByteArray datei;
    QString zeilen;          // the lines the end message names as damaged
    QList<QByteArray> namen; // the NAME values stored, in file order
};

TEST_F(LogLeser, AdifValuesRunningPastTheRecordEndAreNamedWithTheirLines)
{
    // Leaves the bytes of the literal as they are, while ansi converts them to the code page. The
    // two give the same name in the form of the file and in the form of the table.
    const auto utf8 = [](const char *s) { return QByteArray(s); };
    const auto ansi = [](const char *s) { return qdplatform::unicodeToAnsi(QString::fromUtf8(s)); };
    // The wrong lengths reach past the value into the end mark of the record. "Jörg" has 4 bytes
    // in the code page but declares 9; "Jürgen" has 7 in UTF-8 and declares 8, one too many. The
    // expected names are without blanks or pieces of the mark.
    const QList<AdifSchaden> faelle = {
        {"8-bit text",
         "<ADIF_VER:5>3.1.4 <EOH>\n<CALL:4>OK1X <QSO_DATE:8>20240305 <NAME:4>" + ansi("Jörg") +
             " <EOR>\n<CALL:4>DL1A <QSO_DATE:8>20231201 <NAME:9>" + ansi("Jörg") +
             " <EOR>\n<CALL:4>G4AB <QSO_DATE:8>20240117 <NAME:3>Bob <EOR>\n",
         QStringLiteral("Zeile 3"),
         {ansi("Jörg"), ansi("Jörg"), "Bob"}},
        {"UTF-8, lengths in characters",
         "<ADIF_VER:5>3.1.4 <EOH>\n<CALL:4>OK1X <QSO_DATE:8>20240305 <NAME:6>" + utf8("Jürgen") +
             " <EOR>\n<CALL:4>DL1A <QSO_DATE:8>20231201 <NAME:6>" + utf8("Jürgen") +
             " <EOR>\n<CALL:4>G4AB <QSO_DATE:8>20240117 <NAME:12>" + utf8("Jürgen") +
             "<EOR>\n<CALL:4>F5XY <QSO_DATE:8>20220630 <NAME:20>" + utf8("Sérgio") + "\n<EOR>\n",
         QStringLiteral("Zeilen 4, 5"),
         {ansi("Jürgen"), ansi("Jürgen"), ansi("Jürgen"), ansi("Sérgio")}},
        {"UTF-8, lengths in bytes",
         "<CALL:4>OK1X <QSO_DATE:8>20240305 <NAME:7>" + utf8("Jürgen") +
             " <EOR>\n<CALL:4>DL1A <QSO_DATE:8>20231201 <NAME:8>" + utf8("Jürgen") +
             "<EOR>\n<CALL:4>G4AB <QSO_DATE:8>20240117 <NAME:7>" + utf8("Sérgio") + " <EOR>\n",
         QStringLiteral("Zeile 2"),
         {ansi("Jürgen"), ansi("Jürgen"), ansi("Sérgio")}},
    };
    for (const AdifSchaden &f : faelle) {
        SCOPED_TRACE(f.was);
        QStringList meldungen;
        importDienste().Meldung = [&](const QString &, const QString &t) { meldungen << t; };
        ASSERT_TRUE(importiere(QStringLiteral("schaden.adi"), f.datei, QStringLiteral("ADIF")));
        EXPECT_EQ(spalte(roh(), int(spalten().indexOf("NAME"))), f.namen);
        ASSERT_EQ(meldungen.size(), 1);
        // The record is read and its value saved, yet its line is named, because the length in the
        // file was wrong and the user should look at it.
        EXPECT_TRUE(meldungen[0].contains(QStringLiteral("beschädigt (") + f.zeilen + ')'))
            << meldungen[0].toStdString();
    }
}

TEST_F(LogLeser, ATagFirstMetPastTheFiftySecondOfItsRecordIsStoredOrNamed)
{
    QStringList meldungen;
    importDienste().Meldung = [&](const QString &, const QString &t) { meldungen << t; };
    // 52 tags, 20 of them skipped ones, then USER3: a column is left for it
    QByteArray frei = "<CALL:4>DL1A <QSO_DATE:8>20240302";
    // Two fields and 30 numbered ones make 32; with 20 tags the reader skips, 52 have gone by
    // before USER3. It is the 53rd tag but the 33rd field, so there is room for it.
    for (int i = 1; i <= 30; ++i)
        frei += " <SRX_" + QByteArray::number(i) + ":1>" + QByteArray::number(i % 10);
    for (int i = 0; i < 20; ++i)
        frei += i % 2 ? " <MY_LAT:4>N050" : " <PFX:3>DL1";
    frei += " <USER3:5>Tisch <EOR>\n<CALL:4>OK1X <QSO_DATE:8>20231105 <EOR>\n";
    ASSERT_TRUE(importiere(QStringLiteral("frei.adi"), frei, QStringLiteral("ADIF")));
    EXPECT_EQ(spalte(roh(), int(spalten().indexOf("USER3"))), QList<QByteArray>({"Tisch", ""}));
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.value(0).toStdString();

    // 52 distinct fields fill every column: USER3 is named with the other tag left out
    QByteArray voll = "<CALL:4>DL1A <QSO_DATE:8>20240302";
    // Here CALL, QSO_DATE and 50 numbered fields really use up the 52 columns. USER3 in the same
    // record and STX in the next one are both left out and named in the order they were met.
    for (int i = 1; i <= 50; ++i)
        voll += " <SRX_" + QByteArray::number(i) + ":1>" + QByteArray::number(i % 10);
    voll += " <USER3:5>Tisch <EOR>\n<CALL:4>OK1X <QSO_DATE:8>20231105 <STX:2>17 <EOR>\n";
    meldungen.clear();
    ASSERT_TRUE(importiere(QStringLiteral("voll.adi"), voll, QStringLiteral("ADIF")));
    EXPECT_EQ(spalten().size(), 52);
    EXPECT_FALSE(spalten().contains(QStringLiteral("USER3")));
    ASSERT_EQ(meldungen.size(), 1);
    EXPECT_TRUE(meldungen[0].endsWith(QStringLiteral("Nicht eingelesen (mehr als 52 Felder): "
                                                     "USER3, STX.")))
        << meldungen[0].toStdString();
    erwarteDatumUndCall({"02.03.2024", "05.11.2023"}, {"DL1A", "OK1X"});
}

TEST_F(LogLeser, TagsWhoseNamesAreNoFieldNamesBecomeNoColumnsAndAreNamed)
{
    // Four kinds of broken names: a single byte outside ASCII, hyphens alone, an end mark without
    // its bracket that runs into the next tag, and a semicolon, which would break the stored row.
    // Because of the third, TIME_ON is lost and there is no column for it.
    const QByteArray datei = "<ADIF_VER:5>3.1.4 <EOH>\n"
                             "<CALL:4>OK1X <QSO_DATE:8>20240305 <NAME:3>Udo <EOR>\n"
                             "<CALL:4>DL1A <QSO_DATE:8>20231201 <\xE4:3>xyz <--:2>ab\n"
                             "<NAME:4>Jens <EOR>\n"
                             "<CALL:4>G4AB <QSO_DATE:8>20240117 <EOR/<TIME_ON:4>1205 <X;Y:1>1 "
                             "<QTH:4>Bath <EOR>\n"
                             "<CALL:4>F5XY <QSO_DATE:8>20220630 <--:2>cd <EOR>\n";
    QStringList meldungen;
    importDienste().Meldung = [&](const QString &, const QString &t) { meldungen << t; };
    ASSERT_TRUE(importiere(QStringLiteral("muell.adi"), datei, QStringLiteral("ADIF")));
    EXPECT_EQ(spalten(), QStringList({"CALL", "QSO_DATE", "NAME", "QTH", "DXCC", "GRIDSQUARE"}));
    EXPECT_EQ(roh(), QList<QByteArray>({"OK1X;20240305;Udo;;;", "DL1A;20231201;Jens;;;",
                                        "G4AB;20240117;;Bath;;", "F5XY;20220630;;;;"}));
    ASSERT_EQ(meldungen.size(), 1);
    // "--" occurs again in the last record but is named once, with the line where it was first
    // met. The byte E4 is converted for the message, since the file holds it in the code page.
    EXPECT_EQ(
        meldungen[0],
        QStringLiteral("4 QSOs eingelesen. Nicht eingelesen (kein gültiger ADIF-Feldname, die "
                       "Datensätze bitte prüfen): \"%1\" (Zeile 3), \"--\" (Zeile 3), "
                       "\"EOR/<TIME_ON\" (Zeile 5), \"X;Y\" (Zeile 5).")
            .arg(qdplatform::ansiToUnicode(QByteArray("\xE4"))));
}

// Text in angle brackets inside a value is no tag unless it is a data specifier with a
// numeric length: a value of its declared length keeps it whole.
TEST_F(LogLeser, AngleBracketTextInAValueStaysInTheValueAndMakesNoColumn)
{
    // The texts look like tags in different ways: addresses with a colon, letters where the length
    // belongs, and nothing behind the colon. Each one is written with its true length.
    const QByteArray kommentare[] = {
        "QSL via <https://qrz.com/db/DL1ABC>",
        "mail <mailto:ok1x@qsl.net>",
        "<ftp://g4ab.uk/log> <a:b> <DL1A:x>",
        "QSL <VIA:DL1ABC:X> <1:2> <CALL:>",
    };
    QByteArray datei = "<ADIF_VER:5>3.1.4 <EOH>\n";
    for (const QByteArray &k : kommentare)
        datei += "<CALL:4>DL1A <QSO_DATE:8>20260614 <COMMENT:" + QByteArray::number(k.size()) +
                 ">" + k + " <NAME:3>Udo <EOR>\n";
    // a length running past the record: the value is cut at the next real tag only
    datei += "<CALL:4>OK1X <QSO_DATE:8>20260615 <COMMENT:60>see <https://x.y/z> <NAME:3>Eva "
             "<EOR>\n";
    QStringList meldungen;
    importDienste().Meldung = [&](const QString &, const QString &t) { meldungen << t; };
    ASSERT_TRUE(importiere(QStringLiteral("klammern.adi"), datei, QStringLiteral("ADIF")));
    EXPECT_EQ(spalten(),
              QStringList({"CALL", "QSO_DATE", "COMMENT", "NAME", "DXCC", "GRIDSQUARE"}));
    // The fifth value declares 60 characters and would take in the NAME tag. It is cut in front of
    // that tag, and the address in angle brackets before it does not count as one.
    QList<QByteArray> soll;
    for (const QByteArray &k : kommentare)
        soll << k;
    soll << "see <https://x.y/z>";
    const QList<QByteArray> rows = roh();
    EXPECT_EQ(spalte(rows, int(spalten().indexOf("COMMENT"))), soll);
    EXPECT_EQ(spalte(rows, int(spalten().indexOf("NAME"))),
              QList<QByteArray>({"Udo", "Udo", "Udo", "Udo", "Eva"}));
    // only the record whose length runs past its end is damaged
    ASSERT_EQ(meldungen.size(), 1);
    EXPECT_TRUE(meldungen[0].contains(QStringLiteral("beschädigt (Zeile 6)")))
        << meldungen[0].toStdString();
    EXPECT_FALSE(meldungen[0].contains(QStringLiteral("Nicht eingelesen")))
        << meldungen[0].toStdString();
}

// Text shaped like a tag inside a value of its declared length stays in the value; bracket
// text without a numeric length is no tag. A value is cut only where its length would swallow
// the rest of the record; a value that ends in the middle of text and holds a tag names its
// record damaged, cut or not.
TEST_F(LogLeser, TagShapedTextInAValueOfItsDeclaredLengthStaysInTheValue)
{
    struct Fall
    {
        const char *was;
        QByteArray felder; // between the date and the end of the record
        QByteArray kommentar, name;
        // Whether the end message has to name the record. Where it is false, there must be no
        // message at all.
        bool beschaedigt;
    };
    // "see <x:5> and more" has exactly 18 characters, so it is kept whole. With 25 declared, the
    // value reaches 7 characters into the NAME tag and is cut back to 18. With 9, "abc<d:2>x" ends
    // in the middle of a word behind a tag: the value stays at its length and the record is named.
    const QList<Fall> faelle = {
        {"a data specifier in the value", "<COMMENT:18>see <x:5> and more <NAME:3>Tom",
         "see <x:5> and more", "Tom", false},
        {"a known tag in the value", "<COMMENT:21>via <QSL_VIA:6>DL1XYZ <NAME:3>Tom",
         "via <QSL_VIA:6>DL1XYZ", "Tom", false},
        {"a known tag in the value, a URL after it",
         "<COMMENT:21>via <QSL_VIA:6>DL1XYZ <https://qrz.com> <NAME:3>Tom", "via <QSL_VIA:6>DL1XYZ",
         "Tom", false},
        {"a URL after a too short length",
         "<COMMENT:7>QSL via <https://qrz.com/db/DL1ABC> <NAME:3>Tom", "QSL via", "Tom", false},
        {"a value at the record's end", "<NAME:3>Tom <COMMENT:18>see <x:5> and more",
         "see <x:5> and more", "Tom", false},
        {"a length that swallows the next tag", "<COMMENT:25>see <x:5> and more <NAME:3>Tom",
         "see <x:5> and more", "Tom", true},
        // the swallowed tag's own length is wrong: nothing is cut, the record is named
        {"a length that swallows a tag of a wrong length",
         "<COMMENT:9>abc<d:2>xyz<QTH:6>Berlin <NAME:3>Tom", "abc<d:2>x", "Tom", true},
        {"a length that ends inside a tag", "<NAME:3>Tom <COMMENT:7>abcde<lala:2>asd<lili:2>ab",
         "abcde<l", "Tom", true},
        {"text without a tag after a value", "<COMMENT:2>NY // New York <NAME:3>Tom", "NY", "Tom",
         false},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.was);
        const QByteArray datei = "<ADIF_VER:5>3.1.4 <EOH>\n"
                                 "<CALL:4>OK1X <QSO_DATE:8>20240305 <NAME:3>Udo <EOR>\n"
                                 "<CALL:4>DL1A <QSO_DATE:8>20240306 " +
                                 f.felder + " <EOR>\n";
        QStringList meldungen;
        importDienste().Meldung = [&](const QString &, const QString &t) { meldungen << t; };
        ASSERT_TRUE(importiere(QStringLiteral("tagtext.adi"), datei, QStringLiteral("ADIF")));
        const QStringList s = spalten();
        // These names occur inside values or addresses and in no real tag of the files. A column
        // of that name would mean that text was taken for a field.
        for (const char *n : {"X", "QSL_VIA", "HTTPS"})
            EXPECT_FALSE(s.contains(QLatin1String(n))) << n;
        const QList<QByteArray> r = roh();
        // The first record has no COMMENT, so its field is empty; the value in question is in the
        // second row.
        EXPECT_EQ(spalte(r, int(s.indexOf("COMMENT"))), QList<QByteArray>({"", f.kommentar}));
        EXPECT_EQ(spalte(r, int(s.indexOf("NAME"))), QList<QByteArray>({"Udo", f.name}));
        erwarteDatumUndCall({"05.03.2024", "06.03.2024"}, {"OK1X", "DL1A"});
        if (f.beschaedigt) {
            ASSERT_EQ(meldungen.size(), 1);
            EXPECT_TRUE(meldungen[0].contains(QStringLiteral("beschädigt (Zeile 3)")))
                << meldungen[0].toStdString();
        } else {
            EXPECT_TRUE(meldungen.isEmpty()) << meldungen.value(0).toStdString();
        }
    }
}

// A tag without a name is named with its line like any other tag not read; the tags after it
// are read.
TEST_F(LogLeser, ATagWithoutANameIsNamedAndTheRestOfItsRecordIsRead)
{
    // Nameless tags stand in the middle of a record and at the beginning of a line. The fields
    // behind them show whether the reader finds its way back to the next tag.
    const QByteArray datei = "<ADIF_VER:5>3.1.4 <EOH>\n"
                             "<CALL:4>OK1X <QSO_DATE:8>20240305 <NAME:3>Udo <EOR>\n"
                             "<CALL:4>DL1A <QSO_DATE:8>20231201 <:3>abc <NAME:4>Jens "
                             "<BAND:3>20m <MODE:2>CW <EOR>\n"
                             "<CALL:4>G4AB <QSO_DATE:8>20240117\n<  :3>xyz <NAME:3>Bob "
                             "<BAND:3>40m <:5>qwert <MODE:3>SSB <EOR>\n";
    QStringList meldungen;
    importDienste().Meldung = [&](const QString &, const QString &t) { meldungen << t; };
    ASSERT_TRUE(importiere(QStringLiteral("leer.adi"), datei, QStringLiteral("ADIF")));
    const QList<QByteArray> rows = roh();
    const auto werte = [&](const char *name) { return spalte(rows, int(spalten().indexOf(name))); };
    EXPECT_EQ(werte("NAME"), QList<QByteArray>({"Udo", "Jens", "Bob"}));
    EXPECT_EQ(werte("BAND"), QList<QByteArray>({"", "20m", "40m"}));
    EXPECT_EQ(werte("MODE"), QList<QByteArray>({"", "CW", "SSB"}));
    erwarteDatumUndCall({"05.03.2024", "01.12.2023", "17.01.2024"}, {"OK1X", "DL1A", "G4AB"});
    ASSERT_EQ(meldungen.size(), 1);
    // The tags are shown as written, so "<:3>" and "<  :3>" are two entries. "<:5>" has the same
    // empty name as "<:3>" and is not listed again.
    EXPECT_EQ(meldungen[0],
              QStringLiteral("3 QSOs eingelesen. Nicht eingelesen (kein gültiger ADIF-Feldname, "
                             "die Datensätze bitte prüfen): \"<:3>\" (Zeile 3), \"<  :3>\" "
                             "(Zeile 5)."));
}

// A field whose length is no number is read as a field without a value and named with its
// line; other text in angle brackets stays passed over or in its value without a word.
TEST_F(LogLeser, AFieldWhoseLengthIsNoNumberIsNamedAndOtherBracketTextIsNot)
{
    // The text after a broken length, "Udo" or "1200", is dropped and not guessed at. In the last
    // record "<NAME:abc>" lies within a COMMENT of 14 characters and is part of the value, so it
    // must not be reported.
    const QByteArray datei = "<ADIF_VER:5>3.1.4 <EOH>\n"
                             "<CALL:4>DL1A <NAME:abc>Udo <QSO_DATE:8>20240301 <TIME_ON:x>1200 "
                             "<EOR>\n"
                             "<CALL:4>OK1X <QSO_DATE:8>20240302\n<QTH:>Brno <NAME:3>Eva "
                             "<TIME_ON:4>1305 <EOR>\n"
                             "<CALL:4>G4AB <grin> <https://qrz.com/db/G4AB> <QSO_DATE:8>20240303 "
                             "<COMMENT:14>x <NAME:abc> y <NAME:3>Bob <EOR>\n";
    QStringList meldungen;
    importDienste().Meldung = [&](const QString &, const QString &t) { meldungen << t; };
    ASSERT_TRUE(importiere(QStringLiteral("laenge.adi"), datei, QStringLiteral("ADIF")));
    const QList<QByteArray> rows = roh();
    const auto werte = [&](const char *name) { return spalte(rows, int(spalten().indexOf(name))); };
    EXPECT_EQ(werte("NAME"), QList<QByteArray>({"", "Eva", "Bob"}));
    EXPECT_EQ(werte("QTH"), QList<QByteArray>({"", "", ""}));
    EXPECT_EQ(werte("TIME_ON"), QList<QByteArray>({"", "1305", ""}));
    // the sound time tag gives the column its type and picture
    const TLLogbuch LL = gespeichert();
    // Column numbers start at 1, so the position in the list is raised by 1 and lowered again for
    // the index into DBBlock. The first time tag met has no usable length; the four digits of the
    // next one give the format.
    const int zeit = int(spalten().indexOf("TIME_ON")) + 1;
    EXPECT_EQ(int32_t(LL.UTCNr), zeit);
    EXPECT_EQ(LL.DBBlock[zeit - 1].typ, 't');
    EXPECT_EQ(LL.DBBlock[zeit - 1].Format.str(), QStringLiteral("hhmm"));
    EXPECT_EQ(werte("COMMENT"), QList<QByteArray>({"", "", "x <NAME:abc> y"}));
    // a bare name is a field without a length: here one without a value
    EXPECT_EQ(werte("GRIN"), QList<QByteArray>({"", "", ""}));
    EXPECT_FALSE(spalten().contains(QStringLiteral("HTTPS")));
    erwarteDatumUndCall({"01.03.2024", "02.03.2024", "03.03.2024"}, {"DL1A", "OK1X", "G4AB"});
    ASSERT_EQ(meldungen.size(), 1);
    EXPECT_EQ(meldungen[0],
              QStringLiteral("3 QSOs eingelesen. Nicht eingelesen (beschädigtes Feld, seine Länge "
                             "ist keine Zahl; die Datensätze bitte prüfen): \"<NAME:abc>\" "
                             "(Zeile 2), \"<TIME_ON:x>\" (Zeile 2), \"<QTH:>\" (Zeile 4)."));
}

// A re-read that finds no QSO in the file keeps the label's log and says so once, for every
// reader that copies a log.
TEST_F(LogLeser, AReReadOfALogWithoutQSOsKeepsTheLogbookAndSaysSo)
{
    struct Fall
    {
        const char *name;
        // The same log twice, once with one QSO and once with none. Apart from the QSO the second
        // file is still valid for its reader, or completely empty in the case of the text file.
        QByteArray voll, leer;
        const char *art; // what the log search names it; empty: dBase or the text wizard
        bool text;
    };
    const QByteArray adifKopf = "Log <ADIF_VER:5>3.1.0\n<EOH>\n";
    const Fall faelle[] = {
        {"log.adi", adifKopf + "<CALL:6>OK1XYZ <QSO_DATE:8>20240302 <EOR>\n", adifKopf + "<EOR>\n",
         "ADIF", false},
        {"log.cbr",
         "START-OF-LOG: 3.0\nQSO: 14025 CW 2024-03-02 1205 DK0XX 599 001 OK1XYZ 599 017\n"
         "END-OF-LOG:\n",
         "START-OF-LOG: 3.0\nEND-OF-LOG:\n", "CABRILLO", false},
        {"log.stf",
         "STF1\nQSOORDER CALL DATE TIME BAND MODE\nQSOLIST\nOK1XYZ 20240302 1205 20M CW\n"
         "ENDQSOLIST\n",
         "STF1\nQSOORDER CALL DATE TIME BAND MODE\nQSOLIST\nENDQSOLIST\n", "STF", false},
        {"log.edi",
         "[REG1TEST;1]\nPBand=144 MHz\n[QSORecords;1]\n"
         "240302;1205;OK1XYZ;1;59;001;57;017;;JN79XX;350;;N;;\n[END;Test]\n",
         "[REG1TEST;1]\nPBand=144 MHz\n[QSORecords;0]\n[END;Test]\n", "EDI", false},
        {"log.dbf", dbfDatei(0, kDBFSpalten, {{"20240302", "OK1XYZ", "Petr"}}),
         dbfDatei(0, kDBFSpalten, {}), "", false},
        {"log.txt", "20240302;OK1XYZ\n", "", "", true},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        // Every case begins with a label of its own, so that no columns or settings of the reader
        // before it remain.
        label = neuesProjekt(QString::fromLatin1(f.name), [](TLLogbuch &) {}, eProjectLabel);
        // Both branches set IstDBF, so the cases do not depend on their order, although
        // textDefinition() replaces it for good.
        if (f.text)
            textDefinition(2, ';', '"', false, {"DATUM", "CALL"});
        else
            importDienste().IstDBF = qdimport::IstDBF;
        ASSERT_TRUE(importiere(QString::fromLatin1(f.name), f.voll, QString::fromLatin1(f.art)));
        erwarteDatumUndCall({"02.03.2024"}, {"OK1XYZ"});
        // Taken after the good import and compared with the label after the failed one.
        const TLLogbuch vorher = gespeichert();
        meldungen.clear();

        schreibe(QString::fromLatin1(f.name), f.leer);
        EXPECT_FALSE(oImportFkt->EinlesenLogbuch(kEinlesenNeu, false, label.get(), {}, false));

        erwarteDatumUndCall({"02.03.2024"}, {"OK1XYZ"});
        const TLLogbuch nachher = gespeichert();
        // Compares the records byte by byte, so a change in any field counts: the number of QSOs,
        // the table number, a column or a role.
        EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(&nachher), sizeof nachher),
                  QByteArray(reinterpret_cast<const char *>(&vorher), sizeof vorher));
        EXPECT_EQ(meldungen.size(), 1) << meldungen.join('|').toStdString();
        // value(0) gives an empty text if there was no message. The check below then fails in the
        // normal way and the loop goes on to the next reader.
        const QString m = meldungen.value(0);
        EXPECT_TRUE(m.startsWith(QStringLiteral("Logbuch nicht eingelesen: ")) &&
                    m.contains(QStringLiteral("unverändert erhalten")))
            << m.toStdString();
    }
}

} // namespace logleser_test
