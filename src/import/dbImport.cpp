/*
 * Describes the tables of import heads and their field rows to the table layer and gives typed
 * access to the records. Opening the heads runs Korrektur, which looks up each built-in name and
 * adds those not found. Accessors that belong to one kind check Typ first, so on the other kind
 * they return an empty value or change nothing. The searches build their key text in the form the
 * current driver expects.
 */
#include "import/dbImport.h"

#include "base/oStrings.h"

ToDatImport *oDatImport = nullptr;

namespace {

// Key numbers count from 1 in the order of the lists below. Number 1 is autore in both lists, so
// kKeyAutoreKopf serves heads and field rows alike; number 2 is Name for heads but RefHaupt,autore
// for field rows.
constexpr uint8_t kKeyAutoreKopf = 1;
constexpr uint8_t kKeyNameKopf = 2;
constexpr uint8_t kKeyRefHaupt = 2;

using qddata::keyFeld;
constexpr qddata::TKeyDef keysKopf[] = {
    {5, false, "autore AUTOKEY", {{keyFeld<&TImport::autore>}}},
    {kImportKopfNameLaenge, false, "Name", {{keyFeld<&TImport::Name>, kImportKopfNameLaenge}}},
};
constexpr qddata::TKeyDef keysNeben[] = {
    {5, false, "autore AUTOKEY", {{keyFeld<&TImportNeben::autore>}}},
    {10,
     true,
     "RefHaupt,autore",
     {{keyFeld<&TImportNeben::RefHaupt>}, {keyFeld<&TImportNeben::autore>}}},
};

using qddata::feldSpalte;
constexpr qddata::TSpalte spaltenKopf[] = {{"Name", feldSpalte<&TImport::Name>}};
constexpr qddata::TSpalte spaltenNeben[] = {{"RefHaupt", feldSpalte<&TImportNeben::RefHaupt>}};

} // namespace

// ---------------------------------------------------------------- ToDatImport

TTabelle ToDatImport::tabelle(enumImport was, enumTreiberTyp) const
{
    // One offset serves both records; a static_assert in the header keeps autore at the same place
    // in TImport and TImportNeben.
    constexpr int autore = int(offsetof(TImport, autore));
    TTabelle t = was == eImport
                     ? TTabelle(GetDatName(was), sizeof(TImport), keysKopf,
                                {"autore:longint:KEY", "Name:string:KEY", "Rec:BLOB:"},
                                qddata::spaltenZuordner(spaltenKopf, autore))
                     : TTabelle(GetDatName(was), sizeof(TImportNeben), keysNeben,
                                {"autore:longint:KEY", "RefHaupt:longint:KEY", "Rec:BLOB:"},
                                qddata::spaltenZuordner(spaltenNeben, autore));
    t.autoKey(kKeyAutoreKopf, autore);
    t.netz = true;
    return t;
}

bool ToDatImport::Open(enumsetImport was, std::unique_ptr<TdbTreiber> &TreiberLocal,
                       enumTreiberTyp TreiberTyp)
{
    if (!ToDatTabellen::Open(was, TreiberLocal, TreiberTyp))
        return false;
    if (was & importBit(eImport))
        Korrektur(importBit(eImport), TreiberTyp);
    return true;
}

void ToDatImport::Korrektur(enumsetImport was, enumTreiberTyp TreiberTyp)
{
    if (!(was & importBit(eImport)) || inKorrektur)
        return;
    // The flag ends a nested call at once, should the work on the heads below open them again and
    // so come back here.
    inKorrektur = true;
    try {
        TdbImport t(eImport, TreiberTyp);
        t.Korrektur();
    } catch (...) {
        // Without this reset an exception would leave the flag set, and each later Korrektur would
        // return without doing anything.
        inKorrektur = false;
        throw;
    }
    inKorrektur = false;
}

// ---------------------------------------------------------------- TdbImportBase

QString TdbImportBase::getHauptKeyStr()
{
    // The key comes from the iRec copy, while autore() reads neuRec; a number changed only in
    // neuRec does not alter this key.
    const int32_t a = Typ == eImport ? iRecImport.autore : iRecImportNeben.autore;
    return oStrings().link2KeyStr(a, TreiberTyp == eTreiberIsam);
}

