/*
 * Turns contest logs in the Cabrillo, STF and EDI text forms into semicolon-separated records for
 * a label's log table. Einlesen_Logbuch_STF serves all three forms: it reads the text into a list
 * of lines, hands the list to a KontestLeser and stores the records this yields. The lines are
 * parsed twice: Spalten finds out which exchange parts occur and lays out the columns, then Zeilen
 * builds one record per accepted contact. Spalten must run first, since it leaves the column
 * sources and the EDI band that Zeilen works with. Both passes go through parse, where qsoda tells
 * whether the current line belongs to the contact records.
 */
#include "base/FileSS.h"
#include "base/oDates.h"
#include "base/qvstring.h"
#include "import/LogEinlesenFkt.h"
#include "import/LogLeser.h"
#include "platform/codepage.h"
#include "projects/dbProjectTabelle.h"
#include "qso/Baender.h"
#include "qso/Modi.h"
#include "qso/dbQSO.h"

#include <QCoreApplication>
#include <algorithm>
#include <optional>

namespace {

// The values arrive as the plain int art of the reader; parse treats any value other than the
// first two as EDI.
enum KontestArt { kCabrillo = 0, kSTF = 1, kEDI = 2 };

// The next token: the text before the separator, trimmed ("-" counts as empty); the rest
// after it. Without a separator the token is the whole rest.
QString token(QString &rest, QChar trenn)
{
    const qsizetype i = rest.indexOf(trenn);
    QString t;
    if (i < 0) {
        t = rest.trimmed();
        rest.clear();
    } else {
        t = rest.left(i).trimmed();
        // Trimming the rest lets a run of blanks count as one separator when splitting at blanks.
        // With ";" empty fields survive: "A;;B" gives "A", then an empty token, then "B".
        rest = rest.mid(i + 1).trimmed();
    }
    return t == QLatin1String("-") ? QString() : t;
}

// a keeps the text before the first "/", b gets the text after it.
void teile(QString &a, QString &b)
{
    const qsizetype i = a.indexOf(QLatin1Char('/'));
    if (i < 0)
        return;
    // b is set before a is cut, and stays untouched when there is no "/". Callers chain two calls
    // to spread up to three parts: "001/JO31/X" becomes "001" and "JO31/X", then the second call
    // splits that into "JO31" and "X".
    b = a.mid(i + 1);
    a = a.left(i);
}

// The date of the contest log's picture, else in any form log writers use; a value that is
// no date is kept as written, so that the end of the run can name it.
QString datumText(const QString &s, const QString &bild)
{
    int32_t d = oDates().DateStringToDate(s, bild);
    if (d == qddates::BadDate)
        d = oDates().DatumAusLog(s);
    // The dotted form is the one alsJahrMonatTag recognises and turns into the column's yyyymmdd;
    // a text kept as written passes through there unchanged.
    return d == qddates::BadDate ? s.trimmed()
                                 : oDates().DateToDateString(d, QStringLiteral("dd.mm.yyyy"));
}

QString zeitText(const QString &s)
{
    return oDates().TimeToTimeString(oDates().TimeStringToTime(s, QStringLiteral("hhmm")),
                                     QStringLiteral("hh:mm"));
}

// Band name (ADIF style) of a frequency text such as "14025", "144 MHz" or "1,3 GHz"; a number
// without unit counts in units of mhzJeEinheit. Empty when it names no band.
QString bandAusFrequenz(const QString &s, double mhzJeEinheit)
{
    QString t = s.trimmed().toUpper();
    double faktor = mhzJeEinheit;
    if (t.endsWith(QLatin1String("GHZ")))
        faktor = 1000;
    else if (t.endsWith(QLatin1String("MHZ")))
        faktor = 1;
    else if (t.endsWith(QLatin1String("KHZ")))
        faktor = 0.001;
    if (t.endsWith(QLatin1String("HZ")))
        t.chop(3);
    t = t.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !(v > 0))
        return QString();
    return oBaender().Freq2BandName(v * faktor, eBandnameADIF);
}

// The MHz text of a frequency in kHz ("7005" as "7.005"); empty when it is no number.
QString mhzAusKhz(const QString &s)
{
    bool ok = false;
    const double v = s.trimmed().toDouble(&ok);
    if (!ok || !(v > 0))
        return QString();
    QString r = QString::number(v / 1000.0, 'f', 6);
    // Trailing zeros go, but three decimals stay: "7.005000" ends as "7.005", "14.000000" as
    // "14.000", and 14025.5 kHz keeps its fourth decimal as "14.0255".
    while (r.endsWith(QLatin1Char('0')) && r.indexOf(QLatin1Char('.')) < r.size() - 4)
        r.chop(1);
    return r;
}

