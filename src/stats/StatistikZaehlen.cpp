// Counting QSOs into the statistics table and taking them out again.
#include "base/BaseHooks.h"
#include "base/oDates.h"
#include "base/oMessages.h"
#include "base/oStrings.h"
#include "data/oSetups.h"
#include "data/sqlitedb.h"
#include "prefix/dbPrefix.h"
#include "prefix/oPrefix.h"
#include "projects/dbProjectTabelle.h"
#include "qso/Modi.h"
#include "qso/dbQSO.h"
#include "stats/StatistikIntern.h"
#include "stats/dbStatistik.h"

#include <QSet>

using namespace qdstats::intern;

namespace {

const QString kFehlerText = QStringLiteral("Statistik konnte nicht aktualisiert werden!");

// The text as the row stores it: cut to n characters of the code page.
QString gespeichert(const QString &s, int n)
{
    // The cut is made in the code page and then converted back, because the key comparison needs
    // exactly the text that the row holds.
    return qvShortToString(qvStringToShort(s).left(n));
}

// A value padded to 15 must not sort below the digit zero followed by seven blanks.
bool ueberUntergrenze(const QString &wert)
{
    // Padded, "0" still passes: it matches all eight characters of the limit and is longer. An
    // empty value becomes blanks and fails, as does one that begins with a blank or a hyphen,
    // since both sort before the digit zero.
    static const QString grenze = QStringLiteral("0       ");
    return wert.leftJustified(kBreiteName, QLatin1Char(' ')).compare(grenze) >= 0;
}

// For these programs the DOK and LDK rows are kept per entity, see dokPrefix in arten. Without a
// project the answer is false.
bool istFamilienLogbuch(TdbProject *p)
{
    if (!p)
        return false;
    const QString prog = p->LogbuchProgramm();
    for (const char *n : {"OVADEX3", "OVADEX4", "OVADEX5", "OVADEX6"})
        if (prog == QLatin1String(n))
            return true;
    return false;
}

// The fields of one QSO that the statistics read, after the DOK rule and the derivations.
struct QSOWerte
{
    // mode is the full name and the source of the stored single-mode name. modeKey is its
    // beginning, cut to the key width, and serves the ISAM search.
    QString mode, modeKey, call, P, cq, itu, cont, loc, dok, special, ldk, state, county, iota, wae,
        R, freq;
    // The first six places come from the fields 60 to 65, the last four from 75 to 78.
    std::array<QString, 10> eigene;
    char mc = ' ', bc = ' ';
    // One bit per group of kinds, read by arten through bit(). The start value 255 has all of them
    // set.
    uint8_t F = 255;
    bool europa = false, bestaetigt = false;
};

QString zoneMitNull(const QString &s)
{
    // Brings one-digit zones to two places, so "5" and "05" count as the same value. Empty and
    // longer texts stay as they are.
    return s.size() == 1 ? QLatin1Char('0') + s : s;
}

// Reads the QSO (steps 2 and 3); false when it takes no part (gate of step 4).
bool leseQSO(TdbQSO &q, TdbProject *projekt, QSOWerte &w)
{
    ToStrings &st = oStrings();
    w.mode = q.LbGet(16);
    w.modeKey = w.mode.left(kBreiteMode);
    w.call = q.LbGet(2);
    w.P = q.LbGet(3);
    w.cq = zoneMitNull(q.LbGet(4));
    w.itu = zoneMitNull(q.LbGet(21));
    w.cont = q.LbGet(5);
    w.loc = q.LbGet(6);
    // Blanks are removed everywhere in the value, not only at its ends.
    w.dok = q.LbGet(7).remove(QLatin1Char(' '));
    w.special = q.LbGet(38);
    w.ldk = q.LbGet(69);
    for (int i = 0; i < 6; ++i)
        w.eigene[size_t(i)] = q.LbGet(uint8_t(60 + i));
    for (int i = 0; i < 4; ++i)
        w.eigene[size_t(6 + i)] = q.LbGet(uint8_t(75 + i));
    w.state = q.LbGet(8);
    w.county = q.LbGet(50);
    w.iota = q.LbGet(10);
    w.wae = q.LbGet(11);
    w.R = q.LbGet(12);
    w.mc = ersterBuchstabe(q.LbGet(14), ' ');
    w.bc = ersterBuchstabe(q.LbGet(15), ' ');
    w.freq = q.LbGet(18);

    // DOK rule.
    if (!w.dok.isEmpty() && oSetups && oSetups->getWeitere()->DOK == QLatin1String("DOK")) {
        // Without a project, or when it yields no settings, the mode is 0 and the DOK stays. Mode
        // 1 keeps it only for calls whose result from CallAusCall begins with D or Y, mode 2 only
        // for the entities DL and DLDM.
        TLogVorgabe LV;
        const uint8_t modus = projekt && projekt->getLogVorgabe_(LV) ? LV.DLDOK : 0;
        if (modus == 1) {
            const QString c = oPrefix ? oPrefix->CallAusCall(w.call, false, nullptr) : w.call;
            if (!c.startsWith(QLatin1Char('D')) && !c.startsWith(QLatin1Char('Y')))
                w.dok.clear();
        } else if (modus == 2 && w.P != QLatin1String("DL") && w.P != QLatin1String("DLDM")) {
            w.dok.clear();
        }
    }

    // Gate.
    w.F = oPrefix ? oPrefix->GetCallSuffixNoStat(w.call) : uint8_t(255);
    // F equal to 0 shuts out the whole QSO, including the kinds that have no bit of their own,
    // such as IOTA or ITU. Without oPrefix F is 255 and no kind is held back by its bit.
    if (w.F == 0 || w.mode.isEmpty() || w.freq.isEmpty())
        return false;

    // Derived values and tests.
    w.europa = w.cont == QLatin1String("EU");
    // Two hyphens stand for no value. Emptied here, the field fails the tests in arten and creates
    // no row.
    if (w.cq == QLatin1String("--"))
        w.cq.clear();
    if (w.cont == QLatin1String("--"))
        w.cont.clear();
    // Trimming comes before the tests for empty values in arten, so a field of blanks is not
    // counted. ldk, iota and loc are not in this list and are trimmed there for the test.
    for (QString *s : {&w.P, &w.wae, &w.state, &w.county, &w.special, &w.itu, &w.cq, &w.cont})
        *s = st.trim(*s);
    for (QString &s : w.eigene)
        s = st.trim(s);
    const QString zeichen = oSetups ? oSetups->getQSL()->BestaetigtZeichen : QString();
    // One accepted letter is enough. R itself stays complete, so letters that do not confirm by
    // the setup are still stored along with the others. Without setups no QSO is confirmed.
    for (QChar c : w.R)
        if (zeichen.contains(c)) {
            w.bestaetigt = true;
            break;
        }
    return true;
}

// One kind with its value and rules for one QSO.
struct Art
{
    // Built by arten and consumed by jedeZeile, which skips the entry unless gezaehlt is set.
    enumStatTyp typ = stNone;
    QString wert;
    bool gezaehlt = false;
    QString prefixAlle, prefixEinzel; // prefix of all three rows, of the single-mode row
    // Points to the counter in the caller's TStatistikZaehler that a new total row raises; null
    // for kinds that have none.
    int32_t TStatistikZaehler::*zaehler = nullptr;
    int eigenesFeld = -1;        // counter of an own field: never raised
    bool zaehlerErlaubt = false; // a new total row raises the counter
    bool dxccTest = false;       // ... only when the entity is current
};

// Example: F = 132 is binary 10000100, so bits 7 and 2 are set, and of the kinds tied to a bit
// only DXCC and WAE are counted.
bool bit(uint8_t F, int n)
{
    return (F >> n) & 1;
}

// The kinds in counting order.
std::vector<Art> arten(const QSOWerte &w, TdbProject *projekt)
{
    ToStrings &st = oStrings();
    const bool familie = istFamilienLogbuch(projekt);
    const QString dok = oSetups ? oSetups->_GlobDOKDXCC : QString();
    // DLDM is filed under DL, so the DOK and LDK rows of both share one entity.
    const QString P2 = w.P == QLatin1String("DLDM") ? QStringLiteral("DL") : w.P;
    const QString loc = st.trim(w.loc);
    std::vector<Art> r;
    // The returned reference points into the vector and holds only until the next call, whose
    // push_back may move the elements. Finish changes to an entry before adding the next one.
    auto neu = [&](enumStatTyp t, const QString &wert, bool gezaehlt, bool grenze,
                   int32_t TStatistikZaehler::*z) -> Art & {
        Art a;
        a.typ = t;
        a.wert = wert;
        // With grenze set, a value that sorts below the limit is not counted even when its bit and
        // the test for empty are met.
        a.gezaehlt = gezaehlt && (!grenze || ueberUntergrenze(wert));
        a.zaehler = z;
        a.zaehlerErlaubt = z != nullptr;
        r.push_back(a);
        return r.back();
    };
    // In a family log all three rows carry the entity, and only the entity of the setup raises the
    // counter. Otherwise only the single-mode row carries it, and the total is kept across all
    // entities.
    auto dokPrefix = [&](Art &a) {
        (familie ? a.prefixAlle : a.prefixEinzel) = P2;
        a.zaehlerErlaubt = !familie || P2 == dok;
    };
    neu(stDXCC, w.P, bit(w.F, 7) && !w.P.isEmpty(), true, &TStatistikZaehler::DXCCAdd).dxccTest =
        true;
    neu(stWAE, w.wae, bit(w.F, 2) && !w.wae.isEmpty(), true, &TStatistikZaehler::WAEAdd);
    dokPrefix(neu(stDOK, w.dok, bit(w.F, 6) && !w.dok.isEmpty(), true, &TStatistikZaehler::DOKAdd));
    // LDK has no bit in F and no lower limit; it depends only on a value that is not blank.
    dokPrefix(neu(stLDK, w.ldk, !st.trim(w.ldk).isEmpty(), false, &TStatistikZaehler::LDKAdd));
    // Values that begin with L are left out. The test for blanks uses a trimmed copy, while the
    // value itself is kept as read.
    neu(stIOTA, w.iota, !st.trim(w.iota).isEmpty() && !w.iota.startsWith(QLatin1Char('L')), true,
        &TStatistikZaehler::IOTAAdd);
    neu(stCQ, w.cq, bit(w.F, 5) && !w.cq.isEmpty(), true, &TStatistikZaehler::WAZAdd);
    neu(stCont, w.cont, bit(w.F, 4) && !w.cont.isEmpty(), true, &TStatistikZaehler::ContAdd);
    // One locator feeds up to three kinds: JO62QM gives JO62, JO62QM and JO. A locator of four
    // characters gives only the four- and two-character kinds. Only the four-character kind has a
    // counter.
    neu(stLoc4, loc.left(4), bit(w.F, 3) && loc.size() >= 4, true, &TStatistikZaehler::LocAdd);
    neu(stLoc6, loc, bit(w.F, 3) && loc.size() >= 6, false, nullptr);
    neu(stLoc2, loc.left(2).leftJustified(2, QLatin1Char(' ')), bit(w.F, 3) && !loc.isEmpty(),
        false, nullptr);
    neu(stState, w.state, bit(w.F, 1) && !w.state.isEmpty(), true, &TStatistikZaehler::WASAdd);
    neu(stCounty, w.county, bit(w.F, 0) && !w.county.isEmpty(), true,
        &TStatistikZaehler::CountyAdd);
    neu(stSpecial, w.special, !w.special.isEmpty(), false, nullptr);
    neu(stITU, w.itu, !w.itu.isEmpty(), false, nullptr);
    static constexpr enumStatTyp eigene[10] = {stLog1, stLog2, stLog3, stLog4, stLog5,
                                               stLog6, stLog7, stLog8, stLog9, stLog10};
    for (int i = 0; i < 10; ++i)
        neu(eigene[i], w.eigene[size_t(i)], !w.eigene[size_t(i)].isEmpty(), false, nullptr);
    return r;
}

// The kinds in the order of removal.
std::vector<Art> inEntfernReihenfolge(std::vector<Art> a)
{
    // Has to name every kind that arten creates. One that is missing here would be dropped from
    // the result, and its rows would never be lowered when a QSO is removed.
    static constexpr enumStatTyp folge[] = {stDXCC, stWAE,  stDOK,  stIOTA,  stCQ,     stCont,
                                            stLoc4, stLoc6, stLoc2, stState, stCounty, stSpecial,
                                            stITU,  stLDK,  stLog1, stLog2,  stLog3,   stLog4,
                                            stLog5, stLog6, stLog7, stLog8,  stLog9,   stLog10};
    std::vector<Art> r;
    for (enumStatTyp t : folge)
        for (const Art &x : a)
            if (x.typ == t)
                r.push_back(x);
    return r;
}

// Letters of R, each once, in order of first occurrence.
QString einmalig(const QString &R)
{
    // Example: "ABA" becomes "AB". A new row therefore starts without repeated letters.
    QString r;
    for (QChar c : R)
        if (!r.contains(c))
            r += c;
    return r;
}

} // namespace

