// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Handing files, folders and addresses to the desktop, behind an interface for tests.
#include <QByteArray>
#include <QString>

class QMimeType;

class QWidget;

namespace ruzadi {

class ShellService {
public:
    virtual ~ShellService() = default;
    // Opens a local file or folder (its exact name bytes) with the desktop's handler; true when
    // it accepted.
    virtual bool openPath(const QByteArray &path) = 0;
    // Opens an address (web page, mailto:); true when it accepted.
    virtual bool openUrl(const QString &url) = 0;
    // Shows the properties of a file: the file manager's sheet over D-Bus when one answers,
    // otherwise a small dialog of our own.
    virtual void showProperties(const QByteArray &path, QWidget *owner) = 0;
    // Opens the trash in the desktop's file manager.
    virtual void showTrash() = 0;
};

class DesktopShell : public ShellService {
public:
    bool openPath(const QByteArray &path) override;
    bool openUrl(const QString &url) override;
    void showProperties(const QByteArray &path, QWidget *owner) override;
    void showTrash() override;
};

// The file:// address of a local path, percent-encoded from its bytes (every byte outside the
// unreserved characters and "/" as %XX), so that a name that is not valid UTF-8 reaches the
// desktop unchanged. ASCII only.
QByteArray FileUrlOf(const QByteArray &path);

// The name of a file type in the window's language, Traditional Chinese, whatever the locale
// (the database's Taiwan name, else its Hong Kong one, else its own); empty for an invalid
// type.
QString FileTypeName(const QMimeType &type);

// What the own property sheet shows of a file, read from its exact bytes.
struct PropertyFacts {
    QString name, folder, size, type, modified, owner, permissions;
    bool exists = false;
};
PropertyFacts ReadPropertyFacts(const QByteArray &path);

} // namespace ruzadi
