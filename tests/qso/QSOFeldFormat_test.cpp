// Field texts: format strings, date samples, time forms and the placeholders answered by the
// print layout, the QSL-manager and prefix tables and the own-station settings.
#include "base/oDates.h"
#include "base/oStrings.h"
#include "data/oSetups.h"
#include "qso/Baender.h"
#include "qso/QSOFeldFormat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace QSOFeldFormat_test {

using namespace qdqso;

namespace {

// Puts the program-wide services back after a test.
class QSOFeldFormatDienste : public ::testing::Test
{
protected:
    // Runs after the test body has ended, when locals captured by reference in its callbacks, such
    // as gefragt, are gone. Assigning the saved copy drops those callbacks before another test can
    // reach them.
    void TearDown() override { qsoDienste() = alt; }
    // Copied when the fixture is built, which is before the test body sets its first callback.
    TQSODienste alt = qsoDienste();
};

// Builds a standard log in which both field tables hold n + 1 at position n, from 1 at position 0
// up to 100 at position 99. A field number used in a test, such as 44, therefore stands at
// position 43.
std::unique_ptr<TQSOProjekt> standardProjekt()
{
    auto p = std::make_unique<TQSOProjekt>();
    p->LL.DateiTyp = kDateiTypStandard;
    for (int n = 0; n < 100; ++n) {
        p->LBFelder.f[n].Wert = uint8_t(n + 1);
        p->LBFelderEGB.f[n].Wert = uint8_t(n + 1);
    }
    return p;
}

// An own-data log whose first column has this type and Format, holding one value.
std::unique_ptr<TQSOProjekt> eineSpalte(char typ, const QString &format, uint8_t anz = 10)
{
    auto p = std::make_unique<TQSOProjekt>();
    p->LL.DateiTyp = kDateiTypEigene;
    // The column at position 0 is the one the tests ask for as field 1.
    p->LL.DBBlock[0].typ = typ;
    p->LL.DBBlock[0].anz = anz;
    p->LL.DBBlock[0].Format.setStr(format);
    return p;
}

// Stores the value as a length byte in LB[0] followed by the text. "5.3.24" gives LB[0] = 6, the
// text in LB[1] to LB[6] and LBLaenge = 7. Nothing is compared with the column's anz, so the
// caller must pass text that fits LB and whose length fits one byte. Bytes behind a shorter new
// value keep their old content.
void roh(TLogbuchQd &r, const QByteArray &wert)
{
    r.LB[0] = char(wert.size());
    std::memcpy(r.LB + 1, wert.constData(), size_t(wert.size()));
    r.LBLaenge = int32_t(wert.size()) + 1;
}

struct Ergebnis
{
    QString text;
    bool istDatum = false;
    // Start value that shows up in a check when the call stores no date number.
    int32_t wert = -99;
};

// Asks QSOFeldFormat for one field, with no second record, and returns text, date flag and date
// number together. An empty f asks for the field's default form.
Ergebnis format(const TQSOProjekt &p, TLogbuchQd &r, int index, const QString &f)
{
    Ergebnis e;
    e.istDatum = true; // must be reset by every call
    e.text = QSOFeldFormat(p, TQSOSatz{&r, nullptr}, index, f, false, e.istDatum, e.wert);
    return e;
}

} // namespace

