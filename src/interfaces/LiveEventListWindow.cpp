/*
 * Builds the live signal list: a three-column grid of date and time, user name and signal word,
 * and one close button. It is registered under frmOracleSignalDisplay. Each Oracle_CommDisplay
 * call appends a row and makes that row current, so the newest event stays selected.
 */
#include "interfaces/LiveEventListWindow.h"

#include "core/State.h"
#include "core/WindowRegistry.h"
#include "interfaces/GroupwareEntry.h"
#include "ui/ButtonArray.h"
#include "ui/HostedWindow.h"
#include "ui/ListGrid.h"
#include "ui/Widgets.h"

#include <QVBoxLayout>

CHRONAL_REGISTER_WINDOW(interfaces::LiveEventListWindow, "frmOracleSignalDisplay")

namespace interfaces {

LiveEventListWindow::LiveEventListWindow(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("실시간 신호"));
    resize(ui::twipsToPixels(7500), ui::twipsToPixels(6000));
    list_ = new ui::ListGrid(this);
    list_->setObjectName(QStringLiteral("VSFGData"));
    list_->setColumns({ui::GridColumn{QStringLiteral("발생일시"), 2600}.showing(ui::ValueKind::DateTime),
                       {QStringLiteral("사용자명"), 2000},
                       {QStringLiteral("구분"), 1200}});
    buttons_ = new ui::ButtonArray(QStringLiteral("SScmdButton"), this);
    buttons_->add(0, QStringLiteral("닫기"));
    buttons_->setRights(ui::ButtonArray::Right::Anyone);
    // Only button 0 exists, so the index is ignored and any release closes the hosted window.
    connect(buttons_, &ui::ButtonArray::released, this, [this](int) { ui::closeHostedWindow(this); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons_->row({}, {0}));
}

void LiveEventListWindow::Oracle_CommDisplay(const QString& dateTime, const QString& userName, const QString& signalCode)
{
    // The code is turned into a word with the current site code, so the same code can read
    // differently from one site to another.
    const int row = list_->appendRow({dateTime, userName, signalWord(core::G().gSiteCode, signalCode)});
    list_->setCurrentRow(row);
}

} // namespace interfaces
