#pragma once
// A program folder with a database for the configuration tab's cases: terminals with a full
// 단말기환경 row, and the row's columns read back.
#include "link/LinkFixture.h"

#include "configuration/ConfigSettings.h"
#include "core/Cp949.h"

namespace cfgtest {

inline QVariant column(const QString& code, const QString& name)
{
    return fixtures::scalar(QStringLiteral("SELECT ") + name + QStringLiteral(" FROM 단말기환경 WHERE 단말기코드 = ?"), {code});
}

// Ten names of 10 CP949 bytes each, blank-filled.
inline QString storedNames(const QStringList& names)
{
    QString out;
    for (const QString& n : names)
        out += n + QString(10 - core::ansiLength(n), QLatin1Char(' '));
    return out;
}

struct ConfigCase : linktest::LinkCase {
    explicit ConfigCase(const QString& site = QString()) : LinkCase(site) {}

    // Every column of the row set, as a settings page would leave it.
    void fillRow(const QString& code)
    {
        QString times;
        for (int k = 0; k < 10; ++k)
            times += QStringLiteral("%1:00%1:30").arg(8 + k, 2, 10, QLatin1Char('0'));
        exec("UPDATE 단말기환경 SET 관리자1 = 'FFFFFFFF', 관리자2 = '12345678', 회사코드 = 1, 현설정모드 = 2, 메뉴이름 = ?, "
             "메뉴시각 = ?, 메뉴사용 = 1, 출입신호 = 1, 카드읽기방식 = 0, 카드읽기속도 = 1, 카드읽기 = 0, 접점1방식 = 1, "
             "접점1시간 = 3, 접점2방식 = 2, 접점2시간 = 5, 방범키패드 = 1, 키패드번호 = 1, 신호처리시간 = 4, 예약1 = '0000', "
             "메뉴수동조작 = 5, 화면 = '0A01FF0300000000', 소리 = '50000000', 메모리 = '01000000', 시간 = '1E000100', "
             "LAN = '0A00A8C05000000001000000' || '6400A8C000FFFFFF0100A8C0', 광고 = '0102030100000000', 키패드 = '0100' "
             "WHERE 단말기코드 = ?",
             {storedNames({"출입", "출근", "퇴근", "외출", "귀사", "모드5", "모드6", "모드7", "모드8", "모드9"}), times, code});
    }
};

} // namespace cfgtest
