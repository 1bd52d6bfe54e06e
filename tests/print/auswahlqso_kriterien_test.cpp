// The criteria run of the QSO selection over logs bound from ADIF and contest files and over a
// family logbook: exactly the QSOs whose fields meet the conditions reach the print list.
#include "print/AuswahlQSOOptionenFkt.h"
#include "print/auswahlqso.h"
#include "print/dbAuswahlWerte.h"
#include "print/dbGedruckt.h"

#include "data/dbSelect.h"
#include "import/LogEinlesenAssiForm.h"
#include "import/importfixture.h"
#include "prefix/dbPrefix.h"
#include "prefix/oPrefix.h"
#include "qso/Baender.h"
#include "qso/QSOListen.h"
#include "qso/dbQSO.h"
#include "support/modal_runner.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QListWidget>
#include <QSet>
#include <QTime>
#include <functional>

namespace auswahlqso_kriterien_test {

using namespace qdtest;

namespace {

// One QSO as the test knows it, kept as text. The same list is written into a log and fed to a
// case's soll, so the expected result never comes from the code under test.
struct LogQSO
{
    QString call, datum, zeit, band, mode; // datum dd.mm.yyyy, zeit hh:mm, band "20M"
};

// 30 QSOs in neither call, date nor time order; DL1ABC and G4XYZ on several dates.
QList<LogQSO> erzeugeQSOs(const QStringList &modi)
{
    // Twelve entries, with DL1ABC three times and G4XYZ twice. Over 30 QSOs the list wraps, so
    // DL1ABC occurs 8 times (i = 1, 5, 9, 13, 17, 21, 25, 29).
    static const char *calls[] = {"OK1XYZ", "DL1ABC", "CT1ABC", "G4XYZ",  "F5AAA", "DL1ABC",
                                  "SM5QQ",  "G4XYZ",  "EA3ZZ",  "DL1ABC", "ON4BB", "DK2ZZ"};
    static const char *baender[] = {"20M", "40M", "80M", "15M"};
    QList<LogQSO> r;
    for (int i = 0; i < 30; ++i) {
        // 7 and 30 share no factor, so j takes each value from 0 to 29 once, in mixed order. Date
        // and time come from j, but call, band and mode from i, which keeps the log unsorted by
        // any of them.
        const int j = (i * 7) % 30;
        // Days stay within 1 to 28, so the date is valid in any month. No two QSOs share a date,
        // as two values of j would have to differ by a multiple of 252 (9 * 28). Example: i = 1
        // gives j = 7, which is 08.08.2020 at 19:59 with DL1ABC on 40M.
        const QDate d(2020, 1 + j % 9, 1 + (j * 5) % 28);
        r << LogQSO{QString::fromLatin1(calls[i % 12]), d.toString(QStringLiteral("dd.MM.yyyy")),
                    QStringLiteral("%1:%2")
                        .arg((j * 13) % 24, 2, 10, QLatin1Char('0'))
                        .arg((j * 17) % 60, 2, 10, QLatin1Char('0')),
                    QString::fromLatin1(baender[i % 4]), modi[i % modi.size()]};
    }
    return r;
}

// Writes one header line and then one line per QSO. QSO number n of the list therefore stands on
// line n + 1, counted from 0, and the submode test relies on that when it edits single lines.
QByteArray adif(const QList<LogQSO> &qsos)
{
    QByteArray r = "Test log <ADIF_VER:5>3.1.4 <EOH>\n";
    for (const LogQSO &q : qsos) {
        // An ADIF field carries its length in the tag, as in <CALL:6>DL1ABC. The length is counted
        // in characters and the value written as Latin-1, one byte each, so the two agree for
        // these plain texts.
        auto feld = [&](const char *tag, const QString &v) {
            r += '<' + QByteArray(tag) + ':' + QByteArray::number(v.size()) + '>' + v.toLatin1();
        };
        const QDate d = QDate::fromString(q.datum, QStringLiteral("dd.MM.yyyy"));
        feld("CALL", q.call);
        feld("QSO_DATE", d.toString(QStringLiteral("yyyyMMdd")));
        feld("TIME_ON", QString(q.zeit).remove(QLatin1Char(':')));
        feld("BAND", q.band);
        feld("MODE", q.mode);
        feld("RST_SENT", QStringLiteral("59"));
        r += "<EOR>\n";
    }
    return r;
}

// Cabrillo QSO lines are read by position: frequency, mode, date, time, then own call with report
// and number, then the other call with its own. The mode has to be a Cabrillo code such as PH, CW
// or DG, so the caller picks its modes accordingly.
QByteArray cabrillo(const QList<LogQSO> &qsos)
{
    QByteArray r = "START-OF-LOG: 3.0\nCALLSIGN: DK0XX\n";
    for (const LogQSO &q : qsos) {
        // The line has no band of its own, only a frequency in kHz. The band criteria on this log
        // thus depend on 14025 being taken as 20m; a band outside the first three falls through to
        // 21025.
        const QByteArray freq = q.band == QLatin1String("20M")   ? "14025"
                                : q.band == QLatin1String("40M") ? "7010"
                                : q.band == QLatin1String("80M") ? "3510"
                                                                 : "21025";
        const QDate d = QDate::fromString(q.datum, QStringLiteral("dd.MM.yyyy"));
        r += "QSO: " + freq + ' ' + q.mode.toLatin1() + ' ' +
             d.toString(QStringLiteral("yyyy-MM-dd")).toLatin1() + ' ' +
             QString(q.zeit).remove(QLatin1Char(':')).toLatin1() + " DK0XX 599 001 " +
             q.call.toLatin1() + " 599 017\n";
    }
    return r + "END-OF-LOG:\n";
}

// A ";" text log with its names in the first line; the date written as dd.mm.yyyy, the time
// in the Qt form zeit.
QByteArray csv(const QList<LogQSO> &qsos, const QString &zeit)
{
    // The column order matters to bindeText, which addresses the date as column 2 and the time as
    // column 3.
    QByteArray r = "CALL;QSO_DATE;TIME_ON;BAND;MODE\r\n";
    for (const LogQSO &q : qsos)
        r += (q.call + QLatin1Char(';') + q.datum + QLatin1Char(';') +
              QTime::fromString(q.zeit, QStringLiteral("HH:mm")).toString(zeit) + QLatin1Char(';') +
              q.band + QLatin1Char(';') + q.mode + QStringLiteral("\r\n"))
                 .toLatin1();
    return r;
}

// One criteria row: a field by its name in the field list, an operator code and a value.
struct Zeile
{
    QString feld;
    int op;
    QString wert;
};

// A criteria case: the rows of both pages and what a QSO must meet.
struct Fall
{
    // The rows of nur must all hold for a QSO. The rows of nicht are one joint condition: a QSO
    // drops out only if it meets all of them. Several values in one row, split by a comma or
    // semicolon, are alternatives.
    const char *name;
    QList<Zeile> nur, nicht;
    std::function<bool(const LogQSO &)> soll;
};

// Turns the text into a real date, since dd.mm.yyyy does not sort by time when compared as text.
QDate datum(const LogQSO &q)
{
    return QDate::fromString(q.datum, QStringLiteral("dd.MM.yyyy"));
}

// Fixture for all criteria tests. A test binds or fills a logbook, then for each case lauf stores
// the rows in the setup, runs the selection and reads the print list back, while erwartet filters
// the source list by soll. Both give sorted lines in one format that can be compared directly.
class Kriterien : public ImportTest
{
protected:
    void SetUp() override
    {
        // The print and selection modules start before the import fixture and the prefix modules
        // after it. TearDown stops them in exactly the reverse order; a module added here needs
        // its stop at the mirrored place there.
        qdprint::startDatGedruckt();
        qdprint::startDatAuswahlWerte();
        qddata::startDatSelect();
        ImportTest::SetUp();
        qdprefix::startDatPrefix();
        qdprefix::startPrefix();
    }
    void TearDown() override
    {
        // The screen works on a project of the fixture, so it has to go before that is torn down.
        // lauf normally drops it itself; this covers a run that was left early.
        screen.reset();
        qdprefix::stopPrefix();
        qdprefix::stopDatPrefix();
        ImportTest::TearDown();
        qddata::stopDatSelect();
        qdprint::stopDatAuswahlWerte();
        qdprint::stopDatGedruckt();
    }

