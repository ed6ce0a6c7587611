/*
 * Fills the day editor from the current row of a list, builds the title of the save question, and
 * lists one card's punches for one day. The editor panel and FillDayEditor both look up boxes
 * through editorBoxes, so in a given layout box b shows the same column whenever it is filled or
 * read. ListDayEvents reads 신호누적 in time order and calls GetTermPlaceMenu once for each distinct
 * terminal. From the cached "place||menu" record it adds the terminal's place and the signal's
 * menu name to each row.
 */
#include "attendance/DayEditor.h"

#include "attendance/ReviewList.h"
#include "core/Database.h"
#include "core/Logs.h"
#include "core/State.h"
#include "core/Text.h"
#include "core/TimeText.h"
#include "core/db/Sql.h"

#include <QHash>
#include <QLocale>
#include <QSqlQuery>

namespace attendance {

namespace {

const QString kZeroTime = QStringLiteral("00:00:00");
// Only the signal codes "00" to "09" get a menu name, because the code's number selects a
// 10-character slot in 메뉴이름.
const QStringList kMenuCodes = {QStringLiteral("00"), QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"),
                                QStringLiteral("04"), QStringLiteral("05"), QStringLiteral("06"), QStringLiteral("07"),
                                QStringLiteral("08"), QStringLiteral("09")};

} // namespace

BoxLayout personBoxLayout()
{
    // The site code has to match exactly. Any other value, including an empty one, gives the
    // default layout.
    return core::G().gSiteCode == QLatin1String("00544") ? BoxLayout::PersonSite00544 : BoxLayout::Default;
}

const std::array<EditorBox, kEditorBoxes>& editorBoxes(BoxLayout layout)
{
    // The list is static, so the reference that the function returns stays valid for the whole
    // run.
    static const std::array<EditorBox, kEditorBoxes> standard{{
        {Col::CheckIn, QStringLiteral("출근")},
        {Col::CheckOut, QStringLiteral("퇴근")},
        {Col::Late, QStringLiteral("지각")},
        {Col::EarlyLeave, QStringLiteral("조퇴")},
        {Col::EarlyArrival, QStringLiteral("조출")},
        {Col::Overtime1, QStringLiteral("연장1")},
        {Col::Overtime2, QStringLiteral("연장2")},
        {Col::WorkTime, QStringLiteral("총근")},
        {Col::BaseWork, QStringLiteral("기본")},
        {Col::ExtraTime, QStringLiteral("초과")},
    }};
    // Boxes 2 to 6 come in a different order than in the standard layout, and box 3 shows
    // Overtime2 under the caption "외출".
    static const std::array<EditorBox, kEditorBoxes> site00544{{
        {Col::CheckIn, QStringLiteral("출근")},
        {Col::CheckOut, QStringLiteral("퇴근")},
        {Col::Overtime1, QStringLiteral("연장1")},
        {Col::Overtime2, QStringLiteral("외출")},
        {Col::EarlyArrival, QStringLiteral("조출")},
        {Col::Late, QStringLiteral("지각")},
        {Col::EarlyLeave, QStringLiteral("조퇴")},
        {Col::WorkTime, QStringLiteral("총근")},
        {Col::BaseWork, QStringLiteral("기본")},
        {Col::ExtraTime, QStringLiteral("초과")},
    }};
    return layout == BoxLayout::PersonSite00544 ? site00544 : standard;
}

std::optional<DayEditorValues> FillDayEditor(const AttendanceList& list, BoxLayout layout)
{
    DayEditorValues v;
    // An empty list clears the editor: empty day, name and status, and every box at "00:00:00".
    // The previous row's values are not kept.
    if (list.isEmpty()) {
        v.times.fill(kZeroTime);
        return v;
    }
    // The list has rows but none is current. The caller keeps the editor as it is.
    if (list.current() < 0)
        return std::nullopt;
    v.day = list.currentValue(Col::Day);
    v.name = list.currentValue(Col::Name);
    v.status = list.currentValue(Col::Status);
    const auto& boxes = editorBoxes(layout);
    for (int b = 0; b < kEditorBoxes; ++b) {
        const QString t = core::timeText(list.currentValue(boxes[size_t(b)].column));
        // When core::timeText gives empty text, the box shows "00:00:00" so that no box is left
        // blank.
        v.times[size_t(b)] = t.isEmpty() ? kZeroTime : t;
    }
    return v;
}

QString saveQuestionTitle(const DayEditorValues& editor)
{
    // For example, a day label "x " and a name " y" give the title "x/y".
    return editor.day.trimmed() + QLatin1Char('/') + editor.name.trimmed();
}

QString GetTermPlaceMenu(const QString& termCode)
{
    QSqlQuery q(core::mainConn());
    QString error;
    // The join keeps only a terminal that has both a 단말기정보 row and a 단말기환경 row. Only the first row
    // of the result is read.
    if (!core::db::exec(q,
                        QStringLiteral("Select M.설치장소, C.메뉴이름 From 단말기정보 As M, 단말기환경 As C "
                                       "Where M.단말기코드 = ? And M.단말기코드 = C.단말기코드 Order By M.단말기코드"),
                        {termCode}, &error)) {
        core::WriteErrLog(QStringLiteral("frm근태수정_VORAN"), QStringLiteral("GetTermPlaceMenu"), core::kUnnumberedError, error);
        return QString();
    }
    if (!q.next())
        return QString();
    // The place is trimmed. The menu text is kept as stored because ListDayEvents cuts it into
    // slots by position.
    return q.value(0).toString().trimmed() + QStringLiteral("||") + q.value(1).toString();
}

bool ListDayEvents(const QString& card, const QString& day, QVector<DayEventRow>* rows)
{
    rows->clear();
    QSqlQuery q(core::mainConn());
    q.setForwardOnly(true);
    QString error;
    if (!core::db::exec(q,
                        QStringLiteral("Select 발생시각, 단말기코드, 신호코드 From 신호누적 Where 발생일자 = ? And 카드번호 = ? "
                                       "Order By 발생시각, ID"),
                        {day, card}, &error)) {
        core::WriteErrLog(QStringLiteral("frm근태수정_VORAN"), QStringLiteral("ListDayEvents"), core::kUnnumberedError, error);
        return false;
    }
    // A day holds few punches, mostly on one or two terminals: each terminal is looked up once.
    QHash<QString, QString> records;
    // The English locale fixes the grouping separator regardless of the system locale, so the
    // 1234th row is numbered "1,234  ".
    const QLocale numbers(QLocale::English);
    while (q.next()) {
        const QString term = q.value(1).toString();
        auto found = records.constFind(term);
        if (found == records.constEnd())
            found = records.insert(term, GetTermPlaceMenu(term));
        const QString& record = *found;
        DayEventRow r;
        r.number = numbers.toString(rows->size() + 1) + QStringLiteral("  ");
        r.time = q.value(0).toString().trimmed();
        const QString code = q.value(2).toString().trimmed();
        r.signal = code;
        r.terminal = term.trimmed();
        if (!record.isEmpty()) {
            r.terminal += QStringLiteral(" [") + core::GetField(record, 1, QStringLiteral("||")) + QLatin1Char(']');
            // Code "03" takes 10 characters of the menu text starting at position 3*10+1 = 31,
            // counted as core::MidAnsi counts them.
            if (kMenuCodes.contains(code))
                r.signal += QStringLiteral(" [")
                    + core::MidAnsi(core::GetField(record, 2, QStringLiteral("||")), code.toInt() * 10 + 1, 10) + QLatin1Char(']');
        }
        rows->append(r);
    }
    return true;
}

// The mark is trimmed and converted to a number. A blank or non-numeric mark converts to 0 and
// hides the button; " 1 " converts to 1 and shows it.
bool showsDropButton(const QString& editMark) { return editMark.trimmed().toInt() != 0; }

} // namespace attendance
