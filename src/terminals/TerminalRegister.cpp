/*
 * Keeps the 단말기정보 table of terminals. It loads the list, turns stored numbers into the list's
 * captions and back, checks and saves one terminal together with its default rows, deletes a
 * terminal from every table that holds its code, and exports the list. Saves and deletes are
 * refused while links::refuseWhileClaimed holds. Each closes the shared links first and, once the
 * database work ends, rebuilds the dashboard groups and the links whether or not it succeeded. All
 * writes of one save or delete go through inOneTransaction, so they are committed together or not
 * at all.
 */
#include "terminals/TerminalRegister.h"

#include "core/Database.h"
#include "core/Logs.h"
#include "core/Lookups.h"
#include "core/Prompt.h"
#include "core/State.h"
#include "core/db/Sql.h"
#include "link/DeviceNumber.h"
#include "link/FrameRouter.h"
#include "link/LinkHooks.h"
#include "link/LinkSet.h"
#include "link/proto/Frames.h"
#include "terminals/TermDefaultRows.h"

#include <QSqlError>
#include <QSqlQuery>

#include <climits>
#include <functional>
#include <optional>

namespace terminals {

namespace {

const QString kSaveFailedText = QStringLiteral("자료를 저장하는 중 오류가 발생되었습니다.");
const QString kSaveFailedTitle = QStringLiteral("저장오류");
const QString kDeleteFailedText = QStringLiteral("자료를 삭제하는 중 오류가 발생되었습니다.");
const QString kDeleteFailedTitle = QStringLiteral("삭제오류");

// The columns are read by position in TermListLoad, and the rows come out in code order.
const QString kListSql = QStringLiteral("SELECT 단말기코드, 설치장소, 단말기종류, 통신구분, 포트번호, 단말기IP, 단말기PORT, "
                                        "단말기용도 FROM 단말기정보 ORDER BY 단말기코드");

// The tables that hold rows of a terminal code, in the order a delete empties them.
const QStringList kTerminalTables{QStringLiteral("단말기정보"), QStringLiteral("단말기환경"), QStringLiteral("사용자등록"),
                                  QStringLiteral("식사코드"),   QStringLiteral("단말기일정"), QStringLiteral("단말기검사")};

bool isQelm() { return core::G().gEditionName == QLatin1String("QELM"); }
bool isSite00263() { return core::G().gSiteCode == QLatin1String("00263"); }

// A whole number in [low, high], else nothing.
std::optional<int> wholeNumber(const QString& text, int low, int high)
{
    // The text is trimmed first: " 7 " in [1, 10] gives 7, while "11", "" or "7a" give nothing.
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok || v < low || v > high)
        return std::nullopt;
    return v;
}

int storedInt(const QVariant& v)
{
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    // Null or non-numeric columns give -1, which every text function below maps to its default
    // caption: kind "KDR-610" and use "퇴근전용".
    return ok ? n : -1;
}

void logFailure(const QString& procedure, const QString& text)
{
    core::WriteErrLog(kRegisterName, procedure, core::kUnnumberedError, text);
}

} // namespace

QString inOneTransaction(const std::function<bool(QString*)>& writes)
{
    // No writes are made when the transaction cannot begin; the error text is returned instead.
    core::db::Transaction t(core::mainConn());
    if (!t.started())
        return QStringLiteral("transaction not begun: ") + core::mainConn().lastError().text();
    QString error;
    // The commit is tried only when every write succeeded. The result is empty only after a
    // successful commit.
    if (writes(&error) && t.commit(&error))
        return {};
    // A failure that left no message still gives a non-empty text, so callers can test for success
    // with isEmpty alone.
    return error.isEmpty() ? QStringLiteral("database error") : error;
}

void closeSharedLinks()
{
    if (links::LinkSet* set = links::linkSet())
        set->closeLinks(true, false);
}

