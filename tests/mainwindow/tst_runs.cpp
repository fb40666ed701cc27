// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/search/Search.h"
#include "mainwindow/ProgressStrip.h"
#include "mainwindow/ResultsModel.h"
#include "core/Runs.h"
#include "mainwindow/WorkerRun.h"
#include "platform/EndSignals.h"
#include "engine/deletion/Deleter.h"
#include "engine/deletion/Trees.h"
#include "engine/deletion/Trash.h"
#include "resources/Strings.h"
#include "common/GeneralUse.h"
#include "support/MainHarness.h"
#include "support/WindowParts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QLocale>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QFile>
#include <QListView>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QSet>
#include <QTreeView>

#include <array>
#include <random>

#include "support/CsvReader.h"
#include "support/ScopedMount.h"

#include <QHelpEvent>
#include <QToolTip>

#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>
#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace ruzadi;
using namespace ruzadi::test;

namespace {

// The test tree is the only fixed drive.
void driveIsTheTree(Harness &h)
{
    h.mounts.text = "1 0 8:1 / " + h.dir.filePathBytes("disk") + " rw - ext4 /dev/sda1 rw\n";
}

bool exists(const QString &p)
{
    struct stat st;
    return ::lstat(QFile::encodeName(p).constData(), &st) == 0;
}

QStringList names(frmMain &w)
{
    QStringList out;
    for (int r = 0; r < w.results()->size(); ++r) out << w.results()->text(r, 0);
    return out;
}

void checkOnly(QListWidget *l, const QStringList &texts)
{
    for (int i = 0; i < l->count(); ++i)
        l->item(i)->setCheckState(texts.contains(l->item(i)->text()) ? Qt::Checked : Qt::Unchecked);
}

struct Holder {
    QProcess p;
    bool start(const QString &path)
    {
        p.start("/bin/sh", {"-c", "exec 3<\"$1\"; echo ready; exec sleep 60", "sh", path});
        return p.waitForStarted(5000) && p.waitForReadyRead(5000);
    }
    ~Holder()
    {
        p.kill();
        p.waitForFinished(5000);
    }
};

// A trash whose moves fail as the test says: names starting with "ro" fail with EROFS, a
// folder named "half" goes as a whole copy while part of it stays, anything else is moved
// out of the way.
class ScriptedTrash : public TrashService {
public:
    bool moveToTrash(int dirfd, const QByteArray &name, const QByteArray &fullPath, TrashOutcome *outcome) override
    {
        (void)fullPath;
        if (name.startsWith("ro")) {
            errno = EROFS;
            return false;
        }
        if (name == "half") {
            if (outcome) *outcome = TrashOutcome{true, "/trash/files/half"};
            errno = EPERM;
            return false;
        }
        ++moved;
        return RemoveTreeAt(dirfd, name, ::geteuid());
    }
    qint64 count() override { return moved; }
    void emptyAll() override { moved = 0; }
    qint64 moved = 0;
};

// A trash that asks the program to end (SIGTERM, as a logout does) at its first move and then
// takes a millisecond a move.
class EndingTrash : public TrashService {
public:
    bool moveToTrash(int dirfd, const QByteArray &name, const QByteArray &, TrashOutcome *) override
    {
        if (++moves == 1) ::raise(SIGTERM);
        else QThread::msleep(1);
        return RemoveTreeAt(dirfd, name, ::geteuid());
    }
    qint64 count() override { return 0; }
    void emptyAll() override {}
    int moves = 0;
};

// A trash whose move number `gateAt` waits (at most 5 s) until Stop is pressed: what the
// window's thread does meanwhile happens while the run is in the middle of its work.
class GatedTrash : public TrashService {
public:
    explicit GatedTrash(int gateAt) : m_gateAt(gateAt) {}
    bool moveToTrash(int dirfd, const QByteArray &name, const QByteArray &, TrashOutcome *) override
    {
        if (++moves == m_gateAt) {
            QElapsedTimer waited;
            waited.start();
            while (!window->stopRequested() && waited.elapsed() < 5000) QThread::msleep(1);
        }
        return RemoveTreeAt(dirfd, name, ::geteuid());
    }
    qint64 count() override { return 0; }
    void emptyAll() override {}
    std::atomic<int> moves{0};
    frmMain *window = nullptr; // set once the window is made, before any run

private:
    const int m_gateAt;
};

// A folder run over the Temp folder lists its files; the list is then shown in `view`
// (2 list, 3 report), which is returned.
QAbstractItemView *listWithFiles(Harness &h, frmMain &w, int view)
{
    checkOnly(Ui(w).lstFolders, {h.tmp()});
    h.messages.answers = {IDOK, IDOK};
    Ui(w).ToolbarButton[2]->trigger();
    (view == 3 ? Ui(w).mnuReport : Ui(w).mnuList)->trigger();
    QAbstractItemView *v = view == 3 ? static_cast<QAbstractItemView *>(Ui(w).ListView1Report) : Ui(w).ListView1List;
    QApplication::processEvents();
    return v;
}

QPoint rowCentre(QAbstractItemView *v, int row) { return v->visualRect(v->model()->index(row, 0)).center(); }

// The rows a first start adds after the 25 built-in ones.
const QStringList kLinuxJunk = {"*~",    ".*.swp", ".*.swo",        "*.kate-swp", "*.orig",
                                "*.rej", "*.part", "*.crdownload", "Thumbs.db",  ".DS_Store", "core"};

// Every row's tool-tip, as "name | why", in list order.
QStringList toolTips(frmMain &w)
{
    QStringList out;
    for (int r = 0; r < w.results()->size(); ++r)
        out << w.results()->data(w.results()->index(r, 0), Qt::ToolTipRole).toString().replace(u'\n', QStringLiteral(" | "));
    return out;
}

// A right-click as the window system delivers it: press and release, then the menu request.
void rightClick(QAbstractItemView *v, const QPoint &pos)
{
    QTest::mouseClick(v->viewport(), Qt::RightButton, {}, pos);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, pos, v->viewport()->mapToGlobal(pos));
    QApplication::sendEvent(v->viewport(), &menu);
}

// The rows of a sort's test: plain ones, sizes padded to two widths, sizes longer than their
// width, years not of four digits.
enum SortRows { Plain, TwoSizeWidths, LongSizes, FarYears };

} // namespace

