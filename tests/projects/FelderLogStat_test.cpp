/*
 * Checks field accessors that work on raw record bytes, by running them on plain byte buffers and
 * comparing the bytes afterwards. A small test row supplies the record, its kind and an optional
 * logbook project, and most buffers are prefilled with a pattern so that a stray write shows up.
 * One group of tests walks the field table and predicts from each entry which kinds may write or
 * read it. Another runs a list of cases through one shared checker, which compares the whole
 * record with an expected image. The rest cover the two embedded blocks, the folder lookup and the
 * 6-byte real number format.
 */
#include "data/oVerzeichnisse.h"
#include "projects/FelderLogStat.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <vector>

namespace FelderLogStat_test {

using namespace qdprojects;

namespace {

// Test values must not store this byte: unterschiede() would miss it, and the list of changed
// offsets would come out short.
constexpr uint8_t kMuster = 0xA5;
// The loops cast 0 to 12 to enumProject, so a kind added after these needs a higher count here to
// be tested. LogBlock uses 13 as a value past the last kind.
constexpr int kArten = 13;

// A row of one kind over a plain record buffer, with an optional current logbook project.
class FelderDouble : public TProjectFelder
{
public:
    // The size must come from the parameter typ, because rec is declared before typ_ and so is
    // initialised before it. The row only borrows projekt, which has to outlive it.
    explicit FelderDouble(enumProject typ, TProjectFelder *projekt = nullptr, uint8_t fill = 0)
        : rec(size_t(RecGroesse(typ)), fill), typ_(typ), projekt_(projekt)
    {
    }

    // Public, so that tests can compare whole records and plant bytes without going through the
    // accessors under test.
    std::vector<uint8_t> rec;

