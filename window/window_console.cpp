/*
 * Runs the text console in an SDL window. Output calls change the stored cells or cursor and mark
 * the picture stale; ShowChanges later paints it, uploads it as a texture and presents it. Input
 * flows from SDL events through HandleEvent into the key queue, which ReadKey empties from the
 * front. Blocking calls share WaitForEvents, which sleeps until an event, a blink change, the
 * bell's end or a deadline and then redraws. Two clocks are in play: the blink clock sets the
 * phases, SDL's ticks time the waits and the bell.
 */
#include "window/window_console.h"

#include <algorithm>
#include <string>

#include "window/blink_timing.h"
#include "window/window_keys.h"
#include "window/window_renderer.h"
#include "window/window_scaling.h"

namespace quadrell {
namespace {

constexpr char kTitle[] = "QUADRELL";
// Room left for the window's title bar when the first size is chosen.
constexpr int kTitleBarAllowance = 48;

struct WindowDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
struct RendererDeleter {
  void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};
struct TextureDeleter {
  void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};

// SDL's video system for as long as the console lives.
class VideoSystem {
 public:
  VideoSystem() {
    // A calculator waiting for a key is no reason to keep the screen awake.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      throw WindowUnavailable(std::string("cannot open a window: ") + SDL_GetError());
    }
  }
  ~VideoSystem() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
  }
  VideoSystem(const VideoSystem&) = delete;
  VideoSystem& operator=(const VideoSystem&) = delete;
};

[[noreturn]] void Unavailable(const char* what) {
  throw WindowUnavailable(std::string(what) + ": " + SDL_GetError());
}

// The largest integer scale that fits the desktop the window stands on.
int DesktopScale(SDL_Window* window, bool aspectCorrected) {
  // Before the window exists the first display is asked; the same display stands in when SDL
  // reports an error as a negative index.
  const int display = window != nullptr ? std::max(0, SDL_GetWindowDisplayIndex(window)) : 0;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0) {
    return 1;
  }
  return LargestScale(usable.w, usable.h - kTitleBarAllowance, aspectCorrected);
}

bool Held(Uint16 modifiers, Uint16 mask) {
  return (modifiers & mask) != 0;
}

}  // namespace

// The member order matters: members are destroyed in reverse, so the texture goes before its
// renderer, the renderer before its window, and SDL's video system last. The same holds when the
// constructor throws halfway.
struct WindowConsole::Sdl {
  VideoSystem video;
  std::unique_ptr<SDL_Window, WindowDeleter> window;
  std::unique_ptr<SDL_Renderer, RendererDeleter> renderer;
  std::unique_ptr<SDL_Texture, TextureDeleter> texture;

  Sdl() {
    const int scale = DesktopScale(nullptr, false);
    window.reset(SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  kPictureWidth * scale, kPictureHeight * scale,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window) {
      Unavailable("cannot open a window");
    }
    KeepWholePicture(false);
    renderer.reset(CreateWindowRenderer(window.get()));
    if (!renderer) {
      Unavailable("cannot draw in the window");
    }
    // Nearest-neighbour scaling: dots stay sharp at every size.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // SDL reads the scale quality hint when a texture is created, so the hint has to be set before
    // this call.
    texture.reset(SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_RGB888,
                                    SDL_TEXTUREACCESS_STREAMING, kPictureWidth, kPictureHeight));
    if (!texture) {
      Unavailable("cannot make the screen's picture");
    }
    // Characters reach the key queue as text events, which SDL sends only while text input is on.
    SDL_StartTextInput();
  }

  // Never smaller than the picture at scale 1, so that it always fits
  // whole.
  void KeepWholePicture(bool aspectCorrected) {
    SDL_SetWindowMinimumSize(window.get(), kPictureWidth, PictureHeight(aspectCorrected));
  }

  // A window (not full screen) takes the new shape's largest scale, as
  // when it opened.
  void Reshape(bool aspectCorrected) {
    KeepWholePicture(aspectCorrected);
    if ((SDL_GetWindowFlags(window.get()) & SDL_WINDOW_FULLSCREEN) == 0) {
      const int scale = DesktopScale(window.get(), aspectCorrected);
      SDL_SetWindowSize(window.get(), kPictureWidth * scale,
                        PictureHeight(aspectCorrected) * scale);
      const int display = std::max(0, SDL_GetWindowDisplayIndex(window.get()));
      SDL_SetWindowPosition(window.get(), SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                            SDL_WINDOWPOS_CENTERED_DISPLAY(display));
    }
  }

  Placement Place(bool aspectCorrected) const {
    int width = 0;
    int height = 0;
    // Asks for the size in pixels, not window units: on a high-DPI display the two can differ, and
    // the picture is placed in pixels.
    SDL_GetRendererOutputSize(renderer.get(), &width, &height);
    return PlacePicture(width, height, aspectCorrected);
  }
};

