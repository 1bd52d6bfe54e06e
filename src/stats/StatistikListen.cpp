// The award lists of a logbook: from the statistics table row by row or grouped, and straight
// from the QSOs with periods, check values and the cumulative mode.
#include "base/oDates.h"
#include "data/oSetups.h"
#include "projects/dbProjectTabelle.h"
#include "qso/Modi.h"
#include "qso/QSOSchluessel.h"
#include "qso/dbCall.h"
#include "qso/dbQSO.h"
#include "stats/StatistikIntern.h"
#include "stats/Statistiken.h"
#include "stats/dbStatistik.h"

#include <QProgressBar>
#include <QSet>
#include <algorithm>

using namespace qdstats::intern;

namespace {

// The value in hand while a statistics-table list walks.
struct TAktEintrag
{
    // conf holds "x" once a confirmed row was seen, else it is empty. gef says that at least one
    // row of the value passed the filters; without it the value is neither listed nor counted.
    QString Name, conf, DXCC, Mode, Band;
    bool gef = false;
};

// The mode code of a row; single-mode rows take the code of their mode name.
QString zeilenMode(TdbStatistik &st)
{
    if (st.ModeCode() != 0)
        return zeichenText(st.ModeCode());
    // A mode name without a code gives an empty text, which codePasst rejects as soon as a mode
    // filter is set.
    const QChar c = oModi().GetModeCode(st.ModeS());
    return c.isNull() ? QString() : QString(c);
}

// Takes the value from the row under the cursor and resets gef and conf, so nothing carries over
// from the value before.
void lade(TAktEintrag &a, TdbStatistik &st)
{
    a.Name = st.SName();
    a.DXCC = st.DXCC();
    a.Band = zeichenText(st.BandCode());
    a.Mode = zeilenMode(st);
    a.gef = false;
    a.conf.clear();
}

// Empty, or holding "0" anywhere: every code passes.
bool codePasst(const QString &filter, const QString &code)
{
    if (filter.isEmpty() || filter.contains(QLatin1Char('0')))
        return true;
    // The filter is a run of one-character codes: "AB" lets "B" pass. The empty code needs its own
    // test because contains() is true for an empty text.
    return !code.isEmpty() && filter.contains(code);
}

// A name counts when a comma follows it in the list or when it is the whole list: "CW,SSB," takes
// SSB, and so does "SSB".
bool modeNamePasst(const QString &seinzelmodi, const QString &ModeS)
{
    if (seinzelmodi.isEmpty())
        return true;
    return !ModeS.isEmpty() &&
           (seinzelmodi.contains(ModeS + QLatin1Char(',')) || ModeS == seinzelmodi);
}

bool gleichesLand(const QString &a, const QString &b)
{
    // Both sides are brought to the key width first, so a prefix padded in the table equals the
    // same prefix given without padding.
    return oStrings().PadCut(a, kBreitePrefix, true) == oStrings().PadCut(b, kBreitePrefix, true);
}

bool inListe(const QString &name, const QStringList &liste)
{
    // Without prefix data no name is found, so DXCC and WAE lists stay empty. The list must keep
    // the case-insensitive order that entitaetenListe gives it; the position found is not needed.
    int pos = 0;
    return oPrefix && oPrefix->FindeInPrefixListe(name, liste, false, pos);
}

// Adds s to the sorted list l unless it holds it.
void sortiertDazu(QStringList &l, const QString &s)
{
    // The list must already be in the plain order of QString, the same that sortiertEnthaelt
    // searches by. Inserting at the lower bound keeps it so.
    const auto it = std::lower_bound(l.begin(), l.end(), s);
    if (it == l.end() || *it != s)
        l.insert(it, s);
}

// A null list holds nothing, so callers may pass remembered values that were never built.
bool sortiertEnthaelt(const QStringList *l, const QString &s)
{
    return l && std::binary_search(l->begin(), l->end(), s);
}

// The QSO key and column of a list kind; the first kind of the set decides.
struct QSOArt
{
    enumStatTyp typ;
    enumSchluessel key;
    // The field number serves both LbGet and, through sqlSpalte, the column name in SQL.
    int spalte;
};
// The order of this table matters for a set with several kinds: one with stWAE and stDXCC is
// treated as DXCC. stUebersicht stands last, so a definite kind in the same set wins over it.
constexpr QSOArt kQSOArten[] = {
    {stDXCC, eKDXCC, 3},        {stDOK, eKDOK, 7},        {stWAE, eKWAE, 11},
    {stState, eKState, 8},      {stLoc4, eKLoc, 6},       {stCounty, eKCounty, 50},
    {stCQ, eKCQZ, 4},           {stCont, eKCont, 5},      {stIOTA, eKIOTA, 10},
    {stSpecial, eKSpecial, 38}, {stLDK, eKLDK, 69},       {stITU, eKITU, 21},
    {stLog1, eKLog1, 60},       {stLog2, eKLog2, 61},     {stLog3, eKLog3, 62},
    {stLog4, eKLog4, 63},       {stLog5, eKLog5, 64},     {stLog6, eKLog6, 65},
    {stLog7, eKLog7, 75},       {stLog8, eKLog8, 76},     {stLog9, eKLog9, 77},
    {stLog10, eKLog10, 78},     {stUebersicht, eKCall, 2}};

QSOArt qsoArt(enumsetStatTyp was)
{
    for (const QSOArt &a : kQSOArten)
        if (was & statBit(a.typ))
            return a;
    // A set with no kind from the table walks by the date key and reads field 3, the same field as
    // DXCC.
    return {stNone, eKDatum, 3};
}

// Gives an empty text without a project; select() then leaves out its GROUP BY.
QString sqlSpalte(TdbProject *projekt, int spalte, bool adif)
{
    return projekt ? projekt->GlobCNr2Feldname(spalte, false, feldOptionBit(eProjectFeldSQL), false,
                                               adif)
                   : QString();
}

// The name is empty when the table has no SQLite driver. The loops that send their own SQL test
// for that before they run a query.
QString tabelleVon(TdbQSO &q)
{
    TdbTreiber *db = q.getDB();
    return db && db->SqLiteTreiber ? db->SqLiteTreiber->getTabelleName() : QString();
}

// The value a QSO row gives for the remembered values: the field, for locator squares its
// first four characters.
QString qsoWert(TdbQSO &q, const QSOArt &art)
{
    // The cast to eight bits holds for all of kQSOArten, whose largest field number is 78. For
    // stLoc4 a locator "JO62QM" gives "JO62".
    const QString w = q.LbGet(uint8_t(art.spalte));
    return art.typ == stLoc4 ? w.left(4) : w;
}

// What a list run asks of the statistics rows: the kind and its letter, the country that
// DOK and LDK lists are limited to, and the entities that DXCC and WAE lists keep.
struct ListenAuswahl
{
    // The order of the fields is fixed by the brace list in listenAuswahl and by the structured
    // binding in getListe.
    enumStatTyp k;
    char letter;
    QString statdxcc;
    bool mitEntitaeten;
    QStringList entitaeten;
};

ListenAuswahl listenAuswahl(enumsetStatTyp was, const QString &statdxcc, bool MitDeleted)
{
    const enumStatTyp k = ToStatistiken::GetStatTypFromSet(was);
    // The entity list is built only for DXCC and WAE; if both are in the set, the DXCC entities
    // are taken. For kinds other than DOK and LDK the country is blanked, which switches off the
    // country tests in the walks.
    const bool mitEntitaeten = was & statSet({stDXCC, stWAE});
    return {k, ToStatistiken::GetStatChar(k), hatDokOderLdk(was) ? statdxcc : QString(),
            mitEntitaeten,
            mitEntitaeten ? entitaetenListe(MitDeleted, was & statBit(stDXCC)) : QStringList()};
}

} // namespace

