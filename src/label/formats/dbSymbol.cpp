#include "label/formats/dbSymbol.h"

#include "base/Programm.h"
#include "base/oStrings.h"

ToDatSymbol *oDatSymbol = nullptr;

namespace {

constexpr int kKeyLaenge = kSymbolGruppeLaenge + kSymbolNameLaenge;

const QStringList &felder()
{
    static const QStringList f = {"Gruppe:string:KEY", "Name:string:KEY", "Rec:BLOB:"};
    return f;
}

// The stored length of a row: the fixed part and the used part of the block.
QString recSizeSpalte(const uint8_t *rec)
{
    return QString::number(satzAus<int32_t>(rec, offsetof(TSymbol, LBlockGroesse)) +
                           kSymbolFesterTeil);
}

using qddata::feldSpalteAn;
const qddata::TSpalte spalten[] = {
    {"Gruppe", feldSpalteAn<qvstring10, offsetof(TSymbol, Gruppe)>},
    {"Name", feldSpalteAn<qvstring20, offsetof(TSymbol, Name)>},
    {"RecSize", recSizeSpalte}};

} // namespace

// ---------------------------------------------------------------- ToDatSymbol

QByteArray ToDatSymbol::keyFunc(const uint8_t *rec, int keyNr)
{
    if (!rec || keyNr != 1)
        return QByteArray();
    return qddata::keyTeil(satzAus<qvstring10>(rec, offsetof(TSymbol, Gruppe)).bytes(),
                           kSymbolGruppeLaenge) +
           qddata::keyTeil(satzAus<qvstring20>(rec, offsetof(TSymbol, Name)).bytes(),
                           kSymbolNameLaenge);
}

TTabelle ToDatSymbol::tabelle(enumSymbol was, enumTreiberTyp) const
{
    TTabelle t(GetDatName(was), sizeof(TSymbol), keyFunc, felder(),
               qddata::spaltenZuordner(spalten));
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
