// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ProfileFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUtf8StringView>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ruzadi {
namespace {

// Keeps an INI file in memory as a list of parsed lines, each with its raw bytes, so lines that
// are not edited are written back with their text unchanged. reload() reads the file, has
// isProfileText() judge it and passes it to setContent(), which splits it for parseLine(). Lookups
// find a section header and scan up to the next one. Edits change only the lines in memory until
// save() writes them out. The state left by reload() decides whether save() may replace the file.
QString trimBlanks(const QString &s)
{
    qsizetype b = 0, e = s.size();
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (b < e && blank(s[b])) ++b;
    while (e > b && blank(s[e - 1])) --e;
    return s.mid(b, e - b);
}

bool sameName(const QString &a, const QString &b, Qt::CaseSensitivity cs = Qt::CaseInsensitive)
{
    return a.compare(b, cs) == 0;
}

// A line break inside a value would become a line of its own at the next reading: "a\n[b]" would
// open a section. A NUL would make isProfileText() refuse the whole file.
QString oneLine(QString s)
{
    s.replace(u'\r', u' ');
    s.replace(u'\n', u' ');
    s.replace(QChar(0), u' ');
    return s;
}

// Builds the buffer that a Windows call fills with NUL-terminated strings: when everything
// fits, all of it (without the list's final second NUL); otherwise the first bufferSize - 2
// characters, which cuts the last string short and leaves it without its NUL.
QString fillBuffer(const QStringList &items, int bufferSize)
{
    QString all;
    for (const QString &s : items) {
        all += s;
        all += QChar(0);
    }
    // "a=1" and "b=2" take 8 characters with their NULs and need a buffer of 9. With a buffer of 8
    // only the first 6 come back: "a=1", a NUL and "b=".
    if (all.size() + 1 <= bufferSize) return all;
    return bufferSize >= 2 ? all.left(bufferSize - 2) : QString();
}

} // namespace

ProfileFile::Line ProfileFile::parseLine(const QByteArray &raw)
{
    Line l;
    l.raw = raw;
    const QString text = trimBlanks(QString::fromUtf8(raw));
    if (text.isEmpty()) {
        l.kind = Kind::Blank;
        return l;
    }
    if (text.startsWith(u'[')) {
        // The last bracket closes the name, so "[a]b]" is the section "a]b", and text after that
        // bracket is ignored.
        qsizetype close = text.lastIndexOf(u']');
        if (close > 0) {
            l.kind = Kind::Section;
            l.name = trimBlanks(text.mid(1, close - 1));
            return l;
        }
        l.kind = Kind::Other;
        return l;
    }
    if (text.startsWith(u';') || text.startsWith(u'#')) {
        l.kind = Kind::Other;
        return l;
    }
    // The first "=" splits the line: "a = b=c" has the name "a" and the value "b=c".
    qsizetype eq = text.indexOf(u'=');
    if (eq < 0) {
        l.kind = Kind::Other;
        // Only a line without "=" stores its text as the name. Comments and unclosed headers leave
        // it empty, which is how sectionBuffer() and isProfileText() tell them apart.
        l.name = text;
        return l;
    }
    l.kind = Kind::Key;
    l.name = trimBlanks(text.left(eq));
    l.value = trimBlanks(text.mid(eq + 1));
    return l;
}

void ProfileFile::setContent(const QByteArray &bytesIn)
{
    m_lines.clear();
    m_modified = false;
    m_eol = "\n";
    QByteArray bytes = bytesIn;
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    if (bytes.isEmpty()) return;
    const qsizetype firstLf = bytes.indexOf('\n');
    // The first line feed decides the line end that content() writes after every line, so mixed
    // line ends become uniform.
    if (firstLf > 0 && bytes.at(firstLf - 1) == '\r') m_eol = "\r\n";
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    while (start < n) {
        qsizetype end = start;
        while (end < n && bytes.at(end) != '\n' && bytes.at(end) != '\r') ++end;
        m_lines.push_back(parseLine(bytes.mid(start, end - start)));
        // Takes CR LF as one line end; otherwise each such pair would add a blank line. A lone CR
        // also ends a line.
        if (end < n && bytes.at(end) == '\r' && end + 1 < n && bytes.at(end + 1) == '\n') ++end;
        start = end + 1;
    }
}

QByteArray ProfileFile::encodePath(const QString &path)
{
    return path.isEmpty() ? QByteArray() : QFile::encodeName(path);
}

