/*
 * Holds one row of a project-family table in memory and moves it between the field accessors and
 * the driver. For each record type there are two copies: the `i` record as last read and the `neu`
 * record being edited, and `satzBytes` picks the pair that fits the kind. Accessors work on the
 * `neu` record; `reload_` fills the copies from the driver, while `Change` and `Add` write the
 * `neu` record and then bring the `i` record level with it. The constructor opens the table if it
 * is not open yet, and the destructor closes it again only in that case.
 */
#include "projects/dbProjectBase.h"

#include "data/dbSetup.h"
#include "projects/dbProject.h"
#include "projects/oProjecte.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

using namespace qdprojects;

namespace qdprojects {

namespace {
AktProjectQuelle &quelleRef()
{
    static AktProjectQuelle q;
    return q;
}

// Plain fields served through the field table.
constexpr FeldDef fPrefposx{.ofsProject = int(offsetof(TRecProject, prefposx)),
                            .art = FeldArt::Integer,
                            .lesen = kProjectArten,
                            .ausProject = kAuswertungArt,
                            .schreiben = kProjectArten};
constexpr FeldDef fPrefPosy{.ofsProject = int(offsetof(TRecProject, prefPosy)),
                            .art = FeldArt::Integer,
                            .lesen = kProjectArten,
                            .ausProject = kAuswertungArt,
                            .schreiben = kProjectArten};
constexpr FeldDef fEqslordner{.ofsProject = int(offsetof(TRecProject, eqslordner)),
                              .art = FeldArt::Text,
                              .breite = 10,
                              .lesen = kProjectArten,
                              .ausProject = kAuswertungArt,
                              .schreiben = kProjectArten};
// Unlike the fields above, this one and the next name no kinds under `ausProject`, and they use
// the kind set that has Vx2 in its name.
constexpr FeldDef fAbwRufzeichen{.ofsProject = int(offsetof(TRecProject, abweichendesRufzeichen)),
                                 .art = FeldArt::Text,
                                 .breite = 8,
                                 .lesen = kProjectArtenVx2,
                                 .schreiben = kProjectArtenVx2};
constexpr FeldDef fAbwRegnummer{.ofsProject = int(offsetof(TRecProject, abweichendeRegnummer)),
                                .art = FeldArt::Text,
                                .breite = 11,
                                .lesen = kProjectArtenVx2,
                                .schreiben = kProjectArtenVx2};

bool istProject(enumProject t)
{
    return t == eProjectProject || t == eProjectProjectTemp;
}

enumsetProject bitVon(enumProject t)
{
    // A kind past the last one gives the empty set, for which `Open` and `Close` find no table to
    // work on.
    return t <= eProjectProjectTemp ? projectBit(t) : enumsetProject(0);
}

// Whether the kind's table numbers new rows itself.
bool hatAutoNummer(enumProject t)
{
    // The range test relies on the note kinds lying next to each other in the enum; a kind
    // inserted between them would count as self-numbering. Labels and input files are left out, so
    // `Add` takes their number from the record.
    return istProject(t) || t == eProjectAuswertung ||
           (t >= eProjectLabelNotiz && t <= eProjectAuswertungNotiz);
}

} // namespace

AktProjectQuelle setAktProjectQuelle(AktProjectQuelle quelle)
{
    AktProjectQuelle alt = std::move(quelleRef());
    quelleRef() = std::move(quelle);
    return alt;
}

TdbProjectBase *aktProjectAusQuelle()
{
    // A source that is set has the last word: if it returns nullptr, that is the answer and
    // `oProjecte` is not asked.
    if (quelleRef())
        return quelleRef()();
    return oProjecte ? oProjecte->getAktProject() : nullptr;
}

} // namespace qdprojects

// ---------------------------------------------------------------- frame

// Each record begins on an 8-byte boundary, so its leading numbers are aligned.
struct TdbProjectBase::Saetze
{
    alignas(8) TLBFelderVX3_100 LBFelderIntern;
    alignas(8) TRecProject iRecProject;
    alignas(8) TRecProject neuRecProject;
    alignas(8) TAuswertung iRecAuswertung;
    alignas(8) TAuswertung neuRecAuswertung;
    alignas(8) TRecLabel iRecLabel;
    alignas(8) TRecLabel neuRecLabel;
    alignas(8) TRecLabelNotiz iRecNotiz;
    alignas(8) TRecLabelNotiz neuRecNotiz;
    alignas(8) TEingabe iRecEingabe;
    alignas(8) TEingabe neuRecEingabe;
};
void TdbProjectBase::SaetzeFrei::operator()(Saetze *s) const
{
    // The block comes from `calloc`, so it has to go back through `free`; `delete` would be
    // undefined here.
    std::free(s);
}