WindowConsole::WindowConsole(BlinkClock blinkClock)
    : sdl_(std::make_unique<Sdl>()), blinkClock_(std::move(blinkClock)) {
  if (!blinkClock_) {
    blinkClock_ = [] { return SDL_GetTicks64(); };
  }
  shownPhases_ = PhasesAt(blinkClock_());
}

WindowConsole::~WindowConsole() = default;

void WindowConsole::PutCell(int row, int column, Cell cell) {
  cells_.PutCell(row, column, cell);
  // Only marked here and painted in ShowChanges, so a run of cell writes costs one repaint.
  pictureStale_ = true;
}

void WindowConsole::ScrollUp(std::uint8_t attribute) {
  cells_.ScrollUp(attribute);
  pictureStale_ = true;
}

void WindowConsole::FillRows(int firstRow, int lastRow, std::uint8_t attribute) {
  cells_.FillRows(firstRow, lastRow, attribute);
  pictureStale_ = true;
}

void WindowConsole::SetCursor(int row, int column, CursorShape shape) {
  const CursorView cursor{.row = row, .column = column, .shape = shape};
  // Setting the cursor to what it already is leaves the picture alone, so repeated calls cause no
  // redraw.
  if (cursor.row != cursor_.row || cursor.column != cursor_.column ||
      cursor.shape != cursor_.shape) {
    cursor_ = cursor;
    pictureStale_ = true;
  }
}

void WindowConsole::Bell() {
  // SDL's ticks rather than the blink clock, because NextWake and Settle compare the bell's end
  // with SDL's ticks.
  bell_.Ring(SDL_GetTicks64());
}

bool WindowConsole::KeyWaiting() {
  PumpEvents();
  return !keys_.empty();
}

Key WindowConsole::ReadKey() {
  // Output still pending is shown first, so the user sees it before the program blocks for a key.
  ShowChanges();
  PumpEvents();
  while (keys_.empty()) {
    // Keys typed before the window was closed are still read.
    ThrowIfClosed();
    // Returns for blink changes and the bell's end as well as for events, hence the loop around
    // it.
    WaitForEvents(0);
  }
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

void WindowConsole::DiscardKeys() {
  PumpEvents();
  keys_.clear();
}

void WindowConsole::Flush() {
  ShowChanges();
}

void WindowConsole::WaitBriefly(std::chrono::milliseconds duration) {
  ShowChanges();
  const std::uint64_t deadline = SDL_GetTicks64() + static_cast<std::uint64_t>(duration.count());
  // Closing the window ends the wait early but does not throw here; ReadKey throws once the queue
  // is empty.
  while (SDL_GetTicks64() < deadline && !closed_) {
    WaitForEvents(deadline);
  }
}

Picture WindowConsole::ReadFrame() {
  ShowChanges();
  // Drawn again even when nothing changed, since the back buffer's contents are not defined after
  // a present. The pixels must be read before the present below for the same reason.
  DrawFrame();
  const Placement place = sdl_->Place(aspectCorrected_);
  Picture frame{.width = place.width, .height = place.height, .pixels = {}};
  frame.pixels.resize(static_cast<std::size_t>(place.width) * place.height);
  const SDL_Rect area{place.x, place.y, place.width, place.height};
  SDL_RenderReadPixels(sdl_->renderer.get(), &area, SDL_PIXELFORMAT_RGB888, frame.pixels.data(),
                       place.width * static_cast<int>(sizeof(std::uint32_t)));
  for (std::uint32_t& pixel : frame.pixels) {
    // The top byte of this pixel format is unused and may hold anything; clearing it gives the
    // 0xRRGGBB that Picture holds and compares.
    pixel &= 0xFFFFFF;
  }
  SDL_RenderPresent(sdl_->renderer.get());
  return frame;
}

void WindowConsole::HandleEvent(const SDL_Event& event) {
  // The text of a window shortcut's letter comes right after its press.
  const bool swallowText = swallowText_;
  // Cleared by whatever event comes next, so that a shortcut without a text event cannot swallow a
  // letter typed later.
  swallowText_ = false;
  switch (event.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        closed_ = true;
      } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                 event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        frameStale_ = true;
      }
      break;
    case SDL_KEYDOWN:
      HandlePress(event.key);
      break;
    case SDL_TEXTINPUT:
      if (swallowText) {
        break;
      }
      for (const Key key : KeysOfText(event.text.text)) {
        keys_.push_back(key);
      }
      break;
    default:
      break;
  }
}

