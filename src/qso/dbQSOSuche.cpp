/*
 * Finds QSOs by number, call, date, time, locator and similar values. Most searches name a kind of
 * key, which Schluessel2key turns into the key number of the project's table; 0 means there is
 * none, and the search then fails without asking the table. Key texts depend on the driver: padded
 * sort forms for Isam, plain text plus SQL conditions otherwise. Searches by call and time start
 * narrow and widen step by step, and findeLogbuchQSO leads from a copied record back to its row in
 * the logbook. A hit leaves the object standing on the row found.
 */
#include "base/BaseHooks.h"
#include "base/oDates.h"
#include "base/oStrings.h"
#include "projects/dbProjectTabelle.h"
#include "qso/QSOIntern.h"
#include "qso/QSOListen.h"
#include "qso/dbQSO.h"
#include "qso/oMatchQSO.h"

#include "data/dbBase_SqLite.h"
#include "data/sqlitedb.h"

#include <cstring>

using namespace qdqso;
using namespace qdqso::intern;

namespace {

bool istLogZweck(enumLbWas w)
{
    return w == eLbLog || w == eLbExpLog || w == eLbLog2 || w == eLbQsoEing || w == eLbLabelLog;
}

// Key number of the older program's table for a kind; 0 for none.
uint8_t alterKey(enumSchluessel e)
{
    // Indexed by the value of the enum, so the order of both must agree: value 4 gives key 4,
    // value 5 gives key 6. A value past the end gives 0.
    static const uint8_t k[] = {1, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 16, 12, 13};
    return e < sizeof k ? k[e] : 0;
}

// Global column of a kind in the family's logbook; negative: a fixed key number.
int familieSpalte(enumSchluessel e)
{
    // Also indexed by the enum value. A negative entry skips the column lookup: -2 means key 2
    // directly. New kinds must be added at the matching place.
    static const int s[] = {-1, 1,  2,  7,  3,  11, 8,  6,  9,  10, 5,  10, -2, -3,
                            38, 69, 21, 60, 61, 62, 63, 64, 65, 75, 76, 77, 78, 83};
    // Tested before the table, so this kind gets column 4 whatever the entry at its place says.
    if (e == eKCQZ)
        return 4;
    return e < sizeof s / sizeof s[0] ? s[e] : 0;
}

const char *fremdName(enumSchluessel e)
{
    static const char *n[] = {nullptr, "QSO_DATE",   "CALL", "DARC_DOK", "DXCC_PFX", "WAE",
                              "STATE", "GRIDSQUARE", "CNTY", "CQZ",      "CONT",     "IOTA"};
    // The first kind has no column name and kinds past the end have none either; both give null,
    // which Schluessel2key must test.
    return e < sizeof n / sizeof n[0] ? n[e] : nullptr;
}

bool serviertLayout(enumQSO t)
{
    // The layouts that the searches by call, date and time accept; others are turned away at their
    // start.
    return t == eQSOLVX3 || t == eQSOQVX3 || t == eQSOQVx3_2;
}

// yyyymmdd of a date text dd.mm.yyyy.
QString ymd(const QString &datum)
{
    // Cuts at fixed places without checking, so the text must already have two-digit days and
    // months.
    return datum.mid(6, 4) + datum.mid(3, 2) + datum.left(2);
}

QString hhmm(const QString &zeit)
{
    // Seconds are dropped: "12:34:56" becomes "123456" and then "1234". An empty text stays empty.
    QString z = zeit;
    z.remove(QLatin1Char(':'));
    return z.left(4);
}

QString basisCall(const QString &call)
{
    return listenDienste().BasisCall(call);
}

} // namespace

