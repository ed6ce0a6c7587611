#pragma once
// A program folder with a database and the main window's links (linktest::LinkCase), a
// recording stand-in for the event collection window, and the rows the tests read back.
#include "link/LinkFixture.h"

#include "events/EventJob.h"
#include "link/proto/ByteCommands.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QSqlQuery>
#include <QTimer>

#include <functional>
#include <QSqlRecord>

namespace eventtest {

// Runs the event loop until pred() holds, at most ms. Unlike QTest::qWaitFor it does not sleep
// between rounds, so a dialogue of many short exchanges runs at the pace of the link.
inline bool waitFor(const std::function<bool()>& pred, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    QTimer wake; // the loop wakes at least this often to look at the clock
    wake.start(20);
    QEventLoop loop;
    while (!pred()) {
        if (t.elapsed() > ms)
            return false;
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// What the window would show.
struct RecordingView : events::EventView {
    QStringList statuses;
    int progressMax = 0;
    int progressValue = 0;
    QString percent;
    bool barShown = false;
    int barTicks = 0;
    int barSteps = 0;
    bool busy = false;
    int closed = 0;

    void setStatus(const QString& text) override { statuses.append(text); }
    void setProgress(int maximum, int value, const QString& p) override
    {
        progressMax = maximum;
        progressValue = value;
        percent = p;
    }
    void setConnBar(int ticks, int steps) override
    {
        barShown = true;
        barTicks = ticks;
        barSteps = steps;
    }
    void hideConnBar() override { barShown = false; }
    void setBusy(bool b) override { busy = b; }
    void closeWindow() override { ++closed; }
    QString status() const { return statuses.isEmpty() ? QString() : statuses.last(); }
};

// Rows of a query on the main connection, each row's values joined by "|".
inline QStringList rows(const QString& sql, const QVariantList& values = {})
{
    QSqlQuery q(core::mainConn());
    q.prepare(sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    QStringList out;
    if (!q.exec())
        return {QStringLiteral("query failed: ") + sql};
    while (q.next()) {
        QStringList r;
        for (int i = 0; i < q.record().count(); ++i)
            r.append(q.value(i).toString());
        out.append(r.join(QLatin1Char('|')));
    }
    return out;
}

// The event log as "date|time|terminal|code|text|card|name", in ID order.
inline QStringList eventRows()
{
    return rows(QStringLiteral("SELECT 발생일자, 발생시각, 단말기코드, 신호코드, 신호내역, 카드번호, 사용자명 FROM 신호누적 ORDER BY ID"));
}

inline int eventCount() { return linktest::LinkCase::count("SELECT COUNT(*) FROM 신호누적"); }

// A record of type `type` for `card` with `code` at the given time.
inline proto::StoredEventRecord record(quint32 card, proto::Byte type = 0x81, proto::Byte code = 0x01,
                                       const proto::CivilTime& when = {2023, 5, 17, 8, 30, 0})
{
    proto::StoredEventRecord r;
    r.recordType = type;
    r.signalCode = code;
    r.clock = proto::BcdClock::from(when);
    r.card = card;
    return r;
}

inline QString hexOf(const proto::StoredEventRecord& r)
{
    const auto b = r.encode();
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size())).toHex().toUpper());
}

} // namespace eventtest
