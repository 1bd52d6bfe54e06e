#pragma once
// "Logbuch wählen": picks one of the logbooks of the project table; the chosen one can be made
// the current logbook.
#include "ui/qvForm.h"

#include <QString>
#include <QStringList>
#include <cstdint>

class QListWidget;
class QPushButton;
class TqvBitBtn;

struct TLogbuchAuswahlListeCtrlRec
{
    QString aktLog; // the chosen line
};

class TLogbuchAuswahlListeCtrl
{
public:
    void Init(QWidget *aowner, bool AktProject_aendern, const QString &Formcaption);
    // True when the form closed with OK. Without logbooks or with one no form is shown: a
    // notice, ergebnis 0 or that logbook's number, and true.
    bool Execute();
    // The lines and the index of the line to select; sort 1 by number, 2 by name, 0 is 1.
    void getListe(QStringList &Liste, int32_t &Listeindex, uint8_t sort);

    QWidget *aowner = nullptr;
    bool AktProject_aendern = false;
    int32_t ergebnis = -1;
    QString Formcaption;

private:
    int32_t nummerVonZeile(const QString &zeile, int32_t vorgabe) const;
};

class TLogbuchAuswahlListeForm : public TqvForm
{
public:
    TLogbuchAuswahlListeForm(QWidget *aowner, TLogbuchAuswahlListeCtrl *Ctrl,
                             const QString &Formcaption);

    void DatenInForm(const TLogbuchAuswahlListeCtrlRec &) {}
    void DatenAusForm(TLogbuchAuswahlListeCtrlRec &R) const;
    void fuelle(uint8_t sort);

    QString FormCaption;
    TLogbuchAuswahlListeCtrl *Ctrl;
    QListWidget *ListBox1 = nullptr;
    QPushButton *btnNummer = nullptr;
    QPushButton *btnName = nullptr;
    TqvBitBtn *btnAbbrechen = nullptr;
    TqvBitBtn *btnUebernehmen = nullptr;
    TqvBitBtn *btnHilfe = nullptr;
};

namespace qdimport {
// Runs the picker: ergebnis when it answered true, -1 otherwise (also when it failed).
int32_t AuswahlLogbuch(bool mitAendern, const QString &Formcaption);
} // namespace qdimport