TdbProjectBase::Saetze *TdbProjectBase::neueSaetze()
{
    // Every member starts as all zero bytes, so memory from calloc holds the records as they
    // start; large blocks come as fresh pages from the system, which calloc does not clear.
    static_assert(std::is_aggregate_v<Saetze> && std::is_trivially_copyable_v<Saetze> &&
                  std::is_trivially_destructible_v<Saetze>);
    // No constructor runs on this memory. A default member value other than zero added to a record
    // would have no effect, and the assertion above would not stop it.
    void *p = std::calloc(1, sizeof(Saetze));
    if (!p)
        throw std::bad_alloc();
    return static_cast<Saetze *>(p);
}

// The record references bind into the block behind `m_saetze`, so the class must declare
// `m_saetze` ahead of them: members are initialised in order of declaration, not in the order
// written here.
TdbProjectBase::TdbProjectBase(enumProject Typ_, uint8_t Nr, enumTreiberTyp TreiberTyp_)
    : TdbBase(istProject(Typ_) ? TestVXTreiber() : TreiberTyp_), Typ(Typ_),
      m_saetze(neueSaetze()), LBFelderIntern(m_saetze->LBFelderIntern),
      iRecProject(m_saetze->iRecProject), neuRecProject(m_saetze->neuRecProject),
      iRecAuswertung(m_saetze->iRecAuswertung), neuRecAuswertung(m_saetze->neuRecAuswertung),
      iRecLabel(m_saetze->iRecLabel), neuRecLabel(m_saetze->neuRecLabel),
      iRecNotiz(m_saetze->iRecNotiz), neuRecNotiz(m_saetze->neuRecNotiz),
      iRecEingabe(m_saetze->iRecEingabe), neuRecEingabe(m_saetze->neuRecEingabe)
{
    // `mitopendb` remembers that this object did the opening. A table found open belongs to
    // someone else and is left alone by the destructor.
    if (!getDB() && oDatProject)
        mitopendb = oDatProject->Open(bitVon(Typ), TreiberLocal, Nr, TreiberTyp);
}

TdbProjectBase::~TdbProjectBase()
{
    // The descriptor may have been stopped while this object lived, hence the second test.
    if (mitopendb && oDatProject)
        oDatProject->Close(bitVon(Typ), false, TreiberLocal, TreiberTyp);
}

TdbTreiber *TdbProjectBase::getDB()
{
    // Passes false for `TestTreiber` because the constructor has already put the engine of the
    // project table into `TreiberTyp`.
    return oDatProject ? oDatProject->GetDB(Typ, TreiberTyp, TreiberLocal.get(), false) : nullptr;
}

uint8_t *TdbProjectBase::feldRec()
{
    return satzBytes(true);
}

const uint8_t *TdbProjectBase::feldRec() const
{
    // `satzBytes` is not const but changes nothing itself, and the result goes out as a pointer to
    // const, so the cast does not open the record for writing.
    return const_cast<TdbProjectBase *>(this)->satzBytes(true);
}

uint8_t *TdbProjectBase::iBytes()
{
    return satzBytes(false);
}

uint8_t *TdbProjectBase::satzBytes(bool neu)
{
    // The lambda is generic because the two records of a pair share a type that differs from case
    // to case; both become plain bytes here.
    const auto bytes = [neu](auto &i, auto &n) {
        return reinterpret_cast<uint8_t *>(neu ? &n : &i);
    };
    // The Vx2 kind is not sorted out at this point, so `Change`, `Add` and `Clear` test for it
    // themselves.
    switch (recArtVon(Typ)) {
    case RecArt::Project:
        return bytes(iRecProject, neuRecProject);
    case RecArt::Auswertung:
        return bytes(iRecAuswertung, neuRecAuswertung);
    case RecArt::Label:
        return bytes(iRecLabel, neuRecLabel);
    case RecArt::Notiz:
        return bytes(iRecNotiz, neuRecNotiz);
    case RecArt::Eingabe:
        return bytes(iRecEingabe, neuRecEingabe);
    case RecArt::Keiner:
        break;
    }
    return nullptr;
}

