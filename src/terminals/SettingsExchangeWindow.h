#pragma once
// The settings-exchange window (system name frmComm): a frameless panel with the job's title,
// the terminal and the status of the exchange, and a close button. It only binds its widgets to
// links::SettingsExchange, which runs the exchange; its opener sets gCommJob and gCommTermCode
// and opens it by name.
//
// The exchange and its window live in two folders because of the layering: the exchange belongs
// to the link layer, the window needs the window kit above it.
#include "link/SettingsExchange.h"

#include <QWidget>

class QLabel;

namespace ui {
class ButtonArray;
}

namespace terminals {

class SettingsExchangeWindow : public QWidget, public links::SettingsExchangeView {
    Q_OBJECT
public:
    explicit SettingsExchangeWindow(QWidget* parent = nullptr);
    ~SettingsExchangeWindow() override;

    links::SettingsExchange& exchange() { return *exchange_; }
    ui::ButtonArray* buttons() const { return buttons_; }

    // SettingsExchangeView
    void setLine(Line line, const QString& text) override;
    QString line(Line line) const override;
    void closeWindow() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* ctTextMess_[3] = {};
    ui::ButtonArray* buttons_;
    links::SettingsExchange* exchange_;
};

} // namespace terminals
