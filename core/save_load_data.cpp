/*
 * Stores a string value, optionally beside an enciphered copy, and checks the two against each
 * other on a guarded read. SaveData writes the text and, on request, a copy shifted by the key in
 * khoaBiMat; LoadData deciphers that copy and compares. Both directions take their shifts from
 * ViTriPhanTuKhoa, so they undo each other only under the same key. khoaBiMat is shared static
 * state, so UseDeviceKey has to run before guarded values are read or written.
 */
#include "core/save_load_data.h"

#include "engine/device/device.h"
#include "engine/store/preferences.h"

#include <array>
#include <cstdlib>

namespace vt {

namespace {
constexpr const char* kTable = "Gf;-oW5uZnBDmYpqK3,9/tCQIsA0ekHL6UTPrgbMSiENyOxv4RVjX2lJ1whFza7cd8.";
constexpr int kN = 67;

// Position of every byte in the table, -1 when absent.
const std::array<int, 256>& Positions() {
  static const std::array<int, 256> pos = [] {
    std::array<int, 256> p{};
    p.fill(-1);
    for (int i = 0; i < kN; ++i) p[static_cast<unsigned char>(kTable[i])] = i;
    return p;
  }();
  return pos;
}

int Idx(char c) { return Positions()[static_cast<unsigned char>(c)]; }

std::string InitialKey() {
  const char* env = std::getenv("VT_SAVE_KEY");
  if (env && *env) return env;
  return SaveLoadData::kDefaultKey;
}
}  // namespace

const char* const SaveLoadData::kDefaultKey = "Vt8;Rk";
std::string SaveLoadData::khoaBiMat = InitialKey();
Preferences* SaveLoadData::store = nullptr;

void SaveLoadData::ResetKey() { khoaBiMat = InitialKey(); }

Preferences& SaveLoadData::Store() { return store ? *store : Preferences::Instance(); }

const std::vector<std::string>& SaveLoadData::banKyTu() {
  static const std::vector<std::string> table = [] {
    std::vector<std::string> t;
    for (int i = 0; i < kN; ++i) t.emplace_back(1, kTable[i]);
    return t;
  }();
  return table;
}

// Repeats the key over the length of the text and gives one shift per character: key "Gf" and
// length 5 give 0,1,0,1,0. The early return for an empty key also keeps the division and remainder
// below from dividing by zero.
std::vector<int> SaveLoadData::ViTriPhanTuKhoa(const std::string& chuoi, const std::string& khoa) {
  const std::size_t length = chuoi.size();
  std::vector<int> positions(length, 0);
  if (khoa.empty()) return positions;
  std::string stretched;
  if (khoa.size() >= length) {
    stretched = khoa.substr(0, length);
  } else {
    for (std::size_t i = 0; i < length / khoa.size(); ++i) stretched += khoa;
    stretched += khoa.substr(0, length % khoa.size());
  }
  // Key characters outside the table are skipped and the rest close up, leaving zeros at the end:
  // key "f_" over length 4 gives 1,1,0,0.
  std::size_t next = 0;
  for (char c : stretched)
    if (int p = Idx(c); p >= 0) positions[next++] = p;
  return positions;
}

// Characters outside the table are dropped, so the copy comes out shorter than the text and a
// guarded read of such a value returns "".
std::string SaveLoadData::MaHoaVigenere(const std::string& banro, const std::string& khoa) {
  const std::vector<int> k = ViTriPhanTuKhoa(banro, khoa);
  std::string out;
  for (std::size_t i = 0; i < banro.size(); ++i)
    if (int p = Idx(banro[i]); p >= 0) out += kTable[(p + k[i]) % kN];
  return out;
}

std::string SaveLoadData::GiaiMaVigenere(const std::string& banma, const std::string& khoa) {
  const std::vector<int> k = ViTriPhanTuKhoa(banma, khoa);
  std::string out;
  for (std::size_t i = 0; i < banma.size(); ++i) {
    if (int c = Idx(banma[i]); c >= 0) {
      int p = c - k[i];
      // Undoes the wrap of the modulo: symbol 66 shifted by 1 became 0, and 0 - 1 + 67 is 66
      // again.
      if (p < 0) p += kN;
      out += kTable[p];
    }
  }
  return out;
}

void SaveLoadData::SaveData(const std::string& varName, const std::string& data, bool MaHoa) {
  Preferences& s = Store();
  s.SetString(varName, data);
  if (MaHoa) s.SetString(varName + "mh", MaHoaVigenere(data, khoaBiMat));
  s.Save();
}

std::string SaveLoadData::LoadData(const std::string& varName, bool MaHoa) {
  Preferences& s = Store();
  const std::string plain = s.GetString(varName, "");
  if (!MaHoa) return plain;
  const std::string enc = s.GetString(varName + "mh", "");
  // A missing entry and one stored empty give the same result here.
  if (plain.empty() || enc.empty()) return "";
  return GiaiMaVigenere(enc, khoaBiMat) == plain ? plain : "";
}

void SaveLoadData::DeleteVar(const std::string& varName) {
  Preferences& s = Store();
  s.DeleteKey(varName);
  s.DeleteKey(varName + "mh");
  s.Save();
}

void SaveLoadData::DeleteAllVar(const std::string&) {
  Preferences& s = Store();
  s.DeleteAll();
  s.Save();
}

std::string SaveLoadData::KeyFromDevice(const std::string& deviceId, const std::string& current) {
  if (deviceId.empty()) return current;
  return deviceId.substr(0, 5);
}

void SaveLoadData::UseDeviceKey() { khoaBiMat = KeyFromDevice(device::UniqueIdentifier(), khoaBiMat); }

}  // namespace vt
