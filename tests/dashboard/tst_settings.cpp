// The program settings window: the values it shows, the save of 환경자료 with TimeCfg.INI and
// the program-wide settings, the rights, and the backup of the local database.
#include "DashDb.h"
#include "core/Database.h"
#include "core/State.h"
#include "fixtures/ScriptedPrompt.h"
#include "fixtures/TestHome.h"
#include "shell/MDIMain.h"
#include "shell/ProgramSettings.h"
#include "shell/SettingsWindow.h"
#include "shell/frmZMain.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

using namespace shell;

namespace {

// Builds one test's world: a fixed clock, the edition, site and operator grade in the global
// state, an opened database holding one 환경자료 row, and globals set to that row's values so the
// window loads what the row holds. Both path columns hold a single blank, and a save writes that
// blank back as an empty string.
struct Settings {
    fixtures::TestHome home;
    fixtures::ScriptedPrompt prompt;

    Settings(const QString& edition = "VORAN", const QString& site = QString())
    {
        // The backup file name is built from this clock: 2024-05-17 09:30:12 gives
        // Gen20240517093012.MDB in the backup test.
        home.setNow(QDateTime(QDate(2024, 5, 17), QTime(9, 30, 12)));
        auto& g = core::G();
        g.gEditionName = edition;
        g.gSiteCode = site;
        // Grade "0" passes the rights check; the refusal cases set "2" and get the 권한제한 prompt
        // instead.
        g.gOperatorGrade = "0";
        dashtest::openDatabase(home);
        dashtest::exec("INSERT INTO 환경자료 (회사명, DB저장경로, 근태시간계산, 자동수신, 자동조건, 자동일시, 받기후삭제, "
                       "지문입력기, BackupPath, 근태편성조건, 근태수정자료저장, 조기출근설정, 일자범위설정, UpgradeFlag) "
                       "VALUES ('한빛', ' ', 30, 0, 0, 0, 1, 1, ' ', 2, 1, 0, 1, 0)");
        g.gCompanyName = "한빛";
        g.gDBSavePath = " ";
        g.gTimeUnit = 30;
        g.gDeleteAfterRead = 1;
        g.gFingerScanner = 1;
        g.gBackupPath = " ";
        g.gRosterCondition = 2;
        g.gKeepCorrections = 1;
        g.gEarlyArrival = 0;
        g.gMonthRange = 1;
        g.gUpgradeFlag = 0;
        // Ten seconds here is the home window's first banner interval (10000 ms) and what an
        // unchanged save writes to TimeCfg.INI.
        g.gBannerTime = "10";
    }

    // Returns the ten settings columns joined by '|' in the SELECT's order, so the fresh fixture
    // reads 한빛|30|1|1|2| |1|0|1|0; an empty table gives an empty string.
    QString row() const
    {
        QSqlQuery q(core::mainConn());
        q.exec("SELECT 회사명, 근태시간계산, 지문입력기, 받기후삭제, 근태편성조건, BackupPath, 근태수정자료저장, "
               "조기출근설정, 일자범위설정, UpgradeFlag FROM 환경자료");
        if (!q.next())
            return QString();
        QStringList out;
        // The bound must match the number of columns selected above; a column added to the SELECT
        // needs this count raised too.
        for (int i = 0; i < 10; ++i)
            out << q.value(i).toString();
        return out.join('|');
    }
};

} // namespace

class TstSettings : public QObject {
    Q_OBJECT
private slots:
    // Covers the three named scanner values and 7, which none of them names; the save must keep
    // each one as loaded.
    void unchangedSaveWritesTheLoadedValuesBack_data()
    {
        QTest::addColumn<int>("scanner");
        QTest::newRow("none") << 0;
        QTest::newRow("Suprema") << 1;
        QTest::newRow("Digent") << 2;
        QTest::newRow("unknown") << 7;
    }

    // Saving without touching a control writes the loaded values back, except that the one-blank
    // backup path comes back empty, and writes the banner time to TimeCfg.INI with CRLF line ends.
    void unchangedSaveWritesTheLoadedValuesBack()
    {
        QFETCH(int, scanner);
        Settings s;
        core::G().gFingerScanner = scanner;
        SettingsWindow w;
        s.prompt.answer(core::PromptAnswer::Yes);
        // Button index 0 is the save action; the scripted Yes answers its single confirmation
        // prompt.
        w.SScmdButton_Click(0);
        QCOMPARE(s.prompt.lastTitle(), QString("프로그램 환경"));
        QCOMPARE(s.prompt.lastText(), QString("환경자료 정보를 변경 하시겠습니까?"));
        QCOMPARE(s.row(), QString("한빛|30|%1|1|2||1|0|1|0").arg(scanner));
        QCOMPARE(core::G().gFingerScanner, scanner);
        QCOMPARE(s.home.read("TimeCfg.INI"), QByteArray("[Banner]\r\nBanner Change Time=10\r\n"));
    }

