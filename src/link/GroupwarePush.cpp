/*
 * Carries out the actions that tmrOracle1Sec_Timer paces. OracleNoCheck reads Max(NO)+1 of the
 * groupware table into OraNextNo; once that is known, each due tick runs OracleQueueNext, which
 * takes the OracleData row with the lowest positive ID and hands it to Oracle_00543. That looks up
 * the card's employee number, department and name on the main connection, finds the person's row
 * for the day in the groupware table, and either inserts a row numbered OraNextNo or moves S_DATE
 * earlier or E_DATE later, then deletes the queue row. Every outcome sets OraTickLimit for the
 * next action.
 */
#include "link/GroupwarePush.h"

#include "core/Clock.h"
#include "core/Database.h"
#include "core/Logs.h"
#include "core/Lookups.h"
#include "core/State.h"
#include "core/db/Dialect.h"
#include "core/db/Sql.h"
#include "link/LinkErrors.h"
#include "link/LinkSet.h"

#include <QLocale>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace links {

namespace {

const QString kOracle = QStringLiteral("Oracle");
const QString kWindow = QStringLiteral("MDIMain");
// Stamps in this fixed-width form, with the most significant digits first, compare as strings in
// time order, which the update decision relies on.
const QString kStampFormat = QStringLiteral("yyyyMMddHHmmss");

struct Failure {
    // Used for failures that come from no SQL error of their own.
    int number = kLinkFailure;
    QString text;
};

Failure failureOf(const QSqlError& e) { return {errorNumber(e), e.text()}; }

// The tail of the failure lines: " , ", the number, " ,  " and the description.
QString failureTail(const Failure& f) { return QStringLiteral(" , %1 ,  %2").arg(f.number).arg(f.text); }

// The groupware database for one action, under a connection name of its own, closed and
// removed at the end of the action. Queries on it must be gone before it is.
class GroupwareDb {
public:
    // The counter gives each action a connection name of its own, such as "groupware-2" for the
    // second action; a blank driver setting falls back to QOCI.
    GroupwareDb() : name_(QStringLiteral("groupware-%1").arg(++serial_))
    {
        const auto& g = core::G();
        const QString driver = g.gOraDriver.trimmed().isEmpty() ? QStringLiteral("QOCI") : g.gOraDriver.trimmed();
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, name_);
        db.setDatabaseName(g.gOraServer.trimmed());
        db.setUserName(g.gOraConnID.trimmed());
        db.setPassword(g.gOraConnPW);
        // On failure open_ stays false and the error is kept, so callers check open() before they
        // use db().
        if (!db.open())
            failure_ = failureOf(db.lastError());
        else
            open_ = true;
    }
    ~GroupwareDb()
    {
        // Callers keep their QSqlQuery objects in inner scopes or declare them after this object,
        // so the queries are destroyed before the connection is removed.
        QSqlDatabase::database(name_, false).close();
        QSqlDatabase::removeDatabase(name_);
    }
    GroupwareDb(const GroupwareDb&) = delete;
    GroupwareDb& operator=(const GroupwareDb&) = delete;

    bool open() const { return open_; }
    const Failure& failure() const { return failure_; }
    QSqlDatabase db() const { return QSqlDatabase::database(name_, false); }

private:
    static inline quint64 serial_ = 0;
    QString name_;
    bool open_ = false;
    Failure failure_;
};

// A statement as the work log shows it: the bound values in place of the "?", texts quoted.
QString shown(const QString& sql, const QVariantList& values)
{
    QString out;
    int next = 0;
    for (const QChar c : sql) {
        // A "?" with no value left to fill it is copied unchanged.
        if (c != QLatin1Char('?') || next >= values.size()) {
            out += c;
            continue;
        }
        const QVariant& v = values.at(next++);
        // Example: "Where NO = ?" with 12 shows as "Where NO = 12", and a text O'Brien shows as
        // 'O''Brien'.
        if (v.typeId() == QMetaType::QDateTime)
            out += QStringLiteral("'%1'").arg(v.toDateTime().toString(kStampFormat));
        else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
            out += v.toString();
        else
            out += QLatin1Char('\'') + v.toString().replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    }
    return out;
}

// A stored S_DATE or E_DATE as "yyyyMMddHHmmss"; "" when it is Null, blank or no date and time.
QString storedStamp(const QVariant& v)
{
    if (v.isNull())
        return QString();
    QDateTime t;
    if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate) {
        t = v.toDateTime();
    } else {
        const QString text = v.toString().trimmed();
        // The compact form is tried only when the dashed form failed, and ISO with milliseconds
        // only when both did.
        for (const QString& format : {QStringLiteral("yyyy-MM-dd HH:mm:ss"), kStampFormat}) {
            if (!t.isValid())
                t = QDateTime::fromString(text, format);
        }
        if (!t.isValid())
            t = QDateTime::fromString(text, Qt::ISODateWithMs);
    }
    return t.isValid() ? t.toString(kStampFormat) : QString();
}

