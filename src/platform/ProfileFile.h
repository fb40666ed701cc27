// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A profile (INI) file with the rules of the Windows profile functions:
// - section and key names are compared without regard to case; the first of duplicate
//   sections or keys is the one read and written (a caller whose keys are paths may ask for
//   exact key names instead: value() and writeString() take the key comparison);
// - blanks and tabs around names and values are trimmed on reading, and a value enclosed in
//   one pair of matching quotes loses them;
// - a new key goes to the end of its section, a new section to the end of the file;
// - a value arrives cut to (buffer size - 1) characters, 1023 with the usual buffer; whole
//   sections and key-name lists are filled as a NUL-separated buffer of at most 32767
//   characters, cut the way the Windows functions cut them.
// Text is UTF-8 (a byte-order mark is accepted on reading). Lines the reader does not
// understand (comments, text without "=", anything before the first section) are kept
// byte for byte. A missing or unreadable file reads as an empty file; readState() tells
// which, and a document whose file is there but could not be read is never saved over it
// (the user's settings are data: a file we could not read is not ours to replace).
//
// The document lives in memory; nothing touches the disk until save(), which replaces the
// file atomically (temporary file beside it, then rename).
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace ruzadi {

class ProfileFile {
public:
    static constexpr int kValueBuffer = 1024;
    static constexpr int kSectionBuffer = 32767;

    // What the last reload() found at path().
    enum class ReadState {
        Missing,    // nothing there (or a path component is missing): an empty document
        Read,       // read and taken as profile text (an empty file too)
        Unreadable, // there, but not a regular file we could open and read (mode 000, a
                    // folder, a FIFO, an I/O error): readErrno() says why
        NotText,    // read, but not profile text: NUL bytes, bytes that are not UTF-8, other
                    // control characters, far too big, or text without any [section] at all
    };
    // Files larger than this are not taken as profile text.
    static constexpr qint64 kMaxBytes = 16 * 1024 * 1024;

    ProfileFile() = default;
    explicit ProfileFile(const QString &path) : m_path(path), m_native(encodePath(path)) { reload(); }
    // A file named by its exact bytes (a path from the command line that need not be UTF-8).
    // path() is then its display text; saving such a document is not supported.
    static ProfileFile atNativePath(const QByteArray &nativePath);

    // Reads the file again from disk, dropping unsaved changes. False when it could not be
    // read (missing, unreadable, not profile text): the document is then empty.
    bool reload();
    ReadState readState() const { return m_state; }
    int readErrno() const { return m_errno; } // with Unreadable: the failing call's errno
    // Whether `bytes` can be read as profile text (see ReadState::NotText).
    static bool isProfileText(const QByteArray &bytes);
    void setContent(const QByteArray &bytes);
    QByteArray content() const;
    const QString &path() const { return m_path; }
    const QByteArray &nativePath() const { return m_native; }
    // Whether anything stands at path() now (a file that cannot be read counts: it is there).
    bool existsOnDisk() const;

    // The key's value as GetPrivateProfileString returns it with a buffer of `bufferSize`
    // characters; std::nullopt when the section or key is missing.
    // `keyCase`: Qt::CaseSensitive matches the key name exactly (section names still compare
    // without regard to case).
    std::optional<QString> value(const QString &section, const QString &key,
                                 int bufferSize = kValueBuffer,
                                 Qt::CaseSensitivity keyCase = Qt::CaseInsensitive) const;

    // GetPrivateProfileSection: the section's lines, each followed by a NUL, cut to fit a
    // buffer of `bufferSize` characters (the returned text is what the call's count covers).
    QString sectionBuffer(const QString &section, int bufferSize = kSectionBuffer) const;
    // GetPrivateProfileString with no key: the section's key names in file order, each
    // followed by a NUL, cut the same way.
    QString keyNamesBuffer(const QString &section, int bufferSize = kSectionBuffer) const;
    bool hasSection(const QString &section) const { return findSection(section) >= 0; }

    // WritePrivateProfileString(section, key, value). Line breaks in either are replaced by
    // blanks, so one call can never make more than one line. With Qt::CaseSensitive only a key
    // of exactly that name is replaced; otherwise a new key is added.
    void writeString(const QString &section, const QString &key, const QString &value,
                     Qt::CaseSensitivity keyCase = Qt::CaseInsensitive);
    // WritePrivateProfileString(section, NULL, NULL): removes the section and all its lines.
    void deleteSection(const QString &section);

    bool isModified() const { return m_modified; }
    // Writes the document to path() atomically, creating the folder when missing. False when
    // nothing was written; the old file is then untouched. Always false when the last
    // reload() found a file it could not read (Unreadable, NotText): that file stays as it is.
    bool save();

private:
    enum class Kind { Section, Key, Other, Blank };
    struct Line {
        QByteArray raw;
        Kind kind = Kind::Other;
        QString name;  // section name or key name, trimmed
        QString value; // key value, trimmed
    };
    static Line parseLine(const QByteArray &raw);
    int findSection(const QString &section) const; // index of its header line, -1 when missing
    int sectionEnd(int header) const;              // index of the next header (or size)

    static QByteArray encodePath(const QString &path);

    QString m_path;
    QByteArray m_native; // the path as the kernel takes it
    ReadState m_state = ReadState::Missing;
    int m_errno = 0;
    bool m_nativeOnly = false; // made by atNativePath: never saved
    std::vector<Line> m_lines;
    QByteArray m_eol = "\n";
    bool m_modified = false;
};

} // namespace ruzadi
