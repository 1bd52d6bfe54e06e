// Reading the older program's log through the column texts of its record.
#include "base/oDates.h"
#include "qso/Baender.h"
#include "qso/LogbuchQd.h"
#include "qso/QSOFeldFormat.h"
#include "qso/dbQSO.h"

#include <gtest/gtest.h>

#include <memory>

namespace altlog_test {

using namespace qdqso;

namespace {

// A project of the older program with the older layout's columns for a few global columns.
std::unique_ptr<TQSOProjekt> altProjekt()
{
    auto p = std::make_unique<TQSOProjekt>();
    p->LL.DateiTyp = kDateiTypOvadexAlt;
    p->LL.Logbuchprogramm.setStr(QStringLiteral("OVADEX"));
    p->GlobCNr2Feldindex = [](int32_t g) {
        switch (g) {
        case 1:
            return 2;
        case 2:
            return 1;
        case 3:
            return 24;
        case 18:
            return 4;
        case 28:
        case 44:
            return 3;
        case 40:
        case 41:
            return 12;
        default:
            return 0;
        }
    };
    return p;
}

TLogBuchZ2000 altSatz()
{
    TLogBuchZ2000 z;
    z.amCall.setStr(QStringLiteral("W1ABCD"));
    z.amDatum = oDates().DMYtoDate(5, 3, 2024);
    z.amUTCf = 7 * 3600 + 5 * 60 + 9;
    z.setFreq1(14.074);
    z.amDXCC.setStr(QStringLiteral(" K "));
    return z;
}

QString text(const TQSOProjekt &p, TLogBuchZ2000 &z, int spalte, const char *format)
{
    TLogbuchQd r;
    bool istDatum = false;
    int32_t tag = 0;
    return QSOFeldFormat(p, {&r, &z}, spalte, QString::fromLatin1(format), false, istDatum, tag);
}

} // namespace

// Every field text of an older log is the record's own column text.
TEST(AltLog, FieldTextsAreTheColumnTextsOfTheRecord)
{
    auto p = altProjekt();
    TLogBuchZ2000 z = altSatz();
    TLogBuchZ2000 leer = altSatz();
    leer.setFreq1(0);
    leer.amDatum = qddates::BadDate;
    const struct
    {
        TLogBuchZ2000 *rec;
        int spalte;
        const char *format;
    } faelle[] = {
        {&z, 4, ""},    {&z, 4, "BAND"},     {&z, 4, "999,999"}, {&z, 3, ""},   {&z, 3, "hh:mm:ss"},
        {&z, 2, ""},    {&z, 2, "yyyymmdd"}, {&z, 24, ""},       {&z, 1, "-3"}, {&z, 25, ""},
        {&leer, 4, ""}, {&leer, 2, ""},      {&leer, 12, ""},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(testing::Message() << f.spalte << " " << f.format);
        bool d1 = false, d2 = false;
        int32_t t1 = 0, t2 = 0;
        TLogbuchQd r;
        const QString format = QString::fromLatin1(f.format);
        EXPECT_EQ(QSOFeldFormat(*p, {&r, f.rec}, f.spalte, format, false, d1, t1),
                  QSOA2000Text(*f.rec, f.spalte, format, d2, t2));
        EXPECT_EQ(d1, d2);
        EXPECT_EQ(t1, t2);
    }
    // The answers the users see.
    EXPECT_EQ(text(*p, z, 4, ""), QStringLiteral("   14,074"));
    EXPECT_EQ(text(*p, z, 3, "hh:mm:ss"), QStringLiteral("07:05:09"));
    EXPECT_EQ(text(*p, z, 24, ""), QStringLiteral(" K "));
    EXPECT_EQ(text(*p, leer, 4, ""), QString(10, QLatin1Char(' ')));
    EXPECT_FALSE(text(*p, leer, 2, "").isEmpty());
    EXPECT_EQ(text(*p, leer, 2, ""), oDates().DateToDateString(qddates::BadDate, "dd.mm.yyyy"));
    // Another program of the same file type has no such record.
    p->LL.Logbuchprogramm.setStr(QStringLiteral("OVADEX5"));
    EXPECT_EQ(text(*p, z, 1, ""), QString());
}

// The bands of an older log are those of its stored frequencies: column 17 of the first,
// column 40 of the second, never the second frequency's text.
TEST(AltLog, BandIsThatOfTheStoredFrequency)
{
    auto p = altProjekt();
    TLogBuchZ2000 z = altSatz();
    z.setFreq2(3.576);
    TLogbuchQd r;
    const TQSOSatz s{&r, &z};
    const QString band = oBaender().Freq2BandName(14.074, eBandnameMitFrageZeichen);
    const QString band2 = oBaender().Freq2BandName(3.576, eBandnameMitFrageZeichen);
    ASSERT_FALSE(band.isEmpty());
    ASSERT_NE(band, band2);
    EXPECT_EQ(LbGetFeld(*p, s, 17, false), band);
    EXPECT_EQ(LbGetFeld(*p, s, 40, false), band2);
    EXPECT_EQ(LbGetFeld(*p, s, 41, false), QStringLiteral("3,576"));
    EXPECT_EQ(LbGetFeld(*p, s, 18, false), QStringLiteral("14,074"));
    EXPECT_EQ(LbGetFeld(*p, s, 44, false), QStringLiteral("07:05:09"));
    EXPECT_EQ(LbGetFeld(*p, s, 28, false), QStringLiteral("07:05"));
    EXPECT_EQ(LbGetFeld(*p, s, 3, false), QStringLiteral("K"));
    z.setFreq1(0);
    EXPECT_EQ(LbGetFeld(*p, s, 17, false), QString());
    EXPECT_EQ(LbGetFeld(*p, s, 40, false), band2);
    z.setFreq2(0);
    EXPECT_EQ(LbGetFeld(*p, s, 40, false), QString());
}

} // namespace altlog_test
