/*
 * Translates typed accessors of a project row into byte places of its record, and builds the table
 * that lists the statistics and export fields for generic use. For single values a small helper
 * picks a FeldDef from the logbook or index, and feldText, feldZahl and their setters do the
 * access; kKeinOrt in a definition says that the choice has no place. The log settings and log
 * defaults take another path: they are handed out as pointers into the record or copied as whole
 * blocks. Offsets are computed from enum order and array strides, so both belong to the stored
 * layout.
 */
#include "projects/FelderLogStat.h"

#include "data/oVerzeichnisse.h"

#include <cstring>

using namespace qdprojects;

namespace qdprojects {

// Numbers of each width travel as int64_t, so one pair of functions serves them; the setter
// narrows to typ, and 300 sent to a Byte field arrives as 44. The text pair stays null, so a
// caller must check the LSWertArt before it picks a pair.
#define QD_LS_TAB_ZAHL(art_, typ, get, set, def)                                                   \
    LogStatFeld{#get,                                                                              \
                def,                                                                               \
                LSWertArt::art_,                                                                   \
                [](const TProjectFelder &o) { return int64_t(o.get()); },                          \
                [](TProjectFelder &o, int64_t v) { o.set(typ(v)); },                               \
                nullptr,                                                                           \
                nullptr},
#define QD_LS_TAB_BOOL(get, set, def) QD_LS_TAB_ZAHL(Bool, bool, get, set, def)
// The table treats a band switch as a plain bool and drops code and ersatz.
#define QD_LS_TAB_BAND(get, set, def, code, ersatz) QD_LS_TAB_ZAHL(Band, bool, get, set, def)
#define QD_LS_TAB_BYTE(get, set, def) QD_LS_TAB_ZAHL(Byte, uint8_t, get, set, def)
#define QD_LS_TAB_INT(get, set, def) QD_LS_TAB_ZAHL(Int, int32_t, get, set, def)
// A QChar passes as its UTF-16 code, and the setter keeps the low 16 bits of v.
#define QD_LS_TAB_CHAR(get, set, def)                                                              \
    LogStatFeld{#get,                                                                              \
                def,                                                                               \
                LSWertArt::Char,                                                                   \
                [](const TProjectFelder &o) { return int64_t(o.get().unicode()); },                \
                [](TProjectFelder &o, int64_t v) { o.set(QChar(char16_t(v))); },                   \
                nullptr,                                                                           \
                nullptr},
// Here the number pair is null and the text pair is set, the reverse of the other kinds.
#define QD_LS_TAB_TEXT(get, set, def)                                                              \
    LogStatFeld{#get,                                                                              \
                def,                                                                               \
                LSWertArt::Text,                                                                   \
                nullptr,                                                                           \
                nullptr,                                                                           \
                [](const TProjectFelder &o) { return o.get(); },                                   \
                [](TProjectFelder &o, const QString &s) { o.set(s); }},
// Pastes the kind onto the macro name. The variadic tail lets Band rows carry two arguments more
// than the others.
#define QD_LS_TAB(art, get, set, ...) QD_LS_TAB_##art(get, set, __VA_ARGS__)

const std::vector<LogStatFeld> &logStatFelder()
{
    // Built once, on the first call, and alive until the program ends, so references to entries
    // stay valid. No comma stands between the two lists because each row macro already ends with
    // one.
    static const std::vector<LogStatFeld> felder = {QD_LS_STAT_FELDER(QD_LS_TAB)
                                                        QD_LS_EXPORT_FELDER(QD_LS_TAB)};
    return felder;
}

#undef QD_LS_TAB
#undef QD_LS_TAB_TEXT
#undef QD_LS_TAB_CHAR
#undef QD_LS_TAB_INT
#undef QD_LS_TAB_BYTE
#undef QD_LS_TAB_BAND
#undef QD_LS_TAB_BOOL
#undef QD_LS_TAB_ZAHL

} // namespace qdprojects

