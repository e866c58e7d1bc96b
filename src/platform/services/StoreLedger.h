#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

class Log;

/// The non-consumables the player owns, as the desktop's store remembers them: a small JSON file
/// beside the save, rewritten (to a temporary file, then renamed over) at every new entry, so a
/// crash mid-write leaves the old file whole. An empty path keeps the ledger in memory (headless
/// runs and tests).
///
/// Nothing the file holds is ever lost: a damaged file is moved aside under a name not yet taken
/// and the ledger starts empty; a file that cannot be read is left alone and never written, and
/// new entries are kept in memory; a file that cannot be written keeps them in memory and is tried
/// again at the next entry. Each case is logged for the player.
class StoreLedger {
 public:
  /// The log is not owned and may be null.
  StoreLedger(std::filesystem::path file, Log* log);

  bool Owns(const std::string& productId) const;
  /// Records the product as owned (once) and writes the file.
  void Record(const std::string& productId);
  /// In the order they were bought.
  const std::vector<std::string>& owned() const { return owned_; }

 private:
  void Load();
  void Save();
  void Complain(const std::string& line) const;

  std::filesystem::path file_;
  Log* log_;
  std::vector<std::string> owned_;
};

}  // namespace platform
