#pragma once
// The main window: an MDI area that holds every child window of the program.
#include "core/WindowRegistry.h"

#include <QMainWindow>

class QMdiArea;

namespace shell {

class MDIMain : public QMainWindow, public core::WindowHost {
    Q_OBJECT
public:
    explicit MDIMain(QWidget* parent = nullptr);
    ~MDIMain() override;

    QMdiArea* mdiArea() const { return mdi_; }

    void showChild(QWidget* window) override;
    void bringToFront(QWidget* window) override;

public slots:
    // A second start of the program asked for this window.
    void bringProgramToFront();

private:
    QMdiArea* mdi_;
};

} // namespace shell
