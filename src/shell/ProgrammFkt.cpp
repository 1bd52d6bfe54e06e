#include "shell/ProgrammFkt.h"

std::function<void(const QString &)> &TProgrammFkt::sqlMonitorFenster()
{
    static std::function<void(const QString &)> fenster;
    return fenster;
}

void TProgrammFkt::SQLMonitor(const QString &s, bool)
{
    auto &f = sqlMonitorFenster();
    if (f)
        f(s);
}