    // Returns a copy that stays valid after later writes. Nothing checks the range: ofs + n must
    // not pass the end of rec.
    QByteArray bytes(int ofs, int n) const
    {
        return QByteArray(reinterpret_cast<const char *>(rec.data()) + ofs, n);
    }
    // Writes exactly b.size() bytes without a range check. A text needs its length byte, so
    // callers pass the result of kurz().
    void setBytes(int ofs, const QByteArray &b)
    {
        std::memcpy(rec.data() + ofs, b.data(), b.size());
    }

protected:
    enumProject feldTyp() const override { return typ_; }
    // An empty vector may still return a non-null data(), so the absence of a record is turned
    // into an explicit null here.
    uint8_t *feldRec() override { return rec.empty() ? nullptr : rec.data(); }
    const uint8_t *feldRec() const override { return rec.empty() ? nullptr : rec.data(); }
    // Handed out whatever the row's own kind is, so the accessors under test alone decide which
    // kinds consult the project.
    TProjectFelder *aktLogbuchProject() const override { return projekt_; }

private:
    enumProject typ_;
    TProjectFelder *projekt_;
};

// Builds a stored text: one length byte, then the characters, so "12" becomes 02 31 32 and an
// empty text a single 0. The size is taken before the prepend. The unused rest of a field is not
// part of the result, so cases using it also require that rest to stay untouched.
QByteArray kurz(const char *s)
{
    QByteArray b(s);
    b.prepend(char(b.size()));
    return b;
}

// Copies the machine's own byte order, so the low byte comes first on a little-endian machine: 7
// gives 07 00 00 00.
QByteArray le32(int32_t v)
{
    QByteArray b(4, 0);
    std::memcpy(b.data(), &v, 4);
    return b;
}

// Indexes where two buffers differ.
std::vector<int> unterschiede(const std::vector<uint8_t> &a, const std::vector<uint8_t> &b)
{
    // Offsets come out in ascending order, which lets callers compare them with a run of
    // consecutive offsets or take back() as the highest change. b must be at least as long as a.
    std::vector<int> d;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            d.push_back(int(i));
    return d;
}

// A value of the field's kind whose stored bytes all differ from kMuster.
struct Testwert
{
    // Used by the number kinds, while Text uses the member below; the one not needed keeps its
    // default.
    int64_t zahl = 0;
    QString text;
    // The expected raw bytes, including the length byte for a text.
    QByteArray gespeichert;
};

// Predicts the stored bytes independently of the setters, from the kind, width and negation in the
// table entry.
Testwert testwert(const LogStatFeld &f)
{
    Testwert w;
    switch (f.art) {
    case LSWertArt::Bool:
    case LSWertArt::Band:
        // True is stored as 255, or as 0 for a negated flag; both differ from the filler.
        w.zahl = 1;
        w.gespeichert = QByteArray(1, f.def.negiert ? char(0) : char(0xFF));
        break;
    case LSWertArt::Byte:
        w.zahl = 0x3C;
        w.gespeichert = QByteArray(1, char(0x3C));
        break;
    case LSWertArt::Int:
        // Four different bytes, so a swapped order would show: low byte first this is 78 56 34 12.
        w.zahl = 0x12345678;
        w.gespeichert = le32(0x12345678);
        break;
    case LSWertArt::Char:
        w.zahl = 'Q';
        w.gespeichert = QByteArray(1, 'Q');
        break;
    case LSWertArt::Text:
        // Fills the full width, since a shorter text would leave filler at the end and the check
        // for changed bytes would fail. Width 3 gives "ABC", stored as 03 41 42 43.
        for (int i = 0; i < f.def.breite; ++i)
            w.text += QChar(char16_t('A' + i % 26));
        w.gespeichert = char(f.def.breite) + w.text.toLatin1();
        break;
    }
    return w;
}

} // namespace

// Every table field on every kind: a served kind stores exactly the field's bytes at its
// offset and reads the value back; any other kind leaves the record as it was and reads 0,
// false or an empty text (or, where it answers for its logbook project, the project's value).
TEST(LogStatFelder, SetterAendertGenauSeineBytesJeArt)
{
    // With an empty table the loops below would run zero times and pass without testing anything.
    ASSERT_FALSE(logStatFelder().empty());
    for (const LogStatFeld &f : logStatFelder()) {
        SCOPED_TRACE(f.name);
        const Testwert w = testwert(f);
        for (int k = 0; k < kArten; ++k) {
            SCOPED_TRACE(k);
            const auto typ = enumProject(k);
            // The project starts zeroed while the row holds filler, so a value read from the wrong
            // record can be told apart.
            FelderDouble projekt(eProjectProject, nullptr, 0);
            FelderDouble o(typ, &projekt, kMuster);
            const std::vector<uint8_t> vorher = o.rec;
            if (f.art == LSWertArt::Text)
                f.setzeText(o, w.text);
            else
                f.setzeZahl(o, w.zahl);

            // schreiben is a set of bits, one per kind; a kind outside it must treat the setter as
            // a no-op.
            const bool schreibt = (f.def.schreiben & projectBit(typ)) != 0;
            if (!schreibt) {
                EXPECT_EQ(o.rec, vorher);
            } else {
                const int ofs = f.def.ofs(recArtVon(typ));
                // Stops before a missing offset, which is negative, is used as an index below.
                ASSERT_GE(ofs, 0);
                // Lists each byte the field occupies, for example only 3129 for a one-byte field
                // there. For a text this matches only if bytes() counts the length byte on top of
                // the width.
                std::vector<int> erwartet(size_t(f.def.bytes()));
                for (int i = 0; i < f.def.bytes(); ++i)
                    erwartet[size_t(i)] = ofs + i;
                EXPECT_EQ(unterschiede(vorher, o.rec), erwartet);
                // The check above shows where bytes changed; this one shows that they hold the
                // right value.
                EXPECT_EQ(o.bytes(ofs, w.gespeichert.size()), w.gespeichert);
            }

            // Reading.
            if (f.def.lesen & projectBit(typ)) {
                // This reads what the setter just stored, so it also expects a kind that can read
                // a field to be able to write it.
                if (f.art == LSWertArt::Text)
                    EXPECT_EQ(f.leseText(o), w.text);
                else
                    EXPECT_EQ(f.leseZahl(o), w.zahl);
            } else if (f.def.ausProject & projectBit(typ)) {
                // The row's own bytes are all filler and would read as true, so 0 shows that the
                // zeroed project was asked.
                EXPECT_EQ(f.leseZahl(o), 0);
                // Reading 0 before and 1 after this line fits only a flag that is not negated.
                projekt.rec[size_t(f.def.ofsProject)] = 1; // any non-zero byte reads true
                EXPECT_EQ(f.leseZahl(o), 1);
            } else if (f.art == LSWertArt::Text) {
                // QString compares null and empty as equal, so either result passes.
                EXPECT_EQ(f.leseText(o), QString());
            } else {
                // Holds for negated flags too: where a kind lacks the field the answer is 0, not
                // the 1 that a zero byte would give.
                EXPECT_EQ(f.leseZahl(o), 0);
            }
        }
    }
}

// Flags: false is stored as 0 (negated: 255), and any non-zero byte reads as set.
TEST(LogStatFelder, FlagsSchreiben0und255UndLesenJedesNichtNullBytes)
{
    for (const LogStatFeld &f : logStatFelder()) {
        if (f.art != LSWertArt::Bool && f.art != LSWertArt::Band)
            continue;
        SCOPED_TRACE(f.name);
        // This kind uses the project layout, so ofsProject is the right offset for direct access
        // to the record.
        FelderDouble o(eProjectProjectTemp, nullptr, kMuster);
        const int ofs = f.def.ofsProject;
        f.setzeZahl(o, 0);
        EXPECT_EQ(o.rec[size_t(ofs)], f.def.negiert ? 0xFF : 0x00);
        // Planted directly, because the setter only stores 0 or 255 and could not produce this
        // byte.
        o.rec[size_t(ofs)] = 1;
        EXPECT_EQ(f.leseZahl(o), f.def.negiert ? 0 : 1);
        o.rec[size_t(ofs)] = 0;
        EXPECT_EQ(f.leseZahl(o), f.def.negiert ? 1 : 0);
    }
}

// The fields lie where the record map puts the statistics and export settings, and no two of
// them share a byte.
TEST(LogStatFelder, FelderLiegenImDokumentiertenBereichOhneUeberlappung)
{
    // Both ends are inclusive, so {4837, 4837} is a range of one byte.
    struct Bereich
    {
        int von, bis;
    };
    const std::vector<Bereich> projectBereiche = {
        {3114, 3145},   {4822, 4835},   {4837, 4837},   {4839, 4876},   {4878, 4880},
        {10881, 11197}, {11432, 11432}, {11441, 12233}, {12439, 12470}, {12479, 12481},
        {12486, 12577}, {12589, 12714}, {12918, 12925}, {14126, 14127}, {14129, 14188},
        {14193, 14259}, {14261, 14261}, {14263, 14263}, {14313, 14386}, {14393, 14545},
        {14567, 14579}, {14582, 14628}, {14632, 14698}};
    const std::vector<Bereich> auswertungBereiche = {
        {10103, 10360}, {10779, 10836}, {12037, 12106}, {12108, 12115}};
    // The whole field must fit in one range. At offset 3114 a field of 32 bytes ends at 3145 and
    // fits; one of 33 does not.
    auto liegtIn = [](const std::vector<Bereich> &bs, int ofs, int n) {
        return std::any_of(bs.begin(), bs.end(),
                           [&](const Bereich &b) { return ofs >= b.von && ofs + n - 1 <= b.bis; });
    };
    // Maps each used byte to the field that claimed it first. The two records have separate maps,
    // since the same offset in both is no conflict.
    std::map<int, const char *> belegtP, belegtA;
    for (const LogStatFeld &f : logStatFelder()) {
        SCOPED_TRACE(f.name);
        const int n = f.def.bytes();
        ASSERT_GE(f.def.ofsProject, 0);
        EXPECT_TRUE(liegtIn(projectBereiche, f.def.ofsProject, n));
        // emplace() refuses a byte that is already taken and keeps the earlier entry, so the
        // failure message names the first owner.
        for (int i = 0; i < n; ++i)
            EXPECT_TRUE(belegtP.emplace(f.def.ofsProject + i, f.name).second)
                << "byte " << f.def.ofsProject + i << " also used by "
                << belegtP[f.def.ofsProject + i];
        // A negative offset means that the evaluation record does not hold this field; the project
        // offset is required for every entry.
        if (f.def.ofsAuswertung >= 0) {
            EXPECT_TRUE(liegtIn(auswertungBereiche, f.def.ofsAuswertung, n));
            for (int i = 0; i < n; ++i)
                EXPECT_TRUE(belegtA.emplace(f.def.ofsAuswertung + i, f.name).second);
        }
    }
}

// Named accessors from the Parts' examples, through the generated members themselves.
TEST(LogStatFelder, BeispieleDerNamensAccessoren)
{
    FelderDouble p(eProjectProject);
    p.setStabn40m(true);
    EXPECT_EQ(p.rec[3129], 0xFF);

    FelderDouble label(eProjectLabel, nullptr, kMuster);
    const auto vorher = label.rec;
    // A label has neither of these fields, so both setters must leave the filler alone and both
    // getters must answer with their empty value.
    label.setStabn40m(true);
    label.setExportdatei(QStringLiteral("x.adi"));
    EXPECT_EQ(label.rec, vorher);
    EXPECT_FALSE(label.stabn40m());
    EXPECT_EQ(label.exportdatei(), QString());

    // All three are set in the project, but only the first may show through an evaluation.
    p.setStabnssb(true);
    p.setStabclnssb(true);
    p.setStatallessb(true);
    // Its own record is zeroed, so the true read next can only come from p.
    FelderDouble a(eProjectAuswertung, &p);
    EXPECT_TRUE(a.stabnssb());
    EXPECT_FALSE(a.stabclnssb());
    EXPECT_FALSE(a.statallessb());

    // Negated flag: a zeroed record reads true; false stores 255.
    FelderDouble z(eProjectProject);
    EXPECT_TRUE(z.exportft4varasubmode());
    z.setExportft4varasubmode(false);
    EXPECT_EQ(z.rec[14583], 0xFF);
    // Another flag that reads true from a zero byte.
    EXPECT_TRUE(z.OnlineLognurletzte());

    // Cut to the width.
    z.setDXCCSetupQSLr(QStringLiteral("ABCDEFGHIJKLMNO"));
    // Of 15 letters the first 10 are kept. With the length byte that makes the 11 bytes compared
    // next.
    EXPECT_EQ(z.DXCCSetupQSLr(), QStringLiteral("ABCDEFGHIJ"));
    EXPECT_EQ(z.bytes(12567, 11), kurz("ABCDEFGHIJ"));
}

namespace {

// One case of the hand-written accessors: bytes set before, the action, the bytes expected to
// change (nothing else may change) and the checks of the getters afterwards.
struct Fall
{
    const char *name;
    enumProject typ;
    // Offset and bytes, planted on top of the filler before the action runs.
    std::vector<std::pair<int, QByteArray>> vorher;
    // May also hold checks of its own, for values that must be read before the write changes them.
    std::function<void(TProjectFelder &)> tu;
    // Final bytes, not differences. An empty list demands that the record stays exactly as
    // planted.
    std::vector<std::pair<int, QByteArray>> erwartet;
    // May be null when the byte comparison says enough.
    std::function<void(const TProjectFelder &)> pruefe;
};

// Repeats the alphabet, so position 26 is 'A' again and position 30 is 'E'. A piece stored at the
// wrong place is thus visible.
QString zeichen(int n, char erstes = 'A')
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += QChar(char16_t(erstes + i % 26));
    return s;
}

const std::vector<Fall> &faelle()
{
    using B = QByteArray;
    static const std::vector<Fall> f = {
        // Split texts.
        {"webdbcall ClubLog 12 Zeichen",
         eProjectProject,
         {},
         [](TProjectFelder &o) { o.setwebdbcall(eExternWebDBClubLog, "DL1ABC/P1234"); },
         {{14410, kurz("DL1ABC/P")}, {14614, kurz("12")}, {14632, kurz("34")}},
         [](const TProjectFelder &o) {
             // The getter joins three pieces: 8 characters at 14410, then 2 at 14614 and 2 at
             // 14632, each with its own length byte.
             EXPECT_EQ(o.webdbcall(eExternWebDBClubLog), QStringLiteral("DL1ABC/P1234"));
         }},
        {"webdbcall QRZ 14 Zeichen wird auf 12 gekuerzt",
         eProjectProjectTemp,
         {},
         [](TProjectFelder &o) { o.setwebdbcall(eExternWebDBQRZ, "ABCDEFGHIJKLMN"); },
         {{14419, kurz("ABCDEFGH")}, {14617, kurz("IJ")}, {14635, kurz("KL")}},
         [](const TProjectFelder &o) {
             // 8 + 2 + 2 characters fit, so M and N are dropped.
             EXPECT_EQ(o.webdbcall(eExternWebDBQRZ), QStringLiteral("ABCDEFGHIJKL"));
         }},
        {"webdbcall eQSL, LotW, Online-Log ganze Felder",
         eProjectProject,
         {},
         [](TProjectFelder &o) {
             o.setwebdbcall(eExternWebDBEQSL, "DL1ABC");
             o.setwebdbcall(eExternWebDBLotW, "DL2XYZ");
             // One field of 14 characters, so the last two of the 16 are cut off.
             o.setwebdbcall(eExternWebDBOnlineLog, zeichen(16));
         },
         {{12528, kurz("DL1ABC")}, {12631, kurz("DL2XYZ")}, {14129, kurz("ABCDEFGHIJKLMN")}},
         [](const TProjectFelder &o) {
             EXPECT_EQ(o.webdbcall(eExternWebDBOnlineLog), zeichen(14));
             // This value has no call field, so the read gives an empty text instead of filler.
             EXPECT_EQ(o.webdbcall(eExternWebDBBildertausch), QString());
         }},
        {"webdbexportnicht_ QRZ NIR",
         eProjectProject,
         {},
         [](TProjectFelder &o) { o.setwebdbexportnicht_(eExternWebDBQRZ, "NIR"); },
         {{14466, B("N")}, {14652, kurz("IR")}},
         [](const TProjectFelder &o) {
             // The first character is a bare byte at 14466 with no length; the other two form a
             // text with a length byte at 14652.
             EXPECT_EQ(o.webdbexportnicht_(eExternWebDBQRZ), QStringLiteral("NIR"));
         }},
        {"webdbexportnicht_ QRZ leer",
         eProjectProject,
         {},
         [](TProjectFelder &o) { o.setwebdbexportnicht_(eExternWebDBQRZ, QString()); },
         {{14466, B(1, 0)}, {14652, B(1, 0)}},
         [](const TProjectFelder &o) {
             // Clearing has to zero both parts, or the getter would still find the old first
             // character or the old rest.
             EXPECT_EQ(o.webdbexportnicht_(eExternWebDBQRZ), QString());
         }},
        {"webdbexportnicht_ DB5 kuerzt auf 1 + 3",
         eProjectProject,
         {},
         [](TProjectFelder &o) { o.setwebdbexportnicht_(eExternWebDB5, "ABCDEF"); },
         {{14469, B("A")}, {14664, kurz("BCD")}},
         [](const TProjectFelder &o) {
             // One bare character plus a text of at most three, so E and F are lost.
             EXPECT_EQ(o.webdbexportnicht_(eExternWebDB5), QStringLiteral("ABCD"));
         }},
        {"webdbexportnicht_ Auswertung eQSL und LotW, nicht Online-Log",
         eProjectAuswertung,
         {},
         [](TProjectFelder &o) {
             o.setwebdbexportnicht_(eExternWebDBEQSL, "AB");
             // Cut to four characters. The field starts at 10832, right after the length byte and
             // four characters of the one at 10827.
             o.setwebdbexportnicht_(eExternWebDBLotW, "CDEFG");
             // The evaluation record has no place for this one or the next, so neither may change
             // a byte.
             o.setwebdbexportnicht_(eExternWebDBOnlineLog, "X");
             o.setwebdbexportnicht_(eExternWebDBClubLog, "Y");
         },
         {{10827, kurz("AB")}, {10832, kurz("CDEF")}},
         [](const TProjectFelder &o) {
             EXPECT_EQ(o.webdbexportnicht_(eExternWebDBLotW), QStringLiteral("CDEF"));
             EXPECT_EQ(o.webdbexportnicht_(eExternWebDBOnlineLog), QString());
         }},
        {"exportnachadresse Projekt 45 Zeichen",
         eProjectProject,
         {},
         [](TProjectFelder &o) { o.setExportnachAdresse(zeichen(45)); },
         {{14314, char(30) + zeichen(30).toLatin1()},
          {14347, char(15) + zeichen(45).mid(30).toLatin1()}},
         [](const TProjectFelder &o) { EXPECT_EQ(o.exportnachadresse(), zeichen(45)); }},
        {"exportnachadresse Auswertung 45 Zeichen in einem Feld, 70 auf 60 gekuerzt",
         eProjectAuswertung,
         {},
         [](TProjectFelder &o) {
             // An evaluation keeps 60 characters in one field, where a project splits the text
             // after 30. The second, shorter write replaces only the length byte and the first 45
             // letters. The expected bytes are therefore length 45 followed by all 60 letters, and
             // the getter stops at 45.
             o.setExportnachAdresse(zeichen(70));
             o.setExportnachAdresse(zeichen(45));
         },
         {{12043, char(45) + zeichen(60).toLatin1()}},
         [](const TProjectFelder &o) { EXPECT_EQ(o.exportnachadresse(), zeichen(45)); }},
        // Fields some logbooks do not have.
        {"webdbpasswort und webdbspezial ClubLog gibt es nicht",
         eProjectProject,
         {},
         [](TProjectFelder &o) {
             o.setwebdbpasswort(eExternWebDBClubLog, "geheim");
             o.setwebdbspezial(eExternWebDBClubLog, "name");
             o.setwebdbqsosince(eExternWebDBEQSL, "20240101");
         },
         {},
         [](const TProjectFelder &o) {
             // The record is full of filler, so an empty answer shows that no bytes were read as a
             // text.
             EXPECT_EQ(o.webdbpasswort(eExternWebDBClubLog), QString());
             EXPECT_EQ(o.webdbspezial(eExternWebDBClubLog), QString());
             EXPECT_EQ(o.webdbqsosince(eExternWebDBEQSL), QString());
         }},
        {"webdbpasswort, webdbspezial, webdbqsosince, webdbletztdatum",
         eProjectProject,
         {},
         [](TProjectFelder &o) {
             // Cut to 11 characters.
             o.setwebdbpasswort(eExternWebDBOnlineLog, zeichen(13));
             o.setwebdbspezial(eExternWebDBLotW, "user");
             o.setwebdbqsosince(eExternWebDBLotW, "2024-01-01X");
             // Stored as a plain 32-bit number; the 7 in the next line goes in just as unchanged.
             o.setwebdbletztdatum(eExternWebDBDCL, 20240102);
             o.setwebdbletztdatum(eExternWebDBEQSL, 7);
         },
         {{14144, kurz("ABCDEFGHIJK")},
          {12589, kurz("user")},
          {12662, kurz("2024-01-01")},
          {14478, le32(20240102)},
          {12550, le32(7)}},
         [](const TProjectFelder &o) {
             EXPECT_EQ(o.webdbpasswort(eExternWebDBOnlineLog), zeichen(11));
             EXPECT_EQ(o.webdbqsosince(eExternWebDBLotW), QStringLiteral("2024-01-01"));
             EXPECT_EQ(o.webdbletztdatum(eExternWebDBDCL), 20240102);
             EXPECT_EQ(o.webdbletztdatum(eExternWebDBNone), 0);
         }},
        // Sent marks.
        {"webdbexportsent Projekt und Auswertung",
         eProjectAuswertung,
         {},
         [](TProjectFelder &o) {
             o.setwebdbexportsent(eExternWebDBLotW, QChar(u'Y'));
             // The evaluation has no mark for this logbook: nothing is written, and reading gives
             // QChar(0).
             o.setwebdbexportsent(eExternWebDBClubLog, QChar(u'Z'));
         },
         {{12038, B("Y")}},
         [](const TProjectFelder &o) {
             EXPECT_EQ(o.webdbexportsent(eExternWebDBLotW), QChar(u'Y'));
             EXPECT_EQ(o.webdbexportsent(eExternWebDBClubLog), QChar(0));
         }},
        {"webdbexportsent Projekt ClubLog und Online-Log",
         eProjectProject,
         {},
         [](TProjectFelder &o) {
             o.setwebdbexportsent(eExternWebDBClubLog, QChar(u'S'));
             // One Latin-1 byte above 127. It must come back as 0xE9 and not be widened as a
             // negative char.
             o.setwebdbexportsent(eExternWebDBOnlineLog, QChar(0xE9));
         },
         {{14455, B("S")}, {14698, B(1, char(0xE9))}},
         [](const TProjectFelder &o) {
             EXPECT_EQ(o.webdbexportsent(eExternWebDBOnlineLog), QChar(0xE9));
         }},
        // Upload code byte: reading maps 1 and 255 to both, writing that stores 1.
        {"webdbauto 255 liest EingabeImport, schreibt 1",
         eProjectProject,
         {{14261, B(1, char(0xFF))}},
         [](TProjectFelder &o) {
             // Has to run before the write, which replaces the planted 255 with 1. After that,
             // only the code 1 is left to read.
             EXPECT_EQ(o.webdbauto(eExternWebDBEQSL), eWebdbAutoEingabeImport);
             o.setwebdbauto(eExternWebDBEQSL, eWebdbAutoEingabeImport);
             // Stored as code 2, while the import-only choice in the next line becomes 3.
             o.setwebdbauto(eExternWebDBLotW, eWebdbAutoEingabe);
             o.setwebdbauto(eExternWebDBOnlineLog, eWebdbAutoImport);
             o.setwebdbauto(eExternWebDBDCL, eWebdbAutoEingabe);
         },
         {{14261, B(1, 1)}, {14500, B(1, 2)}, {14177, B(1, 3)}, {14462, B(1, 2)}},
         [](const TProjectFelder &o) {
             EXPECT_EQ(o.webdbauto(eExternWebDBEQSL), eWebdbAutoEingabeImport);
             EXPECT_EQ(o.webdbauto(eExternWebDBLotW), eWebdbAutoEingabe);
             EXPECT_EQ(o.webdbauto(eExternWebDBOnlineLog), eWebdbAutoImport);
         }},
        {"webdbauto unbekannte Codes lesen Nicht",
         eProjectProject,
         {{14460, B(1, 4)}, {14461, B(1, 0)}},
         [](TProjectFelder &o) { o.setwebdbauto(eExternWebDBClubLog, eWebdbAutoNicht); },
         {{14460, B(1, 0)}},
         [](const TProjectFelder &o) {
             EXPECT_EQ(o.webdbauto(eExternWebDBQRZ), eWebdbAutoNicht);
             EXPECT_EQ(o.webdbauto(eExternWebDBNone), eWebdbAutoNicht);
         }},
        // Program-end upload switches.
        {"webdbprogrammende Slotbyte 5: Schalter 2 setzen gibt 7",
         eProjectProject,
         {{14490, B(1, 5)}},
         [](TProjectFelder &o) {
             // The switches 1, 2 and 3 have the bit values 1, 2 and 4, so byte 5 means that 1 and
             // 3 are on. Turning on 2 gives 5 + 2 = 7.
             EXPECT_TRUE(o.webdbprogrammende(eExternWebDBClubLog, 1));
             EXPECT_FALSE(o.webdbprogrammende(eExternWebDBClubLog, 2));
             EXPECT_TRUE(o.webdbprogrammende(eExternWebDBClubLog, 3));
             o.setwebdbProgrammende(eExternWebDBClubLog, 2, true);
         },
         {{14490, B(1, 7)}},
         nullptr},
        {"webdbprogrammende von 7: Schalter 1 loeschen gibt 6",
         eProjectProject,
         {{14495, B(1, 7)}},
         [](TProjectFelder &o) { o.setwebdbProgrammende(eExternWebDBEQSL, 1, false); },
         {{14495, B(1, 6)}},
         [](const TProjectFelder &o) {
             // Clearing bit 1 turns 7 into 6, and switches 2 and 3 stay on.
             EXPECT_FALSE(o.webdbprogrammende(eExternWebDBEQSL, 1));
             EXPECT_TRUE(o.webdbprogrammende(eExternWebDBEQSL, 2));
         }},
        {"webdbprogrammende wo ausserhalb 1-3 und Logbuch 9",
         eProjectProject,
         {{14497, B(1, 7)}},
         [](TProjectFelder &o) {
             // All three switches are on in this byte, so false comes from the range check on the
             // choice and not from the stored bits.
             EXPECT_FALSE(o.webdbprogrammende(eExternWebDBOnlineLog, 0));
             EXPECT_FALSE(o.webdbprogrammende(eExternWebDBOnlineLog, 4));
             EXPECT_FALSE(o.webdbprogrammende(eExternWebDBNone, 1));
             o.setwebdbProgrammende(eExternWebDBOnlineLog, 4, false);
             o.setwebdbProgrammende(eExternWebDBNone, 1, true);
             // A logbook without a slot and a choice outside 1 to 3 are both ignored, since a
             // computed offset would otherwise hit a neighbouring byte.
             o.setwebdbProgrammendeWann(eExternWebDBNone, 1, 9);
             o.setwebdbProgrammendeWann(eExternWebDBOnlineLog, 0, 9);
             o.setwebdbProgrammendeWann(eExternWebDBOnlineLog, 4, 9);
         },
         {},
         [](const TProjectFelder &o) {
             EXPECT_TRUE(o.webdbprogrammende(eExternWebDBOnlineLog, 3));
             EXPECT_EQ(o.webdbprogrammendeWann(eExternWebDBOnlineLog, 4), 0);
         }},
        {"webdbprogrammendeWann je Slot und Wahl",
         eProjectProject,
         {},
         [](TProjectFelder &o) {
             // The expected offsets fit three bytes per slot counted from 14501. Slot 0 with
             // choice 2 is 14502, and slot 5 with choice 3 is 14501 + 15 + 2 = 14518.
             o.setwebdbProgrammendeWann(eExternWebDBClubLog, 2, 11);
             o.setwebdbProgrammendeWann(eExternWebDBEQSL, 3, 22);
             o.setwebdbProgrammendeWann(eExternWebDBBildertausch, 1, 33);
         },
         {{14502, B(1, 11)}, {14518, B(1, 22)}, {14525, B(1, 33)}},
         [](const TProjectFelder &o) {
             EXPECT_EQ(o.webdbprogrammendeWann(eExternWebDBEQSL, 3), 22);
         }},
        {"Web-Accessoren auf einer Labelzeile",
         eProjectLabel,
         {},
         [](TProjectFelder &o) {
             // None of these setters may touch a label record, so the list of expected changes is
             // empty.
             o.setwebdbcall(eExternWebDBClubLog, "DL1ABC");
             o.setwebdbcall(eExternWebDBEQSL, "DL1ABC");
             o.setwebdbexportnicht_(eExternWebDBQRZ, "NIR");
             o.setwebdbauto(eExternWebDBEQSL, eWebdbAutoEingabe);
             o.setwebdbProgrammende(eExternWebDBClubLog, 1, true);
             o.setwebdbexportsent(eExternWebDBEQSL, QChar(u'Y'));
             o.setExportnachAdresse("Adresse");
             o.setExternADIFStationCall(1, "DL1ABC");
             o.setStabEinzelModi(1, "FT8");
         },
         {},
         [](const TProjectFelder &o) {
             EXPECT_EQ(o.webdbcall(eExternWebDBEQSL), QString());
             EXPECT_EQ(o.webdbexportnicht_(eExternWebDBQRZ), QString());
             EXPECT_FALSE(o.webdbprogrammende(eExternWebDBClubLog, 1));
             EXPECT_EQ(o.exportnachadresse(), QString());
             EXPECT_EQ(o.ExternADIFStationCall(1), QString());
             EXPECT_EQ(o.getStabEinzelModi(1), QString());
         }},
        // Single-mode lists.
        {"EinzelModi Eintrag 30 und Grenzen",
         eProjectProject,
         {},
         [](TProjectFelder &o) {
             // 13 characters cut to 12. Entries count from 1 to 30, so 0, 31 and -1 must be
             // ignored.
             o.setStabEinzelModi(30, "OLIVIA-16/500");
             o.setStabEinzelModi(0, "X");
             o.setStabEinzelModi(31, "X");
             o.setStatalleEinzelModi(1, "FT8");
             o.setStatalleEinzelModi(-1, "X");
         },
         {{12210, kurz("OLIVIA-16/50")}, {11442, kurz("FT8")}},
         [](const TProjectFelder &o) {
             EXPECT_EQ(o.getStabEinzelModi(30), QStringLiteral("OLIVIA-16/50"));
             EXPECT_EQ(o.getStabEinzelModi(31), QString());
             EXPECT_EQ(o.getStabEinzelModi(0), QString());
             EXPECT_EQ(o.getStatalleEinzelModi(1), QStringLiteral("FT8"));
         }},
        // Outside ADIF station calls.
        {"ExternADIFStationCall: leer gibt Nummer 1",
         eProjectProject,
         {{14394, kurz("DL1ABC")}, {14584, kurz("")}},
         [](TProjectFelder &o) {
             // Cut to 14 characters and stored at 14599.
             o.setExternADIFStationCall(3, zeichen(16));
             // Numbers 0 and 4 cannot be written in the record, so only number 3 changes it.
             o.setExternADIFStationCall(4, "X");
             o.setExternADIFStationCall(0, "X");
         },
         {{14599, kurz("ABCDEFGHIJKLMN")}},
         [](const TProjectFelder &o) {
             EXPECT_EQ(o.ExternADIFStationCall(3), zeichen(14));
             // The case planted a zero length byte for number 2, so the getter falls back to
             // number 1.
             EXPECT_EQ(o.ExternADIFStationCall(2), QStringLiteral("DL1ABC"));
             // Numbers above 3 also fall back to number 1 here, where no folder list has been set
             // up.
             EXPECT_EQ(o.ExternADIFStationCall(5), QStringLiteral("DL1ABC"));
             EXPECT_EQ(o.ExternADIFStationCall(7), QStringLiteral("DL1ABC"));
         }},
    };
    return f;
}

// Builds the expected record beside the real one, runs the action and compares every byte, so a
// write outside the listed places fails even if the getters agree.
void pruefeFall(const Fall &fall)
{
    SCOPED_TRACE(fall.name);
    FelderDouble projekt(eProjectProject);
    FelderDouble o(fall.typ, &projekt, kMuster);
    for (const auto &[ofs, b] : fall.vorher)
        o.setBytes(ofs, b);
    // Copied after the planting, so planted bytes that are not listed as expected must survive the
    // action.
    std::vector<uint8_t> erwartet = o.rec;
    for (const auto &[ofs, b] : fall.erwartet)
        std::memcpy(erwartet.data() + ofs, b.data(), size_t(b.size()));
    if (fall.tu)
        fall.tu(o);
    // Offsets ascend, so front() in the message is the lowest wrong byte.
    const std::vector<int> d = unterschiede(erwartet, o.rec);
    EXPECT_TRUE(d.empty()) << "first unexpected byte at " << (d.empty() ? -1 : d.front());
    if (fall.pruefe)
        fall.pruefe(o);
}

} // namespace

