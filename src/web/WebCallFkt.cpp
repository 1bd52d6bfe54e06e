/*
 * Gives the program one shared entry to the web call-book services and takes names and places out
 * of QRZ addresses. The service handlers are made on first use and kept by the single object from
 * oWebCallFkt. Browser events arrive in CheckBrowclick, which chooses the handler by the browser's
 * state, and timer ticks in BrowOnTimer, which chooses it by the timer's Tag. QRZAdresseZuNameQTH
 * stands apart: it works only on its text arguments and the upper and lower case rule of oSetups.
 */
#include "web/WebCallFkt.h"

#include "data/oSetups.h"
#include "web/WebCallIntern.h"
#include "web/WebDBBrow.h"
#include "web/dbwebBNetzA.h"
#include "web/dbwebQRZcom.h"
#include "web/dbwebVXCallHG.h"

namespace {

// Text before the first comma (empty without one) and after it (all without one).
QString vorKomma(const QString &s)
{
    const qsizetype p = s.indexOf(QLatin1Char(','));
    return p < 0 ? QString() : s.left(p);
}

QString nachKomma(const QString &s)
{
    const qsizetype p = s.indexOf(QLatin1Char(','));
    return p < 0 ? s : s.mid(p + 1);
}

// The text up to and including the first blank; empty without one.
QString wort(const QString &s)
{
    const qsizetype p = s.indexOf(QLatin1Char(' '));
    return p < 0 ? QString() : s.left(p + 1);
}

int ziffern(const QString &s)
{
    int n = 0;
    for (const QChar c : s)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            ++n;
    return n;
}

// Without oSetups the text stays as it is, so the address parser also works before the settings
// exist.
QString grossKlein(const QString &s)
{
    return oSetups ? oSetups->FuncGrossKlein(s) : s;
}

QString ohneQSLVia(const QString &s)
{
    return s.startsWith(QStringLiteral("QSL via")) ? QString() : s;
}

} // namespace

TWebCallFkt &oWebCallFkt()
{
    static TWebCallFkt f;
    return f;
}

TWebCallFkt::TWebCallFkt() = default;
TWebCallFkt::~TWebCallFkt() = default;

TdbwebBNetzA &TWebCallFkt::BNetzA()
{
    if (!dbwebbnetza)
        dbwebbnetza = std::make_unique<TdbwebBNetzA>();
    return *dbwebbnetza;
}

TdbwebQRZcom &TWebCallFkt::QRZcom()
{
    if (!dbwebqrzcom)
        dbwebqrzcom = std::make_unique<TdbwebQRZcom>();
    return *dbwebqrzcom;
}

TdbwebVXCallHG &TWebCallFkt::VXCallHG()
{
    if (!dbwebvxcallhg)
        dbwebvxcallhg = std::make_unique<TdbwebVXCallHG>();
    return *dbwebvxcallhg;
}

void TWebCallFkt::CheckBrowclick(const TWebDBBrowRec &t0)
{
    qdwebcall::callSpur(QStringLiteral("TWebCallFkt.CheckBrowclick in"));
    // Work on a copy, because the log-in and the call are changed before the handlers get the
    // record.
    TWebDBBrowRec t = t0;
    if (t.webbrow) {
        if (t.webbrow->istQRZcom())
            t.webbrow->deaktiviereScript(QStringLiteral("alle"));
        // The QRZ log-in comes from the QRZ entry of the call-book settings only, so that no
        // other service's password reaches the QRZ pages.
        if (t.qrzcom_user.isEmpty() && oSetups) {
            // User and password are replaced together; a user name that came with the record keeps
            // its own password.
            const ToSetupExternEinCallBook &cb =
                oSetups->getExtern()->Callbook.EinCB[size_t(eWebCallDBQRZ)];
            t.qrzcom_user = cb.User;
            t.qrzcom_pw = cb.PW;
        }
        // A call written with the slashed letter is matched with a plain zero: "DLØABC" becomes
        // "DL0ABC".
        t.call.replace(QChar(0x00D8), QLatin1Char('0'));
        const enumWebbrowclick w = t.webbrow->getWebbrowclick();
        if (w == enumWebbrowclick::WBC_BNETZA_LOGIN || w == enumWebbrowclick::WBC_BNETZA_LOGGED)
            BNetzA().WebBrowFkt(t);
        // Read again, because the BNetzA handler may have run in between and the state that holds
        // now has to decide.
        const enumWebbrowclick w2 = t.webbrow->getWebbrowclick();
        if (w2 == enumWebbrowclick::WBC_QRZ_LOGIN || w2 == enumWebbrowclick::WBC_QRZ_LOGIN2 ||
            w2 == enumWebbrowclick::WBC_QRZ_LOGGED)
            QRZcom().WebBrowFkt(t);
    }
    qdwebcall::callSpur(QStringLiteral("TWebCallFkt.CheckBrowclick out"));
}

