#pragma once
// The interface files and the ERP transfer that the attendance report window's export button
// calls by name (core/ReportWriters.h), registered here. The dispatch (reports/SiteExport.h)
// builds each query from the window's period, department and person and names the file; the
// routines lay out the lines, write the file and tell the operator.
//
// Every file is CP949 with CR LF, one line per row, the values without blanks around them, and
// is written under a temporary name and put in place when complete. A fixed-width field is its
// value padded with blanks and cut to its column's width in CP949 bytes.
//
//   TextExport         (00153, 80001, 00001) fixed width 카드번호, 사용자명, 출근일자, 출근시각,
//                      퇴근시각, 결근휴무; 00341 adds EMail after 카드번호; in the program folder
//   TextExport00263    the per-date punch files of core/PunchDayFiles.h in Reader/File
//   TextExport00362    주민번호, 발생일자, 발생시각, 신호코드 joined by tabs; the file owner-only
//   TextExport00451    카드번호, 사용자명, 출근일자, 출근시각, 퇴근시각 joined by "|", in the folder
//                      gErpTextFile names (an existing absolute folder)
//   TextExport00490    fixed width EMail, 발생일자, 발생시각, 신호코드 and a mark: "1" on a card's
//                      first "01" of a day, "2" on its last "02", else a blank; file
//                      "Export_" + today + ".TXT"
//   TextExport00496_1  the punches "01" (출근), "02" (퇴근), "03" (외출) through 보고서Temp
//   TextExport00497    (작업구분 the code, 작업비고 its name), emptied first, in one transaction;
//                      the file fixed width 카드번호, 작업일자, 작업시간, 작업구분, 작업비고, ordered
//                      by 작업일자, 작업시간 (00496) or 작업일자, 작업구분, 작업시간 (00497)
//   TextExport_SaeolSiDo_001  the day's 근태누적 rows whose 야근시간 or 심야시간 reads as a time,
//                      fixed width 카드번호, 사용자명, 출근일자, 야근시간, 심야시간, into the file
//                      gSaeolFileName names (its name only, in the program folder)
//   TextExport00517, TextExport00528  the ERP transfer (interfaces/ErpTransfer.h)
//
// A query without rows: "자료가 존재하지 않습니다. 확인하십시오." and no file. Done: "Text 출력
// 완료" (00362, 00451), "작업완료" (00490, 00496, 00497, SaeolSiDo); TextExport shows nothing.
#include "core/ReportWriters.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace interfaces {

inline const QString kTextDoneText = QStringLiteral("Text 출력 완료");
inline const QString kWorkDoneText = QStringLiteral("작업완료");
inline const QString kDoneTitle = QStringLiteral("확인");

// The marks of TextExport00490 for punches of (card, date, code) in card, date and time order.
QStringList firstInLastOutMarks(const QList<QStringList>& cardDateCode);

// Each routine as the writer table calls it; true when its file was written (or rows sent).
bool TextExport(const core::ReportCall& call);
bool TextExport00263(const core::ReportCall& call);
bool TextExport00362(const core::ReportCall& call);
bool TextExport00451(const core::ReportCall& call);
bool TextExport00490(const core::ReportCall& call);
bool TextExport00496(const core::ReportCall& call);
bool TextExport00497(const core::ReportCall& call);
bool TextExportSaeolSiDo(const core::ReportCall& call);
bool TextExport00517(const core::ReportCall& call);
bool TextExport00528(const core::ReportCall& call);

} // namespace interfaces
