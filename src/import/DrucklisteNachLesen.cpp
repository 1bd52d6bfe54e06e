#include "import/LogLeser.h"
#include "projects/dbProjectTabelle.h"
#include "qso/LogbuchQd.h"
#include "qso/QSOSchluessel.h"
#include "qso/dbQSO.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

constexpr qsizetype kKopfLaenge = qsizetype(offsetof(TLogbuchQd, LB));

// Whether the print list's rows read the same under both layouts: the same named columns, and
// for a dBase log the same widths.
bool gleichesLayout(const TLLogbuch &alt, const TLLogbuch &neu)
{
    if (neu.DateiTyp == qdqso::kDateiTypDBase && alt.Satzlaenge != neu.Satzlaenge)
        return false;
    for (int k = 0; k < qdimport::kSpaltenMax; ++k) {
        const DBFeld &a = alt.DBBlock[k], &n = neu.DBBlock[k];
        if (a.s.bytes() != n.s.bytes() ||
            (neu.DateiTyp == qdqso::kDateiTypDBase && a.anz != n.anz))
            return false;
    }
    return true;
}

// A dBase record of the old layout in the new one: every column keeps its place in the
// column table and moves to its new offset, cut or padded to its new width.
void dbfSatzUmbauen(TLogbuchQd &r, const TLLogbuch &alt, const TLLogbuch &neu)
{
    std::vector<char> satz(size_t(std::min<int>(neu.Satzlaenge, qdqso::kLBGroesse)), ' ');
    if (satz.empty())
        return;
    satz[0] = r.LB[0];
    const int laenge = std::clamp(r.LBLaenge, 0, qdqso::kLBGroesse);
    int von = 1, nach = 1;
    for (int k = 0; k < qdimport::kSpaltenMax && !alt.DBBlock[k].s.bytes().isEmpty(); ++k) {
        const int n = std::min<int>(alt.DBBlock[k].anz, neu.DBBlock[k].anz);
        if (von + n <= laenge && nach + n <= int(satz.size()))
            std::memcpy(satz.data() + nach, r.LB + von, size_t(n));
        von += alt.DBBlock[k].anz;
        nach += neu.DBBlock[k].anz;
    }
    std::memset(r.LB, 0, sizeof r.LB);
    std::memcpy(r.LB, satz.data(), satz.size());
    r.LBLaenge = int32_t(satz.size());
}

} // namespace

qdimport::DrucklisteSichern::DrucklisteSichern(TdbProject *label) : alt_(new TLLogbuch)
{
    label->getLL_(*alt_);
    TdbQSO liste(label, eLbQSO, eDBFlushNein, eTreiberSQLite, true);
    for (bool ok = liste.Erste(eKAll, eDBLimitAll); ok; ok = liste.Naechste(true, true)) {
        const TLogbuchQd r = liste.getRecVx3();
        zeilen_ << QByteArray(reinterpret_cast<const char *>(&r),
                              kKopfLaenge + std::clamp(r.LBLaenge, 0, qdqso::kLBGroesse));
    }
}

qdimport::DrucklisteSichern::~DrucklisteSichern() = default;

bool qdimport::DrucklisteSichern::Zurueck(TdbProject *label)
{
    TLLogbuch neu;
    label->getLL_(neu);
    if (zeilen_.isEmpty() || gleichesLayout(*alt_, neu))
        return true;
    // the rows go to a list of their own, built with the new columns: the stored label row
    // names the old list in the old layout until the run stores the new columns with the new list
    neu.QSOTabelle = NeueDrucklisteNr();
    if (neu.QSOTabelle == 0)
        return false;
    label->setLL(neu);
    TdbQSO liste(label, eLbQSO, eDBFlushNein, eTreiberSQLite, true);
    if (!liste.LeereTabelle(false))
        return false;
    auto r = std::make_unique<TLogbuchQd>();
    for (const QByteArray &z : zeilen_) {
        *r = TLogbuchQd{};
        std::memcpy(reinterpret_cast<char *>(r.get()), z.constData(),
                    size_t(std::min<qsizetype>(z.size(), qsizetype(sizeof(TLogbuchQd)))));
        if (neu.DateiTyp == qdqso::kDateiTypDBase)
            dbfSatzUmbauen(*r, *alt_, neu);
        liste.Clear();
        liste.setRec(*r);
        if (!liste.Add(eDBAddFastChecked, false))
            return false;
    }
    return true;
}
