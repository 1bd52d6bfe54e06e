/*
 * Checks the conversions of oLocator() between Maidenhead locators and degrees, and the distances
 * and bearings computed from them. Two small wrappers gather the many output parameters, so that
 * most tests can be tables of input and expected result. Random locators are sent there and back,
 * and distances are held against a great-circle formula written out here, which shares no code
 * with the class. Refused input is tested as well: most functions then have to set their outputs
 * to zero, while the world cluster position stays untouched.
 */
#include "prefix/Locator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace locator_test {

namespace {

// Collects the outputs of one Loc2GradEx call. Names with L belong to longitude, those with B to
// latitude.
struct Grad
{
    // Whole degrees, minutes and seconds. Southern degrees are negative, but minutes and seconds
    // are not: GF15VC gives -34, 53, 45.
    int32_t Lg = 0, Lm = 0, Ls = 0, Bg = 0, Bm = 0, Bs = 0;
    // gl and gb are decimal degrees. Lmd and Bmd are the minutes with the seconds as a fraction,
    // so 22 minutes 30 seconds give 22.5.
    double gl = 0, gb = 0, Lmd = 0, Bmd = 0;
    QChar LRicht, BRicht;
    bool ok = false;
};

// entf chooses the form of gl for western places: true counts eastwards up to 360, false gives
// degrees west. For FN31PP that is about 287.29 or 72.71.
Grad loc2Grad(const QString &loc, bool entf)
{
    Grad g;
    g.ok = oLocator().Loc2GradEx(loc, g.Lg, g.Lm, g.Ls, g.Bg, g.Bm, g.Bs, g.gl, g.gb, g.Lmd, g.Bmd,
                                 g.LRicht, g.BRicht, entf);
    return g;
}

QString grad2Loc(int32_t Lg, int32_t Lm, int32_t Ls, char lr, int32_t Bg, int32_t Bm, int32_t Bs,
                 char br)
{
    // GradEx2Loc may rewrite the directions it is given, for example E to O, so it gets local
    // variables here.
    QChar l = QLatin1Char(lr), b = QLatin1Char(br);
    QString loc;
    oLocator().GradEx2Loc(Lg, Lm, Ls, Bg, Bm, Bs, l, b, loc);
    return loc;
}

} // namespace

