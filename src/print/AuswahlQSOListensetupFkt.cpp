/*
 * Reads and stores the column choice of the logbook list and the print list. Reading asks the
 * label for ready-made text entries; storing takes the column number out of each entry and puts it
 * into a byte array of the log settings, in the order of the entries. A null label gives empty
 * lists and stores nothing.
 */
#include "print/AuswahlQSOListensetupFkt.h"

#include "projects/dbProject.h"
#include "projects/dbProjectSpalten.h"
#include "projects/dbProjectTabelle.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr int kAnzSpalten = 52;
}

void TAuswahlQSOListensetupFkt::GetListeFelder(TdbProject *dbLabel, QStringList &Liste)
{
    Liste.clear();
    if (dbLabel)
        dbLabel->getMatchItems(Liste, false,
                               feldOptionBit(eProjectFeldKlein) | feldOptionBit(eProjectFeldMitNr),
                               false, false);
}

void TAuswahlQSOListensetupFkt::GetListeLogbuch(TdbProject *dbLabel, QStringList &Liste)
{
    Liste.clear();
    if (dbLabel)
        dbLabel->getMatchItemsFromIndex(Liste, eLbLog, false, feldOptionBit(eProjectFeldKlein));
}

void TAuswahlQSOListensetupFkt::GetListeQSO(TdbProject *dbLabel, QStringList &Liste)
{
    Liste.clear();
    if (dbLabel)
        dbLabel->getMatchItemsFromIndex(Liste, eLbQSO, false, feldOptionBit(eProjectFeldKlein));
}

void TAuswahlQSOListensetupFkt::SpeichereListeLogbuch(TdbProject *dbLabel, const QStringList &Liste)
{
    SpeichereSpaltenliste(dbLabel, Liste, eLbLog);
}

void TAuswahlQSOListensetupFkt::SpeichereListeQSO(TdbProject *dbLabel, const QStringList &Liste)
{
    SpeichereSpaltenliste(dbLabel, Liste, eLbQSO);
}

// "(12)  Call" has its brackets at 0 and 3, so the two characters from position 1 give 12; "()"
// and "(ab)" give 0.
int TAuswahlQSOListensetupFkt::SpaltenNr(const QString &eintrag)
{
    const int auf = eintrag.indexOf(QLatin1Char('('));
    const int zu = eintrag.indexOf(QLatin1Char(')'), auf + 1);
    if (auf < 0 || zu < 0)
        return 0;
    bool ok = false;
    const int n = eintrag.mid(auf + 1, zu - auf - 1).trimmed().toInt(&ok);
    return ok ? n : 0;
}

void TAuswahlQSOListensetupFkt::SpeichereSpaltenliste(TdbProject *dbLabel, const QStringList &Liste,
                                                      enumLbWas was)
{
    if (!dbLabel)
        return;
    TLLogbuch LL;
    dbLabel->getLL_(LL);
    const bool lb = was == eLbLog;
    uint8_t *ziel = lb ? LL.LBSpaltenIndexe : LL.QSOSpaltenIndexe;
    // Clearing first leaves 0 in the slots behind the last entry.
    std::memset(ziel, 0, kAnzSpalten);
    const int n = std::min<int>(kAnzSpalten, int(Liste.size()));
    for (int i = 0; i < n; ++i) {
        const int nr = SpaltenNr(Liste[i]);
        // 300 would become 44 in a byte, so its slot stays 0 and later entries keep their
        // positions.
        if (nr > 0 && nr < 256)
            ziel[i] = uint8_t(nr);
    }
    // Only an emptied list loses its stored widths too.
    if (Liste.isEmpty()) {
        int16_t *breiten = lb ? LL.LBSpalten_ : LL.QSOSpalten_;
        std::memset(breiten, 0, sizeof(int16_t) * kAnzSpalten);
    }
    // All changes were made in a local copy and reach the label only here.
    dbLabel->setLL(LL);
}

TAuswahlQSOListensetupFkt &oAuswahlQSOListensetupFkt()
{
    static TAuswahlQSOListensetupFkt f;
    return f;
}
