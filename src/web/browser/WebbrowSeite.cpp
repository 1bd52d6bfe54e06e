// Page operations of the browser panel: small scripts run in browser 1's page, their answer
// awaited with a time-out. Arguments reach the scripts as JSON, never spliced into the text.
#include "base/ssMeldung.h"
#include "platform/codepage.h"
#include "web/browser/Webbrow.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTimer>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <memory>

namespace {

// Held by shared pointer from both the waiting function and its callback, so an answer that
// arrives after the time-out still writes into live memory instead of a dead stack frame.
struct Antwort
{
    bool fertig = false;
    QVariant wert;
};

// Starts an asynchronous call and waits for its answer, at most ms milliseconds.
bool warte(const std::function<void(std::function<void(const QVariant &)>)> &start, int ms,
           QVariant &ergebnis)
{
    auto a = std::make_shared<Antwort>();
    QEventLoop loop;
    // Turns null when the loop is destroyed on return, so a late answer skips quit().
    QPointer<QEventLoop> lp(&loop);
    start([a, lp](const QVariant &v) {
        a->fertig = true;
        a->wert = v;
        if (lp)
            lp->quit();
    });
    // The callback may already have run inside start(). A quit() before exec() has no effect, so
    // entering the loop then would wait out the full time for nothing.
    if (!a->fertig) {
        QTimer t;
        t.setSingleShot(true);
        QObject::connect(&t, &QTimer::timeout, &loop, &QEventLoop::quit);
        t.start(ms);
        // The nested loop keeps handling other events, so callers must expect widgets and pages to
        // change or vanish before it returns.
        loop.exec();
    }
    // On a time-out ergebnis keeps the value the caller gave it.
    if (!a->fertig)
        return false;
    ergebnis = a->wert;
    return true;
}

// Waits until bedingung holds, at most ms milliseconds.
bool warteBis(const std::function<bool()> &bedingung, int ms)
{
    QEventLoop loop;
    QTimer tick;
    // There is no signal to wait for here, so the condition is polled every 25 ms. Its captures
    // are used only while this function runs.
    QObject::connect(&tick, &QTimer::timeout, &loop, [&]() {
        if (bedingung())
            loop.quit();
    });
    QTimer ende;
    ende.setSingleShot(true);
    QObject::connect(&ende, &QTimer::timeout, &loop, &QEventLoop::quit);
    if (bedingung())
        return true;
    tick.start(25);
    ende.start(ms);
    loop.exec();
    // Asked once more, so that a condition that came true just as the time ran out still counts.
    return bedingung();
}

// Compact JSON is also a valid script literal, so quotes and backslashes arrive escaped: the text
// a"b becomes ["a\"b"].
QString argumente(const QJsonArray &a)
{
    return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
}

// The script body runs as a function of the argument array A; a fault inside the page
// comes back as {qdFehler: text}.
QString umhuelle(const QString &body, const QJsonArray &a)
{
    // The body must return its answer itself and reads its arguments as A[0], A[1] and so on. With
    // the body "return document.forms.length;" and no arguments the call ends in "})([])".
    return QStringLiteral("(function(A){try{") + body +
           QStringLiteral("}catch(e){return {qdFehler: String(e)};}})(") + argumente(a) +
           QStringLiteral(")");
}

// The element name as the direct paths pass it: an 8-bit string of at most 255 characters.
QString kurzName(const QString &name)
{
    return qdplatform::ansiToUnicode(qdplatform::unicodeToAnsi(name.left(255)));
}

// A page element cannot be handed back as such, so qdB copies the strings of interest into a plain
// object. The src is the attribute as written in the markup, not the resolved address. A missing
// element gives null.
const char *const kBeschreibe =
    "function qdB(e){if(e==null)return null;return {tagName:e.tagName||'',id:e.id||'',"
    "name:e.getAttribute?(e.getAttribute('name')||''):'',src:e.getAttribute?"
    "(e.getAttribute('src')||''):'',outerHTML:e.outerHTML||''};}";

// Opening lines for scripts that work on a form: A[0] must be the zero-based form number, and the
// code appended after them can rely on f. The returned 1 and 2 are the values of KeineForms and
// FormLeer.
const char *const kForm = "if(!(document.forms.length>0))return 1;"
                          "var f=document.forms.item(A[0]);if(f==null)return 2;";

// The scripts return the numeric values of TSeitenErgebnis as literals, so a change to the enum
// has to be made in the script texts as well.
TSeitenErgebnis alsErgebnis(const QVariant &v)
{
    switch (v.toInt()) {
    case 0:
        return TSeitenErgebnis::Erledigt;
    case 1:
        return TSeitenErgebnis::KeineForms;
    case 2:
        return TSeitenErgebnis::FormLeer;
    default:
        return TSeitenErgebnis::NichtGefunden;
    }
}

} // namespace