TEST(QSOFeldFormat, FormatStringsShapeTheValue)
{
    const QString band20 = oBaender().Freq2BandName(14.074, eBandnameMitFrageZeichen);
    // The expected name comes from the band table itself; were it empty, the BAND row below could
    // pass on two empty texts and prove nothing.
    ASSERT_FALSE(band20.isEmpty());
    // Built with the number formatter of oStrings() instead of a literal, so the test does not fix
    // the decimal sign itself. Six characters is the length of the picture "999,99".
    const QString zahl =
        oStrings().trim(QString::fromLatin1(oStrings().__Form("###,##", 3.5))).left(6);
    struct
    {
        // A number next to a hyphen picks a part: "3-" keeps the first three characters, "-3"
        // starts at the third, and "4-2-" yields just "b". A blank in a picture is inserted into
        // the value, so "XX XX" turns ABC into "AB C". Six equal c leave the eleven characters of
        // DL/OE3XYZ/P alone, while "cccxxx", just as long, cuts them to six.
        const char *wert, *format;
        QString erwartet;
    } faelle[] = {
        {"14.074", "BAND", band20},
        {"3.5", "999,99", zahl},
        {"abcdef", "-3", QStringLiteral("cdef")},
        {"abcdef", "x-2-", QStringLiteral("b")},
        {"abcdef", "3-", QStringLiteral("abc")},
        {"abcdef", "3-x-", QStringLiteral("abc")},
        {"abcdef", "4-2-", QStringLiteral("b")},
        {"abcdef", "-0", QStringLiteral("abcdef").left(2)},
        {"12:34", "hhmm", QStringLiteral("1234")},
        {"12:34:56", "hhmmss", QStringLiteral("123456")},
        {"ABCD", "AB CD", QStringLiteral("AB CD")},
        {"ABC", "XX XX", QStringLiteral("AB C")},
        {"  DL1ABC  ", "", QStringLiteral("DL1ABC")},
        {"DL1ABCDEF", "XXXX", QStringLiteral("DL1A")},
        // a picture generated from a column's width cuts nothing, a typed one still does
        {"DL/OE3XYZ/P", "cccccc", QStringLiteral("DL/OE3XYZ/P")},
        {"one qso corrected later", "ccccccc", QStringLiteral("one qso corrected later")},
        {"DL/OE3XYZ/P", "6-", QStringLiteral("DL/OE3")},
        {"DL/OE3XYZ/P", "cccxxx", QStringLiteral("DL/OE3")},
        {"JO31AB", "QRBJO40XX", QString()},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(FormatAnwenden(QString::fromLatin1(f.wert), QString::fromLatin1(f.format)),
                  f.erwartet)
            << f.wert << " / " << f.format;
}

TEST_F(QSOFeldFormatDienste, QrbGivesTheDistanceOfSixCharacterLocators)
{
    qsoDienste().LocLoc2Entf.set([](const QString &a, const QString &b, double &km) {
        // Answers for one order of arguments: the locator from the format first, the field's value
        // second. Swapped locators would give 0 and false and so fail the first check below.
        km = a == QLatin1String("JO40XX") && b == QLatin1String("JO31AB") ? 265.4 : 0;
        return km > 0;
    });
    // The 265.4 km are written as whole kilometres, right-aligned to five characters.
    EXPECT_EQ(FormatAnwenden(QStringLiteral("JO31AB"), QStringLiteral("QRBJO40XX")),
              QStringLiteral("  265"));
    // A locator of four characters on either side gives no distance, just empty text.
    EXPECT_EQ(FormatAnwenden(QStringLiteral("JO31"), QStringLiteral("QRBJO40XX")), QString());
    EXPECT_EQ(FormatAnwenden(QStringLiteral("JO31AB"), QStringLiteral("QRBJO40")), QString());
}

TEST(QSOFeldFormat, DateSamplesReadTheirValues)
{
    struct
    {
        // A sample is a written-out date, and the Format keeps eight characters of it. "01.02.99"
        // has a two-digit year and reads "05.03.24", while "01.02.19" is the beginning of a sample
        // with a four-digit year and reads "05.03.2024". "1999-02-" has lost its day in the same
        // way and still reads "2024-03-05".
        const char *muster, *wert;
    } faelle[] = {
        {"1.2.99", "5.3.24"},       {"1.2.21", "15.3.24"},      {"1.2.99", "5.12.24"},
        {"01.02.99", "05.03.24"},   {"01.02.21", "05.03.24"},   {"01.02.19", "05.03.2024"},
        {"01.02.20", "05.03.2024"}, {"1/2/99", "5/3/24"},       {"1/2/21", "12/3/24"},
        {"1/2/1999", "5/3/2024"},   {"1/2/2021", "5/12/2024"},  {"01/02/99", "05/03/24"},
        {"01/02/19", "05/03/2024"}, {"99/2/1", "24/3/5"},       {"21/2/1", "24/12/5"},
        {"1999/2/1", "2024/3/5"},   {"2021/2/1", "2024/3/15"},  {"99/02/01", "24/03/05"},
        {"99-02-01", "24-03-05"},   {"1999/02/", "2024/03/05"}, {"1999-02-", "2024-03-05"},
        {"010299", "030524"},       {"310199", "050324"},       {"01021999", "03052024"},
        {"31011999", "05032024"},   {"19990201", "20240305"},   {"990201", "240305"},
        {"1.2.1999", "5.3.2024"},   {"1.2.2021", "5.12.2024"},  {"yy.mm.dd", "24.03.05"},
    };
    for (const auto &f : faelle) {
        auto p = eineSpalte('d', QString::fromLatin1(f.muster));
        auto r = std::make_unique<TLogbuchQd>();
        roh(*r, f.wert);
        const Ergebnis e = format(*p, *r, 1, QString());
        int d, m, y;
        oDates().DateToDMY(e.wert, d, m, y);
        // With no format given the text is dd.mm.yyyy whatever the sample looks like, so the
        // expected text is rebuilt from the date number.
        const QString erwartet = oDates().DMYtoDateString(QStringLiteral("dd.mm.yyyy"), d, m, y);
        EXPECT_TRUE(e.istDatum) << f.muster;
        EXPECT_NE(e.wert, qddates::BadDate) << f.muster << " " << f.wert;
        EXPECT_EQ(e.text, erwartet) << f.muster << " " << f.wert;
        EXPECT_EQ(y, 2024) << f.muster;
        // Catches a swap of day and month. "010299" reads "030524" month first, as 5 March, while
        // "310199" reads "050324" day first. "12/3/24" must be 12 March; read the other way round
        // it would be 3 December and match none of these pairs.
        EXPECT_TRUE((d == 5 && m == 3) || (d == 12 && m == 3) || (d == 15 && m == 3) ||
                    (d == 5 && m == 12))
            << f.muster << " " << f.wert;
    }

    // A given format writes the date in it; an empty value stays empty.
    auto p = eineSpalte('d', QStringLiteral("01.02.99"));
    auto r = std::make_unique<TLogbuchQd>();
    roh(*r, "05.03.24");
    EXPECT_EQ(format(*p, *r, 1, QStringLiteral("yyyy-mm-dd")).text, QStringLiteral("2024-03-05"));
    // Just the length byte and LBLaenge change here; the old date is still in the bytes behind
    // them. The empty result shows that the length is obeyed.
    roh(*r, "");
    EXPECT_EQ(format(*p, *r, 1, QString()).text, QString());
}

// A Format outside the samples is itself the reading picture, for a date column and for any
// other column whose Format is a date picture. The Format keeps 8 characters: a longer picture
// arrives cut and still reads the values written in it.
TEST(QSOFeldFormat, DatePicturesOutsideTheSamplesReadTheirValues)
{
    struct
    {
        char typ;
        // The pictures have ten characters, so "dd-mm-yyyy" is kept as "dd-mm-yy" and must still
        // read 2023 from the value. The last row puts blanks around the value, which must not
        // spoil the reading.
        const char *bild, *wert;
    } faelle[] = {
        {'d', "dd-mm-yyyy", "15-03-2023"},   {'N', "dd.mm.yyyy", "15.03.2023"},
        {'d', "yyyy.mm.dd", "2023.03.15"},   {'C', "mm/dd/yyyy", "03/15/2023"},
        {'d', "dd.mm.yyyy", " 15.03.2023 "},
    };
    for (const auto &f : faelle) {
        const QString bild = QString::fromLatin1(f.bild);
        // Computed from the full picture and the trimmed value. The assertion that follows keeps a
        // bad date on both sides from counting as a match.
        const int32_t erwartet =
            oDates().DateStringToDate(QString::fromLatin1(f.wert).trimmed(), bild);
        ASSERT_NE(erwartet, qddates::BadDate) << f.bild;
        auto p = eineSpalte(f.typ, bild);
        auto r = std::make_unique<TLogbuchQd>();
        roh(*r, f.wert);
        const Ergebnis e = format(*p, *r, 1, QString());
        EXPECT_TRUE(e.istDatum) << f.typ << " " << f.bild;
        EXPECT_EQ(e.wert, erwartet) << f.typ << " " << f.bild;
        EXPECT_EQ(e.text, QStringLiteral("15.03.2023")) << f.typ << " " << f.bild;
        EXPECT_EQ(format(*p, *r, 1, QStringLiteral("yyyy-mm-dd")).text,
                  QStringLiteral("2023-03-15"))
            << f.typ << " " << f.bild;
    }
}

TEST(QSOFeldFormat, TimeFormsOfForeignColumns)
{
    struct
    {
        char typ;
        // An empty format gives hh:mm with a leading zero: "934" becomes "09:34". Seconds appear
        // when the format asks for them, as "123456" with hh:mm:ss gives "12:34:56", and hhmm
        // drops them together with the colons. "01:23", "1:23" and "0123" are time samples and
        // work in a column of type C too.
        const char *bild, *wert, *format, *erwartet;
    } faelle[] = {
        {'T', "hh:mm", "1234", "", "12:34"},
        {'T', "hh:mm", "934", "", "09:34"},
        {'T', "hh:mm:ss", "12:34", "", "12:34"},
        {'T', "hhmmss", "1234", "", "12:34"},
        {'T', "hhmm", "123456", "hh:mm:ss", "12:34:56"},
        {'T', "hh:mm", "12:34:56", "hhmm", "1234"},
        {'C', "01:23", "07:05", "", "07:05"},
        {'C', "1:23", "7:05", "", "07:05"},
        {'C', "1:23", "17:05", "", "17:05"},
        {'C', "0123", "0705", "", "07:05"},
        {'T', "", "07:05", "", "07:05"},
        {'T', "hh:mm", "", "", ""},
        // the date type a date format chosen before the time sample left
        {'d', "01:23", "07:05", "", "07:05"},
        {'d', "0123", "0705", "hhmm", "0705"},
    };
    for (const auto &f : faelle) {
        auto p = eineSpalte(f.typ, QString::fromLatin1(f.bild));
        auto r = std::make_unique<TLogbuchQd>();
        roh(*r, f.wert);
        const Ergebnis e = format(*p, *r, 1, QString::fromLatin1(f.format));
        EXPECT_EQ(e.text, QString::fromLatin1(f.erwartet)) << f.bild << " " << f.wert;
        // A time must leave the flag false even in the rows of type d. format() sets it to true
        // beforehand, so the call itself has to clear it.
        EXPECT_FALSE(e.istDatum) << f.bild << " " << f.wert;
    }
}

// A column's sample given as the format (a placeholder of a text log that took it as its
// picture) writes the value in the sample's form, never the sample itself.
TEST(QSOFeldFormat, ASampleAsTheFormatWritesTheValueInItsForm)
{
    struct
    {
        char typ;
        // The result takes order and separators from the sample but always has leading zeros here:
        // "5.3.24" with "1.2.21" becomes "05.03.24", and "7:12" with "1:23" becomes "07:12". The
        // cut sample "01.02.20" still writes a four-digit year.
        const char *bild, *wert, *format, *erwartet;
    } faelle[] = {
        {'d', "01.02.20", "14.06.2026", "01.02.20", "14.06.2026"},
        {'d', "1.2.21", "5.3.24", "1.2.21", "05.03.24"},
        {'d', "2021-02-", "2026-06-14", "2021-02-", "2026-06-14"},
        {'d', "01.02.20", "14.06.2026", "cccccccccc", "14.06.2026"},
        {0, "01:23", "07:12", "01:23", "07:12"},
        {0, "1:23", "7:12", "1:23", "07:12"},
        {0, "0123", "0712", "0123", "0712"},
        {'T', "", "07:12", "ccccc", "07:12"},
    };
    for (const auto &f : faelle) {
        auto p = eineSpalte(f.typ, QString::fromLatin1(f.bild));
        auto r = std::make_unique<TLogbuchQd>();
        roh(*r, f.wert);
        EXPECT_EQ(format(*p, *r, 1, QString::fromLatin1(f.format)).text,
                  QString::fromLatin1(f.erwartet))
            << f.bild << " " << f.format;
    }
}

TEST(QSOFeldFormat, StandardLogbookDatesTimesAndTexts)
{
    auto p = standardProjekt();
    auto r = std::make_unique<TLogbuchQd>();
    // Points to the same record that format() reads, so what LbSetFeld stores through s is seen by
    // the calls below.
    const TQSOSatz s{r.get(), nullptr};
    ASSERT_TRUE(LbSetFeld(*p, s, 1, QStringLiteral("05.03.2024")));
    // Stored without a colon and expected back as 12:34, whereas field 10 gets its colon as part
    // of a plain text.
    ASSERT_TRUE(LbSetFeld(*p, s, 44, QStringLiteral("1234")));
    ASSERT_TRUE(LbSetFeld(*p, s, 10, QStringLiteral("12:34")));

    Ergebnis e = format(*p, *r, 1, QString());
    EXPECT_EQ(e.text, QStringLiteral("05.03.2024"));
    EXPECT_TRUE(e.istDatum);
    EXPECT_EQ(e.wert, oDates().DMYtoDate(5, 3, 2024));
    e = format(*p, *r, 1, QStringLiteral("yyyymmdd"));
    EXPECT_EQ(e.text, QStringLiteral("20240305"));
    EXPECT_TRUE(e.istDatum);

    EXPECT_EQ(format(*p, *r, 44, QString()).text, QStringLiteral("12:34"));
    EXPECT_FALSE(format(*p, *r, 44, QString()).istDatum);
    // A remark that looks like a time is cut as a text, not rewritten as a time.
    EXPECT_EQ(format(*p, *r, 10, QStringLiteral("-3")).text, QStringLiteral(":34"));
    // "2-" stops after the second character of "12:34", while "-3" above starts at the third, the
    // colon.
    EXPECT_EQ(format(*p, *r, 10, QStringLiteral("2-")).text, QStringLiteral("12"));
    // Field numbers start at 1, so 0 names no field and gives empty text.
    EXPECT_EQ(format(*p, *r, 0, QString()).text, QString());
}

TEST(QSOFeldFormat, DBaseDateColumnWithoutSeparators)
{
    // No Format is set, so the column type and the file type alone must lead to the reading as
    // yyyymmdd.
    auto p = eineSpalte('D', QString(), 8);
    p->LL.DateiTyp = kDateiTypDBase;
    auto r = std::make_unique<TLogbuchQd>();
    // A dBase record begins with a one-byte deletion mark, a blank for a live record, so the
    // digits start at LB[1]; roh() would put a length byte in that place. Nine bytes are copied:
    // the mark and eight digits, without the terminating zero.
    std::memcpy(r->LB, " 20240305", 9);
    const Ergebnis e = format(*p, *r, 1, QString());
    EXPECT_EQ(e.text, QStringLiteral("05.03.2024"));
    EXPECT_TRUE(e.istDatum);
    EXPECT_EQ(e.wert, oDates().DMYtoDate(5, 3, 2024));
    EXPECT_EQ(format(*p, *r, 1, QStringLiteral("dd.mm.yy")).text, QStringLiteral("05.03.24"));
}

TEST_F(QSOFeldFormatDienste, CopyNumberManagerAndBureau)
{
    auto p = standardProjekt();
    auto r = std::make_unique<TLogbuchQd>();
    const TQSOSatz s{r.get(), nullptr};
    // This test has set no callback for the copy number yet, and the field still shows three
    // digits.
    EXPECT_EQ(format(*p, *r, kKopieNrFeld, QString()).text, QStringLiteral("000"));
    for (int kopie : {0, 2, 11, 123}) {
        qsoDienste().DruckKopieNr.set([kopie] { return kopie; });
        // Padded to three digits: 2 gives 002, 11 gives 011, and 123 fills the width.
        EXPECT_EQ(format(*p, *r, kKopieNrFeld, QString()).text,
                  QString::number(kopie).rightJustified(3, QLatin1Char('0')));
    }

    // With field 2 still empty and no callbacks set here, both placeholders resolve to empty text,
    // not to their own names.
    EXPECT_EQ(format(*p, *r, 2, QStringLiteral("__Bureau__")).text, QString());
    EXPECT_EQ(format(*p, *r, 2, QStringLiteral("__DIDAridida__")).text, QString());

    // Records what the callbacks are asked, so that the arguments, their order and the absence of
    // a call can be checked.
    QStringList gefragt;
    qsoDienste().QSLBureau.set([&](const QString &call, const QString &via, const QString &dxcc) {
        gefragt << call << via << dxcc;
        return call == QLatin1String("DL1ABC") ? QStringLiteral("DARC") : QString();
    });
    qsoDienste().QSLManager.set([&](const QString &call) {
        gefragt << call;
        return QStringLiteral("W3HNK");
    });
    EXPECT_EQ(format(*p, *r, 2, QStringLiteral("__DIDAridida__")).text, QString())
        << "an empty call asks for no manager";
    // The empty call has to be caught before the callback, which would answer W3HNK for whatever
    // it is given.
    EXPECT_TRUE(gefragt.isEmpty());
    LbSetFeld(*p, s, 2, QStringLiteral("DL1ABC"));
    // Field 36 reaches the bureau callback as its second argument and field 3 as its third, after
    // the call from field 2.
    LbSetFeld(*p, s, 36, QStringLiteral("DL2XYZ"));
    LbSetFeld(*p, s, 3, QStringLiteral("DL"));
    EXPECT_EQ(format(*p, *r, 2, QStringLiteral("__Bureau__")).text, QStringLiteral("DARC"));
    // Must come before the manager query on the next line, which adds a further DL1ABC to the
    // list.
    EXPECT_EQ(gefragt, (QStringList{"DL1ABC", "DL2XYZ", "DL"}));
    EXPECT_EQ(format(*p, *r, 2, QStringLiteral("__DIDAridida__")).text, QStringLiteral("W3HNK"));
    // The bureau callback answers this call with empty text, which must stay empty and not fall
    // back to the content of field 2.
    LbSetFeld(*p, s, 2, QStringLiteral("F5AAA"));
    EXPECT_EQ(format(*p, *r, 2, QStringLiteral("__Bureau__")).text, QString());
}

TEST(QSOFeldFormat, OwnStationPlaceholders)
{
    // oSetups is a plain global pointer, so the test has to put the old one back itself. The
    // checks in between are EXPECT, which carry on after a failure; an ASSERT would leave early
    // and keep oSetups pointing at the destroyed setups.
    ToSetups *vorher = oSetups;
    auto setups = std::make_unique<ToSetups>();
    ToSetupEigDaten e;
    e.VDOK = QStringLiteral("B01");
    // The trailing blank has to come through to the result, so the value must not be trimmed on
    // the way.
    e.Name_ = QStringLiteral("Anna ");
    e.EigLoc = QStringLiteral("JO40XX");
    e.VStation3 = QStringLiteral("IC-7300");
    setups->setEigDaten(e);
    oSetups = setups.get();

    auto p = standardProjekt();
    auto r = std::make_unique<TLogbuchQd>();
    LbSetFeld(*p, TQSOSatz{r.get(), nullptr}, 2, QStringLiteral("DL1ABC"));
    const struct
    {
        const char *platzhalter, *wert;
    } faelle[] = {
        {"__EigDOK__", "B01"},          {"__EigName__", "Anna "}, {"__EigLocator__", "JO40XX"},
        {"__EigStation3__", "IC-7300"}, {"__EigMitglied1__", ""},
    };
    for (const auto &f : faelle) {
        QString v;
        // True means that the name is known, not that it has a value: __EigMitglied1__ is not
        // filled in above and still returns true with empty text.
        EXPECT_TRUE(ErsetzeEigPlatzhalter(QString::fromLatin1(f.platzhalter), v));
        EXPECT_EQ(v, QString::fromLatin1(f.wert));
        EXPECT_EQ(format(*p, *r, 2, QString::fromLatin1(f.platzhalter)).text,
                  QString::fromLatin1(f.wert));
    }
    QString v;
    // An unknown name returns false, and QSOFeldFormat then gives the content of field 2 as it
    // stands.
    EXPECT_FALSE(ErsetzeEigPlatzhalter(QStringLiteral("__EigNichts__"), v));
    EXPECT_EQ(format(*p, *r, 2, QStringLiteral("__EigNichts__")).text, QStringLiteral("DL1ABC"));
    oSetups = vorher;
}

} // namespace QSOFeldFormat_test
