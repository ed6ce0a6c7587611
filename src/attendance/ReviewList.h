#pragma once
// What the review windows share: the attendance rows a window lists, as its list holds them
// (read by one query with bound values, sorted by a field in the window, one row current), the
// texts the lists show for the edit mark and the times, the columns of a list and the period a
// review window opens with.
//
// A list's records carry ID and every column of 근태누적 (the exports read them all), then any
// field the window's query adds (부서명). Sorting is ascending by one field, numbers by value and
// texts alphabetically, with rows equal in that field kept in their order; the current record
// stays current wherever the sort puts it.
#include "attendance/AttendanceComputation.h"
#include "attendance/AttendanceRows.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include <memory>

namespace attendance {

// The edit mark of 편집확인: "**" for 2 (corrected by hand), "--" for 1 (filled in
// automatically), two blanks for 0; any other value as it stands.
QString editMarkText(const QString& stored);
// A time column as the lists show it ("HH:mm"): the hours and minutes of a time, anything else
// (a blank) as stored.
QString hourMinuteText(const QString& stored);

// The period of the settlement and the per-day correction window when they open on `today`:
// from a month back with gMonthRange, else from yesterday, to yesterday.
Period reviewDefaultPeriod(const QDate& today);
// The end that follows an edited start in those windows: a month less a day later with
// gMonthRange, else the start itself (empty when the start is no date).
QString reviewEndAfterStart(const QString& start);

// GetCardDeptName: 부서명 of the card's department (the first row found), "" when the card has no
// 사용자관리 row or its 부서코드 no row in 부서코드.
QString GetCardDeptName(const QString& card);

// The same lookup for many cards on one prepared statement (the settlement's users).
class CardDeptNames {
public:
    CardDeptNames();
    ~CardDeptNames();
    QString operator()(const QString& card);

private:
    struct Statement;
    std::unique_ptr<Statement> statement_;
};

// A column of a review list: caption, the field it shows and how.
struct ReviewColumn {
    enum class Shows { Text, HourMinute, EditMark };
    QString caption;
    QString field;
    Shows shows = Shows::Text;
    bool hidden = false;
    int widthTwips = 1000;
};

// The columns both correction lists share: the first eight (ID hidden, 단말기코드, the edit mark,
// 카드번호, 사용자명, 부서명, 출근일자, 근무형식), and thirteen of the times and repeats in a row
// (출근 to 총근, the times shown "HH:mm"); the status column stands after them in the per-person
// list and before them in the per-day list.
QList<ReviewColumn> correctionListHead();
QList<ReviewColumn> correctionListTimes();

class AttendanceList {
public:
    // extraFields: the fields the window's query selects after ID and the columns of 근태누적.
    explicit AttendanceList(const QStringList& extraFields = {});

    // The select list of a query: ID and the columns of 근태누적 in stored order, each with the
    // prefix ("A." for a table alias).
    static QString selectList(const QString& prefix = QString());

    // Runs the query (its select list: selectList(), then the extra fields) and holds its rows in
    // the order read; the first row is current (none when empty) and no sort is set. False when
    // the query fails: the list is then empty and *error tells why.
    bool query(const QString& sql, const QVariantList& values, QString* error);
    // Runs the last query again, sorts by the same field and makes the record that was current
    // current again (else the last row).
    bool requery(QString* error);
    void clear();

    const QStringList& fields() const { return fields_; }
    int fieldIndex(const QString& field) const { return fields_.indexOf(field); }
    int size() const { return int(rows_.size()); }
    bool isEmpty() const { return rows_.isEmpty(); }
    const QStringList& row(int r) const { return rows_.at(r); }
    QString value(int row, const QString& field) const;
    QString value(int row, Col column) const;
    qint64 id(int row) const;

    int current() const { return current_; }
    void setCurrent(int row) { current_ = row >= 0 && row < size() ? row : -1; }
    QString currentValue(const QString& field) const { return value(current_, field); }
    QString currentValue(Col column) const { return value(current_, column); }

    // Sets a field of every row (a value the window looks up once for the whole list).
    void setField(const QString& field, const QString& text);

    // Ascending by the field; the current record stays current.
    void sortBy(const QString& field);
    const QString& sortField() const { return sortField_; }
    // Makes the record with that ID current, or the last row when none has it; returns the row.
    int findId(qint64 id);

    // The text a column shows in a row, and every row as the columns show it.
    QString cellText(int row, const ReviewColumn& column) const;
    QList<QStringList> shownRows(const QList<ReviewColumn>& columns) const;

private:
    QStringList fields_;
    QVector<QStringList> rows_;
    int current_ = -1;
    QString sortField_;
    QString sql_;
    QVariantList values_;
};

} // namespace attendance