    void binde(const QString &name, const QByteArray &inhalt, const QString &filter)
    {
        neuesLabel();
        const QString datei = schreibe(name, inhalt);
        // The service outlives this call, so file name and filter are captured by value. The
        // import asks these hooks instead of showing a file dialog, and the filter name decides
        // how the file is read.
        importDienste().HoleDatei = [datei] { return datei; };
        importDienste().LogSucheDatei = [filter](TAssiRec_ &a, bool) {
            a.ImportFilterName = filter;
        };
        // A failed ASSERT leaves only this helper, not the test that called it, and it compiles
        // only because the helper returns void.
        ASSERT_TRUE(oImportFkt->EinlesenLogbuch(kEinlesenDatei, false, label.get(), {}, false));
        ASSERT_TRUE(label->reloadRef(label->getWorkRefNr()));
    }

    // Binds a text log to a new label of that name through the text import wizard: the names
    // from the first line, the formats of the date column ("01.02.2021") and of the time column
    // (zeitFormat) chosen with the arrow key in the format box.
    void bindeText(const QString &name, const QByteArray &inhalt, const QString &zeitFormat)
    {
        label = neuesProjekt(
            name, [](TLLogbuch &) {}, eProjectLabel);
        const QString datei = schreibe(name + QStringLiteral(".csv"), inhalt);
        importDienste().HoleDatei = [datei] { return datei; };
        importDienste().LogSucheDatei = [](TAssiRec_ &, bool) {};
        // Collects the class names of dialogs other than the wizard. They are closed at once so
        // that the modal loop cannot hang, and reported after the import has returned.
        QStringList andere;
        ModalAnswer antwort([&](TqvForm &form) {
            auto *w = qobject_cast<TLogEinlesenAssiForm *>(&form);
            if (!w) {
                andere << QString::fromLatin1(form.metaObject()->className());
                form.close();
                return;
            }
            for (int i = 0; i < 3; ++i)
                w->btnweiter->click();
            // The first line of the file holds the column names, so it must not be read as a QSO.
            w->eErste->setChecked(true);
            // Picks the format of one column, counted from 1 while the list rows count from 0. The
            // column has to be current first, because the format box applies to the selected
            // column.
            const auto waehle = [w](int spalte, const QString &format) {
                w->eNummer->setCurrentRow(spalte - 1);
                // The loop below ends only when the box has moved to the wanted entry, so the
                // arrow keys must reach the box; hence the focus.
                w->eFormat->setFocus();
                const int ziel = w->eFormat->findText(format);
                // findText gives -1 for an unknown format. Entry 0 is refused as well, since no
                // key would be pressed for it and the choice by key would go untested.
                ASSERT_GT(ziel, 0) << format.toStdString();
                while (w->eFormat->currentIndex() < ziel)
                    sendKey(*w, Qt::Key_Down);
            };
            waehle(2, QStringLiteral("01.02.2021"));
            waehle(3, zeitFormat);
            w->btnBeenden->click();
            EXPECT_EQ(w->ModalResult(), mrOk);
        });
        ASSERT_TRUE(oImportFkt->EinlesenLogbuch(kEinlesenDatei, false, label.get(), {}, false));
        EXPECT_TRUE(andere.isEmpty()) << andere.join(',').toStdString();
        ASSERT_TRUE(label->reloadRef(label->getWorkRefNr()));
        TLLogbuch LL;
        label->getLL_(LL);
        // TIME_ON is the third column of the csv text, so the wizard must have tied the time role
        // to it. The unary plus hands the macro a promoted copy of the value instead of the member
        // itself.
        ASSERT_EQ(+LL.UTCNr, 3);
    }

