#include "shell/ProgrammFkt.h"

#include "base/BaseHooks.h"

void TProgrammFkt::SQLMonitor(const QString &s, bool)
{
    qdbase::SQLMonitor(s);
}