bool TqvWebbrow::skript(const QString &js, QVariant &ergebnis)
{
    QWebEngineView *b = getWebbrowser1I();
    if (!b)
        return false;
    // The page can be deleted while the wait handles events, hence the guarded pointer and the
    // test before the setting is put back.
    QPointer<QWebEnginePage> seite(b->page());
    QVariant v;
    // The program's own scripts may open a window (a click on a link to a new window); the
    // page's scripts may not.
    seite->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
    const bool ok = warte(
        [&](std::function<void(const QVariant &)> fertig) {
            // The application world sees the same document as the page but has its own script
            // variables, so the page's globals cannot clash with names such as qdB.
            seite->runJavaScript(js, QWebEngineScript::ApplicationWorld, fertig);
        },
        Konfig().skriptZeitMs, v);
    // Done before the returns and the throw below, so that the permission ends on a time-out and
    // on a page fault too.
    if (seite)
        seite->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    if (!ok)
        return false;
    // The key qdFehler is set only by the envelope from umhuelle, so a map without it, such as one
    // from qdB, is an ordinary result.
    if (v.typeId() == QMetaType::QVariantMap && v.toMap().contains(QStringLiteral("qdFehler")))
        throw EWebbrowSeite(v.toMap().value(QStringLiteral("qdFehler")).toString().toStdString());
    ergebnis = v;
    return true;
}

bool TqvWebbrow::seitenHtml(QString &html)
{
    QWebEngineView *b = getWebbrowser1I();
    if (!b)
        return false;
    QPointer<QWebEnginePage> seite(b->page());
    QVariant v;
    const bool ok = warte(
        [&](std::function<void(const QVariant &)> fertig) {
            seite->toHtml([fertig](const QString &s) { fertig(s); });
        },
        Konfig().skriptZeitMs, v);
    if (ok)
        html = v.toString();
    return ok;
}

QVariant TqvWebbrow::getDocumentI()
{
    QVariant v;
    if (!skript(umhuelle(QStringLiteral("if(!document)return null;return {url:location.href,"
                                        "title:document.title};"),
                         {}),
                v))
        return {};
    return v;
}

QVariant TqvWebbrow::getBodyI()
{
    QVariant v;
    if (!skript(
            umhuelle(QLatin1String(kBeschreibe) + QStringLiteral("return qdB(document.body);"), {}),
            v))
        return {};
    return v;
}

// i counts from 0. An index past the last form makes item() return null, which qdB passes on as
// null rather than failing.
QVariant TqvWebbrow::getFormI(int i)
{
    QVariant v;
    if (!skript(umhuelle(QLatin1String(kBeschreibe) +
                             QStringLiteral("return qdB(document.forms.item(A[0]));"),
                         {i}),
                v))
        return {};
    return v;
}

int TqvWebbrow::anzFormsI()
{
    QVariant v;
    if (!skript(umhuelle(QStringLiteral("return document.forms.length;"), {}), v))
        return 0;
    return v.toInt();
}

QVariant TqvWebbrow::getScriptI(int i)
{
    QVariant v;
    if (!skript(umhuelle(QLatin1String(kBeschreibe) +
                             QStringLiteral("return qdB(document.getElementsByTagName('script')."
                                            "item(A[0]));"),
                         {i}),
                v))
        return {};
    return v;
}

// src matches the attribute as written or the resolved address: a script with src "js/a.js" is
// found by that text and by its full address. An empty src picks the inline scripts, and "alle"
// picks every script. The result is true when at least one was changed.
bool TqvWebbrow::deaktiviereScript(const QString &src)
{
    // Inline scripts have an empty source, as a script element always has one.
    const QString body = QStringLiteral(
        "var c=document.getElementsByTagName('script');if(c==null)return false;var r=false;"
        "for(var i=0;i<c.length;i++){var s=c.item(i);if(s==null)continue;"
        "var a=s.getAttribute('src');if(a==null)a='';"
        "if(A[0]==='alle'||a===A[0]||(a!==''&&s.src===A[0])){s.setAttribute('src','');r=true;}}"
        "return r;");
    QVariant v;
    return skript(umhuelle(body, {src}), v) && v.toBool();
}

// The result of seitenHtml can be ignored because it leaves html untouched on failure, so the
// caller gets an empty string.
QString TqvWebbrow::getDocumentTextI()
{
    QString html;
    seitenHtml(html);
    return html;
}

// Takes the first element below the body with this tag and exactly this id. No body, no match and
// a time-out all give an empty string.
QString TqvWebbrow::getInnerHTMLI(const QString &atag, const QString &id)
{
    const QString body = QStringLiteral(
        "var b=document.body;if(!b)return '';var c=b.getElementsByTagName(A[0]);"
        "for(var i=0;i<c.length;i++){if(c[i].id===A[1])return c[i].innerHTML;}return '';");
    QVariant v;
    if (!skript(umhuelle(body, {atag, id}), v))
        return {};
    return v.toString();
}

