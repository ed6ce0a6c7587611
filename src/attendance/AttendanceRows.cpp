#include "attendance/AttendanceRows.h"

#include "core/TimeText.h"
#include "core/db/Schema.h"
#include "core/db/Sql.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>


namespace attendance {

namespace {

const QString kTable = QStringLiteral("근태누적");

struct ColumnInfo {
    QString name;
    int width = 0;
    bool number = false;
};

const std::array<ColumnInfo, kColumnCount>& columnInfo()
{
    static const std::array<ColumnInfo, kColumnCount> info = [] {
        static const char* const names[kColumnCount] = {
            "단말기코드", "카드번호", "사용자명", "출근일자", "출근시각", "출근중복", "퇴근일자",
            "퇴근시각", "퇴근중복", "지각시간", "조퇴시간", "야근시간", "심야시간", "결근휴무",
            "조기출근", "근무시간", "편집확인", "기본근무", "초과근무", "점심시간", "출퇴근시간"};
        std::array<ColumnInfo, kColumnCount> out;
        const core::db::Table& table = core::db::table(kTable);
        for (int i = 0; i < kColumnCount; ++i) {
            const core::db::Column* c = table.column(QString::fromUtf8(names[i]));
            out[size_t(i)] = {c->name, c->isText() ? c->width : 0, !c->isText()};
        }
        return out;
    }();
    return info;
}

QVariant boundValue(Col c, const QString& value)
{
    if (isNumberColumn(c))
        return value.toInt();
    return value;
}

} // namespace

const QString& columnName(Col c) { return columnInfo()[size_t(c)].name; }

bool isNumberColumn(Col c) { return columnInfo()[size_t(c)].number; }

const QString& columnList()
{
    static const QString list = [] {
        QStringList names;
        for (const auto& c : columnInfo())
            names << c.name;
        return names.join(QStringLiteral(", "));
    }();
    return list;
}

AttendanceRow::AttendanceRow()
{
    for (int i = 0; i < kColumnCount; ++i)
        values[size_t(i)] = columnInfo()[size_t(i)].number ? QStringLiteral("0") : QStringLiteral(" ");
}

void AttendanceRow::set(Col c, const QString& value)
{
    const ColumnInfo& info = columnInfo()[size_t(c)];
    QString& v = values[size_t(c)];
    // An ASCII character takes one byte of the code page, any other at most two: only a text
    // that may be too wide is measured by the code page.
    qsizetype bytes = 0;
    for (const QChar ch : value)
        bytes += ch.unicode() < 0x80 ? 1 : 2;
    if (info.width > 0 && bytes > info.width)
        v = core::db::fitToColumn(*core::db::table(kTable).column(info.name), value);
    else
        v = value;
    changed |= 1u << int(c);
}

AttendanceRows::AttendanceRows(const QString& from, const QString& to) : from_(from), to_(to) {}

bool AttendanceRows::readNeighbourDays(const QSqlDatabase& db, QString* error)
{
    const QString before = core::dayBefore(from_);
    const QString after = core::dayAfter(to_);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!core::db::exec(q,
                        QStringLiteral("SELECT %1 FROM 근태누적 WHERE 출근일자 = ? OR 출근일자 = ? ORDER BY ID").arg(columnList()),
                        {before, after}, error))
        return false;
    while (q.next()) {
        AttendanceRow row;
        for (int i = 0; i < kColumnCount; ++i)
            row.values[size_t(i)] = q.value(i).toString();
        row.stored = true;
        const Key k{row[Col::Card], row[Col::Day]};
        if (index_.contains(k))
            continue; // a repeated card and day of an older table: the first one is the row
        index_.insert(k, int(rows_.size()));
        rows_.push_back(row);
    }
    return true;
}

AttendanceRow* AttendanceRows::find(const QString& card, const QString& day)
{
    const auto it = index_.constFind(Key{card, day});
    return it == index_.constEnd() ? nullptr : &rows_[size_t(*it)];
}

AttendanceRow& AttendanceRows::insert(const QString& card, const QString& name, const QString& day)
{
    index_.insert(Key{card, day}, int(rows_.size()));
    AttendanceRow& row = rows_.emplace_back();
    row.set(Col::Card, card);
    row.set(Col::Name, name);
    row.set(Col::Day, day);
    return row;
}

QVector<AttendanceRow*> AttendanceRows::periodRows()
{
    QVector<AttendanceRow*> out;
    out.reserve(qsizetype(rows_.size()));
    for (AttendanceRow& r : rows_)
        if (from_ <= r[Col::Day] && r[Col::Day] <= to_)
            out.append(&r);
    return out;
}

bool AttendanceRows::write(const QSqlDatabase& db, QString* error) const
{
    core::db::Transaction t(db);
    if (!t.started()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    // The period's rows go in the order of their IDs, the order in which they lie in the table
    // and in the card-and-day index. Deleted in the order of the day index, every day of a month
    // would visit the pages of every card again, and a month of rows outgrows the page cache.
    if (!core::db::exec(db,
                        QStringLiteral("DELETE FROM 근태누적 WHERE ID IN "
                                       "(SELECT ID FROM 근태누적 WHERE 출근일자 BETWEEN ? AND ?)"),
                        {from_, to_}, error))
        return false;

    for (const AttendanceRow& r : rows_) {
        if (!r.stored || !r.changed)
            continue;
        QStringList sets;
        QVariantList values;
        for (int i = 0; i < kColumnCount; ++i) {
            if (r.changed & (1u << i)) {
                sets << columnName(Col(i)) + QStringLiteral(" = ?");
                values << boundValue(Col(i), r.values[size_t(i)]);
            }
        }
        values << r[Col::Card] << r[Col::Day];
        if (!core::db::exec(db,
                            QStringLiteral("UPDATE 근태누적 SET %1 WHERE 카드번호 = ? AND 출근일자 = ?")
                                .arg(sets.join(QStringLiteral(", "))),
                            values, error))
            return false;
    }

    // The values are bound by name: binding by position, Qt makes a placeholder name out of the
    // position for every value, which for a month's rows costs as much as the inserts themselves.
    static const QStringList names = [] {
        QStringList n;
        for (int i = 0; i < kColumnCount; ++i)
            n << QStringLiteral(":v%1").arg(i);
        return n;
    }();
    QSqlQuery insert(db);
    if (!insert.prepare(QStringLiteral("INSERT INTO 근태누적 (%1) VALUES (%2)")
                            .arg(columnList(), names.join(QStringLiteral(", "))))) {
        if (error)
            *error = insert.lastError().text();
        return false;
    }
    for (const AttendanceRow& r : rows_) {
        if (r.stored)
            continue;
        for (int i = 0; i < kColumnCount; ++i)
            insert.bindValue(names.at(i), boundValue(Col(i), r.values[size_t(i)]));
        if (!insert.exec()) {
            if (error)
                *error = insert.lastError().text();
            return false;
        }
    }
    return t.commit(error);
}

} // namespace attendance
