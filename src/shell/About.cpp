/*
 * Builds the plain texts of the about window. The title is chosen by comparing the edition string.
 * The other texts are the computer-and-user line, a contact text, a notice and a fixed list of
 * version notes. The upgrade marker is resolved in the program folder through core::programPath.
 * removeUpgradeMarker treats a missing file as success, so a caller can run it whether or not the
 * marker was ever written.
 */
#include "shell/About.h"

#include "core/Install.h"
#include "core/Version.h"

#include <QFile>
#include <QSysInfo>
#include <pwd.h>
#include <unistd.h>

namespace shell {

QString aboutTitle(const QString& edition)
{
    QString title;
    // The comparisons are exact and case-sensitive, and any edition string not matched by a branch
    // falls to the last title.
    if (edition == QLatin1String("QELM"))
        title = QStringLiteral("VelmoraQELM 근태/식수 관리시스템        Version ");
    else if (edition == QLatin1String("Orlev_Comp"))
        title = QStringLiteral("Velmora 근태/식수 관리시스템        Version ");
    else if (edition == QLatin1String("WEX"))
        title = QStringLiteral("VelmoraWEX 근태/식수 관리시스템        Version ");
    else
        title = QStringLiteral("Chronal3 근태/식수 관리시스템        Version ");
    // The version code is appended directly after the trailing space of "Version ".
    return title + core::versionCode();
}

QString aboutMachineLine()
{
    // The computer's name, and the login user as the session names it, else as the system's
    // account of the running program names it.
    QString user = qEnvironmentVariable("USER");
    // USER is tried first, then LOGNAME. Only when both are empty or unset is the account database
    // asked for the effective user id.
    if (user.isEmpty())
        user = qEnvironmentVariable("LOGNAME");
    if (user.isEmpty()) {
        // getpwuid returns null when the id has no account entry; the user part then stays empty
        // and the line ends with " / ".
        if (const passwd* account = ::getpwuid(::geteuid()))
            user = QString::fromLocal8Bit(account->pw_name);
    }
    return QSysInfo::machineHostName() + QStringLiteral(" / ") + user;
}

QString aboutContact(const QString& edition)
{
    if (edition == QLatin1String("QELM") || edition == QLatin1String("WEX"))
        return QStringLiteral("http://velmora.example.com");
    return QStringLiteral("support@chronal3.example.com");
}

QString aboutNotice(const QString& /*edition*/)
{
    return QStringLiteral("이 프로그램은 저작권법의 보호를 받습니다.");
}

const QStringList& versionNotes()
{
    // A function-local static built on the first call, so the returned reference stays valid for
    // the rest of the program.
    static const QStringList lines = {
        QStringLiteral(" Ver 3.021 2018-01-24"),
        QStringLiteral("           근태용 보고서 수정 (지각, 조퇴 관련)"),
        QStringLiteral(" "),
        QStringLiteral(" Ver 3.020 2018-01-23"),
        QStringLiteral("           자유출퇴근 사용자 근태계산시 발생되는 오류 수정"),
        QStringLiteral(" "),
        QStringLiteral(" Ver 3.015 2018-01-04"),
        QStringLiteral("           사용자카드 퇴직자 설정후 퇴직일자 표시오류건 수정"),
        QStringLiteral(" "),
        QStringLiteral(" Ver 3.014 2017-11-24"),
        QStringLiteral("           사용자카드 등록시 등록순번순으로 등록되도록 기능 변경"),
        QStringLiteral(" "),
        QStringLiteral(" Ver 3.012 2017-10-12"),
        QStringLiteral("           보고서 개입별 근태현황 I, II 시트명 오류 수정"),
        QStringLiteral("             - 사용자명에 특수문자(/ ? * [ ]) 존재시 제외하도록 처리"),
        QStringLiteral(" "),
        QStringLiteral(" Ver 3.011 2017-09-21"),
        QStringLiteral("           기존 MDB 사용시 전체근무시간 메뉴 선택시 발생되는 오류 수정"),
    };
    return lines;
}

QString upgradeMarkerPath() { return core::programPath(QStringLiteral("Upgrade.TXT")); }

bool removeUpgradeMarker()
{
    const QString path = upgradeMarkerPath();
    // Short-circuits: a missing file counts as removed without trying, otherwise the result is
    // whether QFile::remove succeeded.
    return !QFile::exists(path) || QFile::remove(path);
}

} // namespace shell
