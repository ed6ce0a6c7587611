/*
 * Keeps the company and personal holiday tables for their editor windows: builds list statements
 * from the filter fields, saves and deletes rows through the shared keyed-save and delete helpers,
 * generates recurring company holidays and hands the last list to the workbook export. Each list
 * call stores its statement and values in listQuery_, and exportList passes that same query to
 * ExcelListExport, so an export follows the last list's filter. Dates are compared and inserted as
 * yyyy-MM-dd text. Every statement runs through a Statements object named after its window's form,
 * so failures are logged under that name.
 */
#include "rules/Holidays.h"

#include "core/Database.h"
#include "core/Lookups.h"
#include "core/Prompt.h"
#include "core/State.h"
#include "core/TimeText.h"

#include <QDate>
#include <QHash>
#include <QSet>

namespace rules {

namespace {
const QString kCompanyWindow = QStringLiteral("frm전체휴일코드");
const QString kPersonalWindow = QStringLiteral("frm개인휴일코드");
// The site code at which a personal save of a new first day registers a range of days.
const QString kRangeSite = QStringLiteral("00314");

// "WHERE a AND b" of the conditions given, or nothing.
QString whereOf(const QStringList& conditions)
{
    // With no conditions the statement gets no WHERE at all, so an empty filter lists every row.
    return conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}

// Builds the question titles: ("a", "b") -> "a/b".
QString slashed(const QString& a, const QString& b) { return a + QLatin1Char('/') + b; }
} // namespace

const QStringList& weekCaptions()
{
    // Built once on first use; index 0 is the first week, 4 the fifth.
    static const QStringList captions{QStringLiteral("첫째주"), QStringLiteral("둘째주"), QStringLiteral("셋째주"),
                                      QStringLiteral("넷째주"), QStringLiteral("다섯째주")};
    return captions;
}

const QStringList& weekdayCaptions()
{
    static const QStringList captions{QStringLiteral("일"), QStringLiteral("월"), QStringLiteral("화"), QStringLiteral("수"),
                                      QStringLiteral("목"), QStringLiteral("금"), QStringLiteral("토")};
    return captions;
}

QString recurringHolidayName(int week, int weekday)
{
    // Both arguments are 1-based: (2, 7) joins weekCaptions()[1], a blank, weekdayCaptions()[6]
    // and the suffix. An index out of range gives an empty caption through value().
    return weekCaptions().value(week - 1) + QLatin1Char(' ') + weekdayCaptions().value(weekday - 1) + QStringLiteral("요일");
}

// --- Company holidays ------------------------------------------------------------------------

CompanyHolidays::CompanyHolidays() : db_(kCompanyWindow) {}

bool CompanyHolidays::list(bool filtered, const QString& dateBox, const QString& nameField, QList<QStringList>* rows)
{
    QStringList conditions;
    QVariantList values;
    if (filtered) {
        // A date box that dateText turns into empty text adds no condition, so filtering with both
        // fields empty lists every row.
        const QString d = core::dateText(dateBox);
        const QString name = nameField.trimmed();
        if (!d.isEmpty()) {
            conditions << QStringLiteral("휴일일자 LIKE ?") + kLikeEscape;
            values << likePrefix(d);
        }
        if (!name.isEmpty()) {
            conditions << QStringLiteral("휴일내역 LIKE ?") + kLikeEscape;
            values << likePrefix(name);
        }
    }
    // The query is stored before it runs, so exportList uses this filter even when listRows fails.
    listQuery_ = {QStringLiteral("SELECT 휴일일자, 휴일내역 FROM 전체휴일코드%1 ORDER BY 휴일일자").arg(whereOf(conditions)),
                  values};
    return listRows(db_, listQuery_, rows, QStringLiteral("DataList"));
}

SavedRow CompanyHolidays::save(const QString& dateBox, const QString& nameField)
{
    const QString name = nameField.trimmed();
    const QString d = core::dateText(dateBox);
    // Both fields are required; the box is shown here, so the window only moves the focus.
    if (name.isEmpty() || d.isEmpty()) {
        showInvalidInput();
        return {Outcome::Invalid, {}};
    }
    const KeyedSave s = twoColumnSave(QStringLiteral("전체휴일코드"), QStringLiteral("휴일일자"), QStringLiteral("휴일내역"), d,
                                      name, QStringLiteral("전체휴일"), slashed(d, name));
    // The date and name cells come back with any outcome; the date is the key and the name the
    // value.
    return {saveKeyed(db_, s, QStringLiteral("DataSave")), {d, name}};
}

Outcome CompanyHolidays::remove(const QStringList& currentRow)
{
    // An empty row means nothing is current: no question is asked and Nothing is returned.
    if (currentRow.isEmpty())
        return Outcome::Nothing;
    // The trimmed date cell serves both as the question's title and as the key of the delete.
    const QString d = currentRow.value(0).trimmed();
    return deleteAfterQuestion(db_, QStringLiteral("전체휴일 정보를 삭제 하시겠습니까?"), d,
                               QStringLiteral("DELETE FROM 전체휴일코드 WHERE 휴일일자 = ?"), {d}, QStringLiteral("DataDelete"));
}

Outcome CompanyHolidays::removeRows(const QList<QStringList>& rows)
{
    QList<QVariantList> keys;
    for (const QStringList& r : rows)
        keys.append({r.value(0).trimmed()});
    return deleteRowsAfterQuestion(db_, QStringLiteral("전체휴일"), QStringLiteral("DELETE FROM 전체휴일코드 WHERE 휴일일자 = ?"),
                                   keys, QStringLiteral("DataDelete"));
}

int CompanyHolidays::GenerateRecurringHolidays(const QString& from, const QString& to,
                                               const std::array<bool, 7>& weekdays, const std::array<bool, 5>& weeks)
{
    const QString procedure = QStringLiteral("GenerateRecurringHolidays");
    const QDate first = core::dateOf(from);
    const QDate last = core::dateOf(to);
    // An unparsable date or a reversed range returns 0 without reading the table or showing a box.
    if (!first.isValid() || !last.isValid() || first > last)
        return 0;

    // The dates of the range that hold a row already keep it.
    QSqlQuery q(core::mainConn());
    // Only the range's dates are read, once, in order, so that each can be skipped below.
    q.setForwardOnly(true);
    const QString fmt = QStringLiteral("yyyy-MM-dd");
    if (!db_.run(q, QStringLiteral("SELECT 휴일일자 FROM 전체휴일코드 WHERE 휴일일자 >= ? AND 휴일일자 <= ?"),
                 {first.toString(fmt), last.toString(fmt)}, procedure)) {
        showSaveFailed();
        return -1;
    }
    QSet<QString> stored;
    // Trimmed, so that the stored text is compared like the yyyy-MM-dd text built in the loop.
    while (q.next())
        stored.insert(q.value(0).toString().trimmed());

    QList<QVariantList> inserts;
    for (QDate d = first; d <= last; d = d.addDays(1)) {
        // Qt numbers Monday 1 to Sunday 7, so % 7 gives Sunday 0, Monday 1 and Saturday 6, the
        // order of the weekday boxes.
        const int weekday = d.dayOfWeek() % 7; // 0 Sunday .. 6 Saturday
        // Days 1-7 give 0, 8-14 give 1, 29-31 give 4, so the index stays within the five week
        // boxes; the 15th gives (15 - 1) / 7 = 2, the third block.
        const int week = (d.day() - 1) / 7;    // seven-day blocks from the first of the month
        const QString day = d.toString(fmt);
        // The name takes 1-based numbers: a Saturday on the 10th has weekday 6 and week 1 and is
        // named recurringHolidayName(2, 7).
        if (weekdays[size_t(weekday)] && weeks[size_t(week)] && !stored.contains(day))
            inserts.append({day, recurringHolidayName(week + 1, weekday + 1)});
    }
    // Every collected date goes in one transaction, so a failure leaves none of them inserted.
    if (!db_.runAll(QStringLiteral("INSERT INTO 전체휴일코드 (휴일일자, 휴일내역) VALUES (?, ?)"), inserts, procedure)) {
        showSaveFailed();
        return -1;
    }
    return int(inserts.size());
}

QString CompanyHolidays::exportList() const
{
    // The workbook reads the query's columns 0 and 1, the date and the name.
    return core::ExcelListExport(listQuery_, 2, QStringLiteral("전체휴일코드관리||휴일일자||휴 일 내 역||비       고"),
                                 QStringLiteral("20||30||40"), QStringLiteral("C@||L@"), QStringLiteral("세로"), 100, 1,
                                 QStringLiteral("0||1"));
}

// --- Personal holidays -----------------------------------------------------------------------

QString listedCardCell(const QString& card, const QString& userName)
{
    // name20 pads or cuts the trimmed name to 20 bytes, so listed card cells line up; the card
    // stays first, which is why rowToFields and remove can take the first 8 characters.
    return card + QStringLiteral("  [") + name20(userName.trimmed()) + QLatin1Char(']');
}

QString savedCardCell(const QString& card, const QString& userName)
{
    // No padding here, unlike a listed cell; the card still comes first.
    return card + QLatin1Char('[') + userName.trimmed() + QLatin1Char(']');
}

PersonalHolidays::PersonalHolidays() : db_(kPersonalWindow) {}

bool PersonalHolidays::list(bool filtered, const QString& cardField, const QString& dateBox, QList<QStringList>* rows)
{
    QStringList conditions;
    QVariantList values;
    // Unfiltered rows are ordered by date, then card, then ID; a filtered list drops the card from
    // the order.
    QString order = QStringLiteral("휴일일자, 카드번호, ID");
    if (filtered) {
        const QString card = cardField.trimmed();
        const QString d = core::dateText(dateBox);
        if (!card.isEmpty()) {
            conditions << QStringLiteral("카드번호 LIKE ?") + kLikeEscape;
            values << likePrefix(card);
        }
        if (!d.isEmpty()) {
            conditions << QStringLiteral("휴일일자 LIKE ?") + kLikeEscape;
            values << likePrefix(d);
        }
        order = QStringLiteral("휴일일자, ID");
    }
    // The workbook reads card, date and name from the query's columns 1 to 3.
    listQuery_ = {QStringLiteral("SELECT ID, 카드번호, 휴일일자, 휴일내역 FROM 개인휴일코드%1 ORDER BY %2")
                      .arg(whereOf(conditions), order),
                  values};
    QList<QStringList> stored;
    if (!listRows(db_, listQuery_, &stored, QStringLiteral("DataList")))
        return false;
    // One UserNames for each list call, so a card on many rows has its user's name looked up once.
    UserNames names;
    rows->clear();
    for (const QStringList& r : stored)
        rows->append({listedCardCell(r.value(1), names.of(r.value(1))), r.value(2), r.value(3)});
    return true;
}

SavedRows PersonalHolidays::save(const QString& cardField, const QString& dateBox, const QString& endBox,
                                 const QString& nameField)
{
    const QString procedure = QStringLiteral("SavePersonalHoliday");
    const QString card = cardField.trimmed();
    const QString name = nameField.trimmed();
    const QString d = core::dateText(dateBox);
    // The trimmed card must be exactly 8 characters: a card of 7 is refused with the input box.
    if (card.size() != 8 || name.isEmpty() || d.isEmpty()) {
        showInvalidInput();
        return {Outcome::Invalid, {}, {}};
    }
    // The user's name is fetched before any question, for the card cell of the rows returned.
    const QString cardCell = savedCardCell(card, core::GetCardUserName(card));
    const QString countSql = QStringLiteral("SELECT COUNT(*) FROM 개인휴일코드 WHERE 카드번호 = ? AND 휴일일자 = ?");
    const QString insertSql = QStringLiteral("INSERT INTO 개인휴일코드 (카드번호, 휴일일자, 휴일내역) VALUES (?, ?, ?)");
    // Counting the first day's rows picks the path; a failed count shows the box and returns
    // Failed.
    const int rows = db_.count(countSql, {card, d}, procedure);
    if (rows < 0) {
        showSaveFailed();
        return {Outcome::Failed, {}, {}};
    }

    // Only a first day with no row takes the range path, and only at that site; an existing first
    // day falls through to the keyed save as a change of that one day.
    if (rows == 0 && core::G().gSiteCode == kRangeSite) {
        // One question for the range; each day is looked up and only a day without a row for
        // the card is inserted.
        const QDate first = core::dateOf(d);
        const QDate last = core::dateOf(endBox);
        // The end must parse and must not come before the first day; equal dates give a one-day
        // range.
        if (!last.isValid() || first.daysTo(last) < 0) {
            core::showCritical(QStringLiteral("지정된 휴일일자를 확인후 다시 저장 작업을 수행하십시오."),
                               QStringLiteral("휴일일자 지정 오류"));
            return {Outcome::Invalid, {}, {}};
        }
        const QString end = last.toString(QStringLiteral("yyyy-MM-dd"));
        if (!core::askYesNo(QStringLiteral("개인휴일 정보를 신규로 등록하시겠습니까?"), slashed(card, d) + QStringLiteral(" ~ ") + end))
            return {Outcome::Declined, {}, {}};
        QSqlQuery q(core::mainConn());
        q.setForwardOnly(true);
        if (!db_.run(q, QStringLiteral("SELECT 휴일일자 FROM 개인휴일코드 WHERE 카드번호 = ? AND 휴일일자 >= ? AND 휴일일자 <= ?"),
                     {card, d, end}, procedure)) {
            showSaveFailed();
            return {Outcome::Failed, {}, {}};
        }
        QSet<QString> stored;
        while (q.next())
            stored.insert(q.value(0).toString().trimmed());
        QList<QStringList> appended;
        QList<QVariantList> inserts;
        // Days that already have a row for the card are skipped; appended and inserts grow
        // together, in date order.
        for (QDate day = first; day <= last; day = day.addDays(1)) {
            const QString text = day.toString(QStringLiteral("yyyy-MM-dd"));
            if (stored.contains(text))
                continue;
            appended.append({cardCell, text, name});
            inserts.append({card, text, name});
        }
        if (!db_.runAll(insertSql, inserts, procedure)) {
            showSaveFailed();
            return {Outcome::Failed, {}, {}};
        }
        // Inserted is returned even when every day of the range already had a row, with appended
        // then empty.
        return {Outcome::Inserted, appended, {}};
    }

    // The single-day save, keyed on card and date, with its question titled "card/date".
    KeyedSave s;
    s.countSql = countSql;
    s.keyValues = {card, d};
    s.insertSql = insertSql;
    s.insertValues = {card, d, name};
    s.updateSql = QStringLiteral("UPDATE 개인휴일코드 SET 휴일내역 = ? WHERE 카드번호 = ? AND 휴일일자 = ?");
    s.updateValues = {name, card, d};
    s.insertQuestion = QStringLiteral("개인휴일 정보를 신규로 등록하시겠습니까?");
    s.updateQuestion = QStringLiteral("개인휴일 정보를 변경 하시겠습니까?");
    s.title = slashed(card, d);
    const Outcome outcome = saveKeyed(db_, s, procedure);
    // Inserted returns the cells as an appended row, Updated as the changed row, and any other
    // outcome neither.
    const QStringList cells{cardCell, d, name};
    if (outcome == Outcome::Inserted)
        return {outcome, {cells}, {}};
    if (outcome == Outcome::Updated)
        return {outcome, {}, cells};
    return {outcome, {}, {}};
}

Outcome PersonalHolidays::remove(const QStringList& currentRow)
{
    if (currentRow.isEmpty())
        return Outcome::Nothing;
    // The first 8 characters of the card cell are the card; the key uses them as they stand, and
    // only the title trims them.
    const QString card = currentRow.value(0).left(8);
    const QString d = currentRow.value(1).trimmed();
    return deleteAfterQuestion(db_, QStringLiteral("개인휴일코드 정보를 삭제 하시겠습니까?"), slashed(card.trimmed(), d),
                               QStringLiteral("DELETE FROM 개인휴일코드 WHERE 카드번호 = ? AND 휴일일자 = ?"), {card, d},
                               QStringLiteral("DataDelete"));
}

QString PersonalHolidays::exportList() const
{
    // The workbook reads the query's columns 1 to 3, leaving out the ID in column 0.
    return core::ExcelListExport(listQuery_, 3, QStringLiteral("개인휴일코드관리||카드번호||휴일일자||휴 일 내 역||비       고"),
                                 QStringLiteral("13||13||25||37"), QStringLiteral("C@||C@||L@"), QStringLiteral("세로"), 100, 1,
                                 QStringLiteral("1||2||3"));
}

} // namespace rules
