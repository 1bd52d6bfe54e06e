/*
 * Fetches the page of a call sign from QRZ.com and reduces its HTML to the numbered entries of
 * LastResult. callbookautoalt_sucheundParseQRZCOM downloads the page itself; the request chain C1
 * to C3 fetches, logs in and fetches again before DAF parses; the browser route moves through the
 * WBC_QRZ steps. There WebBrowFkt acts on the step kept in the browser object, Login, Login2 and
 * Login3 set the next one, and the timer's Tag tells BrowOnTimer whether to report with
 * FertigProcQRZ. Log-in values are handed over after istQRZSeite has accepted the address.
 */
#include "web/dbwebQRZcom.h"

#include "base/FileBaseSS.h"
#include "base/Sprache.h"
#include "base/oMessages.h"
#include "data/oSetups.h"
#include "platform/codepage.h"
#include "prefix/oPrefix.h"
#include "web/Async.h"
#include "web/WebCallFkt.h"
#include "web/WebCallIntern.h"
#include "web/WebDBBrow.h"

#include <QFile>
#include <QThread>
#include <QTime>
#include <QUrl>

namespace {

// Either text marks a page seen without a log-in. C2 and Login look for both; Parse looks for the
// first in lower case, because its text has been recased by then.
const QString loginMarke1 = QStringLiteral("Login is required for additional detail");
const QString loginMarke2 = QStringLiteral("Please Login to Continue");

// Blocks the calling thread between the writing of a page file and its reading; a warteMs of zero
// or less skips the wait.
void qrzWarte()
{
    if (TdbwebQRZcom::Konfig().warteMs > 0)
        QThread::msleep(ulong(TdbwebQRZcom::Konfig().warteMs));
}

// Keeps only the text after each marker that entry 1 holds (compared in lower case).
void markerSchnitt(QString &e)
{
    // The longer markers come before the bare "primary only for:", which would otherwise cut first
    // and leave their commas and "silent key" in the address.
    for (const QString &m : {QStringLiteral("primary only for.,,,,"),
                             QStringLiteral("primary only for:, ,silent key ,silent key,, , ,"),
                             QStringLiteral("primary only for:")}) {
        const qsizetype p = e.toLower().indexOf(m);
        if (p >= 0)
            e = e.mid(p + m.size());
    }
}

// The first steps of the block and one-line rules: from "csign" up to three characters
// before "style", without tabs, apostrophes, blanks as entities and stray ">".
QString qrzBlockAnfang(const QString &text)
{
    // The callers make sure that "csign" is present. When no "style" follows it, the block has no
    // known end and the result is empty.
    QString t = text.mid(text.indexOf(QStringLiteral("csign")));
    const qsizetype st = t.indexOf(QStringLiteral("style"));
    t = st < 0 ? QString() : t.left(qMax<qsizetype>(0, st - 3));
    t.remove(QLatin1Char('\t'));
    t.remove(QLatin1Char('\''));
    t.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    if (t.contains(QLatin1Char('>')))
        t = qdwebcall::ohneSpitzeVorTag(t);
    return t;
}

// Whole-page rule: each "<p>" becomes a semicolon, which then separates the address lines. After
// the tags are gone, "x;12 elm road;springfield;usa" gives "12 Elm Road,Springfield": the text
// before the first semicolon and the part after the last one are not taken.
void qrzBlockRegel(QString &e1, const QString &text)
{
    QString t = qrzBlockAnfang(text);
    t.remove(QStringLiteral("<b>"));
    t.remove(QStringLiteral("</b>"));
    // Has to happen before ohneTags, which would remove the paragraph tags and with them the line
    // limits.
    t.replace(QStringLiteral("<p>"), QStringLiteral(";"));
    t.remove(QStringLiteral("</p>"));
    t = qdwebcall::trimD(qdwebcall::ohneTags(t));
    const qsizetype sp = t.indexOf(QLatin1Char(';'));
    if (sp >= 0)
        t = t.mid(sp + 1);
    t = qdwebcall::utf8Regel(t);
    if (t.contains(QLatin1Char(';'))) {
        const QStringList teile = t.split(QLatin1Char(';'));
        for (qsizetype i = 0; i + 1 < teile.size(); ++i)
            e1 += QLatin1Char(',') + TdbwebQRZcom::WortAnfaengeGross(teile[i]);
    } else {
        // With no second semicolon there is nothing to split, and the whole text replaces the
        // entry instead of being added to it.
        e1 = TdbwebQRZcom::WortAnfaengeGross(t);
    }
    if (e1.startsWith(QLatin1Char(',')))
        e1.remove(0, 1);
    if (e1.endsWith(QLatin1Char(',')))
        e1.chop(1);
    markerSchnitt(e1);
}

// Rule for a page that is a single line: the block is taken as one piece, without a split at
// paragraphs, and added after ", " to what the entry holds.
void qrzEinzeilRegel(QString &e1, const QString &text)
{
    const QString t =
        qdwebcall::utf8Regel(qdwebcall::trimD(qdwebcall::ohneTags(qrzBlockAnfang(text))));
    const QString n = TdbwebQRZcom::WortAnfaengeGross(t);
    e1 = e1.isEmpty() ? n : e1 + QStringLiteral(", ") + n;
    markerSchnitt(e1);
}

// One name or address line of the block, cleaned; tags become commas.
QString qrzBlockZeile(const QString &zeile, const QString &call)
{
    QString s = zeile;
    s.remove(QLatin1Char('\t'));
    s.remove(QLatin1Char('\''));
    s.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    // A free-standing ">" in the text is turned into a word first, so that the tag loop below does
    // not take it for the end of a tag.
    s.replace(QStringLiteral(" > "), QStringLiteral(" to "));
    s = qdwebcall::ohneSpitzeVorTag(s);
    // Each round replaces the first tag with a comma, so "a<br>b" becomes "a,b". It stops when no
    // "<" is left or the first ">" does not come after it, which also keeps the loop from running
    // on without end.
    for (;;) {
        const qsizetype lt = s.indexOf(QLatin1Char('<'));
        const qsizetype gt = s.indexOf(QLatin1Char('>'));
        if (lt < 0 || gt <= lt)
            break;
        s = s.left(lt) + QLatin1Char(',') + s.mid(gt + 1);
    }
    s = qdwebcall::utf8Regel(qdwebcall::trimD(s));
    // One pass halves a run of commas rather than reducing it to one: ",,,," becomes ",,".
    s.replace(QStringLiteral(",,"), QStringLiteral(","));
    if (!call.isEmpty()) {
        // The call is removed together with the comma after it, in capitals or not: for dl1abc,
        // "DL1ABC,Main Road" becomes "Main Road". The search goes on at the place of the removal,
        // as the text has moved up.
        const QString m = call.toUpper() + QLatin1Char(',');
        for (qsizetype p = s.toUpper().indexOf(m); p >= 0; p = s.toUpper().indexOf(m, p))
            s.remove(p, m.size());
    }
    // A lone comma is what remains of a line with one tag and no text; cleared, it adds nothing to
    // the address.
    if (s == QLatin1String(","))
        s.clear();
    return s;
}

// Ties the label of a detail row on the page to the index of the result entry that takes its
// value.
struct QrzFeld
{
    const char *label;
    int eintrag;
};
const QrzFeld qrzFelder[] = {{"Grid Square", 25}, {"US State", 5}, {"US County", 12},
                             {"QSL Info", 17},    {"IOTA", 7},     {"CQ Zone", 31},
                             {"ITU Zone", 32}};

// Can be given a whole page or one line. A label that is not found leaves its entry alone, so
// line-by-line calls add up.
void qrzFelderLesen(TCallDataArr &r, const QString &text)
{
    for (const QrzFeld &f : qrzFelder)
        TdbwebQRZcom::LeseFeld(r, text, QLatin1String(f.label), f.eintrag);
}

// Rule for a page of several lines, run as a small state machine. Hidden lines are dropped first,
// then CDATA sections, and what is left feeds the address block and the detail fields. The block
// opens after a line with "csign" and ends at the first line with one of the closing words.
void qrzZeilenRegel(TCallDataArr &r, const QStringList &zeilen, const QStringList &versteckt,
                    const QString &call)
{
    bool imCData = false;
    bool csignGesehen = false;
    bool imBlock = false;
    for (const QString &zeile : zeilen) {
        bool verdeckt = false;
        // The class attribute has to be exactly the hidden name; an element with several classes
        // is not recognised as hidden.
        for (const QString &k : versteckt)
            if (zeile.contains(QStringLiteral("class=\"") + k + QLatin1Char('"')))
                verdeckt = true;
        if (verdeckt)
            continue;
        if (imCData) {
            if (zeile.contains(QStringLiteral("]]>")))
                imCData = false;
            continue;
        }
        // A section that opens and closes on the same line is not skipped, since no later line
        // would end the skipping.
        if (zeile.contains(QStringLiteral("<![CDATA[")) && !zeile.contains(QStringLiteral("]]>"))) {
            imCData = true;
            continue;
        }
        if (imBlock) {
            if (zeile.contains(QStringLiteral("Lookups")) ||
                zeile.contains(QStringLiteral("Mailing")) ||
                zeile.contains(QStringLiteral("Use mouse")) ||
                zeile.contains(QStringLiteral("href"))) {
                imBlock = false;
                // Both flags are cleared; with csignGesehen still set, the next line would open
                // the block again.
                csignGesehen = false;
                continue;
            }
            if (zeile.contains(QStringLiteral("DX Atlas")))
                continue;
            const QString s = qrzBlockZeile(zeile, call);
            // A line that holds nothing but tags or blanks adds nothing.
            if (!s.isEmpty()) {
                const QString n = TdbwebQRZcom::WortAnfaengeGross(s);
                r[1] = r[1].isEmpty() ? n : r[1] + QStringLiteral(", ") + n;
                markerSchnitt(r[1]);
            }
        }
        if (zeile.contains(QStringLiteral("csign")))
            csignGesehen = true;
        // Set after the block step, so the line with "csign" is not itself read as an address
        // line; the block begins with the next one.
        if (csignGesehen)
            imBlock = true;
        qrzFelderLesen(r, zeile);
    }
}

// Class names that a "{display:none;}" rule hides.
QStringList qrzVersteckteKlassen(const QStringList &zeilen)
{
    QStringList r;
    const QString m = QStringLiteral("{display:none;}");
    for (const QString &z : zeilen) {
        const qsizetype p = z.indexOf(m);
        if (p < 0)
            continue;
        // The name is what lies between the last dot before the rule and the rule itself: ".ab
        // {display:none;}" gives "ab". One rule per line is read.
        const qsizetype punkt = z.lastIndexOf(QLatin1Char('.'), p);
        QString n = z.mid(punkt + 1, p - punkt - 1);
        n.remove(QLatin1Char(' '));
        if (!n.isEmpty())
            r << n;
    }
    return r;
}

} // namespace

