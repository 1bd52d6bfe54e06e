/*
 * Shows messages to the user and words the causes of failed file calls. zeigeMeldung hands each
 * message to the installed display or, when none is set, to standardAnzeige, which chooses between
 * dialog and terminal. dateiFehlerGrund turns an errno into a German cause, and grundInKlammern
 * fits such a cause into a longer message through grundImSatz. The installed display is the one
 * piece of shared state.
 */
#include "base/ssMeldung.h"

#include "base/DialogDienste.h"
#include "base/Seam.h"
#include "base/Sprache.h"
#include "base/oMessages.h"

#include <QGuiApplication>
#include <QStringList>
#include <cerrno>

namespace qdbase {

namespace {

bool standardAnzeige(MeldungArt art, const QString &text)
{
    const TDialogDienste &d = dialogDienste();
    // Windows need the ui's message box and a widget application on a display.
    const QCoreApplication *app = QCoreApplication::instance();
    // The application class is checked by its name, so this code needs no widget header. The
    // application must exist before it is asked, hence the order of the tests.
    const bool bildschirm = d.einfacheMeldung && app && app->inherits("QApplication") &&
                            QGuiApplication::platformName() != QLatin1String("offscreen") &&
                            QGuiApplication::platformName() != QLatin1String("minimal");
    if (!bildschirm) {
        // Without a screen nobody can answer, so a question counts as no.
        meldeOhneFenster(text);
        return false;
    }
    switch (art) {
    case MeldungArt::JaNeinFrage:
        return oMessages().qvJaNeinFrage(QString(), QString(), text, false);
    case MeldungArt::Einfach:
        d.einfacheMeldung(text);
        return false;
    case MeldungArt::Fehler:
        break;
    }
    oMessages().qvFehler(text);
    return false;
}

Seam<bool(MeldungArt, const QString &)> &aktuelleAnzeige()
{
    // Created on first use, so a display can be installed before this file's own statics would be
    // ready.
    static Seam<bool(MeldungArt, const QString &)> anzeige;
    return anzeige;
}

} // namespace

MeldungAnzeige setzeMeldungAnzeige(MeldungAnzeige anzeige)
{
    return aktuelleAnzeige().set(std::move(anzeige));
}

bool zeigeMeldung(MeldungArt art, const QString &text)
{
    const auto &a = aktuelleAnzeige();
    return a ? a(art, text) : standardAnzeige(art, text);
}

QString dateiFehlerGrund(int fehlerNr)
{
    const char *t = nullptr;
    switch (fehlerNr) {
    // A used-up quota and an exceeded file size limit are told as a full disk.
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        t = "Der Datenträger ist voll";
        break;
    case EACCES:
    case EPERM:
        t = "Es fehlt die Berechtigung für den Zugriff";
        break;
    case EROFS:
        t = "Der Datenträger ist schreibgeschützt";
        break;
    case ENOENT:
        t = "Die Datei oder der Ordner ist nicht vorhanden";
        break;
    case ENOTDIR:
    case EEXIST:
        t = "An der Stelle des Ordners liegt eine Datei";
        break;
    case ENAMETOOLONG:
        t = "Der Name ist zu lang";
        break;
    default:
        t = "Lese- oder Schreibfehler des Datenträgers";
        break;
    }
    // The literals are UTF-8 and pass through Sprachtext, so the result may be in another
    // language.
    return Sprachtext(QString::fromUtf8(t));
}

QString grundImSatz(const QString &grund)
{
    // the words a cause sentence of this program begins with, other than nouns
    static const QStringList kKlein{
        QStringLiteral("Der"), QStringLiteral("Die"),  QStringLiteral("Das"),
        QStringLiteral("Es"),  QStringLiteral("An"),   QStringLiteral("Im"),
        QStringLiteral("In"),  QStringLiteral("Ein"),  QStringLiteral("Eine"),
        QStringLiteral("Kein"), QStringLiteral("Keine"), QStringLiteral("Dort"),
        QStringLiteral("Zu"),  QStringLiteral("Nicht")};
    // The whole first word is compared, so "Dieser" is not taken for "Die". A cause that starts
    // with a word outside the list, such as a translated one, keeps its capital.
    const QString erstes = grund.section(QLatin1Char(' '), 0, 0);
    if (!kKlein.contains(erstes))
        return grund;
    return grund.left(1).toLower() + grund.mid(1);
}

QString grundInKlammern(const QString &grund)
{
    return grund.isEmpty() ? QString() : QStringLiteral(" (") + grundImSatz(grund) + u')';
}

} // namespace qdbase
