/*
 * Keeps every requested link in call order, duplicates included; logging is optional.
 */
#include "platform/UrlOpener.h"

#include "platform/Log.h"

namespace platform {

bool LoggingUrlOpener::Open(const std::string& url) {
  if (log_ != nullptr) log_->Line("open link: " + url);
  opened.push_back(url);
  return true;
}

}  // namespace platform
