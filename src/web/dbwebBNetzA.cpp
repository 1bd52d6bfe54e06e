/*
 * Looks up a call sign in the regulator's register and reduces the result page to one address text
 * in LastResult. In the request chain C1 names the form page, C2 posts the search with hidden
 * values taken from the fetched page, and DAF hands the answer to Parse. In the browser panel
 * FuelleSuchformular fills the same form, and WebBrowFkt and BrowOnTimer follow the step kept in
 * the browser object and the timer's Tag until FertigProcBNetzA is called.
 */
#include "web/dbwebBNetzA.h"

#include "base/oStrings.h"
#include "data/oSetups.h"
#include "platform/codepage.h"
#include "web/Async.h"
#include "web/WebCallFkt.h"
#include "web/WebCallIntern.h"
#include "web/WebDBBrow.h"

#include <QFile>

namespace {

// The cells of a table row: the text of each "<td…>…</td>" without tags, trimmed.
QStringList bnaZellen(const QString &zeile)
{
    QStringList r;
    qsizetype p = 0;
    for (;;) {
        const qsizetype a = zeile.indexOf(QStringLiteral("<td"), p, Qt::CaseInsensitive);
        if (a < 0)
            break;
        const qsizetype g = zeile.indexOf(QLatin1Char('>'), a);
        if (g < 0)
            break;
        qsizetype e = zeile.indexOf(QStringLiteral("</td"), g, Qt::CaseInsensitive);
        // A cell that is not closed runs to the end of the row instead of being lost.
        if (e < 0)
            e = zeile.size();
        r << qdwebcall::trimD(qdwebcall::ohneTags(zeile.mid(g + 1, e - g - 1)));
        p = e;
    }
    return r;
}

// The part of text that is the row holding call as one whole cell; empty when no row does.
// A text without "<tr" is taken as one row.
QString bnaZeileMitCall(const QString &text, const QString &call)
{
    QStringList zeilen;
    if (text.contains(QStringLiteral("<tr"), Qt::CaseInsensitive)) {
        qsizetype p = text.indexOf(QStringLiteral("<tr"), 0, Qt::CaseInsensitive);
        while (p >= 0) {
            // The search starts three characters on, past the "<tr" just found, or it would find
            // the same row again.
            const qsizetype n = text.indexOf(QStringLiteral("<tr"), p + 3, Qt::CaseInsensitive);
            zeilen << text.mid(p, n < 0 ? -1 : n - p);
            p = n;
        }
    } else {
        zeilen << text;
    }
    // Whole cells are compared, so DL1AB does not match a cell DL1ABC. The call has to be in
    // capitals already, as only the cell is converted.
    for (const QString &z : zeilen)
        for (const QString &zelle : bnaZellen(z))
            if (zelle.toUpper() == call)
                return z;
    return QString();
}

// Undoes UTF-8 that was read as a one-byte code page: "ö" is the bytes C3 B6 and arrives as the
// two characters "Ã¶". A sharp s becomes "ss"; pairs not listed stay as they are.
QString bnaUtf8Reparatur(QString s)
{
    s.replace(QStringLiteral("Ã\u0178"), QStringLiteral("ss"));
    s.replace(QStringLiteral("Ã¶"), QStringLiteral("ö"));
    s.replace(QStringLiteral("Ã¼"), QStringLiteral("ü"));
    s.replace(QStringLiteral("Ã¤"), QStringLiteral("ä"));
    s.replace(QStringLiteral("Ãœ"), QStringLiteral("Ü"));
    s.replace(QStringLiteral("Ã–"), QStringLiteral("Ö"));
    s.replace(QStringLiteral("Ã¡"), QStringLiteral("á"));
    return s;
}

} // namespace

TdbwebBNetzA::TKonfig &TdbwebBNetzA::Konfig()
{
    static TKonfig k;
    return k;
}

TdbwebBNetzA::TdbwebBNetzA()
{
    UseNetClient = true;
    MitInet = false;
    ewebcalldb = eWebCallDBBNetzA;
    Kuerzel = QStringLiteral("BNetzA");
    Name = QStringLiteral("Bundesnetzagentur");
}

QString TdbwebBNetzA::Adresse()
{
    const bool https = oSetups && oSetups->getExtern()->Web.https_alle;
    return (https ? QStringLiteral("https://") : QStringLiteral("http://")) + Konfig().server +
           QStringLiteral("/Amateurfunk/Rufzeichen.aspx");
}

