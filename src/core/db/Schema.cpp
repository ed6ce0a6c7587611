/*
 * Defines, as data, every table of the main database and the monthly log tables: each column's
 * type, width, default, NOT NULL flag and, for columns that older databases lack, the upgrade step
 * that adds them and the value written into existing rows. Tables also carry a kind and their
 * indexes. The lists are built once into function-local statics; table() finds a main table by
 * name, firstColumns gives a table's shape before any upgrade and columnsAddedBy what one step
 * adds. Monthly tables take a month suffix only after it passes validation, and fitToColumn cuts a
 * text to a text column's width.
 */
#include "core/db/Schema.h"

#include "core/Cp949.h"
#include "core/Text.h"

#include <QRegularExpression>
#include <cstdlib>

namespace core::db {

namespace {

// Text columns default to a single space, not an empty text.
const QString kBlank = QStringLiteral(" ");

// Columns of the shipped template tables: text defaults to a blank and numbers to 0, so that an
// insert naming only some columns leaves readable values in the others.
Column tText(const QString& name, int width) { return {name, Type::Text, width, kBlank}; }
// Template columns leave the NOT NULL flag unset; tText and varchar differ only in that flag when
// varchar keeps its blank default.
Column tNumber(const QString& name) { return {name, Type::Number, 0, 0}; }
Column tByte(const QString& name) { return {name, Type::Byte, 0, 0}; }
Column tMemo(const QString& name) { return {name, Type::Memo, 0, kBlank}; }

// Columns that the program creates: NOT NULL with a default.
Column autoId() { return {QStringLiteral("ID"), Type::AutoNumber, 0, {}, true, true}; }
Column varchar(const QString& name, int width, const QVariant& def = kBlank)
{
    return {name, Type::Text, width, def, true};
}
// fixed differs from varchar only in declaring Type::Char instead of Type::Text; both default to
// the single blank.
Column fixed(const QString& name, int width, const QVariant& def = kBlank) { return {name, Type::Char, width, def, true}; }
Column byte(const QString& name, int def = 0) { return {name, Type::Byte, 0, def, true}; }
Column int1(const QString& name, int def = 0) { return {name, Type::Int1, 0, def, true}; }
Column longNumber(const QString& name, int def = 0) { return {name, Type::Long, 0, def, true}; }
Column memo(const QString& name) { return {name, Type::Memo, 0, kBlank, true}; }
// Marks a copy as primary key; used where a table has no autoId, as in 퇴직자관리, 단말기검사 and InOutList.
Column key(Column c)
{
    c.primaryKey = true;
    return c;
}

// A column that the upgrade step `step` adds to older tables, writing `fill` into their rows.
Column added(Column c, const QString& step, const QVariant& fill)
{
    // firstColumns leaves out any column with a non-empty addedBy, which is how the Template stage
    // gets the shipped shape; columnsAddedBy(step) collects one step's columns.
    c.addedBy = step;
    c.fill = fill;
    return c;
}

// repeated('0', 4) gives "0000"; used for the long zero-filled values of 단말기환경.
QString repeated(char ch, int n) { return QString(n, QLatin1Char(ch)); }

// The columns of 근태누적 and 근태누적수정 (the same in both, in the same order).
QVector<Column> attendanceColumns()
{
    // All seven columns after 결근휴무 come from this one step, with a blank, or 0 for 편집확인, written
    // into rows that exist when it runs.
    const QString step = QStringLiteral("UpgradeAttendColumns");
    return {
        autoId(),
        varchar(QStringLiteral("단말기코드"), 5),
        varchar(QStringLiteral("카드번호"), 8),
        varchar(QStringLiteral("사용자명"), 20),
        varchar(QStringLiteral("출근일자"), 10),
        varchar(QStringLiteral("출근시각"), 8),
        byte(QStringLiteral("출근중복")),
        varchar(QStringLiteral("퇴근일자"), 10),
        varchar(QStringLiteral("퇴근시각"), 8),
        byte(QStringLiteral("퇴근중복")),
        varchar(QStringLiteral("지각시간"), 8),
        varchar(QStringLiteral("조퇴시간"), 8),
        varchar(QStringLiteral("야근시간"), 8),
        varchar(QStringLiteral("심야시간"), 8),
        varchar(QStringLiteral("결근휴무"), 20),
        added(fixed(QStringLiteral("조기출근"), 8), step, kBlank),
        added(fixed(QStringLiteral("근무시간"), 8), step, kBlank),
        added(byte(QStringLiteral("편집확인")), step, 0),
        added(fixed(QStringLiteral("기본근무"), 8), step, kBlank),
        added(fixed(QStringLiteral("초과근무"), 8), step, kBlank),
        added(fixed(QStringLiteral("점심시간"), 8), step, kBlank),
        added(fixed(QStringLiteral("출퇴근시간"), 16), step, kBlank),
    };
}

// The order of appends is the order of mainTables(), which schemaStatements follows when it
// creates tables.
QVector<Table> buildMainTables()
{
    using K = TableKind;
    QVector<Table> t;

    // --- People and cards ----------------------------------------------------------------
    {
        // The four retirement and access columns share one step; 자유출퇴근 is the flag IsFreeCommuter
        // tests for 1, so older rows, filled with 0, read as not free.
        const QString step = QStringLiteral("UpgradeUserRetireColumns");
        t.append({QStringLiteral("사용자관리"), K::Template,
                  {tText(QStringLiteral("카드번호"), 8), tText(QStringLiteral("사용자명"), 20),
                   tText(QStringLiteral("부서코드"), 3), tText(QStringLiteral("직책코드"), 3),
                   tText(QStringLiteral("전화번호"), 20), tText(QStringLiteral("휴대전화"), 20),
                   tText(QStringLiteral("발급일자"), 10), tByte(QStringLiteral("성별")),
                   tText(QStringLiteral("주민번호"), 14), tText(QStringLiteral("EMail"), 50),
                   tText(QStringLiteral("주소"), 100), tText(QStringLiteral("비고"), 100),
                   added(fixed(QStringLiteral("퇴사일자"), 10), step, kBlank),
                   added(byte(QStringLiteral("퇴사구분")), step, 0),
                   added(byte(QStringLiteral("출입통제")), step, 0),
                   added(byte(QStringLiteral("자유출퇴근")), step, 0)},
                  // Every punch, reply and list row finds its user by card.
                  {{QStringLiteral("IX_사용자관리_카드번호"), {QStringLiteral("카드번호")}}}});
    }
    // No ID column and no key: rows are reached through the terminal-and-card index.
    t.append({QStringLiteral("사용자등록"), K::Template,
              {tText(QStringLiteral("단말기코드"), 5), tText(QStringLiteral("카드번호"), 8),
               tNumber(QStringLiteral("등록순번")), tNumber(QStringLiteral("등록상태")),
               tNumber(QStringLiteral("지문송신"))},
              // A terminal's transfer reads and updates its rows card by card.
              {{QStringLiteral("IX_사용자등록_단말기카드"), {QStringLiteral("단말기코드"), QStringLiteral("카드번호")}}}});
    t.append({QStringLiteral("지문정보"), K::Template,
              {autoId(), tText(QStringLiteral("카드번호"), 8), tNumber(QStringLiteral("지문순번")),
               tMemo(QStringLiteral("지문정보")), tText(QStringLiteral("등록일자"), 10)},
              {{QStringLiteral("IX_지문정보_카드번호"), {QStringLiteral("카드번호")}}}});
    // 비밀번호 holds a self-describing password hash string (up to 128 bytes).
    t.append({QStringLiteral("사용자코드"), K::Template,
              {tText(QStringLiteral("사용자코드"), 20), tText(QStringLiteral("사용자명"), 20),
               tText(QStringLiteral("비밀번호"), 128), tNumber(QStringLiteral("사용자등급"))}});
    // The columns of 사용자관리 in the same order plus 퇴사사유, all NOT NULL, keyed by card, so one card
    // has at most one row.
    t.append({QStringLiteral("퇴직자관리"), K::Program,
              {key(varchar(QStringLiteral("카드번호"), 8)), varchar(QStringLiteral("사용자명"), 20),
               varchar(QStringLiteral("부서코드"), 3), varchar(QStringLiteral("직책코드"), 3),
               varchar(QStringLiteral("전화번호"), 20), varchar(QStringLiteral("휴대전화"), 20),
               varchar(QStringLiteral("발급일자"), 10), byte(QStringLiteral("성별")),
               varchar(QStringLiteral("주민번호"), 14), varchar(QStringLiteral("EMail"), 50),
               varchar(QStringLiteral("주소"), 100), varchar(QStringLiteral("비고"), 100),
               varchar(QStringLiteral("퇴사일자"), 10), byte(QStringLiteral("퇴사구분")),
               byte(QStringLiteral("출입통제")), byte(QStringLiteral("자유출퇴근")),
               varchar(QStringLiteral("퇴사사유"), 200)}});

    // --- Terminals -----------------------------------------------------------------------
    {
        // The one fixed column that allows NULL; firstColumns gives it 15 for the Template stage
        // while the current schema declares 30.
        Column ip = fixed(QStringLiteral("단말기IP"), 30);
        ip.notNull = false;
        ip.firstWidth = 15;
        t.append({QStringLiteral("단말기정보"), K::Template,
                  {tText(QStringLiteral("단말기코드"), 5), tText(QStringLiteral("설치장소"), 50),
                   tNumber(QStringLiteral("단말기종류")), tNumber(QStringLiteral("통신구분")),
                   tNumber(QStringLiteral("포트번호")), ip, tNumber(QStringLiteral("단말기PORT")),
                   tNumber(QStringLiteral("단말기용도"))}});
    }
    {
        // Fifteen columns come from UpgradeTermCfgColumns and Last예약 from a step of its own; each
        // keeps fixed's blank default, so the listed value goes only into rows present when the
        // step runs.
        const QString step = QStringLiteral("UpgradeTermCfgColumns");
        t.append({QStringLiteral("단말기환경"), K::Template,
                  {tText(QStringLiteral("단말기코드"), 5), tNumber(QStringLiteral("기기번호")),
                   tNumber(QStringLiteral("회사코드")), tText(QStringLiteral("관리자1"), 8),
                   tText(QStringLiteral("관리자2"), 8), tNumber(QStringLiteral("현설정모드")),
                   tText(QStringLiteral("메뉴이름"), 100), tText(QStringLiteral("메뉴시각"), 100),
                   tNumber(QStringLiteral("메뉴사용")), tNumber(QStringLiteral("출입신호")),
                   tNumber(QStringLiteral("카드읽기방식")), tNumber(QStringLiteral("카드읽기속도")),
                   tNumber(QStringLiteral("카드읽기")), tNumber(QStringLiteral("접점1방식")),
                   tNumber(QStringLiteral("접점1시간")), tNumber(QStringLiteral("접점2방식")),
                   tNumber(QStringLiteral("접점2시간")), tNumber(QStringLiteral("방범키패드")),
                   tNumber(QStringLiteral("키패드번호")), tNumber(QStringLiteral("신호처리시간")),
                   tText(QStringLiteral("예약1"), 50), tText(QStringLiteral("예약3"), 6),
                   added(fixed(QStringLiteral("회사명"), 20), step, QStringLiteral("Quorvex(주)")),
                   added(fixed(QStringLiteral("메뉴조건"), 100), step, repeated('0', 100)),
                   added(int1(QStringLiteral("메뉴수동조작")), step, 0),
                   added(fixed(QStringLiteral("카드사용자"), 6), step, QStringLiteral("000000")),
                   added(fixed(QStringLiteral("접점1확장"), 4), step, QStringLiteral("0000")),
                   added(fixed(QStringLiteral("접점2확장"), 4), step, QStringLiteral("0000")),
                   added(fixed(QStringLiteral("준비중문구"), 16), step, QStringLiteral("<준비중>")),
                   added(fixed(QStringLiteral("메모리"), 8), step, QStringLiteral("00640000")),
                   added(fixed(QStringLiteral("시간"), 8), step, QStringLiteral("1E000000")),
                   added(fixed(QStringLiteral("키패드"), 4), step, QStringLiteral("0000")),
                   added(fixed(QStringLiteral("LAN"), 48), step, repeated('0', 48)),
                   added(fixed(QStringLiteral("화면"), 16), step, repeated('0', 16)),
                   added(fixed(QStringLiteral("소리"), 8), step, QStringLiteral("00000000")),
                   added(fixed(QStringLiteral("지문"), 8), step, QStringLiteral("00000000")),
                   added(fixed(QStringLiteral("광고"), 16), step, repeated('0', 16)),
                   added(fixed(QStringLiteral("Last예약"), 232), QStringLiteral("UpgradeTermCfgLastReserve"),
                         repeated('0', 232))}});
    }
    t.append({QStringLiteral("단말기일정"), K::Template,
              {tText(QStringLiteral("단말기코드"), 5), tText(QStringLiteral("RY1Open"), 8),
               tText(QStringLiteral("RY1Close"), 8), tText(QStringLiteral("RY2Open"), 8),
               tText(QStringLiteral("RY2Close"), 8)}});
    // Keyed by terminal code: at most one check row per terminal.
    t.append({QStringLiteral("단말기검사"), K::Program,
              {key(varchar(QStringLiteral("단말기코드"), 5)), varchar(QStringLiteral("MACNO"), 12),
               byte(QStringLiteral("FindFlag")), varchar(QStringLiteral("Ver"), 10),
               varchar(QStringLiteral("VerDate"), 10), longNumber(QStringLiteral("EndEventNO")),
               memo(QStringLiteral("EndEvent"))}});
    t.append({QStringLiteral("통신구분"), K::Template,
              {autoId(), tText(QStringLiteral("CommName"), 50), tText(QStringLiteral("CommIP"), 30)}});
    // Open and close times default to "00:00:00" instead of a blank.
    t.append({QStringLiteral("DoorSchedule"), K::Program,
              {autoId(), varchar(QStringLiteral("단말기코드"), 5), byte(QStringLiteral("Holiday")),
               fixed(QStringLiteral("OpenTime"), 8, QStringLiteral("00:00:00")),
               fixed(QStringLiteral("CloseTime"), 8, QStringLiteral("00:00:00"))}});

    // --- Events and attendance -----------------------------------------------------------
    // The duplicate test of every event insert goes by date, time, signal code and card.
    t.append({QStringLiteral("신호누적"), K::Template,
              {autoId(), tText(QStringLiteral("발생일자"), 10), tText(QStringLiteral("발생시각"), 8),
               tText(QStringLiteral("단말기코드"), 5), tText(QStringLiteral("신호코드"), 2),
               tText(QStringLiteral("신호내역"), 50), tText(QStringLiteral("카드번호"), 8),
               tText(QStringLiteral("사용자명"), 20)},
              {{QStringLiteral("IX_신호누적_중복"),
                {QStringLiteral("발생일자"), QStringLiteral("발생시각"), QStringLiteral("신호코드"),
                 QStringLiteral("카드번호")}}}});
    // The computation looks a card's work day up before every write (and keeps the pair unique),
    // deletes and lists by day; the saved corrections are read by card and day.
    t.append({QStringLiteral("근태누적"), K::Template, attendanceColumns(),
              {{QStringLiteral("IX_근태누적_카드일자"), {QStringLiteral("카드번호"), QStringLiteral("출근일자")}, true},
               {QStringLiteral("IX_근태누적_출근일자"), {QStringLiteral("출근일자")}}}});
    // Shares attendanceColumns with 근태누적, but its card-and-day index is not marked unique, so one
    // pair may have several rows here.
    t.append({QStringLiteral("근태누적수정"), K::Program, attendanceColumns(),
              {{QStringLiteral("IX_근태누적수정_카드일자"), {QStringLiteral("카드번호"), QStringLiteral("출근일자")}}}});
    // 식사누적 was shipped without a key; the results view finds a meal again by its ID.
    t.append({QStringLiteral("식사누적"), K::Template,
              {added(autoId(), QStringLiteral("UpgradeMealCountId"), {}), tText(QStringLiteral("발생일자"), 10),
               tText(QStringLiteral("발생시각"), 8), tText(QStringLiteral("단말기코드"), 5),
               tText(QStringLiteral("카드번호"), 8), tText(QStringLiteral("사용자명"), 20),
               tText(QStringLiteral("식사구분"), 20), tNumber(QStringLiteral("사용금액"))}});

    // --- Rules and codes -----------------------------------------------------------------
    // The attendance computation looks the roster, the templates and the holidays up per punch.
    t.append({QStringLiteral("부서코드"), K::Template,
              {tText(QStringLiteral("부서코드"), 3), tText(QStringLiteral("부서명"), 30)}});
    t.append({QStringLiteral("직책코드"), K::Template,
              {tText(QStringLiteral("직책코드"), 3), tText(QStringLiteral("직책명"), 30)}});
    t.append({QStringLiteral("근무형식"), K::Template,
              {tText(QStringLiteral("근무형식"), 20), tText(QStringLiteral("비고"), 100)}});
    {
        // 야근1시간 and 야근2시간 stay numbers from the shipped table; kWorkRuleColumns reads the _확장 text
        // columns added here instead, and reads 출근중복 and 퇴근중복 as the repeat rules.
        const QString step = QStringLiteral("UpgradeWorkTimeColumns");
        // The index on work type and day kind serves the template lookups, which take the lowest
        // ID among rows of one type and day kind.
        t.append({QStringLiteral("전체근무시간"), K::Template,
                  {autoId(), tText(QStringLiteral("근무형식"), 20), tNumber(QStringLiteral("평일구분")),
                   tText(QStringLiteral("근태시작"), 8), tText(QStringLiteral("근태종료"), 8),
                   tText(QStringLiteral("출근시각"), 8), tText(QStringLiteral("퇴근시각"), 8),
                   tText(QStringLiteral("야근1시작"), 8), tText(QStringLiteral("야근2시작"), 8),
                   tNumber(QStringLiteral("야근1시간")), tNumber(QStringLiteral("야근2시간")),
                   tNumber(QStringLiteral("출근중복")), tNumber(QStringLiteral("퇴근중복")),
                   added(fixed(QStringLiteral("조출시작"), 8), step, kBlank),
                   added(fixed(QStringLiteral("조출시간"), 8), step, kBlank),
                   added(fixed(QStringLiteral("점심시간"), 8), step, kBlank),
                   added(fixed(QStringLiteral("야근1시간_확장"), 8), step, kBlank),
                   added(fixed(QStringLiteral("야근2시간_확장"), 8), step, kBlank)},
                  {{QStringLiteral("IX_전체근무시간_형식"), {QStringLiteral("근무형식"), QStringLiteral("평일구분")}}}});
    }
    // Indexed by card only; the day range of a roster row lies in its two 10-character date texts.
    t.append({QStringLiteral("근무편성"), K::Template,
              {autoId(), tText(QStringLiteral("카드번호"), 8), tText(QStringLiteral("근무시작일자"), 10),
               tText(QStringLiteral("근무종료일자"), 10), tText(QStringLiteral("근무형식"), 20)},
              {{QStringLiteral("IX_근무편성_카드"), {QStringLiteral("카드번호")}}}});
    // A holiday is named by the first row of its day (and card): the company's table is keyed by
    // the day, the personal one by card and day, and its counter says which row of a pair that
    // an older database repeats was stored first.
    t.append({QStringLiteral("전체휴일코드"), K::Template,
              {tText(QStringLiteral("휴일일자"), 10), tText(QStringLiteral("휴일내역"), 50)},
              {{QStringLiteral("IX_전체휴일코드_일자"), {QStringLiteral("휴일일자")}, true}}});
    // The ID comes from UpgradePersonalHolidayId with an empty fill, and the Template stage
    // creates the table without it.
    t.append({QStringLiteral("개인휴일코드"), K::Template,
              {added(autoId(), QStringLiteral("UpgradePersonalHolidayId"), {}), tText(QStringLiteral("카드번호"), 8),
               tText(QStringLiteral("휴일일자"), 10), tText(QStringLiteral("휴일내역"), 50)},
              {{QStringLiteral("IX_개인휴일코드_카드일자"), {QStringLiteral("카드번호"), QStringLiteral("휴일일자")}, true}}});
    t.append({QStringLiteral("식사코드"), K::Template,
              {autoId(), tText(QStringLiteral("단말기코드"), 5), tText(QStringLiteral("식사구분"), 20),
               tText(QStringLiteral("시작시간"), 8), tText(QStringLiteral("종료시간"), 8),
               tNumber(QStringLiteral("금액"))}});
    t.append({QStringLiteral("CfgData"), K::Program, {autoId(), varchar(QStringLiteral("마감일자"), 10)}});

    // --- Settings, logs and site tables --------------------------------------------------
    {
        // 근태편성조건 takes 2 instead of 1 in two editions; the step decides (see Upgrader).
        const QString early = QStringLiteral("UpgradeEnvEarlyStart");
        // 근태편성조건 and 일자범위설정 default to 1 in new rows and are filled with 1 in older ones;
        // BackupPath and 근태편성조건 share one step, the last three another.
        t.append({QStringLiteral("환경자료"), K::Template,
                  {autoId(), tText(QStringLiteral("회사명"), 50), tText(QStringLiteral("DB저장경로"), 200),
                   tNumber(QStringLiteral("근태시간계산")), tNumber(QStringLiteral("자동수신")),
                   tNumber(QStringLiteral("자동조건")), tNumber(QStringLiteral("자동일시")),
                   tNumber(QStringLiteral("받기후삭제")), tNumber(QStringLiteral("지문입력기")),
                   added(fixed(QStringLiteral("BackupPath"), 100), QStringLiteral("UpgradeEnvBackupPath"), kBlank),
                   added(int1(QStringLiteral("근태편성조건"), 1), QStringLiteral("UpgradeEnvBackupPath"), 1),
                   added(int1(QStringLiteral("근태수정자료저장")), QStringLiteral("CreateAttendEditTable"), 0),
                   added(int1(QStringLiteral("조기출근설정")), early, 0),
                   added(int1(QStringLiteral("일자범위설정"), 1), early, 1),
                   added(int1(QStringLiteral("UpgradeFlag")), early, 0)}});
    }
    t.append({QStringLiteral("LogData"), K::Program,
              {autoId(), varchar(QStringLiteral("작업일자"), 10), varchar(QStringLiteral("작업시간"), 8),
               varchar(QStringLiteral("작업내용"), 50), varchar(QStringLiteral("메모"), 200)}});
    // No ID and no key; 카드번호 is 50 wide here, against 8 in the other tables.
    t.append({QStringLiteral("보고서Temp"), K::Program,
              {varchar(QStringLiteral("카드번호"), 50), varchar(QStringLiteral("작업일자"), 10),
               varchar(QStringLiteral("작업시간"), 8), varchar(QStringLiteral("작업구분"), 10),
               varchar(QStringLiteral("작업비고"), 50)}});
    // The ID is a plain long number made primary key, not an AutoNumber, so each insert supplies
    // its own.
    t.append({QStringLiteral("InOutList"), K::OnDemand,
              {key(longNumber(QStringLiteral("ID"))), varchar(QStringLiteral("Floor"), 20),
               varchar(QStringLiteral("UserName"), 30), varchar(QStringLiteral("EventDate"), 10),
               varchar(QStringLiteral("OutName"), 30), varchar(QStringLiteral("OutTime"), 8),
               varchar(QStringLiteral("InName"), 30), varchar(QStringLiteral("InTime"), 8),
               varchar(QStringLiteral("TimeVal"), 8), varchar(QStringLiteral("Bigo"), 30)}});
    t.append({QStringLiteral("OracleData"), K::Program,
              {autoId(), fixed(QStringLiteral("CardNO"), 8), fixed(QStringLiteral("EventDate"), 10),
               fixed(QStringLiteral("EventTime"), 8), fixed(QStringLiteral("EventMode"), 2)}});
    t.append({QStringLiteral("VORANComp"), K::HeadOffice,
              {tText(QStringLiteral("CompName"), 50), tText(QStringLiteral("CompMainDB"), 20),
               tText(QStringLiteral("CompAccDB"), 20)}});
    return t;
}

// Monthly tables declare their ID as Type::Identity where main tables use Type::AutoNumber;
// columnDefinition's table name argument names the key constraint of such an ID.
Column identity() { return {QStringLiteral("ID"), Type::Identity, 0, {}, true, true}; }
// A varchar under another name: NOT NULL with a single-blank default unless one is given, as
// LogInOut's Gubun takes "0".
Column logText(const QString& name, int width, const QVariant& def = kBlank) { return varchar(name, width, def); }

// The monthly log tables. The text columns are wide enough for what the logs write (a frame
// dump of the longest reply, a database error text); the writers still cut to the width.
QVector<Table> buildMonthlyTables()
{
    using K = TableKind;
    // monthlyTable indexes this list by static_cast<int>(which), so its order and the values of
    // MonthlyLog must agree.
    return {
        {QStringLiteral("송신누적"), K::Monthly,
         {identity(), fixed(QStringLiteral("단말기코드"), 5), fixed(QStringLiteral("송신일자"), 10),
          fixed(QStringLiteral("송신시각"), 8), logText(QStringLiteral("작업내용"), 2000)}},
        {QStringLiteral("수신누적"), K::Monthly,
         {identity(), logText(QStringLiteral("수신자료"), 2000), fixed(QStringLiteral("단말기코드"), 5),
          fixed(QStringLiteral("발생일자"), 10), fixed(QStringLiteral("발생시각"), 8)}},
        {QStringLiteral("ErrLog"), K::Monthly,
         {identity(), logText(QStringLiteral("EventDateTime"), 20), logText(QStringLiteral("PcName"), 64),
          logText(QStringLiteral("PrgName"), 20), logText(QStringLiteral("FormName"), 50),
          logText(QStringLiteral("FuncName"), 50), logText(QStringLiteral("ErrMess"), 1000)}},
        {QStringLiteral("LogInOut"), K::Monthly,
         {identity(), logText(QStringLiteral("Gubun"), 1, QStringLiteral("0")),
          logText(QStringLiteral("PrgStart"), 20), logText(QStringLiteral("PrgEnd"), 20),
          logText(QStringLiteral("MemoList"), 200)}},
    };
}

} // namespace

// Linear search by exact, case-sensitive name; nullptr when the table has no such column.
const Column* Table::column(const QString& n) const
{
    for (const Column& c : columns)
        if (c.name == n)
            return &c;
    return nullptr;
}

// Works on copies, so firstWidth replaces width only in the result: 단말기IP comes back 15 wide while
// the table keeps 30.
QVector<Column> Table::firstColumns() const
{
    QVector<Column> out;
    for (Column c : columns) {
        if (!c.addedBy.isEmpty())
            continue;
        if (c.firstWidth > 0)
            c.width = c.firstWidth;
        out.append(c);
    }
    return out;
}

// An empty step matches every column no step adds: the same set firstColumns returns, but at
// current widths.
QVector<Column> Table::columnsAddedBy(const QString& step) const
{
    QVector<Column> out;
    for (const Column& c : columns)
        if (c.addedBy == step)
            out.append(c);
    return out;
}

// Built on the first call and kept for the program's life; C++ initialises the static once, also
// when first calls race.
const QVector<Table>& mainTables()
{
    static const QVector<Table> tables = buildMainTables();
    return tables;
}

// An unknown name ends the program through qFatal; std::abort only keeps the reference-returning
// function from falling off its end.
const Table& table(const QString& name)
{
    for (const Table& t : mainTables())
        if (t.name == name)
            return t;
    qFatal("unknown table %s", qPrintable(name));
    std::abort();
}

// Built once; which must be a valid MonthlyLog value, or at() goes past the four tables.
const Table& monthlyTable(MonthlyLog which)
{
    static const QVector<Table> tables = buildMonthlyTables();
    return tables.at(static_cast<int>(which));
}

// Six digits, yyyyMM, anchored at both ends: a year 19xx or 20xx to 99xx and a month 01 to 12;
// month 00 or 13, a year starting 18, or any extra character fails.
bool isValidMonth(const QString& yyyyMM)
{
    static const QRegularExpression re(QStringLiteral("^(19|[2-9][0-9])[0-9]{2}(0[1-9]|1[0-2])$"));
    return re.match(yyyyMM).hasMatch();
}

// An invalid month gives an empty name, so only validated digits are ever appended to an
// identifier; a valid one gives, for ErrLog, "ErrLog" followed by the six digits.
QString monthlyTableName(MonthlyLog which, const QString& yyyyMM)
{
    if (!isValidMonth(yyyyMM))
        return QString();
    return monthlyTable(which).name + yyyyMM;
}

// Only Text and Char columns with a declared width are cut; numbers, memos and widthless columns
// return the text unchanged.
QString fitToColumn(const Column& column, const QString& text)
{
    if (column.width <= 0 || (column.type != Type::Text && column.type != Type::Char))
        return text;
    // Length is measured by ansiLength, not by QChar count; an over-long text is cut with MidAnsi
    // from position 1 for column.width.
    if (ansiLength(text) <= column.width)
        return text;
    return MidAnsi(text, 1, column.width);
}

} // namespace core::db
