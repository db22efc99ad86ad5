#pragma once
// Each test gets default Modules, a fresh store in a temporary folder, a fixed device and a
// fixed date.

#include "core/modules.h"
#include "core/save_load_data.h"
#include "engine/device/device.h"
#include "engine/store/preferences.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace vt::test {

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("vt-core-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    ResetModulesToDefaults();
    SaveLoadData::ResetKey();
    device::SetUniqueIdentifierOverride("a1b2c3d4e5f6");
    device::SetSystemLanguageOverride("English");
    device::SetNowOverride(device::LocalDateTime{2026, 12, 23, 10, 30, 0, 3});
    OpenStore();
  }
  void TearDown() override {
    SaveLoadData::store = nullptr;
    store.reset();
    device::SetUniqueIdentifierOverride("");
    device::SetSystemLanguageOverride("");
    device::SetNowOverride(std::nullopt);
    ResetModulesToDefaults();
    SaveLoadData::ResetKey();
    std::filesystem::remove_all(dir);
  }
  /// Opens the store again, as a new process would.
  void OpenStore() {
    SaveLoadData::store = nullptr;
    store = std::make_unique<Preferences>();
    ASSERT_TRUE(store->Open(dir));
    SaveLoadData::store = store.get();
  }
  /// A new process start: defaults, the store read again, the load.
  void Restart() {
    ResetModulesToDefaults();
    SaveLoadData::ResetKey();
    OpenStore();
    Modules.LoadDataSave();
  }

  std::filesystem::path dir;
  std::unique_ptr<Preferences> store;
};

}  // namespace vt::test
