// The main menu as the byte measurements see it: the program's own MainMenu
// drawn on a memory console, taken as the frame the terminal would be sent
// when the menu waits for its selection.
#pragma once

#include <string>

#include "console/console.h"
#include "console/memory_console.h"
#include "console/text_screen.h"
#include "screens/main_menu.h"
#include "terminal/render_state.h"

namespace quadrell::bench {

inline std::string Padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// The menu with nothing typed yet, the cursor at the selection.
inline Frame MenuFrame() {
  MemoryConsole memory;
  TextScreen screen(memory);
  Console console{memory, screen};
  RunUntilWaiting(console, [](Console& menu) { MainMenu(menu); });
  Frame frame = memory.frame();
  frame.scrolls = 0;
  return frame;
}

}  // namespace quadrell::bench
