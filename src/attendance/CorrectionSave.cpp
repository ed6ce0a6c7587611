/*
 * Turns the day editor's boxes into two sets of ten time texts in kTimeColumns order: one for the
 * updates, one for a new kept correction. It then writes them in one transaction: the update of
 * the 근태누적 row for the list's current card and day and, when keep is set, an insert into 근태누적수정 if
 * the day has no kept row, or an update if it has exactly one. SaveCorrection and
 * DropKeptCorrection log a failure under the caller's owner and show a stop box. The two ask
 * functions only pose the question.
 */
#include "attendance/CorrectionSave.h"

#include "attendance/ReviewList.h"
#include "core/Cp949.h"
#include "core/Database.h"
#include "core/Logs.h"
#include "core/Prompt.h"
#include "core/TimeText.h"
#include "core/db/Sql.h"

#include <QSqlQuery>

namespace attendance {

namespace {

const QString kZeroTime = QStringLiteral("00:00:00");
const QString kBlank = QStringLiteral(" ");

// The ten time columns in the order the statements name them.
constexpr std::array<Col, kEditorBoxes> kTimeColumns{Col::CheckIn,   Col::CheckOut,  Col::Late,     Col::EarlyLeave,
                                                     Col::EarlyArrival, Col::Overtime1, Col::Overtime2, Col::WorkTime,
                                                     Col::BaseWork,  Col::ExtraTime};

// forUpdate feeds both UPDATE statements and forInsert the INSERT of a new kept row; the two
// differ only for 출근시각 of a zero box in the per-person window at site "00544".
struct TimeValues {
    std::array<QString, kEditorBoxes> forUpdate; // by kTimeColumns
    std::array<QString, kEditorBoxes> forInsert;
};

// Each slot i follows kTimeColumns, whatever order the layout gives its boxes, so the box showing
// that column is searched for by column. Example: an edited 출근시각 box left empty gives time "" and
// zero true; at PersonSite00544 that yields update "00:00:00" and insert " ", elsewhere "00:00:00"
// for both.
TimeValues timeValues(const AttendanceList& list, const CorrectionInput& input, BoxLayout layout)
{
    TimeValues out;
    const auto& boxes = editorBoxes(layout);
    for (int i = 0; i < kEditorBoxes; ++i) {
        const Col column = kTimeColumns[size_t(i)];
        int b = 0;
        while (boxes[size_t(b)].column != column)
            ++b;
        const EditedBox& box = input.boxes[size_t(b)];
        if (!box.edited) {
            // An untouched box copies the list's text unchanged, so a blank column stays " ".
            out.forUpdate[size_t(i)] = out.forInsert[size_t(i)] = list.currentValue(column);
            continue;
        }
        const QString time = core::timeText(box.value);
        const bool zero = time.isEmpty() || time == kZeroTime;
        if (layout == BoxLayout::PersonSite00544 && zero) {
            out.forInsert[size_t(i)] = kBlank;
            out.forUpdate[size_t(i)] = column == Col::CheckIn ? kZeroTime : kBlank;
        } else {
            out.forUpdate[size_t(i)] = out.forInsert[size_t(i)] = zero ? kZeroTime : time;
        }
    }
    return out;
}

// Ten "column = ?" pairs, then 결근휴무 = ?, with 편집확인 written as the literal 2. That makes 11
// placeholders, bound as the ten times and then the status.
QString setList()
{
    QStringList sets;
    for (Col c : kTimeColumns)
        sets << columnName(c) + QStringLiteral(" = ?");
    sets << QStringLiteral("결근휴무 = ?") << QStringLiteral("편집확인 = 2");
    return sets.join(QStringLiteral(", "));
}

bool writeCorrection(const AttendanceList& list, const QVariantList& updateTimes, const QVariantList& insertTimes,
                     const QString& status, bool keep, QString* error)
{
    const QString card = list.currentValue(Col::Card);
    const QString day = list.currentValue(Col::Day);
    const QSqlDatabase db = core::mainConn();
    core::db::Transaction t(db);
    if (!t.started()) {
        *error = QStringLiteral("no transaction");
        return false;
    }
    // Values follow the placeholders: ten update times, status, card, day.
    if (!core::db::exec(db, QStringLiteral("Update 근태누적 Set %1 Where 카드번호 = ? And 출근일자 = ?").arg(setList()),
                        QVariantList(updateTimes) << status << card << day, error))
        return false;
    if (keep) {
        QSqlQuery count(db);
        if (!core::db::exec(count, QStringLiteral("Select Count(*) From 근태누적수정 Where 카드번호 = ? And 출근일자 = ?"),
                            {card, day}, error)
            || !count.next())
            return false;
        const int kept = count.value(0).toInt();
        // Releases the count query before the next statement runs on the same connection.
        count.finish();
        const QString lunch = list.currentValue(Col::Lunch);
        const QString inOut = list.currentValue(Col::ScheduledInOut);
        if (kept == 0) {
            QStringList names{QStringLiteral("카드번호"), QStringLiteral("사용자명"), QStringLiteral("출근일자")};
            for (Col c : kTimeColumns)
                names << columnName(c);
            names << QStringLiteral("결근휴무") << QStringLiteral("편집확인") << QStringLiteral("점심시간")
                  << QStringLiteral("출퇴근시간");
            // 17 names, but 편집확인 takes the literal 2, so 16 placeholders match the 16 values:
            // card, name, day, ten insert times, status, lunch, in-out.
            QStringList marks(names.size(), QStringLiteral("?"));
            marks[names.indexOf(QStringLiteral("편집확인"))] = QStringLiteral("2");
            QVariantList values{card, list.currentValue(Col::Name), day};
            values << insertTimes << status << lunch << inOut;
            if (!core::db::exec(db,
                                QStringLiteral("Insert Into 근태누적수정 (%1) Values (%2)")
                                    .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                                values, error))
                return false;
        } else if (kept == 1) {
            // 11 placeholders from setList plus lunch, in-out, card and day make 15, matching the
            // 15 values bound.
            if (!core::db::exec(db,
                                QStringLiteral("Update 근태누적수정 Set %1, 점심시간 = ?, 출퇴근시간 = ? "
                                               "Where 카드번호 = ? And 출근일자 = ?")
                                    .arg(setList()),
                                QVariantList(updateTimes) << status << lunch << inOut << card << day, error))
                return false;
        }
    }
    return t.commit(error);
}

} // namespace

QString storedStatusText(const QString& status)
{
    // The text is encoded to CP949, cut to 20 bytes, decoded and trimmed again, since the cut can
    // leave a trailing space. Example: eleven Hangul syllables (22 bytes) keep their first ten.
    const QString t = core::fromAnsi(core::ansiCut(core::toAnsi(status.trimmed()), 20)).trimmed();
    return t.isEmpty() ? kBlank : t;
}

bool askSaveCorrection(const DayEditorValues& editor)
{
    return core::askYesNo(QStringLiteral("수정된 근태자료를 저장하시겠습니까?"), saveQuestionTitle(editor));
}

bool askDropCorrection()
{
    return core::askYesNo(QStringLiteral("수정된 근태자료를 삭제하시겠습니까?"), QStringLiteral("자료삭제"));
}

bool DropKeptCorrection(const QString& card, const QString& day, bool resetMark, const QString& owner)
{
    const QSqlDatabase db = core::mainConn();
    QString error;
    bool done = false;
    {
        core::db::Transaction t(db);
        // The && chain stops at the first failing step, so no later statement or commit runs after
        // an error. The block ends the transaction object before the log and the box.
        done = t.started()
            && core::db::exec(db, QStringLiteral("Delete From 근태누적수정 Where 카드번호 = ? And 출근일자 = ?"), {card, day},
                              &error)
            && (!resetMark
                || core::db::exec(db, QStringLiteral("Update 근태누적 Set 편집확인 = 0 Where 카드번호 = ? And 출근일자 = ?"),
                                  {card, day}, &error))
            && t.commit(&error);
    }
    if (!done) {
        core::WriteErrLog(owner, QStringLiteral("DropKeptCorrection"), core::kUnnumberedError, error);
        core::showCritical(core::kDeleteFailedText, core::kDeleteFailedTitle);
    }
    return done;
}

bool SaveCorrection(const AttendanceList& list, const CorrectionInput& input, BoxLayout layout, bool keep,
                    const QString& owner)
{
    // Without a current row, nothing is written and neither a log entry nor a box appears.
    if (list.current() < 0)
        return false;
    const TimeValues times = timeValues(list, input, layout);
    QVariantList updateTimes, insertTimes;
    for (int i = 0; i < kEditorBoxes; ++i) {
        updateTimes << times.forUpdate[size_t(i)];
        insertTimes << times.forInsert[size_t(i)];
    }
    QString error;
    if (!writeCorrection(list, updateTimes, insertTimes, storedStatusText(input.status), keep, &error)) {
        core::WriteErrLog(owner, QStringLiteral("SaveCorrection"), core::kUnnumberedError, error);
        core::showCritical(core::kSaveFailedText, core::kSaveFailedTitle);
        return false;
    }
    return true;
}

} // namespace attendance