// Alt-Enter and Alt-A belong to the window (full screen, the 4:3 aspect);
// every other press goes to the program.
void WindowConsole::HandlePress(const SDL_KeyboardEvent& press) {
  const Uint16 modifiers = press.keysym.mod;
  if (Held(modifiers, KMOD_ALT) && !Held(modifiers, KMOD_CTRL)) {
    if (press.keysym.sym == SDLK_RETURN && press.repeat == 0) {
      const bool full = (SDL_GetWindowFlags(sdl_->window.get()) & SDL_WINDOW_FULLSCREEN) != 0;
      SDL_SetWindowFullscreen(sdl_->window.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
      frameStale_ = true;
      return;
    }
    if (press.keysym.sym == SDLK_a) {
      // Set for repeats too: a held key can send text again with each repeat, though the aspect
      // flips only on the first press.
      swallowText_ = true;
      if (press.repeat == 0) {
        aspectCorrected_ = !aspectCorrected_;
        sdl_->Reshape(aspectCorrected_);
        frameStale_ = true;
      }
      return;
    }
  }
  // Ordinary characters give no key here, because they arrive as text events; queuing both would
  // double them.
  if (const std::optional<Key> key = KeyOfPress(press.keysym.sym, modifiers)) {
    keys_.push_back(*key);
  }
}

void WindowConsole::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    HandleEvent(event);
  }
}

// When the next blink phase or the end of the bell's tone is due; 0 when
// nothing is due and the wait may last until an event comes.
std::uint64_t WindowConsole::NextWake() const {
  const bool cursorShown = cursor_.shape != CursorShape::kHidden;
  std::uint64_t wake = NextPhaseChange(blinkClock_(), HasBlinkingCell(cells_.cells()), cursorShown);
  if (wake != 0) {
    // The blink clock may run apart from SDL's: wait for the same span.
    wake = SDL_GetTicks64() + (wake - blinkClock_());
  }
  const std::uint64_t bellEnd = bell_.EndsAt();
  // The earlier of the two wins; a zero means that side has nothing due and must not count as the
  // earliest.
  if (bellEnd != 0 && (wake == 0 || bellEnd < wake)) {
    wake = bellEnd;
  }
  return wake;
}

void WindowConsole::WaitForEvents(std::uint64_t deadline) {
  std::uint64_t wake = NextWake();
  if (deadline != 0 && (wake == 0 || deadline < wake)) {
    wake = deadline;
  }
  SDL_Event event;
  bool got = false;
  if (wake == 0) {
    got = SDL_WaitEvent(&event) != 0;
  } else {
    const std::uint64_t now = SDL_GetTicks64();
    // A wake time already past gives a timeout of 0, which only polls; the unsigned difference
    // would otherwise wrap to a huge number.
    const int timeout = wake > now ? static_cast<int>(wake - now) : 0;
    got = SDL_WaitEventTimeout(&event, timeout) != 0;
  }
  if (got) {
    HandleEvent(event);
  }
  // Takes in the rest of the queue before drawing, so a burst of events leads to at most one
  // present.
  PumpEvents();
  bell_.Settle(SDL_GetTicks64());
  ShowChanges();
}

// Works in two stages. A stale picture is repainted and uploaded, which also makes the frame
// stale; a stale frame alone, as after a resize, just draws the existing texture again. A phase
// change counts only if a blinking cell or a visible cursor would show it.
void WindowConsole::ShowChanges() {
  const BlinkPhases phases = PhasesAt(blinkClock_());
  if (phases.textShown != shownPhases_.textShown && HasBlinkingCell(cells_.cells())) {
    pictureStale_ = true;
  }
  if (phases.cursorShown != shownPhases_.cursorShown && cursor_.shape != CursorShape::kHidden) {
    pictureStale_ = true;
  }
  if (pictureStale_) {
    PaintScreen(cells_.cells(), cursor_, phases, picture_);
    // Updated only with a repaint, so it tells which phases the picture holds, not which ones the
    // clock last gave.
    shownPhases_ = phases;
    SDL_UpdateTexture(sdl_->texture.get(), nullptr, picture_.pixels.data(),
                      kPictureWidth * static_cast<int>(sizeof(std::uint32_t)));
    pictureStale_ = false;
    frameStale_ = true;
  }
  if (frameStale_) {
    DrawFrame();
    SDL_RenderPresent(sdl_->renderer.get());
    ++presents_;
    frameStale_ = false;
  }
}

void WindowConsole::DrawFrame() {
  SDL_Renderer* renderer = sdl_->renderer.get();
  // The black clear fills the borders that the placed picture leaves free. Presenting is left to
  // the callers, as ReadFrame has to read the pixels first.
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, SDL_ALPHA_OPAQUE);
  SDL_RenderClear(renderer);
  const Placement place = sdl_->Place(aspectCorrected_);
  const SDL_Rect area{place.x, place.y, place.width, place.height};
  SDL_RenderCopy(renderer, sdl_->texture.get(), nullptr, &area);
}

void WindowConsole::ThrowIfClosed() const {
  if (closed_) {
    throw WindowClosed();
  }
}

}  // namespace quadrell
