#pragma once
// The text copy of an ASCII-family read: one file per read, "E" + the date and time "MMddHHmm"
// + ".TXT" in the program folder, one line per page frame (CP949, CR LF):
//   "0001[<548 digits>]"                  a page taken
//   "0002[<548 digits>]   Error   0001"    a page with a bad CRC, and the page expected
// The program never reads it back.
#include <QString>

namespace events {

class EventTextCopy {
public:
    // Starts the copy of a read begun now: the file is made empty (one of the same name, from a
    // read in the same minute, is replaced). False when it cannot be written.
    bool start();
    QString fileName() const { return fileName_; }
    // Appends one line; false when the file cannot be written.
    bool append(const QString& line) const;

    static QString goodLine(int frameNo, const QString& pageHex);
    static QString errorLine(int frameNo, const QString& pageHex, qint64 expectedPage);

private:
    QString fileName_; // TextFileName
};

} // namespace events
