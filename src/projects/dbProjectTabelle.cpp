/*
 * Gives the rows of the project tables their behaviour: finding, stepping, writing, copying,
 * notes, default settings and a maintenance pass. Change, Add and Loesche first need a driver, set
 * its flush mode for the length of the call and then hand over to the base classes. Setters such
 * as setLL fill the object's record buffer, and a later Change or Add stores it, so a row must be
 * found or cleared before it is filled. Notes live in rows of a separate kind, which a row names
 * by number. The seams near the top start out with default answers.
 */
#include "projects/dbProjectTabelle.h"

#include "base/BaseHooks.h"
#include "base/oStrings.h"
#include "data/dbMeldung.h"
#include "data/oSetups.h"
#include "projects/ProjectIntern.h"
#include "projects/dbProject.h"
#include "projects/dbProjectDienste.h"

#include <QGuiApplication>
#include <QScreen>
#include <cstddef>
#include <cstring>
#include <utility>

using namespace qdprojects;

namespace {

using qdprojects::intern::istLabel;

// The three kinds whose rows use neuRecProject; copyFrom_() relies on this list before it copies
// that record byte for byte.
bool istProjectArt(enumProject t)
{
    return t == eProjectProject || t == eProjectProjectVx2 || t == eProjectProjectTemp;
}

// The nine remembered list positions, each with its save slot.
constexpr std::pair<int32_t TdbProject::*, int32_t TdbProject::*> kLogIndexe[] = {
    {&TdbProject::logitemindex, &TdbProject::savelogitemindex},
    {&TdbProject::logVorauswahlitemindex, &TdbProject::savelogVorauswahlitemindex},
    {&TdbProject::logAuswahlitemindex, &TdbProject::savelogAuswahlitemindex},
    {&TdbProject::logEingereichtitemindex, &TdbProject::savelogEingereichtitemindex},
    {&TdbProject::logBestaetigtitemindex, &TdbProject::savelogBestaetigtitemindex},
    {&TdbProject::logGesperrtitemindex, &TdbProject::savelogGesperrtitemindex},
    {&TdbProject::log2itemindex, &TdbProject::savelog2itemindex},
    {&TdbProject::qsoitemindex, &TdbProject::saveqsoitemindex},
    {&TdbProject::qso2itemindex, &TdbProject::saveqso2itemindex}};

// Leaves the save slots alone, so positions put away by SaveLogIndexe() are not reset here along
// with the current ones.
void logIndexeNull(TdbProject &p)
{
    for (const auto &[pos, save] : kLogIndexe)
        p.*pos = 0;
}

// The note kind that holds the notes of rows of kind t, or t itself where there is none.
std::optional<enumProject> notizArt(enumProject t)
{
    switch (t) {
    case eProjectAuswertung:
        return eProjectAuswertungNotiz;
    case eProjectLabel:
        return eProjectLabelNotiz;
    case eProjectLabelVorlage:
    case eProjectLabelVorlage2:
        return eProjectVorlageNotiz;
    default:
        return std::nullopt;
    }
}

// Restores the driver's write-through mode when it goes.
class FlushRahmen
{
public:
    // alt is read in the initialiser list, before the body sets the new mode; the other way round
    // the destructor would "restore" the new mode.
    FlushRahmen(TdbBase &b, TdbTreiber *db, enumDBFlushMode flush)
        : base(b), treiber(db), alt(b.getFlushPrim(db))
    {
        base.setFlushPrim(treiber, flush);
    }
    ~FlushRahmen() { base.setFlushPrim(treiber, alt); }
    FlushRahmen(const FlushRahmen &) = delete;
    FlushRahmen &operator=(const FlushRahmen &) = delete;

private:
    TdbBase &base;
    TdbTreiber *treiber;
    enumDBFlushMode alt;
};

// The correction pass of the project tables, run by a project table object of the kind.
const bool korrekturGesetzt = [] {
    setKorrekturLauf([](enumProject Typ, uint8_t Durchgang, enumTreiberTyp TreiberTyp) {
        TdbProject p(Typ, 0, eDBFlushNein, TreiberTyp);
        p.Korrektur(Durchgang);
    });
    return true;
}();

} // namespace

