#include "core/Logs.h"

#include "core/Clock.h"
#include "core/Cp949.h"
#include "core/Database.h"
#include "core/Install.h"
#include "core/State.h"
#include "core/Text.h"
#include "core/db/Schema.h"
#include "core/db/Sql.h"
#include "core/db/Upgrader.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringBuilder>
#include <QSysInfo>

#include <sys/stat.h>

namespace core {

namespace {

WorkLogListener*& listener()
{
    static WorkLogListener* l = nullptr;
    return l;
}

// A text bound for a column: cut to the column's width in CP949 bytes, never NULL.
QVariant forColumn(const db::Table& table, const QString& column, const QString& text)
{
    const QString fitted = db::fitToColumn(*table.column(column), text);
    return fitted.isNull() ? QStringLiteral("") : fitted;
}

// Inserts one row into the month's table of a monthly log on the comm connection, making the
// month's tables first when this is the month's first write.
bool insertMonthly(db::MonthlyLog which, const QDateTime& when, const QStringList& columns,
                   const QStringList& values, QString* error = nullptr)
{
    const QSqlDatabase comm = commConn();
    const QString month = when.toString(QStringLiteral("yyyyMM"));
    const QString name = db::monthlyTableName(which, month);
    if (!comm.isOpen() || name.isEmpty() || !db::ensureMonthTables(comm, month, error))
        return false;
    const db::Table& t = db::monthlyTable(which);
    QVariantList bound;
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i) {
        bound << forColumn(t, columns.at(i), values.at(i));
        marks << QStringLiteral("?");
    }
    return db::exec(comm,
                    QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(name, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                    bound, error);
}

QString stamp(const QDateTime& t) { return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

} // namespace

void setWorkLogListener(WorkLogListener* l) { listener() = l; }

void AppendLogFile(const QString& fileName, const QString& line)
{
    // A bare file name only: nothing outside the Log folder is ever written.
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\'))
        || fileName == QLatin1String("..") || fileName == QLatin1String("."))
        return;
    // The file written last stays open (unbuffered: a line is in the file when the call
    // returns), so that a terminal job logging every record costs one write a line. It is
    // opened again when another file is asked for or the file has been deleted (no name links
    // to it any more: a line written to it would be lost).
    static QFile f;
    const QString path = programPath(QStringLiteral("Log/") + fileName);
    const auto deleted = [] {
        struct stat st {};
        return ::fstat(f.handle(), &st) != 0 || st.st_nlink == 0;
    };
    if (!f.isOpen() || f.fileName() != path || deleted()) {
        f.close();
        QDir().mkpath(programPath(QStringLiteral("Log")));
        f.setFileName(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return;
    }
    f.write(toAnsi(line) + "\r\n");
}

void WriteWorkLog(int flag, const QString& workText, const QString& memo)
{
    const QDateTime t = now();
    const QString date = t.toString(QStringLiteral("yyyy-MM-dd"));
    const QString time = t.toString(QStringLiteral("HH:mm:ss"));
    if (flag != 0) {
        const QSqlDatabase db = mainConn();
        if (db.isOpen()) {
            const db::Table& logData = db::table(QStringLiteral("LogData"));
            // A failure is not reported: logging never stops the work being logged.
            db::exec(db, QStringLiteral("INSERT INTO LogData (작업일자, 작업시간, 작업내용, 메모) VALUES (?, ?, ?, ?)"),
                     {date, time, forColumn(logData, QStringLiteral("작업내용"), workText.trimmed()),
                      forColumn(logData, QStringLiteral("메모"), memo.trimmed())});
        }
        if (listener())
            listener()->WorkDataInsert(date, time, workText);
    }
    AppendLogFile(QStringLiteral("Log") + t.toString(QStringLiteral("MM")) + QStringLiteral(".TXT"),
                  date + QLatin1Char(' ') + time + QStringLiteral(", ") + workText + QStringLiteral(", ") + memo);
}

void WriteCommLog(const QString& kind, const QString& termCode, const QString& text)
{
    WriteCommLog(kind, termCode, QStringList{text});
}

void WriteCommLog(const QString& kind, const QString& termCode, const QStringList& texts)
{
    const QDateTime t = now();
    if (isServerMode()) {
        const QString date = t.toString(QStringLiteral("yyyy-MM-dd"));
        const QString time = t.toString(QStringLiteral("HH:mm:ss"));
        for (const QString& text : texts) {
            if (kind == QLatin1String("Rcv"))
                insertMonthly(db::MonthlyLog::Recv, t, {"수신자료", "단말기코드", "발생일자", "발생시각"},
                              {text, termCode, date, time});
            else
                insertMonthly(db::MonthlyLog::Send, t, {"단말기코드", "송신일자", "송신시각", "작업내용"},
                              {termCode, date, time, text});
        }
        return;
    }

    // Local file: a work-log entry; only the two format notices reach LogData and the dashboard.
    QString direction = kind;
    if (kind == QLatin1String("Rcv"))
        direction = QStringLiteral("수신");
    else if (kind == QLatin1String("Send"))
        direction = QStringLiteral("송신");
    const QString stampText = t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss, "));
    QStringList lines;
    for (const QString& text : texts) {
        // "heading||detail": the heading is the work text, the detail (up to a further "||") the memo.
        const qsizetype sep = text.indexOf(QLatin1String("||"));
        const QString part1 = sep < 0 ? text : text.left(sep);
        QString part2;
        if (sep >= 0) {
            const qsizetype end = text.indexOf(QLatin1String("||"), sep + 2);
            part2 = text.mid(sep + 2, end < 0 ? -1 : end - sep - 2);
        }
        QString work = direction % QStringLiteral(" / ") % termCode % QStringLiteral(" / ") % part1;
        if (part1 == QLatin1String("CRC OK") || part1 == QLatin1String("CRC Fail"))
            work += QStringLiteral(" / ROW Data");
        if (part1 == QLatin1String("Card Format") || part1 == QLatin1String("Event Format"))
            WriteWorkLog(-1, work, part2);
        else
            lines.append(stampText % work % QStringLiteral(", ") % part2);
    }
    if (!lines.isEmpty())
        AppendLogFile(QStringLiteral("Log") + t.toString(QStringLiteral("MM")) + QStringLiteral(".TXT"),
                      lines.join(QStringLiteral("\r\n")));
}

void WriteErrLog(const QString& object, const QString& procedure, int number, const QString& description)
{
    if (number == 0)
        return;
    const QString errorText = QStringLiteral("[%1]  %2").arg(number).arg(description);
    const bool gui = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    if (gui) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QApplication::beep();
        QApplication::beep();
    }
    if (isServerMode()) {
        const QDateTime t = now();
        const QString program = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
        insertMonthly(db::MonthlyLog::Err, t,
                      {"EventDateTime", "PcName", "PrgName", "FormName", "FuncName", "ErrMess"},
                      {stamp(t), QSysInfo::machineHostName(), program, object, procedure, errorText});
    }
    if (gui) {
        // The pointer ends at the default, also where a caller had set the hourglass.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }
}

bool WriteLogInOut()
{
    const auto& g = G();
    if (!isServerMode())
        return true;
    const QDateTime t = now();
    const QString memo = g.gOperatorCode.trimmed() + QLatin1Char('/') + g.gOperatorName.trimmed();
    const bool login = g.gLogOutFlag == 0;
    return insertMonthly(db::MonthlyLog::LogInOut, t, {"Gubun", "PrgStart", "PrgEnd", "MemoList"},
                         {QStringLiteral("0"), login ? stamp(t) : QStringLiteral(" "),
                          login ? QStringLiteral(" ") : stamp(t), memo});
}

} // namespace core
