// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Drives are the mounted local file systems: read from /proc/self/mountinfo, one row per
// device, classified the way the Windows drive-type query would classify them.
#include <QByteArray>
#include <QList>
#include <QString>
#include <vector>

namespace ruzadi {

// The values of the Windows drive-type query.
enum DriveType {
    DRIVE_UNKNOWN = 0,
    DRIVE_NO_ROOT_DIR = 1,
    DRIVE_REMOVABLE = 2,
    DRIVE_FIXED = 3,
    DRIVE_REMOTE = 4,
    DRIVE_CDROM = 5,
    DRIVE_RAMDISK = 6
};

struct MountEntry {
    int id = 0;
    int parentId = 0;
    unsigned major = 0;
    unsigned minor = 0;
    QString root;        // the folder of the file system that is mounted ("/" for a whole one)
    QString mountPoint;  // decoded (\040 and friends)
    QString fsType;
    QString source;
};

// Parses mountinfo text; malformed lines are skipped.
std::vector<MountEntry> ParseMountInfo(const QByteArray &text);

// What /sys and /dev/disk know of block devices; faked in tests.
class BlockDevices {
public:
    virtual ~BlockDevices() = default;
    // The whole disk reports removable media, or the device hangs below USB, FireWire or MMC.
    virtual bool isRemovable(unsigned major, unsigned minor) const = 0;
    // The volume label from /dev/disk/by-label, empty when the device has none.
    virtual QString label(unsigned major, unsigned minor) const = 0;
};

class SysBlockDevices : public BlockDevices {
public:
    bool isRemovable(unsigned major, unsigned minor) const override;
    QString label(unsigned major, unsigned minor) const override;
};

// The drive type of one mount, from its file-system type and device.
int ClassifyMount(const MountEntry &m, const BlockDevices &devices);

struct Drive {
    QString mountPoint; // the drive: kept with the row, never parsed back from its text
    int type = DRIVE_UNKNOWN;
    unsigned major = 0;
    unsigned minor = 0;
};

// One drive per device (major:minor) among the mounts whose root is "/", the shortest mount
// point winning, in mount-table order. Every type is returned; callers pick what they list.
std::vector<Drive> ListDrives(const std::vector<MountEntry> &mounts, const BlockDevices &devices);

// The mount that holds `path` (the longest mount point that contains it); nullptr when none.
const MountEntry *MountOf(const QString &path, const std::vector<MountEntry> &mounts);

struct DiskSpace {
    quint64 freeToCaller = 0;
    quint64 total = 0;
    quint64 totalFree = 0;
};

// The services the drive list and the folder checks need; faked in tests.
class MountService {
public:
    virtual ~MountService() = default;
    virtual std::vector<MountEntry> mounts() const = 0;
    virtual const BlockDevices &devices() const = 0;
    // statvfs of a local mount; false (figures 0) when it fails.
    virtual bool diskSpace(const QString &mountPoint, DiskSpace &out) const = 0;
};

// The mount points of the fixed and removable drives, where their volumes' trashes live.
QList<QByteArray> DriveTopDirs(const MountService &mounts);

class SystemMounts : public MountService {
public:
    std::vector<MountEntry> mounts() const override;
    const BlockDevices &devices() const override { return m_devices; }
    bool diskSpace(const QString &mountPoint, DiskSpace &out) const override;

private:
    SysBlockDevices m_devices;
};

} // namespace ruzadi
