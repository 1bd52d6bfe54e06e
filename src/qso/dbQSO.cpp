/*
 * Connects projects to the ISAM or SQLite tables that hold their log and print-list records, and
 * tells the table layer how such a table is keyed and which columns mirror a record. Opening runs
 * through oeffneTabelle, which picks a driver slot, settles the project's file type and key count,
 * and builds keys, columns and two callbacks. Those callbacks, BuildKeyQSO and ZuordnenQSO, work
 * from a TQSOTabellenKontext taken at opening. The slot arrays are shared between projects, so
 * closing and reading first have to find the slot that belongs to the project. Key definitions and
 * key bytes are made in separate functions and must agree in order and length.
 */
#include "qso/dbQSO.h"

#include "base/Programm.h"
#include "base/FileBaseSS.h"
#include "base/oDates.h"
#include "base/oMessages.h"
#include "base/oStrings.h"
#include "data/dbMeldung.h"
#include "data/dbSetup.h"
#include "data/dbTabelle.h"
#include "data/oSetups.h"
#include "data/sqlitedb.h"
#include "qso/QSOPrefix.h"
#include "projects/dbProjectTabelle.h"
#include "qso/Modi.h"
#include "qso/QSOFeldFormat.h"
#include "qso/QSOIntern.h"

#include <QDir>
#include <QHash>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <vector>

ToDatQSO *oDatQSO = nullptr;

using namespace qdqso;
using namespace qdqso::intern;

qdqso::TPrefixDienst &qdqso::prefixDienst()
{
    // The one instance lives in this function, so it exists from the first call on, whatever the
    // order in which other globals are initialised.
    static TPrefixDienst d;
    return d;
}

namespace {

using Namen = std::array<QString, kGlobCNrMax + 1>;

// Collects the SQL column name of each global column number. Entry 0 stays empty, so a number
// indexes the array directly; an empty name means the project has no such column, and spaltenListe
// and positionen rely on that.
Namen sqlNamen(TdbProject &projekt)
{
    Namen n;
    for (int g = 1; g <= kGlobCNrMax; ++g)
        n[size_t(g)] =
            projekt.GlobCNr2Feldname(g, false, feldOptionBit(eProjectFeldSQL), false, true);
    return n;
}

// Key texts are 8-bit texts in the system's code page.
QByteArray bytesVon(const QString &s)
{
    return qdqso::ansiBytes(s);
}

// An empty or blank date becomes day 0 instead of reaching the parser. In ascending date keys such
// records therefore come before those with a positive day number.
int32_t tagVon(const QString &datum)
{
    return datum.trimmed().isEmpty()
               ? 0
               : oDates().DateStringToDate(datum, QStringLiteral("dd.mm.yyyy"));
}

int32_t zeitVon(const QString &zeit)
{
    return zeit.trimmed().isEmpty() ? 0
                                    : oDates().TimeStringToTime(zeit, QStringLiteral("hh:mm:ss"));
}

QByteArray datumKey(int32_t tag)
{
    return bytesVon(oDates().DateToSortString(tag, true));
}

QByteArray zeitKey(int32_t t)
{
    return bytesVon(oDates().TimeToSortString(t, true));
}

bool istOvadexNeu(const TLLogbuch &LL)
{
    const QString p = LL.Logbuchprogramm.str();
    return p == QLatin1String("OVADEX5") || p == QLatin1String("OVADEX6");
}

// Gives the key length of a column in a foreign log. The column's own width counts only below 37
// and only outside the two OVADEX programs: a width of 20 gives 20, a width of 40 gives
// kFremdKeyMax. Width 0 becomes 1, so a key is never without length. ErstelleQSOKeys and
// BuildKeyQSO both call this, which keeps the declared length and the built bytes equal.
int fremdKeyLen(const TLLogbuch &LL, int spalte)
{
    int len = kFremdKeyMax;
    if (spalte >= 1 && spalte <= qdprojects::kDBBlockSpalten) {
        const int anz = LL.DBBlock[spalte - 1].anz;
        if (anz < 37 && !istOvadexNeu(LL))
            len = anz;
    }
    return len == 0 ? 1 : len;
}

// Joins the names in the order given, which is the sort order of the key. Columns the project does
// not name are left out, so {1, 44} shrinks to one column when 44 has no name.
QString spaltenListe(const Namen &n, std::initializer_list<int> felder)
{
    QStringList l;
    for (int f : felder)
        if (!n[size_t(f)].isEmpty())
            l << n[size_t(f)];
    return l.join(QLatin1Char(','));
}

// The call without prefix and suffix parts.
QString prefixBasisCall(const QString &call)
{
    // The service's function may be unset; the call is then used unchanged, so keys and columns
    // still get a text.
    const auto &p = qdqso::prefixDienst();
    return p.callAusCall ? p.callAusCall(call) : call;
}

// The project's sort list in its SQL form.
QStringList sortListe(TdbProject &projekt)
{
    QStringList ts;
    projekt.getSortItems(ts, nullptr, true, feldOptionBit(eProjectFeldSQL), true);
    return ts;
}

bool istLabelZeile(TdbProject &p)
{
    return p.GetTyp() == eProjectLabel;
}

// Pads the group to 10 and the name to 20 characters, so the two parts cannot run into each other:
// group "A" with name "BC" differs from group "AB" with name "C". FindeSlot compares exactly this
// text, so the slot must be marked with it too.
QString labelName(TdbProject &p)
{
    return oStrings().PadCut(p.Gruppe(), 10, true) + oStrings().PadCut(p.Name(), 20, true);
}

} // namespace

// ---------------------------------------------------------------- keys and columns

int qsoTabellenArt(enumQSO was)
{
    // 0 stands for a log, 1 and 2 for the two print lists. BuildKeyQSO uses the number to choose
    // the key column list and the way the confirmation mark is read.
    return was == eQSOQVX3 ? 1 : was == eQSOQVx3_2 ? 2 : 0;
}

bool qdqso::mitAwardFeldern(enumLbWas was)
{
    return was == eLbFiEingereicht || was == eLbFiBestaetigt || was == eLbFiGesperrt;
}

// Gathers once what key building and column filling need for each record, so that neither has to
// ask the project again while records are stored. The parts that depend on the file type stay
// empty for other types.
TQSOTabellenKontext QSOTabellenKontext(TdbProject &projekt, int art)
{
    TQSOTabellenKontext k;
    k.projekt = QSOProjektAus(projekt);
    k.art = art;
    k.namen = sqlNamen(projekt);
    if (k.projekt.DateiTyp() == kDateiTypStandard) {
        const QStringList ts = sortListe(projekt);
        // The index i counts empty entries too, because SortlistIndex2GlobCNr_ is asked by
        // position in the full list. Numbering only the entries kept would pair names with the
        // wrong global columns.
        for (int i = 0; i < ts.size(); ++i)
            if (!ts[i].isEmpty())
                k.sortSpalten.emplace_back(
                    ts[i],
                    projekt.SortlistIndex2GlobCNr_(i, feldOptionBit(eProjectFeldSQL), true, true));
    }
    // Key numbers start at 1, so entry 0 is not filled here.
    for (int key = 1; key <= kFremdIndexeMax; ++key)
        k.keyGlobCNr[size_t(key)] = projekt.KeyNr2GlobCNr(uint8_t(key));
    if (istSpaltenTyp(k.projekt.DateiTyp())) {
        // the columns of the table as its column list names them: up to the first unnamed
        // one, a name once whatever its case
        const TLLogbuch &LL = k.projekt.LL;
        QStringList gesehen;
        for (int c = 1; c <= qdprojects::kDBBlockSpalten; ++c) {
            const QString n = LL.DBBlock[c - 1].s.str();
            if (n.isEmpty())
                break;
            if (gesehen.contains(n, Qt::CaseInsensitive))
                continue;
            gesehen << n;
            k.dateiSpalten[size_t(c)] = n;
        }
    }
    return k;
}

