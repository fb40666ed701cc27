// SPDX-License-Identifier: GPL-3.0-or-later
// The source tree's layers, read from its #include lines: arrows run one way, the folders of
// the widget-free library never reach for widgets, and the engine talks to the operating
// system only through platform/.
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTest>

namespace {

const QString kSrc = QStringLiteral(RUZADI_SOURCE_DIR "/src");

// Each folder's layer: a file may include a header of its own folder, of a lower layer, or of
// a folder the table below lets it reach sideways.
const QMap<QString, int> &Layers()
{
    static const QMap<QString, int> layers{
        {"platform/fs", 0}, {"resources", 0},
        {"platform", 1},
        {"platform/widgets", 2}, {"common", 2},
        {"settings", 3},
        {"engine", 4}, {"engine/search", 4}, {"engine/deletion", 4},
        {"core", 5},
        {"cli", 6},
        {"appearance", 7}, {"about", 7},
        {"mainwindow", 8},
        {"app", 9},
    };
    return layers;
}

// Same-layer arrows that are meant: the engine's parts use each other's plain data.
bool SidewaysAllowed(const QString &from, const QString &to)
{
    return from.startsWith(QLatin1String("engine")) && to.startsWith(QLatin1String("engine"));
}

// The folders built into the widget-free library (resources/Pictures is the window's).
bool WidgetFree(const QString &folder, const QString &file)
{
    if (folder == QLatin1String("resources")) return !file.startsWith(QLatin1String("Pictures"));
    return Layers().value(folder, 99) <= 6 && folder != QLatin1String("platform/widgets");
}

struct Source {
    QString folder; // relative to src/
    QString name;
    QStringList quoted;  // "..." includes
    QStringList angled;  // <...> includes
};

QList<Source> Sources()
{
    QList<Source> out;
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*([<\"])([^>\"]+)[>\"]"),
                                            QRegularExpression::MultilineOption);
    QDirIterator it(kSrc, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) continue;
        Source s;
        const QString rel = path.mid(kSrc.size() + 1);
        s.folder = rel.section('/', 0, -2);
        s.name = rel.section('/', -1);
        const QString text = QString::fromUtf8(f.readAll());
        auto m = include.globalMatch(text);
        while (m.hasNext()) {
            const auto one = m.next();
            (one.captured(1) == QLatin1String("\"") ? s.quoted : s.angled) << one.captured(2);
        }
        out << s;
    }
    return out;
}

} // namespace

class TestLayers : public QObject {
    Q_OBJECT
private slots:
    void everyFolderHasALayer()
    {
        const QList<Source> sources = Sources();
        QVERIFY2(sources.size() > 50, "the sources were not found");
        for (const Source &s : sources) {
            if (s.folder.isEmpty()) continue;
            QVERIFY2(Layers().contains(s.folder), qPrintable(s.folder + " has no layer"));
        }
    }

    void arrowsRunOneWay()
    {
        QStringList wrong;
        for (const Source &s : Sources()) {
            const int from = Layers().value(s.folder, -1);
            for (const QString &inc : s.quoted) {
                const QString to = inc.section('/', 0, -2);
                if (to.isEmpty() || to == s.folder) continue;
                const int layer = Layers().value(to, 99);
                if (layer < from || (layer == from && SidewaysAllowed(s.folder, to))) continue;
                wrong << s.folder + '/' + s.name + " -> " + inc;
            }
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
    }

    void theWidgetFreeFoldersUseNoWidgets()
    {
        static const QRegularExpression gui(QStringLiteral("^(QtWidgets|QtGui|QWidget|QApplication|QPixmap|QIcon|QImage|QPainter|QFont|QColor|QAbstractItemView|QDialog|QMessageBox|QLabel|QAction)"));
        QStringList wrong;
        for (const Source &s : Sources()) {
            if (!WidgetFree(s.folder, s.name)) continue;
            for (const QString &inc : s.angled)
                if (gui.match(inc).hasMatch()) wrong << s.folder + '/' + s.name + " <" + inc + '>';
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
    }

    // The engine decides; platform/ makes the calls: no engine file (its deletion room
    // included) includes the headers that declare the calls of files and processes, or calls
    // one of them itself.
    void theEngineCallsTheSystemThroughPlatform()
    {
        static const QRegularExpression header(QStringLiteral("^(unistd\\.h|fcntl\\.h|dirent\\.h|sys/syscall\\.h|linux/.*|signal\\.h|csignal)$"));
        static const QRegularExpression call(QStringLiteral(
            "(?<![\\w:])::(open|openat|openat2|creat|fstatat|fstat|lstat|stat|statx|close|unlink|unlinkat|rename|renameat|renameat2|"
            "rmdir|mkdir|mkdirat|fcntl|ioctl|syscall|read|write|pread|getdents64|fchmod|fchmodat|fchown|fchownat|statfs|fstatfs|"
            "statvfs|fstatvfs|geteuid|getuid|kill|flock|dup|dup2|link|linkat|symlink|symlinkat|readlink|readlinkat|mount|umount)\\("));
        QStringList wrong;
        for (const Source &s : Sources()) {
            if (!s.folder.startsWith(QLatin1String("engine"))) continue;
            for (const QString &inc : s.angled)
                if (header.match(inc).hasMatch()) wrong << s.folder + '/' + s.name + " <" + inc + '>';
            QFile f(kSrc + '/' + s.folder + '/' + s.name);
            QVERIFY(f.open(QIODevice::ReadOnly));
            auto m = call.globalMatch(QString::fromUtf8(f.readAll()));
            while (m.hasNext()) wrong << s.folder + '/' + s.name + ": " + m.next().captured(0);
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
    }
};

QTEST_GUILESS_MAIN(TestLayers)
#include "tst_layers.moc"
