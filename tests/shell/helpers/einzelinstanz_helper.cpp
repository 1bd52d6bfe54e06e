// The start of the program up to its single-instance guard.
#include "shell/HauptWin.h"

#include <QCoreApplication>
#include <cstdio>
#include <string>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    auto meldung = EinzelInstanzMeldung().scoped([](const QString &text) {
        std::printf("%s\n", text.toUtf8().constData());
        std::fflush(stdout);
    });
    if (!EinzelInstanzPruefung())
        return 0;
    std::printf("läuft\n");
    std::fflush(stdout);
    // Hold the lock until the test closes our input.
    char puffer[64];
    while (std::fgets(puffer, sizeof puffer, stdin)) {
    }
    EinzelInstanzFreigeben();
    return 3;
}
