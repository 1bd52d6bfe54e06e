/*
 * Forwards calls from the subsystems to the main window through the table of replaceable functions
 * behind hauptfenster(), and sends the progress of an index rebuild to the forms. The forwarders
 * to that table test their entry before the call; without one they do nothing or answer a neutral
 * value. ReindexFortschritt() shares one text buffer with ReindexFortschrittText() and relies on
 * messages being sent, not posted, because the receivers get the buffer's address.
 */
#include "base/ProgrammFkt.h"

#include "base/BaseHooks.h"
#include "base/HauptfensterDienste.h"
#include "base/Sprache.h"
#include "base/oMessages.h"
#include "platform/windowmessages.h"


namespace {

// The rebuild text while the messages are delivered.
QByteArray &fortschrittPuffer()
{
    // Starts as a single zero byte, the length prefix of an empty text, and lives for the whole
    // run.
    static QByteArray puffer(1, '\0');
    return puffer;
}

} // namespace

qdbase::THauptfensterDienste &qdbase::hauptfenster()
{
    static THauptfensterDienste dienste;
    return dienste;
}

void TProgrammFkt::SQLMonitor(const QString &s, bool)
{
    qdbase::SQLMonitor(s);
}

bool TProgrammFkt::SQLMonitorGetSetAnzeige(bool anzeige)
{
    auto &seam = qdbase::SQLMonitorAnzeige();
    return seam ? seam(anzeige) : false;
}

TqvForm *TProgrammFkt::GetHauptSkalForm()
{
    const auto &d = qdbase::hauptfenster();
    return d.skalForm ? d.skalForm() : nullptr;
}

void TProgrammFkt::HauptwinPostMessage(int msg, qintptr wParam, qintptr lParam)
{
    if (const auto &d = qdbase::hauptfenster(); d.postMessage)
        d.postMessage(msg, wParam, lParam);
}

qintptr TProgrammFkt::HauptwinSendMessage(int msg, qintptr wParam, qintptr lParam)
{
    const auto &d = qdbase::hauptfenster();
    return d.sendMessage ? d.sendMessage(msg, wParam, lParam) : 0;
}

void TProgrammFkt::MeldunganAlle(int msg, qintptr wParam, qintptr lParam, const QString &text)
{
    for (QObject *w : qdplatform::topLevelFenster()) {
        // An empty text selects the overload with the plain lParam; with a text, the lParam given
        // by the caller is not used.
        if (text.isEmpty())
            qdplatform::postMessage(w, msg, wParam, lParam);
        else
            qdplatform::postMessage(w, msg, wParam, text);
    }
}

void TProgrammFkt::hauptmenuemerge(QMenuBar *menue, bool merge)
{
    if (const auto &d = qdbase::hauptfenster(); d.menueMerge)
        d.menueMerge(menue, merge);
}

bool TProgrammFkt::SichtbarInHauptwin(QWidget *c)
{
    const auto &d = qdbase::hauptfenster();
    return d.sichtbar ? d.sichtbar(c) : false;
}

void TProgrammFkt::SetSichtbarInHauptwin(QWidget *c, bool sichtbar)
{
    if (const auto &d = qdbase::hauptfenster(); d.setSichtbar)
        d.setSichtbar(c, sichtbar);
}

QWidget *TProgrammFkt::GetSichtbarInHauptwin()
{
    const auto &d = qdbase::hauptfenster();
    return d.getSichtbar ? d.getSichtbar() : nullptr;
}

void TProgrammFkt::SchliesseRechtsCtrl()
{
    if (const auto &d = qdbase::hauptfenster(); d.schliesseRechtsCtrl)
        d.schliesseRechtsCtrl();
}

bool TProgrammFkt::HauptwinHilfe(QWidget *w, int kontext)
{
    const auto &d = qdbase::hauptfenster();
    return d.hilfe ? d.hilfe(w, kontext) : false;
}

QWidget *TProgrammFkt::HauptwinUntergrund(QWidget *w)
{
    const auto &d = qdbase::hauptfenster();
    return d.untergrund ? d.untergrund(w) : nullptr;
}

