#pragma once
// For a test's child process: kill -9 at a chosen SQL statement, to see what a crash at that
// point leaves behind.
#include <QByteArray>

#include <csignal>
#include <sqlite3.h>

namespace qdtest {

// Once armed (scharf), the process dies at the statement after the n-th whose text begins with
// anfang. Watches every connection opened after setze().
struct SqlHaltepunkt
{
    static inline QByteArray anfang;
    static inline int n = 0;
    static inline int gesehen = 0;
    static inline bool scharf = false;
    static inline bool toeten = false;

    static void setze(const QByteArray &a, int bis)
    {
        anfang = a;
        n = bis;
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&spurAn));
    }

private:
    static int spur(unsigned, void *, void *, void *x)
    {
        const char *sql = static_cast<const char *>(x);
        if (!scharf || !sql || sql[0] == '-')
            return 0;
        if (toeten)
            ::raise(SIGKILL);
        if (sqlite3_strnicmp(sql, anfang.constData(), int(anfang.size())) == 0 && ++gesehen == n)
            toeten = true;
        return 0;
    }
    static int spurAn(sqlite3 *db, char **, const sqlite3_api_routines *)
    {
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, spur, nullptr);
        return SQLITE_OK;
    }
};

} // namespace qdtest