uint8_t TdbQSO::Schluessel2key(enumSchluessel e)
{
    TdbProject *p = dbProjectFest;
    if (!p)
        return 0;
    // The logbook program decides between three ways: a fixed table, the column table of the
    // family, or the column names of a foreign logbook.
    const QString prog = p->LogbuchProgramm();
    if (prog == QLatin1String("OVADEX"))
        return alterKey(e);
    if (istFamilie(prog)) {
        const int s = familieSpalte(e);
        // A fixed key number is stored with its sign turned, see familieSpalte.
        if (s < 0)
            return uint8_t(-s);
        if (s == 0)
            return 0;
        // The project looks up which of its keys covers the column. A number outside 1 to 255
        // would not fit the result and counts as no key.
        const int32_t k = p->GlobCNr2KeyNr_neu(s, istAward(eLbWas));
        return k > 0 && k < 256 ? uint8_t(k) : 0;
    }
    const char *name = fremdName(e);
    // Key 1 is the main key and needs no column.
    if (!name)
        return e == eKAll ? 1 : 0;
    TLLogbuch LL;
    // LL is a local copy: changes to its key list reach the project through setLL and not before.
    p->getLL_(LL);
    // Row numbers start at 1, so 0 can mean that the logbook has no such column.
    int zeile = 0;
    for (int i = 0; i < qdprojects::kDBBlockSpalten; ++i)
        if (LL.DBBlock[i].s.str() == QLatin1String(name))
            zeile = i + 1;
    if (zeile == 0)
        return 0;
    // Logbook and QSO table have separate key lists; the purpose of this object decides which one
    // is searched and extended.
    const bool lb = istLogZweck(eLbWas);
    uint8_t *liste = lb ? LL._LBSchluessel : LL._QSOSchluessel;
    int frei = -1;
    // The first 0 ends the list. Places count from key 2, since key 1 is the main key: in {5, 2,
    // 0} row 2 sits at place 1 and has key 3, while row 9 is missing and would go to place 2 as
    // key 4.
    for (int j = 0; j < 52; ++j) {
        if (liste[j] == 0) {
            frei = j;
            break;
        }
        if (liste[j] == zeile)
            return uint8_t(j + 2);
    }
    // A full list has no room: the table keeps its keys.
    if (frei < 0 || !oDatQSO || !oDBFkt)
        return 0;
    const enumsetQSO art = qsoBit(GetTyp());
    // A mere search can get here and add a key. The table is closed while the project still has
    // the old list, then the list is extended and saved, and the table is opened again with the
    // new one; the steps must keep this order.
    oDatQSO->Close(p, art, true, oDBFkt->DummyTreiber, eTreiberSQLite, true);
    liste[frei] = uint8_t(zeile);
    if (lb)
        ++LL.LBIndexe;
    else
        ++LL.QSOIndexe;
    p->setLL(LL);
    p->Change(eDBChangeFast);
    oDatQSO->Open(p, art, oDBFkt->DummyTreiber, eTreiberSQLite, true);
    return uint8_t(frei + 2);
}

bool TdbQSO::Erste(enumSchluessel e, enumDBLimitTyp dbLimit, const QString &SQLZusatz)
{
    const uint8_t k = Schluessel2key(e);
    // The qualified call picks the base version that takes a key number. Testing k first keeps a
    // missing key from being searched as key 0.
    return k != 0 && TdbBase::Erste(k, dbLimit, SQLZusatz);
}

bool TdbQSO::Letzte(enumSchluessel e, enumDBLimitTyp dbLimit)
{
    const uint8_t k = Schluessel2key(e);
    return k != 0 && TdbBase::Letzte(k, dbLimit);
}

bool TdbQSO::Search_(enumSchluessel e, const QString &Wert, enumDBLimitTyp dbLimit,
                     enumDBSearch gleich, const QString &sqlzusatz)
{
    const uint8_t k = Schluessel2key(e);
    if (k == 0)
        return false;
    // With an extra condition, no limit and a driver other than Isam, Finde does the work, and
    // gleich has no effect on this path.
    if (!sqlzusatz.isEmpty() && dbLimit == eDBLimitAll && TreiberTyp != eTreiberIsam)
        return Finde(Wert, k, true, dbLimit, sqlzusatz);
    return Search(Wert, k, dbLimit, gleich, sqlzusatz);
}