void TWebCallFkt::BrowOnTimer(const TWebDBBrowRec &t)
{
    qdwebcall::callSpur(QStringLiteral("TWebCallFkt.BrowOnTimer in"));
    // A null pointer counts as no close request. With the request set, the timer is not touched
    // and no handler runs.
    if (t.closeverlangt && *t.closeverlangt)
        return;
    if (t.timer) {
        // Stopped before the handler runs, so each start gives one tick here; a further one needs
        // a new start.
        t.timer->stop();
        switch (t.timer->Tag) {
        case 1:
        case 3:
        case 4:
            QRZcom().BrowOnTimer(t);
            break;
        case 2:
            BNetzA().BrowOnTimer(t);
            break;
        default:
            break;
        }
    }
    qdwebcall::callSpur(QStringLiteral("TWebCallFkt.BrowOnTimer out"));
}

void TWebCallFkt::UebertrageInLastResultAll(const TCallDataArr &LastResult)
{
    LastResultAll = LastResult;
}

void TWebCallFkt::ClearLastResult()
{
    qdwebcall::callSpur(QStringLiteral("TWebCallFkt.ClearLastResult in"));
    LastResultAll = {};
    qdwebcall::callSpur(QStringLiteral("TWebCallFkt.ClearLastResult out"));
}

uint8_t TWebCallFkt::Callbookautoalt_sucheundParseQRZCOM(const QString &pfad, const QString &acall,
                                                         const QString &adatum)
{
    qdwebcall::callSpur(QStringLiteral("TWebCallFkt.Callbookautoalt_sucheundParseQRZCOM in"));
    const uint8_t r = QRZcom().callbookautoalt_sucheundParseQRZCOM(pfad, acall, adatum);
    qdwebcall::callSpur(QStringLiteral("TWebCallFkt.Callbookautoalt_sucheundParseQRZCOM out"));
    return r;
}

bool TWebCallFkt::SendeCallHGInsWeb(TdbQSO &dbqso)
{
    qdwebcall::callSpur(QStringLiteral("TWebCallFkt.SendeCallHGInsWeb in"));
    const bool r = VXCallHG().SendeInsWeb(dbqso);
    qdwebcall::callSpur(QStringLiteral("TWebCallFkt.SendeCallHGInsWeb out"));
    return r;
}

void TWebCallFkt::ErmittleEMailAdresseWebbrow(TWebDBBrow *qvwebbrow,
                                              TProcNachScript_Proc FertigProc)
{
    TdbwebQRZcom &q = QRZcom();
    // The browser's flag is cleared before the search is handed over. A null browser is passed on
    // unchanged.
    if (qvwebbrow)
        qvwebbrow->setErmittleEMail(false);
    q.ErmittleEMailAdresse(qvwebbrow, FertigProc);
}

