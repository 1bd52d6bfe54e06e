// Global column numbers of the standard format: field names, ADIF tags, SQL names, group
// codes and pictures.
#include "projects/dbProjectSpalten.h"

#include "base/oStrings.h"
#include "data/oSetups.h"
#include "projects/EigeneDatenNr.h"
#include "projects/dbProjectTabelle.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace qdprojects {

namespace {

// Each row carries its number, so the table may leave gaps: 39, 40, 43, 49, 73, 74 and 84 to 100
// have no row. standardIndex() turns the rows into a directly indexed table, which is why their
// order here does not matter.
struct StdSpaltenZeile
{
    // Used unchecked as an array subscript when the index is built, so it must not exceed
    // kGlobCNrMax. If two rows carried the same number, the later one would win.
    uint8_t nr;
    TStandardSpalte s;
};

// Special name (width), ADIF tag (width), SQL name, group code, picture (text or letters "c").
// Columns 7 and 69 take their ADIF tag from the further settings.
constexpr StdSpaltenZeile standardZeilen[] = {
    {1, {nullptr, 0, "QSO_DATE", 8, nullptr, "A04", "dd.mm.yyyy", 0}},
    {2, {nullptr, 0, "CALL", 16, nullptr, "A02", nullptr, 16}},
    {3, {nullptr, 0, "DXCC_PFX", 6, nullptr, "C04", nullptr, 6}},
    {4, {nullptr, 0, "CQZ", 3, nullptr, "C10", nullptr, 3}},
    {5, {nullptr, 0, "CONT", 4, nullptr, "C12", nullptr, 4}},
    {6, {nullptr, 0, "GRIDSQUARE", 6, nullptr, "C03", nullptr, 7}},
    {7, {"DOK", 8, nullptr, 8, "DOK", "C05", nullptr, 8}},
    {8, {nullptr, 0, "STATE", 5, nullptr, "C08", nullptr, 5}},
    {9, {nullptr, 0, "CNTY", 25, nullptr, "C07", nullptr, 25}},
    {10, {nullptr, 0, "IOTA", 6, nullptr, "C09", nullptr, 6}},
    {11, {nullptr, 0, "WAE", 6, nullptr, "C13", nullptr, 6}},
    {12, {nullptr, 0, "QSL_RCVD", 3, nullptr, "A17", "c", 0}},
    {13, {nullptr, 0, "QSL_SENT", 3, nullptr, "A18", "c", 0}},
    {14, {nullptr, 0, "MC", 2, nullptr, "A11", nullptr, 0}},
    {15, {nullptr, 0, "BC", 2, nullptr, "A09", nullptr, 0}},
    {16, {nullptr, 0, "MODE", 6, nullptr, "A11", nullptr, 6}},
    {17, {"Band", 0, nullptr, 0, nullptr, "A09", nullptr, 0}},
    {18, {nullptr, 0, "FREQ", 12, nullptr, "A09", "9999999.9999", 0}},
    {19, {nullptr, 0, "NAME", 20, nullptr, "C01", nullptr, 20}},
    {20, {nullptr, 0, "QTH", 20, nullptr, "C02", nullptr, 20}},
    {21, {nullptr, 0, "ITUZ", 4, nullptr, "C11", nullptr, 4}},
    {22, {}},
    {23, {"EXCALL", 10, "EXCALL", 10, nullptr, "C14", nullptr, 10}},
    {24, {"DIG", 6, "DIG", 6, nullptr, "D02", nullptr, 6}},
    {25, {"AGCW", 6, "AGCW", 6, nullptr, "D01", nullptr, 6}},
    {26, {"MF", 4, "MF", 4, nullptr, "D03", nullptr, 4}},
    {27, {"Call-Bem", 120, "CALLCOMMENT", 120, nullptr, "F04", nullptr, 120}},
    {28, {nullptr, 0, "TIME_ON", 8, nullptr, "A06", "hh:mm", 0}},
    {29, {nullptr, 0, "COMMENT", 25, nullptr, "F01", nullptr, 25}},
    {30, {nullptr, 0, "RST_SENT", 10, nullptr, "A12", nullptr, 10}},
    {31, {nullptr, 0, "RST_RCVD", 10, nullptr, "A13", nullptr, 10}},
    {32, {nullptr, 0, "TX_PWR", 10, nullptr, "E01", nullptr, 10}},
    {33, {nullptr, 0, "MY_ANT", 10, nullptr, "E02", nullptr, 10}},
    {34, {nullptr, 0, "MY_TRX", 10, nullptr, "E03", nullptr, 10}},
    {35, {nullptr, 0, "SAT_NAME", 6, nullptr, "A15", nullptr, 6}},
    {36, {nullptr, 0, "QSL_VIA", 10, nullptr, "C15", nullptr, 10}},
    {37, {nullptr, 0, "TIME_OFF", 8, nullptr, "A07", "hh:mm", 0}},
    {38, {nullptr, 0, "SPECIAL", 10, nullptr, "A16", nullptr, 10}},
    {41, {nullptr, 0, "FREQ_RX", 12, nullptr, "A10", "9999999.9999", 0}},
    {42, {nullptr, 0, "MY_GRIDSQUARE", 6, nullptr, "E04", nullptr, 7}},
    {44, {nullptr, 0, "TIME_ON", 8, nullptr, "A06", "hh:mm", 0}},
    {45, {nullptr, 0, "WKD", 14, nullptr, "A03", nullptr, 14}},
    {46, {"Pendrova", 6, nullptr, 0, nullptr, "A01", nullptr, 0}},
    {47, {nullptr, 0, nullptr, 0, "SEL", nullptr, nullptr, 0}},
    {48, {nullptr, 0, "RSTWKD", 7, nullptr, "A14", nullptr, 7}},
    {50, {nullptr, 0, "CNTY", 25, nullptr, "C07", nullptr, 0}},
    {51, {"M1", 10, nullptr, 0, nullptr, "D04", nullptr, 10}},
    {52, {"M2", 10, nullptr, 0, nullptr, "D05", nullptr, 10}},
    {53, {"M3", 10, nullptr, 0, nullptr, "D06", nullptr, 10}},
    {54, {"M4", 10, nullptr, 0, nullptr, "D07", nullptr, 10}},
    {55, {"M5", 10, nullptr, 0, nullptr, "D08", nullptr, 10}},
    {56, {"M6", 10, nullptr, 0, nullptr, "D09", nullptr, 10}},
    {57, {"CALLNOTE", 50, "CALLNOTIZ", 120, nullptr, "F02", nullptr, 50}},
    {58, {"CN", 0, nullptr, 0, nullptr, nullptr, nullptr, 0}},
    {59, {nullptr, 0, nullptr, 0, nullptr, "A08", nullptr, 0}},
    {60, {"L1", 10, nullptr, 0, "L1", "B01", nullptr, 10}},
    {61, {"L2", 10, nullptr, 0, "L2", "B02", nullptr, 10}},
    {62, {"L3", 10, nullptr, 0, "L3", "B03", nullptr, 10}},
    {63, {"L4", 10, nullptr, 0, "L4", "B04", nullptr, 10}},
    {64, {"L5", 10, nullptr, 0, "L5", "B05", nullptr, 10}},
    {65, {"L6", 10, nullptr, 0, "L6", "B06", nullptr, 10}},
    {66, {nullptr, 0, "NOTES", 120, nullptr, "F03", nullptr, 50}},
    {67, {"LN", 0, nullptr, 0, nullptr, nullptr, nullptr, 0}},
    {68, {nullptr, 0, nullptr, 0, nullptr, "A19", nullptr, 7}},
    {69, {"LDK", 8, nullptr, 8, "LDK", "C06", nullptr, 0}},
    {70, {"Eingereicht", 12, "ENDORSED", 12, nullptr, "E05", nullptr, 0}},
    {71, {"Bestätigt", 12, "CONFIRMED", 12, nullptr, "E06", nullptr, 0}},
    {72, {"Gesperrt", 12, "NOTCONFIRMED", 12, nullptr, "E07", nullptr, 0}},
    {75, {"L7", 10, nullptr, 0, "L7", "B07", nullptr, 10}},
    {76, {"L8", 10, nullptr, 0, "L8", "B08", nullptr, 10}},
    {77, {"L9", 10, nullptr, 0, "L9", "B09", nullptr, 10}},
    {78, {"L10", 10, nullptr, 0, "L10", "B10", nullptr, 10}},
    {79, {"M7", 10, nullptr, 0, nullptr, "D10", nullptr, 10}},
    {80, {"M8", 10, nullptr, 0, nullptr, "D11", nullptr, 10}},
    {81, {"M9", 10, nullptr, 0, nullptr, "D12", nullptr, 10}},
    {82, {"M10", 10, nullptr, 0, nullptr, "D13", nullptr, 10}},
    {83, {nullptr, 0, nullptr, 0, "DatumESC", "A05", nullptr, 0}},
};

const std::array<const TStandardSpalte *, kGlobCNrMax + 1> &standardIndex()
{
    // Built once, on the first call. The pointers lead into the constant table and a static entry,
    // so they stay valid afterwards.
    static const auto index = [] {
        std::array<const TStandardSpalte *, kGlobCNrMax + 1> a{};
        static const TStandardSpalte leer{};
        a.fill(&leer);
        for (const StdSpaltenZeile &z : standardZeilen)
            a[z.nr] = &z.s;
        return a;
    }();
    return index;
}

QString utf8(const char *s)
{
    return s ? QString::fromUtf8(s) : QString();
}

bool istAsciiKlein(QChar c)
{
    return c.unicode() >= 'a' && c.unicode() <= 'z';
}

QChar asciiGross(QChar c)
{
    return QChar(char16_t(c.unicode() - ('a' - 'A')));
}

} // namespace

