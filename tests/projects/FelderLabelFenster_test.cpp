/*
 * Checks the accessors of TProjectFelder against raw record bytes: what a setter stores, where it
 * stores it, and what a getter makes of it. TestFelder plays a row by handing the accessors a byte
 * buffer through feldRec and its kind through feldTyp. Plain fields are expanded from the QDLF_
 * macro lists into one table that a generic loop works through, while hand-written accessors have
 * their own tables of setters, cases and getters. Each test builds its own rows and shares only
 * constant tables, so their order does not matter. The numeric offsets repeat the record layout
 * and must change together with it.
 */
#include "projects/FelderLabelFenster.h"
#include "projects/ProjectFelder.h"
#include "projects/ProjectRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace FelderLabelFenster_test {

using namespace qdprojects;

namespace {

// Bytes behind the record, to see writes and reads past its end.
constexpr int kWache = 16384;
// Fill for records in the checks for stray writes. It is not zero, so a getter that wrongly reads
// a foreign record tends to give a non-empty value. The values in handSetter differ from it,
// because a byte overwritten with its old value would go unnoticed.
constexpr uint8_t kMuster = 0xA5;
// The bitwise complement of kMuster, so a guard byte cannot be mistaken for record fill. As a
// character it is Z, which the note length test looks for in texts read from a record full of q.
constexpr uint8_t kWachByte = 0x5A;

// A row of one kind with its record in a byte buffer (followed by a guard area).
class TestFelder : public TProjectFelder
{
public:
    // buf is sized from groesse, so groesse must stay declared before it: members are initialised
    // in declaration order, not in the order of this list. The whole buffer first gets the guard
    // byte, then only the first groesse bytes get fuell.
    explicit TestFelder(enumProject t, uint8_t fuell = 0, TProjectFelder *akt = nullptr)
        : typ(t), groesse(RecGroesse(t)), buf(size_t(groesse + kWache), kWachByte), akt(akt)
    {
        std::fill(buf.begin(), buf.begin() + groesse, fuell);
    }
    // Returns a deep copy, so a snapshot taken before a setter call keeps its bytes and can be
    // compared with the record afterwards.
    QByteArray record() const
    {
        return QByteArray(reinterpret_cast<const char *>(buf.data()), groesse);
    }
    // True while no byte behind the record has changed; it notices writes up to kWache bytes past
    // the end.
    bool wacheHeil() const
    {
        return std::all_of(buf.begin() + groesse, buf.end(),
                           [](uint8_t b) { return b == kWachByte; });
    }
    // Uses memcpy instead of a pointer cast, because record offsets such as 14391 are odd and give
    // no alignment. The value is stored in the machine's byte order while the expected bytes are
    // little-endian, so the tests presume a little-endian machine.
    void setzeInt(int ofs, int32_t v) { std::memcpy(buf.data() + ofs, &v, 4); }
    int32_t leseInt(int ofs) const
    {
        int32_t v;
        std::memcpy(&v, buf.data() + ofs, 4);
        return v;
    }
    // Reads without a sign: a stored -1 comes back as 65535. Where the sign matters, the tests use
    // the typed getters.
    uint16_t leseWord(int ofs) const
    {
        uint16_t v;
        std::memcpy(&v, buf.data() + ofs, 2);
        return v;
    }

