// Look-ups in the statistics table by value, band and mode, the small lists built from it, and
// the renaming of old entities.
#include "base/oStrings.h"
#include "data/oSetups.h"
#include "qso/Modi.h"
#include "stats/StatistikIntern.h"
#include "stats/dbStatistik.h"

using namespace qdstats::intern;

namespace {

// "(Modecode = 'a') or ..." for the codes a to z whose group is in the set (with alleDefinierten
// and an empty set: every code that has a group); start receives the first code.
QString modeBedingung(enumsetModeGruppe gruppen, bool alleDefinierten, QString *start = nullptr)
{
    QStringList teile;
    for (char c = 'a'; c <= 'z'; ++c) {
        const enumModeGruppe g = oModi().GetModeGruppe(QLatin1Char(c));
        // An empty set with alleDefinierten false selects no code at all, so the result is then
        // the empty string.
        const bool passt = gruppen == 0 ? alleDefinierten && g != eModeGruppeNotDef
                                        : (gruppen & modeGruppeBit(g)) != 0;
        if (!passt)
            continue;
        // The loop runs upwards, so start receives the lowest matching code. FindeInModeGruppe
        // begins its key search there.
        if (start && start->isEmpty())
            *start = QString(QLatin1Char(c));
        teile << QStringLiteral("(Modecode = ") + quoted(QString(QLatin1Char(c))) +
                     QLatin1Char(')');
    }
    // The terms are joined by or without an outer bracket, so the callers bracket the text before
    // they add conditions with AND. When no code matches the text is empty, and callers must test
    // for that before putting it into a statement.
    return teile.join(QStringLiteral(" or "));
}

// Old entity values and their new names.
constexpr const char *kUmbenennungen[][2] = {
    {"4O3", "4O"},    {"T9", "E7"},      {"ZK1N", "E5/N"}, {"ZK1/N", "E5/N"}, {"E5", "E5/N"},
    {"ZK1S", "E5/S"}, {"ZK1/S", "E5/S"}, {"E50", "E5/S"},  {"ZK2", "E6"},     {"TX0", "FK/C"}};

} // namespace

// Joins key parts in the column order of the key that is searched. As used here, key 1 is kind,
// name, mode, band; key 2 is kind, name, band, mode; key 3 is kind, mode, band, name. Keys 4, 5
// and 6 are the same with the entity after the kind, and 4 and 5 also have the flag after the
// name. A wrong order compares values with the wrong columns.
QString TdbStatistik::schluessel(std::initializer_list<QString> teile) const
{
    QStringList l;
    for (const QString &t : teile)
        l << t;
    return l.join(sqlTrenner());
}

// Keys 3 and 6 have the name last, so the rows of one mode and band lie together in name order.
// The entity goes through PadCut; mode, band and name are used as given.
bool TdbStatistik::SearchModeBandName(enumStatTyp STyp_, const QString &DXCC_,
                                      const QString &Modecode, const QString &BandCode_,
                                      const QString &SName_, enumDBLimitTyp dbLimit,
                                      enumDBSearch gleich)
{
    const QString t = einZeichen(ToStatistiken::GetStatChar(STyp_));
    if (!DXCC_.isEmpty())
        return Search(schluessel({t, oStrings().PadCut(DXCC_, kBreitePrefix, istIsam()), Modecode,
                                  BandCode_, SName_}),
                      6, dbLimit, gleich, QString());
    return Search(schluessel({t, Modecode, BandCode_, SName_}), 3, dbLimit, gleich, QString());
}

namespace {

// The flag part of a key: SQLite keeps the flag as the digit 0 or 1.
char mcsFuer(char mcs, bool isam)
{
    // ISAM keys carry the flag character itself. For SQLite a zero or blank becomes '0' and
    // kMcsEinzel becomes '1'; a flag already given as a digit passes unchanged, so converting
    // twice does no harm.
    if (isam)
        return mcs;
    if (mcs == 0 || mcs == ' ')
        return '0';
    return mcs == kMcsEinzel ? '1' : mcs;
}

// A zero character becomes a blank, so the flag part keeps its one place in the key. After mcsFuer
// this can only happen for ISAM.
QString flagTeil(char mcs)
{
    return mcs == 0 ? QStringLiteral(" ") : einZeichen(mcs);
}

} // namespace

