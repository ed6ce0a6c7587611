// The two reply machines of the registration engine, fed reply by reply: what each reply logs,
// shows, changes and starts, by the job state it meets; the statements it runs on 사용자등록.
#include "RegFixture.h"

#include "core/State.h"
#include "fixtures/TestDatabase.h"

using regtest::asciiFrame;
using regtest::byteReply;
using regtest::hex;
using regtest::q;
using regtest::RegCase;

namespace {

// Builds an ASCII-family frame whose payload is only the given literal letters, such as "OK", "EN"
// or "ST", by handing them to asciiFrame.
QByteArray ascii2(const char* name, const char* letters) { return asciiFrame(name, QByteArray(letters)); }

// Wraps proto::ascii::countReply for a reply name such as "USE_CT" or "FNG_CT". The count is
// narrowed to 16 bits, so a value above 65535 would wrap. The counts used here, 0 to 1234, all
// fit.
QByteArray count16(const char* name, int n)
{
    return q(proto::ascii::countReply(name, std::uint16_t(n)));
}

QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char(v >> (8 * i));
    return b;
}

// Reads one integer column of 사용자등록 for terminal 'T0001' and the given card. It returns -1 when
// the statement fails or no row matches, so a missing row is never mistaken for a stored 0. The
// column name is written into the statement text rather than bound, so it must be a real column
// name; the card number is bound.
int regValue(const char* column, const char* card)
{
    QSqlQuery qy(core::mainConn());
    qy.prepare(QStringLiteral("SELECT %1 FROM 사용자등록 WHERE 단말기코드 = 'T0001' AND 카드번호 = ?").arg(column));
    qy.addBindValue(QString(card));
    // exec() runs before next(), and next() places the query on the first row. If either fails,
    // the value is -1.
    return qy.exec() && qy.next() ? qy.value(0).toInt() : -1;
}

void addReg(const char* card, int state, int sent)
{
    linktest::LinkCase::exec("INSERT INTO 사용자등록 (단말기코드, 카드번호, 등록순번, 등록상태, 지문송신) VALUES ('T0001', ?, 1, ?, ?)",
                             {card, state, sent});
}

} // namespace

// QtTest runs each private slot as one test, and each slot named with "_data" supplies the rows of
// the slot of the same name. Every test builds its own RegCase, so no engine, database or timer
// state carries over from one test or row to the next. Step methods are not run; their names are
// recorded in c.steps.calls, which is what most checks compare.
class TstRegMachines : public QObject {
    Q_OBJECT
private slots:
    // --- ASCII family: "NET" ---------------------------------------------------------------

    void onokStartsTheJobByItsName_data()
    {
        // Columns: the job set before NET_ON, the job name expected after it, the one step
        // expected to start (empty for none), and the expected mOneWork and mWorkName.
        QTest::addColumn<QString>("job");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("oneWork");
        QTest::addColumn<QString>("workName");
        // The version check starts no recorded step and leaves the job name empty. What it starts
        // is tmrVer, checked at the end.
        QTest::newRow("버전확인") << "버전확인" << "" << "" << "" << "";
        QTest::newRow("사용자포멧") << "사용자포멧" << "" << "User_CommUserFormat" << "" << "";
        // The register-all job keeps its name and begins by formatting the terminal's user memory.
        QTest::newRow("사용자카드등록") << "사용자카드등록" << "사용자카드등록" << "User_CommUserFormat" << "" << "";
        // A one-user add writes the fingerprint first, sets mOneWork to ONEADD and replaces the
        // preset work name with 개별개수확인. The one-user delete row does the same with ONEDEL and
        // User_CommUserDelete.
        QTest::newRow("개별등록") << "개별등록" << "" << "User_CommFNGWrite" << "ONEADD" << "개별개수확인";
        QTest::newRow("개별삭제") << "개별삭제" << "" << "User_CommUserDelete" << "ONEDEL" << "개별개수확인";
        QTest::newRow("지문정보개별읽기") << "지문정보개별읽기" << "" << "User_CommFNGRead" << "" << "";
        QTest::newRow("지문정보전체읽기") << "지문정보전체읽기" << "" << "User_FNGRead2" << "" << "";
        // The configuration read is renamed 시간읽기, so its later CFG_RD reply goes on to read the
        // clock (see the "CFG RD, clock next" row further down).
        QTest::newRow("환경읽기") << "환경읽기" << "시간읽기" << "User_CommCfgRead" << "" << "";
        QTest::newRow("환경쓰기") << "환경쓰기" << "" << "User_CommCfgWrite" << "" << "";
        QTest::newRow("시간쓰기") << "시간쓰기" << "" << "User_CommTimeWrite" << "" << "";
        QTest::newRow("PG진입") << "PG진입" << "" << "" << "" << "";
        // A job name missing from the table keeps its name and starts nothing.
        QTest::newRow("another name") << "사용자카드읽기" << "사용자카드읽기" << "" << "" << "";
    }
    void onokStartsTheJobByItsName()
    {
        QFETCH(QString, job);
        QFETCH(QString, after);
        QFETCH(QString, step);
        QFETCH(QString, oneWork);
        QFETCH(QString, workName);
        RegCase c;
        c.term(1);
        c.engine.mJobName = job;
        // Preset so that every row with an empty expected work name shows NET_ON clearing it.
        c.engine.mWorkName = "KX1개별등록작업";
        // Every row expects this read scope to be emptied by NET_ON.
        c.engine.mFNGReadScope = "ALL";
        // The version text with an "(F1)" tag is in place before the reply. Every row expects
        // mFingerModel to be set afterwards.
        c.engine.display.ctTextVersion = "TRM-2700F (F1)     Date : 2021";
        // All three connection timers run, so the checks can show NET_ON stops each of them.
        c.engine.tmrConnCheck.start(60000);
        c.engine.tmrConnpgb.start(60000);
        c.engine.tmrConnCfgpgb.start(60000);

        // The NET_ON reply carries device 1, matching the terminal set up by c.term(1).
        c.ascii(q(proto::ascii::netReply("NET_ON", 1)));

        QCOMPARE(c.engine.mJobName, after);
        // The job's first step is the only call allowed. A row with an empty step allows none.
        QCOMPARE(c.steps.calls, step.isEmpty() ? QStringList() : QStringList{step});
        QCOMPARE(c.engine.mOneWork, oneWork);
        QCOMPARE(c.engine.mWorkName, workName);
        QCOMPARE(c.engine.mFNGReadScope, QString());
        QVERIFY(c.engine.mFingerModel);
        QCOMPARE(c.engine.display.ctTextMsg, QString(" 연결정보 대기중..."));
        QVERIFY(!c.engine.tmrConnCheck.isActive());
        QVERIFY(!c.engine.tmrConnpgb.isActive());
        QVERIFY(!c.engine.tmrConnCfgpgb.isActive());
        // Exactly one "User Connect OK" line is logged, whatever the job.
        QCOMPARE(c.logLines("User Connect OK").size(), 1);
        // The version check asks at once and repeats by tmrVer.
        QCOMPARE(c.engine.tmrVer.isActive(), job == "버전확인");
    }

    void onokFromAnotherDeviceStartsNothing()
    {
        // The reply names device 2 while the case was set up with term(1, 1). The engine shows the
        // number it received, drops the job without starting it, and starts the disconnect.
        RegCase c;
        c.term(1, 1);
        c.engine.mJobName = "사용자카드등록";
        c.engine.tmrConnCheck.start(60000);
        c.ascii(q(proto::ascii::netReply("NET_ON", 2)));
        QCOMPARE(c.engine.display.ctTextMsg, QString(" 기기번호를 정확히 설정하시기 바랍니다. 기기번호 = 2"));
        QVERIFY(c.steps.calls.isEmpty());
        // The job is cleared even though none of its steps ran.
        QCOMPARE(c.engine.mJobName, QString());
        QVERIFY(!c.engine.tmrConnCheck.isActive());
        QVERIFY(c.engine.tmrDisconn.isActive()); // NET_XX follows
        QVERIFY(c.logLines("User Connect OK").isEmpty());
    }

    void xxokEndsTheJobAndRestoresTheListPlace_data()
    {
        // dataRows is how many rows the reloaded list reports. rows is the selection expected to
        // be restored from mListRow.
        QTest::addColumn<int>("dataRows");
        QTest::addColumn<QList<int>>("rows");
        // With 5 rows, the saved row 3 still exists and is selected again. With only 2, row 3 is
        // past the end and nothing is selected. The top row 2 is restored in both cases.
        QTest::newRow("row still there") << 5 << QList<int>{3};
        QTest::newRow("row beyond the reloaded list") << 2 << QList<int>{};
    }
    void xxokEndsTheJobAndRestoresTheListPlace()
    {
        QFETCH(int, dataRows);
        QFETCH(QList<int>, rows);
        RegCase c;
        c.term(2);
        c.engine.mJobName = "사용자카드읽기";
        c.engine.mWorkName = "개별개수확인";
        c.engine.mOneWork = "ONEADD";
        c.engine.mFNGReadScope = "ONE";
        // The list place saved before the job: selected row 3, top row 2.
        c.engine.mListRow = 3;
        c.engine.mListTopRow = 2;
        // The shown fingerprint count comes from mTermFNGCount with a thousands separator: 1234
        // becomes "1,234".
        c.engine.mTermFNGCount = 1234;
        c.engine.display.ctTextVersion = "TRM-2700F (F1)     Date : 2021";
        c.engine.display.connBarShown = true;
        c.engine.tmrSndDataChk.start(60000);
        // Fixture values: the reloaded list's row count, and the card count (12) that the finished
        // job reports on the count line.
        c.steps.dataRows = dataRows;
        c.steps.termRows = 12;

        c.ascii(q(proto::ascii::netReply("NET_XX", 1)));

        // NET_XX reloads the registration list and starts no other step.
        QCOMPARE(c.steps.calls, QStringList{"User_RegListView"});
        QCOMPARE(c.steps.topRows, QList<int>{2});
        QCOMPARE(c.steps.rows, rows);
        QCOMPARE(c.engine.display.ctTextMsg, QString(" 통신작업이 완료되었습니다."));
        // Card count 12 from steps.termRows and fingerprint count 1,234 from mTermFNGCount, joined
        // on one line.
        QCOMPARE(c.engine.display.ctTextCount, QString("(카드개수 : 12   지문개수 : 1,234)"));
        QVERIFY(!c.engine.display.connBarShown);
        // The job is over, and nothing of it lingers into the next.
        QCOMPARE(c.engine.mJobName, QString());
        QCOMPARE(c.engine.mWorkName, QString());
        QCOMPARE(c.engine.mOneWork, QString());
        QCOMPARE(c.engine.mFNGReadScope, QString());
        QVERIFY(!c.engine.tmrSndDataChk.isActive());
        QCOMPARE(c.logLines("User Disconnect OK").size(), 1);
    }

