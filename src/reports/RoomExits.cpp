/*
 * Builds the room exit and entry sheet in two passes. First, the access events of the call's query
 * are read and paired per user into rows of an exit and the entry that follows it. A row gets the
 * time away when the user returns to the home floor, and all rows are written to InOutList in one
 * transaction. Then the sheet is filled from InOutList by ID, with the cells of home-floor exits
 * and entries painted yellow. A card's home floor is the trimmed EMail of its 사용자관리 row, looked up
 * through one prepared statement for the whole run.
 */
#include "reports/RoomExits.h"

#include "core/Database.h"
#include "core/Logs.h"
#include "core/State.h"
#include "core/TimeText.h"
#include "core/db/Sql.h"
#include "core/db/Upgrader.h"
#include "core/xlsx/ExcelCodes.h"
#include "core/xlsx/FrameSettings.h"
#include "core/xlsx/ListSheet.h"
#include "reports/RecordFields.h"
#include "reports/TerminalPlaces.h"
#include "reports/WorkbookCells.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace reports {

namespace {

using namespace core::xlsx;

const QString kObject = QStringLiteral("frm보고서근태");
const QString kProcedure = core::writers::kRoomExits00544;
const QString kBlank = QStringLiteral(" ");
const QString kTitle = QStringLiteral("입출입 시간 현황");
// The sheet's captions after the title, and the widths as they stand.
const QString kCaptions = kTitle + QStringLiteral("||사용자명||발생일자||퇴실위치||퇴실시간||입실위치||입실시간||출입시간||비    고");
const QString kWidths = QStringLiteral("13||12||23||11||23||11||11||14");
// One column per width and per caption after the title.
constexpr int kColumns = 8;
// Yellow as RGB(255, 255, 0) packs it.
constexpr qint64 kYellow = 65535;
// The width of InOutList's Bigo: the codes past it are dropped, the entry itself is kept.
constexpr int kBigoWidth = 30;

void logError(const QString& what) { core::WriteErrLog(kObject, kProcedure, core::kUnnumberedError, what); }

// Reads the events of the query; a query that cannot be run gives none (logged).
QList<AccessEvent> readEvents(const core::ListQuery& query)
{
    QList<AccessEvent> events;
    QSqlQuery q(core::mainConn());
    if (!openListQuery(q, query, kObject, kProcedure))
        return events;
    const QSqlRecord rec = q.record();
    // A column not found by its name is tried in lower case; one found neither way is -1 and reads
    // as empty text.
    const auto at = [&](const QString& name) {
        const int i = rec.indexOf(name);
        return i >= 0 ? i : rec.indexOf(name.toLower());
    };
    const int name = at(QStringLiteral("사용자명")), card = at(QStringLiteral("카드번호")),
              terminal = at(QStringLiteral("단말기코드")), date = at(QStringLiteral("발생일자")),
              time = at(QStringLiteral("발생시각"));
    const auto value = [&](int i) { return i < 0 ? QString() : q.value(i).toString(); };
    while (q.next())
        events.append({value(name), value(card), value(terminal), value(date), value(time)});
    return events;
}

} // namespace

// Exact strings only: "1" or "011" is not an entry terminal, and pairing treats every code not
// listed here as an exit.
bool isEntryTerminal(const QString& code)
{
    static const QStringList entries{QStringLiteral("001"), QStringLiteral("003"), QStringLiteral("005"),
                                     QStringLiteral("007"), QStringLiteral("009")};
    return entries.contains(code);
}

