// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Mounts.h"
#include "support/Fakes.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/mount.h>
#include <unistd.h>

using namespace ruzadi;
using namespace ruzadi::test;

namespace {
// A desktop: an internal disk with / and /home, a second internal disk, a USB stick, /boot/efi,
// snap loops, a tmpfs, an NFS share, a bind mount and the kernel's own file systems.
const QByteArray kDesktop =
    "22 1 259:2 / / rw,relatime shared:1 - ext4 /dev/nvme0n1p2 rw\n"
    "23 22 0:21 / /proc rw,nosuid shared:12 - proc proc rw\n"
    "24 22 0:22 / /sys rw,nosuid shared:2 - sysfs sysfs rw\n"
    "25 22 259:1 / /boot/efi rw,relatime shared:30 - vfat /dev/nvme0n1p1 rw\n"
    "26 22 259:3 / /home rw,relatime shared:31 - ext4 /dev/nvme0n1p3 rw\n"
    "27 22 8:17 / /mnt/data rw,relatime shared:32 - ntfs3 /dev/sdb1 rw\n"
    "28 22 7:3 / /snap/core22/1122 ro,nodev shared:40 - squashfs /dev/loop3 ro\n"
    "29 22 0:45 / /tmp rw shared:41 - tmpfs tmpfs rw\n"
    "30 22 0:50 / /srv/nfs rw shared:42 - nfs4 server:/export rw\n"
    "31 22 8:33 / /media/me/USB\\040STICK rw,nosuid shared:43 - vfat /dev/sdc1 rw\n"
    "32 22 259:3 /me/shared /srv/shared rw shared:31 - ext4 /dev/nvme0n1p3 rw\n"
    "33 22 11:0 / /media/me/CDROM ro shared:44 - iso9660 /dev/sr0 ro\n"
    "34 22 0:60 / /run/user/1000/doc rw - fuse.portal portal rw\n"
    "35 22 0:61 / /home/me/remote rw - fuse.sshfs me@host:/ rw\n";

// A container: the root is an overlay; /etc/hosts is a bind of a file on the host disk.
const QByteArray kContainer =
    "500 400 0:120 / / rw,relatime - overlay overlay rw,lowerdir=/l,upperdir=/u,workdir=/w\n"
    "501 500 0:123 / /proc rw - proc proc rw\n"
    "502 500 0:124 / /dev rw - tmpfs tmpfs rw\n"
    "503 500 254:1 /docker/containers/abc/hosts /etc/hosts rw - ext4 /dev/vda1 rw\n";

// btrfs: a whole-volume mount (listed) and subvolume views (not listed).
const QByteArray kBtrfs =
    "40 1 0:30 / /mnt/pool rw - btrfs /dev/sda2 rw,subvol=/\n"
    "41 1 0:30 /@home /home rw - btrfs /dev/sda2 rw,subvol=/@home\n"
    "42 1 0:31 /@ / rw - btrfs /dev/sda3 rw,subvol=/@\n";

// The same device mounted twice at "/": the shorter mount point wins.
const QByteArray kTwice =
    "50 1 8:1 / /mnt/a/long rw - ext4 /dev/sda1 rw\n"
    "51 1 8:1 / /mnt/b rw - ext4 /dev/sda1 rw\n";
} // namespace

