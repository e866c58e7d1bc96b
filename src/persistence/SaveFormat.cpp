/*
 * Ties each save key to one stored type: the key's type picks the overload, and with it the
 * store's getter or setter. Scalar reads hand the store the key's own fallback, while JSON reads
 * take theirs from the caller. Values pass through unchecked, so range repairs fall to callers
 * such as `GameLoader`.
 */
#include "persistence/SaveFormat.h"

#include "platform/SaveStore.h"

namespace SaveFormat {

bool Read(const platform::SaveStore& store, const BoolKey& key) { return store.GetBool(key.name, key.fallback); }
std::int32_t Read(const platform::SaveStore& store, const IntKey& key) { return store.GetInt(key.name, key.fallback); }
std::int64_t Read(const platform::SaveStore& store, const LongKey& key) {
  return store.GetLong(key.name, key.fallback);
}
float Read(const platform::SaveStore& store, const FloatKey& key) { return store.GetFloat(key.name, key.fallback); }
double Read(const platform::SaveStore& store, const DoubleKey& key) { return store.GetDouble(key.name, key.fallback); }
nlohmann::json Read(const platform::SaveStore& store, const JsonKey& key, const nlohmann::json& fallback) {
  return store.GetJson(key.name, fallback);
}
// The fallback is the caller's `now`, so without the key `GameLoader::Load` computes a set-back of
// now - now = 0 and shifts no bonus start.
std::int32_t ReadWentOffline(const platform::SaveStore& store, std::int32_t now) {
  return store.GetInt(kWentOffline, now);
}

void Write(platform::SaveStore& store, const BoolKey& key, bool value) { store.SetBool(key.name, value); }
void Write(platform::SaveStore& store, const IntKey& key, std::int32_t value) { store.SetInt(key.name, value); }
void Write(platform::SaveStore& store, const LongKey& key, std::int64_t value) { store.SetLong(key.name, value); }
void Write(platform::SaveStore& store, const FloatKey& key, float value) { store.SetFloat(key.name, value); }
void Write(platform::SaveStore& store, const DoubleKey& key, double value) { store.SetDouble(key.name, value); }
void Write(platform::SaveStore& store, const JsonKey& key, const nlohmann::json& value) {
  store.SetJson(key.name, value);
}
void WriteWentOffline(platform::SaveStore& store, std::int32_t value) { store.SetInt(kWentOffline, value); }

// Unlike `ReadWentOffline`, which returns a stored 0 as it is, this gives a time only when a
// positive one was stored.
std::optional<std::int32_t> LastSaveTime(const platform::SaveStore& store) {
  if (!store.HasKey(kWentOffline)) return std::nullopt;
  // 0 is not a time but the mark of "never saved": reading it back as one would put the clock
  // in 1970.
  const std::int32_t stamp = store.GetInt(kWentOffline, 0);
  // Negative stamps are refused too: -5 gives nullopt, 1 is returned.
  if (stamp <= 0) return std::nullopt;
  return stamp;
}

}  // namespace SaveFormat