    enumProject typ;
    int groesse;
    std::vector<uint8_t> buf;
    // Null unless the constructor got a project row. The row is not owned and must outlive this
    // object.
    TProjectFelder *akt;

protected:
    enumProject feldTyp() const override { return typ; }
    // A kind with a record size of 0 gives a null pointer, since its buffer holds nothing but
    // guard bytes.
    uint8_t *feldRec() override { return groesse ? buf.data() : nullptr; }
    const uint8_t *feldRec() const override { return groesse ? buf.data() : nullptr; }
    TProjectFelder *aktLogbuchProject() const override { return akt; }
};

// --- The plain field lists as a table

enum class Form { BOOL, ROHBOOL, BYTE, SHORT, SMALL, INT, REAL, TEXT, CHAR, GETTEXT, GETBYTE };

// One value of any form: z carries numbers, flags and character codes, r reals and s texts. Unused
// parts stay zero or empty, so Wert{} doubles as the empty value that istLeer compares with.
struct Wert
{
    int64_t z = 0;
    double r = 0;
    QString s;
};

// One plain accessor with its layout. def gives the offset for a record type, the size, the kinds
// for reading and writing and whether a flag is stored negated. set and get hide the differing
// parameter types behind Wert, so the test loop needs no code per field.
struct Feld
{
    const char *name;
    Form form;
    FeldDef def;
    std::function<void(TProjectFelder &, const Wert &)> set; // empty for getter-only fields
    std::function<Wert(const TProjectFelder &)> get;
};

#define T_SET_BOOL(set) [](TProjectFelder &o, const Wert &w) { o.set(w.z != 0); }
// Passes 32 bits whatever the width of the field, which leaves the narrowing to the setter under
// test.
#define T_SET_ZAHL(set) [](TProjectFelder &o, const Wert &w) { o.set(int32_t(w.z)); }
// Widens to int64_t with the sign of the getter's own return type: a stored byte 0x87 arrives as
// 135 from an unsigned getter and as -121 from a signed one.
#define T_GET_ZAHL(get) [](const TProjectFelder &o) { return Wert{int64_t(o.get()), 0, {}}; }
// Each T_FELD_ macro expands to two expressions parted by a comma; they fill set and get of one
// Feld, in this order.
#define T_FELD_BOOL(get, set) T_SET_BOOL(set), T_GET_ZAHL(get)
#define T_FELD_ROHBOOL(get, set) T_SET_BOOL(set), T_GET_ZAHL(get)
#define T_FELD_BYTE(get, set) T_SET_ZAHL(set), T_GET_ZAHL(get)
#define T_FELD_SHORT(get, set) T_SET_ZAHL(set), T_GET_ZAHL(get)
#define T_FELD_SMALL(get, set) T_SET_ZAHL(set), T_GET_ZAHL(get)
#define T_FELD_INT(get, set) T_SET_ZAHL(set), T_GET_ZAHL(get)
#define T_FELD_REAL(get, set)                                                                      \
    [](TProjectFelder &o, const Wert &w) { o.set(w.r); }, [](const TProjectFelder &o) {            \
        return Wert{0, o.get(), {}};                                                               \
    }
#define T_FELD_TEXT(get, set)                                                                      \
    [](TProjectFelder &o, const Wert &w) { o.set(w.s); }, [](const TProjectFelder &o) {            \
        return Wert{0, 0, o.get()};                                                                \
    }
#define T_FELD_CHAR(get, set)                                                                      \
    [](TProjectFelder &o, const Wert &w) { o.set(QChar(char16_t(w.z))); },                         \
        [](const TProjectFelder &o) {                                                              \
            return Wert{o.get().unicode(), 0, {}};                                                 \
        }
// nullptr makes the std::function empty, which the test asks for before it calls set. The set
// parameter stays so that the macro can be called with the same arguments as the others.
#define T_FELD_GETTEXT(get, set)                                                                   \
    nullptr, [](const TProjectFelder &o) { return Wert{0, 0, o.get()}; }
#define T_FELD_GETBYTE(get, set) nullptr, T_GET_ZAHL(get)
// Builds one row of alleFelder. The form word selects the enumerator and, by token pasting, the
// T_FELD_ macro. A new form therefore needs an entry in Form, a T_FELD_ macro and a case in probe.
#define T_FELD(form, get, set, def) {#get, Form::form, def, T_FELD_##form(get, set)},

// Built once on the first call and then shared by reference. A new entry in one of the three lists
// joins the tests without a change here.
const std::vector<Feld> &alleFelder()
{
    static const std::vector<Feld> t = {QDLF_LABEL_FELDER(T_FELD) QDLF_AUSW_FELDER(T_FELD)
                                            QDLF_FENSTER_FELDER(T_FELD)};
    return t;
}

// The kinds that the table tests loop over. A new kind has to be added by hand, otherwise these
// loops pass it by.
const enumProject alleArten[] = {
    eProjectProject,      eProjectProjectVx2,    eProjectAuswertung,      eProjectLabel,
    eProjectLabelVorlage, eProjectLabelVorlage2, eProjectLabelBsp,        eProjectLabelTemp,
    eProjectLabelNotiz,   eProjectVorlageNotiz,  eProjectAuswertungNotiz, eProjectEingabe,
    eProjectProjectTemp,
};

// arten holds one bit for each kind, so the set 0 serves no kind at all.
bool bedient(enumsetProject arten, enumProject t)
{
    return (arten & projectBit(t)) != 0;
}

// Lowest byte first: leBytes(0x12345687, 2) gives 87 56. The shift runs on the unsigned value, so
// -2 with n = 4 gives FE FF FF FF. n must not exceed 8, the number of bytes in the shifted value.
QByteArray leBytes(int64_t v, int n)
{
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = char(uint8_t(uint64_t(v) >> (8 * i)));
    return b;
}

// Test value of a round and the stored bytes and read-back value it gives.
struct Probe
{
    Wert wert;
    QByteArray bytes; // written from the field's offset on
    Wert zurueck;
};

// Works out the expectation from the field's form alone, without calling the accessors. bytes
// covers just what the setter has to write, which for a short text is less than the whole field.
Probe probe(const Feld &f, int runde)
{
    const int n = f.def.bytes();
    Probe p;
    switch (f.form) {
    // True is stored as 0xFF and false as 0; for a negated field it is the other way round, so
    // true stores 0. The read-back value equals the written one in both cases.
    case Form::BOOL: {
        const bool v = runde == 0;
        const bool gespeichert = f.def.negiert ? !v : v;
        p.wert.z = v;
        p.bytes = QByteArray(1, gespeichert ? char(0xFF) : '\0');
        p.zurueck.z = v;
        break;
    }
    // Stored as 1 or 0 instead of 0xFF, which is what separates this form from BOOL.
    case Form::ROHBOOL:
        p.wert.z = runde == 0;
        p.bytes = QByteArray(1, char(p.wert.z));
        p.zurueck.z = p.wert.z;
        break;
    // The low byte of 0x12345687 has its top bit set, so the signed and unsigned forms part: BYTE
    // reads 135, SHORT reads -121. SMALL keeps 0x5687, which is 22151. In round 1 the low byte is
    // FE, which BYTE reads as 254 while the signed forms read -2.
    case Form::BYTE:
    case Form::SHORT:
    case Form::SMALL:
    case Form::INT: {
        // Wider than every field, so the setter must keep the low bytes.
        const int64_t v = runde == 0 ? int64_t(0x12345687) : int64_t(-2);
        p.wert.z = v;
        p.bytes = leBytes(v, n);
        switch (f.form) {
        case Form::BYTE:
            p.zurueck.z = uint8_t(v);
            break;
        case Form::SHORT:
            p.zurueck.z = int8_t(uint8_t(v));
            break;
        case Form::SMALL:
            p.zurueck.z = int16_t(uint16_t(v));
            break;
        default:
            p.zurueck.z = int32_t(v);
        }
        break;
    }
    // The eight bytes are expected exactly as they lie in memory. 1234.5625 would survive a detour
    // through float, but -0.1 would not, so round 1 catches a loss of precision.
    case Form::REAL: {
        const double v = runde == 0 ? 1234.5625 : -0.1;
        p.wert.r = v;
        p.bytes = QByteArray(reinterpret_cast<const char *>(&v), 8);
        p.zurueck.r = v;
        break;
    }
    case Form::TEXT:
    case Form::GETTEXT: {
        // Round 0: longer than the field (cut); round 1: short, with an 8-bit character.
        QString s;
        if (runde == 0) {
            for (int i = 0; i < f.def.breite + 7; ++i)
                s += QChar(char16_t(i % 3 == 0 ? 0xC4 : 'a' + i % 26));
        } else {
            s = QStringLiteral("\u00d6l");
        }
        // For a width of 10, round 0 offers 17 characters and expects the length byte 0A with the
        // first 10. The two-character text of round 1 gives 02 D6 6C, and as only these three
        // bytes are replaced in the expected record, the setter must leave the rest of the field
        // as it was.
        const QString gespeichert = s.left(f.def.breite);
        p.wert.s = s;
        // toLatin1 is enough here, because the characters used, including 0xC4 and 0xD6, have
        // their own code as byte value in Latin-1.
        p.bytes = QByteArray(1, char(gespeichert.size())) + gespeichert.toLatin1();
        p.zurueck.s = gespeichert;
        break;
    }
    // 0xDF lies above 127, so a getter that extended the sign would not return 223. A GETBYTE
    // field has no setter to take wert; there bytes is what the test puts into the record.
    case Form::CHAR:
    case Form::GETBYTE:
        p.wert.z = runde == 0 ? 0xDF : 'K';
        p.bytes = QByteArray(1, char(p.wert.z));
        p.zurueck.z = p.wert.z;
        break;
    }
    return p;
}

// Compares only the part of Wert that the form uses. Reals are compared exactly, which holds
// because the same eight bytes go in and come out.
bool gleich(const Feld &f, const Wert &a, const Wert &b)
{
    switch (f.form) {
    case Form::REAL:
        return a.r == b.r;
    case Form::TEXT:
    case Form::GETTEXT:
        return a.s == b.s;
    default:
        return a.z == b.z;
    }
}

bool istLeer(const Feld &f, const Wert &w)
{
    return gleich(f, w, Wert{});
}

std::string zeige(const Wert &w)
{
    return QStringLiteral("z=%1 r=%2 s=%3").arg(w.z).arg(w.r).arg(w.s).toStdString();
}

} // namespace

