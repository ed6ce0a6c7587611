#pragma once
// Windows of the program, known by their system name ("frmEvent", "frm근태관리", ...).
// A window registers a factory under its name (CHRONAL_REGISTER_WINDOW in its .cpp); the shell
// and the other windows open windows by name and never include their headers. The main window
// is the host that shows them; without a host (tests) child windows show as top-level windows.
//
// Every name has a kind, which decides how ShowChildForm shows a new window of that name:
//   Child      inside the main window's MDI area (the default);
//   OwnWindow  a window of its own: top-level, fixed border (no maximise), centred on the main
//              window's client area when it first shows (the terminal register, event
//              collection);
//   Panel      a frameless panel centred on the main window's client area, kept above the main
//              window and out of the task bar (the settings exchange, its notice window).
//
// The size a window gives itself before it is shown is its outer size, frame and caption
// included, as the main window's own size is; the window's contents get what the frame leaves.
// No window is larger than the main window's client area (the work area), and none opens
// outside it.
//
// One class may be registered under two names (a site variant is a policy on one window, never
// a copy of it). A class whose constructor takes the system name learns by which name it was
// opened; CHRONAL_REGISTER_SITE_WINDOW adds the rule by which the openers pick the second name
// at the sites that use it (siteWindowName).
#include <QList>
#include <QMargins>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <type_traits>

class QObject;
class QWidget;

namespace core {

enum class WindowKind { Child, OwnWindow, Panel };

// Makes a window of the class registered under a name; it receives that name.
using WindowFactory = std::function<QWidget*(const QString& name)>;

class WindowHost {
public:
    virtual ~WindowHost() = default;
    // Shows a newly made child window inside the host.
    virtual void showChild(QWidget* window) = 0;
    // Restores a minimised or maximised child window to normal size and brings it to the front.
    virtual void bringToFront(QWidget* window) = 0;
    // The host's client area in screen coordinates, where panels and windows of their own are
    // centred and which they never outgrow (empty: none).
    virtual QRect clientArea() const { return {}; }
    // The main window: panels belong to it.
    virtual QWidget* ownerWidget() const { return nullptr; }
};

// The frame the program's windows have around their contents: the caption and the border of a
// child window of the main window, as the style draws them. A window of its own takes the same
// frame for its outer size, whatever the window system draws around it later.
QMargins windowFrameMargins(const QWidget* window);
// A frame moved and, where it must be, made smaller so that it lies inside the area.
QRect fitInside(const QRect& frame, const QRect& area);

bool registerWindow(const QString& name, WindowFactory factory, WindowKind kind = WindowKind::Child);
// Registers a second name of a window: at the listed site codes, siteWindowName(baseName) gives
// this name. The second name shows with the kind of the first.
bool registerSiteWindow(const QString& name, WindowFactory factory, const QString& baseName,
                        const QStringList& sites);
bool isWindowRegistered(const QString& name);
QStringList registeredWindows();
WindowKind windowKind(const QString& name);
// The name an opener opens for baseName at the present site (gSiteCode): a site window's name
// where one is registered for that site, else baseName itself.
QString siteWindowName(const QString& baseName);

void setWindowHost(WindowHost* host);
WindowHost* windowHost();

// Opens the window of this name, or brings the loaded one to the front. Does nothing while
// nobody is logged in (gOperatorGrade empty) or when no window of that name is registered;
// returns the window shown, else nullptr. A window made earlier by createWindow and never shown
// is shown now, as a new one would be.
QWidget* ShowChildForm(const QString& name);
// True when a window of exactly this name (letter case counts) is loaded.
bool IsFormLoaded(const QString& name);
// The loaded window of that name, or nullptr.
QWidget* loadedWindow(const QString& name);
// Makes the registered window of that name without showing it and counts it as loaded, whether
// or not an operator is logged in (the main window's home dashboard); nullptr when none is
// registered.
QWidget* createWindow(const QString& name);
// Every loaded child window.
QList<QWidget*> loadedWindows();
// Counts a window made outside ShowChildForm (a window opened by another) as loaded.
void trackWindow(QWidget* window);

// The owner name under which one window claims terminal links for a job whose owner text is
// `owner` ("frmEvent", "frm사용자등록2카드확인"): the text itself, or, while another living window
// holds it, the text followed by " [2]", " [3]", ...; so two windows of one class never share a
// claim. A window gets the same name for the same text until it is destroyed.
QString instanceOwnerName(const QObject* window, const QString& owner);

// The registration macros' factory: Class(name) where the class takes its system name, else
// Class().
template <class Class>
QWidget* makeRegisteredWindow(const QString& name)
{
    if constexpr (std::is_constructible_v<Class, const QString&>)
        return new Class(name);
    else
        return new Class;
}

} // namespace core

#define CHRONAL_REGISTER_WINDOW_CAT2(a, b) a##b
#define CHRONAL_REGISTER_WINDOW_CAT(a, b) CHRONAL_REGISTER_WINDOW_CAT2(a, b)
// Registers Class (a QWidget, default-constructible or constructible from its system name)
// under its system name, optionally with its kind: CHRONAL_REGISTER_WINDOW(frmEvent, "frmEvent",
// core::WindowKind::OwnWindow).
#define CHRONAL_REGISTER_WINDOW(Class, Name, ...)                                                      \
    namespace {                                                                                         \
    const bool CHRONAL_REGISTER_WINDOW_CAT(registered_, __LINE__) = ::core::registerWindow(              \
        QStringLiteral(Name), &::core::makeRegisteredWindow<Class> __VA_OPT__(, ) __VA_ARGS__);        \
    }
// Registers Class under a second name that the openers use instead of BaseName at the listed
// sites: CHRONAL_REGISTER_SITE_WINDOW(UserRegister, "frm사용자등록3", "frm사용자등록2", "00516").
#define CHRONAL_REGISTER_SITE_WINDOW(Class, Name, BaseName, ...)                                       \
    namespace {                                                                                         \
    const bool CHRONAL_REGISTER_WINDOW_CAT(registered_, __LINE__) = ::core::registerSiteWindow(          \
        QStringLiteral(Name), &::core::makeRegisteredWindow<Class>, QStringLiteral(BaseName),           \
        QStringList{__VA_ARGS__});                                                                      \
    }
