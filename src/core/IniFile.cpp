/*
 * Reads and edits INI files as raw bytes, without decoding the whole text. splitLines cuts the
 * bytes into line spans and find walks them to locate the wanted section's header, its last
 * non-blank line and the key's line; names are decoded from CP949 and compared trimmed, without
 * regard to case. read and hasKey load the file again on each call. write splices the new entry
 * into the byte array at the offsets find gave, so every other byte stays as it was. It then saves
 * through QSaveFile, so a failed save leaves the old file whole.
 */
#include "core/IniFile.h"

#include "core/Cp949.h"

#include <QFile>
#include <QSaveFile>

namespace core {

namespace {

struct Line {
    int begin = 0;   // offset of the line's first byte
    int end = 0;     // offset just past the line's text (before CR/LF)
    int next = 0;    // offset of the following line
};

QList<Line> splitLines(const QByteArray& data)
{
    QList<Line> lines;
    int pos = 0;
    while (pos < data.size()) {
        Line l;
        l.begin = pos;
        int nl = data.indexOf('\n', pos);
        // A last line with no line end ends at the file's end, so next equals end; write tests
        // exactly this to know it must add a line end first.
        if (nl < 0) {
            l.end = data.size();
            l.next = data.size();
        } else {
            // A CR before the LF is kept out of the text: for "a=1\r\n" at offset 0, nl is 4, end
            // 3 and next 5, so the value read is "1" without the CR.
            l.end = (nl > pos && data[nl - 1] == '\r') ? nl - 1 : nl;
            l.next = nl + 1;
        }
        lines.append(l);
        pos = l.next;
    }
    return lines;
}

bool sameName(const QByteArray& a, const QString& b)
{
    return fromAnsi(a.trimmed()).compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// Section name of a "[name]" line, or a null array.
QByteArray sectionName(const QByteArray& text)
{
    const QByteArray t = text.trimmed();
    if (!t.startsWith('['))
        return {};
    const int close = t.indexOf(']');
    // A header without "]" still names a section: "[Name" gives "Name".
    return close < 0 ? t.mid(1) : t.mid(1, close - 1);
}

struct Found {
    int sectionLine = -1;   // index of the section header
    int lastInSection = -1; // last non-blank line of the section
    int keyLine = -1;       // index of the key's line
    QByteArray value;
};

Found find(const QByteArray& data, const QList<Line>& lines, const QString& section, const QString& key)
{
    Found f;
    bool inSection = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray text = data.mid(lines[i].begin, lines[i].end - lines[i].begin);
        const QByteArray name = sectionName(text);
        if (!name.isNull()) {
            // Reaching the next header after the wanted section stops the search, so only the
            // first section of that name is ever read or written.
            if (inSection)
                break; // the wanted section ended
            inSection = sameName(name, section);
            if (inSection)
                f.sectionLine = f.lastInSection = i;
            continue;
        }
        if (!inSection)
            continue;
        // Comment lines count here too, so a new key lands after the section's trailing comments
        // but before the blank lines that follow it.
        if (!text.trimmed().isEmpty())
            f.lastInSection = i;
        if (text.trimmed().startsWith(';'))
            continue;
        const int eq = text.indexOf('=');
        if (eq < 0)
            continue;
        // Only the first line with a matching key counts; later duplicates in the section are
        // neither read nor replaced.
        if (f.keyLine < 0 && sameName(text.left(eq), key)) {
            f.keyLine = i;
            f.value = text.mid(eq + 1);
        }
    }
    return f;
}

} // namespace

IniFile::IniFile(QString path) : path_(std::move(path)) {}

bool IniFile::exists() const { return QFile::exists(path_); }

QByteArray IniFile::load() const
{
    QFile f(path_);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QString IniFile::read(const QString& section, const QString& key) const
{
    const QByteArray data = load();
    const Found f = find(data, splitLines(data), section, key);
    if (f.keyLine < 0)
        return QString();
    // The value is cut to 255 CP949 bytes before it is decoded.
    return fromAnsi(ansiCut(f.value.trimmed(), 255)).trimmed();
}

bool IniFile::hasKey(const QString& section, const QString& key) const
{
    const QByteArray data = load();
    return find(data, splitLines(data), section, key).keyLine >= 0;
}

bool IniFile::write(const QString& section, const QString& key, const QString& value, bool privateFile)
{
    const bool existed = exists();
    QByteArray data = load();
    const QList<Line> lines = splitLines(data);
    const Found f = find(data, lines, section, key);
    const QByteArray entry = toAnsi(key) + '=' + toAnsi(value);

    if (f.keyLine >= 0) {
        const Line& l = lines[f.keyLine];
        // Only the text part is replaced, so the line keeps its own line end, whether CR LF or LF
        // alone.
        data.replace(l.begin, l.end - l.begin, entry);
    } else if (f.sectionLine >= 0) {
        const Line& l = lines[f.lastInSection];
        if (l.next == l.end) // last line of the file without a line end
            data.insert(l.end, "\r\n" + entry + "\r\n");
        else
            data.insert(l.next, entry + "\r\n");
    } else {
        // A file whose last line is unterminated gets a line end, so the new header starts a line
        // of its own.
        if (!data.isEmpty() && !data.endsWith('\n'))
            data.append("\r\n");
        data.append('[' + toAnsi(section) + "]\r\n" + entry + "\r\n");
    }

    // Whether the file existed is taken before anything is written, so owner-only permissions are
    // set only on a file this call creates.
    if (!existed && privateFile) {
        // Create it owner-only before anything is in it; the save below keeps the permissions.
        QFile created(path_);
        if (!created.open(QIODevice::WriteOnly))
            return false;
        created.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    QSaveFile out(path_);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(data);
    return out.commit();
}

} // namespace core
