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

// The descriptor of the project family: one table per kind, the project table serving both of
// its kinds and the kind without a table none.
class ToDatProject : public ToDatTabellen<enumProject, eProjectProjectTemp + 1>
{
public:
    bool inKorrektur = false;

    // Opens every table of was in the fixed order, stopping at the first failure; true when
    // none failed. Nr names the scratch label table.
    bool Open(enumsetProject was, std::unique_ptr<TdbTreiber> &TreiberLocal, uint8_t Nr,
              enumTreiberTyp TreiberTyp);
    void Close(enumsetProject was, bool closekomplett, std::unique_ptr<TdbTreiber> &TreiberLocal,
               enumTreiberTyp TreiberTyp);
    TdbTreiber *GetDB(enumProject was, enumTreiberTyp TreiberTyp, TdbTreiber *TreiberLocal,
                      bool TestTreiber);
    // The driver pair of kind Typ's table; nullptr while it is closed or for a kind without one.
    TdbTreiber *offen(enumProject Typ) const;
    static QString GetDatName(enumProject was);
    // Whether the SQLite table of kind was holds a row, asked without opening the table;
    // false when it is missing or cannot be read.
    static bool HatZeilen(enumProject was, uint8_t Nr);
    void Korrektur(enumDBKorrektur eK, enumsetProject was, enumTreiberTyp TreiberTyp,
                   std::unique_ptr<TdbTreiber> &TreiberLocal);

    // The description of kind Typ's table for that engine; Nr names the scratch label table.
    static TTabelle beschreibung(enumProject Typ, uint8_t Nr, enumTreiberTyp TreiberTyp);
    // Key text number keyNr of the ISAM form of a record of kind Typ's table (8-bit, at most
    // 255 bytes); empty for a key the table lacks.
    static QByteArray keyFunc(enumProject Typ, const uint8_t *rec, int keyNr);

protected:
    TTabelle tabelle(enumProject Typ, enumTreiberTyp TreiberTyp) const override;

private:
    static bool hatTabelle(enumProject Typ)
    {
        return Typ <= eProjectProjectTemp && Typ != eProjectProjectVx2;
    }
    // The project table's kinds share one driver pair.
    static int treiberNr(enumProject Typ)
    {
        return Typ == eProjectProjectTemp ? int(eProjectProject) : int(Typ);
    }
    bool oeffneEins(enumProject Typ, std::unique_ptr<TdbTreiber> &TreiberLocal, uint8_t Nr,
                    enumTreiberTyp TreiberTyp);

    uint8_t tempNr = 0; // the scratch label table the open under way names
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
