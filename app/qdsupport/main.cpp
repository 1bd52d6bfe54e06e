/*
 * Passes the command line to qdsupportMain and returns its exit code.
 */
#include "support/SupportMain.h"

int main(int argc, char **argv)
{
    return qdsupportMain(argc, argv);
}
