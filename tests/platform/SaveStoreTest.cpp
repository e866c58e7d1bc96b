/*
 * Drives the save store against real SQLite files in each test's scratch folder and checks values,
 * log entries and the files left behind. Typed samples pair a write with an exact read, so the
 * same list can be replayed on an open store, a reopened one and a backup. Damage is staged
 * through separate connections or raw byte edits, usually on a closed file that is then opened
 * through the fixture. Store lifetime matters throughout: one store at a time holds a given file,
 * so blocks and reset() close the first before the next opens. Failures show up as fallbacks,
 * return values and log text, so the tests check those together.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/MoveAside.h"
#include "platform/SaveStore.h"
#include "platform/SaveStoreFixture.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using namespace savetest;

// --- every type, exactly ---

void Set(SaveStore& store, std::string_view key, bool value) { store.SetBool(key, value); }
// The static type of the value picks the overload, which lets Exact call Set without knowing the
// typed setter. The width matters: a std::int32_t goes to SetInt and a std::int64_t to SetLong,
// and the store keeps those as different types.
void Set(SaveStore& store, std::string_view key, std::int32_t value) { store.SetInt(key, value); }
void Set(SaveStore& store, std::string_view key, std::int64_t value) { store.SetLong(key, value); }
void Set(SaveStore& store, std::string_view key, float value) { store.SetFloat(key, value); }
void Set(SaveStore& store, std::string_view key, double value) { store.SetDouble(key, value); }
// Text has to arrive as a std::string. A bare literal would pick the bool overload, because
// pointer to bool is a standard conversion and beats the user-defined conversion to std::string.
void Set(SaveStore& store, std::string_view key, const std::string& value) { store.SetString(key, value); }
void Set(SaveStore& store, std::string_view key, const json& value) { store.SetJson(key, value); }

// The getters mirror the Set overloads, but here the fallback's type makes the choice. A fallback
// of the wrong width would ask for another type than the one written and come back as a mismatch.
bool Get(const SaveStore& store, std::string_view key, bool fallback) { return store.GetBool(key, fallback); }
std::int32_t Get(const SaveStore& store, std::string_view key, std::int32_t fallback) {
  return store.GetInt(key, fallback);
}
std::int64_t Get(const SaveStore& store, std::string_view key, std::int64_t fallback) {
  return store.GetLong(key, fallback);
}
float Get(const SaveStore& store, std::string_view key, float fallback) { return store.GetFloat(key, fallback); }
double Get(const SaveStore& store, std::string_view key, double fallback) { return store.GetDouble(key, fallback); }
std::string Get(const SaveStore& store, std::string_view key, const std::string& fallback) {
  return store.GetString(key, fallback);
}
json Get(const SaveStore& store, std::string_view key, const json& fallback) { return store.GetJson(key, fallback); }

/// A fallback that differs from the value, so a read that silently fell back shows.
template <class T>
T Other(const T& value) {
  // The branches must be if constexpr, since value + "~" would not compile for a number, nor T(7)
  // serve for text. In the numeric branch 7 gives 8 and everything else gives 7; NaN compares
  // unequal to 7, so it gives 7 too.
  if constexpr (std::is_same_v<T, bool>)
    return !value;
  else if constexpr (std::is_same_v<T, std::string>)
    return value + "~";
  else if constexpr (std::is_same_v<T, json>)
    return json("not the value");
  else
    return value == T(7) ? T(8) : T(7);
}

/// One value written and read back through the store's typed calls. Floats compare by their
/// bits: -0.0 == 0.0 and NaN != NaN would hide exactly the losses this checks for.
struct Sample {
  // Serves both as the key in the store and as the trace label. It must be unique within a list: a
  // duplicate would overwrite the earlier sample, whose read would then fail.
  std::string key;
  // Both functions own copies of the key and value, so a sample can be replayed on several stores
  // after Exact has returned.
  std::function<void(SaveStore&)> write;
  std::function<void(const SaveStore&)> expectRead;
};

// Erases T, so that samples of different types fit in one vector while each still reads with the
// getter matching its own setter.
template <class T>
Sample Exact(std::string key, T value) {
  return {key, [key, value](SaveStore& store) { Set(store, key, value); },
          [key, value](const SaveStore& store) {
            // The fallback is derived from the value but never equal to it, so a missing or
            // mistyped row fails the comparison below instead of passing by luck.
            const T read = Get(store, key, Other(value));
            if constexpr (std::is_same_v<T, float>)
              EXPECT_EQ(std::bit_cast<std::uint32_t>(read), std::bit_cast<std::uint32_t>(value));
            else if constexpr (std::is_same_v<T, double>)
              EXPECT_EQ(std::bit_cast<std::uint64_t>(read), std::bit_cast<std::uint64_t>(value));
            else
              EXPECT_EQ(read, value);
          }};
}

// Picks values at the edges where a conversion would lose something: range limits, signed zeros,
// the smallest denormals, NaN payloads, empty text and nested JSON. Add a sample here and the
// round-trip and backup tests both cover it.
std::vector<Sample> EveryType() {
  using I32 = std::numeric_limits<std::int32_t>;
  using I64 = std::numeric_limits<std::int64_t>;
  using F = std::numeric_limits<float>;
  using D = std::numeric_limits<double>;
  // Two of the longs show the losses in numbers. (1 << 40) + 3 is 1099511627779, which would
  // become 3 if cut to 32 bits. -(1 << 53) - 1 is -9007199254740993, which a double would round to
  // -9007199254740992.
  return {
      Exact("bool true", true),
      Exact("bool false", false),
      Exact("int min", I32::min()),
      Exact("int max", I32::max()),
      Exact("long past 32 bits", std::int64_t{(1LL << 40) + 3}),
      // Not representable as a double: a store going through REAL would round it.
      Exact("long past 53 bits", std::int64_t{-(1LL << 53) - 1}),
      Exact("long min", I64::min()),
      Exact("long max", I64::max()),
      Exact("float negative zero", -0.0f),
      Exact("float tiny", F::denorm_min()),
      Exact("float tenth", 0.1f),
      Exact("float max", F::max()),
      Exact("float NaN payload", std::bit_cast<float>(std::uint32_t{0x7fc01234})),
      Exact("double negative zero", -0.0),
      Exact("double tiny", D::denorm_min()),
      Exact("double tenth", 0.1),
      Exact("double minus infinity", -D::infinity()),
      Exact("double NaN payload", std::bit_cast<double>(std::uint64_t{0x7ff8000000001234})),
      Exact("string empty", std::string()),
      Exact("string unicode", std::string("Привет, 世界 🎮 — «ok»")),
      Exact("string quotes", std::string("it's \"quoted\" \\ and ; --")),
      Exact("json list of pairs", json::parse(R"([["basic", 3], ["scatter_small", 1], ["sniper", 0]])")),
      Exact("json record",
            json::parse(R"({"level": 12, "money": 1.5e12, "balls": {"basic": {"count": 2}}, "ok": true})")),
      Exact("json empty list", json::array()),
  };
}

TEST_F(SaveStoreTest, EveryTypeReadsBackExactlyBeforeAndAfterReopening) {
  // None of the parent folders exist yet, so opening has to create the whole chain before SQLite
  // can create the file.
  const fs::path nested = folder / "not" / "yet" / "there" / "save.db";
  const std::vector<Sample> samples = EveryType();
  {
    auto store = Open(nested);
    EXPECT_FALSE(store->existedAtOpen());
    // All samples are written before the first is read, so a write that disturbs another key's row
    // is caught as well. The enclosing block then closes the store, which the reopening below
    // depends on.
    for (const Sample& sample : samples) sample.write(*store);
    for (const Sample& sample : samples) {
      SCOPED_TRACE(sample.key);
      sample.expectRead(*store);
    }
  }

  EXPECT_EQ(Scalar(nested, "PRAGMA journal_mode"), "wal");  // a setting the file itself keeps
  auto reopened = Open(nested);
  EXPECT_TRUE(reopened->existedAtOpen());
  EXPECT_FALSE(reopened->movedAside());
  for (const Sample& sample : samples) {
    SCOPED_TRACE(sample.key);
    EXPECT_TRUE(reopened->HasKey(sample.key));
    sample.expectRead(*reopened);
  }
  // Covers both passes: a value that reads back correctly but logs a complaint on the way still
  // fails here.
  EXPECT_EQ(Warnings(), 0u);
}

// --- fallbacks ---

TEST_F(SaveStoreTest, AMissingKeyGivesTheFallbackWithoutAWarning) {
  auto store = Open(file());
  EXPECT_FALSE(store->HasKey("nothing"));
  EXPECT_TRUE(store->GetBool("nothing", true));
  EXPECT_EQ(store->GetInt("nothing", 42), 42);
  EXPECT_EQ(store->GetLong("nothing", -5), -5);
  EXPECT_EQ(store->GetFloat("nothing", 2.5f), 2.5f);
  EXPECT_EQ(store->GetDouble("nothing", 0.25), 0.25);
  EXPECT_EQ(store->GetString("nothing", "fb"), "fb");
  // The extra parentheses around the expected value are needed because the preprocessor does not
  // treat braces as grouping and would split the macro argument at the comma.
  EXPECT_EQ(store->GetJson("nothing", json{1, 2}), (json{1, 2}));
  EXPECT_EQ(Warnings(), 0u);
}

// Types must match exactly, even where the value would fit: an int 5 is not readable as a long.
// Each mismatch returns the fallback, adds one warning and counts as a damaged read.
TEST_F(SaveStoreTest, AKeyReadAsAnotherTypeGivesTheFallbackAndAWarning) {
  auto store = Open(file());
  store->SetInt("count", 5);
  store->SetLong("big", 1LL << 40);
  store->SetString("digits", "12");
  store->SetFloat("ratio", 0.5f);
  store->SetJson("list", json{1, 2});

  struct Case {
    const char* key;
    // Returns true when the read gave its fallback. The lambda hides which getter was used, so one
    // loop can check all the types.
    std::function<bool(const SaveStore&)> gaveFallback;
  };
  // Each fallback differs from what a lenient conversion would give. The int 5 would convert to
  // true, so the bool case falls back to false; 1 << 40 cut to 32 bits would be 0, so that case
  // falls back to 3.
  const Case cases[] = {
      {"count", [](auto& s) { return s.GetLong("count", 9) == 9; }},
      {"count", [](auto& s) { return !s.GetBool("count", false); }},
      {"count", [](auto& s) { return s.GetFloat("count", 2.5f) == 2.5f; }},
      {"big", [](auto& s) { return s.GetInt("big", 3) == 3; }},  // not truncated to 32 bits
      {"digits", [](auto& s) { return s.GetInt("digits", 3) == 3; }},
      {"digits", [](auto& s) { return s.GetJson("digits", "fb") == "fb"; }},  // "12" would parse as JSON
      {"ratio", [](auto& s) { return s.GetDouble("ratio", 2.0) == 2.0; }},
      {"list", [](auto& s) { return s.GetString("list", "fb") == "fb"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // The count is taken per case, so each read must add exactly one warning. The key "count" is
    // misread three times and has to warn each time, not only at the first.
    const std::size_t before = Warnings();
    EXPECT_TRUE(c.gaveFallback(*store));
    EXPECT_EQ(Warnings(), before + 1);
    EXPECT_TRUE(log.Contains(std::string("'") + c.key + "'"));
  }
  // The three matching kinds of evidence are the fallback, the warning and this counter, which
  // must equal the number of bad reads: eight here.
  EXPECT_EQ(store->damagedReads(), static_cast<int>(std::size(cases)));

  // Writing a key again under another type replaces it, type and all.
  store->SetString("count", "five");
  EXPECT_EQ(store->GetString("count", ""), "five");
  // A result of 5 would mean the old int row survived beside the new string; -1 shows that one row
  // per key remains.
  EXPECT_EQ(store->GetInt("count", -1), -1);
}

TEST_F(SaveStoreTest, RowsEditedOutsideTheGameGiveTheFallbackAndAWarning) {
  // The temporary store is destroyed at the end of this statement. That leaves a closed file with
  // the table already created, which the raw INSERTs below rely on.
  Open(file())->SetInt("seed", 1);
  // Type numbers: 2 int, 4 float, 7 json.
  Tamper(file(),
         "INSERT INTO save_values VALUES ('int holding text', 2, 'abc');"
         "INSERT INTO save_values VALUES ('int out of range', 2, 5000000000);"
         "INSERT INTO save_values VALUES ('float out of range', 4, -1);"
         "INSERT INTO save_values VALUES ('broken json', 7, '{\"level\": ');"
         "INSERT INTO save_values VALUES ('unknown type', 99, 1);");
  auto store = Open(file());

  EXPECT_EQ(store->GetInt("int holding text", 7), 7);
  // 5000000000 is above the std::int32_t maximum of 2147483647, so the row is rejected as a whole
  // rather than wrapped or clamped to fit.
  EXPECT_EQ(store->GetInt("int out of range", 7), 7);
  EXPECT_EQ(store->GetFloat("float out of range", 7.0f), 7.0f);
  EXPECT_EQ(store->GetJson("broken json", json::object()), json::object());
  EXPECT_EQ(store->GetInt("unknown type", 7), 7);
  EXPECT_EQ(Warnings(), 5u);
  EXPECT_EQ(store->damagedReads(), 5);
  EXPECT_TRUE(log.Contains("'broken json' is not valid JSON"));
  // The declared type matches; what SQLite holds does not: both are named.
  EXPECT_TRUE(log.Contains("'int holding text' holds text where an int was saved")) << "the message names both types";
  EXPECT_TRUE(log.Contains("'unknown type' is a value of unknown type, not an int"));
  // Damage is judged row by row: five bad rows do not stop a good one in the same file from being
  // read.
  EXPECT_EQ(store->GetInt("seed", 0), 1);
}

// --- keys are data, never SQL ---

TEST_F(SaveStoreTest, KeysWithQuotesAndSqlAreJustKeys) {
  // The first two keys would end a quoted literal if they were spliced into SQL, and "100%_like"
  // holds the LIKE wildcards. The empty string is an ordinary key as well.
  const std::string keys[] = {
      "a'); DROP TABLE x;--", "'); DROP TABLE save_values;--", "\"double\" quotes", "100%_like", "", "ключ 🔑",
  };
  {
    auto store = Open(file());
    // The value repeats its key, so two keys confused with each other give a wrong value and not
    // just a found one.
    for (const std::string& key : keys) store->SetString(key, "value of " + key);
  }
  auto store = Open(file());
  for (const std::string& key : keys) {
    SCOPED_TRACE(key);
    EXPECT_EQ(store->GetString(key, "missing"), "value of " + key);
  }
  // The first key starts with a, followed by a quote. Had it been cut at the quote, its row would
  // be found under this name.
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_EQ(Warnings(), 0u);
}

// --- transactions ---

TEST_F(SaveStoreTest, ATransactionNotCommittedLeavesNothing) {
  {
    auto store = Open(file());
    store->SetInt("kept", 1);
    {
      // Leaving this block without Commit is what rolls the batch back, through the destructor.
      // The checks after it use the same store, and the ones after the outer block a reopened
      // file.
      SaveStore::Transaction transaction(*store);
      store->SetInt("kept", 2);
      store->SetString("new", "x");
      EXPECT_EQ(store->GetInt("kept", 0), 2);  // the batch sees its own writes
    }
    EXPECT_EQ(store->GetInt("kept", 0), 1);
    EXPECT_FALSE(store->HasKey("new"));
  }
  auto reopened = Open(file());
  EXPECT_EQ(reopened->GetInt("kept", 0), 1);
  EXPECT_FALSE(reopened->HasKey("new"));
}

TEST_F(SaveStoreTest, OtherConnectionsSeeAutocommittedWritesAtOnceAndABatchOnlyAfterItsCommit) {
  auto store = Open(file());
  // Another reader of the file (a second store on it is refused: one copy of the game at a time).
  const auto saved = [this](const char* key) {
    // Scalar gives an empty string when there is no row, so "" below means not visible yet. It
    // opens a new connection for each call, so no earlier read snapshot can hide a commit.
    return Scalar(file(), std::string("SELECT value FROM save_values WHERE key = '") + key + "'");
  };

  store->SetInt("single", 1);
  EXPECT_EQ(saved("single"), "1");

  SaveStore::Transaction transaction(*store);
  store->SetInt("first", 1);
  store->SetInt("second", 2);
  EXPECT_EQ(saved("first"), "");
  // The transaction object outlives its own commit, so the second Commit below meets a batch that
  // is already finished and must report false.
  EXPECT_TRUE(transaction.Commit());
  EXPECT_EQ(saved("first"), "1");
  EXPECT_EQ(saved("second"), "2");
  EXPECT_FALSE(transaction.Commit());  // a second commit is refused, not a crash
}

// RAISE(ABORT) undoes only the failing statement and leaves the SQLite transaction open, so SQLite
// alone would still commit the other writes. The store has to remember the failure and make Commit
// roll everything back.
TEST_F(SaveStoreTest, AWriteThatFailsInsideABatchDropsTheWholeBatch) {
  Open(file())->SetInt("before", 1);
  // A trigger makes exactly one write fail, as a full disk would.
  Tamper(file(),
         "CREATE TRIGGER refuse BEFORE INSERT ON save_values WHEN NEW.key = 'bad' "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  auto store = Open(file());

  SaveStore::Transaction transaction(*store);
  store->SetInt("before", 2);
  store->SetInt("bad", 1);
  // This write comes after the failure but before Commit. If the batch had ended at the failed
  // write, this one would be saved on its own, which the HasKey check below would reveal.
  store->SetInt("after", 3);
  EXPECT_FALSE(transaction.Commit());

  EXPECT_EQ(store->GetInt("before", 0), 1);
  EXPECT_FALSE(store->HasKey("after"));
  EXPECT_TRUE(log.Contains("could not save 'bad'"));
  EXPECT_TRUE(log.Contains("nothing of it was kept"));
  // Outside a batch the store carries on as normal.
  store->SetInt("after", 4);
  EXPECT_EQ(store->GetInt("after", 0), 4);
}

TEST_F(SaveStoreTest, FailingSavesAreToldOncePerStreakAndTheNextSaveTriesAgain) {
  Open(file())->SetInt("level", 1);
  // The trigger fails every write of 'level' while the 'refusing' row is there, as a full disk
  // or a read-only folder would, and lets the test end the trouble.
  Tamper(file(),
         "INSERT INTO save_values VALUES ('refusing', 2, 1);"
         "CREATE TRIGGER refuse BEFORE INSERT ON save_values WHEN NEW.key = 'level' "
         "AND EXISTS (SELECT 1 FROM save_values WHERE key = 'refusing') BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
  auto store = Open(file());
  // Commit is evaluated before the transaction is destroyed, so the returned value is the result
  // of the commit and the destructor runs afterwards on a finished batch.
  const auto saveInBatch = [&](int level) {
    SaveStore::Transaction transaction(*store);
    store->SetInt("level", level);
    return transaction.Commit();
  };

  // Three saves fail in a row: 2 on its own, 3 in a batch and 4 on its own. They form one streak
  // whatever route they take, so the player is told once and the stored level stays 1.
  store->SetInt("level", 2);
  EXPECT_TRUE(store->lastCommitFailed());
  EXPECT_FALSE(saveInBatch(3));
  store->SetInt("level", 4);
  EXPECT_EQ(ToldWarnings(), 1u) << "one streak of failures, told once";
  EXPECT_EQ(store->GetInt("level", 0), 1) << "the last good save is kept";
  EXPECT_TRUE(log.Contains("disk full"));

  // The row is removed through another connection while the store stays open. The store must
  // recover without being reopened, and the successful save of 5 ends the streak.
  Tamper(file(), "DELETE FROM save_values WHERE key = 'refusing';");
  EXPECT_TRUE(saveInBatch(5));
  EXPECT_FALSE(store->lastCommitFailed());
  EXPECT_EQ(store->GetInt("level", 0), 5);

  Tamper(file(), "INSERT INTO save_values VALUES ('refusing', 2, 1);");
  EXPECT_FALSE(saveInBatch(6));
  EXPECT_TRUE(store->lastCommitFailed());
  EXPECT_EQ(ToldWarnings(), 2u) << "a new streak after a save that worked is told again";
}

TEST_F(SaveStoreTest, NestedTransactionsJoinTheOuterOne) {
  auto store = Open(file());
  {
    SaveStore::Transaction outer(*store);
    store->SetInt("outer", 1);
    {
      SaveStore::Transaction inner(*store);
      store->SetInt("inner", 1);
      // An inner commit reports success but only hands its writes to the outer batch, which
      // decides whether they are kept.
      EXPECT_TRUE(inner.Commit());
    }
    EXPECT_TRUE(outer.Commit());
  }
  EXPECT_EQ(store->GetInt("inner", 0), 1);

  // An inner batch abandoned half-way must not leave the outer one to commit half a save.
  {
    SaveStore::Transaction outer(*store);
    store->SetInt("outer", 2);
    { SaveStore::Transaction inner(*store); }
    // Written after the inner batch was abandoned, while the outer one is still in scope. It has
    // to vanish with the rest: "outer" stays 1 from the first block and "later" never appears.
    store->SetInt("later", 2);
    EXPECT_FALSE(outer.Commit());
  }
  EXPECT_EQ(store->GetInt("outer", 0), 1);
  EXPECT_FALSE(store->HasKey("later"));
}

// --- damaged and unusable files ---

TEST_F(SaveStoreTest, AGarbageFileIsMovedAsideWithItsJournalFilesUntouched) {
  const std::string garbage = "this is not a database \x01\x02\x03, whatever it once was";
  WriteBytes(file(), garbage);
  // SQLite looks for its journal files by adding -wal and -shm to the database name. They have to
  // move under the same new name as the database, or the fresh store would find leftovers that
  // belong to another file.
  WriteBytes(WithSuffix(file(), "-wal"), "wal bytes");
  WriteBytes(WithSuffix(file(), "-shm"), "shm bytes");

  auto store = Open(file());

  ASSERT_TRUE(store->movedAside());
  const fs::path moved = *store->movedAside();
  EXPECT_EQ(moved.parent_path(), folder);
  // rfind with position 0 can match only at the start, so this is a prefix test. The rest of the
  // name is left open.
  EXPECT_EQ(moved.filename().string().rfind("save.db.damaged-", 0), 0u) << moved;
  EXPECT_EQ(ReadBytes(moved), garbage);
  EXPECT_EQ(ReadBytes(WithSuffix(moved, "-wal")), "wal bytes");
  EXPECT_EQ(ReadBytes(WithSuffix(moved, "-shm")), "shm bytes");
  EXPECT_TRUE(log.Contains("moved to"));

  // A fresh store took its place and keeps what is written to it.
  EXPECT_FALSE(store->existedAtOpen());
  store->SetInt("level", 3);
  // Closes the store first, so the reopening below reads what reached the file and is not refused
  // as a second store on it.
  store.reset();
  auto reopened = Open(file());
  EXPECT_FALSE(reopened->movedAside());
  EXPECT_EQ(reopened->GetInt("level", 0), 3);
}

TEST_F(SaveStoreTest, OnlyAFileThatIsNotAReadableStoreIsMovedAside) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    // Whether the file should be moved aside. A false here covers two different outcomes: an empty
    // file can become a store, while a foreign database stays in place unused.
    bool moved;
  };
  const Case cases[] = {
      {"a few stray bytes", [](auto& f) { WriteBytes(f, "SQL"); }, true},
      {"a SQLite header over damaged pages",
       [](auto& f) {
         // A log of its own keeps the entries from preparing the file out of the fixture's
         // captured log.
         Log quiet;
         quiet.SetEchoToStderr(false);
         SaveStore::Open(f, quiet)->SetString("name", std::string(3000, 'x'));
         std::string bytes = ReadBytes(f);
         // The first 100 bytes are SQLite's file header and stay intact, so the file still passes
         // for a database at first sight. The rest of the 4096-byte first page is overwritten, so
         // the damage shows only once the schema is read.
         std::fill(bytes.begin() + 100, bytes.begin() + 4096, '\xA5');  // the schema page's contents
         WriteBytes(f, bytes);
       },
       true},
      {"our table name with other columns", [](auto& f) { Tamper(f, "CREATE TABLE save_values (name TEXT);"); }, true},
      {"another program's database",
       [](auto& f) { Tamper(f, "CREATE TABLE scores (points INTEGER); INSERT INTO scores VALUES (99);"); }, false},
      {"an empty file", [](auto& f) { WriteBytes(f, ""); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = folder / (std::string(c.name) + ".db");
    c.make(path);
    // Taken before the store opens the file, so the comparison below proves that a moved file was
    // not altered on the way.
    const std::string before = ReadBytes(path);

    auto store = Open(path);

    EXPECT_EQ(store->movedAside().has_value(), c.moved);
    if (store->movedAside()) {
      EXPECT_EQ(ReadBytes(*store->movedAside()), before);
    }
    // Each case must end with a usable store. For the foreign database this value cannot be in the
    // file, since the checks after the loop find no save_values table there.
    store->SetInt("works", 1);
    EXPECT_EQ(store->GetInt("works", 0), 1);
  }
  // A foreign database is left as it was: its data kept, no table of ours added.
  EXPECT_EQ(Scalar(folder / "another program's database.db", "SELECT points FROM scores"), "99");
  EXPECT_EQ(
      Scalar(folder / "another program's database.db", "SELECT count(*) FROM sqlite_schema WHERE name = 'save_values'"),
      "0");
}

TEST_F(SaveStoreTest, MovingAsideNeverOverwritesAnExistingFile) {
  struct Case {
    const char* name;
    std::vector<std::string> taken;
    std::string expected;
  };
  // A name counts as free only if neither it nor its -wal or -shm exists. In the last row
  // damaged-100 is taken, and damaged-100-1 is free itself but its -shm is not, so the result is
  // damaged-100-2.
  const Case cases[] = {
      {"free", {}, "save.db.damaged-100"},
      {"name taken", {"save.db.damaged-100"}, "save.db.damaged-100-1"},
      {"only its -wal taken", {"save.db.damaged-100-wal"}, "save.db.damaged-100-1"},
      {"first two taken", {"save.db.damaged-100", "save.db.damaged-100-1-shm"}, "save.db.damaged-100-2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = folder / c.name;
    fs::create_directories(dir);
    WriteBytes(dir / "save.db", "damaged");
    WriteBytes(dir / "save.db-wal", "its wal");
    // Each older file holds its own name as content, so the final loop can tell an untouched file
    // from one that was overwritten.
    for (const std::string& taken : c.taken) WriteBytes(dir / taken, "older " + taken);

    const std::optional<fs::path> moved = MoveAside(dir / "save.db", 100, log);

    ASSERT_TRUE(moved);
    EXPECT_EQ(*moved, dir / c.expected);
    EXPECT_EQ(ReadBytes(*moved), "damaged");
    EXPECT_EQ(ReadBytes(WithSuffix(*moved, "-wal")), "its wal");
    EXPECT_FALSE(fs::exists(WithSuffix(*moved, "-shm")));  // there was none to move
    EXPECT_FALSE(fs::exists(dir / "save.db"));
    for (const std::string& taken : c.taken) EXPECT_EQ(ReadBytes(dir / taken), "older " + taken);
  }
}

TEST_F(SaveStoreTest, APathThatCannotBeOpenedIsLeftAloneAndTheGameRunsFromMemory) {
  const fs::path blocked = folder / "save.db";
  // A folder at the save's path makes the open fail for every user, where file permissions would
  // not stop root. The file inside shows whether the folder was moved or cleared.
  fs::create_directories(blocked);
  WriteBytes(blocked / "inside", "keep me");

  auto store = Open(blocked);

  EXPECT_FALSE(store->movedAside());
  EXPECT_EQ(ReadBytes(blocked / "inside"), "keep me");
  EXPECT_TRUE(log.Contains("in memory only"));
  store->SetInt("level", 4);
  EXPECT_EQ(store->GetInt("level", 0), 4);
}

TEST_F(SaveStoreTest, AStoreThatBreaksWhileOpenLogsAndFallsBack) {
  auto store = Open(file());
  store->SetInt("level", 5);
  // The table disappears under a store that has already used it, so the errors come up in later
  // calls and not at opening. Reads fall back, HasKey says false, and the write reports its
  // failure through the log.
  Tamper(file(), "DROP TABLE save_values;");

  EXPECT_EQ(store->GetInt("level", 1), 1);
  EXPECT_FALSE(store->HasKey("level"));
  store->SetInt("level", 6);
  EXPECT_TRUE(log.Contains("Could not read the saved 'level'"));
  EXPECT_TRUE(log.Contains("could not save 'level'"));
}

// --- backup ---

TEST_F(SaveStoreTest, ABackupIsAReadableStoreWithTheSameValues) {
  const std::vector<Sample> samples = EveryType();
  const fs::path copy = folder / "backups" / "copy.db";
  auto store = Open(file());
  for (const Sample& sample : samples) sample.write(*store);

  ASSERT_TRUE(store->BackupTo(copy));
  // The backup is a snapshot: a write to the live store after it must not reach the copy, which
  // the HasKey check at the end confirms.
  store->SetInt("written after the backup", 1);

  auto restored = Open(copy);
  EXPECT_FALSE(restored->movedAside());
  EXPECT_TRUE(restored->existedAtOpen());
  for (const Sample& sample : samples) {
    SCOPED_TRACE(sample.key);
    sample.expectRead(*restored);
  }
  EXPECT_FALSE(restored->HasKey("written after the backup"));
  EXPECT_EQ(Warnings(), 0u);
}

TEST_F(SaveStoreTest, ABackupIsRefusedMidTransactionAndOverTheLiveFile) {
  auto store = Open(file());
  store->SetInt("level", 1);
  {
    SaveStore::Transaction transaction(*store);
    store->SetInt("level", 2);
    // A copy taken now could hold half a batch, so it is refused, and no file may be left at the
    // target either.
    EXPECT_FALSE(store->BackupTo(folder / "mid.db"));
  }
  EXPECT_FALSE(fs::exists(folder / "mid.db"));
  EXPECT_FALSE(store->BackupTo(file()));
  // The value is 1 for two reasons: the batch that wrote 2 was never committed, and the refused
  // backup onto the live path left the file alone.
  EXPECT_EQ(store->GetInt("level", 0), 1);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// A store in memory once took ":memory:" for a file name: its lock and its backups landed in
// the working folder of whoever ran the game.
TEST_F(SaveStoreTest, AStoreInMemoryWritesNoFileAnywhere) {
  // The working folder belongs to the whole process, so it has to be put back before TearDown
  // deletes the scratch folder and later tests run.
  const fs::path before = fs::current_path();
  fs::current_path(folder);
  {
    auto store = SaveStore::OpenInMemory(log);
    EXPECT_FALSE(store->savesToFile());
    // Several committed batches give the store repeated chances to write a lock or a backup; any
    // relative file name would land in the scratch folder, which SetUp left empty.
    for (int save = 0; save < 3; ++save) {
      SaveStore::Transaction transaction(*store);
      store->SetInt("level", save);
      EXPECT_TRUE(transaction.Commit());
    }
    EXPECT_EQ(store->GetInt("level", -1), 2);
  }
  fs::current_path(before);
  EXPECT_TRUE(fs::is_empty(folder));
}

}  // namespace
}  // namespace platform
