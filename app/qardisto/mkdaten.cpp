// Build step: creates the data database shipped with the program in the given folder.
#include "data/oVerzeichnisse.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "Aufruf: qd_mkdaten <Ordner>\n");
        return 2;
    }
    if (!qddata::createShippedDataDatabase(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "qd_mkdaten: die Datenbank konnte nicht erstellt werden.\n");
        return 1;
    }
    return 0;
}
