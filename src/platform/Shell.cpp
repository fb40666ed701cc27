/*
 * Passes paths and addresses to the desktop, with a fallback where a D-Bus service may be absent.
 * Opening goes through QDesktopServices. Showing properties or the trash first asks the file
 * manager over D-Bus; its answer decides whether the method is done or goes on to its own dialog,
 * or to gio and then the home folder. No state is kept between calls.
 */
#include "platform/Shell.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDateTime>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QMimeDatabase>
#include <QDir>
#include <QProcess>
#include <QUrl>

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
    // The empty last argument is the startup id that these methods take after the list of
    // addresses. The call waits for the answer; an error reply has another type, so the caller
    // moves on to its fallback.
    return fm.call(method, QStringList{uri}, QString()).type() == QDBusMessage::ReplyMessage;
}
} // namespace

bool DesktopShell::openPath(const QString &path)
{
    // fromLocalFile encodes what has a meaning in a URL, so the "#" in "/tmp/a#1.txt" stays part
    // of the name and does not begin a fragment.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool DesktopShell::openUrl(const QString &url)
{
    if (url.isEmpty()) return false;
    return QDesktopServices::openUrl(QUrl(url));
}

void DesktopShell::showProperties(const QString &path, QWidget *owner)
{
    if (callFileManager(QStringLiteral("ShowItemProperties"), QUrl::fromLocalFile(path).toString())) return;
    // No file manager answered: our own small sheet.
    const QFileInfo fi(path);
    QDialog dlg(owner);
    dlg.setWindowTitle(fi.fileName());
    auto *form = new QFormLayout(&dlg);
    const QLocale loc;
    // Nine characters in the order owner, group, others: mode 0640 gives "rw-r-----".
    auto perms = [&] {
        QString s;
        const auto p = fi.permissions();
        s += (p & QFile::ReadOwner) ? u'r' : u'-';
        s += (p & QFile::WriteOwner) ? u'w' : u'-';
        s += (p & QFile::ExeOwner) ? u'x' : u'-';
        s += (p & QFile::ReadGroup) ? u'r' : u'-';
        s += (p & QFile::WriteGroup) ? u'w' : u'-';
        s += (p & QFile::ExeGroup) ? u'x' : u'-';
        s += (p & QFile::ReadOther) ? u'r' : u'-';
        s += (p & QFile::WriteOther) ? u'w' : u'-';
        s += (p & QFile::ExeOther) ? u'x' : u'-';
        return s;
    };
    // Field names are plain file facts in the desktop's own words; Qt translates none of them,
    // so they are given in the window's language.
    form->addRow(QStringLiteral("名稱:"), new QLabel(fi.fileName()));
    form->addRow(QStringLiteral("位置:"), new QLabel(fi.absolutePath()));
    form->addRow(QStringLiteral("大小:"), new QLabel(loc.toString(fi.size()) + QStringLiteral(" Bytes")));
    form->addRow(QStringLiteral("類型:"), new QLabel(QMimeDatabase().mimeTypeForFile(fi).comment()));
    form->addRow(QStringLiteral("修改日期:"), new QLabel(loc.toString(fi.lastModified(), QLocale::ShortFormat)));
    form->addRow(QStringLiteral("擁有者:"), new QLabel(fi.owner()));
    form->addRow(QStringLiteral("權限:"), new QLabel(perms()));
    auto *box = new QDialogButtonBox(QDialogButtonBox::Close, &dlg);
    // Close has the reject role, so the box emits rejected(); without this connection the button
    // would not end exec().
    QObject::connect(box, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    form->addRow(box);
    dlg.exec();
}

void DesktopShell::showTrash()
{
    if (callFileManager(QStringLiteral("ShowFolders"), QStringLiteral("trash:///"))) return;
    // True means only that gio was started, not that it opened the trash; the home folder is used
    // when gio cannot be run.
    if (QProcess::startDetached(QStringLiteral("gio"), {QStringLiteral("open"), QStringLiteral("trash:///")})) return;
    openPath(QDir::homePath());
}

} // namespace ruzadi