bool TdbQSO::Search2_(enumSchluessel e, const QString &Wert, enumDBLimitTyp dbLimit,
                      enumDBSearch gleich, const QString &sqlzusatz)
{
    // Differs from Search_ in always using Search, so gleich counts here even with a condition and
    // no limit.
    const uint8_t k = Schluessel2key(e);
    return k != 0 && Search(Wert, k, dbLimit, gleich, sqlzusatz);
}

bool TdbQSO::FindeNr(int32_t i)
{
    const enumQSO t = GetTyp();
    // Other layouts are not looked up by number here.
    if (!serviertLayout(t) && t != eQSOLB6)
        return false;
    // Key 1 is ordered by the QSO number, which must be written in the form of the driver in use.
    return Finde(oStrings().link2KeyStr(i, TreiberTyp == eTreiberIsam), 1, true, eDBLimit1,
                 QString());
}

bool TdbQSO::FindeLogbuchQSO(TdbQSO &liste)
{
    // The older program's QSOs are known by call, date and time in both tables.
    if (GetTyp() == eQSOLA2000 || liste.GetTyp() == eQSOLA2000) {
        // The key of the row found is compared again, so a row that is merely near does not pass
        // as the same QSO. An empty key finds nothing.
        const QString key = liste.getHauptKeyStr();
        return !key.isEmpty() && FindWithHauptKeyStr(key) && getHauptKeyStr() == key;
    }
    // Layouts with a number go by the whole record, which findeLogbuchQSO compares with this
    // table.
    const TLogbuchQd *r = liste.AktRecLesen();
    return r && liste.vollesFormat() && qdqso::findeLogbuchQSO(*this, *r);
}

bool TdbQSO::SearchAbNr(int32_t nr, enumDBLimitTyp dbLimit)
{
    // Goes through key 1, and the condition drops the rows with smaller numbers; nr itself is
    // included.
    return TdbBase::Erste(1, dbLimit,
                          QStringLiteral("hRowID >= ") + oStrings().QuotedStr(QString::number(nr)));
}

QString TdbQSO::suchWert(const QString &s, int breite, bool call)
{
    const bool isam = TreiberTyp == eTreiberIsam;
    // The value is brought to the width of the key. A call is first reduced to its base call, so a
    // search for a call with additions meets the entries of the same station.
    return oStrings().PadCut(call ? basisCall(s) : s, breite, isam);
}

bool TdbQSO::sucheEinKey(enumSchluessel e, const QString &wert, enumDBLimitTyp dbLimit,
                         enumDBSearch gleich, const QString &sqlzusatz, bool zwei)
{
    // The choice matters when there is a condition and no limit, where Search_ may go over to
    // Finde.
    return zwei ? Search2_(e, wert, dbLimit, gleich, sqlzusatz)
                : Search_(e, wert, dbLimit, gleich, sqlzusatz);
}

namespace {
int callBreite(uint8_t typ, const QString &s)
{
    if (typ == kDateiTypStandard)
        return 14;
    if (typ == kDateiTypEigene)
        return 20;
    // Types without a fixed width use the length of the text itself, held between 1 and 36: 6
    // characters give 6, 40 give 36, an empty text gives 1.
    return qBound(1, int(s.size()), 36);
}
} // namespace

bool TdbQSO::SearchCall_(const QString &s, enumDBLimitTyp dbLimit, enumDBSearch gleich,
                         const QString &sqlzusatz)
{
    // This table has its own call column under key 2, and the call is not reduced to its base
    // call. With drivers other than Isam the condition on Fe1 demands the exact text as well.
    if (GetTyp() == eQSOLB6) {
        if (TreiberTyp != eTreiberIsam)
            return Search(s, 2, dbLimit, gleich,
                          QStringLiteral("(Fe1=") + oStrings().QuotedStr(s) + QLatin1Char(')'));
        return Search(oStrings().PadCutUpcase(s, 20, true), 2, dbLimit, gleich, QString());
    }
    // Without a project the type is 0, so the width follows the length of the call.
    const uint8_t typ = dbProjectFest ? dbProjectFest->DateiTyp() : 0;
    return sucheEinKey(eKCall, suchWert(s, callBreite(typ, s), true), dbLimit, gleich, sqlzusatz,
                       false);
}