namespace {

// A field of kind art that the row kinds arten read and write; its places are set by the caller.
constexpr FeldDef feldFuer(enumsetProject arten, FeldArt art, int breite)
{
    FeldDef f;
    f.art = art;
    // Widths have to fit a byte: 255 is the largest, and 256 would be stored as 0.
    f.breite = uint8_t(breite);
    f.lesen = arten;
    f.schreiben = arten;
    return f;
}

// Field of project rows (kinds 0 and 12).
constexpr FeldDef pFeld(int ofs, FeldArt art, int breite = 0)
{
    FeldDef f = feldFuer(kProjectArten, art, breite);
    f.ofsProject = ofs;
    return f;
}

// Field of project rows and evaluations (kinds 0, 12 and 2).
constexpr FeldDef paFeld(int ofsP, int ofsA, FeldArt art, int breite = 0)
{
    FeldDef f = pFeld(ofsP, art, breite);
    f.ofsAuswertung = ofsA;
    // The evaluation kind must be added to both sets, since an offset alone does not make the
    // field readable or writable there.
    f.lesen |= kAuswertungArt;
    f.schreiben |= kAuswertungArt;
    return f;
}

// Field of evaluations only.
constexpr FeldDef aFeld(int ofsA, FeldArt art, int breite = 0)
{
    FeldDef f = feldFuer(kAuswertungArt, art, breite);
    f.ofsAuswertung = ofsA;
    return f;
}

constexpr FeldDef kAutore = pFeld(4, FeldArt::Integer);

// Logbooks 3 to 7 share arrays: their index, or -1.
int webIndex(enumExternWebdb e)
{
    // Relies on the five enumerators from ClubLog to DB5 being consecutive. The result, 0 to 4, is
    // multiplied into offsets, so reordering the enum would attach stored data to other logbooks.
    return (e >= eExternWebDBClubLog && e <= eExternWebDB5) ? int(e) - int(eExternWebDBClubLog)
                                                            : -1;
}

// Slot of a web logbook in the program-end upload bytes, or -1.
int webSlot(enumExternWebdb e)
{
    // The slot order is the one of the stored bytes and differs from webIndex, which knows only
    // the first five. With no default branch, compilers that check enum switches can report a
    // logbook added later without a slot.
    switch (e) {
    case eExternWebDBClubLog:
        return 0;
    case eExternWebDBQRZ:
        return 1;
    case eExternWebDBDCL:
        return 2;
    case eExternWebDB4:
        return 3;
    case eExternWebDB5:
        return 4;
    case eExternWebDBEQSL:
        return 5;
    case eExternWebDBLotW:
        return 6;
    case eExternWebDBOnlineLog:
        return 7;
    case eExternWebDBBildertausch:
        return 8;
    case eExternWebDBNone:
        break;
    }
    return -1;
}

// Where a web logbook keeps one whole text (logbooks 0 to 2); ofsProject -1 where it has none.
FeldDef webText(enumExternWebdb e, int ofsEQSL, int brEQSL, int ofsLotW, int brLotW, int ofsOnline,
                int brOnline)
{
    switch (e) {
    case eExternWebDBEQSL:
        return pFeld(ofsEQSL, FeldArt::Text, brEQSL);
    case eExternWebDBLotW:
        return pFeld(ofsLotW, FeldArt::Text, brLotW);
    case eExternWebDBOnlineLog:
        return pFeld(ofsOnline, FeldArt::Text, brOnline);
    default:
        return pFeld(kKeinOrt, FeldArt::Text, 0);
    }
}

FeldDef modiFeld(int erstes, int index, enumsetProject ausProject)
{
    // Entries are 13 bytes apart for a width of 12, and index counts from 1. From 11442, entry 30
    // starts at 11819 and ends before 11833, where the other list begins. The callers check 1 to
    // 30; index 0 would land 13 bytes before the list.
    FeldDef f = pFeld(erstes + 13 * (index - 1), FeldArt::Text, 12);
    f.ausProject = ausProject;
    return f;
}

FeldDef programmendeFeld(enumExternWebdb e)
{
    const int s = webSlot(e);
    // Slots 0 to 8 give the bytes 14490 to 14498, one per logbook with three switches in it.
    return pFeld(s < 0 ? kKeinOrt : 14490 + s, FeldArt::Byte);
}

FeldDef programmendeWannFeld(enumExternWebdb e, uint8_t wo)
{
    const int s = webSlot(e);
    // Each slot has three bytes, one per value of wo. For eQSL, slot 5, and wo 2 this gives 14501
    // + 15 + 1 = 14517. A wo outside 1 to 3 would reach into the bytes of a neighbouring logbook.
    if (s < 0 || wo < 1 || wo > 3)
        return pFeld(kKeinOrt, FeldArt::Byte);
    return pFeld(14501 + 3 * s + (wo - 1), FeldArt::Byte);
}

// A web logbook's own field: eQSL, LotW and the online log keep it at their own places (eigen,
// in that order), the others (web index i) at ab + schritt * i.
FeldDef webFeld(enumExternWebdb e, const FeldDef (&eigen)[3], int ab, int schritt, FeldArt art)
{
    switch (e) {
    case eExternWebDBEQSL:
        return eigen[0];
    case eExternWebDBLotW:
        return eigen[1];
    case eExternWebDBOnlineLog:
        return eigen[2];
    default: {
        // A logbook outside the shared range gets no place here, where index -1 would otherwise
        // address the bytes just before ab.
        const int i = webIndex(e);
        return pFeld(i < 0 ? kKeinOrt : ab + schritt * i, art);
    }
    }
}

FeldDef webdbautoFeld(enumExternWebdb e)
{
    constexpr FeldDef eigen[3] = {pFeld(14261, FeldArt::Byte), pFeld(14500, FeldArt::Byte),
                                  pFeld(14177, FeldArt::Byte)};
    // The five shared bytes fill 14460 to 14464. The sent characters end right before them and the
    // first "not" characters start right behind at 14465, so a sixth logbook does not fit into
    // these arrays.
    return webFeld(e, eigen, 14460, 1, FeldArt::Byte);
}

FeldDef webdbexportsentFeld(enumExternWebdb e)
{
    // Only these three have an evaluation place too; the shared array is defined for project rows
    // alone.
    constexpr FeldDef eigen[3] = {paFeld(14696, 12037, FeldArt::AnsiChar),
                                  paFeld(14697, 12038, FeldArt::AnsiChar),
                                  paFeld(14698, 12039, FeldArt::AnsiChar)};
    return webFeld(e, eigen, 14455, 1, FeldArt::AnsiChar);
}

FeldDef webdbletztdatumFeld(enumExternWebdb e)
{
    constexpr FeldDef eigen[3] = {pFeld(12550, FeldArt::Integer), pFeld(12652, FeldArt::Integer),
                                  pFeld(14178, FeldArt::Integer)};
    // Integers need a stride of 4. The last one, for DB5, starts at 14486 and ends right before
    // the upload bytes at 14490.
    return webFeld(e, eigen, 14470, 4, FeldArt::Integer);
}

constexpr FeldDef kExportAdresse1 = pFeld(14314, FeldArt::Text, 30);
constexpr FeldDef kExportAdresse2 = pFeld(14347, FeldArt::Text, 30);
constexpr FeldDef kExportAdresseA = aFeld(12043, FeldArt::Text, 60);

constexpr FeldDef kExternADIFStationCall[3] = {pFeld(14394, FeldArt::Text, 14),
                                               pFeld(14584, FeldArt::Text, 14),
                                               pFeld(14599, FeldArt::Text, 14)};

int llOfs(RecArt r)
{
    // The same settings block sits at a different offset in each of four record shapes; other
    // shapes have none.
    switch (r) {
    case RecArt::Project:
        return kLLOfsProject;
    case RecArt::Auswertung:
        return kLLOfsAuswertung;
    case RecArt::Label:
        return kLLOfsLabel;
    case RecArt::Eingabe:
        return kLLOfsEingabe;
    default:
        return kKeinOrt;
    }
}

} // namespace