// ---------------------------------------------------------------- one row of a kind

struct TdbStatistik::Zeile
{
    // Each counted kind has three rows per QSO: the total with 'z' as mode and band, the row for
    // the mode code and band, and the single-mode row that holds the mode name instead of a code.
    enum Art { Gesamt, ModeCode, Einzel };
    Art art = Gesamt;
    enumStatTyp typ = stNone;
    QString name;   // as stored: at most 15 characters
    QString prefix; // as stored: at most 6 characters; empty: none
    // The defaults mark a total row; zeileVon replaces them for the other two sorts.
    char modeCode = 'z', bandCode = 'z';
    QString modeS; // single-mode row: the mode name, at most 12 characters
    QString modeKey;

    // The shape of its statement: 0 key 3, 1 key 6, 2 key 4.
    int form() const { return art == Einzel ? 2 : prefix.isEmpty() ? 0 : 1; }
};

namespace {

QString wherePart(int form)
{
    // Each text matches the columns of one key, and its parameters are the names that bindeKey
    // sets. The single-mode shape is told apart by amcs='1', since its mode column holds a name
    // and not a code.
    switch (form) {
    case 0:
        return QStringLiteral("STyp=:t AND Modecode=:m AND Bandcode=:b AND SName=:n");
    case 1:
        return QStringLiteral("STyp=:t AND DXCC=:d AND Modecode=:m AND Bandcode=:b AND SName=:n");
    default:
        return QStringLiteral(
            "STyp=:t AND DXCC=:d AND SName=:n AND amcs='1' AND ModecodeModeS=:m AND Bandcode=:b");
    }
}

// Key values t, d, m, b, n of a row.
std::vector<QString> keyWerte(const TdbStatistik::Zeile &z)
{
    // The order must agree with the name list in bindeKey. The place m holds the mode name for a
    // single-mode row and the code for the others.
    const char t = ToStatistiken::GetStatChar(z.typ);
    return {QString(QLatin1Char(t)), z.prefix,
            z.art == TdbStatistik::Zeile::Einzel ? z.modeS : zeichenText(z.modeCode),
            zeichenText(z.bandCode), z.name};
}

void bindeKey(qdsql::Query &q, int form, const std::vector<QString> &k)
{
    static const char *namen[5] = {"t", "d", "m", "b", "n"};
    // Position 1 is the entity. Shape 0 has no :d in its text, so this value is not bound there.
    for (int i = 0; i < 5; ++i)
        if (i != 1 || form != 0)
            q.setParam(QLatin1String(namen[i]), qdsql::Value::fromText(k[size_t(i)]));
}

TdbStatistik::Zeile zeileVon(const Art &a, TdbStatistik::Zeile::Art art, const QSOWerte &w)
{
    using Zeile = TdbStatistik::Zeile;
    Zeile z;
    z.art = art;
    z.typ = a.typ;
    z.name = gespeichert(a.wert, kBreiteName);
    // prefixEinzel is used only for the single-mode row, and only when there is no prefix common
    // to all rows. Thus an ordinary DOK total has no entity, while its single-mode row has one.
    const bool nurEinzel = art == Zeile::Einzel && a.prefixAlle.isEmpty();
    z.prefix = gespeichert(nurEinzel ? a.prefixEinzel : a.prefixAlle, kBreitePrefix);
    if (art != Zeile::Gesamt) {
        z.modeCode = w.mc;
        z.bandCode = w.bc;
    }
    // Filled for every sort of row, but read only for the single-mode row.
    z.modeS = gespeichert(w.mode, kBreiteMode);
    z.modeKey = w.modeKey;
    return z;
}

// Calls f(kind, row) for the three rows of every counted kind; once S is false only for the
// totals of DXCC and WAE.
template <typename F>
void jedeZeile(const std::vector<Art> &arten, const QSOWerte &w, const bool &S, F f)
{
    using Zeile = TdbStatistik::Zeile;
    for (const Art &a : arten) {
        if (!a.gezaehlt)
            continue;
        // S is a reference and is read again before each row, so a failure reported by f takes
        // effect at the very next one. Its current value must therefore not be copied ahead of the
        // loop.
        for (Zeile::Art art : {Zeile::Gesamt, Zeile::ModeCode, Zeile::Einzel}) {
            const bool immer = art == Zeile::Gesamt && (a.typ == stDXCC || a.typ == stWAE);
            if (S || immer)
                f(a, zeileVon(a, art, w));
        }
    }
}

// Appends every letter of :r that confirms lacks, the last letter first.
QString confirmsAusdruck()
{
    // Example: confirms "X" and :r "AB" give "XBA", because position 2 is tested before position
    // 1. Positions beyond the end of :r yield an empty text and add nothing. An empty or NULL
    // confirms is replaced by :r as a whole.
    QString fehlt;
    for (int p = 5; p >= 1; --p) {
        const QString c = QStringLiteral("substr(:r,%1,1)").arg(p);
        fehlt += QStringLiteral("||(CASE WHEN instr(confirms,") + c + QStringLiteral(")<1 THEN ") +
                 c + QStringLiteral(" ELSE '' END)");
    }
    return QStringLiteral("confirms=CASE WHEN IFNULL(confirms,'')='' THEN :r ELSE confirms") +
           fehlt + QStringLiteral(" END");
}

QString minusEins(const char *spalte)
{
    // A count already at zero stays there, so removing a QSO that was never counted does not make
    // it negative.
    const QString s = QLatin1String(spalte);
    return s + QStringLiteral("=CASE WHEN ") + s + QStringLiteral(">0 THEN ") + s +
           QStringLiteral("-1 ELSE ") + s + QStringLiteral(" END");
}

} // namespace