TEST(Locator, LocatorsToDegreesMinutesSeconds)
{
    struct Fall
    {
        const char *loc;
        int32_t Lg, Lm, Ls;
        char lr;
        int32_t Bg, Bm, Bs;
        char br;
        double gl, gb; // gl in east form
    };
    // JO62QM works out as J = 0 degrees, 6 = 12 degrees, Q = 80 minutes, plus half a subsquare of
    // 2'30", together 13°22'30". Shorter locators are filled up near the middle: JO62 counts as
    // JO62MM and JO as JO44XX.
    const Fall faelle[] = {
        {"JO62QM", 13, 22, 30, 'E', 52, 31, 15, 'N', 13.375, 52.0 + 31.25 / 60},
        {"jo62qm", 13, 22, 30, 'E', 52, 31, 15, 'N', 13.375, 52.0 + 31.25 / 60},
        {"JO62", 13, 2, 30, 'E', 52, 31, 15, 'N', 13.0 + 2.5 / 60, 52.0 + 31.25 / 60},
        {"JO", 9, 57, 30, 'E', 54, 58, 45, 'N', 9.0 + 57.5 / 60, 54.0 + 58.75 / 60},
        {"JO6", 13, 2, 30, 'E', 54, 58, 45, 'N', 13.0 + 2.5 / 60, 54.0 + 58.75 / 60},
        {"JO62Q", 13, 22, 30, 'E', 52, 31, 15, 'N', 13.375, 52.0 + 31.25 / 60},
        {"RR99XX", 179, 57, 30, 'E', 89, 58, 45, 'N', 179.0 + 57.5 / 60, 89.0 + 58.75 / 60},
        {"FN31PP", 72, 42, 30, 'W', 41, 38, 45, 'N', 360.0 - 72.0 - 42.5 / 60, 41.0 + 38.75 / 60},
        {"JJØØAA", 0, 2, 30, 'E', 0, 1, 15, 'N', 2.5 / 60, 1.25 / 60},
        {"GF15VC", 56, 12, 30, 'W', -34, 53, 45, 'S', 360.0 - 56.0 - 12.5 / 60, -34.0 - 53.75 / 60},
        {"AA00AA", 179, 57, 30, 'W', -89, 58, 45, 'S', 180.0 + 2.5 / 60, -89.0 - 58.75 / 60},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.loc);
        const Grad g = loc2Grad(QString::fromUtf8(f.loc), true);
        ASSERT_TRUE(g.ok);
        EXPECT_EQ(g.Lg, f.Lg);
        EXPECT_EQ(g.Lm, f.Lm);
        EXPECT_EQ(g.Ls, f.Ls);
        EXPECT_EQ(g.LRicht, QLatin1Char(f.lr));
        EXPECT_EQ(g.Bg, f.Bg);
        EXPECT_EQ(g.Bm, f.Bm);
        EXPECT_EQ(g.Bs, f.Bs);
        EXPECT_EQ(g.BRicht, QLatin1Char(f.br));
        EXPECT_NEAR(g.gl, f.gl, 1e-9);
        EXPECT_NEAR(g.gb, f.gb, 1e-9);
        EXPECT_NEAR(g.Lmd, f.Lm + f.Ls / 60.0, 1e-9);
        EXPECT_NEAR(g.Bmd, f.Bm + f.Bs / 60.0, 1e-9);

        // Without Entf a western longitude is given in degrees west.
        const Grad w = loc2Grad(QString::fromUtf8(f.loc), false);
        // The change of form touches gl alone; degrees and seconds stay the same, as the next two
        // lines check.
        EXPECT_NEAR(w.gl, f.lr == 'W' ? 360.0 - f.gl : f.gl, 1e-9);
        EXPECT_EQ(w.Lg, f.Lg);
        EXPECT_EQ(w.Ls, f.Ls);
    }
}

// West and south seconds are rounded to the nearest second, not truncated.
TEST(Locator, SecondsFromALocatorAreRounded)
{
    Grad g = loc2Grad(QStringLiteral("FN31PR"), true);
    ASSERT_TRUE(g.ok);
    EXPECT_EQ(g.Lg, 72);
    EXPECT_EQ(g.Lm, 42);
    // 72°42'30" is 72.70833... degrees, which has no exact binary value. Cutting off the fraction
    // could leave 29 seconds.
    EXPECT_EQ(g.Ls, 30);
    EXPECT_EQ(g.LRicht, QLatin1Char('W'));
    EXPECT_NEAR(g.Lmd, 42.5, 1e-9);
    EXPECT_NEAR(g.gl, 360.0 - 72.0 - 42.5 / 60, 1e-9);
    EXPECT_NEAR(loc2Grad(QStringLiteral("FN31PR"), false).gl, 72.0 + 42.5 / 60, 1e-9);

    g = loc2Grad(QStringLiteral("II99XX"), false);
    ASSERT_TRUE(g.ok);
    // Zero degrees cannot carry a minus sign, so BRicht is the one whole-degree output that tells
    // this place is south.
    EXPECT_EQ(g.Bg, 0);
    EXPECT_EQ(g.Bm, 1);
    EXPECT_EQ(g.Bs, 15);
    EXPECT_EQ(g.BRicht, QLatin1Char('S'));
    EXPECT_NEAR(g.Bmd, 1.25, 1e-9);
    EXPECT_EQ(g.Lg, 0);
    EXPECT_EQ(g.Lm, 2);
    EXPECT_EQ(g.Ls, 30);

    // Every subsquare middle lies on whole seconds: 30 of longitude, 15 of latitude.
    for (char f = 'A'; f <= 'R'; ++f)
        for (char u = 'A'; u <= 'X'; ++u) {
            // Starting from an empty QByteArray makes each plus append a character; f + f alone
            // would add two numbers.
            const QString loc = QString::fromLatin1(QByteArray() + f + f + "55" + u + u);
            g = loc2Grad(loc, false);
            EXPECT_EQ(g.Ls, 30) << qPrintable(loc);
            // A subsquare is 2'30" high, so its middle falls on 15 or 45 seconds of latitude and
            // never on 0.
            EXPECT_EQ(g.Bs % 15, 0) << qPrintable(loc);
            EXPECT_NE(g.Bs, 0) << qPrintable(loc);
        }
}

