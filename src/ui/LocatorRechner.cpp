/*
 * Converts between Maidenhead-style locators and coordinates, and runs the modal calculator built
 * on those conversions. A stateless helper object sits between the controller and oLocator(): it
 * splits decimal input into whole degrees, minutes and seconds on the way in and makes degrees
 * absolute on the way out. The controller's calculation methods read their inputs from a
 * TToolsKalklocCtrlRec and write display text back into the same record. The three locator
 * searches also store their result in suebernahme, which is where a caller finds the locator after
 * Execute returns true.
 */
#include "ui/LocatorRechner.h"

#include "base/oMessages.h"
#include "base/oStrings.h"
#include "prefix/Locator.h"
#include "ui/LocatorRechnerForm.h"
#include "base/LayoutSchalter.h"

#include <cmath>
#include <exception>

namespace {

// Minutes and seconds of a decimal minute value.
void teileMinuten(double m, int32_t &minuten, int32_t &sekunden)
{
    // Both outputs are set before the early return, so zero, NaN or infinity gives 0 minutes and 0
    // seconds. Fractions are cut, not rounded: 12.75 becomes 12 minutes and 45 seconds.
    minuten = sekunden = 0;
    if (m == 0.0 || !std::isfinite(m))
        return;
    minuten = int32_t(std::trunc(m));
    sekunden = int32_t(std::trunc((m - minuten) * 60.0));
}

// Degrees, minutes and seconds of a decimal degree value; the sign stays with the degrees.
void teileGrad(double v, int32_t &grad, int32_t &minuten, int32_t &sekunden)
{
    grad = minuten = sekunden = 0;
    // The magnitude check keeps the truncated value inside int32_t, since converting a larger
    // double would be undefined. Rejected values leave all three outputs at 0.
    if (v == 0.0 || !std::isfinite(v) || std::fabs(v) >= 2147483647.0)
        return;
    grad = int32_t(std::trunc(v));
    // Minutes and seconds are taken from the absolute value, so they never turn negative. For
    // -7.53125 the degrees are -7, the fraction gives 31.875 minutes, hence 31, and the remaining
    // 0.875 gives 52.5 seconds, cut to 52.
    const double a = std::fabs(v);
    const double f = (a - std::trunc(a)) * 60.0;
    if (f != 0.0) {
        minuten = int32_t(std::trunc(f));
        sekunden = int32_t(std::trunc((f - minuten) * 60.0));
    }
}

QString laengenWort(QChar r)
{
    // East is accepted in both spellings: "E" is the letter the coordinate conversions return, "O"
    // the one laengenRichtung produces. Any other character, a null one included, yields an empty
    // word.
    if (r == QLatin1Char('E') || r == QLatin1Char('O'))
        return QStringLiteral("Ost");
    if (r == QLatin1Char('W'))
        return QStringLiteral("West");
    return QString();
}

QString breitenWort(QChar r)
{
    if (r == QLatin1Char('N'))
        return QStringLiteral("Nord");
    if (r == QLatin1Char('S'))
        return QStringLiteral("Süd");
    return QString();
}

QChar breitenRichtung(int32_t index)
{
    // Only index 1 means south; every other index, a negative one included, falls back to north.
    // laengenRichtung treats its index the same way, with west as the fallback.
    return index == 1 ? QLatin1Char('S') : QLatin1Char('N');
}

QChar laengenRichtung(int32_t index)
{
    return index == 1 ? QLatin1Char('O') : QLatin1Char('W');
}

QString ganzzahl(int32_t i, const char *einheit)
{
    return oStrings().Str(i, 0) + QLatin1String(einheit);
}

QString dezimal(double d, const char *einheit)
{
    return oStrings().Str(d, 4, 3, QLatin1Char(',')) + QLatin1String(einheit);
}

const QString kKoordinatenFehler =
    QStringLiteral("Ungültige Eingabe: Koordinaten können nicht ermittelt werden");

// The frame of a coordinates calculation: remembers the locator, passes over an empty one,
// reports a bad one, and names the directions of a good one. umrechnen fills the numbers and
// answers false for a bad locator.
template <class Umrechnung>
void koordinatenRechnung(TToolsKalklocCtrlRec &R, const QString &loc, QString &breitenRichtungText,
                         QString &laengenRichtungText, Umrechnung umrechnen)
{
    // The locator is remembered before it is checked, so loc1_s also takes over empty and bad
    // input.
    R.loc1_s = loc;
    // An empty locator ends the calculation without a message, and the result texts in R keep what
    // they held before.
    if (loc.trimmed().isEmpty())
        return;
    QChar br, lr;
    // The callbacks write their number texts only after a successful conversion, so a bad locator
    // changes neither numbers nor direction words.
    if (!umrechnen(loc, br, lr)) {
        oMessages().qvFehler(kKoordinatenFehler);
        return;
    }
    laengenRichtungText = laengenWort(lr);
    breitenRichtungText = breitenWort(br);
}

} // namespace

