#pragma once
// The program-wide string toolkit: cutting, padding, comparing and converting texts,
// number pictures, CSV/comma/ADIF fields, key texts, 8-bit strings and registry strings.
//
// Text kinds: QString is a Unicode string; a "short string" is a QByteArray of at most
// 255 Windows-1252 bytes (the form of texts inside stored records); an "8-bit string" is a
// QByteArray of any length. Positions are 1-based; 0 means "not found".
#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <stdexcept>

// Raised for a text that is no number (StrToInt, StrToFloat and their users).
class EConvertError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Raised when a file cannot be opened for reading.
class EFOpenError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A key text for the ISAM engine: 204 bytes, stored and passed whole.
struct TKeyStr
{
    int32_t laenge = 0;  // used bytes, 0..200 (little-endian when stored)
    uint8_t s[200] = {}; // key bytes (byte-value mapping), zero after the used ones
};
static_assert(sizeof(TKeyStr) == 204, "TKeyStr is a 204-byte record");

// Float formats of FloatToStrF.
enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

class ToStrings
{
public:
    ToStrings() = default;
    ToStrings(const ToStrings &) = delete;
    ToStrings &operator=(const ToStrings &) = delete;

    // --- Trimming
    QString trim(const QString &s) const;
    QByteArray _TrimSpaces(const QByteArray &S) const;
    QByteArray _TrimLastSpaces(const QByteArray &S) const;
    QString _TrimLastSpaces(const QString &S) const;
    QByteArray TrimSpacesmit0(const QByteArray &S) const;

    // --- Case
    QString AnsiUpperCase(const QString &S) const;
    QByteArray AnsiUpperCase(const QByteArray &S) const;
    QString AnsiLowerCase(const QString &S) const;
    QByteArray StUpcase(const QByteArray &S) const;
    QByteArray StLocase(const QByteArray &S) const;
    QString FastUpperCase(const QString &S) const;
    QString FastLowerCase(const QString &S) const;
    QChar UpCase(QChar c) const;

    // --- Search, copy, insert, delete, replace
    int strPos1(const QString &s1, const QString &s) const;
    int ansistrPos1(const QByteArray &s1, const QByteArray &s) const;
    QString strCopy1(const QString &s, int i1, int i2) const;
    QByteArray ansistrCopy1(const QByteArray &s, int i1, int i2) const;
    void strinsert1(const QString &was, QString &wohin, int pos) const;
    QString strAb(const QString &s, const QString &s1, bool inklusive) const;
    QByteArray ansistrAb(const QByteArray &s, const QByteArray &s1, bool inklusive) const;
    QString strAb(const QString &s, int Zeichen) const;
    QString strBis(const QString &s, const QString &s1, bool inklusive) const;
    QByteArray ansistrBis(const QByteArray &s, const QByteArray &s1, bool inklusive) const;
    QString strBis(const QString &s, int Zeichen) const;
    QString strZwischen(const QString &s, const QString &s1, const QString &s2,
                        bool inklusive) const;
    QString strZwischen(const QString &s, int i1, const QString &s2) const;
    QString strErsetze(const QString &s, const QString &was, const QString &durch) const;
    void strDelete1(QString &s, int index, int count) const;
    void strDelete1(QByteArray &s, int index, int count) const;
    void strDelete1(TKeyStr &s, int index, int count) const;
    void strDeleteIf(QString &s, const QString &s1, int pos) const;
    QString CharReplace(const QString &Source, QChar oldChar, QChar newChar) const;

    // --- Comparison and tests
    int strCmp(const QString &s1, const QString &s2) const;
    int strCmp(const TKeyStr &s1, const TKeyStr &s2) const;
    bool strEqual(const QString &s1, const QString &s2) const;
    int StrLen(const QString &s) const;
    int StrLen(const QByteArray &s) const;
    int StrLen(const TKeyStr &s) const;
    bool Empty(const QString &s) const;
    bool IstZahl(const QString &s, bool streng) const;

    // --- Filling, cutting, centring, repetition
    QString PadCh(const QString &S, QChar Ch, int Len) const;
    QString Pad(const QString &S, int Len) const;
    QString LeftPadCh(const QString &S, QChar Ch, int Len) const;
    QString LeftPad(const QString &S, int Len) const;
    QString PadCut(const QString &S, int Laenge, bool isam) const;
    QByteArray PadCut(const QByteArray &S, int Laenge, bool isam) const;
    TKeyStr PadCut(const TKeyStr &S, int Laenge, bool isam) const;
    QString PadCutUpcase(const QString &S, int Laenge, bool isam) const;
    QByteArray CharStr(char Ch, int Len) const;
    QByteArray CenterCh(const QByteArray &S, char Ch, int Width) const;
    QByteArray Center(const QByteArray &S, int Width) const;
    QString IncStr(const QString &s, int b, QChar Leerz) const;