// A number in the range but without a row yields the empty entry, not nullptr, so callers must
// test the single texts as well as the pointer.
const TStandardSpalte *standardSpalte(int GlobCNr)
{
    if (GlobCNr < 1 || GlobCNr > kGlobCNrMax)
        return nullptr;
    return standardIndex()[size_t(GlobCNr == 28 ? 44 : GlobCNr)];
}

QString bildText(const char *bild, int bildC)
{
    if (bild)
        return QString::fromUtf8(bild);
    return QString(bildC, QLatin1Char('c'));
}

// Example: "QSO_DATE" becomes "qso_date"; position 0 turns to "Q" and position 4, after the "_",
// to "D", giving "Qso_Date". A letter after a digit stays small, so "10M" becomes "10m".
QString feldnameKlein(const QString &n)
{
    QString r = oStrings().AnsiLowerCase(n);
    for (qsizetype i = 0; i < r.size(); ++i) {
        const bool amWortanfang = i == 0 || QStringLiteral(" #-._").contains(r.at(i - 1));
        if (amWortanfang && istAsciiKlein(r.at(i)))
            r[i] = asciiGross(r.at(i));
    }
    return r;
}

// Padding is asked first, so a caller that sets both options gets a padded name with its capitals
// as they were.
QString feldnameBreite(const QString &n, int w, enumsetProjectFeldOptions e)
{
    if (hatFeldOption(e, eProjectFeldMitPunkt))
        return oStrings().PadCh(n, QLatin1Char('.'), w);
    if (hatFeldOption(e, eProjectFeldKlein))
        return feldnameKlein(n);
    return n;
}

