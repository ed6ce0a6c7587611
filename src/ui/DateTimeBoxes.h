#pragma once
// The date and time boxes of the editor windows. Each holds one value in the stored text form
// ('yyyy-MM-dd', 'HH:mm:ss') or no value, which reads as one blank " ", the text the windows
// store and test for an empty box. The operator types the digits (the separators stand in the
// box); the whole text is selected on entering the box. A box left with an incomplete or
// impossible entry (2024-02-30, 25:00:00) holds no value. Texts are read by the program's one
// rule for dates and times (core/TimeText.h), so a stored "08:30" shows as 08:30:00.
//
// A time box may show hours and minutes only ("hh:nn", TimeBox::Shows::Minutes): it keeps the
// seconds of the value it was given for as long as the operator leaves the hours and minutes as
// they are, and an entry of the operator's has 00 seconds.
#include "ui/Widgets.h"

#include <QDate>
#include <QTime>

#include <functional>

namespace ui {

// The text of a box without a value.
inline const QString kNoValueText = QStringLiteral(" ");

class ValueBox : public SelectAllLineEdit {
    Q_OBJECT
public:
    // The value as stored ("2024-01-05", "08:30:00"), or " " when the box holds none.
    QString value() const;
    bool hasValue() const;
    // Takes a date or time text; any other text (" ", "", "2024-13-01") leaves no value.
    void setValue(const QString& text);
    void clearValue() { setValue(QString()); }

signals:
    // The operator has left the box or pressed Enter (the entry is settled by then).
    void valueEdited();

protected:
    explicit ValueBox(const QString& mask, QWidget* parent);
    void focusOutEvent(QFocusEvent* event) override;
    // The full form of a value text, or an empty text when it is no value.
    virtual QString fullForm(const QString& text) const = 0;
    // The text the box shows for a value in full form, and the value of a text it shows.
    virtual QString shownForm(const QString& full) const { return full; }
    virtual QString valueOf(const QString& shown) const { return shown; }
    // The full form of the value last given to setValue (empty: none).
    const QString& givenValue() const { return given_; }

private:
    void settle();
    QString given_;
};

// 'yyyy-MM-dd'.
class DateBox : public ValueBox {
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);
    QDate date() const; // invalid when the box holds no value
    void setDate(const QDate& date);

protected:
    QString fullForm(const QString& text) const override;
};

// 'HH:mm:ss', a time of day.
class TimeBox : public ValueBox {
    Q_OBJECT
public:
    enum class Shows { Seconds, Minutes };
    explicit TimeBox(QWidget* parent = nullptr);
    explicit TimeBox(Shows shows, QWidget* parent = nullptr);
    QTime time() const; // invalid when the box holds no value
    void setTime(const QTime& time);

protected:
    QString fullForm(const QString& text) const override;
    QString shownForm(const QString& full) const override;
    QString valueOf(const QString& shown) const override;

private:
    bool minutes_ = false;
};

// The period boxes' end follows the start (FollowStartDate): a change of either box's text
// raises a flag and either box getting the focus lowers it; when the start box loses the focus
// while the flag is up and holds a date, the end box takes endFor(start) (nothing when that is
// empty). So a value written by code moves the end only when the operator then leaves the start
// box.
void followStartDate(DateBox* start, DateBox* end, std::function<QString(const QString& start)> endFor);

} // namespace ui
