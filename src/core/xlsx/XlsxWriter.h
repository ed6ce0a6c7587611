#pragma once
// Writes a workbook model into an .xlsx file with libxlsxwriter, in one go.
#include <QString>

namespace core::xlsx {

class Workbook;

// Writes the file at path. The file appears only when it is complete: it is written beside
// under a temporary name and renamed at the end, so a failure leaves no half-written file.
// A workbook without merged cells is written row by row in libxlsxwriter's constant-memory
// mode. Returns false, with the reason in *error, when the file could not be written, when rows
// that the workbook kept in its temporary file cannot be read back, and when a value would not
// go into it whole (a font name or number format past libxlsxwriter's 127 bytes): no value is
// ever cut. Print titles and print areas go into the file whole for
// every sheet name. A true result may still name in *error single settings that libxlsxwriter
// refused whole (a header text longer than 255 characters, for example), which the file then
// goes without.
bool writeXlsx(const Workbook& book, const QString& path, QString* error = nullptr);

// The header or footer text of the three sections joined in the file's form: "&L" left,
// "&C" centre, "&R" right, empty sections left out.
QString joinHeaderSections(const QString& left, const QString& center, const QString& right);

} // namespace core::xlsx
