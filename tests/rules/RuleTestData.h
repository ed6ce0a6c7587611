#pragma once
// What the work-rule editor tests share: the rows of a table as short texts, and the workbook
// that the last Excel button wrote.
#include "core/Database.h"
#include "core/xlsx/XlsxReader.h"
#include "fixtures/AttendanceData.h"
#include "fixtures/RecordingViewer.h"
#include "fixtures/TestHome.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTest>

#include <memory>
#include <optional>

namespace ruletests {

// A program folder with a database of every table, empty, as the main connection; one per case.
struct RuleDatabase {
    std::unique_ptr<fixtures::TestHome> home;
    fixtures::AttendanceData data;

    bool open()
    {
        home = std::make_unique<fixtures::TestHome>();
        return data.open(*home);
    }
    void close()
    {
        core::closeDatabases();
        home.reset();
    }
};

// Every row of a query as its values joined by "|" (texts as stored, untrimmed).
inline QStringList rowsOf(const QString& sql)
{
    QStringList rows;
    QSqlQuery q(core::mainConn());
    if (!q.exec(sql)) {
        qWarning("%s failed", qPrintable(sql));
        return rows;
    }
    while (q.next()) {
        QStringList values;
        for (int c = 0; c < q.record().count(); ++c)
            values << q.value(c).toString();
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

// The workbook the viewer was last asked to open.
inline std::optional<core::xlsx::Workbook> lastWorkbook(const fixtures::RecordingViewer& viewer)
{
    if (viewer.opened.isEmpty())
        return std::nullopt;
    return core::xlsx::readXlsx(viewer.opened.last());
}

// Makes every insert into the table fail, as a statement the database refuses would.
inline bool refuseInserts(const QString& table)
{
    QSqlQuery q(core::mainConn());
    return q.exec(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                      .arg(table));
}

} // namespace ruletests