// Lists the columns as "name:type:KEY" entries: first the text columns the keys sort by, then
// autore, and the record itself as a blob at the end. Own-format files get generic Fe1, Fe2 and so
// on up to LBIndexe; other types take their names from the sort list.
QStringList ErstelleQSOSpalten(TdbProject &projekt, int art)
{
    Q_UNUSED(art);
    TLLogbuch LL;
    projekt.getLL_(LL);
    QStringList r;
    if (LL.DateiTyp == kDateiTypEigene) {
        for (int i = 1; i <= LL.LBIndexe; ++i)
            r << QStringLiteral("Fe%1:string:KEY").arg(i);
    } else {
        // SQLite column names ignore case; a name comes once.
        QStringList namen;
        // Adding a name that differs only in case would give SQLite the same column twice, so the
        // first spelling stays and later ones are dropped.
        auto dazu = [&namen](const QString &s) {
            if (!s.isEmpty() && !namen.contains(s, Qt::CaseInsensitive))
                namen << s;
        };
        for (const QString &s : sortListe(projekt))
            dazu(s);
        if (LL.DateiTyp == kDateiTypStandard) {
            const Namen n = sqlNamen(projekt);
            // These columns are used by keys or lists even when the sort list does not mention
            // them, so they are added after it.
            for (int g : {44, 12, 19, 18, 16, 13, 29, 15, 14})
                dazu(n[size_t(g)]);
        }
        for (const QString &s : namen)
            r << s + QStringLiteral(":string:KEY");
    }
    r << QStringLiteral("autore:longint:KEY") << QStringLiteral("Rec:BLOB:");
    return r;
}

// Describes the keys for the table layer: length, whether duplicates may occur as passed to add,
// and the SQL columns to order by. Key 1 is the record number autore. The order of the add calls
// defines the key numbers, and BuildKeyQSO must return the text for the same number, so a key
// inserted or moved here has to be changed there as well.
void ErstelleQSOKeys(const TLLogbuch &LL, int anzahl, ToKeys &keys, bool QSOTabelle,
                     TdbProject &projekt, int art, enumTreiberTyp TreiberTyp)
{
    Q_UNUSED(art);
    if (LL.DateiTyp == kDateiTypStandard) {
        const Namen n = sqlNamen(projekt);
        keys.add(5, false,
                 QSOTabelle ? QStringLiteral("autore") : QStringLiteral("autore AUTOKEY"));
        // 13 bytes are 6 of field 3, one each for confirmation mark, band and mode, and 4 for the
        // date. Key 3 swaps band and mode; key 4 starts with 8 bytes of field 7 and so needs 15.
        if (anzahl >= 2)
            keys.add(13, true, spaltenListe(n, {3, 12, 15, 16, 1}));
        if (anzahl >= 3)
            keys.add(13, true, spaltenListe(n, {3, 12, 16, 15, 1}));
        if (anzahl >= 4)
            keys.add(15, true, spaltenListe(n, {7, 12, 15, 16, 1}));
        // From key 5 on, each field with a key length gets one key, in field order. Fields without
        // one use up no number: if fields 1 and 3 have lengths and field 2 has none, they become
        // keys 5 and 6. BuildKeyQSO counts the same way.
        int k = 5;
        for (int i = 1; i <= 55 && k <= anzahl; ++i) {
            const TLBFeld *f = projekt.getLBFeldP(i, false);
            if (!f || f->keylen == 0)
                continue;
            // A key on the date itself needs no text part, only 4 bytes of date and 4 of time.
            // Other fields put their own text in front, so a field of key length 10 gives a key of
            // 18 bytes.
            if (f->Wert == 1)
                keys.add(8, true, spaltenListe(n, {1, 44}));
            else if (f->Wert == 83)
                keys.add(8, true, spaltenListe(n, {83, 44}));
            else
                keys.add(uint8_t(f->keylen + 8), true, spaltenListe(n, {int(f->Wert), 1, 44}));
            ++k;
        }
        return;
    }
    keys.add(5, false, QStringLiteral("autore AUTOKEY"));
    if (LL.DateiTyp != kDateiTypEigene) {
        const uint8_t *sch = QSOTabelle ? LL._QSOSchluessel : LL._LBSchluessel;
        // Entry k - 2 of the column list belongs to key k, since key 1 is autore. A list starting
        // with 3, 7 makes key 2 sort by column 3 and key 3 by column 7. A column number outside
        // the block gives an empty name.
        for (int k = 2; k <= qMin(anzahl, kFremdIndexeMax); ++k) {
            const int c = sch[k - 2];
            const QString name =
                c >= 1 && c <= qdprojects::kDBBlockSpalten ? LL.DBBlock[c - 1].s.str() : QString();
            keys.add(uint8_t(fremdKeyLen(LL, c)), true, name);
        }
    } else if (TreiberTyp == eTreiberSQLite) {
        // key i + 1 orders by the field its key column list names in entry i, as an imported
        // file's; an entry not yet set orders by the field at position i
        const uint8_t *sch = QSOTabelle ? LL._QSOSchluessel : LL._LBSchluessel;
        for (int i = 1; i <= anzahl; ++i) {
            // With a list starting 4, 0 the second key orders by Fe4 and the third, whose entry is
            // not set, by Fe2. The size test comes first, so the list is not read past its end
            // when there are more keys than entries.
            const int feld = i <= int(sizeof LL._LBSchluessel) && sch[i - 1] != 0 ? sch[i - 1] : i;
            keys.add(kEigenKeyLen, true, QStringLiteral("Fe%1").arg(feld));
        }
    }
}

// Reduces a QSL field to one mark. With a test character the answer is that character if the field
// contains it, otherwise nothing. Without one the setup's own characters decide, and the answer is
// "J" or nothing; without a setup it is nothing.
QString QSLZeichen(const TQSOProjekt &projekt, int GlobCNr, enumLbWas was, QChar test,
                   TQSOSatz satz)
{
    const QString t = LbGetFeld(projekt, satz, uint8_t(GlobCNr), mitAwardFeldern(was));
    if (!test.isNull())
        return t.contains(test) ? QString(test) : QString();
    const ToSetupQSL *q = oSetups ? oSetups->getQSL() : nullptr;
    if (!q)
        return QString();
    const QString ja = QStringLiteral("J");
    if (GlobCNr == 12) {
        // For field 12 a single character from the set of confirmation marks is enough, wherever
        // it stands in the text.
        for (QChar c : t)
            if (q->BestaetigtZeichen.contains(c))
                return ja;
    } else if (GlobCNr == 13) {
        // Field 13 counts as marked both when the card is still to be sent and when it has been
        // sent. Null characters are skipped because they stand for a mark that is not set up.
        if (!q->QSLversenden[0].isNull() && t.contains(q->QSLversenden[0]))
            return ja;
        for (QChar c : q->QSLgesendet)
            if (!c.isNull() && t.contains(c))
                return ja;
    }
    return QString();
}