// Runs mount tables, written as text in the kernel's mountinfo format, through ParseMountInfo and
// hands the entries to ClassifyMount, ListDrives and MountOf. Which devices are removable comes
// from FakeBlockDevices, so these results do not depend on the machine. The last two tests use
// SystemMounts instead and read the real table, so they check only what holds on an ordinary Linux
// system or what they mounted themselves.
class TestMounts : public QObject {
    Q_OBJECT
private slots:
    void parseDecodesEscapesAndSkipsJunk()
    {
        // Four bad lines follow the table: plain words, an empty line, one with too few fields and
        // one whose device "x:y" is not numeric. Each is dropped without spoiling the rest, which
        // leaves the 14 lines of kDesktop in their order.
        const auto m = ParseMountInfo(kDesktop + "garbage line\n\n1 2 3\n" "9 9 x:y / /bad rw - ext4 /dev/x rw\n");
        QCOMPARE(m.size(), size_t(14));
        // The table writes a space in a path as the octal escape \040, since spaces separate the
        // fields.
        QCOMPARE(m[9].mountPoint, QStringLiteral("/media/me/USB STICK"));
        QCOMPARE(m[9].fsType, QStringLiteral("vfat"));
        QCOMPARE(m[0].major, 259u);
        QCOMPARE(m[0].minor, 2u);
        // The root field is the path inside the file system that is mounted. Anything but "/"
        // marks a view of a part, here a bind mount of a folder that lives on the /home partition.
        QCOMPARE(m[10].root, QStringLiteral("/me/shared"));
    }

    void classify_data()
    {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<QString>("mountPoint");
        QTest::addColumn<int>("type");
        QTest::newRow("root-ext4-fixed") << kDesktop << "/" << int(DRIVE_FIXED);
        QTest::newRow("efi-vfat-fixed") << kDesktop << "/boot/efi" << int(DRIVE_FIXED);
        QTest::newRow("second-disk-ntfs3-fixed") << kDesktop << "/mnt/data" << int(DRIVE_FIXED);
        // The stick is vfat just like /boot/efi, so only its device number, 8:33, can make the
        // answer differ.
        QTest::newRow("usb-stick-removable") << kDesktop << "/media/me/USB STICK" << int(DRIVE_REMOVABLE);
        QTest::newRow("snap-squashfs-unknown") << kDesktop << "/snap/core22/1122" << int(DRIVE_UNKNOWN);
        QTest::newRow("tmpfs-ramdisk") << kDesktop << "/tmp" << int(DRIVE_RAMDISK);
        QTest::newRow("nfs-remote") << kDesktop << "/srv/nfs" << int(DRIVE_REMOTE);
        // This mount and the portal below are both fuse with device major 0, so the device number
        // cannot tell them apart; the type name or the source has to.
        QTest::newRow("sshfs-remote") << kDesktop << "/home/me/remote" << int(DRIVE_REMOTE);
        QTest::newRow("iso9660-cdrom") << kDesktop << "/media/me/CDROM" << int(DRIVE_CDROM);
        QTest::newRow("portal-unknown") << kDesktop << "/run/user/1000/doc" << int(DRIVE_UNKNOWN);
        QTest::newRow("proc-unknown") << kDesktop << "/proc" << int(DRIVE_UNKNOWN);
        // The overlay has major 0 and no disk of its own, yet it counts as fixed, so that a
        // container still has a drive at "/".
        QTest::newRow("overlay-fixed") << kContainer << "/" << int(DRIVE_FIXED);
        QTest::newRow("btrfs-fixed") << kBtrfs << "/mnt/pool" << int(DRIVE_FIXED);
    }
    void classify()
    {
        QFETCH(QByteArray, table);
        QFETCH(QString, mountPoint);
        QFETCH(int, type);
        FakeBlockDevices dev;
        // This is the major:minor pair of /dev/sdc1, the USB stick in kDesktop; no other device is
        // marked removable.
        dev.removable << "8:33";
        // The first entry with the wanted mount point ends the test, so the QFAIL below is reached
        // only when a row names a mount point its table lacks.
        for (const MountEntry &m : ParseMountInfo(table))
            if (m.mountPoint == mountPoint) {
                QCOMPARE(ClassifyMount(m, dev), type);
                return;
            }
        QFAIL("mount point not in the table");
    }

