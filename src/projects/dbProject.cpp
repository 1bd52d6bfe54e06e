/*
 * Describes the tables of the project family to the database layer and runs their opening, closing
 * and correction. The first half turns a kind into its parts: folder, driver slot, conversion, key
 * texts and columns; `gruppenTabelle` and `beschreibung` join these into one `TTabelle`. `Open`
 * walks a fixed list of kinds and hands those asked for to `oeffneEins`, which opens the table and
 * then does the kind's follow-up work. The drivers sit in one array indexed by kind, so a kind has
 * to pass `hatTabelle` before it is used as an index. The project table takes its engine from
 * `TestVXTreiber`, the other tables from the caller.
 */
#include "projects/dbProject.h"

#include "base/oStrings.h"
#include "base/qvstring.h"
#include "data/dbSetup.h"
#include "data/SQLiteDriverListe.h"
#include "data/dbTabelle.h"
#include "data/oSetups.h"
#include "projects/ProjectFelder.h"
#include "projects/ProjectIntern.h"

#include <QDir>
#include <cstdio>
#include <cstring>

ToDatProject *oDatProject = nullptr;

namespace {

// Record offsets the key texts and columns read.
namespace Ofs {
// `TdbProjectBase` reads and writes the number at the same place as a bare 4, so the two files
// must change together.
constexpr size_t autore = 4;
constexpr size_t projectName = offsetof(TRecProject, Name);
constexpr size_t projectImportDatei = offsetof(TRecProject, LL); // first field of the log block
constexpr size_t projectBemerkung = offsetof(TRecProject, Bemerkung);
constexpr size_t auswName = offsetof(TAuswertung, Name);
constexpr size_t auswBemerkung = offsetof(TAuswertung, Bemerkung);
// The four bytes of this number cover 214 to 217, so `mark` follows directly at 218 and `Kennz` at
// 219.
constexpr size_t auswRefLBProject = 214;
constexpr size_t auswMark = 218;
constexpr size_t auswKennz = 219;
constexpr size_t auswErgebnis = 10362;
constexpr size_t labelGruppe = offsetof(TRecLabel, Gruppe);
constexpr size_t labelName = offsetof(TRecLabel, Name);
constexpr size_t labelLfdNummer = offsetof(TRecLabel, lfdNummer);
constexpr size_t eingabeName = offsetof(TEingabe, Name);
} // namespace Ofs

using qdprojects::RecArt;

// The record kind of a kind's table, which picks its declaration; the project kind of the
// older program has no table.
RecArt gruppeVon(enumProject t)
{
    // The test comes before `recArtVon`, so `gruppenTabelle` gives this kind an empty description
    // whatever record kind that function reports.
    return t == eProjectProjectVx2 ? RecArt::Keiner : qdprojects::recArtVon(t);
}

void schreibeInt(uint8_t *rec, size_t off, int32_t v)
{
    // Copies bytes instead of writing through an int pointer, because `rec + off` need not be
    // aligned for one.
    std::memcpy(rec + off, &v, 4);
}

// Results of opening one table.
constexpr uint8_t kTabelleGeoeffnet = 0;
// `oeffneEins` takes a result that is neither of these two as a table that was open already.
constexpr uint8_t kTabelleFehler = 2;

// Order of Open and of Close.
constexpr enumProject openFolge[] = {
    eProjectProject,       eProjectAuswertung,      eProjectLabel,     eProjectLabelVorlage,
    eProjectLabelVorlage2, eProjectLabelBsp,        eProjectLabelTemp, eProjectLabelNotiz,
    eProjectVorlageNotiz,  eProjectAuswertungNotiz, eProjectEingabe,
};
// Both lists hold the same kinds in a different order. A kind added to one belongs in the other
// too, or it would be opened and then passed over by `Close`. `eProjectProjectTemp` is in neither,
// since `imSatz` maps it to the project entry.
constexpr enumProject closeFolge[] = {
    eProjectProject,      eProjectAuswertung,      eProjectLabel,         eProjectLabelTemp,
    eProjectLabelBsp,     eProjectLabelVorlage,    eProjectLabelVorlage2, eProjectLabelNotiz,
    eProjectVorlageNotiz, eProjectAuswertungNotiz, eProjectEingabe,
};

// Whether was asks for kind t; the project table answers to both of its kinds.
bool imSatz(enumsetProject was, enumProject t)
{
    if (t == eProjectProject)
        return was & (projectBit(eProjectProject) | projectBit(eProjectProjectTemp));
    return was & projectBit(t);
}

enumTreiberTabelleGruppe slotVon(enumProject t)
{
    // The slot does not follow the record group: the input-file table shares a slot with the
    // labels, and the notes are split over three slots by what they belong to. The default takes
    // in the template kinds, their notes and the samples.
    switch (t) {
    case eProjectProject:
    case eProjectProjectTemp:
        return eTreiberTabUserLogbuchExtern1;
    case eProjectAuswertung:
    case eProjectAuswertungNotiz:
        return eTreiberTabUserDiplom2;
    case eProjectLabel:
    case eProjectLabelNotiz:
    case eProjectEingabe:
        return eTreiberTabUserLabel;
    case eProjectLabelTemp:
        return eTreiberTabUserTempMem;
    default:
        return eTreiberTabLabel;
    }
}

enumDBKonvertTyp konvertVon(enumProject t)
{
    // The scratch labels are the one label kind without conversion. Evaluations, notes and input
    // files have an auto number and reach the default.
    switch (gruppeVon(t)) {
    case RecArt::Project:
        return eTreiberKonvertNo;
    case RecArt::Label:
        return t == eProjectLabelTemp ? eTreiberKonvertNo : eTreiberKonvertStd;
    default:
        return eTreiberKonvertAutokey;
    }
}

// The table's folder, ending in "/" as the folders object keeps them.
QString ordnerVon(enumProject t, enumTreiberTyp typ)
{
    // The empty folder leaves the bare table name as the path in `beschreibung`, and `oeffneEins`
    // then skips creating a folder.
    if (!oSetups)
        return QString();
    const ToSetupDirs &d = *oSetups->getDirs();
    switch (gruppeVon(t)) {
    case RecArt::Project:
        // The project table is the one whose folder depends on the engine, which is why the driver
        // type is a parameter at all.
        return typ == eTreiberIsam ? d.DirEinstellungen : d.DirLogbuch;
    case RecArt::Auswertung:
        return d.DirDiplom;
    default:
        // This kind is in the note group, not the evaluation group, so it needs its own test to
        // land in the same folder as the evaluations.
        if (t == eProjectAuswertungNotiz)
            return d.DirDiplom;
        if (t == eProjectLabelTemp)
            return d.DirTemp;
        return d.DirDaten;
    }
}

QString projectTabelle()
{
    if (!oSetups)
        return qdprojects::ProjectTabellenName(QString(), QString());
    const auto &p = oSetups->getExtern()->Programme;
    return qdprojects::ProjectTabellenName(p.OvadexPfadProg, p.OvadexPfadDaten);
}

qdprojects::KorrekturLauf &korrekturLauf()
{
    // A local static is built on the first call, so `setKorrekturLauf` also works during the
    // static initialisation of another source file.
    static qdprojects::KorrekturLauf l;
    return l;
}

} // namespace

