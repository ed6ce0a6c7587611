#pragma once
// The meals of a period as the results view lists them (식사누적, read when the view opens and
// never written by it): eight columns named after their fields, the amount as "###,##0", and a
// sort by any column, ascending, that keeps the current meal current.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace meals {

// ID, 단말기코드, 카드번호, 사용자명, 발생일자, 발생시각, 식사구분, 사용금액
inline const QStringList kResultColumns = {QStringLiteral("ID"),       QStringLiteral("단말기코드"),
                                           QStringLiteral("카드번호"), QStringLiteral("사용자명"),
                                           QStringLiteral("발생일자"), QStringLiteral("발생시각"),
                                           QStringLiteral("식사구분"), QStringLiteral("사용금액")};
inline constexpr int kAmountColumn = 7;
// The column sorted by when the view opens (사용자명).
inline constexpr int kFirstSortColumn = 3;

struct MealResultRow {
    QVariantList values; // the eight fields in column order
    int readAt = 0;      // place in the order read, which breaks ties of a sort
    qint64 id() const { return values.value(0).toLongLong(); }
};

class MealResults {
public:
    // "식수처리결과   2024-01-01 ~ 2024-01-31"
    static QString caption(const QDate& start, const QDate& end);

    // Reads the meals of the period, by user name and date. False (logged) when they cannot be
    // read; the list is then empty.
    bool load(const QDate& start, const QDate& end);

    const QVector<MealResultRow>& rows() const { return rows_; }
    // The text a cell shows.
    QString text(int row, int column) const;

    // Sorts ascending by the column (the same order on every click of one header) and returns
    // the row that now holds the meal of currentId, or the last row when no row does
    // (-1 when there is none).
    int sortBy(int column, qint64 currentId);
    int sortColumn() const { return sortColumn_; }

private:
    QVector<MealResultRow> rows_;
    int sortColumn_ = kFirstSortColumn;
};

} // namespace meals
