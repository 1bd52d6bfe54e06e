#pragma once
// The form of a label's print options: pages "Allgemein", "Notizen & Farbe" (or "EMail-Text")
// and "Kalibrierung" behind a side menu, with the hidden test and legend pages.
#include "ui/qvForm.h"

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;
class TLabelDruckoptionenCtrl;
class TSeitenMenue;
struct TLabelDruckoptionenCtrlRec;

class TLabelDruckoptionenQD4Form : public TqvForm
{
    Q_OBJECT
public:
    TLabelDruckoptionenQD4Form(QWidget *aowner, TLabelDruckoptionenCtrl *Ctrl);
    ~TLabelDruckoptionenQD4Form() override;

    void DatenInForm(const TLabelDruckoptionenCtrlRec &R);
    // False, with a notice, when a value cannot be kept (offsets outside -128 to 127).
    bool DatenAusForm(TLabelDruckoptionenCtrlRec &R);

    // Page indices: 0 Allgemein, 1 Notizen/EMail-Text, 2 Kalibrierung, 3 test
    // page, 4 legend page.
    void ZeigeSeite(int seite);
    int AktSeite() const;
    // Ticks the alignment of a legend entry and shows "Allgemein" again.
    void WaehleAusrichtung(uint8_t h, uint8_t v);
    // Inserts the macro of placeholder item nr (a field, or one of the two table markers).
    void PlatzhalterEinfuegen(const QString &text, int nr);

    TSeitenMenue *Menue = nullptr;
    QTabWidget *Seiten = nullptr;
    QLineEdit *eVon = nullptr, *eBis = nullptr, *eKopien = nullptr;
    QCheckBox *eAlle = nullptr, *eBestaetigungJeder = nullptr, *eBestaetigungErster = nullptr;
    QCheckBox *ceinedruckdatei = nullptr;
    QGroupBox *PanelDrucker = nullptr, *PanelEMail = nullptr;
    QLabel *lDrucker = nullptr, *lOrient = nullptr;
    QLineEdit *evbreite = nullptr, *evhoehe = nullptr;
    QCheckBox *ebenutzerformat = nullptr, *eqd3kompatibel = nullptr, *e90grad = nullptr;
    std::array<QRadioButton *, 3> rHoriz{}, rVert{};
    QPushButton *btnDruckereinstellungen = nullptr, *btnTesten = nullptr;
    QComboBox *comboEMail = nullptr;
    QLabel *lEMailFeld = nullptr;
    QCheckBox *cemailtextdatei = nullptr;
    QPushButton *btnAdressdatei = nullptr;
    QLineEdit *eemailbetreff = nullptr;
    QGroupBox *gBildgroesse = nullptr, *gBildtyp = nullptr, *gQualitaet = nullptr;
    std::array<QRadioButton *, 3> remailbildgroesse{}, remailbildqualitaet{};
    std::array<QRadioButton *, 2> remailbildtyp{};
    QCheckBox *cemailspeichern = nullptr, *cemailabfrage = nullptr, *cemaildialog = nullptr;
    QCheckBox *cemailspeichernkeineMail = nullptr, *cemailgroesse = nullptr,
              *cemailordner = nullptr;
    QLabel *lNotizen = nullptr;
    QPlainTextEdit *Memo = nullptr;
    QLabel *PmeHGFarbe = nullptr;
    QPushButton *btnFarbe = nullptr, *btnPlatzhalter = nullptr, *btnTextLoeschen = nullptr,
                *btnTextEinfach = nullptr, *btnTextTabelle = nullptr;
    QMenu *PlatzhalterMenue = nullptr;
    QLineEdit *eVersatzh = nullptr, *eVersatzv = nullptr;
    QPushButton *btnKartenformat = nullptr, *btnTest1 = nullptr, *btnOrientierung = nullptr,
                *btnTest2 = nullptr, *btnAusrichtung = nullptr;
    QCheckBox *cKeinFarbdrucker = nullptr;
    QPushButton *btnOK = nullptr, *btnAbbrechen = nullptr, *btnHilfe = nullptr;
    // The placeholder menu has been built.
    bool start = false;

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    // The caption in the title band (the window caption without a band).
    void setzeTitel(const QString &titel);
    void baueAllgemein();
    void baueNotizen();
    void baueKalibrierung();
    void baueTest();
    void baueLegende();
    void alleGeklickt();
    void textdateiGeklickt();
    void emailFeldGewaehlt(int i);
    void formatGeaendert();
    void bildtypGeklickt();
    void setzeFarbe(const QColor &c);
    void okGeklickt();

    TLabelDruckoptionenCtrl *Ctrl;
    bool zeigeemail = false;
    bool fuellt = false;
    QColor farbe_;
};