QString eingabeCaption(int32_t Nr, int32_t Pos)
{
    return eingabeFeldCaption()(Nr, Pos).value_or(QString());
}

} // namespace qdprojects

using namespace qdprojects;

namespace {

// File type and logbook program name of a row's log settings (0 and empty without a block).
struct LogArt
{
    uint8_t dateiTyp = 0;
    QString programm;
};

bool istOvadexNeu(const QString &p)
{
    return p == QLatin1String("OVADEX3") || p == QLatin1String("OVADEX4") ||
           p == QLatin1String("OVADEX5") || p == QLatin1String("OVADEX6");
}

// DOK and LDK names of the further settings; empty without a settings object.
QString weitererName(int GlobCNr)
{
    if (!oSetups)
        return QString();
    const ToSetupWeitere *w = oSetups->getWeitereP();
    return GlobCNr == 7 ? w->DOK : w->LDK;
}

} // namespace

// The file type decides what GlobCNr means: a position in an input form, a global column, or a
// field of the imported column table. pendrova and EGB matter in the standard case alone,
// GlobCUmsetzungBeiADIF in the default case alone. An empty result means the column has no name
// here.
QString TdbProject::GlobCNr2Feldname(int32_t GlobCNr, bool pendrova, enumsetProjectFeldOptions e,
                                     bool EGB, bool GlobCUmsetzungBeiADIF)
{
    if (GlobCNr == kGlobCNrKopie)
        return QStringLiteral("QD_Kopie");
    const TLLogbuch &LL = LLBlock();
    switch (LL.DateiTyp) {
    case kDateiTypEigeneDaten:
        return eingabeCaption(EigeneDatenDateiNr(), GlobCNr);
    case kDateiTypStandard:
        return standardFeldname(GlobCNr, pendrova, e, EGB);
    case kDateiTypFremdLogbuch: {
        const TAltSpalte *s =
            LL.Logbuchprogramm.str() == QLatin1String("OVADEX") ? altSpalte(GlobCNr) : nullptr;
        if (!s || !s->name)
            return QString();
        return feldnameBreite(QString::fromUtf8(s->name), s->breite, e);
    }
    default: {
        // Without the conversion the number already is the 1-based place in DBBlock. The range
        // test below covers both ways.
        const int32_t index = GlobCUmsetzungBeiADIF ? GlobCNr2Feldindex(GlobCNr) : GlobCNr;
        if (index < 1 || index > kDBBlockSpalten)
            return QString();
        const DBFeld &f = LL.DBBlock[index - 1];
        const QString n = f.s.str();
        // An unnamed column has no name to format.
        if (n.isEmpty())
            return QString();
        // Padding needs room: with the dot option, "CALL" in a column 10 wide is filled up, while
        // "GRIDSQUARE" in a column 6 wide comes back unpadded and is capitalised if that option is
        // set.
        if (f.anz > n.size())
            return feldnameBreite(n, f.anz, e);
        return hatFeldOption(e, eProjectFeldKlein) ? feldnameKlein(n) : n;
    }
    }
}

