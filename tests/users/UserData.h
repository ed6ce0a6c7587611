/*
 * Sets up a program folder and its local database for the user register's tests, resets the shared
 * settings and the frame router, and installs factories. Through those factories, any register
 * window built during a case gets a RecordingJobs and a RecordingEnrolment, and both append to the
 * one PartsLog the case owns. The row helpers bind their values by position into prepared
 * statements. The recorders keep a raw pointer to that log, so a window made from the factories
 * must not outlive its UsersCase, whose destructor clears both factories again.
 */
#pragma once
// A program folder with a database for the user register's cases: users, codes, fingerprints,
// the rows that hang on a card, terminals and picture files, and recorders of the window's
// parts (terminal jobs, scanner) with the order in which the window called them.
#include "core/Database.h"
#include "core/State.h"
#include "fixtures/RecordingViewer.h"
#include "fixtures/ScriptedPrompt.h"
#include "fixtures/TestDatabase.h"
#include "fixtures/TestHome.h"
#include "link/FrameRouter.h"
#include "users/RegisterParts.h"

#include <QImage>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace usertest {

// What the window asked of its parts, one line per call.
struct PartsLog {
    // Each recorded call in the order the window made it, so a test can check the sequence as well
    // as the set of calls.
    QStringList calls;
    // Every JobStart passed to User_CommOpen, kept whole, while calls records only its name and
    // first field.
    QList<users::JobStart> jobs;
    // Targets of User_FNGMove go here and not into calls, so a move never shows up in the call
    // order.
    QStringList moved;
    // The slot of each Digent capture, in call order, alongside the "CaptureDigent" line in calls.
    QList<int> digentSlots;
};

struct RecordingJobs : users::RegisterJobs {
    explicit RecordingJobs(PartsLog* log) : log(log) {}
    void resetRegistrationJob() override { log->calls << "reset"; }
    void User_RegListView(const QString& code) override { log->calls << "RegListView " + code; }
    void User_CfgView(const QString& code) override { log->calls << "CfgView " + code; }
    void User_CommOpen(const users::JobStart& job) override
    {
        // Only the part of termInfo before the first "||" is logged; for "T0001||..." the line
        // reads "CommOpen <job> T0001".
        log->calls << "CommOpen " + job.jobName + " " + job.termInfo.section(QStringLiteral("||"), 0, 0);
        log->jobs << job;
    }
    void endJob() override { log->calls << "endJob"; }
    void stopTermClock() override { log->calls << "stopTermClock"; }
    void start00543Timer() override { log->calls << "tmr00543"; }
    void User_RegDataAdd(int mode) override { log->calls << QStringLiteral("RegDataAdd %1").arg(mode); }
    void SScmdRmt_Release(int index) override { log->calls << QStringLiteral("SScmdRmt %1").arg(index); }
    PartsLog* log;
};

struct RecordingEnrolment : users::EnrolmentHooks {
    explicit RecordingEnrolment(PartsLog* log) : log(log) {}
    void setUp() override { log->calls << "setUp"; }
    void release() override { log->calls << "release"; }
    bool ExtractTemplate() override
    {
        log->calls << "ExtractTemplate";
        // Always reports success, so the window's path past a template extraction runs in every
        // case.
        return true;
    }
    void User_FNGCaptureDigent(int slot) override
    {
        log->calls << "CaptureDigent";
        log->digentSlots << slot;
    }
    void User_FNGMove(const QString& target) override { log->moved << target; }
    void startDeskReader() override { log->calls << "startDeskReader"; }
    void stopDeskReader() override { log->calls << "stopDeskReader"; }
    PartsLog* log;
};

class UsersCase {
public:
    explicit UsersCase(const QString& site = QString(), const QString& edition = QStringLiteral("VORAN"))
    {
        // The folder is installed before the database is opened from it, and the globals are set
        // before any window reads them.
        home.install(site, edition);
        core::G().gSiteCode = site;
        core::G().gEditionName = edition;
        core::G().gOperatorGrade = QStringLiteral("0");
        // QVERIFY returns from the constructor on failure, so the router reset and the factories
        // below are then skipped.
        QVERIFY(fixtures::openLocalDatabase(home, core::db::Stage::Current));
        links::router().reset();
        // Each factory captures this, so every window built while the case lives logs into the
        // same parts.
        users::setRegisterJobsFactory([this](users::UserRegisterWindow&) { return std::make_unique<RecordingJobs>(&parts); });
        users::setEnrolmentFactory([this](users::UserRegisterWindow&) { return std::make_unique<RecordingEnrolment>(&parts); });
    }
    ~UsersCase()
    {
        // Empty function objects remove the factories, so a window built after the case cannot
        // reach the destroyed log.
        users::setRegisterJobsFactory({});
        users::setEnrolmentFactory({});
        links::router().reset();
    }

