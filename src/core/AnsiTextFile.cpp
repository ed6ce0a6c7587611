#include "core/AnsiTextFile.h"

#include "core/Cp949.h"

namespace core {

AnsiTextFile::AnsiTextFile(const QString& path) : path_(path), file_(path)
{
    // Never write the file itself in place: a folder where no temporary file can be made is a
    // failure, not a half-written file.
    file_.setDirectWriteFallback(false);
}

bool AnsiTextFile::open(bool ownerOnly)
{
    if (!file_.open(QIODevice::WriteOnly))
        return false;
    // The temporary file is what is put in place: its rights become the file's.
    if (ownerOnly && !file_.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        file_.cancelWriting();
        return false;
    }
    return true;
}

bool AnsiTextFile::writeLine(const QString& line) { return writeAnsiLine(toAnsi(line)); }

bool AnsiTextFile::writeAnsiLine(const QByteArray& line)
{
    return file_.write(line) == line.size() && file_.write("\r\n", 2) == 2;
}

bool AnsiTextFile::commit() { return file_.commit(); }

} // namespace core
