#pragma once
// Handing files, folders and addresses to the desktop, behind an interface for tests.
#include <QString>

class QWidget;

namespace ruzadi {

class ShellService {
public:
    virtual ~ShellService() = default;
    // Opens a local file or folder with the desktop's handler; true when it accepted.
    virtual bool openPath(const QString &path) = 0;
    // Opens an address (web page, mailto:); true when it accepted.
    virtual bool openUrl(const QString &url) = 0;
    // Shows the properties of a file: the file manager's sheet over D-Bus when one answers,
    // otherwise a small dialog of our own.
    virtual void showProperties(const QString &path, QWidget *owner) = 0;
    // Opens the trash in the desktop's file manager.
    virtual void showTrash() = 0;
};

class DesktopShell : public ShellService {
public:
    bool openPath(const QString &path) override;
    bool openUrl(const QString &url) override;
    void showProperties(const QString &path, QWidget *owner) override;
    void showTrash() override;
};

} // namespace ruzadi