TToolKalkLocFkt &oToolKalkLocFkt()
{
    static TToolKalkLocFkt instance;
    return instance;
}

QString TToolKalkLocFkt::GetLocFromGMS(int32_t breite_g, int32_t breite_m, int32_t breite_s,
                                       QChar breite_richt, int32_t laenge_g, int32_t laenge_m,
                                       int32_t laenge_s, QChar laenge_richt) const
{
    // All zeros counts as "nothing entered", so the point at 0 degrees latitude and longitude
    // gives no locator either.
    if (breite_g == 0 && breite_m == 0 && breite_s == 0 && laenge_g == 0 && laenge_m == 0 &&
        laenge_s == 0)
        return QString();
    QString loc;
    // GradEx2Loc takes longitude before latitude, the reverse of this method's own parameters. The
    // values are all int32_t, so swapping them would still compile.
    oLocator().GradEx2Loc(laenge_g, laenge_m, laenge_s, breite_g, breite_m, breite_s, laenge_richt,
                          breite_richt, loc);
    return loc;
}

QString TToolKalkLocFkt::GetLocFromGM(int32_t breite_g, double breite_m, QChar breite_richt,
                                      int32_t laenge_g, double laenge_m, QChar laenge_richt) const
{
    if (breite_g == 0 && laenge_g == 0 && breite_m == 0.0 && laenge_m == 0.0)
        return QString();
    // The decimal minutes are reduced to whole seconds and handed to GetLocFromGMS, whose zero
    // check then applies a second time. With 0 degrees and 0.01 minutes on both axes, 0.6 seconds
    // is cut to 0 and the result is empty.
    int32_t bm, bs, lm, ls;
    teileMinuten(breite_m, bm, bs);
    teileMinuten(laenge_m, lm, ls);
    return GetLocFromGMS(breite_g, bm, bs, breite_richt, laenge_g, lm, ls, laenge_richt);
}

QString TToolKalkLocFkt::GetLocFromG(double breite_g, QChar breite_richt, double laenge_g,
                                     QChar laenge_richt) const
{
    if (breite_g == 0.0 && laenge_g == 0.0)
        return QString();
    // Unlike GetLocFromGM this calls the locator directly, so tiny values that split into zeros
    // are still converted: 0.0001 degrees is 0.36 seconds and arrives as 0, 0, 0.
    int32_t bg, bm, bs, lg, lm, ls;
    teileGrad(breite_g, bg, bm, bs);
    teileGrad(laenge_g, lg, lm, ls);
    QString loc;
    oLocator().GradEx2Loc(lg, lm, ls, bg, bm, bs, laenge_richt, breite_richt, loc);
    return loc;
}

bool TToolKalkLocFkt::GetKoordinatenGMS(const QString &loc, int32_t &breite_g, int32_t &breite_m,
                                        int32_t &breite_s, int32_t &laenge_g, int32_t &laenge_m,
                                        int32_t &laenge_s, QChar &breite_richt,
                                        QChar &laenge_richt) const
{
    if (loc.trimmed().isEmpty())
        return true;
    // Loc2GradEx fills all three notations at once. The decimal degrees and decimal minutes are
    // received here only because the call needs somewhere to put them; the two sibling methods
    // keep those and drop the rest.
    double gl, gb, lmd, bmd;
    const bool ok =
        oLocator().Loc2GradEx(loc, laenge_g, laenge_m, laenge_s, breite_g, breite_m, breite_s, gl,
                              gb, lmd, bmd, laenge_richt, breite_richt, false);
    // The hemisphere is carried by the direction letters, so the degrees drop their sign.
    breite_g = std::abs(breite_g);
    laenge_g = std::abs(laenge_g);
    return ok;
}