// ---------------------------------------------------------------- joining an extra fragment

QString ToStatistiken::VerbindeSQLZusatz(const QString &zusatz, const QString &extra)
{
    // The place of the joining word decides the side: with "a=1", the fragment " AND b=2" gives
    // "a=1 AND b=2", and "b=2 AND " gives "b=2 AND a=1". A fragment with neither word at either
    // end is dropped. Only the test uses the trimmed text, so the fragment must bring its own
    // blanks, and the words must be in capitals.
    const QString T = oStrings().trim(extra);
    QString r = zusatz;
    if (T.startsWith(QLatin1String("OR")))
        r = r + extra;
    if (T.startsWith(QLatin1String("AND")))
        r = r + extra;
    if (T.endsWith(QLatin1String("OR")))
        r = extra + r;
    if (T.endsWith(QLatin1String("AND")))
        r = extra + r;
    return r;
}

// ---------------------------------------------------------------- row by row

void ToStatistiken::getListe(enumsetStatTyp was, const QString &statdxcc_,
                             const QString &suchbaender, const QString &suchmodi,
                             const QString &statbestaetigtzeichen, TdbProject *dbProjectFest,
                             QStringList *tsErgebnis, int32_t &confges, int32_t &wkdges)
{
    // The false leaves the deleted entities out of the list.
    const auto [k, letter, statdxcc, mitEntitaeten, entitaeten] =
        listenAuswahl(was, statdxcc_, false);

    TdbStatistik st(eStatistikVX, dbProjectFest, eDBFlushNein, eTreiberSQLite);
    st.LockDB();
    // Paired with EndCache after the loop; the loop is therefore left by break and not by return.
    st.StartCache(true);
    confges = 0;
    wkdges = 0;
    bool ok = st.sucheAbWert(k, statdxcc, QStringLiteral("0"));
    TAktEintrag a;
    lade(a, st);
    // Rows of one value follow each other, and the value is written only when it is finished. Take
    // two rows of "DL", the first unconfirmed, the second confirmed: the first sets gef and steps
    // on, the second sets conf and jumps past the value, then one line "DL;x;mode;band" is written
    // and both counts rise by one.
    while (ok) {
        // The kind and the country are tested on the row under the cursor: once it has left the
        // range asked for, no later row is read.
        if (a.Name.isEmpty() || (!statdxcc.isEmpty() && !gleichesLand(st.DXCC(), statdxcc)) ||
            st.STyp() != letter || GlobReportStop)
            break;
        bool skip = false;
        bool passt = codePasst(suchbaender, zeichenText(st.BandCode())) &&
                     codePasst(suchmodi, zeilenMode(st));
        // All rows of a value share its name, so one miss in the entity list rules out the whole
        // value. gef stays false and nothing is written for it.
        if (passt && mitEntitaeten && !inListe(a.Name, entitaeten)) {
            passt = false;
            skip = true;
        }
        if (passt) {
            a.gef = true;
            // Each passing row overwrites band and mode, so the line shows the confirming row, or
            // the last passing one if none is confirmed.
            a.Band = zeichenText(st.BandCode());
            a.Mode = zeilenMode(st);
            // One confirmed row settles the value, so its remaining rows need not be read.
            if (st.IstBestaetigt(statbestaetigtzeichen)) {
                a.conf = QStringLiteral("x");
                skip = true;
            }
        }
        // After a jump the value is always finished. After a single step it is finished when the
        // padded name changes or the table ends, so the last value is written too, although ok is
        // already false.
        bool fertig = true;
        if (skip) {
            // On to the first row of the next value.
            ok = st.sucheAbWert(k, statdxcc,
                                oStrings().IncStr(oStrings().PadCut(a.Name, kBreiteName, true),
                                                  kBreiteName, QLatin1Char(' ')));
        } else {
            ok = st.Naechste(false, true);
            fertig = !ok || oStrings().PadCut(st.SName(), kBreiteName, true) !=
                                oStrings().PadCut(a.Name, kBreiteName, true);
        }
        if (!fertig)
            continue;
        if (a.gef) {
            if (tsErgebnis)
                *tsErgebnis << a.Name + QLatin1Char(';') + a.conf + QLatin1Char(';') + a.Mode +
                                   QLatin1Char(';') + a.Band;
            ++wkdges;
            if (a.conf == QLatin1String("x"))
                ++confges;
        }
        // The cursor already stands on the first row of the next value here. After a failed step
        // the data loaded is not used, as the loop ends.
        lade(a, st);
    }
    st.EndCache(false);
}

