/*
 * Paints the list form of a QSO browser row by row, turns search text into a filter, supplies the
 * row colours and moves columns in a project's column tables. Painting builds the column set once
 * from the list head, then for each row loads the record, computes the cell texts, sets the widths
 * and draws. Searching splits the text into words, sorts them into date, call, mode and band
 * conditions and hands the filter with its parameters to the browser. All of it leans on brow and
 * dbProjectFest, and each path checks the ones it needs before it starts.
 */
#include "lists/DatenQSOBrowListe.h"

#include "base/BaseHooks.h"
#include "base/oDates.h"
#include "ui/qvForm.h"
#include "browse/qvBrow.h"
#include "browse/qvBrowDBListe.h"
#include "browse/qvSuchPanel.h"
#include "data/dbBase_SqLite.h"
#include "data/oSetups.h"
#include "lists/DatenQSOBrowCtrl.h"
#include "prefix/dbPrefix.h"
#include "projects/FelderLogStatTypen.h"
#include "projects/dbProjectSpalten.h"
#include "projects/dbProjectTabelle.h"
#include "qso/Baender.h"
#include "qso/Modi.h"
#include "qso/dbQSO.h"
#include "qso/oMatchQSO.h"
#include "ui/Grafik.h"
#include "ui/LayoutBasis.h"

#include <QDate>
#include <QRegularExpression>
#include <cstring>

static_assert(DBListeMaxFelder == 100);

namespace qdlists {

// Column numbers are looked up in a chain where the first match wins. A column without a branch
// keeps minimum 0, which SetzeListeFeldBreiten reads as "no entry"; an optimum of 0 likewise
// leaves the field's own optimum alone.
ListeFeldBreite listeFeldBreite(int g, int id, int d)
{
    const auto in = [g](std::initializer_list<int> l) {
        for (int x : l)
            if (x == g)
                return true;
        return false;
    };
    const bool id20 = id == 20, id63 = id == 63;
    ListeFeldBreite b;
    // Columns 18 and 41 grow with the decimals d: with d = 3 they get a minimum of 6 and an
    // optimum of 9, or 7 under browse id 63.
    const auto setze = [&b](int mi, int op, bool r = false) {
        b.minimum = mi;
        b.optimum = op;
        b.rechts = r;
    };
    if (g == 1)
        setze(8, 10);
    else if (in({2, 45}))
        setze(6, id20 ? 13 : id63 ? 12 : 14);
    else if (in({3, 11}))
        setze(4, 5);
    else if (in({4, 5, 21}))
        setze(3, 4);
    else if (g == 6) {
        setze(4, id20 || id63 ? 8 : 6);
        b.kurz = QStringLiteral("Loc");
    } else if (in({7, 69}))
        setze(3, 6);
    else if (g == 8)
        setze(2, 0);
    else if (in({9, 20}))
        setze(8, 15);
    else if (g == 10)
        setze(6, 0);
    else if (in({12, 13}))
        setze(3, id20 ? 7 : 5);
    else if (g == 16)
        setze(3, 5);
    else if (in({17, 40}))
        setze(4, 6, true);
    else if (in({18, 41}))
        setze(d + 3, id63 ? d + 4 : d + 6, true);
    else if (g == 19)
        setze(8, id20 || id63 ? 10 : 15);
    else if (in({23, 35, 36}))
        setze(6, 10);
    else if (in({24, 25, 26}))
        setze(5, 6);
    else if (in({27, 29}))
        setze(10, id63 ? 10 : 20);
    else if (in({28, 37, 44}))
        setze(5, 0);
    else if (in({30, 31, 48}))
        setze(3, 6);
    else if (g == 32)
        setze(3, 5, true);
    else if (in({33, 34}))
        setze(6, 14);
    else if (in({38, 46}))
        setze(8, id63 ? 10 : 14);
    else if (g == 42)
        setze(4, id20 || id63 ? 8 : 6);
    else if ((g >= 51 && g <= 56) || (g >= 79 && g <= 82))
        setze(8, 14, true);
    else if (g == 59) {
        setze(6, 0, true);
        b.kurz = QStringLiteral("Nr.");
    } else if ((g >= 60 && g <= 65) || (g >= 75 && g <= 78))
        setze(8, 14);
    else if (g == 68)
        setze(5, 0, true);
    return b;
}

// Column 3 is settled before the table is searched; a column that is in neither place is asked for
// under its own name.
QString listeWertFeld(int g, const QString &feldname, bool landname)
{
    if (g == 3)
        return landname ? QStringLiteral("DXCC / Land") : feldname;
    // The closing point belongs to the name: column 18 is asked for as "Freq1.", whatever feldname
    // holds.
    static constexpr struct
    {
        int feld;
        const char *text;
    } kWerte[] = {{18, "Freq1."},   {2, "Call."},   {6, "Locator."}, {7, "DOK."},
                  {29, "Remarks."}, {41, "Freq2."}, {59, "Nr."},     {69, "LDK."}};
    for (const auto &w : kWerte)
        if (w.feld == g)
            return QString::fromLatin1(w.text);
    return feldname;
}

// Two independent reasons make a column bold. One without a sort key can only become bold through
// callfett, and that applies to columns 2 and 45 alone.
bool listeFett(const QString &key, int aktKey, int g, bool callfett)
{
    // A key text "6-36" belongs to keys 6 and 36, not to 3.
    if (!key.isEmpty() && TqvBrowDBListeCtrl::SchluesselPasst(key, aktKey))
        return true;
    return (g == 2 || g == 45) && callfett;
}

} // namespace qdlists