// The flag counts only together with an entity, because key 5 has a flag column and key 2 has
// none. Without DXCC_ the argument mcs_ is ignored.
bool TdbStatistik::FindeNameBandMode(enumStatTyp STyp_, const QString &DXCC_, const QString &SName_,
                                     char mcs_, const QString &BandCode_, const QString &Modecode)
{
    const bool isam = istIsam();
    const KopfTeile k(STyp_, DXCC_, SName_, isam);
    if (!DXCC_.isEmpty())
        return Finde_(
            schluessel({k.typ, k.dxcc, k.name, flagTeil(mcsFuer(mcs_, isam)), BandCode_, Modecode}),
            5, true, QString());
    return Finde_(schluessel({k.typ, k.name, BandCode_, Modecode}), 2, true, QString());
}

// Gives only the leading parts of key 1 or 4. Mode and band stay open, and the rows of a name come
// ordered by mode before band.
bool TdbStatistik::SearchName(enumStatTyp STyp_, const QString &DXCC_, const QString &SName_,
                              enumDBLimitTyp dbLimit, enumDBSearch gleich, const QString &sqlzusatz)
{
    const KopfTeile k(STyp_, DXCC_, SName_, istIsam());
    if (!DXCC_.isEmpty())
        return Search(schluessel({k.typ, k.dxcc, k.name}), 4, dbLimit, gleich, sqlzusatz);
    return Search(schluessel({k.typ, k.name}), 1, dbLimit, gleich, sqlzusatz);
}

// Same leading parts as SearchName, but through key 2 or 5, so the rows of a name come ordered by
// band before mode.
bool TdbStatistik::SearchName2(enumStatTyp STyp_, const QString &DXCC_, const QString &SName_,
                               enumDBLimitTyp dbLimit, enumDBSearch gleich)
{
    const KopfTeile k(STyp_, DXCC_, SName_, istIsam());
    if (!DXCC_.isEmpty())
        return Search(schluessel({k.typ, k.dxcc, k.name}), 5, dbLimit, gleich, QString());
    return Search(schluessel({k.typ, k.name}), 2, dbLimit, gleich, QString());
}

// Uses key 4 even for an empty entity, and DXCC_ goes into the key as given, without PadCut.
bool TdbStatistik::SearchDXCC(enumStatTyp STyp_, const QString &DXCC_, enumDBLimitTyp dbLimit,
                              enumDBSearch gleich)
{
    const QString t = einZeichen(ToStatistiken::GetStatChar(STyp_));
    return Search(schluessel({t, DXCC_}), 4, dbLimit, gleich, QString());
}

// Search counterpart of FindeNameBandMode with the same keys and flag rule. SQLZusatz is passed on
// as an extra condition, which FindeInModeGruppe uses to narrow the rows to its mode groups.
bool TdbStatistik::SearchNameBandMode(enumStatTyp STyp_, const QString &DXCC_,
                                      const QString &SName_, char mcs_, const QString &BandCode_,
                                      const QString &Modecode, enumDBLimitTyp dbLimit,
                                      enumDBSearch gleich, const QString &SQLZusatz)
{
    const bool isam = istIsam();
    const KopfTeile k(STyp_, DXCC_, SName_, isam);
    if (!DXCC_.isEmpty())
        return Search(
            schluessel({k.typ, k.dxcc, k.name, flagTeil(mcsFuer(mcs_, isam)), BandCode_, Modecode}),
            5, dbLimit, gleich, SQLZusatz);
    return Search(schluessel({k.typ, k.name, BandCode_, Modecode}), 2, dbLimit, gleich, SQLZusatz);
}

bool TdbStatistik::SearchNameModeBandCS(enumStatTyp STyp_, const QString &DXCC_,
                                        const QString &SName_, char mcs_, const QString &Modecode,
                                        const QString &Bandcode, enumDBLimitTyp dbLimit,
                                        enumDBSearch gleich, const QString &SQLZusatz)
{
    ToStrings &st = oStrings();
    const bool isam = istIsam();
    const KopfTeile k(STyp_, DXCC_, SName_, isam);
    // Key 1 has no flag column, so mcs_ plays no part without an entity.
    if (DXCC_.isEmpty())
        return Search(schluessel({k.typ, k.name, Modecode, Bandcode}), 1, dbLimit, gleich,
                      SQLZusatz);
    const char m = mcsFuer(mcs_, isam);
    // After mcsFuer the single-mode flag is '1' for SQLite but still kMcsEinzel for ISAM, so both
    // forms are tested.
    const bool einzel = m == kMcsEinzel || m == '1';
    const bool modeBand = !Modecode.isEmpty() || !Bandcode.isEmpty();
    // Keys of single-mode rows hold a mode name, those of other rows a one-letter code, in a
    // column of the same width. The code is therefore filled with kBreiteMode - 1 blanks: at a
    // width of 12, one letter and 11 blanks. Without mode and band the key ends earlier, and for
    // other than single-mode rows even the flag is left out.
    QString s;
    if (einzel && modeBand)
        s = schluessel(
            {k.typ, k.dxcc, k.name, flagTeil(m), st.PadCut(Modecode, kBreiteMode, isam), Bandcode});
    else if (einzel)
        s = schluessel({k.typ, k.dxcc, k.name, flagTeil(m)});
    else if (modeBand)
        s = schluessel({k.typ, k.dxcc, k.name, flagTeil(m),
                        Modecode + QString(kBreiteMode - 1, QLatin1Char(' ')), Bandcode});
    else
        s = schluessel({k.typ, k.dxcc, k.name});
    return Search(s, 4, dbLimit, gleich, SQLZusatz);
}