int32_t TdbImportBase::autore() const
{
    return Typ == eImport ? neuRecImport.autore : neuRecImportNeben.autore;
}

QString TdbImportBase::Name() const
{
    return Typ == eImport ? neuRecImport.Name.str() : QString();
}

void TdbImportBase::setName(const QString &s)
{
    // The cut matches the field's capacity: of a name with 35 characters the first 30 are kept.
    if (Typ == eImport)
        neuRecImport.Name.setStr(s.left(kImportKopfNameLaenge));
}

bool TdbImportBase::isDBF() const
{
    return Typ == eImport && neuRecImport.IsDBF != 0;
}

void TdbImportBase::setisDBF(bool b)
{
    if (Typ == eImport)
        neuRecImport.IsDBF = b ? 0xFF : 0;
}

QChar TdbImportBase::Trennz() const
{
    // A stored 0 means no separator and comes back as a null QChar, the same value setTrennz turns
    // into 0.
    if (Typ != eImport || !neuRecImport.TrennZ)
        return QChar();
    const QString s = qvShortToString(QByteArray(1, neuRecImport.TrennZ));
    return s.isEmpty() ? QChar() : s.at(0);
}

void TdbImportBase::setTrennz(QChar c)
{
    if (Typ != eImport)
        return;
    const QByteArray b = c.isNull() ? QByteArray() : qvStringToShort(QString(c));
    // The record has one byte for the separator, so only the first byte of the converted text is
    // kept.
    neuRecImport.TrennZ = b.isEmpty() ? 0 : b.at(0);
}

int32_t TdbImportBase::RefHaupt() const
{
    return Typ == eImportNeben ? neuRecImportNeben.RefHaupt : 0;
}

uint8_t TdbImportBase::AnzChar() const
{
    return Typ == eImportNeben ? neuRecImportNeben.AnzChar : 0;
}

QString TdbImportBase::Feldname() const
{
    return Typ == eImportNeben ? neuRecImportNeben.Feldname.str() : QString();
}

// ---------------------------------------------------------------- TdbImport

bool TdbImport::FindeNr(int32_t Nr)
{
    // Works for heads and field rows, as key 1 is autore in both.
    return Finde(oStrings().int2link(Nr, TreiberTyp == eTreiberIsam), kKeyAutoreKopf, true,
                 eDBLimit1, QString());
}

bool TdbImport::FindeName(const QString &Name)
{
    if (Typ != eImport)
        return false;
    // The ISAM key has a fixed length, so the name is padded or cut to 30 characters; other
    // drivers get it unchanged.
    const QString k =
        TreiberTyp == eTreiberIsam ? oStrings().PadCut(Name, kImportKopfNameLaenge, true) : Name;
    return Finde(k, kKeyNameKopf, true, eDBLimit1, QString());
}

bool TdbImport::FindeHauptNr(int32_t Haupt, int32_t Nr)
{
    if (Typ != eImportNeben)
        return false;
    const bool isam = TreiberTyp == eTreiberIsam;
    // The parts must follow the order of the key RefHaupt,autore: the head's number first, then
    // the row's own.
    return Finde(oStrings().int2link(Haupt, isam) + sqlTrenner() + oStrings().int2link(Nr, isam),
                 kKeyRefHaupt, true, eDBLimit1, QString());
}

bool TdbImport::SearchHaupt(int32_t Haupt, enumDBLimitTyp dbLimit, bool gleich)
{
    if (Typ != eImportNeben)
        return false;
    // Only the leading part of the key RefHaupt,autore is given, so the search is by head and not
    // by a single row.
    return Search(oStrings().int2link(Haupt, TreiberTyp == eTreiberIsam), kKeyRefHaupt, dbLimit,
                  gleich ? eDBSearchGleich : eDBSearchAlle, QString());
}

void TdbImport::Korrektur()
{
    if (Typ != eImport)
        return;
    for (const char *n : {"ADIF", "OVADEX", "OVADEX3", "OVADEX4", "OVADEX5", "OVADEX6"}) {
        const QString name = QString::fromLatin1(n);
        if (FindeName(name))
            continue;
        // Clear has to come before setName, as both work on the record about to be added. Heads
        // that were found are skipped above and keep their contents.
        Clear();
        setName(name);
        Add();
    }
}
