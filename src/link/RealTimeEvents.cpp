/*
 * Decodes one real-time event frame from a networked link, names the card holder, logs it, and
 * stores, queues or shows it depending on the site code. DecodeRealTimeEvent drives the other
 * functions: GetRealTimeUserName (through lookUp) resolves the name, SigAccInsert stores the
 * event, queueForGroupware fills OracleData, and showLiveEventList opens the live list. Repeats
 * are caught with the program-wide per-link gLinkLastSeq and gLinkLastEvent, which forgetLastEvent
 * clears for one link.
 */
#include "link/LinkErrors.h"
#include "link/RealTimeEvents.h"

#include "core/Database.h"
#include "core/Logs.h"
#include "core/Lookups.h"
#include "core/State.h"
#include "core/Text.h"
#include "core/WindowRegistry.h"
#include "core/db/EventLog.h"
#include "link/ProtoBridge.h"
#include "link/proto/ByteCommands.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QWidget>

namespace links {

namespace {

const QString kWindow = QStringLiteral("MDIMain");
const QString kSignal = QStringLiteral("Signal");

// The first value of a one-row query; *found false without a row. False when the query failed.
bool lookUp(const QString& sql, const QStringList& values, QString* value, bool* found)
{
    QSqlQuery q(core::mainConn());
    q.prepare(sql);
    for (const QString& v : values)
        q.addBindValue(v);
    // A failure is logged under GetRealTimeUserName whichever query failed, and *found is left
    // untouched.
    if (!q.exec()) {
        core::WriteErrLog(kWindow, QStringLiteral("GetRealTimeUserName"), errorNumber(q.lastError()), q.lastError().text());
        return false;
    }
    *found = q.next();
    if (*found)
        *value = q.value(0).toString();
    return true;
}

bool queueForGroupware(const QString& card, const QString& date, const QString& time, const QString& signalCode)
{
    QSqlQuery q(core::mainConn());
    q.prepare(QStringLiteral("Insert Into OracleData (CardNO, EventDate, EventTime, EventMode) Values (?, ?, ?, ?)"));
    // The event is stored in OracleData as card, date, time and signal code, in that order.
    for (const QString& v : {card, date, time, signalCode})
        q.addBindValue(v);
    if (q.exec())
        return true;
    core::WriteErrLog(kWindow, QStringLiteral("DecodeRealTimeEvent"), errorNumber(q.lastError()), q.lastError().text());
    return false;
}

} // namespace

LiveEventList* showLiveEventList(const QString& displaySwitch)
{
    // The comparison ignores case, so "true" also opens the list; an empty or other switch shows
    // nothing.
    if (displaySwitch.toUpper() != QLatin1String("TRUE"))
        return nullptr;
    return dynamic_cast<LiveEventList*>(core::ShowChildForm(kLiveEventListWindow));
}

bool isRealTimeSite()
{
    const QString& site = core::G().gSiteCode;
    return site == QLatin1String("00543") || site == QLatin1String("00544");
}

StoreResult SigAccInsert(const QString& date, const QString& time, const QString& termCode, const QString& signalCode,
                         const QString& signalText, const QString& cardNo, const QString& userName)
{
    QString error;
    // A duplicate row is reported as Duplicate without an error log; only Failed is logged.
    switch (core::db::insertSignalEvent({date, time, termCode, signalCode, signalText, cardNo, userName}, &error)) {
    case core::db::EventInsert::Inserted: return StoreResult::Inserted;
    case core::db::EventInsert::Duplicate: return StoreResult::Duplicate;
    case core::db::EventInsert::Failed: break;
    }
    core::WriteErrLog(kWindow, QStringLiteral("SigAccInsert"), kLinkFailure, error);
    return StoreResult::Failed;
}

QString GetRealTimeUserName(const QString& termCode, const QString& cardNo, bool* ok)
{
    if (ok)
        *ok = true;
    QString value;
    bool found = false;
    bool good = lookUp(QStringLiteral("Select 카드번호 From 사용자등록 Where 단말기코드 = ? And 카드번호 = ?"),
                       {termCode, cardNo}, &value, &found);
    if (good && found)
        good = lookUp(QStringLiteral("Select 사용자명 From 사용자관리 Where 카드번호 = ?"), {cardNo}, &value, &found);
    if (!good && ok)
        *ok = false;
    // An unknown card yields the card number itself, which DecodeRealTimeEvent takes as
    // unregistered. For example, card "1234" missing from 사용자등록 returns "1234" with *ok still
    // true; *ok turns false only when a query fails.
    return good && found ? value.trimmed() : cardNo;
}

void forgetLastEvent(int i)
{
    auto& g = core::G();
    // The two lists are bounds-checked separately because gLinkLastEvent may be shorter than
    // gLinkLastSeq.
    if (i >= 0 && i < g.gLinkLastSeq.size())
        g.gLinkLastSeq[i] = 0;
    if (i >= 0 && i < g.gLinkLastEvent.size())
        g.gLinkLastEvent[i].clear();
}

bool DecodeRealTimeEvent(int i, const QByteArray& frame)
{
    auto& g = core::G();
    const core::ShortLockWait lockWait;
    const auto reply = proto::RealTimeEventFrame::parse(view(frame));
    // False means the event was not taken: an unparsable frame, a frame without a record, or an
    // index beyond gLinkLastSeq.
    if (!reply || !reply->record || i < 0 || i >= g.gLinkLastSeq.size())
        return false;
    const proto::StoredEventRecord& r = *reply->record;
    const QString signalCode = QString::fromStdString(r.signalCodeText());
    const QString date = QString::fromStdString(r.dateText());
    const QString time = QString::fromStdString(r.timeText());
    const QString card = QString::fromStdString(r.cardText());
    // The terminal code is field 1 of the link's terminal info; a missing entry gives an empty
    // code.
    const QString termCode = core::GetField(g.gLinkTermInfo.value(i), 1);

    bool ok = true;
    const QString userName = GetRealTimeUserName(termCode, card, &ok);
    if (!ok)
        return false;
    core::WriteWorkLog(0, kSignal, QStringList{date, time, signalCode, card, userName}.join(QStringLiteral(" , ")));

    // The event is safe: its sequence byte and record are taken, and a repeat of both is only
    // acknowledged.
    const QString record = QStringList{date, time, signalCode, card}.join(QLatin1Char('|'));
    const auto taken = [&] {
        g.gLinkLastSeq[i] = reply->sequence;
        // gLinkLastEvent is grown here so that index i is always valid when it is written.
        if (g.gLinkLastEvent.size() < g.gLinkLastSeq.size())
            g.gLinkLastEvent.resize(g.gLinkLastSeq.size());
        g.gLinkLastEvent[i] = record;
        return true;
    };
    // A sequence of 0 never counts as a repeat, and the record must match too, so a reused
    // sequence byte with new data is still processed.
    if (g.gLinkLastSeq[i] != 0 && g.gLinkLastSeq[i] == reply->sequence && g.gLinkLastEvent.value(i) == record) {
        core::WriteWorkLog(0, kSignal, QStringLiteral("중복신호처리"));
        return true;
    }

    const QString& site = g.gSiteCode;
    if (userName != card) {
        if (SigAccInsert(date, time, termCode, signalCode, QStringLiteral(" "), card, userName) == StoreResult::Failed)
            return false;
    } else if (site == QLatin1String("00543")) {
        core::WriteWorkLog(0, kSignal, QStringLiteral("미등록 사용자"));
        return taken();
    } else if (QString::fromStdString(r.recordTypeText()) == QLatin1String("80") && g.gAcceptStatus80
               && (signalCode == QLatin1String("40") || signalCode == QLatin1String("41")
                   || signalCode == QLatin1String("51"))) {
        if (SigAccInsert(date, time, termCode, signalCode, QStringLiteral(" "), card, card) == StoreResult::Failed)
            return false;
    }

    QString displaySwitch;
    if (site == QLatin1String("00543")) {
        // At site 00543 only signals 01 and 02 are queued and shown; other signals are taken
        // silently.
        if (signalCode != QLatin1String("01") && signalCode != QLatin1String("02"))
            return taken();
        if (!queueForGroupware(card, date, time, signalCode))
            return false;
        displaySwitch = g.gOraCommDisplay;
    } else if (site == QLatin1String("00544")) {
        displaySwitch = g.gRealCommDisplay;
    }
    // The event is marked as taken only after every store has succeeded, so after a failure the
    // same sequence is processed again when it is resent.
    taken();
    if (LiveEventList* list = showLiveEventList(displaySwitch))
        list->Oracle_CommDisplay(date + QLatin1Char(' ') + time, core::GetCardUserName(card), signalCode);
    return true;
}

} // namespace links
