/*
 * Provides the frmOracle window for entering one groupware event by hand: a card, a date, a time,
 * and check-in or check-out. Insert hands the current values to a GroupwareEntry, which does the
 * checks, the messages and the push. Close closes the hosted window.
 */
#include "interfaces/GroupwareWindow.h"

#include "core/Clock.h"
#include "core/WindowRegistry.h"
#include "ui/ButtonArray.h"
#include "ui/DateTimeBoxes.h"
#include "ui/FieldOrder.h"
#include "ui/FieldWidth.h"
#include "ui/HostedWindow.h"
#include "ui/Widgets.h"

#include <QComboBox>
#include <QFormLayout>
#include <QVBoxLayout>

// Ties this window type to the name frmOracle in the window registry.
CHRONAL_REGISTER_WINDOW(interfaces::GroupwareWindow, "frmOracle")

namespace interfaces {

GroupwareWindow::GroupwareWindow(QWidget* parent) : QWidget(parent)
{
    ui::keepTabOrderByPosition(this);
    setWindowTitle(QStringLiteral("Oracle"));
    card_ = new ui::SelectAllLineEdit(this);
    card_->setObjectName(QStringLiteral("txtCardNo"));
    card_->setMaxLength(8);
    ui::fitToValues(card_, ui::ValueKind::Card);
    date_ = new ui::DateBox(this);
    date_->setObjectName(QStringLiteral("txtDate"));
    // The date and time start at the current clock and are not reset after an insert.
    date_->setDate(core::now().date());
    time_ = new ui::TimeBox(this);
    time_->setObjectName(QStringLiteral("txtTime"));
    time_->setTime(core::now().time());
    mode_ = new QComboBox(this);
    mode_->setObjectName(QStringLiteral("cboMode"));
    // The item data, not the shown text, is the mode that event() passes on.
    mode_->addItem(QStringLiteral("01 - 출근"), QStringLiteral("01"));
    mode_->addItem(QStringLiteral("02 - 퇴근"), QStringLiteral("02"));

    buttons_ = new ui::ButtonArray(QStringLiteral("SScmdButton"), this);
    buttons_->add(Insert, QStringLiteral("입력"));
    buttons_->add(Close, QStringLiteral("닫기"));
    // Close is open to anyone, whatever rights Insert requires.
    buttons_->setRight(Close, ui::ButtonArray::Right::Anyone);
    connect(buttons_, &ui::ButtonArray::released, this, &GroupwareWindow::runButton);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("카드번호"), card_);
    form->addRow(QStringLiteral("일자"), date_);
    form->addRow(QStringLiteral("시각"), time_);
    form->addRow(QStringLiteral("구분"), mode_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons_->row({Insert}, {Close}));
}

GroupwareEvent GroupwareWindow::event() const
{
    return {card_->text(), date_->value(), time_->value(), mode_->currentData().toString()};
}

void GroupwareWindow::runButton(int index)
{
    // The outcome of submit is not used here, because submit shows its own messages.
    if (index == Close)
        ui::closeHostedWindow(this);
    else if (index == Insert)
        entry_.submit(event());
}

} // namespace interfaces