// Every plain setter changes exactly its bytes on each kind it serves and nothing on the other
// kinds, whose getters give 0 / false / empty even over a filled record; getter-only fields read
// their bytes. Two rounds: a zeroed record and a record filled with a pattern.
TEST(FelderLabelFenster, EinfacheFelderSchreibenNurIhreBytesUndNurFuerIhreArten)
{
    // Given to each row as its aktLogbuchProject. It is filled with the pattern, so a value picked
    // up from it on a foreign kind tends to show as non-empty.
    TestFelder projekt(eProjectProject, kMuster);
    for (const Feld &f : alleFelder()) {
        for (const enumProject art : alleArten) {
            // The offset depends on the record type alone, so a kind can have one and still not be
            // served; the sets schreiben and lesen decide that.
            const int ofs = f.def.ofs(recArtVon(art));
            const bool dient = bedient(f.def.schreiben, art);
            // The loop uses a single flag for both directions, so the two sets must agree on each
            // kind. A failed ASSERT ends the whole test, since the expectations below would mean
            // nothing.
            ASSERT_EQ(dient, bedient(f.def.lesen, art)) << f.name;
            if (dient) {
                // Without a real offset the replace and the memcpy below would use kKeinOrt as
                // their position.
                ASSERT_NE(ofs, kKeinOrt) << f.name << " Art " << int(art);
            }
            for (int runde = 0; runde < 2; ++runde) {
                SCOPED_TRACE(testing::Message()
                             << f.name << " Art " << int(art) << " Runde " << runde);
                // A new row for each round, so nothing carries over. Writes of non-zero bytes
                // stand out against the zeroed record, writes of zeros against the pattern.
                TestFelder o(art, runde == 0 ? 0 : kMuster, &projekt);
                const QByteArray vorher = o.record();
                const Probe p = probe(f, runde);
                // On a kind that is not served this stays equal to the old record. Where it is
                // served, the replacement has as many bytes as it removes, so the length and the
                // later offsets stay put.
                QByteArray erwartet = vorher;
                if (dient)
                    erwartet.replace(ofs, p.bytes.size(), p.bytes);
                if (f.set) {
                    f.set(o, p.wert);
                } else if (dient) {
                    // For a getter-only field the test plays the writer itself, so the record
                    // comparison holds by construction and only the reading is put to the test.
                    std::memcpy(o.buf.data() + ofs, p.bytes.constData(), size_t(p.bytes.size()));
                }
                EXPECT_EQ(o.record(), erwartet);
                EXPECT_TRUE(o.wacheHeil());
                const Wert gelesen = f.get(o);
                if (dient) {
                    EXPECT_TRUE(gleich(f, gelesen, p.zurueck)) << zeige(gelesen);
                } else {
                    EXPECT_TRUE(istLeer(f, gelesen)) << zeige(gelesen);
                }
            }
        }
    }
}