    // The row of the field list named feld (as the criteria dialog offers it).
    static int feldNr(TdbProject *p, const QString &feld)
    {
        // The result counts from 0, as FeldNr in a criteria row does. Names are compared without
        // outer blanks and without regard to case, and the first match wins.
        QStringList felder;
        oAuswahlQSOOptionenFkt().GetFelder(p, felder, false);
        for (int i = 0; i < felder.size(); ++i)
            if (felder[i].trimmed().compare(feld, Qt::CaseInsensitive) == 0)
                return i;
        // ASSERT cannot be used in a function that returns a value, so a missing name is recorded
        // as a failure and the run goes on with a number that still fits the uint8_t of FeldNr.
        ADD_FAILURE() << "no field " << feld.toStdString() << " in "
                      << felder.join('|').toStdString();
        return 254;
    }

    static void setze(TdbProject *p, const QList<Zeile> &zeilen, arrPHListE_4 &ziel)
    {
        // The setup keeps its rows from one case to the next. Without emptying the whole array
        // first, a case with one row would still run with the second row of the case before it.
        ziel.fill(qdprint::leereZeile());
        for (int i = 0; i < zeilen.size(); ++i) {
            PHListE e = qdprint::leereZeile();
            e.FeldNr = uint8_t(feldNr(p, zeilen[i].feld));
            e.opNr = uint8_t(zeilen[i].op);
            qdqso::setBedingung(e, zeilen[i].wert);
            // The index is not checked, so a case may have no more rows per page than the array
            // holds.
            ziel[size_t(i)] = e;
        }
    }

