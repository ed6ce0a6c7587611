/*
 * Builds the event collection window from design places in twips and leaves the work to EventJob.
 * Button releases reach runButton and from there the job's commands, and a change of grid row
 * gives the job the selected terminal code. The job answers through the EventView methods below,
 * which set the status line, the progress bar, the connecting bar and the wait cursor, and close
 * the window. What the job's load returns decides the caption, the rows, the starting row and
 * whether only the strip is shown.
 */
#include "events/frmEvent.h"

#include "core/State.h"
#include "core/WindowRegistry.h"
#include "ui/ButtonArray.h"
#include "ui/HostedWindow.h"
#include "ui/ListGrid.h"
#include "ui/Widgets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QStyle>
#include <QTimer>

namespace events {

CHRONAL_REGISTER_WINDOW(frmEvent, "frmEvent", core::WindowKind::OwnWindow)

namespace {

// Design places in twips.
QRect twips(int left, int top, int width, int height)
{
    return {ui::twipsToPixels(left), ui::twipsToPixels(top), ui::twipsToPixels(width), ui::twipsToPixels(height)};
}

// The strip layout moves the grid and the panels out of sight.
constexpr int kOutOfSight = 17845;

// runButton maps each of these SScmdRmt indexes to a job command.
enum Button { Connect = 0, Count = 1, Erase = 2, Read = 3, Close = 6 };

QFrame* separator(QWidget* parent, int left)
{
    // The parent owns the line: 30 twips wide, from 120 to 975 twips down the panel.
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(twips(left, 120, 30, 855));
    return line;
}

void paintBack(QWidget* w)
{
    // Without a valid gBackColor the widget keeps the style's palette; with one, auto-fill makes
    // Qt paint the Window colour behind the children.
    if (!core::G().gBackColor.isValid())
        return;
    QPalette p = w->palette();
    p.setColor(QPalette::Window, core::G().gBackColor);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

} // namespace

// The job is built with this window, which implements EventView privately, as its view.
frmEvent::frmEvent(QWidget* parent) : QWidget(parent), job_(this)
{
    setObjectName(QStringLiteral("frmEvent"));
    const auto& g = core::G();

    top_ = new QFrame(this);
    top_->setObjectName(QStringLiteral("C1Elastic2"));
    top_->setFrameShape(QFrame::StyledPanel);
    top_->setGeometry(twips(30, 30, 7695, 1095));
    paintBack(top_);
    heading_ = new QLabel(QStringLiteral("단말기 (근태/식수) 자료 읽기"), top_);
    heading_->setObjectName(QStringLiteral("ctTextMess(0)"));
    heading_->setAlignment(Qt::AlignCenter);
    QFont headingFont = heading_->font();
    headingFont.setPointSize(14);
    headingFont.setBold(true);
    heading_->setFont(headingFont);
    // The heading takes top_'s rectangle as it is now, so it covers the whole panel, but it does
    // not follow a later resize of top_.
    heading_->setGeometry(top_->rect());

    grid_ = new ui::ListGrid(this);
    grid_->setObjectName(QStringLiteral("VSFGTerm"));
    grid_->setGeometry(twips(30, 1140, 7665, 2115));
    grid_->setColumns({{QStringLiteral("순번"), 1000, Qt::AlignHCenter},
                       {QStringLiteral("단말기코드"), 1500, Qt::AlignHCenter},
                       {QStringLiteral("설 치 장 소"), 2000, Qt::AlignLeft | Qt::AlignVCenter},
                       {QStringLiteral("통신방식"), 1500, Qt::AlignHCenter},
                       {QStringLiteral("연결상태"), 1500, Qt::AlignHCenter}});

    // kSelectTerminalText shows only until the load's status replaces it.
    status_ = new QLabel(kSelectTerminalText, this);
    status_->setObjectName(QStringLiteral("ctTextLabel"));
    status_->setFrameShape(QFrame::StyledPanel);
    status_->setAlignment(Qt::AlignCenter);
    status_->setGeometry(twips(30, 3300, 7695, 375));
    paintBack(status_);
    // The box is a child of the status label and covers it; it stays hidden until setConnBar, and
    // the Highlight-coloured bar inside it grows from the left.
    connBox_ = new QFrame(status_);
    connBox_->setObjectName(QStringLiteral("picConnBox"));
    connBox_->setGeometry(status_->rect());
    connBox_->setFrameShape(QFrame::Box);
    connBar_ = new QFrame(connBox_);
    connBar_->setObjectName(QStringLiteral("picConn"));
    connBar_->setAutoFillBackground(true);
    QPalette barColour = connBar_->palette();
    barColour.setColor(QPalette::Window, palette().color(QPalette::Highlight));
    connBar_->setPalette(barColour);
    connBox_->hide();

    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("pgbSig"));
    progress_->setTextVisible(false);
    progress_->setGeometry(twips(30, 3780, 6780, 255));
    percent_ = new QLabel(QStringLiteral("0 %"), this);
    percent_->setObjectName(QStringLiteral("C1Per"));
    percent_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    percent_->setGeometry(twips(6870, 3720, 855, 375));

