/*
 * Does the registration engine's window-side work for EngineJobs. The constructor ties the
 * engine's changed signal to the window's job display and gives the configuration tab its ways
 * into the window. User_CommOpen copies a tab's job into the engine before the link opens. The
 * other methods read or fill the registered and terminal grids. Adds and deletes go through
 * reglist first, and the grid changes only by what reglist returns.
 */
#include "users/RegisterEngineJobs.h"

#include "configuration/ConfigPanel.h"
#include "registration/RegList.h"
#include "ui/ListGrid.h"
#include "users/UserMaster.h"
#include "users/UserRegisterWindow.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QTabWidget>

#include <algorithm>

namespace users {

// config_ gets five callbacks: the configuration panel, the text of terminal combo 1 (empty when
// that combo is absent), the window's last job, a job opener that goes through User_CommOpen, and
// the site's configuration step.
EngineJobs::EngineJobs(UserRegisterWindow& window)
    : window_(window), engine_(window.jobOwner(), *this),
      config_(engine_, {[this] { return static_cast<ConfigView*>(window_.configPanel()); },
                        [this] { return window_.termCombo(1) ? window_.termCombo(1)->currentText() : QString(); },
                        [this] { return window_.lastJob(); }, [this](const JobStart& job) { User_CommOpen(job); },
                        [this] { return window_.policy().siteConfigurationStep(); }})
{
    // Every changed emit redraws the window from engine_.display until the destructor cuts this
    // connection.
    QObject::connect(&engine_, &RegEngine::changed, &window_, [this] { window_.showJobDisplay(engine_.display); });
    engine_.mEraseFailuresAllowed = window.policy().eraseFailuresAllowed();
}

EngineJobs::~EngineJobs() { QObject::disconnect(&engine_, nullptr, &window_, nullptr); }

void EngineJobs::User_CommOpen(const JobStart& job)
{
    // All four job fields are set before the engine opens the link.
    engine_.mJobName = job.jobName;
    engine_.mTermInfo = job.termInfo;
    engine_.mDeviceNo = job.deviceNo;
    engine_.mRcvEndTicks = job.frameEndTicks;
    engine_.User_CommOpen();
}

int EngineJobs::currentTab() const { return window_.tabs()->currentIndex(); }
void EngineJobs::startTabLock() { window_.startTabLock(); }
void EngineJobs::C1Tab_ReCall()
{
    // A broken answer to a write is that write's failure; only a read is asked again.
    if (!config_.writeAnswerBroken())
        window_.C1Tab_ReCall();
}
QString EngineJobs::cboTermCode(int index) const { return window_.termCode(index); }
void EngineJobs::User_FNGUserList() { window_.User_FNGUserList(); }
int EngineJobs::dataCardRows() const { return window_.registeredGrid()->rowCount(); }

void EngineJobs::setDataCardTopRow(int row)
{
    ui::ListGrid* grid = window_.registeredGrid();
    // Row 3 scrolls grid row 2 to the top; rows outside 1..rowCount are ignored.
    if (row >= 1 && row <= grid->rowCount())
        grid->scrollTo(grid->model()->index(row - 1, 0), QAbstractItemView::PositionAtTop);
}

// Rows of the engine counted from 1 (the grids' header is row 0 there).
void EngineJobs::setDataCardRow(int row) { window_.registeredGrid()->setCurrentRow(row - 1); }
void EngineJobs::clearTermCard() { window_.terminalGrid()->setRows({}); }
int EngineJobs::termCardRows() const { return window_.terminalGrid()->rowCount(); }

// --- The registration list ---------------------------------------------------------------------

namespace {

// The selected rows of a grid in its order (the current row alone when none is selected).
QList<int> selectedRowsOf(const ui::ListGrid* grid)
{
    // Rows are sorted at the end, so callers get grid order whatever order they were clicked in.
    // With neither a selection nor a current row the list is empty.
    QList<int> rows;
    for (const QModelIndex& i : grid->selectionModel()->selectedRows())
        rows << i.row();
    if (rows.isEmpty() && grid->currentRow() >= 0)
        rows << grid->currentRow();
    std::sort(rows.begin(), rows.end());
    return rows;
}

QList<RegTab::Selected> selectedOf(const ui::ListGrid* grid)
{
    QList<RegTab::Selected> out;
    for (int r : selectedRowsOf(grid))
        out << RegTab::Selected{r, grid->cell(r, 0), grid->cell(r, 1).trimmed()};
    return out;
}

// A negative answer from rowAt (no row at the top edge) becomes 0.
int topRowOf(const ui::ListGrid* grid) { return qMax(0, grid->rowAt(0)); }

} // namespace

void EngineJobs::User_RegListView()
{
    ui::ListGrid* grid = window_.registeredGrid();
    QList<QStringList> rows;
    // The list is the stored one for the terminal in cboTerm 0.
    for (const reglist::Row& r : reglist::rows(window_.termCode(0)))
        rows << reglist::gridRow(r);
    grid->setRows(rows);
    // On an empty list no row is made current and no sort runs.
    if (!rows.isEmpty()) {
        grid->setCurrentRow(0);
        ui::SortFilledRows(grid, 0, Qt::AscendingOrder);
    }
}

void EngineJobs::User_RegDataAdd(int mode)
{
    const ui::ListGrid* seek = window_.seekGrid();
    QList<reglist::SeekUser> all;
    // Every seek row is passed with its trimmed card, its shown name and its retired flag; any
    // non-zero number counts as retired.
    for (int r = 0; r < seek->rowCount(); ++r)
        all << reglist::SeekUser{seek->cell(r, SeekCard).trimmed(), seek->cell(r, SeekShownName),
                                 seek->cell(r, SeekRetired).trimmed().toInt() != 0};
    QList<int> selected;
    for (const QModelIndex& i : seek->selectionModel()->selectedRows())
        selected << i.row();
    std::sort(selected.begin(), selected.end());
    // The sorted selection, the current row and the registered grid's row count go along. The grid
    // is rebuilt only when reglist reports a change.
    if (reglist::User_RegDataAdd(window_.termCode(0), mode, all, selected, seek->currentRow(),
                                 window_.registeredGrid()->rowCount()))
        User_RegListView();
}

void EngineJobs::User_RegDataDelete()
{
    ui::ListGrid* grid = window_.registeredGrid();
    const int current = grid->currentRow();
    // Nothing is deleted from an empty grid or without a current row.
    if (grid->rowCount() == 0 || current < 0)
        return;
    QList<reglist::ListedRow> selected;
    for (int r : selectedRowsOf(grid))
        selected << reglist::ListedRow{r, grid->cell(r, 1).trimmed(), grid->cell(r, 2)};
    const reglist::ListedRow here{current, grid->cell(current, 1).trimmed(), grid->cell(current, 2)};
    // Rows are removed one by one in the order returned. Removing row 2 before row 5 would move
    // the old row 5 to 4, so the order matters.
    for (int r : reglist::User_RegDataDelete(window_.termCode(0), selected, here))
        grid->removeRow(r);
}

QList<RegTab::Selected> EngineJobs::selectedDataRows() const { return selectedOf(window_.registeredGrid()); }
QList<RegTab::Selected> EngineJobs::selectedTermRows() const { return selectedOf(window_.terminalGrid()); }
int EngineJobs::dataTopRow() const { return topRowOf(window_.registeredGrid()); }
int EngineJobs::termTopRow() const { return topRowOf(window_.terminalGrid()); }

void EngineJobs::addTermRow(const QString& slot, const QString& card, const QString& name, bool blue)
{
    ui::ListGrid* grid = window_.terminalGrid();
    // The new row becomes current. A blue row carries reglist::kBlue in column 3; any other row
    // gets an empty column 3, the grid's black.
    grid->setCurrentRow(grid->appendRow({slot, card, name, blue ? reglist::kBlue : QString()}));
}

} // namespace users
