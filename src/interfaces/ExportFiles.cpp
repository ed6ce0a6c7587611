/*
 * Holds the steps the report window's exports share. They read a query's rows into memory, lay
 * values into fixed-width CP949 fields, write a file through core::AnsiTextFile and check file
 * names. A step that fails logs under the export's procedure name, shows the operator a message
 * and returns nothing or false, so the caller stops.
 */
#include "interfaces/ExportFiles.h"

#include "core/AnsiTextFile.h"
#include "core/Cp949.h"
#include "core/Database.h"
#include "core/Install.h"
#include "core/Logs.h"
#include "core/Prompt.h"
#include "core/PunchDayFiles.h"
#include "core/db/Schema.h"
#include "core/xlsx/ListSheet.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <vector>

namespace interfaces {

QString badFileNameText(const QString& name)
{
    return QStringLiteral("파일 이름을 사용할 수 없습니다. 출력을 중단합니다.\n%1").arg(name);
}

QString missingFolderText(const QString& folder)
{
    return QStringLiteral("출력 폴더가 없습니다. 출력을 중단합니다.\n%1").arg(folder);
}

QByteArray fixedField(const QString& value, int width)
{
    // For example, with width 6 a two-syllable Hangul name takes 4 CP949 bytes, so 2 blanks are
    // appended.
    QByteArray bytes = core::ansiCut(core::toAnsi(value.trimmed()), width);
    if (bytes.size() < width)
        bytes.append(width - bytes.size(), ' ');
    return bytes;
}

int columnWidth(const QString& table, const QString& column)
{
    const core::db::Column* c = core::db::table(table).column(column);
    // Returns 0 when the table has no such column.
    return c ? c->width : 0;
}

namespace {
constexpr qsizetype kRowsPerEventTurn = 256;
} // namespace

std::optional<QList<QStringList>> readExportRows(const core::ListQuery& query, const QStringList& columns,
                                                 const QString& procedure)
{
    const auto failed = [&](const QString& why) -> std::optional<QList<QStringList>> {
        // An empty reason means openListQuery has already logged the failure, so only the message
        // is shown.
        if (!why.isEmpty())
            core::WriteErrLog(kReportWindow, procedure, core::kUnnumberedError, why);
        core::showCritical(core::kExportReadFailedText, core::kExportFileTitle);
        return std::nullopt;
    };
    QSqlQuery q(core::mainConn());
    // A query that cannot be run is logged where it is opened.
    if (!core::xlsx::openListQuery(q, query, kReportWindow, procedure))
        return failed(QString());
    const QSqlRecord record = q.record();
    std::vector<int> at;
    at.reserve(columns.size());
    for (const QString& c : columns)
        at.push_back(record.indexOf(c));

    QList<QStringList> rows;
    for (qsizetype read = 0;; ++read) {
        // The window stays responsive while a long period is read: its events run every few
        // hundred rows (each turn of the event loop asks the system for events, which costs as
        // much as reading a row).
        if (read % kRowsPerEventTurn == 0)
            QCoreApplication::processEvents();
        if (!q.next())
            break;
        QStringList row;
        row.reserve(columns.size());
        for (const int i : at)
            row.append(i < 0 ? QString() : q.value(i).toString().trimmed());
        rows.append(std::move(row));
    }
    // next() returns false both at the end and on an error; lastError tells the two apart.
    if (q.lastError().isValid())
        return failed(q.lastError().text());
    return rows;
}

bool writeExportFile(const QString& path, const QList<QByteArray>& lines, const QString& procedure, bool ownerOnly)
{
    core::AnsiTextFile file(path);
    bool ok = file.open(ownerOnly);
    // Writing stops at the first failed line, and commit is tried only when every line was
    // written.
    for (const QByteArray& line : lines) {
        if (!ok)
            break;
        ok = file.writeAnsiLine(line);
    }
    if (ok && file.commit())
        return true;
    // The file goes with its temporary name: nothing is left behind.
    core::WriteErrLog(kReportWindow, procedure, core::kUnnumberedError, path + QStringLiteral(": ") + file.error());
    core::showCritical(core::exportFileFailedText(path), core::kExportFileTitle);
    return false;
}

std::optional<QString> plainFileName(const QString& name, const QString& procedure)
{
    // Keeps the text after the last slash or backslash, trimmed: "C:\out\a.txt" gives "a.txt",
    // while "out/" leaves nothing and is refused.
    const QString plain = name.section(QRegularExpression(QStringLiteral("[/\\\\]")), -1).trimmed();
    if (plain.isEmpty() || plain == QStringLiteral(".") || plain == QStringLiteral("..")) {
        core::WriteErrLog(kReportWindow, procedure, core::kUnnumberedError, QStringLiteral("file name refused: ") + name);
        core::showCritical(badFileNameText(name), core::kExportFileTitle);
        return std::nullopt;
    }
    return plain;
}

std::optional<QString> programFile(const QString& name, const QString& procedure)
{
    const auto plain = plainFileName(name, procedure);
    if (!plain)
        return std::nullopt;
    return core::programPath(*plain);
}

void showNoRows() { core::showInfo(core::kNoExportDataText, core::kNoExportDataTitle); }

} // namespace interfaces