// The walk is not limited and may run on past the value asked for, so the caller decides where to
// stop.
bool TdbStatistik::sucheAbWert(enumStatTyp STyp_, const QString &DXCC_, const QString &SName_)
{
    // Only the parts given are compared, the last one from the value on.
    const KopfTeile k(STyp_, DXCC_, SName_, istIsam());
    if (DXCC_.isEmpty())
        return Search(schluessel({k.typ, k.name}), 1, eDBLimitAll, eDBSearchCheckedAlle, QString());
    return Search(schluessel({k.typ, k.dxcc, k.name}), 4, eDBLimitAll, eDBSearchCheckedAlle,
                  QString());
}

// Collects the names of the total rows, which carry 'z' as mode and as band. Two names A and B
// give ";A;B;" and no hit gives ";", so a caller can look for ";A;" without matching part of a
// longer name.
QString TdbStatistik::ListeNamenAuf(enumStatTyp STyp_, const QString &DXCC_)
{
    const QString t = einZeichen(ToStatistiken::GetStatChar(STyp_));
    const QString z = QStringLiteral("z");
    bool ok =
        !DXCC_.isEmpty()
            ? Search(schluessel({t, oStrings().PadCut(DXCC_, kBreitePrefix, istIsam()), z, z}), 6,
                     eDBLimitAll, eDBSearchCheckedGleich, QString())
            : Search(schluessel({t, z, z}), 3, eDBLimitAll, eDBSearchCheckedGleich, QString());
    QString r;
    const char typ = ToStatistiken::GetStatChar(STyp_);
    while (ok) {
        // The ISAM search stops at the key's first row; its walk must not leave the kind.
        if (STyp() != typ || ModeCode() != 'z' || BandCode() != 'z')
            break;
        r += QLatin1Char(';') + SName();
        ok = Naechste(false, true);
    }
    return r + QLatin1Char(';');
}

// Lists the distinct codes of one column for a value, framed by semicolons. It needs the grouping
// of SQLite; for ISAM or a closed table the result is the empty list ";".
QString TdbStatistik::listeCodes(enumStatTyp STyp_, const QString &DXCC_, const QString &AktStat,
                                 const QString &spalte, char code, bool nachBand)
{
    QString r = QStringLiteral(";");
    if (istIsam() || !getDB())
        return r;
    const QString t = einZeichen(ToStatistiken::GetStatChar(STyp_));
    // The last bracket is left open on purpose. Each further part begins by closing it, and the
    // final one is closed after the entity part, so a part added here must keep this pattern. The
    // flag '0' leaves out the single-mode rows.
    QString bed = QStringLiteral("(SName=") + quoted(AktStat) + QStringLiteral(") and (STyp=") +
                  quoted(t) + QStringLiteral(") and (amcs=") + quoted(QStringLiteral("0"));
    if (code != 0)
        bed += (nachBand ? QStringLiteral(") and (ModecodeModeS=")
                         : QStringLiteral(") and (Bandcode=")) +
               quoted(einZeichen(code));
    if (!DXCC_.isEmpty())
        bed += QStringLiteral(") and (DXCC=") + quoted(DXCC_);
    bed += QLatin1Char(')');
    // The key is chosen so that the fixed code stands before the listed one. For bands these are
    // keys 1 and 4, with the mode ahead of the band; for modes 2 and 5, with the band ahead.
    const int key = DXCC_.isEmpty() ? (nachBand ? 1 : 2) : (nachBand ? 4 : 5);
    for (bool ok = DoGroupBy(key, bed, spalte); ok; ok = Naechste(false, true)) {
        const char c = nachBand ? BandCode() : ModeCode();
        r += zeichenText(c) + QLatin1Char(';');
    }
    ResetGroupBy(false);
    return r;
}

