// The program under every entry of the installed terminfo database, each in
// a pseudo-terminal of its own: through the title screen and the menu to
// option 8, every byte recorded. Every entry that can place the cursor is
// drawn, and only with the questions its entry allows; every other one is
// refused with its reason and nothing written. Every entry drawn receives
// only sequences its entry defines (or extensions it announces), and the
// counts are printed with the rest.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
// After everything else: it defines many short macros.
#include <term.h>

namespace quadrell {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr const char* kDatabaseFolders[] = {"/etc/terminfo", "/lib/terminfo",
                                            "/usr/share/terminfo"};
// Fewer than this: only the base entries are installed, not the database.
constexpr std::size_t kWholeDatabase = 1000;
constexpr std::size_t kRunsAtOnce = 24;
// The program has drawn what it will for now when nothing comes for this.
constexpr auto kQuiet = 150ms;
constexpr auto kPatience = 10s;

std::vector<std::string> EntryNames() {
  std::set<std::string> names;
  for (const char* folder : kDatabaseFolders) {
    DIR* top = opendir(folder);
    if (top == nullptr) {
      continue;
    }
    while (const dirent* letter = readdir(top)) {
      if (letter->d_name[0] == '.') {
        continue;
      }
      const std::string sub = std::string(folder) + "/" + letter->d_name;
      if (DIR* inner = opendir(sub.c_str())) {
        while (const dirent* entry = readdir(inner)) {
          if (entry->d_name[0] != '.') {
            names.insert(entry->d_name);
          }
        }
        closedir(inner);
      }
    }
    closedir(top);
  }
  return {names.begin(), names.end()};
}

// One run of the program under one entry.
struct ProgramRun {
  std::string name;
  pid_t pid = -1;
  int master = -1;
  int errors = -1;
  std::string output;
  std::string errorText;
  int typed = 0;  // 0 nothing yet, 1 ENTER at the title, 2 "8" ENTER at the menu
  Clock::time_point started;
  Clock::time_point lastOutput;
  int status = -1;
  bool done = false;
};

ProgramRun Start(const std::string& name) {
  ProgramRun run;
  run.name = name;
  run.master = posix_openpt(O_RDWR | O_NOCTTY);
  grantpt(run.master);
  unlockpt(run.master);
  const std::string terminalName = ptsname(run.master);
  int errorPipe[2];
  if (pipe(errorPipe) != 0) {
    ADD_FAILURE() << "pipe";
    return run;
  }
  const std::string term = "TERM=" + name;
  run.pid = fork();
  if (run.pid == 0) {
    setsid();
    const int terminal = open(terminalName.c_str(), O_RDWR);
    dup2(terminal, 0);
    dup2(terminal, 1);
    dup2(errorPipe[1], 2);
    char* environment[] = {const_cast<char*>(term.c_str()), const_cast<char*>("LANG=C.UTF-8"),
                           const_cast<char*>("HOME=/nonexistent"), nullptr};
    char program[] = QUADRELL_PROGRAM;
    char* arguments[] = {program, nullptr};
    execve(program, arguments, environment);
    _exit(127);
  }
  close(errorPipe[1]);
  run.errors = errorPipe[0];
  run.started = run.lastOutput = Clock::now();
  return run;
}

void ReadAll(int fd, std::string& into) {
  char buffer[65536];
  const ssize_t count = read(fd, buffer, sizeof buffer);
  if (count > 0) {
    into.append(buffer, static_cast<std::size_t>(count));
  }
}

// Types ENTER at the title and 8 ENTER at the menu, each once the screen is
// quiet, and collects everything until the program ends.
void Step(ProgramRun& run) {
  pollfd fds[2] = {{run.master, POLLIN, 0}, {run.errors, POLLIN, 0}};
  poll(fds, 2, 0);
  if ((fds[0].revents & POLLIN) != 0) {
    ReadAll(run.master, run.output);
    run.lastOutput = Clock::now();
  }
  if ((fds[1].revents & POLLIN) != 0) {
    ReadAll(run.errors, run.errorText);
  }
  int status = 0;
  if (waitpid(run.pid, &status, WNOHANG) == run.pid) {
    // What is still on its way.
    while (poll(fds, 1, 20) > 0 && (fds[0].revents & POLLIN) != 0) {
      const std::size_t before = run.output.size();
      ReadAll(run.master, run.output);
      if (run.output.size() == before) {
        break;
      }
    }
    ReadAll(run.errors, run.errorText);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.done = true;
    return;
  }
  const Clock::time_point now = Clock::now();
  if (now - run.started > kPatience) {
    kill(run.pid, SIGKILL);
    return;
  }
  if (now - run.lastOutput > kQuiet && run.typed < 2) {
    const char* keys = run.typed == 0 ? "\r" : "8\r";
    [[maybe_unused]] const ssize_t written =
        write(run.master, keys, std::char_traits<char>::length(keys));
    ++run.typed;
    run.lastOutput = now;
  }
}

std::vector<ProgramRun> RunAll(const std::vector<std::string>& names) {
  std::vector<ProgramRun> finished;
  std::vector<ProgramRun> running;
  std::size_t next = 0;
  while (next < names.size() || !running.empty()) {
    while (running.size() < kRunsAtOnce && next < names.size()) {
      running.push_back(Start(names[next++]));
    }
    for (ProgramRun& run : running) {
      Step(run);
    }
    for (auto it = running.begin(); it != running.end();) {
      if (it->done) {
        close(it->master);
        close(it->errors);
        finished.push_back(std::move(*it));
        it = running.erase(it);
      } else {
        ++it;
      }
    }
    poll(nullptr, 0, 2);
  }
  return finished;
}

// What an entry says, as the tests weigh it.
struct Entry {
  enum Kind { kDrawn, kHardCopy, kGeneric, kNoCup } kind = kNoCup;
  bool announcesExtensions = false;  // XT
  bool trueColour = false;
  // Every string the program may send, with the parameters it could use.
  std::set<std::string> sequences;
  char padCharacter = '\0';  // what padding is sent as
  bool stateful = false;     // its strings keep variables of their own
};

std::string WithoutPadding(const std::string& text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '$' && i + 1 < text.size() && text[i + 1] == '<') {
      const std::size_t end = text.find('>', i);
      if (end != std::string::npos) {
        i = end;
        continue;
      }
    }
    plain += text[i];
  }
  return plain;
}

