/*
 * Imports users from fixed-width text files in the program folder into the main database, and at
 * one site code imports departments and positions first. importUsers reads the user file and
 * reports a progress maximum. Each line then goes through parseLine, lineFault and duplicate
 * checks on card number and name, and only a line that passes them all is inserted. Each import is
 * one transaction with a savepoint per line, so a refused insert is undone alone and logged while
 * other lines stay. The transaction is committed once, after the loop.
 */
#include "shell/CardImport.h"

#include "core/Clock.h"
#include "core/Cp949.h"
#include "core/Database.h"
#include "core/Install.h"
#include "core/Logs.h"
#include "core/Rights.h"
#include "core/State.h"
#include "core/Text.h"
#include "core/db/Sql.h"

#include <QFile>
#include <QSqlQuery>
#include <QVariant>
#include <cmath>

namespace shell {

namespace {

const QString kSkipText = QStringLiteral("사용자카드 불러오기 제외");

// The lines of a text file without their line ends; a last line end adds no empty line.
QList<QByteArray> fileLines(const QByteArray& bytes)
{
    // Splitting "a\nb\n" gives "a", "b", ""; dropping the trailing empty piece stops a final
    // newline from counting as a line, while blank lines in the middle keep their numbers.
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray& l : lines)
        if (l.endsWith('\r'))
            l.chop(1);
    return lines;
}

bool isHexCard(const QString& card)
{
    // Exactly eight characters are required; toLatin1 gives 0 for a character outside Latin-1,
    // which then fails the digit test.
    if (card.size() != 8)
        return false;
    for (const QChar c : card) {
        const char a = c.toLatin1();
        if (!((a >= '0' && a <= '9') || (a >= 'A' && a <= 'F') || (a >= 'a' && a <= 'f')))
            return false;
    }
    return true;
}

// Empty fields are stored as a single space rather than as an empty string.
QString blankIfEmpty(const QString& s) { return s.isEmpty() ? QStringLiteral(" ") : s; }

bool rowExists(const QString& sql, const QString& value)
{
    QSqlQuery q(core::mainConn());
    // True only when the query ran and returned at least one row; a query that fails reads as "not
    // found".
    return core::db::exec(q, sql, {value}) && q.next();
}

// One line's writes, undone alone when the database refuses them.
class LineSavepoint : public core::db::Savepoint {
public:
    LineSavepoint() : Savepoint(core::mainConn(), QStringLiteral("import_line")) {}
};

void logSkipped(int lineNo, const QString& reason, const QString& field)
{
    core::WriteWorkLog(-1, kSkipText, QStringLiteral("%1번째 줄: %2 [%3]").arg(lineNo).arg(reason, field));
}

bool readFile(const QString& name, QByteArray* bytes, qint64* size = nullptr)
{
    QFile f(core::programPath(name));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    if (size)
        *size = f.size();
    *bytes = f.readAll();
    return true;
}

} // namespace

UserCardLine CardImport::parseLine(const QByteArray& line)
{
    const QString text = core::fromAnsi(line);
    UserCardLine out;
    // Positions are 1-based, following the layout in the header. The card number is the last 8
    // characters of the trimmed field, so a field shorter than 8 gives the whole field.
    out.cardField = core::MidAnsi(text, 1, 12).trimmed();
    out.cardNo = out.cardField.right(8);
    out.name = blankIfEmpty(core::MidAnsi(text, 13, 20).trimmed());
    // Codes are not trimmed, so a code shorter than three characters keeps its padding.
    out.deptCode = blankIfEmpty(core::MidAnsi(text, 43, 3));
    out.dutyCode = blankIfEmpty(core::MidAnsi(text, 46, 3));
    return out;
}

QString CardImport::lineFault(const UserCardLine& line)
{
    // Length is tested before format, so a field of the wrong length reports only the length
    // error.
    if (line.cardField.size() != 12)
        return QStringLiteral("카드번호 자리수 오류");
    if (!isHexCard(line.cardNo))
        return QStringLiteral("카드번호 형식 오류");
    return QString();
}

int CardImport::progressMaximum(qint64 fileBytes)
{
    // Example: an 8,900-byte file (about 100 lines of 88 bytes plus CR LF) gives 8900 / 90 = 98.9,
    // rounded to 99.
    return static_cast<int>(std::lround(static_cast<double>(fileBytes) / 90.0));
}

bool CardImport::mayRun() { return core::requireRight(core::Need::Work); }

