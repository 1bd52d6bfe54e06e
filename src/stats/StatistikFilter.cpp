// Conditions and tests that narrow the statistic lists, the choices of a logbook and the
// period words.
#include "base/Sprache.h"
#include "base/oDates.h"
#include "base/oStrings.h"
#include "data/oSetups.h"
#include "prefix/oPrefix.h"
#include "projects/dbProjectTabelle.h"
#include "qso/Baender.h"
#include "qso/Modi.h"
#include "qso/dbQSO.h"
#include "qso/oMatchQSO.h"
#include "stats/StatistikIntern.h"
#include "stats/Statistiken.h"
#include "ui/qvCheckListBox.h"

#include <QSet>

using namespace qdstats::intern;

namespace {

// Used both for writing dates into SQL conditions and for reading the QSO's date field, so the two
// must stay in the same form.
const QString kDatumsBild = QStringLiteral("dd.mm.yyyy");

// Appends x to r, after " AND " when r is not empty.
void undDazu(QString &r, const QString &x)
{
    // Conditions that do not apply come in as empty strings; without this test they would leave a
    // dangling AND.
    if (x.isEmpty())
        return;
    if (!r.isEmpty())
        r += QStringLiteral(" AND ");
    r += x;
}

// The codes of table t (code(t, i) of index i) that occur in s, in table order.
template <class T, class Code> QString codesIn(const QString &s, T &t, Code code)
{
    // Walking the table instead of s drops unknown characters and makes order and repeats in s
    // irrelevant: with the table codes a, b, c, the text "cxac" gives "ac". The upper index is
    // included.
    QString r;
    for (int i = t.MinIndex(); i <= t.MaxIndex(); ++i) {
        const QChar c = code(t, i);
        if (!c.isNull() && s.contains(c))
            r += c;
    }
    return r;
}

// The mode codes of the mode table (bands: of the band table) that occur in s, in table order.
QString modeCodesIn(const QString &s)
{
    return codesIn(s, oModi(), [](ToModi &m, int i) { return m.Index2ModeCode(i); });
}

QString bandCodesIn(const QString &s)
{
    return codesIn(s, oBaender(), [](ToBaender &b, int i) { return b.Index2BandCode(i); });
}

// Each character followed by ",".
QString alsListe(const QString &codes)
{
    // No codes give an empty string and not a lone comma, so the callers can test with isEmpty
    // whether there is a condition at all.
    QString r;
    for (QChar c : codes)
        r += c + QLatin1Char(',');
    return r;
}

// The mode names of a comma-separated list: an empty last item is dropped.
QStringList einzelModi(const QString &s)
{
    // Splitting an empty string yields one empty item, which is dropped here, so empty input gives
    // an empty list. "SSB,CW," gives SSB and CW, while an empty item in the middle, as in
    // "SSB,,CW", stays.
    QStringList l = s.split(QLatin1Char(','));
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

QString bestaetigtZeichen(const QString &eigene)
{
    // Letters passed in win over those of the setup. Without either the result is empty, which the
    // callers read as no test of the letters.
    if (!eigene.isEmpty() || !oSetups)
        return eigene;
    return oSetups->getQSL()->BestaetigtZeichen;
}

QString sqlBedingung(int feld, enumMatchOperator op, const QString &werte, TdbProject *projekt)
{
    return oMatchQSO().ErstelleSQL(feld, op, werte, projekt, true);
}

// Modes and bands on the QSO table.
QString modeBandBedingung(const QString &suchbaender, const QString &suchmodi,
                          bool reporteinzelmodi, const QString &seinzelmodi, TdbProject *projekt)
{
    // Single mode names are matched on column 16, mode codes on column 14 and band codes on column
    // 15. When single modes are asked for but none are named, the mode stays unrestricted;
    // suchmodi is not used as a fallback.
    QString mode;
    if (reporteinzelmodi) {
        if (!seinzelmodi.isEmpty())
            mode = sqlBedingung(16, eMatchGleich, seinzelmodi, projekt);
    } else {
        const QString codes = alsListe(modeCodesIn(suchmodi));
        if (!codes.isEmpty())
            mode = sqlBedingung(14, eMatchGleich, codes, projekt);
    }
    QString band;
    const QString baender = alsListe(bandCodesIn(suchbaender));
    if (!baender.isEmpty())
        band = sqlBedingung(15, eMatchGleich, baender, projekt);
    QString r = mode;
    undDazu(r, band);
    return r;
}

// The operator of a check value's code; false when the code has no SQL form.
bool operatorVon(uint8_t o, enumMatchOperator &op, bool nurSql)
{
    // Ordered by code, starting with code 1: code 3 reads ops[2], which is eMatchKleinerAls. The
    // order must not change, since the code is the position.
    static constexpr enumMatchOperator ops[] = {
        eMatchGleich,     eMatchUngleich,  eMatchKleinerAls, eMatchGroesserAls,
        eMatchLeer,       eMatchNichtLeer, eMatchEnthaelt,   eMatchEnthaeltNicht,
        eMatchBeginntMit, eMatchEndetMit,  eMatchAehnlich};
    if (o >= 1 && o <= 11) {
        op = ops[o - 1];
        // Code 11, eMatchAehnlich, is the one in the table without an SQL form: op is set all the
        // same, but with nurSql the result is false.
        return !nurSql || o <= 10;
    }
    // Codes outside 1 to 11 become a test for equality, or are refused when SQL is wanted.
    op = eMatchGleich;
    return !nurSql;
}

int globaleSpalte(TdbProject *projekt, uint8_t f)
{
    // Turns the field number of a check value into the global column number; without a project it
    // is 0.
    return projekt ? int(projekt->Matchliste2GlobCNr(f, false, false)) : 0;
}

// Kinds with a bit in the call-suffix flags, in the table's order.
struct SuffixBit
{
    enumStatTyp typ;
    int bit;
};
// The bit positions belong to the value returned by GetCallSuffixNoStat, and a set bit means that
// the call counts for the kind.
constexpr SuffixBit kSuffixBits[] = {{stDXCC, 7}, {stDOK, 6}, {stCQ, 5},    {stCont, 4},
                                     {stLoc4, 3}, {stWAE, 2}, {stState, 1}, {stCounty, 0}};

} // namespace

// ---------------------------------------------------------------- conditions

QString ToStatistiken::ErstelleSQLZusatzStat(enumsetStatTyp was, const QString &statdxcc_,
                                             const QString &Suchmodi, const QString &Suchbaender,
                                             const QString &seinzelmodi,
                                             const QString &statBestaetigtZeichen,
                                             bool reporteinzelmodi, bool bestaetigt,
                                             bool workedohneconf, const QStringList *tsprefixe)
{
    // The condition built here is for the statistic table with its ready counts; the two methods
    // after this one build theirs for the QSO table. The DXCC number is used just for kinds that
    // hatDokOderLdk accepts and otherwise dropped.
    const QString statdxcc = hatDokOderLdk(was) ? statdxcc_ : QString();
    QString M, B;
    if (reporteinzelmodi) {
        for (const QString &m : einzelModi(seinzelmodi))
            M += QStringLiteral("(ModeS=") + quoted(m) + QStringLiteral(") OR ");
    } else {
        for (QChar c : modeCodesIn(Suchmodi))
            M += QStringLiteral("(Modecode=") + quoted(QString(c)) + QStringLiteral(") OR ");
    }
    for (QChar c : bandCodesIn(Suchbaender))
        B += QStringLiteral("(Bandcode=") + quoted(QString(c)) + QStringLiteral(") OR ");
    // Both lists end in ") OR ", and cutting three characters removes "OR ": "(Bandcode=x) OR "
    // becomes "((Bandcode=x) )". The outer brackets are needed because AND binds tighter than OR,
    // and the parts are joined with AND. An empty list stays empty and adds nothing.
    for (QString *t : {&M, &B})
        if (!t->isEmpty())
            *t = QLatin1Char('(') + t->left(t->size() - 3) + QLatin1Char(')');
    QString R = M;
    undDazu(R, B);
    if (!statdxcc.isEmpty())
        undDazu(R, QStringLiteral("(DXCC=") + quoted(statdxcc) + QLatin1Char(')'));
    // Added in every case, so R is not empty from here on. The places below that append " AND "
    // directly rely on that.
    undDazu(R, QStringLiteral("(STyp=") + quoted(zeichenText(GetStatChar(was))) + QLatin1Char(')'));
    const QString null = quoted(QStringLiteral("0"));
    // For confirmed rows workedohneconf has no effect; otherwise it narrows the worked rows to
    // those without a confirmation.
    if (bestaetigt) {
        undDazu(R, QStringLiteral("(confirmed>") + null + QLatin1Char(')'));
    } else {
        undDazu(R, QStringLiteral("(worked>") + null + QLatin1Char(')'));
        if (workedohneconf)
            R += QStringLiteral(" AND (confirmed=") + null + QLatin1Char(')');
    }
    const QString standard = oSetups ? oSetups->getQSL()->BestaetigtZeichen : QString();
    // The confirmed count is enough as long as the standard letters apply. When others are given,
    // the confirms column must hold at least one of them, compared in upper case on both sides.
    // Without oSetups the standard is empty, so given letters are tested.
    if (bestaetigt && !statBestaetigtZeichen.isEmpty() && statBestaetigtZeichen != standard) {
        QStringList tests;
        for (QChar c : statBestaetigtZeichen)
            tests << QStringLiteral(" ( instr(UPPER(confirms),") + quoted(QString(c).toUpper()) +
                         QStringLiteral(")>0 ) ");
        undDazu(R,
                QStringLiteral(" ( ") + tests.join(QStringLiteral(" OR ")) + QStringLiteral(" ) "));
    }
    const QString nichtLeer = QStringLiteral("(SName<>") + quoted(QString()) + QLatin1Char(')');
    undDazu(R, nichtLeer);
    // Each entry counts up to its first semicolon, so "DL;x" tests for the name DL. A null pointer
    // and an empty list both add no condition.
    if (tsprefixe && (was & statSet({stDXCC, stWAE}))) {
        QString p;
        for (const QString &z : *tsprefixe)
            p += (p.isEmpty() ? QStringLiteral("(SName=") : QStringLiteral("OR(SName=")) +
                 quoted(z.section(QLatin1Char(';'), 0, 0)) + QLatin1Char(')');
        if (!p.isEmpty())
            R += QStringLiteral(" AND (") + p + QLatin1Char(')');
    }
    return R;
}

QString ToStatistiken::ErstelleSQLUebersicht(enumsetStatTyp was, const QString &statdxcc_,
                                             const QString &suchbaender, const QString &suchmodi,
                                             const QString &statbestaetigtzeichen,
                                             bool reporteinzelmodi, const QString &seinzelmodi,
                                             TdbProject *dbProjectFest, bool bestaetigt)
{
    // Combines mode and band, the DXCC number in column 3 and, for confirmed QSOs, the letters in
    // column 12. With nothing to narrow, the result is an empty string, so the caller must be
    // ready for a missing condition.
    QString R =
        modeBandBedingung(suchbaender, suchmodi, reporteinzelmodi, seinzelmodi, dbProjectFest);
    const QString statdxcc = hatDokOderLdk(was) ? statdxcc_ : QString();
    if (!statdxcc.isEmpty())
        undDazu(R, sqlBedingung(3, eMatchGleich, statdxcc, dbProjectFest));
    if (bestaetigt) {
        const QString letters = bestaetigtZeichen(statbestaetigtzeichen);
        if (!letters.isEmpty())
            undDazu(R, sqlBedingung(12, eMatchEnthaelt, alsListe(letters), dbProjectFest));
    }
    return R;
}

// Builds the QSO condition from these parts in turn: modes and bands, period, confirmation, the
// check values, the DXCC number and at last the counted column afeld. Parts that do not apply come
// out empty and are skipped by undDazu.
QString ToStatistiken::ErstelleSQLZusatzQSO(
    const QString &suchbaender, const QString &suchmodi, bool mitTestDatum,
    const TRecPendrovaValues14 &RecPendrovaValues, TdbProject *dbProjectFest, TdbQSO *,
    int32_t DatumVon, int32_t DatumBis, const QString &sstatdxcc, enumsetStatTyp statwas,
    const QString &statbestaetigtzeichen, int afeld, bool reporteinzelmodi,
    const QString &seinzelmodi, bool mitTestBestaetigt, bool MitDeleted)
{
    QString R =
        modeBandBedingung(suchbaender, suchmodi, reporteinzelmodi, seinzelmodi, dbProjectFest);
    if (mitTestDatum) {
        QString von, bis;
        // A date of 0 or below leaves that end of the period open; the bounds themselves belong to
        // the period.
        if (DatumVon > 0)
            von = sqlBedingung(1, eMatchGroesserGleich,
                               oDates().DateToDateString(DatumVon, kDatumsBild), dbProjectFest);
        if (DatumBis > 0)
            bis = sqlBedingung(1, eMatchKleinerGleich,
                               oDates().DateToDateString(DatumBis, kDatumsBild), dbProjectFest);
        // With one bound or none, joining the two strings gives the single condition or an empty
        // string.
        if (!von.isEmpty() && !bis.isEmpty())
            undDazu(R, QLatin1Char('(') + von + QStringLiteral(" AND ") + bis + QLatin1Char(')'));
        else
            undDazu(R, von + bis);
    }
    if (mitTestBestaetigt) {
        QString letters = bestaetigtZeichen(statbestaetigtzeichen);
        // If both cases of a letter are present, the capital one alone goes on: "jJy" becomes
        // "Jy", where y stays because there is no Y.
        if (letters.contains(QLatin1Char('j')) && letters.contains(QLatin1Char('J')))
            letters.remove(QLatin1Char('j'));
        if (letters.contains(QLatin1Char('y')) && letters.contains(QLatin1Char('Y')))
            letters.remove(QLatin1Char('y'));
        if (!letters.isEmpty())
            undDazu(R, sqlBedingung(12, eMatchEnthaelt, alsListe(letters), dbProjectFest));
    }
    QString pruef;
    for (const TRecPendrovaValue &v : RecPendrovaValues) {
        enumMatchOperator op;
        // Entries without a field and operators without an SQL form are left out, so this SQL can
        // select more QSOs than the check values allow. TestQSOStatEinstellungen applies such
        // operators to the single QSO.
        if (v.f == 0 || !operatorVon(v.o, op, true))
            continue;
        undDazu(pruef,
                sqlBedingung(globaleSpalte(dbProjectFest, v.f), op, v.w.str(), dbProjectFest));
    }
    if (!pruef.isEmpty())
        pruef = QLatin1Char('(') + pruef + QLatin1Char(')');
    if (!sstatdxcc.isEmpty() && hatDokOderLdk(statwas))
        undDazu(pruef, sqlBedingung(3, eMatchGleich, sstatdxcc, dbProjectFest));
    undDazu(R, pruef);
    // A QSO with an empty counted column has nothing to count, whatever the kind of statistic.
    QString wert = sqlBedingung(afeld, eMatchNichtLeer, QString(), dbProjectFest);
    const bool dxcc = statwas & statBit(stDXCC);
    // DXCC is limited to the entity list in either case, and MitDeleted then decides what
    // entitaetenListe returns. WAE alone is limited just when deleted entities are to stay out.
    if (dxcc || ((statwas & statBit(stWAE)) && !MitDeleted)) {
        const QStringList liste = entitaetenListe(MitDeleted, dxcc);
        QStringList teile;
        for (const QString &z : liste) {
            // The part of the entry before the first semicolon is what the counted column must
            // equal.
            const QString t =
                sqlBedingung(afeld, eMatchGleich, z.section(QLatin1Char(';'), 0, 0), dbProjectFest);
            if (!t.isEmpty())
                teile << t;
        }
        // Without entities no QSO can count.
        undDazu(wert,
                QLatin1Char('(') +
                    (teile.isEmpty() ? QStringLiteral("0") : teile.join(QStringLiteral(" OR "))) +
                    QLatin1Char(')'));
    }
    undDazu(R, wert);
    return R;
}

// Tests the current QSO in memory with settings like those ErstelleSQLZusatzQSO turns into SQL;
// modes and bands are not looked at. The tests run in a chain on ok, and later ones are skipped
// after a failure. The caller gets the counted value in awert and the confirmation in aQSLs.
bool ToStatistiken::TestQSOStatEinstellungen(
    bool mitTestDatum, const TRecPendrovaValues14 &RecPendrovaValues, TdbProject *dbProjectFest,
    TdbQSO *dbQSO, TdbCall *, TdbCall *, int32_t DatumVon, int32_t DatumBis,
    const QString &sstatdxcc, enumsetStatTyp statwas, const QStringList *tsPrefix_, QString &aQSLs,
    const QString &statbestaetigtzeichen, int afeld, QString &awert)
{
    // Emptied before the null test, so aQSLs holds no old value even when there is no QSO.
    aQSLs.clear();
    if (!dbQSO)
        return false;
    ToStrings &st = oStrings();
    bool ok = true;
    if (mitTestDatum && (DatumVon != 0 || DatumBis != 0)) {
        const QString d = dbQSO->LbGet(1);
        const int32_t datum = oDates().DateStringToDate(d, kDatumsBild);
        // With a bound set, a QSO without a date fails. The bounds are inclusive: a date equal to
        // DatumVon or DatumBis passes.
        ok = !d.isEmpty() && !(DatumVon > 0 && datum < DatumVon) &&
             !(DatumBis > 0 && datum > DatumBis);
    }
    for (int i = 0; ok && i < int(RecPendrovaValues.size()); ++i) {
        const TRecPendrovaValue &v = RecPendrovaValues[size_t(i)];
        // The first entry without a field ends the checks; entries behind it are not looked at.
        if (v.f == 0)
            break;
        const int g = globaleSpalte(dbProjectFest, v.f);
        enumMatchOperator op;
        // The result is not needed, since op is set in every case: code 11 is tested as
        // eMatchAehnlich and an unknown code as equality.
        operatorVon(v.o, op, false);
        const QString feld = st.trim(dbQSO->LbGet(uint8_t(g))).toUpper();
        if (!oMatchQSO().ExecuteVergleich(feld, v.w.str(), g, op))
            ok = false;
    }
    // Both numbers go through PadCut with the same arguments, so they are compared in one common
    // form.
    if (ok && !sstatdxcc.isEmpty() && hatDokOderLdk(statwas) &&
        st.PadCut(dbQSO->LbGet(3), 6, true) != st.PadCut(sstatdxcc, 6, true))
        ok = false;
    if (ok) {
        // Set just when the tests so far have passed; otherwise the caller's awert keeps its old
        // content. For stLoc4 the locator is cut to its first four characters, so "JO62QM" counts
        // as "JO62".
        awert = dbQSO->LbGet(uint8_t(afeld));
        if (statwas & statBit(stLoc4))
            awert = awert.left(4);
        ok = !awert.isEmpty();
    }
    if (ok && (statwas & statBit(stDXCC)) && tsPrefix_ && oPrefix) {
        int pos = 0;
        // The position found is not used further; what counts is whether the value is in the list.
        ok = oPrefix->FindeInPrefixListe(awert, *tsPrefix_, false, pos);
    }
    if (ok) {
        // Without oPrefix the value 255 has all eight bits set and rejects nothing. With the value
        // 0x80, stDXCC passes because bit 7 is set, while stDOK fails because bit 6 is not.
        const uint8_t F = oPrefix ? oPrefix->GetCallSuffixNoStat(dbQSO->LbGet(2)) : uint8_t(255);
        for (const SuffixBit &b : kSuffixBits)
            if (statwas & statBit(b.typ))
                ok = (F >> b.bit) & 1;
    }
    // Runs for rejected QSOs as well, so aQSLs is filled even when the result is false.
    const QString letters = bestaetigtZeichen(statbestaetigtzeichen);
    const QString qsl = dbQSO->LbGet(12);
    // Without letters the field is handed over as it is. Otherwise one matching character is
    // enough for "J": with the letters "JY" the field "nY" gives "J". The comparison minds the
    // case, and without a match aQSLs stays empty from the start of the method.
    if (letters.isEmpty()) {
        aQSLs = qsl;
    } else {
        for (QChar c : qsl)
            if (letters.contains(c)) {
                aQSLs = QStringLiteral("J");
                break;
            }
    }
    return ok;
}

// ---------------------------------------------------------------- choices of a logbook

namespace {

// The lines "index;name" (modes: the name) of the grouped read of a QSO column.
QStringList projektAuswahl(TdbProject *projekt, int spalte)
{
    QStringList zeilen;
    if (!projekt)
        return zeilen;
    // Reads through a TdbQSO of its own, so a QSO object the caller holds is not moved by the
    // query.
    TdbQSO q(projekt, eLbLog, eDBFlushNein, eTreiberSQLite, true);
    TdbTreiber *db = q.getDB();
    const QString name =
        projekt->GlobCNr2Feldname(spalte, false, feldOptionBit(eProjectFeldSQL), false, true);
    if (!db || !db->SqLiteTreiber || name.isEmpty())
        return zeilen;
    QSet<QString> schon;
    // SQLite allows SELECT * with GROUP BY and returns one row for each distinct value of the
    // column. DoSQL delivers the first row and NaechsteSQL the following ones, until one of them
    // returns false.
    for (bool ok = q.DoSQL(QStringLiteral("SELECT * FROM ") + db->SqLiteTreiber->tabelleSql() +
                           QStringLiteral(" GROUP BY ") + name);
         ok; ok = q.NaechsteSQL()) {
        const QString t = q.LbGet(uint8_t(spalte));
        if (spalte == 16) {
            if (!t.isEmpty())
                zeilen << t;
            continue;
        }
        // A code is one character, so the first one of the field is taken; an empty field gives a
        // null character and still goes through the table lookups.
        const QChar c = t.isEmpty() ? QChar() : t.at(0);
        // The index stands in front so that the sort at the end goes by it rather than by the
        // name.
        const QString z = spalte == 14
                              ? oStrings().NullStr(oModi().ModeCode2Index(c), 3) +
                                    QLatin1Char(';') + oModi().GetModeCode2string(c, QString())
                              : oStrings().NullStr(oBaender().BandCode2Index(c), 3) +
                                    QLatin1Char(';') + oBaender().Code2BandName(c, false);
        // The query groups by the whole field but the line uses its first character, so two groups
        // such as "a" and "ab" can give the same line.
        if (!schon.contains(z)) {
            schon.insert(z);
            zeilen << z;
        }
    }
    // Mode names carry no index and keep the order of the query.
    if (spalte != 16)
        zeilen.sort();
    return zeilen;
}

void fuelleAuswahl(const QStringList &zeilen, bool mitIndex, QStringList *ts, TqvCheckListBox *cl)
{
    // Replaces the content of both targets, of which either may be null; with no lines they end up
    // empty. With mitIndex the part up to the first semicolon is removed: "003;SSB" becomes "SSB".
    QStringList texte;
    for (const QString &z : zeilen)
        texte << (mitIndex ? z.section(QLatin1Char(';'), 1) : z);
    if (ts)
        *ts = texte;
    if (cl) {
        cl->clear();
        for (const QString &t : texte)
            cl->AddItem(t);
    }
}

// Returns the first entry with exactly this text, or -1 when there is none or no list is given.
int eintragVon(TqvCheckListBox *cl, const QString &text)
{
    if (!cl)
        return -1;
    for (int i = 0; i < cl->count(); ++i)
        if (cl->item(i)->text() == text)
            return i;
    return -1;
}

} // namespace

void ToStatistiken::GetProjectModeCodes(TdbProject *dbProjectFest, QStringList *ts,
                                        TqvCheckListBox *CheckList)
{
    // The numbers in these three methods are global columns: 14 for mode codes, 15 for band codes,
    // 16 for mode names, which come without an index.
    fuelleAuswahl(projektAuswahl(dbProjectFest, 14), true, ts, CheckList);
}

void ToStatistiken::GetProjectModes(TdbProject *dbProjectFest, QStringList *ts,
                                    TqvCheckListBox *CheckList)
{
    fuelleAuswahl(projektAuswahl(dbProjectFest, 16), false, ts, CheckList);
}

void ToStatistiken::GetProjectBandCodes(TdbProject *dbProjectFest, QStringList *ts,
                                        TqvCheckListBox *CheckList)
{
    fuelleAuswahl(projektAuswahl(dbProjectFest, 15), true, ts, CheckList);
}

void ToStatistiken::SetChecklistModeCodesChecked(char mc, TqvCheckListBox *checklist, bool b)
{
    // The entry is found by its visible name, so the list must show names made by the same call,
    // as GetProjectModeCodes fills it. A code without an entry changes nothing.
    const int i = eintragVon(checklist, oModi().GetModeCode2string(QLatin1Char(mc), QString()));
    if (i >= 0)
        checklist->SetChecked(i, b);
}

void ToStatistiken::SetChecklistBandCodesChecked(char bc, TqvCheckListBox *checklist, bool b)
{
    // The second argument must stay the same as in projektAuswahl, otherwise the names could
    // differ and the entry would not be found.
    const int i = eintragVon(checklist, oBaender().Code2BandName(QLatin1Char(bc), false));
    if (i >= 0)
        checklist->SetChecked(i, b);
}

bool ToStatistiken::GetChecklistModeCodesChecked(char mc, TqvCheckListBox *checklist)
{
    const int i = eintragVon(checklist, oModi().GetModeCode2string(QLatin1Char(mc), QString()));
    // False stands both for an entry without a check mark and for a code that is not in the list.
    return i >= 0 && checklist->Checked(i);
}

bool ToStatistiken::GetChecklistBandCodesChecked(char bc, TqvCheckListBox *checklist)
{
    const int i = eintragVon(checklist, oBaender().Code2BandName(QLatin1Char(bc), false));
    return i >= 0 && checklist->Checked(i);
}

// ---------------------------------------------------------------- periods and state

int32_t ToStatistiken::Zeitraum2i(const QString &s)
{
    // The keys are the German words; they are translated at each comparison, so s has to be in the
    // language shown. "Tage" and "Wochentage" share number 1.
    static const struct
    {
        const char *wort;
        int32_t nr;
    } worte[] = {{"Jahre", 5}, {"Vierteljahre", 4}, {"Monate", 3}, {"Wochen", 2},
                 {"Tage", 1},  {"Wochentage", 1},   {"Stunden", 0}};
    for (const auto &w : worte)
        if (s == Sprachtext(QLatin1String(w.wort)))
            return w.nr;
    // An unknown word counts as years, the same choice i2Zeitraum makes for unknown numbers.
    return 5;
}

// The reverse of Zeitraum2i. Number 1 alone is ambiguous, and ZR decides there between weekdays
// and days.
QString ToStatistiken::i2Zeitraum(int32_t i, bool ZR)
{
    switch (i) {
    case 0:
        return Sprachtext(QStringLiteral("Stunden"));
    case 1:
        return Sprachtext(ZR ? QStringLiteral("Wochentage") : QStringLiteral("Tage"));
    case 2:
        return Sprachtext(QStringLiteral("Wochen"));
    case 3:
        return Sprachtext(QStringLiteral("Monate"));
    case 4:
        return Sprachtext(QStringLiteral("Vierteljahre"));
    default:
        return Sprachtext(QStringLiteral("Jahre"));
    }
}

void ToStatistiken::LoescheKummulativ()
{
    // The old values for worked and confirmed go together with their dates; clearing one without
    // the other would leave a date that belongs to no stored values.
    tsaltwert_wkd.reset();
    tsaltwert_conf.reset();
    Datumalt_wkd = 0;
    Datumalt_conf = 0;
}

void ToStatistiken::ResetReportStat()
{
    tsergebnisreportstat.reset();
}

namespace qdstats {

qdbase::Seam<bool()> &schliessenVerlangt()
{
    // The shell installs the main window's close request.
    static qdbase::Seam<bool()> s([] { return false; });
    // The object is built at the first call, so it does not depend on the order in which static
    // objects start. Until a function is installed the answer is false, meaning no close request.
    // Installer and reader share this one object through the reference.
    return s;
}

} // namespace qdstats