// ---------------------------------------------------------------- TdbStatistik

TdbStatistik::TdbStatistik(enumStatistik aTyp, TdbProject *dbProjectFest_, enumDBFlushMode flush_,
                           enumTreiberTyp TreiberTyp_)
    : TdbStatistikBase(dbProjectFest_, aTyp, TreiberTyp_), flush(flush_)
{
}

TdbStatistik::~TdbStatistik() = default;

// Null when no table is open or when it is not run by SQLite.
qdsql::Connection *TdbStatistik::verbindung()
{
    TdbTreiber *db = getDB();
    return db && db->SqLiteTreiber ? db->SqLiteTreiber->getConnection() : nullptr;
}

// Puts the flush mode of this object in place for a single write and restores the former one
// afterwards, because the mode belongs to the driver object and not to this table object. Without
// a driver nothing is written and the result is false.
template <class Schreiben> bool TdbStatistik::mitEigenemFlush(Schreiben schreiben)
{
    TdbTreiber *db = getDB();
    if (!db)
        return false;
    const enumDBFlushMode alt = getFlushPrim(db);
    setFlushPrim(db, flush);
    const bool r = schreiben();
    setFlushPrim(db, alt);
    return r;
}

bool TdbStatistik::Add(enumDBAddTyp Fast)
{
    return mitEigenemFlush([&] { return TdbStatistikBase::Add(Fast); });
}