void rebuildTreeAndLinks(bool warnModeMix)
{
    // The order is: dashboard groups, then the optional mode-mix warning, then the link search. A
    // hook that is not set is skipped.
    if (links::DashboardHooks* dash = links::dashboardHooks())
        dash->GroupSetting();
    if (warnModeMix)
        TerminalRegister::ChkCommModeMix();
    if (links::LinkSet* set = links::linkSet())
        set->FindTermKX1_Socket();
}

// --- Texts -------------------------------------------------------------------------------

QString kindCaption(int option)
{
    switch (option) {
    case 0: return QStringLiteral("TRM-2700S");
    case 1: return QStringLiteral("TRM-2700E");
    case 2: return QStringLiteral("TRM-2700F");
    // Option 3 is captioned by edition, and kindOption reads both captions back as 3.
    case 3: return isQelm() ? QStringLiteral("Q800") : QStringLiteral("KX1");
    default: return QStringLiteral("KDR-610");
    }
}

// Any stored number outside 0-3 shows as option 4's caption.
QString kindText(int stored) { return kindCaption(stored >= 0 && stored <= 3 ? stored : 4); }

int kindOption(const QString& text)
{
    if (text == QLatin1String("TRM-2700S"))
        return 0;
    if (text == QLatin1String("TRM-2700E"))
        return 1;
    if (text == QLatin1String("TRM-2700F"))
        return 2;
    if (text == QLatin1String("Q800") || text == QLatin1String("KX1"))
        return 3;
    // A caption that is none of the known ones, "KDR-610" included, is option 4.
    return 4;
}

QString linkTypeText(int stored)
{
    switch (stored) {
    case kSerialLink: return QStringLiteral("RS-232C");
    case kClientLink: return QStringLiteral("Client");
    default: return QStringLiteral("Server");
    }
}

int linkTypeOption(const QString& text)
{
    if (text == QLatin1String("RS-232C"))
        return kSerialLink;
    if (text == QLatin1String("Client"))
        return kClientLink;
    // A text that is neither "RS-232C" nor "Client" is a server link, the same default
    // linkTypeText uses.
    return kServerLink;
}

QString useCaption(int option)
{
    // On site 00263, option 2 has its own caption, and useOption maps it back to 2.
    if (option == 2 && isSite00263())
        return QStringLiteral("출입용");
    return useText(option);
}

QString useText(int stored)
{
    switch (stored) {
    case 0: return QStringLiteral("식수전용");
    case 1: return QStringLiteral("출퇴근용");
    case 2: return QStringLiteral("출근전용");
    default: return QStringLiteral("퇴근전용");
    }
}

int useOption(const QString& text)
{
    if (text == QStringLiteral("식수전용"))
        return 0;
    if (text == QStringLiteral("출퇴근용"))
        return 1;
    if (text == QStringLiteral("출근전용") || text == QStringLiteral("출입용"))
        return 2;
    // Any unknown text is option 3.
    return 3;
}

RegisterFace registerFace()
{
    RegisterFace f;
    const QString& edition = core::G().gEditionName;
    f.caption = edition == QLatin1String("QELM") || edition == QLatin1String("Orlev_Comp") ? QStringLiteral("지문인식기 등록")
                                                                                         : QStringLiteral("단말기정보");
    for (int i = 0; i < 4; ++i)
        f.useCaptions << useCaption(i);
    // On site 00263, use option 3 is disabled and option 0 is lowered.
    f.useOption3Enabled = !isSite00263();
    f.useOption0Lowered = isSite00263();
    return f;
}

FieldLayout fieldLayout(int linkType)
{
    switch (linkType) {
    // Each link type turns on its own fields: serial only the first, client the last two, and
    // server only the last.
    case kSerialLink: return {true, false, false};
    case kClientLink: return {false, true, true};
    default: return {false, false, true};
    }
}

QString comPortAfterLeave(const QString& typed)
{
    // Only 1-10 is kept (trimmed); anything else is reset to "1".
    return wholeNumber(typed, 1, 10) ? typed.trimmed() : QStringLiteral("1");
}

QString tcpPortAfterLeave(const QString& typed)
{
    bool ok = false;
    typed.trimmed().toInt(&ok);
    // Any whole number is kept, even 70000, since the save checks the range; text that is not a
    // number becomes "3000".
    return ok ? typed.trimmed() : QStringLiteral("3000");
}

