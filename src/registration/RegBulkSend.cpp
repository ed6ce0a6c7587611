/*
 * Puts the full registration's frames into the engine's send queue: the byte-family or ASCII user
 * pages first, then User_FNGSendPrepare's template frames, each set started through startQueue
 * with a message and a bar over its entries. pageQueue_ marks that the queue holds user pages, so
 * jobEnded hands pagesGivenUp the engine's mSendIndex as the first unacknowledged page and then
 * shows the registration list again. User_FNGSendPrepare clears the mark, since reaching it means
 * every page went out.
 */
#include "registration/RegBulkSend.h"

#include "core/State.h"
#include "registration/RegBulk.h"
#include "registration/RegCommands.h"
#include "registration/RegEngine.h"
#include "registration/RegList.h"
#include "registration/RegSteps.h"
#include "registration/RegTransfer.h"

namespace users {

void BulkSend::startQueue(const QStringList& entries, const QString& message)
{
    engine_.display.ctTextMsg = message;
    // The bar runs over the entries as the queue sends them.
    queue_.startQueue(entries, int(entries.size()));
    emit engine_.changed();
}

void BulkSend::User_CommUserWriteKX1()
{
    const QString code = engine_.regTermCode();
    const QStringList pages =
        bulk::userPagesKX1(code, engine_.mDeviceNo, reglist::wexEdition());
    if (pages.isEmpty()) {
        // No row to send: the job goes on as after its last page.
        engine_.mJobName.clear();
        // mJobName is cleared before the template step, just as it would be after a last page.
        User_FNGSendPrepare(code);
        return;
    }
    startQueue(pages, QStringLiteral(" 사용자카드 등록준비중..."));
    pageQueue_ = true;
}

void BulkSend::User_CommUserWrite()
{
    const QStringList pages = bulk::userPagesAscii(engine_.regTermCode());
    if (pages.isEmpty()) {
        engine_.mJobName = QStringLiteral("사용자카드읽기");
        steps_.User_CommUserCount();
        return;
    }
    startQueue(pages, QStringLiteral(" 사용자카드 등록준비중..."));
    pageQueue_ = true;
}

void BulkSend::User_FNGSendPrepare(const QString& termCode)
{
    pageQueue_ = false; // every page was acknowledged
    engine_.display.ctTextMsg = QStringLiteral(" 송신 자료를 정리중입니다.");
    const QString module = core::G().gFingerModule;
    const QStringList frames = bulk::templateFrames(termCode, engine_.byteFamily(), engine_.mDeviceNo,
                                                        regcmd::kx1Model(engine_.display.ctTextVersion),
                                                        module.isEmpty() ? 'S' : module.at(0).toLatin1());
    // With no template to send, the byte family reads the memory count after tmrKX1Memory's 50 ms
    // delay. The ASCII family goes straight to reading the user count as the job "사용자카드읽기".
    if (frames.isEmpty()) {
        if (engine_.byteFamily()) {
            engine_.tmrKX1Memory.start();
        } else {
            engine_.mJobName = QStringLiteral("사용자카드읽기");
            steps_.User_CommUserCount();
        }
        emit engine_.changed();
        return;
    }
    engine_.mOneWork = QStringLiteral("ONE");
    startQueue(frames, engine_.display.ctTextMsg);
}

void BulkSend::jobEnded()
{
    // A queue of template frames, or no queue at all, leaves the rows' states as they are.
    if (!pageQueue_)
        return;
    pageQueue_ = false;
    bulk::pagesGivenUp(engine_.regTermCode(), engine_.mSendIndex, engine_.byteFamily());
    steps_.User_RegListView();
}

} // namespace users