TdbwebQRZcom::TKonfig &TdbwebQRZcom::Konfig()
{
    static TKonfig k;
    return k;
}

TdbwebQRZcom::TdbwebQRZcom()
{
    UseNetClient = true;
    ewebcalldb = eWebCallDBQRZ;
    ewebexterndb = eExternWebDBQRZ;
    Kuerzel = QStringLiteral("QRZcom");
    Name = QStringLiteral("QRZ.com");
    // Link is built once here, so a server changed later in Konfig() shows in SeitenAdresse and
    // LoginAdresse but not in Link.
    Link = QStringLiteral("https://") + Konfig().server;
}

QString TdbwebQRZcom::SeitenAdresse(const QString &call)
{
    return QStringLiteral("https://") + Konfig().server + QStringLiteral("/db/") + call;
}

QString TdbwebQRZcom::LoginAdresse()
{
    return QStringLiteral("https://") + Konfig().server + QStringLiteral("/login");
}

QString TdbwebQRZcom::LogbuchAdresse()
{
    return QStringLiteral("https://") + Konfig().logbook + QStringLiteral("/");
}

// Gate in front of the places that hand over user name and password. The whole host has to equal
// the configured server or domain, so a longer name that merely contains one is refused. The host
// is compared without its port, so a configured name with a port does not match.
bool TdbwebQRZcom::istQRZSeite(const QString &adresse)
{
    const QUrl u(adresse);
    if (u.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
        return false;
    const QString h = u.host().toLower();
    return !h.isEmpty() && (h == Konfig().server.toLower() || h == Konfig().domain.toLower());
}

// ---------------------------------------------------------------- page parse

QString TdbwebQRZcom::WortAnfaengeGross(const QString &s0)
{
    if (s0.isEmpty())
        return s0;
    // Everything is lowered first and then raised at the start and after a blank, comma or hyphen:
    // "HAUPT-WEG 5,BERLIN" becomes "Haupt-Weg 5,Berlin". Only a to z are raised; a word that
    // begins with an umlaut stays small.
    QString s = qdwebcall::trimD(s0).toLower();
    const qsizetype n = s.size();
    auto gross = [&s, n](qsizetype i) {
        if (i >= 0 && i < n && s[i] >= QLatin1Char('a') && s[i] <= QLatin1Char('z'))
            s[i] = s[i].toUpper();
    };
    gross(0);
    if (n > 1 && s[0] == QLatin1Char(','))
        gross(1);
    // With a hyphen at the very end, hyphens no longer start a word: "a-b-" becomes "A-b-".
    const bool strich = !s.endsWith(QLatin1Char('-'));
    for (qsizetype i = 0; i + 1 < n; ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char(' ') || c == QLatin1Char(',') || (strich && c == QLatin1Char('-')))
            gross(i + 1);
    }
    return s;
}

