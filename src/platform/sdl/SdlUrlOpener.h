#pragma once

#include "platform/UrlOpener.h"

namespace platform {

/// Hands links to the desktop (the browser, the mail program) through SDL.
class SdlUrlOpener final : public UrlOpener {
 public:
  explicit SdlUrlOpener(Log& log) : log_(log) {}
  bool Open(const std::string& url) override;

 private:
  Log& log_;
};

}  // namespace platform