namespace {

// The cast yields null for a browser without a list control as well as for one with a different
// kind, so callers need a single test. The browser keeps ownership.
TqvBrowDBListeCtrl *dbListe(TqvBrow *b)
{
    return b ? dynamic_cast<TqvBrowDBListeCtrl *>(b->BrowDBListeCtrl.get()) : nullptr;
}

} // namespace

void TDatenQSOBrowCtrl::BrowOnDrawDBListeUeberschrift()
{
    // The spacing is not used here; the call is made for the widths it works out in the list.
    int abstand = 0;
    BerechneListeFeldBreiten(abstand, false);
}

// Used entries are packed from the front without gaps, so an empty felder[0] means that nothing
// has been filled. If the second of three head columns has no caption, columns 1 and 3 land in
// felder[0] and felder[1].
void TDatenQSOBrowCtrl::FuelleListeFelder(TarrBrowDBListeFelder &felder)
{
    // Emptied before the checks, so without a head or project no old columns remain and the next
    // row painted tries again.
    felder = TarrBrowDBListeFelder{};
    const TQSOKopf k = BaueKopf();
    if (!k.gesetzt || !dbProjectFest)
        return;
    const bool standard = dbProjectFest->DateiTyp() == qdprojects::kDateiTypStandard;
    size_t n = 0;
    // Head columns count from 1, while the list fields count from 0.
    for (int i = 1; i < int(k.globc.size()) && n < felder.size(); ++i) {
        const int g = k.globc[size_t(i)];
        if (g <= 0 || k.captions[size_t(i)].isEmpty())
            continue;
        TBrowDBListeFelderRec &f = felder[n++];
        f.globcindex = g;
        // Only a standard project can name the field from its global number; other file types keep
        // the raw caption, which FuelleListeWerte may need to find the value.
        f.Feldname = standard ? dbProjectFest->GlobCNr2Feldname(
                                    g, false, feldOptionBit(eProjectFeldSQL), false, true)
                              : k.rohcaptions[size_t(i)];
        f.OptAnzeigeName = k.captions[size_t(i)];
        // Key 6 is written as "6-36" so that listeFett marks the column under either sort key. A
        // key of 0 or less leaves the text empty.
        const int key = k.col2key[i];
        if (key > 0)
            f.key = key == 6 ? QStringLiteral("6-36") : QString::number(key);
    }
}

