/*
 * Turns Maidenhead locators into degrees and back, and computes distance and bearing on a sphere.
 * Locator text to be converted first passes through vollerLoc, which completes it to six checked
 * characters, so the letter arithmetic behind it needs no range tests. The distance methods work
 * in radians and end in grosskreis; those that start from a locator get their degrees from
 * Loc2Grad. In the other direction Grad2Loc splits degrees into parts and GradEx2Loc picks the
 * letters from whole seconds. The only values remembered between calls are the latitude terms used
 * by GradGrad2Entf.
 */
#include "prefix/Locator.h"

#include "base/oStrings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

constexpr double kGradRad = 0.017453292519943295;
constexpr double kRadGrad = 57.29577951308232;
constexpr double kPi = 3.141592653589793;
constexpr double kHalbUmfang = 20001.600000000002; // km from pole to pole

// Truncation toward zero into an int; values beyond the range stop at its ends, NaN gives 0.
int32_t trunc32(double v)
{
    // Converting a NaN or out-of-range double to an integer is undefined in C++, so these cases
    // are settled before the cast.
    if (std::isnan(v))
        return 0;
    if (v >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (v <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return int32_t(v);
}

// Rounding can carry a computed cosine slightly past 1 or -1, and the square root in arcCos would
// then give NaN.
double clamp1(double x)
{
    return std::clamp(x, -1.0, 1.0);
}

double arcCos(double x)
{
    const double w = std::sqrt(1.0 - x * x);
    // At 1 and -1 the quotient below would divide by zero, so the two ends are answered directly
    // with 0 and pi.
    if (w == 0.0)
        return x > 0.0 ? 0.0 : kPi;
    return kPi / 2.0 - std::atan(x / w);
}

// Great-circle distance (km) and bearing (degrees) from (l1, p1) to (l2, p2), radians.
// False when the bearing's denominator is 0.
bool grosskreis(double l1, double p1, double sinP1, double cosP1, double l2, double p2,
                double &Entf, double &Beam)
{
    Entf = 0.0;
    Beam = 0.0;
    // Comparing longitudes through the cosine also matches values a full turn apart, such as 0 and
    // 360 degrees.
    if (p1 == p2 && std::cos(l2 - l1) == 1.0)
        return true; // the same point
    const double sinP2 = std::sin(p2);
    const double c = clamp1(sinP1 * sinP2 + cosP1 * std::cos(p2) * std::cos(l2 - l1));
    const double d = arcCos(c);
    // The central angle is scaled by the pole-to-pole length: a quarter turn, pi/2, gives 10000.8
    // km.
    Entf = d * kHalbUmfang / kPi;
    if (Entf > 0.0 && Entf < ToLocator::MaxEntfMitBeam) {
        const double nenner = cosP1 * std::sin(d);
        // Entf is already set at this point and keeps the distance although the function returns
        // false.
        if (nenner == 0.0)
            return false;
        const double a = clamp1((sinP2 - sinP1 * c) / nenner);
        Beam = arcCos(a) * 180.0 / kPi;
        // arcCos yields only 0 to 180 degrees, so targets to the west are mirrored. From 0/0 to 90
        // degrees west on the equator, 90 becomes 270.
        if (std::sin(l2 - l1) < 0.0)
            Beam = 360.0 - Beam;
    }
    return true;
}

// Own latitude of the last GradGrad2Entf with its sine and cosine.
struct BreitenCache
{
    // The starting values belong together (latitude 0, cosine 1, sine 0), so a first call at the
    // equator may use them without computing. GradGrad2Entf is const but updates this object, and
    // the three fields must change as one.
    double breite = 0.0;
    double cosinus = 1.0;
    double sinus = 0.0;
};
BreitenCache breitenCache;

} // namespace

ToLocator &oLocator()
{
    static ToLocator instance;
    return instance;
}

bool ToLocator::CheckLocPrim(const QString &Loc) const
{
    // Only the characters present are tested, so a short or even empty text passes; vollerLoc
    // checks the length itself.
    const int n = std::min<int>(Loc.size(), 6);
    for (int i = 0; i < n; ++i) {
        const char16_t c = Loc.at(i).unicode();
        bool gut = false;
        switch (i) {
        case 0:
        case 1:
            gut = c >= u'A' && c <= u'R';
            break;
        case 2:
        case 3:
            gut = c >= u'0' && c <= u'9';
            break;
        default:
            gut = c >= u'A' && c <= u'X';
            break;
        }
        if (!gut)
            return false;
    }
    return true;
}

QString ToLocator::vollerLoc(const QString &Loc) const
{
    QString s = oStrings().EntferneStrichNull(Loc);
    if (s.size() < 2 || s.size() > 6)
        return QString();
    s = oStrings().AnsiUpperCase(s);
    switch (s.size()) {
    // The filling aims near the middle of the area named: JO becomes JO44XX, JO6 becomes JO64MX
    // and JO62 becomes JO62MM.
    case 2:
        s += QStringLiteral("44XX");
        break;
    case 3:
        s += QStringLiteral("4MX");
        break;
    case 4:
        s += QStringLiteral("MM");
        break;
    case 5:
        s += QStringLiteral("M");
        break;
    default:
        break;
    }
    // The length is tested again after upper-casing and filling, because callers index the result
    // without checking it.
    if (s.size() != 6 || !CheckLocPrim(s))
        return QString();
    return s;
}

bool ToLocator::Loc2GradEx(const QString &Loc, int32_t &Lg, int32_t &Lm, int32_t &Ls, int32_t &Bg,
                           int32_t &Bm, int32_t &Bs, double &gl, double &gb, double &Lmd,
                           double &Bmd, QChar &LRicht, QChar &BRicht, bool Entf) const
{
    Lg = Lm = Ls = Bg = Bm = Bs = 0;
    gl = gb = Lmd = Bmd = 0.0;
    LRicht = BRicht = QLatin1Char(' ');
    const QString L = vollerLoc(Loc);
    if (L.isEmpty())
        return false;
    auto z = [&L](int i) { return int32_t(L.at(i).unicode()); };

    // Middle of the subsquare, longitude in east form.
    Lg = (z(0) - 'A') * 20 + 180;
    // Field letters count from 180 W in steps of 20 degrees, so J gives 9 * 20 + 180 = 360 and
    // must return to 0. JO62MM ends as 13 degrees 2' 30" east, 52 degrees 31' 15" north.
    if (Lg >= 360)
        Lg -= 360;
    Lg += (z(2) - '0') * 2;
    Lm = (z(4) - 'A') * 5 + 2;
    Ls = 30;
    // Lm runs from 2 to 117 because a square is two degrees wide; M gives 62, which becomes 2
    // minutes of the next degree.
    if (Lm > 60) {
        Lm -= 60;
        Lg += 1;
    }
    Bmd = (z(5) - 'A') * 2.5 + 1.25;
    Bm = trunc32(Bmd);
    Bs = trunc32((Bmd - Bm) * 60.0);
    Bg = (z(1) - 'A') * 10 - 90 + (z(3) - '0');
    gl = Lg + Lm / 60.0 + Ls / 3600.0;
    gb = Bg + Bm / 60.0 + Bs / 3600.0;

    // South and west: split the value anew, rounded to the nearest second.
    if (gb < 0.0) {
        const int64_t s = std::llround(-gb * 3600.0);
        // AA00AA starts as -90 degrees plus 1' 15", which is 323925 seconds south, hence -89, 58
        // and 45. In the first degree south Bg is 0, and the sign shows only in gb and BRicht.
        Bg = -int32_t(s / 3600);
        Bm = int32_t(s % 3600 / 60);
        Bs = int32_t(s % 60);
        Bmd = Bm + Bs / 60.0;
    }
    if (gl > 180.0) {
        const int64_t s = std::llround((360.0 - gl) * 3600.0);
        Lg = int32_t(s / 3600);
        Lm = int32_t(s % 3600 / 60);
        Ls = int32_t(s % 60);
        // FN31MM has gl = 287.041667: with Entf it stays so, otherwise it becomes 72.958333 and
        // only LRicht marks it as west. Lg, Lm and Ls are in west form either way.
        if (!Entf)
            gl = Lg + Lm / 60.0 + Ls / 3600.0;
        LRicht = QLatin1Char('W');
    } else {
        LRicht = QLatin1Char('E');
    }
    BRicht = gb < 0.0 ? QLatin1Char('S') : QLatin1Char('N');
    Lmd = Lm + Ls / 60.0;
    return true;
}

void ToLocator::GradEx2Loc(int32_t Lg, int32_t Lm, int32_t Ls, int32_t Bg, int32_t Bm, int32_t Bs,
                           QChar &LRicht, QChar &BRicht, QString &Loc) const
{
    // Degrees from 180 up are read as east form whatever the letter says, so 287 lands in field F.
    if (LRicht == QLatin1Char('E') || Lg >= 180 ||
        (LRicht != QLatin1Char('O') && LRicht != QLatin1Char('W')))
        LRicht = QLatin1Char('O');
    if (BRicht != QLatin1Char('N') && BRicht != QLatin1Char('S'))
        BRicht = QLatin1Char('N');

    // Whole seconds, so that every carry reaches the field letters. Negative degrees count
    // towards west or south; "W" and "S" always do.
    auto sekunden = [](int32_t g, int32_t m, int32_t s) {
        const int64_t betrag = std::abs(int64_t(g)) * 3600 + int64_t(m) * 60 + s;
        return g < 0 ? -betrag : betrag;
    };
    constexpr int64_t kGrad = 3600;
    int64_t laenge = sekunden(Lg, Lm, Ls);
    // Taking the absolute value first keeps degrees that are already negative from being turned
    // back to the east.
    if (LRicht == QLatin1Char('W'))
        laenge = -std::abs(laenge);
    int64_t breite = sekunden(Bg, Bm, Bs);
    if (BRicht == QLatin1Char('S'))
        breite = -std::abs(breite);
    // Longitude from 180 W round the globe; latitude from the south pole, the poles
    // themselves taken one second inside.
    const int64_t umfang = 360 * kGrad;
    // The remainder of a negative number is negative in C++, so one turn is added before the
    // second remainder; p always lies in 0 to 1295999.
    const int64_t p = ((laenge + 180 * kGrad) % umfang + umfang) % umfang;
    // Without the limit the north pole would give 648000 / 36000 = 18, the letter S, one past the
    // last field R.
    const int64_t q = std::clamp<int64_t>(breite, -90 * kGrad + 1, 90 * kGrad - 1) + 90 * kGrad;
    // Longitude and latitude alternate, each splitting what the coarser step left over; 300 and
    // 150 seconds are the sides of a subsquare. For 13 degrees 2' 30" east, p = 694950 gives J, 6
    // and M.
    const char16_t zeichen[6] = {
        char16_t(u'A' + p / (20 * kGrad)),
        char16_t(u'A' + q / (10 * kGrad)),
        char16_t(u'0' + p % (20 * kGrad) / (2 * kGrad)),
        char16_t(u'0' + q % (10 * kGrad) / kGrad),
        char16_t(u'A' + p % (2 * kGrad) / 300),
        char16_t(u'A' + q % kGrad / 150),
    };
    Loc = QString::fromUtf16(zeichen, 6);
}

bool ToLocator::LocLoc2EntfEx(const QString &EigLoc, const QString &GegLoc, double &Entf,
                              double &Beam, double &Laenge) const
{
    Entf = Beam = Laenge = 0.0;
    double l1 = 0, p1 = 0, l2 = 0, p2 = 0;
    if (!Loc2Grad(EigLoc, l1, p1) || !Loc2Grad(GegLoc, l2, p2))
        return false;
    l1 *= kGradRad;
    p1 *= kGradRad;
    l2 *= kGradRad;
    p2 *= kGradRad;
    // Set before the calculation, so the target's longitude is available even if grosskreis
    // returns false.
    Laenge = l2;
    return grosskreis(l1, p1, std::sin(p1), std::cos(p1), l2, p2, Entf, Beam);
}

bool ToLocator::LocLoc2Entf(const QString &EigLoc, const QString &GegLoc, double &Entf,
                            double &Beam, const QString &woher) const
{
    Q_UNUSED(woher);
    double laenge = 0.0;
    return LocLoc2EntfEx(EigLoc, GegLoc, Entf, Beam, laenge);
}

bool ToLocator::LocGrad2EntfEx(const QString &EigLoc, double longitude, double lat, double &Entf,
                               double &Beam, double &Laenge) const
{
    Entf = Beam = Laenge = 0.0;
    double l1 = 0, p1 = 0;
    if (!std::isfinite(longitude) || !std::isfinite(lat) || !Loc2Grad(EigLoc, l1, p1))
        return false;
    l1 *= kGradRad;
    p1 *= kGradRad;
    const double l2 = longitude * kGradRad;
    const double p2 = lat * kGradRad;
    Laenge = l2;
    return grosskreis(l1, p1, std::sin(p1), std::cos(p1), l2, p2, Entf, Beam);
}

bool ToLocator::LocGrad2Entf(const QString &EigLoc, double longitude, double lat, double &Entf,
                             double &Beam) const
{
    double laenge = 0.0;
    return LocGrad2EntfEx(EigLoc, longitude, lat, Entf, Beam, laenge);
}

void ToLocator::GradGrad2Entf(double eigLaenge, double eigBreite, double longitude, double lat,
                              double &Entf, double &Beam) const
{
    if (!std::isfinite(eigLaenge) || !std::isfinite(eigBreite) || !std::isfinite(longitude) ||
        !std::isfinite(lat)) {
        Entf = Beam = 0.0;
        return;
    }
    const double p1 = eigBreite * kGradRad;
    // Many targets measured from one place share the sine and cosine; the exact comparison
    // recomputes them on any change of latitude.
    if (p1 != breitenCache.breite) {
        breitenCache.breite = p1;
        breitenCache.cosinus = std::cos(p1);
        breitenCache.sinus = std::sin(p1);
    }
    // The return value is dropped: with a zero denominator the caller receives the distance and a
    // bearing of 0.
    grosskreis(eigLaenge * kGradRad, p1, breitenCache.sinus, breitenCache.cosinus,
               longitude * kGradRad, lat * kGradRad, Entf, Beam);
}

bool ToLocator::Loc2Grad(const QString &Loc, double &Long, double &Lat) const
{
    int32_t lg, lm, ls, bg, bm, bs;
    double lmd, bmd;
    QChar lr, br;
    // The final true keeps Long in east form. The distance methods use only sines and cosines of
    // longitude differences, for which 287 and -73 degrees are equal.
    if (!Loc2GradEx(Loc, lg, lm, ls, bg, bm, bs, Long, Lat, lmd, bmd, lr, br, true)) {
        Long = Lat = 0.0;
        return false;
    }
    return true;
}

QString ToLocator::Grad2Loc(double longitude, double lat) const
{
    // Each part is cut off, not rounded, and the rest moves to the next smaller unit: 13.03125
    // gives 13, 1 and 52.
    auto teile = [](float v, int32_t &g, int32_t &m, int32_t &s) {
        g = trunc32(v);
        m = s = 0;
        const double f = (double(v) - double(g)) * 60.0;
        if (f != 0.0) {
            m = trunc32(f);
            s = trunc32((f - m) * 60.0);
        }
    };
    if (!std::isfinite(longitude) || !std::isfinite(lat))
        return QString();
    float lo = float(longitude);
    float la = float(lat);
    QChar lr = QLatin1Char('E');
    QChar br = QLatin1Char('N');
    // The sign moves into the direction letter because whole degrees cannot hold it: -0.5 has 0
    // degrees and would otherwise come out east.
    if (lo < 0) {
        lr = QLatin1Char('W');
        lo = -lo;
    }
    if (la < 0) {
        br = QLatin1Char('S');
        la = -la;
    }
    int32_t lg, lm, ls, bg, bm, bs;
    teile(lo, lg, lm, ls);
    teile(la, bg, bm, bs);
    QString loc;
    GradEx2Loc(lg, lm, ls, bg, bm, bs, lr, br, loc);
    return loc;
}

void ToLocator::Grad2GradMin(double longitude, double lat, int32_t &lg2, int32_t &lm2, int32_t &bg2,
                             int32_t &bm2, QChar &lr2, QChar &br2) const
{
    // For a non-finite position the numbers stay 0 and the directions are null characters, not the
    // blanks of Loc2GradEx.
    lg2 = lm2 = bg2 = bm2 = 0;
    lr2 = br2 = QChar();
    if (!std::isfinite(longitude) || !std::isfinite(lat))
        return;
    // fmod leaves a value between -360 and 360 with its sign, so one correction is enough: 270
    // becomes -90, then 90 W. Latitude is not wrapped.
    longitude = std::fmod(longitude, 360.0);
    if (longitude < -180.0)
        longitude += 360.0;
    else if (longitude > 180.0)
        longitude -= 360.0;
    lr2 = QLatin1Char('O');
    if (longitude < 0) {
        lr2 = QLatin1Char('W');
        longitude = -longitude;
    }
    br2 = QLatin1Char('N');
    if (lat < 0) {
        br2 = QLatin1Char('S');
        lat = -lat;
    }
    lg2 = trunc32(longitude);
    // Cutting off instead of rounding keeps the minutes below 60, so no carry into the degrees is
    // needed.
    lm2 = trunc32((longitude - lg2) * 60.0);
    bg2 = trunc32(lat);
    bm2 = trunc32((lat - bg2) * 60.0);
}

void ToLocator::Loc2WeltCluster(const QString &Loc, uint16_t &xw, uint16_t &yw) const
{
    // Per field letter A..R: x = s * xFaktor / 10 + xStart, y = yStart - t * yFaktor / 10.
    struct Spalte
    {
        // One row serves two letters: the x pair for the first letter of a locator, the y pair for
        // the second. The factors are tenths of a pixel per square, and a yFaktor of 0 puts a
        // whole field row on one line.
        int16_t xFaktor, xStart, yStart, yFaktor;
    };
    static constexpr Spalte kKarte[18] = {
        {22, 604, 397, 0},  {38, 10, 395, 29},  {37, 48, 366, 31},  {36, 85, 335, 33},
        {36, 121, 302, 24}, {36, 157, 278, 18}, {35, 193, 260, 18}, {34, 228, 242, 18},
        {36, 262, 224, 18}, {36, 298, 206, 18}, {36, 334, 188, 18}, {36, 370, 170, 18},
        {35, 406, 152, 23}, {36, 441, 129, 22}, {35, 477, 107, 24}, {34, 512, 83, 30},
        {34, 546, 53, 37},  {34, 580, 14, 0},
    };
    const QString L = vollerLoc(Loc);
    if (L.isEmpty())
        return;
    const double s = L.at(2).unicode() - u'0';
    const double t = L.at(3).unicode() - u'0';
    // vollerLoc admits only A to R here, which keeps both indexes within the 18 rows. JO62 gives x
    // = 21.6 + 298, cut to 319, and y = 107 - 4.8, cut to 102; the last two characters have no
    // effect.
    const Spalte &x = kKarte[L.at(0).unicode() - u'A'];
    const Spalte &y = kKarte[L.at(1).unicode() - u'A'];
    xw = uint16_t(trunc32(s * x.xFaktor / 10.0 + x.xStart));
    yw = uint16_t(trunc32(y.yStart - t * y.yFaktor / 10.0));
}
