#pragma once
// Input fields that show values of a kind (an address, a port, a card, a date, a time, a number
// up to its limit) are never narrower than the widest of those values at the field's font, as
// the list columns are (ListGrid.h). A field too narrow scrolls its value to the end of the text,
// and "2.168.0.10" reads as a setting other than 192.168.0.10.
//
// A window says what a field shows (fitToValues(field, ValueKind::Address), fitToNumbers(field,
// 0, 255)), or the field's own input rule says it (fitToValues(field): a validator of whole
// numbers gives its range, an input mask its places). The field then keeps at least that
// width, also after its font, its style or its validator's range change, and when its window
// fixes a narrower width. Free text (names, remarks, menu texts) keeps the width its window
// gives it.
#include "ui/ValueKinds.h"

#include <optional>

class QLineEdit;

namespace ui {

// The field shows values of the kind; it keeps the width of the widest of them.
void fitToValues(QLineEdit* field, ValueKind kind);
// The field shows whole numbers from low to high, in groups of three digits ("12,345") where
// grouped; for a field that only shows them, or one that takes other typing and sets it right
// itself (a validator would refuse that typing).
void fitToNumbers(QLineEdit* field, qint64 low, qint64 high, bool grouped = false);
// The field's validator of whole numbers or its input mask tells its values.
void fitToValues(QLineEdit* field);

// The kind a window gave the field (Text when none).
ValueKind valueKindOf(const QLineEdit* field);
// The numbers a window gave the field.
struct NumberRange {
    qint64 low = 0;
    qint64 high = 0;
    bool grouped = false;
};
std::optional<NumberRange> numberRangeOf(const QLineEdit* field);
// The widest value the field shows at its font: of the kind or the numbers its window gave it,
// else of its validator of whole numbers, else of its input mask; empty for free text.
QString widestValueOf(const QLineEdit* field);
// The width at which the field shows the text whole (its frame, margins and text cursor
// included).
int fieldWidthFor(const QLineEdit* field, const QString& text);

} // namespace ui