    // Opens the window by name under the main window, sets every control to a value other than the
    // fixture's, and checks that one save updates the row, the globals, TimeCfg.INI, the main
    // caption and the banner timer together.
    void saveWritesTheRowTheIniTheSettingsCaptionAndBannerTimer()
    {
        Settings s;
        MDIMain main;
        auto* home = qobject_cast<frmZMain*>(main.home());
        QVERIFY(home);
        // Form_Load starts the banner timer from gBannerTime, so the interval reads 10 s as 10000
        // ms before the save changes it.
        home->Form_Load();
        QCOMPARE(home->tmrBanner()->interval(), 10000);
        auto* window = qobject_cast<SettingsWindow*>(core::ShowChildForm("frm환경자료"));
        QVERIFY(window);
        SettingsWindow& w = *window;
        // Surrounding blanks are trimmed on save and the apostrophe is stored as typed, giving
        // 새회사's in both the row and gCompanyName.
        w.txtField(0)->setText("  새회사's  ");
        w.txtField(2)->setText(" " + s.home.path() + " ");
        // In this test the chosen button or combo index becomes the stored value for the other
        // groups (deleteAfterRead 0, roster 0, keepCorrections 0, earlyArrival 1, monthRange 0,
        // upgradeFlag 1), but time-unit button 2 stores 60, and the scanner is picked by its item
        // data 2 rather than by position.
        w.timeUnit()->button(2)->click();
        w.deleteAfterRead()->button(0)->click();
        w.scanner()->setCurrentIndex(w.scanner()->findData(2));
        w.roster()->setCurrentIndex(0);
        w.keepCorrections()->button(0)->click();
        w.earlyArrival()->button(1)->click();
        w.monthRange()->button(0)->click();
        w.upgradeFlag()->button(1)->click();
        // Sixty seconds becomes Banner Change Time=60 in the INI and a 60000 ms timer interval.
        w.bannerTime()->setValue(60);
        s.prompt.answer(core::PromptAnswer::Yes);
        w.SScmdButton_Click(0);

        QCOMPARE(s.row(), "새회사's|60|2|0|0|" + s.home.path() + "|0|1|0|1");
        const auto& g = core::G();
        QCOMPARE(g.gCompanyName, QString("새회사's"));
        QCOMPARE(g.gTimeUnit, 60);
        QCOMPARE(g.gFingerScanner, 2);
        QCOMPARE(g.gBackupPath, s.home.path());
        QCOMPARE(g.gEarlyArrival, 1);
        QCOMPARE(g.gUpgradeFlag, 1);
        QCOMPARE(g.gBannerTime, QString("60"));
        QCOMPARE(s.home.read("TimeCfg.INI"), QByteArray("[Banner]\r\nBanner Change Time=60\r\n"));
        // The caption is the new company name followed by fixed text separated by runs of blanks
        // and ending in fifteen blanks.
        QCOMPARE(main.windowTitle(), "새회사's     근태/식수 관리시스템     Ver 3.18" + QString(15, ' '));
        QCOMPARE(home->tmrBanner()->interval(), 60000);
        // After the save the timer runs with the new interval.
        QVERIFY(home->tmrBanner()->isActive());
        QVERIFY(core::IsFormLoaded("frm환경자료")); // the window stays open
    }

    // Each refusal shows exactly one prompt: grade 2 is stopped by 권한제한 before any confirmation,
    // although the script would answer Yes, and grade 0 answering No sees only the confirmation.
    void refusalsChangeNothing_data()
    {
        QTest::addColumn<QString>("grade");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("title");
        QTest::newRow("grade 2") << "2" << int(core::PromptAnswer::Yes) << "권한제한";
        QTest::newRow("answered No") << "0" << int(core::PromptAnswer::No) << "프로그램 환경";
    }

