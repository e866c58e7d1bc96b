#pragma once

#include <vector>

#include "platform/ViewMapping.h"

namespace platform {

/// Where a window saved at `saved` (desktop points) opens among the displays there are now: on
/// the display it overlaps most, made no larger than that display (but not below the minimum)
/// and moved just far enough to lie wholly on it. A window that overlaps no display opens
/// centred on the first one, the main display. With no display known it is returned unchanged.
PixelRect FitOnDisplays(const PixelRect& saved, const std::vector<PixelRect>& displays, int minimumWidth,
                        int minimumHeight);

}  // namespace platform
