#include "shell/QardistoMain.h"

int main(int argc, char **argv)
{
    return qardistoMain(argc, argv);
}
