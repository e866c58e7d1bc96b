#pragma once

#include <string>
#include <vector>

namespace platform {

class Log;

/// Opens a link (a web page, a mail address) in the player's own programs.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  /// Returns whether the link was handed over.
  virtual bool Open(const std::string& url) = 0;
};

/// For headless runs and tests: opens nothing, logs the link and remembers it.
class LoggingUrlOpener final : public UrlOpener {
 public:
  explicit LoggingUrlOpener(Log* log = nullptr) : log_(log) {}
  bool Open(const std::string& url) override;
  std::vector<std::string> opened;

 private:
  Log* log_;
};

}  // namespace platform
