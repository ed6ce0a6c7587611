/*
 * Reads, formats, saves and deletes the rows of 전체근무시간 for the template editor, and computes the
 * editor's default attendance window and overtime-switch rule. Each time passes through storedTime
 * before it is saved or compared, so a blank or unreadable time becomes 00:00:00. list() builds
 * the nine text cells per template in the order of templateColumns(), and sheet() reads cells 1 to
 * 8 of those rows back into a workbook. save() needs loadWorkTypes() to have run first, because it
 * accepts only a work type found in that loaded list.
 */
#include "rules/TimeTemplates.h"

#include "core/Database.h"
#include "core/Prompt.h"
#include "core/State.h"
#include "core/TimeText.h"
#include "core/xlsx/ReportStyles.h"
#include "core/xlsx/ShowWorkbook.h"

#include <QTime>

namespace rules {

namespace {
const QString kWindow = QStringLiteral("frm전체근무시간");
const QString kTimeFormat = QStringLiteral("HH:mm:ss");

// In these editions the 06:00–10:00 whole-day window never applies, so every start gets the
// three-hours-before window.
bool twoValueEdition(const QString& edition)
{
    return edition == QLatin1String("QELM") || edition == QLatin1String("Orlev_Comp");
}

// A time as the template stores it: "HH:mm:ss", 00:00:00 for a value that is no time.
QString storedTime(const QString& text)
{
    const QString t = core::timeText(text);
    return t.isEmpty() ? kNoTime : t;
}

// A cap shown as "HH:mm"; a stored value that is no time as it stands.
QString capText(const QString& cap)
{
    const QString t = core::timeText(cap);
    return t.isEmpty() ? cap.trimmed() : t.left(5);
}

QString titleOf(const QString& workType, int dayKind) { return workType.trimmed() + dayKindText(dayKind); }
} // namespace

// The range test compares "HH:mm:ss" texts, whose fixed width makes text order match time order.
// For example, 08:30:00 gives 00:00:01–23:59:59. 14:00:00 gives 11:00:00–10:59:59. 01:00:00 gives
// 22:00:00–21:59:59, because QTime::addSecs wraps past midnight.
AttendanceWindow defaultAttendanceWindow(const QString& shiftStart, const QString& edition)
{
    const QString s = storedTime(shiftStart);
    if (!twoValueEdition(edition) && s >= QLatin1String("06:00:00") && s <= QLatin1String("10:00:00"))
        return {QStringLiteral("00:00:01"), QStringLiteral("23:59:59")};
    const QTime opens = QTime::fromString(s, kTimeFormat).addSecs(-3 * 3600);
    return {opens.toString(kTimeFormat), opens.addSecs(-1).toString(kTimeFormat)};
}

// A start of 00:00:00 counts as unset and leaves the window alone. This keeps the default from
// being computed from 00:00:00, which would give 21:00:00–20:59:59.
std::optional<AttendanceWindow> windowForShiftStart(const QString& shiftStart, const QString& windowStart,
                                                    const QString& windowEnd, const QString& edition)
{
    if (storedTime(shiftStart) == kNoTime)
        return std::nullopt;
    if (storedTime(windowStart) != kNoTime && storedTime(windowEnd) != kNoTime)
        return std::nullopt;
    return defaultAttendanceWindow(shiftStart, edition);
}

// Only one combination is refused: block 2 switched on while block 1's start is 00:00:00. Every
// other state, including block 2 off, passes without a message.
bool overtimeSwitchesAllowed(bool block2On, const QString& block1Start)
{
    if (!block2On || storedTime(block1Start) != kNoTime)
        return true;
    core::showCritical(QStringLiteral("연장1 시간을 미설정시 연장2 관련 사항을 설정 할 수 없습니다."), QStringLiteral("연장시간 오류"));
    return false;
}

// The order here must match the cells that list() builds, because the sheet reads captions and
// cells by the same index. A width of 1200 twips becomes a sheet column width of 9.6 through the
// factor 0.008.
QList<TemplateColumn> templateColumns(const QString& siteCode)
{
    return {{QStringLiteral("ID"), 1000},
            {QStringLiteral("근무형식"), 1200},
            {QStringLiteral("평일구분"), 1200},
            {QStringLiteral("근태허용시간 범위"), 2500},
            {QStringLiteral("근무시간 범위"), 2500},
            {QStringLiteral("연장1시작시간"), 1800},
            {QStringLiteral("연장2시작시간"), siteCode == QLatin1String("00455") ? 0 : 1800},
            {QStringLiteral("출근중복"), 1200},
            {QStringLiteral("퇴근중복"), 1200}};
}

QString dayKindText(int dayKind) { return dayKind == 0 ? QStringLiteral("평일") : QStringLiteral("토요일"); }

QString repeatText(int repeat) { return repeat == 0 ? QStringLiteral("처음") : QStringLiteral("마지막"); }

bool loadWorkTypeChoices(const Statements& db, QStringList* types)
{
    // The list is cleared before the query, so a failed read leaves no stale types behind.
    types->clear();
    QSqlQuery q(core::mainConn());
    q.setForwardOnly(true);
    if (!db.run(q, QStringLiteral("SELECT 근무형식 FROM 근무형식 ORDER BY 근무형식"), {}, QStringLiteral("LoadWorkTypes"))) {
        showListFailed();
        return false;
    }
    while (q.next())
        types->append(q.value(0).toString());
    return true;
}

TimeTemplates::TimeTemplates() : db_(kWindow) {}

bool TimeTemplates::loadWorkTypes() { return loadWorkTypeChoices(db_, &workTypes_); }

bool TimeTemplates::isListedWorkType(const QString& workType) const
{
    // The match is exact and untrimmed. A type counts only if it is written exactly as stored,
    // which is what WorkTypeChoice::listedType returns.
    return !workType.isEmpty() && workTypes_.contains(workType);
}

bool TimeTemplates::list(QList<QStringList>* rows)
{
    rows->clear();
    QSqlQuery q(core::mainConn());
    q.setForwardOnly(true);
    if (!db_.run(q, QStringLiteral("SELECT %1 FROM 전체근무시간 ORDER BY 근무형식, 평일구분").arg(core::attendance::kWorkRuleColumns),
                 {}, QStringLiteral("DataList"))) {
        showListFailed();
        return false;
    }
    while (q.next()) {
        const WorkRule t = core::attendance::workRuleOf(q);
        // A template of 08:00–17:00 with overtime 1 at 18:00:00 and a cap of 02:00:00 shows the
        // cells "08:00:00 ~ 17:00:00" and "18:00:00 (02:00)".
        rows->append({QString::number(t.id), t.workType.trimmed(), dayKindText(t.dayKind),
                      t.windowStart + QStringLiteral(" ~ ") + t.windowEnd, t.shiftStart + QStringLiteral(" ~ ") + t.shiftEnd,
                      t.overtime1Start + QStringLiteral(" (") + capText(t.overtime1Cap) + QLatin1Char(')'),
                      t.overtime2Start + QStringLiteral(" (") + capText(t.overtime2Cap) + QLatin1Char(')'),
                      repeatText(t.checkInRepeat), repeatText(t.checkOutRepeat)});
    }
    return true;
}

std::optional<WorkRule> TimeTemplates::read(int id)
{
    QSqlQuery q(core::mainConn());
    q.setForwardOnly(true);
    if (!db_.run(q, QStringLiteral("SELECT %1 FROM 전체근무시간 WHERE ID = ?").arg(core::attendance::kWorkRuleColumns), {id},
                 QStringLiteral("DataShow"))) {
        showListFailed();
        return std::nullopt;
    }
    // A missing row returns none without a message box; only a failed query shows one.
    if (!q.next())
        return std::nullopt;
    return core::attendance::workRuleOf(q);
}

Outcome TimeTemplates::save(const WorkRule& t)
{
    if (!isListedWorkType(t.workType)) {
        showInvalidInput();
        return Outcome::Invalid;
    }
    // Any nonzero day kind or punch choice is stored as 1. This keeps the key and the flags to the
    // two values that dayKindText and repeatText show.
    const int dayKind = t.dayKind == 0 ? 0 : 1;
    const int checkIn = t.checkInRepeat == 0 ? 0 : 1;
    const int checkOut = t.checkOutRepeat == 0 ? 0 : 1;
    const QVariantList times{storedTime(t.windowStart), storedTime(t.windowEnd), storedTime(t.shiftStart),
                             storedTime(t.shiftEnd), storedTime(t.overtime1Start), storedTime(t.overtime2Start),
                             storedTime(t.overtime1Cap), storedTime(t.overtime2Cap)};
    const QVariantList early{storedTime(t.earlyStart), storedTime(t.earlyCap), storedTime(t.lunch)};

    KeyedSave s;
    s.countSql = QStringLiteral("SELECT COUNT(*) FROM 전체근무시간 WHERE 근무형식 = ? AND 평일구분 = ?");
    s.keyValues = {t.workType, dayKind};
    s.insertSql = QStringLiteral("INSERT INTO 전체근무시간 (근무형식, 평일구분, 근태시작, 근태종료, 출근시각, 퇴근시각, 야근1시작, "
                                 "야근2시작, 야근1시간_확장, 야근2시간_확장, 출근중복, 퇴근중복, 조출시작, 조출시간, 점심시간) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // The insert binds the key first, while the update binds it last for its WHERE clause. Each
    // list must follow its statement's placeholder order exactly, or values land in the wrong
    // columns.
    s.insertValues = QVariantList{t.workType, dayKind} + times + QVariantList{checkIn, checkOut} + early;
    s.updateSql = QStringLiteral("UPDATE 전체근무시간 SET 근태시작 = ?, 근태종료 = ?, 출근시각 = ?, 퇴근시각 = ?, 야근1시작 = ?, "
                                 "야근2시작 = ?, 야근1시간_확장 = ?, 야근2시간_확장 = ?, 출근중복 = ?, 퇴근중복 = ?, 조출시작 = ?, "
                                 "조출시간 = ?, 점심시간 = ? WHERE 근무형식 = ? AND 평일구분 = ?");
    s.updateValues = times + QVariantList{checkIn, checkOut} + early + QVariantList{t.workType, dayKind};
    s.insertQuestion = QStringLiteral("근무시간 정보를 신규로 등록하시겠습니까?");
    s.updateQuestion = QStringLiteral("근무시간 정보를 변경 하시겠습니까?");
    s.title = titleOf(t.workType, dayKind);
    s.maxChanged = 1;
    return saveKeyed(db_, s, QStringLiteral("DataSave"));
}

Outcome TimeTemplates::remove(const QStringList& currentRow)
{
    bool ok = false;
    // An empty row or a non-numeric first cell returns Nothing before any question is asked.
    const int id = currentRow.value(0).toInt(&ok);
    if (currentRow.isEmpty() || !ok)
        return Outcome::Nothing;
    return deleteAfterQuestion(db_, QStringLiteral("근무시간 정보를 삭제 하시겠습니까?"),
                               currentRow.value(1).trimmed() + currentRow.value(2).trimmed(),
                               QStringLiteral("DELETE FROM 전체근무시간 WHERE ID = ?"), {id}, QStringLiteral("DataDelete"));
}

core::xlsx::Workbook TimeTemplates::sheet(const QList<QStringList>& rows, const QString& siteCode)
{
    using namespace core::xlsx;
    Workbook book;
    Sheet& s = book.sheet(1);
    const QList<TemplateColumn> columns = templateColumns(siteCode);
    constexpr int kColumns = 8; // list columns 1 to 8, as A to H
    for (int c = 1; c <= kColumns; ++c) {
        // columns[c] starts at index 1, so the hidden ID column (index 0) never reaches the sheet.
        // At site 00455, column F gets a width of 0.
        s.cell(1, c).setValue(columns[c].caption);
        s.cell(1, c).setColumnWidth(columns[c].widthTwips * 0.008);
    }
    s.range(QStringLiteral("1:1")).setRowHeight(20);
    setCaptionRowStyle(s.range(QStringLiteral("A1:H1")));

    for (int r = 0; r < rows.size(); ++r)
        for (int c = 1; c <= kColumns; ++c)
            s.cell(r + 2, c).setHorizontalAlignment(HAlign::Center).setNumberFormat(QStringLiteral("@")).setValue(rows[r].value(c));
    if (!rows.isEmpty())
        setDataBlockStyle(s.range(2, 1, int(rows.size()) + 1, kColumns));
    s.select(QStringLiteral("A1"));

    PageSetup& page = s.pageSetup();
    page.centerHeader = titleHeader(QStringLiteral("근무조 시간설정"));
    page.centerFooter = pageNumberFooter();
    page.leftFooter = printTimeFooter();
    page.rightFooter = companyFooter(core::G().gCompanyName);
    // Row 1 and column A repeat on every printed page.
    page.setPrintTitleRows(QStringLiteral("$1:$1"));
    page.setPrintTitleColumns(QStringLiteral("$A:$A"));
    page.centerHorizontally = true;
    page.orientation = Orientation::Landscape;
    page.setScale(98);
    return book;
}

QString TimeTemplates::exportSheet(const QList<QStringList>& rows)
{
    // The site code comes from the global state here, so the exported column widths follow the
    // current site.
    return core::xlsx::showWorkbook(sheet(rows, core::G().gSiteCode), QStringLiteral("근무시간설정"), kWindow,
                                    QStringLiteral("ExcelPrint"));
}

} // namespace rules