TdbProjectBase *TdbProjectBase::aktProject() const
{
    TdbProjectBase *p = aktProjectAusQuelle();
    // An object that is itself the current project gets nullptr, so a request passed on to the
    // result cannot come back to the same object.
    if (!p || p == this || !istProject(p->Typ))
        return nullptr;
    return p;
}

TProjectFelder *TdbProjectBase::aktLogbuchProject() const
{
    return aktProject();
}

void TdbProjectBase::reload_(bool updateNeuRec, bool, bool erzwingen)
{
    uint8_t *i = iBytes();
    // Without a record or a current row both copies stay as they are.
    const uint8_t *p = i ? aktuellerRec(erzwingen) : nullptr;
    if (!p)
        return;
    const size_t n = size_t(RecGroesse(Typ));
    std::memcpy(i, p, n);
    // With `updateNeuRec` false the edits in the `neu` record survive the reload and only the read
    // state is renewed.
    if (updateNeuRec)
        std::memcpy(feldRec(), i, n);
}

QString TdbProjectBase::getHauptKeyStr()
{
    // Built from the record as read, not the edited one. A label renamed in the `neu` record has a
    // new name in its key, while the stored row can still be found only under the old one.
    return HauptKeyStr(Typ, iBytes(), TreiberTyp == eTreiberIsam);
}

int TdbProjectBase::schreibLaenge(const uint8_t *p) const
{
    // Only the fixed part and the used block are stored; the used length is clamped into the
    // block, so a damaged length never makes the write cut the fixed part.
    return FesterTeil(Typ) < RecGroesse(Typ) ? GespeicherteLaenge(Typ, p) : 0;
}

bool TdbProjectBase::Change(enumDBChangeTyp Fast)
{
    // Comes before the record pointers are used, because a kind without a table may have no record
    // behind them.
    if (Typ == eProjectProjectVx2 || Typ > eProjectProjectTemp)
        return false;
    TdbTreiber *db = getDB();
    if (!db)
        return false;
    const size_t n = size_t(RecGroesse(Typ));
    // The re-find reloads the stored row; on failure both buffers keep what they held.
    const QByteArray iVorher(reinterpret_cast<const char *>(iBytes()), qsizetype(n));
    bool ok = FindeAktuell(false);
    uint8_t *p = ok ? db->trGetPRec(false) : nullptr;
    if (p) {
        // The re-find has put the stored row into the driver's buffer; the edited record now
        // replaces it there, and `schreibLaenge` reads the used length from the new content.
        std::memcpy(p, feldRec(), n);
        ok = ChangePrim(Fast, schreibLaenge(p));
    } else {
        ok = false;
    }
    // On success the `i` record takes over the edits. On failure it gets back the snapshot, as the
    // re-find may have overwritten it.
    std::memcpy(iBytes(), ok ? feldRec() : reinterpret_cast<const uint8_t *>(iVorher.constData()),
                n);
    return ok;
}

// Makes a piece of the edited record count as read, so the two copies agree there. A piece
// reaching past the record is ignored as a whole: with a size of 100, `ofs` 96 and `n` 4 still
// fit, `n` 5 does not.
void TdbProjectBase::alsGelesen(size_t ofs, size_t n)
{
    uint8_t *i = iBytes();
    const uint8_t *f = feldRec();
    if (i && f && ofs + n <= size_t(RecGroesse(Typ)))
        std::memcpy(i + ofs, f + ofs, n);
}

bool TdbProjectBase::Add()
{
    if (Typ == eProjectProjectVx2 || Typ > eProjectProjectTemp)
        return false;
    TdbTreiber *db = getDB();
    if (!db)
        return false;
    // Must run before the buffer is filled, or it would clear the new row again.
    ClearPrim();
    uint8_t *p = db->trGetPRec(false);
    if (!p)
        return false;
    const size_t n = size_t(RecGroesse(Typ));
    std::memcpy(p, feldRec(), n);
    if (!AddPrim(eDBAddStd, schreibLaenge(p)))
        return false;
    int32_t nr;
    // With SQLite a self-numbering table gives out the number during the insert, so it is fetched
    // from the driver. Otherwise it is read from bytes 4 to 7 of the driver's buffer.
    if (db->SqLiteTreiber && hatAutoNummer(Typ))
        nr = db->SqLiteTreiber->GetWorkRefNr();
    else
        std::memcpy(&nr, p + 4, 4);
    // The number goes into the edited record first and reaches the `i` record with the full copy
    // after it, so both name the new row and a following `Change` can find it.
    std::memcpy(feldRec() + 4, &nr, 4);
    std::memcpy(iBytes(), feldRec(), n);
    return true;
}