bool TdbwebBNetzA::AbfrageCall_C1(QString &adresse, TMultipartFormData &, QStringList &,
                                  bool &isPost, bool &weiter, int32_t &timeout)
{
    // With VX7Erlaubt() the call is normalised in place and has to begin with DA to DD or DF to
    // DR: "dl1abc" goes on as DL1ABC, while DE1ABC and OE1ABC return false. A call shorter than
    // two characters is not tested.
    if (oSetups && oSetups->VX7Erlaubt()) {
        AbfrageCall_call = AbfrageCall_call.trimmed().toUpper();
        const QString c = AbfrageCall_call;
        const auto zweiter = c.size() >= 2 ? c[1].unicode() : 0;
        if (c.size() >= 2 && !(c[0] == QLatin1Char('D') && ((zweiter >= 'A' && zweiter <= 'D') ||
                                                            (zweiter >= 'F' && zweiter <= 'R'))))
            return false;
    }
    adresse = Adresse();
    weiter = true;
    isPost = false;
    timeout = 500;
    return true;
}

QString TdbwebBNetzA::VersteckterWert(const QString &seite, const QString &feld)
{
    // The closing quote is part of the marker, so a search for __VIEWSTATE does not stop at
    // __VIEWSTATEGENERATOR.
    const QString marke = feld + QStringLiteral("\" value=\"");
    qsizetype a = seite.indexOf(marke);
    a = a < 0 ? 0 : a + marke.size();
    const qsizetype e = seite.indexOf(QStringLiteral("\" />"), a);
    return e < 0 ? QString() : seite.mid(a, e - a);
}

bool TdbwebBNetzA::AbfrageCall_C2(QString &adresse, TMultipartFormData &form, QStringList &felder,
                                  bool &isPost, bool &weiter, int32_t &timeout)
{
    const QString seite = AntwortText();
    const QString call = AbfrageCall_call.trimmed().toLower();
    adresse = Adresse();
    // ASP.NET checks the hidden values of a postback, so they are copied from the fetched page;
    // __EVENTTARGET names the control that counts as pressed.
    const std::pair<QString, QString> werte[] = {
        {QStringLiteral("Text1"), call},
        {QStringLiteral("__EVENTTARGET"), QStringLiteral("Bt_Suche")},
        {QStringLiteral("__VIEWSTATE"), VersteckterWert(seite, QStringLiteral("__VIEWSTATE"))},
        {QStringLiteral("__VIEWSTATEGENERATOR"),
         VersteckterWert(seite, QStringLiteral("__VIEWSTATEGENERATOR"))},
        {QStringLiteral("__EVENTVALIDATION"),
         VersteckterWert(seite, QStringLiteral("__EVENTVALIDATION"))},
    };
    for (const auto &[n, w] : werte) {
        form.AddField(n, w);
        felder << n + QLatin1Char('=') + w;
    }
    weiter = false;
    isPost = true;
    timeout = 500;
    return true;
}

void TdbwebBNetzA::AbfrageCall_DAF()
{
    // The answer is decoded as ANSI, which turns UTF-8 umlauts into the pairs that Parse repairs.
    Parse(AbfrageCall_call, false, qdplatform::ansiToUnicode(responseAbfrageCall));
}