bool TdbStatistik::Change(enumDBChangeTyp Fast)
{
    return mitEigenemFlush([&] { return TdbStatistikBase::Change(Fast); });
}

bool TdbStatistik::EndCache(bool MitSpeichern)
{
    return beendeBatch(MitSpeichern);
}

bool TdbStatistik::beendeBatch(bool MitSpeichern)
{
    // Empty rows are deleted first, while the batch is still open, so the deletions belong to it.
    bool ok = LoescheLeereZeilen();
    TdbTreiber *db = getDB();
    if (!db || !cached)
        return ok;
    // MitSpeichern matters only in the other branch; for SQLite EndCache takes no such choice. An
    // earlier failure of the deletion is kept in the result.
    if (db->SqLiteTreiber) {
        ok = db->SqLiteTreiber->EndCache() && ok;
        if (db->IsamTreiber)
            db->IsamTreiber->IFDUnLockFileBlock();
    } else {
        db->trEndcache(MitSpeichern);
    }
    cached = false;
    return ok;
}

// Looks up the total and mode-code rows for isamZaehle. Name and entity go through PadCut to match
// the stored width.
bool TdbStatistik::FindeModeBandName(enumStatTyp STyp_, const QString &DXCC_,
                                     const QString &Modecode, const QString &BandCode_,
                                     const QString &SName_, const QString &SQLZusatz)
{
    ToStrings &st = oStrings();
    const bool isam = istIsam();
    const QString T = sqlTrenner();
    const QString t(QLatin1Char(ToStatistiken::GetStatChar(STyp_)));
    const QString name = st.PadCut(SName_, kBreiteName, isam);
    if (!DXCC_.isEmpty())
        return Finde_(t + T + st.PadCut(DXCC_, kBreitePrefix, isam) + T + Modecode + T + BandCode_ +
                          T + name,
                      6, true, SQLZusatz);
    return Finde_(t + T + Modecode + T + BandCode_ + T + name, 3, true, SQLZusatz);
}

