#pragma once

#include <string>

/// A span of time as a player reads it, to the two largest units: "45 s", "12 min", "3 h 12 min",
/// "2 d 5 h". Parts are whole units, cut down, never rounded up (59.9 s is "59 s"), so the text
/// never claims more time than has passed. A negative or not-a-number span reads "0 s".
std::string DurationText(double seconds);
