/*
 * Answers the registration commands' requests using the window and the engine. It reads the
 * window's grids and terminal combo, writes the engine's display fields and then emits changed,
 * and hands jobs to the engine or to the window's RegisterJobs. Commands count terminal rows from
 * 1 while the grids count from 0, so every method here that takes or returns a terminal row shifts
 * it by one.
 */
#include "users/RegTabWork.h"

#include "core/State.h"
#include "core/Text.h"
#include "registration/RegEngine.h"
#include "registration/RegList.h"
#include "registration/RegSteps.h"
#include "registration/RegTransfer.h"
#include "ui/ListGrid.h"
#include "users/RegisterParts.h"
#include "users/UserRegisterWindow.h"

#include <QApplication>
#include <QFrame>
#include <QItemSelectionModel>

namespace users {

// commands, reader and send are declared before window_, engine_ and steps_, so they are built
// first. That is why they take engine and steps from the arguments and not from the members.
RegTabWork::RegTabWork(UserRegisterWindow& window, RegEngine& engine, RegSteps& steps, RegTransfer& queue)
    : commands(*this), reader(engine, *this), send(engine, steps, queue), window_(window), engine_(engine), steps_(steps)
{
}

// --- The host of the commands ------------------------------------------------------------------

bool RegTabWork::connectionShown() const { return !window_.connectingBar()->isHidden(); }

void RegTabWork::resetProgress()
{
    engine_.progressReset(10);
    // EngineJobs connects changed to the window's showJobDisplay, so the window shows the new
    // display only after this emit.
    emit engine_.changed();
}

QString RegTabWork::termCode() const { return window_.termCode(0); }
QString RegTabWork::versionText() const { return engine_.display.ctTextVersion; }
QString RegTabWork::termKind() const { return core::GetField(engine_.mTermInfo, 3); }
int RegTabWork::dataCardRows() const { return window_.registeredGrid()->rowCount(); }

TermUser RegTabWork::dataCardCurrent() const
{
    const ui::ListGrid* g = window_.registeredGrid();
    // With no current row (-1) the first row is read. The slot number is always 0 here; only the
    // card (column 1) and the name (column 2) are read.
    const int r = qMax(0, g->currentRow());
    return {0, g->cell(r, 1), g->cell(r, 2)};
}

int RegTabWork::termCardRows() const { return window_.terminalGrid()->rowCount(); }

TermUser RegTabWork::termCardRow(int row) const
{
    const ui::ListGrid* g = window_.terminalGrid();
    // Row 3 reads grid row 2. Column 0 becomes the slot number (a non-number gives 0 through
    // toInt), column 1 the trimmed card and column 2 the name as it stands.
    return {g->cell(row - 1, 0).trimmed().toInt(), g->cell(row - 1, 1).trimmed(), g->cell(row - 1, 2)};
}

QList<int> RegTabWork::termCardSelection() const
{
    QList<int> rows;
    const QItemSelectionModel* sel = window_.terminalGrid()->selectionModel();
    if (!sel)
        return rows;
    // The rows keep the selection model's order (they are not sorted), each shifted to count from
    // 1.
    for (const QModelIndex& i : sel->selectedRows())
        rows << i.row() + 1;
    return rows;
}

// No current row (-1) gives 0, which setTermRowBlack and showTermRow reject as out of range.
int RegTabWork::termCardCurrentRow() const { return window_.terminalGrid()->currentRow() + 1; }

void RegTabWork::setTermRowBlack(int row)
{
    // Column 3 names the row's colour; empty is the grid's own (black) text.
    ui::ListGrid* g = window_.terminalGrid();
    if (row >= 1 && row <= g->rowCount())
        g->setCell(row - 1, 3, QString());
}

void RegTabWork::showTermRow(int row)
{
    ui::ListGrid* g = window_.terminalGrid();
    if (row < 1 || row > g->rowCount())
        return;
    g->setCurrentRow(row - 1);
    g->scrollTo(g->model()->index(row - 1, 0), QAbstractItemView::PositionAtTop);
}

void RegTabWork::setMessage(const QString& text)
{
    engine_.display.ctTextMsg = text;
    emit engine_.changed();
}

void RegTabWork::setBusy(bool busy)
{
    engine_.display.busyPointer = busy;
    emit engine_.changed();
}

void RegTabWork::User_RegDataAdd(int mode)
{
    // Without a RegisterJobs object the add is dropped.
    if (RegisterJobs* jobs = window_.jobs())
        jobs->User_RegDataAdd(mode);
}

void RegTabWork::User_RegDataDelete()
{
    if (RegisterJobs* jobs = window_.jobs())
        jobs->User_RegDataDelete();
}

void RegTabWork::setWriteSlot(int slot) { engine_.mWriteSlot = slot; }

void RegTabWork::startJob(const QString& jobName, int rcvEndTicks)
{
    // The job name and the receive-end ticks must be in the engine before User_CommOpen opens the
    // link.
    engine_.mJobName = jobName;
    engine_.mRcvEndTicks = rcvEndTicks;
    engine_.User_CommOpen();
}

void RegTabWork::User_DisconnStart() { engine_.User_DisconnStart(); }

void RegTabWork::oneSendKX1()
{
    // When the work link cannot be opened, nothing is sent and no progress starts.
    if (!engine_.openWorkLink(QStringLiteral("KX1개별등록작업")))
        return;
    // The site's window sends without the busy box, its tabs and buttons left in use.
    if (window_.policy().busyBoxOnOneUserSend()) {
        engine_.mConnStep = 0;
        engine_.mConnSteps = 30;
        engine_.progressStart();
    }
    // The send starts whether or not the busy box's progress was set up.
    steps_.User_CommFNGWriteKX1();
    emit engine_.changed();
}

bool RegTabWork::deleteAllBeforeReadAll() const { return window_.policy().deleteAllBeforeReadAll(); }

void RegTabWork::reloadLists()
{
    // The registered grid is emptied and then refilled by User_RegListView, which in EngineJobs
    // rebuilds it from the stored list of cboTerm 0.
    window_.User_FNGUserList();
    window_.registeredGrid()->setRows({});
    steps_.User_RegListView();
}

} // namespace users
