/*
 * Describes the three one-record setup tables to the generic table layer and picks the storage
 * engine for the family's tables. The layer fetches a table's description at each open and keeps
 * its key builder and column mapper, which work on the raw record bytes. Opening goes through one
 * step per kind, which may change the global start folder for the length of the call. The record
 * class at the end turns the auto number into the link text of the main key.
 */
#include "data/dbSetup.h"

#include "base/FileBaseSS.h"
#include "base/IFDKey.h"
#include "base/Programm.h"
#include "base/ProtSS.h"
#include "base/oStrings.h"
#include "data/oSetups.h"
#include "base/BaseHooks.h"


ToDatSetup *oDatSetup = nullptr;

namespace {

struct SetupTabelle
{
    int size;
    enumTreiberTabelleGruppe slot;
};

// Indexed by enumSetup, so the rows must keep the order of its values: eSetupVxZus (1) finds the
// 50408-byte record.
const SetupTabelle tabellen[3] = {
    {int(sizeof(TSetupVx)), eTreiberTabUserEinstellungenExtern1},
    {int(sizeof(TSetupVxZus)), eTreiberTabUserEinstellungenExtern1},
    {int(sizeof(TSetupQd)), eTreiberTabUserEinstellungen},
};

int32_t leseAutore(const uint8_t *rec)
{
    // The offset comes from TSetupQd but serves each kind; the header's assertions hold autore at
    // 4 in all three records.
    return satzAus<int32_t>(rec, offsetof(TSetupQd, autore));
}

} // namespace

// ---------------------------------------------------------------- ToDatSetup

const QStringList &ToDatSetup::felder()
{
    static const QStringList f = {QStringLiteral("autore:longint:KEY"),
                                  QStringLiteral("Rec:BLOB:")};
    return f;
}

QByteArray ToDatSetup::keyFunc(const uint8_t *rec, int keyNr)
{
    if (keyNr != 1 || !rec)
        return QByteArray();
    return IFDLongToKey(leseAutore(rec));
}

void ToDatSetup::zuordnen(uint8_t *WorkBuffer, TSqliteFelder &Felder, bool InBuffer,
                          TSqLiteDriver *)
{
    qddata::autoreZuordnen(WorkBuffer, Felder, InBuffer, offsetof(TSetupQd, autore));
}

TTabelle ToDatSetup::tabelle(enumSetup was, enumTreiberTyp) const
{
    const SetupTabelle &s = tabellen[was];
    TTabelle t(GetDatName(was), s.size, keyFunc, felder(), zuordnen, s.slot);
    t.keys.add(5, false, QStringLiteral("autore AUTOKEY"));
    t.ordner = was == eSetupQd ? enumTabOrdner::Daten : enumTabOrdner::Einstellungen;
    t.netz = true;
    t.autoKey(1, offsetof(TSetupQd, autore));
    t.flush = 1;
    return t;
}

bool ToDatSetup::oeffneEins(enumSetup kind, std::unique_ptr<TdbTreiber> &TreiberLocal,
                            enumTreiberTyp TreiberTyp)
{
    // The family program's folder must not be taken for this program's start folder here.
    const QString startAlt = StartVerzeichnis;
    const bool startLeer =
        kind == eSetupVxZus && oSetups && !oSetups->getExtern()->Programme.OvadexPfadProg.isEmpty();
    if (startLeer)
        StartVerzeichnis.clear();
    const uint8_t r = oeffne(kind, TreiberLocal, TreiberTyp);
    // Put back before the result is evaluated, so that a failed open also leaves the global as it
    // was.
    if (startLeer)
        StartVerzeichnis = startAlt;
    // oeffne answers 0 for opened now, 1 for already open and 2 for failure, so a table that is
    // already open counts as success.
    return r != 2;
}

// The first failure ends the call; tables opened before it stay open.
bool ToDatSetup::Open(enumsetSetup was, std::unique_ptr<TdbTreiber> &TreiberLocal,
                      enumTreiberTyp TreiberTyp)
{
    if (was & setupBit(eSetupVx)) {
        TreiberTyp = TestVXTreiber();
        if (!oeffneEins(eSetupVx, TreiberLocal, TreiberTyp))
            return false;
    }
    if ((was & setupBit(eSetupQd)) && !oeffneEins(eSetupQd, TreiberLocal, TreiberTyp))
        return false;
    if ((was & setupBit(eSetupVxZus)) && !oeffneEins(eSetupVxZus, TreiberLocal, TestVXTreiber()))
        return false;
    return true;
}

TdbTreiber *ToDatSetup::GetDB(int was, enumTreiberTyp TreiberTyp, TdbTreiber *TreiberLocal,
                              bool TestTreiber)
{
    if (TestTreiber && was == eSetupVx)
        TreiberTyp = TestVXTreiber();
    return ToDatTabellen::GetDB(was, TreiberTyp, TreiberLocal);
}

bool ToDatSetup::TestOpen(enumsetSetup was)
{
    // The trial open borrows oDBFkt's DummyTreiber as its local driver, so without oDBFkt the
    // answer is false.
    if (!oDBFkt)
        return false;
    const bool ok = Open(was, oDBFkt->DummyTreiber, eTreiberSQLite);
    Close(was, false, oDBFkt->DummyTreiber, eTreiberSQLite);
    return ok;
}

// ---------------------------------------------------------------- TdbSetupBase

QString TdbSetupBase::getHauptKeyStr()
{
    // Reads the copy loaded last, not the work copy, so an autore changed only in the work copy
    // does not show here.
    return oStrings().int2link(leseAutore(iBytes()), TreiberTyp == eTreiberIsam);
}