// Fixes the mode code mc and lists bands; with mc 0 the mode is not restricted.
QString TdbStatistik::ListeBaenderAuf(enumStatTyp STyp_, const QString &DXCC_,
                                      const QString &AktStat, char mc)
{
    return listeCodes(STyp_, DXCC_, AktStat, QStringLiteral("Bandcode"), mc, true);
}

// Mirror of ListeBaenderAuf: fixes the band code bc and lists modes; with bc 0 the band is not
// restricted.
QString TdbStatistik::ListeModiAuf(enumStatTyp STyp_, const QString &DXCC_, const QString &AktStat,
                                   char bc)
{
    return listeCodes(STyp_, DXCC_, AktStat, QStringLiteral("Modecode"), bc, false);
}

// Appends to ts and does not empty it first. For ISAM, or when the table is not open, ts stays as
// it was.
void TdbStatistik::GetListeInBandModeGruppe(enumStatTyp c, enumsetModeGruppe mcgruppe, char bc,
                                            const QString &statbestaetigtzeichen, bool bestaetigt,
                                            QStringList &ts)
{
    if (istIsam() || !getDB())
        return;
    const QString modi = modeBedingung(mcgruppe, true);
    // No mode of the groups: no row can match.
    if (modi.isEmpty())
        return;
    QString bed;
    // Both 'z' and 0 stand for no restriction to a band.
    if (bc != 'z' && bc != 0)
        bed = QStringLiteral("(Bandcode = ") + quoted(einZeichen(bc)) + QStringLiteral(") AND ");
    // The bracket opened at the end is closed by the double bracket in either branch below.
    bed += QStringLiteral("(STyp=") + quoted(einZeichen(ToStatistiken::GetStatChar(c))) +
           QStringLiteral(") AND (") + modi + QStringLiteral(") AND (");
    if (bestaetigt) {
        // Letters given by the caller win; the letters of the setup are only the fallback for an
        // empty argument.
        QString letters = statbestaetigtzeichen;
        if (letters.isEmpty() && oSetups)
            letters = oSetups->getQSL()->BestaetigtZeichen;
        // One test per letter, joined by OR: for the letters A and B a row passes when its
        // confirms text holds either of them. The count must be above zero in addition.
        QStringList tests;
        for (QChar l : letters)
            tests << QStringLiteral("INSTR(confirms,") + quoted(QString(l)) + QLatin1Char(')');
        // Without letters every confirmation counts.
        if (!tests.isEmpty())
            bed += tests.join(QStringLiteral(" OR ")) + QStringLiteral(") AND (");
        bed += QStringLiteral("(confirmed > ") + quoted(QStringLiteral("0")) + QStringLiteral("))");
    } else {
        bed += QStringLiteral("(worked > ") + quoted(QStringLiteral("0")) + QStringLiteral("))");
    }
    // Grouping by SName makes a value that was worked in several modes or bands appear once.
    for (bool ok = DoGroupBy(1, bed, QStringLiteral("SName")); ok; ok = Naechste(false, true))
        ts << SName() + QLatin1Char(';');
    ResetGroupBy(true);
}

// Tells whether the current row counts as confirmed. A zero count ends the test whatever letters
// are stored; with no letters asked for a positive count is enough; otherwise one common letter
// suffices, so a row with "AB" passes for "BC".
bool TdbStatistik::IstBestaetigt(const QString &sBestaetigtzeichen)
{
    const int32_t c = confirm();
    if (c == 0)
        return false;
    if (sBestaetigtzeichen.isEmpty())
        return c > 0;
    const QString letters = Confirms();
    for (QChar x : sBestaetigtzeichen)
        if (letters.contains(x))
            return true;
    return false;
}

