#pragma once
// Maidenhead locators: validation, conversion to and from degrees, great-circle distance and
// bearing, and the position of a locator on the world-cluster map.
#include <QChar>
#include <QString>
#include <cstdint>

class ToLocator
{
public:
    // Kilometres of one radian on the program's earth (20001.6 km from pole to pole).
    static constexpr double KmProRad = 6366.707019493709;
    // Beyond this distance the bearing is not computed (stays 0).
    static constexpr double MaxEntfMitBeam = 20000.0;

    ToLocator() = default;
    ToLocator(const ToLocator &) = delete;
    ToLocator &operator=(const ToLocator &) = delete;

    // True unless one of the first six characters is out of range; only capitals pass.
    bool CheckLocPrim(const QString &Loc) const;

    // Locator (2 to 6 characters, completed to six) to the middle of its subsquare: longitude
    // and latitude as degrees, minutes, seconds (latitude degrees negative in the south),
    // decimal degrees gl, gb and decimal minutes Lmd, Bmd. Entf keeps gl in east form
    // (0..360); otherwise a western gl is positive degrees west. False for a bad locator,
    // with every output 0 and blank directions.
    bool Loc2GradEx(const QString &Loc, int32_t &Lg, int32_t &Lm, int32_t &Ls, int32_t &Bg,
                    int32_t &Bm, int32_t &Bs, double &gl, double &gb, double &Lmd, double &Bmd,
                    QChar &LRicht, QChar &BRicht, bool Entf) const;

    // Six-character locator of a position. LRicht "E"/"O" east, "W" west; BRicht "N"/"S".
    // Both directions may come back normalised ("E" becomes "O").
    void GradEx2Loc(int32_t Lg, int32_t Lm, int32_t Ls, int32_t Bg, int32_t Bm, int32_t Bs,
                    QChar &LRicht, QChar &BRicht, QString &Loc) const;

    // Distance in km and bearing in degrees from EigLoc to GegLoc; Laenge is GegLoc's east-form
    // longitude in radians. False when a locator is bad (all outputs 0).
    bool LocLoc2EntfEx(const QString &EigLoc, const QString &GegLoc, double &Entf, double &Beam,
                       double &Laenge) const;
    // woher names the calling place; it has no effect.
    bool LocLoc2Entf(const QString &EigLoc, const QString &GegLoc, double &Entf, double &Beam,
                     const QString &woher) const;
    // The same to a position in degrees (east and north positive); false for a non-finite one.
    bool LocGrad2EntfEx(const QString &EigLoc, double longitude, double lat, double &Entf,
                        double &Beam, double &Laenge) const;
    bool LocGrad2Entf(const QString &EigLoc, double longitude, double lat, double &Entf,
                      double &Beam) const;
    // The same between two positions in degrees; 0 and 0 when a number is not finite.
    void GradGrad2Entf(double eigLaenge, double eigBreite, double longitude, double lat,
                       double &Entf, double &Beam) const;

    // Long in east form, Lat signed; false (both 0) for a bad locator.
    bool Loc2Grad(const QString &Loc, double &Long, double &Lat) const;
    // Locator of a position in degrees (east and north positive); empty for a non-finite one.
    QString Grad2Loc(double longitude, double lat) const;
    // Degrees and whole minutes with directions ("W"/"O", "N"/"S"); longitude wrapped into
    // -180..180 first.
    void Grad2GradMin(double longitude, double lat, int32_t &lg2, int32_t &lm2, int32_t &bg2,
                      int32_t &bm2, QChar &lr2, QChar &br2) const;

    // Pixel position of the locator's square on the world-cluster map; untouched for a bad
    // locator.
    void Loc2WeltCluster(const QString &Loc, uint16_t &xw, uint16_t &yw) const;

private:
    // Slashed zeros replaced, upper-cased, completed to six characters and checked; empty
    // when the text is no locator.
    QString vollerLoc(const QString &Loc) const;
};

// The locator object of the program.
ToLocator &oLocator();