// Whether a token can be a call: letters and digits, at least one of each.
bool istRufzeichen(const QString &s)
{
    // Other characters neither help nor harm, so "DL1ABC/P" passes while "599" does not. Only
    // capital letters count, which is why callers pass text already in upper case. A locator such
    // as "JO31" passes too, so the test makes sense only for the position where the call is
    // expected.
    bool buchstabe = false, ziffer = false;
    for (QChar c : s) {
        buchstabe = buchstabe || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
        ziffer = ziffer || c.isDigit();
    }
    return buchstabe && ziffer;
}

// Whether a token can be the transmitter number at the end of a contact line.
bool istSendernummer(const QString &s)
{
    // One or two digits qualify; a three-digit report or serial number such as "599" at the end of
    // a line does not.
    if (s.isEmpty() || s.size() > 2)
        return false;
    for (QChar c : s)
        if (!c.isDigit())
            return false;
    return true;
}

// The STF field of that name: the header's names and the line's tokens in step.
QString stfFeld(const QString &header, const QString &zeile, const QString &name)
{
    const QStringList namen = header.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString rest = zeile.trimmed();
    for (qsizetype i = 0; i < namen.size(); ++i) {
        QString t;
        // The last named field takes the whole remaining line, blanks included; the fields before
        // it end at the next blank. A line with fewer tokens than names gives empty texts for the
        // missing ones, and "-" holds the place of an empty field so that names and tokens stay in
        // step.
        if (i + 1 == namen.size()) {
            t = rest.trimmed();
            if (t == QLatin1String("-"))
                t.clear();
        } else {
            t = token(rest, QLatin1Char(' '));
        }
        if (namen.at(i) == name)
            return t;
    }
    return QString();
}

// dd.mm.yyyy as yyyymmdd, hh:mm as hhmm; other texts stay as they are.
QString alsJahrMonatTag(const QString &d)
{
    if (d.size() == 10 && d.at(2) == QLatin1Char('.') && d.at(5) == QLatin1Char('.'))
        return d.mid(6, 4) + d.mid(3, 2) + d.left(2);
    return d.trimmed();
}

QString alsStundeMinute(const QString &z)
{
    // Removes the colon zeitText put in, as the TIME_ON column is four characters wide: "18:05"
    // becomes "1805".
    if (z.size() == 5 && z.at(2) == QLatin1Char(':'))
        return z.left(2) + z.mid(3, 2);
    return z.trimmed();
}

// Joins exchange parts for the SENTall and RCVDall columns: "599", "001", "JO31" and "X" give "599
// 001/JO31/X". Empty parts bring no separator with them.
QString mitTeilen(const QString &a, const QString &b, const QString &c, const QString &d)
{
    QString s = a;
    if (!b.isEmpty())
        s += QLatin1Char(' ') + b;
    if (!c.isEmpty())
        s += QLatin1Char('/') + c;
    if (!d.isEmpty())
        s += QLatin1Char('/') + d;
    return s;
}

// Columns of a contest log; the optional ones follow the six fixed ones.
enum Spalte : uint8_t {
    sCall,
    sDatum,
    sZeit,
    sBand,
    sFreq,
    sMode,
    sRSTs,
    sSENTall,
    sRSTr,
    sRCVD2,
    sRCVD3,
    sRCVD4,
    sRCVDall,
    kOhneQuelle // a column the log does not fill
};

} // namespace

