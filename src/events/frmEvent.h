#pragma once
// The event collection window frmEvent: a window of its own with the terminal grid VSFGTerm, the
// status line with its connecting bar, the progress bar and the button row SScmdRmt (connect 0,
// read 3, count 1, erase 2, close 6). It only binds widgets: the work is EventJob's.
#include "events/EventJob.h"

#include <QWidget>

class QFrame;
class QLabel;
class QProgressBar;

namespace ui {
class ButtonArray;
class ListGrid;
} // namespace ui

namespace events {

class frmEvent : public QWidget, private EventView {
    Q_OBJECT
public:
    explicit frmEvent(QWidget* parent = nullptr);
    ~frmEvent() override;

    EventJob& job() { return job_; }
    ui::ListGrid* grid() const { return grid_; }
    ui::ButtonArray* buttons() const { return buttons_; }
    QLabel* statusLine() const { return status_; }
    QLabel* heading() const { return heading_; }
    QProgressBar* progress() const { return progress_; }
    QLabel* percent() const { return percent_; }
    QFrame* connBar() const { return connBar_; }
    bool strip() const { return strip_; }

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // EventView
    void setStatus(const QString& text) override;
    void setProgress(int maximum, int value, const QString& percent) override;
    void setConnBar(int ticks, int steps) override;
    void hideConnBar() override;
    void setBusy(bool busy) override;
    void closeWindow() override;

    void runButton(int index);

    EventJob job_;
    bool strip_ = false;
    bool busy_ = false;
    bool closing_ = false;
    QFrame* top_ = nullptr;       // C1Elastic2
    QLabel* heading_ = nullptr;   // ctTextMess(0)
    ui::ListGrid* grid_ = nullptr;
    QLabel* status_ = nullptr;    // ctTextLabel
    QFrame* connBox_ = nullptr;   // picConnBox
    QFrame* connBar_ = nullptr;   // picConn
    QProgressBar* progress_ = nullptr;
    QLabel* percent_ = nullptr;
    QFrame* bottom_ = nullptr;    // C1Elastic1
    ui::ButtonArray* buttons_ = nullptr;
};

} // namespace events