// Reads the table cell after a label: "Grid Square</td><td>jo62</td>" gives JO62. The label must
// be directly followed by a tag, and eintrag must be a valid index of r. A missing label changes
// nothing, while a cell without a following "<" sets an ordinary entry to empty.
void TdbwebQRZcom::LeseFeld(TCallDataArr &r, const QString &zeile, const QString &label,
                            int eintrag)
{
    const QString m = label + QLatin1Char('<');
    const qsizetype p = zeile.indexOf(m);
    if (p < 0)
        return;
    QString v = zeile.mid(p + m.size());
    v = qdwebcall::nach(v, QStringLiteral("<td"));
    v = qdwebcall::nach(v, QStringLiteral(">"));
    const qsizetype lt = v.indexOf(QLatin1Char('<'));
    v = lt < 0 ? QString() : v.left(lt);
    v = qdwebcall::utf8Regel(v).toUpper();
    QString &e = r[size_t(eintrag)];
    if (label == QLatin1String("QSL Info")) {
        e = QSLInfoErsetze(v);
    } else if (label == QLatin1String("QSL by Mail?") || label == QLatin1String("QSL by eQSL?") ||
               label == QLatin1String("Uses LOTW?")) {
        // Anything from the first bracket on is ignored, so "YES (text)" counts as YES. Other
        // answers leave the entry as it is.
        const qsizetype k = v.indexOf(QLatin1Char('('));
        if (qdwebcall::trimD(k < 0 ? v : v.left(k)) == QLatin1String("YES")) {
            const QString wort = label == QLatin1String("QSL by Mail?")   ? QStringLiteral("Karte")
                                 : label == QLatin1String("QSL by eQSL?") ? QStringLiteral("eQSL")
                                                                          : QStringLiteral("LotW");
            // Several positive answers can share one entry and are joined with commas, such as
            // "Karte,LotW".
            e = e.isEmpty() ? wort : e + QLatin1Char(',') + wort;
        }
    } else {
        e = v;
    }
}