// Index is the panel on screen, not the record: PanelRowID translates it into the row to load.
void TDatenQSOBrowCtrl::BrowOnDrawDBListePanel(QWidget *, int Index)
{
    TqvBrowDBListeCtrl *liste = dbListe(brow);
    if (!liste || !liste->VorbereitungPaintPanel(Index))
        return;
    const QString zeile = QString::number(Index);
    qdbase::SQLMonitor(QStringLiteral("TDatenQSOBrowCtrl.BrowOnDrawDBListePanel ") + zeile +
                       QStringLiteral(" in"));
    if (brow->brLayout == ebrLayoutListe1) {
        // The row record and the prefix object must exist before FuelleListeWerte receives
        // references to them.
        sichereBuildrow();
        sicherePrefix();
        TarrBrowDBListeFelder &felder = liste->DBListeFelder;
        // The columns are built once and reused for all rows; only their texts change from row to
        // row.
        if (felder[0].globcindex <= 0)
            FuelleListeFelder(felder);
        // The same record object is reloaded for each row; if the load fails, no text is drawn for
        // it.
        if (dbQSOBuildrow && dbQSOBuildrow->reloadRef(int(liste->PanelRowID(Index)))) {
            FuelleListeWerte(felder, *dbQSOBuildrow, *dbPrefixBuildrow);
            int abstand = 0;
            BerechneListeFeldBreiten(abstand, true);
            if (liste->PaintPanelVorTextout(Index)) {
                // Only a negative linksstart shifts the row, to the left; a positive one counts as
                // 0. With -50 at 96 dpi the first column starts at x = 20 - 50 = -30.
                const int versatz = std::min(0, liste->linksstart);
                // Left margin of 20 pixels at 96 dpi, so 30 at 144 dpi. Multiplying first matters,
                // since 144 / 96 alone would be cut to 1. BerechneListeFeldBreiten uses the same
                // formula and has to stay in step.
                const int fest = brow->logicalDpiX() > 0 ? 20 * brow->logicalDpiX() / 96 : 20;
                int x = fest + versatz;
                const int akt = brow->GetCurrentKeyNr();
                const bool callfett = oSetups && oSetups->getWeitere()->callfett;
                for (const TBrowDBListeFelderRec &f : felder) {
                    if (f.globcindex <= 0)
                        continue;
                    liste->DoText(f.Wert, x, 100, f.aktwidth,
                                  qdlists::listeFett(f.key, akt, f.globcindex, callfett), false,
                                  false, abstand, f.rechtsbuendig_, false);
                    x += abstand;
                }
                // The shift is taken out again so that the width does not depend on scrolling: x =
                // 400 with a shift of -50 reports 450.
                liste->SetPaintedWidth(x - versatz);
            }
        }
    }
    qdbase::SQLMonitor(QStringLiteral("TDatenQSOBrowCtrl.BrowOnDrawDBListePanel ") + zeile +
                       QStringLiteral(" out"));
}

// --- The search panel

namespace {

// Whether w names a mode: the unknown names fall to the digital code, so that code counts
// only for its own display name.
bool istModus(const QString &w, QChar &code)
{
    const ToModi &m = oModi();
    code = m.GetModeCode(w);
    if (code.isNull() || code == QLatin1Char(' '))
        return false;
    const QChar unbekannt = m.GetModeCode(QStringLiteral("?"));
    return code != unbekannt ||
           m.GetModeCode2string(code, QString()).compare(w, Qt::CaseInsensitive) == 0;
}

// A date word (digits and points) as "dd.mm.yyyy", or a year; false for any other word.
bool istDatum(const QString &w, QString &datum, int &jahr)
{
    static const QRegularExpression nurZiffern(QStringLiteral("^[0-9.]+$"));
    if (!nurZiffern.match(w).hasMatch())
        return false;
    // Stays 0 for a full date, which is how SuchFilter tells a single day from a year.
    jahr = 0;
    if (!w.contains(QLatin1Char('.'))) {
        if (w.size() != 4)
            return false;
        jahr = w.toInt();
        return true;
    }
    const QStringList t = w.split(QLatin1Char('.'));
    const int tag = t.value(0).toInt();
    const int monat = t.value(1).toInt();
    // A missing year means the current one: "3.5." is 3 May of this year.
    int j = t.value(2).isEmpty() ? oDates().Now().date().year() : t.value(2).toInt();
    // Two-digit years split at 50: 49 becomes 2049 and 50 becomes 1950.
    if (t.value(2).size() == 2)
        j += j < 50 ? 2000 : 1900;
    const QDate d(j, monat, tag);
    // Numbers with a point that are no date end here: "14.070" would need a month 70, so the word
    // is treated as an ordinary one.
    if (!d.isValid())
        return false;
    datum = d.toString(QStringLiteral("dd.MM.yyyy"));
    return true;
}

} // namespace