CardImport::Outcome CardImport::run(const std::function<void(int)>& progressMax, const std::function<void()>& step)
{
    // Only at this site code are department and position codes imported before the users; the
    // counts they return are not used.
    if (core::G().gSiteCode == QLatin1String("00516")) {
        importCodes(kPostCodeFile, CodeTable::Department);
        importCodes(kDutyCodeFile, CodeTable::Position);
    }
    return importUsers(progressMax, step);
}

int CardImport::importCodes(const QString& fileName, CodeTable table)
{
    QByteArray bytes;
    if (!readFile(fileName, &bytes))
        return 0;
    const bool dept = table == CodeTable::Department;
    const QString find = dept ? QStringLiteral("Select 부서코드 From 부서코드 Where 부서코드 = ?")
                              : QStringLiteral("Select 직책코드 From 직책코드 Where 직책코드 = ?");
    const QString insert = dept ? QStringLiteral("Insert Into 부서코드 (부서코드, 부서명) Values (?, ?)")
                                : QStringLiteral("Insert Into 직책코드 (직책코드, 직책명) Values (?, ?)");
    const QSqlDatabase db = core::mainConn();
    core::db::Transaction transaction(db);
    int added = 0;
    int lineNo = 0;
    for (const QByteArray& raw : fileLines(bytes)) {
        ++lineNo;
        const QString text = core::fromAnsi(raw);
        if (text.trimmed().isEmpty())
            continue;
        // The code is the first three characters (not bytes) and the name is the untrimmed rest.
        // An existing code is skipped without a log entry, unlike user lines.
        const QString code = text.left(3);
        if (rowExists(find, code))
            continue;
        // If the insert fails, only this line's writes roll back and the outer transaction carries
        // on.
        LineSavepoint sp;
        QString error;
        if (core::db::exec(db, insert, {code, blankIfEmpty(text.mid(3))}, &error)) {
            sp.keep();
            ++added;
        } else {
            sp.undo();
            core::WriteWorkLog(-1, kSkipText, QStringLiteral("%1 %2번째 줄: %3").arg(fileName).arg(lineNo).arg(error));
        }
    }
    // Committed even when some lines failed, since those were already undone at their savepoints.
    transaction.commit();
    return added;
}

CardImport::Outcome CardImport::importUsers(const std::function<void(int)>& progressMax,
                                            const std::function<void()>& step)
{
    Outcome out;
    QByteArray bytes;
    qint64 size = 0;
    if (!readFile(kUserCardFile, &bytes, &size))
        return out;
    // Set before any line is read, so an empty file still reports found, with zero added.
    out.fileFound = true;
    if (progressMax)
        progressMax(progressMaximum(size));

    // Every user added in one run gets the same issue date, taken once before the loop.
    const QString today = core::now().toString(QStringLiteral("yyyy-MM-dd"));
    const QSqlDatabase db = core::mainConn();
    core::db::Transaction transaction(db);
    int lineNo = 0;
    for (const QByteArray& raw : fileLines(bytes)) {
        ++lineNo;
        // step runs for every line, blank ones included, before the blank test.
        if (step)
            step();
        if (core::fromAnsi(raw).trimmed().isEmpty())
            continue;
        const UserCardLine line = parseLine(raw);
        QString reason = lineFault(line);
        // The tests stop at the first reason: a malformed field, then an existing card number,
        // then an existing user name. A nameless line stores " ", so a second nameless user is
        // refused too.
        if (reason.isEmpty() && rowExists(QStringLiteral("Select 카드번호 From 사용자관리 Where 카드번호 = ?"), line.cardNo))
            reason = QStringLiteral("등록된 카드번호");
        if (reason.isEmpty() && rowExists(QStringLiteral("Select 카드번호 From 사용자관리 Where 사용자명 = ?"), line.name))
            reason = QStringLiteral("등록된 사용자명");
        if (reason.isEmpty()) {
            LineSavepoint sp;
            QString error;
            if (core::db::exec(db,
                               QStringLiteral("Insert Into 사용자관리 (카드번호, 사용자명, 부서코드, 직책코드, 발급일자) "
                                              "Values (?, ?, ?, ?, ?)"),
                               {line.cardNo, line.name, line.deptCode, line.dutyCode, today}, &error)) {
                sp.keep();
                ++out.added;
                // Skips the skipped count and the log entry for a line that was saved.
                continue;
            }
            sp.undo();
            // A refused insert is logged with the database's error text and counted as skipped.
            reason = QStringLiteral("저장 오류: ") + error;
        }
        ++out.skipped;
        logSkipped(lineNo, reason, line.cardField);
    }
    transaction.commit();
    return out;
}

} // namespace shell
