#pragma once
// The QSO matcher: tests one field value of a QSO against a condition in memory and writes the
// same condition as a piece of an SQL WHERE clause; the similarity measure beside it.
#include <QPair>
#include <QString>
#include <QVector>
#include <cstdint>

class TdbProject;

enum enumMatchOperator : uint8_t {
    eMatchGleich = 0,
    eMatchUngleich = 1,
    eMatchGroesserAls = 2,
    eMatchKleinerAls = 3,
    eMatchGroesserGleich = 4,
    eMatchKleinerGleich = 5,
    eMatchLeer = 6,
    eMatchNichtLeer = 7,
    eMatchBeginntMit = 8,
    eMatchEndetMit = 9,
    eMatchBeginntNichtMit = 10,
    eMatchEndetNichtMit = 11,
    eMatchEnthaelt = 12,
    eMatchEnthaeltNicht = 13,
    eMatchAehnlich = 14,
    eMatchInDatei = 15,
    eMatchNichtInDatei = 16,
};

class ToMatchQSO
{
public:
    // Whether Feldwert of column FeldNr meets Op against the value list Bedingungen.
    bool ExecuteVergleich(const QString &Feldwert, const QString &Bedingungen, int FeldNr,
                          enumMatchOperator Op) const;
    // The SQL condition for column FeldNr of the project; empty when the column has no SQL
    // name or no value gives a piece.
    QString ErstelleSQL(int FeldNr, enumMatchOperator Op, const QString &Bedingungen,
                        TdbProject *dbProjectFest, bool querytable) const;
    // The same for a column expression given by the caller; standard tells whether the table
    // stores as the family's standard logbook does (dates, times and bands in its own form).
    QString ErstelleSQLSpalte(int FeldNr, enumMatchOperator Op, const QString &Bedingungen,
                              const QString &Spalte, bool standard, bool querytable) const;

    // As ErstelleSQL, but every text value is a named parameter (":sw1_", ":sw2_"...) whose
    // name and value are appended to Parameter; numbering goes on after its last entry.
    QString ErstelleSQLParameter(int FeldNr, enumMatchOperator Op, const QString &Bedingungen,
                                 TdbProject *dbProjectFest,
                                 QVector<QPair<QString, QString>> &Parameter) const;

    static bool IstAehnlich(const QString &Muster, const QString &Text);
    static bool Aehnlichkeit(const QString &Muster, const QString &Text, uint8_t &Punkte,
                             QString &PunkteText);
    // The unrounded score of the similarity test (0 when the text is too long).
    static double AehnlichkeitsWert(const QString &Muster, const QString &Text);

    static QString NormiereBedingungen(const QString &Bedingungen, int FeldNr);
    static QString NormiereFeldwert(const QString &Feldwert, int FeldNr);

private:
    bool VergleicheEinzelwert(int FeldNr, const QString &Feldwert, const QString &Wert,
                              enumMatchOperator Op) const;
    QString ErstelleSQLEinzelwert(int FeldNr, const QString &Spalte, const QString &Wert,
                                  enumMatchOperator Op, bool standard, bool querytable) const;
};

// The program's matcher.
ToMatchQSO &oMatchQSO();

namespace qdqso {
// The SQL name of column FeldNr of the project as a condition may use it; empty when the
// project has no such column. Names of imported logs are checked against the log's own
// columns and quoted.
QString matchSpalte(TdbProject &projekt, int FeldNr);
// Letter groups of Muster found in Text (similarity scan of group size n); gewicht receives
// the weight of the scan.
int NGrammTreffer(const QString &Muster, const QString &Text, int n, int &gewicht);
QString NormiereVergleichstext(const QString &s);
} // namespace qdqso