void AddFormatted(Entry& entry, const char* capability, const std::vector<std::vector<int>>& sets) {
  const char* value = tigetstr(capability);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) {
    return;
  }
  for (const std::vector<int>& p : sets) {
    std::vector<int> a = p;
    a.resize(9, 0);
    const char* made = tiparm(value, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]);
    if (made != nullptr && *made != '\0') {
      entry.sequences.insert(WithoutPadding(made));
    }
  }
}

Entry EntryOf(const std::string& name) {
  Entry entry;
  int error = 0;
  {
#if defined(__SANITIZE_ADDRESS__)
    // The library keeps what it read of an entry it declines (hc, gn).
    __lsan::ScopedDisabler keptByTheLibrary;
#endif
    if (setupterm(name.c_str(), -1, &error) != 0) {
      error = error == 1 ? 1 : 0;
    } else {
      error = -2;  // loaded
    }
  }
  if (error != -2) {
    entry.kind = error == 1 ? Entry::kHardCopy : Entry::kGeneric;
    return entry;
  }
  entry.announcesExtensions = tigetflag("XT") > 0;
  entry.trueColour = tigetflag("RGB") > 0 || tigetflag("Tc") > 0;
  const auto has = [](const char* name) {
    const char* value = tigetstr(name);
    return value != nullptr && value != reinterpret_cast<char*>(-1);
  };
  // The cursor can be placed by cup, by hpa and vpa, or from home.
  const bool addressable =
      has("cup") || (has("hpa") && has("vpa")) ||
      (has("home") && (has("cud1") || has("cud")) && (has("cuf1") || has("cuf")));
  entry.kind = addressable ? Entry::kDrawn : Entry::kNoCup;
  const char* pad = tigetstr("pad");
  entry.padCharacter = pad != nullptr && pad != reinterpret_cast<char*>(-1) ? pad[0] : '\0';
  for (int i = 0; strnames[i] != nullptr; ++i) {
    const char* value = tigetstr(strnames[i]);
    if (value != nullptr && value != reinterpret_cast<char*>(-1) &&
        std::string_view(value).find("%p") == std::string_view::npos) {
      entry.sequences.insert(WithoutPadding(value));
    }
    // Strings that keep state in the terminal's own variables give what
    // the calls before them stored: not known here.
    if (value != nullptr && value != reinterpret_cast<char*>(-1)) {
      const std::string_view text(value);
      for (std::size_t at = text.find("%P"); at != std::string_view::npos;
           at = text.find("%P", at + 2)) {
        entry.stateful =
            entry.stateful || (at + 2 < text.size() && text[at + 2] >= 'A' && text[at + 2] <= 'Z');
      }
    }
  }
  std::vector<std::vector<int>> places, rows, counts, colours, regions, renditions, shapes;
  for (int r = 0; r < 25; ++r) {
    rows.push_back({r});
    for (int c = 0; c < 80; ++c) {
      places.push_back({r, c});
    }
    for (int b = r; b < 25; ++b) {
      regions.push_back({r, b});
    }
  }
  for (int n = 0; n <= 80; ++n) {
    counts.push_back({n});
  }
  const int colourCount = std::min(std::max(tigetnum("colors"), 0), 256);
  for (int c = 0; c < colourCount; ++c) {
    colours.push_back({c});
  }
  // A direct-colour entry is given the standard palette's values.
  if (tigetflag("RGB") > 0) {
    for (const int rgb :
         {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA, 0x555555,
          0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF}) {
      colours.push_back({rgb});
    }
  }
  for (int bits = 0; bits < 512; ++bits) {
    std::vector<int> p;
    for (int b = 0; b < 9; ++b) {
      p.push_back((bits >> b) & 1);
    }
    renditions.push_back(p);
  }
  for (int s = 0; s <= 8; ++s) {
    shapes.push_back({s});
  }
  AddFormatted(entry, "cup", places);
  for (const char* one : {"hpa", "cuf", "cub", "cud", "cuu", "ech", "indn", "rin", "ich", "dch"}) {
    AddFormatted(entry, one, counts);
  }
  AddFormatted(entry, "vpa", rows);
  AddFormatted(entry, "csr", regions);
  for (const char* colour : {"setaf", "setab", "setf", "setb"}) {
    AddFormatted(entry, colour, colours);
  }
  AddFormatted(entry, "sgr", renditions);
  AddFormatted(entry, "Ss", shapes);
  AddFormatted(entry, "Se", {{}});
  AddFormatted(entry, "Sync", {{0}, {1}});
  // REP's glyph is text; what follows it is the sequence.
  const char* rep = tigetstr("rep");
  if (rep != nullptr && rep != reinterpret_cast<char*>(-1)) {
    for (int n = 1; n <= 80; ++n) {
      const std::string made = WithoutPadding(tiparm(rep, 'x', n));
      if (made.starts_with("x") && made.size() > 1) {
        entry.sequences.insert(made.substr(1));
      }
    }
  }
  del_curterm(cur_term);
  return entry;
}