namespace qdprojects {

// 0 without a primary screen, which InitProjectVonNull() treats like a small screen.
Seam<int()> &bildschirmHoehe()
{
    static Seam<int()> s([] {
        const QScreen *sc = QGuiApplication::primaryScreen();
        return sc ? sc->geometry().height() : 0;
    });
    return s;
}

Seam<uint8_t()> &serverMode()
{
    static Seam<uint8_t()> s([] { return uint8_t(0); });
    return s;
}

Seam<void(TdbProject *, enumLbWas)> &qsoTabelleSchliessen()
{
    static Seam<void(TdbProject *, enumLbWas)> s([](TdbProject *, enumLbWas) {});
    return s;
}

Seam<bool(TdbProject *, enumLbWas)> &qsoTabelleOeffnen()
{
    static Seam<bool(TdbProject *, enumLbWas)> s([](TdbProject *p, enumLbWas) { return p; });
    return s;
}

Seam<std::optional<QString>(int32_t, int32_t)> &eingabeFeldCaption()
{
    static Seam<std::optional<QString>(int32_t, int32_t)> s(
        [](int32_t, int32_t) { return std::optional<QString>(); });
    return s;
}

Seam<TdbProject *()> &aktEingabe()
{
    static Seam<TdbProject *()> s([] { return static_cast<TdbProject *>(nullptr); });
    return s;
}

Seam<void(TdbProject &, TLLogbuch &)> &eigeneDatenRollenFinden()
{
    static Seam<void(TdbProject &, TLLogbuch &)> s([](TdbProject &, TLLogbuch &) {});
    return s;
}

Seam<QString(TdbProject &)> &eigeneDatenStand()
{
    static Seam<QString(TdbProject &)> s([](TdbProject &) { return QString(); });
    return s;
}

} // namespace qdprojects

// ---------------------------------------------------------------- frame and writes

TdbProject::TdbProject(enumProject Typ, uint8_t Nr, enumTreiberTyp TreiberTyp)
    : TdbProjectBase(Typ, Nr, TreiberTyp), nr_(Nr)
{
    (void)korrekturGesetzt;
}

TdbProject::TdbProject(enumProject Typ, uint8_t Nr, enumDBFlushMode flush_,
                       enumTreiberTyp TreiberTyp)
    : TdbProjectBase(Typ, Nr, TreiberTyp), flush(flush_), nr_(Nr)
{
    (void)korrekturGesetzt;
}

TdbProject::~TdbProject() = default;

// True does not prove that the row was stored: while zurueckgehalten_ is set, the call succeeds
// without writing. A number of 0 is logged, with vonwo in the message, but the write still goes
// ahead.
bool TdbProject::Change(enumDBChangeTyp Fast, const QString &vonwo)
{
    if (zurueckgehalten_)
        return true;
    TdbTreiber *db = getDB();
    if (!db)
        return false;
    FlushRahmen rahmen(*this, db, flush);
    if (autore() == 0)
        qdbase::ssProt("projectchange 0 " + vonwo, true);
    return TdbProjectBase::Change(Fast);
}

// Stores the two row counts alone. The stored row is read into a second object, the counts are put
// into its log settings and that object is saved, so other unsaved changes in this buffer are
// neither written nor lost.
bool TdbProject::SpeichereZaehler(enumDBFlushMode f, enumDBChangeTyp Fast, bool mitLog,
                                  bool mitListe)
{
    TLLogbuch LL;
    const uint8_t *ll = getLLP();
    TdbTreiber *db = getDB();
    if (!ll || !getLL_(LL) || !db)
        return false;
    const bool sql = db->SqLiteTreiber != nullptr;
    const int32_t ref = sql ? getWorkRefNr() : 0;
    // The stored row, read afresh by its key as last read; the buffer may hold another name.
    TdbProject da(Typ, nr_, f, TreiberTyp);
    TLLogbuch D;
    // Gives up without writing if the row is gone, another row now has the key, or, under SQLite,
    // its work reference differs: the counts would then land on a row this object does not know.
    if (!da.Finde(getHauptKeyStr(), getHauptKeyNr(), true, eDBLimit1, QString()) ||
        da.autore() != autore() || (sql && da.getWorkRefNr() != ref) || !da.getLL_(D))
        return false;
    // The count goes with the log it was taken from: type, import file and table must still agree
    // with the stored row. Otherwise it is left out, and the call can still return true.
    const bool log = mitLog && D.DateiTyp == LL.DateiTyp &&
                     D.ImportDatei.str() == LL.ImportDatei.str() && D.LBTabelle == LL.LBTabelle;
    const bool liste = mitListe && D.QSOTabelle == LL.QSOTabelle;
    const bool anders = (log && D.LogbuchAnzahl != LL.LogbuchAnzahl) ||
                        (liste && D.QSOAnzahl != LL.QSOAnzahl);
    if (anders) {
        if (log)
            D.LogbuchAnzahl = LL.LogbuchAnzahl;
        if (liste)
            D.QSOAnzahl = LL.QSOAnzahl;
        da.setLL(D);
        if (!da.Change(Fast, QStringLiteral("Zaehler")))
            return false;
    }
    // Turns the place of the log settings inside the record into an offset: with the block at byte
    // 200, say, and LogbuchAnzahl 40 bytes into it, alsGelesen() gets 240. This is reached without
    // a write too, when the stored count was already equal.
    const size_t basis = size_t(ll - feldRec());
    if (log)
        alsGelesen(basis + offsetof(TLLogbuch, LogbuchAnzahl), sizeof(int32_t));
    if (liste)
        alsGelesen(basis + offsetof(TLLogbuch, QSOAnzahl), sizeof(int32_t));
    return true;
}

