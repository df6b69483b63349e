#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/TempDir.h"

namespace {

// The name history is kept beside the program, under its name as it started: a program
// whose file is replaced while it runs keeps writing where its next start reads.
TEST(ProgramPathTest, IsTheOneTheProgramStartedAsAfterItsFileIsReplaced) {
  TempDir dir;
  const std::string program = dir.File("QZ_HOME");
  std::filesystem::copy_file(PROGRAM_PATH_PROBE, program);
  std::filesystem::permissions(program, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
  FILE* output = ::popen(program.c_str(), "r");
  ASSERT_NE(output, nullptr);
  char line[4096];
  std::string lines;
  while (std::fgets(line, sizeof line, output)) lines += line;
  EXPECT_EQ(::pclose(output), 0);
  EXPECT_EQ(lines, program + ".INI\n" + program + ".INI\n");
}

}  // namespace
