// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One running copy per user: a lock file in the user's runtime folder. A copy that crashed
// leaves a stale lock that the next start takes over (the holder's process is gone).
#include <QString>
#include <memory>

class QLockFile;

namespace ruzadi {

class InstanceLock {
public:
    // `folder`: where the lock lives ($XDG_RUNTIME_DIR, else the Temp folder).
    explicit InstanceLock(const QString &folder);
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    // True when this process now holds the lock (or already held it); false when another
    // live process of the same user holds it.
    bool tryAcquire();
    QString lockPath() const { return m_path; }

    static QString defaultFolder();

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    bool m_held = false;
};

} // namespace ruzadi
