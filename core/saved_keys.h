#pragma once
// Every key of the player data that the start-up load reads, described once: the field it
// fills, how its value is written, whether it is guarded or a plain integer, and the text used
// when it reads empty. The rows are in load order; the load steps that are not a plain read of
// one key sit between them as rows of their own. The start-up load, every save operation, the
// state dump and tools/player_data all walk this table.

#include "core/modules.h"

#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace vt {

/// How a value is written in the store.
enum class SavedFormat {
  /// Decimal text with an optional leading "-".
  integer,
  /// A float written as its nearest integer (ties to even).
  roundedInteger,
  /// A float in thousandths, rounded to the nearest.
  point,
  /// The text as it is.
  text,
  /// Elements joined by ";"; a read of "" is the empty list.
  list,
  /// Several integers joined by ";" in a fixed order; missing parts read as the fallback's.
  record,
  /// The two-letter code of the language slot.
  languageCode,
};

enum class SavedStorage {
  /// Plain text under the key and its check copy under the key + "mh".
  guarded,
  /// An integer under the key, no copy.
  plainInteger,
};

/// What the load does at a row.
enum class LoadStep {
  /// The value (or the fallback when it reads empty) goes into the field.
  read,
  /// The key is written but never read back.
  notRead,
  /// The cipher key becomes the one of this device.
  deviceKey,
  /// The stored code chooses the slot when it names a supported one.
  language,
  /// While the slot has not been chosen, the device language chooses it.
  deviceLanguage,
  /// The player's name defaults to the localised one of the slot.
  defaultName,
  /// A new data version clears the terrain resume point.
  dataVersion,
  /// The first start of a day opens new missions and resets the invite cap.
  newDay,
  /// The task book reads the key into its own state (TaskData::LoadTaskRow).
  taskBook,
};

/// Three integers stored as one record, in order.
struct IntRecord {
  int ModulesData::*parts[3];
};

using SavedField = std::variant<std::monostate, int ModulesData::*, float ModulesData::*, std::string ModulesData::*,
                                std::vector<std::string> ModulesData::*, IntRecord>;

struct SavedKey {
  /// The store key; empty for a step that reads no key of its own.
  const char* key = "";
  /// The field name as game code spells it (";" between the parts of a record); empty when
  /// the row fills no field.
  const char* field = "";
  SavedField member;
  SavedFormat format = SavedFormat::integer;
  SavedStorage storage = SavedStorage::guarded;
  /// Text used when the read is empty.
  const char* fallback = "";
  LoadStep step = LoadStep::read;
  /// Replaces `fallback` where it depends on other state.
  std::string (*fallbackOf)(const SavedKey& row, const ModulesData& m) = nullptr;
};

/// The table, in load order.
std::span<const SavedKey> SavedKeys();
/// The row of a store key, or nullptr.
const SavedKey* FindSavedKey(std::string_view key);

/// The row's field in its stored form (guarded rows).
std::string StoredText(const SavedKey& row, const ModulesData& m);
/// Parses stored text into the row's field (guarded rows).
void ApplyStoredText(const SavedKey& row, ModulesData& m, const std::string& text);
/// The text a read of the row falls back to.
std::string FallbackText(const SavedKey& row, const ModulesData& m);

/// The guarded read of the row, or its fallback when that is empty.
std::string ReadText(const SavedKey& row, const ModulesData& m);
/// The integers of a record row's text, a missing part taken from the fallback.
std::vector<int> ParseRecord(const SavedKey& row, const std::string& text);

/// Writes the row's field to the store and flushes it.
void SaveRow(const SavedKey& row, const ModulesData& m);
/// Writes the row of a store key; an unknown key is logged and writes nothing.
void SaveKeyNamed(std::string_view key, const ModulesData& m);
/// Reads the row into its field (the `read` step).
void LoadRow(const SavedKey& row, ModulesData& m);

/// Plain integer keys kept by other parts of the game, outside the start-up load.
inline constexpr const char* kOtherPlainIntegerKeys[] = {"SaveTotalUseGame", "SaveBootGame"};
/// Plain text keys kept by other parts of the game: the track package's version (0 to
/// 4294967295, more than an integer key holds) and the web service's address.
inline constexpr const char* kPlainTextKeys[] = {"AssetVersion", "server"};
/// Time stamps are six plain integers: a prefix followed by each of these parts, in the order
/// of ModulesClass::DateTime.
inline constexpr const char* kTimeStampParts[] = {"Year", "Month", "Day", "Hour", "Minute", "Second"};
/// The prefixes of the game's time stamps (the free-key and free-hoverboard cooldowns).
inline constexpr const char* kTimeStampPrefixes[] = {"GetKey", "GetSkis"};

/// Whether a store key holds a plain integer rather than a guarded value.
bool IsPlainIntegerKey(std::string_view key);
/// Whether a store key holds plain text rather than a guarded value.
bool IsPlainTextKey(std::string_view key);

/// A stored integer: an optional leading "-" (every "-" of a text that starts with one is
/// dropped), the digits through ModulesClass::IntParseFast, the sign applied with 32-bit wrap.
int ParseStoredInt(const std::string& text);

}  // namespace vt
