/*
 * Holds the rows a review window lists as string lists by position. Index 0 is ID, then every 근태누적
 * column in Col order, then the extra fields. This is why query reads values by index and
 * value(Col) adds one. query records its SQL and bound values so that requery can replay them,
 * then reapply the sort field and find the old current record by ID. Free helpers turn stored edit
 * marks and times into the shown text, give the period and the end date a review window opens
 * with, and look up a card's department name.
 */
#include "attendance/ReviewList.h"

#include "core/Database.h"
#include "core/Logs.h"
#include "core/State.h"
#include "core/TimeText.h"
#include "core/db/Sql.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <numeric>

namespace attendance {

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kId = QStringLiteral("ID");

// ID and columns that isNumberColumn accepts sort by value. Extra fields, and any field not found,
// sort as text.
bool isNumberField(const QString& field)
{
    if (field == kId)
        return true;
    for (int c = 0; c < kColumnCount; ++c)
        if (columnName(Col(c)) == field)
            return isNumberColumn(Col(c));
    return false;
}

} // namespace

QString editMarkText(const QString& stored)
{
    const QString t = stored.trimmed();
    // The comparisons use the trimmed text, but an unrecognised value comes back untrimmed,
    // exactly as stored.
    if (t == QLatin1String("2"))
        return QStringLiteral("**");
    if (t == QLatin1String("1"))
        return QStringLiteral("--");
    if (t == QLatin1String("0"))
        return QStringLiteral("  ");
    return stored;
}

QString hourMinuteText(const QString& stored)
{
    const QString t = core::timeText(stored);
    // A non-empty result is cut to its first five characters, so "08:30:00" shows as "08:30". When
    // the time cannot be read, the stored text is shown instead.
    return t.isEmpty() ? stored : t.left(5);
}

Period reviewDefaultPeriod(const QDate& today)
{
    const QDate yesterday = today.addDays(-1);
    // A nonzero gMonthRange starts from the same day a month back, which addMonths clamps to the
    // month's end. Otherwise the period is the single day yesterday.
    const QDate from = core::G().gMonthRange != 0 ? today.addMonths(-1) : yesterday;
    return {from.toString(kDateFormat), yesterday.toString(kDateFormat)};
}

QString reviewEndAfterStart(const QString& start)
{
    const QDate d = core::dateOf(start);
    if (!d.isValid())
        return QString();
    // With gMonthRange a start on the 1st ends on the last day of that month, and a start on the
    // 15th ends on the 14th of the next. Otherwise the end equals the start.
    return (core::G().gMonthRange != 0 ? d.addMonths(1).addDays(-1) : d).toString(kDateFormat);
}

QList<ReviewColumn> correctionListHead()
{
    using Shows = ReviewColumn::Shows;
    return {
        {kId, kId, Shows::Text, true, 600},
        {QStringLiteral("단말기코드"), QStringLiteral("단말기코드"), Shows::Text, false, 1000},
        {QString(), QStringLiteral("편집확인"), Shows::EditMark, false, 350},
        {QStringLiteral("카드번호"), QStringLiteral("카드번호"), Shows::Text, false, 1000},
        {QStringLiteral("사용자명"), QStringLiteral("사용자명"), Shows::Text, false, 1200},
        {QStringLiteral("부서명"), QStringLiteral("부서명"), Shows::Text, false, 1200},
        {QStringLiteral("출근일자"), QStringLiteral("출근일자"), Shows::Text, false, 1100},
        {QStringLiteral("근무형식"), QStringLiteral("근무형식"), Shows::Text, false, 900},
    };
}

QList<ReviewColumn> correctionListTimes()
{
    using Shows = ReviewColumn::Shows;
    const auto time = [](const QString& caption, const QString& field) {
        return ReviewColumn{caption, field, Shows::HourMinute, false, 650};
    };
    return {
        time(QStringLiteral("출근"), QStringLiteral("출근시각")),
        {QStringLiteral("출근중복"), QStringLiteral("출근중복"), Shows::Text, false, 900},
        {QStringLiteral("퇴근일자"), QStringLiteral("퇴근일자"), Shows::Text, false, 1100},
        time(QStringLiteral("퇴근"), QStringLiteral("퇴근시각")),
        {QStringLiteral("퇴근중복"), QStringLiteral("퇴근중복"), Shows::Text, false, 900},
        time(QStringLiteral("지각"), QStringLiteral("지각시간")),
        time(QStringLiteral("조퇴"), QStringLiteral("조퇴시간")),
        time(QStringLiteral("조출"), QStringLiteral("조기출근")),
        time(QStringLiteral("연장1"), QStringLiteral("야근시간")),
        time(QStringLiteral("연장2"), QStringLiteral("심야시간")),
        time(QStringLiteral("기본"), QStringLiteral("기본근무")),
        time(QStringLiteral("초과"), QStringLiteral("초과근무")),
        time(QStringLiteral("총근"), QStringLiteral("근무시간")),
    };
}

namespace {
const QString kDeptQuery = QStringLiteral("Select 카드번호, U.부서코드, 부서명 From 사용자관리 As U, 부서코드 As B "
                                          "Where U.부서코드 = B.부서코드 And 카드번호 = ? Order By 카드번호");
} // namespace

// The statement is prepared once on the main connection and executed per card with a fresh
// binding.
struct CardDeptNames::Statement {
    QSqlQuery query{core::mainConn()};
    bool prepared = false;
};

CardDeptNames::CardDeptNames() : statement_(std::make_unique<Statement>())
{
    statement_->query.setForwardOnly(true);
    statement_->prepared = statement_->query.prepare(kDeptQuery);
}

CardDeptNames::~CardDeptNames() = default;