// The extensions an entry with XT announces: the questions and the modes
// set after their answers.
const std::vector<std::string> kXtermExtensions = {
    "\x1b[?2026$p", "\x1b[?u",  "\x1b[6n", "\x1bP$q q\x1b\\", "\x1b[?2026h",
    "\x1b[?2026l",  "\x1b[>1u", "\x1b[<u", "\x1b[25H",        "\x1b[8;25;80t"};

bool Printable(unsigned char byte) {
  return byte >= 0x20 && byte != 0x7f;
}

// Whether every control byte of `output` begins one of the entry's own
// sequences (or an extension it announces); the first that does not.
std::optional<std::string> ForeignSequence(const std::string& sent, const Entry& entry) {
  std::set<std::string> known = entry.sequences;
  if (entry.announcesExtensions) {
    known.insert(kXtermExtensions.begin(), kXtermExtensions.end());
  }
  std::size_t longest = 0;
  std::array<bool, 256> starts{};
  for (const std::string& sequence : known) {
    longest = std::max(longest, sequence.size());
    starts[static_cast<unsigned char>(sequence[0])] = true;
  }
  // Padding, as the entry's delays ask for it at the line's speed, may
  // stand anywhere in a sequence.
  std::string output = sent;
  std::erase(output, entry.padCharacter);
  for (std::size_t i = 0; i < output.size();) {
    const auto byte = static_cast<unsigned char>(output[i]);
    if (Printable(byte) && !starts[byte]) {
      ++i;
      continue;
    }
    std::size_t matched = 0;
    for (std::size_t length = std::min(longest, output.size() - i); length > 0; --length) {
      if (known.contains(output.substr(i, length))) {
        matched = length;
        break;
      }
    }
    if (matched == 0 && entry.trueColour && output.compare(i, 2, "\x1b[") == 0) {
      const std::size_t end = output.find_first_not_of("0123456789;", i + 2);
      if (end != std::string::npos && output[end] == 'm') {
        matched = end + 1 - i;
      }
    }
    if (matched == 0 && Printable(byte)) {
      ++i;  // text that only begins like a sequence
      continue;
    }
    if (matched == 0) {
      const std::size_t end =
          output.find_first_of("@ABCDEFGHIJKLMNOPQRSTUVWXYZ`abcdefghijklmnopqrstuvwxyz~\\", i + 1);
      return output.substr(i, end == std::string::npos ? 8 : end + 1 - i);
    }
    i += matched;
  }
  return std::nullopt;
}