TEST(Locator, BadLocatorsGiveFalseAndZeros)
{
    // The letters run from A to R in the first pair and from A to X in the third, so S and Y are
    // the first ones refused. Seven characters and a trailing blank are refused as well.
    for (const char *loc : {"", "J", "JO62QMA", "1O62QM", "SO62QM", "JS62QM", "JOA2QM", "JO6BQM",
                            "JO62YM", "JO62QY", "JO62Q ", "ø"}) {
        SCOPED_TRACE(loc);
        Grad g = loc2Grad(QString::fromUtf8(loc), true);
        EXPECT_FALSE(g.ok);
        EXPECT_EQ(g.Lg + g.Lm + g.Ls + g.Bg + g.Bm + g.Bs, 0);
        EXPECT_EQ(g.gl, 0.0);
        EXPECT_EQ(g.gb, 0.0);
        EXPECT_EQ(g.Lmd + g.Bmd, 0.0);
        // A QChar is created as the null character, so the blank shows that the direction is
        // written on failure too.
        EXPECT_EQ(g.LRicht, QLatin1Char(' '));
        EXPECT_EQ(g.BRicht, QLatin1Char(' '));
        // Starting at 5 proves that a refusal overwrites the values instead of leaving them.
        double lo = 5, la = 5;
        EXPECT_FALSE(oLocator().Loc2Grad(QString::fromUtf8(loc), lo, la));
        EXPECT_EQ(lo, 0.0);
        EXPECT_EQ(la, 0.0);
    }
    // A weaker check than the conversion: empty text passes, nothing behind the sixth character is
    // looked at, and lower case fails. True from CheckLocPrim therefore does not mean that
    // Loc2GradEx accepts the text.
    EXPECT_TRUE(oLocator().CheckLocPrim(QString()));
    EXPECT_TRUE(oLocator().CheckLocPrim(QStringLiteral("RR99XX-anything")));
    EXPECT_FALSE(oLocator().CheckLocPrim(QStringLiteral("jo62qm")));
}

TEST(Locator, DegreesToLocator)
{
    struct Fall
    {
        int32_t Lg, Lm, Ls;
        char lr;
        int32_t Bg, Bm, Bs;
        char br;
        const char *loc;
    };
    const Fall faelle[] = {
        {13, 22, 30, 'E', 52, 31, 15, 'N', "JO62QM"},
        {13, 22, 30, 'O', 52, 31, 15, 'N', "JO62QM"},
        {72, 42, 30, 'W', 41, 43, 45, 'N', "FN31PR"},
        {56, 12, 30, 'W', 34, 53, 45, 'S', "GF15VC"},
        {56, 12, 30, 'W', -34, 53, 45, 'N', "GF15VC"}, // negative degrees are south
        {303, 47, 30, 'W', 34, 53, 45, 'S', "GF15VC"}, // 180 and above is east form
        {10, 0, 0, 'W', 50, 0, 0, 'N', "IO50AA"},
        {0, 0, 0, 'W', 0, 0, 0, 'S', "JJ00AA"},
        {180, 0, 0, 'E', 0, 0, 0, 'N', "AJ00AA"},
        {179, 57, 30, 'E', 89, 58, 45, 'N', "RR99XX"},
        {179, 57, 30, 'E', 90, 0, 0, 'N', "RR99XX"},
        {179, 57, 30, 'E', 89, 59, 59, 'N', "RR99XX"},
        {179, 57, 30, 'W', 90, 0, 0, 'S', "AA00AA"},
        {0, 1, 0, 'E', 0, 1, 0, 'X', "JJ00AA"}, // unknown latitude direction is north
        {13, 22, 30, 'E', 49, 60, 0, 'N', "JO60QA"},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.loc);
        EXPECT_EQ(grad2Loc(f.Lg, f.Lm, f.Ls, f.lr, f.Bg, f.Bm, f.Bs, f.br),
                  QString::fromLatin1(f.loc));
    }
    // The directions are input and output at once: E comes back as O, and an unknown latitude
    // direction as N.
    QChar l = QLatin1Char('E'), b = QLatin1Char('?');
    QString loc;
    oLocator().GradEx2Loc(13, 22, 30, 52, 31, 15, l, b, loc);
    EXPECT_EQ(l, QLatin1Char('O'));
    EXPECT_EQ(b, QLatin1Char('N'));
    l = QLatin1Char('W');
    // 200 with W is read as 200 degrees east, that is -160, and l is changed to match. 20 degrees
    // from the western end is the start of field B.
    oLocator().GradEx2Loc(200, 0, 0, 0, 0, 0, l, b, loc);
    EXPECT_EQ(l, QLatin1Char('O'));
    EXPECT_EQ(loc, QStringLiteral("BJ00AA"));
}

