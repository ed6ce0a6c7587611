#pragma once
// The controls of the report windows by their names, for the window tests: a missing control
// ends the test at once.
#include "ui/DateTimeBoxes.h"
#include "ui/Widgets.h"

#include <QComboBox>
#include <QRadioButton>
#include <QWidget>

namespace reportfix {

template <class T> T* child(QWidget* w, const QString& name)
{
    T* c = w->findChild<T*>(name);
    if (!c)
        qFatal("no %s", qPrintable(name));
    return c;
}

inline ui::CommandButton* button(QWidget* w, int index)
{
    return child<ui::CommandButton>(w, QStringLiteral("SScmdButton(%1)").arg(index));
}
inline QRadioButton* option(QWidget* w, int i) { return child<QRadioButton>(w, QStringLiteral("optChoice(%1)").arg(i)); }
inline ui::DateBox* dateBox(QWidget* w, int i) { return child<ui::DateBox>(w, QStringLiteral("TDBDate(%1)").arg(i)); }
inline QComboBox* list(QWidget* w, int i) { return child<QComboBox>(w, QStringLiteral("cboField(%1)").arg(i)); }

} // namespace reportfix