// A row kind that cannot read the field answers false.
bool TProjectFelder::bandSchalter(const FeldDef &f, char code, bool ersatz) const
{
    // Every band of the band table takes part (ToBaender::Mitband), so ersatz, the answer
    // for a band that does not, is never given.
    if (!leseOrt(f))
        return false;
    return feldBool(f);
}

// Log settings block and log defaults.

const uint8_t *TProjectFelder::getLLP() const
{
    const enumProject typ = feldTyp();
    if (typ > eProjectProjectTemp)
        return nullptr;
    const int o = llOfs(recArtVon(typ));
    const uint8_t *rec = feldRec();
    // Callers must expect null, both for a row kind without the block and for a row without a
    // record.
    if (o < 0 || !rec)
        return nullptr;
    return rec + o;
}

// The pointer leads into the record itself: writes take effect at once, bypass the field setters,
// and the caller must not free it.
uint8_t *TProjectFelder::getLLP()
{
    const enumProject typ = feldTyp();
    if (typ > eProjectProjectTemp)
        return nullptr;
    const int o = llOfs(recArtVon(typ));
    uint8_t *rec = feldRec();
    if (o < 0 || !rec)
        return nullptr;
    return rec + o;
}

// On false, LL keeps its previous content.
bool TProjectFelder::getLL_(TLLogbuch &LL) const
{
    const uint8_t *p = getLLP();
    if (!p)
        return false;
    std::memcpy(&LL, p, sizeof(TLLogbuch));
    return true;
}