// --- The list and the editor ---------------------------------------------------------------

QList<QStringList> TerminalRegister::TermListLoad()
{
    // The query is recorded before it runs, so ExportList uses it even if this load fails.
    listQuery_ = {kListSql, {}};
    QList<QStringList> rows;
    QSqlQuery q(core::mainConn());
    q.setForwardOnly(true);
    if (!q.exec(kListSql)) {
        logFailure(QStringLiteral("TermListLoad"), q.lastError().text());
        return rows;
    }
    while (q.next()) {
        QStringList cells;
        // Eight cells per row. Kind, link and use become captions, and the two port cells are kept
        // as read, untrimmed.
        cells << q.value(0).toString().trimmed() << q.value(1).toString().trimmed() << kindText(storedInt(q.value(2)))
              << linkTypeText(storedInt(q.value(3))) << q.value(4).toString() << q.value(5).toString().trimmed()
              << q.value(6).toString() << useText(storedInt(q.value(7)));
        rows.append(cells);
    }
    return rows;
}

TermEntry TerminalRegister::TermNewEntry() { return TermEntry{}; }

TermEntry TerminalRegister::TermRowToFields(const QStringList& row)
{
    // A row with too few cells gives a blank new entry rather than reading past its end.
    if (row.size() < ListColumns)
        return TermNewEntry();
    TermEntry e;
    e.code = row[ColCode];
    e.place = row[ColPlace];
    e.comPort = row[ColComPort];
    e.address = row[ColAddress];
    e.tcpPort = row[ColTcpPort];
    e.kind = kindOption(row[ColKind]);
    e.linkType = linkTypeOption(row[ColLinkType]);
    e.use = useOption(row[ColUse]);
    // The device number is not among the list's columns; it comes from the terminal's 단말기환경 row.
    e.deviceNo = QString::number(TermDeviceNoLoad(e.code));
    return e;
}

int TerminalRegister::TermDeviceNoLoad(const QString& code)
{
    QSqlQuery q(core::mainConn());
    if (!core::db::exec(q, QStringLiteral("SELECT 기기번호 FROM 단말기환경 WHERE 단말기코드 = ? ORDER BY 단말기코드"), {code}))
        logFailure(QStringLiteral("TermDeviceNoLoad"), q.lastError().text());
    // No row or a failed query gives 1; when several rows match, the first one's number is used.
    return q.isActive() && q.next() ? q.value(0).toInt() : 1;
}

// --- Saving --------------------------------------------------------------------------------

TerminalRegister::SaveResult TerminalRegister::save(const TermEntry& entry)
{
    if (links::refuseWhileClaimed())
        return {Outcome::Busy, {}, Focus::None};
    closeSharedLinks();
    const SaveResult result = TermDataSave(entry);
    // The rebuild runs for every result, including a refused or declined save, because the links
    // were closed before the save.
    rebuildTreeAndLinks(true);
    return result;
}

bool TerminalRegister::ChkServerPort(const QString& mode, const QString& code, int port)
{
    QSqlQuery q(core::mainConn());
    if (!core::db::exec(q, QStringLiteral("SELECT 단말기코드 FROM 단말기정보 WHERE 단말기PORT = ? ORDER BY 단말기코드"), {port})) {
        // A port that cannot be checked is not given out.
        logFailure(QStringLiteral("ChkServerPort"), q.lastError().text());
        return false;
    }
    // When adding, any terminal on the port makes it taken. When editing, only other codes count:
    // port 3000 held by "0001" is free for an edit of "0001" but taken for an add of "0002".
    const bool adding = mode == QLatin1String("ADD");
    while (q.next())
        if (adding || q.value(0).toString().trimmed() != code)
            return false;
    return true;
}