TEST(LogStatFelder, HandgeschriebeneAccessorenAendernNurIhreBytes)
{
    for (const Fall &fall : faelle())
        pruefeFall(fall);
}

// Setting or clearing a program-end upload switch changes only its own bit, also in a byte
// above 7 (which reads as no switch set): adding or subtracting the bit's value would carry
// into the other switches.
TEST(LogStatFelder, ProgrammendeSchalterAendertNurSeinBit)
{
    using B = QByteArray;
    pruefeFall({"webdbprogrammende setzt nur das eigene Bit, auch ueber 7",
                eProjectProject,
                {{14490, B(1, char(0xFF))}, {14491, B(1, 10)}, {14492, B(1, char(0xFF))}},
                [](TProjectFelder &o) {
                    // With the byte at 255 the getter reports no switch set, although the bit
                    // itself is on.
                    EXPECT_FALSE(o.webdbprogrammende(eExternWebDBClubLog, 1));
                    // The bit is already set in 255, so the byte must stay 255; adding 2 would
                    // wrap it to 1.
                    o.setwebdbProgrammende(eExternWebDBClubLog, 2, true);
                    // 10 already contains the value 2, so it must stay 10; adding would give 12
                    // and switch off bit 2.
                    o.setwebdbProgrammende(eExternWebDBQRZ, 2, true);
                    // Clearing bit 1 of 255 gives 254, the only change expected in this case.
                    o.setwebdbProgrammende(eExternWebDBDCL, 1, false);
                },
                {{14492, B(1, char(0xFE))}},
                nullptr});
}

