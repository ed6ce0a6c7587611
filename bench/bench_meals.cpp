// The meal count of a month: 100,000 punches on 50 meal terminals (five meal codes each, two
// pairs overlapping) among 100,000 punches of other terminals, all in one month and written in
// the order they happened, as the event log holds them, counted through the meal
// counter as the meal-count window runs it (the list of every punch held in memory, the
// progress reported per punch). Prints the time, the meals per second and the ratio against
// one prepared insert of the same meals in one transaction, measured in the same run.
// Target: ratio <= 2.0.
//
// Then the by-date meal usage workbook of those 100,000 meals (Excel식수, as the meal report
// window's print button runs it) against libxlsxwriter alone reading the same query and writing
// the same cells with the same formats, each measured twice, alternating, the better time
// counting; the engine's workbook is read back to count its rows. Target: ratio <= 1.5.
//
// Checked: every meal punch counted once, and the workbook holds the caption row, a row per
// meal, a subtotal row per date and the total row.
//
//   bench_meals [--punches 100000]   (--help for more)
#include "BenchArgs.h"

#include "core/Database.h"
#include "core/db/Create.h"
#include "core/db/Sql.h"
#include "core/xlsx/ListSheet.h"
#include "core/xlsx/XlsxReader.h"
#include "fixtures/RecordingViewer.h"
#include "fixtures/TestHome.h"
#include "meals/MealCounts.h"
#include "meals/MealReport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>

#include <xlsxwriter.h>