// Words keep their typed order and appear once, regardless of case. Synonyms follow the word that
// brought them in, so the first entry is the first usable word typed: "ssb dl1" gives ssb, PHONE,
// USB, VOICE, dl1.
QStringList TDatenQSOBrowCtrl::SuchWorte(const QString &text)
{
    QStringList worte;
    const auto dazu = [&worte](const QString &w) {
        if (!worte.contains(w, Qt::CaseInsensitive))
            worte << w;
    };
    for (const QString &w : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Single characters are dropped, so a text such as "a b" gives an empty list, which the
        // callers must expect.
        if (w.size() < 2)
            continue;
        dazu(w);
        const QString g = w.toUpper();
        if (g == QLatin1String("PHONE") || g == QLatin1String("SSB")) {
            for (const char *x : {"PHONE", "SSB", "USB", "VOICE"})
                dazu(QString::fromLatin1(x));
        } else if (g == QLatin1String("DIGITAL")) {
            // Each digital mode is added by its display name and later passes through istModus
            // like a typed word.
            for (QChar c : oModi().alleModiDigital())
                dazu(oModi().GetModeCode2string(c, QString()));
        }
    }
    return worte;
}

// Conditions of one kind are joined with OR, the kinds with AND: "ssb 80m" asks for one of the
// phone modes and the 80m band. Without a project or a usable word the filter stays empty.
TDatenQSOBrowCtrl::TSuchFilter TDatenQSOBrowCtrl::SuchFilter(const QString &text)
{
    TSuchFilter r;
    if (!dbProjectFest)
        return r;
    const QStringList worte = SuchWorte(text);
    if (worte.isEmpty())
        return r;
    const ToMatchQSO &m = oMatchQSO();
    QStringList daten, calls, modi, baender;
    // Creates one condition and collects its values in r.parameter, which must travel with the
    // filter. An empty condition is dropped so that no join contains a blank part.
    const auto bedingung = [&](QStringList &gruppe, int g, enumMatchOperator op,
                               const QString &wert) {
        const QString s = m.ErstelleSQLParameter(g, op, wert, dbProjectFest, r.parameter);
        if (!s.isEmpty())
            gruppe << s;
    };
    for (const QString &w : worte) {
        QChar code;
        QString datum;
        int jahr = 0;
        // The order of the tests decides: mode, then band, then date, and whatever is left is
        // searched as a call.
        if (istModus(w, code)) {
            bedingung(modi, 14, eMatchGleich, QString(code));
        } else if (oBaender().BandName2Code(w) != QLatin1Char(' ')) {
            bedingung(baender, 15, eMatchGleich, w);
        } else if (istDatum(w, datum, jahr)) {
            if (jahr > 0) {
                const QString j = QString::number(jahr);
                // The two bounds need AND, but the date group is joined with OR, so they are
                // paired in parentheses first: 2023 becomes from 01.01.2023 to 31.12.2023. With
                // only one bound the range would be open, so it is left out.
                QStringList beide;
                bedingung(beide, 1, eMatchGroesserGleich, QStringLiteral("01.01.") + j);
                bedingung(beide, 1, eMatchKleinerGleich, QStringLiteral("31.12.") + j);
                if (beide.size() == 2)
                    daten << QLatin1Char('(') + beide.join(QStringLiteral(" AND ")) +
                                 QLatin1Char(')');
            } else {
                bedingung(daten, 1, eMatchGleich, datum);
            }
        } else {
            // Calls match by their beginning, columns 3, 7 and 69 only as a whole; under browse id
            // 63 the call is the only column searched.
            bedingung(calls, 2, eMatchBeginntMit, w);
            if (!brow || brow->BrowID != 63)
                for (int g : {3, 7, 69})
                    bedingung(calls, g, eMatchGleich, w);
        }
    }
    QStringList gruppen;
    for (const QStringList *g : {&daten, &calls, &modi, &baender})
        if (!g->isEmpty())
            gruppen << QLatin1Char('(') + g->join(QStringLiteral(" OR ")) + QLatin1Char(')');
    r.filter = gruppen.join(QStringLiteral(" AND "));
    // The first word also as a range of the current sort key.
    TdbTreiber *tr = brow ? brow->TabellenTreiber() : nullptr;
    if (TSqLiteDriver *sql = tr ? tr->SqLiteTreiber : nullptr) {
        const int k = brow->GetCurrentKeyNr();
        TBrowKeyStr key;
        SuchText2KeyStr(key, worte.first());
        bool zahl = false;
        key.toLongLong(&zahl);
        if (!key.isEmpty()) {
            // A number under a numeric key is searched exactly, with equal bounds. Text gets a
            // high bound that sorts behind its continuations: "DL1" to "DL1zzzzzz" takes in
            // DL1ABC.
            const TBrowKeyStr hoch =
                sql->KeyIstNr(k) && zahl ? key : key + QStringLiteral("zzzzzz");
            const QString bereich = sql->AufbauWhereParameter(k, key, hoch, r.parameter);
            // Joined with OR, so a row in the key range is found even if it fails the groups. AND
            // binds tighter than OR in SQL, so the groups need no extra parentheses here.
            if (!bereich.trimmed().isEmpty())
                r.filter =
                    r.filter.isEmpty()
                        ? QLatin1Char('(') + bereich.trimmed() + QLatin1Char(')')
                        : r.filter + QStringLiteral(" OR (") + bereich.trimmed() + QLatin1Char(')');
        }
    }
    return r;
}

