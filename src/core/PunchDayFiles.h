#pragma once
// The per-date punch files of site "00263" (TextExport00263): the punches of a query become one
// fixed-layout file per date, "yyyyMMdd.DAT", which an outside reader takes from its folder. The
// meal report window writes them into Reader/File1 of the program folder, the attendance report
// window's export into Reader/File (C:\Reader\File1\ and C:\Reader\File\ on the operator's PC);
// one routine serves both, the folder is the caller's.
//
// A line is 31 characters and CR LF, in CP949:
//   device number "00", blank, signal code (2), blank, date "yyyyMMdd", blank, time "HHmmss",
//   blank, EMail without blanks around it, padded and cut to 9 characters
// ("03 01 20240105 120307 12345    "). A device number of 100 or more keeps all its digits.
//
// A punch gives a line only when its terminal is a meal terminal (단말기정보.단말기용도 0) with a
// settings row (단말기환경); the others are passed over as the reader expects. A punch whose date
// is not a date, or whose line cannot be built (no time, no device number), is passed over and
// logged: a file is named only from a real date.
//
// The punches are read first (window events run once per punch), then each date's file is
// written under a temporary name and put in place when complete, replacing an older file of that
// date; a date without a line gets no file and its older file stays. The first file that cannot
// be made, written or put in place stops the export: it is logged and the operator is told which
// file, and no half file is left. A query without punches shows "자료가 존재하지 않습니다.
// 확인하십시오." and touches nothing.
#include "core/ExcelListExport.h"
#include "core/ReportFilter.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace core {

inline const QString kNoExportDataText = QStringLiteral("자료가 존재하지 않습니다. 확인하십시오.");
inline const QString kNoExportDataTitle = QStringLiteral("입력범위 확인");
inline const QString kExportFileTitle = QStringLiteral("파일확인");
// A file that cannot be written: the text names the file.
QString exportFileFailedText(const QString& path);
inline const QString kExportReadFailedText = QStringLiteral("자료를 읽는 중 오류가 발생되었습니다. 출력을 중단합니다.");

// The folder Reader/<name> of the program folder (it is made when the first file is written).
QString readerFolder(const QString& name);

// The punches of the period for these files: every signal code but "00" of a card registered in
// 사용자관리, with its EMail, in the chosen department and of the chosen person, in date and time
// order. Every value bound.
ListQuery punchDayFileQuery(const ReportFilter& filter);

// The line of one punch; nothing when it cannot be built (a time or device number that is none).
std::optional<QString> punchDayLine(const QVariant& deviceNo, const QString& signalCode, const QString& date,
                                    const QString& time, const QVariant& email);

struct PunchDayFiles {
    enum class Outcome {
        Written, // every date with a line has its file (possibly none when every punch was passed over)
        NoRows,  // the query gave no punch: the message shown, nothing touched
        Failed,  // stopped at a failure: logged and shown
    };
    Outcome outcome = Outcome::Written;
    QStringList files; // the files put in place, in date order
    int lines = 0;
    int skipped = 0;   // punches passed over
};

// Writes the punches of query into folder (made when missing). object names the calling window
// in the error log (the procedure is "TextExport00263").
PunchDayFiles TextExport00263(const ListQuery& query, const QString& folder, const QString& object);

} // namespace core