bool TProgrammFkt::HauptwinZeigt(QWidget *w, QWidget *c)
{
    const auto &d = qdbase::hauptfenster();
    return d.zeigt ? d.zeigt(w, c) : false;
}

bool TProgrammFkt::HauptwinSeiteFreimachen(QWidget *w)
{
    const auto &d = qdbase::hauptfenster();
    // Without a table entry the answer is true, unlike the other queries here: no page has to be
    // cleared and the caller may go on.
    return d.seiteFreimachen ? d.seiteFreimachen(w) : true;
}

void TProgrammFkt::HauptwinZeigeSeite(QWidget *w, QWidget *c)
{
    if (const auto &d = qdbase::hauptfenster(); d.zeigeSeite)
        d.zeigeSeite(w, c);
}

void TProgrammFkt::HauptwinEntferneAlleDateien(QWidget *w)
{
    if (const auto &d = qdbase::hauptfenster(); d.entferneAlleDateien)
        d.entferneAlleDateien(w);
}

void TProgrammFkt::HauptwinOeffneAlleDateien(QWidget *w)
{
    if (const auto &d = qdbase::hauptfenster(); d.oeffneAlleDateien)
        d.oeffneAlleDateien(w);
}

void TProgrammFkt::HauptwinSchliesseOhneFrage(QWidget *w)
{
    if (const auto &d = qdbase::hauptfenster(); d.schliesseOhneFrage)
        d.schliesseOhneFrage(w);
}

qdbase::Seam<void(const QString &)> &TProgrammFkt::Hinweis()
{
    // Created at the first use with a default that shows the notice; set() or scoped() on the
    // returned seam replaces it for later calls of nichtVerfuegbar().
    static qdbase::Seam<void(const QString &)> h([](const QString &text) {
        // The notice's own title and heading ("Hinweis").
        oMessages().qvHinweis(QString(), QString(), text, false);
    });
    return h;
}

void TProgrammFkt::nichtVerfuegbar(const QString &funktion)
{
    Hinweis()(Sprachtext(QStringLiteral("„%1“ ist in dieser Version noch nicht verfügbar."))
                  .arg(funktion));
}

QRect TProgrammFkt::GetHauptmenueBounds()
{
    return QRect(0, 0, 0, 0);
}

QRect TProgrammFkt::GetHauptTitleBarBounds()
{
    return QRect(0, 0, 0, 0);
}

void SendeAnAlleFormulare(int msg, qintptr wParam, qintptr lParam)
{
    qdplatform::sendMessageToAll(msg, wParam, lParam);
}

const QByteArray &ReindexFortschrittText()
{
    return fortschrittPuffer();
}

void ReindexFortschritt(const QByteArray &dateiname, int32_t phase, int32_t, int32_t satzNr)
{
    using qdplatform::qdmsg::Fortschritt;
    QByteArray &puffer = fortschrittPuffer();
    switch (phase) {
    case 0: {
        // The fixed part has 20 characters and the name at most 40, so with the closing blank the
        // text has at most 61 and its length fits the leading byte. The name qso.dat gives 20 + 7
        // + 1 = 28.
        QByteArray text = QByteArrayLiteral(" Indexaufbau Datei: ") + dateiname.left(40);
        text = text.left(60) + ' ';
        text = text.left(61);
        puffer = char(uint8_t(text.size())) + text;
        // The next phase 0 or 2 replaces the bytes of the buffer, so receivers have to read the
        // text while they handle this message.
        SendeAnAlleFormulare(Fortschritt, 1, reinterpret_cast<qintptr>(puffer.constData()));
        break;
    }
    case 1:
        // Records below 500 are all reported, later ones only at full thousands, and the position
        // is taken modulo 10000: record 1500 sends nothing, record 12000 sends 2000.
        if (satzNr < 500 || satzNr % 1000 == 0)
            SendeAnAlleFormulare(Fortschritt, 2, satzNr % 10000);
        break;
    case 2:
        // Cleared before the end message, so a form that reads the text on it finds length zero.
        puffer = QByteArray(1, '\0');
        SendeAnAlleFormulare(Fortschritt, 3, 0);
        break;
    default:
        break;
    }
}
