#include "base/ssMeldung.h"

#include "base/DialogDienste.h"
#include "base/Seam.h"
#include "base/oMessages.h"

#include <QGuiApplication>

namespace qdbase {

namespace {

bool standardAnzeige(MeldungArt art, const QString &text)
{
    const TDialogDienste &d = dialogDienste();
    // Windows need the ui's message box and a widget application on a display.
    const QCoreApplication *app = QCoreApplication::instance();
    const bool bildschirm = d.einfacheMeldung && app && app->inherits("QApplication") &&
                            QGuiApplication::platformName() != QLatin1String("offscreen") &&
                            QGuiApplication::platformName() != QLatin1String("minimal");
    if (!bildschirm) {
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

} // namespace qdbase