// ---------------------------------------------------------------- declarations

namespace {

using qddata::keyFeldAn;
using qddata::TKeyDef;
using qddata::TKeyTeil;
// The first short string of the log block, as wide as the block allows.
using TImportDatei = qvstring<255>;

constexpr TKeyTeil kKeyAutore{keyFeldAn<int32_t, Ofs::autore>};

// Higher results sort first.
QByteArray ergebnisKey(const uint8_t *rec)
{
    char b[16];
    // The text is compared character by character, so it is padded to three digits: a result of 95
    // gives "005" and sorts before 40, which gives "060". Without the padding "5" would sort after
    // "60".
    std::snprintf(b, sizeof b, "%03d", 100 - int(rec[Ofs::auswErgebnis]));
    return QByteArray(b);
}

// `oeffneEins` uses key 1 for the auto number, so the `autore` entry has to stay at the head of
// the list. Text keys take in just the start of a field: two import file names that agree in their
// first 8 characters give the same key text.
constexpr TKeyDef keysProject[] = {
    {5, false, "autore AUTOKEY", {kKeyAutore}},
    {20, true, "Name", {{keyFeldAn<qvstring20, Ofs::projectName>, 20}}},
    {8, true, "LL_Importdatei", {{keyFeldAn<TImportDatei, Ofs::projectImportDatei>, 8}}},
    {20, true, "Bemerkung", {{keyFeldAn<qvstring200, Ofs::projectBemerkung>, 20}}},
};
constexpr TKeyTeil kKeyAuswName{keyFeldAn<qvstring100, Ofs::auswName>, 30};
// The width in front is the sum of the parts: 1 for the character plus 30 for the name makes 31.
// The 3 of the result key matches the three digits `ergebnisKey` writes for results up to 100.
constexpr TKeyDef keysAuswertung[] = {
    {5, false, "autore AUTOKEY", {kKeyAutore}},
    {30, true, "Name", {kKeyAuswName}},
    {31, true, "mark,Name", {{keyFeldAn<char, Ofs::auswMark>}, kKeyAuswName}},
    {31, true, "Kennz,Name", {{keyFeldAn<char, Ofs::auswKennz>}, kKeyAuswName}},
    {3, true, "Ergebnis DESC", {{ergebnisKey}}},
    {5, true, "RefLBProject", {{keyFeldAn<int32_t, Ofs::auswRefLBProject>}}},
};
// 10 for the group and 20 for the name leave 5 of the 35 for the number, the same width the
// `autore` keys have. Labels sort by group first, so the number decides only between labels of
// equal group and name.
constexpr TKeyDef keysLabel[] = {
    {35,
     false,
     "Gruppe,Name,lfdNummer",
     {{keyFeldAn<qvstring10, Ofs::labelGruppe>, 10},
      {keyFeldAn<qvstring20, Ofs::labelName>, 20},
      {keyFeldAn<int32_t, Ofs::labelLfdNummer>}}},
};
constexpr TKeyDef keysNotiz[] = {{5, false, "autore AUTOKEY", {kKeyAutore}}};
// The name key reads at most 20 of the name's bytes.
constexpr TKeyDef keysEingabe[] = {
    {5, false, "autore", {kKeyAutore}},
    {30, true, "Name", {{keyFeldAn<qvstring20, Ofs::eingabeName>, 30}}},
};

// The stored length of a record of kind T, clamped into the record: RecSize always covers the
// fixed part.
template <enumProject T> QString recSize(const uint8_t *rec)
{
    return QString::number(qdprojects::GespeicherteLaenge(T, rec));
}
// Gives the result itself, while the key of the same field holds 100 minus the result: a stored 95
// is "95" in the column and "005" in the key.
QString ergebnisSpalte(const uint8_t *rec)
{
    return QString::number(rec[Ofs::auswErgebnis]);
}

using qddata::feldSpalteAn;
using qddata::TSpalte;
constexpr TSpalte spaltenProject[] = {
    {"Name", feldSpalteAn<qvstring20, Ofs::projectName>},
    {"Bemerkung", feldSpalteAn<qvstring200, Ofs::projectBemerkung>},
    {"LL_Importdatei", feldSpalteAn<TImportDatei, Ofs::projectImportDatei>},
    {"RecSize", recSize<eProjectProject>},
};
constexpr TSpalte spaltenAuswertung[] = {
    {"Name", feldSpalteAn<qvstring100, Ofs::auswName>},
    {"Ergebnis", ergebnisSpalte},
    {"RefLBProject", feldSpalteAn<int32_t, Ofs::auswRefLBProject>},
    {"mark", feldSpalteAn<char, Ofs::auswMark>},
    {"Kennz", feldSpalteAn<char, Ofs::auswKennz>},
    {"Bemerkung", feldSpalteAn<qvstring100, Ofs::auswBemerkung>},
};
// `recSize` is bound to one kind here, yet these columns serve the whole label group, scratch
// table and templates included. Label kinds must therefore keep one common record layout; the note
// columns below rest on the same rule.
constexpr TSpalte spaltenLabel[] = {
    {"lfdNummer", feldSpalteAn<int32_t, Ofs::labelLfdNummer>},
    {"Name", feldSpalteAn<qvstring20, Ofs::labelName>},
    {"Gruppe", feldSpalteAn<qvstring10, Ofs::labelGruppe>},
    {"RecSize", recSize<eProjectLabel>},
};
constexpr TSpalte spaltenNotiz[] = {{"RecSize", recSize<eProjectLabelNotiz>}};
constexpr TSpalte spaltenEingabe[] = {
    {"autore", feldSpalteAn<int32_t, Ofs::autore>},
    {"Name", feldSpalteAn<qvstring20, Ofs::eingabeName>},
};

// The input-file table writes its number as it is, 0 included, and reads it back.
void zuordnenEingabe(uint8_t *WorkBuffer, TSqliteFelder &Felder, bool InBuffer,
                     TSqLiteDriver *drv)
{
    // The mapper is built on the first call and then reused for each row.
    static const FelderZuordnenProc spalten = qddata::spaltenZuordner(spaltenEingabe);
    // On reading, just the number is taken from its column, because the name arrives with the
    // blob. On writing, both columns are filled from the record.
    if (InBuffer)
        qddata::autoreZuordnen(WorkBuffer, Felder, true, Ofs::autore);
    else
        spalten(WorkBuffer, Felder, false, drv);
}

// The keys, columns and column mapper of a kind's table group; the record comes whole from its
// blob, the auto number (where the group has one) goes both ways.
TTabelle gruppenTabelle(enumProject Typ)
{
    // Name, path and size are left open here and filled in by `beschreibung`; `keyFunc` needs none
    // of them and uses this result directly.
    constexpr int autore = int(Ofs::autore);
    switch (gruppeVon(Typ)) {
    case RecArt::Project:
        return TTabelle({}, 0, keysProject,
                        {"autore:longint:KEY", "Name:string:KEY", "LL_Importdatei:string:KEY",
                         "Bemerkung:string:KEY", "Rec:BLOB:"},
                        qddata::spaltenZuordner(spaltenProject, autore));
    case RecArt::Auswertung:
        return TTabelle({}, 0, keysAuswertung,
                        {"autore:longint:KEY", "Name:string:KEY", "mark:ansichar:KEY",
                         "Kennz:ansichar:KEY", "Ergebnis:byte:KEY", "RefLBProject:longint:KEY",
                         "Bemerkung:string", "Rec:BLOB:"},
                        qddata::spaltenZuordner(spaltenAuswertung, autore));
    // No `autore` offset goes to the mapper, since a label row is identified by group, name and
    // running number and its declaration has no auto number column.
    case RecArt::Label:
        return TTabelle({}, 0, keysLabel,
                        {"lfdNummer:longint:KEY", "Gruppe:string:KEY", "Name:string:KEY",
                         "Rec:BLOB:"},
                        qddata::spaltenZuordner(spaltenLabel));
    case RecArt::Notiz:
        return TTabelle({}, 0, keysNotiz, {"autore:longint:KEY", "Rec:BLOB:"},
                        qddata::spaltenZuordner(spaltenNotiz, autore));
    case RecArt::Eingabe:
        return TTabelle({}, 0, keysEingabe,
                        {"autore:longint:KEY", "Name:string:KEY", "Rec:BLOB:"}, zuordnenEingabe);
    case RecArt::Keiner:
        break;
    }
    return TTabelle();
}

} // namespace