bool runStatement(QSqlQuery& q, const QString& sql, const QVariantList& values, Failure* failure)
{
    if (core::db::exec(q, sql, values))
        return true;
    *failure = failureOf(q.lastError());
    return false;
}

// The person's row of the day, as found by either form of WORK_DAY.
struct DayRow {
    // May be Null; the update then finds the row by JUMIN_NO and WORK_DAY instead.
    QVariant no;
    QVariant startDate;
    QVariant endDate;
    QString workDay;
};

} // namespace

GroupwarePush* groupwarePush()
{
    LinkSet* set = linkSet();
    return set ? &set->groupware() : nullptr;
}

// --- Lookups on the main connection -----------------------------------------------------

QString GroupwarePush::GetCardEmail(const QString& cardNo, bool* ok)
{
    QSqlQuery q(core::mainConn());
    // Only the first row found is used.
    const bool good = core::db::exec(q, QStringLiteral("Select EMail From 사용자관리 Where 카드번호 = ? Order By 카드번호"), {cardNo});
    if (ok)
        *ok = good;
    return good && q.next() ? q.value(0).toString().trimmed() : QString();
}

QString GroupwarePush::GetCardDeptName(const QString& cardNo, bool* ok)
{
    QString dept;
    bool found = false;
    {
        QSqlQuery q(core::mainConn());
        if (!core::db::exec(q, QStringLiteral("Select 부서코드 From 사용자관리 Where 카드번호 = ? Order By 카드번호"), {cardNo})) {
            if (ok)
                *ok = false;
            return QString();
        }
        // A Null department gives "" without asking GetDeptName.
        found = q.next() && !q.value(0).isNull();
        if (found)
            dept = q.value(0).toString();
    }
    if (ok)
        *ok = true;
    return found ? core::GetDeptName(dept, ok) : QString();
}

// --- Pacing ---------------------------------------------------------------------------

void GroupwarePush::tmrOracle1Sec_Timer()
{
    // Example: the counter starts at 55 with a limit of 60, so ticks 56 to 60 return and the
    // action runs on the sixth tick, at 61. After that the limit decides: 1 means every tick, 5
    // every fifth tick, 60 every sixtieth.
    ++OraTickCount;
    if (OraTickLimit >= OraTickCount)
        return;
    // Restarting at 1 rather than 0 makes the counter pass the limit after exactly that many
    // ticks.
    OraTickCount = 1;
    // A NO of 0 means the next number is not yet known, and the queue is not drained until a read
    // succeeds.
    if (OraNextNo != 0)
        OracleQueueNext();
    else
        OracleNoCheck();
}

// --- The next NO ------------------------------------------------------------------------

void GroupwarePush::OracleNoCheck()
{
    Failure failure;
    qint64 next = 0;
    bool ok = false;
    {
        GroupwareDb gw;
        if (!gw.open()) {
            failure = gw.failure();
        } else {
            QSqlQuery q(gw.db());
            if (runStatement(q, QStringLiteral("Select Max(NO) From TB_OWORKHBU_DATA Where NO Is Not Null"), {}, &failure)) {
                const QVariant last = q.next() ? q.value(0) : QVariant();
                // Max over a table with no numbered rows is Null, which gives 1; a Max of 41 gives
                // 42.
                next = last.isNull() ? 1 : last.toLongLong() + 1;
                ok = true;
            }
        }
    }
    if (!ok) {
        core::WriteWorkLog(0, kOracle, QStringLiteral("NO Check Error , Oracle_00543_Check , ") + failureTail(failure));
        // OraNextNo keeps its old value, so at start-up the read is tried again 60 ticks later.
        OraTickLimit = 60;
        return;
    }
    OraNextNo = next;
    // The English locale groups the digits, so 12345 is logged as "12,345".
    core::WriteWorkLog(0, kOracle,
                       QStringLiteral("NO Check OK , Oracle_00543_Check , ") + QLocale(QLocale::English).toString(OraNextNo));
    // A limit of 1 lets the queue drain begin on the very next tick.
    OraTickLimit = 1;
}

// --- The queue ----------------------------------------------------------------------------