// Number of the own-data file behind this row, 0 when there is none. An input file answers with
// its own number; a label's number is checked against the stored files first.
int32_t TdbProject::EigeneDatenDateiNr()
{
    if (GetTyp() == eProjectEingabe)
        return autore();
    const TLLogbuch &LL = LLBlock();
    if (LL.DateiTyp != kDateiTypEigeneDaten)
        return 0;
    const QString name = LL.Logbuchprogramm.str();
    // a label bound to no file reads no table of the files (opening one may have to write)
    if (eigeneDatenNr(LL) <= 0 && name.isEmpty())
        return 0;
    TdbProject datei(eProjectEingabe, 0, eDBFlushNein, eTreiberSQLite);
    // by its number, when the file of that number is the one bound (its name kept to 20
    // letters): a deleted file's number never stands for another file
    if (const int32_t nr = eigeneDatenNr(LL); nr > 0)
        return datei.FindeNr(nr) && datei.autore() == nr &&
                       (name.isEmpty() || datei.Name().left(20) == name)
                   ? nr
                   : 0;
    // labels bound before the number was kept: by the name
    return !name.isEmpty() && datei.FindeName(name) ? datei.autore() : 0;
}

// For an own-data label this gives the file's name as its row now holds it, since the name kept in
// the label may be cut to 20 letters. Other rows answer with their import file.
QString TdbProject::DatenName()
{
    const TLLogbuch &LL = LLBlock();
    if (GetTyp() == eProjectEingabe || LL.DateiTyp != kDateiTypEigeneDaten)
        return ImportDatei();
    if (const int32_t nr = EigeneDatenDateiNr(); nr > 0) {
        TdbProject datei(eProjectEingabe, 0, eDBFlushNein, eTreiberSQLite);
        if (datei.FindeNr(nr) && datei.autore() == nr)
            return datei.Name().trimmed();
    }
    // never the name of the file's table
    return LL.Logbuchprogramm.str().trimmed();
}