namespace {

struct Bereich
{
    int von, bis; // inclusive
};

struct Ort
{
    QString name;
    RecArt rec;
    Bereich b;
};

// Every stored place of these accessors, per record type.
std::vector<Ort> alleOrte()
{
    // Sizes that the macros below rely on: a splitter array takes 40 bytes, a column list 52 bytes
    // for its indexes and 104 bytes for 52 widths of 16 bits. Each range ends at offset plus size
    // minus 1.
    std::vector<Ort> orte;
    const RecArt recs[] = {RecArt::Project, RecArt::Auswertung, RecArt::Label, RecArt::Notiz,
                           RecArt::Eingabe};
    // A field stored in several record types yields one place in each of them. The end is
    // inclusive, so four bytes at offset 12 become 12-15.
    for (const Feld &f : alleFelder())
        for (const RecArt r : recs)
            if (const int o = f.def.ofs(r); o != kKeinOrt)
                orte.push_back({f.name, r, {o, o + f.def.bytes() - 1}});
// Three single bytes in the project record, one for each layout.
#define T_ORT_MODUS(form, get, set, oStd, oPapier, oXPress)                                        \
    for (const int o : {oStd, oPapier, oXPress})                                                   \
        orte.push_back({QStringLiteral(#get), RecArt::Project, {o, o}});
    QDLF_MODUS_FELDER(T_ORT_MODUS)
#define T_ORT_SPLITTER(get, set, ofs, key)                                                         \
    orte.push_back({QStringLiteral(#get), RecArt::Project, {ofs, ofs + 39}});
    QDLF_SPLITTER(T_ORT_SPLITTER)
#define T_ORT_LISTE(L, oI, oS)                                                                     \
    orte.push_back({QStringLiteral(#L "SpaltenIndexe"), RecArt::Auswertung, {oI, oI + 51}});       \
    orte.push_back({QStringLiteral(#L "Spalten_"), RecArt::Auswertung, {oS, oS + 103}});
    QDLF_LISTEN(T_ORT_LISTE)
    const Ort hand[] = {
        {"drucker_", RecArt::Label, {3218, 3233}},
        {"drucker2", RecArt::Label, {3282, 3296}},
        {"LBB", RecArt::Label, {3317, 63316}},
        {"Laenge", RecArt::Notiz, {12, 15}},
        {"Notiz", RecArt::Notiz, {1016, 61015}},
        {"QSOFelderFavoriten", RecArt::Project, {4725, 4776}},
        {"aktlbmode", RecArt::Project, {14291, 14291}},
        {"LEScaleI", RecArt::Project, {14391, 14392}},
        {"splitterobenunten", RecArt::Project, {14580, 14581}},
    };
    // In hand, drucker takes two places: 3218-3233 is a length byte with 15 characters, 3282-3296
    // a length byte with 14. A new hand-written accessor needs its place added there, or the
    // overlap test cannot see it.
    orte.insert(orte.end(), std::begin(hand), std::end(hand));
    return orte;
}

// Byte ranges that the record map gives to label, evaluation, window and entry settings
// (with the log settings block for the shortcuts into it).
const std::vector<Bereich> &erlaubt(RecArt r)
{
    // Adjacent ranges stay separate entries: 29-3101 ends right before 3102-3113. A place has to
    // fit into a single range, so one that ran from 3101 into 3102 would fail.
    static const std::vector<Bereich> project = {
        {29, 3101},     {3102, 3113},   {3146, 3170},   {3179, 3236},   {4725, 4776},
        {4777, 4777},   {4781, 4781},   {4836, 4836},   {4838, 4838},   {4877, 4877},
        {11198, 11230}, {11433, 11440}, {12234, 12438}, {12471, 12478}, {12482, 12485},
        {12715, 12917}, {14128, 14128}, {14189, 14192}, {14260, 14260}, {14262, 14262},
        {14264, 14312}, {14387, 14392}, {14580, 14581}, {14629, 14631}};
    static const std::vector<Bereich> auswertung = {
        {210, 504}, {505, 3577}, {9578, 10102}, {10361, 10778}, {12107, 12107}};
    static const std::vector<Bereich> label = {{8, 18}, {40, 101}, {102, 3174}, {3175, 63316}};
    static const std::vector<Bereich> notiz = {{12, 15}, {1016, 61015}};
    static const std::vector<Bereich> eingabe = {{29, 3101}, {3102, 3102}};
    // The answer for a record type without a list. No range contains anything, so a place there
    // fails the test.
    static const std::vector<Bereich> keiner;
    switch (r) {
    case RecArt::Project:
        return project;
    case RecArt::Auswertung:
        return auswertung;
    case RecArt::Label:
        return label;
    case RecArt::Notiz:
        return notiz;
    case RecArt::Eingabe:
        return eingabe;
    default:
        return keiner;
    }
}

} // namespace

// The places lie in the ranges of the record map and no two of them share a byte.
TEST(FelderLabelFenster, OrteLiegenInIhrenBereichenUndUeberlappenNicht)
{
    std::vector<Ort> orte = alleOrte();
    for (const Ort &o : orte) {
        const auto &e = erlaubt(o.rec);
        const bool drin = std::any_of(e.begin(), e.end(), [&](const Bereich &b) {
            return o.b.von >= b.von && o.b.bis <= b.bis;
        });
        EXPECT_TRUE(drin) << o.name.toStdString() << " " << o.b.von << "-" << o.b.bis;
    }
    // Once sorted by record type and start, comparing neighbours is enough: if each start lies
    // behind the end before it, places further apart cannot meet either. alleOrte returns them in
    // table order, so this step is needed.
    std::sort(orte.begin(), orte.end(), [](const Ort &a, const Ort &b) {
        return std::tie(a.rec, a.b.von) < std::tie(b.rec, b.b.von);
    });
    for (size_t i = 1; i < orte.size(); ++i) {
        if (orte[i].rec == orte[i - 1].rec) {
            // Ends are inclusive, hence strictly greater: after 14580-14581 the next place may
            // start at 14582 at the earliest. Two places with the same start fail as well.
            EXPECT_GT(orte[i].b.von, orte[i - 1].b.bis)
                << orte[i - 1].name.toStdString() << " / " << orte[i].name.toStdString();
        }
    }
}

namespace {

// One setter call and the bytes it may touch. bereiche is an upper bound: changes must fall
// inside, but not each byte in it has to change.
struct HandSetter
{
    const char *name;
    enumsetProject arten; // 0: changes nothing on any kind
    std::vector<Bereich> bereiche;
    std::function<void(TProjectFelder &)> set;
};

// The stored bytes differ from kMuster, since the test demands at least one change. Several values
// are wider than their field: of 0x12345 a 16-bit splitter may keep only 45 23, and a third byte
// would land outside the range.
std::vector<HandSetter> handSetter()
{
    const enumsetProject p0 = projectBit(eProjectProject);
    // A setter appears more than once where an argument decides whether anything is stored. The
    // unknown layout mode 3, splitters for layouts other than Std and the pane efEingabe are
    // listed with 0 and no ranges, so they must change nothing on any kind. The printer text has
    // 26 characters, more than the 15 of the first part, so both places are written.
    std::vector<HandSetter> t = {
        {"setdrucker",
         kLabelArten,
         {{3218, 3233}, {3282, 3296}},
         [](TProjectFelder &o) { o.setdrucker(QStringLiteral("Laserdrucker im Flur Nr. 2")); }},
        {"setLBB",
         kLabelArten,
         {{3317, 63316}},
         [](TProjectFelder &o) {
             TLabelBlock b;
             b.fill(0x11);
             o.setLBB(b);
         }},
        {"clearLBB", kLabelArten, {{3317, 63316}}, [](TProjectFelder &o) { o.clearLBB(); }},
        {"setSNotiz",
         kNotizArten,
         {{12, 15}, {1016, 1020}},
         [](TProjectFelder &o) { o.setSNotiz(QStringLiteral("Notiz")); }},
        {"setQSOFelderFavoriten",
         p0,
         {{4725, 4776}},
         [](TProjectFelder &o) {
             TarrByteMaxDBBlock a;
             a.fill(3);
             o.setQSOFelderFavoriten(a);
         }},
        {"setaktlbmode",
         kProjectArten,
         {{14291, 14291}},
         [](TProjectFelder &o) { o.setaktlbmode(eLELayoutPapier); }},
        {"setaktlbmode(3)", 0, {}, [](TProjectFelder &o) { o.setaktlbmode(enumLELayoutMode(3)); }},
        {"setLEScaleI",
         kProjectArten,
         {{14391, 14392}},
         [](TProjectFelder &o) { o.setLEScaleI(0x11223); }},
        {"setsplitterobenunten_",
         kProjectArten,
         {{14580, 14581}},
         [](TProjectFelder &o) { o.setsplitterobenunten_(0x12345, eLELayoutStd); }},
        {"setsplitterobenunten_ Papier",
         0,
         {},
         [](TProjectFelder &o) { o.setsplitterobenunten_(77, eLELayoutPapier); }},
    };
// Three setters for each column list: the 52 index bytes, the 52 widths and a single width.
// Columns count from 1, so column 5 lies at oS + 2 * (5 - 1) = oS + 8 and takes two bytes.
#define T_HAND_LISTE(L, oI, oS)                                                                    \
    t.push_back(                                                                                   \
        {"set" #L "SpaltenIndexe", kAuswertungArt, {{oI, oI + 51}}, [](TProjectFelder &o) {        \
             TarrByteMaxDBBlock a;                                                                 \
             a.fill(7);                                                                            \
             o.set##L##SpaltenIndexe(a);                                                           \
         }});                                                                                      \
    t.push_back({"set" #L "Spalten_", kAuswertungArt, {{oS, oS + 103}}, [](TProjectFelder &o) {    \
                     TarrSmallIntMaxDBBlock a;                                                     \
                     a.fill(0x0102);                                                               \
                     o.set##L##Spalten_(a);                                                        \
                 }});                                                                              \
    t.push_back({"set" #L "Spalte", kAuswertungArt, {{oS + 8, oS + 9}}, [](TProjectFelder &o) {    \
                     o.set##L##Spalte(5, 321);                                                     \
                 }});
    QDLF_LISTEN(T_HAND_LISTE)
#define T_HAND_MODUS_WERT_PANE efStat
#define T_HAND_MODUS_WERT_FLAG true
#define T_HAND_MODUS_WERT_BYTE 0x1234
#define T_HAND_MODUS(form, get, set, oStd, oPapier, oXPress)                                       \
    {                                                                                              \
        const int orte[3] = {oStd, oPapier, oXPress};                                              \
        for (int m = 0; m < 4; ++m)                                                                \
            t.push_back(                                                                           \
                {#set, m < 3 ? kProjectArten : enumsetProject(0),                                  \
                 m < 3 ? std::vector<Bereich>{{orte[m], orte[m]}} : std::vector<Bereich>{},        \
                 [m](TProjectFelder &o) {                                                          \
                     o.set(T_HAND_MODUS_WERT_##form, enumLELayoutMode(m));                         \
                 }});                                                                              \
    }
    QDLF_MODUS_FELDER(T_HAND_MODUS)
    // efKarte has the code 4: entry 4 of the array.
#define T_HAND_SPLITTER(get, set, ofs, key)                                                        \
    t.push_back({#set, kProjectArten, {{ofs + 6, ofs + 7}}, [](TProjectFelder &o) {                \
                     o.set(efKarte, 0x10203, eLELayoutStd);                                        \
                 }});                                                                              \
    for (int m = 1; m < 4; ++m)                                                                    \
        t.push_back({#set " extern", 0, {}, [m](TProjectFelder &o) {                               \
                         o.set(efKarte, 500, enumLELayoutMode(m));                                 \
                     }});                                                                          \
    t.push_back({#set " efEingabe", 0, {}, [](TProjectFelder &o) {                                 \
                     o.set(efEingabe, 500, eLELayoutStd);                                          \
                 }});
    QDLF_SPLITTER(T_HAND_SPLITTER)
    return t;
}

} // namespace

// The hand-written setters change bytes only inside their places, and only on their kinds.
TEST(FelderLabelFenster, HandgeschriebeneSetterSchreibenNurIhreBytes)
{
    for (const HandSetter &h : handSetter()) {
        for (const enumProject art : alleArten) {
            SCOPED_TRACE(testing::Message() << h.name << " Art " << int(art));
            // Each pair of setter and kind starts from a fresh record, so the changes found below
            // belong to this one call.
            TestFelder o(art, kMuster);
            const QByteArray vorher = o.record();
            h.set(o);
            const QByteArray nachher = o.record();
            EXPECT_TRUE(o.wacheHeil());
            // Entries with the set 0 end up here for each kind, which is how the calls that must
            // do nothing are checked.
            if (!bedient(h.arten, art)) {
                EXPECT_EQ(nachher, vorher);
                continue;
            }
            // Counts the changed bytes, because a setter that stored nothing would otherwise pass
            // on the kinds it serves.
            int geaendert = 0;
            for (int i = 0; i < nachher.size(); ++i) {
                if (nachher[i] == vorher[i])
                    continue;
                ++geaendert;
                const bool drin =
                    std::any_of(h.bereiche.begin(), h.bereiche.end(),
                                [i](const Bereich &b) { return i >= b.von && i <= b.bis; });
                EXPECT_TRUE(drin) << "Byte " << i;
            }
            EXPECT_GT(geaendert, 0);
        }
    }
}

namespace {

// Takes int values, so codes above 127 and zero bytes can be listed directly; a QByteArray built
// from a plain C string would end at the first zero.
QByteArray roh(std::initializer_list<int> b)
{
    QByteArray r;
    for (int x : b)
        r.append(char(uint8_t(x)));
    return r;
}

// Brings flags, enums and numbers into one text form, so the cases can share a single QString
// comparison. True becomes "1".
QString zahl(int64_t v)
{
    return QString::number(v);
}

// One case: an action on a row of a kind (its record filled with the pattern), the bytes
// expected at an offset afterwards and a read-back value.
struct Fall
{
    const char *name;
    enumProject art;
    std::function<void(TestFelder &)> tun;
    // Only as many bytes as the next member holds are compared from here on, so a case may check a
    // length byte without the text behind it.
    int ofs;
    QByteArray bytes;
    std::function<QString(const TestFelder &)> lesen;
    QString erwartet;
};

// Puts bytes into the record without a setter, for cases about what a getter makes of stored
// values. It checks no bounds: ofs plus the size must stay inside the buffer.
void setzeRoh(TestFelder &o, int ofs, const QByteArray &b)
{
    std::memcpy(o.buf.data() + ofs, b.constData(), size_t(b.size()));
}

} // namespace

// Split texts, cut lengths, clamped and signed bytes, pane and layout codes, negated flags and
// values that read back differently from what was written.
TEST(FelderLabelFenster, TexteBitsUndCodesMitIhrenAsymmetrien)
{
    // Twenty characters are split as 15 and 5: at 3218 stands 0F with A to O, at 3282 stands 05
    // with P to T, and the getter joins the parts again.
    const QString zwanzig = QStringLiteral("ABCDEFGHIJKLMNOPQRST");
    const QString f35 = QStringLiteral("Drucker im Funkraum, zweiter Stock");
    // 35 characters with the added mark. Only 15 + 14 = 29 fit, so the second part is 0E with the
    // characters from index 15 to 28, and reading gives the first 29.
    const QString f35b = f35 + QStringLiteral("!");
    // Longer than the 100 characters that DName keeps, so the stored length byte must be 100.
    const QString lang120 = QString(120, QChar(u'x'));
    const auto drucker = [](const TestFelder &o) { return o.drucker(); };
    // The inner lambda captures the text by value, because it runs long after the parameter s is
    // gone.
    const auto setzeDrucker = [](QString s) { return [s](TestFelder &o) { o.setdrucker(s); }; };
    // 70000 is 0x11170, so 16-bit fields keep 70 11 and read 4464. 200 is stored as C8 and read
    // from a signed byte as -56. Some values come back changed by rule: LEScaleI stores 0 and
    // reads 100, and efEingabe is stored as 0 and reads efNone. String literals are split after
    // the length byte, since "\x0f" followed directly by A would be taken as a longer escape.
    const std::vector<Fall> faelle = {
        {"drucker 20 Zeichen, erster Teil", eProjectLabel, setzeDrucker(zwanzig), 3218,
         QByteArray("\x0f"
                    "ABCDEFGHIJKLMNO"),
         drucker, zwanzig},
        {"drucker 20 Zeichen, zweiter Teil", eProjectLabelTemp, setzeDrucker(zwanzig), 3282,
         QByteArray("\x05"
                    "PQRST"),
         drucker, zwanzig},
        {"drucker 35 Zeichen auf 29 gekuerzt", eProjectLabelVorlage, setzeDrucker(f35b), 3282,
         QByteArray("\x0e") + f35b.mid(15, 14).toLatin1(), drucker, f35b.left(29)},
        {"drucker kurz leert den zweiten Teil", eProjectLabel, setzeDrucker(QStringLiteral("HP")),
         3282, roh({0}), drucker, QStringLiteral("HP")},
        {"Gruppe auf 10 gekuerzt", eProjectLabel,
         [](TestFelder &o) { o.setGruppe(QStringLiteral("Standard-QSL")); }, 8,
         QByteArray("\x0a"
                    "Standard-Q"),
         [](const TestFelder &o) { return o.Gruppe(); }, QStringLiteral("Standard-Q")},
        {"VersatzH -3", eProjectLabel, [](TestFelder &o) { o.SetVersatzH(-3); }, 3297, roh({0xFD}),
         [](const TestFelder &o) { return zahl(o.VersatzH()); }, "-3"},
        {"VersatzH 200 liest -56", eProjectLabel, [](TestFelder &o) { o.SetVersatzH(200); }, 3297,
         roh({0xC8}), [](const TestFelder &o) { return zahl(o.VersatzH()); }, "-56"},
        {"druckqualitaet 70000 behaelt 16 Bit", eProjectLabelBsp,
         [](TestFelder &o) { o.setdruckqualitaet(70000); }, 3190, roh({0x70, 0x11}),
         [](const TestFelder &o) { return zahl(o.druckqualitaet()); }, "4464"},
        {"ausricht behaelt das untere Byte", eProjectLabel,
         [](TestFelder &o) { o.setausricht(0x1234); }, 3187, roh({0x34}),
         [](const TestFelder &o) { return zahl(o.ausricht()); }, "52"},
        {"BestaetigungJeder schreibt 255", eProjectLabel,
         [](TestFelder &o) { o.setBestaetigungJeder(true); }, 3188, roh({0xFF}),
         [](const TestFelder &o) { return zahl(o.BestaetigungJeder()); }, "1"},
        {"BestaetigungJeder liest 1 als wahr", eProjectLabel,
         [](TestFelder &o) { setzeRoh(o, 3188, roh({1})); }, 3188, roh({1}),
         [](const TestFelder &o) { return zahl(o.BestaetigungJeder()); }, "1"},
        {"nEMailDialog wie gespeichert", eProjectLabel, [](TestFelder &o) { o.setnEMailDialog(1); },
         3279, roh({1}), [](const TestFelder &o) { return zahl(o.nEMailDialog()); }, "1"},
        {"Note: 8-Bit-Zeichen nach Codepage", eProjectLabelNotiz,
         [](TestFelder &o) { o.setSNotiz(QStringLiteral("Gr\u00fc\u00dfe \u20ac")); }, 1016,
         roh({'G', 'r', 0xFC, 0xDF, 'e', ' ', 0x80}),
         [](const TestFelder &o) { return o.SNotiz(); }, QStringLiteral("Gr\u00fc\u00dfe \u20ac")},
        {"Note: Laenge", eProjectVorlageNotiz,
         [](TestFelder &o) { o.setSNotiz(QStringLiteral("73")); }, 12, roh({2, 0, 0, 0}),
         [](const TestFelder &o) { return o.SNotiz(); }, "73"},
        {"Mark nach Bytewert", eProjectAuswertung, [](TestFelder &o) { o.setMark(QChar(0x20AC)); },
         218, roh({0xAC}), [](const TestFelder &o) { return QString(o.Mark()); },
         QString(QChar(0xAC))},
        {"DLinien gibt das rohe Byte", eProjectAuswertung,
         [](TestFelder &o) { setzeRoh(o, 10767, roh({2})); }, 10767, roh({2}),
         [](const TestFelder &o) { return zahl(o.DLinien()); }, "2"},
        {"DLinien schreibt 1", eProjectAuswertung, [](TestFelder &o) { o.setDLinien(true); }, 10767,
         roh({1}), [](const TestFelder &o) { return zahl(o.DLinien()); }, "1"},
        {"DName auf 100 gekuerzt", eProjectAuswertung,
         [lang120](TestFelder &o) { o.setDName(lang120); }, 10363, roh({100}),
         [](const TestFelder &o) { return zahl(o.DName().size()); }, "100"},
        {"GesperrtSpalte 70000 behaelt 16 Bit", eProjectAuswertung,
         [](TestFelder &o) { o.setGesperrtSpalte(1, 70000); }, 9999, roh({0x70, 0x11}),
         [](const TestFelder &o) {
             // Zeroed first, so a getter that copied nothing would show 0 instead of 4464. Column
             // 1 lies in a[0].
             TarrSmallIntMaxDBBlock a{};
             o.GesperrtSpalten_(a);
             return zahl(a[0]);
         },
         "4464"},
        {"Pane Haupt2 als 13 (Papier)", eProjectProject,
         [](TestFelder &o) { o.setLEAnzeigeUnten1(efWebBrowserHaupt2, eLELayoutPapier); }, 14268,
         roh({13}), [](const TestFelder &o) { return zahl(o.LEAnzeigeUnten1(eLELayoutPapier)); },
         zahl(efWebBrowserHaupt2)},
        {"Pane efEingabe als 0, liest efNone", eProjectProject,
         [](TestFelder &o) { o.setLEAnzeigerechts2(efEingabe, eLELayoutStd); }, 12716, roh({0}),
         [](const TestFelder &o) { return zahl(o.LEAnzeigerechts2(eLELayoutStd)); }, zahl(efNone)},
        {"Pane efNone als 6", eProjectProjectTemp,
         [](TestFelder &o) { o.setLEAnzeigeUnten2(efNone, eLELayoutStd); }, 12236, roh({6}),
         [](const TestFelder &o) { return zahl(o.LEAnzeigeUnten2(eLELayoutStd)); }, zahl(efNone)},
        {"Pane-Byte 12 liest efNone", eProjectProject,
         [](TestFelder &o) { setzeRoh(o, 12236, roh({12})); }, 12236, roh({12}),
         [](const TestFelder &o) { return zahl(o.LEAnzeigeUnten2(eLELayoutStd)); }, zahl(efNone)},
        {"splittervh_unten mit lbmode 3", eProjectProject,
         [](TestFelder &o) { o.setSplittervh_unten(false, enumLELayoutMode(3)); }, 12438,
         roh({kMuster}),
         [](const TestFelder &o) { return zahl(o.splittervh_unten(enumLELayoutMode(3))); }, "0"},
        {"splitterunten1 efStat Std", eProjectProject,
         [](TestFelder &o) { o.setsplitterunten1(efStat, 250, eLELayoutStd); }, 12280,
         roh({250, 0}),
         [](const TestFelder &o) { return zahl(o.getsplitterunten1(efStat, eLELayoutStd)); },
         "250"},
        {"splitterunten1 XPress bleibt aussen", eProjectProject,
         [](TestFelder &o) { o.setsplitterunten1(efStat, 250, eLELayoutXPress); }, 12280,
         roh({kMuster, kMuster}),
         [](const TestFelder &o) { return zahl(o.getsplitterunten1(efStat, eLELayoutXPress)); },
         "0"},
        {"splitterobenunten liest 0", eProjectProject,
         [](TestFelder &o) { o.setsplitterobenunten_(150, eLELayoutStd); }, 14580, roh({150, 0}),
         [](const TestFelder &o) { return zahl(o.getsplitterobenunten_(eLELayoutStd)); }, "0"},
        {"LEScaleI 0 liest 100", eProjectProject, [](TestFelder &o) { o.setLEScaleI(0); }, 14391,
         roh({0, 0}), [](const TestFelder &o) { return zahl(o.LEScaleI()); }, "100"},
        {"LEScaleI 70000 behaelt 16 Bit", eProjectProjectTemp,
         [](TestFelder &o) { o.setLEScaleI(70000); }, 14391, roh({0x70, 0x11}),
         [](const TestFelder &o) { return zahl(o.LEScaleI()); }, "4464"},
        {"LEScaleFelder: Byte 0 ist wahr", eProjectProject,
         [](TestFelder &o) { setzeRoh(o, 14387, roh({0})); }, 14387, roh({0}),
         [](const TestFelder &o) { return zahl(o.LEScaleFelder()); }, "1"},
        {"LEScaleFelder falsch schreibt 255", eProjectProject,
         [](TestFelder &o) { o.setLEScaleFelder(false); }, 14387, roh({0xFF}),
         [](const TestFelder &o) { return zahl(o.LEScaleFelder()); }, "0"},
        {"LEScaleSpeichern nicht negiert", eProjectProject,
         [](TestFelder &o) { o.setLEScaleSpeichern(true); }, 14390, roh({0xFF}),
         [](const TestFelder &o) { return zahl(o.LEScaleSpeichern()); }, "1"},
        {"aktlbmode Byte 1 ist Std", eProjectProject,
         [](TestFelder &o) { setzeRoh(o, 14291, roh({1})); }, 14291, roh({1}),
         [](const TestFelder &o) { return zahl(o.aktlbmode()); }, zahl(eLELayoutStd)},
        {"aktlbmode Papier als 2", eProjectProject,
         [](TestFelder &o) { o.setaktlbmode(eLELayoutPapier); }, 14291, roh({2}),
         [](const TestFelder &o) { return zahl(o.aktlbmode()); }, zahl(eLELayoutPapier)},
        {"aktlbmode XPress als 3", eProjectProject,
         [](TestFelder &o) { o.setaktlbmode(eLELayoutXPress); }, 14291, roh({3}),
         [](const TestFelder &o) { return zahl(o.aktlbmode()); }, zahl(eLELayoutXPress)},
        {"aktlbmode Std als 0", eProjectProjectTemp,
         [](TestFelder &o) { o.setaktlbmode(eLELayoutStd); }, 14291, roh({0}),
         [](const TestFelder &o) { return zahl(o.aktlbmode()); }, zahl(eLELayoutStd)},
        {"Favoriten-Texthint nicht auf Art 12", eProjectProjectTemp,
         [](TestFelder &o) { o.setQSOFelderFavoritenTexthint(true); }, 4777, roh({kMuster}),
         [](const TestFelder &o) { return zahl(o.QSOFelderFavoritenTexthint()); }, "0"},
        {"LogbuchProgramm auf Art 4 leer", eProjectLabelVorlage,
         [](TestFelder &o) {
             // The text lies at 102 + 2104 = 2206 and is well formed, yet this kind must read it
             // as empty: the set of kinds decides, not the content of the record.
             setzeRoh(o, 102 + 2104,
                      QByteArray("\x06"
                                 "OVADEX"));
         },
         2206,
         QByteArray("\x06"
                    "OVADEX"),
         [](const TestFelder &o) { return o.LogbuchProgramm(); }, ""},
        {"LogbuchProgramm auf Art 3", eProjectLabel,
         [](TestFelder &o) {
             // The same bytes at the same offset as in the case before. Only the kind differs, and
             // here the text is read.
             setzeRoh(o, 102 + 2104,
                      QByteArray("\x06"
                                 "OVADEX"));
         },
         2206,
         QByteArray("\x06"
                    "OVADEX"),
         [](const TestFelder &o) { return o.LogbuchProgramm(); }, "OVADEX"},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        // Filled with the pattern, so a case whose setter must store nothing expects kMuster
        // itself at its offset.
        TestFelder o(f.art, kMuster);
        f.tun(o);
        EXPECT_EQ(o.record().mid(f.ofs, f.bytes.size()), f.bytes);
        EXPECT_EQ(f.lesen(o), f.erwartet);
    }
}

// Each pane gets its byte, and each of the 256 bytes reads back as the pane of that byte.
TEST(FelderLabelFenster, PaneCodesInBeideRichtungen)
{
    // One table for both directions. A code need not equal the enum value: efWebBrowserHaupt2 has
    // the code 13, while enumLEFenster(13) gives 0. The code 12 belongs to no pane.
    const struct
    {
        enumLEFenster f;
        int byte;
    } codes[] = {{efNone, 6},
                 {efEingabe, 0},
                 {efLog, 1},
                 {efStat, 2},
                 {efCluster, 3},
                 {efKarte, 4},
                 {efSat, 5},
                 {efRunde, 7},
                 {efWeitere, 8},
                 {efQuickCheck, 9},
                 {efSchnelleingabe, 10},
                 {efWebBrowserHaupt1, 11},
                 {efWebBrowserHaupt2, 13}};
    for (const auto &c : codes)
        EXPECT_EQ(LEFenster2byte(c.f), c.byte) << int(c.f);
    // A value that is none of the listed panes falls back to 0, the code that efEingabe has too.
    EXPECT_EQ(LEFenster2byte(enumLEFenster(13)), 0);
    for (int b = 0; b < 256; ++b) {
        // efNone is the answer for each byte without a pane and also for 0: efEingabe is written
        // as 0 but cannot be read back, so the search below leaves it out.
        enumLEFenster erwartet = efNone;
        for (const auto &c : codes)
            if (c.byte == b && c.f != efEingabe)
                erwartet = c.f;
        EXPECT_EQ(Byte2LEFenster(uint8_t(b)), erwartet) << b;
    }
}

// Every splitter array keeps the Std positions at the entry of the pane's code; panes without
// an entry and the other layouts read 0 and store nothing.
TEST(FelderLabelFenster, SplitterJeFensterImStdLayout)
{
    // The upper end 13 is no listed pane. Its code is 0 like that of efEingabe, so both take the
    // branch where nothing may be stored.
    for (int f = 0; f <= 13; ++f) {
        const auto fenster = enumLEFenster(f);
        const int n = LEFenster2byte(fenster);
// Entries start with code 1, so a pane lies at ofs + 2 * (n - 1): efKarte with 4 at ofs + 6,
// efWebBrowserHaupt2 with 13 at ofs + 24. efNone has the code 6 and so an entry of its own. 1000 +
// f is different for each pane and shows a mix-up; for code 0 the record must equal an untouched
// one.
#define T_SPLITTER_RUND(get, set, ofs, key)                                                        \
    {                                                                                              \
        SCOPED_TRACE(testing::Message() << #get << " Fenster " << f);                              \
        TestFelder o(eProjectProject);                                                             \
        o.set(fenster, 1000 + f, eLELayoutStd);                                                    \
        if (n == 0) {                                                                              \
            EXPECT_EQ(o.record(), TestFelder(eProjectProject).record());                           \
            EXPECT_EQ(o.get(fenster, eLELayoutStd), 0);                                            \
        } else {                                                                                   \
            EXPECT_EQ(o.leseWord(ofs + 2 * (n - 1)), 1000 + f);                                    \
            EXPECT_EQ(o.get(fenster, eLELayoutStd), 1000 + f);                                     \
        }                                                                                          \
        EXPECT_EQ(o.get(fenster, eLELayoutPapier), 0);                                             \
        EXPECT_EQ(o.get(fenster, eLELayoutXPress), 0);                                             \
    }
        QDLF_SPLITTER(T_SPLITTER_RUND)
    }
}

// Behind the modern layout switch the upper-lower splitter is clamped to 60-200 (0 stays 0);
// with the switch off, as in this program, it reads 0.
TEST(FelderLabelFenster, SplitterObenUntenHinterDemSchalter)
{
    // The values stand on both sides of each limit. 65535 has to give 200, so the stored word
    // counts as unsigned; taken as -1 it would fall below the lower limit instead.
    const struct
    {
        int gespeichert, erwartet;
    } faelle[] = {{0, 0},     {1, 60},    {59, 60},   {60, 60},
                  {150, 150}, {200, 200}, {201, 200}, {65535, 200}};
    for (const auto &c : faelle) {
        TestFelder o(eProjectProject);
        o.setsplitterobenunten_(c.gespeichert, eLELayoutStd);
        // The setter stores the value as given, even 1 or 65535; the limits apply only when it is
        // read.
        EXPECT_EQ(o.leseWord(14580), c.gespeichert);
        // The second argument turns the switch on for this call alone, while getsplitterobenunten_
        // below answers with it off.
        EXPECT_EQ(o.splitterObenUnten(eLELayoutStd, true), c.erwartet) << c.gespeichert;
        EXPECT_EQ(o.splitterObenUnten(eLELayoutPapier, true), 0);
        EXPECT_EQ(o.getsplitterobenunten_(eLELayoutStd), 0);
    }
    // A foreign kind answers 0 even with the switch on and a filled record.
    TestFelder auswertung(eProjectAuswertung, kMuster);
    EXPECT_EQ(auswertung.splitterObenUnten(eLELayoutStd, true), 0);
}

// setSpalte compares with the stored signed width, stores the low 16 bits and answers whether
// it changed something; indexes outside 1-52 and other kinds answer false.
TEST(FelderLabelFenster, SpalteSetzenMitIndexUndVergleich)
{
    TestFelder o(eProjectAuswertung);
    TarrSmallIntMaxDBBlock a{};
    // The block counts from 0 and the columns from 1, so a[2] is column 3, stored 2 * (3 - 1) = 4
    // bytes into the list.
    a[2] = 80;
    o.setAuswahlSpalten_(a);
    EXPECT_FALSE(o.setAuswahlSpalte(3, 80));
    EXPECT_TRUE(o.setAuswahlSpalte(3, 95));
    o.AuswahlSpalten_(a);
    EXPECT_EQ(a[2], 95);
    EXPECT_EQ(o.leseWord(9687 + 4), 95);

    const QByteArray vorher = o.record();
    // Column 0 would lie at 9893, before this list, and column 53 at 9999, where the widths of
    // GesperrtSpalten begin, so the index check protects neighbouring fields. Column 52 is the
    // last one, at 9895 + 102.
    EXPECT_FALSE(o.setBestaetigtSpalte(0, 5));
    EXPECT_FALSE(o.setBestaetigtSpalte(53, 5));
    EXPECT_TRUE(o.setBestaetigtSpalte(52, 5));
    EXPECT_EQ(o.leseWord(9895 + 102), 5);
    // Everything before column 52 must be as it was, which also covers a stray write for column 0.
    EXPECT_EQ(o.record().left(9895 + 102), vorher.left(9895 + 102));

    EXPECT_TRUE(o.setGesperrtSpalte(2, 70000));
    EXPECT_EQ(o.leseWord(9999 + 2), 4464);
    // The comparison uses the full argument: 70000 was stored as 4464, so the same call finds a
    // difference again and answers true. Only 4464 itself counts as unchanged.
    EXPECT_TRUE(o.setGesperrtSpalte(2, 70000));
    EXPECT_FALSE(o.setGesperrtSpalte(2, 4464));
    // Stored as FF FF and read with its sign for the comparison, so the second call sees no
    // change. Read as 65535 it would answer true each time.
    EXPECT_TRUE(o.setGesperrtSpalte(2, -1));
    EXPECT_FALSE(o.setGesperrtSpalte(2, -1));

    TestFelder label(eProjectLabel, kMuster);
    EXPECT_FALSE(label.setVorauswahlSpalte(1, 10));
    EXPECT_EQ(label.record(), TestFelder(eProjectLabel, kMuster).record());
}

// Copy-out accessors give the stored bytes on their kinds and leave the caller's block as it
// was on the others.
TEST(FelderLabelFenster, BlockGetterKopierenOderLassenDenBlock)
{
    TestFelder auswertung(eProjectAuswertung);
    // The bytes go straight into the buffer, so the getter is tested apart from its setter. Each
    // entry has its own value from 1 to 52, so a shifted copy shows at the first or last entry.
    for (int i = 0; i < 52; ++i)
        auswertung.buf[size_t(433 + i)] = uint8_t(i + 1);
    auswertung.setzeInt(9583, 0x0002FFFF); // entries 1 and 2: -1 and 2
    TarrByteMaxDBBlock idx{};
    auswertung.GesperrtSpaltenIndexe(idx);
    EXPECT_EQ(idx[0], 1);
    EXPECT_EQ(idx[51], 52);
    TarrSmallIntMaxDBBlock sp{};
    auswertung.VorauswahlSpalten_(sp);
    EXPECT_EQ(sp[0], -1);
    EXPECT_EQ(sp[1], 2);

    TestFelder label(eProjectLabelVorlage2, kMuster);
    label.buf[3317] = 0x42;
    // The last byte of the block, at 63316. Together with the first and the second byte it shows
    // that the copy starts in the right place and reaches the end.
    label.buf[3317 + 59999] = 0x43;
    TLabelBlock lbb;
    lbb.fill(0);
    label.getLBB(lbb);
    EXPECT_EQ(lbb[0], 0x42);
    EXPECT_EQ(lbb[59999], 0x43);
    EXPECT_EQ(lbb[1], kMuster);

    TestFelder projekt(eProjectProject, kMuster);
    TarrByteMaxDBBlock fav{};
    projekt.QSOFelderFavoriten(fav);
    EXPECT_EQ(fav[0], kMuster);
    EXPECT_EQ(fav[51], kMuster);

    // Other kinds: the caller's arrays stay as they were.
    TarrByteMaxDBBlock unberuehrt;
    // 9 is neither 0 nor kMuster, so a getter that cleared the block and one that copied foreign
    // bytes would both be noticed.
    unberuehrt.fill(9);
    TarrByteMaxDBBlock a = unberuehrt;
    projekt.VorauswahlSpaltenIndexe(a);
    EXPECT_EQ(a, unberuehrt);
    // eProjectProjectTemp is served by settings such as LEScaleI, but the favourites belong to
    // eProjectProject alone, so here it counts as a foreign kind.
    TestFelder temp(eProjectProjectTemp, kMuster);
    temp.QSOFelderFavoriten(a);
    EXPECT_EQ(a, unberuehrt);
    TarrSmallIntMaxDBBlock s;
    s.fill(9);
    label.GesperrtSpalten_(s);
    EXPECT_EQ(s[0], 9);
    TLabelBlock b;
    b.fill(9);
    auswertung.getLBB(b);
    EXPECT_EQ(b[0], 9);
    EXPECT_EQ(b[59999], 9);
}

// A note longer than the block keeps its first 60000 characters and records that length;
// nothing is written past the record.
TEST(FelderLabelFenster, LangeNotizWirdAufDenBlockGekuerzt)
{
    // Five characters too many, with an E at index 59999, the last one that may stay. A cut one
    // character short or a shifted copy would leave something else there.
    QString lang(60005, QChar(u'n'));
    lang[59999] = QChar(u'E');
    TestFelder o(eProjectAuswertungNotiz);
    o.setSNotiz(lang);
    EXPECT_TRUE(o.wacheHeil());
    // The length field must hold the shortened length rather than 60005, because reading goes by
    // it.
    EXPECT_EQ(o.leseInt(12), 60000);
    EXPECT_EQ(o.buf[1016 + 59999], 'E');
    const QString gelesen = o.SNotiz();
    EXPECT_EQ(gelesen.size(), 60000);
    // EXPECT_TRUE around the comparison keeps a failure from printing two texts of 60000
    // characters.
    EXPECT_TRUE(gelesen == lang.left(60000));

    // Exactly the block's size still fits whole.
    TestFelder voll(eProjectLabelNotiz);
    voll.setSNotiz(lang.left(60000));
    EXPECT_EQ(voll.leseInt(12), 60000);
    EXPECT_TRUE(voll.SNotiz() == lang.left(60000));
}

// A stored length beyond the block (or below 0) is clamped when read: nothing past the record.
TEST(FelderLabelFenster, GespeicherteNotizlaengeWirdBeimLesenBegrenzt)
{
    const struct
    {
        int32_t laenge;
        int erwartet;
    } faelle[] = {{0, 0}, {-5, 0}, {7, 7}, {60000, 60000}, {60001, 60000}, {70000, 60000}};
    for (const auto &c : faelle) {
        // The record is full of q, so the length field alone decides how much is read.
        TestFelder o(eProjectLabelNotiz, 'q');
        o.setzeInt(12, c.laenge);
        const QString s = o.SNotiz();
        EXPECT_EQ(s.size(), c.erwartet) << c.laenge;
        // A Z in the text would be a guard byte from behind the record. The largest length, 70000,
        // goes 10000 beyond the block, which the 16384 guard bytes still cover, so an unclamped
        // read would be caught here without leaving the buffer.
        EXPECT_FALSE(s.contains(QChar(kWachByte))) << c.laenge;
    }
    TestFelder label(eProjectLabel, 'q');
    EXPECT_TRUE(label.SNotiz().isEmpty());
}

// The hand-written getters answer 0, false or an empty text for kinds they do not serve, even
// over a filled record.
TEST(FelderLabelFenster, HandgeschriebeneGetterAufFremdenArten)
{
    const enumsetProject p0 = projectBit(eProjectProject);
    const struct
    {
        const char *name;
        enumsetProject arten;
        std::function<bool(const TestFelder &)> leer;
    } faelle[] = {
        {"drucker", kLabelArten, [](const TestFelder &o) { return o.drucker().isEmpty(); }},
        {"SNotiz", kNotizArten, [](const TestFelder &o) { return o.SNotiz().isEmpty(); }},
        {"LEScaleI", kProjectArten, [](const TestFelder &o) { return o.LEScaleI() == 0; }},
        {"externauto", kProjectArten,
         [](const TestFelder &o) { return o.externauto(eLELayoutPapier) == 0; }},
        {"LEFenstereng", kProjectArten,
         [](const TestFelder &o) { return !o.LEFenstereng(eLELayoutStd); }},
        {"getSplitterrechtsv2", kProjectArten,
         [](const TestFelder &o) { return o.getSplitterrechtsv2(efLog, eLELayoutStd) == 0; }},
        {"QSOFelderFavoritenInfoUnten", p0,
         [](const TestFelder &o) { return !o.QSOFelderFavoritenInfoUnten(); }},
        {"LEScaleListe (negiert)", kProjectArten,
         [](const TestFelder &o) { return !o.LEScaleListe(); }},
    };
    for (const auto &f : faelle) {
        for (const enumProject art : alleArten) {
            // Zeroed and filled records: a served kind answers a non-empty value on one of them.
            const TestFelder null(art, 0);
            // Both records are needed: a text is empty over zeros and needs the filled one, while
            // a negated flag reads the byte 0 as true and needs the zeroed one.
            TestFelder voll(art, kMuster);
            if (recArtVon(art) == RecArt::Notiz)
                voll.setzeInt(12, 3); // a note length inside the block
            const bool leer = f.leer(null) && f.leer(voll);
            // Fails in both directions: when a foreign kind gives a value and when a served kind
            // gives none over either record.
            EXPECT_EQ(leer, !bedient(f.arten, art)) << f.name << " Art " << int(art);
        }
    }
}

} // namespace FelderLabelFenster_test
