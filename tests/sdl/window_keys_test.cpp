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
      // Ctrl-letters are their control codes: Ctrl-C is the break code 3.
      {SDLK_c, KMOD_LCTRL, Key::Char(3)},
      {SDLK_a, KMOD_LCTRL, Key::Char(1)},
      {SDLK_z, KMOD_RCTRL, Key::Char(26)},
      {SDLK_RIGHTBRACKET, KMOD_LCTRL, Key::Char(29)},
      {SDLK_BACKSLASH, KMOD_LCTRL, Key::Char(28)},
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
    EXPECT_EQ(KeyOfPress(c.key, c.modifiers), c.expected)
        << SDL_GetKeyName(c.key) << " with modifiers " << c.modifiers;
  }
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