// Sources are tried in a fixed order: ADIF tag or SQL name if asked for, then the table's special
// name, then the row's field set. A later source is used when the earlier ones gave nothing.
QString TdbProject::standardFeldname(int32_t GlobCNr, bool pendrova, enumsetProjectFeldOptions e,
                                     bool EGB)
{
    if (GlobCNr == 17)
        return QStringLiteral("Band");
    if (GlobCNr == 28)
        GlobCNr = 44;
    const TStandardSpalte *s = standardSpalte(GlobCNr);
    if (!s)
        return QString();
    QString r;
    if (hatFeldOption(e, eProjectFeldADIF) || hatFeldOption(e, eProjectFeldSQL)) {
        if (GlobCNr == 7 || GlobCNr == 69)
            r = feldnameBreite(weitererName(GlobCNr), 8, e);
        else if (s->adif)
            r = feldnameBreite(QString::fromUtf8(s->adif), s->adifBreite, e);
        // Runs after the tag and replaces it, without padding or capitals: column 60 gets "L1".
        // Where the table has no SQL name the ADIF tag stands in, so column 1 is "QSO_DATE" in
        // both modes.
        if (hatFeldOption(e, eProjectFeldSQL) && s->sql)
            r = QString::fromUtf8(s->sql);
    }
    if (r.isEmpty()) {
        // A "." stands for "use the field set's name" and is cleared below. Column 46 without
        // pendrova takes that way, as do 58 and 67 without the short-name option; with it, 58 is
        // "CN".
        if (GlobCNr == 46)
            r = pendrova ? feldnameBreite(utf8(s->spezial), s->spezialBreite, e)
                         : QStringLiteral(".");
        else if (GlobCNr == 58 || GlobCNr == 67)
            r = hatFeldOption(e, eProjectFeldSpalten) ? utf8(s->spezial) : QStringLiteral(".");
        else if (s->spezial)
            r = feldnameBreite(QString::fromUtf8(s->spezial), s->spezialBreite, e);
    }
    if (r == QLatin1String("."))
        r.clear();
    if (!r.isEmpty())
        return r;

    const int32_t nr = GlobCNr2LBFeldNr(GlobCNr, EGB);
    const TLBFeld *f = nr == -1 ? nullptr : getLBFeldP(nr, EGB);
    if (!f || f->intern == 1)
        return QString();
    r = f->FeldName.str();
    int w = f->FeldLaenge;
    // Caps the dots, not the name: a field 120 long with a name of 8 letters is filled to 50,
    // while a name of 50 letters or more stays whole.
    if (hatFeldOption(e, eProjectFeldMitPunkt) && w > 50)
        w = 50;
    if (w > r.size())
        return feldnameBreite(r, w, e);
    return hatFeldOption(e, eProjectFeldKlein) ? feldnameKlein(r) : r;
}

QString TdbProject::GlobCNr2Feldrang(int32_t GlobCNr, bool pendrova) const
{
    if (GlobCNr == kGlobCNrKopie || (GlobCNr == 46 && !pendrova))
        return QString();
    if (!getLLP() || LLBlock().DateiTyp != kDateiTypStandard)
        return QString();
    const TStandardSpalte *s = standardSpalte(GlobCNr);
    return s ? utf8(s->rang) : QString();
}