TEST(LogStatFelder, ExternADIFStationCallAusDemOrdnerVerzeichnis)
{
    // Must come first, because the next line uses the global object. The test has no ASSERT that
    // could return early and skip the cleanup at the end.
    qddata::startVerzeichnisse();
    oVerzeichnisse->DatVerzeichnisse = std::make_unique<QStringList>(
        QStringList{QStringLiteral("EXASC417:DL0ABC"), QStringLiteral("EXASC517:DK0XYZ")});
    FelderDouble o(eProjectProject);
    // The lookup key is "EXASC", the call number and this value, which sits at record offset 4.
    // Number 4 with 17 gives EXASC417.
    const int32_t autore = 17;
    std::memcpy(o.rec.data() + 4, &autore, 4);
    // The fallback for numbers that have no entry in the list.
    o.setExternADIFStationCall(1, QStringLiteral("DL1ABC"));
    QString erwartet;
    // The expected text comes from the same lookup, so the test does not depend on the exact form
    // it returns; the next check makes sure that an entry was found.
    oVerzeichnisse->FindePrim(QStringLiteral("EXASC417"), QString(), erwartet);
    EXPECT_TRUE(erwartet.endsWith(QLatin1String("DL0ABC")));
    EXPECT_EQ(o.ExternADIFStationCall(4), erwartet);
    // There is no entry EXASC617, so number 1 is returned.
    EXPECT_EQ(o.ExternADIFStationCall(6), QStringLiteral("DL1ABC"));
    // The key becomes EXASC418, which is not in the list, so the same call now falls back.
    const int32_t anderer = 18;
    std::memcpy(o.rec.data() + 4, &anderer, 4);
    EXPECT_EQ(o.ExternADIFStationCall(4), QStringLiteral("DL1ABC"));
    oVerzeichnisse->DatVerzeichnisse.reset();
    qddata::stopVerzeichnisse();
}

