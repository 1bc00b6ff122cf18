/*
 * Keeps one probe for the whole process; with none installed, isHeld answers false for every key.
 */
#include "app/keystate.h"

namespace {
std::function<bool(Qt::Key)> &probe()
{
    static std::function<bool(Qt::Key)> p;
    return p;
}
} // namespace

bool KeyState::isHeld(Qt::Key key)
{
    return probe() ? probe()(key) : false;
}

void KeyState::setProbe(std::function<bool(Qt::Key)> p)
{
    probe() = std::move(p);
}
