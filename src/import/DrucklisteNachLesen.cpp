#include "import/LogLeser.h"
#include "projects/dbProjectTabelle.h"
#include "qso/LogbuchQd.h"
#include "qso/QSOSchluessel.h"
#include "qso/dbQSO.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

namespace {

constexpr qsizetype kKopfLaenge = qsizetype(offsetof(TLogbuchQd, LB));

// What tells a QSO from the others across a reading of its log, by global column: call, date,
// start minute, band, mode.
constexpr std::array<uint8_t, 5> kSchluessel{2, 1, 28, 17, 16};

std::array<QString, 5> schluesselWerte(TdbQSO &q)
{
    std::array<QString, 5> w;
    for (size_t i = 0; i < kSchluessel.size(); ++i) {
        const QString v = q.LbGetBedeutung(kSchluessel[i]).trimmed();
        w[i] = kSchluessel[i] == 28 ? v.left(5) : kSchluessel[i] == 1 ? v : v.toUpper();
    }
    return w;
}

// The values of the fields both layouts have, joined; empty when none of them holds a value.
QString schluessel(const std::array<QString, 5> &w, const std::array<bool, 5> &beide)
{
    QString r;
    bool wert = false;
    for (size_t i = 0; i < w.size(); ++i)
        if (beide[i]) {
            r += w[i] + QLatin1Char('|');
            wert = wert || !w[i].isEmpty();
        }
    return wert ? r : QString();
}

// Whether the print list's rows read the same under both layouts: the same named columns, and
// for a dBase log the same widths.
bool gleichesLayout(const TLLogbuch &alt, const TLLogbuch &neu)
{
    if (neu.DateiTyp == qdqso::kDateiTypDBase && alt.Satzlaenge != neu.Satzlaenge)
        return false;
    for (int k = 0; k < qdimport::kSpaltenMax; ++k) {
        const DBFeld &a = alt.DBBlock[k], &n = neu.DBBlock[k];
        if (a.s.bytes() != n.s.bytes() || (neu.DateiTyp == qdqso::kDateiTypDBase && a.anz != n.anz))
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
        werte_.push_back(schluesselWerte(liste));
    }
    for (size_t i = 0; i < kSchluessel.size(); ++i)
        hatte_[i] = label->LogFeld(kSchluessel[i]) > 0;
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
    // Each row takes the log's present record of its QSO, found by the fields the old layout
    // identified it with and the new one still has; equal keys are different QSOs, one row
    // each. A row whose QSO is not found keeps its old values.
    std::array<bool, 5> beide{};
    for (size_t i = 0; i < kSchluessel.size(); ++i)
        beide[i] = hatte_[i] && label->LogFeld(kSchluessel[i]) > 0;
    QHash<QString, QList<QByteArray>> logSaetze;
    {
        TdbQSO log(label, eLbLog, eDBFlushNein, eTreiberSQLite, true);
        for (bool ok = log.Erste(1, eDBLimitAll); ok; ok = log.Naechste(false, true)) {
            const QString k = schluessel(schluesselWerte(log), beide);
            if (k.isEmpty())
                continue;
            auto s = std::make_unique<TLogbuchQd>(log.getRecVx3());
            s->LogNr = log.getAutore();
            logSaetze[k] << QByteArray(reinterpret_cast<const char *>(s.get()),
                                       kKopfLaenge + std::clamp(s->LBLaenge, 0, qdqso::kLBGroesse));
        }
    }
    auto r = std::make_unique<TLogbuchQd>();
    for (qsizetype i = 0; i < zeilen_.size(); ++i) {
        const QByteArray &z = zeilen_[i];
        *r = TLogbuchQd{};
        std::memcpy(reinterpret_cast<char *>(r.get()), z.constData(),
                    size_t(std::min<qsizetype>(z.size(), qsizetype(sizeof(TLogbuchQd)))));
        const QString k = schluessel(werte_[size_t(i)], beide);
        auto gefunden = k.isEmpty() ? logSaetze.end() : logSaetze.find(k);
        if (gefunden != logSaetze.end() && !gefunden->isEmpty()) {
            const QByteArray s = gefunden->takeFirst();
            const int32_t dele = r->dele, autore = r->autore;
            const char abgleich = r->abgleich;
            *r = TLogbuchQd{};
            std::memcpy(reinterpret_cast<char *>(r.get()), s.constData(),
                        size_t(std::min<qsizetype>(s.size(), qsizetype(sizeof(TLogbuchQd)))));
            r->dele = dele;
            r->autore = autore;
            r->abgleich = abgleich;
        } else if (neu.DateiTyp == qdqso::kDateiTypDBase) {
            dbfSatzUmbauen(*r, *alt_, neu);
        }
        liste.Clear();
        liste.setRec(*r);
        if (!liste.Add(eDBAddFastChecked, false))
            return false;
    }
    return true;
}