// West longitudes keep their seconds; 60 minutes or seconds carry through every pair.
TEST(Locator, WestSecondsAndCarriesReachTheFieldLetters)
{
    // Counted from 180 W this is 169°59'30", just short of the edge at 170. Losing the 30 seconds
    // would give IO50AA.
    EXPECT_EQ(grad2Loc(10, 0, 30, 'W', 50, 0, 0, 'N'), QStringLiteral("IO40XA"));
    EXPECT_EQ(grad2Loc(20, 0, 1, 'W', 50, 0, 0, 'N'), QStringLiteral("HO90XA"));
    EXPECT_EQ(grad2Loc(179, 60, 0, 'E', 0, 0, 0, 'N'), QStringLiteral("AJ00AA"));
    EXPECT_EQ(grad2Loc(179, 59, 60, 'E', 0, 0, 0, 'N'), QStringLiteral("AJ00AA"));
    EXPECT_EQ(grad2Loc(1, 59, 60, 'E', 0, 0, 0, 'N'), QStringLiteral("JJ10AA"));
    // 60 seconds west are one full minute, so the place lies at 179°59' from the western end, in
    // the last subsquare of field I.
    EXPECT_EQ(grad2Loc(0, 0, 60, 'W', 0, 0, 0, 'N'), QStringLiteral("IJ90XA"));
    EXPECT_EQ(grad2Loc(179, 60, 0, 'W', 0, 0, 0, 'N'), QStringLiteral("AJ00AA"));
    // The carry makes exactly 90 degrees, which has to meet the same limit at the pole as a plain
    // 90.
    EXPECT_EQ(grad2Loc(13, 22, 30, 'E', 89, 60, 0, 'N'), QStringLiteral("JR69QX"));
    // 180 degrees, two directions and two ways to write the carry make 720 locators; CheckLocPrim
    // finds a letter or digit pushed out of its range.
    for (int32_t lg = 0; lg < 180; ++lg)
        for (char r : {'E', 'W'})
            for (const QString &loc :
                 {grad2Loc(lg, 60, 0, r, 0, 0, 0, 'N'), grad2Loc(lg, 59, 60, r, 0, 0, 0, 'N')})
                EXPECT_TRUE(oLocator().CheckLocPrim(loc)) << lg << r << qPrintable(loc);
}