    // --- Numbers and texts
    int32_t StrToInt(const QString &S) const; // raises EConvertError
    QString IntToStr(int32_t Value) const;
    QString IntToStr(long Value) const;
    QString IntToStr(long long Value) const;
    QString IntToHex(int32_t Value, int Digits) const;
    QString IntToHex(long Value, int Digits) const;
    QString IntToHex(long long Value, int Digits) const;
    QString FloatToStr(double Value) const;
    QString FloatToStrF(double Value, TFloatFormat Format, int Precision, int Digits) const;
    QString GetStringPreis(double d) const;
    // Formats FmtLen characters of Format ("%[index:][-][width][.prec]type", types d u x e f
    // g n m p s) with Args into at most BufLen characters of Buffer; answers the characters
    // written. A bad format or argument raises EConvertError.
    int FormatBuf(QChar *Buffer, int BufLen, const QString &Format, int FmtLen,
                  const QVariantList &Args) const;
    double StrToFloat(const QString &S) const; // raises EConvertError
    bool vals(const QString &s, double &r) const;
    // vals of Latin-1 bytes, as of the text they spell.
    bool vals(const char *bytes, qsizetype len, double &r) const;
    bool valsLang(const QString &s, double &r) const; // vals for 64 characters and more
    double Str2Double(const QString &s) const;
    bool vals1000000e(const QString &s, double &r) const;
    double Str2Double1000000(const QString &s) const;
    QString Str(bool b, const QString &ja, const QString &nein) const;

    // --- Special replacements and files
    QString Konvert2Filename(const QString &s) const;
    QString DoStrichNull(const QString &s) const;
    QString EntferneStrichNull(const QString &s) const;
    QString Konv2MW(const QString &s) const;
    QString QuotedStr(const QString &s) const;
    // Raises EFOpenError when the file cannot be opened.
    void LoadIntoStringsReadOnly(const QString &aFileName, QStringList &aStrings) const;

    // --- Number pictures
    QByteArray __Form(const QByteArray &sMask, double R) const;
    QString _Formansi(const QString &Mask, double R) const;
    QByteArray __LongIntForm(const QByteArray &sMask, int32_t L) const;
    QString Str(int32_t i, int width) const;
    QString Str(uint8_t i, int width) const;
    QString Str(long i, int width) const; // 64-bit (int64_t and qint64)
    QString Str(long long i, int width) const;
    QString NullStr(int32_t i, int width) const;
    QString NullStr(long i, int width) const;
    QString NullStr(long long i, int width) const;
    QString Str(double e, int width, int decimals, QChar Komma) const;
    QString NullStr(double e, int width, int decimals, QChar Komma) const;
    QString Double2Str(double d) const;

    // --- Semicolon rows, comma rows, lists, ADIF fields
    QString FindeWertCSVPrim(int Spalte, const QString &s, bool &da, bool dotrim) const;
    QString FindeWertCSV(int Spalte, const QString &s, bool dotrim) const;
    QString FindeWertCSVFast(int Spalte, const QString &s) const;
    void SetzeWertCSV(int Spalte, const QString &wert, QString &s) const;
    int32_t GetIntCSV(int Spalte, const QString &s) const;
    double GetFloatCSV(int i, const QString &s) const;
    QString FindeWertComma(int Spalte, const QString &s);
    void SetzeWertComma(int Spalte, const QString &wert, QString &s);
    void Semikolon2Komma(QStringList &TS) const;
    void Komma2Semikolon(QStringList &TS) const;
    void explode(const QString &trenner, const QString &s, QStringList *ts) const;
    QString implode(const QString &trenner, const QStringList &ts) const;
    QString StrADIFs(const QString &head, const QString &wert, const QString &typ) const;
    QString FindeWertADIFs(const QString &strADIFVarName, const QString &strLine,
                           const QString &strLineorig) const;

    // --- Characters and short strings
    char Char2qvAnsichar(QChar c) const;
    QChar qvAnsichar2Char(char c) const;
    QChar qvAnsichar2Char(QChar c) const;
    char str2qvansichar(const QString &s) const;
    QString char2str(char c) const;
    QString char2str(QChar c) const;
    QChar str2char(const QString &s) const;
    char Chr(uint8_t b) const;
    QByteArray Str2qvShortString(const QString &s) const;
    QString Str(const QByteArray &s) const;
    // Writes a short string (length byte + max_len bytes) at dest.
    void Short(uint8_t *dest, int max_len, const QByteArray &source) const;
    // Copies Source and a terminating NUL into Dest, never more than DestSize characters.
    QChar *StrPCopy(QChar *Dest, int DestSize, const QString &Source) const;
    void SetLenAnsi(QByteArray &S, int NewLength) const;
    void SetLenShort(QByteArray &S, int NewLength) const;
    QString dbStr(const void *a, int l) const;
    QByteArray dbStrmove(const void *a, int l) const;
    void putdbStr(void *a, int l, const QString &s) const;

    // --- Key texts
    TKeyStr Str2KeyStr(const QByteArray &s) const;
    TKeyStr Str2KeyStr(const QString &s) const;
    QString KeyStr2Str(const TKeyStr &s) const;
    QString int2link(int32_t i, bool isam) const;
    QString link2KeyStr(int32_t i, bool isam) const;
    QString str2link(const QString &s, bool isam) const;

    // --- Registry strings
    bool LeseRegistryString(const QString &key, const QString &was, QString &ergebnis) const;
    bool SchreibeRegistryString(const QString &key, const QString &was, const QString &wert,
                                int32_t iwert) const;

private:
    QString formatMask(const QString &mask, double r, bool integral, int64_t iv) const;
    QStringList TSCommaTemp; // used only by the comma-list operations
};

// The one string toolkit of the process.
ToStrings &oStrings();
