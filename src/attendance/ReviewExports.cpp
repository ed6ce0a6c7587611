/*
 * Builds each review window's Excel workbook from a snapshot of that window. Every workbook starts
 * from the same context of site code and company name. The snapshot holds the rows in their
 * present order, plus captions, a period and the window-specific extras. The workbook is passed to
 * showWorkbook with a title, the window's name and the export's name. A HeldStill on the stack
 * keeps the window disabled until the function leaves, and its destructor restores the window's
 * earlier state.
 */
#include "attendance/ReviewExports.h"

#include "attendance/DayCorrectionWindow.h"
#include "attendance/DayEditorPanel.h"
#include "attendance/PersonCorrectionWindow.h"
#include "attendance/ResultListWindow.h"
#include "attendance/SettlementWindow.h"
#include "core/State.h"
#include "core/xlsx/ShowWorkbook.h"
#include "ui/DateTimeBoxes.h"
#include "ui/ListGrid.h"

namespace attendance {

namespace {

BookContext context() { return {core::G().gSiteCode, core::G().gCompanyName}; }

// Holds a window disabled while its export runs.
class HeldStill {
public:
    // The enabled state is recorded before disabling. A window that was already disabled therefore
    // stays disabled when the holder goes.
    explicit HeldStill(QWidget& window) : window_(window), was_(window.isEnabled()) { window_.setEnabled(false); }
    ~HeldStill() { window_.setEnabled(was_); }

private:
    QWidget& window_;
    bool was_;
};

} // namespace

QVector<AttendanceRow> snapshotRows(const AttendanceList& list)
{
    QVector<AttendanceRow> rows;
    rows.reserve(list.size());
    for (int r = 0; r < list.size(); ++r) {
        AttendanceRow row;
        for (int c = 0; c < kColumnCount; ++c)
            row.values[size_t(c)] = list.value(r, Col(c));
        rows.append(std::move(row));
    }
    return rows;
}

QString captionOf(const QList<ReviewColumn>& columns, const QString& field)
{
    // The first column showing the field wins. An empty caption comes back when no column shows
    // it.
    for (const ReviewColumn& c : columns)
        if (c.field == field)
            return c.caption;
    return QString();
}

void ExportResultListWorkbook(ResultListWindow& window)
{
    HeldStill held(window);
    const ResultList& logic = window.logic();
    const QList<ReviewColumn> columns = ResultList::columns();
    ResultListBook in;
    in.context = context();
    // Nine captions in this order. 심야시간 takes the site's column-13 caption, so at a site where
    // that column reads "외  출" the workbook heading reads the same.
    for (const char* field : {"사용자명", "출근일자", "출근시각", "퇴근시각", "지각시간", "조퇴시간", "야근시간", "심야시간", "결근휴무"})
        in.captions << captionOf(columns, QString::fromUtf8(field));
    in.rows = snapshotRows(logic.list());
    in.from = logic.from();
    in.to = logic.to();
    in.timeUnit = core::G().gTimeUnit;
    core::xlsx::showWorkbook(resultListBook(in), QStringLiteral("근태처리결과"), kResultListWindow, QStringLiteral("ExportResultListWorkbook"));
    // The list stands on its first row afterwards.
    if (window.list()->rowCount() > 0)
        window.list()->setCurrentRow(0);
}

void ExportCorrectionList(PersonCorrectionWindow& window)
{
    // The flag is set before the window is held. The inner scope makes HeldStill re-enable the
    // window before the flag is cleared, so the flag covers the whole export, re-enabling
    // included.
    window.setExportRunning(true);
    {
        HeldStill held(window);
        const PersonCorrection& logic = window.logic();
        CorrectionListBook in;
        in.context = context();
        in.rows = snapshotRows(logic.list());
        // The early-arrival column follows whether the editor's box at index 4 is currently shown.
        in.earlyArrivalShown = !window.editor()->box(4)->isHidden();
        in.from = logic.from();
        in.to = logic.to();
        core::xlsx::showWorkbook(correctionListBook(in), QStringLiteral("근태자료"), kPersonCorrectionWindow, QStringLiteral("ExportCorrectionList"));
    }
    window.setExportRunning(false);
}

void ExportDayCorrectionWorkbook(DayCorrectionWindow& window)
{
    HeldStill held(window);
    const DayCorrection& logic = window.logic();
    DayCorrectionBook in;
    in.context = context();
    in.rows = snapshotRows(logic.list());
    for (int r = 0; r < logic.list().size(); ++r)
        in.departments << logic.list().value(r, QStringLiteral("부서명"));
    in.subtotalMark = logic.SubtotalMark();
    // The period comes from the window's boxes as they stand, not from a period kept in the logic.
    in.from = window.fromBox()->value();
    in.to = window.toBox()->value();
    core::xlsx::showWorkbook(dayCorrectionBook(in), QStringLiteral("근태자료"), kDayCorrectionWindow, QStringLiteral("ExportDayCorrectionWorkbook"));
}

void ExportSettlementWorkbook(SettlementWindow& window)
{
    HeldStill held(window);
    const ui::ListGrid* grid = window.list();
    SettlementBook in;
    in.context = context();
    // The settlement is taken from the grid itself: header captions from the model and rows from
    // the grid model. The workbook therefore matches what is shown, in shown order.
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        in.captions << grid->model()->headerData(c, Qt::Horizontal).toString();
    for (int r = 0; r < grid->rowCount(); ++r)
        in.rows << grid->gridModel()->row(r);
    core::xlsx::showWorkbook(settlementBook(in), QStringLiteral("근태자료정산"), kSettlementWindow, QStringLiteral("ExportSettlementWorkbook"));
}

} // namespace attendance