// Fills LastResult from a download or from the given text. Returns 1 when an address was found, 0
// when none was found or the file is missing or unreadable, and 2 when the address is not https or
// the download failed. The early returns leave LastResult with its previous content, because the
// work is done on the local r.
uint8_t TdbwebQRZcom::Parse(const QString &pfad, const QString &call, bool ausWeb,
                            const QString &text)
{
    ssProt(QStringLiteral("WebQRZ_P in"));
    TCallDataArr r;
    QStringList zeilen;
    QString datei;
    if (ausWeb) {
        const QString adresse = pfad + call;
        // The QRZ pages are read over https only.
        if (!adresse.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive)) {
            ssProt(QStringLiteral("WebQRZ_P out (kein https)"));
            return 2;
        }
        // The time makes the file name differ between look-ups: at 12:05:09.042 it is
        // "qrz05090042.txt".
        const QTime jetzt = QTime::currentTime();
        datei = TempDatei(QStringLiteral("qrz%1%2%3.txt")
                              .arg(jetzt.minute(), 2, 10, QLatin1Char('0'))
                              .arg(jetzt.second(), 2, 10, QLatin1Char('0'))
                              .arg(jetzt.msec(), 4, 10, QLatin1Char('0')));
        if (!GetDateiDirekt(adresse, datei, eWebGetDateiDirektRead)) {
            ssProt(QStringLiteral("WebQRZ_P out (2)"));
            return 2;
        }
        if (!QFile::exists(datei)) {
            oMessages().qvHinweis(QString(), QString(),
                                  Sprachtext(QStringLiteral("Datei nicht gefunden")) +
                                      QStringLiteral(": ") + datei,
                                  false);
            ssProt(QStringLiteral("WebQRZ_P out (0)"));
            return 0;
        }
        qrzWarte();
        if (!qdwebcall::leseZeilen(datei, zeilen)) {
            fileBaseSS().EraseDat(datei);
            ssProt(QStringLiteral("WebQRZ_P out (0)"));
            return 0;
        }
    } else {
        zeilen = text.split(QLatin1Char('\n'));
    }

    const QStringList versteckt = qrzVersteckteKlassen(zeilen);
    // Three page shapes, tested in this order: a first line with "var " is handled as a whole even
    // if it is the only line, then a single line, then lines one by one. The hidden classes matter
    // to the last rule alone.
    if (!zeilen.isEmpty() && zeilen.first().contains(QStringLiteral("var "))) {
        const QString ganz = zeilen.join(QLatin1Char('\n'));
        if (ganz.contains(QStringLiteral("csign")))
            qrzBlockRegel(r[1], ganz);
        qrzFelderLesen(r, ganz);
    } else if (zeilen.size() == 1) {
        if (zeilen.first().contains(QStringLiteral("csign")))
            qrzEinzeilRegel(r[1], zeilen.first());
        qrzFelderLesen(r, zeilen.first());
    } else {
        qrzZeilenRegel(r, zeilen, versteckt, call);
    }

    // The log-in notice can stand where the address is expected; clearing it turns the look-up
    // into a miss instead of storing the notice as an address.
    if (r[1].toLower().contains(loginMarke1.toLower()))
        r[1].clear();
    if (r[1].startsWith(QLatin1Char(',')))
        r[1].remove(0, 1);
    {
        const QString m = QStringLiteral("primary only for.,,,,");
        const qsizetype p = r[1].toLower().indexOf(m);
        if (p >= 0)
            r[1] = r[1].mid(p + m.size());
    }
    const uint8_t ergebnis = qdwebcall::trimD(r[1]).isEmpty() ? 0 : 1;
    r[1] = qdwebcall::utf8Regel(r[1]);
    r[8] = Name + QLatin1Char(':');
    // The outcome is kept with the data, so that callbookautoalt_sucheundParseQRZCOM can return it
    // again without another download.
    r[26] = ergebnis ? QStringLiteral("1") : QStringLiteral("0");
    r[0] = call.toUpper();
    if (ausWeb)
        fileBaseSS().EraseDat(datei);
    LastResult = r;
    if (ergebnis == 1)
        oWebCallFkt().UebertrageInLastResultAll(LastResult);
    ssProt(QStringLiteral("WebQRZ_P out (") + r[26] + QLatin1Char(')'));
    return ergebnis;
}