void TDatenQSOBrowCtrl::DoBrowSuchPanelSuche(QObject *)
{
    if (panelsuchetop)
        DoSuchPanelSuche(panelsuchetop->GetEingabe(), panelsuchetop->Checkboxnur_checked());
}

// An empty text restores the base filter, a single character leaves the list as it is,
// nurSortierung searches the current sort key alone, and everything else goes through SuchFilter.
void TDatenQSOBrowCtrl::DoSuchPanelSuche(const QString &text, bool nurSortierung)
{
    if (!brow)
        return;
    const QString t = text.trimmed();
    if (t.size() == 1)
        return;
    if (t.isEmpty()) {
        // The filter is set before the browser is refreshed, so the refresh already reads with it.
        brow->SetFDFilter(AllFDFilter, brow->FilterNoCase);
        brow->SetAndUpdateBrowser(0, eBrowRefNone, true);
        return;
    }
    if (nurSortierung) {
        const QStringList worte = SuchWorte(t);
        if (worte.isEmpty())
            return;
        TBrowKeyStr key;
        SuchText2KeyStr(key, worte.first());
        TdbTreiber *tr = brow->TabellenTreiber();
        TSqLiteDriver *sql = tr ? tr->SqLiteTreiber : nullptr;
        bool zahl = false;
        key.toLongLong(&zahl);
        const bool nr = sql && sql->KeyIstNr(brow->GetCurrentKeyNr()) && zahl;
        // The bounds follow the same rule as in SuchFilter: equal for a number under a numeric
        // key, otherwise a range over the beginning of the text.
        brow->SetLowHighKey(key, nr ? key : key + QStringLiteral("zzzzzzz"));
        // Puts the base filter back, so an earlier word search does not narrow the key search.
        brow->SetFDFilter(AllFDFilter, brow->FilterNoCase);
        brow->SetAndUpdateBrowser(0, eBrowRefErste, true);
        return;
    }
    const TSuchFilter f = SuchFilter(t);
    // The search filter can hold an OR at its top level; without the parentheses its last part
    // alone would be tied to AllFDFilter.
    QString filter = f.filter;
    if (!filter.isEmpty() && !AllFDFilter.isEmpty())
        filter =
            QLatin1Char('(') + filter + QStringLiteral(") and (") + AllFDFilter + QLatin1Char(')');
    else if (filter.isEmpty())
        filter = AllFDFilter;
    brow->SetFDFilter(filter, brow->FilterNoCase, f.parameter);
    brow->SetAndUpdateBrowser(0, eBrowRefNone, true);
}