namespace {

// Punches of the meal terminals, and as many of the other terminals (--punches).
int mealPunches = 100000;
constexpr int kMealTerminals = 50;
constexpr int kOtherTerminals = 20;
constexpr int kRounds = 3;
constexpr int kDepartments = 20;

const QDate kStart(2024, 1, 1);
const QDate kEnd(2024, 1, 31);

struct Window {
    const char* kind;
    QTime start;
    QTime end;
    int price;
};
// 중식 and 간식1, 석식 and 간식2 overlap.
const Window kWindows[] = {{"조식", QTime(6, 0), QTime(9, 59, 59), 2500},
                           {"중식", QTime(11, 0), QTime(13, 59, 59), 3500},
                           {"간식1", QTime(13, 30), QTime(15, 0), 1000},
                           {"석식", QTime(17, 0), QTime(20, 0), 4000},
                           {"간식2", QTime(19, 30), QTime(23, 59, 59), 1500}};

QString termCode(char prefix, int n) { return QStringLiteral("%1%2").arg(QLatin1Char(prefix)).arg(n, 3, 10, QLatin1Char('0')); }

bool run(QSqlQuery& q, const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    return q.exec();
}

bool fill()
{
    const QSqlDatabase db = core::mainConn();
    core::db::Transaction t(db);
    QSqlQuery term(db), code(db), punch(db), user(db), department(db);
    term.prepare("Insert Into 단말기정보 (단말기코드, 설치장소, 단말기용도) Values (?, ?, ?)");
    code.prepare("Insert Into 식사코드 (단말기코드, 식사구분, 시작시간, 종료시간, 금액) Values (?, ?, ?, ?, ?)");
    punch.prepare("Insert Into 신호누적 (발생일자, 발생시각, 단말기코드, 신호코드, 카드번호, 사용자명) Values (?, ?, ?, '01', ?, ?)");
    user.prepare("Insert Into 사용자관리 (카드번호, 사용자명, 부서코드) Values (?, ?, ?)");
    department.prepare("Insert Into 부서코드 (부서코드, 부서명) Values (?, ?)");
    auto departmentCode = [](int n) { return QStringLiteral("%1").arg(1 + n % kDepartments, 3, 10, QLatin1Char('0')); };
    for (int n = 0; n < kDepartments; ++n)
        if (!run(department, {departmentCode(n), QStringLiteral("부서%1").arg(n + 1)}))
            return false;
    for (int n = 1; n <= kMealTerminals; ++n) {
        if (!run(term, {termCode('M', n), QStringLiteral("식당"), 0}))
            return false;
        for (const Window& w : kWindows)
            if (!run(code, {termCode('M', n), QString::fromUtf8(w.kind), w.start.toString("HH:mm:ss"),
                            w.end.toString("HH:mm:ss"), w.price}))
                return false;
    }
    for (int n = 1; n <= kOtherTerminals; ++n)
        if (!run(term, {termCode('K', n), QStringLiteral("출입구"), 1}))
            return false;
    QRandomGenerator random(20240101);
    const int days = int(kStart.daysTo(kEnd)) + 1;
    auto card = [&](int n) { return QStringLiteral("%1").arg(n, 8, 16, QLatin1Char('0')).toUpper(); };
    for (int n = 0; n < 3000; ++n)
        if (!run(user, {card(n), QStringLiteral("사용자%1").arg(n), departmentCode(n)}))
            return false;
    // The event log is written as the punches happen: in date and time order.
    QVector<QVariantList> punches;
    for (int i = 0; i < 2 * mealPunches; ++i) {
        const bool meal = i % 2 == 0;
        const Window& w = kWindows[random.bounded(5)];
        const int span = w.start.secsTo(w.end);
        const QTime at = meal ? w.start.addSecs(random.bounded(span + 1)) : QTime(0, 0).addSecs(random.bounded(86400));
        const int c = random.bounded(3000);
        punches.append({kStart.addDays(random.bounded(days)).toString("yyyy-MM-dd"), at.toString("HH:mm:ss"),
                        meal ? termCode('M', 1 + random.bounded(kMealTerminals))
                             : termCode('K', 1 + random.bounded(kOtherTerminals)),
                        card(c), QStringLiteral("사용자%1").arg(c)});
    }
    std::sort(punches.begin(), punches.end(), [](const QVariantList& a, const QVariantList& b) {
        return std::make_pair(a.at(0).toString(), a.at(1).toString()) < std::make_pair(b.at(0).toString(), b.at(1).toString());
    });
    for (const QVariantList& p : punches)
        if (!run(punch, p))
            return false;
    return t.commit() && core::checkpointLocalDatabase();
}

bool emptyMeals() { return core::db::exec(core::mainConn(), "Delete From 식사누적") && core::checkpointLocalDatabase(); }

// What the window does with the progress: the label's text made and compared per punch.
struct CountingView : meals::MealCountView {
    void showProgress(int value, const QString& label) override
    {
        last = value;
        if (label != shown)
            shown = label;
    }
    int last = 0;
    QString shown;
};

// --- The workbook's baseline: the same query read, the same cells written with libxlsxwriter ---

// A data-block format: 굴림체 10, centred down, hairlines inside, a thin frame.
lxw_format* blockFormat(lxw_workbook* wb, lxw_format_alignments align, bool first, bool last, bool lastRow,
                        bool amount)
{
    lxw_format* f = workbook_add_format(wb);
    format_set_font_name(f, "굴림체");
    format_set_font_size(f, 10);
    if (align != LXW_ALIGN_NONE)
        format_set_align(f, align);
    format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
    format_set_left(f, first ? LXW_BORDER_THIN : LXW_BORDER_HAIR);
    format_set_bottom(f, lastRow ? LXW_BORDER_THIN : LXW_BORDER_HAIR);
    if (last)
        format_set_right(f, LXW_BORDER_THIN);
    if (amount)
        format_set_num_format(f, "###,##0");
    return f;
}

double directByDate(const core::ListQuery& query, const QString& file)
{
    QElapsedTimer t;
    t.start();
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook* wb = workbook_new_opt(QFile::encodeName(file).constData(), &options);
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    // [sum row][last row][column]
    const lxw_format_alignments dataAlign[6] = {LXW_ALIGN_CENTER, LXW_ALIGN_LEFT,   LXW_ALIGN_LEFT,
                                                LXW_ALIGN_CENTER, LXW_ALIGN_CENTER, LXW_ALIGN_RIGHT};
    const lxw_format_alignments sumAlign[6] = {LXW_ALIGN_NONE, LXW_ALIGN_NONE, LXW_ALIGN_NONE,
                                               LXW_ALIGN_NONE, LXW_ALIGN_RIGHT, LXW_ALIGN_RIGHT};
    lxw_format* formats[2][2][6];
    for (int sum = 0; sum < 2; ++sum)
        for (int last = 0; last < 2; ++last)
            for (int c = 0; c < 6; ++c)
                formats[sum][last][c] =
                    blockFormat(wb, (sum ? sumAlign : dataAlign)[c], c == 0, c == 5, last != 0, c == 5);
    lxw_format* caption = workbook_add_format(wb);
    format_set_bold(caption);
    format_set_font_name(caption, "굴림체");
    format_set_font_size(caption, 10);
    format_set_align(caption, LXW_ALIGN_CENTER);
    format_set_align(caption, LXW_ALIGN_VERTICAL_CENTER);
    format_set_top(caption, LXW_BORDER_THIN);
    format_set_bottom(caption, LXW_BORDER_DOUBLE);
    format_set_right(caption, LXW_BORDER_HAIR);
    const char* captions[6] = {"사용일자", "부서명", "사용자명", "사용시각", "식사구분", "사용금액"};
    const double widths[6] = {15, 17, 17, 13, 13, 12};
    for (int c = 0; c < 6; ++c) {
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), widths[c] * 0.8, nullptr);
        worksheet_write_string(ws, 0, lxw_col_t(c), captions[c], caption);
    }
    worksheet_set_row(ws, 0, 20, nullptr);
    worksheet_set_header(ws, "&C&\"굴림체\"&20&B식 당 이 용 현 황&R&\"굴림체\"&8\n작업범위 : 2024-01-01 ~ 2024-01-31");
    worksheet_set_footer(ws, "&L&\"굴림체\"&10작업일시 : &D &T&C&\"굴림체\"&10페이지 : &P / &N&R&\"굴림체\"&10");
    worksheet_repeat_rows(ws, 0, 0);
    worksheet_repeat_columns(ws, 0, 0);
    worksheet_center_horizontally(ws);

    // The query read as the workbooks read it.
    QSqlQuery q(core::mainConn());
    core::xlsx::openListQuery(q, query, "bench_meals", "directByDate");
    const QSqlRecord record = q.record();
    const int date = record.indexOf("발생일자"), department = record.indexOf("부서명"), name = record.indexOf("사용자명"),
              time = record.indexOf("발생시각"), kind = record.indexOf("식사구분"), amount = record.indexOf("사용금액");
    // A row is written once the next is known, so that the last row gets its bottom edge.
    struct Row {
        bool sum = false;
        QByteArray cells[5];
        double amount = 0;
    };
    Row pending;
    bool havePending = false;
    lxw_row_t row = 1;
    const auto flush = [&](bool last) {
        if (!havePending)
            return;
        for (int c = 0; c < 5; ++c) {
            if (!pending.cells[c].isEmpty())
                worksheet_write_string(ws, row, lxw_col_t(c), pending.cells[c].constData(), formats[pending.sum][last][c]);
            else
                worksheet_write_blank(ws, row, lxw_col_t(c), formats[pending.sum][last][c]);
        }
        worksheet_write_number(ws, row, 5, pending.amount, formats[pending.sum][last][5]);
        ++row;
    };
    const auto push = [&](Row r) {
        flush(false);
        pending = std::move(r);
        havePending = true;
    };
    const auto sumRow = [](const QString& text, double value) {
        Row r;
        r.sum = true;
        r.cells[4] = text.toUtf8();
        r.amount = value;
        return r;
    };
    QString previous;
    double subtotal = 0, total = 0;
    while (q.next()) {
        const QString d = q.value(date).toString();
        Row r;
        if (d != previous) {
            if (subtotal > 0)
                push(sumRow(previous + " 이용금액", subtotal));
            r.cells[0] = d.toUtf8();
            previous = d;
            subtotal = 0;
        }
        r.cells[1] = q.value(department).toString().toUtf8();
        r.cells[2] = q.value(name).toString().toUtf8();
        r.cells[3] = q.value(time).toString().toUtf8();
        r.cells[4] = q.value(kind).toString().toUtf8();
        r.amount = q.value(amount).toDouble();
        subtotal += r.amount;
        total += r.amount;
        push(std::move(r));
    }
    push(sumRow(previous + " 이용금액", subtotal));
    push(sumRow("작업범위내 총 이용금액", total));
    flush(true);
    workbook_close(wb);
    return t.elapsed() / 1000.0;
}

} // namespace

