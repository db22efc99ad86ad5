#pragma once
// The guarded layer over the preferences store. Each value is written twice: in plain text
// under its key and enciphered with a device-bound key under the key followed by "mh". A read
// accepts the plain value only when the enciphered copy deciphers to exactly the same text, so
// values edited by hand (or copied from another device) read as empty and the caller's
// default applies. This guards against casual edits; it is not secrecy.

#include <string>
#include <vector>

namespace vt {

class Preferences;

struct SaveLoadData {
  /// The cipher key. Starts as the built-in key (a setting: VT_SAVE_KEY overrides it) and is
  /// replaced by the first five characters of the device identifier when the player data loads.
  static std::string khoaBiMat;
  /// The 67 symbols a guarded value may hold, in the fixed order every installation shares.
  static const std::vector<std::string>& banKyTu();
  static const char* const kDefaultKey;

  static void SaveData(const std::string& varName, const std::string& data, bool MaHoa);
  static std::string LoadData(const std::string& varName, bool MaHoa);
  static void DeleteVar(const std::string& varName);
  /// Deletes every key of the store (the argument is ignored).
  static void DeleteAllVar(const std::string& varName);

  static std::string MaHoaVigenere(const std::string& banro, const std::string& khoa);
  static std::string GiaiMaVigenere(const std::string& banma, const std::string& khoa);
  static std::vector<int> ViTriPhanTuKhoa(const std::string& chuoi, const std::string& khoa);

  /// The key derived from a device identifier: its first five characters, fewer when it is
  /// shorter, and the current key when it is empty.
  static std::string KeyFromDevice(const std::string& deviceId, const std::string& current);
  /// Sets khoaBiMat to the key of this device (the first step of the start-up load; tools that
  /// read the store do the same).
  static void UseDeviceKey();
  /// The store the layer writes to (the game's store unless a test swaps it).
  static Preferences* store;
  /// `store`, or the game's store when none is set.
  static Preferences& Store();
  /// Puts the built-in key back (tests).
  static void ResetKey();
};

}  // namespace vt