// The two logbook types read their pictures from the fixed tables by program name, so index is a
// column number there. The imported types derive them from the stored column's type letter and
// Format, with index as the place in DBBlock.
QString TdbProject::getFormatString(int32_t index) const
{
    const TLLogbuch &LL = LLBlock();
    if (index == kGlobCNrKopie || LL.DateiTyp == kDateiTypEigeneDaten)
        return QString();
    if (LL.DateiTyp == kDateiTypFremdLogbuch || LL.DateiTyp == kDateiTypStandard) {
        const QString programm = LL.Logbuchprogramm.str();
        if (programm == QLatin1String("OVADEX")) {
            const TAltSpalte *s = altSpalte(index);
            return s && (s->bild || s->bildC) ? bildText(s->bild, s->bildC) : QString();
        }
        if (istOvadexNeu(programm)) {
            const TStandardSpalte *s = standardSpalte(index);
            return s && (s->bild || s->bildC) ? bildText(s->bild, s->bildC) : QString();
        }
        return QString();
    }
    if (index < 1 || index > kDBBlockSpalten)
        return QString();
    const DBFeld &f = LL.DBBlock[index - 1];
    TSpaltenForm form = spaltenForm(LL, index);
    QString bild = f.Format.str();
    switch (f.typ) {
    // For "D" the stored Format is ignored and the file type alone picks the picture: type 15
    // gives "yyyymmdd", type 7 "dd.mm.yyyy". Lower-case "d" has no case here and keeps what its
    // Format says.
    case 'D':
        if (LL.DateiTyp == 14)
            bild = QStringLiteral("yyyy-mm-dd");
        else if (LL.DateiTyp == 15)
            bild = QStringLiteral("yyyymmdd");
        else if (LL.DateiTyp == 16)
            bild = QStringLiteral("yymmdd");
        else
            bild = QStringLiteral("dd.mm.yyyy");
        break;
    case 'T':
        if (LL.DateiTyp == 7)
            bild = QStringLiteral("hh:mm:ss");
        else if (LL.DateiTyp >= 14 && LL.DateiTyp <= 16)
            bild = QStringLiteral("hhmm");
        break;
    case 't':
        if (LL.DateiTyp == 7)
            bild = QStringLiteral("hh:mm");
        break;
    default:
        break;
    }
    // A sample of how the log writes its dates or times is no picture: written with it, every
    // card would show the sample. The placeholder gets the picture of the sample's form.
    if (bild != f.Format.str())
        form = spaltenForm(f.typ, bild);
    // A form worked out anew carries a width of 0. That does no harm, because its picture is not
    // empty and the width below is asked for empty pictures only.
    bild = form.bild;
    // Catches a date column whose Format says nothing about dates, for example an empty one. A
    // time sample is not caught: with "01:23" spaltenForm() has already changed the type from "d"
    // to 0.
    if (form.typ == 'd' && !hatDatumsBuchstaben(bild))
        bild = QStringLiteral("dd.mm.yyyy");
    // A width picture: it names the width the column had, and cuts nothing.
    if (bild.isEmpty())
        bild = breitenBild(form.breite);
    return bild;
}

// --- Date and time samples of imported columns