bool TdbProject::Add(const QString &vonwo)
{
    TdbTreiber *db = getDB();
    if (!db)
        return false;
    FlushRahmen rahmen(*this, db, flush);
    if (Name().isEmpty())
        qdbase::ssProt("projectadd leer " + vonwo, true);
    return TdbProjectBase::Add();
}

bool TdbProject::Loesche()
{
    TdbTreiber *db = getDB();
    if (!db)
        return false;
    FlushRahmen rahmen(*this, db, flush);
    return TdbBase::Loesche();
}

void TdbProject::Clear()
{
    TdbProjectBase::Clear();
    logIndexeNull(*this);
}

// The positions belong to the row just left, so they go to 0 on the next one; if there is no next
// row they stay.
bool TdbProject::Naechste(bool mitFindeIntern, bool mitFuelleRec)
{
    if (!TdbBase::Naechste(mitFindeIntern, mitFuelleRec))
        return false;
    logIndexeNull(*this);
    return true;
}

void TdbProject::setLogVorgabe(const TLogVorgabe &LV)
{
    TdbProjectBase::setLogVorgabe(LV);
}

// ---------------------------------------------------------------- finders

bool TdbProject::FindeNr(int32_t i)
{
    // For these kinds key 1 is the row's number. Label rows are refused because their key 1 is
    // made up in FindeGruppeName() from group, name and sequence number.
    switch (Typ) {
    case eProjectProject:
    case eProjectAuswertung:
    case eProjectLabelNotiz:
    case eProjectVorlageNotiz:
    case eProjectAuswertungNotiz:
    case eProjectEingabe:
    case eProjectProjectTemp:
        break;
    default:
        return false;
    }
    return Finde(oStrings().link2KeyStr(i, TreiberTyp == eTreiberIsam), 1, true, eDBLimit1,
                 QString());
}

bool TdbProject::FindeGruppeName(const QString &Gruppe, const QString &Name, int32_t lfdNummer)
{
    if (!istLabel(Typ))
        return false;
    // ISAM keys have fixed widths, so group and name are filled or cut to 10 and 20 characters;
    // otherwise they go in as they are. The order group, name, number must match the key.
    const bool isam = TreiberTyp == eTreiberIsam;
    const QString g = isam ? oStrings().PadCut(Gruppe, 10, true) : Gruppe;
    const QString n = isam ? oStrings().PadCut(Name, 20, true) : Name;
    const QString key = g + sqlTrenner() + n + sqlTrenner() + oStrings().int2link(lfdNummer, isam);
    return Finde(key, 1, true, eDBLimit1, QString());
}

bool TdbProject::FindeName(const QString &Name)
{
    if (Typ != eProjectEingabe)
        return false;
    const QString n = TreiberTyp == eTreiberIsam ? oStrings().PadCut(Name, 30, true) : Name;
    return Finde(n, 2, true, eDBLimit1, QString());
}

// ---------------------------------------------------------------- notes