// Every line decides about qsoda by its own "QSO:" start, as no section encloses the contacts. A
// rejected line also returns true, with an empty call and the reason in fehler, so that Zeilen can
// report it rather than pass over it.
bool qdimport::ImportQSOCabrillo(const QString &zeile, KontestQSO &q, bool &qsoda)
{
    const QString z = zeile.toUpper();
    q = KontestQSO{};
    qsoda = z.startsWith(QLatin1String("QSO:"));
    if (!qsoda)
        return false;
    QString rest = z.mid(4).trimmed();
    const QChar blank(QLatin1Char(' '));
    const QString frequenz = token(rest, blank);
    q.band = oBaender().Code2BandName(oBaender().CabName2Code(frequenz), true);
    // the frequency field mostly holds the frequency in kHz rather than a band name
    if (q.band.isEmpty() || q.band.contains(QLatin1Char('?'))) {
        const QString b = bandAusFrequenz(frequenz, 0.001);
        if (!b.isEmpty())
            q.band = b;
    }
    q.freq = oBaender().BandName2FreqS(q.band, QString());
    // a frequency in kHz inside the band is kept as it is, in MHz
    const QString mhz = mhzAusKhz(frequenz);
    // The second lookup guards against a band name that looks like a number: "144" read as kHz is
    // 0.144 MHz, which does not lie in the 144 MHz band, so the frequency derived from the band
    // name stays.
    if (!mhz.isEmpty() && !q.band.isEmpty() && bandAusFrequenz(frequenz, 0.001) == q.band)
        q.freq = mhz;
    q.mode = token(rest, blank);
    ToModi &m = oModi();
    // Replaces the Cabrillo mode by the program's own mode text; an unknown mode stays as written.
    // The loop must stop at the first hit, because q.mode, the value it compares with, has just
    // been changed.
    for (int i = m.MinIndex(); i <= m.MaxIndex(); ++i) {
        const QChar c = m.Index2ModeCode(i);
        if (m.GetModeCode2Cab(c) == q.mode) {
            q.mode = m.GetModeCode2string(c, QString());
            break;
        }
    }
    q.datum = datumText(token(rest, blank), QStringLiteral("yyyy-mm-dd"));
    q.utc = zeitText(token(rest, blank));
    // own call, sent exchange, call, received exchange of the same length, transmitter number
    const QStringList t = rest.split(blank, Qt::SkipEmptyParts);
    const qsizetype n = t.size();
    // Without the two calls the tokens are halved into sent and received exchange; an odd count
    // leaves one token at the end for the transmitter number. With n = 9, mx is 3: own call at 0,
    // sent at 1 to 3, the other call at 4, received at 5 to 7, transmitter at 8.
    const qsizetype mx = (n - 2) / 2;
    const auto abweisen = [&q](const QString &grund) {
        // Resetting q drops the band, date and other values already read, so a rejected line adds
        // no exchange parts to the column search in Spalten and its empty call keeps it out of the
        // records.
        q = KontestQSO{};
        q.fehler = grund;
        return true;
    };
    const auto ohneSendernummer = [&t] {
        return QStringLiteral("\"%1\" am Zeilenende ist keine Sendernummer").arg(t.last());
    };
    // Exchanges of two tokens are left to the fixed reading below, which also splits the second
    // token at "/". The test n >= 4 comes first, since for shorter lines the index 1 + mx could
    // lie outside the list.
    if (n >= 4 && mx != 2 && istRufzeichen(t.at(1 + mx))) {
        if (n % 2 != 0 && !istSendernummer(t.last()))
            return abweisen(ohneSendernummer());
        const auto teil = [](const QString &s) { return s == QLatin1String("-") ? QString() : s; };
        QString *sent[] = {&q.rsts1, &q.rsts2, &q.rsts3, &q.rsts4};
        QString *rcvd[] = {&q.rstr1, &q.rstr2, &q.rstr3, &q.rstr4};
        for (qsizetype i = 0; i < mx; ++i) {
            // Four fields are kept per side; a fifth and later token is added to the fourth with a
            // blank. With mx = 5, the tokens at i = 3 and i = 4 both end up in rsts4 and rstr4.
            const int j = int(std::min<qsizetype>(i, 3));
            QString &s = *sent[j], &r = *rcvd[j];
            const QString &a = t.at(1 + i), &b = t.at(2 + mx + i);
            s = i > 3 ? s + QLatin1Char(' ') + teil(a) : teil(a);
            r = i > 3 ? r + QLatin1Char(' ') + teil(b) : teil(b);
        }
        q.call = teil(t.at(1 + mx));
        return true;
    }
    // no split puts a call in its place
    if (n > 6 && !istRufzeichen(t.at(3)))
        return abweisen(QStringLiteral("kein Rufzeichen an der Stelle der Gegenstation, die "
                                       "Austausche passen nicht zueinander"));
    if (n == 7 && !istSendernummer(t.last()))
        return abweisen(ohneSendernummer());
    if (n < 4)
        return abweisen(QStringLiteral("die Zeile endet vor dem Rufzeichen der Gegenstation"));
    // The split into t left rest untouched, so the tokens are taken again from the own call on.
    // The order of these calls is the order of the fields in the line.
    token(rest, blank); // own call
    q.rsts1 = token(rest, blank);
    q.rsts2 = token(rest, blank);
    teile(q.rsts2, q.rsts3);
    teile(q.rsts3, q.rsts4);
    q.call = token(rest, blank);
    q.rstr1 = token(rest, blank);
    q.rstr2 = token(rest, blank);
    teile(q.rstr2, q.rstr3);
    teile(q.rstr3, q.rstr4);
    return true;
}

