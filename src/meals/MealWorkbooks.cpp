#include "meals/MealWorkbooks.h"

#include "core/Text.h"
#include "core/xlsx/FrameSettings.h"
#include "core/xlsx/ListSheet.h"
#include "core/xlsx/PersonSheets.h"

#include <QSqlQuery>

namespace meals {

namespace {

using namespace core::xlsx;

const QString kAmountFormat = QStringLiteral("###,##0");
const QString kTotalText = QStringLiteral("작업범위내 총 이용금액");
// A new workbook's sheets, which the first persons take.
constexpr int kDefaultSheets = 3;
constexpr int kPerPersonColumns = 5;

// One meal of the query, its fields found by name once per workbook.
struct Meal {
    QString date;
    QString time;
    QString name;
    QString kind;
    QVariant amount; // a number; Null where the meal has none
    QString department;
};

class MealFields {
public:
    explicit MealFields(const ListSheet& frame)
        : date_(frame.column(QStringLiteral("발생일자"))), time_(frame.column(QStringLiteral("발생시각"))),
          name_(frame.column(QStringLiteral("사용자명"))), kind_(frame.column(QStringLiteral("식사구분"))),
          amount_(frame.column(QStringLiteral("사용금액"))), department_(frame.column(QStringLiteral("부서명")))
    {
    }

    Meal read(const QSqlQuery& q) const
    {
        return {text(q, date_), text(q, time_), text(q, name_), text(q, kind_),
                amount_ < 0 ? QVariant() : q.value(amount_), text(q, department_)};
    }

private:
    static QString text(const QSqlQuery& q, int column) { return column < 0 ? QString() : q.value(column).toString(); }

    int date_, time_, name_, kind_, amount_, department_;
};

double amountOf(const QVariant& amount) { return amount.isNull() ? 0.0 : amount.toDouble(); }

// A text and an amount right-aligned in two neighbouring columns: the subtotal and total rows.
void writeSum(Sheet& sheet, int row, int column, const QString& text, double amount)
{
    sheet.cell(row, column).setValue(text).setHorizontalAlignment(HAlign::Right);
    sheet.cell(row, column + 1).setValue(amount).setHorizontalAlignment(HAlign::Right).setNumberFormat(kAmountFormat);
}

// A meal's amount as a number (a store may hand it over as text); no amount leaves the cell empty.
void writeAmount(Sheet& sheet, int row, int column, const QVariant& amount)
{
    sheet.cell(row, column).setValue(amount.isNull() ? QVariant() : QVariant(amountOf(amount))).setHorizontalAlignment(HAlign::Right).setNumberFormat(kAmountFormat);
}

} // namespace

QString ExcelMealsByDate(int kind, const core::ListQuery& query, int columnCount, const QString& titles,
                         const QString& widths, const MealPeriod& period)
{
    ListSheet frame(kMealReportWindow, QStringLiteral("Excel식수"));
    if (!frame.start())
        return QString();
    frame.open(query);

    Sheet& sheet = frame.sheet();
    writeCaptionRow(sheet, titles, widths, columnCount);

    // The subtotal and total rows stand in E and F whatever the column count.
    constexpr int kSumColumn = 5;
    const MealFields fields(frame);
    int rows = 0; // sheet rows written under the caption row
    QString previousDate;
    double subtotal = 0;
    double total = 0;
    const auto subtotalRow = [&] {
        writeSum(sheet, rows + 2, kSumColumn, previousDate + QStringLiteral(" 이용금액"), subtotal);
        ++rows;
    };
    while (frame.next()) {
        if (kind != 0)
            continue;
        const Meal meal = fields.read(frame.query());
        // A meal row may bring a subtotal row before it; the closing two rows always find room.
        if (!frame.roomFor(rows + 2 + 3))
            break;
        if (meal.date != previousDate) {
            if (subtotal > 0)
                subtotalRow();
            sheet.cell(rows + 2, 1).setValue(meal.date);
            previousDate = meal.date;
            subtotal = 0;
        }
        const int row = rows + 2;
        sheet.cell(row, 1).setHorizontalAlignment(HAlign::Center);
        sheet.cell(row, 2).setValue(meal.department).setHorizontalAlignment(HAlign::Left);
        sheet.cell(row, 3).setValue(meal.name).setHorizontalAlignment(HAlign::Left);
        sheet.cell(row, 4).setValue(meal.time).setHorizontalAlignment(HAlign::Center);
        sheet.cell(row, 5).setValue(meal.kind).setHorizontalAlignment(HAlign::Center);
        writeAmount(sheet, row, 6, meal.amount);
        subtotal += amountOf(meal.amount);
        total += amountOf(meal.amount);
        ++rows;
    }
    // The last date's subtotal whatever its value (" 이용금액" and 0 without any meal), the total.
    subtotalRow();
    writeSum(sheet, rows + 2, kSumColumn, kTotalText, total);
    ++rows;

    setDataBlock(sheet, 2, rows + 1, columnCount);
    const QString title = core::GetField(titles, 1);
    setListPage(sheet, title, periodHeader(period.from, period.to));
    return frame.show(title);
}

QString ExcelMealsPerPerson(const core::ListQuery& query, const MealPeriod& period)
{
    ListSheet frame(kMealReportWindow, QStringLiteral("Excel식수개인별인쇄"), kDefaultSheets);
    if (!frame.start())
        return QString();
    frame.open(query);

    FrameSettings page;
    page.centerHeader = page.leftHeader = page.rightHeader = true;
    page.centerFooter = page.leftFooter = page.rightFooter = true;
    page.titleSize = 18;
    FrameTexts texts;
    texts.from = period.from;
    texts.to = period.to;

    PersonSheets persons(frame.book());
    int rows = 0; // the current person's meal rows
    double total = 0;
    QString previousDate;
    // A person's sheet ends with the total row right under the last meal.
    const auto finish = [&] {
        Sheet* sheet = persons.current();
        if (!sheet)
            return;
        writeSum(*sheet, rows + 2, 3, kTotalText, total);
        setDataBlock(*sheet, 2, rows + 2, kPerPersonColumns);
        // The header names the person as the rows do, whatever name the sheet could take.
        texts.title = persons.key() + QStringLiteral(" 식당이용현황");
        setFramePage(*sheet, page, texts);
    };

    const MealFields fields(frame);
    while (frame.next()) {
        const Meal meal = fields.read(frame.query());
        if (persons.isNewPerson(meal.name)) {
            finish();
            Sheet& sheet = persons.begin(meal.name);
            writeCaptionRow(sheet, kPerPersonTitles, kPerPersonWidths, kPerPersonColumns);
            texts.department = meal.department;
            rows = 0;
            total = 0;
            previousDate.clear();
        }
        // The total row always finds room under the last meal.
        if (!frame.roomFor(rows + 2 + 1))
            continue;
        Sheet& sheet = *persons.current();
        const int row = rows + 2;
        if (meal.date != previousDate) {
            sheet.cell(row, 1).setValue(meal.date);
            previousDate = meal.date;
        }
        sheet.cell(row, 1).setHorizontalAlignment(HAlign::Center);
        sheet.cell(row, 2).setValue(meal.time).setHorizontalAlignment(HAlign::Center);
        sheet.cell(row, 3).setValue(meal.kind).setHorizontalAlignment(HAlign::Center);
        writeAmount(sheet, row, 4, meal.amount);
        sheet.cell(row, 5).setHorizontalAlignment(HAlign::Left);
        total += amountOf(meal.amount);
        ++rows;
    }
    finish();
    return frame.show(QStringLiteral("개인별 식당이용현황"));
}

} // namespace meals
