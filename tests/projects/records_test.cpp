/*
 * Checks the 120-byte field descriptors, the stored length of project records, and the table names
 * and keys derived from them. A table of 56 rows is written at raw offsets into a 12000-byte
 * buffer, which is the expected value for StandardLBFelder, so the struct is compared with numbers
 * that do not come from its own declaration. Other tests work on object memory as well: they fill
 * a record with a pattern or zeros, call the function and compare bytes to see what changed and
 * what stayed. The tests share only constant data.
 */
#include "base/oStrings.h"
#include "projects/LBFeld.h"
#include "projects/ProjectRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace records_test {

using namespace qdprojects;

namespace {

// Copies the whole object including padding, so a comparison also catches bytes that belong to no
// named field. T has to be trivially copyable.
template <class T> QByteArray bytes(const T &r)
{
    return QByteArray(reinterpret_cast<const char *>(&r), sizeof r);
}

// One descriptor of the standard set as listed: Wert, benutzt, keylen, keylenempfohlen,
// FeldLaenge, Fest, stat, intern, FeldName, Bemerkung (8-bit).
struct Zeile
{
    int w, b, kl, kle, fl, fe, st, in;
    const char *name, *bem;
};

// Row order is part of the data: row n - 1 is descriptor n, so Call is 1 and FESTDXCC is 47. Rows
// 48 to 50 are the ones an evaluation fills differently. Each number ends up in one byte and must
// stay within 0 to 255.
const Zeile tabelle[56] = {
    {2, 1, 14, 14, 14, 1, 0, 0, "Call", "Rufzeichen Gegenstation"},
    {1, 1, 8, 8, 10, 1, 0, 0, "Datum", "Datum des QSO"},
    {44, 1, 0, 8, 8, 1, 0, 0, "UTC", "Startzeit des QSO (UTC)"},
    {37, 1, 0, 8, 8, 0, 0, 0, "End", "Endzeit des QSO (UTC)"},
    {16, 1, 0, 6, 6, 0, 0, 0, "Mode", "Mode"},
    {18, 1, 0, 12, 12, 1, 0, 0, "Freq1", "Frequenz 1"},
    {41, 1, 0, 12, 12, 0, 0, 0, "Freq2", "Frequenz 2"},
    {6, 1, 6, 6, 6, 1, 1, 0, "Locator", "Locator der Gegenstation"},
    {30, 1, 0, 3, 10, 0, 0, 0, "RSTs", "RST gesendet"},
    {31, 1, 0, 3, 10, 0, 0, 0, "RSTr", "RST empfangen"},
    {19, 1, 0, 5, 255, 0, 0, 0, "Name", "Name des QSO-Partners"},
    {20, 1, 0, 5, 255, 0, 0, 0, "QTH", "QTH des QSO-Partners"},
    {13, 1, 0, 1, 1, 0, 0, 0, "QSLs", "QSL senden"},
    {12, 1, 0, 1, 1, 0, 0, 0, "QSLr", "QSL empfangen"},
    {3, 1, 6, 6, 6, 0, 1, 0, "DXCC", "DXCC-Prefix QSO-Partner"},
    {7, 1, 8, 8, 8, 1, 0, 0, "DOK", "DOK / Gebiete 1"},
    {10, 1, 6, 6, 6, 0, 1, 0, "IOTA", "IOTA-Nummer"},
    {4, 1, 2, 2, 2, 0, 1, 0, "WAZ", "CQ-Zone QSO-Partner"},
    {21, 1, 2, 2, 2, 0, 1, 0, "ITU", "ITU-Zone QSO-Partner"},
    {5, 1, 2, 2, 2, 0, 1, 0, "Kontinent", "Kontinent QSO-Partner"},
    {8, 1, 2, 2, 2, 0, 1, 0, "US-State", "US-Staat QSO-Partner"},
    {9, 1, 10, 10, 27, 0, 1, 0, "US-County", "US-County QSO-Partner"},
    {11, 1, 6, 6, 6, 0, 1, 0, "WAE", "WAE QSO-Partner"},
    {35, 1, 6, 6, 255, 0, 0, 0, "SAT", "Satellit"},
    {36, 1, 7, 7, 14, 0, 0, 0, "QSLvia", "QSL via"},
    {59, 1, 8, 8, 8, 1, 0, 0, "Nummer", "Nummer des QSO"},
    {29, 1, 0, 10, 255, 0, 0, 0, "Remarks", "Anmerkungen zum QSO"},
    {66, 1, 0, 10, 255, 0, 0, 0, "Lognotiz", "weitere QSO-Notizen"},
    {48, 1, 0, 3, 10, 0, 0, 0, "RST WKD", "RST 2.QSO-Partner (SWL)"},
    {45, 1, 14, 14, 14, 0, 0, 0, "WKD", "Call 2.QSO-Partner (SWL)"},
    {42, 1, 0, 6, 6, 0, 0, 0, "Eig.Loc", "eigene Locator"},
    {32, 1, 0, 10, 10, 0, 0, 0, "Eig.PWR", "Eigene Power (Watt)"},
    {33, 1, 0, 10, 255, 0, 0, 0, "Eig.Ant", "Eigene Antenne"},
    {34, 1, 0, 10, 255, 0, 0, 0, "Eig.TRX", "Eigene Station"},
    {38, 1, 6, 8, 255, 0, 1, 0, "Special", "keine Inhaltsvorgabe"},
    {60, 1, 6, 10, 255, 0, 0, 0, "L 1", "keine Inhaltsvorgabe"},
    {61, 1, 6, 10, 255, 0, 0, 0, "L 2", "keine Inhaltsvorgabe"},
    {62, 1, 6, 10, 255, 0, 0, 0, "L 3", "keine Inhaltsvorgabe"},
    {63, 1, 6, 10, 255, 0, 0, 0, "L 4", "keine Inhaltsvorgabe"},
    {64, 1, 6, 10, 255, 0, 0, 0, "L 5", "keine Inhaltsvorgabe"},
    {65, 1, 6, 10, 255, 0, 0, 0, "L 6", "keine Inhaltsvorgabe"},
    {69, 1, 6, 10, 10, 0, 0, 0, "LDK", "LDK / Gebiete 2"},
    {68, 1, 6, 6, 255, 0, 0, 0, "KM", "Entfernung"},
    {46, 1, 6, 6, 6, 1, 0, 1, "PDZus", "Feld wird intern genutzt."},
    {49, 1, 0, 0, 6, 1, 0, 1, "LocPref", "Feld wird intern genutzt."},
    {47, 1, 1, 1, 1, 1, 0, 1, "Selektiert", "Feld wird intern genutzt"},
    {22, 1, 0, 1, 1, 1, 0, 1, "FESTDXCC", "Feld wird intern genutzt"},
    {0, 0, 0, 0, 0, 1, 0, 1, "res", "reserviert"},
    {0, 0, 0, 0, 0, 1, 0, 1, "res", "reserviert"},
    {0, 0, 0, 0, 0, 1, 0, 1, "res", "reserviert"},
    {75, 1, 6, 10, 255, 0, 0, 0, "L 7", "keine Inhaltsvorgabe"},
    {76, 1, 6, 10, 255, 0, 0, 0, "L 8", "keine Inhaltsvorgabe"},
    {77, 1, 6, 10, 255, 0, 0, 0, "L 9", "keine Inhaltsvorgabe"},
    {78, 1, 6, 10, 255, 0, 0, 0, "L 10", "keine Inhaltsvorgabe"},
    {83, 1, 8, 8, 10, 1, 0, 0, "Datum ESC", "Datum des QSO"},
    {87, 1, 0, 0, 0, 1, 0, 1, "res", "Erweiterung Notiz"},
};

// Writes one descriptor at raw byte offsets into buf.
void setzeRoh(QByteArray &buf, int n, const Zeile &z)
{
    // Descriptors are numbered from 1: n = 1 starts at byte 0, n = 56 at 6600. The offsets are
    // written out and not taken from TLBFeld, so a moved or padded member shows up as a
    // difference.
    char *d = buf.data() + 120 * (n - 1);
    d[0] = char(z.b);
    d[1] = char(z.kl);
    d[2] = char(z.kle);
    // Both texts are a length byte followed by the characters, without a terminating zero.
    // FeldName has room for 15 characters (bytes 4 to 18) and Bemerkung for 42 (20 to 61); a
    // longer text would run into the value behind it.
    d[3] = char(std::strlen(z.name));
    std::memcpy(d + 4, z.name, std::strlen(z.name));
    d[19] = char(std::strlen(z.bem));
    std::memcpy(d + 20, z.bem, std::strlen(z.bem));
    d[62] = char(z.w);
    d[63] = char(z.fe);
    d[64] = char(z.fl);
    d[65] = char(z.st);
    d[66] = char(z.in);
}

QByteArray fixtureStandard()
{
    // 100 descriptors of 120 bytes. They start as zeros because unused text bytes, the 53 bytes
    // behind intern and descriptors 57 to 100 are expected to be zero.
    QByteArray buf(12000, '\0');
    for (int n = 1; n <= 56; ++n)
        setzeRoh(buf, n, tabelle[n - 1]);
    return buf;
}

TEST(StandardFeldSatz, IstByteGleichMitDerTabelle)
{
    EXPECT_EQ(bytes(StandardLBFelder()), fixtureStandard());
}

TEST(StandardFeldSatz, NrNullSchreibtNurEinsBisSechsundfuenfzigUndLaesstFremdeBytes)
{
    TLBFelderVX3_100 s;
    // The pattern makes bytes that InitProjectVX3 leaves alone recognisable; with zeros they would
    // look the same as a zero it has written.
    std::memset(static_cast<void *>(&s), 0xA5, sizeof s);
    InitProjectVX3(0, s, eProjectLabel);
    const QByteArray b = bytes(s);
    // Descriptors 57 to 100 untouched.
    EXPECT_EQ(b.mid(56 * 120), QByteArray(44 * 120, char(0xA5)));
    for (int n = 1; n <= 56; ++n) {
        const TLBFeld &f = s.f[n - 1];
        // Optionen, Datei and dummy must survive the initialisation. Both sides are cast to
        // int32_t so that the signedness matches: 0xA5A5A5A5 is negative there.
        EXPECT_EQ(int32_t(f.Optionen), int32_t(0xA5A5A5A5)) << n;
        EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(&f.Datei), 13),
                  QByteArray(13, char(0xA5)))
            << n;
        EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(f.dummy), 53),
                  QByteArray(53, char(0xA5)))
            << n;
        EXPECT_EQ(f.Wert, tabelle[n - 1].w) << n;
        EXPECT_EQ(f.FeldName.bytes(), QByteArray(tabelle[n - 1].name)) << n;
    }
}

