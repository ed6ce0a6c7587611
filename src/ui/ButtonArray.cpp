#include "ui/ButtonArray.h"

#include "core/Rights.h"
#include "ui/DateTimeBoxes.h"
#include "ui/Widgets.h"

#include <QHBoxLayout>

namespace ui {

ButtonArray::ButtonArray(const QString& name, QWidget* parent) : QObject(parent), parent_(parent), name_(name) {}

CommandButton* ButtonArray::add(int index, const QString& caption)
{
    delete buttons_.value(index);
    auto* b = new CommandButton(caption, parent_);
    b->setObjectName(QStringLiteral("%1(%2)").arg(name_).arg(index));
    connect(b, &QPushButton::clicked, this, [this, index] { release(index); });
    buttons_.insert(index, b);
    return b;
}

CommandButton* ButtonArray::button(int index) const { return buttons_.value(index); }

void ButtonArray::setRights(Right right, const QString& refusal) { all_ = {right, refusal}; }

void ButtonArray::setRight(int index, Right right, const QString& refusal) { rules_.insert(index, {right, refusal}); }

void ButtonArray::release(int index)
{
    const Rule rule = rules_.value(index, all_);
    if (rule.right != Right::Anyone
        && !core::requireRight(rule.right == Right::Admin ? core::Need::Admin : core::Need::Work, rule.refusal))
        return;
    // No button acts while a date or time box of its window holds an entry that is no value:
    // the box says so and takes the focus, and the operator sees what is used.
    if (!confirmEntries(parent_))
        return;
    emit released(index);
}

QHBoxLayout* ButtonArray::row(const QList<int>& left, const QList<int>& right) const
{
    auto* layout = new QHBoxLayout;
    for (int i : left)
        if (CommandButton* b = button(i))
            layout->addWidget(b);
    layout->addStretch();
    for (int i : right)
        if (CommandButton* b = button(i))
            layout->addWidget(b);
    return layout;
}

} // namespace ui