bool TToolKalkLocFkt::GetKoordinatenGM(const QString &loc, int32_t &breite_g, double &breite_m,
                                       int32_t &laenge_g, double &laenge_m, QChar &breite_richt,
                                       QChar &laenge_richt) const
{
    if (loc.trimmed().isEmpty())
        return true;
    int32_t lm, ls, bm, bs;
    double gl, gb;
    const bool ok = oLocator().Loc2GradEx(loc, laenge_g, lm, ls, breite_g, bm, bs, gl, gb, laenge_m,
                                          breite_m, laenge_richt, breite_richt, false);
    breite_g = std::abs(breite_g);
    laenge_g = std::abs(laenge_g);
    return ok;
}

bool TToolKalkLocFkt::GetKoordinatenG(const QString &loc, double &breite_g, double &laenge_g,
                                      QChar &breite_richt, QChar &laenge_richt) const
{
    if (loc.trimmed().isEmpty())
        return true;
    int32_t lg, lm, ls, bg, bm, bs;
    double lmd, bmd;
    const bool ok = oLocator().Loc2GradEx(loc, lg, lm, ls, bg, bm, bs, laenge_g, breite_g, lmd, bmd,
                                          laenge_richt, breite_richt, false);
    breite_g = std::fabs(breite_g);
    laenge_g = std::fabs(laenge_g);
    return ok;
}

// --- Controller

std::unique_ptr<TToolsKalklocCtrl> TToolsKalklocCtrl::InitDirekt(QWidget *Aufpanel)
{
    // The constructor is private, which rules out std::make_unique here.
    std::unique_ptr<TToolsKalklocCtrl> c(new TToolsKalklocCtrl);
    c->aufpanel = Aufpanel;
    return c;
}

// Defined here because the header only forward-declares TToolsKalklocForm, and the unique_ptr
// needs the complete type to delete it.
TToolsKalklocCtrl::~TToolsKalklocCtrl()
{
    DestroyForm();
}

void TToolsKalklocCtrl::ErstelleForm()
{
    // An existing form is reused. It is built with a reference to this controller, so it must not
    // outlive it.
    if (!Form)
        Form = std::make_unique<TToolsKalklocForm>(*this);
}

void TToolsKalklocCtrl::DestroyForm()
{
    Form.reset();
}

bool TToolsKalklocCtrl::Execute()
{
    bool ergebnis = false;
    try {
        ErstelleForm();
        aktiv = true;
        // Each run starts from a fresh record, so the form is filled with default values even when
        // it is reused.
        TToolsKalklocCtrlRec r;
        Form->DatenInForm(r);
        ergebnis = Form->ShowTransparentModal(nullptr) == mrUebernahme;
        if (ergebnis)
            Form->DatenAusForm(r);
    } catch (const std::exception &) {
        // A standard exception while building or showing the form is reported to the caller as a
        // cancelled dialog.
        ergebnis = false;
    }
    aktiv = false;
    // The form survives for the next Execute only while preloadschecked is set; otherwise it is
    // rebuilt each time.
    if (!qdui::preloadschecked)
        DestroyForm();
    return ergebnis;
}

void TToolsKalklocCtrl::BerechneEntfernung(TToolsKalklocCtrlRec &R)
{
    double entf = 0.0, beam = 0.0;
    if (!oLocator().LocLoc2Entf(R.eLoc1_s, R.eLoc2_s, entf, beam,
                                QStringLiteral("TToolsKalklocCtrl.BerechneEntfernung"))) {
        // On failure the zeros are still formatted below, so no distance or bearing from an
        // earlier calculation stays in the record.
        entf = beam = 0.0;
        oMessages().qvFehler(
            QStringLiteral("Ungültige Eingabe: Entfernung kann nicht berechnet werden."));
    }
    R.lQRB_s = oStrings().Str(entf, 7, 0, QLatin1Char(','));
    R.lBeam_s = oStrings().Str(beam, 3, 2, QLatin1Char(','));
}