bool TdbStatistik::FindeNameModeBandCS(enumStatTyp STyp_, const QString &DXCC_,
                                       const QString &SName_, char mcs_, const QString &Modecode,
                                       const QString &Bandcode)
{
    ToStrings &st = oStrings();
    const bool isam = istIsam();
    // Same conversion as in mcsFuer: SQLite holds the flag as a digit, ISAM as the given
    // character.
    if (!isam)
        mcs_ = (mcs_ == 0 || mcs_ == ' ') ? '0' : mcs_ == kMcsEinzel ? '1' : mcs_;
    const bool einzel = mcs_ == kMcsEinzel || mcs_ == '1';
    const QString T = sqlTrenner();
    const QString t(QLatin1Char(ToStatistiken::GetStatChar(STyp_)));
    const QString name = st.PadCut(SName_, kBreiteName, isam);
    const QString flag = mcs_ == 0 ? QStringLiteral(" ") : QString(QLatin1Char(mcs_));
    // Key 1 has no flag, so a single-mode row is sought through key 4 even when its entity is
    // empty.
    if (DXCC_.isEmpty() && !einzel)
        return Finde_(t + T + name + T + Modecode + T + Bandcode, 1, true, QString());
    // A mode name is brought to the column width, a one-letter code is filled up with blanks to
    // the same width.
    QString mode = einzel ? st.PadCut(Modecode, kBreiteMode, isam)
                          : Modecode + QString(kBreiteMode - 1, QLatin1Char(' '));
    return Finde_(t + T + st.PadCut(DXCC_, kBreitePrefix, isam) + T + name + T + flag + T + mode +
                      T + Bandcode,
                  4, true, QString());
}

