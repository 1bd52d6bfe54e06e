// The log of the family's older logbook program: its keys, key texts and columns, and the
// formatted column texts of its records.
#include "base/oDates.h"
#include "base/oStrings.h"
#include "qso/QSOPrefix.h"
#include "qso/Baender.h"
#include "qso/Modi.h"
#include "qso/QSOFeldFormat.h"
#include "qso/QSOIntern.h"
#include "qso/dbQSO.h"

#include <cmath>
#include <limits>
#include <cstddef>
#include <cstring>

using namespace qdqso;
using namespace qdqso::intern;

namespace {

// Yields exactly one byte, so the parts that follow in a key keep their offsets.
QByteArray zeichen(QChar c)
{
    return padCut(ansiBytes(QString(c)), 1);
}

// Mode code followed by the band code of the first frequency.
QByteArray modeBand(const TLogBuchZ2000 &r)
{
    return zeichen(oModi().GetModeCode(r.amMode.str())) + zeichen(oBaender().Freq2Code(r.freq1()));
}

// The flag goes to the award mode lookup: the DXCC keys 12 and 13 pass true, the DOK key 15 passes
// false.
QByteArray awardMode(const TLogBuchZ2000 &r, bool award)
{
    return zeichen(oModi().DXAwMode2Char(oModi().GetModeCodeAward(r.amMode.str(), award)));
}

QByteArray sortKey(const QString &s)
{
    return ansiBytes(s);
}

} // namespace

// The order of the add calls numbers the keys, so it has to follow the cases of BuildKeyZ2000.
// Only key 1 names SQL columns; the others pass an empty column text.
void KeysZ2000(ToKeys &keys)
{
    keys.add(8, true, QStringLiteral("amDatum,amUTCf"));
    // Keys 2 to 16 in order. Each length is the sum of the parts BuildKeyZ2000 joins: key 2 is 14
    // for the call, 4 for the date and 4 for the time, 22 in all; key 12 is 6 + 1 + 1 + 1 + 4 =
    // 13. A part changed there needs its length changed here. Key 2 alone refuses duplicates, and
    // it is the main key getHauptKeyNr names for this log.
    static const struct
    {
        uint8_t len;
        bool dup;
    } weitere[] = {{22, false}, {18, true}, {16, true}, {1, true},  {16, true},
                   {4, true},   {8, true},  {8, true},  {4, true},  {4, true},
                   {13, true},  {13, true}, {18, true}, {15, true}, {8, true}};
    for (const auto &k : weitere)
        keys.add(k.len, k.dup, QString());
}

// Joins fixed-width parts, so comparing key bytes orders first by the leading field and then by
// each later one. The parts shared by several keys are prepared before the switch.
QByteArray BuildKeyZ2000(const TLogBuchZ2000 &r, int k)
{
    const QByteArray d = sortKey(oDates().DateToSortString(r.amDatum, true));
    const QByteArray t = sortKey(oDates().TimeToSortString(r.amUTCf, true));
    const QByteArray b = zeichen(oBaender().Freq2Code(r.freq1()));
    // Y and J both mean a received QSL here; folding them into J keeps such records together in
    // keys 12, 13 and 15.
    const char qsl = r.amQSL_r == 'Y' ? 'J' : r.amQSL_r;
    const QByteArray q(1, qsl);
    switch (k) {
    case 1:
        return d + t;
    // The call passes through the prefix service when one is set, else it is taken as stored. Key
    // 14 always uses the stored call, so the two keys can file one record under different texts.
    case 2: {
        const auto &p = qdqso::prefixDienst();
        const QString call = p.callAusCall ? p.callAusCall(r.amCall.str()) : r.amCall.str();
        return padCut(ansiBytes(call), 14) + d + t;
    }
    case 3:
        return padCut(r.amDOK8.bytes(), 8) + modeBand(r) + d + t;
    case 4:
        return padCut(r.amDXCC.bytes(), 6) + modeBand(r) + d + t;
    case 5:
        // The raw byte of the field, not a character made from it.
        return QByteArray(1, char(r.selektiert));
    case 6:
        return padCut(r.amWAE.bytes(), 6) + modeBand(r) + d + t;
    case 7:
        return padCut(r.amState.bytes(), 2) + modeBand(r);
    case 8:
        return padCut(r.amLOC.bytes(), 6) + modeBand(r);
    case 9:
        return padCut(r.amCountyKZ.bytes(), 6) + modeBand(r);
    case 10:
        return padCut(r.amWAZ.bytes(), 2) + modeBand(r);
    case 11:
        return padCut(r.amContinent.bytes(), 2) + modeBand(r);
    case 12:
        return padCut(r.amDXCC.bytes(), 6) + q + b + awardMode(r, true) + d;
    case 13:
        return padCut(r.amDXCC.bytes(), 6) + q + awardMode(r, true) + b + d;
    case 14:
        return padCut(r.amCall.bytes(), 14) + d;
    case 15:
        return padCut(r.amDOK8.bytes(), 8) + q + b + awardMode(r, false) + d;
    case 16:
        return padCut(r.amIOTANr.bytes(), 6) + modeBand(r);
    // A key number outside 1 to 16 gives an empty key.
    default:
        return QByteArray();
    }
}

