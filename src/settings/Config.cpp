// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/Config.h"

#include <cerrno>
#include <cfenv>
#include <cmath>

namespace ruzadi {

// Reads and writes the program's settings through a ProfileFile and turns its raw text into check
// states, numbers and lists. Missing keys come back as empty text, which the callers interpret:
// IsSelectedValue takes it as selected, DriveStateValue as undecided. Lists are read by walking
// buffers of NUL-ended pieces.
QString Config::ReadSavedData(const QString &section, const QString &key) const
{
    if (section.isEmpty() || key.isEmpty()) return QString();
    return m_file.value(section, key).value_or(QString());
}

// Zero means nothing to report, and a missing file counts as that. The last return serves a state
// outside the enumerators.
int Config::ReadFailureTextId(const ProfileFile &file)
{
    switch (file.readState()) {
    case ProfileFile::ReadState::Missing:
    case ProfileFile::ReadState::Read: return 0;
    case ProfileFile::ReadState::NotText: return 971;
    case ProfileFile::ReadState::Unreadable: return file.readErrno() == EISDIR ? 972 : 970;
    }
    return 970;
}

// Used for both reading and writing check states, so a state is found again under the rule it was
// stored with. Rows that are paths need exact case, since "/a/Docs" and "/a/docs" can be two
// folders.
Qt::CaseSensitivity Config::CheckKeyCase(const QString &section)
{
    const bool paths = section.compare(Sections::Folders, Qt::CaseInsensitive) == 0
                       || section.compare(Sections::LocalDriver, Qt::CaseInsensitive) == 0;
    return paths ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

QString Config::ReadCheckState(const QString &section, const QString &rowText) const
{
    if (section.isEmpty() || rowText.isEmpty()) return QString();
    return m_file.value(section, rowText, ProfileFile::kValueBuffer, CheckKeyCase(section)).value_or(QString());
}

void Config::WriteCheckState(const QString &section, const QString &rowText, bool checked)
{
    m_file.writeString(section, rowText, BoolText(checked), CheckKeyCase(section));
}

bool Config::IsSelectedValue(const QString &value)
{
    return value.compare(QStringLiteral("False"), Qt::CaseInsensitive) != 0;
}

std::optional<bool> Config::DriveStateValue(const QString &value)
{
    if (value.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0) return true;
    if (value.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0) return false;
    return std::nullopt;
}

// Yields only 0 or 1. Text that is no number, or rounds to anything else, gives 0: "0.6" gives 1,
// "1.5" rounds to 2 and gives 0.
int Config::ParseSetting(const QString &value)
{
    bool ok = false;
    const double d = value.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d)) return 0;
    if (d < -1e9 || d > 1e9) return 0;
    const int saved = std::fegetround();
    // nearbyint follows the current rounding mode, so it is fixed here, with halves going to the
    // even number ("0.5" gives 0), and then restored for the rest of the program.
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(d);
    std::fesetround(saved);
    if (r < 0 || r > 1) return 0;
    return int(r);
}

int Config::CountSectionLines(const QString &section) const
{
    const QString buf = m_file.sectionBuffer(section, ProfileFile::kSectionBuffer);
    // Count one line per NUL-ended piece until an empty piece (or the end).
    int count = 0;
    qsizetype pos = 0;
    while (pos < buf.size()) {
        if (buf.at(pos) == QChar(0)) break; // empty line: end of the list
        qsizetype nul = buf.indexOf(QChar(0), pos);
        ++count;
        if (nul < 0) break; // a piece cut short by the buffer still counts once
        pos = nul + 1;
    }
    return count;
}

QStringList Config::ReadListUserEntries(const QString &section, const QString &prefix,
                                        int builtInRows) const
{
    QStringList out;
    // With 27 lines and 25 built-in rows, the keys ending in 0 and 1 are tried. A difference of
    // zero or less gives an empty list.
    const int n = CountSectionLines(section) - builtInRows;
    for (int i = 0; i < n; ++i) {
        const QString v = ReadSavedData(section, prefix + QString::number(i));
        if (!v.isEmpty()) out << v;
    }
    return out;
}

// Takes the key names from the file instead of counting them up, and keeps empty values, unlike
// ReadListUserEntries.
QStringList Config::ReadUserFiles() const
{
    QStringList out;
    const QString buf = m_file.keyNamesBuffer(Sections::UserFiles, ProfileFile::kSectionBuffer);
    qsizetype pos = 0;
    while (pos < buf.size()) {
        const qsizetype nul = buf.indexOf(QChar(0), pos);
        if (nul < 0) break; // a final piece without its NUL ends the walk
        const QString key = buf.mid(pos, nul - pos);
        out << ReadSavedData(Sections::UserFiles, key);
        pos = nul + 1;
    }
    return out;
}

void Config::ClearSection(const QString &section)
{
    // Fewer than two characters count as an empty section, and the file is left untouched.
    if (m_file.sectionBuffer(section).size() < 2) return;
    m_file.deleteSection(section);
}

} // namespace ruzadi
