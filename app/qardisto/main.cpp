#include "shell/QardistoMain.h"
#include "web/browser/Webbrow.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    // The embedded browser shares OpenGL contexts; this must precede the application object.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    WebbrowEinrichten();
    return qardistoMain(argc, argv);
}