// header and qsoda live with the caller from line to line. QSOORDER supplies the field names and
// also leaves the contact list, so contacts are read only after a QSOLIST line that follows it.
// The QSOLIST line itself returns false with an empty q and is therefore not taken for a contact.
bool qdimport::ImportQSOSTF(const QString &zeile, QString &header, KontestQSO &q, bool &qsoda)
{
    const QString z = zeile.toUpper();
    q = KontestQSO{};
    if (z.startsWith(QLatin1String("QSOLIST"))) {
        qsoda = true;
        return false;
    }
    if (z.startsWith(QLatin1String("ENDQSOLIST")))
        qsoda = false;
    if (z.contains(QLatin1String("QSOORDER"))) {
        const qsizetype b = z.indexOf(QLatin1Char(' '));
        header = b < 0 ? QString() : z.mid(b + 1).trimmed().toUpper();
        qsoda = false;
    }
    if (!qsoda)
        return false;
    auto feld = [&](const char *name) { return stfFeld(header, z, QLatin1String(name)); };
    q.datum = datumText(feld("DATE"), QStringLiteral("yyyymmdd"));
    q.utc = zeitText(feld("TIME"));
    const QString band = feld("BAND");
    q.freq = oBaender().BandName2FreqS(band, QString());
    q.band = oBaender().Code2BandName(oBaender().BandName2Code(band), true);
    q.mode = feld("MODE");
    q.call = feld("CALL");
    q.rsts1 = feld("SRST");
    q.rsts2 = feld("SENT");
    teile(q.rsts2, q.rsts3);
    // A second part split off from SENT has precedence; SENT2 is consulted only when SENT held no
    // "/". Either text may contain a further "/", which then fills rsts4. The received side works
    // the same way.
    if (q.rsts3.isEmpty())
        q.rsts3 = feld("SENT2");
    teile(q.rsts3, q.rsts4);
    q.rstr1 = feld("RRST");
    q.rstr2 = feld("RCVD");
    teile(q.rstr2, q.rstr3);
    if (q.rstr3.isEmpty())
        q.rstr3 = feld("RCVD2");
    teile(q.rstr3, q.rstr4);
    return true;
}

// Band and frequency stay empty here, since the EDI form gives them once in the header as PBAND;
// Zeilen fills them in. qsoda is switched on by the records section and off by any other line
// starting with "[".
bool qdimport::ImportQSOEdi(const QString &zeile, KontestQSO &q, bool &qsoda)
{
    const QString z = zeile.toUpper();
    q = KontestQSO{};
    if (z.startsWith(QLatin1String("[QSORECORDS"))) {
        qsoda = true;
        return false;
    }
    // the next section ("[END;...") ends the records
    if (z.startsWith(QLatin1Char('[')))
        qsoda = false;
    if (!qsoda)
        return false;
    QString rest = z.trimmed();
    const QChar semi(QLatin1Char(';'));
    q.datum = datumText(token(rest, semi), QStringLiteral("yymmdd"));
    q.utc = zeitText(token(rest, semi));
    q.call = token(rest, semi);
    static const char *const kModi[] = {"SSB", "CW",   "SSB",  "CW", "AM",
                                        "FM",  "RTTY", "SSTV", "ATV"};
    const QString code = token(rest, semi);
    // The check for a single digit from 1 to 9 keeps the index within the nine entries: code "7"
    // picks entry 6, "RTTY". Any other code leaves the mode empty.
    if (code.size() == 1 && code.at(0) >= QLatin1Char('1') && code.at(0) <= QLatin1Char('9'))
        q.mode = QLatin1String(kModi[code.at(0).unicode() - '1']);
    q.rsts1 = token(rest, semi);
    q.rsts2 = token(rest, semi);
    q.rstr1 = token(rest, semi);
    q.rstr2 = token(rest, semi);
    q.rstr3 = token(rest, semi);
    // The tenth field of the record; for this format Spalten gives it the column GRIDSQUARE and
    // the locator role instead of RCVD4. Fields after it are ignored.
    q.rstr4 = token(rest, semi);
    return true;
}

