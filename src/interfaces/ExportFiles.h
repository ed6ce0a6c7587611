#pragma once
// What the interface files of the attendance report window's export button share: the rows of
// an export's query read whole before anything is written, fields laid out in CP949 bytes, and a
// file written under a temporary name and put in place only when it is complete.
//
// Every failure stops the export at once: it is logged (WriteErrLog, under the report window and
// the export's name), the operator is told, and no file, half or whole, is left behind. No done
// message follows a failure.
#include "core/ExcelListExport.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace interfaces {

inline const QString kReportWindow = QStringLiteral("frm보고서근태");

// A file name that the export could not take (empty, a folder part, "." or ".."): the text names it.
QString badFileNameText(const QString& name);
// The folder of gErpTextFile that is no existing absolute folder: the text names it.
QString missingFolderText(const QString& folder);
inline const QString kSettingTitle = QStringLiteral("설정확인");

// The value laid out in exactly width CP949 bytes: without blanks around it, cut (never inside a
// two-byte character) and padded on the right with blanks.
QByteArray fixedField(const QString& value, int width);
// The width of a column as the database defines it, in CP949 bytes.
int columnWidth(const QString& table, const QString& column);

// The named columns of every row of the query, as texts without blanks around them (a column the
// query lacks reads as an empty text). Window events run every few hundred rows. Nothing when
// the query cannot be run or read: logged under procedure, the operator told.
std::optional<QList<QStringList>> readExportRows(const core::ListQuery& query, const QStringList& columns,
                                                 const QString& procedure);

// The lines (CP949, without line ends) into the file at path, each ended by CR LF. False at the
// first failure: logged under procedure, the operator told which file, nothing left behind.
// ownerOnly: the file is readable and writable by its owner alone.
bool writeExportFile(const QString& path, const QList<QByteArray>& lines, const QString& procedure,
                     bool ownerOnly = false);

// The file name alone: name without any folder part (either separator). Nothing when nothing
// usable is left (logged under procedure, the operator told).
std::optional<QString> plainFileName(const QString& name, const QString& procedure);
// That file name in the program folder.
std::optional<QString> programFile(const QString& name, const QString& procedure);

// The message when the query gave no row ("자료가 존재하지 않습니다. 확인하십시오.").
void showNoRows();

} // namespace interfaces
