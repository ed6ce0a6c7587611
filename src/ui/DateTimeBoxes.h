#pragma once
// The date and time boxes of the editor windows. Each holds one value in the stored text form
// ('yyyy-MM-dd', 'HH:mm:ss') or no value, which reads as one blank " ", the text the windows
// store and test for an empty box. The operator types the digits (the separators stand in the
// box); the whole text is selected on entering the box. A box left with an incomplete or
// impossible entry (2024-02-30, 25:00:00) holds no value. Texts are read by the program's one
// rule for dates and times (core/TimeText.h), so a stored "08:30" shows as 08:30:00.
#include "ui/Widgets.h"

#include <QDate>
#include <QTime>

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

private:
    void settle();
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
    explicit TimeBox(QWidget* parent = nullptr);
    QTime time() const; // invalid when the box holds no value
    void setTime(const QTime& time);

protected:
    QString fullForm(const QString& text) const override;
};

} // namespace ui