void GroupwarePush::OracleQueueNext()
{
    const core::ShortLockWait lockWait;
    QString card, date, time, mode;
    {
        QSqlQuery q(core::mainConn());
        const core::db::Dialect d = core::db::Dialect::of(core::mainConn());
        // Events set aside (their ID negated) are passed over.
        if (!core::db::exec(q, QStringLiteral("Select ID, CardNO, EventDate, EventTime, EventMode From OracleData "
                                              "Where ID > 0 Order By ID")
                                   + d.limit(1))) {
            core::WriteErrLog(kWindow, QStringLiteral("OracleQueueNext"), errorNumber(q.lastError()), q.lastError().text());
            // A failed queue read waits 60 ticks, like any other failure.
            OraTickLimit = 60;
            return;
        }
        if (!q.next()) {
            // An empty queue is looked at again five ticks later.
            OraTickLimit = 5;
            return;
        }
        // Kept for Oracle_00543, which later deletes this row or sets it aside.
        OraQueueId = q.value(0).toLongLong();
        card = q.value(1).toString();
        date = q.value(2).toString();
        time = q.value(3).toString();
        mode = q.value(4).toString();
    }
    // The push sets OraTickLimit itself, whatever its outcome.
    Oracle_00543(card, date, time, mode, Caller::Queue);
}

// --- One push -------------------------------------------------------------------------------

void GroupwarePush::setAside(const QString& prefix)
{
    QSqlQuery q(core::mainConn());
    // The ID > 0 condition stops a second run from turning the row back: ID 7 becomes -7, which
    // the drain's ID > 0 skips.
    if (!core::db::exec(q, QStringLiteral("Update OracleData Set ID = -ID Where ID = ? And ID > 0"), {OraQueueId})) {
        // Not marked: the row stays in the queue and is looked at again, as after any failure.
        core::WriteWorkLog(0, kOracle, QStringLiteral("Error , Oracle_00543 , ") + failureTail(failureOf(q.lastError())));
        OraTickLimit = 60;
        return;
    }
    core::WriteWorkLog(0, kOracle, prefix + QStringLiteral(" , 날짜/시각 오류 : 전송 제외"));
    // The next queued event is taken on the next tick.
    OraTickLimit = 1;
}

