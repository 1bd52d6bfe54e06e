#pragma once
// The window "Ergebnis des Drucks": the QSOs of a print run with a tick each, the QSL-sent
// character to set and the characters to remove.
#include "base/Seam.h"
#include "print/QSOHakenForm.h"
#include "qso/QSOSchluessel.h"

#include <QChar>
#include <QSet>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class TdbProject;
class TqvBitBtn;

struct TLabelListeGedrucktCtrlRec
{
    QChar esetzen_c;
    QString eloeschen_s;
    QStringList liste_ts;          // "+"/"-", number, ")", fields, "[", key, "]"
    QStringList liste_ts_ergebnis; // the ticked lines without their mark
    bool nichtvx = false;          // not a family logbook: no character fields
    bool nurLogdatei = false;      // a log file: no QSL-sent mark, a note says so
};

class TLabelListeGedrucktCtrl
{
public:
    // ausgelegt: the keys of the QSOs that went out; only they start ticked (none: all).
    void init(QWidget *aowner, TdbProject *dbLabel, const QStringList *tsauswahl,
              enumSchluessel eschluessel, bool mitMarkierung,
              const QSet<QString> *ausgelegt = nullptr);
    // True when the user confirmed; the chosen QSOs are then marked (see Fehler). A run that
    // stored nothing is told in one message and the list comes back as the user left it.
    bool Execute();

    QWidget *aowner = nullptr;
    TdbProject *dbLabel = nullptr;
    const QStringList *tsauswahl = nullptr;
    enumSchluessel eschluessel = eKAll;
    bool mitMarkierung = false;
    const QSet<QString> *ausgelegt = nullptr;
    // German lines of QSOs that could not be marked and stay in the print list.
    QStringList Fehler;
};

class TLabelListeGedrucktForm : public TQSOHakenForm
{
    Q_OBJECT
public:
    explicit TLabelListeGedrucktForm(QWidget *aowner);
    void DatenInForm(const TLabelListeGedrucktCtrlRec &R);
    void DatenAusForm(TLabelListeGedrucktCtrlRec &R) const;

    void btnsucheClick();
    void btnEndeVx3Click();

    QLabel *Label4 = nullptr;
    QLabel *kopfQSL = nullptr;
    QLabel *lNurLogdatei = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *eloeschen = nullptr;
    QLabel *lmehrere = nullptr;
    QLineEdit *esuche = nullptr;
    TqvBitBtn *btnsuche = nullptr;
    TqvBitBtn *btnabbruchvx4 = nullptr;
    TqvBitBtn *btnEndeVx4 = nullptr;
    TqvBitBtn *btnhilfevx4 = nullptr;
};

namespace qdprint {
// Shows the list for R and fills its result; false when the user cancelled. The window
// unless replaced.
qdbase::Seam<bool(TLabelListeGedrucktCtrlRec &R)> &ErgebnisDesDrucks();
} // namespace qdprint
