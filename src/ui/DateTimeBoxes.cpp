#include "ui/DateTimeBoxes.h"

#include "core/TimeText.h"

namespace ui {

ValueBox::ValueBox(const QString& mask, QWidget* parent) : SelectAllLineEdit(parent)
{
    // Every digit is required: an entry is complete only with all of them.
    setInputMask(mask + QStringLiteral("; "));
    connect(this, &QLineEdit::editingFinished, this, [this] {
        settle();
        emit valueEdited();
    });
}

bool ValueBox::hasValue() const
{
    const QString t = text();
    return !t.isEmpty() && fullForm(t) == t;
}

QString ValueBox::value() const { return hasValue() ? text() : kNoValueText; }

void ValueBox::setValue(const QString& text) { setText(fullForm(text)); }

void ValueBox::settle()
{
    if (!hasValue() && !text().remove(QLatin1Char('-')).remove(QLatin1Char(':')).isEmpty())
        setText(QString());
}

void ValueBox::focusOutEvent(QFocusEvent* event)
{
    SelectAllLineEdit::focusOutEvent(event);
    settle();
}

DateBox::DateBox(QWidget* parent) : ValueBox(QStringLiteral("0000-00-00"), parent) {}

QString DateBox::fullForm(const QString& text) const { return core::dateText(text); }

QDate DateBox::date() const { return core::dateOf(value()); }

void DateBox::setDate(const QDate& date) { setValue(date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString()); }

TimeBox::TimeBox(QWidget* parent) : ValueBox(QStringLiteral("00:00:00"), parent) {}

QString TimeBox::fullForm(const QString& text) const { return core::timeText(text); }

QTime TimeBox::time() const { return hasValue() ? QTime::fromString(text(), QStringLiteral("HH:mm:ss")) : QTime(); }

void TimeBox::setTime(const QTime& time) { setValue(time.isValid() ? time.toString(QStringLiteral("HH:mm:ss")) : QString()); }

} // namespace ui