// Builds the bytes of key k for one record, laid out as ErstelleQSOKeys declared it. Texts are cut
// or padded to fixed widths, so the following part always starts at the same byte and plain byte
// comparison sorts correctly. A key number without a definition gives an empty key.
QByteArray BuildKeyQSO(const TQSOTabellenKontext &kontext, const TLogbuchQd &rec0, int k)
{
    const TQSOProjekt &projekt = kontext.projekt;
    // Works on a copy because the stored text length is limited to kLBGroesse before fields are
    // read, and the caller's record must stay as it is.
    auto rec = std::make_unique<TLogbuchQd>(rec0);
    if (rec->LBLaenge > kLBGroesse)
        rec->LBLaenge = kLBGroesse;
    if (k == 1)
        return bytesVon(oStrings().int2link(rec->autore, true));
    const TQSOSatz satz{rec.get(), nullptr};
    auto feld = [&](int g) { return LbGetFeld(projekt, satz, uint8_t(g), false); };
    if (projekt.DateiTyp() != kDateiTypStandard) {
        const TLLogbuch &LL = projekt.LL;
        const uint8_t *sch = kontext.art == 0 ? LL._LBSchluessel : LL._QSOSchluessel;
        // The column list has 52 usable entries here, so only keys 2 to 53 can be looked up.
        if (k < 2 || k - 2 >= 52)
            return QByteArray();
        if (istSpaltenTyp(projekt.DateiTyp())) {
            const int c = sch[k - 2];
            // Upper case makes the key order and searches independent of case. An entry of 0 has
            // no column and gives a key of padding only.
            const QString t = c >= 1 ? LbRohFeld(projekt, *rec, c, false).toUpper() : QString();
            return padCut(t, fremdKeyLen(LL, c));
        }
        if (projekt.DateiTyp() == kDateiTypEigene)
            return padCut(feld(kontext.keyGlobCNr[size_t(k)]), kEigenKeyLen);
        return QByteArray();
    }
    const int32_t tag = tagVon(feld(1));
    if (k >= 2 && k <= 4) {
        // The log takes the first character of the field as it stands, while print lists use the
        // mark from QSLZeichen, "J" or blank. The same QSO can therefore have different bytes here
        // in a log and in a print list.
        const QString q =
            kontext.art == 0
                ? feld(12).left(1)
                : QSLZeichen(projekt, 12, kontext.art == 1 ? eLbQSO : eLbQSO2, QChar(), satz);
        const QByteArray qb = padCut(q.left(1), 1);
        const QByteArray band = padCut(feld(15).left(1), 1);
        const QString mode = feld(16);
        const QByteArray a1 =
            padCut(QString(oModi().DXAwMode2Char(oModi().GetModeCodeAward(mode, true))), 1);
        if (k == 2)
            return padCut(feld(3), 6) + qb + band + a1 + datumKey(tag);
        if (k == 3)
            return padCut(feld(3), 6) + qb + a1 + band + datumKey(tag);
        // Key 4 asks for the award mode with the second argument false, where keys 2 and 3 use
        // true, so the mode byte has to be worked out again.
        const QByteArray a0 =
            padCut(QString(oModi().DXAwMode2Char(oModi().GetModeCodeAward(mode, false))), 1);
        return padCut(feld(7), 8) + qb + band + a0 + datumKey(tag);
    }
    int n = 0;
    for (int i = 1; i <= 55; ++i) {
        const TLBFeld &f = qdprojects::StandardLBFelder().f[i - 1];
        if (f.keylen == 0)
            continue;
        // Counts only fields with a key length: key 5 takes the first of them, key 6 the second.
        // The field table must list them in the same order as the project's fields seen by
        // ErstelleQSOKeys.
        if (++n != k - 4)
            continue;
        const int32_t zeit = zeitVon(feld(44));
        if (f.Wert == 1)
            return datumKey(tag) + zeitKey(zeit);
        // Subtracting from the highest day and time turns the order round, so an ascending walk
        // through this key meets the newest QSO first. A record without a date keeps day 0, gets
        // the largest value and comes last.
        if (f.Wert == 83)
            return datumKey(kKeyNeuesteTag - tag) + zeitKey(kKeyNeuesteZeit - zeit);
        // The call is keyed without prefix and suffix parts, as ZuordnenQSO also writes it into
        // its sort column. Both places have to change together, or ISAM and SQLite would sort
        // calls differently.
        const QString t = f.Wert == 2 ? prefixBasisCall(feld(2)) : feld(f.Wert);
        return padCut(t, f.keylen) + datumKey(tag) + zeitKey(zeit);
    }
    return QByteArray();
}

// Looks up the column positions once and keeps them in the context, since ZuordnenQSO runs for
// each record. Schema and column count together tell whether the kept positions still fit; when
// either differs, all of them are looked up again.
const TQSOTabellenKontext::Positionen &
TQSOTabellenKontext::positionen(const TSqliteFelder &Felder) const
{
    Positionen &p = gemerkt;
    if (p.schema == Felder.schema() && p.laenge == Felder.getLen())
        return p;
    // Position 0 stands for "no such column". The code that writes values tests for it and skips
    // the column.
    auto pos = [&Felder](const QString &name) { return name.isEmpty() ? 0 : Felder.indexOf(name); };
    p.schema = Felder.schema();
    p.laenge = Felder.getLen();
    p.autore = pos(QStringLiteral("autore"));
    p.recSize = pos(QStringLiteral("RecSize"));
    for (size_t g = 0; g < namen.size(); ++g)
        p.g[g] = pos(namen[g]);
    p.sort.clear();
    // One position is pushed for each sort column, found or not, so that index k here matches
    // index k in sortSpalten.
    for (const auto &s : sortSpalten)
        p.sort.push_back(pos(s.first));
    p.fe[0] = 0;
    for (int i = 1; i <= kEigeneStringsMax; ++i)
        p.fe[size_t(i)] = pos(QStringLiteral("Fe%1").arg(i));
    for (size_t c = 0; c < dateiSpalten.size(); ++c)
        p.datei[c] = pos(dateiSpalten[c]);
    return p;
}

