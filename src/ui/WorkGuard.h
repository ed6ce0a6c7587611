#pragma once
// A window that builds a report or writes an export lets window events run while it works (the
// program stays responsive). Meanwhile its command buttons are off, so the work is not started a
// second time, and a close asked for waits until the work has ended: the work reads the window.
//
//   WorkGuard guard_{this};                             // the window's button arrays go off
//   guard_.run([&] { ... });                            // in the button's action
//   void closeEvent(QCloseEvent* e) override { if (!guard_.deferClose(e)) QWidget::closeEvent(e); }
#include <functional>

class QCloseEvent;
class QWidget;

namespace ui {

class WorkGuard {
public:
    explicit WorkGuard(QWidget* window) : window_(window) {}

    bool busy() const { return busy_; }
    // Runs work with the buttons off; a close asked meanwhile closes the window afterwards.
    void run(const std::function<void()>& work);
    // From the window's closeEvent: true when the close has to wait for the work (the event is
    // then ignored).
    bool deferClose(QCloseEvent* event);

private:
    void setBusy(bool busy);

    QWidget* window_;
    bool busy_ = false;
    bool closeWhenDone_ = false;
};

} // namespace ui
