#pragma once
// Prices and amounts as the meal windows show them: a whole number with thousands separators
// ("#,###,##0": 3500 shows as 3,500, 0 as 0, a fraction rounded).
#include <QString>
#include <QVariant>

namespace meals {

QString formatAmount(const QVariant& value);

} // namespace meals
