#pragma once
// The checks of the game's content, shared by validate_content, package_builder and the
// loaders' fuzz test: every file loads without a problem through the game's own loaders, and
// the track keeps its rules (world/track_rules.h). One line per problem, naming the file.

#include <filesystem>
#include <string>
#include <vector>

namespace vt {

/// Registers what content refers to (components, sounds, flag and world sprites). Once per
/// process, with an Engine current.
void PrepareContentChecks();

struct ContentCheckOptions {
  /// The clear-path proof of every chunk and join at every speed: the slowest check by far.
  bool proveClearPaths = true;
};

/// Every problem of the content under ContentRoot().
std::vector<std::string> CheckContent(const ContentCheckOptions& options = {});

/// The chunk templates of a folder: its package.json and every template, which must load
/// without errors and keep the template rules. Files are named "<label>/<file>".
std::vector<std::string> CheckChunkFolder(const std::filesystem::path& chunks, const std::string& label = "chunks");

}  // namespace vt