// Creates the query of a slot at its first use, on the connection open at that moment, and returns
// the same object from then on. sqlZaehle uses the slots 1 to 8, LoescheLeereZeilen slot 9.
qdsql::Query &TdbStatistik::abfrage(int nr)
{
    if (!abfragen[size_t(nr)])
        abfragen[size_t(nr)] = std::make_unique<qdsql::Query>(verbindung());
    return *abfragen[size_t(nr)];
}

// With mitMeldung off the user sees nothing, and only the return value of the caller tells of the
// failure.
void TdbStatistik::meldeFehler()
{
    if (mitMeldung)
        oMessages().qvFehler(kFehlerText);
}

// Counts directly by UPDATE without reading the row first. geaendert tells whether the row exists;
// the return value is true, and failures leave as exceptions.
bool TdbStatistik::sqlZaehle(const Zeile &z, bool plus, bool bestaetigt, bool europa,
                             const QString &R, bool &geaendert)
{
    geaendert = false;
    TdbTreiber *db = getDB();
    if (!db || !db->SqLiteTreiber)
        throw qdsql::DbError(QStringLiteral("Statistiktabelle nicht geöffnet"));
    QString set;
    if (plus) {
        // The EU counters follow the general ones: a QSO with Europe raises EUWorked, and
        // EUconfirm only when it is also confirmed.
        set = QStringLiteral("worked=worked+1");
        if (bestaetigt)
            set += QStringLiteral(",confirmed=confirmed+1,") + confirmsAusdruck();
        if (europa) {
            set += QStringLiteral(",EUWorked=EUWorked+1");
            if (bestaetigt)
                set += QStringLiteral(",EUconfirm=EUconfirm+1");
        }
    } else {
        // The letters in confirms are not taken back, because other QSOs of the same row may have
        // brought them.
        set = minusEins("worked");
        if (bestaetigt)
            set += QLatin1Char(',') + minusEins("confirmed");
        if (europa) {
            set += QLatin1Char(',') + minusEins("EUWorked");
            if (bestaetigt)
                set += QLatin1Char(',') + minusEins("EUconfirm");
        }
    }
    const int form = z.form();
    // Slots 1 to 4 count, 5 to 8 lower: with prefix, without; single-mode with, without.
    const int slot = (plus ? 1 : 5) + (form == 2 ? 2 : 0) + (z.prefix.isEmpty() ? 1 : 0);
    // Example: counting a single-mode row without prefix gives 1 + 2 + 1 = slot 4, lowering a
    // total with prefix slot 5. The text within a slot still varies with confirmation and Europe,
    // so it is set on every call.
    qdsql::Query &q = abfrage(slot);
    q.setSql(QStringLiteral("UPDATE ") + db->SqLiteTreiber->tabelleSql() + QStringLiteral(" SET ") +
             set + QStringLiteral(" WHERE ") + wherePart(form));
    q.clearParams();
    const std::vector<QString> k = keyWerte(z);
    bindeKey(q, form, k);
    // :r occurs only in the statement for a confirmed count. Five letters are passed because
    // confirmsAusdruck tests five positions.
    if (plus && bestaetigt)
        q.setParam(QStringLiteral("r"), qdsql::Value::fromText(R.left(5)));
    // No row changed means the row does not exist. AddStatistik then inserts it; when removing
    // there is nothing to do.
    geaendert = q.execute() > 0;
    // The key is noted so that LoescheLeereZeilen can later check whether the row has become
    // empty.
    if (geaendert && !plus)
        gesenkt.emplace_back(form, k);
    return true;
}

