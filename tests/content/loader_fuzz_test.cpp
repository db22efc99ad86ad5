// Mutated copies of the real content against every content loader and the validator's checks:
// truncations, type swaps, huge numbers, deep nesting, removed keys and wrong-typed lists, from
// a fixed seed. No loader may crash or let an exception out, and a loader that refuses a file
// names it in its report. Runs under the sanitizers with the rest of the tests.

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/rig.h"
#include "engine/audio/sound_bank.h"
#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/render/asset_file.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model_format.h"
#include "engine/render/sky_material.h"
#include "engine/scene/data_loader.h"
#include "engine/scene/engine.h"
#include "engine/scene/json_reader.h"
#include "localization/language_tables.h"
#include "online/flag_pictures.h"
#include "progression/task_book.h"
#include "tools/validate_content/content_checks.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <sstream>

#include <unistd.h>

namespace vt {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

constexpr unsigned kSeed = 20261225;
/// Files of each kind mutated (all when a kind has fewer), and mutations of each file.
constexpr std::size_t kFilesPerKind = 3;
constexpr int kMutationsPerFile = 21;
/// Nesting past the parser's cap, and nesting within it that reaches the loaders.
constexpr int kTooDeep = 100000;
constexpr int kDeepButParsed = kMaxJsonDepth - 20;

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

/// Runs a loader that reports through the log and returns its lines.
std::vector<std::string> Logged(const std::function<void()>& load) {
  std::vector<std::string> lines;
  LogSink previous = SetLogSink([&](std::string_view line) { lines.emplace_back(line); });
  load();
  SetLogSink(std::move(previous));
  return lines;
}

std::vector<std::string> ParsedBy(const fs::path& file,
                                  const std::function<void(const Json&, std::vector<std::string>&)>& read) {
  std::vector<std::string> errors;
  Json doc;
  std::string error;
  if (!ReadJsonFile(file.string(), doc, error)) errors.push_back(error);
  else read(doc, errors);
  return errors;
}

/// A loader under test: its folder below the content root and how it reads one file there,
/// returning every problem it reported.
struct Loader {
  const char* kind;
  fs::path folder;
  std::function<std::vector<std::string>(const fs::path& file, const std::string& name)> load;
  /// Whether the files of the folder's subfolders are the loader's too.
  bool recursive = true;
};

// Every node of a document, to pick mutation sites from.
void Nodes(Json& j, std::vector<Json*>& out) {
  out.push_back(&j);
  if (j.is_structured())
    for (Json& child : j) Nodes(child, out);
}

class Mutator {
 public:
  explicit Mutator(unsigned seed) : rng_(seed) {}

  std::size_t Pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }

  /// One of the nodes that pass `test`; null when none does.
  template <class Test>
  Json* PickWhere(const std::vector<Json*>& nodes, Test test) {
    std::vector<Json*> fit;
    for (Json* n : nodes)
      if (test(*n)) fit.push_back(n);
    return fit.empty() ? nullptr : fit[Pick(fit.size())];
  }

