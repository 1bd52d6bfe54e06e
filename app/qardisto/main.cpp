#include "shell/QardistoMain.h"

int main(int argc, char **argv)
{
    // The embedded browser's shared OpenGL contexts are set up when its module is loaded
    // (WebbrowModulLaden), not here: a start without the browser never loads the OpenGL driver.
    return qardistoMain(argc, argv);
}
