#pragma once
// The communication and error logs of a test case, readable: the program runs in server mode
// with its comm database on a file of the case's program folder, where WriteCommLog and
// WriteErrLog keep their rows (the main database stays the local file).
#include "core/Clock.h"
#include "core/Database.h"
#include "core/State.h"
#include "fixtures/TestHome.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QTest>

namespace settingsx {

class ServerLogs {
public:
    explicit ServerLogs(const fixtures::TestHome& home)
    {
        core::G().gDBKind = QStringLiteral("SQL");
        QSqlDatabase comm = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), core::kCommConnection);
        comm.setDatabaseName(home.file(QStringLiteral("comm.db")));
        QVERIFY(comm.open());
    }

    // 작업내용 of the sent frames and jobs ("Comm Connect Click", "Conn||Refused : …"), in order.
    QStringList sent() const { return column(QStringLiteral("작업내용"), QStringLiteral("송신누적")); }
    // 수신자료 of the received ones ("Comm Connect OK", …).
    QStringList received() const { return column(QStringLiteral("수신자료"), QStringLiteral("수신누적")); }
    // "FormName|FuncName" of every error-log entry.
    QStringList errors() const
    {
        return column(QStringLiteral("FormName || '|' || FuncName"), QStringLiteral("ErrLog"));
    }

private:
    static QStringList column(const QString& expression, const QString& table)
    {
        QStringList out;
        QSqlQuery q(core::commConn());
        const QString name = table + core::now().toString(QStringLiteral("yyyyMM"));
        if (q.exec(QStringLiteral("Select %1 From %2 Order By ID").arg(expression, name)))
            while (q.next())
                out.append(q.value(0).toString());
        return out;
    }
};

} // namespace settingsx
