/*
 * Builds the frameless frmComm panel, lays out its three message lines and its button row, and
 * hands them to links::SettingsExchange through the SettingsExchangeView interface. The exchange
 * is created only after the labels exist, and Form_Load runs last, so the exchange's first line
 * updates find the widgets. Every button release goes to SScmdButton_Click. Both closeEvent and
 * the destructor call Form_Unload.
 */
#include "terminals/SettingsExchangeWindow.h"

#include "core/WindowRegistry.h"
#include "terminals/PanelFrame.h"
#include "ui/ButtonArray.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

CHRONAL_REGISTER_WINDOW(terminals::SettingsExchangeWindow, "frmComm", core::WindowKind::Panel)

namespace terminals {

SettingsExchangeWindow::SettingsExchangeWindow(QWidget* parent) : QWidget(parent)
{
    const QString designTexts[] = {QStringLiteral("단말기 환경자료 읽기"), QStringLiteral("단말기 환경자료 확인"),
                                   links::kCommConnectingText};
    const PanelFrame panel = makePanelFrame(this, 6495, 2655, designTexts);
    QFrame* frame = panel.frame;
    // The three labels made from designTexts become ctTextMess_, indexed by Line: the title, the
    // terminal and the status.
    std::copy(std::begin(panel.lines), std::end(panel.lines), ctTextMess_);
    for (QLabel* line : ctTextMess_) {
        line->setAlignment(Qt::AlignCenter);
        line->setWordWrap(true);
    }
    buttons_ = panel.buttons;

    auto* layout = new QVBoxLayout(frame);
    auto* head = new QHBoxLayout;
    head->addWidget(ctTextMess_[0], 1);
    // The button row is built from button index 1 and sits to the right of the title line.
    head->addLayout(buttons_->row({}, {1}));
    layout->addLayout(head);
    layout->addWidget(ctTextMess_[1]);
    layout->addWidget(ctTextMess_[2], 1);

    exchange_ = new links::SettingsExchange(*this, core::instanceOwnerName(this, links::kCommWindow), this);
    // The button index is ignored, so any released button runs the same SScmdButton_Click.
    connect(buttons_, &ui::ButtonArray::released, this, [this](int) { exchange_->SScmdButton_Click(); });
    exchange_->Form_Load();
}

SettingsExchangeWindow::~SettingsExchangeWindow() { exchange_->Form_Unload(); }

void SettingsExchangeWindow::setLine(Line line, const QString& text) { ctTextMess_[line]->setText(text); }

QString SettingsExchangeWindow::line(Line line) const { return ctTextMess_[line]->text(); }

void SettingsExchangeWindow::closeWindow() { close(); }

void SettingsExchangeWindow::closeEvent(QCloseEvent* event)
{
    exchange_->Form_Unload();
    // The close is always accepted; nothing the exchange does here can keep the window open.
    event->accept();
}

} // namespace terminals