  /// One mutation of the text of a file; `truncated` tells that the result cannot be JSON.
  std::string Mutate(const std::string& text, int which, bool& truncated) {
    truncated = false;
    Json doc;
    std::string error;
    if (!ParseJson(text, doc, error)) return text;
    std::vector<Json*> nodes;
    Nodes(doc, nodes);
    Json& site = *nodes[Pick(nodes.size())];
    switch (which % 7) {
      case 0: {
        // Cut before the last closing bracket: never a whole document.
        truncated = true;
        const std::size_t last = text.find_last_of("]}");
        return text.substr(0, Pick(std::max<std::size_t>(last, 1)));
      }
      case 1: {
        static const Json kSwaps[] = {Json(5), Json("x"), Json(true), Json(nullptr), Json::array(), Json::object(),
                                      Json(-0.5)};
        Json swap = kSwaps[Pick(std::size(kSwaps))];
        while (swap.type() == site.type()) swap = kSwaps[Pick(std::size(kSwaps))];
        site = std::move(swap);
        break;
      }
      case 2: {
        static const Json kHuge[] = {Json(1e308), Json(-1e308), Json(std::numeric_limits<std::int64_t>::max()),
                                     Json(std::numeric_limits<std::uint64_t>::max()),
                                     Json(std::numeric_limits<std::int64_t>::min()), Json(-1), Json(4e-320)};
        Json* number = PickWhere(nodes, [](const Json& n) { return n.is_number(); });
        (number ? *number : site) = kHuge[Pick(std::size(kHuge))];
        break;
      }
      case 3: {
        Json deep = site;
        for (int i = 0; i < kDeepButParsed; ++i) deep = Json::array({std::move(deep)});
        site = std::move(deep);
        break;
      }
      case 4:
        if (Json* o = PickWhere(nodes, [](const Json& n) { return n.is_object() && !n.empty(); })) {
          auto it = o->begin();
          std::advance(it, Pick(o->size()));
          o->erase(it.key());
        }
        break;
      case 5:
        if (Json* a = PickWhere(nodes, [](const Json& n) { return n.is_array() && !n.empty(); })) {
          const bool wrap = Pick(2) == 0;
          for (Json& e : *a) e = wrap ? Json::array({e}) : e.is_string() ? Json(7) : Json("seven");
        }
        break;
      default: {
        static const Json kDocuments[] = {Json::array(), Json::object(), Json(5), Json(nullptr)};
        doc = kDocuments[Pick(std::size(kDocuments))];
        break;
      }
    }
    return doc.dump(1);
  }

 private:
  std::mt19937 rng_;
};

class LoaderFuzzTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    source_ = new fs::path(ContentRoot());
    // ctest runs each test in its own process, several at once.
    root_ = new fs::path(fs::temp_directory_path() / ("vt_loader_fuzz_" + std::to_string(::getpid())));
    fs::remove_all(*root_);
    fs::create_directories(*root_ / "localization");
    fs::copy(*source_ / "assets", *root_ / "assets", fs::copy_options::recursive);
    fs::copy(*source_ / "localization" / "tables", *root_ / "localization" / "tables", fs::copy_options::recursive);
    SetContentRoot(*root_);
    previousSink_ = new LogSink(SetLogSink([](std::string_view) {}));
    engine_ = new Engine();
    PrepareContentChecks();
  }
  static void TearDownTestSuite() {
    delete engine_;
    SetLogSink(std::move(*previousSink_));
    delete previousSink_;
    SetContentRoot(*source_);
    fs::remove_all(*root_);
    delete root_;
    delete source_;
  }

  static std::vector<Loader> Loaders() {
    auto built = [](bool scene) {
      return [scene](const fs::path& file, const std::string& name) {
        Staging staging;
        LoadReport report;
        Json doc;
        std::string error;
        PrefabLibrary::Clear();
        const std::string source = fs::relative(file, *root_ / "assets").string();
        if (!ReadJsonFile(file.string(), doc, error)) {
          report.errors.push_back(error);
        } else if (scene) {
          if (const Json* roots = SceneRoots(doc, source, report))
            for (const Json& node : *roots) BuildObject(node, staging.holder, report, source, true);
          ResolveAbsolute(report, staging.holder);
        } else {
          BuildObject(doc, staging.holder, report, source, true);
          report.absolute.clear();
        }
        PrefabLibrary::Clear();
        (void)name;
        return report.errors;
      };
    };
    auto tables = [](const fs::path&, const std::string&) {
      std::string error;
      if (LoadLanguageTables(*root_ / "localization" / "tables", error)) return std::vector<std::string>{};
      return std::vector<std::string>{error};
    };
    return {
        {"scene", "assets/scenes", built(true)},
        {"prefab", "assets/prefabs", built(false)},
        {"chunk", "assets/chunks", built(false)},
        {"clip", "assets/clips",
         [](const fs::path& f, const std::string& name) {
           return ParsedBy(f, [&](const Json& j, auto& errors) { AnimationClip::FromJson(j, name, errors); });
         }},
        {"animator", "assets/animators",
         [](const fs::path& f, const std::string& name) {
           return ParsedBy(f, [&](const Json& j, auto& errors) { AnimatorController::FromJson(j, name, errors); });
         }},
        {"model", "assets/models",
         [](const fs::path&, const std::string& name) { return Logged([&] { LoadModelMesh(name); }); }},
        {"material", "assets/materials",
         [](const fs::path& f, const std::string& name) {
           Json data;
           std::string error;
           const bool sky = ReadJsonFile(f.string(), data, error) && AssetKind(data) == "sky";
           return Logged([&] {
             if (sky) LoadSkyMaterialAsset(name);
             else LoadMaterialAsset(name);
           });
         }},
        {"table", "localization/tables", tables},
        {"sound", "assets/sounds",
         [](const fs::path&, const std::string&) {
           std::vector<std::string> errors;
           ReadSoundBank(kSoundBankIndex, errors);
           return errors;
         }},
        {"rig template", "assets/rigs/templates",
         [](const fs::path& f, const std::string&) {
           return ParsedBy(f, [&](const Json& j, auto& errors) { RigTemplate::FromJson(j, f.filename().string(), errors); });
         }},
        {"rig look", "assets/rigs",
         [](const fs::path& f, const std::string&) {
           return ParsedBy(f, [&](const Json& j, auto& errors) {
             RigLook look = BodyPlan().DefaultLook();
             BodyPlan().ReadLook(j, f.filename().string(), look, errors);
           });
         },
         false},
        {"flag", "assets/flags",
         [](const fs::path&, const std::string&) { return LoadFlagBook(*root_ / "assets" / "flags").errors; }},
        {"task book", "assets/tasks",
         [](const fs::path& f, const std::string&) {
           std::vector<TaskDef> tasks;
           std::vector<std::string> errors;
           LoadTaskBook(f, f.filename().string(), tasks, errors);
           return errors;
         }},
    };
  }

  /// The real body plan, that looks are read over.
  static const RigTemplate& BodyPlan() {
    static const std::shared_ptr<const RigTemplate> plan = [] {
      Json doc;
      std::string error;
      std::vector<std::string> errors;
      const fs::path file = *source_ / "assets" / "rigs" / "templates" / "humanoid.json";
      EXPECT_TRUE(ReadJsonFile(file.string(), doc, error)) << error;
      return RigTemplate::FromJson(doc, file.filename().string(), errors);
    }();
    return *plan;
  }

  /// A hidden holder for what one load builds.
  struct Staging {
    Staging() : holder(Engine::Current().CreateObject("Fuzz")) { holder->SetActive(false); }
    ~Staging() { Engine::Current().DestroyNow(holder); }
    SceneObject* holder;
  };

  /// Files of a folder, a few picked by the seed when there are many.
  static std::vector<fs::path> Pick(const Loader& loader, Mutator& m) {
    std::vector<fs::path> files;
    auto add = [&](const fs::directory_entry& e) {
      if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    };
    const fs::path folder = *root_ / loader.folder;
    if (loader.recursive) std::for_each(fs::recursive_directory_iterator(folder), {}, add);
    else std::for_each(fs::directory_iterator(folder), {}, add);
    std::sort(files.begin(), files.end());
    while (files.size() > kFilesPerKind) files.erase(files.begin() + static_cast<std::ptrdiff_t>(m.Pick(files.size())));
    return files;
  }

  static std::string NameIn(const fs::path& file, const fs::path& folder) {
    return fs::relative(file, folder).replace_extension().string();
  }

  static inline fs::path* source_ = nullptr;
  static inline fs::path* root_ = nullptr;
  static inline LogSink* previousSink_ = nullptr;
  static inline Engine* engine_ = nullptr;
};

bool Names(const std::vector<std::string>& lines, const std::string& file) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(file) != std::string::npos; });
}

