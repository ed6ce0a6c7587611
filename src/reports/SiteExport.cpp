#include "reports/SiteExport.h"

#include "core/Clock.h"
#include "core/ConfigFiles.h"
#include "core/Logs.h"
#include "core/Prompt.h"
#include "core/PunchDayFiles.h"
#include "core/State.h"
#include "reports/ReportQueries.h"

#include <QDate>
#include <QDir>

namespace reports {

namespace {

using namespace core::writers;

QString formatted(const QString& date, const QString& format)
{
    return QDate::fromString(date, QStringLiteral("yyyy-MM-dd")).toString(format);
}

// Attendance export: base (with a user column), period, department, person, order; no population.
core::ListQuery attendance(const ReportFilter& f, const QString& order, const QString& userColumn = QString())
{
    return attendanceQuery(blocks::attendanceBase(userColumn), f, QString(), false, order);
}

// Punch export: 신호누적 with a user column, the period block given, department, person, order.
core::ListQuery punches(const ReportFilter& f, const QString& userColumn, void (*period)(QueryText&, const ReportFilter&),
                        const QString& order)
{
    QueryText q;
    q.add(blocks::punchBase(userColumn));
    period(q, f);
    blocks::punchDepartment(q, f);
    blocks::eventPerson(q, f);
    q.add(order);
    return q.query();
}

const QString kPunchOrder = QStringLiteral(" Order By 신호누적.발생일자, 신호누적.발생시각");

} // namespace

QString SiteExport(const core::ReportCall& call, const core::ReportWriters& writers)
{
    if (!call.window)
        return QString();
    const core::ReportWindowState& w = *call.window;
    const QString from = w.fromDate();
    const QString to = w.toDate();
    const ReportFilter f = ReportFilter::of(from, to, w.departmentEntry(), w.employeeEntry());
    const QString today = core::now().date().toString(QStringLiteral("yyyyMMdd"));
    const QString site = core::G().gSiteCode;

    core::ReportCall out;
    out.kind = call.kind;
    out.window = call.window;
    const auto run = [&](const QString& name, const core::ListQuery& query, const QString& text) {
        out.query = query;
        out.text = text;
        writers.call(name, out);
        return name;
    };
    const QString monthFile = formatted(from, QStringLiteral("yyyyMM")) + QStringLiteral("근태자료.TXT");

    if (site == QStringLiteral("00153"))
        return run(kTextExport, attendance(f, blocks::standardOrder()), monthFile);
    if (site == QStringLiteral("00341"))
        return run(kTextExport, attendance(f, blocks::standardOrder(), QStringLiteral("EMail")), monthFile);
    if (site == QStringLiteral("80001"))
        return run(kTextExport, attendance(f, QStringLiteral(" Order By 근태누적.출근일자, 근태누적.카드번호")),
                   formatted(from, QStringLiteral("yyyyMMdd")) + QStringLiteral("근태자료.TXT"));
    if (site == QStringLiteral("00263")) {
        // The folders of the per-date files, under the program folder.
        QDir().mkpath(core::readerFolder(QStringLiteral("File")));
        return run(kTextExport00263, core::punchDayFileQuery(f), QString());
    }
    if (site == QStringLiteral("00001"))
        return run(kTextExport, attendance(f, blocks::standardOrder()), QStringLiteral("Export_") + today + QStringLiteral(".TXT"));
    if (site == QStringLiteral("00362"))
        return run(kTextExport00362, punches(f, QStringLiteral("주민번호"), blocks::punchPeriodWithoutAccess, kPunchOrder),
                   formatted(from, QStringLiteral("yyyyMMdd")) + QStringLiteral(".TXT"));
    if (site == QStringLiteral("00314"))
        return run(kUpload00314,
                   attendance(f, QStringLiteral(" Order By 사용자관리.전화번호, 근태누적.출근일자"), QStringLiteral("전화번호")),
                   QString());
    if (site == QStringLiteral("00451"))
        return run(kTextExport00451, attendance(f, QStringLiteral(" Order By 근태누적.카드번호, 근태누적.출근일자")),
                   formatted(to, QStringLiteral("yyyyMMdd")) + QStringLiteral(".TXT"));
    if (site == QStringLiteral("00490"))
        return run(kTextExport00490,
                   punches(f, QStringLiteral("EMail"), blocks::punchPeriodCodes00To04,
                           QStringLiteral(" Order By 신호누적.카드번호, 신호누적.발생일자, 신호누적.발생시각")),
                   QString());
    // 00496 and 00497 pass their punches through 보고서Temp, which gives the file its order.
    if (site == QStringLiteral("00496"))
        return run(kTextExport00496, punches(f, QStringLiteral("EMail"), blocks::punchPeriodInOut, kPunchOrder),
                   today + QStringLiteral(".TXT"));
    if (site == QStringLiteral("00497"))
        return run(kTextExport00497, punches(f, QStringLiteral("EMail"), blocks::punchPeriodInOut, kPunchOrder),
                   today + QStringLiteral(".TXT"));
    if (site == QStringLiteral("00517") || site == QStringLiteral("00528") || site == QStringLiteral("00530")) {
        // The ERP database's settings: a key left empty takes its default and is written back.
        core::G().gIniComplete = true;
        core::ReadMariaDbIni();
        if (!core::G().gIniComplete)
            core::WriteMariaDbIni();
        // The restart program is a Windows program: the work log records that it was not started.
        core::WriteWorkLog(0, QStringLiteral("frm보고서근태"), QStringLiteral("ProcRestart.exe : 이 시스템에서는 실행하지 않습니다."));
        // The transfer reads the attendance of the window as site 00153 exports it.
        return run(site == QStringLiteral("00528") ? kTextExport00528 : kTextExport00517,
                   attendance(f, blocks::standardOrder()), QString());
    }
    QString called;
    if (core::G().gSaeolUpload) {
        core::WriteWorkLog(0, QStringLiteral("새올"), QStringLiteral("Upload"));
        // The upload program is a Windows program: the operator is told it did not run.
        core::showCritical(kUploadUnavailable, kUploadTitle);
    }
    if (core::G().gSaeolSiDo && site == QStringLiteral("00529"))
        called = run(kTextExportSaeolSiDo, {}, from);
    return called;
}

CHRONAL_REGISTER_REPORT_WRITER(core::writers::kSiteExport, [](const core::ReportCall& call) { SiteExport(call); })

} // namespace reports