TEST(Locator, RandomLocatorsSurviveTheRoundTrip)
{
    // The fixed seed repeats the same locators in each run, so a failure can be reproduced.
    std::mt19937 zufall(20240517);
    // Both ends are included: 18 field letters, 10 digits and 24 subsquare letters.
    std::uniform_int_distribution<int> feld(0, 17), ziffer(0, 9), unterfeld(0, 23);
    for (int i = 0; i < 10000; ++i) {
        const QChar z[6] = {QChar(u'A' + feld(zufall)),      QChar(u'A' + feld(zufall)),
                            QChar(u'0' + ziffer(zufall)),    QChar(u'0' + ziffer(zufall)),
                            QChar(u'A' + unterfeld(zufall)), QChar(u'A' + unterfeld(zufall))};
        const QString loc(z, 6);
        Grad g = loc2Grad(loc, false);
        ASSERT_TRUE(g.ok) << qPrintable(loc);
        QString zurueck;
        // Southern places come back with negative degrees and with S together. The two must not
        // cancel out, and at 0 degrees the S alone has to be enough.
        oLocator().GradEx2Loc(g.Lg, g.Lm, g.Ls, g.Bg, g.Bm, g.Bs, g.LRicht, g.BRicht, zurueck);
        ASSERT_EQ(zurueck, loc);
        double lo = 0, la = 0;
        ASSERT_TRUE(oLocator().Loc2Grad(loc, lo, la));
        // Loc2Grad counts longitude eastwards up to 360, so values above 180 are turned into
        // negative ones here. That Grad2Loc also takes the long form is shown by 287.29 in the
        // next test.
        ASSERT_EQ(oLocator().Grad2Loc(lo > 180 ? lo - 360 : lo, la), loc);
    }
}

// Positive latitudes are north.
TEST(Locator, Grad2LocTreatsNorthernLatitudesAsNorth)
{
    EXPECT_EQ(oLocator().Grad2Loc(13.375, 52.0 + 31.25 / 60), QStringLiteral("JO62QM"));
    EXPECT_EQ(oLocator().Grad2Loc(-72.70833, 41.72917), QStringLiteral("FN31PR"));
    EXPECT_EQ(oLocator().Grad2Loc(-56.2083, -34.8958), QStringLiteral("GF15VC"));
    // Just south-west of zero the locator must be II99XX. Cutting negative values towards zero
    // would put this point into JJ00AA.
    EXPECT_EQ(oLocator().Grad2Loc(-0.01, -0.01), QStringLiteral("II99XX"));
    EXPECT_EQ(oLocator().Grad2Loc(0.01, 0.01), QStringLiteral("JJ00AA"));
    EXPECT_EQ(oLocator().Grad2Loc(287.29, 41.72917), QStringLiteral("FN31PR"));
}

// A position that is not a number gives no locator, no distance and no bearing.
TEST(Locator, NonFinitePositionsAreRefused)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::pair<double, double> faelle[] = {{nan, 10}, {10, nan}, {inf, 10}, {10, -inf}};
    for (const auto &[lo, la] : faelle) {
        SCOPED_TRACE(testing::Message() << lo << " " << la);
        // Without this refusal, a value that is not finite would have to be turned into an index
        // for the letters, which has no defined result in C++.
        EXPECT_EQ(oLocator().Grad2Loc(lo, la), QString());
        double entf = 1, beam = 1, laenge = 1;
        EXPECT_FALSE(
            oLocator().LocGrad2EntfEx(QStringLiteral("JO62QM"), lo, la, entf, beam, laenge));
        // The three outputs were set to 1 before, so the zeros are written by the refusing call.
        EXPECT_EQ(entf, 0.0);
        EXPECT_EQ(beam, 0.0);
        EXPECT_EQ(laenge, 0.0);
        EXPECT_FALSE(oLocator().LocGrad2Entf(QStringLiteral("JO62QM"), lo, la, entf, beam));
        entf = beam = 1;
        oLocator().GradGrad2Entf(13.4, 52.5, lo, la, entf, beam);
        EXPECT_EQ(entf, 0.0);
        EXPECT_EQ(beam, 0.0);
        entf = beam = 1;
        // The bad position is now the starting point, since both ends have to be tested.
        oLocator().GradGrad2Entf(lo, la, 13.4, 52.5, entf, beam);
        EXPECT_EQ(entf, 0.0);
    }
    // a finite position still works
    double entf = 0, beam = 0, laenge = 0;
    EXPECT_TRUE(
        oLocator().LocGrad2EntfEx(QStringLiteral("JO62QM"), 2.35, 48.85, entf, beam, laenge));
    EXPECT_NEAR(entf, 880, 20);
}

