// Reading fingerprints back: the loop over the terminal list's users (order, progress, the last
// user's job name), what a user's answer stores, and a user whose answer does not come whole.
// The engine's reply machines are fed by hand; the read's steps are the program's own.
#include "RegFixture.h"
#include "TermGrid.h"

#include "core/Database.h"
#include "core/State.h"
#include "core/db/Sql.h"
#include "registration/RegFingerRead.h"

using namespace regtest;
using users::FingerRead;
using users::TermUser;

namespace {

QString cardOf(int i) { return QStringLiteral("0012AB%1").arg(i, 2, 10, QLatin1Char('0')); }

// A case: seven users on the terminal list, the read's steps wired into the engine.
struct ReadCase : RegCase {
    explicit ReadCase(int kind)
    {
        term(kind);
        steps.termCode0 = "T0001";
        for (int i = 1; i <= 7; ++i)
            grid.rows << TermUser{i, cardOf(i), QStringLiteral("U%1").arg(i)};
        steps.actions["User_FNGReadNext"] = [this] { reader.User_FNGReadNext(engine.mFNGReadScope); };
        steps.actions["User_FNGDataSave"] = [this] { reader.User_FNGDataSave(steps.calls.last().section(' ', 1)); };
        steps.actions["User_FNGDataSaveKX1"] = [this] {
            reader.User_FNGDataSaveKX1(steps.calls.last().section(' ', 1, 1), steps.templates.last(),
                                       steps.calls.last().section(' ', 2).toInt());
        };
    }
    int fingers(const QString& card) const
    {
        return fixtures::scalar("SELECT COUNT(*) FROM 지문정보 WHERE 카드번호 = ?", {card}).toInt();
    }
    void oldTemplates(const QString& card, int n)
    {
        for (int f = 1; f <= n; ++f)
            QVERIFY(core::db::exec(core::mainConn(),
                                   "INSERT INTO 지문정보 (카드번호, 지문순번, 지문정보, 등록일자) VALUES (?, ?, 'OLD', '2020-01-01')",
                                   {card, f}));
    }
    regtest::TermGrid grid;
    FingerRead reader{engine, grid};
};

QByteArray asciiTemplate(int card, int count, int finger, int size = 384)
{
    return q(proto::ascii::fingerReadReply(std::uint32_t(0x0012AB00 + card), proto::Byte(count), proto::Byte(finger),
                                           proto::Bytes(std::size_t(size), proto::Byte(finger))));
}

} // namespace

class TstRegFingerRead : public QObject {
    Q_OBJECT
private slots:
    // Rows 2, 5, 7 selected: users 7, 5, 2 in that order, 33 %, 67 %, 100 % as they start, the
    // last one's job name as row 2 starts; each answer stored as it comes.
    void selectedUsersLastFirst()
    {
        ReadCase c(2);
        c.grid.selection = {2, 5, 7};
        c.reader.User_CommFNGRead();
        QCOMPARE(c.grid.shown, QList<int>{7});
        QCOMPARE(c.engine.display.C1Per, QString("33 %"));
        QVERIFY(c.engine.mJobName.isEmpty());
        QVERIFY(c.reader.tmrFNGRead.isActive());
        c.ascii(asciiTemplate(7, 2, 1));
        c.ascii(asciiTemplate(7, 2, 2));
        QCOMPARE(c.fingers(cardOf(7)), 2);
        QCOMPARE(c.grid.shown, (QList<int>{7, 5}));
        QCOMPARE(c.engine.display.C1Per, QString("67 %"));
        c.ascii(asciiTemplate(5, 0, 0, 0)); // none on the terminal
        QCOMPARE(c.grid.shown, (QList<int>{7, 5, 2}));
        QCOMPARE(c.engine.display.C1Per, QString("100 %"));
        QCOMPARE(c.engine.mJobName, QString("지문정보개별읽기_END"));
        // Each user was registered on the PC as it started.
        QCOMPARE(fixtures::scalar("SELECT 등록상태 FROM 사용자등록 WHERE 카드번호 = ?", {cardOf(2)}).toInt(), 2);
        QCOMPARE(fixtures::scalar("SELECT 지문송신 FROM 사용자등록 WHERE 카드번호 = ?", {cardOf(7)}).toInt(), 2);
        QCOMPARE(fixtures::scalar("SELECT LENGTH(지문정보) FROM 지문정보 WHERE 카드번호 = ? LIMIT 1", {cardOf(7)}).toInt(), 768);
    }

    void allUsersFromTheLast()
    {
        ReadCase c(2);
        c.grid.rows = c.grid.rows.mid(0, 3);
        c.reader.User_FNGRead2();
        c.ascii(asciiTemplate(3, 0, 0, 0));
        c.ascii(asciiTemplate(2, 0, 0, 0));
        QCOMPARE(c.grid.shown, (QList<int>{3, 2, 1}));
        QCOMPARE(c.engine.mJobName, QString("지문정보전체읽기_END"));
    }