// Returns 0 when no matching row is found, 1 when there is one, and 2 when one of them is
// confirmed with an accepted letter. A search for a single row settles 0 first, and only then are
// the confirmed rows walked.
uint8_t TdbStatistik::FindeInModeGruppe(enumStatTyp c, enumsetModeGruppe mcgruppe, char bc,
                                        const QString &SN, const QString &statbestaetigtzeichen)
{
    const char typ = ToStatistiken::GetStatChar(c);
    // Both names are brought to the same full width before comparing, so trailing blanks in the
    // row or the argument make no difference.
    const QString name = oStrings().PadCut(SN, kBreiteName, true);
    // A search finds the first row from its key on; only rows of the value count.
    const auto vomWert = [&] {
        return STyp() == typ && oStrings().PadCut(SName(), kBreiteName, true) == name;
    };
    const QString nullText = quoted(QStringLiteral("0"));
    QString modi;
    // Combines a condition with the mode condition without leaving a stray AND when either of them
    // is empty.
    const auto mitModi = [&](const QString &bed) {
        if (modi.isEmpty())
            return bed;
        return bed.isEmpty() ? modi : bed + QStringLiteral(" AND ") + modi;
    };
    const QString bestaetigtBed = QStringLiteral("(confirmed > ") + nullText + QLatin1Char(')');
    if (bc == 'z') {
        const QString m = mcgruppe ? modeBedingung(mcgruppe, false) : QString();
        if (!m.isEmpty())
            modi = QLatin1Char('(') + m + QLatin1Char(')');
        // The zero character sorts before every mode code, so the search begins ahead of the first
        // mode row of the value.
        const QString mode(QChar(0));
        if (!SearchNameModeBandCS(c, QString(), SN, ' ', mode, QString(), eDBLimit1,
                                  eDBSearchCheckedAlle, modi) ||
            !vomWert())
            return 0;
        // The condition only demands a count above zero. The row may still hold other letters than
        // the accepted ones, so the walk goes on until IstBestaetigt agrees or the value ends.
        for (bool ok = SearchNameModeBandCS(c, QString(), SN, ' ', mode, QString(), eDBLimitAll,
                                            eDBSearchCheckedAlle, mitModi(bestaetigtBed));
             ok && vomWert(); ok = Naechste(true, true))
            if (IstBestaetigt(statbestaetigtzeichen))
                return 2;
        return 1;
    }
    QString start;
    const QString m = modeBedingung(mcgruppe, true, &start);
    // No mode of the groups: nothing can be worked there.
    if (m.isEmpty())
        return 0;
    // The bracket is needed because the condition is joined with others by AND, which binds more
    // tightly than or.
    modi = QLatin1Char('(') + m + QLatin1Char(')');
    const QString band = zeichenText(bc);
    if (!SearchNameBandMode(c, QString(), SN, ' ', band, start, eDBLimit1, eDBSearchCheckedAlle,
                            modi) ||
        !vomWert())
        return 0;
    for (bool ok = SearchNameBandMode(c, QString(), SN, ' ', band, start, eDBLimitAll,
                                      eDBSearchCheckedAlle, mitModi(bestaetigtBed));
         ok && vomWert(); ok = Naechste(true, true))
        if (IstBestaetigt(statbestaetigtzeichen))
            return 2;
    return 1;
}

// Renames entities in the value column of the DXCC rows, and only for ISAM tables of the type
// eStatistikVX.
void TdbStatistik::Korrektur()
{
    if (!istIsam() || Typ != eStatistikVX)
        return;
    const char typ = ToStatistiken::GetStatChar(stDXCC);
    // No new name in the list is also an old one, so the order of the pairs does not matter and a
    // second run finds nothing left to do.
    for (const auto &paar : kUmbenennungen) {
        const QString alt = QLatin1String(paar[0]), neu = QLatin1String(paar[1]);
        const auto suche = [&] {
            return SearchName(stDXCC, QString(), alt, eDBLimit1, eDBSearchCheckedGleich, QString());
        };
        // A renamed row no longer has the searched key, so each round searches afresh instead of
        // stepping on. The exact comparison keeps a search for "E5" from taking "E5/N". A failed
        // Change must end the loop, as the same row would be found again.
        while (suche() && STyp() == typ && SName() == alt) {
            setSName(neu);
            if (!Change(eDBChangeFast))
                break;
        }
    }
}

void ToDatStatistik::Korrektur(enumDBKorrektur eK, enumsetStatistik was, TdbProject *dbProjectFest,
                               enumTreiberTyp TreiberTyp, std::unique_ptr<TdbTreiber> &)
{
    // The flag stops a nested call, which would otherwise start the renaming again while it is
    // still running.
    if (inKorrektur)
        return;
    inKorrektur = true;
    // Clears the flag on every way out of the function, including the early return below and an
    // exception. Without it one aborted run would block the later ones.
    struct Waechter
    {
        bool &b;
        ~Waechter() { b = false; }
    } waechter{inKorrektur};
    // Work is done only for the table eStatistikVX and for three of the occasions; other calls
    // leave before the table is opened.
    if (!(was & statistikBit(eStatistikVX)) ||
        (eK != eDBKorrekturStartImmer && eK != eDBKorrekturClose && eK != eDBKorrekturUpdate))
        return;
    TdbStatistik st(eStatistikVX, dbProjectFest, eDBFlushNein, TreiberTyp);
    st.Korrektur();
}
