#pragma once
// The locator calculator: distance and bearing between two locators, the coordinates of a
// locator in three notations, and the locator of coordinates.
#include <QChar>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>

class QWidget;
class TToolsKalklocForm;

// The conversions of the calculator.
class TToolKalkLocFkt
{
public:
    // Empty when all six numbers are 0.
    QString GetLocFromGMS(int32_t breite_g, int32_t breite_m, int32_t breite_s, QChar breite_richt,
                          int32_t laenge_g, int32_t laenge_m, int32_t laenge_s,
                          QChar laenge_richt) const;
    // Empty when both degrees and both minutes are 0.
    QString GetLocFromGM(int32_t breite_g, double breite_m, QChar breite_richt, int32_t laenge_g,
                         double laenge_m, QChar laenge_richt) const;
    // Empty when both values are 0.
    QString GetLocFromG(double breite_g, QChar breite_richt, double laenge_g,
                        QChar laenge_richt) const;

    // An empty locator answers true and leaves the outputs as they are. A bad one gives
    // zeros, blank directions and false. Degrees are absolute, directions "E"/"W", "N"/"S".
    bool GetKoordinatenGMS(const QString &loc, int32_t &breite_g, int32_t &breite_m,
                           int32_t &breite_s, int32_t &laenge_g, int32_t &laenge_m,
                           int32_t &laenge_s, QChar &breite_richt, QChar &laenge_richt) const;
    bool GetKoordinatenGM(const QString &loc, int32_t &breite_g, double &breite_m,
                          int32_t &laenge_g, double &laenge_m, QChar &breite_richt,
                          QChar &laenge_richt) const;
    bool GetKoordinatenG(const QString &loc, double &breite_g, double &laenge_g,
                         QChar &breite_richt, QChar &laenge_richt) const;
};

TToolKalkLocFkt &oToolKalkLocFkt();

// What the form and the controller exchange.
struct TToolsKalklocCtrlRec
{
    // Distance
    QString eLoc1_s, eLoc2_s, lQRB_s, lBeam_s;
    // Coordinates in degrees, minutes, seconds
    QString eKLoc1_s, lKBgrad1_s, lKBmin1_s, lKBsec1_s, lKLgrad1_s, lKLmin1_s, lKLsec1_s,
        llricht1_s, lbricht1_s;
    // Coordinates in degrees and decimal minutes
    QString eKLoc2_s, lKBgrad2_s, lKBmin2_s, lKLgrad2_s, lKLmin2_s, llricht2_s, lbricht2_s;
    // Coordinates in decimal degrees
    QString eKLoc3_s, lKBgrad3_s, lKLgrad3_s, llricht3_s, lbricht3_s;
    // Locator from degrees, minutes, seconds; direction boxes: latitude 0 "Nord", 1 "Süd",
    // longitude 0 "West", 1 "Ost".
    int32_t esbgrad1_i = 0, esbmin1_i = 0, esbsec1_i = 0, eslgrad1_i = 0, eslmin1_i = 0,
            eslsec1_i = 0, eSBRicht1_i = 0, eSLRicht1_i = 0;
    QString lsloc1_s;
    // Locator from degrees and decimal minutes
    int32_t esbgrad2_i = 0;
    double esbmin2_d = 0;
    int32_t eslgrad2_i = 0;
    double eslmin2_d = 0;
    int32_t eSBRicht2_i = 0, eSLRicht2_i = 0;
    QString lsloc2_s;
    // Locator from decimal degrees
    QString lsloc3_s;
    double esbgrad3_d = 0, eslgrad3_d = 0;
    int32_t eSBRicht3_i = 0, eSLRicht3_i = 0;
    // Locator of the last coordinate calculation
    QString loc1_s;
};

class TToolsKalklocCtrl
{
public:
    static constexpr int32_t mrUebernahme = 1;
    static constexpr int32_t mrAbbrechen = 2;

    // Aufpanel: the panel to embed the form in; none in this program.
    static std::unique_ptr<TToolsKalklocCtrl> InitDirekt(QWidget *Aufpanel);
    ~TToolsKalklocCtrl();

    // Shows the calculator modally; true when the user took the last locator over
    // (it is then in suebernahme).
    bool Execute();

    void BerechneEntfernung(TToolsKalklocCtrlRec &R);
    void Koordinaten1(TToolsKalklocCtrlRec &R);
    void Koordinaten2(TToolsKalklocCtrlRec &R);
    void Koordinaten3(TToolsKalklocCtrlRec &R);
    void GetLoc1(TToolsKalklocCtrlRec &R);
    void GetLoc2(TToolsKalklocCtrlRec &R);
    void GetLoc3(TToolsKalklocCtrlRec &R);

    void ErstelleForm();
    void DestroyForm();

    std::unique_ptr<TToolsKalklocForm> Form;
    QString suebernahme; // locator of the last "Suche Locator" calculation
    int32_t setupID = 0;
    bool aktiv = false;
    QPointer<QWidget> aufpanel;

private:
    TToolsKalklocCtrl() = default;
};
