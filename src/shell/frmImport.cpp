/*
 * Runs the user-card import in one pass, driven by two timers. The constructor starts tmrStart_.
 * Its tick stops that timer and checks CardImport::mayRun. It then runs the import synchronously,
 * feeding the progress bar through two callbacks, keeps whether the data file was found, and
 * starts tmrEnd_. The end tick shows a success or missing-file message and closes the hosted
 * window. If the import may not run, the window closes at once with no message.
 */
#include "shell/frmImport.h"

#include "core/Prompt.h"
#include "core/WindowRegistry.h"
#include "shell/CardImport.h"
#include "ui/HostedWindow.h"
#include "shell/MainWindowLogic.h"

#include <QMdiSubWindow>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

CHRONAL_REGISTER_WINDOW(shell::frmImport, "frmImport")

namespace shell {

frmImport::frmImport(QWidget* parent)
    : QWidget(parent), bar_(new QProgressBar(this)), tmrStart_(new QTimer(this)), tmrEnd_(new QTimer(this))
{
    setObjectName(QStringLiteral("frmImport"));
    setWindowTitle(QStringLiteral("사용자카드 불러오기"));
    // The strip's size is given in twips and converted to pixels.
    setFixedSize(twipsToPixels(6240), twipsToPixels(540));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar_);
    // A range of 0 to 0 shows a busy indicator until the import reports its maximum.
    bar_->setRange(0, 0);
    bar_->setValue(0);
    bar_->setTextVisible(false);

    tmrStart_->setInterval(500);
    tmrEnd_->setInterval(1000);
    connect(tmrStart_, &QTimer::timeout, this, &frmImport::tmrStart_Timer);
    connect(tmrEnd_, &QTimer::timeout, this, &frmImport::tmrEnd_Timer);
    tmrStart_->start();
}

void frmImport::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Inside the main window: a strip without a frame, centred on the work area.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        // Changing window flags hides the sub-window, so it is resized and shown again below.
        sub->setWindowFlags(Qt::FramelessWindowHint | Qt::SubWindow);
        sub->resize(size());
        if (QWidget* area = sub->parentWidget())
            sub->move((area->width() - sub->width()) / 2, (area->height() - sub->height()) / 2);
        sub->show();
    }
}

void frmImport::tmrStart_Timer()
{
    // Stopping the timer first makes the tick run once only.
    tmrStart_->stop();
    if (!CardImport::mayRun()) {
        ui::closeHostedWindow(this);
        return;
    }
    CardImport import;
    const CardImport::Outcome out = import.run(
        [this](int max) {
            // The first callback sets the number of steps. The second advances one step and stops
            // at the maximum, so surplus steps do not push the bar past its end.
            bar_->setRange(0, max);
            bar_->setValue(0);
        },
        [this] {
            if (bar_->value() < bar_->maximum())
                bar_->setValue(bar_->value() + 1);
        });
    // The end tick, one second later, reads this flag to choose its message.
    fileFound_ = out.fileFound;
    tmrEnd_->start();
}

void frmImport::tmrEnd_Timer()
{
    tmrEnd_->stop();
    // When the file was not found, the error message names kUserCardFile.
    if (fileFound_)
        core::showInfo(QStringLiteral("사용자카드 불러오기 작업이 완료되었습니다. 등록된 사용자카드를 확인하십시오."),
                       QStringLiteral("작업완료"));
    else
        core::showCritical(QStringLiteral("사용자카드 자료파일(%1)이 프로그램 폴더에 없습니다. 확인하시기 바랍니다.")
                               .arg(kUserCardFile),
                           QStringLiteral("파일확인"));
    ui::closeHostedWindow(this);
}

} // namespace shell