// Moves data between a record buffer and the columns of its table. Reading takes only the record
// number from the columns, since the rest of the record comes from the blob. Writing fills the
// sort and search columns from the record, in a way that depends on the file type.
void ZuordnenQSO(const TQSOTabellenKontext &kontext, uint8_t *WorkBuffer, TSqliteFelder &Felder,
                 bool InBuffer)
{
    const TQSOTabellenKontext::Positionen &pos = kontext.positionen(Felder);
    if (InBuffer) {
        const int32_t a = Felder.getWert(pos.autore).toInt();
        // The record number sits at byte 4 and the text length at byte 8 of the record. Copying
        // bytes avoids relying on the alignment of the buffer.
        std::memcpy(WorkBuffer + 4, &a, 4);
        return;
    }
    const TQSOProjekt &projekt = kontext.projekt;
    int32_t autore = 0, laenge = 0;
    std::memcpy(&autore, WorkBuffer + 4, 4);
    std::memcpy(&laenge, WorkBuffer + 8, 4);
    // A stored length below 0 counts as 0 and one above kLBGroesse as kLBGroesse, so a damaged
    // length cannot give an impossible record size further down.
    int benutzt = qBound(0, laenge, kLBGroesse);
    auto rec = std::make_unique<TLogbuchQd>();
    std::memcpy(rec.get(), WorkBuffer, sizeof(TLogbuchQd));
    const TQSOSatz satz{rec.get(), nullptr};
    auto feld = [&](int g) { return LbGetFeld(projekt, satz, uint8_t(g), false); };
    auto setze = [&Felder](int i, const QString &w) {
        if (i)
            Felder.SetWert(i, w);
    };
    // Checks only the shape: ten characters with dots at the third and sixth place. It keeps the
    // text conversions away from empty or partial dates but does not test whether the day exists.
    auto istPunktDatum = [](const QString &d) {
        return d.size() == 10 && d.at(2) == QLatin1Char('.') && d.at(5) == QLatin1Char('.');
    };

    const uint8_t typ = projekt.DateiTyp();
    if (typ == kDateiTypStandard) {
        for (size_t k = 0; k < kontext.sortSpalten.size(); ++k) {
            // The values are changed to sort as text: dates go year first, calls lose prefix and
            // suffix, and times lose their colons, so 12:34:00 becomes 123400. A text that is not
            // a full date leaves the date column empty.
            const int g = kontext.sortSpalten[k].second;
            QString w = feld(g);
            if (g == 1)
                w = istPunktDatum(w) ? oDates().DMY2YMD(w) : QString();
            else if (g == 2)
                w = prefixBasisCall(w);
            else if (g == 28 || g == 44)
                w.remove(QLatin1Char(':'));
            setze(pos.sort[k], w);
        }
        // An empty time can arrive as "::00", which is "00" without colons and would look like a
        // real value, so it is stored as empty. This runs after the sort columns, so where both
        // name the same column, this value remains.
        QString zeit = feld(28).remove(QLatin1Char(':'));
        if (zeit == QLatin1String("00"))
            zeit.clear();
        setze(pos.g[28], zeit);
        for (int g : {12, 19, 18, 16, 13, 29, 15, 14, 47})
            setze(pos.g[size_t(g)], feld(g));
        // The combined date and time is only worked out when the table has a column for it.
        if (pos.g[83] != 0) {
            QString z = feld(28);
            if (z == QLatin1String("::00"))
                z.clear();
            QString esc;
            // A date or time that cannot be converted leaves this column empty; the exception must
            // not stop the record from being stored.
            try {
                esc = oDates().GetDatumESC(feld(1), z);
            } catch (const std::exception &) {
                esc.clear();
            }
            setze(pos.g[83], esc);
        }
    } else if (istSpaltenTyp(typ)) {
        // Every column holds its own text, as the lists show it and the selection tests it:
        // never a value a global column makes up for a field the QSO does not hold. Dates
        // (and the QSO date column whatever its type) in their sort form.
        const int32_t datumSpalte = projekt.Feldindex(1);
        for (int c = 1; c <= qdprojects::kDBBlockSpalten; ++c) {
            const int i = pos.datei[size_t(c)];
            if (!i)
                continue;
            bool istDatum = false;
            int32_t tag = 0;
            QString w = QSOFeldFormat(projekt, satz, c, QString(), false, istDatum, tag);
            // Turns 05.03.2024 into 2024.03.05, so that comparing text compares dates. Other texts
            // are stored as they are shown.
            if ((istDatum || c == datumSpalte) && istPunktDatum(w))
                w = w.mid(6, 4) + QLatin1Char('.') + w.mid(3, 2) + QLatin1Char('.') + w.left(2);
            Felder.SetWert(i, w);
        }
    } else if (typ == kDateiTypEigene) {
        // Each field counts with its length plus one: the texts "DL" and "" give 3 + 1 = 4. The
        // sum replaces the used length only when the record carries none, and is limited to
        // kLBGroesse.
        int summe = 0;
        for (int i = 1; i <= projekt.LL.LBIndexe && i <= kEigeneStringsMax; ++i) {
            QString w = LbGetFormat(projekt, satz, i, false);
            if (istPunktDatum(w))
                w = oDates().DMY2YMD(w);
            setze(pos.fe[size_t(i)], w);
            summe += int(w.size()) + 1;
        }
        if (laenge == 0)
            benutzt = qMin(summe, kLBGroesse);
    }
    // The stored size is the fixed head plus the used text, not the full size of the record
    // structure.
    setze(pos.recSize, QString::number(benutzt + kQSOKopf));
    setze(pos.autore, QString::number(autore));
}

// ---------------------------------------------------------------- ToDatQSO

enumQSO qdqso::layoutVonZweck(enumLbWas was, const QString &logbuchProgramm)
{
    switch (was) {
    case eLbLog:
    case eLbExpLog:
    case eLbLog2:
    case eLbQsoEing:
    case eLbLabelLog:
        return logbuchProgramm == kLogbuchprogrammAlt ? eQSOLA2000 : eQSOLVX3;
    case eLbQSO2:
    case eLbExpQSO2:
        return eQSOQVx3_2;
    default:
        return eQSOQVX3;
    }
}

// Decides which table a purpose works on. Only eLbLog leads to a log and only eLbQSO2 to the
// second list; other purposes share the first list, so the slot functions must be given one of the
// basic purposes to reach a log.
enumQSO ToDatQSO::getEnumQSO(TdbProject &projekt, enumLbWas was)
{
    if (was == eLbLog)
        return projekt.LogbuchProgramm() == kLogbuchprogrammAlt ? eQSOLA2000 : eQSOLVX3;
    return was == eLbQSO2 ? eQSOQVx3_2 : eQSOQVX3;
}

QString ToDatQSO::GetDatName(enumQSO was)
{
    switch (was) {
    case eQSOLVX3:
        return QStringLiteral("VEMPLB");
    case eQSOQVX3:
        return QStringLiteral("VEMPQSO");
    case eQSOLA2000:
        return QStringLiteral("LB99");
    case eQSOQVx3_2:
        return QStringLiteral("QO2");
    default:
        return QString();
    }
}

// Number 0 means the shared table, other numbers a table of its own: 0 gives VEMPLB, 3 gives
// VEMPLB_3. DrucklistenName follows the same pattern.
QString ToDatQSO::LogTabellenName(uint32_t nummer)
{
    if (nummer == 0)
        return GetDatName(eQSOLVX3);
    return QStringLiteral("VEMPLB_%1").arg(nummer);
}

QString ToDatQSO::DrucklistenName(uint32_t nummer)
{
    if (nummer == 0)
        return GetDatName(eQSOQVX3);
    return QStringLiteral("VEMPQSO_%1").arg(nummer);
}

// Removes the rows kept for one table number. Any DbError ends here, so the caller learns nothing
// of a failed delete.
void ToDatQSO::LoescheVolleNamen(qdsql::Connection *con, uint32_t nummer)
{
    if (!con)
        return;
    try {
        qdsql::Query q(con);
        q.setSql(QStringLiteral("DELETE FROM ") + VolleNamenTabelle() +
                 QStringLiteral(" WHERE TABELLE=?"));
        q.setParam(1, qdsql::Value::fromInt(nummer));
        q.execute();
    } catch (const qdsql::DbError &) {
        // no names kept yet
    }
}