const TLLogbuch &TProjectFelder::LLBlock() const
{
    static const TLLogbuch leer{};
    // The block is a packed byte image inside the record.
    const uint8_t *p = getLLP();
    // Without a block the caller gets a shared zeroed one, so no null test is needed. Otherwise
    // the reference shows the live record and must not outlive it.
    return p ? *reinterpret_cast<const TLLogbuch *>(p) : leer;
}

void TProjectFelder::setLL(const TLLogbuch &LL)
{
    if (uint8_t *p = getLLP())
        std::memcpy(p, &LL, sizeof(TLLogbuch));
}

uint8_t *TProjectFelder::getLogVorgabeP()
{
    const enumProject typ = feldTyp();
    TProjectFelder *quelle = nullptr;
    // A project row uses its own record, while an evaluation borrows that of the current logbook
    // project. Writing through the pointer from an evaluation therefore changes that project.
    if (typ <= eProjectProjectTemp && recArtVon(typ) == RecArt::Project)
        quelle = this;
    else if (typ == eProjectAuswertung)
        quelle = aktLogbuchProject();
    // The borrowed row may be missing or of another kind, and the offset below fits project
    // records only.
    if (!quelle || quelle->feldTyp() > eProjectProjectTemp ||
        recArtVon(quelle->feldTyp()) != RecArt::Project)
        return nullptr;
    uint8_t *rec = quelle->feldRec();
    return rec ? rec + kLogVorgabeOfsProject : nullptr;
}

const uint8_t *TProjectFelder::getLogVorgabeP() const
{
    // The current logbook project is reached through a non-const pointer either way.
    return const_cast<TProjectFelder *>(this)->getLogVorgabeP();
}

uint8_t *TProjectFelder::getLogVorgabePL()
{
    return getLogVorgabeP();
}

bool TProjectFelder::getLogVorgabe_(TLogVorgabe &LV) const
{
    const uint8_t *p = getLogVorgabeP();
    if (!p)
        return false;
    std::memcpy(&LV, p, sizeof(TLogVorgabe));
    return true;
}

// Stricter than reading: an evaluation can read the defaults through its logbook project, but
// storing them here returns false.
bool TProjectFelder::setzeLogVorgabeBytes(const TLogVorgabe &LV)
{
    const enumProject typ = feldTyp();
    if (typ > eProjectProjectTemp || recArtVon(typ) != RecArt::Project)
        return false;
    uint8_t *rec = feldRec();
    if (!rec)
        return false;
    std::memcpy(rec + kLogVorgabeOfsProject, &LV, sizeof(TLogVorgabe));
    return true;
}

// Single-mode lists.

QString TProjectFelder::getStabEinzelModi(int index) const
{
    if (index < 1 || index > 30)
        return QString();
    // Only this getter passes kAuswertungArt; the setter and the other list pass an empty set.
    return feldText(modiFeld(11833, index, kAuswertungArt));
}

void TProjectFelder::setStabEinzelModi(int index, const QString &s)
{
    if (index >= 1 && index <= 30)
        setFeldText(modiFeld(11833, index, 0), s);
}

QString TProjectFelder::getStatalleEinzelModi(int index) const
{
    if (index < 1 || index > 30)
        return QString();
    return feldText(modiFeld(11442, index, 0));
}

void TProjectFelder::setStatalleEinzelModi(int index, const QString &s)
{
    if (index >= 1 && index <= 30)
        setFeldText(modiFeld(11442, index, 0), s);
}

// Export address. Each definition serves its own kinds, so only one side answers or stores.

QString TProjectFelder::exportnachadresse() const
{
    // An evaluation keeps up to 60 characters in one field, a project two parts of 30, so the sum
    // is the whole address on either kind.
    return feldText(kExportAdresseA) + feldText(kExportAdresse1) + feldText(kExportAdresse2);
}

void TProjectFelder::setExportnachAdresse(const QString &s)
{
    setFeldText(kExportAdresseA, s);
    setFeldText(kExportAdresse1, s.left(30));
    // A text of 45 characters is split into 30 and 15. A short one makes this part empty, which
    // clears the rest of a longer old address.
    setFeldText(kExportAdresse2, s.mid(30));
}

// Web logbooks.

