#include "base/BaseHooks.h"
#include "base/FileSS.h"
#include "platform/codepage.h"
#include "import/ImportIntern.h"
#include "import/LogEinlesenFkt.h"
#include "import/LogLeser.h"
#include "import/NormiereSpalten.h"
#include "projects/dbProjectTabelle.h"
#include "qso/dbQSO.h"

#include <QCoreApplication>
#include <QFile>
#include <QSet>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>

namespace {

constexpr int kAdifSchritt = 100;
constexpr int kAdifBreiteMax = 30;
constexpr int kAdifWertMax = 255;
constexpr int kAdifNameMax = 11;

char gross(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 32) : c;
}

// Position of the mark (upper case, beginning with '<') from pos on, any case; -1 when none.
qsizetype findeMarke(const QByteArray &t, const char *marke, qsizetype pos, qsizetype bis)
{
    const qsizetype n = qsizetype(std::strlen(marke));
    const char *d = t.constData();
    while (pos + n <= bis) {
        const void *p = std::memchr(d + pos, '<', size_t(bis - pos));
        if (!p)
            return -1;
        const qsizetype i = static_cast<const char *>(p) - d;
        if (i + n > bis)
            return -1;
        qsizetype k = 1;
        while (k < n && gross(d[i + k]) == marke[k])
            ++k;
        if (k == n)
            return i;
        pos = i + 1;
    }
    return -1;
}

// One tag of a record and its value.
struct AdifTag
{
    QByteArrayView name; // the text before the first ':', untrimmed
    QByteArrayView text; // the whole text between '<' and '>'
    int laenge = -1;     // -1: the tag gives no length
    qsizetype wertVon = 0, wertBis = 0;
    bool beschaedigt = false; // the length was wrong: the value ran past its end or swallowed a tag
    bool ohneZahl = false;    // a field whose length is no number: its value is empty
    bool ohneLaenge = false;  // a bare field name: its value runs up to the next '<'
};