ProfileFile ProfileFile::atNativePath(const QByteArray &nativePath)
{
    ProfileFile p;
    // The path must be set before reload(), which opens m_native. m_path may not encode back to
    // the same bytes, so m_nativeOnly makes save() refuse.
    p.m_native = nativePath;
    p.m_path = QFile::decodeName(nativePath);
    p.m_nativeOnly = true;
    p.reload();
    return p;
}

bool ProfileFile::isProfileText(const QByteArray &bytesIn)
{
    QByteArray bytes = bytesIn;
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    // Measured without the byte order mark, which is why reload() reads up to three bytes more
    // than kMaxBytes.
    if (bytes.size() > kMaxBytes) return false;
    // Text: no NUL, no control characters but tab and line ends, and valid UTF-8.
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && u != '\t' && u != '\n' && u != '\r') || u == 0x7f) return false;
    }
    if (!QUtf8StringView(bytes).isValidUtf8()) return false;
    // An INI file: anything beyond blanks and comments needs a section to belong to (a shell
    // script, a JSON document or /etc/passwd have none).
    bool anything = false;
    for (const QByteArray &raw : bytes.split('\n')) {
        const Line l = parseLine(raw.endsWith('\r') ? raw.chopped(1) : raw);
        if (l.kind == Kind::Section) return true;
        if (l.kind == Kind::Key || (l.kind == Kind::Other && !l.name.isEmpty())) anything = true;
        else if (l.kind == Kind::Other) {
            // An Other line with no name is either a comment or an unclosed "["; only the latter
            // counts as content.
            const QByteArray t = raw.trimmed();
            if (!t.startsWith(';') && !t.startsWith('#')) anything = true;
        }
    }
    // Without a section, only an empty file or one of blanks and comments passes.
    return !anything;
}

bool ProfileFile::reload()
{
    // Clears lines and unsaved edits first, so a failed reading leaves the object empty.
    setContent(QByteArray());
    m_errno = 0;
    m_state = ReadState::Missing;
    if (m_native.isEmpty()) return false;
    // Non-blocking, so that a FIFO named here cannot hold the program at open().
    const int fd = ::open(m_native.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        m_errno = errno;
        // A missing file may later be created by save(). Other errors, such as EACCES, mean that
        // something may be there, and save() must not replace it.
        if (m_errno != ENOENT && m_errno != ENOTDIR) m_state = ReadState::Unreadable;
        return false;
    }
    QByteArray bytes;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0;
    if (!ok) m_errno = errno;
    else if (!S_ISREG(st.st_mode)) {
        // A folder can be opened for reading, so the type is checked on the descriptor.
        m_errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ok = false;
    }
    bool tooBig = false;
    while (ok) {
        char buf[65536];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            m_errno = errno;
            ok = false;
        } else if (n == 0) {
            break;
        } else if (bytes.size() + n > kMaxBytes + 3) {
            tooBig = true;
            break;
        } else {
            bytes.append(buf, n);
        }
    }
    ::close(fd);
    if (!ok) {
        m_state = ReadState::Unreadable;
        return false;
    }
    if (tooBig || !isProfileText(bytes)) {
        m_state = ReadState::NotText;
        return false;
    }
    setContent(bytes);
    m_state = ReadState::Read;
    return true;
}

bool ProfileFile::existsOnDisk() const
{
    struct stat st;
    if (m_native.isEmpty()) return false;
    // lstat does not follow links, so a dangling link counts as existing. So does a failure other
    // than ENOENT, such as EACCES.
    return ::lstat(m_native.constData(), &st) == 0 || errno != ENOENT;
}

QByteArray ProfileFile::content() const
{
    QByteArray out;
    for (const Line &l : m_lines) {
        out += l.raw;
        out += m_eol;
    }
    return out;
}

// The first match wins: a later section of the same name is not seen unless the earlier one is
// deleted.
int ProfileFile::findSection(const QString &section) const
{
    for (size_t i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].kind == Kind::Section && sameName(m_lines[i].name, section)) return int(i);
    return -1;
}

// Gives the index after the section's last line; for a header at the very end this is the number
// of lines, so callers loop over nothing.
int ProfileFile::sectionEnd(int header) const
{
    size_t i = size_t(header) + 1;
    while (i < m_lines.size() && m_lines[i].kind != Kind::Section) ++i;
    return int(i);
}

