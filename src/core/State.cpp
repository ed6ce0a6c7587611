/*
 * Keeps one ProgramState for the whole program; resetState replaces it with defaults.
 */
#include "core/State.h"

namespace core {

namespace {
ProgramState& instance()
{
    static ProgramState s;
    return s;
}
} // namespace

ProgramState& G() { return instance(); }

void resetState() { instance() = ProgramState{}; }

} // namespace core
