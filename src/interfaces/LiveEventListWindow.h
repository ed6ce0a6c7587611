#pragma once
// The live event list (system name frmOracleSignalDisplay) of sites "00543" and "00544": every
// event that a terminal pushes is appended as one row, its date and time, the user name and the
// signal code as a word (signalWord). The link layer finds it by name and appends through
// links::LiveEventList.
#include "link/RealTimeEvents.h"

#include <QWidget>

namespace ui {
class ButtonArray;
class ListGrid;
} // namespace ui

namespace interfaces {

class LiveEventListWindow : public QWidget, public links::LiveEventList {
    Q_OBJECT
public:
    explicit LiveEventListWindow(QWidget* parent = nullptr);

    void Oracle_CommDisplay(const QString& dateTime, const QString& userName, const QString& signalCode) override;

    ui::ListGrid* list() const { return list_; }

private:
    ui::ListGrid* list_;
    ui::ButtonArray* buttons_;
};

} // namespace interfaces