QString TProjectFelder::webdbcall(enumExternWebdb e) const
{
    const int i = webIndex(e);
    // The shared logbooks keep the call in three pieces of 8, 2 and 2 characters. For index 1 they
    // lie at 14419, 14617 and 14635.
    if (i >= 0)
        return feldText(pFeld(14410 + 9 * i, FeldArt::Text, 8)) +
               feldText(pFeld(14614 + 3 * i, FeldArt::Text, 2)) +
               feldText(pFeld(14632 + 3 * i, FeldArt::Text, 2));
    return feldText(webText(e, 12528, 20, 12631, 20, 14129, 14));
}

void TProjectFelder::setwebdbcall(enumExternWebdb e, const QString &s)
{
    const int i = webIndex(e);
    if (i >= 0) {
        // ABCDEFGHIJKL is stored as ABCDEFGH, IJ and KL, and anything past 12 characters is
        // dropped. The pieces are written even when empty, so a shorter call leaves no old tail
        // behind.
        setFeldText(pFeld(14410 + 9 * i, FeldArt::Text, 8), s.left(8));
        setFeldText(pFeld(14614 + 3 * i, FeldArt::Text, 2), s.mid(8, 2));
        setFeldText(pFeld(14632 + 3 * i, FeldArt::Text, 2), s.mid(10, 2));
        return;
    }
    setFeldText(webText(e, 12528, 20, 12631, 20, 14129, 14), s);
}

QString TProjectFelder::webdbpasswort(enumExternWebdb e) const
{
    return feldText(webText(e, 12507, 20, 12610, 20, 14144, 11));
}

void TProjectFelder::setwebdbpasswort(enumExternWebdb e, const QString &s)
{
    setFeldText(webText(e, 12507, 20, 12610, 20, 14144, 11), s);
}

QString TProjectFelder::webdbspezial(enumExternWebdb e) const
{
    return feldText(webText(e, 12486, 20, 12589, 20, 14156, 20));
}

void TProjectFelder::setwebdbspezial(enumExternWebdb e, const QString &s)
{
    setFeldText(webText(e, 12486, 20, 12589, 20, 14156, 20), s);
}

QString TProjectFelder::webdbqsosince(enumExternWebdb e) const
{
    // Only LotW has a place for this text.
    return feldText(webText(e, kKeinOrt, 0, 12662, 10, kKeinOrt, 0));
}

void TProjectFelder::setwebdbqsosince(enumExternWebdb e, const QString &s)
{
    setFeldText(webText(e, kKeinOrt, 0, 12662, 10, kKeinOrt, 0), s);
}

int32_t TProjectFelder::webdbletztdatum(enumExternWebdb e) const
{
    return int32_t(feldZahl(webdbletztdatumFeld(e)));
}

void TProjectFelder::setwebdbletztdatum(enumExternWebdb e, int32_t v)
{
    setFeldZahl(webdbletztdatumFeld(e), v);
}

namespace {

// The "not" marker of logbooks 0 to 2: project field and, for eQSL and LotW, evaluation field.
FeldDef webdbexportnichtFeld(enumExternWebdb e)
{
    switch (e) {
    case eExternWebDBEQSL:
        return paFeld(12556, 10827, FeldArt::Text, 4);
    case eExternWebDBLotW:
        return paFeld(12656, 10832, FeldArt::Text, 4);
    case eExternWebDBOnlineLog:
        return pFeld(14182, FeldArt::Text, 4);
    default:
        return pFeld(kKeinOrt, FeldArt::Text, 0);
    }
}

} // namespace

QString TProjectFelder::webdbexportnicht_(enumExternWebdb e) const
{
    const int i = webIndex(e);
    if (i < 0)
        return feldText(webdbexportnichtFeld(e));
    // The character by its byte value; the character 0 gives nothing.
    const auto c = uint8_t(feldZahl(pFeld(14465 + i, FeldArt::AnsiChar)));
    const QString erstes = c ? QString(QChar(char16_t(c))) : QString();
    // One character plus three gives the same length of 4 that the other logbooks store in one
    // text.
    return erstes + feldText(pFeld(14648 + 4 * i, FeldArt::Text, 3));
}

void TProjectFelder::setwebdbexportnicht_(enumExternWebdb e, const QString &s)
{
    const int i = webIndex(e);
    if (i < 0) {
        setFeldText(webdbexportnichtFeld(e), s);
        return;
    }
    const FeldDef zeichen = pFeld(14465 + i, FeldArt::AnsiChar);
    // An empty text stores 0, which the getter reads back as no character.
    setFeldZahl(zeichen, s.isEmpty() ? 0 : int64_t(s.at(0).unicode() & 0xFF));
    setFeldText(pFeld(14648 + 4 * i, FeldArt::Text, 3), s.mid(1));
}

