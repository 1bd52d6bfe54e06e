#pragma once
// The descriptor of the project-family tables: one table per row kind, opened and closed by
// sets of kinds, with the key texts and column values of each table.
#include "data/dbTabelle.h"
#include "projects/ProjectRecords.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class ToDatProject : public ToDatBase
{
public:
    bool inKorrektur = false;
    std::unique_ptr<TdbTreiber> dbTreiberProject;
    std::unique_ptr<TdbTreiber> dbTreiberAuswertung;
    std::unique_ptr<TdbTreiber> dbTreiberAuswertungNotiz;
    std::unique_ptr<TdbTreiber> dbTreiberLabel;
    std::unique_ptr<TdbTreiber> dbTreiberLabelTemp;
    std::unique_ptr<TdbTreiber> dbTreiberLabelBsp;
    std::unique_ptr<TdbTreiber> dbTreiberLabelVorlage;
    std::unique_ptr<TdbTreiber> dbTreiberLabelVorlage2;
    std::unique_ptr<TdbTreiber> dbTreiberLabelNotiz;
    std::unique_ptr<TdbTreiber> dbTreiberVorlageNotiz;
    std::unique_ptr<TdbTreiber> dbTreiberEingabe;

    // Opens every table of was in the fixed order, stopping at the first failure; true when
    // none failed. Nr names the scratch label table.
    bool Open(enumsetProject was, std::unique_ptr<TdbTreiber> &TreiberLocal, uint8_t Nr,
              enumTreiberTyp TreiberTyp);
    void Close(enumsetProject was, bool closekomplett, std::unique_ptr<TdbTreiber> &TreiberLocal,
               enumTreiberTyp TreiberTyp);
    TdbTreiber *GetDB(enumProject was, enumTreiberTyp TreiberTyp, TdbTreiber *TreiberLocal,
                      bool TestTreiber);
    static QString GetDatName(enumProject was);
    // Whether the SQLite table of kind was holds a row, asked without opening the table;
    // false when it is missing or cannot be read.
    static bool HatZeilen(enumProject was, uint8_t Nr);
    void Korrektur(enumDBKorrektur eK, enumsetProject was, enumTreiberTyp TreiberTyp,
                   std::unique_ptr<TdbTreiber> &TreiberLocal);

    // Key text number keyNr of the ISAM form of a record of kind Typ's table (8-bit, at most
    // 255 bytes); empty for a key the table lacks.
    static QByteArray keyFunc(enumProject Typ, const uint8_t *rec, int keyNr);
    // Column values of kind Typ's table: InBuffer copies columns into the record, otherwise
    // the record's values into the columns.
    static void zuordnen(enumProject Typ, uint8_t *WorkBuffer, TSqliteFelder &Felder,
                         bool InBuffer);
    // Column declarations of kind Typ's table.
    static const QStringList &felder(enumProject Typ);
    // Key list of kind Typ's table.
    static ToKeys keys(enumProject Typ);

private:
    bool oeffneEins(enumProject Typ, std::unique_ptr<TdbTreiber> &TreiberLocal, uint8_t Nr,
                    enumTreiberTyp TreiberTyp);
    std::unique_ptr<TdbTreiber> *geteilt(enumProject Typ);
};

// The descriptor of the project tables; nullptr before startDatProject and after
// stopDatProject.
extern ToDatProject *oDatProject;

namespace qdprojects {

inline constexpr auto startDatProject = starteTabellen<oDatProject>;
inline constexpr auto stopDatProject = stoppeTabellen<oDatProject>;

// The correction pass over the rows of one kind (kind 3 pass 2, kind 4 pass 1), run by the
// project table class; until one is set the pass does nothing. Returns the previous one.
using KorrekturLauf =
    std::function<void(enumProject Typ, uint8_t Durchgang, enumTreiberTyp TreiberTyp)>;
KorrekturLauf setKorrekturLauf(KorrekturLauf lauf);

} // namespace qdprojects
