// Checks every content file of the game: prefabs, scenes and chunk templates load without
// errors against the components' declared fields; clips, animators, models, materials, skies,
// text tables, fonts, flags and the sound bank read cleanly; and the track keeps its rules.
// One line per problem; exit status 1 on any.
//   validate_content [CONTENT_ROOT]

#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/scene/engine.h"
#include "tools/validate_content/content_checks.h"

#include <cstdio>

int main(int argc, char** argv) {
  if (argc > 1) vt::SetContentRoot(argv[1]);
  // Content problems are what this tool reports; the engine's own log lines would repeat them.
  vt::SetLogSink([](std::string_view) {});
  vt::Engine engine;
  vt::PrepareContentChecks();
  const std::vector<std::string> problems = vt::CheckContent();
  for (const std::string& p : problems) std::printf("%s\n", p.c_str());
  if (!problems.empty()) {
    std::printf("validate_content: %zu problems\n", problems.size());
    return 1;
  }
  std::printf("validate_content: all content loads and keeps the track's rules\n");
  return 0;
}
