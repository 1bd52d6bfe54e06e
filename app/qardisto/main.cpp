#include "shell/QardistoMain.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    // The embedded browser, loaded on its first use, shares OpenGL contexts; this must precede
    // the application object.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return qardistoMain(argc, argv);
}
