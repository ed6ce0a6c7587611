#pragma once
// A control array of command buttons (SScmdButton, SScmdRmt, ...): buttons by index, one
// action entry for all of them. A button acts only on a release of the left mouse button inside
// it; before the action the operator's right for that index is checked through
// core::requireRight, which shows the refusal (the window's own text where it has one) titled
// "권한제한" and stops the action. Then the date and time boxes below the array's parent are
// checked (confirmEntries): a box holding an entry that is no date or time says so, takes the
// focus, and the action does not run.
//
//   auto* buttons = new ButtonArray(QStringLiteral("SScmdButton"), this);
//   buttons->add(0, "신규"); buttons->add(2, "저장"); buttons->add(5, "닫기");
//   buttons->setRights(ButtonArray::Right::Admin, kMyRefusal); // every button but …
//   buttons->setRight(5, ButtonArray::Right::Anyone);           // … close
//   connect(buttons, &ButtonArray::released, this, &MyWindow::runButton);
//   layout->addLayout(buttons->row({0}, {2, 5}));
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

class QHBoxLayout;
class QWidget;

namespace ui {

class CommandButton;

class ButtonArray : public QObject {
    Q_OBJECT
public:
    // What an operator needs for a button's action.
    enum class Right {
        Anyone, // every grade (close)
        Work,   // grades "0" and "1" (core::Need::Work): the default
        Admin,  // grade "0" (core::Need::Admin)
    };

    // name: the array's name; each button is named "<name>(<index>)". The buttons are children
    // of parent.
    ButtonArray(const QString& name, QWidget* parent);

    CommandButton* add(int index, const QString& caption);
    // The button of that index, or nullptr (an array may have gaps: no button 1).
    CommandButton* button(int index) const;
    QList<int> indexes() const { return buttons_.keys(); }

    // The right every button needs unless set for its index, and the refusal text (empty: the
    // standard one).
    void setRights(Right right, const QString& refusal = QString());
    void setRight(int index, Right right, const QString& refusal = QString());

    // What a left-button release inside button index does: the rights check, the boxes' check,
    // then released.
    void release(int index);

    // A row of buttons: those of left at the left edge, those of right at the right edge.
    QHBoxLayout* row(const QList<int>& left, const QList<int>& right = {}) const;

signals:
    // The action of button index is due (the operator has the right).
    void released(int index);

private:
    struct Rule {
        Right right = Right::Work;
        QString refusal;
    };
    QWidget* parent_;
    QString name_;
    QMap<int, CommandButton*> buttons_;
    Rule all_;
    QMap<int, Rule> rules_;
};

} // namespace ui
