#pragma once
// One value, or one record as a text, from the main database by a code, a card number or both.
// Arguments are bound as passed (not trimmed). Without a matching row a name or record lookup
// gives "" and a number or count lookup "0". When the query itself fails (a missing table, a
// Null in a column of the result) the same no-row result comes back with *ok false, so the
// caller can log the failure and go on.
#include <QString>

namespace core {

// The terminal record: 단말기코드, 설치장소, 단말기종류, 통신구분, 포트번호, 단말기IP,
// 단말기PORT, 단말기용도 joined by "||" (texts as stored, numbers as decimal text).
QString GetTermInfo(const QString& termCode, bool* ok = nullptr);
// The record of the terminal with the lowest code.
QString GetFirstTermInfo(bool* ok = nullptr);
// 단말기코드 + "||" + 예약3 of the terminal's settings, both as stored.
QString GetTermReserve3(const QString& termCode, bool* ok = nullptr);
QString GetTermDeviceNo(const QString& termCode, bool* ok = nullptr);
QString GetTermSigTime(const QString& termCode, bool* ok = nullptr);
QString GetCardUserName(const QString& cardNo, bool* ok = nullptr);
QString GetDeptName(const QString& deptCode, bool* ok = nullptr);
QString GetDutyName(const QString& dutyCode, bool* ok = nullptr);
// The name (휴일내역, trimmed) of a company holiday by its day ("yyyy-MM-dd", as 전체휴일코드
// keys it); "" for a day that is none.
QString GetHolidayName(const QString& day, bool* ok = nullptr);
// Number of stored fingerprints of the card.
QString GetFNGCount(const QString& cardNo, bool* ok = nullptr);
// Fingerprints already sent to the terminal for the card.
QString GetFNGSendCount(const QString& termCode, const QString& cardNo, bool* ok = nullptr);

} // namespace core