// ---------------------------------------------------------------- grouped

void ToStatistiken::getListeSQL(enumsetStatTyp was, const QString &statdxcc_,
                                const QString &suchbaender, const QString &suchmodi,
                                const QString &statbestaetigtzeichen, TdbProject *dbProjectFest,
                                QStringList *tsErgebnis, int32_t &confges, int32_t &wkdges,
                                bool reporteinzelmodi, const QString &seinzelmodi, bool nurconf,
                                bool workedohneconf, const QString &sqlzusatz2, bool MitDeleted,
                                TdbQSO *dbQSO, TdbStatistik *dbStatistik)
{
    // This return comes before the counts are reset, so the caller's numbers stay as they were.
    if (qdstats::schliessenVerlangt()())
        return;
    // Plain names, not a structured binding: the lambdas below capture them (clang 14 cannot
    // capture a structured binding).
    const ListenAuswahl auswahl = listenAuswahl(was, statdxcc_, MitDeleted);
    const char letter = auswahl.letter;
    const QString &statdxcc = auswahl.statdxcc;
    const bool mitEntitaeten = auswahl.mitEntitaeten;
    const QStringList &entitaeten = auswahl.entitaeten;
    const bool uebersicht = was & statBit(stUebersicht);

    // Owns a table only when the caller lends none; it then lives until the function returns.
    std::unique_ptr<TdbStatistik> eigene;
    TdbStatistik *st = dbStatistik;
    if (!st) {
        eigene = std::make_unique<TdbStatistik>(eStatistikVX, dbProjectFest, eDBFlushNein,
                                                eTreiberSQLite);
        st = eigene.get();
    }
    st->LockDB();
    confges = 0;
    wkdges = 0;
    // The overview's condition names columns of the QSO table: it only counts.
    if (uebersicht && tsErgebnis)
        return;

    // Builds the condition for the worked or the confirmed pass. workedohneconf goes into the
    // worked pass only; the confirmed pass always gets false for it. The caller's extra fragment
    // is joined to both.
    const auto bedingung = [&](bool bestaetigt) {
        const QString b =
            uebersicht
                ? ErstelleSQLUebersicht(was, statdxcc, suchbaender, suchmodi, statbestaetigtzeichen,
                                        reporteinzelmodi, seinzelmodi, dbProjectFest, bestaetigt)
                : ErstelleSQLZusatzStat(was, statdxcc, suchmodi, suchbaender, seinzelmodi,
                                        statbestaetigtzeichen, reporteinzelmodi, bestaetigt,
                                        bestaetigt ? false : workedohneconf,
                                        mitEntitaeten ? &entitaeten : nullptr);
        return VerbindeSQLZusatz(b, sqlzusatz2);
    };
    // The overview counts in the QSO table, by the call's column for stCall and otherwise by "*",
    // which takes every QSO. Without a QSO table its count is 0.
    const auto zaehle = [&](const QString &bed) -> int32_t {
        if (!uebersicht)
            return st->Zaehle(bed, QStringLiteral("SName"));
        if (!dbQSO)
            return 0;
        return dbQSO->Zaehle(bed, (was & statBit(stCall)) ? sqlSpalte(dbProjectFest, 2, true)
                                                          : QStringLiteral("*"));
    };
    // One grouped row per value; f handles a row that passes the filters.
    const auto gruppiert = [&](const QString &bed, bool bestaetigt, auto &&f) {
        for (bool ok = st->DoGroupBy(1, bed, QStringLiteral("STyp,SName")); ok;
             ok = st->Naechste(false, true)) {
            const QString name = st->SName();
            // These tests end the walk, as the row lies outside the kind or country or a stop was
            // asked for. The filters further down only pass over the single row.
            if (qdstats::schliessenVerlangt()() || name.isEmpty() ||
                (!statdxcc.isEmpty() && !gleichesLand(st->DXCC(), statdxcc)) ||
                st->STyp() != letter || GlobReportStop)
                break;
            const bool modeOk = reporteinzelmodi ? modeNamePasst(seinzelmodi, st->ModeS())
                                                 : codePasst(suchmodi, zeilenMode(*st));
            if (!codePasst(suchbaender, zeichenText(st->BandCode())) || !modeOk ||
                (mitEntitaeten && !inListe(name, entitaeten)) ||
                (bestaetigt && !st->IstBestaetigt(statbestaetigtzeichen)))
                continue;
            f(name, zeilenMode(*st), zeichenText(st->BandCode()));
        }
        // Also reached after a break. The worked and the confirmed pass use the same table one
        // after the other, so the grouping must be undone before the next one starts.
        st->ResetGroupBy(false);
    };

    // With nurconf the worked pass is left out and wkdges stays 0.
    if (!nurconf) {
        const QString W = bedingung(false);
        if (!tsErgebnis)
            wkdges = zaehle(W);
        else
            gruppiert(W, false, [&](const QString &n, const QString &m, const QString &b) {
                *tsErgebnis << n + QStringLiteral(";;") + m + QLatin1Char(';') + b;
                ++wkdges;
            });
    }
    const QString C = bedingung(true);
    if (!tsErgebnis) {
        confges = zaehle(C);
        return;
    }
    gruppiert(C, true, [&](const QString &n, const QString &m, const QString &b) {
        // With workedohneconf the confirmed values get lines of their own after the worked ones;
        // otherwise the line of the worked pass is marked.
        if (workedohneconf) {
            *tsErgebnis << n + QStringLiteral(";x;") + m + QLatin1Char(';') + b;
        } else {
            for (QString &z : *tsErgebnis)
                if (oStrings().trim(z.section(QLatin1Char(';'), 0, 0)) == n) {
                    // Only the second part changes: "DL;;A;B" becomes "DL;x;A;B", so mode and band
                    // stay those of the worked row.
                    QStringList f = z.split(QLatin1Char(';'));
                    if (f.size() > 1)
                        f[1] = QStringLiteral("x");
                    z = f.join(QLatin1Char(';'));
                    break;
                }
        }
        ++confges;
    });
}