qdimport::KontestLeser::KontestLeser(QStringList zeilen, int art)
    : zeilen_(std::move(zeilen)), art_(art)
{
}

bool qdimport::KontestLeser::parse(const QString &zeile, QString &header, KontestQSO &q,
                                   bool &qsoda, QString &pband, QString &pfreq) const
{
    switch (art_) {
    case kCabrillo:
        return ImportQSOCabrillo(zeile, q, qsoda);
    case kSTF:
        return ImportQSOSTF(zeile, header, q, qsoda);
    default: {
        const QString z = zeile.toUpper();
        if (z.startsWith(QLatin1String("PBAND="))) {
            pband = oBaender().FreqName2BandName(z.mid(6).trimmed());
            // A band the name lookup does not know is tried as a frequency, where a number without
            // unit counts in MHz, unlike the kHz of the Cabrillo lines.
            if (pband.isEmpty())
                pband = bandAusFrequenz(z.mid(6), 1);
            pfreq = oBaender().BandName2FreqS(pband, QString());
        }
        return ImportQSOEdi(zeile, q, qsoda);
    }
    }
}

// Decides the columns from the whole log, so an exchange column exists only when at least one
// contact fills it. With behalten the label's existing columns keep their places; without it the
// layout is built anew. Besides LL it sets spalten_, da_, pband_ and pfreq_.
void qdimport::KontestLeser::Spalten(TLLogbuch &LL, bool behalten)
{
    bool qsoda = false;
    QString header;
    KontestQSO q;
    spalten_.clear();
    for (bool &d : da_)
        d = false;
    pband_.clear();
    pfreq_.clear();
    for (const QString &z : zeilen_) {
        parse(z, header, q, qsoda, pband_, pfreq_);
        if (!qsoda)
            continue;
        const QString *teil[8] = {&q.rsts1, &q.rsts2, &q.rsts3, &q.rsts4,
                                  &q.rstr1, &q.rstr2, &q.rstr3, &q.rstr4};
        for (int i = 0; i < 8; ++i)
            da_[i] = da_[i] || !teil[i]->isEmpty();
    }

    struct Def
    {
        Spalte s;
        const char *name;
        uint8_t anz;
    };
    QList<Def> defs = {{sCall, "CALL", 20}, {sDatum, "QSO_DATE", 10}, {sZeit, "TIME_ON", 4},
                       {sBand, "BAND", 10}, {sFreq, "FREQ", 10},      {sMode, "MODE", 10}};
    if (da_[0])
        defs.append({sRSTs, "RST_SENT", 3});
    if (da_[1] || da_[2] || da_[3])
        defs.append({sSENTall, "SENTall", 20});
    if (da_[4])
        defs.append({sRSTr, "RST_RCVD", 3});
    if (da_[5])
        defs.append({sRCVD2, "RCVD2", 10});
    if (da_[6])
        defs.append({sRCVD3, "RCVD3", 10});
    if (da_[7])
        defs.append(art_ == kEDI ? Def{sRCVD4, "GRIDSQUARE", 6} : Def{sRCVD4, "RCVD4", 10});
    if (da_[5] || da_[6] || da_[7])
        defs.append({sRCVDall, "RCVDall", 20});

    // the column of each definition: on a re-read the one of its name the label has, so that
    // what the label points at stays; the others follow the label's columns
    QList<int> platz(defs.size(), -1);
    int frei = 0;
    if (behalten) {
        while (frei < kSpaltenMax && !LL.DBBlock[frei].s.bytes().isEmpty())
            ++frei;
        // The first column bearing exactly the name is taken; a definition without a match keeps
        // -1 and gets the next free place below. Once kSpaltenMax is reached, the remaining
        // definitions have no column and are skipped.
        for (qsizetype i = 0; i < defs.size(); ++i)
            for (int k = 0; k < frei && platz[i] < 0; ++k)
                if (LL.DBBlock[k].s.bytes() == defs[i].name)
                    platz[i] = k;
    } else {
        for (DBFeld &f : LL.DBBlock)
            f = DBFeld{};
    }
    for (int &k : platz)
        if (k < 0 && frei < kSpaltenMax)
            k = frei++;
    // a kept column the log no longer fills stays empty
    spalten_ = QList<uint8_t>(frei, kOhneQuelle);
    // The report columns are optional, and a number left from an earlier read would point at a
    // column that is no longer filled. The locator role is cleared for EDI alone, the only format
    // that assigns it below.
    LL.RSTsNr = LL.RSTrNr = 0;
    if (art_ == kEDI)
        LL.LocatorNr = 0;
    for (qsizetype i = 0; i < defs.size(); ++i) {
        const int k = platz[i];
        if (k < 0)
            continue;
        DBFeld &f = LL.DBBlock[k];
        f = DBFeld{};
        const Def &d = defs.at(i);
        f.s.setBytes(d.name);
        f.anz = d.anz;
        // Roles count columns from 1, so that 0 can mean that no column has the role.
        const int nr = k + 1;
        switch (d.s) {
        case sCall:
            LL.RufZNr = nr;
            break;
        case sDatum:
            f.typ = 'D';
            f.Format.setBytes("yyyymmdd");
            LL.DatumNr = nr;
            break;
        case sZeit:
            f.Format.setBytes("hhmm");
            LL.UTCNr = nr;
            break;
        case sBand:
            LL.BandNr = nr;
            break;
        case sFreq:
            LL.FreqNr = nr;
            break;
        case sMode:
            LL.ModeNr = nr;
            break;
        case sRSTs:
            LL.RSTsNr = uint8_t(nr);
            break;
        case sRSTr:
            LL.RSTrNr = uint8_t(nr);
            break;
        case sRCVD4:
            if (art_ == kEDI)
                LL.LocatorNr = nr;
            break;
        default:
            break;
        }
        spalten_[k] = uint8_t(d.s);
    }
    // Must be the separator Zeilen puts between the values.
    LL.Trennz = ';';
}