TEST(StandardFeldSatz, EinzelneNummernUndAusserhalb)
{
    TLBFelderVX3_100 s;
    std::memset(static_cast<void *>(&s), 0x11, sizeof s);
    const QByteArray vorher = bytes(s);
    // Numbers from 57 up must change nothing, although the area has room for 100 descriptors. 255
    // is the largest value a uint8_t can pass.
    for (int nr : {57, 100, 255}) {
        InitProjectVX3(uint8_t(nr), s, eProjectAuswertung);
        EXPECT_EQ(bytes(s), vorher) << nr;
    }

    // 49 for an evaluation: only descriptor 49 changes.
    InitProjectVX3(49, s, eProjectAuswertung);
    const QByteArray nach = bytes(s);
    EXPECT_EQ(nach.left(48 * 120), vorher.left(48 * 120));
    EXPECT_EQ(nach.mid(49 * 120), vorher.mid(49 * 120));
    EXPECT_EQ(s.f[48].Wert, 71);
    EXPECT_EQ(s.f[48].keylen, 8);
    // The text is stored with 8 bits per character, 0xE4 being the Latin-1 umlaut. The escape ends
    // before t because t is no hex digit.
    EXPECT_EQ(s.f[48].FeldName.bytes(), QByteArray("Best\xE4tigt"));
    EXPECT_EQ(s.f[48].Bemerkung.str(), QStringLiteral("Diplomverwaltung"));

    // Zeroed, not patterned, because the comparison below includes the dummy bytes and descriptors
    // 57 to 100, which are zero in the standard set.
    TLBFelderVX3_100 e{};
    InitProjectVX3(0, e, eProjectAuswertung);
    EXPECT_EQ(e.f[47].FeldName.str(), QStringLiteral("Eingreicht"));
    EXPECT_EQ(e.f[49].Wert, 72);
    // Apart from 48 to 50 the evaluation set equals the standard set.
    const QByteArray a = bytes(e), st = bytes(StandardLBFelder());
    EXPECT_EQ(a.left(47 * 120), st.left(47 * 120));
    EXPECT_EQ(a.mid(50 * 120), st.mid(50 * 120));

    // For a label the same number makes descriptor 49 a reserved one again. The record still holds
    // the evaluation values here, so these members really have to be written, zeros included.
    InitProjectVX3(49, s, eProjectLabel);
    EXPECT_EQ(s.f[48].Wert, 0);
    EXPECT_EQ(s.f[48].benutzt, 0);
    EXPECT_EQ(s.f[48].Fest, 1);
    EXPECT_EQ(s.f[48].intern, 1);
    EXPECT_EQ(s.f[48].FeldName.bytes(), QByteArray("res"));
    EXPECT_EQ(s.f[48].Bemerkung.bytes(), QByteArray("reserviert"));
}