    bottom_ = new QFrame(this);
    bottom_->setObjectName(QStringLiteral("C1Elastic1"));
    bottom_->setFrameShape(QFrame::StyledPanel);
    bottom_->setGeometry(twips(30, 4140, 7695, 1095));
    paintBack(bottom_);
    buttons_ = new ui::ButtonArray(QStringLiteral("SScmdRmt"), bottom_);
    // The job asks for the operator's right itself (connect, count, read, erase).
    buttons_->setRights(ui::ButtonArray::Right::Anyone);
    // At site code "00539" the erase button and its separator sit 1020 twips further right (4260
    // against 3240, 5190 against 4170).
    const bool gap = g.gSiteCode == QLatin1String("00539");
    const struct {
        int index;
        QStyle::StandardPixmap icon;
        const char* tip;
        int left;
    } faces[] = {
        {Connect, QStyle::SP_BrowserReload, "연결", 120},
        {Read, QStyle::SP_ArrowDown, "자료받기", 1320},
        {Count, QStyle::SP_DialogApplyButton, "자료확인", 2220},
        {Erase, QStyle::SP_DialogCancelButton, "자료삭제", gap ? 4260 : 3240},
        {Close, QStyle::SP_DialogCloseButton, "닫기", 6720},
    };
    // Each button is added without text, so its icon and tooltip carry the face; each is 855 by
    // 735 twips.
    for (const auto& f : faces) {
        ui::CommandButton* b = buttons_->add(f.index, QString());
        b->setIcon(style()->standardIcon(f.icon));
        b->setIconSize(QSize(ui::twipsToPixels(480), ui::twipsToPixels(480)));
        b->setToolTip(QString::fromUtf8(f.tip));
        b->setGeometry(twips(f.left, 180, 855, 735));
        // Every release ends the re-requests of a running read, inside the button or not.
        connect(b, &QAbstractButton::released, this, [this] { job_.buttonReleased(); });
    }
    separator(bottom_, 1095)->setObjectName(QStringLiteral("Line2"));
    separator(bottom_, gap ? 5190 : 4170)->setObjectName(QStringLiteral("Line3"));
    separator(bottom_, 6600)->setObjectName(QStringLiteral("Line1"));
    // The array's released(index) signal runs the commands. The per-button connections above only
    // end re-requests.
    connect(buttons_, &ui::ButtonArray::released, this, &frmEvent::runButton);