namespace {

// How often each log and print-list table is held by a change not finished yet.
QHash<uint32_t, int> &gehalteneLogs()
{
    static QHash<uint32_t, int> h;
    return h;
}

QHash<uint32_t, int> &gehalteneListen()
{
    static QHash<uint32_t, int> h;
    return h;
}

// Holds are counted, so two changes may hold the same table and it stays held until both let go.
// Number 0 is the shared table and is not counted. Releasing a number that was not held drops to
// -1 and is removed at once, which leaves no entry behind.
void zaehle(QHash<uint32_t, int> &h, uint32_t nummer, bool halten)
{
    if (nummer == 0)
        return;
    if (halten)
        ++h[nummer];
    else if (--h[nummer] <= 0)
        h.remove(nummer);
}

} // namespace

// Each call with halten true needs a matching one with false for the same numbers; otherwise the
// tables stay listed as held until the program ends.
void ToDatQSO::HalteTabellen(uint32_t log, uint32_t liste, bool halten)
{
    zaehle(gehalteneLogs(), log, halten);
    zaehle(gehalteneListen(), liste, halten);
}

void ToDatQSO::GehalteneTabellen(QSet<uint32_t> &logs, QSet<uint32_t> &listen)
{
    for (auto it = gehalteneLogs().cbegin(); it != gehalteneLogs().cend(); ++it)
        logs.insert(it.key());
    for (auto it = gehalteneListen().cbegin(); it != gehalteneListen().cend(); ++it)
        listen.insert(it.key());
}

// Adds to the sets the table numbers in use, held ones first, then those named by the label
// projects. False means the sets may be incomplete, so a number missing from them must not be
// taken as unused.
bool ToDatQSO::BenannteTabellen(QSet<uint32_t> &logs, QSet<uint32_t> &listen)
{
    GehalteneTabellen(logs, listen);
    // A read that fails ends the walk early: what the table layer tells, or a count that
    // differs, marks the answer as incomplete.
    qddata::DbMeldungenHalten meldungen;
    TdbProject p(eProjectLabel, 0, eTreiberSQLite);
    TLLogbuch LL;
    int gelesen = 0;
    bool heil = true;
    for (bool ok = p.Erste(1, eDBLimitAll); ok; ok = p.Naechste(true, true)) {
        // a record shorter than its stored size holds no sound table numbers
        if (p.getDB() && p.getDB()->SqLiteTreiber && p.getDB()->SqLiteTreiber->BlobError != 0)
            heil = false;
        // The numbers are added even from a damaged record; the record only makes the final answer
        // false.
        p.getLL_(LL);
        logs.insert(uint32_t{LL.LBTabelle});
        listen.insert(uint32_t{LL.QSOTabelle});
        ++gelesen;
    }
    // Judged before the messages are passed on. An early end shows as fewer records read than the
    // table counts, for instance 40 of 50, even when no message came.
    const bool ganz =
        heil && p.getDB() && gelesen == p.UsedRecs() && meldungen.erste().isEmpty();
    meldungen.weitergeben();
    return ganz;
}

// Two log kinds share one array. eQSOLA2000 has none because its table uses the single driver
// dbTreiberLogbuchZ2000Vx, so callers must handle that kind before asking, or accept a null
// pointer.
arrLogDriverItem *ToDatQSO::slotFeld(enumQSO kind)
{
    switch (kind) {
    case eQSOLVX3:
    case eQSOLB6:
        return &arrTreiberLogbuchQd;
    case eQSOQVX3:
        return &arrTreiberQSOQd;
    case eQSOQVx3_2:
        return &arrTreiberQSO2Qd;
    default:
        return nullptr;
    }
}

// Slots are numbered from 1, so 0 means that none is remembered. The remembered number may be out
// of date, which is why eigenerSlot checks it.
int ToDatQSO::gemerkterSlot(TdbProject &projekt, enumQSO kind)
{
    switch (kind) {
    case eQSOLVX3:
    case eQSOLB6:
        return projekt.getLogitemindex();
    case eQSOQVX3:
        return projekt.getQsoitemindex();
    case eQSOQVx3_2:
        return projekt.getQso2itemindex();
    default:
        return 0;
    }
}

void ToDatQSO::merkeSlot(TdbProject &projekt, enumQSO kind, int slot)
{
    switch (kind) {
    case eQSOLVX3:
    case eQSOLB6:
        projekt.setLogitemindex(slot);
        break;
    case eQSOQVX3:
        projekt.setQsoitemindex(slot);
        break;
    case eQSOQVx3_2:
        projekt.setQso2itemindex(slot);
        break;
    default:
        break;
    }
}

// Searches by owner, not by the slot the project remembers, except for evaluations. Label projects
// are recognised by group and name, others by their record number. Returns -1 when the project has
// no slot or its kind has no array.
int ToDatQSO::FindeSlot(TdbProject &projekt, enumLbWas was)
{
    const enumQSO kind = getEnumQSO(projekt, was);
    arrLogDriverItem *a = slotFeld(kind);
    if (!a)
        return -1;
    // An evaluation works on the logbook slot it remembers.
    if (a == &arrTreiberLogbuchQd && projekt.GetTyp() == eProjectAuswertung &&
        projekt.getLogitemindex() > 0)
        return projekt.getLogitemindex();
    const bool label = istLabelZeile(projekt);
    const QString name = label ? labelName(projekt) : QString();
    for (int i = 1; i <= kQSOSlots; ++i) {
        const LogDriverItem &s = (*a)[size_t(i)];
        if (label ? (s.ProjectNr == kSlotLabel && s.ProjectName == name)
                  : s.ProjectNr == projekt.autore())
            return i;
    }
    return -1;
}

// Prefers slots marked as free. Only when there is none does it take over a slot whose owner is
// still entered but whose driver has neither an ISAM nor an SQLite table open. Returns -1 when all
// slots are really in use.
int ToDatQSO::FreierSlot(TdbProject &projekt, enumLbWas was)
{
    arrLogDriverItem *a = slotFeld(getEnumQSO(projekt, was));
    if (!a)
        return -1;
    for (int i = 1; i <= kQSOSlots; ++i)
        if ((*a)[size_t(i)].ProjectNr == kSlotFrei)
            return i;
    // Only a complete close frees a slot; a table object closes its table without that. With
    // every slot taken, one whose driver holds no open table serves the next project.
    for (int i = 1; i <= kQSOSlots; ++i) {
        const TdbTreiber *t = (*a)[size_t(i)].Treiber.get();
        if (!t || (!t->IsamTreiber && !t->SqLiteTreiber))
            return i;
    }
    return -1;
}

namespace {

// Keeps the folder the ISAM engine puts in front of relative file names (the start folder)
// for the open and puts it back afterwards.
class BasisPfadRahmen
{
public:
    explicit BasisPfadRahmen(bool leeren) : alt(StartVerzeichnis)
    {
        if (leeren)
            StartVerzeichnis.clear();
    }
    ~BasisPfadRahmen() { StartVerzeichnis = alt; }
    BasisPfadRahmen(const BasisPfadRahmen &) = delete;
    BasisPfadRahmen &operator=(const BasisPfadRahmen &) = delete;

private:
    QString alt;
};

} // namespace

