// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/Shell.h"

#include "platform/PathEncoding.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDateTime>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QMimeDatabase>
#include <QDir>
#include <QProcess>
#include <QUrl>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ruzadi {

namespace {
// Asks the desktop's file manager (org.freedesktop.FileManager1) to show one item; true when
// one answered.
bool callFileManager(const QString &method, const QString &uri)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    QDBusInterface fm(QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
                      QStringLiteral("org.freedesktop.FileManager1"), bus);
    if (!fm.isValid()) return false;
    return fm.call(method, QStringList{uri}, QString()).type() == QDBusMessage::ReplyMessage;
}
} // namespace

QByteArray FileUrlOf(const QByteArray &path) { return "file://" + PercentEncodePath(path); }

bool DesktopShell::openPath(const QByteArray &path)
{
    if (path.isEmpty()) return false;
    const QByteArray url = FileUrlOf(path);
    // xdg-open takes the address as it is; Qt's own launcher is the fallback.
    if (QProcess::startDetached(QStringLiteral("xdg-open"), {QString::fromLatin1(url)})) return true;
    return QDesktopServices::openUrl(QUrl::fromEncoded(url));
}

bool DesktopShell::openUrl(const QString &url)
{
    if (url.isEmpty()) return false;
    return QDesktopServices::openUrl(QUrl(url));
}

QString FileTypeName(const QMimeType &type)
{
    if (!type.isValid()) return QString();
    // The database answers in the language of the default locale: it is lent for the
    // question and given back.
    const QLocale before;
    QString name;
    for (QLocale::Territory t : {QLocale::Taiwan, QLocale::HongKong}) {
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, t));
        name = type.comment();
        // A type without a name in that language answers in English, the database's own.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        if (name != type.comment()) break;
    }
    QLocale::setDefault(before);
    return name;
}

PropertyFacts ReadPropertyFacts(const QByteArray &path)
{
    PropertyFacts f;
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray nameBytes = slash >= 0 ? path.mid(slash + 1) : path;
    f.name = QString::fromUtf8(nameBytes);
    f.folder = QString::fromUtf8(slash > 0 ? path.left(slash) : QByteArray("/"));
    struct stat st;
    if (::lstat(path.constData(), &st) != 0) return f;
    f.exists = true;
    const QLocale loc(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan);
    f.size = loc.toString(qlonglong(st.st_size)) + QStringLiteral(" Bytes");
    f.modified = QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec).toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    if (const struct passwd *pw = ::getpwuid(st.st_uid)) f.owner = QString::fromUtf8(pw->pw_name);
    else f.owner = QString::number(st.st_uid);
    static const char letters[] = "rwxrwxrwx";
    for (int i = 0; i < 9; ++i) f.permissions += (st.st_mode & (0400 >> i)) ? QChar(QLatin1Char(letters[i])) : QChar(u'-');
    // The type: by the name, else by the content read through the exact path.
    QMimeDatabase db;
    QMimeType type;
    if (S_ISDIR(st.st_mode)) {
        type = db.mimeTypeForName(QStringLiteral("inode/directory"));
    } else {
        const QList<QMimeType> byName = db.mimeTypesForFileName(f.name);
        if (!byName.isEmpty()) {
            type = byName.first();
        } else {
            const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            QFile file;
            if (fd >= 0 && file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) type = db.mimeTypeForData(&file);
            else if (fd >= 0) ::close(fd);
        }
    }
    f.type = FileTypeName(type);
    return f;
}

void DesktopShell::showProperties(const QByteArray &path, QWidget *owner)
{
    if (callFileManager(QStringLiteral("ShowItemProperties"), QString::fromLatin1(FileUrlOf(path)))) return;
    // No file manager answered: our own small sheet.
    const PropertyFacts f = ReadPropertyFacts(path);
    QDialog dlg(owner);
    dlg.setWindowTitle(f.name);
    auto *form = new QFormLayout(&dlg);
    // Field names are plain file facts in the desktop's own words; Qt translates none of them,
    // so they are given in the window's language.
    form->addRow(QStringLiteral("名稱:"), new QLabel(f.name));
    form->addRow(QStringLiteral("位置:"), new QLabel(f.folder));
    form->addRow(QStringLiteral("大小:"), new QLabel(f.size));
    form->addRow(QStringLiteral("類型:"), new QLabel(f.type));
    form->addRow(QStringLiteral("修改日期:"), new QLabel(f.modified));
    form->addRow(QStringLiteral("擁有者:"), new QLabel(f.owner));
    form->addRow(QStringLiteral("權限:"), new QLabel(f.permissions));
    auto *box = new QDialogButtonBox(QDialogButtonBox::Close, &dlg);
    QObject::connect(box, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    form->addRow(box);
    dlg.exec();
}

void DesktopShell::showTrash()
{
    if (callFileManager(QStringLiteral("ShowFolders"), QStringLiteral("trash:///"))) return;
    if (QProcess::startDetached(QStringLiteral("gio"), {QStringLiteral("open"), QStringLiteral("trash:///")})) return;
    openPath(QFile::encodeName(QDir::homePath()));
}

} // namespace ruzadi
