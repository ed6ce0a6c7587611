#pragma once
// What the report benchmarks share: rows inserted in bulk, codes with leading zeros, and the
// measure of a report run through the window's dispatch (RunSelectedReport) against its
// libxlsxwriter baseline: each measured twice, alternating, the better time counting, the
// engine's workbook read back after its first run, the figures printed with each side's peak
// memory (PeakMemory.h).
#include "PeakMemory.h"
#include "reports/ReportFixture.h"

#include "core/xlsx/XlsxReader.h"
#include "reports/RunSelectedReport.h"

#include <QElapsedTimer>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace reportbench {

inline void insertAll(const QString& sql, const QList<QVariantList>& rows)
{
    QSqlQuery q(core::mainConn());
    q.prepare(sql);
    for (const QVariantList& values : rows) {
        for (const QVariant& v : values)
            q.addBindValue(v);
        q.exec();
    }
}

// A report query run forward only, as the baselines read it.
inline QSqlQuery runQuery(const core::ListQuery& query)
{
    QSqlQuery q(core::mainConn());
    q.setForwardOnly(true);
    q.prepare(query.sql);
    for (const QVariant& v : query.values)
        q.addBindValue(v);
    q.exec();
    return q;
}

// The card number of the u-th user of a benchmark, from "00000001".
inline QString card(int u) { return QStringLiteral("%1").arg(u + 1, 8, 16, QLatin1Char('0')).toUpper(); }

inline QString code(int n, int width) { return QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0')); }

// The name of the u-th user.
inline QString userName(int u)
{
    static const QStringList names{"홍길동", "김철수", "이영희", "박민수", "최지우", "정하늘", "강바다", "윤보라"};
    return names[u % names.size()] + code(u, 5);
}

// Departments "001" .. ("부서1" ..) and users card(u) named userName(u), user u in department
// 1 + u % departments.
inline void insertStaff(int departments, int users)
{
    QList<QVariantList> values;
    for (int d = 1; d <= departments; ++d)
        values.append({code(d, 3), QStringLiteral("부서%1").arg(d)});
    insertAll(QStringLiteral("Insert Into 부서코드 (부서코드, 부서명) Values (?, ?)"), values);
    values.clear();
    for (int u = 0; u < users; ++u)
        values.append({card(u), userName(u), code(1 + u % departments, 3)});
    insertAll(QStringLiteral("Insert Into 사용자관리 (카드번호, 사용자명, 부서코드) Values (?, ?, ?)"), values);
}

// Runs the report of `kind` as the "엑셀" button does and the baseline (which returns its
// seconds); prints `what`, what `readBack` says of the engine's workbook, both times and their
// ratio. Returns what `readBack` said, for the benchmark's check.
inline QString compare(const QString& what, int kind, const reportfix::Choices& window, reportfix::ReportHome& home,
                    const std::function<double()>& baseline,
                    const std::function<QString(const core::xlsx::Workbook&)>& readBack, double target = 1.5)
{
    double direct = 1e9, engine = 1e9;
    QString read, directPeak, enginePeak;
    for (int round = 0; round < 2; ++round) {
        const benchmem::Peak directMemory;
        direct = std::min(direct, baseline());
        directPeak = directMemory.text();
        const benchmem::Peak engineMemory;
        QElapsedTimer t;
        t.start();
        reports::RunSelectedReport(kind, window);
        engine = std::min(engine, t.elapsed() / 1000.0);
        enginePeak = engineMemory.text();
        if (round == 0) {
            const auto book = core::xlsx::readXlsx(home.viewer.opened.last());
            read = book ? readBack(*book) : QStringLiteral("cannot be read");
        }
    }
    std::printf("%s: read back %s\n", qPrintable(what), qPrintable(read));
    std::printf("  direct libxlsxwriter:  %.2f s, peak memory %s\n", direct, qPrintable(directPeak));
    std::printf("  RunSelectedReport:     %.2f s, peak memory %s\n", engine, qPrintable(enginePeak));
    std::printf("  time ratio: %.2f (target <= %.1f)\n", engine / direct, target);
    return read;
}

} // namespace reportbench