// Date and time stand beside the record blob as columns of their own because key 1 is built on
// them in SQL.
QStringList SpaltenZ2000()
{
    return {QStringLiteral("amDatum:longint:KEY"), QStringLiteral("amUTCf:longint:KEY"),
            QStringLiteral("Rec:BLOB:")};
}

// InBuffer true copies from the row into the record, false from the record into the row. Only the
// date and time columns are handled here, not the blob. The column names must match SpaltenZ2000.
void ZuordnenZ2000(uint8_t *WorkBuffer, TSqliteFelder &Felder, bool InBuffer)
{
    constexpr size_t datum = offsetof(TLogBuchZ2000, amDatum);
    constexpr size_t zeit = offsetof(TLogBuchZ2000, amUTCf);
    const QString nDatum = QStringLiteral("amDatum"), nZeit = QStringLiteral("amUTCf");
    if (InBuffer) {
        const int32_t d = Felder.getWert(nDatum).toInt();
        const int32_t t = Felder.getWert(nZeit).toInt();
        // WorkBuffer is a plain byte pointer, so the numbers are copied bytewise at the record's
        // own offsets, without relying on alignment.
        std::memcpy(WorkBuffer + datum, &d, 4);
        std::memcpy(WorkBuffer + zeit, &t, 4);
        return;
    }
    int32_t d = 0, t = 0;
    std::memcpy(&d, WorkBuffer + datum, 4);
    std::memcpy(&t, WorkBuffer + zeit, 4);
    Felder.SetWert(nDatum, QString::number(d));
    Felder.SetWert(nZeit, QString::number(t));
}

