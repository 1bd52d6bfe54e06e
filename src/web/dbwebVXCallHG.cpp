/*
 * Looks up a call sign's data at a web service and sends a QSO's call data to it. Parse spreads
 * the lines of an answer over numbered slots of LastResult, and the comparison with a QSO reads
 * them back by the same numbers. AbfrageCall hands the look-up to the base class, with
 * AbfrageCall_C1 supplying the request. HoleDirektAusWebUndPruefe fetches, parses and compares
 * within one call, so it overwrites LastResult. The upload carries its data in the address and
 * runs asynchronously.
 */
#include "web/dbwebVXCallHG.h"

#include "base/oDates.h"
#include "data/oSetups.h"
#include "qso/dbQSO.h"

#include <QFile>

namespace {

QString hgSeite()
{
    return oSetups ? oSetups->DomainHTTPS(false) : QStringLiteral("http://www.qardisto.de");
}

// An IOTA reference with "-" after its second character when it has none.
QString mitIotaStrich(const QString &s)
{
    // "EU005" becomes "EU-005". An empty text would become a lone "-", so both callers test for
    // empty first.
    return s.contains(QLatin1Char('-')) ? s : s.left(2) + QLatin1Char('-') + s.mid(2);
}

QString isoDatum(const QString &ddmmyyyy)
{
    // 03.02.2024 becomes 2024-02-03, by way of the day number between the two formats.
    return oDates().DateToDateString(
        oDates().DateStringToDate(ddmmyyyy, QStringLiteral("dd.mm.yyyy")),
        QStringLiteral("yyyy-mm-dd"));
}

} // namespace

TdbwebVXCallHG::TdbwebVXCallHG()
{
    UseNetClient = true;
    MitInet = true;
    ewebcalldb = eWebCallDBVXCallHG;
    Kuerzel = QStringLiteral("VXCallHG");
    Name = QStringLiteral("VX-Cloud [HG]");
}

QString TdbwebVXCallHG::AbfrageAdresse(const QString &call)
{
    return hgSeite() + QStringLiteral("/mylog/getCallHG.htm?Call=") + call;
}

bool TdbwebVXCallHG::AbfrageCall(const QString &call, const QString &datum,
                                 TdbwebCall_AbfrageFertigProc proc)
{
    // The date has to be stored before the base class takes over, because AbfrageCall_C1 replaces
    // an empty one with today's.
    AbfrageCall_datum = datum;
    TdbWebbase::AbfrageCall(call, std::move(proc));
    return true;
}

bool TdbwebVXCallHG::AbfrageCall_C1(QString &adresse, TMultipartFormData &, QStringList &,
                                    bool &isPost, bool &weiter, int32_t &timeout)
{
    if (AbfrageCall_datum.isEmpty())
        AbfrageCall_datum = oDates().TodayString(QStringLiteral("dd.mm.yyyy"));
    adresse = AbfrageAdresse(AbfrageCall_call);
    weiter = false;
    isPost = false;
    timeout = 500;
    return true;
}

void TdbwebVXCallHG::Parse(const QString &call, const QString &sdata)
{
    ssProt(QStringLiteral("Web") + Kuerzel + QStringLiteral("_P in"));
    LastResult = {};
    const QStringList z = sdata.split(QLatin1Char('\n'));
    // The answer counts only if its first line repeats the call sign, whatever the case. Otherwise
    // LastResult stays cleared, so nothing of an earlier look-up can pass for this one.
    if (z.value(0).toUpper() == call.toUpper()) {
        LastResult = {};
        LastResult[26] = QStringLiteral("1");
        LastResult[0] = call.toUpper();
        const int ziel[] = {25, 2, 1, 7, 29, 30};
        for (int i = 0; i < 6; ++i)
            LastResult[size_t(ziel[i])] = z.value(i + 1);
        LastResult[8] = Name;
    }
    ssProt(QStringLiteral("Web") + Kuerzel + QStringLiteral("_P out (") + LastResult[26] +
           QLatin1Char(')'));
}

