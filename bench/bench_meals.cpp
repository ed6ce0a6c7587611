// The meal count of a month: 100,000 punches on 50 meal terminals (five meal codes each, two
// pairs overlapping) among 100,000 punches of other terminals, all in one month and written in
// the order they happened, as the event log holds them, counted through the meal
// counter as the meal-count window runs it (the list of every punch held in memory, the
// progress reported per punch). Prints the time, the meals per second and the ratio against
// one prepared insert of the same meals in one transaction, measured in the same run.
// Target: ratio <= 2.0.
#include "core/Database.h"
#include "core/db/Create.h"
#include "core/db/Sql.h"
#include "meals/MealCounts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int kMealPunches = 100000;
constexpr int kOtherPunches = 100000;
constexpr int kMealTerminals = 50;
constexpr int kOtherTerminals = 20;
constexpr int kRounds = 3;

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
    QSqlQuery term(db), code(db), punch(db), user(db);
    term.prepare("Insert Into 단말기정보 (단말기코드, 설치장소, 단말기용도) Values (?, ?, ?)");
    code.prepare("Insert Into 식사코드 (단말기코드, 식사구분, 시작시간, 종료시간, 금액) Values (?, ?, ?, ?, ?)");
    punch.prepare("Insert Into 신호누적 (발생일자, 발생시각, 단말기코드, 신호코드, 카드번호, 사용자명) Values (?, ?, ?, '01', ?, ?)");
    user.prepare("Insert Into 사용자관리 (카드번호, 사용자명) Values (?, ?)");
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
        if (!run(user, {card(n), QStringLiteral("사용자%1").arg(n)}))
            return false;
    // The event log is written as the punches happen: in date and time order.
    QVector<QVariantList> punches;
    for (int i = 0; i < kMealPunches + kOtherPunches; ++i) {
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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!core::openLocalDatabase(dir.filePath("GenDB.MDB")) || !core::db::createSchema(core::mainConn(), core::db::Stage::Current)
        || !fill()) {
        std::fprintf(stderr, "cannot prepare the database\n");
        return 1;
    }

    double counted = 1e9;
    double plain = 1e9;
    int meals = 0;
    qsizetype listed = 0;
    for (int round = 0; round < kRounds; ++round) {
        if (!emptyMeals())
            return 1;
        meals::MealCounter counter;
        CountingView view;
        QElapsedTimer timer;
        timer.start();
        if (counter.ComputeMealCounts(kStart, kEnd, &view) != meals::MealCounter::Outcome::Counted) {
            std::fprintf(stderr, "the count failed\n");
            return 1;
        }
        counted = std::min(counted, timer.nsecsElapsed() / 1e9);
        meals = counter.mealCount();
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
            return 1;
        timer.restart();
        {
            core::db::Transaction t(core::mainConn());
            QSqlQuery insert(core::mainConn());
            insert.prepare("Insert Into 식사누적 (발생일자, 발생시각, 단말기코드, 카드번호, 사용자명, 식사구분, 사용금액) "
                           "Values (?, ?, ?, ?, ?, ?, ?)");
            for (const QVariantList& r : rows)
                if (!run(insert, r))
                    return 1;
            if (!t.commit())
                return 1;
        }
        plain = std::min(plain, timer.nsecsElapsed() / 1e9);
    }

    std::printf("punches: %d of meal terminals among %d of others; listed %lld, meals %d\n", kMealPunches, kOtherPunches,
                static_cast<long long>(listed), meals);
    std::printf("meal count: %.3f s, %.0f meals/s\n", counted, meals / counted);
    std::printf("prepared insert of the same meals in one transaction: %.3f s, %.0f rows/s\n", plain, meals / plain);
    const double ratio = counted / plain;
    std::printf("ratio: %.2f (target <= 2.00) %s\n", ratio, ratio <= 2.0 ? "met" : "MISSED");
    return meals == kMealPunches ? 0 : 1;
}
