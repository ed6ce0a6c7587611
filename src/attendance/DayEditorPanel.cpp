/*
 * Creates every editor widget once with fixed object names, places the chosen ones left to right
 * in twips, and remembers what it last showed. input() marks a box as changed by comparing it with
 * that shown value, so showValues has to run first. Before that, every stored time is empty.
 */
#include "attendance/DayEditorPanel.h"

#include "attendance/ReviewWindows.h"
#include "ui/DateTimeBoxes.h"
#include "ui/InputLength.h"
#include "ui/Widgets.h"

#include <QLabel>

namespace attendance {

DayEditorPanel::DayEditorPanel(BoxLayout layout, const QString& statusCaption, QWidget* parent)
    : QWidget(parent), day_(new QLabel(this)), name_(new QLabel(this)), statusCaption_(new QLabel(statusCaption, this)),
      status_(new ui::SelectAllLineEdit(this))
{
    day_->setObjectName(QStringLiteral("ctTextLabel(2)"));
    name_->setObjectName(QStringLiteral("ctTextLabel(3)"));
    statusCaption_->setObjectName(QStringLiteral("ctTextLabel(4)"));
    status_->setObjectName(QStringLiteral("txtField(0)"));
    // The status text is limited to 20, counted as setAnsiMaxLength counts length.
    ui::setAnsiMaxLength(status_, 20);
    for (QLabel* l : {day_, name_, statusCaption_})
        l->setAlignment(Qt::AlignCenter);
    const auto& boxes = editorBoxes(layout);
    for (int b = 0; b < kEditorBoxes; ++b) {
        auto* box = new ui::TimeBox(ui::TimeBox::Shows::Minutes, this);
        box->setObjectName(QStringLiteral("TDBTime(%1)").arg(b));
        box->setAlignment(Qt::AlignCenter);
        auto* caption = new QLabel(boxes[size_t(b)].caption, this);
        // The caption of box b is named ctTextLabel(b+5). Box 0 pairs with ctTextLabel(5) and box
        // 9 with ctTextLabel(14).
        caption->setObjectName(QStringLiteral("ctTextLabel(%1)").arg(b + 5));
        caption->setAlignment(Qt::AlignCenter);
        boxes_[size_t(b)] = box;
        captions_[size_t(b)] = caption;
    }
}

void DayEditorPanel::arrange(const QList<int>& places)
{
    // Every direct child is hidden first, so any part that places does not name stays out of view.
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        w->hide();
    // Each place starts 120 twips after the end of the previous one: Labels advance 1620, Status
    // 1920, and a box or Free 1020. For example, {Free, 0, 1} puts box 0 at 1080 and box 1 at
    // 2100.
    int left = 60;
    for (int place : places) {
        if (place == Labels) {
            placeTwips(day_, left, 240, 1500, 315);
            placeTwips(name_, left, 600, 1500, 315);
            day_->show();
            name_->show();
            left += 1620;
        } else if (place == Status) {
            placeTwips(statusCaption_, left, 240, 1800, 315);
            placeTwips(status_, left, 600, 1800, 315);
            statusCaption_->show();
            status_->show();
            left += 1920;
        } else {
            // Free, or any index outside 0 to 9, only takes up the width of one place.
            if (place >= 0 && place < kEditorBoxes) {
                placeTwips(captions_[size_t(place)], left, 240, 900, 315);
                placeTwips(boxes_[size_t(place)], left, 600, 900, 315);
                captions_[size_t(place)]->show();
                boxes_[size_t(place)]->show();
            }
            left += kPlaceTwips;
        }
    }
}

void DayEditorPanel::showValues(const DayEditorValues& values)
{
    day_->setText(values.day);
    name_->setText(values.name);
    status_->setText(values.status);
    for (int b = 0; b < kEditorBoxes; ++b)
        boxes_[size_t(b)]->setValue(values.times[size_t(b)]);
    shown_ = values;
    // What a box shows is its value as read back (a time it could not take shows as none).
    for (int b = 0; b < kEditorBoxes; ++b)
        shown_.times[size_t(b)] = boxes_[size_t(b)]->value();
}

CorrectionInput DayEditorPanel::input() const
{
    CorrectionInput in;
    in.status = status_->text();
    for (int b = 0; b < kEditorBoxes; ++b) {
        const QString v = boxes_[size_t(b)]->value();
        // The value is compared with the read-back value that showValues stored. A box left at a
        // time it could not take therefore counts as unchanged.
        in.boxes[size_t(b)] = {v, v != shown_.times[size_t(b)]};
    }
    return in;
}

} // namespace attendance