    // Runs the criteria of f over the logbook of p into an empty print list; "call date time"
    // of every QSO the print list then holds, sorted.
    QStringList lauf(TdbProject *p, const Fall &f, const QString &feldCall,
                     const QString &feldDatum, const QString &feldZeit)
    {
        ToSetupWeitere *w = oSetups->getWeitere();
        // The rows have to be in the setup before the selection runs, as the run gets its criteria
        // from there and not through a parameter.
        setze(p, f.nur, w->AuswahlQSOEintraegeNur);
        setze(p, f.nicht, w->AuswahlQSOEintraegeNicht);
        screen = std::make_unique<Tauswahlqso>(nullptr, p, false, nullptr);
        screen->resize(1000, 600);
        screen->show();
        // The print list is emptied first, otherwise the QSOs moved by the previous case would be
        // counted in this one.
        screen->dbQSOR->LeereTabelle(false);
        {
            // The run ends in a dialog that must be confirmed. Exactly one is expected; none or a
            // second one fails the case. The block ends the answering before the list is read.
            ModalAnswer ok(press(QStringLiteral("btnOK")));
            screen->DatenauswahlAusfuehren();
            EXPECT_EQ(ok.calls, 1);
        }
        screen.reset();
        // feldNr counts from 0 but Logbuch_GetQSOStr takes field numbers from 1, hence the + 1.
        const int c = feldNr(p, feldCall) + 1, d = feldNr(p, feldDatum) + 1,
                  z = feldNr(p, feldZeit) + 1;
        // A standard logbook is read by its fixed field numbers, the same 1, 2 and 44 that the
        // family logbook test writes. Its time is stored with seconds, so left(5) cuts 19:59:00 to
        // 19:59 to match LogQSO.
        const bool standard = p->DateiTyp() == 9;
        QStringList r;
        TdbQSO t(p, eLbQSO, eDBFlushNein, eTreiberSQLite, true);
        for (bool ok = t.Erste(1, eDBLimitAll); ok; ok = t.Naechste(false, true)) {
            if (standard)
                r << t.LbGet(2) + QLatin1Char(' ') + t.LbGet(1) + QLatin1Char(' ') +
                         t.LbGet(44).left(5);
            else
                r << t.Logbuch_GetQSOStr(c) + QLatin1Char(' ') + t.Logbuch_GetQSOStr(d) +
                         QLatin1Char(' ') + t.Logbuch_GetQSOStr(z);
        }
        // Sorting makes the order of the print list irrelevant. Duplicates stay in the list, so a
        // QSO that was moved twice still makes the comparison fail.
        r.sort();
        return r;
    }

    // Builds the same "call date time" lines as lauf; a change of format in one has to be made in
    // the other.
    static QStringList erwartet(const QList<LogQSO> &qsos, const Fall &f)
    {
        QStringList r;
        for (const LogQSO &q : qsos)
            if (f.soll(q))
                r << q.call + QLatin1Char(' ') + q.datum + QLatin1Char(' ') + q.zeit;
        r.sort();
        return r;
    }

