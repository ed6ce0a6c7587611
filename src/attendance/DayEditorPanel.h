#pragma once
// The day editor's widgets, shared by both correction windows: the day label ctTextLabel(2), the
// name label ctTextLabel(3), the status text txtField(0) under its caption ctTextLabel(4), and
// the ten time boxes TDBTime(0) to (9) ("hh:nn") under their captions ctTextLabel(5) to (14).
// The window says which of them stand in a row left to right; the others stay out of view and
// are filled and read all the same.
#include "attendance/CorrectionSave.h"
#include "attendance/DayEditor.h"

#include <QList>
#include <QWidget>

#include <array>

class QLabel;

namespace ui {
class SelectAllLineEdit;
class TimeBox;
} // namespace ui

namespace attendance {

class DayEditorPanel : public QWidget {
    Q_OBJECT
public:
    // A place in the editor's row.
    enum Place {
        Free = -1,   // an empty place
        Status = -2, // the status caption and text
        Labels = -3, // the day label above the name label
    };

    DayEditorPanel(BoxLayout layout, const QString& statusCaption, QWidget* parent);

    // The places left to right: Labels, Status, Free or a box index.
    void arrange(const QList<int>& places);

    // Fills the editor; what it shows now counts as unchanged.
    void showValues(const DayEditorValues& values);
    const DayEditorValues& shownValues() const { return shown_; }
    // The editor as the operator left it: each box marked changed where its value is not the one
    // shown.
    CorrectionInput input() const;

    ui::TimeBox* box(int index) const { return boxes_[size_t(index)]; }
    QLabel* caption(int index) const { return captions_[size_t(index)]; }
    ui::SelectAllLineEdit* statusBox() const { return status_; }

    // The width of one place in twips.
    static constexpr int kPlaceTwips = 1020;

private:
    DayEditorValues shown_;
    QLabel* day_;
    QLabel* name_;
    QLabel* statusCaption_;
    ui::SelectAllLineEdit* status_;
    std::array<ui::TimeBox*, kEditorBoxes> boxes_;
    std::array<QLabel*, kEditorBoxes> captions_;
};

} // namespace attendance