TEST_F(LoaderFuzzTest, TheRealContentLoadsCleanly) {
  for (const Loader& loader : Loaders()) {
    Mutator m(kSeed);
    for (const fs::path& file : Pick(loader, m))
      EXPECT_THAT(loader.load(file, NameIn(file, *root_ / loader.folder)), ::testing::IsEmpty()) << file.filename();
  }
}

TEST_F(LoaderFuzzTest, MutatedFilesAreRefusedByNameWithoutACrash) {
  for (const Loader& loader : Loaders()) {
    Mutator m(kSeed);
    for (const fs::path& file : Pick(loader, m)) {
      const std::string original = ReadText(file);
      const std::string label = file.filename().string();
      const std::string stem = file.stem().string();
      for (int i = 0; i < kMutationsPerFile; ++i) {
        bool truncated = false;
        WriteText(file, m.Mutate(original, i, truncated));
        std::vector<std::string> report;
        try {
          report = loader.load(file, NameIn(file, *root_ / loader.folder));
        } catch (const std::exception& e) {
          ADD_FAILURE() << loader.kind << " " << label << ", mutation " << i << ": exception " << e.what();
        }
        if (truncated) {
          EXPECT_FALSE(report.empty()) << loader.kind << " " << label << " accepted a truncated file";
        }
        // A file that still parses may break another one of the loader's through it (a song
        // naming an instrument that went away): then that one is named.
        const bool eachNamesAFile = std::all_of(report.begin(), report.end(), [](const std::string& l) {
          return l.find(".json") != std::string::npos;
        });
        if (!report.empty()) {
          EXPECT_TRUE(Names(report, stem) || (!truncated && eachNamesAFile))
              << loader.kind << " " << label << ": " << report.front();
        }
      }
      WriteText(file, original);
    }
  }
}

TEST_F(LoaderFuzzTest, TooDeepNestingIsRefusedByEveryLoader) {
  const std::string deep = std::string(kTooDeep, '[') + std::string(kTooDeep, ']');
  for (const Loader& loader : Loaders()) {
    Mutator m(kSeed);
    const fs::path file = Pick(loader, m).front();
    const std::string original = ReadText(file);
    WriteText(file, deep);
    const std::vector<std::string> report = loader.load(file, NameIn(file, *root_ / loader.folder));
    WriteText(file, original);
    EXPECT_THAT(report, ::testing::Contains(AllOf(HasSubstr(file.filename().string()), HasSubstr("nested deeper"))))
        << loader.kind;
  }
}

TEST_F(LoaderFuzzTest, TheValidatorReportsAMutatedFileOfEachKind) {
  PrefabLibrary::Clear();
  // The unchanged track's clear paths are proven by validate_content's own test.
  ASSERT_THAT(CheckContent({.proveClearPaths = false}), ::testing::IsEmpty());
  Mutator m(kSeed);
  for (const Loader& loader : Loaders()) {
    const fs::path file = Pick(loader, m).front();
    const std::string original = ReadText(file);
    // A document of the wrong shape, then a random mutation.
    bool truncated = false;
    for (const std::string& text : {std::string("[]"), m.Mutate(original, static_cast<int>(m.Pick(7)), truncated)}) {
      WriteText(file, text);
      const bool refused = !loader.load(file, NameIn(file, *root_ / loader.folder)).empty();
      std::vector<std::string> problems;
      try {
        PrefabLibrary::Clear();
        // The clear-path proof reads the chunks: it runs on a randomly mutated chunk, and for
        // the other kinds (or a chunk refused whole) it would only repeat the unchanged proof.
        const bool mutatedChunk = std::string_view(loader.kind) == "chunk" && text != "[]";
        problems = CheckContent({.proveClearPaths = mutatedChunk});
      } catch (const std::exception& e) {
        ADD_FAILURE() << loader.kind << ": exception " << e.what();
      }
      if (refused) {
        EXPECT_TRUE(Names(problems, file.stem().string())) << loader.kind << " " << file.filename();
      }
    }
    WriteText(file, original);
  }
  PrefabLibrary::Clear();
}

}  // namespace
}  // namespace vt