// Log settings block: its place per kind, copies in and out, nothing outside it touched.
TEST(LogBlock, OrtKopieUndArtenregel)
{
    struct Ort
    {
        enumProject typ;
        int ofs; // -1: no block
    };
    const Ort orte[] = {
        {eProjectProject, 29},      {eProjectProjectVx2, 29},      {eProjectAuswertung, 505},
        {eProjectLabel, 102},       {eProjectLabelVorlage, 102},   {eProjectLabelVorlage2, 102},
        {eProjectLabelBsp, 102},    {eProjectLabelTemp, 102},      {eProjectLabelNotiz, -1},
        {eProjectVorlageNotiz, -1}, {eProjectAuswertungNotiz, -1}, {eProjectEingabe, 29},
        {eProjectProjectTemp, 29}};
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 zufall(7);
    TLLogbuch neu;
    std::vector<uint8_t> muster(sizeof neu);
    for (auto &b : muster)
        b = uint8_t(zufall());
    // Filling the struct by raw copy gives every byte a known value, including those no named
    // member is checked for.
    std::memcpy(&neu, muster.data(), sizeof neu);

    for (const Ort &ort : orte) {
        SCOPED_TRACE(int(ort.typ));
        FelderDouble o(ort.typ, nullptr, kMuster);
        const auto vorher = o.rec;
        o.setLL(neu);
        TLLogbuch aus;
        // A marker that shows whether a failed read leaves the caller's struct alone.
        aus.DateiTyp = 77;
        if (ort.ofs < 0) {
            EXPECT_EQ(o.getLLP(), nullptr);
            EXPECT_EQ(o.rec, vorher);
            EXPECT_FALSE(o.getLL_(aus));
            EXPECT_EQ(aus.DateiTyp, 77); // left as it was
            continue;
        }
        // Must point into the record itself, not to a copy.
        EXPECT_EQ(o.getLLP(), o.rec.data() + ort.ofs);
        std::vector<uint8_t> erwartet = vorher;
        // The block replaces its own range only; everything around it must still be filler.
        std::copy(muster.begin(), muster.end(), erwartet.begin() + ort.ofs);
        EXPECT_EQ(o.rec, erwartet);
        ASSERT_TRUE(o.getLL_(aus));
        EXPECT_EQ(std::memcmp(&aus, muster.data(), sizeof aus), 0);
    }
    // A value past the last kind must give null instead of some default offset.
    FelderDouble keiner(enumProject(13));
    EXPECT_EQ(keiner.getLLP(), nullptr);
}

