/*
 * Opens an SDL window with an OpenGL ES 3.0 context and feeds SDL's events to the engine. The
 * constructor settles the window, the context and the sample count. Poll then drains SDL's queue:
 * pointer, key, text and wheel events are queued on Input, which applies them in its own phase,
 * while window events come back as flags and a new surface size goes to Screen. The button and
 * finger counts live in State between polls, because a press can last over many of them.
 */
#include "engine/platform/window.h"

#include <SDL2/SDL.h>
#include <fmt/format.h>

#include <optional>

#include "engine/platform/input.h"
#include "engine/platform/screen.h"

namespace cf {

// A zero in mouseButtons or fingers means no press of that kind is under way. The value of
// pointerFinger counts only while fingers is above zero, as the next first touch overwrites it.
struct Window::State {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  int mouseButtons = 0;  ///< Fingers the mouse's held buttons count as.
  int fingers = 0;
  SDL_FingerID pointerFinger = 0;  ///< The finger that moves the pointer.
};

namespace {

/// The engine's key for an SDL key, if it tells that key apart.
std::optional<Key> KeyOf(SDL_Keycode code) {
  switch (code) {
    case SDLK_BACKQUOTE:
      return Key::Backquote;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_DELETE:
      return Key::Delete;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_HOME:
      return Key::Home;
    case SDLK_END:
      return Key::End;
    case SDLK_PAGEUP:
      return Key::PageUp;
    case SDLK_PAGEDOWN:
      return Key::PageDown;
    default:
      // Poll drops such keys; the characters they type still arrive as SDL_TEXTINPUT.
      return std::nullopt;
  }
}

// SDL reads these attributes when it creates the window and the context, so they must be set
// before both. The reset clears what an earlier attempt left behind.
void SetContextAttributes(int samples) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
}

}  // namespace

Window::Window(const WindowOptions& options) : state(std::make_unique<State>()) {
  // Touches are handled as touches; neither kind of event should stand in for the other.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    throw PlatformError(
        fmt::format("cannot open a window ({}); with no display, set SDL_VIDEODRIVER=offscreen",
                    SDL_GetError()));

  // With high DPI allowed, the surface can have more pixels than the window has points, hence the
  // conversions further down.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  std::string failure;
  // Halves the sample count until a context is made: 4, 2, 1, then 0, after which it gives up. The
  // window is made anew each time, since its pixel format is fixed at creation.
  for (int wanted = options.samples; !state->context; wanted /= 2) {
    SetContextAttributes(wanted);
    state->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (state->window) state->context = SDL_GL_CreateContext(state->window);
    if (!state->context) {
      // Copied before the window is destroyed, as later SDL calls may replace the error text.
      failure = SDL_GetError();
      if (state->window) SDL_DestroyWindow(state->window);
      state->window = nullptr;
      if (wanted == 0) break;
    }
  }
  if (!state->context) {
    // The destructor does not run when the constructor throws, so the subsystems are given back
    // here.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw PlatformError(fmt::format("OpenGL ES 3.0 is not available ({})", failure));
  }
  SDL_GL_MakeCurrent(state->window, state->context);
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  int buffers = 0;
  // The driver may grant another count than was asked for, so the real one is read back; without
  // multisample buffers it stays 0.
  SDL_GL_GetAttribute(SDL_GL_MULTISAMPLEBUFFERS, &buffers);
  if (buffers > 0) SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples);
}