    // After a refusal the edited company name reaches neither the row nor the global, the blank
    // backup path stays a blank, and TimeCfg.INI is never created.
    void refusalsChangeNothing()
    {
        QFETCH(QString, grade);
        QFETCH(int, answer);
        QFETCH(QString, title);
        Settings s;
        core::G().gOperatorGrade = grade;
        SettingsWindow w;
        w.txtField(0)->setText("다른회사");
        s.prompt.answer(core::PromptAnswer(answer));
        w.SScmdButton_Click(0);
        QCOMPARE(s.prompt.asked.size(), 1);
        QCOMPARE(s.prompt.lastTitle(), title);
        QCOMPARE(s.row(), QString("한빛|30|1|1|2| |1|0|1|0"));
        QCOMPARE(core::G().gCompanyName, QString("한빛"));
        QVERIFY(!s.home.exists("TimeCfg.INI"));
    }

    // With site 00314 a stored unit of 1 shows as the checked third button, labelled 1분단위, yet
    // saving writes 60 to the row while gTimeUnit keeps 1.
    void minuteSitesAndCompactEditions()
    {
        {
            Settings s("VORAN", "00314");
            core::G().gTimeUnit = 1;
            SettingsWindow w;
            QCOMPARE(w.timeUnit()->button(2)->text(), QString("1분단위"));
            QVERIFY(w.timeUnit()->button(2)->isChecked());
            s.prompt.answer(core::PromptAnswer::Yes);
            w.SScmdButton_Click(0);
            QVERIFY(s.row().startsWith("한빛|60|"));
            QCOMPARE(core::G().gTimeUnit, 1);
        }
        {
            // The QELM edition labels that button 60분단위, hides the early-arrival and upgrade rows,
            // and has gEarlyArrival at 1 once the window exists although the fixture set 0; the
            // save stores 1 in 조기출근설정, the eighth field of row().
            Settings s("QELM");
            SettingsWindow w;
            QCOMPARE(w.timeUnit()->button(2)->text(), QString("60분단위"));
            QVERIFY(!w.earlyArrivalRow()->isVisibleTo(&w));
            QVERIFY(!w.upgradeRow()->isVisibleTo(&w));
            QCOMPARE(core::G().gEarlyArrival, 1);
            s.prompt.answer(core::PromptAnswer::Yes);
            w.SScmdButton_Click(0);
            QCOMPARE(s.row().section('|', 7, 7), QString("1"));
        }
    }