// Longitudes beyond 180 degrees wrap round; positive latitudes are north.
TEST(Locator, Grad2GradMinWrapsLongitudesAndNamesNorth)
{
    struct Fall
    {
        double lo, la;
        int32_t lg, lm;
        char lr;
        int32_t bg, bm;
        char br;
    };
    // -190 plus 360 is 170 east, 190.5 minus 360 is 169°30' west, and 540 ends at 180, which is
    // named O. Minutes are cut and not rounded: 13.375 degrees are 22.5 minutes and give 22.
    const Fall faelle[] = {
        {13.375, 52.5, 13, 22, 'O', 52, 30, 'N'}, {-72.75, -33.25, 72, 45, 'W', 33, 15, 'S'},
        {-190.0, 10.5, 170, 0, 'O', 10, 30, 'N'}, {190.5, 0.0, 169, 30, 'W', 0, 0, 'N'},
        {-350.25, 0.0, 9, 45, 'O', 0, 0, 'N'},    {540.0, 0.0, 180, 0, 'O', 0, 0, 'N'},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.lo);
        // No row expects -1, so an output that is not written shows up.
        int32_t lg = -1, lm = -1, bg = -1, bm = -1;
        QChar lr, br;
        oLocator().Grad2GradMin(f.lo, f.la, lg, lm, bg, bm, lr, br);
        EXPECT_EQ(lg, f.lg);
        EXPECT_EQ(lm, f.lm);
        EXPECT_EQ(lr, QLatin1Char(f.lr));
        EXPECT_EQ(bg, f.bg);
        EXPECT_EQ(bm, f.bm);
        EXPECT_EQ(br, QLatin1Char(f.br));
    }
}

namespace {

// Independent reference: middle of the subsquare, haversine distance and initial bearing.
struct Punkt
{
    double lon, lat;
};

// Reads exactly six characters without checking them, so loc must be a full locator in upper case.
// A field is 20 by 10 degrees, a square 2 by 1, a subsquare 1/12 by 1/24, and half a subsquare is
// added. JO62QM gives 0 + 12 + 16/12 + 1/24 = 13.375 degrees of longitude.
Punkt mitte(const char *loc)
{
    return {(loc[0] - 'A') * 20.0 - 180.0 + (loc[2] - '0') * 2.0 + (loc[4] - 'A') / 12.0 +
                1.0 / 24.0,
            (loc[1] - 'A') * 10.0 - 90.0 + (loc[3] - '0') + (loc[5] - 'A') / 24.0 + 1.0 / 48.0};
}

void referenz(Punkt a, Punkt b, double &km, double &beam)
{
    const double rad = M_PI / 180.0;
    const double p1 = a.lat * rad, p2 = b.lat * rad, dl = (b.lon - a.lon) * rad;
    const double h = std::pow(std::sin((p2 - p1) / 2), 2) +
                     std::cos(p1) * std::cos(p2) * std::pow(std::sin(dl / 2), 2);
    // Half the way round the earth is taken as 20001.6 km, which is the greatest distance possible
    // here. The form with atan2 stays accurate near the antipode, where an arcsine would lose
    // digits.
    km = 2.0 * std::atan2(std::sqrt(h), std::sqrt(1.0 - h)) * 20001.6 / M_PI;
    const double y = std::sin(dl) * std::cos(p2);
    const double x = std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dl);
    // atan2 gives -180 to 180 degrees; adding 360 before fmod brings the bearing into 0 to 360.
    beam = std::fmod(std::atan2(y, x) / rad + 360.0, 360.0);
}

// Bearings wrap round at north: 359.9 and 0.1 are 0.2 degrees apart, not 359.8. Both arguments
// must lie between 0 and 360.
double winkelAbstand(double a, double b)
{
    const double d = std::fabs(a - b);
    return std::min(d, 360.0 - d);
}

} // namespace

