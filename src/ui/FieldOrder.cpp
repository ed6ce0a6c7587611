#include "ui/FieldOrder.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <algorithm>

namespace ui {

namespace {

const QLatin1StringView kKeeperName("fieldOrderKeeper");

bool isFieldType(const QWidget* w)
{
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
        || qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w))
        return true;
    // Check boxes and option buttons; command buttons are no fields.
    return qobject_cast<const QAbstractButton*>(w) && !qobject_cast<const QPushButton*>(w)
        && !qobject_cast<const QToolButton*>(w);
}

// Part of another field or of a list (the text box of a combo, a cell editor of a list).
bool isInsideAnother(const QWidget* w, const QWidget* window)
{
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (isFieldType(p) || qobject_cast<const QAbstractItemView*>(p))
            return true;
    return false;
}

// A field of the window itself, not of a dialog or other window that it owns.
bool isField(const QWidget* w, const QWidget* window)
{
    return isFieldType(w) && (w->focusPolicy() & Qt::TabFocus) && w->window() == window->window()
        && !isInsideAnother(w, window);
}

// Keeps a window's Tab order by the screen, with the fixed order its layout may name.
class Keeper : public QObject {
public:
    explicit Keeper(QWidget* window) : QObject(window), window_(window)
    {
        setObjectName(kKeeperName);
        window->installEventFilter(this);
    }

    QList<QPointer<QWidget>> fixed;

    void orderLater()
    {
        if (pending_)
            return;
        pending_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                pending_ = false;
                orderNow();
            },
            Qt::QueuedConnection);
    }

    void orderNow()
    {
        if (!window_->isVisible())
            return;
        for (QTabWidget* tabs : window_->findChildren<QTabWidget*>())
            connect(tabs, &QTabWidget::currentChanged, this, &Keeper::orderLater, Qt::UniqueConnection);
        orderTabsByPosition(window_);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_) {
            // Shown: every shown child has been laid out. A layout request is handled after the
            // filters, so the order follows once it has run.
            if (event->type() == QEvent::Show)
                orderNow();
            else if (event->type() == QEvent::LayoutRequest)
                orderLater();
        }
        return false;
    }

private:
    QWidget* window_;
    bool pending_ = false;
};

Keeper* keeperOf(QWidget* window)
{
    return dynamic_cast<Keeper*>(window->findChild<QObject*>(kKeeperName, Qt::FindDirectChildrenOnly));
}

} // namespace

QList<QWidget*> fieldsInScreenOrder(QWidget* window)
{
    struct Placed {
        QWidget* widget;
        QRect rect;
    };
    QList<Placed> shown;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (isField(w, window) && w->isVisibleTo(window))
            shown.append({w, QRect(w->mapTo(window, QPoint(0, 0)), w->size())});
    std::stable_sort(shown.begin(), shown.end(), [](const Placed& a, const Placed& b) {
        return a.rect.top() != b.rect.top() ? a.rect.top() < b.rect.top() : a.rect.left() < b.rect.left();
    });

    // Rows: the fields that start above the middle of the row's first field; left to right in each.
    QList<QWidget*> out;
    for (qsizetype first = 0; first < shown.size();) {
        const int middle = shown[first].rect.top() + shown[first].rect.height() / 2;
        qsizetype end = first + 1;
        while (end < shown.size() && shown[end].rect.top() < middle)
            ++end;
        std::stable_sort(shown.begin() + first, shown.begin() + end,
                         [](const Placed& a, const Placed& b) { return a.rect.left() < b.rect.left(); });
        for (qsizetype i = first; i < end; ++i)
            out.append(shown[i].widget);
        first = end;
    }

    // A fixed order takes the places of its fields.
    if (const Keeper* keeper = keeperOf(window)) {
        QList<QWidget*> fixed;
        for (const QPointer<QWidget>& w : keeper->fixed)
            if (w && out.contains(w.data()))
                fixed.append(w.data());
        qsizetype next = 0;
        for (QWidget*& w : out)
            if (fixed.contains(w))
                w = fixed.at(next++);
    }
    return out;
}

void orderTabsByPosition(QWidget* window)
{
    const QList<QWidget*> fields = fieldsInScreenOrder(window);
    for (qsizetype i = 0; i + 1 < fields.size(); ++i)
        QWidget::setTabOrder(fields.at(i), fields.at(i + 1));
}

void keepTabOrderByPosition(QWidget* window)
{
    if (!keeperOf(window))
        new Keeper(window);
}

void setFixedTabOrder(QWidget* window, const QList<QWidget*>& fields)
{
    keepTabOrderByPosition(window);
    Keeper* keeper = keeperOf(window);
    keeper->fixed.clear();
    for (QWidget* w : fields)
        keeper->fixed.append(w);
    // At once among themselves; the whole order follows when the window is shown.
    for (qsizetype i = 0; i + 1 < fields.size(); ++i)
        QWidget::setTabOrder(fields.at(i), fields.at(i + 1));
    keeper->orderNow();
}

QWidget* firstField(QWidget* window)
{
    for (QWidget* w : fieldsInScreenOrder(window)) {
        // Check boxes and option buttons take no typing.
        if (!w->isEnabled() || qobject_cast<QAbstractButton*>(w))
            continue;
        if (const auto* edit = qobject_cast<QLineEdit*>(w); edit && edit->isReadOnly())
            continue;
        return w;
    }
    return nullptr;
}

bool isFieldOf(QWidget* window, const QWidget* widget)
{
    for (const QWidget* w = widget; w && w != window; w = w->parentWidget())
        if (isField(w, window))
            return window->isAncestorOf(w);
    return false;
}

} // namespace ui