QString TdbProject::getNotiz()
{
    const std::optional<enumProject> art = notizArt(Typ);
    if (!art || RefNotiz() <= 0)
        return QString();
    TdbProject n(*art, 0, eDBFlushNein, eTreiberSQLite);
    return n.FindeNr(RefNotiz()) ? n.SNotiz() : QString();
}

// Returns the note row's number, 0 when the kind has no notes or adding failed. Without speichern
// a new reference stays in the buffer, and the caller must store the row or nothing will name the
// new note.
int32_t TdbProject::setNotiz(const QString &s, bool speichern)
{
    const std::optional<enumProject> art = notizArt(Typ);
    if (!art)
        return 0;
    TdbProject n(*art, 0, eDBFlushNein, eTreiberSQLite);
    // An existing note is overwritten in place, which every row that shares it will see. A
    // reference to a vanished note falls through, and a new row is added.
    if (RefNotiz() > 0 && n.FindeNr(RefNotiz())) {
        n.setSNotiz(s);
        n.Change(eDBChangeFast, QString());
        return n.autore();
    }
    n.Clear();
    int32_t nr = 0;
    if (n.Add(QString())) {
        n.setSNotiz(s);
        n.Change(eDBChangeFast, QString());
        nr = n.autore();
    }
    setRefNotiz(nr);
    if (speichern)
        Change(eDBChangeFast, QString());
    return nr;
}

// True means nothing is left to do: there was no note, another row still names it, or it is gone.
// The stored rows are searched, this one's included, so the caller must drop its stored reference
// first or the note stays.
bool TdbProject::LoescheNotiz(int32_t nr)
{
    const std::optional<enumProject> art = notizArt(Typ);
    if (!art || nr <= 0)
        return true;
    // A read that fails must not pass for a note nobody names.
    qddata::DbMeldungenHalten meldungen;
    bool benannt = false;
    // A template's temporary copy shares the template's note; older data may share one too.
    for (const enumProject k : {eProjectLabel, eProjectLabelVorlage, eProjectLabelVorlage2}) {
        // Passes over kinds whose notes are of another kind. For eProjectAuswertung that is all
        // three, so its note goes without a search.
        if (benannt || notizArt(k) != art || (k != Typ && !ToDatProject::HatZeilen(k, 0)))
            continue;
        TdbProject p(k, 0, eDBFlushNein, eTreiberSQLite);
        // Rows with sequence number 0 count as naming a note; continuation rows of a long design
        // are passed over.
        for (bool ok = p.Erste(1, eDBLimitAll); ok && !benannt; ok = p.Naechste(true, true))
            benannt = p.lfdNummer() == 0 && p.RefNotiz() == nr;
    }
    // A message kept so far means the search may have missed a row, and the note is then left
    // alone.
    bool ok = meldungen.erste().isEmpty();
    if (ok && !benannt) {
        TdbProject n(*art, 0, eDBFlushNein, eTreiberSQLite);
        if (n.FindeNr(nr) && n.autore() == nr)
            ok = n.Loesche();
        ok = ok && meldungen.erste().isEmpty();
    }
    meldungen.weitergeben();
    return ok;
}

// ---------------------------------------------------------------- whole rows

void TdbProject::getRecLabel(TRecLabel &trec) const
{
    if (istLabel(Typ))
        std::memcpy(static_cast<void *>(&trec), &neuRecLabel, sizeof trec);
}

void TdbProject::setRecLabel(const TRecLabel &trec)
{
    if (istLabel(Typ))
        std::memcpy(static_cast<void *>(&neuRecLabel), &trec, sizeof trec);
}

// Copies the whole record between two rows of the same family, projects or labels; a mix is
// refused because the two use different records. A null source fails the cast and gives false.
// Modes other than add and change just fill the buffer.
bool TdbProject::copyFrom_(TdbBase *d, enumDBcopyWie wie, const QString &vonwo)
{
    auto *q = dynamic_cast<TdbProjectBase *>(d);
    if (!q)
        return false;
    const bool projecte = istProjectArt(Typ) && istProjectArt(q->Typ);
    const bool labels = istLabel(Typ) && istLabel(q->Typ);
    if (!projecte && !labels)
        return false;
    // Must come before the copy, which it would otherwise wipe out.
    if (wie == eDBcopyAdd)
        Clear();
    if (projecte)
        std::memcpy(static_cast<void *>(&neuRecProject), &q->neuRecProject, sizeof neuRecProject);
    else
        std::memcpy(static_cast<void *>(&neuRecLabel), &q->neuRecLabel, sizeof neuRecLabel);
    switch (wie) {
    case eDBcopyAdd:
        return Add(vonwo);
    case eDBcopyChange:
        return Change(eDBChangeStd, vonwo);
    default:
        return true;
    }
}