    // A one-user delete whose fingerprint delete the terminal refused goes on to its end, but
    // the terminal's "XXOK" does not report it done: the refusal stays on the message line.
    void aRefusedDeleteIsNotReportedDone()
    {
        RegCase c;
        // The registered name is what appears in the failure message, so the card must exist
        // before the reply arrives.
        c.registerCard("T0001", "0012AB34", "홍길동");
        c.term(2);
        // The terminal code reported by the steps matches the code the card was registered under,
        // so the card in the reply resolves to 홍길동.
        c.steps.termCode0 = "T0001";
        c.engine.mOneWork = "ONEDEL";
        // A two-entry queue shows the refused delete still advancing mSendIndex from 0 to 1.
        c.engine.mSendList = QStringList{"E0", "E1"};
        // The payload is the card number bytes followed by the refusal status "FA".
        c.ascii(asciiFrame("FNG_DE", hex("0012AB34") + "FA"));
        QCOMPARE(c.engine.mSendIndex, 1);
        c.ascii(q(proto::ascii::netReply("NET_XX", 1)));
        QCOMPARE(c.logLines("User Disconnect OK").size(), 1);
        QCOMPARE(c.engine.display.ctTextMsg, QString(" 홍길동 [지문삭제실패]"));
        // The next job starts afresh: its end is done again.
        c.engine.User_CommOpen();
        c.ascii(q(proto::ascii::netReply("NET_XX", 1)));
        QCOMPARE(c.engine.display.ctTextMsg, QString(" 통신작업이 완료되었습니다."));
    }

    // NET_PG is neither NET_ON nor NET_XX. It is logged as an unknown reply, and the job and steps
    // are left alone.
    void otherNetOperationsAreOnlyLogged()
    {
        RegCase c;
        c.term(0);
        c.engine.mJobName = "환경읽기";
        c.ascii(q(proto::ascii::netReply("NET_PG", 1)));
        QCOMPARE(c.logLines("User Connect 알수없는 응답내용").size(), 1);
        QCOMPARE(c.engine.mJobName, QString("환경읽기"));
        QVERIFY(c.steps.calls.isEmpty());
    }

    // --- ASCII family: "APP", "CFG", "RTC" --------------------------------------------------------

    void versionReplyChoosesTheCount_data()
    {
        // Columns: the version text in the reply, mOneWork before it, the count step expected, and
        // whether the terminal is refused with a prompt.
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("oneWork");
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("refused");
        // An "(F" terminal at Ver 1.20 asked for a one-user add is refused. The same version with
        // no one-user work goes on to the fingerprint count.
        QTest::newRow("fingerprint, old, one-user add") << "Ver 1.20 (F1)" << "ONEADD" << "" << true;
        QTest::newRow("fingerprint, old, no one-user work") << "Ver 1.20 (F1)" << "" << "User_CommFNGCount" << false;
        // The KX1 tag at the same old version is not refused, and neither is "(F" at Ver 1.30 with
        // a one-user delete.
        QTest::newRow("KX1 text, old, one-user add") << "Ver 1.20 (KX1S)" << "ONEADD" << "User_CommFNGCount" << false;
        QTest::newRow("fingerprint, new") << "Ver 1.30 (F1)" << "ONEDEL" << "User_CommFNGCount" << false;
        // No module tag makes this a non-fingerprint model, so the user count is asked instead of
        // the fingerprint count.
        QTest::newRow("no fingerprint module") << "Ver 1.10" << "ONEADD" << "User_CommUserCount" << false;
    }
    void versionReplyChoosesTheCount()
    {
        QFETCH(QString, version);
        QFETCH(QString, oneWork);
        QFETCH(QString, step);
        QFETCH(bool, refused);
        RegCase c;
        c.term(2);
        c.engine.mOneWork = oneWork;
        // tmrVer is started so the check can show the version reply stops it.
        c.engine.tmrVer.start(60000);
        c.ascii(q(proto::ascii::versionReply(version.toStdString(), "2021-03-15")));

        QVERIFY(!c.engine.tmrVer.isActive());
        // The shown version is the reply's version text, five spaces, "Date : " and the reply's
        // date.
        QCOMPARE(c.engine.display.ctTextVersion, version + "     Date : 2021-03-15");
        // A model counts as fingerprint when its text holds "(F" or "(KX1". "Ver 1.10" holds
        // neither, so its one-user buttons stay hidden.
        const bool finger = version.contains("(F") || version.contains("(KX1");
        QCOMPARE(c.engine.mFingerModel, finger);
        QCOMPARE(c.engine.display.oneUserButtonsShown, finger);
        // The refusal asks the user to upgrade, starts no step, clears the job and one-user work,
        // and starts the disconnect.
        if (refused) {
            QCOMPARE(c.prompt.lastTitle(), QString("작업불가"));
            QCOMPARE(c.prompt.lastText(), QString("개인별 등록 및 확인작업을 수행한다면 단말기 Upgrade를 수행하십시오."));
            QVERIFY(c.steps.calls.isEmpty());
            QCOMPARE(c.engine.mJobName, QString());
            QCOMPARE(c.engine.mOneWork, QString());
            QVERIFY(c.engine.tmrDisconn.isActive());
        } else {
            QVERIFY(c.prompt.asked.isEmpty());
            // Otherwise the terminal's card list is cleared before the count, and the job becomes
            // 사용자카드읽기 so the count reply is handled as part of a read.
            QCOMPARE(c.steps.calls, (QStringList{"clearTermCard", step}));
            QCOMPARE(c.engine.mJobName, QString("사용자카드읽기"));
        }
    }

