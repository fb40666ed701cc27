// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A temporary folder tree built from a list of relative paths: "a/b/" makes a folder,
// "a/b/c.txt" a file (its folders included). Contents and modification times are optional.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

namespace ruzadi::test {

struct TestFile {
    QByteArray path;        // relative; bytes, so that invalid UTF-8 names can be made
    QByteArray content;
    QDateTime mtime;        // invalid: leave as created
};

class TestDir {
public:
    TestDir();
    explicit TestDir(const QList<TestFile> &files);
    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }     // without a trailing "/"
    QByteArray pathBytes() const;
    QString filePath(const QString &rel) const { return m_dir.filePath(rel); }
    QByteArray filePathBytes(const QByteArray &rel) const;

    bool add(const TestFile &f);
    bool add(const QByteArray &rel, const QByteArray &content = {}) { return add({rel, content, {}}); }
    bool symlink(const QByteArray &target, const QByteArray &rel);

private:
    QTemporaryDir m_dir;
};

} // namespace ruzadi::test