QChar TProjectFelder::webdbexportsent(enumExternWebdb e) const
{
    // The cast to uint8_t keeps the code within 0 to 255, so a byte above 127 cannot turn into a
    // negative number.
    return QChar(char16_t(uint8_t(feldZahl(webdbexportsentFeld(e)))));
}

void TProjectFelder::setwebdbexportsent(enumExternWebdb e, QChar c)
{
    setFeldZahl(webdbexportsentFeld(e), int64_t(c.unicode() & 0xFF));
}

enumWebdbauto TProjectFelder::webdbauto(enumExternWebdb e) const
{
    // 255 reads like 1, and the setter writes only 1 for this choice, so saving replaces a stored
    // 255.
    switch (feldZahl(webdbautoFeld(e))) {
    case 1:
    case 255:
        return eWebdbAutoEingabeImport;
    case 2:
        return eWebdbAutoEingabe;
    case 3:
        return eWebdbAutoImport;
    default:
        return eWebdbAutoNicht;
    }
}

void TProjectFelder::setwebdbauto(enumExternWebdb e, enumWebdbauto w)
{
    int64_t code = 0;
    switch (w) {
    case eWebdbAutoEingabe:
        code = 2;
        break;
    case eWebdbAutoImport:
        code = 3;
        break;
    case eWebdbAutoEingabeImport:
        code = 1;
        break;
    case eWebdbAutoNicht:
        break;
    }
    setFeldZahl(webdbautoFeld(e), code);
}

bool TProjectFelder::webdbprogrammende(enumExternWebdb e, uint8_t wo) const
{
    if (wo < 1 || wo > 3)
        return false;
    const int64_t b = feldZahl(programmendeFeld(e));
    // Three switches use the bits 1, 2 and 4, so larger values count as none set. A 5 means that
    // wo 1 and wo 3 are on.
    if (b > 7)
        return false;
    return (b & (1 << (wo - 1))) != 0;
}

void TProjectFelder::setwebdbProgrammende(enumExternWebdb e, uint8_t wo, bool v)
{
    if (wo < 1 || wo > 3)
        return;
    const FeldDef f = programmendeFeld(e);
    // Checked before the read and write below, so a logbook or row without a place is left alone.
    if (!schreibOrt(f))
        return;
    // Only the switch's own bit changes, whatever the other bits hold.
    const int64_t bit = 1 << (wo - 1);
    const int64_t b = feldZahl(f);
    setFeldZahl(f, v ? (b | bit) : (b & ~bit));
}

uint8_t TProjectFelder::webdbprogrammendeWann(enumExternWebdb e, uint8_t wo) const
{
    return uint8_t(feldZahl(programmendeWannFeld(e, wo)));
}

void TProjectFelder::setwebdbProgrammendeWann(enumExternWebdb e, uint8_t wo, uint8_t v)
{
    setFeldZahl(programmendeWannFeld(e, wo), v);
}

QString TProjectFelder::ExternADIFStationCall(uint8_t Nr) const
{
    // Tests the first call for the whole method, as the three definitions serve the same row
    // kinds; other rows then never reach the directory lookup.
    if (!leseOrt(kExternADIFStationCall[0]))
        return QString();
    QString s;
    if (Nr >= 1 && Nr <= 3) {
        s = feldText(kExternADIFStationCall[Nr - 1]);
    } else if (Nr >= 4 && Nr <= 6 && oVerzeichnisse) {
        // Calls 4 to 6 are looked up under a key made of the number and the value at offset 4: Nr
        // 4 and value 12 give EXASC412. FindePrim delivers its result in s.
        const QString kennung =
            QStringLiteral("EXASC") + QString::number(Nr) + QString::number(feldZahl(kAutore));
        oVerzeichnisse->FindePrim(kennung, QString(), s);
    }
    // An empty call, or an Nr outside 1 to 6, falls back to the first one.
    if (s.isEmpty())
        s = feldText(kExternADIFStationCall[0]);
    return s;
}

void TProjectFelder::setExternADIFStationCall(uint8_t Nr, const QString &s)
{
    // Only calls 1 to 3 are stored here; for other numbers nothing happens.
    if (Nr >= 1 && Nr <= 3)
        setFeldText(kExternADIFStationCall[Nr - 1], s);
}
