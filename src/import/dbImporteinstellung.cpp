/*
 * Describes the table of import definitions to the table layer and implements the record's
 * accessors and its lookups by number and by name. The ISAM name key is built from capitals and is
 * shorter than the name field, so building and searching it must shape the text alike. Accessors
 * act on neuRec and only for the own kind.
 */
#include "import/dbImporteinstellung.h"

#include "base/oStrings.h"

ToDatImporteinstellung *oDatImporteinstellung = nullptr;

namespace {

constexpr uint8_t kKeyAutoreImport = 1;
constexpr uint8_t kKeyNameImport = 2;

// ---------------------------------------------------------------- ToDatImporteinstellung

// The name in capitals, padded or cut to the key's length.
QByteArray nameTeil(const uint8_t *rec)
{
    // The field holds 50 characters but the key only 30, so two names that differ from the 31st
    // character on, or only in case, give the same key.
    const auto n = satzAus<qvstring50>(rec, offsetof(TImporteinstellung, name));
    return qvStringToShort(oStrings().PadCutUpcase(n.str(), kImportNameKeyLaenge, true));
}

constexpr qddata::TKeyDef keysImporteinstellung[] = {
    {5,
     false,
     "autore AUTOKEY",
     {{qddata::keyFeldAn<int32_t, offsetof(TImporteinstellung, autore)>}}},
    {kImportNameKeyLaenge, false, "Name", {{nameTeil}}},
};

constexpr qddata::TSpalte spaltenImporteinstellung[] = {
    {"Name", qddata::feldSpalteAn<qvstring50, offsetof(TImporteinstellung, name)>}};
} // namespace

TTabelle ToDatImporteinstellung::tabelle(enumImporteinstellung was, enumTreiberTyp) const
{
    // autore and Name are columns of their own beside the blob column Rec, which makes them usable
    // as keys.
    TTabelle t(GetDatName(was), sizeof(TImporteinstellung), keysImporteinstellung,
               {"autore:longint:KEY", "Name:string:KEY", "Rec:BLOB:"},
               qddata::spaltenZuordner(spaltenImporteinstellung,
                                       int(offsetof(TImporteinstellung, autore))),
               eTreiberTabUserEinstellungen);
    t.ordner = enumTabOrdner::Einstellungen;
    t.netz = true;
    // Key 1 is the one for automatic numbers, and the number is stored at the offset of autore.
    t.autoKey(kKeyAutoreImport, offsetof(TImporteinstellung, autore));
    t.flush = 1;
    return t;
}

// ---------------------------------------------------------------- TdbImporteinstellungBase

QString TdbImporteinstellungBase::getHauptKeyStr()
{
    // Taken from iRec and not from neuRec, so edits not yet carried over do not change the key.
    return oStrings().link2KeyStr(iRec.autore, TreiberTyp == eTreiberIsam);
}

int32_t TdbImporteinstellungBase::getAutore() const
{
    return eigeneArt() ? neuRec.autore : 0;
}

QString TdbImporteinstellungBase::Name() const
{
    return eigeneArt() ? neuRec.name.str() : QString();
}

QString TdbImporteinstellungBase::Bemerkung() const
{
    return eigeneArt() ? neuRec.iFormbemerkung.str() : QString();
}

bool TdbImporteinstellungBase::Hotimport() const
{
    return eigeneArt() && neuRec.iFormHotimport != 0;
}

void TdbImporteinstellungBase::setName(const QString &s)
{
    // Cut to the 50 characters of the field; the shorter limit of 30 applies to the key alone.
    if (eigeneArt())
        neuRec.name.setStr(s.left(kImportNameLaenge));
}

void TdbImporteinstellungBase::setBemerkung(const QString &s)
{
    if (eigeneArt())
        neuRec.iFormbemerkung.setStr(s.left(kImportBemerkungLaenge));
}

void TdbImporteinstellungBase::setHotimport(bool b)
{
    // Stored as 255 for true; Hotimport accepts any value other than 0.
    if (eigeneArt())
        neuRec.iFormHotimport = b ? 255 : 0;
}

// ---------------------------------------------------------------- TdbImporteinstellung

bool TdbImporteinstellung::FindeNr(int32_t Nr)
{
    return Finde(oStrings().int2link(Nr, TreiberTyp == eTreiberIsam), kKeyAutoreImport, true,
                 eDBLimit1, QString());
}

bool TdbImporteinstellung::FindeName(const QString &s)
{
    // For ISAM the text must get the same capitals, padding and cut as in nameTeil, or the stored
    // key would not match. Other drivers receive the name as given.
    const QString k =
        TreiberTyp == eTreiberIsam ? oStrings().PadCutUpcase(s, kImportNameKeyLaenge, true) : s;
    return Finde(k, kKeyNameImport, true, eDBLimit1, QString());
}