// Works out the table name and the file path without opening anything. Opening uses them, and
// eigenerSlot repeats the calculation to recognise a project's table, so the result must depend
// only on the project, the kind and the driver type.
void ToDatQSO::tabellenName(TdbProject &projekt, enumQSO kind, enumTreiberTyp TreiberTyp,
                            QString &name, QString &datei)
{
    const bool logbuch = kind == eQSOLVX3 || kind == eQSOLB6;
    TLLogbuch LL;
    projekt.getLL_(LL);
    const auto *dirs = oSetups ? oSetups->getDirs() : nullptr;
    if (logbuch) {
        const QString import = projekt.ImportDatei();
        // A standard log is the imported file itself, so its path is taken as it is, without the
        // data folder in front.
        if (LL.DateiTyp == kDateiTypStandard) {
            name = QFileInfo(import).completeBaseName();
            datei = import;
        } else if (LL.DateiTyp == 0 || LL.DateiTyp == kDateiTypEigene) {
            // a label whose own data file is gone reads no other file's table
            const bool weg = LL.DateiTyp == kDateiTypEigene && istLabelZeile(projekt) &&
                             projekt.EigeneDatenDateiNr() == 0;
            name = import.isEmpty() || weg ? QStringLiteral("dummy") : import;
            datei = (dirs ? dirs->DirDaten : QString()) + name;
        } else {
            // Only label projects on SQLite get a numbered table of their own; on ISAM and for
            // other projects the common name is used.
            name = TreiberTyp == eTreiberSQLite && istLabelZeile(projekt)
                       ? LogTabellenName(LL.LBTabelle)
                       : GetDatName(eQSOLVX3);
            datei = (dirs ? dirs->DirDaten : QString()) + name;
        }
    } else {
        name = kind == eQSOQVX3 && TreiberTyp == eTreiberSQLite && istLabelZeile(projekt)
                   ? DrucklistenName(LL.QSOTabelle)
                   : GetDatName(kind);
        datei = (dirs ? dirs->DirTemp : QString()) + name;
    }
}

// Checks that the remembered slot still holds this project's table, and returns 0 if not. Without
// this, closing or reading could reach the table of a project that took the slot over later.
int ToDatQSO::eigenerSlot(TdbProject &projekt, enumQSO kind)
{
    arrLogDriverItem *a = slotFeld(kind);
    const int slot = gemerkterSlot(projekt, kind);
    if (!a || slot < 1 || slot > kQSOSlots)
        return 0;
    const TdbTreiber *t = (*a)[size_t(slot)].Treiber.get();
    // Only an ISAM table is read through the slot; SQLite tables through the object's own. An
    // evaluation works on the logbook slot of its project.
    if (!t || !t->IsamTreiber || projekt.GetTyp() == eProjectAuswertung)
        return slot;
    QString name, datei;
    tabellenName(projekt, kind, eTreiberIsam, name, datei);
    // Compares at most 40 characters of the name, so the project's longer names are cut before the
    // test.
    return t->IsamName == name.left(40).toLatin1() ? slot : 0;
}