TEST(Locator, DistanceAndBearingAgreeWithTheGreatCircle)
{
    // The pairs include neighbours, ways across the 180 degree meridian and places next to the
    // poles. AD67QL is the exact antipode of JO62QM, and AD67QK lies one subsquare, about 4.6 km,
    // beside it.
    const char *paare[][2] = {
        {"JO62QM", "FN31PR"}, {"FN31PR", "JO62QM"}, {"JO62QM", "JO62QN"}, {"JO62QM", "JO62RM"},
        {"JO62QM", "PM95UQ"}, {"RH91AA", "AH28XX"}, {"AH28XX", "RH91AA"}, {"RJ00XA", "AJ00AA"},
        {"RR99XX", "AR09AX"}, {"RR99XX", "JR09AX"}, {"JR00AX", "JO62QM"}, {"JA00AA", "JO62QM"},
        {"JO62QM", "JA00AA"}, {"JA00AA", "AA00AA"}, {"GF15VC", "QF56OD"}, {"II99XX", "JJ00AA"},
        {"JO62QM", "AD67QK"}, {"JO62QM", "AD67QL"}, {"JO62QM", "BD27QL"}, {"FN31PR", "OE57AF"},
        {"KP20LE", "CM87UX"},
    };
    for (const auto &p : paare) {
        SCOPED_TRACE(std::string(p[0]) + " " + p[1]);
        double km = -1, beam = -1, laenge = -1;
        ASSERT_TRUE(oLocator().LocLoc2EntfEx(QString::fromLatin1(p[0]), QString::fromLatin1(p[1]),
                                             km, beam, laenge));
        double rkm = 0, rbeam = 0;
        const Punkt b = mitte(p[1]);
        referenz(mitte(p[0]), b, rkm, rbeam);
        EXPECT_NEAR(km, rkm, 0.1);
        // So close to the antipode all directions are nearly equally long, and the class answers 0
        // instead of a bearing.
        if (rkm >= 20000.0)
            EXPECT_EQ(beam, 0.0);
        else
            EXPECT_LT(winkelAbstand(beam, rbeam), 0.1) << beam << " " << rbeam;
        // laenge depends on the destination alone: its longitude in radians, counted eastwards, so
        // western places lie above pi.
        EXPECT_NEAR(laenge, (b.lon < 0 ? b.lon + 360 : b.lon) * M_PI / 180.0, 1e-12);

        double km2 = -1, beam2 = -1;
        ASSERT_TRUE(oLocator().LocGrad2Entf(QString::fromLatin1(p[0]), b.lon, b.lat, km2, beam2));
        // The ways by locator and by degrees have to agree much more closely than the 0.1 km
        // allowed against the reference.
        EXPECT_NEAR(km2, km, 1e-6);
        EXPECT_NEAR(winkelAbstand(beam2, beam), 0.0, 0.01);
        const Punkt a = mitte(p[0]);
        oLocator().GradGrad2Entf(a.lon, a.lat, b.lon, b.lat, km2, beam2);
        EXPECT_NEAR(km2, km, 1e-6);
        EXPECT_NEAR(winkelAbstand(beam2, beam), 0.0, 0.01);
    }
    double km = 0, beam = 0;
    ASSERT_TRUE(oLocator().LocLoc2Entf(QStringLiteral("JO62QM"), QStringLiteral("FN31PR"), km, beam,
                                       QStringLiteral("test")));
    EXPECT_NEAR(km, 6222, 1);
    EXPECT_NEAR(beam, 296, 1);

    // Within 1.6 km of the antipode the bearing stays 0, and only there.
    const Punkt a = mitte("JO62QM");
    // One degree of latitude is 20001.6 / 180 = 111.12 km. 0.005 degrees are thus 0.56 km from the
    // antipode and give 20001.04 km, while 0.02 degrees are 2.2 km and fall below the limit of
    // 20000.
    for (double versatz : {0.005, 0.02}) {
        const Punkt b = {a.lon - 180.0, -a.lat + versatz};
        double rkm = 0, rbeam = 0;
        referenz(a, b, rkm, rbeam);
        ASSERT_TRUE(oLocator().LocGrad2Entf(QStringLiteral("JO62QM"), b.lon, b.lat, km, beam));
        EXPECT_NEAR(km, rkm, 0.1);
        if (versatz < 0.01) {
            EXPECT_GE(km, 20000.0);
            EXPECT_EQ(beam, 0.0);
        } else {
            EXPECT_LT(km, 20000.0);
            EXPECT_LT(winkelAbstand(beam, rbeam), 0.1) << beam << " " << rbeam;
        }
    }
}

