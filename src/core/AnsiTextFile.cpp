#include "core/AnsiTextFile.h"

#include "core/Cp949.h"

namespace core {

AnsiTextFile::AnsiTextFile(const QString& path) : path_(path), file_(path)
{
    // Never write the file itself in place: a folder where no temporary file can be made is a
    // failure, not a half-written file.
    file_.setDirectWriteFallback(false);
}

bool AnsiTextFile::open() { return file_.open(QIODevice::WriteOnly); }

bool AnsiTextFile::writeLine(const QString& line)
{
    const QByteArray bytes = toAnsi(line) + "\r\n";
    return file_.write(bytes) == bytes.size();
}

bool AnsiTextFile::commit() { return file_.commit(); }

} // namespace core
