/*
 * Turns a punch query into per-date fixed-layout files in two passes. TextExport00263 reads every
 * row, asks Terminals for the device number (looked up once per terminal code), builds each line
 * with punchDayLine and groups the lines by date in a QMap, counting the punches passed over. Then
 * each date, in key order, goes to MealDayFiles, which opens a file, appends the lines and commits
 * it, recording the paths put in place and the failing path and reason. A failure is logged and
 * shown, and the files already written are returned.
 */
#include "core/PunchDayFiles.h"

#include "core/AnsiTextFile.h"
#include "core/Database.h"
#include "core/Install.h"
#include "core/Logs.h"
#include "core/Lookups.h"
#include "core/Prompt.h"
#include "core/Text.h"
#include "core/TimeText.h"
#include "core/db/Sql.h"
#include "core/xlsx/ListSheet.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace core {

namespace {

const QString kProcedure = QStringLiteral("TextExport00263");

// What the terminal of a punch gives its lines: nothing (not a meal terminal, no settings row)
// or its device number. Looked up once per terminal and export; the register does not change
// while an export runs.
class Terminals {
public:
    explicit Terminals(const QString& object) : object_(object), settings_(mainConn())
    {
        // Prepared once on the main connection and run again for each new terminal code.
        settings_.prepare(QStringLiteral("Select 기기번호 From 단말기환경 Where 단말기코드 = ?"));
    }

    // Nothing when the punch's terminal gives no line; else its 기기번호 as stored.
    std::optional<QVariant> deviceNo(const QString& code)
    {
        // A cached nothing is returned too, so a terminal that gives no lines is looked up only
        // once per export.
        const auto it = known_.constFind(code);
        if (it != known_.constEnd())
            return it.value();
        const std::optional<QVariant> found = lookUp(code);
        known_.insert(code, found);
        return found;
    }

private:
    std::optional<QVariant> lookUp(const QString& code)
    {
        bool ok = true;
        const QString info = GetTermInfo(code, &ok);
        // A failed GetTermInfo is logged but does not stop the export; an empty info then passes
        // the punch over.
        if (!ok)
            WriteErrLog(object_, kProcedure, kUnnumberedError, QStringLiteral("GetTermInfo(%1) failed").arg(code));
        // Field 8 is 단말기용도; 0 is a meal terminal.
        if (info.isEmpty() || GetField(info, 8).trimmed() != QStringLiteral("0"))
            return std::nullopt;
        settings_.addBindValue(code);
        if (!settings_.exec()) {
            WriteErrLog(object_, kProcedure, kUnnumberedError, settings_.lastError().text());
            return std::nullopt;
        }
        // A meal terminal without a 단말기환경 row gives nothing as well; a row whose 기기번호 is NULL
        // gives a null QVariant, which punchDayLine turns down.
        std::optional<QVariant> deviceNo;
        if (settings_.next())
            deviceNo = settings_.value(0);
        // Releases the result set before the prepared query runs for the next code.
        settings_.finish();
        return deviceNo;
    }

    QString object_;
    QSqlQuery settings_;
    QHash<QString, std::optional<QVariant>> known_;
};

// The day files being written: each date's file under a temporary name, put in place when its
// date is complete.
class MealDayFiles {
public:
    explicit MealDayFiles(const QString& folder) : folder_(folder) {}

    // Starts the file of that name, replacing an older one only when it is complete.
    bool CreateMealDayFile(const QString& fileName)
    {
        // mkpath also succeeds when the folder already exists.
        if (!QDir().mkpath(folder_))
            return fail(folder_, QStringLiteral("the folder cannot be created"));
        file_ = std::make_unique<AnsiTextFile>(QDir(folder_).filePath(fileName));
        if (!file_->open())
            return fail(file_->path(), file_->error());
        return true;
    }
    bool AppendMealDayLine(const QString& line)
    {
        // A successful write returns true at once; a failed one records the path and error through
        // fail.
        return file_->writeLine(line) || fail(file_->path(), file_->error());
    }
    // The current date's file is complete.
    bool finishDay()
    {
        // The path counts as written, and the file object is released, only after commit succeeds.
        if (!file_->commit())
            return fail(file_->path(), file_->error());
        written_ << file_->path();
        file_.reset();
        return true;
    }

    const QStringList& written() const { return written_; }
    const QString& failedPath() const { return failedPath_; }
    const QString& failure() const { return failure_; }

private:
    bool fail(const QString& path, const QString& why)
    {
        // Always returns false, so callers can return its result directly; the stored path and
        // reason feed the caller's message.
        failedPath_ = path;
        failure_ = why;
        return false;
    }

    QString folder_;
    std::unique_ptr<AnsiTextFile> file_;
    QStringList written_;
    QString failedPath_;
    QString failure_;
};

// A column the query lacks (index -1) reads as an empty text.
QString field(const QSqlQuery& q, int column) { return column < 0 ? QString() : q.value(column).toString(); }

} // namespace

QString exportFileFailedText(const QString& path)
{
    return QStringLiteral("파일을 저장할 수 없습니다. 출력을 중단합니다.\n%1").arg(QDir::toNativeSeparators(path));
}

QString readerFolder(const QString& name) { return programPath(QStringLiteral("Reader/") + name); }