TEST(GespeicherteLaenge, FolgtDerRegelUndKlemmtDieGelesenenLaengen)
{
    struct Fall
    {
        enumProject typ;
        int32_t laenge;
        int erwartet;
    };
    // The expected value is a fixed part plus the length read from the record, limited to a range:
    // 14699 plus 0 to 40000 for projects, 3317 plus 0 to 60000 for labels, 1016 plus 0 to 60000
    // for notes. So 40001 gives 14699 + 40000 = 54699, and -1 on a label gives 3317. Evaluation
    // and Eingabe records have a constant length.
    const Fall faelle[] = {
        {eProjectProject, 0, 14699},         {eProjectProject, 40000, 54699},
        {eProjectProjectTemp, 123, 14822},   {eProjectProject, 40001, 54699},
        {eProjectProject, -20000, 14699},    {eProjectLabel, 0, 3317},
        {eProjectLabelTemp, 60000, 63317},   {eProjectLabelBsp, 60001, 63317},
        {eProjectLabelVorlage, -1, 3317},    {eProjectLabelNotiz, 17, 1033},
        {eProjectAuswertungNotiz, -5, 1016}, {eProjectVorlageNotiz, 999999, 61016},
        {eProjectAuswertung, 0, 20098},      {eProjectEingabe, 0, 3202},
    };
    std::vector<uint8_t> rec(70000, 0);
    for (const Fall &f : faelle) {
        std::fill(rec.begin(), rec.end(), uint8_t(0x5A));
        // 0 stands for a kind without a length field. The ranges below depend on the order of the
        // enumerators; a label or note kind outside its range would keep 0x5A5A5A5A as its length
        // and be limited to the maximum.
        size_t off = 0;
        if (f.typ == eProjectProject || f.typ == eProjectProjectTemp)
            off = 3102;
        else if (f.typ >= eProjectLabel && f.typ <= eProjectLabelTemp)
            off = 3175;
        else if (f.typ >= eProjectLabelNotiz && f.typ <= eProjectAuswertungNotiz)
            off = 12;
        // memcpy is needed because 3102 and 3175 are not multiples of four, so an int32_t pointer
        // there would be misaligned.
        if (off)
            std::memcpy(rec.data() + off, &f.laenge, 4);
        EXPECT_EQ(GespeicherteLaenge(f.typ, rec.data()), f.erwartet)
            << int(f.typ) << " " << f.laenge;
    }
    EXPECT_EQ(GespeicherteLaenge(enumProject(13), rec.data()), 0);
}