// Opens one table and enters the project in a slot. The order matters: the file type and counts
// are settled and written to the project first, because the column list, the key list and the
// context read them from there.
bool ToDatQSO::oeffneTabelle(TdbProject &projekt, enumQSO kind,
                             std::unique_ptr<TdbTreiber> &TreiberLocal, enumTreiberTyp TreiberTyp)
{
    if (kind == eQSOLA2000)
        return oeffneZ2000(projekt, TreiberLocal, TreiberTyp);
    arrLogDriverItem *a = slotFeld(kind);
    if (!a)
        return false;
    const bool logbuch = kind == eQSOLVX3 || kind == eQSOLB6;
    const enumLbWas zweck = logbuch ? eLbLog : kind == eQSOQVX3 ? eLbQSO : eLbQSO2;
    const int art = qsoTabellenArt(kind);

    TLLogbuch LL;
    projekt.getLL_(LL);
    enumTreiberTabelleGruppe gruppe = logbuch ? eTreiberTabUserLogbuch : eTreiberTabUserTemp;
    QString name, datei;
    tabellenName(projekt, kind, TreiberTyp, name, datei);
    if (!logbuch) {
        const auto *dirs = oSetups ? oSetups->getDirs() : nullptr;
        const QString temp = dirs ? dirs->DirTemp : QString();
        if (!temp.isEmpty())
            QDir().mkpath(temp);
    }
    if (name.isEmpty())
        return false;

    // The search maps the purpose through getEnumQSO again. For a project of the older log program
    // eLbLog has no slot array, so both searches give -1 and its log opens only as eQSOLA2000.
    int slot = FindeSlot(projekt, zweck);
    if (slot < 1)
        slot = FreierSlot(projekt, zweck);
    if (slot < 1)
        return false;
    // The slot is remembered in memory only: opening a table writes no row.
    if (slot != gemerkterSlot(projekt, kind) && projekt.autore() != 0)
        merkeSlot(projekt, kind, slot);
    // The owner is entered before the table is opened. If opening fails, the entry stays: the next
    // try finds the same slot, and FreierSlot can still give it away as long as its driver has no
    // table open.
    LogDriverItem &item = (*a)[size_t(slot)];
    if (istLabelZeile(projekt)) {
        item.ProjectNr = kSlotLabel;
        item.ProjectName = labelName(projekt);
    } else {
        item.ProjectNr = projekt.autore();
    }

    // TLLogbuch is packed: its counts are read and written by value.
    int32_t anzahl = logbuch ? LL.LBIndexe : LL.QSOIndexe;
    const auto merkeAnzahl = [&] {
        if (logbuch)
            LL.LBIndexe = anzahl;
        else
            LL.QSOIndexe = anzahl;
    };
    // A table needs at least its main key. For print lists a count above kQSOSlots is not
    // plausible and is also replaced by 1.
    if (anzahl == 0 || (!logbuch && anzahl > kQSOSlots))
        anzahl = 1;
    enumDBKonvertTyp konv = eTreiberKonvertNo;
    if (LL.DateiTyp == kDateiTypStandard) {
        anzahl = kStandardIndexe;
    } else if (LL.DateiTyp == 0 || LL.DateiTyp == kDateiTypEigene) {
        // File type 0 is treated as an own-format file and becomes that type in the project.
        // ErstelleQSOSpalten tests only for the own-format type, so a 0 left in place would give
        // sort-list columns instead of the Fe columns.
        LL.LBIndexe = kEigeneIndexe;
        if (logbuch)
            anzahl = kEigeneIndexe;
        LL.DateiTyp = kDateiTypEigene;
        if (logbuch)
            konv = eTreiberKonvertStd;
    }
    if (istOvadexNeu(LL)) {
        anzahl = kStandardIndexe;
        if (logbuch)
            gruppe = eTreiberTabUserLogbuchExtern1;
    }
    merkeAnzahl();
    // Must come before ErstelleQSOSpalten and QSOTabellenKontext, which fetch these values from
    // the project and not from the local copy.
    projekt.setLL(LL);

    // A foreign log's keys follow the entries of its sort list.
    if (LL.DateiTyp != kDateiTypOvadexAlt && LL.DateiTyp != kDateiTypEigene &&
        LL.DateiTyp != kDateiTypStandard) {
        uint8_t *sch = logbuch ? LL._LBSchluessel : LL._QSOSchluessel;
        std::memset(sch, 0, sizeof LL._LBSchluessel);
        anzahl = 0;
        QStringList ts;
        projekt.getSortItems(ts, nullptr, false, feldOptionBit(eProjectFeldKlein), false);
        // Stores the position in the sort list, not a running number. A list with entries 1 and 3
        // filled and 2 empty gives 1, 3 and the count 2; the table then has three keys, and key 3
        // sorts by column 3.
        for (int i = 0; i < ts.size() && anzahl < int(sizeof LL._LBSchluessel); ++i)
            if (!ts[i].isEmpty())
                sch[anzahl++] = uint8_t(i + 1);
        merkeAnzahl();
        projekt.setLL(LL);
    }

    // A foreign log's list counts its keyed columns; key 1 is the main key, so the column of
    // entry j is key j + 1 and the table has one key more than the list has entries.
    const bool fremdeKeys = LL.DateiTyp != kDateiTypEigene && LL.DateiTyp != kDateiTypStandard;
    const int keyAnzahl = fremdeKeys ? std::min(anzahl + 1, kFremdIndexeMax) : anzahl;
    TTabelle t;
    ErstelleQSOKeys(LL, keyAnzahl, t.keys, !logbuch, projekt, art, TreiberTyp);
    // Declared outside the block because the table description only points to it, and it has to
    // exist while the table is opened. The lists can differ: for own-format files the Fe keys are
    // added for SQLite only.
    ToKeys keysIsam;
    if (logbuch) {
        ErstelleQSOKeys(LL, keyAnzahl, keysIsam, false, projekt, art, eTreiberIsam);
        t.keysIsam = &keysIsam;
    }
    t.name = name;
    t.datei = datei;
    t.groesse = kLogbuchQdGroesse;
    t.kopf = kQSOKopf;
    // Both callbacks hold a share of the context, so it lives as long as either of them is kept,
    // beyond the end of this method.
    auto kontext = std::make_shared<TQSOTabellenKontext>(QSOTabellenKontext(projekt, art));
    t.keyFunc = [kontext](const uint8_t *rec, int k) {
        auto r = std::make_unique<TLogbuchQd>();
        std::memcpy(r.get(), rec, sizeof(TLogbuchQd));
        return BuildKeyQSO(*kontext, *r, k);
    };
    t.felder = ErstelleQSOSpalten(projekt, art);
    t.zuordnen = [kontext](uint8_t *buf, TSqliteFelder &F, bool in, TSqLiteDriver *) {
        ZuordnenQSO(*kontext, buf, F, in);
    };
    t.gruppe = gruppe;
    t.konvert = konv;
    t.netz = true;
    t.zusatz = &projekt;

    const bool standard = LL.DateiTyp == kDateiTypStandard;
    // A standard log brings its own path, so the start folder must not be put in front of it. The
    // object restores the folder on every way out, including the early return.
    BasisPfadRahmen basis(logbuch && standard);
    const uint8_t r = qddata::oeffneTabelle(*this, t, item.Treiber, TreiberLocal, TreiberTyp);
    // 2 is the failure result; the steps below tell 0 apart from the other results.
    if (r == 2)
        return false;
    // The record needs only its autore from the columns: readings fetch no more.
    if (TreiberTyp == eTreiberSQLite && TreiberLocal && TreiberLocal->SqLiteTreiber) {
        TreiberLocal->SqLiteTreiber->setSchlankLesen({QStringLiteral("autore")});
        // The mapper writes only the autore of the head into the record.
        TreiberLocal->SqLiteTreiber->FelderZuordnenKopf = kQSOKopf;
    }
    if (r == 0 && TreiberTyp == eTreiberIsam) {
        TdbTreiber *t = item.Treiber.get();
        uint8_t *p = t->trGetPRec(false);
        if (p) {
            // The engine numbers new records on from the buffer's autore.
            if (logbuch || !standard)
                SetAutoKey_(t, 1, p + 4, TreiberTyp);
            // With no first record the buffer still holds an old number, so its autore is set to
            // 0. Number generation has to be prepared before this read, because the read
            // overwrites the number it starts from.
            if (!t->trErste(1, eDBLimit1, QString()))
                std::memset(p + 4, 0, 4);
            if (logbuch && standard)
                t->trErste(1, eDBLimit1, QString());
        }
    }
    return true;
}

namespace {

// Columns of the older log's main key (key 2) on SQLite: the call without prefix and suffix,
// the date and the time, as the main key text of a QSO names them.
const QString kZ2000Call = QStringLiteral("kCall");
const QString kZ2000Datum = QStringLiteral("kDatum");
const QString kZ2000Zeit = QStringLiteral("kZeit");

// Fills the three columns that stand for the main key. They must be written with the same
// preparation as a search uses: base call at 14 characters, then date and time in their sort form.
void hauptKeySpaltenZ2000(const uint8_t *buf, TSqliteFelder &F)
{
    TLogBuchZ2000 z;
    std::memcpy(&z, buf, sizeof z);
    const QString call = z.amCall.str();
    const QString basis = prefixBasisCall(call);
    F.SetWert(kZ2000Call, oStrings().PadCut(basis, 14, false));
    F.SetWert(kZ2000Datum, oDates().DateToSortString(z.amDatum, false));
    F.SetWert(kZ2000Zeit, oDates().TimeToSortString(z.amUTCf, false));
}

} // namespace

bool ToDatQSO::oeffneZ2000(TdbProject &projekt, std::unique_ptr<TdbTreiber> &TreiberLocal,
                           enumTreiberTyp TreiberTyp)
{
    ToKeys keys;
    KeysZ2000(keys);
    // The main key is key 2: SQLite finds a QSO again by its columns, as ISAM by its key.
    if (keys.getLen() >= 2)
        keys.arr[1].sql =
            kZ2000Call + QLatin1Char(',') + kZ2000Datum + QLatin1Char(',') + kZ2000Zeit;
    QStringList spalten = SpaltenZ2000();
    // Each insert goes in front of the last column and the list grows in between, so the three
    // stay in this order and the last column stays last. With 5 columns they land at positions 4,
    // 5 and 6, counted from 0.
    for (const QString &n : {kZ2000Call, kZ2000Datum, kZ2000Zeit})
        spalten.insert(int(spalten.size()) - 1, n + QStringLiteral(":string:KEY"));
    const QString import = projekt.ImportDatei();
    const QString name = TFileBaseSS::GetNurDateiname(import);
    if (name.isEmpty())
        return false;
    TTabelle t;
    t.name = name;
    t.datei = (oSetups ? oSetups->getDirs()->DirImport : QString()) + import;
    t.groesse = int(sizeof(TLogBuchZ2000));
    t.keys = keys;
    t.keyFunc = [](const uint8_t *rec, int k) {
        TLogBuchZ2000 z;
        std::memcpy(&z, rec, sizeof z);
        return BuildKeyZ2000(z, k);
    };
    t.felder = spalten;
    t.zuordnen = [](uint8_t *buf, TSqliteFelder &F, bool in, TSqLiteDriver *) {
        ZuordnenZ2000(buf, F, in);
        // The extra columns are only written; when reading into the buffer there is nothing to
        // take from them.
        if (!in)
            hauptKeySpaltenZ2000(buf, F);
    };
    t.gruppe = eTreiberTabUserImport;
    t.netz = true;
    BasisPfadRahmen basis(true);
    return qddata::oeffneTabelle(*this, t, dbTreiberLogbuchZ2000Vx, TreiberLocal, TreiberTyp) != 2;
}