    // The cases over a log whose third mode is m3.
    static QList<Fall> faelle(const QString &call, const QString &datumFeld,
                              const QString &zeitFeld, const QString &bandFeld,
                              const QString &modeFeld, const QString &band20, const QString &m3)
    {
        // The operator codes used here are 0 equal, 1 not equal, 2 less, 3 greater, 6 contains and
        // 8 begins with. Values are partly typed in another case or form than the log has, such as
        // dl1abc or 20m, and must still match. The lambda with m3 copies it, as the cases outlive
        // this call.
        return {
            {"call equal",
             {{call, 0, QStringLiteral("dl1abc")}},
             {},
             [](const LogQSO &q) { return q.call == QLatin1String("DL1ABC"); }},
            {"band equal, not mode",
             {{bandFeld, 0, band20}},
             {{modeFeld, 0, m3}},
             [m3](const LogQSO &q) { return q.band == QLatin1String("20M") && q.mode != m3; }},
            {"date before, call begins with one of two",
             {{datumFeld, 2, QStringLiteral("01.05.2020")}, {call, 8, QStringLiteral("DL,G")}},
             {},
             [](const LogQSO &q) {
                 // Compared as dates: DL1ABC on 06.02.2020 belongs to the result, although as text
                 // "06.02.2020" sorts after "01.05.2020".
                 return datum(q) < QDate(2020, 5, 1) && (q.call.startsWith(QLatin1String("DL")) ||
                                                         q.call.startsWith(QLatin1String("G")));
             }},
            {"time after, not two calls at once with a mode",
             {{zeitFeld, 3, QStringLiteral("12:00")}},
             {{call, 0, QStringLiteral("G4XYZ,DL1ABC")}, {modeFeld, 1, QStringLiteral("CW")}},
             [](const LogQSO &q) {
                 // Times can be compared as text because hh:mm always has two digits on each side.
                 // DL1ABC at 15:51 in the first mode drops out, as both rows of the second page
                 // hold. DL1ABC at 19:59 in CW stays, because the mode row does not hold.
                 return q.zeit > QLatin1String("12:00") &&
                        !((q.call == QLatin1String("G4XYZ") || q.call == QLatin1String("DL1ABC")) &&
                          q.mode != QLatin1String("CW"));
             }},
            {"time equal, written with seconds",
             {{zeitFeld, 0, QStringLiteral("13:05:00,04:56:00")}},
             {},
             [](const LogQSO &q) {
                 // The generator gives each of these times exactly once: 13:05 for DL1ABC (i = 25)
                 // and 04:56 for F5AAA (i = 4). Changing its arithmetic can leave this case
                 // without a match.
                 return q.zeit == QLatin1String("13:05") || q.zeit == QLatin1String("04:56");
             }},
            {"time after, typed without a colon",
             {{zeitFeld, 3, QStringLiteral("1200")}},
             {},
             [](const LogQSO &q) { return q.zeit > QLatin1String("12:00"); }},
            {"time before, typed with one hour digit",
             {{zeitFeld, 2, QStringLiteral("9:00")}},
             {},
             [](const LogQSO &q) { return q.zeit < QLatin1String("09:00"); }},
            {"time after, typed with three digits",
             {{zeitFeld, 3, QStringLiteral(" 900")}},
             {},
             [](const LogQSO &q) { return q.zeit > QLatin1String("09:00"); }},
            {"time equal, typed as 1305 or 456",
             {{zeitFeld, 0, QStringLiteral("1305;456")}},
             {},
             [](const LogQSO &q) {
                 // Same two QSOs as with the seconds. The last two digits are the minutes, so 456
                 // means 04:56, and here a semicolon separates the values.
                 return q.zeit == QLatin1String("13:05") || q.zeit == QLatin1String("04:56");
             }},
            {"call not equal, contains",
             {{call, 1, QStringLiteral("DL1ABC")}, {call, 6, QStringLiteral("1")}},
             {},
             [](const LogQSO &q) {
                 // Leaves OK1XYZ and CT1ABC, six QSOs. Either row alone would let more through, so
                 // the case shows that both rows must hold.
                 return q.call != QLatin1String("DL1ABC") && q.call.contains(QLatin1Char('1'));
             }},
        };
    }

