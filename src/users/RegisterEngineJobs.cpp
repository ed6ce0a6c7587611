#include "users/RegisterEngineJobs.h"

#include "ui/ListGrid.h"
#include "users/ConfigPanel.h"
#include "users/UserRegisterWindow.h"

#include <QComboBox>
#include <QTabWidget>

namespace users {

EngineJobs::EngineJobs(UserRegisterWindow& window)
    : window_(window), engine_(window.jobOwner(), *this),
      config_(engine_, {[this] { return static_cast<ConfigView*>(window_.configPanel()); },
                        [this] { return window_.termCombo(1) ? window_.termCombo(1)->currentText() : QString(); },
                        [this] { return window_.lastJob(); }, [this](const JobStart& job) { User_CommOpen(job); }})
{
    QObject::connect(&engine_, &RegEngine::changed, &window_, [this] { window_.showJobDisplay(engine_.display); });
}

EngineJobs::~EngineJobs() { QObject::disconnect(&engine_, nullptr, &window_, nullptr); }

void EngineJobs::User_CommOpen(const JobStart& job)
{
    engine_.mJobName = job.jobName;
    engine_.mTermInfo = job.termInfo;
    engine_.mDeviceNo = job.deviceNo;
    engine_.mRcvEndTicks = job.frameEndTicks;
    engine_.User_CommOpen();
}

int EngineJobs::currentTab() const { return window_.tabs()->currentIndex(); }
void EngineJobs::startTabLock() { window_.startTabLock(); }
void EngineJobs::C1Tab_ReCall() { window_.C1Tab_ReCall(); }
QString EngineJobs::cboTermCode(int index) const { return window_.termCode(index); }
void EngineJobs::User_FNGUserList() { window_.User_FNGUserList(); }
int EngineJobs::dataCardRows() const { return window_.registeredGrid()->rowCount(); }

void EngineJobs::setDataCardTopRow(int row)
{
    ui::ListGrid* grid = window_.registeredGrid();
    if (row >= 0 && row < grid->rowCount())
        grid->scrollTo(grid->model()->index(row, 0), QAbstractItemView::PositionAtTop);
}

void EngineJobs::setDataCardRow(int row) { window_.registeredGrid()->setCurrentRow(row); }
void EngineJobs::clearTermCard() { window_.terminalGrid()->setRows({}); }
int EngineJobs::termCardRows() const { return window_.terminalGrid()->rowCount(); }

} // namespace users
