#pragma once
// INI files as the operator's installation keeps them: CP949 text with CR LF line ends.
// Sections and keys are found regardless of letter case; a write replaces one key's line in
// place (or adds the key or section) and keeps every other line of the file byte for byte.
#include <QByteArray>
#include <QString>

namespace core {

class IniFile {
public:
    explicit IniFile(QString path);

    const QString& path() const { return path_; }
    bool exists() const;

    // The value of section/key with surrounding blanks removed, at most 255 CP949 bytes;
    // a null string when the file, section or key is missing.
    QString read(const QString& section, const QString& key) const;
    // True when the file holds a line for section/key (whatever its value).
    bool hasKey(const QString& section, const QString& key) const;

    // Writes section/key = value. A new file is created with owner-only permissions when
    // privateFile is set. Returns false when the file could not be written.
    bool write(const QString& section, const QString& key, const QString& value, bool privateFile = false);

private:
    QByteArray load() const;
    QString path_;
};

} // namespace core