namespace qdprojects {

namespace {

// Where einfuegen is 0 the value is used as it stands, and abLaenge and trenner are not looked at.
struct Muster
{
    const char *a, *b; // the two forms of a sample
    const char *bild;  // reading picture
    int einfuegen;     // 0 none; 1 day.month; 2 year/month/day; 3 four-digit year/month/day
    int abLaenge;      // insert only when the value is longer than this
    char trenner;
};

// The date samples of own and foreign columns. "1/2/99" reads like "1.2.99": its own
// one-letter picture never matched a value once blanks were inserted.
const Muster muster[] = {
    {"1.2.99", "1.2.21", "dd.mm.yy", 1, 5, '.'},
    {"01.02.99", "01.02.21", "DD.MM.yy", 0, 0, 0},
    {"01.02.19", "01.02.20", "DD.MM.yyyy", 0, 0, 0},
    {"1.2.1999", "1.2.2021", "dd.mm.yyyy", 1, 7, '.'},
    {"1/2/99", "1/2/21", "dd/mm/yy", 1, 5, '/'},
    {"1/2/1999", "1/2/2021", "dd/mm/yyyy", 1, 7, '/'},
    {"01/02/99", "01/02/21", "DD/MM/yy", 0, 0, 0},
    {"01/02/19", "01/02/20", "DD/MM/yyyy", 0, 0, 0},
    {"99/2/1", "21/2/1", "yy/mm/dd", 2, 5, '/'},
    {"1999/2/1", "2021/2/1", "yyyy/mm/dd", 3, 7, '/'},
    {"99/02/01", "21/02/01", "yy/MM/DD", 0, 0, 0},
    {"99-02-01", "21-02-01", "yy-MM-DD", 0, 0, 0},
    {"1999/02/", "2021/02/", "yyyy/MM/DD", 0, 0, 0},
    {"1999-02-", "2021-02-", "yyyy-MM-DD", 0, 0, 0},
    {"010299", "010221", "MMDDyy", 0, 0, 0},
    {"310199", "310121", "DDMMyy", 0, 0, 0},
    {"01021999", "01022021", "MMDDyyyy", 0, 0, 0},
    {"31011999", "31012021", "DDMMyyyy", 0, 0, 0},
    {"19990201", "20210201", "yyyyMMDD", 0, 0, 0},
    {"990201", "990201", "yyMMDD", 0, 0, 0},
};

// Whole-text, case-sensitive comparison. Samples are cut to eight characters, so the last digits
// matter: "01.02.21" means a two-digit year, while "01.02.20" is the start of "01.02.2021" and
// means a four-digit one.
const Muster *findeMuster(const QString &f)
{
    for (const Muster &m : muster)
        if (f == QLatin1String(m.a) || f == QLatin1String(m.b))
            return &m;
    return nullptr;
}

// 1-based character n of s is c.
bool zeichenIst(const QString &s, int n, char c)
{
    return n >= 1 && n <= s.size() && s.at(n - 1) == QLatin1Char(c);
}

void blankVor(QString &s, int n)
{
    s.insert(std::min<int>(n - 1, s.size()), QLatin1Char(' '));
}

// The picture that writes a date or time in the form of a sample ("dd.mm.yyyy" for
// "01.02.20", "hh:mm" for "01:23"); empty when the text is no sample.
QString ausgabeBildVonMuster(const QString &f)
{
    if (const Muster *m = findeMuster(f))
        return QString::fromLatin1(m->bild).toLower();
    if (f == QLatin1String("1:23") || f == QLatin1String("01:23"))
        return QStringLiteral("hh:mm");
    if (f == QLatin1String("0123"))
        return QStringLiteral("hhmm");
    return QString();
}

} // namespace

// Changes wert in place, so that one-digit days and months line up with the two letters of the
// picture. "1.2.99" is longer than 5; its second character is ".", giving " 1.2.99", then the
// fifth is ".", giving " 1. 2.99", which fits "dd.mm.yy".
QString leseBildAusMuster(const QString &f, QString &wert)
{
    const Muster *m = findeMuster(f);
    if (!m)
        return f;
    if (m->einfuegen && wert.size() > m->abLaenge) {
        const char t = m->trenner;
        if (m->einfuegen == 1) {
            if (zeichenIst(wert, 2, t))
                blankVor(wert, 1);
            if (zeichenIst(wert, 5, t))
                blankVor(wert, 4);
        } else if (m->einfuegen == 2) {
            // The year is two wide, so a separator at 5 shows a one-digit month. "99/2/1" becomes
            // "99/ 2/1"; at 7 characters the day has one digit too, and the result is "99/ 2/ 1".
            if (zeichenIst(wert, 5, t))
                blankVor(wert, 4);
            if (wert.size() == 7)
                blankVor(wert, 7);
        } else {
            if (zeichenIst(wert, 7, t))
                blankVor(wert, 6);
            if (wert.size() == 9)
                blankVor(wert, 9);
        }
    }
    return QLatin1String(m->bild);
}

// Says true for "hh:mm" as well, because of its "m". Code that wants to tell dates from times must
// ask for the time first, as spaltenForm() does.
bool hatDatumsBuchstaben(const QString &f)
{
    for (QChar c : f) {
        const char16_t l = c.toLower().unicode();
        if (l == u'd' || l == u'm' || l == u'y')
            return true;
    }
    return false;
}

TSpaltenForm spaltenForm(char typ, const QString &format)
{
    TSpaltenForm r;
    // The sample must be translated before the tests below, which look for letters: "01:23" holds
    // none, its picture "hh:mm" does.
    r.bild = ausgabeBildVonMuster(format);
    if (r.bild.isEmpty())
        r.bild = format;
    r.zeit = typ == 'T' || typ == 't' || r.bild.contains(QLatin1Char('h'), Qt::CaseInsensitive);
    // A time picture overrules the date type "d": "d" with "01:23" gives zeit true, typ 0 and
    // datum false. Upper-case "D" is kept and stays a date.
    r.typ = typ == 'd' && r.zeit ? char(0) : typ;
    r.datum = r.typ == 'd' || r.typ == 'D' || (!r.zeit && hatDatumsBuchstaben(r.bild));
    return r;
}

// 0 matches no column, since indexes start at 1, so an unset or outlying DatumNr marks nothing as
// the date column.
int datumsSpalte(const TLLogbuch &LL)
{
    return LL.DatumNr >= 1 && LL.DatumNr <= kDBBlockSpalten ? int(LL.DatumNr) : 0;
}

TSpaltenForm spaltenForm(const TLLogbuch &LL, int index)
{
    if (index < 1 || index > kDBBlockSpalten)
        return TSpaltenForm();
    const DBFeld &f = LL.DBBlock[index - 1];
    TSpaltenForm r = spaltenForm(f.typ, f.Format.str());
    r.breite = f.anz;
    // The log's date column holds dates whatever type its reader gave it.
    if (index == datumsSpalte(LL) && !r.zeit)
        r.datum = true;
    return r;
}

bool istBreitenBild(const QString &bild)
{
    // all_of() is true for an empty range, so without this test a missing picture would pass for a
    // width picture.
    if (bild.isEmpty())
        return false;
    return std::all_of(bild.cbegin(), bild.cend(), [](QChar c) { return c == QLatin1Char('c'); });
}

QString breitenBild(int breite)
{
    return QString(std::max(breite, 0), QLatin1Char('c'));
}

bool istAdifDatumsfeld(QByteArrayView tag)
{
    static const QByteArray felder =
        ",QSO_DATE,DATE,QSO_DATE_OFF,QSLRDATE,QSLSDATE,LOTW_QSLRDATE,LOTW_QSLSDATE,EQSL_QSLRDATE,"
        "EQSL_QSLSDATE,DCL_QSLRDATE,DCL_QSLSDATE,CLUBLOG_QSO_UPLOAD_DATE,HRDLOG_QSO_UPLOAD_DATE,"
        "QRZCOM_QSO_UPLOAD_DATE,QRZCOM_QSO_DOWNLOAD_DATE,HAMLOGEU_QSO_UPLOAD_DATE,"
        "HAMQTH_QSO_UPLOAD_DATE,";
    const QByteArray t = tag.toByteArray().trimmed().toUpper();
    // The commas on both sides make it a search for whole names: ",QSO," is not in the list,
    // though "QSO" is part of several entries. A tag with its own comma is refused, since
    // "QSO_DATE,DATE" would match two neighbours.
    return !t.isEmpty() && !t.contains(',') && felder.contains(',' + t + ',');
}

// Records how the file writes the values; name and width stay as they are. getFormatString() does
// not pass this Format on for type "D" but picks its picture by file type.
void setzeAdifDatum(DBFeld &f)
{
    f.typ = 'D';
    f.Format.setBytes("yyyymmdd");
}

} // namespace qdprojects