void TerminalRegister::ChkCommModeMix()
{
    QSqlQuery q(core::mainConn());
    const auto has = [&](int linkType) {
        return core::db::exec(q, QStringLiteral("SELECT COUNT(*) FROM 단말기정보 WHERE 단말기종류 = ? AND 통신구분 = ?"),
                              {3, linkType})
            && q.next() && q.value(0).toInt() > 0;
    };
    // Only kind 3 terminals are counted. A failed count reads as none, so no warning is shown.
    if (has(kClientLink) && has(kServerLink))
        core::showCritical(kModeMixText, kModeMixTitle);
}

TerminalRegister::SaveResult TerminalRegister::TermDataSave(const TermEntry& e)
{
    const QString code = e.code.trimmed();
    const QString place = e.place.trimmed();
    if (code.isEmpty() || place.isEmpty()) {
        core::showCritical(kInputText, kInputTitle);
        return {Outcome::Invalid, {}, Focus::Code};
    }
    // The port that the link type uses must be one a port can have; the other one is stored
    // as typed, but as a number (a terminal that the LAN finder registered has COM port 0).
    const bool serial = e.linkType == kSerialLink;
    // Serial links need a COM port of 1-10 and accept any TCP port number. Other links need TCP
    // 1-65535 and accept COM -32768 to 32767.
    const auto comPort = wholeNumber(e.comPort, serial ? 1 : -32768, serial ? 10 : 32767);
    const auto tcpPort = wholeNumber(e.tcpPort, serial ? INT_MIN : 1, serial ? INT_MAX : 65535);
    if (!comPort || !tcpPort) {
        core::showCritical(kInputText, kInputTitle);
        // When both ports are bad, the focus goes to the COM port.
        return {Outcome::Invalid, {}, !comPort ? Focus::ComPort : Focus::TcpPort};
    }
    // Every frame carries the device number in one byte: a larger one would reach another terminal.
    const auto deviceNo = wholeNumber(e.deviceNo, int(proto::kDeviceNoMin), int(proto::kDeviceNoMax));
    if (!deviceNo) {
        core::showCritical(links::deviceNoRangeText(), kInputTitle);
        return {Outcome::Invalid, {}, Focus::DeviceNo};
    }

    QSqlQuery q(core::mainConn());
    if (!core::db::exec(q, QStringLiteral("SELECT COUNT(*) FROM 단말기정보 WHERE 단말기코드 = ?"), {code}) || !q.next()) {
        logFailure(QStringLiteral("TermDataSave"), q.lastError().text());
        core::showCritical(kSaveFailedText, kSaveFailedTitle);
        return {Outcome::Failed, {}, Focus::None};
    }
    const int n = q.value(0).toInt();
    // The count query is released before ChkServerPort and the writes run their own queries.
    q.finish();

    // Out-of-range options are stored as the defaults the captions use: kind 4, server link and
    // use 3.
    const int kind = e.kind >= 0 && e.kind <= 3 ? e.kind : 4;
    const int linkType = e.linkType == kSerialLink || e.linkType == kClientLink ? e.linkType : kServerLink;
    const int use = e.use >= 0 && e.use <= 2 ? e.use : 3;
    // An existing code checks the port as "EDIT", so its own port does not count against it.
    if (linkType == kServerLink && !ChkServerPort(n == 0 ? QStringLiteral("ADD") : QStringLiteral("EDIT"), code, *tcpPort)) {
        core::showCritical(kServerPortText, kServerPortTitle);
        return {Outcome::PortTaken, {}, Focus::TcpPort};
    }
    // A code found more than once is left alone without a question; this check comes after the
    // port check.
    if (n > 1)
        return {Outcome::Skipped, {}, Focus::None};
    const bool adding = n == 0;
    if (!core::askYesNo(adding ? QStringLiteral("단말기 정보를 신규로 등록하시겠습니까?")
                               : QStringLiteral("단말기 정보를 변경 하시겠습니까?"),
                        place))
        return {Outcome::Declined, {}, Focus::None};

    // An empty address is stored as a single blank.
    const QString address = e.address.trimmed().isEmpty() ? QStringLiteral(" ") : e.address.trimmed();
    const QString error = inOneTransaction([&](QString* error) {
        const bool written =
            adding ? core::db::exec(core::mainConn(),
                                    QStringLiteral("INSERT INTO 단말기정보 (단말기코드, 설치장소, 단말기종류, 통신구분, 포트번호, "
                                                   "단말기IP, 단말기PORT, 단말기용도) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                                    {code, place, kind, linkType, *comPort, address, *tcpPort, use}, error)
                   : core::db::exec(core::mainConn(),
                                    QStringLiteral("UPDATE 단말기정보 SET 설치장소 = ?, 단말기종류 = ?, 통신구분 = ?, "
                                                   "포트번호 = ?, 단말기IP = ?, 단말기PORT = ?, 단말기용도 = ? WHERE 단말기코드 = ?"),
                                    {place, kind, linkType, *comPort, address, *tcpPort, use, code}, error);
        TermCfgDefaults d;
        d.serial = serial;
        // Kinds 3 and 4 take the byte-family defaults; the others do not.
        d.byteFamily = kind == 3 || kind == 4;
        d.deviceNo = *deviceNo;
        // The default rows are added only after the terminal row was written, and in the same
        // transaction.
        return written && TermDefaultRows(core::mainConn()).addAll(code, d, error);
    });
    if (!error.isEmpty()) {
        logFailure(QStringLiteral("TermDataSave"), error);
        core::showCritical(kSaveFailedText, kSaveFailedTitle);
        return {Outcome::Failed, {}, Focus::None};
    }
    SaveResult r;
    r.outcome = adding ? Outcome::Inserted : Outcome::Updated;
    // The list cells show the ports as typed (trimmed), not as the numbers stored: " 0005" shows
    // as "0005" though 5 is stored.
    r.cells << code << place << kindCaption(kind) << linkTypeText(linkType) << e.comPort.trimmed() << e.address.trimmed()
            << e.tcpPort.trimmed() << useCaption(use);
    return r;
}

// --- Deleting --------------------------------------------------------------------------------

TerminalRegister::Outcome TerminalRegister::deleteTerminal(const QString& selectedCode, const QString& placeField)
{
    const QString code = selectedCode.trimmed();
    if (code.isEmpty())
        return Outcome::Nothing;
    if (links::refuseWhileClaimed())
        return Outcome::Busy;
    // The warning is shown before the question, and the operator can still answer No.
    core::showCritical(kDeleteWarnText, kDeleteWarnTitle);
    if (!core::askYesNo(QStringLiteral("단말기 정보를 삭제 하시겠습니까?"), placeField.trimmed()))
        return Outcome::Declined;
    // Asked after the questions: a job may have begun while they were open.
    if (links::refuseWhileClaimed())
        return Outcome::Busy;
    closeSharedLinks();
    const QString error = inOneTransaction([&](QString* error) {
        // Tables are emptied in kTerminalTables order, and the first failed delete stops the loop
        // and skips the commit.
        for (const QString& table : kTerminalTables)
            if (!core::db::exec(core::mainConn(), QStringLiteral("DELETE FROM %1 WHERE 단말기코드 = ?").arg(table), {code}, error))
                return false;
        return true;
    });
    if (!error.isEmpty()) {
        logFailure(QStringLiteral("TermDataDelete"), error);
        core::showCritical(kDeleteFailedText, kDeleteFailedTitle);
    }
    // The rebuild runs after a failed delete too, since the links were already closed.
    rebuildTreeAndLinks(false);
    return error.isEmpty() ? Outcome::Deleted : Outcome::Failed;
}

// --- The list as a workbook ------------------------------------------------------------------

QString TerminalRegister::ExportList() const
{
    // Before any list load, the export uses the plain list query.
    const core::ListQuery query = listQuery_.sql.isEmpty() ? core::ListQuery{kListSql, {}} : listQuery_;
    return core::ExcelListExport(query, 4, QStringLiteral("단말기관리||단말기코드||설 치 장 소||단말기종류||통신구분||비         고"),
                                 QStringLiteral("12||25||12||12||30"), QStringLiteral("C@||L@||C@||C@"), QStringLiteral("세로"), 97,
                                 1, QStringLiteral("0||1||2||3"));
}

} // namespace terminals