// Parses the lines afresh and hands each record with its running number, from 1, to f; when f
// returns false the run ends. The result counts the records handed over, including the one at
// which f stopped. The list of rejected lines is started anew on every run.
int qdimport::KontestLeser::Zeilen(const std::function<bool(const QByteArray &, int)> &f) const
{
    bool qsoda = false;
    QString header, pband = pband_, pfreq = pfreq_;
    KontestQSO q;
    int n = 0;
    int nr = 0;
    abgewiesen_.clear();
    for (const QString &z : zeilen_) {
        // Counts every line, also headers and blank ones, so that the number in a rejection
        // message is the line's place in the file.
        ++nr;
        const bool kontakt = parse(z, header, q, qsoda, pband, pfreq);
        // Blank lines within the records also parse as contacts without a call; they are skipped
        // below without being reported.
        if (kontakt && qsoda && q.call.isEmpty() && !z.trimmed().isEmpty())
            abgewiesen_.append(QStringLiteral("Zeile %1: %2")
                                   .arg(nr)
                                   .arg(q.fehler.isEmpty()
                                            ? QStringLiteral("kein Rufzeichen der Gegenstation")
                                            : q.fehler));
        if (!qsoda || q.call.isEmpty())
            continue;
        if (art_ == kEDI) {
            // PBAND of the header, also when it follows in the file
            if (q.band.isEmpty())
                q.band = pband_;
            if (q.freq.isEmpty())
                q.freq = pfreq_;
        }
        QString zeile;
        bool gefuellt = false;
        for (qsizetype k = 0; k < spalten_.size(); ++k) {
            QString w;
            switch (Spalte(spalten_.at(k))) {
            case kOhneQuelle:
                break;
            case sCall:
                w = q.call;
                break;
            case sDatum:
                w = alsJahrMonatTag(q.datum);
                break;
            case sZeit:
                w = alsStundeMinute(q.utc);
                break;
            case sBand:
                w = q.band;
                break;
            case sFreq:
                w = q.freq;
                break;
            case sMode:
                w = q.mode;
                break;
            case sRSTs:
                w = q.rsts1;
                break;
            case sSENTall:
                w = mitTeilen(q.rsts1, q.rsts2, q.rsts3, q.rsts4);
                break;
            case sRSTr:
                w = q.rstr1;
                break;
            case sRCVD2:
                w = q.rstr2;
                break;
            case sRCVD3:
                w = q.rstr3;
                break;
            case sRCVD4:
                w = q.rstr4;
                break;
            case sRCVDall:
                w = mitTeilen(q.rstr1, q.rstr2, q.rstr3, QString());
                break;
            }
            // A semicolon inside a value would shift all later columns of the record, so it
            // becomes a comma.
            w.replace(QLatin1Char(';'), QLatin1Char(','));
            w.truncate(255);
            gefuellt = gefuellt || !w.isEmpty();
            if (k > 0)
                zeile += QLatin1Char(';');
            zeile += w;
        }
        if (!gefuellt)
            continue;
        ++n;
        if (!f(qdplatform::unicodeToAnsi(zeile).left(kZeileMax), n))
            break;
    }
    return n;
}