// Named members of the block copy land at the block's documented offsets.
TEST(LogBlock, FelderDerKopieAnIhrenOffsets)
{
    FelderDouble o(eProjectLabel);
    TLLogbuch ll;
    ll.ImportDatei.setStr(QStringLiteral("LOGBUCH.DBF"));
    ll.DateiTyp = 9;
    ll.Logbuchprogramm.setStr(QStringLiteral("OVADEX6"));
    // Lands at 268 + 33 + 17: index 1 skips one element of 33 bytes, and the member sits 17 bytes
    // into its element.
    ll.DBBlock[1].anz = 12;
    // Elements are 16 bits wide and count from 0, so index 51 is 102 bytes in; -2 is stored as FE
    // FF.
    ll.LBSpalten_[51] = -2;
    ll.SubModeNr = 44;
    o.setLL(ll);
    EXPECT_EQ(o.bytes(102, 12), kurz("LOGBUCH.DBF"));
    EXPECT_EQ(o.rec[102 + 1984], 9);
    EXPECT_EQ(o.bytes(102 + 2104, 8), kurz("OVADEX6"));
    EXPECT_EQ(o.rec[102 + 268 + 33 + 17], 12);
    EXPECT_EQ(o.bytes(102 + 2133 + 102, 2), QByteArray("\xFE\xFF", 2));
    EXPECT_EQ(o.rec[102 + 3007], 44);
}

