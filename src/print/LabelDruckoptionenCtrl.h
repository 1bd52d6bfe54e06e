#pragma once
// The print options of a label: printer, alignment of a card on the paper, calibration
// offsets, user paper size, confirmations and, for e-mail labels, the picture and mail
// settings; with the calibration test prints of the dialog.
#include "base/Seam.h"
#include "label/druck/Length.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>

class QWidget;
class TdbProject;
class TLabelDruckoptionenQD4Form;

// The values between the label and the form.
struct TLabelDruckoptionenCtrlRec
{
    uint8_t AusrichtungHorizontal = 0; // 0 left, 1 centred, 2 right
    uint8_t AusrichtungVertikal = 0;   // 0 top, 1 centred, 2 bottom
    bool eEinzel_b = false;
    bool eAlle_b = false;
    int32_t eKopien_i = 0;
    int32_t eVon_i = 0, eBis_i = 0;
    QString ldrucker_s;
    QString lorient_s;
    QString eNotizen_s;
    int32_t eVersatzh_i = 0, eVersatzv_i = 0;
    QString _Karte_s;
    bool eqd3kompatibel_b = false;
    double evbreite_d = 0, evhoehe_d = 0;
    int32_t remailbildgroesse_i = 0;
    int32_t remailbildtyp_i = 0;
    int32_t remailbildqualitaet_i = 0;
    QString eemailbetreff_s;
    bool cemailspeichernkeineMail_b = false;
    bool cemailgroesse_b = false;
    bool cemailspeichern_b = false;
    bool cemailabfrage_b = false;
    bool cemaildialog_b = false;
    bool cemailordner_b = false;
    QStringList comboemail_ts;
    int32_t comboemail_i = -1; // -1: addresses from the address file
    QStringList platzhalter_ts;
    int32_t PHMaxNr = 0;
    bool eBestaetigungErster_b = false;
    bool e90grad_b = false;
    bool ceinedruckdatei_b = false;
    bool ebenutzerformat_b = false;
    QColor PmeHGFarbe_gc;
};

// The offsets a label can keep (signed byte, mm).
inline constexpr int32_t kVersatzMin = -128;
inline constexpr int32_t kVersatzMax = 127;

// The 22 field names offered for the e-mail address, and their global columns.
const QStringList &EMailFeldNamen();
// Entry of a stored column (-1 for any other value); column of an entry (0 for -1 or none).
int32_t EMailFeldEintrag(uint8_t spalte);
uint8_t EMailFeldSpalte(int32_t eintrag);
// Whether an entry is one of the fields "M1" to "M10".
bool EMailFeldIstMFeld(int32_t eintrag);

// The alignment byte: low nibble horizontal 0/1/2, high nibble vertical 0x00/0x10/0x20.
void AusrichtungAusByte(uint8_t ausricht, uint8_t &h, uint8_t &v);
uint8_t AusrichtungAlsByte(uint8_t h, uint8_t v);

// One alignment case of the second test print.
struct TTestAusrichtung
{
    char Ziffer;
    uint8_t h, v;
    QColor Farbe;
    const char *Nummer;
    const char *Ausrichtung;
};
const std::array<TTestAusrichtung, 9> &TestAusrichtungen();

class TLabelDruckoptionenCtrl
{
public:
    TLabelDruckoptionenCtrl(TdbProject *dbLabel, bool initwerte, int32_t druckDSVon,
                            int32_t druckDSBis, bool druckalle);
    ~TLabelDruckoptionenCtrl();
    TLabelDruckoptionenCtrl(const TLabelDruckoptionenCtrl &) = delete;
    TLabelDruckoptionenCtrl &operator=(const TLabelDruckoptionenCtrl &) = delete;

    void InitMitDaten(TdbProject *dbLabel, bool initwerte, int32_t druckDSVon, int32_t druckDSBis,
                      bool druckalle);
    // True when the user left the dialog with OK and the values were stored.
    bool Execute();

    // Printer set-up from inside the dialog: the form's values are stored first.
    void AuswahlDrucker(TLabelDruckoptionenCtrlRec &R);
    QColor GetHGColor_gc() const;
    // Opens the address file, creating it first when missing.
    bool ZeigeEMailAdressen();
    QString GetEMailTextEinfach() const;
    QString GetEMailTextTabelle() const;

    // Test prints.
    void TestDruck1();
    // Turns the current printer's orientation; hochquer receives the new one (true: portrait).
    void WechselOrientierung(bool &hochquer);
    void TestDruck2(bool schwarzWeiss);
    // A position on a card placed on the paper with alignment (h, v), in printer pixels.
    int32_t LabelPosPix(uint8_t h, uint8_t v, qdlabel::Length value, bool horiz, bool absolut);
    // The ruler page of the classic form.
    void DruckeTestseite(const TLabelDruckoptionenCtrlRec &R);

    void InitDatenRec(TLabelDruckoptionenCtrlRec &R);
    // Stores the record: the label row, its note and the settings, all or none. False when an
    // offset is out of range or a write failed (nothing stored; grund gets the cause).
    bool SpeichereDatenRec(TLabelDruckoptionenCtrlRec &R, QString *grund = nullptr);
    void EntferneDatenRec(TLabelDruckoptionenCtrlRec &R);

    TdbProject *dbLabel = nullptr;
    bool initwerte = false;
    // The card of the test print.
    qdlabel::Length aHoehe, abreite;
    int32_t druckDSVon = 0, druckDSBis = 0;
    bool druckalle = false;
    // Printer copies (read from the printer, written by the dialog).
    int32_t druckKopien = 1;
    bool zeigeemail = false;
    int32_t setupid = 0;

private:
    std::unique_ptr<TLabelDruckoptionenQD4Form> FormQD4;
};

// The notice of the dialog (title, heading, text); tests replace it.
qdbase::Seam<void(const QString &titel, const QString &ueberschrift, const QString &text)> &
DruckoptionenHinweis();