// LastResult serves as a cache for one call. A different call is downloaded; the same call with an
// address is passed on again with its stored outcome; the same call without an address returns 0
// and is not fetched a second time.
uint8_t TdbwebQRZcom::callbookautoalt_sucheundParseQRZCOM(const QString &pfad,
                                                          const QString &acall0,
                                                          const QString & /*adatum*/)
{
    ssProt(QStringLiteral("WebQRZ_Salt in"));
    const QString acall = acall0.toUpper();
    uint8_t r = 0;
    if (LastResult[0].toLower() != acall.toLower()) {
        r = Parse(pfad, acall, true, QString());
    } else if (!LastResult[1].isEmpty()) {
        r = uint8_t(LastResult[26].toInt());
        oWebCallFkt().UebertrageInLastResultAll(LastResult);
    }
    ssProt(QStringLiteral("WebQRZ_Salt out (") + QString::number(r) + QLatin1Char(')'));
    return r;
}

// ---------------------------------------------------------------- request chain

bool TdbwebQRZcom::AbfrageCall_C1(QString &adresse, TMultipartFormData &, QStringList &,
                                  bool &isPost, bool &weiter, int32_t &timeout)
{
    ssProt(QStringLiteral("WebQRZ_C1"));
    adresse = SeitenAdresse(AbfrageCall_call);
    weiter = true;
    isPost = false;
    timeout = 1000;
    return true;
}

bool TdbwebQRZcom::AbfrageCall_C2(QString &adresse, TMultipartFormData &form, QStringList &felder,
                                  bool &isPost, bool &weiter, int32_t &timeout)
{
    ssProt(QStringLiteral("WebQRZ_C2 in"));
    const QString seite = AntwortText();
    timeout = 1000;
    // Without either log-in text there is no reason to log in, so false is returned and no request
    // is prepared.
    if (!seite.contains(loginMarke1) && !seite.contains(loginMarke2)) {
        ssProt(QStringLiteral("WebQRZ_C2 out (false)"));
        return false;
    }
    // The log-in of the QRZ entry of the call-book settings, sent to the https log-in page.
    QString user;
    QString pw;
    // Without settings both values stay empty, and the form is still built with them.
    if (oSetups) {
        const ToSetupExternEinCallBook &cb =
            oSetups->getExtern()->Callbook.EinCB[size_t(eWebCallDBQRZ)];
        user = cb.User;
        pw = cb.PW;
    }
    adresse = LoginAdresse();
    if (!istQRZSeite(adresse)) {
        ssProt(QStringLiteral("WebQRZ_C2 out (false)"));
        return false;
    }
    form.AddField(QStringLiteral("password"), pw);
    form.AddField(QStringLiteral("username"), user);
    felder << QStringLiteral("password=") + pw << QStringLiteral("username=") + user;
    weiter = true;
    isPost = true;
    // The user name goes into the log, the password is replaced by asterisks.
    ssProt(QStringLiteral("WebQRZ_A2 (") + user + QStringLiteral(" ***)"));
    ssProt(QStringLiteral("WebQRZ_C2 out (true)"));
    return true;
}

// Asks for the call's page again, now after the log-in; it is the answer to this request that
// should hold the full address.
bool TdbwebQRZcom::AbfrageCall_C3(QString &adresse, TMultipartFormData &, QStringList &,
                                  bool &isPost, bool &, int32_t &timeout)
{
    adresse = SeitenAdresse(AbfrageCall_call);
    isPost = false;
    timeout = 1000;
    return true;
}

