// The command line: the two options, and every other argument refused.
#include "shell/options.h"

#include <gtest/gtest.h>

namespace quadrell {
namespace {

// An empty optional means there is nothing to answer, so the caller goes on to run the program; a
// value carries the output texts and exit status to end with.
TEST(Options, NoArgumentRunsTheProgram) {
  EXPECT_FALSE(AnswerArguments("quadrell", {}).has_value());
}

TEST(Options, HelpAndVersionGoToStandardOutputWithStatusZero) {
  const auto help = AnswerArguments("quadrell", {"--help"});
  ASSERT_TRUE(help);
  EXPECT_EQ(help->status, 0);
  EXPECT_TRUE(help->out.starts_with("usage: quadrell [--help | --version]\n"));
  EXPECT_NE(help->out.find("man quadrell"), std::string::npos);
  EXPECT_EQ(help->errors, "");

  // The program name given here differs from the one expected back: the version line starts with
  // "quadrell" whichever name is passed.
  const auto version = AnswerArguments("quadrell-window", {"--version"});
  ASSERT_TRUE(version);
  EXPECT_EQ(version->status, 0);
  // The macro has to expand to a string literal, since it is joined to its neighbours at compile
  // time.
  EXPECT_EQ(version->out, "quadrell " QUADRELL_TEST_VERSION "\n");
}

// Each platform's help in its own words: what its user sees and does.
TEST(Options, HelpSpeaksOfThePlatformTheProgramRunsOn) {
  struct Case {
    const char* platform;
    HelpText help;
    // Matched as exact, case-sensitive substrings, line breaks included: rewrapping the help
    // between "console window" and "is closed" fails the Windows row.
    std::vector<std::string_view> said;
    std::vector<std::string_view> unsaid;
  };
  const Case cases[] = {
      {"terminal",
       TerminalHelp(),
       {"Ctrl-C breaks off", "128 + N after signal N", "TERM", "man quadrell"},
       {"console window", "Ctrl+Break"}},
      {"Windows console",
       WindowsConsoleHelp(),
       {"console window of at least 80 columns by 25 rows", "Properties", "Ctrl+Break",
        "129 when the console window\nis closed", "143 when Windows logs off or shuts down",
        "quadrell.txt"},
       {"terminal", "TERM", "signal", "man ", "Ctrl-"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.platform);
    const auto answer = AnswerArguments("quadrell", {"--help"}, c.help);
    // Guards the dereferences below; a failure here leaves the whole test, so later rows are not
    // tried.
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 0);
    EXPECT_TRUE(answer->out.starts_with("usage: quadrell [--help | --version]\n\nA full-screen"));
    for (const std::string_view words : c.said) {
      EXPECT_NE(answer->out.find(words), std::string::npos) << words;
    }
    for (const std::string_view words : c.unsaid) {
      EXPECT_EQ(answer->out.find(words), std::string::npos) << words;
    }
  }
}

TEST(Options, AnyOtherArgumentIsNamedOnStandardErrorWithStatusTwo) {
  struct Case {
    std::vector<std::string_view> arguments;
    const char* named;
  };
  // An option counts only when it stands alone: after "--help" or "--version" the second argument
  // is the one named, even if it is itself an option.
  const Case cases[] = {
      {{"-x"}, "-x"},
      {{"foo"}, "foo"},
      {{"--help", "foo"}, "foo"},
      {{"--version", "--help"}, "--help"},
      {{"-h"}, "-h"},
      // Control bytes are shown, never sent: no argument can move the cursor.
      {{"\x1b[2J\x9b"}, "\\x1B[2J\\x9B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    const auto answer = AnswerArguments("quadrell", c.arguments);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 2);
    EXPECT_EQ(answer->out, "");
    // Compared whole, so the escaped form must match too: byte 0x1B appears as the four characters
    // \x1B.
    EXPECT_EQ(answer->errors, std::string("quadrell: unexpected argument '") + c.named +
                                  "'\nusage: quadrell [--help | --version]\n");
  }
}

}  // namespace
}  // namespace quadrell
