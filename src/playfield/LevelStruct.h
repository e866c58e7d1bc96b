#pragma once

#include <string>
#include <vector>

/// One entry of the level catalogue: the picture's name, its thumbnail image and its pixel map
/// file. Only the copy the field plays gets its `pixels` filled in.
struct LevelStruct {
  std::string name;
  std::string jsonFile;  ///< e.g. "duck.json"
  std::string image;     ///< e.g. "duck_generated"
  /// Rows from top to bottom, each a list of pixel strings from left to right.
  std::vector<std::vector<std::string>> pixels;

  LevelStruct() = default;
  /// Takes the name, the image and the json file, in that order.
  LevelStruct(std::string n, std::string i, std::string j)
      : name(std::move(n)), jsonFile(std::move(j)), image(std::move(i)) {}

  friend bool operator==(const LevelStruct&, const LevelStruct&) = default;
};

/// The pixel string of an empty cell.
inline constexpr const char* kEmptyPixel = "#######";
