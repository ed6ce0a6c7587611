/*
 * Shows a stored value as amount text: a number is rounded and grouped by threes with commas,
 * other text is trimmed, and null gives empty text.
 */
#include "meals/Amounts.h"

#include <QtMath>

namespace meals {

QString formatAmount(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return QString();
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        return value.toString().trimmed();
    const qint64 whole = qRound64(number);
    QString digits = QString::number(whole < 0 ? -whole : whole);
    // Commas go in from the right, so 1234567 gets them before index 4, then index 1: 1,234,567.
    for (int at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(','));
    return whole < 0 ? QLatin1Char('-') + digits : digits;
}

} // namespace meals
