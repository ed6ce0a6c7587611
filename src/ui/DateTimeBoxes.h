#pragma once
// The date and time boxes of the editor windows. Each holds one value in the stored text form
// ('yyyy-MM-dd', 'HH:mm:ss') or no value, which reads as one blank " ", the text the windows
// store and test for an empty box. The operator types the digits (the separators stand in the
// box); the whole text is selected on entering the box. Texts are read by the program's one
// rule for dates and times (core/TimeText.h), so a stored "08:30" shows as 08:30:00.
//
// An incomplete or impossible entry (2024-02-30, 25:00:00) is no value, and it is never dropped
// in silence: it stays in the box as typed, and leaving the box or pressing Enter gives the
// message kBadEntryTitle and puts the focus back into the box. Nothing acts on it either: a
// command button (ButtonArray) checks the boxes of its window first (confirmEntries), and so does
// any other action of a window that reads its boxes.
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
// The title of the message on an entry that is no date or time.
inline const QString kBadEntryTitle = QStringLiteral("입력 정보확인");

class ValueBox : public SelectAllLineEdit {
    Q_OBJECT
public:
    // The value as stored ("2024-01-05", "08:30:00"), or " " when the box holds none.
    QString value() const;
    bool hasValue() const;
    // Takes a date or time text; any other text (" ", "", "2024-13-01") leaves no value.
    void setValue(const QString& text);
    void clearValue() { setValue(QString()); }

    // True while the box holds digits the operator typed that are no value (an incomplete or
    // impossible date or time); the box keeps them as typed.
    bool hasBadEntry() const;
    // False when the box holds a bad entry: the message has been shown and the focus is back in
    // the box. True otherwise.
    bool confirmEntry();
    // The message on a bad entry, naming what was typed.
    QString badEntryText() const;

signals:
    // The operator has left the box or pressed Enter with a value or an empty box (never with a
    // bad entry: that gets its message instead).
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
    // A box of dates (its message speaks of a date, else of a time).
    virtual bool holdsDates() const { return false; }

private:
    void settle();
    void complainWhenLeft();
    QString given_;
};

// Every date and time box below root (those the operator can see there) holds a value or is
// empty: true. Otherwise the first box with a bad entry gives its message and takes the focus,
// and the answer is false; the caller then does nothing with the boxes.
bool confirmEntries(const QWidget* root);

// 'yyyy-MM-dd'.
class DateBox : public ValueBox {
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);
    QDate date() const; // invalid when the box holds no value
    void setDate(const QDate& date);

protected:
    QString fullForm(const QString& text) const override;
    bool holdsDates() const override { return true; }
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
