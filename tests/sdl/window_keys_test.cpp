#include "sdl/window_keys.h"

#include <gtest/gtest.h>

#include <vector>

namespace quadrell {
namespace {

constexpr Key Ext(ExtendedKey key) {
  return Key::Extended(key);
}
constexpr Key kOther = Ext(ExtendedKey::kOther);

TEST(WindowKeys, PressesAsTheProgramsKeys) {
  struct Case {
    SDL_Keycode key;
    Uint16 modifiers;
    std::optional<Key> expected;
    SDL_Scancode position = SDL_SCANCODE_UNKNOWN;
  };
  const Case cases[] = {
      {SDLK_RETURN, KMOD_NONE, Key::Char(13)},
      {SDLK_KP_ENTER, KMOD_NUM, Key::Char(13)},
      {SDLK_ESCAPE, KMOD_NONE, Key::Char(27)},
      {SDLK_BACKSPACE, KMOD_NONE, Key::Char(8)},
      {SDLK_TAB, KMOD_NONE, Key::Char(9)},
      {SDLK_LEFT, KMOD_NONE, Ext(ExtendedKey::kLeft)},
      {SDLK_LEFT, KMOD_LCTRL, Ext(ExtendedKey::kCtrlLeft)},
      {SDLK_RIGHT, KMOD_RCTRL, Ext(ExtendedKey::kCtrlRight)},
      {SDLK_UP, KMOD_NONE, Ext(ExtendedKey::kUp)},
      {SDLK_HOME, KMOD_LCTRL, Ext(ExtendedKey::kCtrlHome)},
      {SDLK_END, KMOD_NONE, Ext(ExtendedKey::kEnd)},
      {SDLK_END, KMOD_LCTRL, Ext(ExtendedKey::kCtrlEnd)},
      {SDLK_PAGEDOWN, KMOD_LCTRL, Ext(ExtendedKey::kCtrlPageDown)},
      {SDLK_PAGEUP, KMOD_NONE, kOther},
      {SDLK_INSERT, KMOD_NONE, Ext(ExtendedKey::kInsert)},
      {SDLK_DELETE, KMOD_NONE, Ext(ExtendedKey::kDelete)},
      {SDLK_F1, KMOD_NONE, Ext(ExtendedKey::kF1)},
      {SDLK_F12, KMOD_NONE, Ext(ExtendedKey::kF12)},
      {SDLK_F5, KMOD_LCTRL, kOther},
      {SDLK_PAUSE, KMOD_LCTRL, Ext(ExtendedKey::kBreak)},
      {SDLK_PAUSE, KMOD_NONE, kOther},
      // Ctrl-letters are their control codes, read by the key's place:
      // Ctrl-C is the break code 3, under a Russian layout too (where that
      // key is the Cyrillic es) and under French (where A and Q trade).
      {SDLK_c, KMOD_LCTRL, Key::Char(3), SDL_SCANCODE_C},
      {0x441, KMOD_LCTRL, Key::Char(3), SDL_SCANCODE_C},
      {SDLK_a, KMOD_LCTRL, Key::Char(17), SDL_SCANCODE_Q},
      {SDLK_a, KMOD_LCTRL, Key::Char(1), SDL_SCANCODE_A},
      {SDLK_z, KMOD_RCTRL, Key::Char(26), SDL_SCANCODE_Z},
      {SDLK_RIGHTBRACKET, KMOD_LCTRL, Key::Char(29), SDL_SCANCODE_RIGHTBRACKET},
      {0x44A, KMOD_LCTRL, Key::Char(29), SDL_SCANCODE_RIGHTBRACKET},
      {SDLK_BACKSLASH, KMOD_LCTRL, Key::Char(28), SDL_SCANCODE_BACKSLASH},
      {SDLK_c, KMOD_LCTRL | KMOD_LALT, std::nullopt, SDL_SCANCODE_C},
      // The keypad acts as the grey keys with Num Lock off; with it on its
      // digits come as text.
      {SDLK_KP_4, KMOD_NONE, Ext(ExtendedKey::kLeft)},
      {SDLK_KP_1, KMOD_LCTRL, Ext(ExtendedKey::kCtrlEnd)},
      {SDLK_KP_PERIOD, KMOD_NONE, Ext(ExtendedKey::kDelete)},
      {SDLK_KP_4, KMOD_NUM, std::nullopt},
      // Characters come as text; a modifier alone is no key.
      {SDLK_a, KMOD_NONE, std::nullopt},
      {SDLK_a, KMOD_LSHIFT, std::nullopt},
      {SDLK_LSHIFT, KMOD_LSHIFT, std::nullopt},
  };
  for (const Case& c : cases) {
    const SDL_Keysym keysym{.scancode = c.position, .sym = c.key, .mod = c.modifiers, .unused = 0};
    EXPECT_EQ(KeyOfPress(keysym), c.expected)
        << SDL_GetKeyName(c.key) << " at " << c.position << " with modifiers " << c.modifiers;
  }
}

// The window's own keys, by the key's place; everything else is the
// program's.
TEST(WindowKeys, ShortcutsOfTheWindowByPosition) {
  using enum WindowShortcut;
  struct Case {
    SDL_Scancode position;
    Uint16 modifiers;
    WindowShortcut expected;
  };
  const Case cases[] = {
      {SDL_SCANCODE_RETURN, KMOD_LALT, kFullScreen},
      {SDL_SCANCODE_KP_ENTER, KMOD_RALT, kFullScreen},
      {SDL_SCANCODE_F11, KMOD_NONE, kFullScreen},
      {SDL_SCANCODE_RETURN, KMOD_NONE, kNone},
      {SDL_SCANCODE_RETURN, KMOD_LALT | KMOD_LCTRL, kNone},
      {SDL_SCANCODE_F11, KMOD_LCTRL, kNone},
      {SDL_SCANCODE_A, KMOD_LALT, kAspect},
      {SDL_SCANCODE_A, KMOD_LCTRL, kNone},
      {SDL_SCANCODE_A, KMOD_LALT | KMOD_LSHIFT, kNone},
      {SDL_SCANCODE_C, KMOD_LCTRL | KMOD_LSHIFT, kCopy},
      {SDL_SCANCODE_C, KMOD_LCTRL, kNone},
      {SDL_SCANCODE_V, KMOD_RCTRL | KMOD_RSHIFT, kPasteClipboard},
      {SDL_SCANCODE_V, KMOD_LCTRL, kNone},
      {SDL_SCANCODE_INSERT, KMOD_LSHIFT, kPasteClipboard},
      {SDL_SCANCODE_INSERT, KMOD_NONE, kNone},
  };
  for (const Case& c : cases) {
    const SDL_Keysym keysym{.scancode = c.position, .sym = 0, .mod = c.modifiers, .unused = 0};
    EXPECT_EQ(ShortcutOfPress(keysym), c.expected)
        << SDL_GetScancodeName(c.position) << " with modifiers " << c.modifiers;
  }
}

// A paste can neither press ENTER nor act as Esc or Ctrl-C.
TEST(WindowKeys, PasteIsItsFirstLineTypedWithoutEnter) {
  EXPECT_EQ(KeysOfPaste("120"), (std::vector<Key>{Key::Char('1'), Key::Char('2'), Key::Char('0')}));
  EXPECT_EQ(KeysOfPaste("12\r\n8\n"), (std::vector<Key>{Key::Char('1'), Key::Char('2')}));
  EXPECT_EQ(KeysOfPaste("\n8"), std::vector<Key>{});
  EXPECT_EQ(KeysOfPaste("1\t\x1B\x03"),
            (std::vector<Key>{Key::Char('1'), Key::Char(9), kOther, kOther}));
  EXPECT_EQ(KeysOfPaste("\t"), std::vector<Key>{Key::Char(9)});
}

TEST(WindowKeys, TextInCodePage437OrRefused) {
  EXPECT_EQ(KeysOfText("12.5"),
            (std::vector<Key>{Key::Char('1'), Key::Char('2'), Key::Char('.'), Key::Char('5')}));
  // é, ½ and the double horizontal box line are in code page 437.
  EXPECT_EQ(KeysOfText("\xC3\xA9\xC2\xBD\xE2\x95\x90"),
            (std::vector<Key>{Key::Char(130), Key::Char(171), Key::Char(205)}));
  // The euro sign and an emoji are not; the glyph of code 13 would act as
  // ENTER; a broken byte is one refused character.
  EXPECT_EQ(KeysOfText("\xE2\x82\xAC"
                       "a"
                       "\xF0\x9F\x98\x80"),
            (std::vector<Key>{kOther, Key::Char('a'), kOther}));
  EXPECT_EQ(KeysOfText("\xE2\x99\xAA"), std::vector<Key>{kOther});
  EXPECT_EQ(KeysOfText("\xFF"
                       "b"),
            (std::vector<Key>{kOther, Key::Char('b')}));
}

}  // namespace
}  // namespace quadrell
