/*
 * Keeps a list of owned product ids in memory and mirrors it to a JSON object with one "owned"
 * array. The constructor loads the list once; after that each new id is appended and the whole
 * list written out again. The path doubles as the switch for persistence: once it is empty,
 * whether given so or cleared by a failed load, saving does nothing and the list lives in memory
 * only.
 */
#include "platform/services/StoreLedger.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "platform/AtomicFile.h"
#include "platform/Log.h"

namespace platform {

namespace {

/// A name beside `file` that no earlier damaged copy has taken.
std::filesystem::path AsideName(const std::filesystem::path& file) {
  std::error_code error;
  std::filesystem::path aside = file;
  aside += ".damaged";
  // With ".damaged" and ".damaged.1" already present, the loop stops at ".damaged.2".
  for (int n = 1; std::filesystem::exists(aside, error) && n < 1000; ++n) {
    aside = file;
    aside += ".damaged." + std::to_string(n);
  }
  return aside;
}

}  // namespace

StoreLedger::StoreLedger(std::filesystem::path file, Log* log) : file_(std::move(file)), log_(log) {
  if (!file_.empty()) Load();
}

bool StoreLedger::Owns(const std::string& productId) const {
  return std::find(owned_.begin(), owned_.end(), productId) != owned_.end();
}

void StoreLedger::Record(const std::string& productId) {
  if (Owns(productId)) return;
  // Appended before saving, so an id whose write fails is still owned and goes out with the next
  // full write.
  owned_.push_back(productId);
  Save();
}

void StoreLedger::Complain(const std::string& line) const {
  if (log_ != nullptr) log_->TellWarning(line);
}

void StoreLedger::Load() {
  std::error_code error;
  if (!std::filesystem::exists(file_, error)) return;
  // Anything but a plain file (a folder in its place) is not ours to read, move or replace.
  const std::optional<std::string> contents = ReadFileWhole(file_);
  if (!contents) {
    Complain("The purchase ledger " + file_.string() +
             " cannot be read; it is left as it is, and purchases made now are kept until the game closes");
    file_.clear();
    return;
  }

  const nlohmann::json root = nlohmann::json::parse(*contents, nullptr, false);
  // The order matters: the lookup on a const object needs the key to exist, so each test guards
  // the next. Parsing without exceptions reports bad syntax as a discarded value.
  const bool usable = !root.is_discarded() && root.is_object() && root.contains("owned") && root["owned"].is_array();
  if (!usable) {
    const std::filesystem::path aside = AsideName(file_);
    std::filesystem::rename(file_, aside, error);
    Complain("The purchase ledger " + file_.string() + " is damaged; " +
             (error ? "it is left as it is" : "it was moved to " + aside.string()) + " and the ledger starts empty");
    if (error) file_.clear();  // never overwrite what could not be kept aside
    return;
  }
  for (const nlohmann::json& item : root["owned"]) {
    if (!item.is_string() || item.get<std::string>().empty()) {
      if (log_ != nullptr) log_->Warning("purchase ledger: an entry that is not a product identifier was skipped");
      continue;
    }
    const std::string id = item.get<std::string>();
    // Repeated ids keep their first place: a, b, a loads as a, b.
    if (!Owns(id)) owned_.push_back(id);
  }
  if (log_ != nullptr) log_->Line("purchase ledger: " + std::to_string(owned_.size()) + " owned");
}

void StoreLedger::Save() {
  if (file_.empty()) return;
  const nlohmann::json root = {{"owned", owned_}};

  std::string why;
  if (!WriteFileWhole(file_, root.dump(2) + "\n", why)) {
    if (log_ != nullptr) log_->Warning(why);
    Complain("The purchase ledger " + file_.string() +
             " cannot be written; what was bought is kept until the game closes and written at the next purchase");
  }
}

}  // namespace platform