    // The load.
    const EventJob::Opening o = job_.Load();
    strip_ = o.strip;
    setWindowTitle(o.caption);
    if (!o.heading.isEmpty())
        heading_->setText(o.heading);
    status_->setText(o.status);
    QList<QStringList> rows;
    // The fifth column, the connection state, starts blank on every row.
    for (const TermRow& r : o.rows)
        rows.append({r.number, r.code, r.place, r.linkText, QString()});
    grid_->setRows(rows);
    // Only a real row reaches the job, and column 1 is its terminal code.
    connect(grid_, &ui::ListGrid::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            job_.rowChanged(grid_->cell(row, 1));
    });
    // A click builds the heading from the row's code and place (columns 1 and 2) and leaves the
    // other fields blank.
    connect(grid_, &QAbstractItemView::clicked, this, [this] {
        const int row = grid_->currentRow();
        if (row >= 0)
            heading_->setText(EventJob::clickHeading({QString(), grid_->cell(row, 1), grid_->cell(row, 2), QString()}));
    });
    // This comes after the row connection above, so the job hears about the starting row if the
    // grid reports the change.
    grid_->setCurrentRow(o.currentRow);
    // In the strip layout the grid and both panels move to 17845 twips from the left, beyond the
    // 7845-twip width. The status line, the progress bar and the percent label move to the top,
    // and the window is 1355 twips high instead of 5745.
    if (strip_) {
        for (QWidget* w : {static_cast<QWidget*>(top_), static_cast<QWidget*>(grid_), static_cast<QWidget*>(bottom_)})
            w->move(ui::twipsToPixels(kOutOfSight), w->y());
        status_->move(status_->x(), ui::twipsToPixels(30));
        progress_->move(progress_->x(), ui::twipsToPixels(510));
        percent_->move(percent_->x(), ui::twipsToPixels(450));
        resize(ui::twipsToPixels(7845), ui::twipsToPixels(1355));
    } else {
        resize(ui::twipsToPixels(7845), ui::twipsToPixels(5745));
    }
    paintBack(this);

    // Once the window stands: the refusal closes it, a preset terminal starts its read.
    if (o.refused)
        QTimer::singleShot(0, this, [this] { closeWindow(); });
    else if (job_.st.AutoRead)
        QTimer::singleShot(0, this, [this] { job_.automaticStart(); });
}

frmEvent::~frmEvent()
{
    job_.Unload();
    // Restores the wait cursor if this window set one; with busy_ false it does nothing.
    setBusy(false);
}

void frmEvent::runButton(int index)
{
    switch (index) {
    case Connect: job_.cmdConnect(); break;
    case Read: job_.cmdRead(); break;
    case Count: job_.cmdCount(); break;
    case Erase: job_.cmdErase(); break;
    case Close: job_.cmdClose(); break;
    default: break;
    }
}

void frmEvent::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Only gaining activation places the window; losing it does not.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ui::keepAtTopLeftOnSite(this);
}

void frmEvent::closeEvent(QCloseEvent* event)
{
    job_.Unload();
    QWidget::closeEvent(event);
}

void frmEvent::setStatus(const QString& text) { status_->setText(text); }

void frmEvent::setProgress(int maximum, int value, const QString& percent)
{
    // Keeping the maximum at 1 or more stops a zero range from turning the bar into Qt's busy
    // indicator. With maximum 0 and value 5, the range is 0..1 and the value is 1.
    progress_->setRange(0, std::max(1, maximum));
    progress_->setValue(std::min(value, progress_->maximum()));
    percent_->setText(percent);
}

void frmEvent::setConnBar(int ticks, int steps)
{
    const int full = status_->width();
    // With a status width of 500, 3 ticks of 10 steps give a bar 150 pixels wide, and 0 ticks give
    // 1 pixel. When ticks reach steps, or steps is 0 or less, the bar is full, which also avoids
    // dividing by zero.
    connBar_->setGeometry(0, 0, ticks >= steps || steps <= 0 ? full : std::max(1, full * ticks / steps), status_->height());
    connBox_->show();
}

void frmEvent::hideConnBar() { connBox_->hide(); }

void frmEvent::setBusy(bool busy)
{
    // busy_ keeps override-cursor pushes and restores paired: setBusy(true) twice pushes once, so
    // one setBusy(false) clears it.
    if (busy == busy_)
        return;
    busy_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void frmEvent::closeWindow()
{
    // closing_ lets the hosted close run only once, even when the deferred refusal and a job
    // request both ask for it.
    if (closing_)
        return;
    closing_ = true;
    ui::closeHostedWindow(this);
}

} // namespace events