    static void exec(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(core::mainConn());
        // A failed prepare or exec fails the test with the SQL text and returns without running
        // further steps.
        QVERIFY2(q.prepare(sql), qPrintable(sql));
        for (const QVariant& v : values)
            q.addBindValue(v);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text() + " : " + sql));
    }
    static int count(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(core::mainConn());
        q.prepare(sql);
        for (const QVariant& v : values)
            q.addBindValue(v);
        // Gives -1 when the query fails or yields no row, which keeps that case apart from a real
        // count of 0.
        return q.exec() && q.next() ? q.value(0).toInt() : -1;
    }
    static QVariant value(const QString& sql, const QVariantList& values = {}) { return fixtures::scalar(sql, values); }

    void addDept(const QString& code, const QString& name) { exec("INSERT INTO 부서코드 (부서코드, 부서명) VALUES (?, ?)", {code, name}); }
    void addDuty(const QString& code, const QString& name) { exec("INSERT INTO 직책코드 (직책코드, 직책명) VALUES (?, ?)", {code, name}); }
    // A user with the columns a case needs; the others as a new row has them.
    void addUser(const QString& card, const QString& name, const QString& dept = "001", const QString& duty = "001",
                 const QString& phone = " ", int retired = 0, const QString& retireDate = "2000-01-01")
    {
        // The values bind in placeholder order, so retireDate fills 퇴사일자 and retired fills 퇴사구분;
        // the issue date is fixed at 2020-01-02.
        exec("INSERT INTO 사용자관리 (카드번호, 사용자명, 부서코드, 직책코드, 전화번호, 휴대전화, 발급일자, 성별, 주민번호, "
             "EMail, 주소, 비고, 퇴사일자, 퇴사구분, 출입통제, 자유출퇴근) "
             "VALUES (?, ?, ?, ?, ?, ' ', '2020-01-02', 0, ' ', ' ', ' ', ' ', ?, ?, 0, 0)",
             {card, name, dept, duty, phone, retireDate, retired});
    }
    void addFingers(const QString& card, const QList<int>& numbers)
    {
        for (int n : numbers)
            exec("INSERT INTO 지문정보 (카드번호, 지문순번, 지문정보, 등록일자) VALUES (?, ?, 'AB', '2024-01-01')", {card, n});
    }
    // The rows of a card in the four other tables that a user delete empties.
    void addCardRows(const QString& card)
    {
        exec("INSERT INTO 근무편성 (카드번호, 근무시작일자, 근무종료일자, 근무형식) VALUES (?, '2024-01-01', '2024-12-31', '1')", {card});
        // The registration row names terminal T0001, whether or not a case has added that
        // terminal.
        exec("INSERT INTO 사용자등록 (단말기코드, 카드번호, 등록순번, 등록상태, 지문송신) VALUES ('T0001', ?, 1, 1, 0)", {card});
        exec("INSERT INTO 개인휴일코드 (카드번호, 휴일일자, 휴일내역) VALUES (?, '2024-05-05', '휴가')", {card});
        addFingers(card, {1});
    }
    int rowsOf(const QString& table, const QString& card) const
    {
        // The table name goes into the SQL text, since it cannot be bound; only the card is bound.
        return count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE 카드번호 = ?").arg(table), {card});
    }
    // A terminal of 단말기정보 with its settings row.
    void addTerminal(const QString& code, const QString& place, int linkType = 1, const QString& ip = "10.0.0.5",
                     int port = 5005, int kind = 3, int device = 1, const QString& sigTime = "0")
    {
        // The bound order is code, place, kind into 단말기종류, linkType into 통신구분, then ip and port;
        // 포트번호 and 단말기용도 are fixed at 1.
        exec("INSERT INTO 단말기정보 (단말기코드, 설치장소, 단말기종류, 통신구분, 포트번호, 단말기IP, 단말기PORT, 단말기용도) "
             "VALUES (?, ?, ?, ?, 1, ?, ?, 1)",
             {code, place, kind, linkType, ip, port});
        exec("INSERT INTO 단말기환경 (단말기코드, 기기번호, 신호처리시간) VALUES (?, ?, ?)", {code, device, sigTime});
    }
    // A small picture file under the program folder.
    void writePicture(const QString& relative, const char* format = "BMP") const
    {
        QImage img(4, 4, QImage::Format_RGB32);
        img.fill(Qt::gray);
        // Creates the picture's folder first, since the image save does not create missing
        // directories.
        QDir().mkpath(QFileInfo(home.file(relative)).absolutePath());
        QVERIFY(img.save(home.file(relative), format));
    }

    fixtures::TestHome home;
    // Answers the window's message boxes and records what it asked.
    fixtures::ScriptedPrompt prompt;
    fixtures::RecordingViewer viewer;
    // Shared by both recorders through the factories.
    PartsLog parts;
};

} // namespace usertest
