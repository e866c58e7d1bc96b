#pragma once

#include <optional>
#include <string_view>

#include "platform/Math.h"

namespace platform {

/// The colour an HTML colour text names: "#RGB", "#RRGGBB", "#RGBA" or "#RRGGBBAA" (hex digits
/// in either case; a short form doubles each digit, so "#f80" is "#ff8800") or a CSS colour name
/// ("orange", "RebeccaPurple", "transparent"; case ignored). Alpha is opaque unless given.
/// Nothing for any other text, surrounding spaces included; the caller decides what to log.
std::optional<Color> ParseHtmlColor(std::string_view text);

}  // namespace platform
