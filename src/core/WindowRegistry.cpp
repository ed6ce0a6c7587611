#include "core/WindowRegistry.h"

#include "core/State.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

namespace core {

namespace {

struct Registry {
    QHash<QString, WindowFactory> factories;
    QList<QPointer<QWidget>> loaded;
    WindowHost* host = nullptr;
};

Registry& reg()
{
    static Registry r;
    return r;
}

void prune()
{
    auto& l = reg().loaded;
    l.removeIf([](const QPointer<QWidget>& p) { return p.isNull(); });
}

} // namespace

bool registerWindow(const QString& name, WindowFactory factory)
{
    reg().factories.insert(name, std::move(factory));
    return true;
}

bool isWindowRegistered(const QString& name) { return reg().factories.contains(name); }

QStringList registeredWindows() { return reg().factories.keys(); }

void setWindowHost(WindowHost* host) { reg().host = host; }

WindowHost* windowHost() { return reg().host; }

QWidget* loadedWindow(const QString& name)
{
    prune();
    for (const auto& p : reg().loaded)
        if (p->objectName() == name)
            return p.data();
    return nullptr;
}

bool IsFormLoaded(const QString& name) { return loadedWindow(name) != nullptr; }

QList<QWidget*> loadedWindows()
{
    prune();
    QList<QWidget*> out;
    for (const auto& p : reg().loaded)
        out.append(p.data());
    return out;
}

void trackWindow(QWidget* window)
{
    if (!window)
        return;
    prune();
    for (const auto& p : reg().loaded)
        if (p == window)
            return;
    reg().loaded.append(window);
}

QWidget* createWindow(const QString& name)
{
    const auto it = reg().factories.constFind(name);
    if (it == reg().factories.constEnd())
        return nullptr;
    QWidget* w = (*it)();
    if (!w)
        return nullptr;
    w->setObjectName(name);
    trackWindow(w);
    return w;
}

QWidget* ShowChildForm(const QString& name)
{
    if (G().gOperatorGrade.isEmpty())
        return nullptr;
    if (QWidget* w = loadedWindow(name)) {
        if (reg().host) {
            reg().host->bringToFront(w);
        } else {
            if (w->isMinimized() || w->isMaximized())
                w->showNormal();
            w->raise();
            w->activateWindow();
        }
        return w;
    }
    QWidget* w = createWindow(name);
    if (!w)
        return nullptr;
    w->setAttribute(Qt::WA_DeleteOnClose);
    if (reg().host)
        reg().host->showChild(w);
    else
        w->show();
    return w;
}

} // namespace core