bool qdimport::Einlesen_Logbuch_STF(TLogEinlesenFkt &run, int art)
{
    if (!run.itext)
        return false;
    TdbProject *label = run.dbProjectFest;
    TLLogbuch LL;
    label->getLL_(LL);
    const int schritt = run.hintergrund ? 100 : 1000;
    run.Fortschritt(eEinlesenLBFStart, 0, 10 * schritt, QStringLiteral("Öffne Datei ..."));
    QCoreApplication::processEvents();

    QStringList zeilen;
    TFileSS &datei = *run.itext;
    // The text is already open when it gets here, so reading has to go back to its beginning.
    datei.reset();
    // a large file shows how far it is read, in KiB, and can be cancelled meanwhile
    const int64_t groesse = std::max<int64_t>(datei.size(), 0);
    int64_t gelesen = 0;
    QString z;
    while (!datei.Ende() && datei.GetLn(z, -1, false)) {
        zeilen << z;
        // Counts characters plus one for the line end, which only approximates the bytes of the
        // file; the progress value is therefore capped at the file size.
        gelesen += z.size() + 1;
        if (zeilen.size() % 20000 == 0) {
            const QString lese = QStringLiteral("Lese Datei ...");
            // At the first 20000 lines the progress is started again with the file size as its
            // end, then the current position is reported. A cancel here returns before setLL, so
            // the label still has its old layout.
            if ((zeilen.size() == 20000 &&
                 run.Fortschritt(eEinlesenLBFStart, 0, int32_t(groesse >> 10), lese)) ||
                run.Fortschritt(eEinlesenLBFProgress, int32_t(std::min(gelesen, groesse) >> 10),
                                int32_t(groesse >> 10), lese))
                return false;
            QCoreApplication::processEvents();
        }
    }
    KontestLeser leser(std::move(zeilen), art);
    std::optional<DrucklisteSichern> druckliste;
    // Taken before the new layout reaches the label; the matching Zurueck runs at the end, and
    // only when storing succeeded.
    if (run.updateDatei)
        druckliste.emplace(label);
    leser.Spalten(LL, run.updateDatei);
    label->setLL(LL);
    if (leser.Zeilenzahl() > 0)
        run.Fortschritt(eEinlesenLBFStart, 0, leser.Zeilenzahl(),
                        QStringLiteral("Einlesen Logbuch ..."));
    int32_t gespeichert = 0;
    const bool ok = qdimport::SpeichereZeilen(run, label, schritt, 1, gespeichert,
                                              [&](const auto &zeile) { leser.Zeilen(zeile); });
    // Abgewiesen is filled while Zeilen runs, so it has its content only after SpeichereZeilen has
    // drawn the records.
    if (const QStringList a = leser.Abgewiesen(); !a.isEmpty()) {
        QStringList gezeigt = a.mid(0, 20);
        if (a.size() > 20)
            gezeigt << QStringLiteral("…");
        const QString was =
            art == kCabrillo ? QStringLiteral("QSO-Zeile") : QStringLiteral("Kontaktzeile");
        run.hinweise
            << (a.size() == 1
                    ? QStringLiteral("1 %1 nicht eingelesen (%2).").arg(was)
                    : QStringLiteral("%1 %2n nicht eingelesen (%3).").arg(a.size()).arg(was))
                   .arg(gezeigt.join(QStringLiteral("; ")));
    }
    // The layout is fetched again so that the count goes into the label's present state and not
    // into the copy from before storing.
    label->getLL_(LL);
    LL.LogbuchAnzahl = gespeichert;
    label->setLL(LL);
    run.Fortschritt(eEinlesenLBFEnd, 0, 0, QString());
    return ok && (!druckliste || druckliste->Zurueck(label));
}