namespace {

enum class Art { Leer, Text, Datum, Zeit, Zahl, Zeichen, Roh, Kopie };

// art tells which member counts: text for Text, Zeichen and Roh, wert for Datum and Zeit, zahl for
// Zahl. The others stay empty or 0.
struct AltSpalte
{
    Art art = Art::Leer;
    QString text;
    int32_t wert = 0;
    double zahl = 0;
};

AltSpalte spalte(const TLogBuchZ2000 &r, int index)
{
    // The text column table is asked first, so an index it knows never reaches the switch.
    if (const Z2000Textspalte *t = z2000Textspalte(index))
        return AltSpalte{Art::Text, t->lies(r), 0, 0};
    switch (index) {
    case 2:
        return AltSpalte{Art::Datum, QString(), r.amDatum, 0};
    case 3:
        return AltSpalte{Art::Zeit, QString(), r.amUTCf, 0};
    case 4:
        return AltSpalte{Art::Zahl, QString(), 0, r.freq1()};
    case 11:
        return AltSpalte{Art::Zeit, QString(), r.amUTCt, 0};
    case 12:
        return AltSpalte{Art::Zahl, QString(), 0, r.freq2()};
    case 22:
        return AltSpalte{Art::Zeichen, oStrings().char2str(r.amQSL_r), 0, 0};
    case 23:
        return AltSpalte{Art::Zeichen, oStrings().char2str(r.amQSL_w), 0, 0};
    case 24:
        return AltSpalte{Art::Roh, r.amDXCC.str(), 0, 0};
    case 100:
        // Carries no value from the record; QSOA2000Text fetches the copy number when it formats
        // the column.
        return AltSpalte{Art::Kopie, QString(), 0, 0};
    default:
        return AltSpalte{};
    }
}

QString zahlText(double v, const QString &F)
{
    // Zero or less counts as no frequency and gives ten blanks whatever the format, even for BAND.
    if (v <= 0)
        return QString(10, QLatin1Char(' '));
    if (F.isEmpty())
        return QString::fromLatin1(oStrings().__Form("#####,###", v));
    if (F == QLatin1String("BAND"))
        return oBaender().Freq2BandName(v, eBandnameNormal);
    QString bild = F;
    // A 9 in the format is a digit place like #, so "99999" becomes "#####".
    bild.replace(QLatin1Char('9'), QLatin1Char('#'));
    const QByteArray b = bild.toLatin1();
    const bool komma = F.contains(QLatin1Char(',')) || F.contains(QLatin1Char('.'));
    // A whole number beyond int32 goes through the real-number picture, which shows every
    // digit or the picture's overflow text.
    const double gerundet = std::nearbyint(v);
    // Only the upper limit needs a test, since v is above 0 here. With "99999", 14250.4 is rounded
    // to 14250 and takes the integer picture; 3000000000 does not fit and takes the real-number
    // one.
    const bool passt = gerundet <= double(std::numeric_limits<int32_t>::max());
    const QByteArray r = komma || !passt ? oStrings().__Form(b, komma ? v : gerundet)
                                         : oStrings().__LongIntForm(b, int32_t(gerundet));
    return oStrings().trim(QString::fromLatin1(r));
}

QString textFormat(const QString &v, const QString &F)
{
    // Only the first colon goes for "hhmm"; other time pictures are no text formats here.
    if (F == QLatin1String("hhmmss")) {
        // For example "12:34" becomes "1234". A text of one character is left untrimmed.
        QString r = v.size() > 1 ? oStrings().trim(v) : v;
        const int c = r.indexOf(QLatin1Char(':'));
        if (c >= 0)
            r.remove(c, 1);
        return r.left(F.size());
    }
    return FormatAnwenden(v, F);
}

} // namespace

// IstDatumWert is written only for a date column, so callers must look at istdatum before using
// it. An index without a column gives an empty text.
QString QSOA2000Text(const TLogBuchZ2000 &rec, int index, const QString &FormatString,
                     bool &istdatum, int32_t &IstDatumWert)
{
    istdatum = false;
    const AltSpalte s = spalte(rec, index);
    // Only the date and time pictures are limited to 40 characters; text and number columns get
    // the whole format.
    const QString bild = FormatString.left(40);
    switch (s.art) {
    case Art::Text:
        return textFormat(s.text, FormatString);
    case Art::Datum:
        istdatum = true;
        IstDatumWert = s.wert;
        return oDates().DateToDateString(s.wert,
                                         bild.isEmpty() ? QStringLiteral("dd.mm.yyyy") : bild);
    case Art::Zeit:
        return oDates().TimeToTimeString(s.wert, bild.isEmpty() ? QStringLiteral("hh:mm") : bild);
    case Art::Zahl:
        return zahlText(s.zahl, FormatString);
    case Art::Zeichen:
    case Art::Roh:
        return s.text;
    case Art::Kopie: {
        // Without a registered print service the copy number is 0.
        const auto &kopie = qsoDienste().DruckKopieNr;
        return oStrings().NullStr(int32_t(kopie ? kopie() : 0), 3);
    }
    case Art::Leer:
        break;
    }
    return QString();
}