bool GroupwarePush::Oracle_00543(const QString& cardNo, const QString& date, const QString& time, const QString& mode,
                                 Caller caller)
{
    const core::ShortLockWait lockWait;
    // Example: card, date, time and mode "01" give "card , date , time , 01 , " at the head of
    // every trace.
    const QString prefix = QStringList{cardNo, date, time, mode}.join(QStringLiteral(" , ")) + QStringLiteral(" , ");
    Failure failure;
    // Each failure returns here before the queue row is deleted, so the row stays for the retry 60
    // ticks later.
    const auto fail = [&](const Failure& f) {
        core::WriteWorkLog(0, kOracle, QStringLiteral("Error , Oracle_00543 , ") + failureTail(f));
        OraTickLimit = 60;
        return false;
    };

    // An event entered by hand before the first row number was read reads it first.
    if (caller == Caller::Window && OraNextNo == 0) {
        OracleNoCheck();
        // If the read failed too, nothing is pushed.
        if (OraNextNo == 0)
            return fail({kLinkFailure, QStringLiteral("the next NO is not known")});
    }

    const QDateTime when = QDateTime::fromString(date + QLatin1Char(' ') + time, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!when.isValid()) {
        // No retry can read it: it is not the groupware database's failure, and it must not hold
        // up the events queued behind it.
        core::WriteErrLog(kWindow, QStringLiteral("Oracle_00543"), kLinkFailure,
                          QStringLiteral("not a date and time: ") + prefix);
        // An event entered by hand has no queue row to set aside.
        if (caller == Caller::Queue)
            setAside(prefix);
        return false;
    }
    const QString stamp = when.toString(kStampFormat);
    // dayOfWeek gives 6 for Saturday and 7 for Sunday, which count as 주말.
    const QString dayKind = when.date().dayOfWeek() >= 6 ? QStringLiteral("주말") : QStringLiteral("평일");

    bool ok = true;
    const QString employee = GetCardEmail(cardNo, &ok);
    // Each lookup runs only while the ones before it succeeded, so the first failure ends the
    // push.
    const QString dept = ok ? GetCardDeptName(cardNo, &ok) : QString();
    const QString user = ok ? core::GetCardUserName(cardNo, &ok) : QString();
    if (!ok)
        return fail({kLinkFailure, QStringLiteral("사용자관리: ") + cardNo});

    // With no employee number nothing is written to the groupware table, yet the push counts as a
    // success: the queue row is deleted and the next event follows.
    if (employee.isEmpty()) {
        core::WriteWorkLog(0, kOracle, prefix + QStringLiteral(" , 사원번호 없음"));
    } else {
        GroupwareDb gw;
        if (!gw.open())
            return fail(gw.failure());
        std::optional<DayRow> row;
        {
            QSqlQuery q(gw.db());
            // WORK_DAY is matched in both stored forms, "yyyyMMdd" in its first 8 characters or
            // "yyyy.MM.dd" in its first 10; of several matches the lowest NO is used.
            if (!runStatement(q,
                              QStringLiteral("Select NO, S_DATE, E_DATE, WORK_DAY From TB_OWORKHBU_DATA Where JUMIN_NO = ? "
                                             "And (substr(WORK_DAY, 1, 8) = ? Or substr(WORK_DAY, 1, 10) = ?) Order By NO"),
                              {employee, when.toString(QStringLiteral("yyyyMMdd")), when.toString(QStringLiteral("yyyy.MM.dd"))},
                              &failure))
                return fail(failure);
            if (q.next())
                row = DayRow{q.value(0), q.value(1), q.value(2), q.value(3).toString()};
        }

        QSqlQuery q(gw.db());
        if (!row) {
            // Only "01" fills S_DATE of a new row; every other mode fills E_DATE.
            const QString column = mode == QLatin1String("01") ? QStringLiteral("S_DATE") : QStringLiteral("E_DATE");
            const QString sql = QStringLiteral("Insert Into TB_OWORKHBU_DATA (NO, DEPT_NAME, USER_NAME, JUMIN_NO, WORK_DAY, "
                                               "HOLI_KUBN, %1, MAKE_DATE) Values (?, ?, ?, ?, ?, ?, ?, ?)")
                                    .arg(column);
            const QVariantList values{OraNextNo, dept, user, employee, stamp, dayKind, when, core::now()};
            // The number is taken before the insert runs, so a failed insert leaves OraNextNo one
            // higher for the retry.
            ++OraNextNo;
            if (!runStatement(q, sql, values, &failure))
                return fail(failure);
            if (q.numRowsAffected() < 1)
                return fail({kLinkFailure, QStringLiteral("no row inserted")});
            core::WriteWorkLog(0, kOracle, prefix + QStringLiteral(" , Insert [") + shown(sql, values) + QLatin1Char(']'));
        } else {
            const bool checkOut = mode == QLatin1String("02");
            const QString column = checkOut ? QStringLiteral("E_DATE") : QStringLiteral("S_DATE");
            // Example: if the stored check-in ends "083000" and this one "081500", the earlier
            // stamp wins and the row is updated ("Oracle Check"); a later check-in is only logged
            // ("Oracle Pass"). A Null or unreadable stored value is always overwritten ("Oracle
            // NULL").
            const QString stored = storedStamp(checkOut ? row->endDate : row->startDate);
            QString work;
            if (stored.isEmpty())
                work = QStringLiteral("Oracle NULL");
            else if ((!checkOut && stamp < stored) || (checkOut && stamp > stored))
                work = QStringLiteral("Oracle Check");
            if (work.isEmpty()) {
                core::WriteWorkLog(0, QStringLiteral("Oracle Pass"), prefix + QStringLiteral(" , Update [") + stored + QLatin1Char(']'));
            } else {
                // The row found is the row changed, whichever form of WORK_DAY found it.
                QString sql;
                QVariantList values{when};
                // A numbered row is changed by its NO; one with a Null NO by person and stored
                // WORK_DAY.
                if (!row->no.isNull()) {
                    sql = QStringLiteral("Update TB_OWORKHBU_DATA Set %1 = ? Where NO = ?").arg(column);
                    values << row->no;
                } else {
                    sql = QStringLiteral("Update TB_OWORKHBU_DATA Set %1 = ? Where JUMIN_NO = ? And WORK_DAY = ?").arg(column);
                    values << employee << row->workDay;
                }
                if (!runStatement(q, sql, values, &failure))
                    return fail(failure);
                if (q.numRowsAffected() < 1)
                    return fail({kLinkFailure, QStringLiteral("no row updated")});
                core::WriteWorkLog(0, work, prefix + QStringLiteral(" , Update [") + shown(sql, values) + QLatin1Char(']'));
            }
        }
    }

    // Only the queue drain deletes a row: an event entered by hand has none.
    if (caller == Caller::Queue) {
        QSqlQuery q(core::mainConn());
        if (!runStatement(q, QStringLiteral("Delete From OracleData Where ID = ?"), {OraQueueId}, &failure))
            return fail(failure);
    }
    OraTickLimit = 1;
    return true;
}

} // namespace links
