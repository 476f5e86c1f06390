#include "console/device_run.h"

#include <exception>
#include <string>
#include <vector>

#include "console/device_console.h"
#include "console/endings.h"
#include "console/run_endings.h"
#include "console/text_screen.h"

namespace quadrell {
namespace {

// The run on the console; a device that cannot go on ends it with its line
// standing at column 1 of a line of its own, below whatever the cursor
// stood after.
int RunOnConsole(DeviceConsole& console, const std::function<int(Console&)>& procedure,
                 std::vector<std::string>& lines) {
  TextScreen screen(console);
  Console pair{console, screen};
  try {
    const int status = RunWithEndings(pair, procedure);
    // The device keeps its cursor where the program's cursor stands.
    screen.ShowCursor(CursorShape::kHidden);
    console.Flush();
    return status;
  } catch (const DeviceStop& stop) {
    if (!stop.message().empty() && screen.column() != 1) {
      try {
        screen.LineEnd();
        screen.ShowCursor(CursorShape::kHidden);
        console.Flush();
      } catch (const DeviceStop&) {
        // The screen has gone as well; the line still goes out.
      }
    }
    lines.push_back(stop.message());
    return stop.status();
  }
}

}  // namespace

int RunOnDevice(std::string_view program, const std::function<std::unique_ptr<Device>()>& open,
                const std::function<int(Console&)>& procedure, std::FILE* errors) {
  std::vector<std::string> lines;
  int status = 1;
  try {
    const std::unique_ptr<Device> device = open();
    DeviceConsole console(*device);
    std::vector<std::string> ending;
    status = RunOnConsole(console, procedure, ending);
    lines = console.reports();
    lines.insert(lines.end(), ending.begin(), ending.end());
  } catch (const std::exception& failure) {
    // Caught so that the device is given back before the program ends.
    lines.push_back(std::string(program) + ": " + failure.what());
    status = 1;
  }
  // Written once the device is gone, so that they stand on a console in its
  // usual state.
  for (const std::string& line : lines) {
    if (!line.empty()) {
      std::fprintf(errors, "%s\n", line.c_str());
    }
  }
  return status;
}

}  // namespace quadrell
