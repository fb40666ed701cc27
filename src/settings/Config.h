// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading and writing the user's choices in KVConfig.ini, with the reading rules that turn a
// missing or odd value into the default. Works on a ProfileFile that the caller owns.
#include "platform/ProfileFile.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace ruzadi {

namespace Sections {
inline const QString LocalDriver = QStringLiteral("LocalDriver");
inline const QString FileType = QStringLiteral("FileType");
inline const QString UserFiles = QStringLiteral("UserFiles");
inline const QString Folders = QStringLiteral("Folders");
inline const QString Settings = QStringLiteral("Settings");
inline const QString Color = QStringLiteral("Color");
} // namespace Sections

class Config {
public:
    explicit Config(ProfileFile &file) : m_file(file) {}
    ProfileFile &file() { return m_file; }
    // Whether the configuration file exists at all (a first start has none).
    bool fileExists() const { return m_file.existsOnDisk(); }
    // Why the file's last reading gave nothing although the file is there, as a text number:
    // 972 a folder, 970 not readable (permissions, I/O, not a regular file), 971 not profile
    // text; 0 when it was read or is simply missing.
    static int ReadFailureTextId(const ProfileFile &file);

    // The key's value (at most 1023 characters), or empty text when the key, the section or
    // the file is missing.
    QString ReadSavedData(const QString &section, const QString &key) const;

    // How the check-state key of a row is matched: the rows of [Folders] and [LocalDriver]
    // are paths, and /x/CaseA and /x/casea are two folders, so their keys compare exactly;
    // every other key compares without regard to case.
    static Qt::CaseSensitivity CheckKeyCase(const QString &section);
    // The saved check-state value of a row (empty text when there is none), its key matched
    // by CheckKeyCase.
    QString ReadCheckState(const QString &section, const QString &rowText) const;
    // Writes a row's check state as "True" or "False", its key matched by CheckKeyCase.
    void WriteCheckState(const QString &section, const QString &rowText, bool checked);

    // Check state of a pattern or folder row from its saved value: unchecked only for
    // "False" (any letter case); empty, "True" or anything else is checked.
    static bool IsSelectedValue(const QString &value);
    bool IsSelected(const QString &section, const QString &rowText) const
    {
        return IsSelectedValue(ReadCheckState(section, rowText));
    }

    // A drive row's saved state: "True" or "False" in any letter case; anything else says
    // nothing (the drive's type decides).
    static std::optional<bool> DriveStateValue(const QString &value);

    // A numeric setting: not a number gives 0; otherwise the nearest integer (a half goes to
    // the even neighbour); below 0 or above 1 gives 0.
    static int ParseSetting(const QString &value);
    int ReadSetting(const QString &key) const
    {
        return ParseSetting(ReadSavedData(Sections::Settings, key));
    }

    // The number of lines of a section, as counted through a 32767-character buffer.
    int CountSectionLines(const QString &section) const;

    // The user entries of a list section: n = lines - builtInRows; the keys prefix0 ..
    // prefix(n-1) in that order, empty values skipped.
    QStringList ReadListUserEntries(const QString &section, const QString &prefix,
                                    int builtInRows) const;

    // The values of [UserFiles] by its key names in file order (key names not interpreted).
    QStringList ReadUserFiles() const;

    // Removes the whole section when it holds anything.
    void ClearSection(const QString &section);

    void WriteString(const QString &section, const QString &key, const QString &value)
    {
        m_file.writeString(section, key, value);
    }
    static QString BoolText(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

private:
    ProfileFile &m_file;
};

} // namespace ruzadi
