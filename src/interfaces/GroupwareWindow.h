#pragma once
// The groupware window (system name frmOracle) of site "00543": an event entered by hand (card,
// date, time, check-in or check-out) is pushed into the groupware table. It only binds its
// fields to GroupwareEntry.
#include "interfaces/GroupwareEntry.h"

#include <QWidget>

class QComboBox;

namespace ui {
class ButtonArray;
class DateBox;
class SelectAllLineEdit;
class TimeBox;
} // namespace ui

namespace interfaces {

class GroupwareWindow : public QWidget {
    Q_OBJECT
public:
    enum Button { Insert = 0, Close = 1 };

    explicit GroupwareWindow(QWidget* parent = nullptr);

    ui::SelectAllLineEdit* cardBox() const { return card_; }
    ui::DateBox* dateBox() const { return date_; }
    ui::TimeBox* timeBox() const { return time_; }
    QComboBox* modeBox() const { return mode_; }
    ui::ButtonArray* buttons() const { return buttons_; }

    // The entry as the fields hold it.
    GroupwareEvent event() const;

private:
    void runButton(int index);

    GroupwareEntry entry_;
    ui::SelectAllLineEdit* card_;
    ui::DateBox* date_;
    ui::TimeBox* time_;
    QComboBox* mode_;
    ui::ButtonArray* buttons_;
};

} // namespace interfaces