// The ISAM way: find the row, change its fields, write it back. A row that is not found is no
// error; gefunden reports it and the result is true.
bool TdbStatistik::isamZaehle(const Zeile &z, bool plus, bool bestaetigt, bool europa,
                              const QString &R, bool &gefunden)
{
    const QString mode = z.art == Zeile::Gesamt ? QStringLiteral("z") : zeichenText(z.modeCode);
    const QString band = z.art == Zeile::Gesamt ? QStringLiteral("z") : zeichenText(z.bandCode);
    gefunden = z.art == Zeile::Einzel
                   ? FindeNameModeBandCS(z.typ, z.prefix, z.name, kMcsEinzel, z.modeKey, band)
                   : FindeModeBandName(z.typ, z.prefix, mode, band, z.name);
    if (!gefunden)
        return true;
    if (plus) {
        setWorked(worked() + 1);
        if (bestaetigt) {
            setConfirm(confirm() + 1);
            QString c = Confirms();
            // c grows during the loop, so a letter that occurs twice in R is added once.
            for (QChar x : R)
                if (!c.contains(x))
                    c += x;
            setConfirms(c);
        }
        if (europa) {
            setEuWorked(EuWorked() + 1);
            if (bestaetigt)
                setEuConfirm(EuConfirm() + 1);
        }
        return Change(eDBChangeFast);
    }
    // Each counter is lowered only when above zero, as minusEins does for SQLite.
    if (worked() > 0)
        setWorked(worked() - 1);
    if (bestaetigt && confirm() > 0)
        setConfirm(confirm() - 1);
    if (europa) {
        if (EuWorked() > 0)
            setEuWorked(EuWorked() - 1);
        if (bestaetigt && EuConfirm() > 0)
            setEuConfirm(EuConfirm() - 1);
    }
    const bool ok = Change(eDBChangeFast);
    // An emptied row is deleted at once here and is not collected in gesenkt, which serves SQLite
    // only.
    if (ok && worked() == 0)
        Loesche();
    return ok;
}

bool TdbStatistik::fuegeEin(const Zeile &z, bool bestaetigt, bool europa, const QString &R)
{
    // Without clearing, counters or letters of the row handled before would end up in the new one.
    Clear();
    setSName(z.name);
    if (!z.prefix.isEmpty())
        setDXCC(z.prefix);
    setSTyp(ToStatistiken::GetStatChar(z.typ));
    // A single-mode row gets its mode name and the flag, but no mode code. The name is also
    // reported to oModi.
    if (z.art == Zeile::Einzel) {
        setModeS(z.modeS);
        setBandCode(z.bandCode);
        setMcs(kMcsEinzel);
        oModi().AddEinzelModiAlt(ModeS());
    } else {
        setModeCode(z.modeCode);
        setBandCode(z.bandCode);
    }
    // The new row already contains this QSO, so it must not be counted again after the insertion.
    setWorked(1);
    if (bestaetigt) {
        setConfirm(1);
        setConfirms(einmalig(R));
    }
    if (europa) {
        setEuWorked(1);
        if (bestaetigt)
            setEuConfirm(1);
    }
    return Add(eDBAddFastChecked);
}

// For callers that do not need the counters: they are filled in a local object and dropped.
bool TdbStatistik::AddStatistik2(TdbQSO *dbQSO)
{
    TStatistikZaehler z;
    return AddStatistik(dbQSO, z, nullptr, nullptr);
}

