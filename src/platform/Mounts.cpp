// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Mounts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

namespace ruzadi {
namespace {

// mountinfo escapes blanks, tabs, newlines and backslashes as \NNN (octal).
QString decodeOctal(const QByteArray &field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        // Bytes are unescaped first and decoded as text only at the end, so a multi-byte character
        // written as several escapes comes out whole. "/mnt/My\040Disk" has octal 040, which is
        // 32, and gives "/mnt/My Disk". A backslash without three octal digits after it is copied
        // as it stands.
        if (field[i] == '\\' && i + 3 < field.size()) {
            const QByteArray oct = field.mid(i + 1, 3);
            bool ok = oct.size() == 3;
            for (char c : oct) ok = ok && c >= '0' && c <= '7';
            if (ok) {
                out += char(oct.toInt(nullptr, 8));
                // Skips the three digits; the loop's own step passes the backslash.
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return QFile::decodeName(out);
}

// Being in this set is not enough to count as fixed: ClassifyMount also wants a non-zero major
// number, apart from the types it names itself.
const QSet<QString> &fixedTypes()
{
    static const QSet<QString> s = {
        QStringLiteral("ext2"), QStringLiteral("ext3"), QStringLiteral("ext4"), QStringLiteral("xfs"),
        QStringLiteral("btrfs"), QStringLiteral("f2fs"), QStringLiteral("vfat"), QStringLiteral("msdos"),
        QStringLiteral("exfat"), QStringLiteral("ntfs"), QStringLiteral("ntfs3"), QStringLiteral("fuseblk"),
        QStringLiteral("jfs"), QStringLiteral("reiserfs"), QStringLiteral("hfs"), QStringLiteral("hfsplus"),
        QStringLiteral("nilfs2"), QStringLiteral("bcachefs"), QStringLiteral("zfs"), QStringLiteral("overlay")};
    return s;
}

// Names are matched whole, with the "fuse." prefix where the kernel reports a subtype. A FUSE type
// that is not listed here ends as DRIVE_UNKNOWN in ClassifyMount.
const QSet<QString> &networkTypes()
{
    static const QSet<QString> s = {
        QStringLiteral("nfs"), QStringLiteral("nfs4"), QStringLiteral("cifs"), QStringLiteral("smb3"),
        QStringLiteral("smbfs"), QStringLiteral("ncpfs"), QStringLiteral("afs"), QStringLiteral("ceph"),
        QStringLiteral("glusterfs"), QStringLiteral("9p"), QStringLiteral("davfs"), QStringLiteral("lustre"),
        QStringLiteral("fuse.sshfs"), QStringLiteral("fuse.rclone"), QStringLiteral("fuse.s3fs"),
        QStringLiteral("fuse.glusterfs"), QStringLiteral("fuse.ceph"), QStringLiteral("fuse.davfs"),
        QStringLiteral("fuse.curlftpfs"), QStringLiteral("fuse.gcsfuse"), QStringLiteral("fuse.smbnetfs")};
    return s;
}

// Compares whole path components: "/media/usb" holds "/media/usb/a" but not "/media/usb2". The
// root needs its own test, because adding a slash to it would look for "//". The comparison is on
// text alone, so links are not resolved.
bool isUnder(const QString &path, const QString &mountPoint)
{
    if (mountPoint == QLatin1String("/")) return path.startsWith(u'/');
    return path == mountPoint || path.startsWith(mountPoint + u'/');
}

} // namespace

// Rows keep the order of the table, which MountOf needs to tell a covering mount from the one it
// covers.
std::vector<MountEntry> ParseMountInfo(const QByteArray &text)
{
    std::vector<MountEntry> out;
    for (const QByteArray &line : text.split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        // id parent major:minor root mountpoint options [optional...] - fstype source superopts
        const qsizetype dash = f.indexOf("-");
        // The number of optional fields varies, so the type and source are found from the "-" and
        // not from a fixed index. In "36 35 8:1 / /mnt/a rw shared:1 - ext4 /dev/sda1 rw" the dash
        // is field 7, the type field 8 and the source field 9. Six fields come before the optional
        // ones, so a dash below index 6 means a broken line. The empty piece after the last line
        // break is dropped here too.
        if (f.size() < 7 || dash < 6 || dash + 2 >= f.size()) continue;
        MountEntry m;
        bool ok1 = false, ok2 = false;
        m.id = f[0].toInt(&ok1);
        m.parentId = f[1].toInt(&ok2);
        const QList<QByteArray> mm = f[2].split(':');
        if (!ok1 || !ok2 || mm.size() != 2) continue;
        bool ok3 = false, ok4 = false;
        m.major = mm[0].toUInt(&ok3);
        m.minor = mm[1].toUInt(&ok4);
        if (!ok3 || !ok4) continue;
        m.root = decodeOctal(f[3]);
        m.mountPoint = decodeOctal(f[4]);
        m.fsType = decodeOctal(f[dash + 1]);
        m.source = decodeOctal(f[dash + 2]);
        if (!m.mountPoint.startsWith(u'/')) continue;
        out.push_back(m);
    }
    return out;
}

// The order of the tests matters: types that settle the answer by name come first, and the device
// is asked only for a disk file system with a real device number.
int ClassifyMount(const MountEntry &m, const BlockDevices &devices)
{
    const QString &t = m.fsType;
    if (networkTypes().contains(t)) return DRIVE_REMOTE;
    if (t == QLatin1String("iso9660") || t == QLatin1String("udf")) return DRIVE_CDROM;
    if (t == QLatin1String("tmpfs") || t == QLatin1String("ramfs")) return DRIVE_RAMDISK;
    // An overlay has no block device and so a major number of 0; without this line the test below
    // would let it fall through to DRIVE_UNKNOWN.
    if (t == QLatin1String("overlay")) return DRIVE_FIXED;
    // Major 0 marks a mount without a block device number of its own. The four types named here
    // count as fixed even then; another listed type, such as ext4, with major 0 is DRIVE_UNKNOWN.
    if (fixedTypes().contains(t) && (m.major != 0 || t == QLatin1String("btrfs") || t == QLatin1String("zfs")
                                     || t == QLatin1String("fuseblk") || t == QLatin1String("bcachefs"))) {
        // With major 0 there is no block device to look up, so such a mount stays fixed.
        if (m.major != 0 && devices.isRemovable(m.major, m.minor)) return DRIVE_REMOVABLE;
        return DRIVE_FIXED;
    }
    return DRIVE_UNKNOWN;
}

std::vector<Drive> ListDrives(const std::vector<MountEntry> &mounts, const BlockDevices &devices)
{
    std::vector<Drive> out;
    for (const MountEntry &m : mounts) {
        if (m.root != QLatin1String("/")) continue; // bind mounts and subvolume views
        auto same = std::find_if(out.begin(), out.end(), [&](const Drive &d) {
            return d.major == m.major && d.minor == m.minor;
        });
        if (same != out.end()) {
            // Only the mount point is replaced; the row keeps its place and type. A device mounted
            // on "/mnt/data" and then on "/data" stays one row, now with "/data". On equal length
            // the earlier mount point stays.
            if (m.mountPoint.size() < same->mountPoint.size()) same->mountPoint = m.mountPoint;
            continue;
        }
        Drive d;
        d.mountPoint = m.mountPoint;
        d.major = m.major;
        d.minor = m.minor;
        d.type = ClassifyMount(m, devices);
        out.push_back(d);
    }
    return out;
}

// The result points into `mounts`, so the caller must keep that vector alive and unchanged while
// using it. For "/home/a/x" with mounts on "/" and "/home" the answer is the "/home" entry.
const MountEntry *MountOf(const QString &path, const std::vector<MountEntry> &mounts)
{
    const MountEntry *best = nullptr;
    for (const MountEntry &m : mounts) {
        if (!isUnder(path, m.mountPoint)) continue;
        // The later of two mounts on one point hides the earlier one.
        if (!best || m.mountPoint.size() >= best->mountPoint.size()) best = &m;
    }
    return best;
}

bool SysBlockDevices::isRemovable(unsigned major, unsigned minor) const
{
    const QString base = QStringLiteral("/sys/dev/block/%1:%2").arg(major).arg(minor);
    // The entry under /sys/dev/block is a link; its resolved path names the buses the device hangs
    // on. An unknown device resolves to an empty path and counts as not removable.
    const QString real = QFileInfo(base).canonicalFilePath();
    if (real.isEmpty()) return false;
    // The bus is checked before the "removable" flag because many USB disks report 0 there.
    for (const char *bus : {"/usb", "/firewire", "/mmc"})
        if (real.contains(QLatin1String(bus))) return true;
    // A partition has a "partition" file; its disk is the parent folder.
    const QString disk = QFile::exists(real + QStringLiteral("/partition")) ? real + QStringLiteral("/..") : real;
    QFile f(disk + QStringLiteral("/removable"));
    if (f.open(QIODevice::ReadOnly)) return f.readAll().trimmed() == "1";
    return false;
}

QString SysBlockDevices::label(unsigned major, unsigned minor) const
{
    QDir dir(QStringLiteral("/dev/disk/by-label"));
    const QStringList names = dir.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    for (const QString &n : names) {
        struct stat st;
        // stat follows the link to the device node, so st_rdev is the number of the labelled
        // device itself.
        if (::stat(QFile::encodeName(dir.filePath(n)).constData(), &st) != 0) continue;
        if (!S_ISBLK(st.st_mode) || ::major(st.st_rdev) != major || ::minor(st.st_rdev) != minor) continue;
        // udev writes unsafe characters as \xNN.
        QByteArray raw = QFile::encodeName(n), out;
        for (qsizetype i = 0; i < raw.size(); ++i) {
            // "My\x20Disk" becomes "My Disk". The bytes are collected first and read as UTF-8 at
            // the end, since one character may span several escapes.
            if (raw[i] == '\\' && i + 3 < raw.size() && raw[i + 1] == 'x') {
                bool ok = false;
                const int v = raw.mid(i + 2, 2).toInt(&ok, 16);
                if (ok) {
                    out += char(v);
                    i += 3;
                    continue;
                }
            }
            out += raw[i];
        }
        return QString::fromUtf8(out);
    }
    return QString();
}

// The table is read afresh on each call, so results follow mounts and unmounts. If it cannot be
// opened the list is empty, and ListDrives then finds no drives.
std::vector<MountEntry> SystemMounts::mounts() const
{
    QFile f(QStringLiteral("/proc/self/mountinfo"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return ParseMountInfo(f.readAll());
}

bool SystemMounts::diskSpace(const QString &mountPoint, DiskSpace &out) const
{
    out = DiskSpace{};
    struct statvfs s;
    if (::statvfs(QFile::encodeName(mountPoint).constData(), &s) != 0) return false;
    // Block counts are in units of f_frsize, and the cast makes the product 64-bit: 1000 blocks of
    // 4096 bytes give 4096000. f_bavail leaves out blocks reserved for the superuser, which
    // f_bfree includes.
    out.freeToCaller = quint64(s.f_bavail) * s.f_frsize;
    out.total = quint64(s.f_blocks) * s.f_frsize;
    out.totalFree = quint64(s.f_bfree) * s.f_frsize;
    return true;
}

QList<QByteArray> DriveTopDirs(const MountService &mounts)
{
    QList<QByteArray> tops;
    // The drives hold their own copies of the mount points, so the temporary mount list may go
    // before the loop runs.
    for (const Drive &d : ListDrives(mounts.mounts(), mounts.devices()))
        if (d.type == DRIVE_FIXED || d.type == DRIVE_REMOVABLE) tops << QFile::encodeName(d.mountPoint);
    return tops;
}

} // namespace ruzadi
