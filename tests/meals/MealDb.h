/*
 * Builds a fresh program folder with a scripted prompt and a recording viewer, then opens the
 * current-stage database in that folder. Every test holds one MealDb for its whole run, and its
 * destructor closes the databases again. The static builders each insert one row through
 * fixtures::run and return whether the insert succeeded, so tests can wrap them in QVERIFY. Only
 * rows() reads, and it goes through the main connection.
 */
#pragma once
// A program folder for the meal tests: every table with every column, an operator logged in,
// the clock at 2024-02-10 09:00, the prompt scripted, and builders for the rows the meal
// windows read.
#include "core/Database.h"
#include "core/State.h"
#include "fixtures/RecordingViewer.h"
#include "fixtures/ScriptedPrompt.h"
#include "fixtures/TestDatabase.h"
#include "fixtures/TestHome.h"

#include <QStringList>

namespace mealtests {

class MealDb {
public:
    // The grade goes into the global operator grade and stays there until a later MealDb sets it
    // again.
    explicit MealDb(const QString& grade = "0")
    {
        home.setNow(QDateTime(QDate(2024, 2, 10), QTime(9, 0)));
        // A database that cannot be opened aborts the whole test run, not just one test.
        if (!fixtures::openLocalDatabase(home, core::db::Stage::Current))
            qFatal("the database cannot be made");
        core::G().gOperatorGrade = grade;
    }
    ~MealDb() { core::closeDatabases(); }

    // 단말기용도 0 is a meal terminal.
    static bool terminal(const QString& code, int use, const QString& place = "식당")
    {
        // Only code, place and use vary; type 3, comm 1, port 1, the loopback IP and port 3000 are
        // the same on every terminal.
        return fixtures::run("Insert Into 단말기정보 (단말기코드, 설치장소, 단말기종류, 통신구분, 포트번호, 단말기IP, 단말기PORT, "
                             "단말기용도) Values (?, ?, 3, 1, 1, '127.0.0.1', 3000, ?)",
                             {code, place, use});
    }
    static bool user(const QString& card, const QString& name)
    {
        return fixtures::run("Insert Into 사용자관리 (카드번호, 사용자명) Values (?, ?)", {card, name});
    }
    static bool mealCode(const QString& term, const QString& kind, const QString& start, const QString& end, int price)
    {
        return fixtures::run("Insert Into 식사코드 (단말기코드, 식사구분, 시작시간, 종료시간, 금액) Values (?, ?, ?, ?, ?)",
                             {term, kind, start, end, price});
    }
    static bool punch(const QString& date, const QString& time, const QString& term, const QString& card,
                      const QString& name)
    {
        // The signal code is always '01', unlike the file-local punch helper, which takes a code.
        return fixtures::run("Insert Into 신호누적 (발생일자, 발생시각, 단말기코드, 신호코드, 카드번호, 사용자명) "
                             "Values (?, ?, ?, '01', ?, ?)",
                             {date, time, term, card, name});
    }
    static bool meal(const QString& date, const QString& time, const QString& term, const QString& card,
                     const QString& name, const QString& kind, int amount)
    {
        return fixtures::run("Insert Into 식사누적 (발생일자, 발생시각, 단말기코드, 카드번호, 사용자명, 식사구분, 사용금액) "
                             "Values (?, ?, ?, ?, ?, ?, ?)",
                             {date, time, term, card, name, kind, amount});
    }

    // Rows of a query, fields joined by "|".
    static QStringList rows(const QString& sql, const QVariantList& values = {})
    {
        return fixtures::rows(core::mainConn(), sql, values);
    }

    // Members are built before the constructor body runs, so home exists when setNow and
    // openLocalDatabase use it.
    fixtures::TestHome home;
    fixtures::ScriptedPrompt prompt;
    fixtures::RecordingViewer viewer;
};

} // namespace mealtests