TTabelle ToDatProject::beschreibung(enumProject Typ, uint8_t Nr, enumTreiberTyp TreiberTyp)
{
    TTabelle t = gruppenTabelle(Typ);
    t.name = qdprojects::TabellenName(Typ, Nr, projectTabelle());
    // Plain joining is enough because the folder already ends in "/"; the name has to be set
    // first.
    t.datei = ordnerVon(Typ, TreiberTyp) + t.name;
    t.groesse = qdprojects::RecGroesse(Typ);
    t.kopf = qdprojects::FesterTeil(Typ);
    t.gruppe = slotVon(Typ);
    t.konvert = konvertVon(Typ);
    t.netz = Typ != eProjectEingabe;
    return t;
}

TTabelle ToDatProject::tabelle(enumProject Typ, enumTreiberTyp TreiberTyp) const
{
    // The signature given by the base class has no room for the scratch number, so it comes from
    // `tempNr`, which `oeffneEins` sets before it calls `oeffne`.
    return beschreibung(Typ, tempNr, TreiberTyp);
}

QByteArray ToDatProject::keyFunc(enumProject Typ, const uint8_t *rec, int keyNr)
{
    // The description is built anew on each call, which costs more than the key itself when many
    // records are run through.
    const TTabelle t = gruppenTabelle(Typ);
    return t.keyFunc ? t.keyFunc(rec, keyNr) : QByteArray();
}