void TdbProjectBase::Clear()
{
    // Runs for kinds without a table as well; only the clearing of the records is skipped for
    // them.
    ClearPrim();
    if (Typ == eProjectProjectVx2 || Typ > eProjectProjectTemp)
        return;
    const size_t n = size_t(RecGroesse(Typ));
    std::memset(iBytes(), 0, n);
    std::memset(feldRec(), 0, n);
}

void TdbProjectBase::setLogVorgabe(const TLogVorgabe &LV)
{
    if (recArtVon(Typ) == RecArt::Project) {
        setzeLogVorgabeBytes(LV);
    } else if (Typ == eProjectAuswertung) {
        // `aktProject` returns project kinds only, so the call passed on ends in the first branch
        // and goes no further. With no current project the values are dropped.
        if (TdbProjectBase *p = aktProject())
            p->setLogVorgabe(LV);
    }
}

// ---------------------------------------------------------------- plain fields

QString TdbProjectBase::Name() const
{
    switch (recArtVon(Typ)) {
    case RecArt::Project:
        return neuRecProject.Name.str();
    case RecArt::Auswertung:
        return neuRecAuswertung.Name.str();
    case RecArt::Label:
        return neuRecLabel.Name.str();
    case RecArt::Eingabe:
        return neuRecEingabe.Name.str();
    // Notes have no name: reading gives an empty string, and `setName` ignores the call.
    default:
        return QString();
    }
}

void TdbProjectBase::setName(const QString &s)
{
    switch (recArtVon(Typ)) {
    case RecArt::Project:
        neuRecProject.Name.setStr(s);
        break;
    case RecArt::Auswertung:
        neuRecAuswertung.Name.setStr(s);
        break;
    case RecArt::Label:
        neuRecLabel.Name.setStr(s);
        break;
    case RecArt::Eingabe:
        neuRecEingabe.Name.setStr(s);
        break;
    default:
        break;
    }
}

QString TdbProjectBase::Bemerkung() const
{
    if (recArtVon(Typ) == RecArt::Project)
        return neuRecProject.Bemerkung.str();
    // Tests the kind itself where the project branch tests the record group; other kinds have no
    // remark here.
    if (Typ == eProjectAuswertung)
        return neuRecAuswertung.Bemerkung.str();
    return QString();
}

void TdbProjectBase::setBemerkung(const QString &s)
{
    if (recArtVon(Typ) == RecArt::Project)
        neuRecProject.Bemerkung.setStr(s);
    else if (Typ == eProjectAuswertung)
        neuRecAuswertung.Bemerkung.setStr(s);
}

int32_t TdbProjectBase::autore() const
{
    const uint8_t *r = feldRec();
    if (!r)
        return 0;
    int32_t a;
    // Byte 4 is where `Add` puts the number of a new row; `memcpy` reads it without asking for an
    // aligned address.
    std::memcpy(&a, r + 4, 4);
    return a;
}

int32_t TdbProjectBase::Prefposx() const
{
    // Goes through the field table instead of straight to `neuRecProject`, because `fPrefposx`
    // also states for which kinds the field may be read and written.
    return int32_t(feldZahl(fPrefposx));
}

void TdbProjectBase::setPrefposx(int32_t i)
{
    setFeldZahl(fPrefposx, i);
}

int32_t TdbProjectBase::PrefPosy() const
{
    return int32_t(feldZahl(fPrefPosy));
}

void TdbProjectBase::setPrefPosy(int32_t i)
{
    setFeldZahl(fPrefPosy, i);
}

QString TdbProjectBase::eqslordner() const
{
    return feldText(fEqslordner);
}

void TdbProjectBase::seteqslordner(const QString &s)
{
    setFeldText(fEqslordner, s);
}

QString TdbProjectBase::abweichendesRufzeichen() const
{
    return feldText(fAbwRufzeichen);
}

void TdbProjectBase::setAbweichendesRufzeichen(const QString &s)
{
    // The definition carries the width, 8 here and 11 for the number below, so a change of field
    // size belongs there and not in the accessors.
    setFeldText(fAbwRufzeichen, s);
}

QString TdbProjectBase::abweichendeRegnummer() const
{
    return feldText(fAbwRegnummer);
}

void TdbProjectBase::setAbweichendeRegnummer(const QString &s)
{
    setFeldText(fAbwRegnummer, s);
}