// ---------------------------------------------------------------- list positions

void TdbProject::SaveLogIndexe()
{
    for (const auto &[pos, save] : kLogIndexe)
        this->*save = this->*pos;
}

// Belongs after SaveLogIndexe(), with the move to other rows in between, as moving sets the
// positions to 0.
void TdbProject::ResetLogIndexe()
{
    for (const auto &[pos, save] : kLogIndexe)
        this->*pos = this->*save;
}

// ---------------------------------------------------------------- field set and new projects

void TdbProject::InitProjectVX3()
{
    // Works on a copy that setLBFelder() puts back. The qdprojects:: below is needed, since the
    // bare name would find this member function.
    TLBFelderVX3_100 f = getLBFelder(false);
    qdprojects::InitProjectVX3(0, f, Typ);
    setLBFelder(f);
}

uint8_t TdbProject::getKeyLen(uint8_t GlobCNr, bool EGB)
{
    const uint8_t nr = GlobCNr2Internindex(GlobCNr);
    return nr == 0 ? 0 : getLBFeld(nr, EGB).keylen;
}

// Gives the 1-based place of the first field with that number, 0 for none. The search takes
// getLBFelderP(true) whatever EGB getKeyLen() was called with.
uint8_t TdbProject::GlobCNr2Internindex(uint8_t Globcnr)
{
    const TLBFelderVX3_100 *f = getLBFelderP(true);
    if (!f)
        return 0;
    for (int i = 0; i < 100; ++i)
        if (f->f[i].Wert == Globcnr)
            return uint8_t(i + 1);
    return 0;
}

