/*
 * Keeps one process-wide registry of window factories by system name, the windows made from them,
 * the host that shows them, and the owner names handed out for terminal links. createWindow runs a
 * factory, names the widget and tracks it. ShowChildForm finds a loaded window or makes one, and
 * showNew then places it according to its kind: as an MDI child through the host, as a top-level
 * window with a fixed frame, or as a frameless tool panel. Loaded windows are held by QPointer, so
 * a closed window drops out at the next prune.
 */
#include "core/WindowRegistry.h"

#include "core/State.h"

#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QWidget>

#include <algorithm>

namespace core {

namespace {

// One registration. A site window leaves kind at its default and takes its kind from baseName
// through windowKind.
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
    // A function-local static is built on first use, so registration macros that run during the
    // static initialisation of other files find it ready.
    static Registry r;
    return r;
}

void prune()
{
    auto& l = reg().loaded;
    // A QPointer turns null when its widget is destroyed; removing those entries keeps the list to
    // living windows.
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

// The outer size a window asked for (its own layout's size and the frame when it set none),
// never larger than the area.
QSize outerSize(QWidget* w, const QMargins& frame, const QRect& area)
{
    // A window that never set its own size gets its layout's size with the frame added to it. A
    // window that did set a size already gave its outer size, so nothing is added.
    if (!w->testAttribute(Qt::WA_Resized))
        w->adjustSize();
    QSize outer = w->size();
    if (!w->testAttribute(Qt::WA_Resized))
        outer = outer.grownBy(frame);
    return area.isEmpty() ? outer : outer.boundedTo(area.size());
}

// Places a window whose frame has these margins: its frame centred in the area (the screen
// when there is no main window), and its contents fixed at what the frame leaves.
void place(QWidget* w, const QMargins& frame)
{
    // Example: an area at 0,0 of 1000×800 and an outer size of 400×300 put the frame at 300,250;
    // fitInside then pulls back any frame that would stick out.
    QRect area = reg().host ? reg().host->clientArea() : QRect();
    if (area.isEmpty())
        if (QScreen* s = hostScreen())
            area = s->availableGeometry();
    const QSize outer = outerSize(w, frame, area);
    // Fixing the contents at the outer size minus the frame also keeps the user from resizing the
    // window.
    w->setFixedSize(outer.shrunkBy(frame));
    if (!area.isEmpty())
        w->move(fitInside(QRect(QPoint(area.x() + (area.width() - outer.width()) / 2,
                                       area.y() + (area.height() - outer.height()) / 2),
                                outer),
                          area)
                    .topLeft());
}

void showOwnWindow(QWidget* w)
{
    // No maximise button is set. setWindowFlags hides a visible widget, so show, raise and
    // activate come after placing.
    w->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                      | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    place(w, windowFrameMargins(w));
    w->show();
    w->raise();
    w->activateWindow();
}

void showPanel(QWidget* w)
{
    QWidget* owner = reg().host ? reg().host->ownerWidget() : nullptr;
    // A tool window belongs to its owner: it stays above it and out of the task bar.
    w->setParent(owner, Qt::Tool | Qt::FramelessWindowHint);
    // The panel is frameless, so no margins are taken off.
    place(w, QMargins());
    w->show();
    w->raise();
    w->activateWindow();
}

void showNew(const QString& name, QWidget* w)
{
    // Closing destroys the window; its QPointer in the loaded list then turns null and the name
    // counts as not loaded again.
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

QMargins windowFrameMargins(const QWidget* window)
{
    QStyle* style = window ? window->style() : QApplication::style();
    QStyleOptionTitleBar caption;
    if (window)
        caption.initFrom(window);
    caption.titleBarFlags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    const int title = style->pixelMetric(QStyle::PM_TitleBarHeight, &caption, window);
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window);
    // The caption height goes on top only, and the border width goes on the other three sides.
    return {border, title, border, border};
}

QRect fitInside(const QRect& frame, const QRect& area)
{
    if (area.isEmpty())
        return frame;
    QRect r(frame.topLeft(), frame.size().boundedTo(area.size()));
    // QRect::right() is left + width − 1, hence the + 1. Example: in an area starting at 0 and
    // 1000 wide, a frame at 900 that is 300 wide moves to 700. The size is bounded first, so the
    // upper limit never falls below the lower one.
    r.moveLeft(std::clamp(r.left(), area.left(), area.right() + 1 - r.width()));
    r.moveTop(std::clamp(r.top(), area.top(), area.bottom() + 1 - r.height()));
    return r;
}

bool registerWindow(const QString& name, WindowFactory factory, WindowKind kind)
{
    // operator[] makes or replaces the entry, so registering a name twice keeps the later factory.
    // The true result lets the macros initialise a const bool at namespace scope.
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
    // A site window follows its base name, and the inequality stops an entry that names itself
    // from recursing. Unregistered names are Child.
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
    // A window already in the list is not added twice.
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
    // The object name is what loadedWindow and ShowChildForm look windows up by.
    w->setObjectName(name);
    trackWindow(w);
    return w;
}

QWidget* ShowChildForm(const QString& name)
{
    // With no operator logged in, nothing is opened or raised.
    if (G().gOperatorGrade.isEmpty())
        return nullptr;
    if (QWidget* w = loadedWindow(name)) {
        // A window not yet shown and without a parent was made by createWindow for another use. A
        // child shown through the host has a parent, so it goes to the next branch.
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
    // Entries whose window is gone are dropped first, so their names can be handed out again.
    owners.removeIf([](const auto& it) { return it.value().isNull(); });
    const QString numbered = owner + QStringLiteral(" [");
    // A window that already holds the plain name, or a numbered one for this owner, gets the same
    // name back.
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
    // Example: window A holds "frmEvent", so window B gets "frmEvent [2]"; once A is destroyed, a
    // new window gets "frmEvent" again.
    for (int n = 1;; ++n) {
        const QString name = n == 1 ? owner : numbered + QString::number(n) + QLatin1Char(']');
        if (!owners.contains(name)) {
            owners.insert(name, window);
            return name;
        }
    }
}

} // namespace core
