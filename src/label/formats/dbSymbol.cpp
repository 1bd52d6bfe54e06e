/*
 * Stores named groups of design elements as rows whose length follows the used part of their
 * element block. The key list and the column list describe a row to the generic table layer, and
 * tabelle() hands both over together with the length of the fixed part. The record class builds
 * its search text and its write length to match that description, so a change to the key or the
 * layout has to be made in both places.
 */
#include "label/formats/dbSymbol.h"

#include "base/Programm.h"
#include "base/oStrings.h"

ToDatSymbol *oDatSymbol = nullptr;

namespace {

constexpr int kKeyLaenge = kSymbolGruppeLaenge + kSymbolNameLaenge;

constexpr qddata::TKeyDef keysSymbol[] = {
    {kKeyLaenge,
     false,
     "Gruppe,Name",
     {{qddata::keyFeldAn<qvstring10, offsetof(TSymbol, Gruppe)>, kSymbolGruppeLaenge},
      {qddata::keyFeldAn<qvstring20, offsetof(TSymbol, Name)>, kSymbolNameLaenge}}},
};

// The stored length of a row: the fixed part and the used part of the block.
QString recSizeSpalte(const uint8_t *rec)
{
    // A block with 1000 used bytes gives 1178: the 178 bytes in front of the block and the block
    // itself.
    return QString::number(satzAus<int32_t>(rec, offsetof(TSymbol, LBlockGroesse)) +
                           kSymbolFesterTeil);
}

using qddata::feldSpalteAn;
constexpr qddata::TSpalte spalten[] = {
    {"Gruppe", feldSpalteAn<qvstring10, offsetof(TSymbol, Gruppe)>},
    {"Name", feldSpalteAn<qvstring20, offsetof(TSymbol, Name)>},
    {"RecSize", recSizeSpalte}};

} // namespace

// ---------------------------------------------------------------- ToDatSymbol

QByteArray ToDatSymbol::keyFunc(const uint8_t *rec, int keyNr)
{
    return qddata::baueKey(keysSymbol, 1, rec, keyNr);
}

TTabelle ToDatSymbol::tabelle(enumSymbol was, enumTreiberTyp) const
{
    TTabelle t(GetDatName(was), sizeof(TSymbol), keysSymbol,
               {"Gruppe:string:KEY", "Name:string:KEY", "Rec:BLOB:"},
               qddata::spaltenZuordner(spalten));
    t.kopf = kSymbolFesterTeil;
    t.netz = true;
    return t;
}

bool ToDatSymbol::Open(enumsetSymbol was, std::unique_ptr<TdbTreiber> &TreiberLocal,
                       enumTreiberTyp TreiberTyp)
{
    const QString start = StartVerzeichnis;
    const bool ok = ToDatTabellen::Open(was, TreiberLocal, TreiberTyp);
    // Put back after a failed open too, since ok is returned afterwards.
    StartVerzeichnis = start;
    return ok;
}

// ---------------------------------------------------------------- TdbSymbolBase

QString TdbSymbolBase::schluessel(const QString &g, const QString &n) const
{
    const bool isam = TreiberTyp == eTreiberIsam;
    return oStrings().PadCut(g, kSymbolGruppeLaenge, isam) + sqlTrenner() +
           oStrings().PadCut(n, kSymbolNameLaenge, isam);
}

QString TdbSymbolBase::getHauptKeyStr()
{
    return schluessel(iRec.Gruppe.str(), iRec.Name.str());
}

int TdbSymbolBase::schreibLaenge() const
{
    // The clamp keeps the length inside the record: a block length of -5 writes the 178 fixed
    // bytes, and one above 60000 writes the full 60178.
    return kSymbolFesterTeil + std::clamp(neuRec.LBlockGroesse, 0, int32_t(sizeof(TLabelBlock)));
}

// ---------------------------------------------------------------- TdbSymbol

bool TdbSymbol::FindeGruppeName(const QString &g, const QString &n)
{
    return Finde(schluessel(g, n), 1, true, eDBLimit1, QString());
}