// Log defaults: in the project record for the project kinds, the current logbook project's
// for an evaluation, none for the others.
TEST(LogVorgabe, OrtJeArtUndAuswertungUeberDasLogbuchprojekt)
{
    FelderDouble projekt(eProjectProject);
    for (int k = 0; k < kArten; ++k) {
        SCOPED_TRACE(k);
        const auto typ = enumProject(k);
        FelderDouble o(typ, &projekt, kMuster);
        TLogVorgabe lv;
        lv.DLDOK = 3;
        // Only kinds with the project layout hold the defaults themselves.
        const bool eigen = recArtVon(typ) == RecArt::Project;
        if (eigen) {
            EXPECT_EQ(o.getLogVorgabeP(), o.rec.data() + 3237);
            EXPECT_EQ(o.getLogVorgabePL(), o.rec.data() + 3237);
        } else if (typ == eProjectAuswertung) {
            // The defaults point into the project's record, while the log settings block still
            // comes from the evaluation's own record at 505.
            EXPECT_EQ(o.getLogVorgabeP(), projekt.rec.data() + 3237);
            EXPECT_EQ(o.getLLP(), o.rec.data() + 505);
        } else {
            EXPECT_EQ(o.getLogVorgabeP(), nullptr);
            EXPECT_FALSE(o.getLogVorgabe_(lv));
            EXPECT_EQ(lv.DLDOK, 3);
        }
        const auto vorher = o.rec;
        // An evaluation can read the project's defaults but must not write through to them, so it
        // reports false just like the kinds without any.
        EXPECT_EQ(o.setzeLogVorgabeBytes(lv), eigen);
        if (eigen) {
            EXPECT_EQ(o.rec[3237 + 399], 3);
            // The highest changed offset is the last of the block's 1585 bytes, so the copy covers
            // the full length and stops there.
            EXPECT_EQ(unterschiede(vorher, o.rec).back(), 3237 + 1584);
        } else {
            EXPECT_EQ(o.rec, vorher);
        }
    }
    // Without a current project there is nothing to point to, so the result is null and not the
    // evaluation's own record.
    FelderDouble ohneProjekt(eProjectAuswertung);
    EXPECT_EQ(ohneProjekt.getLogVorgabeP(), nullptr);
}