    std::unique_ptr<Tauswahlqso> screen;
};

} // namespace

TEST_F(Kriterien, RunsOnAnAdifLogMoveExactlyTheMatchingQSOs)
{
    const QList<LogQSO> qsos =
        erzeugeQSOs({QStringLiteral("SSB"), QStringLiteral("CW"), QStringLiteral("FT8")});
    binde(QStringLiteral("log.adi"), adif(qsos), QStringLiteral("ADIF"));
    for (const Fall &f :
         faelle(QStringLiteral("Call"), QStringLiteral("Qso_Date"), QStringLiteral("Time_On"),
                QStringLiteral("Band"), QStringLiteral("Mode"), QStringLiteral("20m"),
                QStringLiteral("FT8"))) {
        SCOPED_TRACE(f.name);
        const QStringList soll = erwartet(qsos, f);
        // The expected list must be neither empty nor the whole log; otherwise a selection that
        // moves nothing, or everything, would pass unnoticed.
        ASSERT_FALSE(soll.isEmpty());
        ASSERT_LT(soll.size(), qsos.size());
        EXPECT_EQ(lauf(label.get(), f, QStringLiteral("Call"), QStringLiteral("Qso_Date"),
                       QStringLiteral("Time_On")),
                  soll);
    }
}

// A field that no QSO role reads (the submode of a logger's export) is selected by its own
// values as any other.
TEST_F(Kriterien, AFieldNoRoleReadsSelectsByItsOwnValues)
{
    // With two modes every second QSO is SSB, beginning with the first.
    const QList<LogQSO> qsos = erzeugeQSOs({QStringLiteral("SSB"), QStringLiteral("CW")});
    QList<QByteArray> zeilen = adif(qsos).split('\n');
    QSet<QString> mitUsb;
    for (int i = 1; i < zeilen.size() && i <= qsos.size(); ++i)
        if (qsos[i - 1].mode == QLatin1String("SSB") && i % 4 != 0) {
            zeilen[i].replace("<EOR>", "<SUBMODE:3>USB<EOR>");
            // Call and date identify a QSO here, as the generator never repeats a date. The lambda
            // of the case can thus tell from them whether its line was given a submode.
            mitUsb << qsos[i - 1].call + QLatin1Char(' ') + qsos[i - 1].datum;
        }
    binde(QStringLiteral("log.adi"), zeilen.join('\n'), QStringLiteral("ADIF"));
    const Fall f{"submode",
                 {{QStringLiteral("Submode"), 0, QStringLiteral("usb")}},
                 {},
                 [&mitUsb](const LogQSO &q) {
                     return mitUsb.contains(q.call + QLatin1Char(' ') + q.datum);
                 }};
    const QStringList soll = erwartet(qsos, f);
    ASSERT_GT(soll.size(), 3);
    EXPECT_EQ(lauf(label.get(), f, QStringLiteral("Call"), QStringLiteral("Qso_Date"),
                   QStringLiteral("Time_On")),
              soll);
}

// A quote inside a value must not end the value. No call equals the whole first text, so nothing
// may be moved; if its OR part took effect, all 30 QSOs would come. The second value must still
// find the call that really contains a quote.
TEST_F(Kriterien, QuotesInAValueOnAnAdifLogAreTakenAsText)
{
    QList<LogQSO> qsos = erzeugeQSOs({QStringLiteral("SSB"), QStringLiteral("CW")});
    // Changed before the log is written, so that file and expected list both have the new call.
    qsos[3].call = QStringLiteral("O'NEIL");
    binde(QStringLiteral("log.adi"), adif(qsos), QStringLiteral("ADIF"));
    const Fall faelle[] = {
        {"injection",
         {{QStringLiteral("Call"), 0, QStringLiteral("DL1ABC' OR '1'='1")}},
         {},
         [](const LogQSO &) { return false; }},
        {"quote",
         {{QStringLiteral("Call"), 8, QStringLiteral("o'n")}},
         {},
         [](const LogQSO &q) { return q.call == QLatin1String("O'NEIL"); }},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(lauf(label.get(), f, QStringLiteral("Call"), QStringLiteral("Qso_Date"),
                       QStringLiteral("Time_On")),
                  erwartet(qsos, f));
    }
}

TEST_F(Kriterien, RunsOnAContestLogMoveExactlyTheMatchingQSOs)
{
    // The third mode must be the one passed to faelle as m3, here DG, since the case that excludes
    // a mode builds on it.
    const QList<LogQSO> qsos =
        erzeugeQSOs({QStringLiteral("PH"), QStringLiteral("CW"), QStringLiteral("DG")});
    binde(QStringLiteral("contest.log"), cabrillo(qsos), QStringLiteral("CABRILLO"));
    for (const Fall &f :
         faelle(QStringLiteral("Call"), QStringLiteral("Qso_Date"), QStringLiteral("Time_On"),
                QStringLiteral("Band"), QStringLiteral("Mode"), QStringLiteral("20m"),
                QStringLiteral("DG"))) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(lauf(label.get(), f, QStringLiteral("Call"), QStringLiteral("Qso_Date"),
                       QStringLiteral("Time_On")),
                  erwartet(qsos, f));
    }
}