QString timeAway(const QString& exitDate, const QString& exitTime, const QString& returnDate, const QString& returnTime)
{
    // Both as full moments "yyyy-MM-dd HH:mm:ss", counted by hand: the date and time parser of
    // the library costs more than the whole pairing of an event.
    const QString from = core::momentText(exitDate.trimmed() + kBlank + exitTime.trimmed());
    const QString to = core::momentText(returnDate.trimmed() + kBlank + returnTime.trimmed());
    // An empty moment on either side gives no time away.
    if (from.isEmpty() || to.isEmpty())
        return QString();
    const auto secondOfDay = [](const QString& moment) {
        // Hours, minutes and seconds sit at characters 11, 14 and 17 of "yyyy-MM-dd HH:mm:ss".
        return moment.mid(11, 2).toInt() * 3600 + moment.mid(14, 2).toInt() * 60 + moment.mid(17, 2).toInt();
    };
    // Exit at 23:50:00 on one day and return at 00:10:30 the next gives 86400 + 630 − 85800 = 1230
    // seconds, shown as "00:20:30".
    const qint64 seconds = core::dateOf(from.left(10)).daysTo(core::dateOf(to.left(10))) * 86400 + secondOfDay(to)
                         - secondOfDay(from);
    // A return before the exit gives no time away.
    if (seconds < 0)
        return QString();
    const auto two = [](qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    // Hours do not wrap at 24: 90000 seconds is "25:00:00", and 100 hours or more makes the text
    // longer than 8 characters.
    return two(seconds / 3600) + QLatin1Char(':') + two(seconds / 60 % 60) + QLatin1Char(':') + two(seconds % 60);
}

// State carries from one event to the next and is reset only when the trimmed user name changes,
// so the events must come grouped by user in time order. Each exit opens a row. An entry either
// closes the last row, fills in its entry cells or opens a row of its own.
QList<InOutRow> pairRoomExits(const QList<AccessEvent>& events, const PairingLookups& lookups)
{
    QList<InOutRow> rows;
    QString user, codes;
    QString homeExitDate, homeExitTime, lastExitTime, entryTime, entryPlace, exitPlace;
    const auto extendBigo = [](InOutRow& row, const QString& code) {
        // Each closing entry appends "/code", so a row opened at 002 and closed at 001 holds
        // "002/001". The text is cut to 30 characters.
        row.bigo = (row.bigo + QLatin1Char('/') + code).left(kBigoWidth);
    };
    for (const AccessEvent& e : events) {
        const QString name = e.userName.trimmed();
        if (name != user) {
            homeExitDate.clear();
            homeExitTime.clear();
            lastExitTime.clear();
            user = name;
            // The first three characters name the home floor's exit terminal, and the last three
            // its entry terminal.
            codes = lookups.homeFloor ? lookups.homeFloor(e.card).trimmed() : QString();
        }
        const QString code = e.terminal.trimmed();
        // Empty codes match no terminal.
        const bool homeExit = !codes.isEmpty() && code == codes.left(3);
        const bool homeEntry = !codes.isEmpty() && code == codes.right(3);
        if (homeExit) {
            homeExitDate = e.date;
            homeExitTime = e.time;
        }
        const QString place = lookups.place ? lookups.place(e.terminal) : QString();
        InOutRow row;
        row.floor = codes;
        row.userName = name;
        row.eventDate = e.date;
        row.timeVal = kBlank;
        row.bigo = code;
        // An exit opens a row with the exit place and time and blank entry cells.
        if (!isEntryTerminal(e.terminal)) {
            lastExitTime = e.time;
            exitPlace = place;
            row.id = int(rows.size()) + 1;
            row.outName = exitPlace;
            row.outTime = e.time;
            row.inName = row.inTime = kBlank;
            rows.append(row);
            continue;
        }
        entryTime = e.time;
        entryPlace = place;
        // A home entry after a home exit. Only this branch computes the time away, and it clears
        // the exit state so the next exit starts anew.
        if (core::isTimeText(homeExitTime) && homeEntry) {
            // The return to the home floor closes the last row with the time away.
            if (!rows.isEmpty()) {
                InOutRow& last = rows.last();
                last.inName = entryPlace;
                last.inTime = entryTime;
                last.timeVal = timeAway(homeExitDate, homeExitTime, e.date, entryTime);
                if (last.timeVal.isEmpty())
                    last.timeVal = kBlank;
                extendBigo(last, code);
            }
            entryTime.clear();
            lastExitTime.clear();
            homeExitDate.clear();
            homeExitTime.clear();
        } else if (core::isTimeText(entryTime) && core::isTimeText(lastExitTime)) {
            // Each further entry after an exit updates the same row.
            if (!rows.isEmpty()) {
                // lastExitTime is left set, so every later entry before the next exit overwrites
                // the entry cells of the same row.
                InOutRow& last = rows.last();
                last.inName = entryPlace;
                last.inTime = entryTime;
                extendBigo(last, code);
            }
        } else {
            // An entry with no exit before it gets a row of its own with blank exit cells.
            row.id = int(rows.size()) + 1;
            row.outName = row.outTime = kBlank;
            row.inName = entryPlace;
            row.inTime = entryTime;
            rows.append(row);
        }
    }
    return rows;
}

namespace {

// The home-floor look-up of one run: the statement is prepared once for every user of the list.
class HomeFloors {
public:
    // A failed prepare is kept, and every look-up then logs and gives an empty home floor.
    HomeFloors() : q_(core::mainConn())
    {
        q_.setForwardOnly(true);
        prepared_ = q_.prepare(QStringLiteral("Select EMail From 사용자관리 Where 카드번호 = ? Order By 카드번호"));
    }

    QString operator()(const QString& card, bool* ok = nullptr)
    {
        bool done = prepared_;
        if (done) {
            q_.bindValue(0, card);
            done = q_.exec();
        }
        if (ok)
            *ok = done;
        if (!done) {
            core::WriteErrLog(kObject, QStringLiteral("GetEmailField"), core::kUnnumberedError, q_.lastError().text());
            return QString();
        }
        const QString email = q_.next() ? q_.value(0).toString().trimmed() : QString();
        // Releases the result so the same prepared statement can run for the next card.
        q_.finish();
        return email;
    }

private:
    QSqlQuery q_;
    bool prepared_ = false;
};

} // namespace

QString GetEmailField(const QString& card, bool* ok)
{
    // A one-off look-up that prepares the statement for this card alone.
    return HomeFloors()(card, ok);
}

// After CreateInOutListTable succeeds, deletes all rows and inserts the new ones inside one
// transaction. Any failure rolls back, so the table keeps the previous run's rows and false is
// returned. An empty row list still commits, leaving an empty table.
bool writeInOutList(const QList<InOutRow>& rows)
{
    QSqlDatabase db = core::mainConn();
    core::db::Upgrader upgrader(db, core::G().gEditionName, false);
    if (!upgrader.CreateInOutListTable()) {
        logError(QStringLiteral("CreateInOutListTable: ") + upgrader.error());
        return false;
    }
    // A text longer than its column would refuse the row: it is cut to the column. A missing
    // text (an unregistered terminal's place) is stored empty: the columns take no Null.
    const auto fit = [](const QString& text, int width) {
        const QString cut = text.left(width);
        return QVariant(cut.isNull() ? QStringLiteral("") : cut);
    };
    QString error;
    if (!db.transaction()) {
        logError(QStringLiteral("InOutList: ") + db.lastError().text());
        return false;
    }
    QSqlQuery q(db);
    bool done = core::db::exec(q, QStringLiteral("Delete From InOutList"), {}, &error);
    if (done)
        done = q.prepare(QStringLiteral("Insert Into InOutList (ID, Floor, UserName, EventDate, OutName, OutTime, InName, "
                                        "InTime, TimeVal, Bigo) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // The loop stops at the first insert that fails.
    for (int i = 0; done && i < rows.size(); ++i) {
        const InOutRow& r = rows[i];
        if (r.timeVal.size() > 8)
            logError(QStringLiteral("InOutList %1: the time away %2 is longer than its column").arg(r.id).arg(r.timeVal));
        const QVariantList values{r.id,
                                  fit(r.floor, 20),
                                  fit(r.userName, 30),
                                  fit(r.eventDate, 10),
                                  fit(r.outName, 30),
                                  fit(r.outTime, 8),
                                  fit(r.inName, 30),
                                  fit(r.inTime, 8),
                                  r.timeVal.size() > 8 ? QVariant(kBlank) : fit(r.timeVal, 8),
                                  fit(r.bigo, kBigoWidth)};
        for (int v = 0; v < values.size(); ++v)
            q.bindValue(v, values[v]);
        done = q.exec();
    }
    // error is filled only by the delete; a failed prepare or insert takes the statement's own
    // error.
    if (!done && error.isEmpty())
        error = q.lastError().text();
    if (done)
        done = db.commit();
    if (!done) {
        db.rollback();
        logError(QStringLiteral("InOutList: ") + (error.isEmpty() ? db.lastError().text() : error));
    }
    return done;
}

QString ExcelRoomExits00544(const core::ReportCall& call, int lastRow)
{
    // The pairing pass: read, compute, then write in one transaction.
    TerminalPlaces places(kObject, kProcedure);
    PairingLookups lookups;
    HomeFloors homeFloors;
    lookups.homeFloor = [&homeFloors](const QString& card) { return homeFloors(card); };
    lookups.place = [&places](const QString& terminal) { return places(Field(terminal)); };
    const bool written = writeInOutList(pairRoomExits(readEvents(call.query), lookups));

    // The sheet pass, from the table as written.
    ListSheet frame(kObject, kProcedure);
    if (!frame.start())
        return QString();
    frame.setLastRow(lastRow);
    // A list that could not be written shows no rows rather than the last run's.
    if (written)
        frame.open({QStringLiteral("Select * From InOutList Order By ID"), {}});

    Sheet& sheet = frame.sheet();
    writeCaptionRow(sheet, kCaptions, kWidths, kColumns, 1, 1.0);
    // The eighth column, 비고, has no field and is written as a blank.
    const char* names[kColumns] = {"UserName", "EventDate", "OutName", "OutTime", "InName", "InTime", "TimeVal", nullptr};
    int columns[kColumns];
    for (int c = 0; c < kColumns; ++c)
        columns[c] = names[c] ? frame.column(QString::fromLatin1(names[c])) : -1;
    const int floorColumn = frame.column(QStringLiteral("Floor"));
    const int bigoColumn = frame.column(QStringLiteral("Bigo"));
    const HAlign aligns[kColumns] = {HAlign::Center, HAlign::Center, HAlign::Left,   HAlign::Center,
                                     HAlign::Left,   HAlign::Center, HAlign::Center, HAlign::Center};
    const QColor yellow = colorFromRgbValue(kYellow);
    int rows = 0;
    while (frame.next()) {
        // Row 1 holds the captions, so the list starts at row 2.
        const int at = rows + 2;
        // The list stops at the frame's last row; rows past it are not written.
        if (!frame.roomFor(at))
            break;
        const QSqlQuery& q = frame.query();
        const auto text = [&](int column) { return column < 0 ? QString() : q.value(column).toString().trimmed(); };
        for (int c = 0; c < kColumns; ++c)
            sheet.cell(at, c + 1)
                .setNumberFormat(QStringLiteral("@"))
                .setValue(names[c] ? text(columns[c]) : kBlank)
                .setHorizontalAlignment(aligns[c]);
        // The exit cells where the row began at the home floor's exit, the entry cells where its
        // last terminal is the home floor's entry.
        const QString floor = text(floorColumn);
        const QString bigo = text(bigoColumn);
        // Bigo begins with the code of the row's first terminal and ends with its last, which is
        // what the two tests compare against the home floor.
        if (!floor.isEmpty() && floor.left(3) == bigo.left(3))
            sheet.range(at, 3, at, 4).setFill(yellow);
        if (!floor.isEmpty() && floor.right(3) == bigo.right(3))
            sheet.range(at, 5, at, 6).setFill(yellow);
        ++rows;
    }

    // The block covers rows 2 to rows + 1, the rows actually written.
    setDataBlock(sheet, 2, rows + 1, kColumns);
    FrameSettings page;
    page.centerHeader = page.rightHeader = true;
    page.centerFooter = page.leftFooter = page.rightFooter = true;
    page.orientation = Orientation::Landscape;
    const ReportPeriod period = reportPeriod(call);
    setFramePage(sheet, page, {kTitle, QString(), period.from, period.to});
    return frame.show(kTitle);
}

// Registered under kRoomExits00544; the path the writer returns is dropped.
CHRONAL_REGISTER_REPORT_WRITER(core::writers::kRoomExits00544, [](const core::ReportCall& call) { ExcelRoomExits00544(call); })

} // namespace reports
