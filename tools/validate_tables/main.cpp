// validate_tables [TABLES_DIR]: checks the language tables and their fonts; prints one line per
// problem and exits with 1 when there is any. TABLES_DIR defaults to localization/tables.
#include <cstring>
#include <iostream>

#include "tools/validate_tables/table_check.h"

int main(int argc, char** argv) {
  if (argc > 2 || (argc == 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0))) {
    std::cerr << "usage: validate_tables [TABLES_DIR]   (default: localization/tables)\n";
    return argc > 2 ? 2 : 0;
  }
  const std::filesystem::path dir = argc == 2 ? argv[1] : "localization/tables";
  const vt::tablecheck::Problems problems = vt::tablecheck::ValidateTablesDir(dir);
  for (const std::string& line : problems) std::cout << line << '\n';
  if (!problems.empty()) {
    std::cerr << "validate_tables: " << problems.size() << " problem(s) in " << dir.string() << '\n';
    return 1;
  }
  std::cout << "validate_tables: " << dir.string() << " is fine\n";
  return 0;
}