bool TqvWebbrow::ClickElementByIDI(const QString &atag, const QString &id)
{
    const QString body =
        QStringLiteral("var b=document.body;if(!b)return false;var c=b.getElementsByTagName(A[0]);"
                       "for(var i=0;i<c.length;i++){if(c[i].id===A[1]){c[i].click();return true;}}"
                       "return false;");
    QVariant v;
    return skript(umhuelle(body, {atag, id}), v) && v.toBool();
}

// feld names the element property to compare, and the comparison is exact, including case. For
// "value" that is the current content of the control, not the one in the markup. A form number
// without a form gives false.
bool TqvWebbrow::formSuche(uint8_t FormNr, const QString &feld, const QString &text)
{
    const QString body = QStringLiteral(
        "if(!(document.forms.length>0))return false;var f=document.forms.item(A[0]);"
        "if(f==null)return false;var es=f.elements;"
        "for(var i=0;i<es.length;i++){if(es.item(i)[A[1]]===A[2])return true;}return false;");
    QVariant v;
    return skript(umhuelle(body, {int(FormNr), feld, text}), v) && v.toBool();
}

bool TqvWebbrow::FindeElementI(uint8_t FormNr, const QString &ElementName)
{
    return formSuche(FormNr, QStringLiteral("name"), ElementName);
}

bool TqvWebbrow::FindeElementByValueI(uint8_t FormNr, const QString &ElementValue)
{
    return formSuche(FormNr, QStringLiteral("value"), ElementValue);
}

bool TqvWebbrow::FindeFormElementI(uint8_t FormNr, const QString &Elementname)
{
    return formSuche(FormNr, QStringLiteral("name"), Elementname);
}

// With direkt the element is looked up through namedItem, which matches id or name; if it is
// missing, mittest yields NichtGefunden, while without mittest the assignment fails in the page
// and surfaces as EWebbrowSeite. Without direkt the first element with exactly this name is set
// and mittest plays no part.
TSeitenErgebnis TqvWebbrow::formSetzen(uint8_t FormNr, const QString &ElementName,
                                       const QVariant &wert, bool checked, bool direkt,
                                       bool mittest)
{
    const QString body =
        QLatin1String(kForm) +
        QStringLiteral("var set=function(e){if(A[3])e.checked=A[2];else e.value=A[2];};"
                       "if(A[4]){var el=f.elements.namedItem(A[6]);if(A[5]&&el==null)return 3;"
                       "set(el);return 0;}"
                       "var es=f.elements;for(var i=0;i<es.length;i++){var e=es.item(i);"
                       "if(e!=null&&e.name===A[1]){set(e);return 0;}}return 3;");
    // The order is fixed by the indexes in the script. SetCheckboxI(0, "agb", true, false, true)
    // gives [0,"agb",true,true,false,true,"agb"]: A[3] selects checked over value, and A[4] is
    // direkt.
    const QJsonArray a{int(FormNr), ElementName, QJsonValue::fromVariant(wert), checked,
                       direkt,      mittest,     kurzName(ElementName)};
    QVariant v;
    if (!skript(umhuelle(body, a), v))
        return TSeitenErgebnis::NichtGefunden;
    return alsErgebnis(v);
}

TSeitenErgebnis TqvWebbrow::SetElementTextI(uint8_t FormNr, const QString &ElementName,
                                            const QString &aText, bool direkt, bool mittest)
{
    return formSetzen(FormNr, ElementName, aText, false, direkt, mittest);
}

TSeitenErgebnis TqvWebbrow::SetCheckboxI(uint8_t FormNr, const QString &ElementName, bool b,
                                         bool direkt, bool mittest)
{
    return formSetzen(FormNr, ElementName, b, true, direkt, mittest);
}

// With mitTest, ElementName is compared with the value, and the first element that matches or is
// of type submit wins, so a submit button ahead of the match is taken. Such a button submits the
// form directly, without its click handlers, unless forceclick is set. Without mitTest the lookup
// goes by name or id, and a missing element submits the form.
TSeitenErgebnis TqvWebbrow::ClickElementI(uint8_t FormNr, const QString &ElementName, bool mitTest,
                                          bool forceclick)
{
    // The form's own submit, even where an element named "submit" hides it.
    const QString body =
        QLatin1String(kForm) +
        QStringLiteral(
            "var sub=function(){HTMLFormElement.prototype.submit.call(f);};"
            "if(A[2]){var es=f.elements;for(var i=0;i<es.length;i++){var e=es.item(i);"
            "if(e!=null&&(e.value===A[1]||e.type==='submit')){"
            "if(e.type==='submit'&&!A[3])sub();else e.click();return 0;}}return 3;}"
            "var el=f.elements.namedItem(A[4]);if(el==null)sub();else el.click();return 0;");
    QVariant v;
    if (!skript(
            umhuelle(body, {int(FormNr), ElementName, mitTest, forceclick, kurzName(ElementName)}),
            v))
        return TSeitenErgebnis::NichtGefunden;
    return alsErgebnis(v);
}