bool TdbStatistik::AddStatistik(TdbQSO *dbQSO, TStatistikZaehler &zaehler, TdbPrefix *dbPrefix,
                                TdbUSStateCounty *)
{
    // A missing QSO, or one that leseQSO turns away, is not a failure; the table stays untouched
    // and the result is true.
    if (!dbQSO)
        return true;
    QSOWerte w;
    if (!leseQSO(*dbQSO, dbProjectFest, w))
        return true;
    bool S = true;
    // The prefix data are opened when a new entity needs its test, at most once per QSO.
    std::unique_ptr<TdbPrefix> eigenerPrefix;
    TdbPrefix *prefix = dbPrefix;
    // A prefix table given by the caller is used as it is, and no own one is opened.
    bool prefixVersucht = dbPrefix != nullptr;
    const auto prefixDaten = [&]() -> TdbPrefix * {
        if (!prefixVersucht) {
            // Set before the attempt, so a failed opening is reported once and not tried again for
            // this QSO.
            prefixVersucht = true;
            eigenerPrefix = std::make_unique<TdbPrefix>(ePrefix, eTreiberSQLite);
            if (!eigenerPrefix->getDB()) {
                meldeFehler();
                eigenerPrefix.reset();
            }
            prefix = eigenerPrefix.get();
        }
        return prefix;
    };
    const int32_t heute = oDates().TodayUTC();
    // Every row is first counted up, and inserted only when it does not exist yet. Only an
    // insertion can raise a counter, because only then is the value new.
    jedeZeile(arten(w, dbProjectFest), w, S, [&](const Art &a, const Zeile &z) {
        bool da = false;
        if (istIsam()) {
            if (!isamZaehle(z, true, w.bestaetigt, w.europa, w.R, da))
                S = false;
        } else {
            sqlZaehle(z, true, w.bestaetigt, w.europa, w.R, da);
        }
        if (da)
            return;
        if (!fuegeEin(z, w.bestaetigt, w.europa, w.R)) {
            S = false;
            return;
        }
        // The other two rows of a kind may be new for a value that is long known, so only the
        // total row shows a new value.
        if (z.art != Zeile::Gesamt || !a.zaehlerErlaubt)
            return;
        if (a.dxccTest) {
            TdbPrefix *p = prefixDaten();
            if (!p || p->FindeDXCC(w.P, true) != TdbPrefix::kGefunden)
                return;
            // An entity counts as current when today lies between seit and bis, both included. A
            // value of zero or less leaves that side open.
            const int32_t bis = p->bis(), seit = p->seit();
            if (!(bis <= 0 || bis >= heute) || !(seit <= 0 || seit <= heute))
                return;
        }
        ++(zaehler.*a.zaehler);
    });
    // The prefix table opened here is closed before a message may be shown; one passed in by the
    // caller is left alone.
    eigenerPrefix.reset();
    if (!S)
        meldeFehler();
    return S;
}

// Reverses AddStatistik row by row, using the same reading and the same kinds. It depends on the
// QSO still having the values it was counted with, as changed ones would lead to other rows.
bool TdbStatistik::SubStatistik(TdbQSO *dbQSO)
{
    if (!dbQSO)
        return true;
    bool S = true;
    try {
        QSOWerte w;
        if (!leseQSO(*dbQSO, dbProjectFest, w))
            return true;
        jedeZeile(inEntfernReihenfolge(arten(w, dbProjectFest)), w, S,
                  [&](const Art &, const Zeile &z) {
                      bool da = false;
                      const bool ok =
                          istIsam() ? isamZaehle(z, false, w.bestaetigt, w.europa, w.R, da)
                                    : sqlZaehle(z, false, w.bestaetigt, w.europa, w.R, da);
                      if (!ok)
                          S = false;
                  });
        // Outside a batch empty rows go at once. Within a batch they wait for beendeBatch, so a
        // QSO that is removed and added again does not lose its row in between.
        if (!cached && !LoescheLeereZeilen())
            S = false;
    } catch (const std::exception &e) {
        // Exceptions, such as the DbError from sqlZaehle, end here: they are logged and become a
        // false result.
        qdbase::SQLMonitor(QStringLiteral("SubStatistik: ") + QString::fromUtf8(e.what()));
        S = false;
    }
    if (!S)
        meldeFehler();
    return S;
}

bool TdbStatistik::LoescheLeereZeilen()
{
    // gesenkt is filled only by sqlZaehle, so an ISAM table leaves here with true.
    if (gesenkt.empty())
        return true;
    TdbTreiber *db = getDB();
    if (!db || !db->SqLiteTreiber)
        return false;
    try {
        qdsql::Query &q = abfrage(9);
        for (const auto &[form, k] : gesenkt) {
            // The count is tested again at deletion time. A row lowered from 1 to 0 and raised to
            // 1 later in the batch is still in the list, but it no longer matches and stays.
            q.setSql(QStringLiteral("DELETE FROM ") + db->SqLiteTreiber->tabelleSql() +
                     QStringLiteral(" WHERE ") + wherePart(form) +
                     QStringLiteral(" AND worked<=0"));
            q.clearParams();
            bindeKey(q, form, k);
            q.execute();
        }
    } catch (const qdsql::DbError &e) {
        qdbase::SQLMonitor(QStringLiteral("LoescheLeereZeilen: ") + e.text());
        return false;
    }
    // Emptied only after all deletions have succeeded. After an error the keys remain for the next
    // call, and repeating one already done does no harm.
    gesenkt.clear();
    return true;
}
