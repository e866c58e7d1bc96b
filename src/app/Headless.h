#pragma once

#include "app/CommandLine.h"

class PlatformBundle;

/// Plays the game with no window: the requested seconds of game time as fast as the machine
/// allows, on the simulated clock; then writes the screenshot if one was asked for.
int RunHeadless(const CommandLine& options, PlatformBundle& bundle);