// Opens the chosen tables in a fixed order and stops at the first failure. Tables opened before it
// stay open, so the caller has to close them. The test driver setting changes the driver type for
// eQSOLVX3 only.
bool ToDatQSO::Open(TdbProject *projekt, enumsetQSO was, std::unique_ptr<TdbTreiber> &TreiberLocal,
                    enumTreiberTyp TreiberTyp, bool TestTreiber)
{
    if (!projekt)
        return false;
    for (const enumQSO k : {eQSOLVX3, eQSOQVX3, eQSOQVx3_2, eQSOLA2000, eQSOLB6}) {
        if (!(was & qsoBit(k)))
            continue;
        const enumTreiberTyp typ = k == eQSOLVX3 && TestTreiber ? TestVXTreiber() : TreiberTyp;
        if (!oeffneTabelle(*projekt, k, TreiberLocal, typ))
            return false;
    }
    return true;
}

bool ToDatQSO::Open(TdbProject *projekt, enumLbWas was, std::unique_ptr<TdbTreiber> &TreiberLocal,
                    enumTreiberTyp TreiberTyp, bool TestTreiber)
{
    if (!projekt)
        return false;
    return Open(projekt, qsoBit(getEnumQSO(*projekt, was)), TreiberLocal, TreiberTyp, TestTreiber);
}

// Closes one table through its slot. When the slot no longer belongs to the project, nothing
// happens and TreiberLocal is not closed either.
void ToDatQSO::schliesseTabelle(TdbProject &projekt, enumQSO kind, bool closekomplett,
                                std::unique_ptr<TdbTreiber> &TreiberLocal,
                                enumTreiberTyp TreiberTyp)
{
    if (kind == eQSOLA2000) {
        closeTreiber(TreiberTyp, dbTreiberLogbuchZ2000Vx, closekomplett, TreiberLocal);
        return;
    }
    arrLogDriverItem *a = slotFeld(kind);
    if (!a)
        return;
    // never the table of another project that took the remembered slot meanwhile
    const int slot = eigenerSlot(projekt, kind);
    if (slot < 1 || slot > kQSOSlots)
        return;
    LogDriverItem &item = (*a)[size_t(slot)];
    if (!item.Treiber)
        return;
    closeTreiber(TreiberTyp, item.Treiber, closekomplett, TreiberLocal);
    // The slot becomes free only when closing has removed the driver. While a driver remains, the
    // owner stays entered so that FindeSlot leads back to the same slot.
    if (!item.Treiber) {
        item.ProjectNr = kSlotFrei;
        item.ProjectName.clear();
    }
}

void ToDatQSO::Close(TdbProject *projekt, enumsetQSO was, bool closekomplett,
                     std::unique_ptr<TdbTreiber> &TreiberLocal, enumTreiberTyp TreiberTyp,
                     bool TestTreiber)
{
    if (!projekt)
        return;
    for (const enumQSO k : {eQSOLVX3, eQSOQVX3, eQSOQVx3_2, eQSOLA2000, eQSOLB6}) {
        if (!(was & qsoBit(k)))
            continue;
        const enumTreiberTyp typ = k == eQSOLVX3 && TestTreiber ? TestVXTreiber() : TreiberTyp;
        // A driver type that was never initialised cannot have a table open, so closing is skipped
        // and the other kinds are still handled.
        if (!DBIstInitialisiert(typ))
            continue;
        schliesseTabelle(*projekt, k, closekomplett, TreiberLocal, typ);
    }
}

// The caller's own driver comes first unless it is only a dummy; then the shared driver of the
// kind or slot is used. Returns null when the project has no valid slot.
TdbTreiber *ToDatQSO::getDat(TdbProject *projekt, enumQSO was, TdbTreiber *TreiberLocal)
{
    if (TreiberLocal && !TreiberLocal->istDummy)
        return TreiberLocal;
    if (was == eQSOLA2000)
        return dbTreiberLogbuchZ2000Vx.get();
    arrLogDriverItem *a = slotFeld(was);
    if (!projekt || !a)
        return nullptr;
    const int slot = eigenerSlot(*projekt, was);
    if (slot < 1 || slot > kQSOSlots)
        return nullptr;
    return (*a)[size_t(slot)].Treiber.get();
}

// Returns the driver only if it is of the wanted type, so a table opened with the other engine
// counts as not open.
TdbTreiber *ToDatQSO::getDB(TdbProject *projekt, enumQSO was, enumTreiberTyp TreiberTyp,
                            TdbTreiber *TreiberLocal, bool TestTreiber)
{
    if (was == eQSOLVX3 && TestTreiber)
        TreiberTyp = TestVXTreiber();
    TdbTreiber *r = getDat(projekt, was, TreiberLocal);
    return r && r->trCheckTreiberTyp(TreiberTyp) ? r : nullptr;
}

// Finds the driver whose buffer holds the current record. A slot entered for the project takes
// precedence over TreiberLocal, which serves only when there is no such slot. Without a buffer the
// user gets a message with slot and project number, and the result is null.
TdbTreiber *ToDatQSO::recordDriver(TdbProject *projekt, enumLbWas was, enumTreiberTyp TreiberTyp,
                                   TdbTreiber *TreiberLocal)
{
    Q_UNUSED(TreiberTyp);
    if (!projekt)
        return nullptr;
    const enumQSO kind = getEnumQSO(*projekt, was);
    const int slot = FindeSlot(*projekt, was);
    TdbTreiber *t = nullptr;
    // Only the tables of full QSO records have one to give.
    if (kind != eQSOLA2000) {
        if (slot < 1 || slot > kQSOSlots) {
            t = getDat(projekt, kind, TreiberLocal);
        } else if (arrLogDriverItem *a = slotFeld(kind)) {
            t = (*a)[size_t(slot)].Treiber.get();
        }
    }
    if (t && t->trGetPRec(false))
        return t;
    oMessages().qvHinweis(QStringLiteral("Datenbank"), QStringLiteral("QSOR"),
                          QStringLiteral("Datenbank nicht initialisiert (") +
                              QString::number(slot) + QLatin1Char(' ') +
                              QString::number(projekt->autore()) + QLatin1Char(')'),
                          false);
    return nullptr;
}

// Copies the whole record, so the caller's copy does not change when the driver moves on. On
// failure rec keeps its former content and must not be used as a result.
bool ToDatQSO::getRecLogbuchQd(TdbProject *projekt, enumLbWas was, enumTreiberTyp TreiberTyp,
                               TdbTreiber *TreiberLocal, TLogbuchQd &rec)
{
    TdbTreiber *t = recordDriver(projekt, was, TreiberTyp, TreiberLocal);
    const uint8_t *p = t ? t->trGetPRec(false) : nullptr;
    if (!p)
        return false;
    std::memcpy(&rec, p, sizeof rec);
    return true;
}