    void backupFolderLosesOneTrailingSeparator_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("backslash") << " D:\\Backup\\ " << "D:\\Backup";
        QTest::newRow("slash") << "/srv/backup/" << "/srv/backup";
        QTest::newRow("root") << "/" << "/";
        QTest::newRow("plain") << "/srv/backup" << "/srv/backup";
    }

    void backupFolderLosesOneTrailingSeparator()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QCOMPARE(ProgramSettings::tidyBackupPath(typed), kept);
    }

    // Covers a blank path, an absent absolute folder, a relative name and a path to an existing
    // file.
    void backupRefusesAFolderThatIsNotThere_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("empty") << " ";
        QTest::newRow("missing") << "/nonexistent/backup";
        QTest::newRow("relative") << "Data";
        QTest::newRow("a file") << "Data/GenDB.MDB";
    }

    void backupRefusesAFolderThatIsNotThere()
    {
        QFETCH(QString, folder);
        Settings s;
        // Only the Data/ case is resolved inside the test home, so that path exists but names the
        // database file; the other cases are used as written.
        core::G().gBackupPath = folder.startsWith("Data/") ? s.home.file(folder) : folder;
        SettingsWindow w;
        // Button index 2 is the backup action; an unusable folder stops it with one error prompt,
        // before any confirmation.
        w.SScmdButton_Click(2);
        QCOMPARE(s.prompt.asked.size(), 1);
        QCOMPARE(s.prompt.lastTitle(), QString("경로오류"));
        QCOMPARE(s.prompt.lastText(), QString("설정된 Backup 경로가 존재하지 않습니다. 확인하시기 바랍니다."));
    }

    // Checks the backup by opening the copy as a database and reading the settings row, then shows
    // that the running program still uses its own file and can write to it.
    void backupIsADatabaseWithTheSameRowsAndTheProgramGoesOn()
    {
        Settings s;
        QVERIFY(QDir().mkpath(s.home.file("backup")));
        core::G().gBackupPath = s.home.file("backup");
        SettingsWindow w;
        w.txtField(2)->setText("/somewhere/else"); // unsaved: the saved folder counts
        s.prompt.answer(core::PromptAnswer::Yes);
        w.SScmdButton_Click(2);
        // Two prompts: the Backup 작업 confirmation, then the success report naming the full target
        // path.
        QCOMPARE(s.prompt.asked.size(), 2);
        QCOMPARE(s.prompt.asked[0].title, QString("Backup 작업"));
        QCOMPARE(s.prompt.lastTitle(), QString("Backup 성공"));
        // Gen plus the fixture clock as yyyyMMddHHmmss plus .MDB, inside the saved backup folder.
        const QString target = s.home.file("backup/Gen20240517093012.MDB");
        QCOMPARE(s.prompt.lastText(), "작업이 정상적으로 처리되었습니다. [" + target + "]");

        {
            // The copy gets its own connection name so the main connection is untouched; the block
            // ends first so no QSqlDatabase or QSqlQuery still uses the connection when
            // removeDatabase runs.
            QSqlDatabase copy = QSqlDatabase::addDatabase("QSQLITE", "copy");
            copy.setDatabaseName(target);
            QVERIFY(copy.open());
            QSqlQuery q(copy);
            QVERIFY(q.exec("SELECT 회사명, 근태시간계산 FROM 환경자료"));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toString(), QString("한빛"));
            QCOMPARE(q.value(1).toInt(), 30);
        }
        QSqlDatabase::removeDatabase("copy");

        // The program keeps working on its own database.
        QVERIFY(core::mainConn().isOpen());
        // QFileInfo equality compares the files the two paths name, so different spellings of the
        // same path still match.
        QCOMPARE(QFileInfo(core::mainConn().databaseName()), QFileInfo(s.home.file("Data/GenDB.MDB")));
        // A successful insert shows the main connection is still writable after the copy.
        QVERIFY(dashtest::exec("INSERT INTO 부서코드 VALUES ('009', '새부서')"));

        // A second backup a second later is a second file; one in the same second replaces nothing.
        s.home.setNow(QDateTime(QDate(2024, 5, 17), QTime(9, 30, 13)));
        // With the clock one second later the name ends in 093013, so this backup makes a new
        // file.
        s.prompt.answer(core::PromptAnswer::Yes);
        w.SScmdButton_Click(2);
        QVERIFY(s.home.exists("backup/Gen20240517093013.MDB"));
        const QByteArray first = s.home.read("backup/Gen20240517093013.MDB");
        s.prompt.answer(core::PromptAnswer::Yes);
        // Another backup in the same second finds its target already present: it reports Backup 실패
        // and the existing file keeps its bytes.
        w.SScmdButton_Click(2);
        QCOMPARE(s.prompt.lastTitle(), QString("Backup 실패"));
        QCOMPARE(s.home.read("backup/Gen20240517093013.MDB"), first);
    }

    // Neither case copies anything: the SQL database kind gets an information prompt titled Backup
    // 작업, and grade 2 on the local kind gets a critical 권한제한 prompt.
    void backupCopiesNothing_data()
    {
        QTest::addColumn<QString>("dbKind");
        QTest::addColumn<QString>("grade");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("icon");
        QTest::newRow("server mode") << "SQL" << "0" << "Backup 작업" << int(core::PromptIcon::Information);
        QTest::newRow("grade 2") << "MDB" << "2" << "권한제한" << int(core::PromptIcon::Critical);
    }

    // The backup folder exists and is set, so an empty folder afterwards shows the refusal came
    // only from the database kind or the grade.
    void backupCopiesNothing()
    {
        QFETCH(QString, dbKind);
        QFETCH(QString, grade);
        QFETCH(QString, title);
        QFETCH(int, icon);
        Settings s;
        QVERIFY(QDir().mkpath(s.home.file("backup")));
        core::G().gBackupPath = s.home.file("backup");
        core::G().gDBKind = dbKind;
        core::G().gOperatorGrade = grade;
        SettingsWindow w;
        s.prompt.answer(core::PromptAnswer::Yes);
        w.SScmdButton_Click(2);
        QCOMPARE(s.prompt.asked.size(), 1);
        QCOMPARE(s.prompt.lastTitle(), title);
        QCOMPARE(int(s.prompt.asked.last().icon), icon);
        QVERIFY(QDir(s.home.file("backup")).isEmpty());
    }
};

// QTEST_MAIN supplies main, creating the application object the widgets need and running each
// private slot as a test.
QTEST_MAIN(TstSettings)
#include "tst_settings.moc"
