/*
 * Brings the support centre up and down: private file rights and a display check first, then Qt,
 * services, settings and folders, then the window's event loop, whose result becomes the exit
 * code.
 */
#include "support/SupportMain.h"

#include "data/oSetups.h"
#include "data/oVerzeichnisse.h"
#include "ui/ProgrammStil.h"
#include "platform/appsetup.h"
#include "shell/QardistoMain.h"
#include "shell/UntereDienste.h"
#include "support/SupportHauptWin.h"

#include <QApplication>
#include <cstdio>

int qdsupportMain(int argc, char **argv)
{
    qdplatform::setzePrivateDateirechte();
    QString hinweis;
    // Checked before QApplication exists, because Qt ends the process itself when it cannot reach
    // a display.
    if (!anzeigeVorhanden(&hinweis)) {
        std::fprintf(stderr, "%s\n", qPrintable(hinweis));
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Qardisto Supportcenter"));
    QGuiApplication::setDesktopFileName(QStringLiteral("qardisto"));
    if (!qdplatform::prepareQtApplication())
        std::fprintf(stderr, "Qardisto Supportcenter: Qts deutsche Texte (qtbase_de) fehlen.\n");
    installiereUntereDienste();
    qddata::startSetups();
    qdui::installProgramFont();
    qddata::startVerzeichnisse();
    int rc = 0;
    {
        // This block destroys the window before the folders and settings it works with are
        // stopped.
        Tschauptwin fenster;
        // Every path comes from the program's own folder, whatever the current folder is.
        fenster.FormCreate(QApplication::arguments().mid(1), QApplication::applicationDirPath());
        fenster.show();
        rc = app.exec();
    }
    qddata::stopVerzeichnisse();
    qddata::stopSetups();
    return rc;
}