    // A user without templates on the terminal has none on the PC afterwards.
    void userWithoutTemplatesLosesThem_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("ASCII") << 2;
        QTest::newRow("byte") << 3;
    }
    void userWithoutTemplatesLosesThem()
    {
        QFETCH(int, kind);
        ReadCase c(kind);
        c.oldTemplates(cardOf(1), 3);
        c.grid.selection = {1};
        c.grid.current = 1;
        if (kind == 3)
            c.reader.User_FNGRead1KX1();
        else
            c.reader.User_CommFNGRead();
        QCOMPARE(c.fingers(cardOf(1)), 3); // not before the answer
        if (kind == 3)
            c.bytes(q(proto::FingerCountReply{1, 0x0012AB01, 0}.build()));
        else
            c.ascii(asciiTemplate(1, 0, 0, 0));
        QCOMPARE(c.fingers(cardOf(1)), 0);
    }

    // Byte family: the templates sized by the module letter, stored when the last has come.
    void byteFamilyTemplatesBySize_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<int>("digits");
        QTest::newRow("S") << "S" << 768;
        QTest::newRow("N") << "N" << 800;
        QTest::newRow("D") << "D" << 960;
    }
    void byteFamilyTemplatesBySize()
    {
        QFETCH(QString, module);
        ReadCase c(3);
        core::G().gFingerModule = module;
        const std::size_t size = proto::fingerTemplateSize(module.at(0).toLatin1());
        c.oldTemplates(cardOf(4), 3);
        c.grid.current = 4;
        c.reader.User_FNGRead1KX1();
        QCOMPARE(c.engine.mJobName, QString("지문정보개별읽기_END"));
        c.bytes(q(proto::FingerCountReply{1, 0x0012AB04, 2}.build()));
        c.bytes(q(proto::FingerTemplateReply{1, 0x0012AB04, 1, proto::Bytes(size, 0x11)}.build()));
        QCOMPARE(c.fingers(cardOf(4)), 3); // the old ones until the answer is whole
        c.bytes(q(proto::FingerTemplateReply{1, 0x0012AB04, 2, proto::Bytes(size, 0x22)}.build()));
        QCOMPARE(c.fingers(cardOf(4)), 2);
        QTEST(fixtures::scalar("SELECT LENGTH(지문정보) FROM 지문정보 WHERE 카드번호 = ? AND 지문순번 = 2", {cardOf(4)}).toInt(),
              "digits");
        QCOMPARE(fixtures::scalar("SELECT 지문송신 FROM 사용자등록 WHERE 카드번호 = ?", {cardOf(4)}).toInt(), 2);
        QVERIFY(!c.reader.tmrFNGReadChk.isActive());
    }

    // Silence in the middle of a user: asked again three times, then the read gives up and the
    // card keeps the templates it had.
    void silentTerminalMidUser_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("ASCII") << 2;
        QTest::newRow("byte") << 3;
    }
    void silentTerminalMidUser()
    {
        QFETCH(int, kind);
        ReadCase c(kind);
        core::G().gFingerModule = "S";
        c.oldTemplates(cardOf(6), 3);
        c.grid.selection = {3, 6};
        if (kind == 3)
            c.reader.User_FNGRead1KX1();
        else
            c.reader.User_CommFNGRead();
        c.reader.tmrFNGRead_Timer(); // the request for row 6
        QVERIFY(c.reader.tmrFNGReadChk.isActive());
        if (kind == 3) {
            c.bytes(q(proto::FingerCountReply{1, 0x0012AB06, 2}.build()));
            c.bytes(q(proto::FingerTemplateReply{1, 0x0012AB06, 1, proto::Bytes(384, 0x11)}.build()));
        } else {
            c.ascii(asciiTemplate(6, 2, 1));
        }
        for (int ask = 1; ask <= FingerRead::kAsksAgain; ++ask) {
            c.reader.tmrFNGReadChk_Timer();
            QVERIFY(c.reader.active());
            QCOMPARE(c.grid.shown, QList<int>{6}); // the same user, the progress not moved on
            c.reader.tmrFNGRead_Timer();
        }
        c.reader.tmrFNGReadChk_Timer();
        QVERIFY(!c.reader.active());
        QCOMPARE(c.engine.display.ctTextMsg, users::regtext::kGaveUp);
        QVERIFY(c.engine.mFNGReadIndex < 0);
        QCOMPARE(c.grid.reloads, 1);
        QCOMPARE(c.fingers(cardOf(6)), 3);
        QCOMPARE(fixtures::scalar("SELECT COUNT(*) FROM 지문정보 WHERE 지문정보 = 'OLD'").toInt(), 3);
    }

    // A bad frame has the engine ask for the same user again: the fourth in a row gives up.
    void badFramesGiveUp()
    {
        ReadCase c(2);
        c.grid.selection = {1, 2};
        c.reader.User_CommFNGRead();
        QByteArray bad = asciiTemplate(2, 1, 1);
        bad[bad.size() - 1] = char(bad.at(bad.size() - 1) ^ 0x55);
        for (int i = 0; i < FingerRead::kAsksAgain; ++i) {
            c.ascii(bad);
            QVERIFY(c.reader.active());
        }
        c.ascii(bad);
        QVERIFY(!c.reader.active());
        QCOMPARE(c.engine.display.ctTextMsg, users::regtext::kGaveUp);
        QCOMPARE(c.grid.shown, QList<int>{2});
    }
};

QTEST_MAIN(TstRegFingerRead)
#include "tst_regfingerread.moc"
