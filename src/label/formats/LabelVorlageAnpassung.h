#pragma once
// A template made fit for a label: its placeholders re-numbered for the label's logbook, its
// elements scaled to the label's format, stored as a temporary template; and the re-mapping
// of placeholders when a label is bound to another logbook.
#include "base/Seam.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

class TdbProject;

namespace qdlabel {

class TQvElementListe;

// The group of the temporary templates; their names count up from "0000000000".
inline constexpr char kTempVorlageGruppe[] = "TEMP";
// How many temporary names are tried before the store gives up.
inline constexpr int32_t kTempVorlageVersuche = 10000;

// The logbook number of a template's standard placeholder number for a label whose logbook
// is the family's standard logbook (kind 9) or another program's file (kind 5); 0 when the
// number is not listed or the kind has no table.
int32_t VorlagenFeldnummer(uint8_t dateiTyp, int32_t standard);
// The ADIF names of the standard numbers 1 to 19.
QStringList VorlagenAdifFelder();

// Re-numbers the placeholders by the table of kind 9 or 5 (each placeholder at most once);
// with kind 5 a placeholder no row matched is removed unless its format begins with "__".
void NummeriereNachTabelle(TQvElementListe &liste, uint8_t dateiTyp);

// The re-mapping list of the placeholders in use: for each field position i (from 1) whose
// number a placeholder not marked "__" uses, the i-th field name (blanks trimmed) with "[i]".
QStringList PlatzhalterListe(const TQvElementListe &liste, const QStringList &felder);
// The field numbers the placeholders of the label's stored design use (those not marked "__"),
// ascending and each once, as stored; empty when the design cannot be loaded. The label's own
// row is not moved.
QList<int32_t> PlatzhalterFelder(TdbProject &label);
// The position k (from 1) of the first result entry that names old number alt between "["
// and "]" (in any of its bracket pairs); 0 when none does.
int32_t ErgebnisPosition(const QStringList &ergebnis, int32_t alt);
// Every placeholder takes its position in the result; with no result (a cancelled dialog) or
// none for it, a placeholder not marked "__" is removed. With neu, the label on its new
// logbook: a placeholder whose caption named its old field takes the new field's name, and
// one whose picture was the one generated for its old field (altBild, by old number) takes
// the one generated for the new field; a picture the user typed stays.
void OrdnePlatzhalterZu(TQvElementListe &liste, const QStringList *ergebnis,
                        TdbProject *neu = nullptr, const QHash<int32_t, QString> &altBild = {});

// The re-mapping dialog: shows alt and neu; on OK alt takes the result list and the answer is
// true. Empty (taken as cancelled) until the designer's dialog is installed.
qdbase::Seam<bool(QStringList &alt, const QStringList &neu)> &PlatzhalterzuordnungDialog();
// Binds the label to another logbook through the import's binding dialog; true when bound.
// Empty (nothing bound) until the import installs it.
qdbase::Seam<bool(TdbProject *dbLabel)> &LogbuchBindung();

// Scales positions by zielBreite / vbreite and zielHoehe / vhoehe (millimetres) and text sizes
// by the smaller ratio. False, and nothing changed, when a size is 0.
bool SkaliereElemente(TQvElementListe &liste, double vbreite, double vhoehe, double zielBreite,
                      double zielHoehe);

// Stores the elements as a temporary template in vorlagen's table: the row buffer keeps the
// template's other fields; a head row "TEMP"/number and continuation rows when the design is
// larger than one block. The key of the head row (group of 10, name of 20 characters), the
// row current; empty, and nothing left behind, when no free name was found among the first
// versuche or a write failed.
QString SpeichereTempVorlage(const TQvElementListe &liste, TdbProject &vorlagen,
                             int32_t versuche = kTempVorlageVersuche);

// Deletes the temporary template g/n with all its rows, or none of them. When a row stays and
// melden is set, one message tells the user that the copy stays in the group "TEMP" and why.
bool LoescheTempVorlage(TdbProject &vorlagen, const QString &g, const QString &n,
                        bool melden = true);

} // namespace qdlabel