bool TdbwebBNetzA::Parse(const QString &acall, bool ausDatei, const QString &text)
{
    ssProt(QStringLiteral("WebBNetzA_P in"));
    // Blanks around the call sign would keep it from matching its cell.
    const QString call = acall.trimmed().toUpper();
    // Cleared first, so a file that cannot be read leaves an empty result rather than that of the
    // previous call.
    LastResult = {};
    QStringList zeilen;
    if (ausDatei) {
        if (!qdwebcall::leseZeilen(TempDatei(QStringLiteral("bna.txt")), zeilen)) {
            ssProt(QStringLiteral("WebBNetzA_P out"));
            return false;
        }
    } else {
        zeilen = text.split(QStringLiteral("\r\n"));
    }
    bool imBereich = false;
    for (const QString &zeile : std::as_const(zeilen)) {
        QString s = zeile;
        // A page without CRLF breaks arrives as one line, so there is no heading line to wait for
        // and the row search is switched on at once.
        if (zeilen.size() == 1) {
            s = qdwebcall::nach(s, QStringLiteral("Betriebsort"));
            imBereich = true;
        }
        if (imBereich) {
            s.remove(QLatin1Char('\t'));
            s.remove(QLatin1Char('\''));
            s.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
            // Only the row whose call-sign cell is the call sign (a longer call holds it too).
            const QString reihe = call.isEmpty() ? QString() : bnaZeileMitCall(s, call);
            if (!reihe.isEmpty()) {
                s = reihe;
                // The first three cells are removed, so that the next "<td" opens the fourth, the
                // one that is kept.
                for (int i = 0; i < 3; ++i) {
                    const qsizetype a = s.indexOf(QStringLiteral("<td"));
                    const qsizetype e = a < 0 ? -1 : s.indexOf(QStringLiteral("/td>"), a);
                    if (a < 0 || e < 0)
                        break;
                    s.remove(a, e + 4 - a);
                }
                const qsizetype a = s.indexOf(QStringLiteral("<td"));
                if (a >= 0) {
                    const qsizetype e = s.indexOf(QStringLiteral("</td>"), a);
                    s = e < 0 ? s.mid(a + 4) : s.mid(a + 4, e - a - 4);
                }
                s = qdwebcall::trimD(qdwebcall::ohneTags(s));
                s.replace(QLatin1Char(';'), QLatin1Char(','));
                LastResult[1] = bnaUtf8Reparatur(s);
                break;
            }
        }
        // Tested after the row step, so in a page of several lines the search begins on the line
        // after the heading.
        if (zeile.contains(QStringLiteral("Betriebsort")))
            imBereich = true;
    }
    // The call and entry 8 are filled in even when no row matched; an empty entry 1 marks the
    // miss, and nothing is then passed on.
    LastResult[0] = call;
    const bool ok = !LastResult[1].isEmpty();
    LastResult[8] = Name + QLatin1Char(':');
    if (ok)
        oWebCallFkt().UebertrageInLastResultAll(LastResult);
    ssProt(QStringLiteral("WebBNetzA_P out"));
    return ok;
}

// Expects "bna.txt" to be in the temporary folder already, as nothing is fetched here. Returns 1
// when an address was found, else 0.
uint8_t TdbwebBNetzA::callbookautoalt_sucheundParseBNetzA(const QString &acall, const QString &)
{
    ssProt(QStringLiteral("WebBNetzA_Salt in"));
    const uint8_t r = Parse(acall.toUpper(), true, QString()) ? 1 : 0;
    ssProt(QStringLiteral("WebBNetzA_Salt out"));
    return r;
}

bool TdbwebBNetzA::FuelleSuchformular(TWebDBBrow *webbrow, const QString &acall)
{
    const QString call = oStrings().EntferneStrichNull(acall.trimmed()).toLower();
    if (!webbrow || !webbrow->hatBrowser())
        return false;
    // Without the button in form 0 the search cannot be sent; the step is reset, so that
    // WebBrowFkt does nothing on its next call.
    if (!webbrow->FindeElementI(0, QStringLiteral("Bt_Suche"))) {
        webbrow->setWebbrowclick(enumWebbrowclick::WBC_NONE);
        return false;
    }
    webbrow->SetElementTextI(0, QStringLiteral("Text1"), call, true, true);
    webbrow->ClickElementI(0, QStringLiteral("Bt_Suche"), false, false);
    webbrow->setWebbrowclick(enumWebbrowclick::WBC_BNETZA_LOGGED);
    return true;
}

void TdbwebBNetzA::WebBrowFkt(const TWebDBBrowRec &t)
{
    if (!t.webbrow)
        return;
    switch (t.webbrow->getWebbrowclick()) {
    case enumWebbrowclick::WBC_BNETZA_LOGIN:
        if (FuelleSuchformular(t.webbrow, t.call) && t.FertigProcBNetzA)
            t.FertigProcBNetzA();
        break;
    case enumWebbrowclick::WBC_BNETZA_LOGGED:
        // Reset first, so a further page event does not run this step again. A timer already
        // running keeps its Tag; when closing is requested the Tag is set but the timer is not
        // started.
        t.webbrow->setWebbrowclick(enumWebbrowclick::WBC_NONE);
        if (t.FertigProcBNetzA && t.timer && !t.timer->isActive()) {
            if (!(t.closeverlangt && *t.closeverlangt))
                t.timer->start();
            t.timer->Tag = 2;
        }
        break;
    default:
        break;
    }
}

// Reacts to Tag 2, the mark left by WebBrowFkt. The Tag is cleared after the callback, so a later
// tick does not report the same page again.
void TdbwebBNetzA::BrowOnTimer(const TWebDBBrowRec &t)
{
    if (!t.timer || t.timer->Tag != 2)
        return;
    if (t.MitVerschiebung && t.webbrow)
        t.webbrow->ScrollBy(0, 350);
    if (t.FertigProcBNetzA)
        t.FertigProcBNetzA();
    t.timer->Tag = 0;
}