// A record of each kind with valid length fields and random other bytes: its stored part,
// written into a fresh record, gives back the same bytes.
template <class Rec>
void rundreise(enumProject typ, size_t laengeOff, int32_t laenge, unsigned seed)
{
    // The seed is fixed, so a failure repeats with the same record. The length field is
    // overwritten afterwards, since a random value there would usually be limited and no longer be
    // the given one.
    Rec r;
    auto *b = reinterpret_cast<uint8_t *>(&r);
    std::mt19937 g(seed);
    for (size_t i = 0; i < sizeof r; ++i)
        b[i] = uint8_t(g());
    if (laengeOff)
        std::memcpy(b + laengeOff, &laenge, 4);
    const int n = GespeicherteLaenge(typ, b);
    // Both checks must come before the copies, because n bytes are read from r and written to
    // zurueck. For the project, n is 14699 + 1234 = 15933.
    ASSERT_GT(n, 0);
    ASSERT_LE(size_t(n), sizeof r);
    const QByteArray gespeichert(reinterpret_cast<const char *>(b), n);
    Rec zurueck{};
    std::memcpy(&zurueck, gespeichert.constData(), size_t(gespeichert.size()));
    EXPECT_EQ(bytes(zurueck).left(n), gespeichert) << int(typ);
    EXPECT_EQ(GespeicherteLaenge(typ, reinterpret_cast<const uint8_t *>(&zurueck)), n);
}

