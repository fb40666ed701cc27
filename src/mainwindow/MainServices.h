// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The platform services the main window uses, handed in by Main (or by a test with fakes).
#include <QByteArray>
#include <functional>

namespace ruzadi {

class MessageService;
class FolderDialogService;
class InstanceLock;
class MountService;
class ShellService;
class TrashService;
class BrowserStores;

struct MainServices {
    MessageService *messages = nullptr;
    FolderDialogService *folderDialog = nullptr;
    InstanceLock *instanceLock = nullptr; // null: no single-instance check
    MountService *mounts = nullptr;
    ShellService *shell = nullptr;
    TrashService *trash = nullptr;
    BrowserStores *browsers = nullptr; // the browsers' caches and cookies
    QByteArray dataHome; // $XDG_DATA_HOME: its Trash folder is never searched
    // The package manager's database of installed files (read once per run; none: no files
    // are spared for it).
    QByteArray packageDatabase = QByteArrayLiteral("/var/lib/dpkg/info");
    // Waits the given seconds while window events run (WaitSeconds in the program).
    std::function<void(double)> wait;
};

} // namespace ruzadi
