// SPDX-License-Identifier: GPL-3.0-or-later
// Test helper: holds a cookie database the way a running browser does. Opens the database
// given, runs the SQL given on its own connection (e.g. "PRAGMA locking_mode=EXCLUSIVE; ..."
// or a transaction left open), says so, and keeps the connection and its locks until killed.
#include <cstdio>
#include <sqlite3.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc < 3) return 2;
    sqlite3 *db = nullptr;
    if (sqlite3_open(argv[1], &db) != SQLITE_OK) return 1;
    char *err = nullptr;
    if (sqlite3_exec(db, argv[2], nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", err ? err : "failed");
        return 1;
    }
    std::puts("locked");
    std::fflush(stdout);
    ::sleep(120);
    sqlite3_close(db);
    return 0;
}