// Every byte of the log defaults survives a copy out and back, uninterpreted ones included.
TEST(LogVorgabe, KopieBehaeltJedesByte)
{
    std::mt19937 zufall(11);
    FelderDouble a(eProjectProject);
    for (int i = 0; i < 1585; ++i)
        a.rec[size_t(3237 + i)] = uint8_t(zufall());
    TLogVorgabe lv;
    ASSERT_TRUE(a.getLogVorgabe_(lv));
    FelderDouble b(eProjectProjectTemp);
    ASSERT_TRUE(b.setzeLogVorgabeBytes(lv));
    EXPECT_EQ(b.bytes(3237, 1585), a.bytes(3237, 1585));
    // The target started zeroed, so comparing it with an all-zero buffer lists each byte the copy
    // wrote; none may lie outside the block.
    for (int i : unterschiede(std::vector<uint8_t>(b.rec.size(), 0), b.rec))
        EXPECT_TRUE(i >= 3237 && i < 3237 + 1585) << i;

    // Fields used by this program, at their record offsets.
    lv.L_.amQSL_w = 'R';
    lv.L_.amEigLoc.setStr(QStringLiteral("JO62QM"));
    lv.swlmode = 0xFF;
    lv.LogEditorLayout_b = 2;
    lv.LogListeColor2 = 0x00FF8040;
    // Writes the whole block again, with only the members set above differing from the random
    // bytes.
    b.setzeLogVorgabeBytes(lv);
    EXPECT_EQ(b.rec[3237 + 168], 'R');
    EXPECT_EQ(b.bytes(3237 + 181, 7), kurz("JO62QM"));
    EXPECT_EQ(b.rec[3237 + 618], 0xFF);
    EXPECT_EQ(b.rec[3237 + 989], 2);
    EXPECT_EQ(b.bytes(3237 + 1545, 4), le32(0x00FF8040));
}

// The 6-byte real: bytes worked out by hand (exponent biased by 129, 39-bit fraction low byte
// first, sign in the top bit of the last byte).
TEST(Real48, DecodiertHandgerechneteBytes)
{
    // Hides the struct and the function of the same names at namespace level inside this test.
    struct Fall
    {
        uint8_t b[6];
        double wert;
        // 0 asks for an exact result, used where the value can be represented without rounding.
        double toleranz;
    };
    const Fall faelle[] = {
        {{0x81, 0, 0, 0, 0, 0}, 1.0, 0},
        {{0x82, 0, 0, 0, 0, 0xA0}, -2.5, 0},                  // 1.25 * 2^1, fraction 2^-2
        {{0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}, 0.1, 1e-12},   // 1.6 * 2^-4
        {{0x84, 0xBE, 0x9F, 0x1A, 0x2F, 0x61}, 14.074, 1e-9}, // 1.75925 * 2^3
        {{0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 0.0, 0},       // exponent 0 is zero
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.wert);
        EXPECT_NEAR(real48ToDouble(f.b), f.wert, f.toleranz);
        // Many byte patterns mean zero, so the all-FF one cannot be expected to come back from
        // encoding 0.0.
        if (f.b[0] != 0) {
            uint8_t aus[6];
            // Encoding has to round to nearest: the fraction of 0.1 repeats CC, and its lowest
            // byte becomes CD. Cutting it off would leave CC and fail the comparison.
            doubleToReal48(f.wert, aus);
            EXPECT_EQ(std::memcmp(aus, f.b, 6), 0);
        }
    }

    // The frequency of the QSO defaults through the record.
    FelderDouble p(eProjectProject);
    const uint8_t freq[6] = {0x84, 0xBE, 0x9F, 0x1A, 0x2F, 0x61};
    std::memcpy(p.rec.data() + 3237 + 52, freq, 6);
    TLogVorgabe lv;
    ASSERT_TRUE(p.getLogVorgabe_(lv));
    EXPECT_NEAR(lv.L_.freq1(), 14.074, 1e-9);
    // The second frequency follows the first directly, at 52 + 6 = 58 within the block.
    lv.L_.setFreq2(-2.5);
    p.setzeLogVorgabeBytes(lv);
    // The explicit length is needed because the literal contains zero bytes, at which a plain
    // conversion would stop.
    EXPECT_EQ(p.bytes(3237 + 58, 6), QByteArray("\x82\0\0\0\0\xA0", 6));
}

} // namespace FelderLogStat_test
