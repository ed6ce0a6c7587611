#pragma once
// A program folder for the terminal settings page and the two schedule windows: every table with
// every column, an operator of the given grade logged in, the prompt scripted, and builders for
// the terminal register's rows.
#include "core/Database.h"
#include "core/State.h"
#include "fixtures/ScriptedPrompt.h"
#include "fixtures/TestDatabase.h"
#include "fixtures/TestHome.h"
#include "terminals/TermDefaultRows.h"

#include <QTest>

namespace setpages {

class SetPagesDb {
public:
    explicit SetPagesDb(const QString& grade = "0", const QString& site = QString())
    {
        home.install(site);
        core::G().gSiteCode = site;
        if (!fixtures::openLocalDatabase(home, core::db::Stage::Current))
            qFatal("the database cannot be made");
        core::G().gOperatorGrade = grade;
        core::G().gCommJob.clear();
        core::G().gCommTermCode.clear();
    }
    ~SetPagesDb() { core::closeDatabases(); }

    static bool terminal(const QString& code, const QString& place, int kind = 0, int link = 1, int comPort = 1,
                         const QString& ip = "127.0.0.1", int tcpPort = 3000, int use = 1)
    {
        return fixtures::run("Insert Into 단말기정보 (단말기코드, 설치장소, 단말기종류, 통신구분, 포트번호, 단말기IP, 단말기PORT, "
                             "단말기용도) Values (?, ?, ?, ?, ?, ?, ?, ?)",
                             {code, place, kind, link, comPort, ip, tcpPort, use});
    }
    // The register's default settings row of an ASCII-family terminal.
    static bool settingsRow(const QString& code)
    {
        return terminals::TermDefaultRows(core::mainConn()).TermCfgDefaultAdd(code, {});
    }
    // The register's relay schedule row: the code alone.
    static bool scheduleRow(const QString& code)
    {
        return terminals::TermDefaultRows(core::mainConn()).TermScheduleDefaultAdd(code);
    }
    static bool setColumn(const QString& code, const QString& column, const QVariant& value)
    {
        return fixtures::run("Update 단말기환경 Set " + column + " = ? Where 단말기코드 = ?", {value, code});
    }
    // One row of a query, its fields joined by "|".
    static QString row(const QString& sql, const QVariantList& values = {})
    {
        return fixtures::rows(core::mainConn(), sql, values).value(0);
    }

    fixtures::TestHome home;
    fixtures::ScriptedPrompt prompt;
};

} // namespace setpages