void TDatenQSOBrowCtrl::SetzeListeFeldBreiten(TarrBrowDBListeFelder &felder, int browid)
{
    // The first field's minimum marks the work as done. FuelleListeFelder clears it with the rest,
    // so new columns get their widths again.
    if (felder[0].minZeichen != 0)
        return;
    const int d = oSetups ? oSetups->getWeitere()->AnzNachkomma : 0;
    for (TBrowDBListeFelderRec &f : felder) {
        if (f.globcindex <= 0)
            continue;
        const qdlists::ListeFeldBreite b = qdlists::listeFeldBreite(f.globcindex, browid, d);
        if (b.minimum == 0)
            continue;
        f.minZeichen = b.minimum;
        if (b.optimum > 0)
            f.optzeichen = b.optimum;
        f.rechtsbuendig_ = b.rechts;
        if (!b.kurz.isEmpty())
            f.MinAnzeigeName = b.kurz;
        // Column 59 carries its short caption at full width too.
        if (f.globcindex == 59)
            f.OptAnzeigeName = b.kurz;
    }
}

// abstand is written only by the last call; on an early return it keeps the caller's value, which
// is why callers start it at 0.
void TDatenQSOBrowCtrl::BerechneListeFeldBreiten(int &abstand, bool mitcanvas)
{
    TqvBrowDBListeCtrl *liste = dbListe(brow);
    if (!liste || brow->brLayout != ebrLayoutListe1)
        return;
    sichereBuildrow();
    SetzeListeFeldBreiten(liste->DBListeFelder, brow->BrowID);
    const int fest = brow->logicalDpiX() > 0 ? 20 * brow->logicalDpiX() / 96 : 20;
    liste->BerechneDBListeFeldBreiten(fest, abstand, mitcanvas);
}

// Replaces only the texts; captions, keys and widths stay as they were for the previous row.
void TDatenQSOBrowCtrl::FuelleListeWerte(TarrBrowDBListeFelder &felder, TdbQSO &q, TdbPrefix &p)
{
    const bool landname = LandnameAn(dbProjectFest);
    // the columns of a log read from a file are found by their names
    const uint8_t typ = dbProjectFest ? dbProjectFest->DateiTyp() : 0;
    // For these three file types the value is asked for by global column number, through
    // listeWertFeld.
    const bool global = typ == qdprojects::kDateiTypStandard ||
                        typ == qdprojects::kDateiTypFremdLogbuch ||
                        typ == qdprojects::kDateiTypEigeneDaten;
    for (TBrowDBListeFelderRec &f : felder)
        if (f.globcindex > 0)
            f.Wert = DoBrowGetCalcField(
                global ? qdlists::listeWertFeld(f.globcindex, f.Feldname, landname) : f.Feldname, q,
                p, nullptr);
}