// ---------------------------------------------------------------- from the QSOs

namespace {

// The QSO's mode: one of the single modes given, or of the mode groups chosen.
bool modusPasst(TdbQSO &q, bool einzelmodi, const QString &sEinzelmodi, const QString &suchmodi)
{
    // A QSO without a mode never passes, even with no filter set. As the mode is put in capitals,
    // the names in sEinzelmodi must be in capitals too.
    const QString mode = q.LbGet(16).toUpper();
    if (mode.isEmpty())
        return false;
    // The list is split at its commas and whole names are compared, so part of a longer name does
    // not match.
    if (einzelmodi)
        return sEinzelmodi.isEmpty() || sEinzelmodi.split(QLatin1Char(',')).contains(mode);
    return codePasst(suchmodi, q.LbGet(14).left(1));
}

// A QSO date (dd.mm.yyyy) within the period; a bound of 0 is open.
bool imZeitraum(const QString &d, int32_t von, int32_t bis)
{
    // Both bounds belong to the period. An empty date fails even when both are open.
    const int32_t datum = oDates().DateStringToDate(d, QStringLiteral("dd.mm.yyyy"));
    return !d.isEmpty() && !(von > 0 && datum < von) && !(bis > 0 && datum > bis);
}

// One run of getListeFromQSO: its filters, the QSO table it reads and the steps that share them.
struct QSOLauf
{
    // The struct keeps references to the caller's arguments, so it must not outlive the call of
    // getListeFromQSO. The fields up to MitDeleted are filled by position there; a new field among
    // them must be added at the same place in that list.
    ToStatistiken &st;
    enumsetStatTyp was;
    QString statdxcc;
    const QString &suchbaender, &suchmodi, &statbestaetigtzeichen;
    TdbProject *projekt;
    const TRecPendrovaValues14 &pendrova;
    int32_t von, bis;
    bool einzelmodi;
    const QString &sEinzelmodi, &sqlzusatz2;
    bool MitDeleted;
    // From here on the fields are set after construction. q, art, spalte and tabelle must be in
    // place before the methods below run.
    TdbQSO *q = nullptr;
    QSOArt art{};
    QString spalte, tabelle;
    QString W; // the condition of the period, worked
    // Values worked (confirmed) before the period; they are left out of it, at any count.
    bool ausschlussWkd = false, ausschlussConf = false;

