// Turns the level pictures' text sources (assets/art/levels/<stem>.txt) into what the game and the
// team use:
//   assets/LevelMaps/<stem>.json         the level map the field builds its blocks from
//   assets/Levels/<stem>_generated.png   the thumbnail (16 x 16 pixels a cell)
//   docs/levels-contact-sheet.png        every picture in catalogue order, with number and name
// Usage: level_art [repository root]   (default: the current folder)
//
// Every source is read and checked before anything is written, so a malformed source stops the
// run with its file and line and leaves every output as it was. A file is rewritten only when its
// content changes: a second run writes nothing.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "authoring/ContactSheet.h"
#include "authoring/LevelArt.h"
#include "authoring/RgbaImage.h"
#include "authoring/WriteIfChanged.h"
#include "playfield/Levels.h"

namespace fs = std::filesystem;

namespace {

const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Paths {
  fs::path root;
  fs::path Sources() const { return root / "assets/art/levels"; }
  fs::path Map(const std::string& stem) const { return root / "assets/LevelMaps" / (stem + ".json"); }
  fs::path Thumbnail(const std::string& stem) const { return root / "assets/Levels" / (stem + "_generated.png"); }
  fs::path ContactSheet() const { return root / "docs/levels-contact-sheet.png"; }
};

/// Counts what the run did, to print one line at the end.
struct Tally {
  int written = 0;
  int unchanged = 0;
  int failed = 0;
};

// ---------------------------------------------------------------------------------------------
// Reading

/// The source files, sorted so faults are reported in the same order on every machine.
std::vector<fs::path> SourceFiles(const Paths& paths) {
  std::vector<fs::path> files;
  for (const fs::directory_entry& file : fs::directory_iterator(paths.Sources())) {
    if (file.path().extension() == ".txt") files.push_back(file.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

/// Every source by stem, or false after printing every fault found.
bool ReadSources(const Paths& paths, std::map<std::string, LevelArt>& arts) {
  bool allGood = true;
  for (const fs::path& file : SourceFiles(paths)) {
    const std::string name = fs::relative(file, paths.root).string();
    const std::string stem = file.stem().string();

    std::ifstream in(file, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "%s: cannot be read\n", name.c_str());
      allGood = false;
      continue;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LevelArtParse parsed = ParseLevelArt(text, name);
    std::optional<std::string> error;
    if (!parsed.art) {
      error = parsed.error;
    } else {
      error = CatalogueMismatch(*parsed.art, stem, name);
    }
    if (error) {
      std::fprintf(stderr, "%s\n", error->c_str());
      allGood = false;
      continue;
    }
    arts.emplace(stem, std::move(*parsed.art));
  }
  return allGood;
}

// ---------------------------------------------------------------------------------------------
// Writing

void Write(const fs::path& root, const fs::path& path, const std::vector<std::uint8_t>& bytes, Tally& tally) {
  std::string error;
  switch (WriteIfChanged(path, bytes, error)) {
    case WriteOutcome::Unchanged:
      ++tally.unchanged;
      break;
    case WriteOutcome::Written:
      std::printf("wrote %s\n", fs::relative(path, root).string().c_str());
      ++tally.written;
      break;
    case WriteOutcome::Failed:
      std::fprintf(stderr, "%s\n", error.c_str());
      ++tally.failed;
      break;
  }
}

void WritePng(const fs::path& root, const fs::path& path, const RgbaImage& image, Tally& tally) {
  std::string error;
  const std::optional<std::vector<std::uint8_t>> png = EncodePng(image, error);
  if (!png) {
    std::fprintf(stderr, "%s: %s\n", path.string().c_str(), error.c_str());
    ++tally.failed;
    return;
  }
  Write(root, path, *png, tally);
}

void WriteLevel(const Paths& paths, const std::string& stem, const LevelArt& art, Tally& tally) {
  const std::string json = LevelArtToMapJson(art);
  Write(paths.root, paths.Map(stem), std::vector<std::uint8_t>(json.begin(), json.end()), tally);
  WritePng(paths.root, paths.Thumbnail(stem), LevelArtThumbnail(art), tally);
}

void WriteContactSheet(const Paths& paths, const std::map<std::string, LevelArt>& arts, Tally& tally) {
  std::vector<ContactSheetEntry> entries;
  for (const std::string_view name : Levels::DisplayNames()) {
    const auto found = arts.find(Levels::Stem(name));
    entries.push_back(
        {static_cast<int>(entries.size()) + 1, std::string(name), found != arts.end() ? &found->second : nullptr});
  }
  std::string error;
  const std::optional<RgbaImage> sheet = DrawContactSheet(entries, kFont, error);
  if (!sheet) {
    std::fprintf(stderr, "%s\n", error.c_str());
    ++tally.failed;
    return;
  }
  WritePng(paths.root, paths.ContactSheet(), *sheet, tally);
}

/// Maps whose source is gone are left in place (someone may still want them) but pointed out:
/// the asset tests fail on a map without a source.
void ReportMapsWithoutSource(const Paths& paths, const std::map<std::string, LevelArt>& arts) {
  std::error_code failure;
  const fs::path maps = paths.Map("x").parent_path();
  if (!fs::is_directory(maps, failure)) return;
  for (const fs::directory_entry& file : fs::directory_iterator(maps)) {
    if (file.path().extension() == ".json" && !arts.contains(file.path().stem().string())) {
      std::fprintf(stderr, "Warning: %s has no source in %s\n", fs::relative(file.path(), paths.root).string().c_str(),
                   fs::relative(paths.Sources(), paths.root).string().c_str());
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 || (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h"))) {
    std::printf("Usage: level_art [repository root]\n");
    return argc == 2 ? 0 : 2;
  }
  const Paths paths{argc == 2 ? fs::path(argv[1]) : fs::current_path()};

  std::error_code failure;
  if (!fs::is_directory(paths.Sources(), failure)) {
    std::fprintf(stderr, "No folder %s: run level_art from the repository root, or give the root as argument\n",
                 paths.Sources().string().c_str());
    return 1;
  }
  std::map<std::string, LevelArt> arts;
  if (!ReadSources(paths, arts)) {
    std::fprintf(stderr, "level_art: nothing written; fix the sources above and run it again\n");
    return 1;
  }

  Tally tally;
  for (const auto& [stem, art] : arts) WriteLevel(paths, stem, art, tally);
  WriteContactSheet(paths, arts, tally);
  ReportMapsWithoutSource(paths, arts);

  std::printf("level_art: %zu pictures of %zu; %d files written, %d unchanged%s\n", arts.size(),
              Levels::DisplayNames().size(), tally.written, tally.unchanged,
              tally.failed > 0 ? ", some files could not be written" : "");
  return tally.failed > 0 ? 1 : 0;
}