void TdbwebQRZcom::AbfrageCall_DAF()
{
    ssProt(QStringLiteral("WebQRZ_DAF in"));
    Parse(QString(), AbfrageCall_call, false, qdplatform::ansiToUnicode(responseAbfrageCall));
    ssProt(QStringLiteral("WebQRZ_DAF out"));
}

// ---------------------------------------------------------------- browser steps

void TdbwebQRZcom::stoppe(const TWebDBBrowRec &t)
{
    // Common end of a browser run; t.webbrow must not be null, which WebBrowFkt checks. Step and
    // timer are settled before the callback, so the callback finds nothing still pending.
    t.webbrow->setWebbrowclick(enumWebbrowclick::WBC_NONE);
    if (t.timer) {
        t.timer->stop();
        t.timer->Tag = 0;
    }
    if (t.FertigProcQRZ)
        t.FertigProcQRZ();
}

// With NurParse the end is reported at once. Otherwise Tag 1 leaves it to BrowOnTimer; if the
// timer is already running, neither step nor Tag is touched.
void TdbwebQRZcom::BrowFertig(const TWebDBBrowRec &t)
{
    const bool schliesst = t.closeverlangt && *t.closeverlangt;
    if (t.NurParse) {
        stoppe(t);
    } else if (t.timer && !t.timer->isActive()) {
        t.webbrow->setWebbrowclick(enumWebbrowclick::WBC_NONE);
        if (!schliesst)
            t.timer->start();
        t.timer->Tag = 1;
    }
}

void TdbwebQRZcom::WebBrowFkt(const TWebDBBrowRec &t)
{
    if (!t.webbrow)
        return;
    const bool schliesst = t.closeverlangt && *t.closeverlangt;
    // Starts an idle timer with the given Tag. When closing is requested, the Tag is set but the
    // timer stays off.
    auto wecken = [&](int32_t tag) {
        if (t.timer && !t.timer->isActive()) {
            if (!schliesst)
                t.timer->start();
            t.timer->Tag = tag;
        }
    };
    switch (t.webbrow->getWebbrowclick()) {
    case enumWebbrowclick::WBC_QRZ_LOGIN:
        // 0 means a log-in is needed but has no button, 1 that the page is usable, and 2 that a
        // further page is awaited. For 2 the Tag is 3, which BrowOnTimer clears without reporting.
        switch (Login(t.webbrow, t.WebbrowNr)) {
        case 0:
            stoppe(t);
            break;
        case 1:
            BrowFertig(t);
            break;
        default:
            wecken(3);
            break;
        }
        break;
    case enumWebbrowclick::WBC_QRZ_LOGIN2: {
        // The project row's stored web log-in is not kept by the project table here; the
        // values come from the record (the QRZ entry of the call-book settings).
        const uint8_t nr = t.WebbrowNr == 0 ? 1 : t.WebbrowNr;
        QString call = t.call;
        bool mitCall = true;
        // Without a call the user's own one stands in, but mitCall stays false, so that Login2
        // does not type it into the search field.
        if (call.isEmpty()) {
            call = oSetups ? oSetups->GetGlobCall() : QString();
            mitCall = false;
        }
        if (oPrefix)
            call = oPrefix->CallAusCall(call, false, nullptr);
        // Login2 is run even when closing is requested; just the follow-up is dropped. A false
        // result with step LOGGED means that no log-in form was sent, so Login3 tries the sixth
        // form before the run is stopped.
        if (!Login2(t.webbrow, call, nr, t.qrzcom_user, t.qrzcom_pw, mitCall) && !schliesst) {
            if (t.webbrow->getWebbrowclick() == enumWebbrowclick::WBC_QRZ_LOGGED) {
                if (!Login3(t.webbrow, t.qrzcom_user, t.qrzcom_pw))
                    stoppe(t);
            } else {
                stoppe(t);
            }
            if (!mitCall) {
                // The step is cleared before the logbook is opened, so its page event does not
                // start another log-in step.
                t.webbrow->setWebbrowclick(enumWebbrowclick::WBC_NONE);
                t.webbrow->NavigateTo(LogbuchAdresse());
            }
        }
        break;
    }
    case enumWebbrowclick::WBC_QRZ_LOGGED:
        // Cleared first, so that later page events do not report the same look-up again.
        t.webbrow->setWebbrowclick(enumWebbrowclick::WBC_NONE);
        if (t.timer) {
            if (t.NurParse) {
                t.timer->stop();
                t.timer->Tag = 0;
                if (t.FertigProcQRZ)
                    t.FertigProcQRZ();
            } else {
                wecken(1);
            }
        }
        if (t.call.isEmpty())
            t.webbrow->NavigateTo(LogbuchAdresse());
        break;
    default:
        break;
    }
}