    static bool schliessen() { return qdstats::schliessenVerlangt()(); }

    QString bedingung(int32_t ab, int32_t bis_, bool bestaetigt) const
    {
        return ToStatistiken::VerbindeSQLZusatz(
            st.ErstelleSQLZusatzQSO(suchbaender, suchmodi, true, pendrova, projekt, q, ab, bis_,
                                    statdxcc, was, statbestaetigtzeichen, art.spalte, einzelmodi,
                                    sEinzelmodi, bestaetigt, MitDeleted),
            sqlzusatz2);
    }

    QString select(const QString &bed, bool gruppiert) const
    {
        // Grouping returns one row per column value and so saves reading repeats. The callers
        // still drop duplicates themselves, as the grouping falls away when the column name is
        // empty.
        QString s = QStringLiteral("select * from ") + tabelle;
        if (!bed.isEmpty())
            s += QStringLiteral(" where ") + bed;
        if (gruppiert && !spalte.isEmpty())
            s += QStringLiteral(" GROUP BY ") + spalte;
        return s;
    }

    // Remembers the values of the days from seit up to the period; seit moves to the period.
    bool merke(int32_t &seit, std::unique_ptr<QStringList> &liste, bool bestaetigt) const
    {
        // The list and its date belong to the ToStatistiken object and grow from call to call.
        // With seit 0 and von 100, the days up to 99 are read and seit becomes 100; a later call
        // with von 130 reads only 100 to 129.
        const QString sql = select(bedingung(seit, von - 1, bestaetigt), true);
        for (bool ok = !tabelle.isEmpty() && q->DoSQL(sql); ok && !schliessen();
             ok = q->NaechsteSQL()) {
            const QString w = qsoWert(*q, art);
            if (w.isEmpty())
                continue;
            if (!liste)
                liste = std::make_unique<QStringList>();
            sortiertDazu(*liste, w);
        }
        // If no value has ever been found, seit stays put and the next call reads the same days
        // again. A list from an earlier call counts as found, even when this one adds nothing.
        if (liste)
            seit = von;
        return liste != nullptr;
    }