bool nameZeichen(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

bool buchstabe(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Whether a data specifier begins at i: "<", a name, ":", the length in digits, and ">",
// with a type letter right behind the digits ("8d") or after a second ":" ("8:d") in front of
// it. Any other text in angle brackets ("<https://…>", "<mail@host>") is part of a value.
bool tagBeginnt(const char *d, qsizetype i, qsizetype bis)
{
    if (i >= bis || d[i] != '<')
        return false;
    qsizetype k = i + 1;
    if (k >= bis || !buchstabe(d[k]))
        return false;
    while (k < bis && nameZeichen(d[k]))
        ++k;
    if (k >= bis || d[k] != ':')
        return false;
    const qsizetype ziffern = ++k;
    while (k < bis && d[k] >= '0' && d[k] <= '9')
        ++k;
    if (k == ziffern)
        return false;
    if (k < bis && d[k] == ':') {
        const qsizetype typ = ++k;
        while (k < bis && buchstabe(d[k]))
            ++k;
        if (k == typ)
            return false;
    } else if (k < bis && buchstabe(d[k])) {
        ++k;
    }
    return k < bis && d[k] == '>';
}

// The length text of a tag: digits, also with a type letter right behind them ("8d").
int tagLaenge(QByteArrayView t)
{
    qsizetype e = t.size();
    if (e > 1 && std::isalpha(uint8_t(t.at(e - 1))))
        --e;
    if (e == 0 || e > 9)
        return -1;
    int n = 0;
    for (qsizetype i = 0; i < e; ++i) {
        if (t.at(i) < '0' || t.at(i) > '9')
            return -1;
        n = n * 10 + (t.at(i) - '0');
    }
    return n;
}

// Whether the bytes are valid UTF-8 holding at least one multi-byte sequence.
bool istUtf8MitMehrbyte(const QByteArray &t)
{
    const auto *d = reinterpret_cast<const uint8_t *>(t.constData());
    const qsizetype n = t.size();
    bool mehr = false;
    for (qsizetype i = 0; i < n;) {
        const uint8_t c = d[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int folge = 0;
        uint32_t cp = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            folge = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            folge = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            folge = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + folge >= n)
            return false;
        for (int k = 1; k <= folge; ++k) {
            if ((d[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (d[i + k] & 0x3F);
        }
        // overlong forms, surrogates and code points past U+10FFFF
        if ((folge == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
            (folge == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        mehr = true;
        i += folge + 1;
    }
    return mehr;
}

// The end of n UTF-8 characters from von on; past bis by the characters that bis leaves
// uncounted.
qsizetype zeichenEnde(const char *d, qsizetype von, int n, qsizetype bis)
{
    qsizetype i = von;
    int z = 0;
    for (; z < n && i < bis; ++z) {
        ++i;
        while (i < bis && (uint8_t(d[i]) & 0xC0) == 0x80)
            ++i;
    }
    return i + (n - z);
}

// A UTF-8 value in the code page; verloren tells whether a character had no equivalent.
QByteArray ansiVonUtf8(QByteArrayView w, bool &verloren)
{
    const QString s = QString::fromUtf8(w);
    QByteArray r;
    r.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        bool ok = true;
        const QChar c = s.at(i);
        if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
            ++i;
            r += '?';
            verloren = true;
            continue;
        }
        r += char(qdplatform::charToAnsiByte(c, &ok));
        verloren = verloren || !ok;
    }
    return r;
}

// Whether, past blanks from p on, the next tag or the record's end follows.
bool tagFolgt(const char *d, qsizetype p, qsizetype bis)
{
    if (p > bis)
        return false;
    while (p < bis && (d[p] == ' ' || (d[p] >= '\t' && d[p] <= '\r')))
        ++p;
    return p == bis || tagBeginnt(d, p, bis);
}

// The length of the data specifier between a and e ("NAME:8", "NAME:8:D", "NAME:8d"); -1
// when it gives none, so that the bracket text is no tag.
int specLaenge(QByteArrayView inhalt)
{
    const qsizetype k1 = inhalt.indexOf(':');
    if (k1 < 0)
        return -1;
    const QByteArrayView rest = inhalt.sliced(k1 + 1);
    const qsizetype k2 = rest.indexOf(':');
    return tagLaenge(k2 < 0 ? rest : rest.first(k2));
}

// Whether the bracket text is a field whose length is no number ("NAME:abc", "CALL:",
// "QTH:x:S"): a field name, ":" and letters or digits up to ">" or a second ":". Text such as
// "https://…" or "mailto:a@b.c" is none.
bool ohneZahlLaenge(QByteArrayView inhalt)
{
    const qsizetype k1 = inhalt.indexOf(':');
    if (k1 <= 0 || !buchstabe(inhalt.at(0)))
        return false;
    for (char c : inhalt.first(k1))
        if (!nameZeichen(c))
            return false;
    QByteArrayView rest = inhalt.sliced(k1 + 1);
    if (const qsizetype k2 = rest.indexOf(':'); k2 >= 0)
        rest = rest.first(k2);
    return std::all_of(rest.begin(), rest.end(),
                       [](char c) { return buchstabe(c) || (c >= '0' && c <= '9'); });
}

// Whether the bracket text is a bare field name ("NAME"): a tag without a length.
bool bloesserName(QByteArrayView inhalt)
{
    if (inhalt.isEmpty() || !buchstabe(inhalt.at(0)))
        return false;
    return std::all_of(inhalt.begin(), inhalt.end(), nameZeichen);
}

// Whether, past blanks from p on, angle-bracket text or the record's end follows.
bool klammerFolgt(const char *d, qsizetype p, qsizetype bis)
{
    if (p > bis)
        return false;
    while (p < bis && (d[p] == ' ' || (d[p] >= '\t' && d[p] <= '\r')))
        ++p;
    return p == bis || d[p] == '<';
}

// Whether the tag beginning at i (tagBeginnt) has a value that ends inside the record and is
// followed by the next tag (or other text in angle brackets) or the record's end: the record
// goes on from it.
bool kettenGlied(const char *d, qsizetype i, qsizetype bis, bool utf8)
{
    const void *gt = std::memchr(d + i, '>', size_t(bis - i));
    if (!gt)
        return false;
    const qsizetype e = static_cast<const char *>(gt) - d;
    const int n = specLaenge(QByteArrayView(d + i + 1, e - i - 1));
    if (n < 0)
        return false;
    if (e + 1 + n <= bis && klammerFolgt(d, e + 1 + n, bis))
        return true;
    const qsizetype z = utf8 ? zeichenEnde(d, e + 1, n, bis) : bis + 1;
    return z <= bis && klammerFolgt(d, z, bis);
}

// The next tag from pos on inside [.., bis); false when none is left. pos moves past its value.
// Only a data specifier is a tag; other text in angle brackets between the values is passed
// over. A field whose length is no number is a tag of length 0 marked ohneZahl. A value is taken
// whole in its declared length; it is cut only where that length would lose the rest of the record:
// where it runs past the record's end, or ends in the middle of text and swallows a tag from which
// the record goes on. A value that ends in the middle of text and holds a tag marks the tag
// beschaedigt, cut or not. In a UTF-8 file a length may count characters instead of bytes.
bool naechsterTag(const QByteArray &t, qsizetype &pos, qsizetype bis, AdifTag &tag,
                  bool utf8 = false)
{
    const char *d = t.constData();
    qsizetype a = 0, e = 0;
    int laenge = -1;
    bool ohneZahl = false;
    for (;;) {
        if (pos >= bis)
            return false;
        const void *lt = std::memchr(d + pos, '<', size_t(bis - pos));
        if (!lt)
            return false;
        a = static_cast<const char *>(lt) - d + 1;
        const void *gt = std::memchr(d + a, '>', size_t(bis - a));
        if (!gt)
            return false;
        e = static_cast<const char *>(gt) - d;
        laenge = specLaenge(QByteArrayView(d + a, e - a));
        if (laenge >= 0)
            break;
        if (ohneZahlLaenge(QByteArrayView(d + a, e - a))) {
            laenge = 0;
            ohneZahl = true;
            break;
        }
        if (bloesserName(QByteArrayView(d + a, e - a)))
            break;
        // "<https://…>", "<a@b.c>": no tag; the search goes on behind its "<"
        pos = a;
    }
    const QByteArrayView inhalt(d + a, e - a);
    tag.text = inhalt;
    tag.name = inhalt.indexOf(':') < 0 ? inhalt : inhalt.first(inhalt.indexOf(':'));
    tag.laenge = laenge;
    tag.wertVon = e + 1;
    tag.beschaedigt = false;
    tag.ohneZahl = ohneZahl;
    tag.ohneLaenge = laenge < 0;
    if (tag.ohneLaenge) {
        const void *lt = std::memchr(d + tag.wertVon, '<', size_t(bis - tag.wertVon));
        tag.wertBis = lt ? static_cast<const char *>(lt) - d : bis;
        pos = tag.wertBis;
        return true;
    }
    if (ohneZahl) {
        tag.wertBis = tag.wertVon;
        pos = tag.wertBis;
        return true;
    }
    qsizetype ende = tag.wertVon + tag.laenge;
    if (utf8) {
        // the byte count ends inside a character, or only the character count meets the
        // next tag
        const qsizetype zEnde = zeichenEnde(d, tag.wertVon, tag.laenge, bis);
        const bool mitten = ende < bis && (uint8_t(d[ende]) & 0xC0) == 0x80;
        if (zEnde != ende && (mitten || (!tagFolgt(d, ende, bis) && tagFolgt(d, zEnde, bis))))
            ende = zEnde;
    }
    tag.wertBis = std::min<qsizetype>(ende, bis);
    if (ende > bis || !klammerFolgt(d, ende, bis)) {
        // the length is wrong: cut where the rest of the record begins, if it does inside; a
        // tag swallowed whole or in part names the record damaged even where nothing is cut
        for (qsizetype i = tag.wertVon; i < tag.wertBis; ++i)
            if (d[i] == '<' && tagBeginnt(d, i, bis)) {
                tag.beschaedigt = true;
                if (kettenGlied(d, i, bis, utf8)) {
                    tag.wertBis = i;
                    break;
                }
            }
        tag.beschaedigt = tag.beschaedigt || ende > bis;
    }
    pos = tag.wertBis;
    return true;
}

// Whether a tag name may become a column: ASCII letters, digits, "_" and "-" (as older
// programs write them), at least one letter or digit, blanks around it aside.
bool gueltigerName(QByteArrayView n)
{
    n = n.trimmed();
    bool zeichen = false;
    for (char c : n) {
        const bool alnum =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!alnum && c != '_' && c != '-')
            return false;
        zeichen = zeichen || alnum;
    }
    return zeichen;
}

// A name as the end message shows it: as the file writes it, control characters as blanks,
// at most 20 characters.
QString zeigeName(QByteArrayView n, bool utf8)
{
    QString s = utf8 ? QString::fromUtf8(n) : qdplatform::ansiToUnicode(n.toByteArray());
    for (QChar &c : s)
        if (c.unicode() < 0x20)
            c = QLatin1Char(' ');
    if (s.size() > 20)
        s = s.left(20) + QChar(0x2026);
    return s;
}

// A name whose column key would be empty: its first 11 characters are blanks.
bool leererName(QByteArrayView n)
{
    for (char c : n.first(std::min<qsizetype>(n.size(), kAdifNameMax)))
        if (!(c == ' ' || (c >= '\t' && c <= '\r')))
            return false;
    return true;
}

// The column key of a tag name: its first 11 characters, trimmed, upper-cased, ";" as ",",
// characters other than blanks, digits, A to Z and "_" as "_".
// With voll the whole name, the key that tells tags apart.
QByteArray spaltenSchluessel(QByteArrayView name, bool voll = false)
{
    QByteArray s = name.first(voll ? name.size() : std::min<qsizetype>(name.size(), kAdifNameMax))
                       .toByteArray()
                       .trimmed()
                       .toUpper();
    for (char &c : s)
        if (!(c == ' ' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '_'))
            c = '_';
    if (s == "1")
        s = "1_";
    return s;
}

const char kUeberspringen[] =
    ",AGE,A-INDEX,K-INDEX,ANT_AZ,ANT_EL,DISTANCE,EQSL-STATUS,MY_CITY,MY_CNTY,MY_COUNTRY,"
    "MY_CQ_ZONE,MY_ITU_ZONE,MY_LAT,MY_LON,MY_NAME,MY_STREET,NUMMER,PFX,QSL_RCVD_VIA,QSL_SENT_VIA,"
    "QSO-COMPLETE,QSO-RANDOM,";

// Header fields that a file without "<EOH>" may carry in front of its first QSO.
bool istKopfTag(const QByteArray &n)
{
    return n == "ADIF_VER" || n == "PROGRAMID" || n == "PROGRAMVERSION";
}

bool ueberspringen(QByteArrayView voll, const TLLogbuch &LL)
{
    const QByteArray n = voll.toByteArray().trimmed().toUpper().replace(';', ',');
    const QByteArray kurz = n.left(kAdifNameMax).trimmed();
    for (const QByteArray &x : {n, kurz})
        if (std::strstr(kUeberspringen, (',' + x + ',').constData()))
            return true;
    return kurz == "CHECK" || (kurz == "DXCC_PREF" && LL.DXCCNr != 0) || istKopfTag(n);
}

using Setzer = void (*)(TLLogbuch &, int);

struct Rolle
{
    const char *name;
    Setzer setze;
};

#define QD_R(tag, feld)                                                                            \
    {                                                                                              \
        tag, [](TLLogbuch &LL, int k) { LL.feld = decltype(LL.feld)(k); }                          \
    }
const Rolle kRollen[] = {
    QD_R("CALL", RufZNr),
    QD_R("MODE", ModeNr),
    QD_R("SUBMODE", SubModeNr),
    QD_R("FREQ", FreqNr),
    QD_R("FREQ_TX", FreqNr),
    QD_R("BAND", BandNr),
    QD_R("BAND_TX", BandNr),
    QD_R("DXCC", DXCCNr),
    QD_R("DOK", DOKNr),
    QD_R("DARC_DOK", DOKNr),
    QD_R("LDK", LDKNr),
    QD_R("IOTA", IOTANr),
    QD_R("GRIDSQUARE", LocatorNr),
    QD_R("QSL_RCVD", QSLrNr),
    QD_R("QSL_RVX", QSLrNr),
    QD_R("QSL_SENT", QSLsNr),
    QD_R("QSL_SVX", QSLsNr),
    QD_R("CQZ", CQNr),
    QD_R("CONT", KontinentNr),
    QD_R("STATE", StateNr),
    QD_R("CNTY", CountyNr),
    QD_R("WAE", WAENr),
    QD_R("ITUZ", ITUNr),
    QD_R("NAME", NameNr),
    QD_R("QTH", QTHNr),
    QD_R("RST_SENT", RSTsNr),
    QD_R("RST_RCVD", RSTrNr),
    QD_R("SAT_NAME", SATNr),
    QD_R("QSL_VIA", QSLviaNr),
    QD_R("TIME_ON", UTCNr),
    QD_R("TIME_OFF", UTCEndNr),
    QD_R("AGCW", AGCWNr),
    QD_R("DIG", DIGNr),
    QD_R("CALLCOMMENT", CallRemNr),
    QD_R("CALLNOTIZ", CallNotizNr),
    QD_R("LOGNOTIZ", LogNotizNr),
    QD_R("NOTES", LogNotizNr),
    QD_R("QSLMSG", RemNr),
    QD_R("TX_PWR", MyPWrNr),
    QD_R("EXCALL", ExCallNr),
    QD_R("RSTWKD", RSTWKDNr),
    QD_R("RST_WKD", RSTWKDNr),
    QD_R("WKD", WKDNr),
    QD_R("QSO_WKD", WKDNr),
    QD_R("OWN_GRIDSQU", EigLocNr),
    QD_R("MY_GRIDSQUA", EigLocNr),
    QD_R("OWN_TRX", MyTRXNr),
    QD_R("MY_TRX", MyTRXNr),
    QD_R("OWN_ANT", MyAntNr),
    QD_R("MY_ANT", MyAntNr),
    QD_R("SPECIAL", SpecialNr),
    QD_R("MF_NO", MFNr),
    QD_R("MF", MFNr),
    QD_R("FREQ_RX", Freq2Nr),
    QD_R("BAND_RX", Band2Nr),
};
#undef QD_R

// Whether a whole tag name (as a column key) is a field with a role: a known tag, the date or
// a time. Such fields take their columns first when the columns run out.
bool hatRolle(const QByteArray &voll)
{
    if (voll == "QSO_DATE" || voll == "DATE" || voll == "TIME_ON" || voll == "TIME_OFF" ||
        voll == "OWN_GRIDSQUARE" || voll == "MY_GRIDSQUARE")
        return true;
    return std::any_of(std::begin(kRollen), std::end(kRollen),
                       [&](const Rolle &r) { return voll == r.name; });
}

// Whether a tag's type indicator ("<NAME:8:D>") says the value is a date.
bool datumsTyp(QByteArrayView text)
{
    const qsizetype k1 = text.indexOf(':');
    if (k1 < 0)
        return false;
    QByteArrayView typ = text.sliced(k1 + 1);
    const qsizetype k2 = typ.indexOf(':');
    if (k2 < 0)
        return false;
    typ = typ.sliced(k2 + 1);
    if (const qsizetype k3 = typ.indexOf(':'); k3 >= 0)
        typ = typ.first(k3);
    typ = typ.trimmed();
    return typ.size() == 1 && gross(typ.at(0)) == 'D';
}

// A new column k for the tag; tl is the tag's length.
void neueSpalte(TLLogbuch &LL, int k, const QByteArray &name, int tl)
{
    DBFeld &f = LL.DBBlock[k - 1];
    f = DBFeld{};
    f.s.setBytes(name);
    const bool zeit = name.contains("TIME");
    const char typ = !zeit ? 0 : tl == 4 ? 't' : tl == 6 ? 'T' : 0;
    f.typ = typ;
    if (name == "QSO_DATE" || name == "DATE") {
        f.typ = 'D';
        f.Format.setBytes("yyyymmdd");
        LL.DatumNr = k;
    }
    if (typ != 0 && name.contains("TIME_ON") && (LL.UTCNr == 0 || LL.UTCNr == k)) {
        f.Format.setBytes(typ == 't' ? "hhmm" : "hhmmss");
        LL.UTCNr = k;
    }
    if (typ != 0 && name.contains("TIME_OFF") && (LL.UTCEndNr == 0 || LL.UTCEndNr == k)) {
        f.Format.setBytes(typ == 't' ? "hhmm" : "hhmmss");
        LL.UTCEndNr = uint8_t(k);
    }
    for (const Rolle &r : kRollen)
        if (name == r.name)
            r.setze(LL, k);
    f.anz = uint8_t(std::min<qsizetype>(name.size(), kAdifBreiteMax));
}

} // namespace

namespace {

// Past the lines in front of the first record of a file without "<EOH>": comment lines ("#"),
// lines without a tag and the header lines beginning with "<ADIF_VER", "<PROGRAMID" or
// "<PROGRAMVERSION", each with whatever else the line holds.
qsizetype ohneKopfzeilen(const QByteArray &t)
{
    qsizetype pos = 0;
    const qsizetype n = t.size();
    while (pos < n) {
        qsizetype ende = t.indexOf('\n', pos);
        if (ende < 0)
            ende = n;
        const QByteArray zeile = t.mid(pos, ende - pos).trimmed().toUpper();
        const bool kopf = zeile.startsWith('#') || !zeile.contains('<') ||
                          zeile.startsWith("<ADIF_VER") || zeile.startsWith("<PROGRAMID") ||
                          zeile.startsWith("<PROGRAMVERSION");
        if (!kopf)
            return pos;
        pos = ende + 1;
    }
    return n;
}

} // namespace

qdimport::AdifLeser::AdifLeser(QByteArray text) : text_(std::move(text))
{
    const qsizetype n = text_.size();
    utf8_ = istUtf8MitMehrbyte(text_);
    const qsizetype eoh = findeMarke(text_, "<EOH>", 0, n);
    qsizetype pos = eoh < 0 ? ohneKopfzeilen(text_) : eoh + 5;
    if (eoh > 0) {
        AdifTag tag;
        for (qsizetype k = 0; naechsterTag(text_, k, eoh, tag, utf8_);)
            if (spaltenSchluessel(tag.name, true).startsWith("USERDEF") && datumsTyp(tag.text)) {
                // the value names the field, an enumeration or a range may follow it
                QByteArray name = text_.mid(tag.wertVon, tag.wertBis - tag.wertVon);
                if (const qsizetype komma = name.indexOf(','); komma >= 0)
                    name.truncate(komma);
                name = name.trimmed();
                if (!name.isEmpty())
                    datumsFelder_.append(spaltenSchluessel(name, true));
            }
    }
    // line numbers are counted on as the records follow one another
    int zeile = 1 + int(std::count(text_.constBegin(), text_.constBegin() + pos, '\n'));
    qsizetype gezaehlt = pos;
    // without any "<EOR>" the file holds no record
    if (findeMarke(text_, "<EOR>", pos, n) < 0)
        return;
    while (pos < n) {
        const qsizetype eor = findeMarke(text_, "<EOR>", pos, n);
        const qsizetype bis = eor < 0 ? n : eor;
        const void *lt = std::memchr(text_.constData() + pos, '<', size_t(bis - pos));
        const qsizetype erster = lt ? static_cast<const char *>(lt) - text_.constData() : bis;
        zeile += int(std::count(text_.constBegin() + gezaehlt, text_.constBegin() + erster, '\n'));
        gezaehlt = erster;
        saetze_.append({pos, bis, zeile});
        if (eor < 0)
            break;
        pos = eor + 5;
    }
}

int qdimport::AdifLeser::zeileVon(const Bereich &b, const char *stelle) const
{
    const char *d = text_.constData();
    const void *lt = std::memchr(d + b.von, '<', size_t(b.bis - b.von));
    const char *erster = lt ? static_cast<const char *>(lt) : d + b.bis;
    return b.zeile + (stelle > erster ? int(std::count(erster, stelle, '\n')) : 0);
}

QStringList qdimport::AdifLeser::OhneLaenge() const
{
    QStringList r;
    for (const auto &u : ohneZahl_)
        r << QStringLiteral("\"%1\" (Zeile %2)").arg(zeigeName(u.first, utf8_)).arg(u.second);
    return r;
}

QStringList qdimport::AdifLeser::Ungueltig() const
{
    QStringList r;
    for (const auto &u : ungueltig_)
        r << QStringLiteral("\"%1\" (Zeile %2)").arg(zeigeName(u.first, utf8_)).arg(u.second);
    return r;
}

int qdimport::AdifLeser::gemerkt(QByteArrayView name) const
{
    for (const auto &n : namen_)
        if (QByteArrayView(n.first) == name)
            return n.second;
    return -1;
}

QStringList qdimport::AdifLeser::VolleNamen() const
{
    // A kept column is found by its whole tag and by its short name: the whole tag names it,
    // whatever order the hash holds them in.
    QStringList r(kSpaltenMax);
    for (auto it = spalteVonTag_.cbegin(); it != spalteVonTag_.cend(); ++it)
        if (it.value() >= 1 && it.value() <= kSpaltenMax) {
            QString &name = r[it.value() - 1];
            const QString n = QString::fromLatin1(it.key());
            if (name.isEmpty() || n.size() > name.size() || (n.size() == name.size() && n < name))
                name = n;
        }
    return r;
}

void qdimport::AdifLeser::Spalten(TLLogbuch &LL, const QHash<QByteArray, int> &bekannt)
{
    spalteVonTag_ = bekannt;
    namen_.clear();
    verworfen_.clear();
    ungueltig_.clear();
    datensaetze_ = int(saetze_.size());
    int belegt = 0;
    QSet<QByteArray> vergeben;
    while (belegt < kSpaltenMax && !LL.DBBlock[belegt].s.bytes().isEmpty())
        vergeben.insert(LL.DBBlock[belegt++].s.bytes());
    const TLLogbuch vorher = LL;
    const int belegtVorher = belegt;
    const QSet<QByteArray> vergebenVorher = vergeben;
    // columns made from a field whose length is no number: the first sound tag of the name
    // gives them their type and picture
    QSet<int> ohneTyp;
    // art 0: every tag; 1: the fields with a role; 2: the other fields but the application
    // tags ("APP_"); 3: those
    const auto lauf = [&](int art) {
        AdifTag tag;
        for (const Bereich &b : saetze_) {
            qsizetype pos = b.von;
            while (naechsterTag(text_, pos, b.bis, tag, utf8_)) {
                const bool leer = leererName(tag.name);
                if (leer || !gueltigerName(tag.name)) {
                    // garbage in the record: named in the end message, no column; a tag
                    // without a name is shown as written
                    if (gemerkt(tag.name) < 0) {
                        const QByteArray gezeigt =
                            leer ? '<' + tag.text.toByteArray() + '>' : tag.name.toByteArray();
                        ungueltig_.append({gezeigt, zeileVon(b, tag.name.data())});
                        namen_.append({tag.name.toByteArray(), 0});
                    }
                    continue;
                }
                const QByteArray voll = spaltenSchluessel(tag.name, true);
                if (!tag.ohneZahl && !tag.ohneLaenge && !ohneTyp.isEmpty())
                    if (const int k = spalteVonTag_.value(voll, 0); ohneTyp.remove(k))
                        neueSpalte(LL, k, LL.DBBlock[k - 1].s.bytes(), tag.laenge);
                // a field marked or declared a date types its column, also one an earlier
                // read or an earlier record left as text
                if (datumsTyp(tag.text) || datumsFelder_.contains(voll))
                    if (const int k = spalteVonTag_.value(voll, 0);
                        k > 0 && LL.DBBlock[k - 1].typ == 0)
                        qdprojects::setzeAdifDatum(LL.DBBlock[k - 1]);
                // a name met before is settled: a column, skipped, or none left
                if (gemerkt(tag.name) >= 0)
                    continue;
                const int stufe = hatRolle(voll) ? 1 : voll.startsWith("APP_") ? 3 : 2;
                if (art != 0 && art != stufe)
                    continue;
                int k = spalteVonTag_.value(voll, 0);
                if (k == 0 && !ueberspringen(tag.name, LL)) {
                    if (belegt < kSpaltenMax) {
                        // two tags whose names begin alike get columns of their own
                        QByteArray name = spaltenSchluessel(tag.name);
                        const QByteArray stamm = name.left(kAdifNameMax - 2).trimmed();
                        for (int i = 2; vergeben.contains(name); ++i)
                            name = stamm.left(kAdifNameMax - 1 - QByteArray::number(i).size()) +
                                   '_' + QByteArray::number(i);
                        vergeben.insert(name);
                        k = ++belegt;
                        neueSpalte(LL, k, name, tag.laenge);
                        // the type indicator "D" of the field or its declaration
                        if (datumsTyp(tag.text) || datumsFelder_.contains(voll))
                            qdprojects::setzeAdifDatum(LL.DBBlock[k - 1]);
                        spalteVonTag_.insert(voll, k);
                        if (tag.ohneZahl || tag.ohneLaenge)
                            ohneTyp.insert(k);
                    }
                }
                namen_.append({tag.name.toByteArray(), k});
            }
        }
    };
    const auto ohneSpalte = [&] {
        QStringList r;
        for (const auto &n : namen_) {
            const QString voll = QString::fromLatin1(spaltenSchluessel(n.first, true));
            if (n.second == 0 && gueltigerName(n.first) && !ueberspringen(n.first, LL) &&
                !r.contains(voll))
                r << voll;
        }
        return r;
    };
    lauf(0);
    if (ohneSpalte().isEmpty())
        return;
    // too many fields: the fields with a role first, the application tags last
    LL = vorher;
    belegt = belegtVorher;
    vergeben = vergebenVorher;
    ohneTyp.clear();
    spalteVonTag_ = bekannt;
    namen_.clear();
    ungueltig_.clear();
    lauf(1);
    lauf(2);
    lauf(3);
    verworfen_ = ohneSpalte();
}

int qdimport::AdifLeser::Zeilen(const TLLogbuch &LL, uint8_t *breiten,
                                const std::function<bool(const QByteArray &, int)> &f) const
{
    QByteArrayView werte[kSpaltenMax];
    QByteArray eigen[kSpaltenMax];
    bool verlust[kSpaltenMax];
    bool benannt[kSpaltenMax];
    for (int k = 0; k < kSpaltenMax; ++k)
        benannt[k] = !LL.DBBlock[k].s.bytes().isEmpty();
    int zeilen = 0;
    int nr = 0;
    AdifTag tag;
    QByteArray zeile;
    beschaedigt_.clear();
    ohneZahl_.clear();
    gekuerzt_.clear();
    zuLang_.clear();
    verlust_ = 0;
    for (const Bereich &b : saetze_) {
        ++nr;
        for (QByteArrayView &w : werte)
            w = QByteArrayView();
        std::fill(std::begin(verlust), std::end(verlust), false);
        bool gefuellt = false;
        bool schaden = false;
        qsizetype pos = b.von;
        while (naechsterTag(text_, pos, b.bis, tag, utf8_)) {
            schaden = schaden || tag.beschaedigt;
            if (tag.ohneZahl)
                ohneZahl_.append(
                    {'<' + tag.text.toByteArray() + '>', zeileVon(b, tag.text.data())});
            const int k = gemerkt(tag.name);
            if (k <= 0 || !benannt[k - 1])
                continue;
            QByteArrayView w =
                QByteArrayView(text_.constData() + tag.wertVon, tag.wertBis - tag.wertVon)
                    .trimmed();
            if (utf8_) {
                bool verloren = false;
                eigen[k - 1] = ansiVonUtf8(w, verloren);
                w = eigen[k - 1];
                // a value repeated in the record is counted once
                verlust[k - 1] = verloren;
            }
            if (w.size() > kAdifWertMax) {
                gekuerzt_.append({QString::fromLatin1(spaltenSchluessel(tag.name, true)), nr,
                                  zeileVon(b, text_.constData() + tag.wertVon), int(w.size())});
                w = w.first(kAdifWertMax);
            }
            gefuellt = gefuellt || !w.isEmpty();
            werte[k - 1] = w;
        }
        if (schaden)
            beschaedigt_.append(b.zeile);
        if (!gefuellt)
            continue;
        verlust_ += int(std::count(std::begin(verlust), std::end(verlust), true));
        zeile.clear();
        bool erste = true;
        for (int k = 0; k < kSpaltenMax; ++k) {
            if (!benannt[k])
                continue;
            if (!erste)
                zeile += ';';
            erste = false;
            const qsizetype start = zeile.size();
            zeile += werte[k];
            // a ";" in a value would split it
            for (qsizetype i = start; i < zeile.size(); ++i)
                if (zeile.at(i) == ';')
                    zeile[i] = ',';
            if (breiten)
                breiten[k] = uint8_t(std::max<qsizetype>(
                    breiten[k], std::min<qsizetype>(werte[k].size(), kAdifBreiteMax)));
        }
        if (zeile.size() > kZeileMax) {
            zuLang_.append({QString(), nr, b.zeile, int(zeile.size())});
            zeile.truncate(kZeileMax);
        }
        ++zeilen;
        if (!f(zeile, nr))
            break;
    }
    return zeilen;
}

namespace {

// The end message's notes on the values and QSO lines stored cut.
QStringList kuerzungsHinweise(const qdimport::AdifLeser &adif)
{
    using qdimport::AdifLeser;
    using qdimport::kZeileMax;
    constexpr int kGezeigt = 20;
    QStringList r;
    const auto liste = [](const QList<AdifLeser::Kuerzung> &k, bool mitFeld) {
        QStringList z;
        for (int i = 0; i < k.size() && i < kGezeigt; ++i)
            z << (mitFeld ? k[i].feld + QStringLiteral(" in ") : QString()) +
                     QStringLiteral("QSO %1 (Zeile %2, %3 Zeichen)")
                         .arg(k[i].datensatz)
                         .arg(k[i].zeile)
                         .arg(k[i].laenge);
        if (k.size() > kGezeigt)
            z << QStringLiteral("… (insgesamt %1)").arg(k.size());
        return z.join(QStringLiteral(", "));
    };
    const QList<AdifLeser::Kuerzung> &w = adif.GekuerzteWerte();
    if (w.size() == 1)
        r << QStringLiteral("1 Wert war länger als %1 Zeichen; nur seine ersten %1 Zeichen wurden "
                            "eingelesen: %2.")
                 .arg(kAdifWertMax)
                 .arg(liste(w, true));
    else if (w.size() > 1)
        r << QStringLiteral("%1 Werte waren länger als %2 Zeichen; nur ihre ersten %2 Zeichen "
                            "wurden eingelesen: %3.")
                 .arg(w.size())
                 .arg(kAdifWertMax)
                 .arg(liste(w, true));
    const QList<AdifLeser::Kuerzung> &z = adif.ZuLangeQsos();
    if (z.size() == 1)
        r << QStringLiteral("1 QSO war mit seinen Feldern länger als %1 Zeichen; nur seine ersten "
                            "%1 Zeichen wurden eingelesen: %2.")
                 .arg(kZeileMax)
                 .arg(liste(z, false));
    else if (z.size() > 1)
        r << QStringLiteral("%1 QSOs waren mit ihren Feldern länger als %2 Zeichen; nur ihre "
                            "ersten %2 Zeichen wurden eingelesen: %3.")
                 .arg(z.size())
                 .arg(kZeileMax)
                 .arg(liste(z, false));
    return r;
}

} // namespace

bool qdimport::Einlesen_Logbuch_ADIF(TLogEinlesenFkt &run)
{
    const QString spur = QStringLiteral("TLogEinlesenFkt.Einlesen_Logbuch_ADIF");
    qdbase::SQLMonitor(spur + QStringLiteral(" in"));
    if (!run.itext)
        return false;
    TdbProject *label = run.dbProjectFest;
    TLLogbuch LL;
    label->getLL_(LL);
    // The status line of the main window reads "Einlesen Logbuch" through both passes.
    const bool mitRueckruf = bool(run.OnFortschritt);
    run.Fortschritt(eEinlesenLBFStart, 0, 1000,
                    mitRueckruf ? QStringLiteral("Öffne ADIF-Datei ...")
                                : QStringLiteral("Einlesen Logbuch"));
    QCoreApplication::processEvents();

    QFile datei(run.itext->GetFileName());
    if (!datei.open(QIODevice::ReadOnly))
        return false;
    AdifLeser adif(datei.readAll());
    datei.close();
    if (adif.OhneDatensatz()) {
        run.fehlerText = QStringLiteral("In der ADIF-Datei wurde kein Datensatz gefunden (keine "
                                        "Endemarke <EOR>).");
        run.Fortschritt(eEinlesenLBFEnd, 0, 0, QString());
        return false;
    }

    std::optional<DrucklisteSichern> druckliste;
    if (run.updateDatei)
        druckliste.emplace(label);
    // Pass 1 builds the column table anew. Re-reading keeps the columns with their roles,
    // pictures and widths: each tag finds the column it had, tags new to the file get columns
    // after them.
    uint8_t breiten[kSpaltenMax] = {};
    bool neuSpalte[kSpaltenMax] = {};
    QStringList volleNamen;
    QHash<QByteArray, int> bekannt;
    TLLogbuch neu = LL;
    if (run.updateDatei) {
        volleNamen = qdimport::VolleNamen(label, LL.LBTabelle);
        // a column's whole tag name and its own name lead to it; a name met first keeps it
        for (int k = 0; k < kSpaltenMax; ++k)
            if (!LL.DBBlock[k].s.bytes().isEmpty())
                for (const QByteArray &s :
                     {volleNamen.value(k).toLatin1(), LL.DBBlock[k].s.bytes()})
                    if (const QByteArray key = spaltenSchluessel(s, true);
                        !key.isEmpty() && !bekannt.contains(key))
                        bekannt.insert(key, k + 1);
    } else {
        for (DBFeld &f : neu.DBBlock)
            f = DBFeld{};
#define QD_X(ll, assi, kopf) neu.ll = 0;
        QD_IMPORT_ROLLEN(QD_X)
#undef QD_X
    }
    qdbase::SQLMonitor(spur + QStringLiteral(": Felder feststellen in"));
    adif.Spalten(neu, bekannt);
    qdbase::SQLMonitor(spur + QStringLiteral(": Felder feststellen out"));
    const QStringList namenDerDatei = adif.VolleNamen();
    volleNamen.resize(kSpaltenMax);
    for (int k = 0; k < kSpaltenMax; ++k) {
        neuSpalte[k] = !run.updateDatei || LL.DBBlock[k].s.bytes().isEmpty();
        // every column is measured anew, from its name's length on: a re-read may bring
        // longer values than the first read
        breiten[k] = uint8_t(std::min<qsizetype>(neu.DBBlock[k].s.bytes().size(), kAdifBreiteMax));
        if (!neuSpalte[k])
            continue;
        neu.DBBlock[k].anz = 0;
        volleNamen[k] = namenDerDatei.value(k);
    }
    // ADIF's date fields hold dates, read as dates whatever form the writer chose; a column
    // kept from an earlier read is typed too
    for (int k = 0; k < kSpaltenMax; ++k) {
        const QString voll =
            namenDerDatei.value(k).isEmpty() ? volleNamen.value(k) : namenDerDatei.value(k);
        DBFeld &f = neu.DBBlock[k];
        if (!f.s.bytes().isEmpty() && f.typ == 0 &&
            qdprojects::istAdifDatumsfeld(voll.isEmpty() ? f.s.bytes() : voll.toLatin1()))
            qdprojects::setzeAdifDatum(f);
    }
    LL = neu;
    const int gesamt = adif.Datensaetze();
    if (gesamt > 0)
        run.Fortschritt(eEinlesenLBFStart, 0, gesamt,
                        mitRueckruf ? QStringLiteral("Einlesen Logbuch ...")
                                    : QStringLiteral("Einlesen Logbuch"));

    LL.Trennz = ';';
    label->setLL(LL);
    NormiereSpalten(LL, false);
    label->setLL(LL);

    int32_t gespeichert = 0;
    qdbase::SQLMonitor(spur + QStringLiteral(": QSO-Tabelle aufbauen in"));
    bool ok = false;
    {
        // The monitor shows no line per stored row; its display comes back also on an error.
        struct Anzeige
        {
            bool vorher = qdbase::SQLMonitorAnzeige()(false);
            ~Anzeige() { qdbase::SQLMonitorAnzeige()(vorher); }
        } anzeige;
        ok = qdimport::SpeichereZeilen(run, label, kAdifSchritt, 0, gespeichert,
                                       [&](const auto &zeile) { adif.Zeilen(LL, breiten, zeile); });
    }
    qdbase::SQLMonitor(spur + QStringLiteral(": QSO-Tabelle aufbauen out"));
    if (ok) {
        TLLogbuch jetzt;
        label->getLL_(jetzt);
        qdimport::SpeichereVolleNamen(label, jetzt.LBTabelle, volleNamen);
    }
    run.beschaedigteZeilen = adif.Beschaedigt();
    if (!adif.Verworfen().isEmpty())
        run.hinweise << QStringLiteral("Nicht eingelesen (mehr als %1 Felder): %2.")
                            .arg(kSpaltenMax)
                            .arg(adif.Verworfen().join(QStringLiteral(", ")));
    // The first 20 names of a list, then its total.
    const auto ersteZwanzig = [](const QStringList &u) {
        QStringList gezeigt = u.mid(0, 20);
        if (u.size() > 20)
            gezeigt << QStringLiteral("… (insgesamt %1)").arg(u.size());
        return gezeigt.join(QStringLiteral(", "));
    };
    if (const QStringList u = adif.Ungueltig(); !u.isEmpty())
        run.hinweise << QStringLiteral("Nicht eingelesen (kein gültiger ADIF-Feldname, die "
                                       "Datensätze bitte prüfen): %1.")
                            .arg(ersteZwanzig(u));
    if (const QStringList u = adif.OhneLaenge(); !u.isEmpty())
        run.hinweise << QStringLiteral("Nicht eingelesen (beschädigtes Feld, seine Länge ist "
                                       "keine Zahl; die Datensätze bitte prüfen): %1.")
                            .arg(ersteZwanzig(u));
    run.hinweise << kuerzungsHinweise(adif);
    if (adif.Verlust() == 1)
        run.hinweise << QStringLiteral("1 Wert enthielt Zeichen, die der Zeichensatz des Programms "
                                       "nicht kennt; sie wurden durch \"?\" ersetzt.");
    else if (adif.Verlust() > 1)
        run.hinweise << QStringLiteral("%1 Werte enthielten Zeichen, die der Zeichensatz des "
                                       "Programms nicht kennt; sie wurden durch \"?\" ersetzt.")
                            .arg(adif.Verlust());

    label->getLL_(LL);
    LL.LogbuchAnzahl = gespeichert;
    // a re-read measures every column again: the widths belong to the data just read
    for (int k = 0; k < kSpaltenMax; ++k)
        if (!LL.DBBlock[k].s.bytes().isEmpty())
            LL.DBBlock[k].anz = breiten[k];
    if (!run.updateDatei)
        NormiereSpalten(LL, false);
    label->setLL(LL);
    if (ok && druckliste)
        ok = druckliste->Zurueck(label);
    run.Fortschritt(eEinlesenLBFEnd, 0, 0, QString());
    qdbase::SQLMonitor(spur + QStringLiteral(" out"));
    return ok;
}
