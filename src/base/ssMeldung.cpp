#include "base/ssMeldung.h"

#include "base/oMessages.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <cstdio>

namespace qdbase {

namespace {

bool standardAnzeige(MeldungArt art, const QString &text)
{
    const bool bildschirm = qobject_cast<QApplication *>(QCoreApplication::instance()) &&
                            QGuiApplication::platformName() != QLatin1String("offscreen") &&
                            QGuiApplication::platformName() != QLatin1String("minimal");
    if (!bildschirm) {
        std::fprintf(stderr, "Qardisto: %s\n",
                     qPrintable(QString(text).replace(QLatin1Char('\r'), QLatin1Char(' '))));
        return false;
    }
    switch (art) {
    case MeldungArt::JaNeinFrage:
        return oMessages().qvJaNeinFrage(QString(), QString(), text, false);
    case MeldungArt::Einfach:
        QMessageBox::information(nullptr, QCoreApplication::applicationName(), text);
        return false;
    case MeldungArt::Fehler:
        break;
    }
    oMessages().qvFehler(text);
    return false;
}

MeldungAnzeige &aktuelleAnzeige()
{
    static MeldungAnzeige anzeige;
    return anzeige;
}

} // namespace

MeldungAnzeige setzeMeldungAnzeige(MeldungAnzeige anzeige)
{
    MeldungAnzeige alt = std::move(aktuelleAnzeige());
    aktuelleAnzeige() = std::move(anzeige);
    return alt;
}

bool zeigeMeldung(MeldungArt art, const QString &text)
{
    const MeldungAnzeige &a = aktuelleAnzeige();
    return a ? a(art, text) : standardAnzeige(art, text);
}

} // namespace qdbase