QString CardDeptNames::operator()(const QString& card)
{
    QSqlQuery& q = statement_->query;
    q.bindValue(0, card);
    // A failed prepare is reported on every call, not only once. Both failures are logged under
    // frm근태정산 and give "".
    if (!statement_->prepared || !q.exec()) {
        core::WriteErrLog(QStringLiteral("frm근태정산"), QStringLiteral("GetCardDeptName"), core::kUnnumberedError,
                          q.lastError().text());
        return QString();
    }
    // Column 2 is 부서명, taken from the first row only. finish() releases the result so that the
    // next call can execute again.
    const QString name = q.next() ? q.value(2).toString() : QString();
    q.finish();
    return name;
}

// Each call builds and prepares a new statement. Loops over many cards use a single CardDeptNames
// instead.
QString GetCardDeptName(const QString& card) { return CardDeptNames()(card); }

AttendanceList::AttendanceList(const QStringList& extraFields)
{
    // The order must match selectList() plus the query's extra columns, because query reads values
    // by position.
    fields_ << kId;
    for (int c = 0; c < kColumnCount; ++c)
        fields_ << columnName(Col(c));
    fields_ << extraFields;
}

QString AttendanceList::selectList(const QString& prefix)
{
    QStringList names{prefix + kId};
    for (int c = 0; c < kColumnCount; ++c)
        names << prefix + columnName(Col(c));
    return names.join(QStringLiteral(", "));
}

bool AttendanceList::query(const QString& sql, const QVariantList& values, QString* error)
{
    // clear() also drops the sort field. sql_ and values_ are kept even when execution fails, so
    // requery replays the same query.
    clear();
    sql_ = sql;
    values_ = values;
    QSqlQuery q(core::mainConn());
    q.setForwardOnly(true);
    if (!core::db::exec(q, sql, values, error))
        return false;
    const int n = int(fields_.size());
    while (q.next()) {
        QStringList r;
        r.reserve(n);
        // Exactly fields_.size() values are read per row. A query selecting fewer columns leaves
        // the missing positions as empty strings.
        for (int i = 0; i < n; ++i)
            r << q.value(i).toString();
        rows_.append(std::move(r));
    }
    current_ = rows_.isEmpty() ? -1 : 0;
    return true;
}

bool AttendanceList::requery(QString* error)
{
    // ID and sort field are captured before query() clears them. For example, a current row with
    // ID 42 is made current again wherever the sort puts it. When ID 42 is gone, findId makes the
    // last row current instead.
    const qint64 kept = current_ >= 0 ? id(current_) : -1;
    const QString field = sortField_;
    if (!query(sql_, values_, error))
        return false;
    if (!field.isEmpty())
        sortBy(field);
    if (kept >= 0)
        findId(kept);
    return true;
}

void AttendanceList::clear()
{
    rows_.clear();
    current_ = -1;
    sortField_.clear();
}

QString AttendanceList::value(int row, const QString& field) const
{
    const int f = fieldIndex(field);
    return row >= 0 && row < size() && f >= 0 ? rows_.at(row).at(f) : QString();
}

QString AttendanceList::value(int row, Col column) const
{
    // No field lookup here: Col indexes the row directly, offset by the ID at position 0.
    return row >= 0 && row < size() ? rows_.at(row).at(int(column) + 1) : QString();
}

// Out of range gives -1. A non-numeric ID text converts to 0.
qint64 AttendanceList::id(int row) const { return row >= 0 && row < size() ? rows_.at(row).at(0).toLongLong() : -1; }

void AttendanceList::setField(const QString& field, const QString& text)
{
    const int f = fieldIndex(field);
    if (f < 0)
        return;
    // A field the list does not hold is ignored. Otherwise the same text goes into every row.
    for (QStringList& r : rows_)
        r[f] = text;
}

void AttendanceList::sortBy(const QString& field)
{
    const int f = fieldIndex(field);
    if (f < 0)
        return;
    sortField_ = field;
    // The current record is remembered by ID, not by index. With no current row, kept is -1 and
    // current_ stays -1.
    const qint64 kept = id(current_);
    const bool number = isNumberField(field);
    QVector<int> order(size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const QString& x = rows_.at(a).at(f);
        const QString& y = rows_.at(b).at(f);
        if (number)
            return x.toDouble() < y.toDouble();
        return x.compare(y, Qt::CaseInsensitive) < 0;
    });
    QVector<QStringList> sorted;
    sorted.reserve(size());
    for (int r : order)
        sorted.append(std::move(rows_[r]));
    rows_ = std::move(sorted);
    if (kept >= 0)
        findId(kept);
}

int AttendanceList::findId(qint64 wanted)
{
    for (int r = 0; r < size(); ++r)
        if (id(r) == wanted) {
            current_ = r;
            return r;
        }
    // When no row has the ID, the last row becomes current. An empty list gives -1.
    current_ = size() - 1;
    return current_;
}

QString AttendanceList::cellText(int row, const ReviewColumn& column) const
{
    // A field the list lacks reads as "", which then goes through the same formatting as any
    // blank.
    const QString v = value(row, column.field);
    switch (column.shows) {
    case ReviewColumn::Shows::HourMinute:
        return hourMinuteText(v);
    case ReviewColumn::Shows::EditMark:
        return editMarkText(v);
    case ReviewColumn::Shows::Text:
        break;
    }
    return v;
}

QList<QStringList> AttendanceList::shownRows(const QList<ReviewColumn>& columns) const
{
    QList<QStringList> out;
    out.reserve(size());
    for (int r = 0; r < size(); ++r) {
        QStringList cells;
        cells.reserve(columns.size());
        for (const ReviewColumn& c : columns)
            cells << cellText(r, c);
        out.append(std::move(cells));
    }
    return out;
}

} // namespace attendance
