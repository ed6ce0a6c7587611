/*
 * Reads and writes the settings page's view of 단말기환경. TermListView joins each settings row to its
 * 단말기정보 row to make display rows. TermCfgView reads one terminal's row into TermCfgValues, and any
 * stored value outside a widget's range falls back to that widget's default. TermCfgSave clamps
 * the values back to their stored ranges, asks for confirmation and runs a single UPDATE. startJob
 * passes a button's job and the terminal code to the frmComm window through globals. Menu names
 * and times are fixed-width texts that are split and built with core::MidAnsi.
 */
#include "terminals/TermSettingsPage.h"

#include "core/Database.h"
#include "core/Logs.h"
#include "core/Prompt.h"
#include "core/State.h"
#include "core/Text.h"
#include "core/TimeText.h"
#include "core/WindowRegistry.h"
#include "core/db/Sql.h"
#include "link/DeviceNumber.h"
#include "link/SettingsExchange.h"
#include "link/proto/Frames.h"
#include "terminals/TermDefaultRows.h"
#include "terminals/TerminalRegister.h"

#include <QSqlError>
#include <QSqlQuery>

#include <cmath>
#include <optional>

namespace terminals {

namespace {

// Inner join: a terminal that lacks either row is left out of the list, and the list is ordered by
// code.
const QString kListSql = QStringLiteral(
    "SELECT T.단말기코드 AS T단말기코드, M.설치장소, M.단말기종류, M.통신구분, M.포트번호, M.단말기IP, M.단말기PORT, "
    "M.단말기용도 FROM 단말기환경 T, 단말기정보 M WHERE T.단말기코드 = M.단말기코드 ORDER BY T.단말기코드");

// The column order is the index order of r[0] to r[19] in TermCfgView.
const QString kRowSql = QStringLiteral(
    "SELECT 관리자1, 관리자2, 회사코드, 기기번호, 현설정모드, 출입신호, 카드읽기방식, 카드읽기속도, 카드읽기, 접점1방식, "
    "접점1시간, 접점2방식, 접점2시간, 메뉴사용, 메뉴이름, 메뉴시각, 방범키패드, 키패드번호, 신호처리시간, 예약1 "
    "FROM 단말기환경 WHERE 단말기코드 = ? ORDER BY 단말기코드");

// The placeholder order is the order of the values list in TermCfgSave, with the code last.
const QString kSaveSql = QStringLiteral(
    "UPDATE 단말기환경 SET 기기번호 = ?, 회사코드 = ?, 카드읽기 = ?, 관리자1 = ?, 관리자2 = ?, 현설정모드 = ?, 메뉴이름 = ?, "
    "메뉴시각 = ?, 메뉴사용 = ?, 출입신호 = ?, 카드읽기방식 = ?, 카드읽기속도 = ?, 접점1방식 = ?, 접점1시간 = ?, 접점2방식 = ?, "
    "접점2시간 = ?, 방범키패드 = ?, 키패드번호 = ?, 신호처리시간 = ?, 예약1 = ? WHERE 단말기코드 = ?");

const QString kNoTime = QStringLiteral("00:00");

void logFailure(const QString& procedure, const QString& text)
{
    core::WriteErrLog(kSettingsPageName, procedure, core::kUnnumberedError, text);
}

// A stored whole number (a number column, or a text that holds one); nothing for Null, a
// fraction or anything else.
std::optional<int> storedWhole(const QVariant& v)
{
    // Null gives nothing. Examples: "12" gives 12, "12.0" gives 12, "12.5" and "abc" give nothing.
    // The 1e9 bound keeps int(d) inside int range.
    if (v.isNull())
        return std::nullopt;
    const QString s = v.toString().trimmed();
    bool ok = false;
    const int n = s.toInt(&ok);
    if (ok)
        return n;
    const double d = s.toDouble(&ok);
    if (ok && std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e9)
        return int(d);
    return std::nullopt;
}

// A number box: the stored whole number when it lies in the box's range, else the default.
int inRange(const QVariant& v, int low, int high, int otherwise)
{
    const std::optional<int> n = storedWhole(v);
    // For example, inRange("15", 0, 9, 3) gives 3 and inRange("7", 0, 9, 3) gives 7.
    return n && *n >= low && *n <= high ? *n : otherwise;
}

// An option group of n options: the option whose index is the stored value.
int optionOf(const QVariant& v, int n, int otherwise) { return inRange(v, 0, n - 1, otherwise); }

// A list whose entry i begins with the digit i: the entry of the stored value; Null selects the
// first entry, a value that no entry begins with leaves the last one selected.
int entryOf(const QVariant& v, int entries)
{
    // Null or blank selects entry 0. An out-of-range or unreadable value selects the last entry:
    // "7" among 6 entries gives 5.
    if (v.isNull() || v.toString().trimmed().isEmpty())
        return 0;
    return inRange(v, 0, entries - 1, entries - 1);
}

// The box of a "HH:mm" piece: the piece when it is a time of day, else "00:00".
QString hourMinute(const QString& piece)
{
    const QString full = core::timeText(piece);
    // core::timeText gives "HH:mm:ss" and left(5) keeps "HH:mm", so "08:30" gives "08:30"; a piece
    // that is not a time gives "00:00".
    return full.isEmpty() ? kNoTime : full.left(5);
}

} // namespace

// --- Texts ------------------------------------------------------------------------------------

QString settingsKindText(int stored)
{
    // Any stored kind other than 0 or 1, including the -1 that TermListView uses for an unreadable
    // one, reads as TRM-2700F.
    switch (stored) {
    case 0: return QStringLiteral("TRM-2700S");
    case 1: return QStringLiteral("TRM-2700E");
    default: return QStringLiteral("TRM-2700F");
    }
}

QString settingsLinkText(int linkType, const QString& comPort, const QString& address, const QString& tcpPort)
{
    // Any link type other than serial or client, including -1, is shown as "Server".
    if (linkType == kSerialLink)
        return QStringLiteral("RS-232C   Com Port ") + comPort;
    const QString lead = linkType == kClientLink ? QStringLiteral("TCP/IP  ") : QStringLiteral("Server  ");
    return lead + address.trimmed() + QStringLiteral("  ") + tcpPort;
}

const QStringList& relayTypeEntries()
{
    // Entry i begins with the digit i, which entryOf and the stored 접점 columns rely on.
    static const QStringList entries = {QStringLiteral("0:미사용"),   QStringLiteral("1:등록카드"), QStringLiteral("2:미등록카드"),
                                        QStringLiteral("3:잔액만족"), QStringLiteral("4:잔액부족"), QStringLiteral("5:타이머")};
    return entries;
}

const QStringList& cardFingerEntries()
{
    static const QStringList entries = {QStringLiteral("0:지문만 검사"), QStringLiteral("1:카드확인후 지문검사")};
    return entries;
}

QStringList currentModeEntries(const QStringList& modeNames)
{
    QStringList entries;
    // Always ten entries; a missing name leaves just "n:".
    for (int i = 0; i < 10; ++i)
        entries << QString::number(i) + QLatin1Char(':') + modeNames.value(i).trimmed();
    return entries;
}

TermCfgValues::TermCfgValues()
{
    // Six named modes, padded to ten with "확장모드"; the twenty menu times all start as "00:00".
    menu = {QStringLiteral("출입통제"), QStringLiteral("출근모드"), QStringLiteral("퇴근모드"), QStringLiteral("외출모드"),
            QStringLiteral("외출복귀"), QStringLiteral("기타모드")};
    while (menu.size() < 10)
        menu << QStringLiteral("확장모드");
    for (int k = 0; k < 20; ++k)
        times << kNoTime;
}

// --- The list and one terminal ----------------------------------------------------------------

QString TermSettingsPage::jobOfButton(int index)
{
    static const QStringList jobs = {QStringLiteral("CfgWrite"), QStringLiteral("CfgRead"), QStringLiteral("PGMode"),
                                     QStringLiteral("TimeSet"), QStringLiteral("TimeRead")};
    // Button indexes 2 to 6 map to the five jobs. Any other index gives an empty string through
    // value(), which startJob refuses.
    return jobs.value(index - 2);
}

QList<QStringList> TermSettingsPage::TermListView()
{
    QList<QStringList> rows;
    QSqlQuery q(core::mainConn());
    q.setForwardOnly(true);
    // A failed query is logged and gives an empty list.
    if (!core::db::exec(q, kListSql)) {
        logFailure(QStringLiteral("TermListView"), q.lastError().text());
        return rows;
    }
    while (q.next()) {
        // Unreadable numbers become -1, which the text helpers show as their fallback texts.
        const int kind = storedWhole(q.value(2)).value_or(-1);
        const int link = storedWhole(q.value(3)).value_or(-1);
        const int use = storedWhole(q.value(7)).value_or(-1);
        rows.append({q.value(0).toString(), q.value(1).toString().trimmed(), settingsKindText(kind),
                     settingsLinkText(link, q.value(4).toString(), q.value(5).toString(), q.value(6).toString()),
                     useText(use)});
    }
    return rows;
}

TermCfgValues TermSettingsPage::TermCfgView(const QString& code)
{
    TermCfgValues v;
    QSqlQuery q(core::mainConn());
    q.setForwardOnly(true);
    // A failed query, like a missing row, leaves the page with the defaults.
    if (!core::db::exec(q, kRowSql, {code})) {
        logFailure(QStringLiteral("TermCfgView"), q.lastError().text());
        return v;
    }
    if (!q.next())
        return v;
    QVariantList r;
    for (int i = 0; i < 20; ++i)
        r << q.value(i);
    if (q.next()) // more than one row: the defaults
        return TermCfgValues();

    // An admin card is taken as stored only when it is not Null.
    for (int i = 0; i < 2; ++i)
        if (!r[i].isNull())
            v.mCard[i] = r[i].toString();
    v.compCode = inRange(r[2], 1, 9999, v.compCode);
    // As stored, also a number the page would not save: the operator sees it and corrects it.
    v.deviceId = storedWhole(r[3]).value_or(v.deviceId);
    v.currMode = entryOf(r[4], 10);
    v.sig = optionOf(r[5], 2, v.sig);
    v.readType = optionOf(r[6], 2, v.readType);
    v.readTime = optionOf(r[7], 3, v.readTime);
    v.cardRead = optionOf(r[8], 2, v.cardRead);
    // Relay types go through entryOf, so an unknown stored type selects the last entry, "5:타이머".
    v.r1Type = entryOf(r[9], int(relayTypeEntries().size()));
    v.r1Time = inRange(r[10], 0, 99, v.r1Time);
    v.r2Type = entryOf(r[11], int(relayTypeEntries().size()));
    v.r2Time = inRange(r[12], 0, 99, v.r2Time);
    v.sch = optionOf(r[13], 2, v.sch);
    if (!r[14].isNull()) {
        const QString names = r[14].toString();
        for (int i = 0; i < 10; ++i)
            v.menu[i] = core::MidAnsi(names, 10 * i + 1, 10);
    }
    if (!r[15].isNull()) {
        const QString times = r[15].toString();
        for (int k = 0; k < 20; ++k)
            v.times[k] = hourMinute(core::MidAnsi(times, 5 * k + 1, 5));
    }
    v.alarm = optionOf(r[16], 3, v.alarm);
    v.prxKpId = inRange(r[17], 1, 2, v.prxKpId);
    v.delay = inRange(r[18], 0, 9, v.delay);

    // 예약1: characters 1-2 the entry of cboCardFNG, 3-4 "00" for option 0 of optNAND. A text
    // shorter than four characters is read with "0000" after it.
    QString reserve = r[19].isNull() ? QString() : r[19].toString().trimmed();
    if (reserve.size() < 4)
        reserve += QStringLiteral("0000");
    // For example, "0100" gives entry 1. A short "1" is read as "10000": "10" is out of range, so
    // cardFng keeps its default, and "00" gives option 0.
    v.cardFng = inRange(reserve.left(2), 0, int(cardFingerEntries().size()) - 1, v.cardFng);
    // Any pair other than "00" reads as option 1.
    v.nand = reserve.mid(2, 2) == QLatin1String("00") ? 0 : 1;
    return v;
}

// --- Saving -----------------------------------------------------------------------------------

QString TermSettingsPage::adminCardText(const QString& typed) { return (QStringLiteral("00000000") + typed.trimmed()).right(8); }

QString TermSettingsPage::menuNamesText(const QStringList& names)
{
    QStringList trimmed;
    for (int i = 0; i < 10; ++i)
        trimmed << names.value(i).trimmed();
    // Missing names become empty, and each field is padded to 10 bytes as a new row's names are.
    return menuNameFields(trimmed);
}

QString TermSettingsPage::menuTimesText(const QStringList& times)
{
    QString out;
    // Always 20 pieces of 5 characters (100 in all); an unreadable time is stored as "00:00".
    for (int k = 0; k < 20; ++k)
        out += hourMinute(times.value(k));
    return out;
}

QString TermSettingsPage::reserve1Text(int cardFng, int nand)
{
    // For example, cardFng 1 and nand 0 give "0100". Any nonzero nand writes "01", which
    // TermCfgView reads back as option 1.
    return QStringLiteral("%1").arg(cardFng, 2, 10, QLatin1Char('0')) + (nand == 0 ? QStringLiteral("00") : QStringLiteral("01"));
}

TermSettingsPage::Outcome TermSettingsPage::TermCfgSave(const QString& code, const QString& place, const TermCfgValues& v)
{
    // With no terminal code, nothing is checked or asked.
    if (code.isEmpty())
        return Outcome::NoRow;
    // The frames carry the device number in one byte; a number beyond it is refused, never cut.
    if (v.deviceId < kDeviceNoLow || !proto::deviceByte(v.deviceId)) {
        // The range message comes before the confirmation, so an invalid number is never offered
        // for saving.
        core::showCritical(links::deviceNoRangeText(kDeviceNoLow, proto::kDeviceNoMax), links::kDeviceNoRangeTitle);
        return Outcome::Invalid;
    }
    if (!core::askYesNo(kSettingsSaveQuestion, code + QLatin1Char('/') + place))
        return Outcome::Declined;
    // Each option group stores the index of its option; the two-way ones 0 or 1, the three-way
    // ones 0, 1 or 2.
    auto twoWay = [](int option) { return option == 0 ? 0 : 1; };
    // Any option other than 0 or 1, including a negative one, is stored as 2; twoWay stores any
    // nonzero option as 1.
    auto threeWay = [](int option) { return option == 0 ? 0 : option == 1 ? 1 : 2; };
    const QVariantList values{v.deviceId,
                              qBound(1, v.compCode, 9999),
                              twoWay(v.cardRead),
                              adminCardText(v.mCard[0]),
                              adminCardText(v.mCard[1]),
                              qBound(0, v.currMode, 9),
                              menuNamesText(v.menu),
                              menuTimesText(v.times),
                              twoWay(v.sch),
                              twoWay(v.sig),
                              twoWay(v.readType),
                              threeWay(v.readTime),
                              qBound(0, v.r1Type, 5),
                              qBound(0, v.r1Time, 99),
                              qBound(0, v.r2Type, 5),
                              qBound(0, v.r2Time, 99),
                              threeWay(v.alarm),
                              qBound(1, v.prxKpId, 2),
                              qBound(0, v.delay, 9),
                              reserve1Text(qBound(0, v.cardFng, 1), v.nand),
                              code};
    QString error;
    // A single UPDATE on the main connection; a code with no row updates nothing and still reports
    // Saved.
    if (!core::db::exec(core::mainConn(), kSaveSql, values, &error)) {
        logFailure(QStringLiteral("TermCfgSave"), error);
        core::showCritical(core::kSaveFailedText, core::kSaveFailedTitle);
        return Outcome::Failed;
    }
    return Outcome::Saved;
}

// --- Jobs -------------------------------------------------------------------------------------

bool TermSettingsPage::startJob(int index, const QString& code)
{
    const QString job = jobOfButton(index);
    // Unmapped buttons and an empty code leave the globals untouched.
    if (job.isEmpty() || code.isEmpty())
        return false;
    // The globals are set before the window is shown, because the frmComm window takes its job and
    // terminal from them.
    core::G().gCommJob = job;
    core::G().gCommTermCode = code;
    core::ShowChildForm(links::kCommWindow);
    return true;
}

} // namespace terminals
