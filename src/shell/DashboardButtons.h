#pragma once
// The dashboard's buttons (logic of SScmdButton 0-13 and SScmdTop 0-2): where each work button
// sits in the edition, which buttons are enabled logged out and in, and what a work button
// checks, hands over and opens.
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

namespace shell {

inline constexpr int kWorkButtons = 14;
inline constexpr int kTopButtons = 3;
// A button moved this far to the left is hidden outside its panel.
inline constexpr int kHiddenLeft = 20000;

enum TopButton { TopLogin = 0, TopLogout = 1, TopCloseWindows = 2 };

// Work buttons 8 and 12 sit in the left panel; the others in the right panel.
bool inLeftPanel(int index);
// The design place of a work button in its panel, in twips.
QRect workButtonDesignRect(int index);
// The places after the dashboard's load for the edition and site of the program-wide values
// (left 20000: hidden), in twips, indexed by button.
QList<QRect> workButtonPlaces();

bool workButtonEnabled(int index, bool loggedIn);
bool topButtonEnabled(int index, bool loggedIn);

// What the work button opens at this site, after its checks; empty for none.
QString workButtonWindow(int index);
// The action of a work button (a release of the left mouse button inside it): checks in
// order (the first that fails speaks), the hand-over value, then the window by name. Returns
// true when it got as far as opening the window.
bool workButtonAction(int index);

} // namespace shell