bool TdbQSO::SearchCall2(const QString &s, enumDBLimitTyp dbLimit, enumDBSearch gleich,
                         const QString &sqlzusatz)
{
    // As in SearchCall_, but without the condition on Fe1, so the outcome rests on gleich alone.
    if (GetTyp() == eQSOLB6) {
        if (TreiberTyp != eTreiberIsam)
            return Search(s, 2, dbLimit, gleich, QString());
        return Search(oStrings().PadCutUpcase(s, 20, true), 2, dbLimit, gleich, QString());
    }
    const uint8_t typ = dbProjectFest ? dbProjectFest->DateiTyp() : 0;
    return sucheEinKey(eKCall, suchWert(s, callBreite(typ, s), true), dbLimit, gleich, sqlzusatz,
                       true);
}

bool TdbQSO::SearchDXCC(const QString &s, enumDBLimitTyp dbLimit, enumDBSearch gleich,
                        const QString &sqlzusatz)
{
    const uint8_t typ = dbProjectFest ? dbProjectFest->DateiTyp() : 0;
    // The key width depends on the type of logbook: 6 for the standard type, 20 for
    // kDateiTypEigene, otherwise 4.
    const int w2 = typ == kDateiTypStandard ? 6 : typ == kDateiTypEigene ? 20 : 4;
    return sucheEinKey(eKDXCC, suchWert(s, w2, false), dbLimit, gleich, sqlzusatz, false);
}

bool TdbQSO::SearchLoc(const QString &s, enumDBLimitTyp dbLimit, enumDBSearch gleich,
                       const QString &sqlzusatz)
{
    // The locator is used exactly as given; SearchMLoc goes over the same key with four
    // characters.
    return sucheEinKey(eKLoc, s, dbLimit, gleich, sqlzusatz, false);
}

bool TdbQSO::SearchMLoc(const QString &s, enumDBLimitTyp dbLimit, enumDBSearch gleich,
                        const QString &sqlzusatz)
{
    // Four characters name the large square, so "JO51AB" is searched as "JO51".
    return sucheEinKey(eKLoc, suchWert(s, 4, false), dbLimit, gleich, sqlzusatz, false);
}

bool TdbQSO::SearchDOK(const QString &s, enumDBLimitTyp dbLimit, enumDBSearch gleich,
                       const QString &sqlzusatz)
{
    // Here and in the searches that follow, the width is fixed for the kind and does not depend on
    // the type of logbook, unlike SearchDXCC.
    return sucheEinKey(eKDOK, suchWert(s, 8, false), dbLimit, gleich, sqlzusatz, false);
}

bool TdbQSO::SearchLDK(const QString &s, enumDBLimitTyp dbLimit, enumDBSearch gleich,
                       const QString &sqlzusatz)
{
    return sucheEinKey(eKLDK, suchWert(s, 6, false), dbLimit, gleich, sqlzusatz, false);
}

bool TdbQSO::SearchIOTA(const QString &s, enumDBLimitTyp dbLimit, enumDBSearch gleich,
                        const QString &sqlzusatz)
{
    return sucheEinKey(eKIOTA, suchWert(s, 6, false), dbLimit, gleich, sqlzusatz, false);
}

bool TdbQSO::SearchState(const QString &s, enumDBLimitTyp dbLimit, enumDBSearch gleich,
                         const QString &sqlzusatz)
{
    return sucheEinKey(eKState, suchWert(s, 2, false), dbLimit, gleich, sqlzusatz, false);
}

bool TdbQSO::SearchCounty(const QString &s, enumDBLimitTyp dbLimit, enumDBSearch gleich,
                          const QString &sqlzusatz)
{
    return sucheEinKey(eKCounty, suchWert(s, 6, false), dbLimit, gleich, sqlzusatz, false);
}

