#pragma once
// The keyboard's lock states that the main window's status bar shows: "CAPS" and "NUM" come
// from the window system, "INS" is the insert state the program keeps itself.
#include <memory>
#include <optional>

namespace shell {

struct LockStates {
    bool capsLock = false;
    bool numLock = false;
};

// Where the lock states come from. The program asks the X server's keyboard extension; tests give
// their own states.
class LockKeySource {
public:
    virtual ~LockKeySource() = default;
    // The present states, or nothing when they cannot be read.
    virtual std::optional<LockStates> read() = 0;
};

// The window system's lock states: the X server's keyboard indicators "Caps Lock" and "Num Lock"
// when the program runs on X11; elsewhere (the offscreen platform, Wayland) a source that reads
// nothing.
std::unique_ptr<LockKeySource> systemLockKeySource();

} // namespace shell
