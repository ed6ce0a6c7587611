#pragma once
// A text file that the program hands to another program (the punch files and the interface
// files that payroll or canteen programs read): CP949, every line ended by CR LF, written under
// a temporary name beside it and put in place only when it is complete, so that a reader never
// finds a half file and an older file of the same name stays until the new one is whole.
//
//   AnsiTextFile file(folder + "/20240105.DAT");
//   if (!file.open()) ... file.error()
//   file.writeLine(line) ...
//   if (!file.commit()) ... file.error()      // a file not committed leaves nothing behind
#include <QSaveFile>
#include <QString>

namespace core {

class AnsiTextFile {
public:
    explicit AnsiTextFile(const QString& path);
    AnsiTextFile(const AnsiTextFile&) = delete;
    AnsiTextFile& operator=(const AnsiTextFile&) = delete;

    QString path() const { return path_; }
    // Starts the temporary file; false when it cannot be made (the folder missing or not
    // writable). ownerOnly: the file is readable and writable by its owner alone (a file that
    // holds personal numbers), whatever an older file of that name allowed.
    bool open(bool ownerOnly = false);
    // One line in CP949 followed by CR LF; false when it cannot be written.
    bool writeLine(const QString& line);
    // One line already in CP949 (without its CR LF), for writers that build their lines as bytes.
    bool writeAnsiLine(const QByteArray& line);
    // Puts the complete file in place of any older one; false (and nothing left behind) when
    // that fails.
    bool commit();
    // Why the last step failed.
    QString error() const { return file_.errorString(); }

private:
    QString path_;
    QSaveFile file_;
};

} // namespace core