// Walks through the address field by field: rest is what is still to be read, part the field last
// taken. With "Hans K Muster,Hauptstr 5,Bad Homburg,12345,Germany" the name becomes Hans, part
// holds the street and Bad Homburg is left as the place. Both results stay empty for a blank
// address, and the name stays empty when there is no comma.
void TWebCallFkt::QRZAdresseZuNameQTH(const QString &adresse, QString &resName, QString &resQTH,
                                      const QString &vonwo, const QString &scall,
                                      const QString & /*sstate*/)
{
    resName.clear();
    resQTH.clear();
    QString rest = adresse;
    const QString sk = QStringLiteral("Silent Key ,silent Key,, , ,");
    // Everything up to the end of the marker is cut, so reading starts with the field behind it.
    const qsizetype skp = rest.indexOf(sk);
    if (skp >= 0)
        rest = rest.mid(skp + sk.size());
    if (qdwebcall::trimD(rest).isEmpty())
        return;

    if (rest.contains(QLatin1Char(','))) {
        QString name = vorKomma(rest);
        // The last word, normally the surname, is dropped: "Hans K Muster" gives "Hans K". A
        // single word stays whole.
        const qsizetype lb = name.lastIndexOf(QLatin1Char(' '));
        if (lb >= 0) {
            const QString k = qdwebcall::trimD(name.left(lb + 1));
            if (!k.isEmpty())
                name = k;
        }
        // The longer "DR.ING." has to come before "DR.", which would leave "ING." behind. The loop
        // goes on after a match, so titles in a row are removed as long as they follow this order.
        for (const char *titel : {"DR.ING.", "DR.", "DIPL.ING.", "DIPL.-ING.", "DIPL-ING."}) {
            const QString t = QLatin1String(titel);
            if (name.toUpper().startsWith(t))
                name = name.mid(t.size());
        }
        // Drops a trailing initial: "Hans K" becomes "Hans". Names of up to four characters such
        // as "Al K" are left alone.
        if (name.size() > 4 && name[name.size() - 2] == QLatin1Char(' '))
            name.chop(2);
        resName = grossKlein(name);
    }

    rest = nachKomma(rest);
    QString part = qdwebcall::trimD(vorKomma(rest));
    // A quoted field is a nickname and is added to the name. The nickname and the field after it
    // are then passed over, so part is the one behind both.
    if (part.size() > 2 && part.front() == QLatin1Char('"') && part.back() == QLatin1Char('"')) {
        resName +=
            QStringLiteral(" \"") + grossKlein(part.mid(1, part.size() - 2)) + QLatin1Char('"');
        rest = qdwebcall::trimD(nachKomma(rest));
        rest = qdwebcall::trimD(nachKomma(rest));
        part = qdwebcall::trimD(vorKomma(rest));
    }
    if (part == QLatin1String("Jr") || part == QLatin1String("Sr")) {
        rest = qdwebcall::trimD(nachKomma(rest));
        part = qdwebcall::trimD(vorKomma(rest));
    }
    const int d = ziffern(part);
    rest = qdwebcall::trimD(nachKomma(rest));
    // A field of digits only is not the street. Normally reading moves on by one field:
    // "12,Hauptstr,Berlin,..." makes Hauptstr the part and Berlin the start of rest. For calls
    // beginning with R or U the field right after the number is the place; part gets it too, so
    // that the QRZ fallback below still yields it.
    if (d > 0 && d == part.size()) {
        const QChar c0 = scall.isEmpty() ? QChar() : scall[0].toUpper();
        if (c0 == QLatin1Char('R') || c0 == QLatin1Char('U')) {
            rest = qdwebcall::trimD(vorKomma(rest));
            part = rest;
        } else {
            part = qdwebcall::trimD(vorKomma(rest));
            rest = qdwebcall::trimD(nachKomma(rest));
        }
    }
    const QString folgend = qdwebcall::trimD(vorKomma(nachKomma(rest)));
    if (rest.contains(QLatin1Char(',')))
        rest = vorKomma(rest);
    // In a short QRZ address such as "Hans Muster,Berlin,Germany" rest has already reached the
    // country, so the place is the field before it. folgend is filled only when the next field is
    // itself followed by a comma.
    if (folgend.isEmpty() && vonwo.toUpper().contains(QStringLiteral("QRZ")))
        rest = part;

    // A place field that is a QSL route gives no QTH (the joining blanks would hide it below).
    if (rest.startsWith(QStringLiteral("QSL via")))
        return;
    // The place is read as first word, second word and remainder, and a piece with a digit is left
    // out: of "61348 Bad Homburg" the number goes and the two words stay. A last word has no blank
    // behind it, so wort returns nothing and the word waits for the remainder step.
    QString w = wort(rest);
    QString qth;
    if (ziffern(w) == 0)
        qth = ohneQSLVia(grossKlein(w));
    rest = qdwebcall::trimD(rest.mid(w.size()));
    w = wort(rest);
    if (ziffern(w) == 0)
        qth = ohneQSLVia(grossKlein(qth + QLatin1Char(' ') + w));
    rest = rest.mid(w.size());
    // The remainder is taken or dropped as a whole: "City NY 10001" adds nothing because of its
    // digits.
    if (ziffern(rest) == 0)
        qth += rest;
    // The remainder was added as it came, so the case rule runs once more over the whole place.
    resQTH = ohneQSLVia(grossKlein(qth));
}
