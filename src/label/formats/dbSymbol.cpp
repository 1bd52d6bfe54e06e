#include "label/formats/dbSymbol.h"

#include "base/Programm.h"
#include "base/oStrings.h"

#include <cstring>

ToDatSymbol *oDatSymbol = nullptr;

namespace {
constexpr int kKeyLaenge = kSymbolGruppeLaenge + kSymbolNameLaenge;
} // namespace

// ---------------------------------------------------------------- ToDatSymbol

const QStringList &ToDatSymbol::felder()
{
    static const QStringList f = {"Gruppe:string:KEY", "Name:string:KEY", "Rec:BLOB:"};
    return f;
}

QByteArray ToDatSymbol::keyFunc(const uint8_t *rec, int keyNr)
{
    if (!rec || keyNr != 1)
        return QByteArray();
    qvstring10 g;
    qvstring20 n;
    std::memcpy(&g, rec + offsetof(TSymbol, Gruppe), sizeof g);
    std::memcpy(&n, rec + offsetof(TSymbol, Name), sizeof n);
    return oStrings().PadCut(g.bytes(), kSymbolGruppeLaenge, true) +
           oStrings().PadCut(n.bytes(), kSymbolNameLaenge, true);
}

void ToDatSymbol::zuordnen(uint8_t *WorkBuffer, TSqliteFelder &Felder, bool InBuffer,
                           TSqLiteDriver *)
{
    if (InBuffer)
        return;
    qvstring10 g;
    qvstring20 n;
    int32_t groesse = 0;
    std::memcpy(&g, WorkBuffer + offsetof(TSymbol, Gruppe), sizeof g);
    std::memcpy(&n, WorkBuffer + offsetof(TSymbol, Name), sizeof n);
    std::memcpy(&groesse, WorkBuffer + offsetof(TSymbol, LBlockGroesse), sizeof groesse);
    Felder.SetWert(QStringLiteral("Gruppe"), g.str());
    Felder.SetWert(QStringLiteral("Name"), n.str());
    Felder.SetWert(QStringLiteral("RecSize"), QString::number(groesse + kSymbolFesterTeil));
}

QString ToDatSymbol::GetDatName(uint8_t was)
{
    return was == eSymbol ? QStringLiteral("VEMP1004") : QString();
}

TTabelle ToDatSymbol::tabelle(enumSymbol was, enumTreiberTyp) const
{
    TTabelle t(GetDatName(was), sizeof(TSymbol), keyFunc, felder(), zuordnen);
    t.kopf = kSymbolFesterTeil;
    t.keys.add(kKeyLaenge, false, QStringLiteral("Gruppe,Name"));
    t.netz = true;
    return t;
}

bool ToDatSymbol::Open(enumsetSymbol was, std::unique_ptr<TdbTreiber> &TreiberLocal,
                       enumTreiberTyp TreiberTyp)
{
    const QString start = StartVerzeichnis;
    const bool ok = ToDatTabellen::Open(was, TreiberLocal, TreiberTyp);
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
    return kSymbolFesterTeil + std::clamp(neuRec.LBlockGroesse, 0, int32_t(sizeof(TLabelBlock)));
}

// ---------------------------------------------------------------- TdbSymbol

bool TdbSymbol::FindeGruppeName(const QString &g, const QString &n)
{
    return Finde(schluessel(g, n), 1, true, eDBLimit1, QString());
}
