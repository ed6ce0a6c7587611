#include "ui/DateTimeBoxes.h"

#include "core/Prompt.h"
#include "core/TimeText.h"
#include "ui/FieldWidth.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QTimer>

namespace ui {

namespace {

// One box speaks at a time: its message takes the focus from the window, and the box that the
// focus then comes back to is the one that spoke.
bool& speaking()
{
    static bool s = false;
    return s;
}

// The operator (or the window, moving the focus on) has left the box; not the window losing
// the focus to another program or to a message, nor a menu opening above the box.
bool leftInWindow(Qt::FocusReason reason)
{
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason
        || reason == Qt::ShortcutFocusReason || reason == Qt::OtherFocusReason;
}

} // namespace

ValueBox::ValueBox(const QString& mask, QWidget* parent) : SelectAllLineEdit(parent)
{
    // The blanks of the mask stand for the digits not typed yet.
    setInputMask(mask + QStringLiteral("; "));
    fitToValues(this);
    connect(this, &QLineEdit::editingFinished, this, &ValueBox::settle);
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

bool ValueBox::hasBadEntry() const
{
    return !hasValue() && !text().remove(QLatin1Char('-')).remove(QLatin1Char(':')).trimmed().isEmpty();
}

QString ValueBox::badEntryText() const
{
    return (holdsDates() ? QStringLiteral("올바른 일자가 아닙니다 : %1\r\n\r\n일자를 확인한 후 다시 입력하시기 바랍니다.")
                         : QStringLiteral("올바른 시간이 아닙니다 : %1\r\n\r\n시간을 확인한 후 다시 입력하시기 바랍니다."))
        .arg(text());
}

bool ValueBox::confirmEntry()
{
    if (!hasBadEntry())
        return true;
    if (!speaking()) {
        speaking() = true;
        core::showCritical(badEntryText(), kBadEntryTitle);
        speaking() = false;
    }
    setFocus(Qt::OtherFocusReason);
    return false;
}

void ValueBox::settle()
{
    if (!hasBadEntry()) {
        emit valueEdited();
        return;
    }
    // Enter pressed in the box: the message now. The box being left: see focusOutEvent.
    if (hasFocus())
        confirmEntry();
}

void ValueBox::focusOutEvent(QFocusEvent* event)
{
    SelectAllLineEdit::focusOutEvent(event);
    // The message waits until the focus has moved: a box cannot take it back while it is moving.
    if (hasBadEntry() && leftInWindow(event->reason()) && !speaking())
        QTimer::singleShot(0, this, &ValueBox::complainWhenLeft);
}

void ValueBox::complainWhenLeft()
{
    // Not while a mouse button is held: the message would swallow the release of the press that
    // moved the focus. Once it is released, a command button pressed has acted, and it checked
    // the boxes of its window first (and so took the focus back here).
    if (QGuiApplication::mouseButtons() != Qt::NoButton) {
        QTimer::singleShot(50, this, &ValueBox::complainWhenLeft);
        return;
    }
    const QWidget* focus = window()->focusWidget();
    if (focus == this || !isVisible() || !hasBadEntry())
        return;
    // Another box with a bad entry has the focus back already; it spoke for itself.
    if (const auto* other = qobject_cast<const ValueBox*>(focus); other && other->hasBadEntry())
        return;
    confirmEntry();
}

bool confirmEntries(const QWidget* root)
{
    if (!root)
        return true;
    for (ValueBox* box : root->findChildren<ValueBox*>())
        if (box->hasBadEntry() && box->isVisibleTo(root))
            return box->confirmEntry();
    return true;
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
