#pragma once
// Condition lists of design elements and of the QSO selection (in memory and as SQL) and the
// row text of a QSO for the lists that show QSOs as lines.
#include "base/Seam.h"
#include "data/oSetups.h"
#include "qso/oMatchQSO.h"
#include "base/LayoutTypen.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

class TdbProject;
class TdbQSO;
class TdbCall;
struct TLLogbuch;
enum enumLbWas : uint8_t;

// What a browse grid shows in a row.

constexpr uint8_t kOpInaktiv = 255;

// A condition list: the records in the order the user entered them.
using TPHListe = std::vector<const PHListE *>;

namespace qdqso {
// The condition value of a record (Windows-1252 short string).
QString bedingungText(const PHListE &e);
void setBedingung(PHListE &e, const QString &s);
// The matcher operator of an operator code 0 to 14; eMatchGleich for any other.
enumMatchOperator opNr2Operator(uint8_t opNr);

struct TListenDienste
{
    // A note for the protocol file.
    qdbase::Seam<void(const QString &text)> Protokoll;
    // The base call of a call sign (prefix and suffix removed).
    qdbase::Seam<QString(const QString &call)> BasisCall;
};
TListenDienste &listenDienste();

// The text of column spalte of a log read from a file as the program shows frequencies (the
// decimal comma, nachkomma decimals) where it is one of the log's frequency columns; other
// columns, and a text that is no number, stay as the file has them.
QString dateiFrequenz(const TLLogbuch &LL, int spalte, const QString &text, int nachkomma);

// The value list of a value file: its lines joined with ","; the empty text when the file is
// missing or holds no lines. A missing file is noted once in the protocol.
QString dateiListe(const QString &datei);
} // namespace qdqso

bool NurNichtWennErfuellt(TdbProject *dbProject, TdbQSO &dbQSO, TdbCall *dbCall,
                          TdbCall *dbCallNotiz, const TPHListe &Liste, bool Matchliste);
QString BedingungenZuSQL(TdbProject *dbProject, const TPHListe &Liste);
// With kopf (the caption of each list column 1..52 as the list's header shows it), a column
// without caption gets no value, as the header leaves it out: each value stays under its caption.
QString QSOSpalten2Str(TdbProject *dbProject, TdbQSO &dbQSO, enumLbWas eLbWas, bool Semikolon,
                       const QString &Spalte46, TdbCall *dbCall, TdbCall *dbCallNotiz,
                       uint8_t Layout, const std::array<QString, 53> *kopf = nullptr);