    void merkeFruehere(bool nurConf)
    {
        if (!nurConf)
            ausschlussWkd = merke(st.Datumalt_wkd, st.tsaltwert_wkd, false);
        else if ((ausschlussWkd = st.tsaltwert_wkd != nullptr))
            st.Datumalt_wkd = von;
        // The earlier confirmed values are looked up only if there are earlier worked ones, or if
        // only confirmed ones are wanted, which spares a query.
        if (nurConf || st.tsaltwert_wkd)
            ausschlussConf = merke(st.Datumalt_conf, st.tsaltwert_conf, true);
    }

    // The values (QSOs) that bed selects; with remembered values those not among them.
    int zaehle(const QString &gezaehlt, const QString &bed, bool ausschluss,
               const QStringList *alt) const
    {
        // With nothing to leave out the database can count by itself. Otherwise the rows must be
        // read here, because the remembered values exist only in memory.
        if (!ausschluss || !alt)
            return q->Zaehle(bed, gezaehlt);
        const bool jedeQSO = gezaehlt == QLatin1String("*");
        // The set is needed besides the grouping: "JO62QM" and "JO62QN" are two groups of the
        // locator column but one square, "JO62", and count once.
        QSet<QString> neu;
        int n = 0;
        for (bool ok = !tabelle.isEmpty() && q->DoSQL(select(bed, !jedeQSO)); ok;
             ok = q->NaechsteSQL()) {
            const QString w = qsoWert(*q, art);
            if (sortiertEnthaelt(alt, w))
                continue;
            if (jedeQSO)
                ++n;
            else if (!w.isEmpty())
                neu.insert(w);
        }
        return jedeQSO ? n : int(neu.size());
    }

    // Counts only: worked, then confirmed on the second query of the driver.
    void zaehleNur(bool nurConf, int32_t &wkdges, int32_t &confges, int anzahlWkd,
                   int anzahlConf) const
    {
        const bool alleQSOs = was & statBit(stUebersicht);
        // What is counted: calls or all QSOs for the overview, the first four characters for
        // locator squares, else the kind's column. The SUBSTR matches the cut that qsoWert makes
        // for the remembered values.
        const QString gezaehlt =
            alleQSOs            ? ((was & statBit(stCall)) ? sqlSpalte(projekt, 2, true)
                                                           : QStringLiteral("*"))
            : art.typ == stLoc4 ? QStringLiteral("SUBSTR(") + spalte + QStringLiteral(",1,4)")
                                : spalte;
        // anzahlWkd is the number of values from before the period in cumulative mode, else 0: 40
        // remembered and 5 new ones give 45.
        if (!nurConf)
            wkdges = zaehle(gezaehlt, W, ausschlussWkd, st.tsaltwert_wkd.get()) + anzahlWkd;
        // With nothing worked there is nothing confirmed; confges keeps the 0 the caller set.
        if (!nurConf && wkdges <= 0)
            return;
        const QString C = bedingung(von, bis, true);
        TSqLiteDriver *drv = q->getDB() ? q->getDB()->SqLiteTreiber : nullptr;
        if (drv) {
            drv->InitQuery(1);
            drv->setAktFDQuery(1);
        }
        confges = zaehle(gezaehlt, C, ausschlussConf, st.tsaltwert_conf.get()) + anzahlConf;
        // The driver must be back on its first query before others use it again.
        if (drv)
            drv->setAktFDQuery(0);
    }