    void drives_data()
    {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<QStringList>("listed"); // mount points of removable and fixed drives, in order
        // /srv/shared is left out because it shows /me/shared of device 259:3, which /home already
        // lists whole. The order counts too: /mnt/data comes before /media/me/USB STICK, which
        // sorting by name would reverse.
        QTest::newRow("desktop-bind-mount-and-others-left-out")
            << kDesktop << QStringList{"/", "/boot/efi", "/home", "/mnt/data", "/media/me/USB STICK"};
        // /etc/hosts is ext4 on a real disk, but its root is a single file's path and not "/", so
        // it is no drive.
        QTest::newRow("container-overlay-only") << kContainer << QStringList{"/"};
        // Even the mount at "/" is left out here, because its root is /@; only /mnt/pool shows a
        // volume from its top.
        QTest::newRow("btrfs-subvolume-views-left-out") << kBtrfs << QStringList{"/mnt/pool"};
        // Both lines are device 8:1 with root "/". /mnt/b wins although it comes second in the
        // table, so length decides and not position.
        QTest::newRow("same-device-shortest-mount-point") << kTwice << QStringList{"/mnt/b"};
        QTest::newRow("empty-table") << QByteArray() << QStringList{};
    }
    void drives()
    {
        QFETCH(QByteArray, table);
        QFETCH(QStringList, listed);
        FakeBlockDevices dev;
        dev.removable << "8:33";
        QStringList got;
        // ListDrives may return other types as well, such as remote ones; they are filtered out
        // here and not compared.
        for (const Drive &d : ListDrives(ParseMountInfo(table), dev))
            if (d.type == DRIVE_FIXED || d.type == DRIVE_REMOVABLE) got << d.mountPoint;
        QCOMPARE(got, listed);
    }

    void mountOfPath()
    {
        const auto m = ParseMountInfo(kDesktop);
        // Both "/" and "/home" contain this path, and the deepest mount point wins.
        QCOMPARE(MountOf("/home/me/x", m)->mountPoint, QStringLiteral("/home"));
        // Matching goes by whole path components: "/homework" begins with the letters of "/home"
        // but lies outside it, so it falls back to "/".
        QCOMPARE(MountOf("/homework", m)->mountPoint, QStringLiteral("/"));
        QCOMPARE(MountOf("/tmp", m)->fsType, QStringLiteral("tmpfs"));
        QCOMPARE(MountOf("/media/me/USB STICK/a", m)->fsType, QStringLiteral("vfat"));
        // A relative path belongs to no mount, not even "/", so callers must be ready for a null
        // result.
        QVERIFY(MountOf("relative", m) == nullptr);
    }

    void realMountTable()
    {
        SystemMounts sys;
        const auto mounts = sys.mounts();
        QVERIFY(!mounts.empty());
        QVERIFY(MountOf("/", mounts) != nullptr);
        DiskSpace s;
        QVERIFY(sys.diskSpace("/", s));
        QVERIFY(s.total > 0);
        QVERIFY(s.totalFree <= s.total);
    }

    void realTmpfsIsARamDiskAndNotListed()
    {
        if (::geteuid() != 0) QSKIP("needs root to mount a tmpfs");
        QTemporaryDir dir;
        // Being root is not always enough, for example in a container without the right to mount,
        // so a refusal skips the test.
        if (::mount("tmpfs", dir.path().toUtf8().constData(), "tmpfs", 0, "size=1m") != 0)
            QSKIP("cannot mount a tmpfs here");
        SystemMounts sys;
        // The table is read while the tmpfs is mounted, and the unmount comes straight after,
        // before any check. A failing check returns early and would otherwise leave the mount
        // behind.
        const auto mounts = sys.mounts();
        ::umount2(dir.path().toUtf8().constData(), MNT_DETACH);
        // Nothing named "x" was created and the tmpfs is already gone: the lookup works on the
        // saved entries alone.
        const MountEntry *m = MountOf(dir.path() + "/x", mounts);
        QVERIFY(m);
        QCOMPARE(m->mountPoint, dir.path());
        QCOMPARE(ClassifyMount(*m, sys.devices()), int(DRIVE_RAMDISK));
        // The tmpfs may be missing from the list, but if it is there it must not pass for a fixed
        // or removable drive.
        for (const Drive &d : ListDrives(mounts, sys.devices()))
            if (d.mountPoint == dir.path()) QCOMPARE(d.type, int(DRIVE_RAMDISK));
    }
};

QTEST_GUILESS_MAIN(TestMounts)
#include "tst_mounts.moc"