bool TdbQSO::SearchDatum(int32_t von, int32_t bis, enumDBLimitTyp dbLimit, enumDBSearch gleich)
{
    // bis has no effect with Isam: the search begins at von, and a caller that reads on has to
    // watch the end date itself.
    if (TreiberTyp == eTreiberIsam)
        return Search_(eKDatum, oDates().DateToSortString(von, true), dbLimit, gleich, QString());
    QString bed;
    // 0 or less means that the range is open at the end, so no condition is added.
    if (bis > 0)
        bed = oMatchQSO().ErstelleSQL(1, eMatchKleinerGleich,
                                      oDates().DateToDateString(bis, QStringLiteral("yyyymmdd")),
                                      dbProjectFest, true);
    // Search2_ is needed here: with the condition for bis and no limit, Search_ would switch to
    // Finde and lose gleich, and with it a start at the next later date.
    return Search2_(eKDatum, oDates().DateToDateString(von, QStringLiteral("yyyymmdd")), dbLimit,
                    gleich, bed);
}

bool TdbQSO::SearchCallDatum(const QString &call, const QString &datum, enumDBLimitTyp dbLimit,
                             enumDBSearch gleich)
{
    const bool isam = TreiberTyp == eTreiberIsam;
    const QString b = oStrings().PadCut(basisCall(call), 14, isam);
    // Key 5 is made of base call, date and time in this order; leaving out the time gives a search
    // by its first two parts. Isam wants the date in sort form, other drivers as yyyymmdd.
    const QString key =
        isam ? b + sqlTrenner() +
                   oDates().DateToSortString(
                       oDates().DateStringToDate(datum, QStringLiteral("dd.mm.yyyy")), true)
             : b + sqlTrenner() + ymd(datum);
    return Search(key, 5, dbLimit, gleich, QString());
}

bool TdbQSO::SearchCallDatumUTC(const QString &call, int32_t datum, int32_t utc,
                                enumDBLimitTyp dbLimit, enumDBSearch gleich)
{
    const QString sep = sqlTrenner();
    QString key;
    // Isam gets a call padded to 14 and the sort forms of date and time. Other drivers get plain
    // text with the time as four digits, without seconds.
    if (TreiberTyp == eTreiberIsam)
        key = oStrings().PadCut(basisCall(call), 14, true) + sep +
              oDates().DateToSortString(datum, true) + sep + oDates().TimeToSortString(utc, true);
    else
        key = basisCall(call) + sep + oDates().DateToDateString(datum, QStringLiteral("yyyymmdd")) +
              sep + oDates().TimeToTimeString(utc, QStringLiteral("hhmm"));
    return Search(key, 5, dbLimit, gleich, QString());
}

bool TdbQSO::FindeCallDatumUTC(const QString &call, const QString &datum, const QString &utc)
{
    if (!serviertLayout(GetTyp()))
        return false;
    const QString sep = sqlTrenner();
    if (TreiberTyp == eTreiberIsam) {
        // The length decides whether the text has seconds: five characters are read as hh:mm,
        // anything else as hh:mm:ss.
        const int32_t t = oDates().TimeStringToTime(
            utc, utc.size() == 5 ? QStringLiteral("hh:mm") : QStringLiteral("hh:mm:ss"));
        const QString key =
            oStrings().PadCut(basisCall(call), 14, true) + sep +
            oDates().DateToSortString(
                oDates().DateStringToDate(datum, QStringLiteral("dd.mm.yyyy")), true) +
            sep + oDates().TimeToSortString(t, true);
        return Finde(key, 5, true, eDBLimit1, QString());
    }
    // The time column may hold seconds too: its hours and minutes are compared.
    const QString b = basisCall(call) + sep + ymd(datum);
    // The time is left out of the key and put into the condition, so "12:34" and "12:34:56" both
    // ask for 1234.
    const QString z = hhmm(utc);
    if (Finde(b, 5, true, eDBLimit1,
              oMatchQSO().ErstelleSQL(28, eMatchGleich, z, dbProjectFest, true)))
        return true;
    // A QSO stored without a time counts as midnight, so for 0000 a second search looks for an
    // empty time column.
    return z == QLatin1String("0000") &&
           Finde(b, 5, true, eDBLimit1,
                 oMatchQSO().ErstelleSQL(28, eMatchLeer, QString(), dbProjectFest, true));
}

