#include "ui/DateTimeBoxes.h"

#include "core/TimeText.h"

#include <QEvent>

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
    return !t.isEmpty() && shownForm(fullForm(t)) == t;
}

QString ValueBox::value() const { return hasValue() ? valueOf(text()) : kNoValueText; }

void ValueBox::setValue(const QString& text)
{
    given_ = fullForm(text);
    setText(given_.isEmpty() ? QString() : shownForm(given_));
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

DateBox::DateBox(QWidget* parent) : ValueBox(QStringLiteral("0000-00-00"), parent) {}

QString DateBox::fullForm(const QString& text) const { return core::dateText(text); }

QDate DateBox::date() const { return core::dateOf(value()); }

void DateBox::setDate(const QDate& date) { setValue(date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString()); }

TimeBox::TimeBox(QWidget* parent) : TimeBox(Shows::Seconds, parent) {}

TimeBox::TimeBox(Shows shows, QWidget* parent)
    : ValueBox(shows == Shows::Minutes ? QStringLiteral("00:00") : QStringLiteral("00:00:00"), parent),
      minutes_(shows == Shows::Minutes)
{
}

QString TimeBox::fullForm(const QString& text) const { return core::timeText(text); }

QString TimeBox::shownForm(const QString& full) const { return minutes_ ? full.left(5) : full; }

QString TimeBox::valueOf(const QString& shown) const
{
    if (!minutes_)
        return shown;
    // The seconds given stay while the hours and minutes are those given.
    return givenValue().left(5) == shown ? givenValue() : shown + QStringLiteral(":00");
}

QTime TimeBox::time() const { return hasValue() ? QTime::fromString(value(), QStringLiteral("HH:mm:ss")) : QTime(); }

void TimeBox::setTime(const QTime& time) { setValue(time.isValid() ? time.toString(QStringLiteral("HH:mm:ss")) : QString()); }

namespace {

// The flag of FollowStartDate, watching the focus of both boxes.
class StartFollower : public QObject {
public:
    StartFollower(DateBox* start, DateBox* end, std::function<QString(const QString&)> endFor)
        : QObject(start), start_(start), end_(end), endFor_(std::move(endFor))
    {
        start->installEventFilter(this);
        end->installEventFilter(this);
        connect(start, &QLineEdit::textChanged, this, [this] { changed_ = true; });
        connect(end, &QLineEdit::textChanged, this, [this] { changed_ = true; });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            changed_ = false;
        } else if (event->type() == QEvent::FocusOut && watched == start_ && changed_ && start_->hasValue()) {
            const QString end = endFor_(start_->value());
            if (!end.isEmpty())
                end_->setValue(end);
        }
        return false;
    }

private:
    DateBox* start_;
    DateBox* end_;
    std::function<QString(const QString&)> endFor_;
    bool changed_ = false;
};

} // namespace

void followStartDate(DateBox* start, DateBox* end, std::function<QString(const QString& start)> endFor)
{
    new StartFollower(start, end, std::move(endFor));
}

} // namespace ui