QString ToDatProject::GetDatName(enumProject was)
{
    if (was == eProjectProject || was == eProjectProjectTemp) {
        const QString daten = oSetups ? oSetups->getExtern()->Programme.OvadexPfadDaten : QString();
        // The first digit found decides, wherever it stands in the path: 5 is tested before 6, so
        // a path holding both gives "vx5pro".
        if (daten.contains(QLatin1Char('5')))
            return QStringLiteral("vx5pro");
        if (daten.contains(QLatin1Char('6')))
            return QStringLiteral("vx6pro");
        return QStringLiteral("VX4PRO");
    }
    // A fixed name without the scratch number; the name of the table really opened comes from
    // `beschreibung` with its `Nr`.
    if (was == eProjectLabelTemp)
        return QStringLiteral("QDLTMP");
    return qdprojects::TabellenName(was, 0, QString());
}

TdbTreiber *ToDatProject::offen(enumProject Typ) const
{
    // `hatTabelle` must come first, as a kind beyond the last one would index past the end of the
    // driver array.
    return hatTabelle(Typ) ? treiber[treiberNr(Typ)].get() : nullptr;
}

// ---------------------------------------------------------------- open and close

bool ToDatProject::HatZeilen(enumProject was, uint8_t Nr)
{
    // Without the folder settings no folder is known to ask in.
    if (!oSetups)
        return false;
    // Name and folder are formed just as `beschreibung` forms them for SQLite, so the question
    // reaches the same table that `Open` would use.
    const QString name = qdprojects::TabellenName(was, Nr, projectTabelle());
    return sqliteDriverListe().TabelleHatZeilen(slotVon(was), ordnerVon(was, eTreiberSQLite) + name,
                                                name);
}

