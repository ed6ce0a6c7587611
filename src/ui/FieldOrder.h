#pragma once
// The order of a window's input fields as the operator sees them: Tab moves through them top to
// bottom and, within a row, left to right, whatever order they were made in; and the first of
// them is where a new entry starts.
//
// A field is a text box, combo box, spin box, check box or option button that takes the focus by
// Tab and is not part of another field (the text box inside a combo) nor of a list. Fields are
// in one row when each starts above the middle of the first one of the row.
#include <QList>

class QWidget;

namespace ui {

// The shown fields of a window in their order on the screen (positions as they are now), with
// the fixed order of setFixedTabOrder put in.
QList<QWidget*> fieldsInScreenOrder(QWidget* window);

// Sets the Tab order of the window's shown fields to fieldsInScreenOrder.
void orderTabsByPosition(QWidget* window);

// Keeps the window's Tab order so: when it is shown, when its layout has changed and when a page
// of one of its tab controls turns. Used by every editor window (ListEditorWindow does it).
void keepTabOrderByPosition(QWidget* window);

// Where a window's layout names its own order for some of its fields: those fields take that order
// among themselves, in the places their screen order gives them.
void setFixedTabOrder(QWidget* window, const QList<QWidget*>& fields);

// The first field of the window that can take typing (shown, enabled, a text box not read-only),
// or nullptr.
QWidget* firstField(QWidget* window);

// True when the widget is one of the window's fields or inside one.
bool isFieldOf(QWidget* window, const QWidget* widget);

} // namespace ui
