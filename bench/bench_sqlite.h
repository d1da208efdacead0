// Helpers shared by the benchmarks' hand-written SQLite side: item codes as the
// generated stores hold them, and a check that ends the run on an engine error.
#pragma once

#include <QString>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

inline QString itemCode(int i)
{
    return QStringLiteral("ITEM%1").arg(i, 7, 10, QLatin1Char('0'));
}

inline void check(int rc, sqlite3* db, const char* what)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
        std::exit(1);
    }
}