// Judges the shown page from a saved copy. If the copy cannot be read no marker is found, and the
// result is 2, the same as for a page still being awaited.
uint8_t TdbwebQRZcom::Login(TWebDBBrow *webbrow, uint8_t WebbrowNr)
{
    const QString datei = TempDatei(QStringLiteral("qrz%1.txt").arg(WebbrowNr));
    webbrow->SaveAsHTML(datei);
    qrzWarte();
    ssProt(QStringLiteral("WebQRZ_Login 1"));
    QStringList zeilen;
    qdwebcall::leseZeilen(datei, zeilen);
    bool login = false;
    bool lookups = false;
    for (const QString &z : std::as_const(zeilen)) {
        if (z.contains(loginMarke1) || z.contains(loginMarke2) ||
            z.contains(QStringLiteral("input type=\"password\"")))
            login = true;
        if (z.contains(QStringLiteral("Lookups:")))
            lookups = true;
    }
    if (!login) {
        if (!lookups) {
            ssProt(QStringLiteral("WebQRZ_Login 2 out"));
            return 2;
        }
        webbrow->setWebbrowclick(enumWebbrowclick::WBC_NONE);
        ssProt(QStringLiteral("WebQRZ_Login 1 out"));
        return 1;
    }
    const int n = webbrow->anzFormsI();
    // The form index is passed as uint8_t, so counting stops at 256 before it could wrap round to
    // form 0.
    for (int i = 0; i < n && i < 256; ++i) {
        if (webbrow->FindeElementI(uint8_t(i), QStringLiteral("cmdlogin"))) {
            // The step is set before the click, so that the page brought up by the click is
            // already handled by Login2.
            webbrow->setWebbrowclick(enumWebbrowclick::WBC_QRZ_LOGIN2);
            webbrow->ClickElementI(uint8_t(i), QStringLiteral("cmdlogin"), false, false);
            ssProt(QStringLiteral("WebQRZ_Login 3 out"));
            return 2;
        }
    }
    webbrow->setWebbrowclick(enumWebbrowclick::WBC_NONE);
    ssProt(QStringLiteral("WebQRZ_Login 4 out"));
    return 0;
}

// True means that a log-in is under way, false that none was sent; the caller then reads the step
// to tell the cases apart. The step is cleared at the start and set again by the branch that
// applies.
bool TdbwebQRZcom::Login2(TWebDBBrow *webbrow, const QString &acall, uint8_t WebbrowNr,
                          const QString &user, const QString &pw, bool mitCall)
{
    QString call = qdwebcall::trimD(acall);
    // The letter Ø, used for a slashed zero, becomes the digit. This has to come before toLower,
    // which would turn it into ø and hide it from the replacement.
    call.replace(QChar(0x00D8), QLatin1Char('0'));
    call = call.toLower();
    webbrow->setWebbrowclick(enumWebbrowclick::WBC_NONE);
    bool ergebnis = false;
    ssProt(QStringLiteral("WebQRZ_Login2 in"));
    if (webbrow->hatBrowser() && webbrow->anzFormsI() > 0) {
        webbrow->SaveAsHTML(TempDatei(QStringLiteral("qrz3%1.txt").arg(WebbrowNr)));
        ssProt(QStringLiteral("WebQRZ_Login2 b"));
        const auto hatLogin = [webbrow](uint8_t f) {
            return webbrow->FindeElementI(f, QStringLiteral("username")) &&
                   webbrow->FindeElementI(f, QStringLiteral("password"));
        };
        // The log-in values go only into an https page of the QRZ site.
        const bool sicher = istQRZSeite(webbrow->aktuelleAdresse());
        // The search field has priority over a log-in form. Filling it leaves the result false,
        // since no log-in was sent.
        if (mitCall && webbrow->FindeElementI(0, QStringLiteral("callsign"))) {
            if (webbrow->SetElementTextI(0, QStringLiteral("callsign"), call, true, true) ==
                TWebDBBrow::SeiteErledigt)
                webbrow->setWebbrowclick(enumWebbrowclick::WBC_QRZ_LOGGED);
        } else if (hatLogin(0) || hatLogin(1)) {
            const uint8_t f = hatLogin(0) ? 0 : 1;
            if (sicher) {
                webbrow->SetElementTextI(f, QStringLiteral("username"), user, true, false);
                webbrow->SetElementTextI(f, QStringLiteral("password"), pw, true, false);
                webbrow->ClickElementI(f, QStringLiteral("Continue"), f == 1, false);
                webbrow->setWebbrowclick(enumWebbrowclick::WBC_QRZ_LOGGED);
                ergebnis = true;
            } else {
                ssProt(QStringLiteral("WebQRZ_Login2 keine sichere QRZ-Seite"));
            }
        } else if (!mitCall) {
            // No log-in form and no call to search for: the user counts as logged in, and the
            // caller goes on to the logbook.
            webbrow->setWebbrowclick(enumWebbrowclick::WBC_QRZ_LOGGED);
        } else {
            // Neither field is on the page, so the log-in page is opened and the same step runs
            // again once it has loaded.
            webbrow->setWebbrowclick(enumWebbrowclick::WBC_QRZ_LOGIN2);
            webbrow->NavigateTo(QStringLiteral("https://") + Konfig().domain +
                                QStringLiteral("/login"));
            ergebnis = true;
        }
    }
    ssProt(QStringLiteral("WebQRZ_Login2 out (") + qdwebcall::jaNein(ergebnis) + QLatin1Char(')'));
    return ergebnis;
}

