#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

/// One row of a pixel map: its pixel strings from left to right.
struct Pixels {
  std::vector<std::string> pixels;
};

/// A pixel map as stored: its rows from top to bottom.
struct PixelRows {
  std::vector<Pixels> rows;
};

// Read by member name; a missing member or a wrong type throws nlohmann::json::exception, which
// the loader reports with the map's file name.
inline void from_json(const nlohmann::json& json, Pixels& row) { json.at("pixels").get_to(row.pixels); }
inline void from_json(const nlohmann::json& json, PixelRows& map) { json.at("rows").get_to(map.rows); }
