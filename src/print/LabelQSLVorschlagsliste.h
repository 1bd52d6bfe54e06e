#pragma once
// The suggestion list "Vorschläge für QSL-Versand": further QSOs of the same call without a QSL
// mark, offered when a QSO moves into a label's print list (newer layout only).
#include "base/Seam.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class QObject;
class TdbProject;
class TdbQSO;
class Tauswahlqso;
class TLabelQSLVorschlagslisteForm;

struct TLabelQSLVorschlagslisteCtrlRec
{
    QChar esetzen_c;                // the QSL-sent character to set
    QStringList liste_ts_vorschlag; // "+"/"-", number, ")", fields, "[", key, "]"
    QStringList liste_ts_ergebnis;  // the ticked lines without their mark
    bool nichtvx = false;           // not a family logbook: no character field
};

class TLabelQSLVorschlagslisteFkt
{
public:
    // The SQL condition for further QSOs of call other than number qsonr (none when 0).
    QString Bedingung(const QString &call, int32_t qsonr, TdbProject *dbLabel, QChar quelle,
                      bool MitJa) const;
    // True when dbQSO holds at least one QSO the condition selects.
    bool FindeEintraege(const QString &call, int32_t qsonr, TdbQSO &dbQSO, TdbProject *dbLabel,
                        bool MitJa) const;
    // The offered lines, all ticked, numbered from 1.
    void ErstelleListe(TdbProject *dbLabel, QStringList &ts, const QString &call, int32_t qsonr,
                       QChar qsl, bool mitJa) const;
    // Sets qsl in the QSL-sent field of each line's QSO; mitQSOKopie also in the print list.
    // All lines or none: answers the number of QSOs marked in the logbook, or -1 with the
    // German cause in fehler when nothing was stored.
    int SetQSLs(const QStringList &zeilen, TdbProject *dbLabel, bool mitQSOKopie, QChar qsl,
                QString *fehler = nullptr) const;
};

TLabelQSLVorschlagslisteFkt &oLabelQSLVorschlagslisteFkt();

class TLabelQSLVorschlagslisteCtrl
{
public:
    TLabelQSLVorschlagslisteCtrl(TdbProject *dbProject, const QString &call, int32_t qsonr,
                                 bool mitQSOKopie, bool mitJa);
    ~TLabelQSLVorschlagslisteCtrl();
    void initMitDaten(TdbProject *dbProject, const QString &call, int32_t qsonr, bool mitQSOKopie,
                      bool mitJa);
    // True on OK; the ticked QSOs are then marked and their keys added to keys when given.
    // When the marks cannot be stored, one message says why and the list comes back as the
    // user left it.
    bool Execute(QStringList *keys);

    TdbProject *dbProject = nullptr;
    QString call;
    int32_t qsonr = 0;
    bool mitQSOKopie = false;
    bool mitJa = false;
    bool QSLDruck = true;
    int32_t setupid = 0;
};

namespace qdprint {
// Shows the list for R (QSLDruck: the QSOs are chosen for printing) and fills its result;
// false when the user cancelled. The window unless replaced.
qdbase::Seam<bool(TLabelQSLVorschlagslisteCtrlRec &R, bool QSLDruck)> &QSLVorschlagsFenster();

// Whether moving a QSO offers the suggestion list: only in the newer layout with the QSL
// setting on.
bool QSLVorschlagAktiv(bool vx7);

// The move command of the selection screen with the suggestion list: when it applies and the
// user ticks QSOs, the current QSO and the ticked ones move into the print list and the answer
// is true; otherwise nothing moved and the caller does the plain move.
bool UebernehmeMitVorschlag(Tauswahlqso &auswahl, QObject *sender, bool vx7);
} // namespace qdprint