    // Whether the current QSO passes the band, mode and period checks.
    bool qsoPasst() const
    {
        if (!codePasst(suchbaender, q->LbGet(15).left(1)))
            return false;
        if (!modusPasst(*q, einzelmodi, sEinzelmodi, suchmodi))
            return false;
        // With both bounds open the date is not looked at, so a QSO without a date passes here,
        // while it fails as soon as one bound is set.
        return (von <= 0 && bis <= 0) || imZeitraum(q->LbGet(1), von, bis);
    }

    // Walks the QSOs of the period along the kind's key and lists each value once, marked "x"
    // in the row of the QSO that confirmed it.
    void baueListe(QStringList &ergebnis, TdbCall &call, TdbCall *callNotiz,
                   const QStringList *entitaeten, QProgressBar *progressreport, int32_t &wkdges,
                   int32_t &confges) const
    {
        // Both lists are kept sorted by sortiertDazu, which the binary searches below rely on. L
        // is the key confirmed last: further QSOs with that value can add nothing and are passed
        // over early.
        QStringList wkdKeys, confKeys;
        QString L;
        int gezaehlt = 0;
        for (bool ok = q->Erste(art.key, eDBLimitAll, W); ok; ok = q->Naechste(false, true)) {
            if (schliessen())
                break;
            // The counter rises even without a progress bar, because it stands first in the
            // condition. One step per ten QSOs fits the maximum that getListeFromQSO sets.
            if (++gezaehlt % 10 == 0 && progressreport)
                progressreport->setValue(progressreport->value() + 1);
            if (st.GlobReportStop)
                break;
            const QString c =
                oPrefix ? oPrefix->CallAusCall(q->LbGet(2), false, nullptr) : q->LbGet(2);
            // An unknown call must empty the record, or the check below would see the data of the
            // call found before.
            if (!call.FindeCall(c, true))
                call.Clear();
            QString aQSLs, awert;
            // Besides its verdict, the check hands back the QSO's value in awert and its
            // confirmation in aQSLs, where "J" means confirmed.
            if (!st.TestQSOStatEinstellungen(false, pendrova, projekt, q, &call, callNotiz, 0, bis,
                                             statdxcc, was, entitaeten, aQSLs,
                                             statbestaetigtzeichen, art.spalte, awert))
                continue;
            if (awert == L)
                continue;
            if (ausschlussWkd && sortiertEnthaelt(st.tsaltwert_wkd.get(), awert))
                continue;
            if (!qsoPasst())
                continue;
            // The text of field 9 goes in front of the county, "NY" and "Kings" giving
            // "NY(Kings)", so equal county names under different texts stay separate values.
            const QString key = art.typ == stCounty
                                    ? q->LbGet(9) + QLatin1Char('(') + awert + QLatin1Char(')')
                                    : awert;
            const bool bestaetigt = aQSLs == QLatin1String("J");
            // The counts from before this QSO show below whether it brought a new value, a first
            // confirmation or neither.
            const int32_t wkdVor = wkdges, confVor = confges;
            QString mark;
            if (!std::binary_search(wkdKeys.begin(), wkdKeys.end(), key)) {
                sortiertDazu(wkdKeys, key);
                ++wkdges;
            }
            if (bestaetigt && !std::binary_search(confKeys.begin(), confKeys.end(), key)) {
                sortiertDazu(confKeys, key);
                mark = QStringLiteral("x");
                ++confges;
                L = key;
            }
            const QString zeile = key + QLatin1Char(';') + mark + QLatin1Char(';') +
                                  q->LbGet(14) + QLatin1Char(';') + q->LbGet(15) +
                                  QLatin1Char(';') + q->LbGet(6) + QLatin1Char(';') + q->LbGet(3);
            // A new value adds a line. If a later QSO first confirms it, worked stays the same,
            // confirmed rises, and that QSO's line with "x" replaces the earlier one. Looking at
            // the last line is enough, because the walk follows the kind's key and keeps QSOs of
            // one value together.
            if (wkdges > wkdVor)
                ergebnis << zeile;
            else if (confges > confVor && !ergebnis.isEmpty() &&
                     ergebnis.last().section(QLatin1Char(';'), 0, 0) == key)
                ergebnis.last() = zeile;
        }
    }
};

} // namespace