// Undoes the constructor in reverse: the context goes before its window, and SDL's subsystems go
// last.
Window::~Window() {
  SDL_GL_DeleteContext(state->context);
  SDL_DestroyWindow(state->window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

glm::ivec2 Window::DrawableSize() const {
  glm::ivec2 size;
  SDL_GL_GetDrawableSize(state->window, &size.x, &size.y);
  return size;
}

glm::ivec2 Window::Size() const {
  glm::ivec2 size;
  SDL_GetWindowSize(state->window, &size.x, &size.y);
  return size;
}

// A window that is hidden does not count as minimised, even if both flags are set.
bool Window::IsMinimised() const {
  return (SDL_GetWindowFlags(state->window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) ==
         SDL_WINDOW_MINIMIZED;
}

void Window::FillDeviceInfo(DeviceInfo& device) const {
  const glm::ivec2 pixels = DrawableSize();
  device.screenWidth = pixels.x;
  device.screenHeight = pixels.y;
  device.safeArea = {0, 0, static_cast<float>(pixels.x), static_cast<float>(pixels.y)};
  float diagonal = 0;
  const int display = SDL_GetWindowDisplayIndex(state->window);
  // SDL's figure is scaled from points to pixels: 96 with 1080 pixels across 540 points gives 192.
  // It is 0 when the display or its density is unknown.
  device.dpi = display >= 0 && SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) == 0
                   ? diagonal * static_cast<float>(pixels.x) / static_cast<float>(Size().x)
                   : 0;
}

WindowEvents Window::Poll(Input& input, Screen& screen) {
  WindowEvents events;
  const glm::ivec2 pixels = DrawableSize();
  const glm::ivec2 points = Size();
  // The floor of 1 avoids dividing by zero for a window without extent.
  const glm::vec2 scale = glm::vec2(pixels) / glm::max(glm::vec2(points), glm::vec2(1));
  // Window points from the top left to surface pixels from the bottom left.
  auto fromPoints = [&](int x, int y) {
    // The half aims at the middle of the point. At scale 2 on a surface 1920 pixels high, point
    // (10, 0) becomes (21, 1919).
    return glm::vec2((static_cast<float>(x) + 0.5f) * scale.x,
                     static_cast<float>(pixels.y) - (static_cast<float>(y) + 0.5f) * scale.y);
  };
  // SDL gives touches as fractions of the window from its top left, so they need only the pixel
  // size and a flip of y.
  auto fromFinger = [&](float x, float y) {
    return glm::vec2(x * static_cast<float>(pixels.x), (1 - y) * static_cast<float>(pixels.y));
  };
  auto buttonFingers = [](Uint8 button) { return button == SDL_BUTTON_RIGHT ? 2 : 1; };

  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        events.quit = true;
        break;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            events.focusGained = true;
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            events.focusLost = true;
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
            events.minimised = true;
            break;
          case SDL_WINDOWEVENT_RESTORED:
            events.restored = true;
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            events.resized = true;
            break;
          case SDL_WINDOWEVENT_CLOSE:
            events.quit = true;
            break;
          default:
            break;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (event.button.which == SDL_TOUCH_MOUSEID) break;
        // Only the first button starts a press and sets its finger count; others pressed meanwhile
        // are ignored.
        if (state->mouseButtons == 0) {
          state->mouseButtons = buttonFingers(event.button.button);
          input.QueueDown(fromPoints(event.button.x, event.button.y), state->mouseButtons);
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID || state->mouseButtons == 0) break;
        // The press ends once neither the left nor the right button is down, so letting go of one
        // while holding the other keeps it going.
        if ((SDL_GetMouseState(nullptr, nullptr) & (SDL_BUTTON_LMASK | SDL_BUTTON_RMASK)) == 0) {
          state->mouseButtons = 0;
          input.QueueUp(fromPoints(event.button.x, event.button.y), 0);
        }
        break;
      case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID)
          input.QueueMove(fromPoints(event.motion.x, event.motion.y));
        break;
      case SDL_FINGERDOWN:
        // The first finger down steers the pointer; later ones only raise the count.
        if (state->fingers++ == 0) state->pointerFinger = event.tfinger.fingerId;
        input.QueueDown(fromFinger(event.tfinger.x, event.tfinger.y), state->fingers);
        break;
      case SDL_FINGERMOTION:
        // Other fingers must not move the pointer, or it would jump between them.
        if (event.tfinger.fingerId == state->pointerFinger)
          input.QueueMove(fromFinger(event.tfinger.x, event.tfinger.y));
        break;
      case SDL_FINGERUP:
        // Keeps the count from going negative on a lift that had no matching touch.
        if (state->fingers == 0) break;
        --state->fingers;
        if (state->fingers == 0 || event.tfinger.fingerId == state->pointerFinger)
          input.QueueUp(fromFinger(event.tfinger.x, event.tfinger.y), state->fingers);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (std::optional<Key> key = KeyOf(event.key.keysym.sym))
          input.QueueKey(*key, event.type == SDL_KEYDOWN);
        break;
      case SDL_TEXTINPUT:
        input.QueueText(event.text.text);
        break;
      case SDL_MOUSEWHEEL:
        // Prefers the fractional wheel step of smooth scrolling and falls back to whole lines when
        // that is zero.
        if (event.wheel.which != SDL_TOUCH_MOUSEID)
          input.QueueScroll(event.wheel.preciseY != 0 ? event.wheel.preciseY
                                                      : static_cast<float>(event.wheel.y));
        break;
      default:
        break;
    }
  }
  // The comparison also catches a size that differs without an event. The size is read again
  // because the one above was taken before the events were handled. Passing no safe area makes it
  // the whole surface.
  if (events.resized || screen.Size() != pixels) {
    const glm::ivec2 now = DrawableSize();
    screen.SetSize(now.x, now.y);
  }
  return events;
}

void Window::WaitForEvents(int timeoutMilliseconds) {
  SDL_WaitEventTimeout(nullptr, timeoutMilliseconds);
}

void Window::Swap() { SDL_GL_SwapWindow(state->window); }

void Window::SetDrawableSize(glm::ivec2 pixels) {
  // SDL sizes windows in points, so pixels are divided by the current scale: at scale 2, 1080
  // pixels ask for 540 points. Fractions are cut off.
  const glm::vec2 scale = glm::vec2(DrawableSize()) / glm::max(glm::vec2(Size()), glm::vec2(1));
  SDL_SetWindowSize(state->window, static_cast<int>(static_cast<float>(pixels.x) / scale.x),
                    static_cast<int>(static_cast<float>(pixels.y) / scale.y));
}

}  // namespace cf