bool TdbQSO::FindeCallDatumUTC(const QString &call, int32_t datum, int32_t utc)
{
    return FindeCallDatumUTC(call, oDates().DateToDateString(datum, QStringLiteral("dd.mm.yyyy")),
                             oDates().TimeToTimeString(utc, QStringLiteral("hh:mm")));
}

bool TdbQSO::sucheMitFenster(const QString &call, const QString &datum, const QString &utc,
                             const QString &mode, const QString &band, enumDBLimitTyp dbLimit,
                             int32_t d)
{
    const QString sep = sqlTrenner();
    const QString base = basisCall(call);
    const QString tag = ymd(datum);
    const QString z = hhmm(utc);
    const int zahl = z.toInt();
    // Times are compared as four-digit numbers. With d = 10, 2355 is above 2349 and 0005 is below
    // 10, so both windows reach into another day; 1200 does not.
    const bool kreuzt = d > 0 && (zahl > 2359 - d || zahl < d);
    QString key;
    // A window over midnight touches two dates, so the key holds the call alone and the dates move
    // into the condition. For 0000 the time is left out of the key, so that rows with an empty
    // time are reached too.
    if (d == 0)
        key = base + sep + tag + (z != QLatin1String("0000") ? sep + z : QString());
    else
        key = kreuzt ? base : base + sep + tag;

    auto sql = [this](int n, enumMatchOperator op, const QString &w) {
        return oMatchQSO().ErstelleSQL(n, op, w, dbProjectFest, true);
    };
    const int32_t t = oDates().TimeStringToTime(z, QStringLiteral("hhmm"));
    auto zeit = [](int32_t x) { return oDates().TimeToTimeString(x, QStringLiteral("hhmm")); };
    // The minutes are passed as 8 bits, so d is held at 255 to keep it from wrapping.
    const QString minus = zeit(oDates().DecTime(t, 0, uint8_t(qBound(0, d, 255)), 0));
    const QString plus = zeit(oDates().IncTime(t, 0, uint8_t(qBound(0, d, 255)), 0));

    QStringList teile;
    // An empty mode means that any mode will do; the band is asked for in each case.
    if (!mode.isEmpty())
        teile << sql(16, eMatchGleich, mode);
    teile << sql(17, eMatchGleich, band);
    if (d == 0) {
        // An empty time counts as 00:00: from midnight every time is later or equal.
        QString a;
        if (z != QLatin1String("0000"))
            a = sql(28, eMatchGroesserGleich, z);
        // The upper limit is the start of the next minute: 0930 asks for times from 0930 and
        // before 0931, which takes in stored seconds. 2359 has no upper limit, as the minute after
        // it is 0000.
        if (zahl < 2359) {
            const QString b = sql(28, eMatchKleinerAls, zeit(oDates().IncTime(t, 0, 1, 0)));
            a = a.isEmpty() ? b : a + QStringLiteral(" AND ") + b;
        }
        teile << a;
    } else if (!kreuzt) {
        teile << sql(28, eMatchGroesserGleich, minus) + QStringLiteral(" AND ") +
                     sql(28, eMatchKleinerGleich, plus);
    } else {
        const int32_t tg = oDates().DateStringToDate(datum, QStringLiteral("dd.mm.yyyy"));
        // A time shortly after midnight reaches back: for 0005 and d = 10 the dates are the day
        // before and the day itself. For 2355 they are the day itself and the next one.
        const bool rueckwaerts = zahl < d;
        auto dat = [&](int32_t x) {
            return sql(1, eMatchGleich, oDates().DateToDateString(x, QStringLiteral("dd.mm.yyyy")));
        };
        const QString d1 = dat(rueckwaerts ? tg - 1 : tg);
        const QString d2 = dat(rueckwaerts ? tg : tg + 1);
        // The outer brackets hold both halves together; without them the OR would cut loose the
        // conditions for mode and band that are joined with AND.
        teile << QStringLiteral("((") + d1 + QStringLiteral(" AND ") +
                     sql(28, eMatchGroesserGleich, minus) + QStringLiteral(") or (") + d2 +
                     QStringLiteral(" AND ") + sql(28, eMatchKleinerGleich, plus) +
                     QStringLiteral("))");
    }
    // A condition that came out empty would leave an AND with nothing beside it.
    teile.removeAll(QString());
    const QString bed = teile.join(QStringLiteral(" AND "));
    if (Search(key, 5, dbLimit, eDBSearchCheckedAlle, bed))
        return true;
    const qsizetype s = call.indexOf(QLatin1Char('/'));
    // Second try for a call that ends in a slash and one digit, when the base call kept them:
    // "X1YZ/4" is searched again as "X1YZ". The first slash must be that last one, so "F/X1YZ/4"
    // is left out. The conditions stay the same.
    if (s >= 0 && s == call.size() - 2 && call.back().isDigit() && key.contains(QLatin1Char('/'))) {
        key.remove(key.indexOf(QLatin1Char('/')), 2);
        return Search(key, 5, dbLimit, eDBSearchCheckedAlle, bed);
    }
    return false;
}