// The first scroll moves back up to 1000 pixels each way, so dx and dy count from there. With dy
// 200, a page at 600 goes to 0 and then 200; one at 1500 goes to 500 and then 700.
void TqvWebbrow::ScrollBy(int dx, int dy)
{
    QVariant v;
    skript(umhuelle(QStringLiteral("window.scrollBy(-1000,-1000);window.scrollBy(A[0],A[1]);"
                                   "return true;"),
                    {dx, dy}),
           v);
}

void TqvWebbrow::SaveAsHTML(QString &FileName)
{
    QWebEngineView *b = getWebbrowser1I();
    if (!b)
        return;
    if (b->url().isEmpty()) {
        qdbase::zeigeMeldung(qdbase::MeldungArt::Einfach, QStringLiteral("Document not loaded!"));
        return;
    }
    QString html;
    QFile f(FileName);
    const bool offen = f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // The order counts: the page is asked for its text only once the file is open. The flush
    // brings a write error to light here, while it can still be reported.
    if (!offen || !seitenHtml(html) || f.write(html.toUtf8()) < 0 || !f.flush())
        qdbase::zeigeMeldung(qdbase::MeldungArt::Einfach, QStringLiteral("SaveAs HTML fail!"));
    f.close();
}

// Loads AUrl afresh in a page of its own, so what browser 1 shows is not disturbed. Loading and
// saving each have the full time-out, so with 15000 ms the call can take about 30 seconds.
bool TqvWebbrow::SaveAsMHT2(QString &AUrl, QString &AFileName, bool AShowErrorMessage)
{
    const QFileInfo fi(AFileName);
    // Only the last suffix is replaced: "a.b.html" becomes "a.b.mht", and "seite" becomes
    // "seite.mht".
    const QString datei = fi.dir().filePath(
        (fi.suffix().isEmpty() ? fi.fileName() : fi.completeBaseName()) + QStringLiteral(".mht"));
    // An old file must go first, or the exists() test at the end could take it for the new one.
    QFile::remove(datei);
    QString fehler;
    QWebEngineView *b = getWebbrowser1I();
    // Sharing browser 1's profile gives the page the same cookies, so a session logged in there
    // applies here too.
    QWebEngineProfile *profil = b ? b->page()->profile() : QWebEngineProfile::defaultProfile();
    QWebEnginePage seite(profil);
    QVariant geladen;
    const int ms = Konfig().skriptZeitMs;
    if (!warte(
            [&](std::function<void(const QVariant &)> fertig) {
                QObject::connect(&seite, &QWebEnginePage::loadFinished, &seite,
                                 [fertig](bool ok) { fertig(ok); });
                seite.load(QUrl(AUrl));
            },
            ms, geladen) ||
        !geladen.toBool()) {
        fehler = QStringLiteral("Die Seite %1 konnte nicht geladen werden.").arg(AUrl);
    } else {
        QPointer<QWebEngineDownloadRequest> anfrage;
        auto c = QObject::connect(profil, &QWebEngineProfile::downloadRequested, &seite,
                                  [&](QWebEngineDownloadRequest *d) {
                                      // The profile reports downloads of its other pages as well,
                                      // so only the first page save is taken. A request that
                                      // nobody accepts would not be carried out.
                                      if (d->isSavePageDownload() && !anfrage) {
                                          anfrage = d;
                                          d->accept();
                                      }
                                  });
        seite.save(datei, QWebEngineDownloadRequest::MimeHtmlSaveFormat);
        warteBis([&]() { return anfrage && anfrage->isFinished(); }, ms);
        // The handler refers to local variables of this block, while profil and seite outlive it,
        // so the connection must be cut here.
        QObject::disconnect(c);
        if (!anfrage || anfrage->state() != QWebEngineDownloadRequest::DownloadCompleted ||
            !QFile::exists(datei)) {
            // An unfinished save is stopped, so it does not go on writing after the failure has
            // been reported.
            if (anfrage && !anfrage->isFinished())
                anfrage->cancel();
            fehler = QStringLiteral("Die Seite konnte nicht als Webarchiv gespeichert werden:\n%1")
                         .arg(datei);
        }
    }
    if (fehler.isEmpty())
        return true;
    if (AShowErrorMessage)
        qdbase::zeigeMeldung(qdbase::MeldungArt::Fehler, fehler);
    return false;
}
