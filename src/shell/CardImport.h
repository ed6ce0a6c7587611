#pragma once
// User-card import (window frmImport): adds the users of the fixed-width file UserCardData.Dat
// in the program folder to 사용자관리; at site "00516" it first adds the departments of
// PostCode.Dat and the positions of DutyCode.Dat. Existing rows are never changed.
//
// UserCardData.Dat is CP949 text, one user a line (88 bytes and CR LF), cut by bytes:
//   1-12 card field (taken only when it is 12 characters after trimming; the last 8 are the
//        card number, which must be 8 hexadecimal digits)
//   13-32 user name, 43-45 department code, 46-48 position code; the rest is not used.
// PostCode.Dat / DutyCode.Dat: characters 1-3 the code, the rest of the line the name.
//
// Every line that is not imported is written to the work log with its number and the reason.
// The whole import is one transaction; a line the database refuses is rolled back alone.
#include <QByteArray>
#include <QString>
#include <functional>

namespace shell {

inline const QString kUserCardFile = QStringLiteral("UserCardData.Dat");
inline const QString kPostCodeFile = QStringLiteral("PostCode.Dat");
inline const QString kDutyCodeFile = QStringLiteral("DutyCode.Dat");

// One line of UserCardData.Dat cut into its fields.
struct UserCardLine {
    QString cardField;  // bytes 1-12, trimmed
    QString cardNo;     // last 8 characters of the card field
    QString name;       // bytes 13-32, trimmed; " " when empty
    QString deptCode;   // bytes 43-45, untrimmed (" " when the line ends before them)
    QString dutyCode;   // bytes 46-48, likewise
};

class CardImport {
public:
    struct Outcome {
        bool fileFound = false; // UserCardData.Dat was there and could be read
        int added = 0;          // users inserted
        int skipped = 0;        // user lines passed over (each one logged)
    };

    // Cuts a line (CP949 bytes without its line end).
    static UserCardLine parseLine(const QByteArray& line);
    // Why a line is not imported on its own merits ("" when it may be): the card field or
    // card number is malformed.
    static QString lineFault(const UserCardLine& line);
    // The progress bar's maximum: the file length over 90 bytes, to the nearest whole number.
    static int progressMaximum(qint64 fileBytes);

    // The operator may add users (the refusal is shown otherwise).
    static bool mayRun();

    // The whole import as the window's start tick runs it. progressMax is called once with the
    // bar's maximum, step once per user line.
    Outcome run(const std::function<void(int)>& progressMax = {}, const std::function<void()>& step = {});

    // Department or position codes from a code file; returns the rows added. A missing file
    // adds nothing.
    enum class CodeTable { Department, Position };
    int importCodes(const QString& fileName, CodeTable table);
    Outcome importUsers(const std::function<void(int)>& progressMax, const std::function<void()>& step);
};

} // namespace shell
