/*
 * Checks that NamesSaveFile recognises a save under its different spellings and links, along with
 * its companion files, and turns down paths that merely look similar. The test builds a real
 * folder, since links need actual files.
 */
#include "platform/SavePaths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace platform {
namespace {

namespace fs = std::filesystem;

TEST(SavePathsTest, EveryNameOfTheSaveOrItsCompanionsIsRecognised) {
  const fs::path folder = fs::temp_directory_path() / ("pelloquay-savepaths-" + std::to_string(::getpid()));
  fs::create_directories(folder / "sub");
  const fs::path save = folder / "save.db";
  // The file has to exist before the hard link can be made.
  std::ofstream(save) << "x";
  fs::create_symlink(save, folder / "link.db");
  fs::create_hard_link(save, folder / "hard.db");

  struct Case {
    fs::path candidate;
    bool namesSave;
  };
  // A link shares no text with the save's name, while "save.db.png" begins with it and
  // "sub/save.db" repeats it in another folder, so comparing names alone would fail both ways.
  const Case cases[] = {
      {save, true},
      {folder / "save.db-wal", true},  // companions count even before they exist
      {folder / "save.db-shm", true},
      {folder / "save.db.lock", true},
      {folder / "sub" / ".." / "save.db", true},
      {folder / "." / "save.db-wal", true},
      {folder / "link.db", true},
      {folder / "hard.db", true},
      {folder / "save.db.png", false},
      {folder / "save.db-wal.png", false},
      {folder / "sub" / "save.db", false},
      {fs::path(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.candidate.string());
    EXPECT_EQ(NamesSaveFile(c.candidate, save), c.namesSave);
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace platform
