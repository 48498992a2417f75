// grel-patterns: the pattern designer's tools (PatternTool.h).
#include <string>
#include <vector>

#include "app/ResourceFolder.h"
#include "tools/patterns/PatternTool.h"

int main(int argc, char** argv) {
  return grel::PatternTool::Run(std::vector<std::string>(argv + 1, argv + argc), grel::ResourceFolder::ProgramDir());
}