// A text log bound through the text import wizard, its time column written in each of the
// wizard's time forms: its times select as those of the other logs.
TEST_F(Kriterien, RunsOnATextLogBoundThroughTheWizardInEachTimeForm)
{
    const QList<LogQSO> qsos =
        erzeugeQSOs({QStringLiteral("SSB"), QStringLiteral("CW"), QStringLiteral("FT8")});
    const struct
    {
        // Early hours tell the forms apart: 04:56 is written as 4:56, 04:56 and 0456. The criteria
        // and the expected lines stay the same for all three.
        const char *format, *zeit; // the wizard's time format, the file's form as Qt writes it
    } formen[] = {{"1:23", "H:mm"}, {"01:23", "HH:mm"}, {"0123", "HHmm"}};
    for (const auto &z : formen) {
        SCOPED_TRACE(z.format);
        // The pointer difference is the index of the form, which gives each label a name of its
        // own: Zeit 0, Zeit 1 and Zeit 2.
        bindeText(QStringLiteral("Zeit %1").arg(&z - formen),
                  csv(qsos, QString::fromLatin1(z.zeit)), QString::fromLatin1(z.format));
        for (const Fall &f :
             faelle(QStringLiteral("CALL"), QStringLiteral("QSO_DATE"), QStringLiteral("TIME_ON"),
                    QStringLiteral("BAND"), QStringLiteral("MODE"), QStringLiteral("20m"),
                    QStringLiteral("FT8"))) {
            SCOPED_TRACE(f.name);
            const QStringList soll = erwartet(qsos, f);
            ASSERT_FALSE(soll.isEmpty());
            EXPECT_EQ(lauf(label.get(), f, QStringLiteral("CALL"), QStringLiteral("QSO_DATE"),
                           QStringLiteral("TIME_ON")),
                      soll);
        }
    }
}

TEST_F(Kriterien, RunsOnAFamilyLogbookMoveExactlyTheMatchingQSOs)
{
    const QList<LogQSO> qsos =
        erzeugeQSOs({QStringLiteral("SSB"), QStringLiteral("CW"), QStringLiteral("FT8")});
    {
        // Lives in its own block so that this writing table object is gone before lauf opens the
        // logbook.
        TdbQSO q(projekt.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
        for (const LogQSO &l : qsos) {
            // One object is used for all records, so it is cleared first to keep values of the
            // previous QSO out of the next.
            q.Clear();
            q.LbSet(1, l.datum);
            q.LbSet(44, l.zeit + QStringLiteral(":00"));
            q.LbSet(2, l.call);
            // The logbook stores a band code, not a name. Each band here has two digits, so
            // left(2) plus "m" turns "20M" into the name "20m" that is looked up.
            q.LbSet(15, QString(oBaender().BandName2Code(l.band.left(2) + QLatin1Char('m'))));
            q.LbSet(16, l.mode);
            // The frequency is in MHz here, 14.025 where the contest log has 14025, and has to
            // agree with the band set above.
            q.LbSet(18, l.band == QLatin1String("20M")   ? QStringLiteral("14.025")
                        : l.band == QLatin1String("40M") ? QStringLiteral("7.01")
                        : l.band == QLatin1String("80M") ? QStringLiteral("3.51")
                                                         : QStringLiteral("21.025"));
            ASSERT_TRUE(q.Add(eDBAddStd, true));
        }
    }
    const QString call = QStringLiteral("Call"), dat = QStringLiteral("Datum"),
                  utc = QStringLiteral("Utc");
    for (const Fall &f : faelle(call, dat, utc, QStringLiteral("Band"), QStringLiteral("Mode"),
                                QStringLiteral("20m"), QStringLiteral("FT8"))) {
        SCOPED_TRACE(f.name);
        const QStringList soll = erwartet(qsos, f);
        EXPECT_EQ(lauf(projekt.get(), f, call, dat, utc), soll);
    }
}

} // namespace auswahlqso_kriterien_test