void TToolsKalklocCtrl::Koordinaten1(TToolsKalklocCtrlRec &R)
{
    // The callback captures R by reference, which is fine because koordinatenRechnung runs it
    // before returning.
    koordinatenRechnung(
        R, R.eKLoc1_s, R.lbricht1_s, R.llricht1_s, [&R](const QString &loc, QChar &br, QChar &lr) {
            int32_t bg = 0, bm = 0, bs = 0, lg = 0, lm = 0, ls = 0;
            if (!oToolKalkLocFkt().GetKoordinatenGMS(loc, bg, bm, bs, lg, lm, ls, br, lr))
                return false;
            R.lKBgrad1_s = ganzzahl(bg, " grd");
            R.lKBmin1_s = ganzzahl(bm, " min");
            R.lKBsec1_s = ganzzahl(bs, " sec");
            R.lKLgrad1_s = ganzzahl(lg, " grd");
            R.lKLmin1_s = ganzzahl(lm, " min");
            R.lKLsec1_s = ganzzahl(ls, " sec");
            return true;
        });
}

void TToolsKalklocCtrl::Koordinaten2(TToolsKalklocCtrlRec &R)
{
    koordinatenRechnung(R, R.eKLoc2_s, R.lbricht2_s, R.llricht2_s,
                        [&R](const QString &loc, QChar &br, QChar &lr) {
                            int32_t bg = 0, lg = 0;
                            double bm = 0, lm = 0;
                            // Here the minutes arrive as decimals that already contain the
                            // seconds, hence dezimal for minutes and ganzzahl for degrees.
                            if (!oToolKalkLocFkt().GetKoordinatenGM(loc, bg, bm, lg, lm, br, lr))
                                return false;
                            R.lKBgrad2_s = ganzzahl(bg, " grd");
                            R.lKBmin2_s = dezimal(bm, " min");
                            R.lKLgrad2_s = ganzzahl(lg, " grd");
                            R.lKLmin2_s = dezimal(lm, " min");
                            return true;
                        });
}

void TToolsKalklocCtrl::Koordinaten3(TToolsKalklocCtrlRec &R)
{
    koordinatenRechnung(R, R.eKLoc3_s, R.lbricht3_s, R.llricht3_s,
                        [&R](const QString &loc, QChar &br, QChar &lr) {
                            double bg = 0, lg = 0;
                            if (!oToolKalkLocFkt().GetKoordinatenG(loc, bg, lg, br, lr))
                                return false;
                            R.lKBgrad3_s = dezimal(bg, " grd");
                            R.lKLgrad3_s = dezimal(lg, " grd");
                            return true;
                        });
}

void TToolsKalklocCtrl::GetLoc1(TToolsKalklocCtrlRec &R)
{
    R.lsloc1_s = oToolKalkLocFkt().GetLocFromGMS(
        R.esbgrad1_i, R.esbmin1_i, R.esbsec1_i, breitenRichtung(R.eSBRicht1_i), R.eslgrad1_i,
        R.eslmin1_i, R.eslsec1_i, laengenRichtung(R.eSLRicht1_i));
    // The three searches share suebernahme, so the last one run decides what is taken over. An
    // empty result replaces an earlier locator too.
    suebernahme = R.lsloc1_s;
}

void TToolsKalklocCtrl::GetLoc2(TToolsKalklocCtrlRec &R)
{
    R.lsloc2_s =
        oToolKalkLocFkt().GetLocFromGM(R.esbgrad2_i, R.esbmin2_d, breitenRichtung(R.eSBRicht2_i),
                                       R.eslgrad2_i, R.eslmin2_d, laengenRichtung(R.eSLRicht2_i));
    suebernahme = R.lsloc2_s;
}

void TToolsKalklocCtrl::GetLoc3(TToolsKalklocCtrlRec &R)
{
    R.lsloc3_s = oToolKalkLocFkt().GetLocFromG(R.esbgrad3_d, breitenRichtung(R.eSBRicht3_i),
                                               R.eslgrad3_d, laengenRichtung(R.eSLRicht3_i));
    suebernahme = R.lsloc3_s;
}