    void configAndClockReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("job");
        QTest::addColumn<QString>("jobAfter");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("disconnect");
        QTest::addColumn<QString>("logText");
        // A confirmed configuration write is followed by reading the configuration back.
        QTest::newRow("CFG WR") << ascii2("CFG_WR", "OK") << "" << "" << QStringList{"User_CommCfgRead"} << false
                                << "Comm Config Write OK";
        // A 250-byte configuration payload is handed to User_SigCfgData. Under 시간읽기 the clock read
        // follows and the job name is cleared.
        QTest::newRow("CFG RD, clock next") << asciiFrame("CFG_RD", QByteArray(250, 'x')) << "시간읽기" << ""
                                            << QStringList{"User_SigCfgData", "User_CommTimeRead"} << false
                                            << "Comm Config Read OK";
        // With no job waiting, the configuration read is the last step and the disconnect starts.
        QTest::newRow("CFG RD, last") << asciiFrame("CFG_RD", QByteArray(250, 'x')) << "" << ""
                                      << QStringList{"User_SigCfgData"} << true << "Comm Config Read OK";
        // An unknown CFG operation is only logged.
        QTest::newRow("CFG other") << ascii2("CFG_ZZ", "OK") << "" << "" << QStringList{} << false
                                   << "Comm Config 알수없는 응답내용";
        // A clock read starts the local clock display and then disconnects. A clock write is
        // followed by reading the clock back.
        QTest::newRow("RTC RD") << asciiFrame("RTC_RD", hex("24 03 09 17 05 00")) << "" << ""
                                << QStringList{"startTermClock"} << true << "Comm Time Read";
        QTest::newRow("RTC WR") << ascii2("RTC_WR", "OK") << "" << "" << QStringList{"User_CommTimeRead"} << false
                                << "Comm Time Write";
        // An unknown RTC operation is logged under "Comm Clock", not "Comm Time".
        QTest::newRow("RTC other") << ascii2("RTC_ZZ", "OK") << "" << "" << QStringList{} << false
                                   << "Comm Clock 알수없는 응답내용";
    }
    void configAndClockReplies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, job);
        QFETCH(QString, jobAfter);
        QFETCH(QStringList, steps);
        QFETCH(bool, disconnect);
        QFETCH(QString, logText);
        RegCase c;
        c.term(0);
        c.engine.mJobName = job;
        c.ascii(reply);
        QCOMPARE(c.steps.calls, steps);
        QCOMPARE(c.engine.mJobName, jobAfter);
        QCOMPARE(c.engine.tmrDisconn.isActive(), disconnect);
        QCOMPARE(c.logLines(logText).size(), 1);
        // Only the clock-read row has a clock text and message to check.
        if (QTest::currentDataTag() == QByteArray("RTC RD")) {
            QCOMPARE(c.engine.display.ctTextRTC, QString("2024-03-09 17:05:00"));
            QCOMPARE(c.engine.display.ctTextMsg, QString(" 단말기 시간읽기 완료"));
        }
    }

    // --- ASCII family: "USE" --------------------------------------------------------------------

    void userCount_data()
    {
        // Columns: the count n in the USE_CT reply, the job and work before it, the model kind,
        // the expected bar maximum, the message, the step that follows, and the expected
        // mSendIndex.
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("job");
        QTest::addColumn<QString>("work");
        QTest::addColumn<bool>("finger");
        QTest::addColumn<int>("max");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("sendIndex");
        // 0x04D2 is 1234. The expected bar maxima fit the count divided by 12 and rounded up,
        // never below 1: 1234 gives 103, while 5 and 0 give 1.
        QTest::newRow("1234, user read next") << 0x04D2 << "사용자카드읽기" << "개별개수확인" << true << 103
                                              << " 사용자카드 갯수 : 1,234" << "User_CommUserRead" << 0;
        // As an answer to the one-user count work, the reply moves the send queue to index 1 and
        // starts tmrSndData instead of starting a step.
        QTest::newRow("0, one-user count") << 0 << "" << "개별개수확인" << true << 1 << " 사용자카드 갯수 : 0" << "" << 1;
        // Outside any job, a fingerprint model goes on to the fingerprint count and any other
        // model stops there.
        QTest::newRow("fingerprint model") << 5 << "" << "" << true << 1 << " 사용자카드 갯수 : 5" << "User_CommFNGCount" << 0;
        QTest::newRow("other model") << 5 << "" << "" << false << 1 << " 사용자카드 갯수 : 5" << "" << 0;
    }
    void userCount()
    {
        QFETCH(int, n);
        QFETCH(QString, job);
        QFETCH(QString, work);
        QFETCH(bool, finger);
        QFETCH(int, max);
        QFETCH(QString, shown);
        QFETCH(QString, step);
        QFETCH(int, sendIndex);
        RegCase c;
        c.term(2);
        c.engine.mJobName = job;
        c.engine.mWorkName = work;
        c.engine.mFingerModel = finger;
        // Three queue entries, so an advance to index 1 is visible.
        c.engine.mSendList = QStringList{"A", "B", "C"};
        // The bar's value is preset so the check can show the count reply resets it to 0.
        c.engine.display.pgbSigValue = 4;
        c.ascii(count16("USE_CT", n));
        QCOMPARE(c.engine.mTermUserCount, n);
        QCOMPARE(c.engine.display.pgbSigMax, max);
        QCOMPARE(c.engine.display.pgbSigValue, 0);
        QCOMPARE(c.engine.display.ctTextMsg, shown);
        QCOMPARE(c.steps.calls, step.isEmpty() ? QStringList() : QStringList{step});
        QCOMPARE(c.engine.mSendIndex, sendIndex);
        QCOMPARE(c.engine.tmrSndData.isActive(), sendIndex == 1);
        // A count answering the 사용자카드읽기 job clears the job. Any other job name stays.
        QCOMPARE(c.engine.mJobName, job == "사용자카드읽기" ? QString() : job);
    }

    void userFormatAndWriteReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("job");
        QTest::addColumn<bool>("finger");
        QTest::addColumn<int>("entries"); // send list length, index 0 being sent
        QTest::addColumn<QString>("jobAfter");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("shown");
        // "ST" only reports that the format is running.
        QTest::newRow("FM ST") << ascii2("USE_FM", "ST") << "" << false << 0 << "" << QStringList{}
                               << " 사용자카드 초기화 작업중...";
        // When the format ends under the register-all job on a fingerprint model, the job is
        // renamed 지문전체삭제 and card writing begins.
        QTest::newRow("FM EN, register all") << ascii2("USE_FM", "EN") << "사용자카드등록" << true << 0 << "지문전체삭제"
                                             << QStringList{"clearTermCard", "User_CommUserWrite"} << " 사용자카드 초기화 완료";
        // With no job, a fingerprint model erases fingerprints next, while a non-fingerprint model
        // recounts users under 사용자카드읽기.
        QTest::newRow("FM EN, fingerprint model") << ascii2("USE_FM", "EN") << "" << true << 0 << ""
                                                  << QStringList{"clearTermCard", "User_CommFNGFormat"}
                                                  << " 사용자카드 초기화 완료";
        QTest::newRow("FM EN, lone format") << ascii2("USE_FM", "EN") << "" << false << 0 << "사용자카드읽기"
                                            << QStringList{"clearTermCard", "User_CommUserCount"} << " 사용자카드 초기화 완료";
        // A write acknowledged while a second entry waits moves mSendIndex to 1 and starts
        // tmrSndData, with no step call.
        QTest::newRow("WR OK, more") << asciiFrame("USE_WR", hex("0100") + "OK") << "지문전체삭제" << true << 2
                                     << "지문전체삭제" << QStringList{} << " 사용자카드 등록중...";
        // The last write under 지문전체삭제 on a fingerprint model renames the job 지문전체등록 and erases
        // fingerprints before they are sent.
        QTest::newRow("WR OK, last, fingerprint") << asciiFrame("USE_WR", hex("0100") + "OK") << "지문전체삭제" << true << 1
                                                  << "지문전체등록" << QStringList{"User_CommFNGFormat"} << " 사용자카드 등록완료";
        // The last write under any other job name starts nothing and keeps the empty job.
        QTest::newRow("WR OK, last, other job") << asciiFrame("USE_WR", hex("0100") + "OK") << "" << true << 1 << ""
                                                << QStringList{} << " 사용자카드 등록완료";
        // Without a fingerprint module, the last write recounts users instead of erasing
        // fingerprints.
        QTest::newRow("WR OK, last, no fingerprint") << asciiFrame("USE_WR", hex("0100") + "OK") << "지문전체삭제" << false
                                                     << 1 << "사용자카드읽기" << QStringList{"User_CommUserCount"}
                                                     << " 사용자카드 등록완료";
        // A refused write leaves the index at 0, keeps the watchdog running and logs "User Write
        // Fail".
        QTest::newRow("WR FA") << asciiFrame("USE_WR", hex("0100") + "FA") << "지문전체삭제" << true << 2 << "지문전체삭제"
                               << QStringList{} << " 사용자카드 등록실패";
        // "PG" only shows read progress. "EN" hands the collected data to User_UserDataProc.
        QTest::newRow("RD PG") << ascii2("USE_RD", "PG") << "" << false << 0 << "" << QStringList{}
                               << " 사용자 카드정보 읽기중...";
        QTest::newRow("RD EN") << ascii2("USE_RD", "EN") << "" << false << 0 << "" << QStringList{"User_UserDataProc"}
                               << " 사용자 카드정보 읽기 완료";
    }
    void userFormatAndWriteReplies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, job);
        QFETCH(bool, finger);
        QFETCH(int, entries);
        QFETCH(QString, jobAfter);
        QFETCH(QStringList, steps);
        QFETCH(QString, shown);
        RegCase c;
        c.term(2);
        c.engine.mJobName = job;
        c.engine.mFingerModel = finger;
        for (int i = 0; i < entries; ++i)
            c.engine.mSendList << QString("E%1").arg(i);
        // The send watchdog runs before the reply. It must stop on every acknowledged write and on
        // the end of a read.
        c.engine.tmrSndDataChk.start(60000);
        c.ascii(reply);
        QCOMPARE(c.steps.calls, steps);
        QCOMPARE(c.engine.mJobName, jobAfter);
        QCOMPARE(c.engine.display.ctTextMsg, shown);
        const bool refused = QTest::currentDataTag() == QByteArray("WR FA");
        const bool written = QByteArray(QTest::currentDataTag()).startsWith("WR OK");
        // Every "WR OK" row moves the queue from 0 to 1. Every other row leaves it at 0.
        QCOMPARE(c.engine.mSendIndex, written ? 1 : 0);
        // tmrSndData starts only when an entry remains after the one just acknowledged.
        QCOMPARE(c.engine.tmrSndData.isActive(), written && entries > 1);
        // The end of a read answers the read's watch as well.
        const bool readEnd = QTest::currentDataTag() == QByteArray("RD EN");
        QCOMPARE(c.engine.tmrSndDataChk.isActive(), !written && !readEnd);
        if (refused)
            QCOMPARE(c.logLines("User Write Fail").size(), 1);
        if (QTest::currentDataTag() == QByteArray("RD EN"))
            QVERIFY(c.engine.tmrDisconn.isActive()); // the disconnect starts before the analysis
    }

    // --- ASCII family: "FNG", "ONE" ---------------------------------------------------------------

    void fingerCountAppendsToTheUserCount()
    {
        // USE_CT is sent first so the user count 1234 is stored. Answering 사용자카드읽기 clears the job,
        // so the job is set again before FNG_CT.
        RegCase c;
        c.term(2);
        c.engine.mJobName = "사용자카드읽기";
        c.ascii(count16("USE_CT", 1234));
        c.engine.mJobName = "사용자카드읽기";
        // Only the calls made for FNG_CT are compared.
        c.steps.calls.clear();
        c.ascii(count16("FNG_CT", 256));
        // The fingerprint count is added after the stored user count on the same message line.
        QCOMPARE(c.engine.display.ctTextMsg, QString(" 사용자카드 갯수 : 1,234   지문 갯수 : 256"));
        QCOMPARE(c.engine.mTermFNGCount, 256);
        // 256 fingerprints give 22, fitting the same rounding as the user count: 256 over 12 is
        // 21.3, rounded up.
        QCOMPARE(c.engine.display.pgbSigMax, 22);
        // In this job, the fingerprint count goes back to the user count and keeps the job name.
        QCOMPARE(c.steps.calls, QStringList{"User_CommUserCount"});
        QCOMPARE(c.engine.mJobName, QString("사용자카드읽기"));
    }

    void fingerprintWriteAndDelete_data()
    {
        // Columns: the reply, the queue length, the expected mSendIndex and 지문송신 after it, the
        // message, the steps and the log line.
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("sendIndex");
        QTest::addColumn<int>("sentAfter"); // 지문송신 of the card
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("logText");
        // The card bytes match the card registered in the test body, so replies resolve to 홍길동.
        const QByteArray card = hex("0012AB34");
        // An accepted write raises 지문송신 from 2 to 3. The message shows mSendIndex after the reply
        // over mFNGToSend: 1 / 4.
        QTest::newRow("WR OK, more") << asciiFrame("FNG_WR", card + "OK") << 3 << 1 << 3 << " 홍길동 [지문등록성공]  1 / 4"
                                     << QStringList{} << "FNG Write OK";
        // With one entry, the accepted write ends the queue and starts the fingerprint count under
        // 사용자카드읽기.
        QTest::newRow("WR OK, last") << asciiFrame("FNG_WR", card + "OK") << 1 << 1 << 3 << " 홍길동 [지문등록성공]  1 / 4"
                                     << QStringList{"User_CommFNGCount"} << "FNG Write OK";
        // A refusal "FA" or a full store "FU" keeps 지문송신 at 2, leaves the index at 0 and shows 0 /
        // 4.
        QTest::newRow("WR FA") << asciiFrame("FNG_WR", card + "FA") << 3 << 0 << 2 << " 홍길동 [지문등록실패]  0 / 4"
                               << QStringList{} << "FNG Write Fail";
        QTest::newRow("WR FU") << asciiFrame("FNG_WR", card + "FU") << 3 << 0 << 2 << " 홍길동 [지문등록초과]  0 / 4"
                               << QStringList{} << "FNG Write FULL";
        // An accepted delete sets 지문송신 to 0 and moves the queue.
        QTest::newRow("DE OK") << asciiFrame("FNG_DE", card + "OK") << 3 << 1 << 0 << " 홍길동 [지문삭제성공]" << QStringList{}
                               << "FNG Delete OK";
        // A refused delete moves the queue but leaves what the terminal was sent.
        QTest::newRow("DE FA") << asciiFrame("FNG_DE", card + "FA") << 3 << 1 << 2 << " 홍길동 [지문삭제실패]" << QStringList{}
                               << "FNG Delete Fail";
    }
    void fingerprintWriteAndDelete()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, entries);
        QFETCH(int, sendIndex);
        QFETCH(int, sentAfter);
        QFETCH(QString, shown);
        QFETCH(QStringList, steps);
        QFETCH(QString, logText);
        RegCase c;
        c.registerCard("T0001", "0012AB34", "홍길동");
        // Every row starts from 지문송신 2, so each change is visible.
        c.exec("UPDATE 사용자등록 SET 지문송신 = 2");
        c.term(2);
        c.steps.termCode0 = "T0001";
        for (int i = 0; i < entries; ++i)
            c.engine.mSendList << QString("E%1").arg(i);
        // The total shown after the slash in the write messages.
        c.engine.mFNGToSend = 4;
        c.engine.tmrSndDataChk.start(60000);
        c.ascii(reply);
        QCOMPARE(c.engine.display.ctTextMsg, shown);
        QCOMPARE(c.engine.mSendIndex, sendIndex);
        // The watchdog stops exactly when the queue moved.
        QCOMPARE(c.engine.tmrSndDataChk.isActive(), sendIndex == 0);
        QCOMPARE(c.steps.calls, steps);
        QCOMPARE(regValue("지문송신", "0012AB34"), sentAfter);
        QCOMPARE(c.logLines(logText).size(), 1);
        if (steps.contains("User_CommFNGCount"))
            QCOMPARE(c.engine.mJobName, QString("사용자카드읽기"));
    }

    void fingerprintFormat_data()
    {
        // Columns: the FNG_FM status, the model kind, the job before, the expected steps, the job
        // after, and 지문송신 after.
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("finger");
        QTest::addColumn<QString>("job");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("jobAfter");
        QTest::addColumn<int>("sentAfter");
        // A finished erase under 지문전체등록 prepares the fingerprint send for T0001, reloads the list,
        // clears the job and resets 지문송신 to 0.
        QTest::newRow("EN, register all") << "EN" << true << "지문전체등록"
                                          << QStringList{"User_FNGSendPrepare T0001", "User_RegListView"} << "" << 0;
        // A lone erase on a fingerprint model goes on to count fingerprints under 사용자카드읽기.
        QTest::newRow("EN, lone format") << "EN" << true << "" << QStringList{"User_CommFNGCount", "User_RegListView"}
                                         << "사용자카드읽기" << 0;
        QTest::newRow("EN, no fingerprint model") << "EN" << false << "" << QStringList{"User_RegListView"} << "" << 0;
        // "ER" and an unknown status both keep 지문송신 at 2. Only "ER" starts the disconnect.
        QTest::newRow("ER") << "ER" << true << "" << QStringList{"User_RegListView"} << "" << 2;
        QTest::newRow("unknown") << "XY" << true << "" << QStringList{"User_RegListView"} << "" << 2;
    }
    void fingerprintFormat()
    {
        QFETCH(QString, status);
        QFETCH(bool, finger);
        QFETCH(QString, job);
        QFETCH(QStringList, steps);
        QFETCH(QString, jobAfter);
        QFETCH(int, sentAfter);
        RegCase c;
        c.registerCard("T0001", "0012AB34", "홍길동");
        c.exec("UPDATE 사용자등록 SET 지문송신 = 2");
        c.term(2);
        c.steps.termCode0 = "T0001";
        c.engine.mFingerModel = finger;
        c.engine.mJobName = job;
        // The status letters are passed as Latin-1 bytes, the same as the other literal payloads.
        c.ascii(ascii2("FNG_FM", status.toLatin1().constData()));
        QCOMPARE(c.steps.calls, steps);
        QCOMPARE(c.engine.mJobName, jobAfter);
        QCOMPARE(regValue("지문송신", "0012AB34"), sentAfter);
        // A failed erase ends the job (nothing follows it), and keeps its failure on the line.
        QCOMPARE(c.engine.tmrDisconn.isActive(), status == "ER");
        if (status == "ER") {
            QCOMPARE(c.engine.display.ctTextMsg, QString(" 사용자카드 초기화 실패"));
            // The timer is stopped by hand and NET_XX is delivered directly. The failure message
            // must survive the completion.
            c.engine.tmrDisconn.stop();
            c.ascii(q(proto::ascii::netReply("NET_XX", 1)));
            QCOMPARE(c.engine.display.ctTextMsg, QString(" 사용자카드 초기화 실패"));
        }
    }

    void fingerprintReadKeepsTheTemplates_data()
    {
        // The stored template is hex text, twice the template size: 384 bytes become 768
        // characters.
        QTest::addColumn<int>("templateSize");
        QTest::newRow("398 bytes") << 384;
        QTest::newRow("494 bytes") << 480;
    }
    void fingerprintReadKeepsTheTemplates()
    {
        QFETCH(int, templateSize);
        RegCase c;
        c.registerCard("T0001", "0012AB34", "홍길동");
        c.term(2);
        // Read by finger, with three cards left and scope ONE, which the next-read step receives.
        c.engine.mFNGReadByFinger = true;
        c.engine.mFNGReadIndex = 3;
        c.engine.mFNGReadScope = "ONE";
        // Each template is made from the card, the finger number and the size, so the two fingers'
        // templates differ.
        const proto::Bytes t1 = termsim::UserMemory::makeTemplate(0x0012AB34, 1, std::size_t(templateSize));
        const proto::Bytes t2 = termsim::UserMemory::makeTemplate(0x0012AB34, 2, std::size_t(templateSize));

        // First of two fingers: the message shows 01/02, the bar runs 0 to 2, and the percentage
        // is 1 of 2, 50 %.
        c.ascii(q(proto::ascii::fingerReadReply(0x0012AB34, 2, 1, t1)));
        QCOMPARE(c.engine.display.ctTextMsg, QString(" 홍길동  [01/02]"));
        QCOMPARE(c.engine.display.pgbSigMax, 2);
        QCOMPARE(c.engine.display.pgbSigValue, 1);
        QCOMPARE(c.engine.display.C1Per, QString("50 %"));
        QVERIFY(c.steps.calls.isEmpty()); // the terminal sends the next finger
        // Templates are kept by finger number, so finger 1 is at index 1.
        QCOMPARE(c.engine.mFNGTemplates.at(1).size(), templateSize * 2);

        c.ascii(q(proto::ascii::fingerReadReply(0x0012AB34, 2, 2, t2)));
        QCOMPARE(c.engine.mFNGTemplates.at(2), QString::fromStdString(proto::hexDump(t2)));
        QCOMPARE(c.engine.mFNGTemplates.at(1), QString::fromStdString(proto::hexDump(t1)));
        // After the last finger, the card is saved once and the next card is read with the same
        // scope. mFNGReadIndex drops from 3 to 2.
        QCOMPARE(c.steps.calls, (QStringList{"User_FNGDataSave 0012AB34", "User_FNGReadNext ONE"}));
        QCOMPARE(c.engine.mFNGReadIndex, 2);
        QCOMPARE(c.engine.display.C1Per, QString("100 %"));
    }

    void fingerprintReadWithoutTemplate_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("disconnect");
        // The card's answer is stored (no templates) before the read goes on.
        QTest::newRow("more cards") << 3 << QStringList{"User_FNGDataSave 0012AB34", "User_FNGReadNext ALL"} << false;
        QTest::newRow("last card") << 0 << QStringList{"User_FNGDataSave 0012AB34", "User_FNGUserList", "User_RegListView"}
                                   << true;
    }
    void fingerprintReadWithoutTemplate()
    {
        QFETCH(int, index);
        QFETCH(QStringList, steps);
        QFETCH(bool, disconnect);
        RegCase c;
        c.registerCard("T0001", "0012AB34", "홍길동");
        c.term(2);
        c.engine.mFNGReadIndex = index;
        c.engine.mFNGReadScope = "ALL";
        // The card answers with zero fingers and no template, shown as "[정보없음]".
        c.ascii(q(proto::ascii::fingerReadReply(0x0012AB34, 0, 0, {})));
        QCOMPARE(c.engine.display.ctTextMsg, QString(" 홍길동 [정보없음]"));
        QCOMPARE(c.steps.calls, steps);
        QCOMPARE(c.engine.mFNGReadIndex, index - 1);
        QCOMPARE(c.engine.tmrDisconn.isActive(), disconnect);
        // Another length is not a read reply.
        c.ascii(asciiFrame("FNG_RD", QByteArray(20, '\1')));
        QCOMPARE(c.logLines("FNG Read 알수없는 응답내용").size(), 1);
    }

    void oneUserWrite_data()
    {
        QTest::addColumn<QString>("work");
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("shown");
        // The row starts at 등록상태 5. An accepted add sets 2, an accepted delete sets 4, and a
        // refusal leaves 5.
        QTest::newRow("add") << "ONEADD" << QByteArray("OK") << 2 << " 홍길동 [카드등록성공]";
        QTest::newRow("delete") << "ONEDEL" << QByteArray("OK") << 4 << " 홍길동 [카드삭제성공]";
        QTest::newRow("refused") << "ONEADD" << QByteArray("FA") << 5 << " 홍길동   [카드등록실패]";
    }
    void oneUserWrite()
    {
        QFETCH(QString, work);
        QFETCH(QByteArray, status);
        QFETCH(int, state);
        QFETCH(QString, shown);
        RegCase c;
        c.registerCard("T0001", "0012AB34", "홍길동");
        c.exec("UPDATE 사용자등록 SET 등록상태 = 5");
        c.term(2);
        c.steps.termCode0 = "T0001";
        c.engine.mOneWork = work;
        c.engine.mOneCard = "0012AB34";
        c.engine.mSendList = QStringList{"A", "B"};
        // The payload is two bytes from hex("0000") followed by the status letters.
        c.ascii(asciiFrame("ONE_WR", hex("0000") + status));
        QCOMPARE(c.engine.display.ctTextMsg, shown);
        QCOMPARE(regValue("등록상태", "0012AB34"), state);
        const bool ok = status == "OK";
        // Only an accepted write clears mOneCard and moves the queue. A refusal keeps the card for
        // the next attempt.
        QCOMPARE(c.engine.mOneCard, ok ? QString() : QString("0012AB34"));
        QCOMPARE(c.engine.mSendIndex, ok ? 1 : 0);
        // "ONE" "RD" changes nothing and logs nothing.
        const QString msg = c.engine.display.ctTextMsg;
        // An ONE_RD reply must leave the message line as it was.
        c.ascii(asciiFrame("ONE_RD", hex("0000") + "OK"));
        QCOMPARE(c.engine.display.ctTextMsg, msg);
    }

    void unknownRepliesOfAKnownGroupAreLogged_data()
    {
        // Each row has an unknown status inside a known reply group. It is logged with that
        // group's label.
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("logText");
        QTest::newRow("USE FM") << ascii2("USE_FM", "XY") << "User Format 알수없는 응답내용";
        QTest::newRow("USE WR") << asciiFrame("USE_WR", hex("0100") + "XY") << "User Write 알수없는 응답내용";
        QTest::newRow("USE RD") << ascii2("USE_RD", "XY") << "User Read 알수없는 응답내용";
        QTest::newRow("USE") << ascii2("USE_ZZ", "XY") << "User 알수없는 응답내용";
        QTest::newRow("FNG WR") << asciiFrame("FNG_WR", hex("0012AB34") + "XY") << "FNG Write 알수없는 응답내용";
        QTest::newRow("FNG DE") << asciiFrame("FNG_DE", hex("0012AB34") + "XY") << "FNG Delete 알수없는 응답내용";
        QTest::newRow("FNG") << ascii2("FNG_ZZ", "XY") << "FNG 알수없는 응답내용";
        QTest::newRow("ONE WR") << asciiFrame("ONE_WR", hex("0000") + "XY") << "User ONE Write 알수없는 응답내용";
    }
    void unknownRepliesOfAKnownGroupAreLogged()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, logText);
        RegCase c;
        c.term(2);
        c.engine.mSendList = QStringList{"A", "B"};
        c.ascii(reply);
        QCOMPARE(c.logLines(logText).size(), 1);
        QCOMPARE(c.engine.mSendIndex, 0);
        // No row may start a step other than the list reload, and none moves the queue.
        QVERIFY(c.steps.calls.isEmpty() || c.steps.calls == QStringList{"User_RegListView"});
    }

    // --- Byte family -------------------------------------------------------------------------------

    void versionReplyOfTheByteFamily()
    {
        // The byte-family version reply sets the version text, the global module letter and the
        // fingerprint model, and stops both tmrVer and tmrConnCheck.
        RegCase c;
        c.term(3);
        c.engine.tmrVer.start(60000);
        c.engine.tmrConnCheck.start(60000);
        c.bytes(hex("42 01 67 00 02 05 21 10 01 44 EC 9C"));
        QCOMPARE(c.engine.display.ctTextVersion, QString("Ver 2.5 (KX1D)     Date : 2021-10-1"));
        // The expected module letter D is the letter after "KX1" in the shown version text.
        QCOMPARE(core::G().gFingerModule, QString("D"));
        QCOMPARE(c.engine.display.ctTextMsg, QString(" 단말기 버전정보 확인"));
        QVERIFY(c.engine.mFingerModel);
        QVERIFY(c.engine.display.oneUserButtonsShown);
        QVERIFY(!c.engine.tmrVer.isActive());
        QVERIFY(!c.engine.tmrConnCheck.isActive());
        QCOMPARE(c.steps.calls, QStringList{"clearTermCard"});
        // The memory count follows 50 ms later, from the timer's tick.
        QVERIFY(c.engine.tmrKX1Memory.isActive());
        QCOMPARE(c.engine.tmrKX1Memory.interval(), 50);
        // The timer slot is called directly instead of waiting. It runs once, because the timer is
        // inactive afterwards.
        c.engine.tmrKX1Memory_Timer();
        QVERIFY(!c.engine.tmrKX1Memory.isActive());
        QCOMPARE(c.steps.calls.last(), QString("User_CommMemoryCount"));
        QCOMPARE(c.logLines("User Version Check").size(), 1);
    }

    void countsStartTheReadBack_data()
    {
        // Columns: the user count, the work before, the expected bar maximum and the work after.
        QTest::addColumn<int>("users");
        QTest::addColumn<QString>("work");
        QTest::addColumn<int>("max");
        QTest::addColumn<QString>("workAfter");
        // The expected maxima fit pages of 20 records: 45 users give 3 pages, and 0 users still
        // give 1.
        QTest::newRow("45 users") << 45 << "" << 3 << "";
        QTest::newRow("no user") << 0 << "" << 1 << "";
        // A one-user add keeps its work name through the count. A one-user delete ends its work
        // here, and its watchdog is not started.
        QTest::newRow("one-user add") << 3 << "KX1개별등록작업" << 1 << "KX1개별등록작업";
        QTest::newRow("one-user delete ends") << 3 << "KX1개별삭제작업" << 1 << "";
    }
    void countsStartTheReadBack()
    {
        QFETCH(int, users);
        QFETCH(QString, work);
        QFETCH(int, max);
        QFETCH(QString, workAfter);
        RegCase c;
        c.term(3);
        c.engine.mWorkName = work;
        // A stale read index, which the count must reset to 0.
        c.engine.mUserReadIndex = 7;
        c.engine.tmrSndDataChk.start(60000);
        // Device 1, the user count, and 1234 fingerprints, which are shown and stored.
        c.bytes(q(proto::MemoryCountReply{1, quint32(users), 9, 1234}.build()));
        QCOMPARE(c.engine.mTermUserCount, users);
        QCOMPARE(c.engine.mTermFNGCount, 1234);
        QCOMPARE(c.engine.display.pgbSigMax, max);
        QCOMPARE(c.engine.mUserReadIndex, 0);
        QCOMPARE(c.engine.display.ctTextMsg, QString(" 사용자카드 갯수 : %1   지문 갯수 : 1,234").arg(users));
        QCOMPARE(c.engine.mWorkName, workAfter);
        QCOMPARE(c.engine.tmrSndDataChk.isActive(), work != "KX1개별삭제작업");
        // The card list is cleared before the first page of 20 records is asked for.
        QCOMPARE(c.steps.calls, (QStringList{"clearTermCard", "User_CommUserReadKX1 20"}));
        QCOMPARE(c.logLines("Memory Count OK").size(), 1);
    }

    void pagesAreReadUntilTheCountAndTheJobEnds()
    {
        RegCase c;
        c.term(3);
        c.engine.mJobName = "버전확인";
        c.engine.mWorkName = "KX1개별등록작업";
        c.engine.display.connBarShown = true;
        // The card count that the finished job shows on the count line.
        c.steps.termRows = 45;
        // 45 users and 7 fingerprints, so three pages of 20 records are needed.
        c.bytes(q(proto::MemoryCountReply{1, 45, 0, 7}.build()));
        QStringList asked;
        // Each page answers the request made before it. The pages start at record numbers 0, 20
        // and 40.
        for (quint32 first : {0u, 20u, 40u}) {
            // The request pending before each page is recorded, then cleared so only the page's
            // own calls remain.
            asked << c.steps.calls.last();
            c.steps.calls.clear();
            c.bytes(q(proto::UserPageReply{1, 0x73, first, {}}.build()));
        }
        QCOMPARE(asked, QStringList(3, "User_CommUserReadKX1 20"));
        QCOMPARE(c.steps.pages.size(), 3);
        // A 20-record page is passed on as 880 bytes, 20 records of 44 bytes. The one-record page
        // further down is 44.
        QCOMPARE(c.steps.pages.first().size(), 880);
        // The page with record number 40 makes the index 60 and ends the read-back and the job.
        QCOMPARE(c.engine.mUserReadIndex, 60);
        QCOMPARE(c.steps.calls, (QStringList{"User_UserDataProcKX1 20 1", "User_RegListView"}));
        QCOMPARE(c.engine.display.ctTextCount, QString("(카드개수 : 45   지문개수 : 7)"));
        QCOMPARE(c.engine.display.ctTextMsg, QString(" 통신작업이 완료되었습니다."));
        QVERIFY(!c.engine.display.connBarShown);
        QCOMPARE(c.engine.mJobName, QString());
        QCOMPARE(c.engine.mWorkName, QString());
        // One bar step per page received.
        QCOMPARE(c.engine.display.pgbSigValue, 3);
        // The log line names the page size and the page's first record number.
        QCOMPARE(c.logLines("User Read 20 [40]").size(), 1);
    }

    void recordNumberErrorsAreAskedAgainThreeTimes()
    {
        RegCase c;
        c.term(3);
        c.engine.mJobName = "버전확인";
        c.bytes(q(proto::MemoryCountReply{1, 45, 0, 0}.build()));
        // The first page moves the read index from 0 to 20.
        c.bytes(q(proto::UserPageReply{1, 0x73, 0, {}}.build()));
        QCOMPARE(c.engine.mUserReadIndex, 20);
        c.steps.calls.clear();
        // Each record-number error asks for the same page again and does not move the index.
        for (int i = 0; i < 3; ++i)
            c.bytes(q(proto::UserReadError{1, 0x73, 20}.build()));
        QCOMPARE(c.steps.calls, QStringList(3, "User_CommUserReadKX1 20"));
        QCOMPARE(c.engine.mUserReadIndex, 20);
        QCOMPARE(c.logLines("User1 Lo.Num Error 1 [20]").size(), 3);
        QCOMPARE(c.engine.display.ctTextMsg, QString("통신오류 읽기작업을 다시 수행하십시오."));
        QCOMPARE(c.engine.mJobName, QString("버전확인"));
        // The fourth ends the job.
        c.bytes(q(proto::UserReadError{1, 0x73, 20}.build()));
        // No fourth request is made; the three re-asks are all the calls.
        QCOMPARE(c.steps.calls.size(), 3);
        QCOMPARE(c.engine.mJobName, QString());
        QCOMPARE(c.engine.display.ctTextMsg, QString("통신오류 읽기작업을 다시 수행하십시오."));
    }

    void oneRecordPages()
    {
        RegCase c;
        c.term(3);
        c.engine.mJobName = "버전확인";
        // Two users, so the second one-record page, at record 1, is the last.
        c.engine.mTermUserCount = 2;
        c.engine.mUserReadIndex = 0;
        c.bytes(q(proto::UserPageReply{1, 0x72, 0, {}}.build()));
        // A one-record page is passed on, and the next single record is asked for.
        QCOMPARE(c.steps.calls, (QStringList{"User_UserDataProcKX1 1 0", "User_CommUserReadKX1 1"}));
        QCOMPARE(c.steps.pages.last().size(), 44);
        // The last record ends the job with a completion message ending in "(1)".
        c.bytes(q(proto::UserPageReply{1, 0x72, 1, {}}.build()));
        QCOMPARE(c.engine.display.ctTextMsg, QString(" 사용자 카드정보 읽기 완료 (1)"));
        QCOMPARE(c.engine.mJobName, QString());
    }

    void userFormatAndWrites_data()
    {
        // Columns: the reply, the job and work before it, the queue length, the expected steps,
        // the job after, the message, and whether the memory recount timer starts.
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("job");
        QTest::addColumn<QString>("work");
        QTest::addColumn<int>("entries");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("jobAfter");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("memory");
        // Status 0 reports the format as running. Status 1 finishes it, clears the card list and
        // erases fingerprints, and the job keeps its name.
        QTest::newRow("q started") << q(proto::confirmReply(1, 0x71, 0)) << "사용자포멧" << "" << 0 << QStringList{}
                                   << "사용자포멧" << " 사용자카드 초기화 작업중..." << false;
        QTest::newRow("q finished") << q(proto::confirmReply(1, 0x71, 1)) << "사용자포멧" << "" << 0
                                    << QStringList{"clearTermCard", "User_CommFNGFormat"} << "사용자포멧"
                                    << " 사용자카드 초기화 완료" << false;
        // Written-record acknowledgements: acknowledged record 0 shows [20] and record 20 shows
        // [40], each with the 20 records just written in parentheses.
        QTest::newRow("v more") << q(proto::UserWriteAck{1, 0x76, 0}.build()) << "사용자카드등록" << "" << 2 << QStringList{}
                                << "사용자카드등록" << " 사용자 카드정보 쓰기 완료 (20)   [20]" << false;
        // The last 20-record write under register-all prepares the fingerprint send for T0001 and
        // clears the job.
        QTest::newRow("v last") << q(proto::UserWriteAck{1, 0x76, 20}.build()) << "사용자카드등록" << "" << 1
                                << QStringList{"User_FNGSendPrepare T0001"} << "" << " 사용자 카드정보 쓰기 완료 (20)   [40]"
                                << false;
        QTest::newRow("v other job") << q(proto::UserWriteAck{1, 0x76, 0}.build()) << "버전확인" << "" << 1 << QStringList{}
                                     << "버전확인" << " 사용자 카드정보 쓰기 완료 (20)   [20]" << false;
        // One-record acknowledgements show (1) and record 4 plus 1, [5]. The last under
        // register-all starts the memory recount; under a one-user add it does not.
        QTest::newRow("u last, register all") << q(proto::UserWriteAck{1, 0x75, 4}.build()) << "사용자카드등록" << "" << 1
                                              << QStringList{} << "" << " 사용자 카드정보 쓰기 완료 (1)   [5]\"" << true;
        QTest::newRow("u last, one-user add") << q(proto::UserWriteAck{1, 0x75, 4}.build()) << "" << "KX1개별등록작업" << 1
                                              << QStringList{} << "" << " 사용자 카드정보 쓰기 완료 (1)   [5]\"" << false;
        // Under a one-user delete with entries left, the queue moves and the message reports
        // deletion in progress.
        QTest::newRow("u more, one-user delete") << q(proto::UserWriteAck{1, 0x75, 4}.build()) << "" << "KX1개별삭제작업"
                                                 << 2 << QStringList{} << "" << " 사용자카드 삭제중..." << false;
        // A finished fingerprint erase under register-all starts writing cards, and the job stays.
        QTest::newRow("0x91 finished, register all") << q(proto::confirmReply(1, 0x91, 1)) << "사용자카드등록" << "" << 0
                                                     << QStringList{"User_CommUserWriteKX1"} << "사용자카드등록"
                                                     << " 사용자지문 초기화 완료" << false;
        // Under 사용자포멧, status 0 ends the job and starts the memory recount. Status 2 reports the
        // erase as running.
        QTest::newRow("0x91 nothing, delete all") << q(proto::confirmReply(1, 0x91, 0)) << "사용자포멧" << "" << 0
                                                  << QStringList{} << "" << " 사용자지문 초기화 완료" << true;
        QTest::newRow("0x91 started") << q(proto::confirmReply(1, 0x91, 2)) << "사용자포멧" << "" << 0 << QStringList{}
                                      << "사용자포멧" << " 사용자지문 초기화 작업중..." << false;
        // A fingerprint-delete acknowledgement under a one-user delete with entries left moves the
        // queue. The last one under a one-user add starts the recount with an empty message.
        QTest::newRow("0x95 more") << q(proto::FingerDeleteAck{1, 0x0012AB34}.build()) << "" << "KX1개별삭제작업" << 2
                                   << QStringList{} << "" << " 사용자지문 삭제중..." << false;
        QTest::newRow("0x95 last") << q(proto::FingerDeleteAck{1, 0x0012AB34}.build()) << "" << "KX1개별등록작업" << 1
                                   << QStringList{} << "" << "" << true;
    }
    void userFormatAndWrites()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, job);
        QFETCH(QString, work);
        QFETCH(int, entries);
        QFETCH(QStringList, steps);
        QFETCH(QString, jobAfter);
        QFETCH(QString, shown);
        QFETCH(bool, memory);
        RegCase c;
        c.term(3);
        c.steps.termCode0 = "T0001";
        c.engine.mJobName = job;
        c.engine.mWorkName = work;
        for (int i = 0; i < entries; ++i)
            c.engine.mSendList << QString("E%1").arg(i);
        c.bytes(reply);
        QCOMPARE(c.steps.calls, steps);
        QCOMPARE(c.engine.mJobName, jobAfter);
        QCOMPARE(c.engine.display.ctTextMsg, shown);
        QCOMPARE(c.engine.tmrKX1Memory.isActive(), memory);
        // The queue moves on only where the reply answers an entry of the job's list.
        const QByteArray tag = QTest::currentDataTag();
        // The queue moves only in three rows. In every other row it stays at index 0 with
        // tmrSndData idle.
        QCOMPARE(c.engine.tmrSndData.isActive(), tag == "v more" || tag == "u more, one-user delete" || tag == "0x95 more");
    }

    // The register window of site "00516": a fingerprint erase answered with status 0 failed.
    // It is logged as sent and as received and asked again; the fingerprints sent stay; status 1
    // then goes on with the job; the third failure in a row ends the job.
    void eraseStatusZeroAskedAgain()
    {
        RegCase c;
        c.registerCard("T0001", "0012AB34", "홍길동");
        c.exec("UPDATE 사용자등록 SET 지문송신 = 2");
        c.term(3);
        c.steps.termCode0 = "T0001";
        // Three failed erase answers in a row are needed to end the job.
        c.engine.mEraseFailuresAllowed = 3;
        c.engine.mJobName = "사용자카드등록";
        c.bytes(hex("42 01 91 00 1E 9F"));
        // The failure clears the card list and asks for the erase again.
        QCOMPARE(c.steps.calls, QStringList({"clearTermCard", "User_CommFNGFormat"}));
        // The failure appears in two log lines, one of them the "송신 / T0001" line.
        QCOMPARE(c.logLines("FNG Format Fail").size(), 2);
        QCOMPARE(c.logLines("송신 / T0001 / FNG Format Fail").size(), 1);
        QCOMPARE(c.engine.mJobName, QString("사용자카드등록"));
        QCOMPARE(c.engine.display.ctTextMsg, QString(" 사용자카드 초기화 완료"));
        // 지문송신 keeps its value 2 after the failed erase.
        QCOMPARE(fixtures::scalar("SELECT 지문송신 FROM 사용자등록").toInt(), 2);
        c.steps.calls.clear();
        // A successful erase answer goes on to writing cards and resets 지문송신 to 0.
        c.bytes(hex("42 01 91 01 3F 8F"));
        QCOMPARE(c.steps.calls, QStringList({"User_CommUserWriteKX1"}));
        QCOMPARE(fixtures::scalar("SELECT 지문송신 FROM 사용자등록").toInt(), 0);

        // Three in a row: the job ends, its bars hidden.
        c.steps.calls.clear();
        // Set so the check can show the ending hides the bar.
        c.engine.display.connBarShown = true;
        for (int i = 0; i < 3; ++i)
            c.bytes(hex("42 01 91 00 1E 9F"));
        // Only two re-asks are made; the third failure ends the job instead.
        QCOMPARE(c.steps.count("User_CommFNGFormat"), 2);
        QCOMPARE(c.engine.mJobName, QString());
        QCOMPARE(c.engine.display.ctTextMsg, QString(" 사용자카드 초기화 실패"));
        QVERIFY(!c.engine.display.connBarShown);
    }

    void fingerprintReadOfTheByteFamily()
    {
        RegCase c;
        c.registerCard("T0001", "0012AB34", "홍길동");
        c.term(3);
        // Module "S" selects 384-byte templates, as in templateSizeFollowsTheModule.
        core::G().gFingerModule = "S";
        c.engine.mJobName = "지문정보전체읽기_END";
        c.engine.display.cfgBarShown = true;
        // The card reports 3 fingers, so the read starts at finger 1 with the bar running 0 to 3.
        c.bytes(q(proto::FingerCountReply{1, 0x0012AB34, 3}.build()));
        QCOMPARE(c.engine.mCardFNGCount, 3);
        QCOMPARE(c.engine.mCardFNGIndex, 1);
        QCOMPARE(c.engine.display.pgbSigMax, 3);
        QCOMPARE(c.engine.display.pgbSigValue, 0);
        // Each finger is asked for 20 ms after the reply before it.
        for (int finger = 1; finger <= 3; ++finger) {
            // Every finger is asked for through the 20 ms timer, whose slot is called directly
            // here.
            QVERIFY(c.engine.tmrKX1CommFNGRead.isActive());
            QCOMPARE(c.engine.tmrKX1CommFNGRead.interval(), 20);
            c.engine.tmrKX1CommFNGRead_Timer();
            QCOMPARE(c.steps.calls.last(), QString("User_FNGReadRequest"));
            c.bytes(q(proto::FingerTemplateReply{1, 0x0012AB34, proto::Byte(finger),
                                                 termsim::UserMemory::makeTemplate(0x0012AB34, finger, 384)}
                          .build()));
            // Each finger but the last is saved as it arrives. After the third, the registration
            // list is reloaded.
            QCOMPARE(c.steps.calls.last(), finger < 3 ? QString("User_FNGDataSaveKX1 0012AB34 %1").arg(finger)
                                                      : QString("User_RegListView"));
        }
        QCOMPARE(c.steps.templates.size(), 3);
        // Three templates are kept, each 384 bytes as 768 hex characters.
        QCOMPARE(c.steps.templates.first().size(), 768);
        QVERIFY(!c.engine.tmrKX1CommFNGRead.isActive());
        // The last card of the read ends the job.
        QCOMPARE(c.engine.mJobName, QString());
        QCOMPARE(c.engine.display.ctTextMsg, QString(" 통신작업이 완료되었습니다."));
        QVERIFY(!c.engine.display.cfgBarShown);
        // Ending the job also reloads the fingerprint user list.
        QVERIFY(c.steps.calls.contains("User_FNGUserList"));
    }

    void templateSizeFollowsTheModule_data()
    {
        // The module letter picks the template size: N 400, D 480, S 384. An empty letter falls
        // back to 384.
        QTest::addColumn<QString>("module");
        QTest::addColumn<int>("size");
        QTest::newRow("N") << "N" << 400;
        QTest::newRow("D") << "D" << 480;
        QTest::newRow("S") << "S" << 384;
        QTest::newRow("none yet") << "" << 384;
    }
    void templateSizeFollowsTheModule()
    {
        QFETCH(QString, module);
        QFETCH(int, size);
        RegCase c;
        c.term(3);
        core::G().gFingerModule = module;
        c.engine.mCardFNGCount = 2;
        c.engine.mCardFNGIndex = 1;
        // One template of the chosen size arrives for finger 1 of 2. It is stored as hex text and
        // the finger index moves to 2.
        c.bytes(q(proto::FingerTemplateReply{1, 0x0012AB34, 1, termsim::UserMemory::makeTemplate(0x0012AB34, 1, std::size_t(size))}
                      .build()));
        QCOMPARE(c.steps.templates.size(), 1);
        QCOMPARE(c.steps.templates.first().size(), size * 2);
        QCOMPARE(c.engine.mCardFNGIndex, 2);
    }

    void cardDoneByJob_data()
    {
        // Columns: the job, the cards left, whether the next card is scheduled, and the job after.
        QTest::addColumn<QString>("job");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("nextCard");
        QTest::addColumn<QString>("jobAfter");
        // In a full read with cards left, the next card is scheduled by tmrKX1FNGReadOne. At 0 the
        // job ends, and under another job nothing happens.
        QTest::newRow("read, more cards") << "지문정보전체읽기" << 2 << true << "지문정보전체읽기";
        QTest::newRow("read, last card") << "지문정보전체읽기" << 0 << false << "";
        QTest::newRow("no read") << "버전확인" << 2 << false << "버전확인";
    }
    void cardDoneByJob()
    {
        QFETCH(QString, job);
        QFETCH(int, index);
        QFETCH(bool, nextCard);
        QFETCH(QString, jobAfter);
        RegCase c;
        c.term(3);
        c.engine.mJobName = job;
        c.engine.mFNGReadIndex = index;
        c.engine.mFNGReadScope = "ALL";
        // The card 0x12345678 is not registered and the template is empty, so the message has no
        // name before "[정보없음]".
        c.bytes(q(proto::FingerTemplateReply{1, 0x12345678, 1, {}}.build()));
        QCOMPARE(c.engine.tmrKX1FNGReadOne.isActive(), nextCard);
        QCOMPARE(c.engine.mJobName, jobAfter);
        if (nextCard) {
            QCOMPARE(c.engine.mFNGReadIndex, index - 1);
            QCOMPARE(c.engine.display.ctTextMsg, QString("  [정보없음]"));
            // The scheduled slot, called directly, saves the card and reads the next one with
            // scope ALL.
            c.engine.tmrKX1FNGReadOne_Timer();
            QCOMPARE(c.steps.calls, (QStringList{"User_FNGDataSave 12345678", "User_FNGReadNext ALL"}));
        }
    }

    void templateWritten_data()
    {
        // Columns: the write result, the expected 지문송신 and mSendIndex, the message, and the log
        // line.
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("sentAfter");
        QTest::addColumn<int>("sendIndex");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("logText");
        // Result 1 is written and sets 지문송신 to 2. Results 0 and 2 show a refusal or a full store.
        // Result 7 is logged as unknown with no message.
        QTest::newRow("written") << 1 << 2 << 1 << " 홍길동 [지문등록성공]  1" << "FNG Write OK";
        QTest::newRow("refused") << 0 << 0 << 0 << " 홍길동 [지문등록실패]  0" << "FNG Write Fail";
        QTest::newRow("full") << 2 << 0 << 0 << " 홍길동 [지문등록초과]  0" << "FNG Write FULL";
        QTest::newRow("other") << 7 << 0 << 0 << "" << "FNG Write 알수없는 응답내용";
    }
    void templateWritten()
    {
        QFETCH(int, result);
        QFETCH(int, sentAfter);
        QFETCH(int, sendIndex);
        QFETCH(QString, shown);
        QFETCH(QString, logText);
        RegCase c;
        c.registerCard("T0001", "0012AB34", "홍길동");
        // 지문송신 starts at 0, so only the written row changes it.
        c.exec("UPDATE 사용자등록 SET 지문송신 = 0");
        c.term(3);
        c.steps.termCode0 = "T0001";
        // A single entry, which the written row uses up.
        c.engine.mSendList = QStringList{"A"};
        c.engine.tmrSndDataChk.start(60000);
        c.bytes(q(proto::FingerWriteReply{1, 0x0012AB34, 2, proto::Byte(result)}.build()));
        QCOMPARE(regValue("지문송신", "0012AB34"), sentAfter);
        QCOMPARE(c.engine.mSendIndex, sendIndex);
        QCOMPARE(c.engine.display.ctTextMsg, shown);
        QCOMPARE(c.engine.tmrSndDataChk.isActive(), result != 1);
        QCOMPARE(c.engine.tmrKX1Memory.isActive(), result == 1); // the list was used up
        QCOMPARE(c.logLines(logText).size(), 1);
    }

    void repliesWithoutABranchChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("reply");
        // Each reply matches no handling branch here. The last comes from device 2 while the case
        // set up term(3, 1).
        QTest::newRow("0x95 outside a one-user work") << q(proto::FingerDeleteAck{1, 0x0012AB34}.build());
        QTest::newRow("0x81") << q(proto::confirmReply(1, 0x81, 1));
        QTest::newRow("0x65") << q(proto::confirmReply(1, 0x65, 1));
        QTest::newRow("another device") << q(proto::MemoryCountReply{2, 45, 0, 0}.build());
    }
    void repliesWithoutABranchChangeNothing()
    {
        QFETCH(QByteArray, reply);
        RegCase c;
        c.term(3, 1);
        c.engine.mSendList = QStringList{"A", "B"};
        c.engine.display.ctTextMsg = "before";
        // This month's log file is read before the reply, so an unchanged log can be proved byte
        // for byte.
        const QString log = c.home.read(QStringLiteral("Log/Log") + core::now().toString("MM") + ".TXT");
        c.bytes(reply);
        QCOMPARE(c.engine.display.ctTextMsg, QString("before"));
        QVERIFY(c.steps.calls.isEmpty());
        QCOMPARE(c.engine.mSendIndex, 0);
        QVERIFY(!c.engine.tmrKX1Memory.isActive());
        const QString after = c.home.read(QStringLiteral("Log/Log") + core::now().toString("MM") + ".TXT");
        // Only the wrong-device reply logs "Device Fail". Every other row leaves the log file
        // exactly as it was.
        if (QTest::currentDataTag() == QByteArray("another device"))
            QCOMPARE(c.logLines("Device Fail").size(), 1);
        else
            QCOMPARE(after, log);
    }

    void configurationAndClockOfTheByteFamily_data()
    {
        // Columns: the reply, the expected steps, the message, the log line, and whether the
        // configuration job ends.
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("logText");
        QTest::addColumn<bool>("ends");
        // A 400-byte configuration is handed to the KX1 configuration step, the clock read
        // follows, and the job continues.
        QTest::newRow("a") << q(proto::ByteCommandFrame::reply(1, 0x61, proto::Bytes(400, 0x20)))
                           << QStringList{"User_SigCfgDataKX1", "User_CommTimeRead"} << "" << "" << false;
        // An accepted configuration write is read back. Status 0x1F shows the failure, logs it as
        // [1F] and ends the job.
        QTest::newRow("b ok") << q(proto::confirmReply(1, 0x62, 1)) << QStringList{"User_CommCfgRead"}
                              << " 단말기 환경자료 설정완료" << "Comm Config Write OK" << false;
        QTest::newRow("b 1F") << q(proto::confirmReply(1, 0x62, 0x1F)) << QStringList{} << " 단말기 환경자료 설정실패"
                              << "Comm Config Write Fail [1F]" << true;
        // A raw clock frame whose last two bytes are zero placeholders, replaced with a CRC in the
        // test body.
        QTest::newRow("c") << hex("42 01 63 24 01 09 07 05 03") + QByteArray(2, '\0') << QStringList{"startTermClock"}
                           << " 단말기 시간읽기 완료" << "Comm Time Read" << true;
        // An accepted clock write is read back. Status 2 shows the failure, logs [2] and ends the
        // job.
        QTest::newRow("d ok") << q(proto::confirmReply(1, 0x64, 1)) << QStringList{"User_CommTimeRead"}
                              << " 단말기 시간설정 완료" << "Comm Time Write" << false;
        QTest::newRow("d 2") << q(proto::confirmReply(1, 0x64, 2)) << QStringList{} << " 단말기 시간설정 실패"
                             << "Comm Time Write Fail [2]" << true;
    }
    void configurationAndClockOfTheByteFamily()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, steps);
        QFETCH(QString, shown);
        QFETCH(QString, logText);
        QFETCH(bool, ends);
        // The case is built with the argument "00543", which the configuration watchdog test
        // depends on.
        RegCase c("00543");
        c.term(3);
        c.engine.mJobName = "환경읽기";
        c.engine.display.cfgBarShown = true;
        // The watchdog must run, so the checks can show it stops only when the job ends.
        c.engine.start00543Timer();
        if (reply.size() == 11) { // the clock written out above: seal its CRC
            proto::Bytes b = regtest::pb(reply);
            // The CRC is written in low-first order before the frame is converted back.
            proto::putCrc(b, proto::CrcOrder::LowFirst);
            reply = q(b);
        }
        c.bytes(reply);
        QCOMPARE(c.steps.calls, steps);
        QCOMPARE(c.engine.display.ctTextMsg, shown);
        if (!logText.isEmpty())
            QCOMPARE(c.logLines(logText).size(), 1);
        QCOMPARE(c.engine.mJobName, ends ? QString() : QString("환경읽기"));
        QCOMPARE(c.engine.display.cfgBarShown, !ends);
        // The configuration job's watchdog ends with the job.
        QCOMPARE(c.engine.tmr00543.isActive(), !ends);
        if (QTest::currentDataTag() == QByteArray("c"))
            QCOMPARE(c.engine.display.ctTextRTC, QString("2024-01-09 07:05:03"));
    }

    void framesThatAreNoReplyAreDropped_data()
    {
        // The zero-lead frame shows "no signal", and the frame with a damaged last byte shows "CRC
        // Error".
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QString>("shown");
        QByteArray bad = q(proto::ascii::netReply("NET_ON", 1));
        // XOR with 0x20 changes the frame's last byte, so its check no longer matches.
        bad[bad.size() - 1] = char(bad.at(bad.size() - 1) ^ 0x20);
        QTest::newRow("first byte 0") << QByteArray(9, '\0') + "NET_ON" << " 신호가 존재하지 않습니다.";
        QTest::newRow("bad CRC") << bad << " CRC Error";
    }
    void framesThatAreNoReplyAreDropped()
    {
        QFETCH(QByteArray, frame);
        QFETCH(QString, shown);
        RegCase c;
        c.term(0);
        c.engine.mJobName = "환경읽기";
        // A full fingerprint read with cards left, so the CRC path's move to the next card can be
        // seen.
        c.engine.mFNGReadIndex = 2;
        c.engine.mFNGReadScope = "ALL";
        c.ascii(frame);
        QCOMPARE(c.engine.display.ctTextMsg, shown);
        QCOMPARE(c.engine.mJobName, QString("환경읽기"));
        // The buffer is emptied; a fingerprint read goes on with the next card after a bad CRC.
        QCOMPARE(c.engine.mRcvCount, 0);
        QCOMPARE(c.steps.calls, shown == " CRC Error" ? QStringList{"User_FNGReadNext ALL"} : QStringList{});
        // The next good frame is handled.
        c.ascii(q(proto::ascii::netReply("NET_ON", 1)));
        QCOMPARE(c.engine.mJobName, QString("시간읽기"));
    }

    void theConnectionBarFillsAndStaysFull()
    {
        RegCase c;
        // A 50-step connection bar starting from step 0.
        c.engine.mConnSteps = 50;
        c.engine.mConnStep = 0;
        for (int tick = 1; tick <= 49; ++tick)
            c.engine.tmrConnpgb_Timer();
        // After 49 ticks the bar shows 49/50. The 50th fills it.
        QCOMPARE(c.engine.display.barFraction, 49.0 / 50);
        c.engine.tmrConnpgb_Timer();
        QCOMPARE(c.engine.display.barFraction, 1.0);
        // A configuration-bar tick once the bar is full leaves it at 1.0.
        c.engine.tmrConnCfgpgb_Timer();
        QCOMPARE(c.engine.display.barFraction, 1.0);
    }

    void aFrameWithSwappedCrcBytesShowsCrcError()
    {
        RegCase c;
        c.term(3);
        QByteArray frame = q(proto::MemoryCountReply{1, 45, 0, 0}.build());
        // Swapping the last two bytes spoils the byte-family frame's check.
        std::swap(frame[frame.size() - 1], frame[frame.size() - 2]);
        c.bytes(frame);
        // A byte-family CRC failure shows on ctTextLabel8. No count is stored and no step starts.
        QCOMPARE(c.engine.display.ctTextLabel8, QString("CRC Error"));
        QVERIFY(c.steps.calls.isEmpty());
        QCOMPARE(c.engine.mTermUserCount, 0);
    }
};

// QTEST_MAIN supplies main() and runs every test slot. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstRegMachines)
#include "tst_regmachines.moc"
