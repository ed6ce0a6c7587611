#pragma once
// Child windows of the main window, known by their system name ("frmEvent", "frm근태관리", ...).
// A window registers a factory under its name (CHRONAL_REGISTER_WINDOW in its .cpp); the shell
// opens windows by name and never includes their headers. The main window is the host that
// shows them; without a host (tests) they show as top-level windows.
#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace core {

using WindowFactory = std::function<QWidget*()>;

class WindowHost {
public:
    virtual ~WindowHost() = default;
    // Shows a newly made window inside the host.
    virtual void showChild(QWidget* window) = 0;
    // Restores a minimised or maximised window to normal size and brings it to the front.
    virtual void bringToFront(QWidget* window) = 0;
};

bool registerWindow(const QString& name, WindowFactory factory);
bool isWindowRegistered(const QString& name);
QStringList registeredWindows();

void setWindowHost(WindowHost* host);
WindowHost* windowHost();

// Opens the window of this name, or brings the loaded one to the front. Does nothing while
// nobody is logged in (gOperatorGrade empty) or when no window of that name is registered;
// returns the window shown, else nullptr.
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

} // namespace core

#define CHRONAL_REGISTER_WINDOW_CAT2(a, b) a##b
#define CHRONAL_REGISTER_WINDOW_CAT(a, b) CHRONAL_REGISTER_WINDOW_CAT2(a, b)
// Registers Class (default-constructible QWidget) under its system name.
#define CHRONAL_REGISTER_WINDOW(Class, Name)                                                          \
    namespace {                                                                                       \
    const bool CHRONAL_REGISTER_WINDOW_CAT(registered_, __LINE__) =                                   \
        ::core::registerWindow(QStringLiteral(Name), [] { return static_cast<QWidget*>(new Class); }); \
    }
