#pragma once
// The resume point of a byte-family read, one row of 단말기검사 per terminal: the record number
// of the last saved page (EndEventNO) and that page's whole reply as hexadecimal text
// (EndEvent). A terminal without a row has none; an erase of the terminal's memory sets the
// row back to 0 and a blank.
#include <QString>

namespace events {

struct ResumePoint {
    qint64 index = 0;   // ResumeIndex
    QString frame;      // ResumeFrame, empty for none
};

// The terminal's resume point for a read of evtCount records: the saved one when the terminal
// holds more records than its number, else none. *ok false when the query failed (then none).
ResumePoint ReadEventResumePoint(const QString& termCode, qint64 evtCount, bool* ok = nullptr);
// Saves the resume point, inserting the terminal's row when it has none. False (logged) when
// the database refused it.
bool SaveEventResumePoint(const QString& termCode, qint64 index, const QString& frame);
// Sets the row back to 0 and a blank (after an erase).
bool ResetEventResumePoint(const QString& termCode);

} // namespace events
