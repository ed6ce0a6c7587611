#pragma once
// The writers and exports of the attendance report window, by name. The window builds a report
// query and calls the writer that the report kind and the site choose ("Excel근태",
// "Excel근태_00292", "Excel근태개인별인쇄", ...); its export button calls the site export. The
// writers live in the libraries of their own subsystems (the list reports, the attendance
// workbooks, the external interfaces) and register here under their names
// (CHRONAL_REGISTER_REPORT_WRITER in their .cpp), so that no subsystem includes another's
// headers. A name that nobody has registered writes a line in the work-log file and nothing else.
#include "core/ExcelListExport.h"

#include <QHash>
#include <QString>

#include <functional>

namespace core {

class Convlunar;

// The report window as a writer reads it, at the moment it reads it: a long list reads the check
// boxes again for every record and the period when it writes its page header.
class ReportWindowState {
public:
    virtual ~ReportWindowState() = default;
    // The period boxes as "yyyy-MM-dd" (what the box holds when it holds no date).
    virtual QString fromDate() const = 0;
    virtual QString toDate() const = 0;
    // The department and employee lists' entries ("001 : 총무부", "홍길동     ...  : 0000ABCD",
    // "[모든부서]", "[전직원]"; empty when the list has none).
    virtual QString departmentEntry() const = 0;
    virtual QString employeeEntry() const = 0;
    // "일자 연속 인쇄 설정": the date on every row of a list.
    virtual bool dateOnEveryRow() const = 0;
    // "결근 사용자 제외": days without check-in and check-out left out of the daily list.
    virtual bool skipWithoutTimes() const = 0;
    // The window's lunar calendar, for the holiday tests of the writers.
    virtual const Convlunar& lunar() const = 0;
};

// One call of a writer: what the window hands over. A writer changes none of it.
struct ReportCall {
    qint16 kind = 0;    // the report kind, 0 .. 13
    ListQuery query;    // the report query with its bound values
    int columnCount = 0;
    QString titles;     // "title||caption 1||caption 2||..."
    QString widths;     // "w1||w2||..."
    QString text;       // the file name or date that an export takes, where it takes one
    const ReportWindowState* window = nullptr;
};

using ReportWriter = std::function<void(const ReportCall&)>;

// The names the window calls.
namespace writers {
inline const QString kList = QStringLiteral("Excel근태");                       // kinds 0 to 9
inline const QString kList00292 = QStringLiteral("Excel근태_00292");
inline const QString kList00314 = QStringLiteral("Excel근태_00314");
inline const QString kRoomExits00544 = QStringLiteral("Excel_00544_2");         // kind 13
inline const QString kMonthly00260 = QStringLiteral("Excel근태_Key00260");       // kind 0 at 00260
inline const QString kPerPerson = QStringLiteral("Excel근태개인별인쇄");           // kinds 10, 12
inline const QString kPerPerson80004 = QStringLiteral("Excel근태개인별인쇄_100");
inline const QString kPerPerson00314 = QStringLiteral("Excel근태개인별인쇄_00314");
// The upload workbook of site 00314, which the site export calls.
inline const QString kUpload00314 = QStringLiteral("Excel근태개인별인쇄_00314_2");
inline const QString kMonthly = QStringLiteral("Excel근태월별인쇄");               // kind 11
inline const QString kAllowance9999A = QStringLiteral("Excel_9999A");
// The export button (index 3): the site export dispatch, which calls the exports by name.
inline const QString kSiteExport = QStringLiteral("SiteExport");
// The exports that the site export dispatch calls: the query and, where one is named, the file
// name or date in ReportCall::text.
inline const QString kTextExport = QStringLiteral("TextExport");                  // query, file name
inline const QString kTextExport00263 = QStringLiteral("TextExport00263");        // query
inline const QString kTextExport00362 = QStringLiteral("TextExport00362");        // query, file name
inline const QString kTextExport00451 = QStringLiteral("TextExport00451");        // query, file name
inline const QString kTextExport00490 = QStringLiteral("TextExport00490");        // query
inline const QString kTextExport00496 = QStringLiteral("TextExport00496_1");      // query, file name
inline const QString kTextExport00497 = QStringLiteral("TextExport00497");        // query, file name
inline const QString kTextExport00517 = QStringLiteral("TextExport00517");        // query
inline const QString kTextExport00528 = QStringLiteral("TextExport00528");        // query
inline const QString kTextExportSaeolSiDo = QStringLiteral("TextExport_SaeolSiDo_001"); // date "yyyy-MM-dd"
} // namespace writers

class ReportWriters {
public:
    // Registers (or replaces) the writer of a name.
    void add(const QString& name, ReportWriter writer);
    bool has(const QString& name) const;
    // Runs the writer of that name and returns true; a name without a writer writes a work-log
    // line naming it and returns false.
    bool call(const QString& name, const ReportCall& call) const;

private:
    QHash<QString, ReportWriter> writers_;
};

// The program's table.
ReportWriters& reportWriters();
bool registerReportWriter(const QString& name, ReportWriter writer);

} // namespace core

#define CHRONAL_REPORT_WRITER_CAT2(a, b) a##b
#define CHRONAL_REPORT_WRITER_CAT(a, b) CHRONAL_REPORT_WRITER_CAT2(a, b)
// Registers a function void(const core::ReportCall&) under its name in the program's table.
#define CHRONAL_REGISTER_REPORT_WRITER(Name, Function)                                                  \
    namespace {                                                                                         \
    const bool CHRONAL_REPORT_WRITER_CAT(reportWriter_, __LINE__) =                                     \
        ::core::registerReportWriter(Name, Function);                                                   \
    }
