#include "import/dbImporteinstellung.h"

#include "base/IFDKey.h"
#include "base/oStrings.h"

#include <cstring>

ToDatImporteinstellung *oDatImporteinstellung = nullptr;

namespace {

constexpr uint8_t kKeyAutoreImport = 1;
constexpr uint8_t kKeyNameImport = 2;

// ---------------------------------------------------------------- ToDatImporteinstellung

const QStringList &felderImporteinstellung()
{
    static const QStringList f = {QStringLiteral("autore:longint:KEY"),
                                  QStringLiteral("Name:string:KEY"), QStringLiteral("Rec:BLOB:")};
    return f;
}

QByteArray keyFuncImporteinstellung(const uint8_t *rec, int keyNr)
{
    if (!rec)
        return QByteArray();
    switch (keyNr) {
    case kKeyAutoreImport:
        return IFDLongToKey(satzAus<int32_t>(rec, offsetof(TImporteinstellung, autore)));
    case kKeyNameImport: {
        const auto n = satzAus<qvstring50>(rec, offsetof(TImporteinstellung, name));
        return qvStringToShort(oStrings().PadCutUpcase(n.str(), kImportNameKeyLaenge, true));
    }
    default:
        return QByteArray();
    }
}

void zuordnenImporteinstellung(uint8_t *WorkBuffer, TSqliteFelder &Felder, bool InBuffer,
                               TSqLiteDriver *)
{
    if (qddata::autoreZuordnen(WorkBuffer, Felder, InBuffer, offsetof(TImporteinstellung, autore)))
        return;
    const auto n = satzAus<qvstring50>(WorkBuffer, offsetof(TImporteinstellung, name));
    Felder.SetWert(QStringLiteral("Name"), n.str());
}

} // namespace

QString ToDatImporteinstellung::GetDatName(uint8_t was)
{
    return was == eImporteinstellung ? QStringLiteral("VXIMPORT") : QString();
}

TTabelle ToDatImporteinstellung::tabelle(enumImporteinstellung was, enumTreiberTyp) const
{
    TTabelle t(GetDatName(was), sizeof(TImporteinstellung), keyFuncImporteinstellung,
               felderImporteinstellung(), zuordnenImporteinstellung, eTreiberTabUserEinstellungen);
    t.keys.add(5, false, QStringLiteral("autore AUTOKEY"));
    t.keys.add(kImportNameKeyLaenge, false, QStringLiteral("Name"));
    t.ordner = enumTabOrdner::Einstellungen;
    t.netz = true;
    t.autoKey(kKeyAutoreImport, offsetof(TImporteinstellung, autore));
    t.flush = 1;
    return t;
}

// ---------------------------------------------------------------- TdbImporteinstellungBase

TdbImporteinstellungBase::TdbImporteinstellungBase(enumImporteinstellung Typ_,
                                                   enumTreiberTyp TreiberTyp_)
    : TdbTabelle(Typ_, TreiberTyp_), iRecImporteinstellung(std::make_unique<TImporteinstellung>()),
      neuRecImporteinstellung(std::make_unique<TImporteinstellung>())
{
}

void TdbImporteinstellungBase::reload_(bool updateNeuRec, bool, bool erzwingen)
{
    if (eigeneArt() &&
        satzLaden(iRecImporteinstellung.get(), sizeof(TImporteinstellung), erzwingen) &&
        updateNeuRec)
        *neuRecImporteinstellung = *iRecImporteinstellung;
}

QString TdbImporteinstellungBase::getHauptKeyStr()
{
    return oStrings().link2KeyStr(iRecImporteinstellung->autore, TreiberTyp == eTreiberIsam);
}

bool TdbImporteinstellungBase::Change()
{
    if (!eigeneArt() ||
        !satzAendern(neuRecImporteinstellung.get(), sizeof(TImporteinstellung), eDBChangeStd, 0,
                     ToDatImporteinstellung::GetDatName(Typ), nullptr))
        return false;
    *iRecImporteinstellung = *neuRecImporteinstellung;
    return true;
}

bool TdbImporteinstellungBase::Add()
{
    if (!eigeneArt()) {
        ClearPrim();
        return false;
    }
    if (!satzNeu(neuRecImporteinstellung.get(), sizeof(TImporteinstellung), eDBAddStd, 0,
                 ToDatImporteinstellung::GetDatName(Typ), nullptr,
                 int(offsetof(TImporteinstellung, autore))))
        return false;
    *iRecImporteinstellung = *neuRecImporteinstellung;
    return true;
}

void TdbImporteinstellungBase::Clear()
{
    ClearPrim();
    if (!eigeneArt())
        return;
    std::memset(static_cast<void *>(iRecImporteinstellung.get()), 0, sizeof(TImporteinstellung));
    std::memset(static_cast<void *>(neuRecImporteinstellung.get()), 0, sizeof(TImporteinstellung));
}

int32_t TdbImporteinstellungBase::getAutore() const
{
    return eigeneArt() ? neuRecImporteinstellung->autore : 0;
}

QString TdbImporteinstellungBase::Name() const
{
    return eigeneArt() ? neuRecImporteinstellung->name.str() : QString();
}

QString TdbImporteinstellungBase::Bemerkung() const
{
    return eigeneArt() ? neuRecImporteinstellung->iFormbemerkung.str() : QString();
}

bool TdbImporteinstellungBase::Hotimport() const
{
    return eigeneArt() && neuRecImporteinstellung->iFormHotimport != 0;
}

void TdbImporteinstellungBase::setName(const QString &s)
{
    if (eigeneArt())
        neuRecImporteinstellung->name.setStr(s.left(kImportNameLaenge));
}

void TdbImporteinstellungBase::setBemerkung(const QString &s)
{
    if (eigeneArt())
        neuRecImporteinstellung->iFormbemerkung.setStr(s.left(kImportBemerkungLaenge));
}

void TdbImporteinstellungBase::setHotimport(bool b)
{
    if (eigeneArt())
        neuRecImporteinstellung->iFormHotimport = b ? 255 : 0;
}

void TdbImporteinstellungBase::setRecImporteinstellung(const TImporteinstellung &r)
{
    *neuRecImporteinstellung = r;
    *iRecImporteinstellung = r;
}

// ---------------------------------------------------------------- TdbImporteinstellung

bool TdbImporteinstellung::FindeNr(int32_t Nr)
{
    return Finde(oStrings().int2link(Nr, TreiberTyp == eTreiberIsam), kKeyAutoreImport, true,
                 eDBLimit1, QString());
}

bool TdbImporteinstellung::FindeName(const QString &s)
{
    const QString k =
        TreiberTyp == eTreiberIsam ? oStrings().PadCutUpcase(s, kImportNameKeyLaenge, true) : s;
    return Finde(k, kKeyNameImport, true, eDBLimit1, QString());
}