class TestRuns : public QObject {
    Q_OBJECT
private slots:
    // The list's sort moves its rows into their places where they are: the same order as a
    // stable sort of the column's texts without regard to case, whatever cycles the order
    // makes, and every row's other fields travel with it. The names and folders hold what a
    // byte-wise comparison could get wrong: letters that fold to ASCII ones (KELVIN SIGN,
    // long s), case pairs beyond ASCII, marks between ASCII and the letters, prefixes, bytes
    // that are no UTF-8 and characters beyond 16 bits.
    void listSortMatchesAStableSortOfItsTexts_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<int>("kind");
        QTest::newRow("no-rows") << 0 << 0 << true << int(Plain);
        QTest::newRow("one-row") << 1 << 0 << true << int(Plain);
        for (bool ascending : {true, false}) {
            const QByteArray order = ascending ? "-ascending" : "-descending";
            QTest::newRow("names" + order) << 2000 << int(ResultsModel::ColName) << ascending << int(Plain);
            QTest::newRow("folders" + order) << 2000 << int(ResultsModel::ColFolder) << ascending << int(Plain);
            QTest::newRow("sizes" + order) << 2000 << int(ResultsModel::ColSize) << ascending << int(Plain);
            QTest::newRow("sizes-of-two-widths" + order) << 2000 << int(ResultsModel::ColSize) << ascending << int(TwoSizeWidths);
            QTest::newRow("sizes-longer-than-their-width" + order) << 2000 << int(ResultsModel::ColSize) << ascending << int(LongSizes);
            QTest::newRow("dates" + order) << 2000 << int(ResultsModel::ColDate) << ascending << int(Plain);
            QTest::newRow("dates-with-years-of-other-lengths" + order) << 2000 << int(ResultsModel::ColDate) << ascending << int(FarYears);
        }
    }
    void listSortMatchesAStableSortOfItsTexts()
    {
        QFETCH(int, rows);
        QFETCH(int, column);
        QFETCH(bool, ascending);
        QFETCH(int, kind);
        ResultsModel m;
        m.setColumnTitles({"a", "b", "c", "d"});
        std::mt19937 random(7);
        const QByteArray names[] = {"b.tmp", "A.tmp", "a.TMP", "c~", "\xc3\xa9t\xc3\xa9.bak", "Z.old", "_x", "[y", "",
                                    "K.tmp", "\xe2\x84\xaa.tmp" /* KELVIN SIGN */, "\xc5\xbf" /* long s */, "S", "ss",
                                    "\xc3\x9f" /* sharp s */, "\xc3\x84", "\xc3\xa4", "a\xcc\x88" /* a, combining mark */,
                                    "\xc5\xb8" /* Y with diaeresis */, "\xc3\xbf", "\xff\xfe", "a\xc3", "\xf0\x9f\x98\x80.tmp",
                                    "\xef\xbf\xbd", "~", "a.tmp\x7f"};
        const QByteArray folders[] = {"/f/", "/F/", "/\xc3\xa9/", "/E/", "/\xe2\x84\xaa/", "/k/", "/a b/", "/a/b/", "/\xff/"};
        const double sizes[] = {0, -1, 0.5, 1, 999, 1000, 1001, 123456789, 5e9, 1e10};
        const double longSizes[] = {2e15, 1e16}; // "2,000,000,000,000,000" is longer than 15
        const QDateTime base(QDate(2026, 3, 29), QTime(0, 0));
        const qint64 times[] = {base.toSecsSinceEpoch(), base.toSecsSinceEpoch() + 30, base.toSecsSinceEpoch() + 59,
                                base.toSecsSinceEpoch() + 60, base.toSecsSinceEpoch() + 3 * 3600 + 7,
                                base.toSecsSinceEpoch() - 1, QDateTime(QDate(1999, 12, 31), QTime(23, 59)).toSecsSinceEpoch(),
                                QDateTime(QDate(2026, 10, 25), QTime(2, 30)).toSecsSinceEpoch()};
        const qint64 farTimes[] = {QDateTime(QDate(12026, 1, 1), QTime(0, 0)).toSecsSinceEpoch(),
                                   QDateTime(QDate(999, 5, 1), QTime(10, 0)).toSecsSinceEpoch(),
                                   QDateTime(QDate(-44, 3, 15), QTime(12, 0)).toSecsSinceEpoch()};
        std::vector<std::array<QString, 4>> texts;
        for (int i = 0; i < rows; ++i) {
            ResultRow r;
            r.folder = folders[random() % std::size(folders)];
            r.name = names[random() % std::size(names)] + QByteArray::number(int(random() % 3));
            r.size = kind == LongSizes && random() % 4 == 0 ? longSizes[random() % 2] : sizes[random() % std::size(sizes)];
            if (kind == TwoSizeWidths && random() % 2) r.sizeWidth = 20;
            r.mtimeSecs = kind == FarYears && random() % 4 == 0 ? farTimes[random() % std::size(farTimes)]
                                                                : times[random() % std::size(times)];
            r.inode = quint64(i); // the row's identity, to see it travel
            m.appendRow(r);
        }
        m.flush();
        std::vector<QString> keys;
        for (int i = 0; i < rows; ++i) {
            texts.push_back({m.text(i, 0), m.text(i, 1), m.text(i, 2), m.text(i, 3)});
            keys.push_back(texts.back()[size_t(column)]);
        }
        const std::vector<size_t> expected = OrderByText(keys, ascending);
        m.sort(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        QCOMPARE(m.size(), rows);
        for (int p = 0; p < rows; ++p) {
            QCOMPARE(m.row(p).inode(), quint64(expected[size_t(p)]));
            for (int c = 0; c < 4; ++c) QCOMPARE(m.text(p, c), texts[expected[size_t(p)]][size_t(c)]);
        }
    }

    void driveSearchListsWhatThePatternsFind()
    {
        Harness h;
        driveIsTheTree(h);
        for (const char *f : {"disk/a.tmp", "disk/Report.BAK", "disk/keep.txt", "disk/sub/~x.xy$", "disk/sub/INDEX.DAT"})
            h.dir.add(f, "12345");
        frmMain &w = h.start();
        checkOnly(Ui(w).lstFileTypes, {"*.TMP", "*.BAK", "*.??$", "~*.*"});
        h.messages.answers = {IDOK, IDOK};
        Ui(w).ToolbarButton[1]->trigger();
        QCOMPARE(h.messages.shown[0].text, Str(230) + "\n" + Str(361) + Str(231));
        QCOMPARE(h.messages.shown[0].buttons, MsgButtons::OkCancel);
        QCOMPARE(h.messages.shown[1].text, Str(234));
        QStringList found = names(w);
        found.sort();
        QCOMPARE(found, QStringList({"Report.BAK", "a.tmp", "~x.xy$", "~x.xy$"}));
        QCOMPARE(w.state().TotalSize, 20.0);
        QCOMPARE(Ui(w).picProgress->statusText(), Str(233) + "4" + Str(186) + "(20 Bytes)");
        QCOMPARE(w.windowTitle(), "Ruzadi " + Str(232));
        QCOMPARE(w.state().SubfolderCount, 0L);
        QVERIFY(Ui(w).ToolbarButton[1]->isEnabled());
        // Row texts: the real name, the folder, the padded size.
        const int r = names(w).indexOf("Report.BAK");
        QCOMPARE(w.results()->text(r, 1), h.dir.filePath("disk") + "/");
        QCOMPARE(w.results()->text(r, 2), QString(14, u' ') + "5");
    }

    void driveSearchRefusals()
    {
        Harness h;
        h.mounts.text = "1 0 0:5 / /proc rw - proc proc rw\n"; // no drive at all
        frmMain &w = h.start();
        Ui(w).ToolbarButton[1]->trigger();
        QCOMPARE(h.messages.shown.last().text, Str(227));

        Harness h2;
        driveIsTheTree(h2);
        h2.dir.add("disk/");
        frmMain &w2 = h2.start();
        checkOnly(Ui(w2).lstDriver, {});
        Ui(w2).ToolbarButton[1]->trigger();
        QCOMPARE(h2.messages.shown.last().text, Str(228));
        Ui(w2).lstDriver->item(0)->setCheckState(Qt::Checked);
        checkOnly(Ui(w2).lstFileTypes, {});
        Ui(w2).ToolbarButton[1]->trigger();
        QCOMPARE(h2.messages.shown.last().text, Str(229));
        // Cancel at the confirmation changes nothing, not even the status line.
        Ui(w2).lstFileTypes->item(0)->setCheckState(Qt::Checked);
        const QString status = Ui(w2).picProgress->statusText();
        h2.messages.answers = {IDCANCEL};
        Ui(w2).ToolbarButton[1]->trigger();
        QCOMPARE(Ui(w2).picProgress->statusText(), status);
        QCOMPARE(w2.windowTitle(), QStringLiteral("Ruzadi"));
    }

    void unreadableDriveOffersRetryThenReports()
    {
        Harness h;
        h.mounts.text = "1 0 8:1 / " + h.dir.filePathBytes("absent") + " rw - ext4 /dev/sda1 rw\n";
        frmMain &w = h.start();
        h.messages.answers = {IDRETRY, IDCANCEL, IDOK};
        Ui(w).ToolbarButton[1]->trigger();
        QCOMPARE(h.messages.shown.size(), 3);
        QCOMPARE(h.messages.shown[0].text, Str(911));
        QCOMPARE(h.messages.shown[1].text, Str(911));
        QCOMPARE(h.messages.shown[2].text, Str(234));
        QCOMPARE(Ui(w).picProgress->statusText(), Str(233) + "0" + Str(186));
        QVERIFY(Ui(w).ToolbarButton[1]->isEnabled());
    }

    void folderSearchThenDeleteWithSubfolders()
    {
        Harness h;
        h.dir.add("tmp/a.txt", "1");
        h.dir.add("tmp/s1/b.txt", "22");
        h.dir.add("tmp/s1/s2/c.txt", "333");
        h.dir.add("tmp/INDEX.DAT", "x");
        frmMain &w = h.start();
        checkOnly(Ui(w).lstFolders, {h.tmp()});
        h.messages.answers = {IDOK, IDOK};
        Ui(w).ToolbarButton[2]->trigger();
        QCOMPARE(w.results()->size(), 3);
        QCOMPARE(w.state().SubfolderCount, 2L);
        QCOMPARE(Ui(w).picProgress->statusText(), Str(240) + "3" + Str(186) + "(6 Bytes)");
        QCOMPARE(w.windowTitle(), QStringLiteral("Ruzadi"));
        QCOMPARE(h.messages.shown.last().text, Str(241));

        h.messages.answers = {IDOK, IDOK, IDYES};
        Ui(w).ToolbarButton[3]->trigger();
        QCOMPARE(h.messages.shown[2].text, Str(383)); // recycle-bin box unticked: for good
        QCOMPARE(h.messages.shown[3].text, Str(278));
        QCOMPARE(h.messages.shown[4].text, Str(284));
        QCOMPARE(w.results()->size(), 0);
        QVERIFY(!exists(h.dir.filePath("tmp/s1")));
        QVERIFY(exists(h.dir.filePath("tmp/INDEX.DAT")));
        QVERIFY(exists(h.tmp()));
    }

    // Removing sub-folders never reaches into a file system mounted below a ticked folder,
    // a tmpfs or a bind mount of another folder: the mount points and all behind them stay.
    void subfolderRemovalStaysOutOfMounts_data()
    {
        QTest::addColumn<bool>("toTrash");
        QTest::newRow("for-good") << false;
        QTest::newRow("to-the-trash") << true;
    }
    void subfolderRemovalStaysOutOfMounts()
    {
        QFETCH(bool, toTrash);
        Harness h;
        h.dir.add("tmp/plain/x.txt", "1");
        h.dir.add("tmp/ram/");
        h.dir.add("tmp/holder/bound/");
        h.dir.add("victim/");
        QVERIFY(MakeCanary(h.dir.filePathBytes("victim")));
        ScopedMount ram = ScopedMount::tmpfs(h.dir.filePathBytes("tmp/ram"));
        if (!ram.ok()) QSKIP("needs root to mount");
        QVERIFY(MakeCanary(h.dir.filePathBytes("tmp/ram")));
        ScopedMount bound = ScopedMount::bind(h.dir.filePathBytes("victim"), h.dir.filePathBytes("tmp/holder/bound"));
        QVERIFY(bound.ok());
        const auto ramBefore = Snapshot(h.dir.filePathBytes("tmp/ram"));
        const auto victimBefore = Snapshot(h.dir.filePathBytes("victim"));
        frmMain &w = h.start();
        if (toTrash) QTest::mouseClick(Ui(w).chkRecycleBin, Qt::LeftButton);
        checkOnly(Ui(w).lstFolders, {h.tmp()});
        h.messages.answers = {IDOK, IDOK};
        Ui(w).ToolbarButton[2]->trigger();
        QCOMPARE(names(w), QStringList{"x.txt"}); // the search stays out of both
        h.messages.answers = {IDOK, IDOK, IDYES};
        Ui(w).ToolbarButton[3]->trigger();
        QCOMPARE(h.messages.shown.last().text, Str(284));
        QVERIFY(!exists(h.dir.filePath("tmp/plain")));
        QCOMPARE(Snapshot(h.dir.filePathBytes("tmp/ram")), ramBefore);
        QCOMPARE(Snapshot(h.dir.filePathBytes("victim")), victimBefore);
        QVERIFY(exists(h.dir.filePath("tmp/holder/bound")));
        const QByteArray trashFiles = h.dir.filePathBytes("data/Trash/files");
        QVERIFY(!exists(trashFiles + "/ram"));
        QVERIFY(!exists(trashFiles + "/holder"));
    }

    // The folder dialog stores a link's real folder (a link to /usr is refused when chosen). A
    // run never resolves a link: a saved row (or one written by hand) that is a link, even to a
    // folder the run could take, is not walked, and the window says so before the run's end.
    void folderRowsThroughLinks_data()
    {
        QTest::addColumn<QByteArray>("target"); // "real": a folder of the test's own
        QTest::newRow("saved-row-is-a-link-to-usr") << QByteArray("/usr");
        QTest::newRow("saved-row-is-a-link-to-an-ordinary-folder") << QByteArray("real");
    }
    void folderRowsThroughLinks()
    {
        QFETCH(QByteArray, target);
        Harness h;
        h.dir.add("data/real/a.txt", "1");
        QVERIFY(h.dir.symlink("/usr", "data/to-usr"));
        QVERIFY(h.dir.symlink(h.dir.filePathBytes("data/real"), "data/to-real"));
        frmMain &w = h.start();
        h.folderDialog.next << h.dir.filePath("data/to-usr");
        QTest::mouseClick(Ui(w).cmdEditDir[1], Qt::LeftButton);
        QCOMPARE(h.messages.shown.last().text, Str(263));
        h.folderDialog.next << h.dir.filePath("data/to-real");
        QTest::mouseClick(Ui(w).cmdEditDir[1], Qt::LeftButton);
        QCOMPARE(Ui(w).lstFolders->item(Ui(w).lstFolders->count() - 1)->text(), h.dir.filePath("data/real"));

        // A row saved earlier (or written by hand) that is a link.
        Harness h2;
        h2.dir.add("data/real/a.txt", "1");
        QVERIFY(h2.dir.symlink(target == "real" ? h2.dir.filePathBytes("data/real") : target, "data/link"));
        const QByteArray link = h2.dir.filePathBytes("data/link");
        h2.writeIni("[Folders]\nDir0=" + link + "\n" + link + "=True\n" + QFile::encodeName(h2.tmp()) + "=False\n");
        frmMain &r = h2.start();
        QCOMPARE(Ui(r).lstFolders->findItems(QFile::decodeName(link), Qt::MatchExactly).size(), 1);
        const qsizetype before = h2.messages.shown.size();
        Ui(r).ToolbarButton[2]->trigger();
        QCOMPARE(r.results()->size(), 0);
        // The question, the row not walked and why, the run's end.
        QCOMPARE(h2.messages.shown.size(), before + 3);
        QCOMPARE(h2.messages.shown[before + 1].text, QFile::decodeName(link) + u'\n' + Str(912));
        QCOMPARE(h2.messages.shown[before + 1].icon, MsgIcon::Error);
        QCOMPARE(h2.messages.shown.last().text, Str(241));
    }

    // Folders a search cannot read (here: for want of descriptors) are told once the run ends,
    // before its closing message: how many, the first of them and its file-error text.
    void unreadableFoldersToldOnceTheSearchEnds()
    {
        Harness h;
        QByteArray deep = "data/deep/";
        for (int i = 0; i < 40; ++i) {
            deep += "d" + QByteArray::number(i) + "/";
            QVERIFY(h.dir.add(deep + "f.tmp", "x"));
        }
        const QByteArray row = h.dir.filePathBytes("data/deep");
        h.writeIni("[Folders]\nDir0=" + row + "\n" + row + "=True\n" + QFile::encodeName(h.tmp()) + "=False\n");
        frmMain &w = h.start();
        const qsizetype before = h.messages.shown.size();
        struct rlimit old;
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &old), 0);
        struct rlimit low = old;
        low.rlim_cur = rlim_t(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::System).size() + 16);
        ::setrlimit(RLIMIT_NOFILE, &low);
        Ui(w).ToolbarButton[2]->trigger();
        ::setrlimit(RLIMIT_NOFILE, &old);
        QVERIFY(w.results()->size() > 0);
        QVERIFY(w.results()->size() < 40);
        QCOMPARE(h.messages.shown.size(), before + 3);
        const QStringList told = h.messages.shown[before + 1].text.split(u'\n');
        QCOMPARE(told.size(), 3);
        QCOMPARE(told[0], Str(974).arg(1)); // the deeper folders below it are never reached
        QVERIFY2(told[1].startsWith(QFile::decodeName(row) + "/d0/"), qPrintable(told[1]));
        QCOMPARE(told[2], Str(915));
        QCOMPARE(h.messages.shown[before + 1].icon, MsgIcon::Error);
        QCOMPARE(h.messages.shown.last().text, Str(241));
    }

    void deleteWhileSearchingKeepsOnlyWhatResisted()
    {
        Harness h;
        h.dir.add("tmp/gone.txt", "1");
        h.dir.add("tmp/busy.txt", "22");
        Holder holder;
        QVERIFY(holder.start(h.dir.filePath("tmp/busy.txt")));
        frmMain &w = h.start();
        checkOnly(Ui(w).lstFolders, {h.tmp()});
        QTest::mouseClick(Ui(w).optScanOption[1], Qt::LeftButton);
        h.messages.answers = {IDOK, IDOK};
        Ui(w).ToolbarButton[2]->trigger();
        QCOMPARE(h.messages.shown[0].text, Str(230) + "\n" + Str(361) + Str(384));
        QCOMPARE(h.messages.shown[1].text, Str(243));
        QCOMPARE(names(w), QStringList({"busy.txt"}));
        QCOMPARE(w.state().TotalSize, 2.0);
        QVERIFY(!exists(h.dir.filePath("tmp/gone.txt")));
        QCOMPARE(Ui(w).picProgress->statusText(), Str(242));
    }

    void deletionKeepsFilesInUseAndDropsDuplicates()
    {
        Harness h;
        driveIsTheTree(h);
        h.dir.add("disk/~abc.xy$", "dup");
        h.dir.add("disk/busy.tmp", "in use");
        h.dir.add("disk/free.tmp", "x");
        Holder holder;
        QVERIFY(holder.start(h.dir.filePath("disk/busy.tmp")));
        frmMain &w = h.start();
        checkOnly(Ui(w).lstFileTypes, {"*.TMP", "*.??$", "~*.*"});
        h.messages.answers = {IDOK, IDOK};
        Ui(w).ToolbarButton[1]->trigger();
        QCOMPARE(w.results()->size(), 4); // the ~abc.xy$ file twice
        h.messages.answers = {IDOK, IDOK};
        Ui(w).ToolbarButton[3]->trigger();
        QCOMPARE(names(w), QStringList({"busy.tmp"}));
        QCOMPARE(w.results()->text(0, 2), QString(19, u' ') + "6"); // refreshed, padded to 20
        QCOMPARE(h.messages.shown.last().text, "1" + Str(276) + Str(277));
        QCOMPARE(h.messages.shown.last().icon, MsgIcon::Error);
        QVERIFY(exists(h.dir.filePath("disk/busy.tmp")));
        QVERIFY(!exists(h.dir.filePath("disk/free.tmp")));
        QCOMPARE(Ui(w).picProgress->statusText(), Str(199));
    }

    // Each row that stays is explained by its own reason: in use keeps the usual words, a
    // read-only volume is named as such. A folder that went to the trash as a copy while part
    // of it stayed is reported with both places.
    void deletionNamesWhyEachRowStayed()
    {
        Harness h;
        ScriptedTrash fake;
        h.trashInstead = &fake;
        driveIsTheTree(h);
        h.dir.add("disk/busy.tmp", "in use");
        h.dir.add("disk/ro-volume.tmp", "x");
        h.dir.add("disk/free.tmp", "x");
        Holder holder;
        QVERIFY(holder.start(h.dir.filePath("disk/busy.tmp")));
        frmMain &w = h.start();
        QTest::mouseClick(Ui(w).chkRecycleBin, Qt::LeftButton);
        QCOMPARE(w.choices().deleteFlags(), kDeleteToTrash);
        checkOnly(Ui(w).lstFileTypes, {"*.TMP"});
        h.messages.answers = {IDOK, IDOK};
        Ui(w).ToolbarButton[1]->trigger();
        QCOMPARE(w.results()->size(), 3);
        h.messages.answers = {IDOK};
        Ui(w).ToolbarButton[3]->trigger();
        QCOMPARE(names(w).size(), 2);
        const QStringList lines = h.messages.shown.last().text.split(u'\n');
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines.contains("1" + Str(276) + Str(277)));
        QVERIFY(lines.contains("1" + Str(276) + Str(910)));
        QVERIFY(!exists(h.dir.filePath("disk/free.tmp")));

        // Sub-folders of a ticked folder: one goes as a whole copy while part of it stays.
        h.dir.add("tmp/a.txt", "1");
        h.dir.add("tmp/half/b.txt", "2");
        checkOnly(Ui(w).lstFolders, {h.tmp()});
        h.messages.answers = {IDOK, IDOK};
        Ui(w).ToolbarButton[2]->trigger();
        h.messages.shown.clear();
        h.messages.answers = {IDOK, IDOK, IDYES, IDOK};
        Ui(w).ToolbarButton[3]->trigger();
        QCOMPARE(h.messages.shown[2].text, Str(284));
        QCOMPARE(h.messages.shown.last().text, Str(917) + "\n" + h.dir.filePath("tmp/half") + "\n" + Str(918)
                                                     + "/trash/files/half");
        QCOMPARE(h.messages.shown.last().icon, MsgIcon::Warning);
    }

    void stopDuringDeletionKeepsTheRest()
    {
        Harness h;
        for (int i = 0; i < 5; ++i) h.dir.add("tmp/f" + QByteArray::number(i) + ".txt", "x");
        frmMain &w = h.start();
        checkOnly(Ui(w).lstFolders, {h.tmp()});
        h.messages.answers = {IDOK, IDOK};
        Ui(w).ToolbarButton[2]->trigger();
        QCOMPARE(w.results()->size(), 5);
        h.messages.answers = {IDOK, IDOK};
        QTimer::singleShot(0, &w, [&w] { Ui(w).ToolbarButton[4]->trigger(); }); // pressed during the first row
        Ui(w).ToolbarButton[3]->trigger();
        QCOMPARE(h.messages.shown.last().text, Str(246));
        QCOMPARE(h.messages.shown.last().icon, MsgIcon::Warning);
        QCOMPARE(w.results()->size(), 5); // the deleted row stays after a cancel
        int left = 0;
        for (int i = 0; i < 5; ++i) left += exists(h.dir.filePath(QStringLiteral("tmp/f%1.txt").arg(i)));
        QCOMPARE(left, 4);
        QVERIFY(Ui(w).ToolbarButton[1]->isEnabled());
    }

    // Ending the program (a signal, the session manager) during a run: the run stops at its
    // next fixed point, asks nobody anything, and the window closes once the run has
    // returned, writing KVConfig.ini once.
    void endRequestDuringARunStopsItThenClosesOnce()
    {
        Harness h;
        for (int i = 0; i < 5; ++i) h.dir.add("tmp/f" + QByteArray::number(i) + ".txt", "x");
        frmMain &w = h.start();
        checkOnly(Ui(w).lstFolders, {h.tmp()});
        QTest::mouseClick(Ui(w).optUserFiles[1], Qt::LeftButton); // a setting changed since start-up
        h.messages.answers = {IDOK, IDOK};
        Ui(w).ToolbarButton[2]->trigger();
        QCOMPARE(w.results()->size(), 5);
        const int shown = h.messages.shown.size();
        h.messages.answers = {IDOK};
        QTimer::singleShot(0, &w, [&w] { w.RequestEnd(); }); // arrives during the first row
        Ui(w).ToolbarButton[3]->trigger();
        QCOMPARE(h.messages.shown.size(), shown + 1); // the confirmation only, not the stop report
        QCOMPARE(h.messages.shown.last().text, Str(383));
        int left = 0;
        for (int i = 0; i < 5; ++i) left += exists(h.dir.filePath(QStringLiteral("tmp/f%1.txt").arg(i)));
        QCOMPARE(left, 4);
        QVERIFY(w.isVisible()); // the run returned; the close follows from the event loop
        QVERIFY(!QFile::exists(h.values.ConfigFile));

        QTRY_VERIFY(!w.isVisible());
        QVERIFY(h.ini().contains("[Settings]\nScanOption=0\nRecycleBin=0\nTempOnly=1\n"));
        // Once: neither another request nor the close box writes again, and no run starts.
        QVERIFY(QFile::remove(h.values.ConfigFile));
        w.RequestEnd();
        w.close();
        Ui(w).ToolbarButton[2]->trigger();
        QTest::qWait(20);
        QVERIFY(!QFile::exists(h.values.ConfigFile));
        QCOMPARE(h.messages.shown.size(), shown + 1);
    }

    // A run works on a thread of its own: the window's thread keeps running its event loop (a
    // timer of its own fires in the middle of the run), shows the run's progress as it goes,
    // and Stop pressed there stops the run at its next fixed point. Both a deletion of the
    // listed files and a search that deletes what it finds.
    void windowRunsItsEventsDuringARunAndStopActs_data()
    {
        QTest::addColumn<bool>("deleteWhileSearching");
        QTest::newRow("deletion-of-the-listed-files") << false;
        QTest::newRow("search-deleting-what-it-finds") << true;
    }
    void windowRunsItsEventsDuringARunAndStopActs()
    {
        QFETCH(bool, deleteWhileSearching);
        Harness h;
        const int folders = 30, perFolder = 10, n = folders * perFolder, gateAt = 20;
        for (int d = 0; d < folders; ++d)
            for (int i = 0; i < perFolder; ++i)
                h.dir.add("tmp/d" + QByteArray::number(100 + d) + "/f" + QByteArray::number(i) + ".txt", "x");
        GatedTrash gated(gateAt);
        GatedTrash *trash = &gated;
        h.trashInstead = trash;
        frmMain &w = h.start();
        gated.window = &w;
        checkOnly(Ui(w).lstFolders, {h.tmp()});
        Ui(w).chkRecycleBin->click(); // into the trash
        QVERIFY(Ui(w).chkRecycleBin->isChecked());
        if (deleteWhileSearching) QTest::mouseClick(Ui(w).optScanOption[1], Qt::LeftButton);
        else {
            h.messages.answers = {IDOK, IDOK};
            Ui(w).ToolbarButton[2]->trigger();
            QCOMPARE(w.results()->size(), n);
        }
        // The window's own timer: when the run is at its gate it notes what the window shows
        // and presses Stop.
        int ticksInRun = 0;
        QString shownInRun;
        bool toolbarLocked = false;
        QTimer timer;
        timer.setInterval(1);
        connect(&timer, &QTimer::timeout, &w, [&] {
            if (trash->moves.load() == 0 || !w.closeDisabled()) return;
            ++ticksInRun;
            if (trash->moves.load() < gateAt || !shownInRun.isEmpty()) return;
            shownInRun = deleteWhileSearching ? Ui(w).picProgress->statusText() : Ui(w).picProgress->ProgressText;
            toolbarLocked = !Ui(w).ToolbarButton[2]->isEnabled() && Ui(w).ToolbarButton[4]->isEnabled();
            Ui(w).ToolbarButton[4]->trigger();
        });
        timer.start();
        h.messages.answers = {IDOK, IDOK, IDNO};
        Ui(w).ToolbarButton[deleteWhileSearching ? 2 : 3]->trigger();
        timer.stop();
        QVERIFY(ticksInRun > 0);
        QVERIFY(toolbarLocked);
        QVERIFY2(!shownInRun.isEmpty(), "nothing shown of the run while it ran");
        int left = 0;
        for (int d = 0; d < folders; ++d)
            for (int i = 0; i < perFolder; ++i)
                left += exists(h.dir.filePath(QStringLiteral("tmp/d%1/f%2.txt").arg(100 + d).arg(i)));
        if (deleteWhileSearching) {
            // The walk looks at the stop flag once per folder: the folder of the gate is finished.
            QVERIFY(shownInRun.startsWith(Str(380)));
            QVERIFY2(trash->moves.load() >= gateAt && trash->moves.load() <= gateAt + perFolder,
                     qPrintable(QString::number(trash->moves.load())));
            QCOMPARE(h.messages.shown.last().text, Str(243));
        } else {
            // The strip counted the rows left while the rows were deleted; the deletion stops
            // right after the row it was in.
            QVERIFY2(shownInRun.startsWith(Str(274)), qPrintable(shownInRun));
            QCOMPARE(trash->moves.load(), gateAt);
            QCOMPARE(h.messages.shown.last().text, Str(246));
            QCOMPARE(w.results()->size(), n); // the rows stay after a stop
        }
        QCOMPARE(left, n - trash->moves.load());
        QVERIFY(!w.closeDisabled());
        QVERIFY(Ui(w).ToolbarButton[2]->isEnabled());
    }

    // While the listed files are deleted the window opens none of them to learn its picture:
    // a file it held open for that would be in use, and its deletion would fail. The picture
    // is looked for again once the deletion is over.
    void noListedFileIsReadForItsPictureDuringADeletion()
    {
        Harness h;
        h.dir.add("tmp/a-says-nothing", "#!/bin/sh\n");
        h.dir.add("tmp/ro-says-nothing", "#!/bin/sh\n"); // its move fails: the row stays
        ScriptedTrash scripted;
        struct PeekingTrash : TrashService {
            TrashService *inner = nullptr;
            std::function<void()> atMove;
            bool moveToTrash(int dirfd, const QByteArray &name, const QByteArray &full, TrashOutcome *o) override
            {
                if (atMove) atMove();
                return inner->moveToTrash(dirfd, name, full, o);
            }
            qint64 count() override { return 0; }
            void emptyAll() override {}
        } peeking;
        peeking.inner = &scripted;
        h.trashInstead = &peeking;
        frmMain &w = h.start();
        checkOnly(Ui(w).lstFolders, {h.tmp()});
        Ui(w).chkRecycleBin->click(); // into the trash
        h.messages.answers = {IDOK, IDOK};
        Ui(w).ToolbarButton[2]->trigger();
        QCOMPARE(w.results()->size(), 2);
        for (int r = 0; r < 2; ++r) w.results()->setIcon(r, ResultsModel::kIconByContent); // not looked at yet
        QList<int> duringRun;
        peeking.atMove = [&] {
            AskOnWindow(&w, [&] {
                for (int r = 0; r < w.results()->size(); ++r) duringRun << w.results()->iconOf(r);
            });
        };
        h.messages.answers = {IDOK, IDOK};
        Ui(w).ToolbarButton[3]->trigger();
        QCOMPARE(duringRun, QList<int>({-1, -1, -1, -1})); // asked at both moves, each row unresolved
        QCOMPARE(names(w), QStringList({"ro-says-nothing"}));
        QVERIFY(w.results()->iconOf(0) >= 0); // looked for once the deletion was over
        QVERIFY(w.results()->row(0).icon() != ResultsModel::kIconByContent);
    }

    void endRequestWhileIdleClosesAtOnce()
    {
        Harness h;
        frmMain &w = h.start();
        w.RequestEnd();
        QVERIFY(!w.isVisible());
        QVERIFY(h.ini().contains("[Settings]"));
        QCOMPARE(h.messages.shown.size(), 0);
    }

    // The end-of-session signal reaches the window through a descriptor its event loop
    // watches: a long deletion hears it within a few rows all the same, stops there, and the
    // window closes.
    void endSignalDuringALongDeletionStopsIt()
    {
        Harness h;
        const int n = 300;
        for (int i = 0; i < n; ++i) h.dir.add("tmp/f" + QByteArray::number(i) + ".txt", "x");
        EndingTrash trash;
        h.trashInstead = &trash;
        frmMain &w = h.start();
        EndSignals ending;
        QVERIFY(ending.installed());
        QObject::connect(&ending, &EndSignals::endRequested, &w, [&w] { w.RequestEnd(); });
        ending.listen();
        checkOnly(Ui(w).lstFolders, {h.tmp()});
        if (!Ui(w).chkRecycleBin->isChecked()) Ui(w).chkRecycleBin->click(); // into the trash
        h.messages.answers = {IDOK, IDOK};
        Ui(w).ToolbarButton[2]->trigger();
        QCOMPARE(w.results()->size(), n);
        h.messages.answers = {IDOK, IDOK};
        Ui(w).ToolbarButton[3]->trigger();
        QVERIFY2(trash.moves > 0 && trash.moves < n / 3,
                 qPrintable(QStringLiteral("stopped after %1 of %2 moves").arg(trash.moves).arg(n)));
        QTRY_VERIFY(!w.isVisible());
    }

    void trashFillsAndEmpties()
    {
        Harness h;
        h.dir.add("tmp/a.txt", "1");
        h.dir.add("tmp/b.txt", "2");
        frmMain &w = h.start();
        QCOMPARE(Ui(w).imgRecycleBin->toolTip(), Str(256));
        h.messages.answers = {};
        QTest::mouseClick(Ui(w).cmdRecycle[0], Qt::LeftButton);
        QCOMPARE(h.messages.shown.last().text, Str(196));

        QTest::mouseClick(Ui(w).chkRecycleBin, Qt::LeftButton);
        checkOnly(Ui(w).lstFolders, {h.tmp()});
        h.messages.answers = {IDOK, IDOK, IDOK, IDOK};
        Ui(w).ToolbarButton[2]->trigger();
        Ui(w).ToolbarButton[3]->trigger();
        QCOMPARE(h.messages.shown[h.messages.shown.size() - 2].text, Str(251));
        QCOMPARE(Ui(w).imgRecycleBin->toolTip(), Str(255) + "2" + Str(186));
        QVERIFY(QFile::exists(h.dir.filePath("data/Trash/files/a.txt")));

        h.messages.answers = {IDCANCEL};
        QTest::mouseClick(Ui(w).cmdRecycle[0], Qt::LeftButton);
        QCOMPARE(h.messages.shown.last().text, Str(193));
        QCOMPARE(w.QueryRecycleBin(), 2);
        h.messages.answers = {IDOK, IDOK};
        QTest::mouseClick(Ui(w).cmdRecycle[0], Qt::LeftButton);
        QCOMPARE(h.messages.shown.last().text, Str(194));
        QCOMPARE(Ui(w).imgRecycleBin->toolTip(), Str(256));
        QTest::mouseClick(Ui(w).cmdRecycle[1], Qt::LeftButton);
        QCOMPARE(h.shell.trashShown, 1);
    }

    void listSortingRemovingAndOpening()
    {
        Harness h;
        QByteArray s999(999, 'x'), s1000(1000, 'x'), s10(10, 'x');
        h.dir.add("tmp/b.txt", s999);
        h.dir.add("tmp/a.txt", s1000);
        h.dir.add("tmp/c.txt", s10);
        h.dir.add("tmp/d.txt", "1");
        h.dir.add("tmp/e.txt", "12");
        frmMain &w = h.start();
        checkOnly(Ui(w).lstFolders, {h.tmp()});
        h.messages.answers = {IDOK, IDOK};
        Ui(w).ToolbarButton[2]->trigger();
        QCOMPARE(w.results()->size(), 5);
        QCOMPARE(names(w), QStringList({"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"})); // sorted by name after the run

        Ui(w).mnuSortBySize->trigger();
        QCOMPARE(names(w), QStringList({"d.txt", "e.txt", "c.txt", "b.txt", "a.txt"}));
        QCOMPARE(w.results()->text(4, 2).trimmed(), QStringLiteral("1,000"));
        // Each header click flips the direction.
        w.ColumnClick(2);
        QCOMPARE(w.sortOrder(), Qt::DescendingOrder);
        QCOMPARE(names(w).first(), QStringLiteral("a.txt"));
        w.ColumnClick(2);
        QCOMPARE(w.sortOrder(), Qt::AscendingOrder);
        w.ColumnClick(2);
        QCOMPARE(w.sortOrder(), Qt::DescendingOrder);

        // LVItemSlected brings the current row back into range.
        w.ItemClick(8); // a row beyond the list's end, as after rows were removed
        w.LVItemSlected();
        QCOMPARE(w.state().CurrentItem, 5);
        QVERIFY(w.selectedRows().contains(4));

        // Opening the current row's file, and a vanished one quietly.
        w.ItemClick(0);
        QCOMPARE(w.state().CurrentItem, 1);
        Ui(w).mnuOpenFile->trigger();
        QCOMPARE(h.shell.opened, QStringList({h.dir.filePath("tmp/a.txt")}));
        ::unlink(QFile::encodeName(h.dir.filePath("tmp/a.txt")).constData());
        Ui(w).mnuOpenFile->trigger();
        QCOMPARE(h.shell.opened.size(), 1);
        const int before = h.messages.shown.size();
        h.shell.openResult = false;
        w.ItemClick(1);
        w.OpenFile();
        QCOMPARE(h.messages.shown.size(), before + 1);
        QCOMPARE(h.messages.shown.last().text, Str(197));
        Ui(w).mnuFileProperty->trigger();
        QCOMPARE(h.shell.properties.size(), 1);

        // Three adjacent selected rows all go; the totals follow.
        w.selectRow(1, false);
        w.selectRow(2);
        w.selectRow(3);
        const double total = w.state().TotalSize;
        const double removed = w.results()->row(1).size() + w.results()->row(2).size() + w.results()->row(3).size();
        QTest::keyClick(Ui(w).ListView1List, Qt::Key_Delete);
        QCOMPARE(w.results()->size(), 2);
        QCOMPARE(w.state().TotalSize, total - removed);
        QCOMPARE(Ui(w).picProgress->statusText(), Str(202) + "2" + Str(186) + "(" + FormatSize(w.state().TotalSize) + ")");

        w.ListViewMenu();
        QVERIFY(Ui(w).mnuSortBySize->isVisible());
        QVERIFY(Ui(w).mnuOpenFile->isVisible());
    }

    // The date column reads the same whatever the system locale (a locale's own pattern can
    // hold a day-period letter that Qt prints literally): 24-hour time, padded digits, and no
    // time at exactly midnight. Each locale runs in a process of its own, in UTC.
    void dateTextUnderEveryLocale_data()
    {
        QTest::addColumn<QByteArray>("locale");
        for (const char *l : {"zh_TW.UTF-8", "C", "C.UTF-8", "en_US.UTF-8", "de_DE.UTF-8"})
            QTest::newRow(l) << QByteArray(l);
    }
    void dateTextUnderEveryLocale()
    {
        QFETCH(QByteArray, locale);
        const QList<std::pair<QDateTime, QString>> cases = {
            {QDateTime(QDate(2026, 12, 15), QTime(15, 4), Qt::UTC), "2026/12/15 15:04"}, // afternoon
            {QDateTime(QDate(2026, 3, 4), QTime(9, 5, 30), Qt::UTC), "2026/03/04 09:05"}, // morning
            {QDateTime(QDate(2026, 3, 4), QTime(0, 0, 1), Qt::UTC), "2026/03/04 00:00"},  // just after midnight
            {QDateTime(QDate(2026, 3, 4), QTime(0, 0), Qt::UTC), "2026/03/04"},            // midnight: the date alone
            {QDateTime(QDate(1999, 12, 31), QTime(23, 59), Qt::UTC), "1999/12/31 23:59"},
        };
        QStringList args, expected;
        for (const auto &c : cases) {
            args << QString::number(c.first.toSecsSinceEpoch());
            expected << c.second;
        }
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *v : {"LC_ALL", "LC_TIME", "LANG", "LANGUAGE"}) env.insert(v, QString::fromLatin1(locale));
        env.insert("TZ", "UTC");
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(DATE_PRINTER), args);
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts), expected);
    }

    // The rows the user selects with the mouse go, in the list view (where a click selects a
    // name only, not the whole row) as in the report view; afterwards the row last clicked,
    // brought into range, is selected as before.
    void selectedRowsAreRemovedInBothViews_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<bool>("byMenu");
        QTest::newRow("list-delete-key") << 2 << false;
        QTest::newRow("list-menu") << 2 << true;
        QTest::newRow("report-delete-key") << 3 << false;
        QTest::newRow("report-menu") << 3 << true;
    }
    void selectedRowsAreRemovedInBothViews()
    {
        QFETCH(int, view);
        QFETCH(bool, byMenu);
        Harness h;
        for (const char *n : {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"}) h.dir.add(QByteArray("tmp/") + n, "12");
        frmMain &w = h.start();
        QAbstractItemView *v = listWithFiles(h, w, view);
        const double total = w.state().TotalSize;
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, rowCentre(v, 1));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre(v, 4));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre(v, 2));
        QCOMPARE(w.state().CurrentItem, 3);
        if (byMenu) {
            Ui(w).mnuRemove->trigger();
        } else {
            v->setFocus();
            QTest::keyClick(v, Qt::Key_Delete);
        }
        QCOMPARE(names(w), QStringList({"a.txt", "d.txt"}));
        QCOMPARE(w.state().TotalSize, total - 6);
        QCOMPARE(Ui(w).picProgress->statusText(), Str(202) + "2" + Str(186) + "(" + FormatSize(w.state().TotalSize) + ")");
        QCOMPARE(w.state().CurrentItem, 2); // row 3 brought into range
        QCOMPARE(w.selectedRows(), QList<int>({1}));
        QVERIFY(v->selectionModel()->isSelected(w.results()->index(1, 0)));

        // Nothing selected: nothing goes.
        v->selectionModel()->clearSelection();
        QTest::keyClick(v, Qt::Key_Delete);
        QCOMPARE(names(w).size(), 2);
    }

    // The property sheet is for the row under the right-click, not the row last clicked.
    void propertiesOfTheRightClickedRow_data()
    {
        QTest::addColumn<int>("view");
        QTest::newRow("list") << 2;
        QTest::newRow("report") << 3;
    }
    void propertiesOfTheRightClickedRow()
    {
        QFETCH(int, view);
        Harness h;
        for (const char *n : {"a.txt", "b.txt", "c.txt"}) h.dir.add(QByteArray("tmp/") + n, "1");
        frmMain &w = h.start();
        QAbstractItemView *v = listWithFiles(h, w, view);
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, rowCentre(v, 0));
        rightClick(v, rowCentre(v, 2));
        QVERIFY(Ui(w).mnuListView->isVisible());
        Ui(w).mnuFileProperty->trigger();
        Ui(w).mnuListView->hide();
        QCOMPARE(h.shell.properties, QList<QByteArray>({QFile::encodeName(h.dir.filePath("tmp/c.txt"))}));
        QCOMPARE(w.state().CurrentItem, 1); // opening still acts on the row last clicked
    }

    void rowTextsAndPictures()
    {
        // The size column: grouped by three, "0" for nothing, blanks on the left to 15 (or 20
        // after a deletion). The date column: see dateTextUnderEveryLocale.
        QCOMPARE(ResultsModel::SizeText(1234567), QString(6, u' ') + "1,234,567");
        QCOMPARE(ResultsModel::SizeText(0), QString(14, u' ') + "0");
        QCOMPARE(ResultsModel::SizeText(3000000000.0, 20), QString(7, u' ') + "3,000,000,000");
        QCOMPARE(ResultsModel::SizeText(1e15).size(), 21); // longer than 15: not cut, not padded

        // One picture per type; programs share one; each shortcut has its own.
        Harness h;
        frmMain &w = h.start();
        w.ScanSetting();
        w.ResetFileIcons();
        const QByteArray folder = QFile::encodeName(h.tmp()) + "/";
        int n = 0;
        for (const char *name : {"a.txt", "b.txt", "lib1.so", "lib2.so", "one.desktop", "two.desktop"})
            w.AddFoundFile(FoundFile{folder, name, 10, 0, {1, quint64(++n)}});
        w.EnableAll();
        auto iconOf = [&](const char *name) {
            for (int r = 0; r < w.results()->size(); ++r)
                if (w.results()->row(r).name() == name) return int(w.results()->row(r).icon());
            return -1;
        };
        QCOMPARE(iconOf("a.txt"), iconOf("b.txt"));
        QCOMPARE(iconOf("lib1.so"), iconOf("lib2.so"));
        QVERIFY(w.results()->iconIndex("DOSExeIcon") >= 0);
        QVERIFY(iconOf("one.desktop") != iconOf("two.desktop"));
        QVERIFY(w.results()->iconIndex("one.desktop") >= 0);
        QCOMPARE(w.results()->iconCount(), 1 + 1 + 1 + 2); // "dummy", text, programs, two shortcuts
        w.EnableAll();

        // A name that says nothing: the content decides, looked at when the row is first
        // shown, not when it is listed; an empty file is settled at once (nothing to read).
        QFile program(QStringLiteral("/bin/true"));
        QVERIFY(program.open(QIODevice::ReadOnly));
        const QByteArray elf = program.readAll();
        QVERIFY(h.dir.add("tmp/tool", elf) && h.dir.add("tmp/tool2", elf) && h.dir.add("tmp/blank"));
        w.ScanSetting();
        w.ResetFileIcons();
        w.AddFoundFile(FoundFile{folder, "tool", quint64(elf.size()), 0, {1, 1}});
        w.AddFoundFile(FoundFile{folder, "tool2", quint64(elf.size()), 0, {1, 2}});
        w.AddFoundFile(FoundFile{folder, "blank", 0, 0, {1, 3}});
        w.results()->flush();
        QCOMPARE(w.results()->row(0).icon(), ResultsModel::kIconByContent);
        QVERIFY(w.results()->row(2).icon() >= 0);
        QCOMPARE(w.results()->iconIndex("DOSExeIcon"), -1); // nothing was read yet
        const QModelIndex first = w.results()->index(0, ResultsModel::ColName);
        w.results()->data(first, Qt::DecorationRole); // as a view asks when it draws the row
        QVERIFY(w.results()->iconIndex("DOSExeIcon") >= 0); // shown: read, and a program
        QCOMPARE(w.results()->row(0).icon(), w.results()->iconIndex("DOSExeIcon"));
        QCOMPARE(w.results()->row(1).icon(), ResultsModel::kIconByContent); // not shown yet
        QCOMPARE(w.results()->iconOf(1), w.results()->iconIndex("DOSExeIcon"));
        w.EnableAll();
    }

    // Every row says what listed it: the pattern, built in or the user's (a file two patterns
    // take is listed twice, once for each), or the folder row being emptied. The reason moves
    // with its row when the list is sorted or thinned, and a run's table of reasons holds one
    // entry per pattern or folder, not per row.
    void rowsSayWhyTheyAreListed()
    {
        Harness h;
        driveIsTheTree(h);
        for (const char *f : {"disk/a.tmp", "disk/movie.mkv.part", "disk/file.do~", "disk/sub/.notes.txt.swp",
                              "disk/sub/Thumbs.db", "disk/keep.txt"})
            h.dir.add(f, "x");
        frmMain &w = h.start();
        checkOnly(Ui(w).lstFileTypes, QStringList({"*.TMP", "*.??~"}) + kLinuxJunk);
        h.messages.answers = {IDOK, IDOK};
        Ui(w).ToolbarButton[1]->trigger();
        auto tip = [](const char *name, int text, const char *pattern) {
            return QString::fromUtf8(name) + " | " + Str(text).arg(QLatin1String(pattern));
        };
        QStringList expected = {tip("a.tmp", 950, "*.TMP"),       tip("movie.mkv.part", 951, "*.part"),
                                tip("file.do~", 950, "*.??~"),    tip("file.do~", 951, "*~"),
                                tip(".notes.txt.swp", 951, ".*.swp"), tip("Thumbs.db", 951, "Thumbs.db")};
        QStringList got = toolTips(w);
        got.sort();
        expected.sort();
        QCOMPARE(got, expected);
        QCOMPARE(w.results()->reasons().size(), size_t(1 + 2 + kLinuxJunk.size())); // the empty reason and one per pattern

        // Sorted the other way and thinned, each row keeps its own reason.
        const QStringList firstRow = toolTips(w).mid(0, 1);
        Ui(w).mnuSortByName->trigger();
        Ui(w).mnuDescending->trigger();
        QVERIFY(toolTips(w).mid(0, 1) != firstRow);
        got = toolTips(w);
        got.sort();
        QCOMPARE(got, expected);
        for (int r = 0; r < w.results()->size(); ++r)
            QVERIFY(toolTips(w)[r].startsWith(w.results()->text(r, 0) + " | "));
        w.selectRow(0, false);
        w.RemoveFiles();
        for (int r = 0; r < w.results()->size(); ++r)
            QVERIFY(toolTips(w)[r].startsWith(w.results()->text(r, 0) + " | "));

        // Hovering a row shows it.
        Ui(w).mnuReport->trigger();
        QApplication::processEvents();
        QTreeView *v = Ui(w).ListView1Report;
        const QPoint at = rowCentre(v, 1);
        QHelpEvent hover(QEvent::ToolTip, at, v->viewport()->mapToGlobal(at));
        QApplication::sendEvent(v->viewport(), &hover);
        QCOMPARE(QToolTip::text(), w.results()->toolTip(1));
        QToolTip::hideText();

        // A folder run: every row names the folder row that empties it; the table starts afresh.
        h.dir.add("tmp/x.txt", "1");
        h.dir.add("tmp/deep/y.txt", "2");
        checkOnly(Ui(w).lstFolders, {h.tmp()});
        h.messages.answers = {IDOK, IDOK};
        Ui(w).ToolbarButton[2]->trigger();
        got = toolTips(w);
        got.sort();
        QCOMPARE(got, QStringList({"x.txt | " + Str(952).arg(h.tmp()), "y.txt | " + Str(952).arg(h.tmp())}));
        QCOMPARE(w.results()->reasons().size(), size_t(2));
    }

    // An editor's swap file is junk once the editor is gone; while the editing session lasts,
    // the editor holds it open, and a file in use is never deleted, listed first or not.
    void swapFileOfAnOpenEditingSessionIsSpared_data()
    {
        QTest::addColumn<bool>("deleteWhileSearching");
        QTest::newRow("list-then-delete") << false;
        QTest::newRow("delete-while-searching") << true;
    }
    void swapFileOfAnOpenEditingSessionIsSpared()
    {
        QFETCH(bool, deleteWhileSearching);
        Harness h;
        driveIsTheTree(h);
        h.dir.add("disk/work/.notes.txt.swp", "b0VIM 9.0 session");
        h.dir.add("disk/work/.old.txt.swp", "b0VIM 9.0 crashed long ago");
        h.dir.add("disk/work/.report.md.kate-swp", "kate");
        h.dir.add("disk/work/notes.txt~", "backup");
        Holder editor;
        QVERIFY(editor.start(h.dir.filePath("disk/work/.notes.txt.swp")));
        frmMain &w = h.start();
        checkOnly(Ui(w).lstFileTypes, kLinuxJunk);
        if (deleteWhileSearching) QTest::mouseClick(Ui(w).optScanOption[1], Qt::LeftButton);
        h.messages.answers = {IDOK, IDOK};
        Ui(w).ToolbarButton[1]->trigger();
        if (!deleteWhileSearching) {
            QCOMPARE(w.results()->size(), 4);
            h.messages.answers = {IDOK, IDOK};
            Ui(w).ToolbarButton[3]->trigger();
            QCOMPARE(h.messages.shown.last().text, "1" + Str(276) + Str(277));
        }
        QCOMPARE(names(w), QStringList({".notes.txt.swp"}));
        QVERIFY(exists(h.dir.filePath("disk/work/.notes.txt.swp")));
        for (const char *gone : {".old.txt.swp", ".report.md.kate-swp", "notes.txt~"})
            QVERIFY2(!exists(h.dir.filePath("disk/work/") + gone), gone);
    }

    // The list goes to a CSV file chosen in the save dialog; read back, every row is there with
    // its exact name and folder bytes, size, time and reason, whatever its name holds.
    void exportWritesEveryRow()
    {
        Harness h;
        driveIsTheTree(h);
        const QDateTime when(QDate(2025, 3, 4), QTime(5, 6, 7));
        const QList<QByteArray> files = {"disk/plain.tmp", "disk/a,b \"quoted\".tmp", "disk/two\nlines.tmp",
                                         "disk/bad\xff\xfe.tmp", "disk/#not-a-comment.tmp", "disk/back\\slash.tmp",
                                         "disk/caf\xe9/in-latin1-folder.tmp", "disk/筆記.tmp", "disk/old.txt~"};
        for (int i = 0; i < files.size(); ++i) h.dir.add({files[i], QByteArray(i * 100, 'x'), when.addSecs(i)});
        frmMain &w = h.start();
        checkOnly(Ui(w).lstFileTypes, {"*.TMP", "*~"});
        h.messages.answers = {IDOK, IDOK};
        Ui(w).ToolbarButton[1]->trigger();
        QCOMPARE(w.results()->size(), files.size());

        const QString out = h.dir.filePath("export.csv");
        h.folderDialog.nextSave << out;
        Ui(w).mnuExport->trigger();
        QCOMPARE(h.folderDialog.titles.last(), Str(956));
        QCOMPARE(h.folderDialog.filters.last(), Str(957));
        QCOMPARE(h.messages.shown.last().text, Str(963) + out);
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const std::optional<CsvFile> csv = ReadCsv(f.readAll());
        QVERIFY(csv);
        QCOMPARE(csv->comments, QList<QByteArray>({" " + Str(961).toUtf8()}));
        QCOMPARE(csv->records.size(), files.size() + 1);
        QCOMPARE(csv->records[0], QList<QByteArray>({Str(102).toUtf8(), Str(103).toUtf8(), Str(959).toUtf8(),
                                                     Str(105).toUtf8(), Str(960).toUtf8()}));
        QSet<QByteArray> seen;
        for (int r = 0; r < w.results()->size(); ++r) {
            const ResultsModel::Row row = w.results()->row(r);
            const QList<QByteArray> &rec = csv->records[r + 1];
            QCOMPARE(rec.size(), 5);
            QCOMPARE(UnescapeName(rec[0]), std::optional<QByteArray>(row.name()));
            QCOMPARE(UnescapePath(rec[1]), std::optional<QByteArray>(row.folder()));
            const int i = int(files.indexOf(row.folder().mid(h.dir.pathBytes().size() + 1) + row.name()));
            QVERIFY(i >= 0);
            seen << files[i];
            QCOMPARE(rec[2], QByteArray::number(i * 100));
            QCOMPARE(QDateTime::fromString(QString::fromLatin1(rec[3]), Qt::ISODate), when.addSecs(i));
            QCOMPARE(QString::fromUtf8(rec[4]), Str(row.name().endsWith('~') ? 951 : 950).arg(QLatin1String(row.name().endsWith('~') ? "*~" : "*.TMP")));
        }
        QCOMPARE(seen.size(), files.size());

        // Cancelled: nothing written, nothing said. Unwritable: said, with the reason.
        const int shown = h.messages.shown.size();
        Ui(w).mnuExport->trigger();
        QCOMPARE(h.messages.shown.size(), shown);
        const QString nowhere = h.dir.filePath("no-such-folder/export.csv");
        h.folderDialog.nextSave << nowhere;
        Ui(w).mnuExport->trigger();
        QVERIFY(h.messages.shown.last().text.startsWith(Str(962) + nowhere + "\n"));
        QCOMPARE(h.messages.shown.last().icon, MsgIcon::Error);
        QVERIFY(!exists(nowhere));
    }

    void switchingViewsKeepsColumns()
    {
        Harness h;
        frmMain &w = h.start();
        Ui(w).mnuReport->trigger();
        QCOMPARE(w.listViewMode(), 3);
        QCOMPARE(w.results()->columnCountSet(), 4);
        QCOMPARE(w.results()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), Str(104) + "(Bytes)");
        Ui(w).mnuList->trigger();
        QCOMPARE(w.listViewMode(), 2);
        // The help button does nothing without help.html, opens it when it is there.
        Ui(w).ToolbarButton[7]->trigger();
        QCOMPARE(h.shell.opened.size(), 0);
        h.dir.add("prog/help.html", "<html></html>");
        Ui(w).ToolbarButton[7]->trigger();
        QCOMPARE(h.shell.opened, QStringList({h.dir.filePath("prog/help.html")}));
    }
};

QTEST_MAIN(TestRuns)
#include "tst_runs.moc"