// Opens one table and brings it into its starting state. Returns false only when the table could
// not be opened; what the follow-up steps find or fail to find does not change the result.
bool ToDatProject::oeffneEins(enumProject Typ, std::unique_ptr<TdbTreiber> &TreiberLocal,
                              uint8_t Nr, enumTreiberTyp TreiberTyp)
{
    std::unique_ptr<TdbTreiber> &tr = treiber[treiberNr(Typ)];
    // Must be set before `oeffne`, since `tabelle` names the scratch table by it.
    tempNr = Nr;
    if (Typ == eProjectLabelTemp) {
        const QString ordner = ordnerVon(Typ, TreiberTyp);
        if (!ordner.isEmpty())
            QDir().mkpath(ordner);
    }
    const bool isam = TreiberTyp == eTreiberIsam;
    const uint8_t r = oeffne(Typ, TreiberLocal, TreiberTyp);
    if (r == kTabelleFehler)
        return false;
    // A table that was open already gets no follow-up, except the input-file table.
    if (r != kTabelleGeoeffnet && Typ != eProjectEingabe)
        return true;

    // Non-null for ISAM only, so with SQLite the auto number steps below are skipped.
    uint8_t *autore = isam && tr->IsamRec ? tr->IsamRec + Ofs::autore : nullptr;
    switch (Typ) {
    case eProjectProject:
        if (autore)
            SetAutoKey_(tr.get(), 1, autore, TreiberTyp);
        // Leaves the driver on the row numbered 1, failing that on the first row by number, and
        // with an empty table on a cleared buffer.
        if (!tr->trFinde(1, oStrings().link2KeyStr(1, isam), eDBLimit1, QString()) &&
            !tr->trErste(1, eDBLimit1, QString()))
            tr->trClear();
        break;
    case eProjectAuswertung:
    case eProjectAuswertungNotiz:
    case eProjectLabelNotiz:
    case eProjectVorlageNotiz:
        if (autore)
            SetAutoKey_(tr.get(), 1, autore, TreiberTyp);
        break;
    case eProjectEingabe:
        if (autore)
            SetAutoKey_(tr.get(), 1, autore, TreiberTyp);
        InitFlush(tr.get(), true, TreiberTyp);
        break;
    case eProjectLabel:
        InitFlush(tr.get(), true, TreiberTyp);
        [[fallthrough]];
    case eProjectLabelTemp:
        // If an ISAM label table has no first row, the number in the buffer is set to 0 so that no
        // leftover value stays there.
        if (autore && !tr->trErste(1, eDBLimit1, QString()))
            schreibeInt(tr->IsamRec, Ofs::autore, 0);
        break;
    case eProjectLabelVorlage:
        // The pass may itself open this table again; `inKorrektur` then makes the nested call
        // return at once.
        Korrektur(eDBKorrekturStartImmer, projectBit(eProjectLabelVorlage), TreiberTyp,
                  TreiberLocal);
        break;
    default:
        break;
    }
    return true;
}

