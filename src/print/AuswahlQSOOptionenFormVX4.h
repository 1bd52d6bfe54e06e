#pragma once
// The form of the criteria dialog: two pages of four rows (field, operator, value).
#include "ui/qvForm.h"

#include <array>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TAuswahlQSOOptionenCtrl;
struct TAuswahlQSOOptionenRec;

class TAuswahlQSOOptionenFormVx4 : public TqvForm
{
    Q_OBJECT
public:
    TAuswahlQSOOptionenFormVx4(QWidget *owner, TAuswahlQSOOptionenCtrl *Ctrl);

    void DatenInForm(const TAuswahlQSOOptionenRec &R);
    void DatenAusForm(TAuswahlQSOOptionenRec &R);

    struct Zeile
    {
        QComboBox *Feld = nullptr;
        QComboBox *Op = nullptr;
        QLineEdit *Wert = nullptr;
    };
    // Page 0 "nur auswählen,wenn...", page 1 "nicht auswählen, wenn...".
    std::array<std::array<Zeile, 4>, 2> zeilen;
    QTabWidget *Seiten = nullptr;
    QPushButton *btnReset = nullptr;
    QPushButton *btnLaden = nullptr;
    QPushButton *btnSpeichern = nullptr;
    QPushButton *btnPendrova = nullptr;
    QPushButton *btnHilfe = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnAbbrechen = nullptr;

protected:
    // Escape and the window's close button ask before changed rows are dropped.
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    // True when the form may close without OK; changed rows ask first.
    bool verlassenOhneOK();
    void PruefeSeite(int seite);
    void WertVerlassen();
    void ResetKlick();
    void LadenKlick();
    void SpeichernKlick();

    TAuswahlQSOOptionenCtrl *Ctrl;
    bool fuellt = false;
};
