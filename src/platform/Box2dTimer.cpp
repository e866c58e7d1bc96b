#include "platform/Box2dTimer.h"

#include <box2d/b2_timer.h>

namespace platform {

void UseQuietBox2dTimer() {}

}  // namespace platform

#if defined(__linux__)
// Box2D's own out-of-line functions, with its class as its header declares it. The members are
// still set, so that even a library that reached its own GetMilliseconds for a timer built here
// (or the reverse) would compute a wrong profile entry and nothing else.
b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}

void b2Timer::Reset() {}

float b2Timer::GetMilliseconds() const { return 0.0f; }
#endif