bool TdbQSO::SearchCallDatumUTCminuteModeBand(const QString &call, const QString &datum,
                                              const QString &utc, const QString &mode,
                                              const QString &band, enumDBLimitTyp dbLimit,
                                              int32_t mindiff)
{
    if (!serviertLayout(GetTyp()))
        return false;
    // The Isam path compares the exact minute and takes no account of mindiff.
    if (TreiberTyp == eTreiberIsam)
        return SearchCallDatumUTCminuteModeBand_alt(call, datum, utc, mode, band, dbLimit);
    // The exact minute goes first, so a QSO that fits exactly wins over another one in the window.
    // mindiff = 0 ends the search here.
    if (sucheMitFenster(call, datum, utc, mode, band, dbLimit, 0))
        return true;
    return mindiff != 0 && sucheMitFenster(call, datum, utc, mode, band, dbLimit, mindiff);
}

bool TdbQSO::SearchCallDatumUTCminuteModeBand_alt(const QString &call, const QString &datum,
                                                  const QString &utc, const QString &mode,
                                                  const QString &band, enumDBLimitTyp dbLimit)
{
    if (!serviertLayout(GetTyp()))
        return false;
    const QString sep = sqlTrenner();
    const QString base = basisCall(call);
    QString key, bed;
    if (TreiberTyp == eTreiberIsam) {
        key = oStrings().PadCut(base, 14, true) + sep +
              oDates().DateToSortString(
                  oDates().DateStringToDate(datum, QStringLiteral("dd.mm.yyyy")), true) +
              oDates().TimeToSortString(
                  oDates().TimeStringToTime(utc.left(5), QStringLiteral("hh:mm")), true);
    } else {
        key = base + sep + ymd(datum) + sep + hhmm(utc);
        QStringList t{oMatchQSO().ErstelleSQL(16, eMatchGleich, mode, dbProjectFest, true),
                      oMatchQSO().ErstelleSQL(17, eMatchGleich, band, dbProjectFest, true)};
        // Empty conditions are dropped before joining, as in sucheMitFenster.
        t.removeAll(QString());
        bed = t.join(QStringLiteral(" AND "));
    }
    auto gross = [](const QString &s) { return oStrings().AnsiUpperCase(s); };
    // Isam gets no condition at all, so rows with the same key but another band or mode turn up
    // and are passed over one by one.
    for (bool ok = Search(key, 5, dbLimit, eDBSearchCheckedAlle, bed); ok;
         ok = Naechste(false, true)) {
        const QString c = LbGet(2), dt = LbGet(1), zt = LbGet(28).left(5);
        // The key knows the base call alone, so the full call is compared here, along with mode
        // and band, without regard to case.
        if (gross(c) == gross(call) && dt == datum && gross(LbGet(16)) == gross(mode) &&
            gross(LbGet(17)) == gross(band) && zt == utc.left(5))
            return true;
        // Rows come in the order of the key: once base call, date or minute differ, no later row
        // can fit, and reading on would be wasted.
        if (basisCall(c) != base || dt != datum || zt != utc.left(5))
            return false;
    }
    return false;
}