// Handles pages whose log-in fields are in form 5, the sixth, hence the test for more than five
// forms. If that form has no user name field, the run goes back to the LOGIN step and true is
// returned. On false the step stays at NONE.
bool TdbwebQRZcom::Login3(TWebDBBrow *webbrow, const QString &user, const QString &pw)
{
    ssProt(QStringLiteral("WebQRZ_Login3 in"));
    webbrow->setWebbrowclick(enumWebbrowclick::WBC_NONE);
    bool ergebnis = false;
    if (webbrow->hatBrowser() && webbrow->anzFormsI() > 5) {
        if (webbrow->FindeElementI(5, QStringLiteral("username"))) {
            if (istQRZSeite(webbrow->aktuelleAdresse())) {
                webbrow->SetElementTextI(5, QStringLiteral("username"), user, true, true);
                webbrow->SetElementTextI(5, QStringLiteral("password"), pw, true, false);
                webbrow->ClickElementI(5, QStringLiteral("Continue"), false, false);
                webbrow->setWebbrowclick(enumWebbrowclick::WBC_QRZ_LOGGED);
                ergebnis = true;
            } else {
                ssProt(QStringLiteral("WebQRZ_Login3 keine sichere QRZ-Seite"));
            }
        } else {
            webbrow->setWebbrowclick(enumWebbrowclick::WBC_QRZ_LOGIN);
            ergebnis = true;
        }
    }
    ssProt(QStringLiteral("WebQRZ_Login3 out (") + qdwebcall::jaNein(ergebnis) + QLatin1Char(')'));
    return ergebnis;
}

// Reports the end of a look-up for Tags 1 and 4. With MitVerschiebung it takes two ticks: Tag 1
// becomes 4 and the timer restarts with interval 4000, then the page is scrolled and the callback
// runs. Any other Tag is just cleared.
void TdbwebQRZcom::BrowOnTimer(const TWebDBBrowRec &t)
{
    if (!t.timer)
        return;
    const int32_t tag = t.timer->Tag;
    if (tag != 1 && tag != 4) {
        t.timer->Tag = 0;
        return;
    }
    if (t.MitVerschiebung) {
        if (tag == 1) {
            t.timer->Tag = 4;
            t.timer->setInterval(4000);
            t.timer->start();
            return;
        }
        t.timer->Tag = 1;
        t.timer->setInterval(1000);
        if (t.webbrow)
            t.webbrow->ScrollBy(0, 120);
    }
    if (t.FertigProcQRZ)
        t.FertigProcQRZ();
    // Cleared after the callback, so a Tag set inside the callback does not survive.
    t.timer->Tag = 0;
}

// The step is set before the navigation, so that the loaded log-in page goes straight to Login2.
void TdbwebQRZcom::AufrufLog(TdbProject *, TWebDBBrow *webbrow)
{
    if (!webbrow)
        return;
    webbrow->setWebbrowclick(enumWebbrowclick::WBC_QRZ_LOGIN2);
    webbrow->NavigateTo(LoginAdresse());
}

// The address is read after a click on the element "qem". If that click fails, fertig is not
// called at all; after a click it is called with false and an empty text when no address was
// found.
void TdbwebQRZcom::ErmittleEMailAdresse(TWebDBBrow *webbrow, const TProcNachScript_Proc &fertig)
{
    if (!webbrow || !webbrow->hatBrowser() ||
        !webbrow->ClickElementByIDI(QStringLiteral("span"), QStringLiteral("qem")))
        return;
    const QString adresse = webbrow->getInnerHTMLI(QStringLiteral("a"), QStringLiteral("eml"));
    if (fertig)
        fertig(webbrow, !adresse.isEmpty(), adresse);
}