// Colours are laid in layers, a later one replacing an earlier one: the general list colours, then
// the night background, then the logbook's own colours for browse id 39.
DBListeFarben TDatenQSOBrowCtrl::ListeFarben(int browid) const
{
    DBListeFarben r = DBListeColors();
    // Scheme 5 takes one colour from the settings without naming it: the nearest colour of the
    // scheme is its night background, which the plain rows take.
    if (oSetups && oLayoutBasis().Farbschema() == eFarbschemaNachtVX7)
        r.farben[0] = r.farben[4] = oSetups->HintergrundColorModern_gc(eFarbschemaNachtVX7);
    TLogVorgabe LV;
    if (browid != 39 || !dbProjectFest || !dbProjectFest->getLogVorgabe_(LV))
        return r;
    // The logbook's own list colours and stripe pattern for the plain rows.
    const ToLayoutBasis &lb = oLayoutBasis();
    // Each of the two stripe rows owns four colours: row 1 fills entries 0 to 3, row 2 entries 4
    // to 7. This also replaces the night background in 0 and 4; later entries are untouched.
    for (int zeile : {1, 2}) {
        const GridZeilenFarben f = lb.GetColorsGridRowDB(
            false, false, false, zeile, true, LV.GridMuster != 0, uint32_t(LV.LogListeColor1),
            uint32_t(LV.LogListeColor2), uint32_t(LV.LogListeColor1));
        const size_t i = size_t(zeile - 1) * 4;
        r.farben[i] = f.rectbrushcolor;
        r.farben[i + 1] = f.rectpencolor;
        r.farben[i + 2] = f.linepencolor;
        r.farben[i + 3] = f.fontcolor;
    }
    return r;
}

void TDatenQSOBrowCtrl::SetzeListeFarben(TqvBrowDBListeCtrl &liste, int browid) const
{
    const DBListeFarben r = ListeFarben(browid);
    std::array<QColor, 16> c;
    // Converts the stored colour numbers to Qt colours, entry by entry in the same order.
    for (size_t i = 0; i < c.size(); ++i)
        c[i] = ToGrafik::ZuQColor(r.farben[i]);
    liste.SetDBListeColor(c, false, false, r.mitcolorspalte);
}

void TDatenQSOBrowCtrl::BrowOnDrawDBListeColors()
{
    if (!ToSetups::VX7Schalter)
        return;
    if (TqvBrowDBListeCtrl *liste = dbListe(brow))
        SetzeListeFarben(*liste, brow->BrowID);
}

// Positions count from 1. The result is true only when a column was moved and the project record
// was written.
bool TDatenQSOBrowCtrl::SpalteVerschieben(int von, int nach)
{
    const int id = brow ? brow->BrowID : 0;
    if ((id != 39 && id != 41 && id != 42) || !dbProjectFest)
        return false;
    TLLogbuch LL;
    if (!dbProjectFest->getLL_(LL))
        return false;
    // The record is packed: the table is copied byte-wise.
    char *tabelle = eLbWas == eLbLog       ? reinterpret_cast<char *>(LL.LBSpalten_)
                    : eLbWas == eLbQSO     ? reinterpret_cast<char *>(LL.QSOSpalten_)
                    : eLbWas == eLbQsoEing ? reinterpret_cast<char *>(LL.QESpalten_)
                                           : nullptr;
    constexpr int n = 52;
    // Positions outside the table (53 for a caption that is no column) move nothing.
    if (!tabelle || von < 1 || von > n || nach < 1 || nach > n || von == nach)
        return false;
    std::array<int16_t, n> b;
    std::memcpy(b.data(), tabelle, sizeof b);
    // Kept aside because the shift overwrites it. Moving 2 to 4 turns A B C D into A C D B, moving
    // 4 to 2 gives A D B C. The ranges overlap, so a shift to the left copies forwards and one to
    // the right copies backwards.
    const int16_t w = b[size_t(von - 1)];
    if (von < nach)
        std::copy(b.begin() + von, b.begin() + nach, b.begin() + von - 1);
    else
        std::copy_backward(b.begin() + nach - 1, b.begin() + von - 1, b.begin() + von);
    b[size_t(nach - 1)] = w;
    std::memcpy(tabelle, b.data(), sizeof b);
    // LL is a local copy: it has to go back into the project before Change can store it.
    dbProjectFest->setLL(LL);
    return dbProjectFest->Change(eDBChangeStd);
}
