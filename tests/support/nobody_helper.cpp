// SPDX-License-Identifier: GPL-3.0-or-later
// Test helper, run as an unprivileged user (setpriv): does one operation and says how it went.
//   list DIR        "ok" or "errno N"
//   save INI        writes A/k=new and saves: "saved" or "failed"
//   read INI        reads it: "read", "missing", "unreadable", "not-text"; then " saved" or
//                   " kept" after writing A/k=new and saving
//   delete PATH     permanent deletion: "deleted" or "kept"
//   delete-checked PATH   the same, sparing files in use as a run does: "deleted" or "kept"
//   trash DATAHOME PATH   into the trash under DATAHOME: "trashed", "partly" or "kept"
//   browsers HOME CONFIG CACHE   lists the browsers' stores: "complete N" or "incomplete N"
#include "engine/deletion/Deleter.h"
#include "platform/BrowserStores.h"
#include "platform/DirList.h"
#include "platform/ProfileFile.h"
#include "engine/deletion/Trash.h"

#include <QFile>
#include <cstdio>
#include <cstring>

using namespace ruzadi;

int main(int argc, char **argv)
{
    if (argc < 3) return 2;
    const char *cmd = argv[1];
    if (!std::strcmp(cmd, "list")) {
        std::vector<DirEntry> e;
        int err = 0;
        if (ListDirectory(argv[2], e, StatMode::Full, &err)) std::puts("ok");
        else std::printf("errno %d\n", err);
    } else if (!std::strcmp(cmd, "save")) {
        ProfileFile p(QFile::decodeName(argv[2]));
        p.writeString("A", "k", "new");
        std::puts(p.save() ? "saved" : "failed");
    } else if (!std::strcmp(cmd, "read")) {
        ProfileFile p(QFile::decodeName(argv[2]));
        static const char *const states[] = {"missing", "read", "unreadable", "not-text"};
        p.writeString("A", "k", "new");
        std::printf("%s %s\n", states[int(p.readState())], p.save() ? "saved" : "kept");
    } else if (!std::strcmp(cmd, "delete")) {
        std::puts(ShellFileOperation(FO_DELETE, argv[2], QByteArray(), kDeleteForGood, FileOpEnv{}) ? "deleted" : "kept");
    } else if (!std::strcmp(cmd, "delete-checked")) {
        const FilesInUse inUse = FilesInUse::gather();
        FileOpEnv env;
        env.inUse = &inUse;
        std::puts(ShellFileOperation(FO_DELETE, argv[2], QByteArray(), kDeleteForGood, env) ? "deleted" : "kept");
    } else if (!std::strcmp(cmd, "trash") && argc >= 4) {
        FreedesktopTrash trash(argv[2], {});
        FileOpEnv env;
        env.trash = &trash;
        std::vector<PartlyTrashed> partly;
        env.partlyTrashed = &partly;
        const bool ok = ShellFileOperation(FO_DELETE, argv[3], QByteArray(), kDeleteToTrash, env);
        std::puts(ok ? "trashed" : partly.empty() ? "kept" : "partly");
    } else if (!std::strcmp(cmd, "browsers") && argc >= 5) {
        const BrowserStores stores(QFile::decodeName(argv[2]), QFile::decodeName(argv[3]), QFile::decodeName(argv[4]));
        bool complete = false;
        const size_t n = stores.enumerate(&complete).size();
        std::printf("%s %zu\n", complete ? "complete" : "incomplete", n);
    } else {
        return 2;
    }
    return 0;
}
