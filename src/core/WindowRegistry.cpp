#include "core/WindowRegistry.h"

#include "core/State.h"

#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace core {

namespace {

struct Entry {
    WindowFactory factory;
    WindowKind kind = WindowKind::Child;
    QString baseName; // a site window: the name it stands in for
    QStringList sites;
};

struct Registry {
    QHash<QString, Entry> entries;
    QList<QPointer<QWidget>> loaded;
    WindowHost* host = nullptr;
    // Owner names handed out, with the window that holds each.
    QHash<QString, QPointer<const QObject>> owners;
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

// Marks a window that ShowChildForm has placed and shown.
constexpr char kShownProperty[] = "chronalShown";

QScreen* hostScreen()
{
    if (reg().host)
        if (QWidget* owner = reg().host->ownerWidget())
            if (QScreen* s = owner->screen())
                return s;
    return QGuiApplication::primaryScreen();
}

// Fixes the window at its present size (its own layout's size when it set none).
void fixSize(QWidget* w)
{
    if (!w->testAttribute(Qt::WA_Resized))
        w->adjustSize();
    w->setFixedSize(w->size());
}

void centreIn(QWidget* w, const QRect& area)
{
    if (area.isEmpty())
        return;
    w->move(area.x() + (area.width() - w->width()) / 2, area.y() + (area.height() - w->height()) / 2);
}

void showOwnWindow(QWidget* w)
{
    w->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                      | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    fixSize(w);
    if (QScreen* s = hostScreen())
        centreIn(w, s->availableGeometry());
    w->show();
    w->raise();
    w->activateWindow();
}

void showPanel(QWidget* w)
{
    QWidget* owner = reg().host ? reg().host->ownerWidget() : nullptr;
    // A tool window belongs to its owner: it stays above it and out of the task bar.
    w->setParent(owner, Qt::Tool | Qt::FramelessWindowHint);
    fixSize(w);
    QRect area = reg().host ? reg().host->clientArea() : QRect();
    if (area.isEmpty())
        if (QScreen* s = hostScreen())
            area = s->availableGeometry();
    centreIn(w, area);
    w->show();
    w->raise();
    w->activateWindow();
}

void showNew(const QString& name, QWidget* w)
{
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setProperty(kShownProperty, true);
    switch (windowKind(name)) {
    case WindowKind::OwnWindow: showOwnWindow(w); return;
    case WindowKind::Panel: showPanel(w); return;
    case WindowKind::Child: break;
    }
    if (reg().host)
        reg().host->showChild(w);
    else
        w->show();
}

} // namespace

bool registerWindow(const QString& name, WindowFactory factory, WindowKind kind)
{
    Entry& e = reg().entries[name];
    e.factory = std::move(factory);
    e.kind = kind;
    return true;
}

bool registerSiteWindow(const QString& name, WindowFactory factory, const QString& baseName, const QStringList& sites)
{
    Entry& e = reg().entries[name];
    e.factory = std::move(factory);
    e.baseName = baseName;
    e.sites = sites;
    return true;
}

bool isWindowRegistered(const QString& name) { return reg().entries.contains(name); }

QStringList registeredWindows() { return reg().entries.keys(); }

WindowKind windowKind(const QString& name)
{
    const auto it = reg().entries.constFind(name);
    if (it == reg().entries.constEnd())
        return WindowKind::Child;
    if (!it->baseName.isEmpty() && it->baseName != name)
        return windowKind(it->baseName);
    return it->kind;
}

QString siteWindowName(const QString& baseName)
{
    const QString& site = G().gSiteCode;
    for (auto it = reg().entries.constBegin(); it != reg().entries.constEnd(); ++it)
        if (it->baseName == baseName && it->sites.contains(site))
            return it.key();
    return baseName;
}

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
    const auto it = reg().entries.constFind(name);
    if (it == reg().entries.constEnd() || !it->factory)
        return nullptr;
    QWidget* w = it->factory(name);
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
        if (!w->property(kShownProperty).toBool() && !w->parentWidget()) {
            // Made by createWindow for another window's use and not shown yet.
            showNew(name, w);
        } else if (reg().host && windowKind(name) == WindowKind::Child) {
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
    showNew(name, w);
    return w;
}

QString instanceOwnerName(const QObject* window, const QString& owner)
{
    auto& owners = reg().owners;
    owners.removeIf([](const auto& it) { return it.value().isNull(); });
    const QString numbered = owner + QStringLiteral(" [");
    for (auto it = owners.constBegin(); it != owners.constEnd(); ++it) {
        if (it.value() != window)
            continue;
        const QString& name = it.key();
        if (name == owner)
            return name;
        bool number = false;
        if (name.startsWith(numbered) && name.endsWith(QLatin1Char(']')))
            name.mid(numbered.size(), name.size() - numbered.size() - 1).toInt(&number);
        if (number)
            return name;
    }
    for (int n = 1;; ++n) {
        const QString name = n == 1 ? owner : numbered + QString::number(n) + QLatin1Char(']');
        if (!owners.contains(name)) {
            owners.insert(name, window);
            return name;
        }
    }
}

} // namespace core