void TdbProject::InitProjectVonNull()
{
    using BoolSetter = void (TProjectFelder::*)(bool);
    setExportart(0);
    // A flag missing from all three lists keeps its earlier value, so a new one must be added to
    // one of them.
    for (BoolSetter set : {&TdbProject::setStabn3c,        &TdbProject::setStabn6c,
                           &TdbProject::setStabn9c,        &TdbProject::setStabn13c,
                           &TdbProject::setStabn23c,       &TdbProject::setStabn2189m,
                           &TdbProject::setStabn60m,       &TdbProject::setStabn630m,
                           &TdbProject::setStabnwae,       &TdbProject::setStabncq,
                           &TdbProject::setStabnstate,     &TdbProject::setStabcln3c,
                           &TdbProject::setStabcln6c,      &TdbProject::setStabcln9c,
                           &TdbProject::setStabcln13c,     &TdbProject::setStabcln23c,
                           &TdbProject::setStabcln2189m,   &TdbProject::setStabcln630m,
                           &TdbProject::setStabcln60m,     &TdbProject::setStabclnam,
                           &TdbProject::setStabclnrtty,    &TdbProject::setStabclnamtor,
                           &TdbProject::setStabclnpactor,  &TdbProject::setStabclnfax,
                           &TdbProject::setStabclnatv,     &TdbProject::setStabclnsstv,
                           &TdbProject::setStabclnsonstige})
        (this->*set)(true);
    for (BoolSetter set :
         {&TdbProject::setStab0p6c,      &TdbProject::set_stab1p2c,   &TdbProject::setStabn33c,
          &TdbProject::setStabn70c_,     &TdbProject::setStabn1p25m,  &TdbProject::setStabn2m,
          &TdbProject::setStabn6m,       &TdbProject::setStabn10m,    &TdbProject::setStabn12m,
          &TdbProject::setStabn15m,      &TdbProject::setStabn17m,    &TdbProject::setStabn20m,
          &TdbProject::setStabn30m,      &TdbProject::setStabn40m,    &TdbProject::setStabn80m,
          &TdbProject::setStabn160m,     &TdbProject::setStabncw,     &TdbProject::setStabnssb,
          &TdbProject::setStabnfm,       &TdbProject::setStabnrtty,   &TdbProject::setStabnpsk,
          &TdbProject::setStabnpacket,   &TdbProject::setStabndxcc,   &TdbProject::setStabnDOK,
          &TdbProject::setStabniota,     &TdbProject::setStabnloc,    &TdbProject::setStabcl1p2c,
          &TdbProject::setStabcln33c,    &TdbProject::setStabcln70c_, &TdbProject::setStabcln1p25m,
          &TdbProject::setStabcln2m,     &TdbProject::setStabcln6m,   &TdbProject::setStabcln10m,
          &TdbProject::setStabcln12m,    &TdbProject::setStabcln15m,  &TdbProject::setStabcln17m,
          &TdbProject::setStabcln20m,    &TdbProject::setStabcln30m,  &TdbProject::setStabcln40m,
          &TdbProject::setStabcln80m,    &TdbProject::setStabcln160m, &TdbProject::setStabclncw,
          &TdbProject::setStabclnssb,    &TdbProject::setStabclnfm,   &TdbProject::setStabclnpsk,
          &TdbProject::setStabclnpacket, &TdbProject::setStabclndxcc, &TdbProject::setStabclniota})
        (this->*set)(false);
    setStab2page(0);
    // Decides the third list: a height of 600 gives true, 1080 gives false, and an unknown height
    // of 0 gives true.
    const bool klein = bildschirmHoehe()() < 700;
    for (BoolSetter set :
         {&TdbProject::setStabnam, &TdbProject::setStabnamtor, &TdbProject::setStabnpactor,
          &TdbProject::setStabnfax, &TdbProject::setStabnatv, &TdbProject::setStabnsstv,
          &TdbProject::setStabnsonstige, &TdbProject::setStabclnwae, &TdbProject::setStabclnDOK,
          &TdbProject::setStabclncq, &TdbProject::setStabclnstate, &TdbProject::setStabclnloc})
        (this->*set)(klein);

    TLogVorgabe lv;
    if (getLogVorgabe_(lv)) {
        lv.L_.amQSL_w = ' ';
        lv.L_.amQSL_r = ' ';
        const QString loc = oSetups ? oSetups->getEigDaten()->EigLoc : QString();
        // Keeps six characters of the locator: "JO62QM45" is stored as "JO62QM"; without settings
        // it is empty.
        lv.L_.amEigLoc.setStr(loc.left(6));
        setLogVorgabe(lv);
    }
    setAbgleichnachimport(true);
    InitProjectVX3();
}

enumLEFelderLayout TdbProject::GetLEFelderLayout() const
{
    TLogVorgabe lv;
    if (!getLogVorgabe_(lv))
        return eLEFelderLayoutMax;
    switch (lv.LogEditorLayout_b) {
    case 1:
        return eLEFelderLayoutEasy;
    case 2:
        return eLEFelderLayoutKlein;
    case 3:
        return eLEFelderLayoutTabs;
    default:
        return eLEFelderLayoutMax;
    }
}

void TdbProject::SetLEFelderLayout(enumLEFelderLayout e)
{
    TLogVorgabe lv;
    if (!getLogVorgabe_(lv))
        return;
    switch (e) {
    case eLEFelderLayoutEasy:
    case eLEFelderLayoutKlein:
    case eLEFelderLayoutTabs:
        // The enum's own number is stored, while GetLEFelderLayout() tests for 1, 2 and 3; the two
        // must agree. Other layouts are stored as 0, which reads back as eLEFelderLayoutMax.
        lv.LogEditorLayout_b = uint8_t(e);
        break;
    default:
        lv.LogEditorLayout_b = 0;
        break;
    }
    setLogVorgabe(lv);
}

// Zeroes the column list of one purpose in the buffer; several purposes share a list, so clearing
// it for eLbExpLog also clears it for eLbExpQSO and eLbExpQSO2. The caller must store the row.
void TdbProject::LoescheSpalten(enumLbWas eLbWas)
{
    TLLogbuch ll;
    if (!getLL_(ll))
        return;
    switch (eLbWas) {
    case eLbLog:
    case eLbLog2:
        std::memset(ll.LBSpaltenIndexe, 0, sizeof ll.LBSpaltenIndexe);
        break;
    case eLbQSO:
    case eLbQSO2:
        std::memset(ll.QSOSpaltenIndexe, 0, sizeof ll.QSOSpaltenIndexe);
        break;
    case eLbExpLog:
    case eLbExpQSO:
    case eLbExpQSO2:
        std::memset(ll.ExportSpaltenIndexe, 0, sizeof ll.ExportSpaltenIndexe);
        break;
    case eLbQsoEing:
        std::memset(ll.QESpaltenIndexe, 0, sizeof ll.QESpaltenIndexe);
        break;
    default:
        return;
    }
    setLL(ll);
}