std::string Shown(const std::string& bytes) {
  return ::testing::PrintToString(bytes);
}

TEST(TerminfoDatabase, EveryEntryThatCanPlaceTheCursorIsDrawnAndNoOtherIs) {
  const std::vector<std::string> names = EntryNames();
  if (names.size() < kWholeDatabase) {
    GTEST_SKIP() << "only " << names.size()
                 << " terminfo entries installed (scripts/need test installs ncurses-term)";
  }
  const std::vector<ProgramRun> runs = RunAll(names);
  std::map<std::string, int> refused;
  int drawn = 0;
  int conforming = 0;
  int stateful = 0;
  std::map<std::string, int> firstForeign;
  for (const ProgramRun& run : runs) {
    SCOPED_TRACE(run.name);
    const Entry entry = EntryOf(run.name);
    if (entry.kind != Entry::kDrawn) {
      static const char* const kReasons[] = {"", "(hc)", "(gn)", "(no cup)"};
      const char* reason = kReasons[entry.kind];
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.output, "") << "nothing written before a refusal";
      EXPECT_NE(run.errorText.find(reason), std::string::npos) << run.errorText;
      EXPECT_EQ(std::count(run.errorText.begin(), run.errorText.end(), '\n'), 1);
      ++refused[reason];
      continue;
    }
    EXPECT_EQ(run.status, 0) << run.errorText;
    EXPECT_NE(run.output.find("QUADRELL"), std::string::npos) << "drawn";
    ++drawn;
    if (!entry.announcesExtensions) {
      for (const char* question : {"\x1b[?2026$p", "\x1b[?u", "\x1b[6n", "\x1bP$q"}) {
        EXPECT_EQ(run.output.find(question), std::string::npos) << Shown(question);
      }
    }
    const std::optional<std::string> foreign = ForeignSequence(run.output, entry);
    if (entry.stateful) {
      ++stateful;
      continue;
    }
    EXPECT_EQ(foreign, std::nullopt) << "a sequence the entry does not define";
    if (!foreign) {
      ++conforming;
    } else {
      ++firstForeign[*foreign];
    }
  }
  std::string commonest;
  int most = 0;
  for (const auto& [sequence, count] : firstForeign) {
    if (count > most) {
      commonest = sequence;
      most = count;
    }
  }
  std::printf(
      "terminfo database: %zu entries, %d drawn, %d of them receiving only their entry's "
      "sequences, %d whose strings keep variables of their own not checked; refused: %d (hc), "
      "%d (gn), %d (no cup); the commonest first foreign sequence: %s in %d entries\n",
      runs.size(), drawn, conforming, stateful, refused["(hc)"], refused["(gn)"],
      refused["(no cup)"], Shown(commonest).c_str(), most);
}

}  // namespace
}  // namespace quadrell