// nullopt means that the section or key is absent; a key with nothing after "=" gives an empty
// string.
std::optional<QString> ProfileFile::value(const QString &section, const QString &key,
                                          int bufferSize, Qt::CaseSensitivity keyCase) const
{
    const int h = findSection(section);
    if (h < 0) return std::nullopt;
    const int end = sectionEnd(h);
    for (int i = h + 1; i < end; ++i) {
        const Line &l = m_lines[size_t(i)];
        if (l.kind != Kind::Key || !sameName(l.name, key, keyCase)) continue;
        QString v = l.value;
        // Strips one matching pair of quotes; the length test keeps a lone quote as it is.
        if (v.size() >= 2 && ((v.front() == u'"' && v.back() == u'"')
                              || (v.front() == u'\'' && v.back() == u'\'')))
            v = v.mid(1, v.size() - 2);
        const qsizetype nul = v.indexOf(QChar(0));
        if (nul >= 0) v.truncate(nul);
        if (bufferSize < 1) return QString();
        // bufferSize counts the closing NUL, so a size of 4 cuts "abcd" to "abc".
        return v.left(bufferSize - 1);
    }
    return std::nullopt;
}

QString ProfileFile::sectionBuffer(const QString &section, int bufferSize) const
{
    const int h = findSection(section);
    if (h < 0) return QString();
    QStringList items;
    const int end = sectionEnd(h);
    for (int i = h + 1; i < end; ++i) {
        const Line &l = m_lines[size_t(i)];
        // Built from the trimmed parts, with quotes kept: "a = 1" is listed as "a=1".
        if (l.kind == Kind::Key) items << l.name + u'=' + l.value;
        else if (l.kind == Kind::Other && !l.name.isEmpty()) items << l.name;
    }
    return fillBuffer(items, bufferSize);
}

QString ProfileFile::keyNamesBuffer(const QString &section, int bufferSize) const
{
    const int h = findSection(section);
    if (h < 0) return QString();
    QStringList items;
    const int end = sectionEnd(h);
    for (int i = h + 1; i < end; ++i)
        if (m_lines[size_t(i)].kind == Kind::Key) items << m_lines[size_t(i)].name;
    return fillBuffer(items, bufferSize);
}

void ProfileFile::writeString(const QString &sectionIn, const QString &keyIn,
                              const QString &valueIn, Qt::CaseSensitivity keyCase)
{
    const QString section = oneLine(sectionIn);
    const QString key = oneLine(keyIn);
    const QString value = oneLine(valueIn);
    m_modified = true;
    int h = findSection(section);
    if (h < 0) {
        m_lines.push_back(parseLine("[" + section.toUtf8() + "]"));
        h = int(m_lines.size()) - 1;
    }
    const int end = sectionEnd(h);
    for (int i = h + 1; i < end; ++i) {
        Line &l = m_lines[size_t(i)];
        if (l.kind == Kind::Key && sameName(l.name, key, keyCase)) {
            // The file's own spelling of the key is kept. Parsing the new text again keeps raw,
            // name and value in step.
            const QString stored = l.name;
            l = parseLine((stored + u'=' + value).toUtf8());
            return;
        }
    }
    // After the section's last non-blank line.
    int pos = end;
    while (pos > h + 1 && m_lines[size_t(pos - 1)].kind == Kind::Blank) --pos;
    // Blank lines that separate sections stay below the new key: with a header at 0, a key at 1, a
    // blank at 2 and the next header at 3, the key goes in at 2.
    m_lines.insert(m_lines.begin() + pos, parseLine((key + u'=' + value).toUtf8()));
}

void ProfileFile::deleteSection(const QString &section)
{
    const int h = findSection(section);
    if (h < 0) return;
    const int end = sectionEnd(h);
    // Comments and blank lines up to the next header go with the section.
    m_lines.erase(m_lines.begin() + h, m_lines.begin() + end);
    m_modified = true;
}

bool ProfileFile::save()
{
    if (m_path.isEmpty() || m_nativeOnly) return false;
    if (m_state == ReadState::Unreadable || m_state == ReadState::NotText) return false;
    const QFileInfo info(m_path);
    QDir().mkpath(info.absolutePath());
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // write leaves the old contents. m_modified is cleared only after that.
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    const QByteArray bytes = content();
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    if (!f.commit()) return false;
    m_modified = false;
    return true;
}

} // namespace ruzadi
