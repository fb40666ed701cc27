// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/InstanceLock.h"

#include <QDir>
#include <QLockFile>

#include <unistd.h>

namespace ruzadi {

InstanceLock::InstanceLock(const QString &folder)
{
    QString dir = folder.isEmpty() ? QDir::tempPath() : folder;
    // In a shared folder such as /tmp the user's id keeps users apart.
    m_path = QDir(dir).filePath(QStringLiteral("Ruzadi-%1.lock").arg(::getuid()));
    m_lock = std::make_unique<QLockFile>(m_path);
    // Never judge a lock stale by its age: only a dead holder makes it stale.
    m_lock->setStaleLockTime(0);
}

InstanceLock::~InstanceLock()
{
    if (m_held) m_lock->unlock();
}

bool InstanceLock::tryAcquire()
{
    if (m_held) return true;
    m_held = m_lock->tryLock(0);
    return m_held;
}

QString InstanceLock::defaultFolder()
{
    const QByteArray rt = qgetenv("XDG_RUNTIME_DIR");
    if (!rt.isEmpty() && QDir(QString::fromLocal8Bit(rt)).exists())
        return QString::fromLocal8Bit(rt);
    return QDir::tempPath();
}

} // namespace ruzadi
