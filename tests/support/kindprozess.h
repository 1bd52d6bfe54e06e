#pragma once
// Runs a check in a child process, as root or as a plain user, and tells a check that never
// ends from one that answered: the way to test that something does not hang for good.
#include <QElapsedTimer>
#include <QThread>

#include <csignal>
#include <functional>
#include <optional>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qdtest {

enum class KindErgebnis { Ja, Nein, Haengt, Fehler };

// The user "nobody" of most systems.
constexpr uid_t kNiemand = 65534;

// f runs in a forked child, as user als when given (only root can change); the child's
// answer, or Haengt when it has not ended after frist milliseconds (it is killed then).
inline KindErgebnis imKind(const std::function<bool()> &f, std::optional<uid_t> als = {},
                           int frist = 60000)
{
    const pid_t pid = ::fork();
    if (pid < 0)
        return KindErgebnis::Fehler;
    if (pid == 0) {
        if (als && (::setgid(gid_t(*als)) != 0 || ::setuid(*als) != 0))
            ::_exit(3);
        ::_exit(f() ? 0 : 1);
    }
    int status = 0;
    QElapsedTimer t;
    t.start();
    // the child's end is the state waited for; the deadline only tells a hang
    for (;;) {
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid)
            break;
        if (r < 0)
            return KindErgebnis::Fehler;
        if (t.elapsed() > frist) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return KindErgebnis::Haengt;
        }
        QThread::msleep(20);
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1)
        return KindErgebnis::Fehler;
    return WEXITSTATUS(status) == 0 ? KindErgebnis::Ja : KindErgebnis::Nein;
}

inline const char *text(KindErgebnis e)
{
    switch (e) {
    case KindErgebnis::Ja:
        return "ja";
    case KindErgebnis::Nein:
        return "nein";
    case KindErgebnis::Haengt:
        return "hängt";
    case KindErgebnis::Fehler:
        return "Fehler";
    }
    return "";
}

} // namespace qdtest
