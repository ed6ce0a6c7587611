#include "ui/DateTimeBoxes.h"

namespace ui {

namespace {
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kTimeFormat = QStringLiteral("HH:mm:ss");
} // namespace

ValueBox::ValueBox(const QString& format, const QString& mask, QWidget* parent)
    : SelectAllLineEdit(parent), format_(format)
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
    return t.size() == format_.size() && isValid(t);
}

QString ValueBox::value() const { return hasValue() ? text() : kNoValueText; }

void ValueBox::setValue(const QString& text)
{
    const QString t = text.trimmed();
    setText(t.size() == format_.size() && isValid(t) ? t : QString());
}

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

DateBox::DateBox(QWidget* parent) : ValueBox(kDateFormat, QStringLiteral("0000-00-00"), parent) {}

bool DateBox::isValid(const QString& text) const { return QDate::fromString(text, kDateFormat).isValid(); }

QDate DateBox::date() const { return hasValue() ? QDate::fromString(text(), kDateFormat) : QDate(); }

void DateBox::setDate(const QDate& date) { setValue(date.isValid() ? date.toString(kDateFormat) : QString()); }

TimeBox::TimeBox(QWidget* parent) : ValueBox(kTimeFormat, QStringLiteral("00:00:00"), parent) {}

bool TimeBox::isValid(const QString& text) const { return QTime::fromString(text, kTimeFormat).isValid(); }

QTime TimeBox::time() const { return hasValue() ? QTime::fromString(text(), kTimeFormat) : QTime(); }

void TimeBox::setTime(const QTime& time) { setValue(time.isValid() ? time.toString(kTimeFormat) : QString()); }

} // namespace ui