int main(int argc, char** argv)
{
    const bench::Args args(argc, argv,
                           "The meal count of a month's punches (half of them on meal terminals) as the meal-count\n"
                           "window runs it, against one prepared insert of the same meals; then the by-date meal\n"
                           "usage workbook against libxlsxwriter.",
                           {{"--punches", 100000, "punches of the meal terminals, and as many of others, at least 1", true}});
    QCoreApplication app(argc, argv);
    bench::Checks check("bench_meals");
    mealPunches = std::max(1, args.integer("--punches"));
    fixtures::TestHome home;
    fixtures::RecordingViewer viewer;
    if (!core::openLocalDatabase(home.file("GenDB.MDB")) || !core::db::createSchema(core::mainConn(), core::db::Stage::Current)
        || !fill())
        return check.cannotRun("cannot prepare the database");

    double counted = 1e9;
    double plain = 1e9;
    int stored = 0;
    qsizetype listed = 0;
    for (int round = 0; round < kRounds; ++round) {
        if (!emptyMeals())
            return check.cannotRun("cannot empty the meals");
        meals::MealCounter counter;
        CountingView view;
        QElapsedTimer timer;
        timer.start();
        if (!check(counter.ComputeMealCounts(kStart, kEnd, &view) == meals::MealCounter::Outcome::Counted,
                   "the meal count failed"))
            return check.exitStatus();
        counted = std::min(counted, timer.nsecsElapsed() / 1e9);
        stored = counter.mealCount();
        listed = counter.rows().size();

        // The same meals, read back, inserted again by one prepared statement.
        QVector<QVariantList> rows;
        QSqlQuery read(core::mainConn());
        read.exec("Select 발생일자, 발생시각, 단말기코드, 카드번호, 사용자명, 식사구분, 사용금액 From 식사누적 Order By ID");
        while (read.next())
            rows.append({read.value(0), read.value(1), read.value(2), read.value(3), read.value(4), read.value(5),
                         read.value(6)});
        read.finish();
        if (!emptyMeals())
            return check.cannotRun("cannot empty the meals");
        timer.restart();
        {
            core::db::Transaction t(core::mainConn());
            QSqlQuery insert(core::mainConn());
            insert.prepare("Insert Into 식사누적 (발생일자, 발생시각, 단말기코드, 카드번호, 사용자명, 식사구분, 사용금액) "
                           "Values (?, ?, ?, ?, ?, ?, ?)");
            for (const QVariantList& r : rows)
                if (!run(insert, r))
                    return check.cannotRun("the baseline's insert failed");
            if (!t.commit())
                return check.cannotRun("the baseline's insert failed");
        }
        plain = std::min(plain, timer.nsecsElapsed() / 1e9);
    }

    std::printf("punches: %d of meal terminals among %d of others; listed %lld, meals %d\n", mealPunches, mealPunches,
                static_cast<long long>(listed), stored);
    std::printf("meal count: %.3f s, %.0f meals/s\n", counted, stored / counted);
    std::printf("prepared insert of the same meals in one transaction: %.3f s, %.0f rows/s\n", plain, stored / plain);
    const double ratio = counted / plain;
    std::printf("ratio: %.2f (target <= 2.00)\n", ratio);
    check(stored == mealPunches, "%d meals counted of %d meal punches", stored, mealPunches);
    QSqlQuery dates(core::mainConn());
    const int mealDays =
        dates.exec("Select Count(*) From (Select Distinct 발생일자 From 식사누적)") && dates.next() ? dates.value(0).toInt() : -1;
    dates.finish();

    // The by-date workbook of the month's meals.
    meals::MealReportChoices choices{kStart.toString("yyyy-MM-dd"), kEnd.toString("yyyy-MM-dd"), "[모든부서]", "[전직원]"};
    const core::ListQuery query = meals::MealReport::mealQuery(meals::kByDate, choices.filter());
    double direct = 1e9, engine = 1e9;
    int sheetRows = 0;
    for (int round = 0; round < 2; ++round) {
        direct = std::min(direct, directByDate(query, home.file("direct.xlsx")));
        QElapsedTimer timer;
        timer.start();
        const QString path = meals::MealReport::RunMealReport(meals::kByDate, choices);
        engine = std::min(engine, timer.elapsed() / 1000.0);
        if (round == 0) {
            const auto book = core::xlsx::readXlsx(path);
            sheetRows = book ? book->sheet(1).lastRow() : -1;
        }
    }
    // The caption row, one row a meal, a subtotal row a date with meals, the total row.
    const int expectedRows = 1 + stored + mealDays + 1;
    std::printf("by-date workbook (Excel식수) of %d meals: %d sheet rows (expected %d)\n", stored, sheetRows, expectedRows);
    std::printf("  direct libxlsxwriter:  %.2f s\n", direct);
    std::printf("  Excel식수:             %.2f s\n", engine);
    const double bookRatio = engine / direct;
    std::printf("  time ratio: %.2f (target <= 1.5)\n", bookRatio);
    check(sheetRows == expectedRows, "the workbook holds %d rows, expected %d", sheetRows, expectedRows);
    return check.exitStatus();
}
