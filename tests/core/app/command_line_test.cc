/*
 * Checks which start argument is taken as the page file, and how an editor command line is split
 * into words.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "platform/launcher.h"

namespace quorvex {
namespace {

TEST(PageFileArgument, FirstArgumentThatIsNoOption) {
  using Args = std::vector<std::string>;
  // A lone -- ends the options, so -odd.s2 after it is a file; an empty argument counts as no
  // file.
  const struct {
    Args args;
    std::optional<std::string> file;
  } cases[] = {
      {{}, std::nullopt},
      {{"/books/a.s2"}, "/books/a.s2"},
      {{"-x", "b.s2", "c.s2"}, "b.s2"},
      {{"--", "-odd.s2"}, "-odd.s2"},
      {{"--"}, std::nullopt},
      {{"-x", ""}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(PageFileArgument(c.args), c.file);
}

TEST(EditorCommand, WordsAreSplitAndNothingIsInterpreted) {
  using Words = std::vector<std::string>;
  EXPECT_EQ(SplitEditorCommand("gedit"), (Words{"gedit"}));
  EXPECT_EQ(SplitEditorCommand("  code\t--wait "), (Words{"code", "--wait"}));
  // Only blanks and tabs separate words; shell characters stay inside them as plain text.
  EXPECT_EQ(SplitEditorCommand("vi; rm -rf ~ $(x)"), (Words{"vi;", "rm", "-rf", "~", "$(x)"}));
  EXPECT_TRUE(SplitEditorCommand(" \t").empty());
}

}  // namespace
}  // namespace quorvex