// ---------------------------------------------------------------- maintenance pass

namespace {

bool alteOvadexVersion(const QString &prog)
{
    return prog == "OVADEX3" || prog == "OVADEX4" || prog == "OVADEX5";
}

} // namespace

// What is done depends on the kind: templates lose duplicates and eProjectLabelBsp rows get the
// new program name on each pass, while labels have one task in pass 1 and another in pass 2. Other
// kinds return at once.
void TdbProject::Korrektur(uint8_t Durchgang)
{
    if (Typ == eProjectLabelVorlage) {
        // Duplicate removal: rows of equal group, name and sequence number follow each other
        // in key order; the continuation rows of a long design differ in the number.
        bool geloescht = true;
        // Starts again from the first row after each deletion instead of stepping on from a
        // deleted row. Of three equal rows, rounds one and two delete one each and round three
        // finds nothing. If Loesche() fails, the loop ends and the duplicate stays.
        while (geloescht) {
            geloescht = false;
            bool ok = Erste(1, eDBLimitAll);
            // Keeps a first row with empty group, empty name and number 0 from matching the
            // starting values.
            bool erste = true;
            QString altGruppe, altName;
            int32_t altNr = 0;
            while (ok) {
                const QString g = neuRecLabel.Gruppe.str();
                const QString n = Name();
                const int32_t nr = neuRecLabel.lfdNummer;
                if (!erste && g == altGruppe && n == altName && nr == altNr) {
                    geloescht = Loesche();
                    break;
                }
                erste = false;
                altGruppe = g;
                altName = n;
                altNr = nr;
                ok = Naechste(true, true);
            }
        }
        return;
    }
    if (Typ != eProjectLabel && Typ != eProjectLabelBsp)
        return;
    bool ok = Erste(1, eDBLimitAll);
    while (ok) {
        TLLogbuch ll;
        if (getLL_(ll)) {
            if (Typ == eProjectLabelBsp) {
                if (alteOvadexVersion(ll.Logbuchprogramm.str())) {
                    ll.Logbuchprogramm.setStr("OVADEX6");
                    ll.ImportDatei.setStr("LB600000.DAT");
                    setLL(ll);
                    Change(eDBChangeStd, QString());
                }
            } else if (Durchgang == 1) {
                static const char *const alt[3][2] = {
                    {"OVADEX3", "LB30"}, {"OVADEX4", "LB40"}, {"OVADEX5", "LB50"}};
                for (const auto &a : alt) {
                    // After a hit the name is OVADEX6, which matches none of the remaining pairs,
                    // so a row is changed once at most. With OVADEX4, "LB400000.DAT" becomes
                    // "LB600000.DAT".
                    if (ll.Logbuchprogramm.str() != QLatin1String(a[0]))
                        continue;
                    ll.Logbuchprogramm.setStr("OVADEX6");
                    const QString datei = ll.ImportDatei.str();
                    if (datei.toUpper().contains(QLatin1String(a[1])))
                        ll.ImportDatei.setStr(
                            oStrings().strErsetze(datei, QLatin1String(a[1]), "LB60"));
                    setLL(ll);
                    Change(eDBChangeStd, QString());
                }
            } else if (Durchgang == 2 && ll.DateiTyp == 7) {
                // The first QSL_SENT keeps its name and later ones become QSL_SENT_. A second run
                // finds a single QSL_SENT and changes nothing.
                bool gesehen = false;
                for (DBFeld &f : ll.DBBlock) {
                    if (f.s.str() != "QSL_SENT")
                        continue;
                    if (!gesehen) {
                        gesehen = true;
                        continue;
                    }
                    f.s.setStr("QSL_SENT_");
                    setLL(ll);
                    Change(eDBChangeStd, QString());
                }
            }
        }
        // Stepping on after Change() keeps its place because the edits touch the log settings and
        // leave group, name and sequence number, the parts of the key, alone.
        ok = Naechste(true, true);
    }
}