bool ToDatProject::Open(enumsetProject was, std::unique_ptr<TdbTreiber> &TreiberLocal, uint8_t Nr,
                        enumTreiberTyp TreiberTyp)
{
    // Tables opened before a failure stay open, so a caller that gets false may still have
    // something to close.
    for (enumProject t : openFolge) {
        if (!imSatz(was, t))
            continue;
        // `Close` makes the same choice, so the project table is closed with the engine it was
        // opened with, whatever type the caller passes.
        const enumTreiberTyp typ = t == eProjectProject ? TestVXTreiber() : TreiberTyp;
        if (!oeffneEins(t, TreiberLocal, Nr, typ))
            return false;
    }
    return true;
}

void ToDatProject::Close(enumsetProject was, bool closekomplett,
                         std::unique_ptr<TdbTreiber> &TreiberLocal, enumTreiberTyp TreiberTyp)
{
    if (!DBIstInitialisiert(TreiberTyp))
        return;
    for (enumProject t : closeFolge) {
        if (!imSatz(was, t))
            continue;
        const enumTreiberTyp typ = t == eProjectProject ? TestVXTreiber() : TreiberTyp;
        closeTreiber(typ, treiber[treiberNr(t)], closekomplett, TreiberLocal);
    }
}

TdbTreiber *ToDatProject::GetDB(enumProject was, enumTreiberTyp TreiberTyp,
                                TdbTreiber *TreiberLocal, bool TestTreiber)
{
    if (!hatTabelle(was))
        return nullptr;
    // With `TestTreiber` false the caller must already have settled the engine, as the constructor
    // of `TdbProjectBase` does.
    if (TestTreiber && (was == eProjectProject || was == eProjectProjectTemp))
        TreiberTyp = TestVXTreiber();
    return qddata::treiberFuer(offen(was), TreiberTyp, TreiberLocal);
}

void ToDatProject::Korrektur(enumDBKorrektur eK, enumsetProject was, enumTreiberTyp TreiberTyp,
                             std::unique_ptr<TdbTreiber> &)
{
    if (inKorrektur)
        return;
    inKorrektur = true;
    // Clears the flag on each way out, including the early return without a pass and an exception
    // from the pass. A flag left set would switch off later corrections.
    struct Zurueck
    {
        bool &b;
        ~Zurueck() { b = false; }
    } zurueck{inKorrektur};
    // Works on a copy, so a `setKorrekturLauf` call from inside the pass does not destroy the
    // function that is running.
    const qdprojects::KorrekturLauf lauf = korrekturLauf();
    if (!lauf)
        return;
    // Labels are corrected on close and update, templates on start; other kinds and events run
    // nothing, even with their bit set.
    if ((was & projectBit(eProjectLabel)) && (eK == eDBKorrekturClose || eK == eDBKorrekturUpdate))
        lauf(eProjectLabel, 2, TreiberTyp);
    if ((was & projectBit(eProjectLabelVorlage)) && eK == eDBKorrekturStartImmer)
        lauf(eProjectLabelVorlage, 1, TreiberTyp);
}

namespace qdprojects {

KorrekturLauf setKorrekturLauf(KorrekturLauf lauf)
{
    KorrekturLauf alt = std::move(korrekturLauf());
    // Has to follow the move directly: a moved-from function is in an unspecified state until it
    // is assigned again.
    korrekturLauf() = std::move(lauf);
    return alt;
}

} // namespace qdprojects