bool qdqso::felderSchreibbar(uint8_t DateiTyp)
{
    return DateiTyp == kDateiTypDBase || DateiTyp == kDateiTypOvadexAlt ||
           DateiTyp == kDateiTypEigene || DateiTyp == kDateiTypStandard;
}

bool qdqso::findeLogbuchQSO(TdbQSO &log, const TLogbuchQd &druckSatz)
{
    // A copy made into a print list carries the number of its logbook QSO.
    if (druckSatz.LogNr > 0)
        return log.FindeNr(druckSatz.LogNr) && log.getAutore() == druckSatz.LogNr;
    TdbProject *projekt = log.getdbProjectFest();
    if (!projekt)
        return false;
    TLLogbuch LL;
    projekt->getLL_(LL);
    // In the standard type the record's own number is the key, so no contents are compared. A
    // record without a number cannot be found this way.
    if (LL.DateiTyp == kDateiTypStandard)
        return druckSatz.autore > 0 &&
               log.FindWithHauptKeyStr(oStrings().link2KeyStr(druckSatz.autore, false));
    TdbTreiber *t = log.getDB();
    // The search by contents needs SQL, so without an SQLite driver and an open connection it ends
    // here.
    TSqLiteDriver *d = t ? t->SqLiteTreiber : nullptr;
    if (!d || !d->getConnection())
        return false;
    // The copy keeps the used part of the field block byte for byte.
    int n = kLBGroesse;
    // Zeros at the end do not count: a block of 5, 7, 0, 0 gives n = 2. At least one byte remains,
    // so the comparison is not empty.
    while (n > 1 && druckSatz.LB[n - 1] == 0)
        --n;
    QVector<int64_t> kandidaten;
    try {
        qdsql::Query q(d->getConnection());
        // Rec is searched as raw bytes, and substr counts from 1, so the field block begins at
        // kQSOKopf + 1. At most 50 rows are taken, lowest number first.
        q.setSql(QStringLiteral("SELECT hRowID FROM ") + d->tabelleSql() +
                 QStringLiteral(" WHERE substr(Rec, ?, ?) = ? ORDER BY hRowID LIMIT 50;"));
        q.setParam(1, qdsql::Value::fromInt(kQSOKopf + 1));
        q.setParam(2, qdsql::Value::fromInt(n));
        q.setParam(3, qdsql::Value::fromBlob(QByteArray(druckSatz.LB, n)));
        q.open();
        // The numbers are collected first and the query is gone before log moves to another row,
        // so the two do not run into each other.
        for (q.first(); q.hasRow(); q.setPosition(q.position() + 1))
            kandidaten << q.value(0).toInt();
    } catch (const qdsql::DbError &e) {
        // A database error is logged and counts as not found; it does not reach the caller.
        qdbase::SQLMonitor(QStringLiteral("findeLogbuchQSO: ") + e.text());
        return false;
    }
    // Each candidate is read through log and its bytes compared again, since the row may have
    // changed after the query. On success log stands on the QSO found.
    for (int64_t ref : kandidaten) {
        if (!log.FindByRef(int(ref)))
            continue;
        const TLogbuchQd r = log.getRecVx3();
        if (std::memcmp(r.LB, druckSatz.LB, size_t(n)) == 0)
            return true;
    }
    return false;
}