QString TdbwebVXCallHG::UploadParameter(const std::function<QString(uint8_t)> &feld)
{
    QString p =
        QStringLiteral("&CDCall=") + feld(2) + QStringLiteral("&CDDate=") + isoDatum(feld(1));
    const std::pair<const char *, uint8_t> weitere[] = {
        {"&CDName=", 19}, {"&CDDOK=", 7}, {"&CDLDK=", 69}, {"&CDLoc=", 6}, {"&CDQTH=", 20},
    };
    // Unlike call and date, these parameters are left out altogether when the QSO's field is
    // empty.
    for (const auto &[name, nr] : weitere) {
        const QString w = feld(nr);
        if (!w.isEmpty())
            p += QLatin1String(name) + w;
    }
    const QString iota = feld(10);
    if (!iota.isEmpty())
        p += QStringLiteral("&CDIOTA=") + mitIotaStrich(iota);
    return p;
}

bool TdbwebVXCallHG::SendeInsWeb(TdbQSO &dbQSO)
{
    const QString adresse = (oSetups ? oSetups->DomainHTTPS(true) : hgSeite()) +
                            QStringLiteral("/getCalldaten.htm?f=s&prog=VX6") +
                            UploadParameter([&dbQSO](uint8_t nr) { return dbQSO.LbGet(nr); });
    return SendeAsynchron(adresse, TempDatei(QStringLiteral("Calldat.txt")), nullptr,
                          eAsyncNrSendeCallHG);
}

// True also covers the cases where nothing could be compared: no call sign, a failed download, an
// unreadable file, an unknown call or dates that don't qualify. Only a real difference gives
// false.
bool TdbwebVXCallHG::HoleDirektAusWebUndPruefe(QString &falsch, const QString &Call,
                                               const QString &Loc, const QString &aName,
                                               const QString &QTH, const QString &IOTA,
                                               const QString &DOK, const QString &Datum)
{
    falsch.clear();
    if (Call.isEmpty())
        return true;
    const QString datei = TempDatei(QStringLiteral("checkio.txt"));
    if (!GetDateiDirekt(AbfrageAdresse(Call), datei, eWebGetDateiDirektRead))
        return true;
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly))
        return true;
    QString text = QString::fromUtf8(f.readAll());
    // Parse splits at line feeds alone; a carriage return left on the first line would make its
    // call sign comparison fail.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Parse(Call, text);
    const TCallDataArr &r = LastResult;
    if (r[0] != Call.toUpper() || r[26] != QLatin1String("1"))
        return true;
    const int32_t dienst = oDates().DateStringToDate(r[30], QStringLiteral("yyyy-mm-dd"));
    const int32_t qso = oDates().DateStringToDate(Datum, QStringLiteral("dd.mm.yyyy"));
    // Only service data dated before the QSO are compared. For a QSO of 02.05.2024, data of
    // 2024-05-01 count and data of 2024-05-02 don't.
    if (dienst == qddates::BadDate || qso == qddates::BadDate || !(dienst < qso))
        return true;
    // A value missing on either side is not a difference.
    auto beide = [](const QString &a, const QString &b) { return !a.isEmpty() && !b.isEmpty(); };
    if (beide(r[25], Loc) && r[25].toUpper() != Loc)
        falsch = QStringLiteral("  Loc: ") + r[25];
    if (beide(r[2], aName) && r[2].toUpper() != aName.toUpper())
        falsch += QStringLiteral("  Name: ") + r[2];
    if (beide(r[1], QTH) && r[1].toUpper() != QTH.toUpper())
        falsch += QStringLiteral("  QTH: ") + r[1];
    // A QSO's "EU005" also matches the service's "EU-005".
    if (beide(r[7], IOTA) && r[7].toUpper() != IOTA.toUpper() &&
        r[7].toUpper() != mitIotaStrich(IOTA).toUpper())
        falsch += QStringLiteral("  IOTA: ") + r[7];
    if (beide(r[29], DOK) && r[29].toUpper() != DOK.toUpper())
        falsch += QStringLiteral("  DOK: ") + r[29];
    return falsch.isEmpty();
}