TEST(GespeicherteLaenge, JedeArtUebersteht)
{
    rundreise<TRecProject>(eProjectProject, 3102, 1234, 1);
    rundreise<TAuswertung>(eProjectAuswertung, 0, 0, 2);
    rundreise<TRecLabel>(eProjectLabel, 3175, 59999, 3);
    rundreise<TRecLabelNotiz>(eProjectLabelNotiz, 12, 77, 4);
    rundreise<TEingabe>(eProjectEingabe, 0, 0, 5);
}

TEST(Tabellen, NamenDerArten)
{
    // For temporary label tables the number is appended with four digits. Temporary project tables
    // take the name passed in, whereas eProjectProjectVx2 gives an empty name even if one is
    // passed.
    EXPECT_EQ(TabellenName(eProjectLabelTemp, 12, {}), QStringLiteral("QDLTMP0012"));
    EXPECT_EQ(TabellenName(eProjectLabelTemp, 3, {}), QStringLiteral("QDLTMP0003"));
    EXPECT_EQ(TabellenName(eProjectLabelVorlage2, 0, {}), QStringLiteral("QDLABELV2"));
    EXPECT_EQ(TabellenName(eProjectVorlageNotiz, 0, {}), QStringLiteral("QDLABENV"));
    EXPECT_EQ(TabellenName(eProjectAuswertungNotiz, 0, {}), QStringLiteral("VXDIPAN"));
    EXPECT_EQ(TabellenName(eProjectProjectTemp, 0, QStringLiteral("vx6pro")),
              QStringLiteral("vx6pro"));
    EXPECT_TRUE(TabellenName(eProjectProjectVx2, 0, QStringLiteral("vx6pro")).isEmpty());
}

