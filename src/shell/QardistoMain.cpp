#include "shell/QardistoMain.h"

#include "base/Cursors.h"
#include "base/Programm.h"
#include "data/oSetups.h"
#include "shell/HauptWin.h"

#include <QApplication>
#include <cstdio>
#include <memory>

bool anzeigeVorhanden(QString *hinweis)
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return true;
    if (hinweis)
        *hinweis = QStringLiteral(
            "Qardisto braucht eine grafische Oberfläche, aber es wurde keine Anzeige gefunden "
            "(DISPLAY und WAYLAND_DISPLAY sind nicht gesetzt).\n"
            "Starten Sie das Programm in einer Desktop-Sitzung oder ohne Bildschirm mit "
            "\"xvfb-run ./qd run\".");
    return false;
}

bool bereiteAnwendungVor()
{
    QApplication::setApplicationName(QStringLiteral("Qardisto"));
    AnwendungHilfeDatei = QStringLiteral("Qd.chm");
    const bool cursorsOk = qdbase::CursorTabelle::instance().ladeAlle();
    StartVerzeichnis = aktuellesVerzeichnisMitTrenner();
    return cursorsOk;
}

int qardistoMain(int argc, char **argv)
{
    QString hinweis;
    if (!anzeigeVorhanden(&hinweis)) {
        std::fprintf(stderr, "%s\n", qPrintable(hinweis));
        return 1;
    }
    QApplication app(argc, argv);
    if (!bereiteAnwendungVor())
        std::fprintf(stderr, "Qardisto: nicht alle Mauszeiger konnten geladen werden.\n");

    // Program-wide service objects, freed in reverse order at the end.
    qddata::startSetups();

    auto hauptWin = std::make_unique<THauptWin>();
    HauptWin = hauptWin.get();
    hauptWin->show();
    const int rc = app.exec();
    hauptWin.reset();
    qddata::stopSetups();
    return rc;
}
