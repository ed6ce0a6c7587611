#pragma once
// The dashboard tests' database: every table of the current schema in the test's program
// folder, opened as the main connection, and a few row builders.
#include "core/Database.h"
#include "fixtures/TestDatabase.h"
#include "fixtures/TestHome.h"

#include <QSqlQuery>
#include <QTest>
#include <QVariant>

namespace dashtest {

inline bool exec(const QString& sql, const QVariantList& values = {}) { return fixtures::run(sql, values); }

inline int count(const QString& sql, const QVariantList& values = {})
{
    bool ok = false;
    const int n = fixtures::scalar(sql, values).toInt(&ok);
    return ok ? n : -1;
}

inline void openDatabase(const fixtures::TestHome& home)
{
    QVERIFY(fixtures::openLocalDatabase(home, core::db::Stage::Current));
}

inline void addTerminal(const QString& code, const QString& place, int kind, int linkType)
{
    QVERIFY(exec("INSERT INTO 단말기정보 (단말기코드, 설치장소, 단말기종류, 통신구분, 포트번호, 단말기IP, 단말기PORT, "
                 "단말기용도) VALUES (?, ?, ?, ?, 1, '127.0.0.1', 4001, 1)",
                 {code, place, kind, linkType}));
}

} // namespace dashtest