TEST(Tabellen, ProjectTabelleNachVersion)
{
    struct Fall
    {
        const char *prog, *daten, *name;
    };
    // With an empty program path the data path decides, regardless of upper case or a space before
    // the digit. A given program path comes first: its 4 beats a 5 in the data path, and if it has
    // no digit, a 4 in the data path does not count either. A 5 in the program name alone still
    // gives vx6pro.
    const Fall faelle[] = {
        {"", "c:\\programme\\ovadex 5\\daten", "vx5pro"},
        {"", "c:\\daten\\", "vx6pro"},
        {"c:\\x\\Ovadex4.exe", "c:\\ovadex 5\\", "vx4pro"},
        {"c:\\x\\ovadex5.exe", "c:\\daten\\", "vx6pro"},
        {"", "d:\\OVADEX4\\", "vx4pro"},
        {"c:\\x\\ovadex.exe", "d:\\ovadex 4\\", "vx6pro"},
        {"", "d:\\ovadex vq\\ovadex5", "vx6pro"},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(ProjectTabellenName(QString::fromLatin1(f.prog), QString::fromLatin1(f.daten)),
                  QString::fromLatin1(f.name))
            << f.prog << " | " << f.daten;
}

TEST(HauptKey, LabelUndNummernInBeidenFormen)
{
    TRecLabel l{};
    l.Gruppe.setStr(QStringLiteral("Standard"));
    l.Name.setStr(QStringLiteral("QSL"));
    l.lfdNummer = 3;
    const auto *p = reinterpret_cast<const uint8_t *>(&l);
    EXPECT_EQ(HauptKeyStr(eProjectLabel, p, false), QStringLiteral("Standard||QSL||3"));
    // The key form has fixed columns instead of separators: Gruppe padded to 10 characters, Name
    // to 20, then 5 characters from int2link, together 35.
    const QString isam = HauptKeyStr(eProjectLabelTemp, p, true);
    EXPECT_EQ(isam.size(), 35);
    EXPECT_EQ(isam.left(30), QStringLiteral("Standard  QSL                 "));
    EXPECT_EQ(isam.mid(30), oStrings().int2link(3, true));

    TRecProject pr{};
    pr.autore = 4711;
    const auto *pp = reinterpret_cast<const uint8_t *>(&pr);
    EXPECT_EQ(HauptKeyStr(eProjectProject, pp, false), QStringLiteral("4711"));
    EXPECT_EQ(HauptKeyStr(eProjectProject, pp, true), oStrings().link2KeyStr(4711, true));
    EXPECT_TRUE(HauptKeyStr(enumProject(13), pp, false).isEmpty());
}

TEST(PackLBFelder, FuelltAusDerZeileMitRueckfallUndAendertSieNicht)
{
    // LBFelder_50 fills the first 50 places of area and LBFelder_10 the next ones, so its f[4]
    // becomes area.f[54]. Empty descriptors of the project are replaced by the standard ones at
    // the same place, as f[0] and f[54] show. The one with Wert 99 is taken whole, including the
    // byte in dummy.
    const TLBFelderVX3_100 &st = StandardLBFelder();
    TRecProject p{};
    p.LBFelder_50.f[6].Wert = 99;
    p.LBFelder_50.f[6].FeldName.setStr(QStringLiteral("Eigen"));
    p.LBFelder_50.f[6].dummy[10] = 0x77;
    const QByteArray vorher = bytes(p);
    TLBFelderVX3_100 area{};
    PackLBFelder(eProjectProject, reinterpret_cast<const uint8_t *>(&p), area);
    EXPECT_EQ(bytes(p), vorher);
    EXPECT_EQ(bytes(area.f[6]), bytes(p.LBFelder_50.f[6]));
    EXPECT_EQ(bytes(area.f[54]), bytes(st.f[54]));
    EXPECT_EQ(bytes(area.f[0]), bytes(st.f[0]));

    // Filled again on every call from the row as it is now.
    p.LBFelder_10.f[4].Wert = 98;
    PackLBFelder(eProjectProject, reinterpret_cast<const uint8_t *>(&p), area);
    EXPECT_EQ(area.f[54].Wert, 98);

    TAuswertung a{};
    a.LBFelder_10.f[0].Wert = 97;
    PackLBFelder(eProjectAuswertung, reinterpret_cast<const uint8_t *>(&a), area);
    EXPECT_EQ(bytes(area.f[19]), QByteArray(120, '\0')); // own empty 20: no fall-back
    EXPECT_EQ(area.f[50].Wert, 97);
    EXPECT_EQ(bytes(area.f[51]), bytes(st.f[51]));

    TRecLabel l{};
    // A label kind gets the standard set and a note kind zeros. area still holds the previous
    // result before each call, so nothing of it may remain.
    PackLBFelder(eProjectLabelBsp, reinterpret_cast<const uint8_t *>(&l), area);
    EXPECT_EQ(bytes(area), bytes(st));

    PackLBFelder(eProjectLabelNotiz, reinterpret_cast<const uint8_t *>(&l), area);
    EXPECT_EQ(bytes(area), QByteArray(12000, '\0'));
}

} // namespace

} // namespace records_test
