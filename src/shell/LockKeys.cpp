#include "shell/LockKeys.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>
// The keyboard extension's header names a member "explicit", a word of C++.
#define explicit xcb_explicit
#include <xcb/xkb.h>
#undef explicit

#include <cstdlib>
#include <cstring>

namespace shell {

namespace {

class NoLockKeys : public LockKeySource {
public:
    std::optional<LockStates> read() override { return std::nullopt; }
};

// The indicators of the core keyboard by name, on the connection Qt keeps to the X server. The
// indicators are the lock states as the keyboard's lights show them, whichever program set them.
class XkbLockKeys : public LockKeySource {
public:
    explicit XkbLockKeys(xcb_connection_t* connection) : c_(connection)
    {
        xcb_xkb_use_extension_reply_t* use =
            xcb_xkb_use_extension_reply(c_, xcb_xkb_use_extension(c_, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION), nullptr);
        usable_ = use && use->supported;
        std::free(use);
        caps_ = atom("Caps Lock");
        num_ = atom("Num Lock");
    }

    std::optional<LockStates> read() override
    {
        if (!usable_ || caps_ == XCB_ATOM_NONE || num_ == XCB_ATOM_NONE)
            return std::nullopt;
        // Both questions go out before either answer is awaited.
        const xcb_xkb_get_named_indicator_cookie_t capsAsked = ask(caps_);
        const xcb_xkb_get_named_indicator_cookie_t numAsked = ask(num_);
        const std::optional<bool> caps = answer(capsAsked);
        const std::optional<bool> num = answer(numAsked);
        if (!caps && !num)
            return std::nullopt;
        return LockStates{caps.value_or(false), num.value_or(false)};
    }

private:
    xcb_atom_t atom(const char* name) const
    {
        xcb_intern_atom_reply_t* r =
            xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 1, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        return a;
    }

    xcb_xkb_get_named_indicator_cookie_t ask(xcb_atom_t indicator) const
    {
        return xcb_xkb_get_named_indicator(c_, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_LED_CLASS_DFLT_XI_CLASS,
                                           XCB_XKB_ID_DFLT_XI_ID, indicator);
    }

    std::optional<bool> answer(xcb_xkb_get_named_indicator_cookie_t asked) const
    {
        xcb_xkb_get_named_indicator_reply_t* r = xcb_xkb_get_named_indicator_reply(c_, asked, nullptr);
        std::optional<bool> on;
        if (r && r->found)
            on = r->on != 0;
        std::free(r);
        return on;
    }

    xcb_connection_t* c_;
    bool usable_ = false;
    xcb_atom_t caps_ = XCB_ATOM_NONE;
    xcb_atom_t num_ = XCB_ATOM_NONE;
};

} // namespace

std::unique_ptr<LockKeySource> systemLockKeySource()
{
    // Only the X11 platform's connection is the program's own connection to an X server.
    if (qGuiApp && QGuiApplication::platformName() == QLatin1String("xcb"))
        if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
            if (xcb_connection_t* c = x11->connection(); c && !xcb_connection_has_error(c))
                return std::make_unique<XkbLockKeys>(c);
    return std::make_unique<NoLockKeys>();
}

} // namespace shell