ListQuery punchDayFileQuery(const ReportFilter& filter)
{
    QueryText q;
    q.add(QStringLiteral("Select 신호누적.*, 사용자관리.부서코드, 사용자관리.EMail From 신호누적 Inner Join 사용자관리 On "
                         "신호누적.카드번호 = 사용자관리.카드번호"));
    // Bound values follow the placeholders' order: the period first, then the department and card
    // only when chosen.
    q.add(QStringLiteral(" Where 신호누적.신호코드 <> '00' And 신호누적.발생일자 Between ? And ?"), {filter.from, filter.to});
    q.department(QStringLiteral("사용자관리.부서코드"), filter);
    q.person(QStringLiteral("신호누적.카드번호"), filter);
    q.add(QStringLiteral(" Order By 신호누적.발생일자, 신호누적.발생시각"));
    return q.query();
}

std::optional<QString> punchDayLine(const QVariant& deviceNo, const QString& signalCode, const QString& date,
                                    const QString& time, const QVariant& email)
{
    bool ok = false;
    const qlonglong device = deviceNo.toLongLong(&ok);
    // The device number must be a non-null integer, and the date and time must pass their format
    // checks.
    if (deviceNo.isNull() || !ok || !isDateText(date) || !isTimeText(time))
        return std::nullopt;
    // "00": at least two digits, the sign before them.
    const QString number = (device < 0 ? QStringLiteral("-") : QString())
        + QStringLiteral("%1").arg(qAbs(device), 2, 10, QLatin1Char('0'));
    // Trimmed, padded with nine blanks and cut to nine: "12345" becomes "12345    ".
    const QString mail = (email.toString().trimmed() + QString(9, QLatin1Char(' '))).left(9);
    // The signal code is trimmed and cut to two characters; the separators are removed from
    // dateText and timeText.
    return number + QLatin1Char(' ') + signalCode.trimmed().left(2) + QLatin1Char(' ')
        + dateText(date).remove(QLatin1Char('-')) + QLatin1Char(' ') + timeText(time).remove(QLatin1Char(':'))
        + QLatin1Char(' ') + mail;
}

PunchDayFiles TextExport00263(const ListQuery& query, const QString& folder, const QString& object)
{
    PunchDayFiles result;
    xlsx::WaitCursor hourglass;
    // Logs the detail, shows the operator's text and returns result marked Failed, with the counts
    // it already holds.
    const auto failed = [&](const QString& logText, const QString& shown) {
        WriteErrLog(object, kProcedure, kUnnumberedError, logText);
        showCritical(shown, kExportFileTitle);
        result.outcome = PunchDayFiles::Outcome::Failed;
        return result;
    };

    QSqlQuery q(mainConn());
    if (!xlsx::openListQuery(q, query, object, kProcedure))
        return failed(q.lastError().text(), kExportReadFailedText);
    const QSqlRecord record = q.record();
    // Columns are found by name once; a missing one is -1, which field reads as empty.
    const int terminal = record.indexOf(QStringLiteral("단말기코드"));
    const int signal = record.indexOf(QStringLiteral("신호코드"));
    const int dateColumn = record.indexOf(QStringLiteral("발생일자"));
    const int timeColumn = record.indexOf(QStringLiteral("발생시각"));
    const int mail = record.indexOf(QStringLiteral("EMail"));

    // Read every punch first: the lines of each date (in the query's time order), by date.
    Terminals terminals(object);
    QMap<QString, QStringList> days;
    int punches = 0;
    while (true) {
        // The window stays responsive while a long period is read.
        QCoreApplication::processEvents();
        // next also returns false on a read error; the lastError check after the loop tells that
        // apart from the end of the data.
        if (!q.next())
            break;
        ++punches;
        const std::optional<QVariant> deviceNo = terminals.deviceNo(field(q, terminal));
        if (!deviceNo) {
            ++result.skipped;
            continue;
        }
        const QString date = field(q, dateColumn);
        const std::optional<QString> line =
            punchDayLine(*deviceNo, field(q, signal), date, field(q, timeColumn), mail < 0 ? QVariant() : q.value(mail));
        if (!line) {
            ++result.skipped;
            WriteErrLog(object, kProcedure, kUnnumberedError,
                        QStringLiteral("punch passed over (no line can be built): %1 %2, terminal %3, device %4")
                            .arg(date, field(q, timeColumn), field(q, terminal), deviceNo->toString()));
            continue;
        }
        // The QMap keeps its keys sorted, so the files are written in key order, and each date's
        // lines keep the query's order.
        days[dateText(date)] << *line;
    }
    if (q.lastError().isValid())
        return failed(q.lastError().text(), kExportReadFailedText);
    q.finish();
    // punches counts rows read, not lines built: when every row was passed over, the outcome stays
    // Written with no files.
    if (punches == 0) {
        showInfo(kNoExportDataText, kNoExportDataTitle);
        result.outcome = PunchDayFiles::Outcome::NoRows;
        return result;
    }

    MealDayFiles files(folder);
    for (auto day = days.cbegin(); day != days.cend(); ++day) {
        // The name is the date key without dashes; 2024-01-05 gives 20240105.DAT.
        bool ok = files.CreateMealDayFile(QString(day.key()).remove(QLatin1Char('-')) + QStringLiteral(".DAT"));
        for (const QString& line : day.value()) {
            // ok covers the create and each append, so the first failure stops the writing;
            // finishDay is then skipped by the short-circuit below.
            if (!ok)
                break;
            ok = files.AppendMealDayLine(line);
        }
        if (!ok || !files.finishDay()) {
            // A failure returns before later dates are touched, and files lists only the dates
            // already put in place.
            result.files = files.written();
            return failed(files.failedPath() + QStringLiteral(": ") + files.failure(),
                          exportFileFailedText(files.failedPath()));
        }
        // Lines are counted only for dates whose file was committed.
        result.lines += int(day.value().size());
    }
    result.files = files.written();
    return result;
}

} // namespace core
