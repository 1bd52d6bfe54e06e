#pragma once
// The application object of a benchmark program.
#include <QApplication>

namespace qdbench {

// The program's QApplication, made on the first call under the program name given. It lives to
// the end of the process and is never destroyed: a static one would be torn down after Qt's own
// globals at exit and crash there, so that ./qd bench would stop before the next program.
inline QApplication &anwendung(const char *programm)
{
    if (auto *a = qobject_cast<QApplication *>(QCoreApplication::instance()))
        return *a;
    static int argc = 1;
    static char *argv[] = {const_cast<char *>(programm), nullptr};
    return *new QApplication(argc, argv);
}

} // namespace qdbench