void ToStatistiken::getListeFromQSO(enumsetStatTyp was, const QString &statdxcc_,
                                    const QString &suchbaender, const QString &suchmodi,
                                    const QString &statbestaetigtzeichen, TdbProject *dbProjectFest,
                                    QStringList *tsErgebnis, int32_t &confges, int32_t &wkdges,
                                    QProgressBar *progressreport,
                                    const TRecPendrovaValues14 &RecPendrovaValues, int32_t DatumVon,
                                    int32_t DatumBis, bool reporteinzelmodi, bool nurneuechecked,
                                    bool neukumm, const QString &sEinzelmodi,
                                    const QString &sqlzusatz2, bool nurConf, bool MitDeleted,
                                    TdbQSO *dbQSO, TdbCall *dbCall, TdbCall *dbCallNotiz)
{
    if (QSOLauf::schliessen())
        return;
    QSOLauf lauf{*this,
                 was,
                 hatDokOderLdk(was) ? statdxcc_ : QString(),
                 suchbaender,
                 suchmodi,
                 statbestaetigtzeichen,
                 dbProjectFest,
                 RecPendrovaValues,
                 DatumVon,
                 DatumBis,
                 reporteinzelmodi,
                 sEinzelmodi,
                 sqlzusatz2,
                 MitDeleted};
    // Needed only for building a list; when counting, the pointer stays null.
    std::unique_ptr<QStringList> entitaeten;
    if (tsErgebnis && (was & statSet({stDXCC, stWAE})))
        entitaeten =
            std::make_unique<QStringList>(entitaetenListe(MitDeleted, was & statBit(stDXCC)));
    // Must come before the first condition is built, since the field number goes into it and the
    // column name into the grouping.
    lauf.art = qsoArt(was);
    lauf.spalte = sqlSpalte(dbProjectFest, lauf.art.spalte, true);

    std::unique_ptr<TdbQSO> eigenesQSO;
    lauf.q = dbQSO;
    // A table opened here is cached, and ende closes it; a table lent by the caller is left as it
    // is.
    if (!lauf.q) {
        eigenesQSO =
            std::make_unique<TdbQSO>(dbProjectFest, eLbLog, eDBFlushNein, eTreiberSQLite, true);
        lauf.q = eigenesQSO.get();
        lauf.q->StartCache(true);
    }
    wkdges = 0;
    confges = 0;
    if (progressreport) {
        progressreport->setVisible(true);
        progressreport->setMaximum(lauf.q->getAnzQSO() / 10);
        progressreport->setValue(0);
    }
    lauf.q->LockDB(true);
    lauf.tabelle = tabelleVon(*lauf.q);
    // Leaving out earlier values needs a start date, since without one there is no time before the
    // period.
    if (nurneuechecked && DatumVon > 0)
        lauf.merkeFruehere(nurConf);

    std::unique_ptr<TdbCall> eigenerCall;
    // Every return from here on must call this first. It captures by reference, so it also
    // releases a call table that is created only later.
    const auto ende = [&] {
        eigenerCall.reset();
        if (eigenesQSO) {
            eigenesQSO->EndCache(false);
            eigenesQSO.reset();
        }
        if (progressreport)
            progressreport->setVisible(false);
    };
    // A request to close may have come while the earlier values were being read.
    if (QSOLauf::schliessen()) {
        ende();
        return;
    }
    lauf.W = lauf.bedingung(DatumVon, DatumBis, false);
    // Read after merkeFruehere, which may only just have created or extended these lists. Without
    // neukumm the counts start at 0 and show the new values alone.
    const int anzahlWkd = nurneuechecked && neukumm && tsaltwert_wkd ? tsaltwert_wkd->size() : 0;
    const int anzahlConf = nurneuechecked && neukumm && tsaltwert_conf ? tsaltwert_conf->size() : 0;

    if (!tsErgebnis) {
        lauf.zaehleNur(nurConf, wkdges, confges, anzahlWkd, anzahlConf);
        ende();
        return;
    }
    TdbCall *call = dbCall;
    if (!call) {
        eigenerCall = std::make_unique<TdbCall>(
            eCallCB, dbProjectFest ? dbProjectFest->getTreiberTyp() : eTreiberSQLite, eDBFlushNein);
        call = eigenerCall.get();
    }
    // baueListe counts on from these start values and compares only differences, so the remembered
    // values raise the totals without getting lines.
    wkdges = anzahlWkd;
    confges = anzahlConf;
    lauf.baueListe(*tsErgebnis, *call, dbCallNotiz, entitaeten.get(), progressreport, wkdges,
                   confges);
    ende();
}