TEST(Locator, ALocatorToItselfIsZeroKilometresAtBearingZero)
{
    for (const char *loc : {"JA00AA", "FN34OO", "JO62QM", "RR99XX", "AA00AA", "II99XX"}) {
        SCOPED_TRACE(loc);
        double km = -1, beam = -1;
        EXPECT_TRUE(oLocator().LocLoc2Entf(QString::fromLatin1(loc), QString::fromLatin1(loc), km,
                                           beam, QString()));
        // Exactly zero is asked for, without a tolerance, at the poles as well as elsewhere.
        EXPECT_EQ(km, 0.0);
        EXPECT_EQ(beam, 0.0);
        const Punkt a = mitte(loc);
        oLocator().GradGrad2Entf(a.lon, a.lat, a.lon, a.lat, km, beam);
        EXPECT_EQ(km, 0.0);
        EXPECT_EQ(beam, 0.0);
    }
    double km = -1, beam = -1;
    // JO62 is filled up to JO62MM, so the two texts name the same point in spite of their length
    // and case.
    EXPECT_TRUE(oLocator().LocLoc2Entf(QStringLiteral("JO62"), QStringLiteral("jo62mm"), km, beam,
                                       QString()));
    EXPECT_EQ(km, 0.0);
    EXPECT_EQ(beam, 0.0);
}

TEST(Locator, BadLocatorLeavesDistanceZero)
{
    double km = -1, beam = -1, laenge = -1;
    // The first locator is good, yet nothing computed from it may remain in the outputs.
    EXPECT_FALSE(
        oLocator().LocLoc2EntfEx(QStringLiteral("JO62QM"), QStringLiteral("XX"), km, beam, laenge));
    EXPECT_EQ(km, 0.0);
    EXPECT_EQ(beam, 0.0);
    EXPECT_EQ(laenge, 0.0);
    km = beam = -1;
    EXPECT_FALSE(oLocator().LocGrad2Entf(QStringLiteral("J"), 13.0, 52.0, km, beam));
    EXPECT_EQ(km, 0.0);
    EXPECT_EQ(beam, 0.0);
}

TEST(Locator, WorldClusterPositions)
{
    struct Fall
    {
        const char *loc;
        uint16_t x, y;
    };
    // y grows towards the south, from 14 for RR99 to 397 for AA00. x does not start at 180 W: AA00
    // lies at 604 near RR99, while BB99 is at 44. JO62 and jo62qm give the same point, so the last
    // pair makes no difference there.
    for (const Fall &f : {Fall{"JO62", 319, 102}, Fall{"AA00", 604, 397}, Fall{"RR99", 610, 14},
                          Fall{"jo62qm", 319, 102}, Fall{"JO", 312, 97}, Fall{"FN31PR", 167, 126},
                          Fall{"BB99", 44, 368}}) {
        SCOPED_TRACE(f.loc);
        uint16_t x = 0, y = 0;
        oLocator().Loc2WeltCluster(QString::fromLatin1(f.loc), x, y);
        EXPECT_EQ(x, f.x);
        EXPECT_EQ(y, f.y);
    }
    uint16_t x = 7, y = 8;
    oLocator().Loc2WeltCluster(QStringLiteral("ZZ99"), x, y);
    // Unlike the conversions to degrees, a bad locator leaves x and y as they were, and the call
    // returns nothing that is checked here. A caller has to set them beforehand to notice it.
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
}

} // namespace locator_test
