#include "platform/sdl/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "platform/files.h"
#include "platform/input_state.h"
#include "platform/pointer_sprite.h"
#include "platform/wall_clock.h"
#include "platform/window_scaling.h"

namespace tess {
namespace {

// Set-1 scan codes of the SDL (USB) scan codes the program knows.
int SetOneScan(SDL_Scancode sc) {
    switch (sc) {
        case SDL_SCANCODE_ESCAPE: return 1;
        case SDL_SCANCODE_1: return 2;
        case SDL_SCANCODE_2: return 3;
        case SDL_SCANCODE_3: return 4;
        case SDL_SCANCODE_4: return 5;
        case SDL_SCANCODE_5: return 6;
        case SDL_SCANCODE_6: return 7;
        case SDL_SCANCODE_7: return 8;
        case SDL_SCANCODE_8: return 9;
        case SDL_SCANCODE_9: return 10;
        case SDL_SCANCODE_0: return 11;
        case SDL_SCANCODE_MINUS: return 12;
        case SDL_SCANCODE_EQUALS: return 13;
        case SDL_SCANCODE_BACKSPACE: return 14;
        case SDL_SCANCODE_TAB: return 15;
        case SDL_SCANCODE_Q: return 16;
        case SDL_SCANCODE_W: return 17;
        case SDL_SCANCODE_E: return 18;
        case SDL_SCANCODE_R: return 19;
        case SDL_SCANCODE_T: return 20;
        case SDL_SCANCODE_Y: return 21;
        case SDL_SCANCODE_U: return 22;
        case SDL_SCANCODE_I: return 23;
        case SDL_SCANCODE_O: return 24;
        case SDL_SCANCODE_P: return 25;
        case SDL_SCANCODE_LEFTBRACKET: return 26;
        case SDL_SCANCODE_RIGHTBRACKET: return 27;
        case SDL_SCANCODE_RETURN: return 28;
        case SDL_SCANCODE_KP_ENTER: return 28;
        case SDL_SCANCODE_A: return 30;
        case SDL_SCANCODE_S: return 31;
        case SDL_SCANCODE_D: return 32;
        case SDL_SCANCODE_F: return 33;
        case SDL_SCANCODE_G: return 34;
        case SDL_SCANCODE_H: return 35;
        case SDL_SCANCODE_J: return 36;
        case SDL_SCANCODE_K: return 37;
        case SDL_SCANCODE_L: return 38;
        case SDL_SCANCODE_SEMICOLON: return 39;
        case SDL_SCANCODE_APOSTROPHE: return 40;
        case SDL_SCANCODE_GRAVE: return 41;
        case SDL_SCANCODE_BACKSLASH: return 43;
        case SDL_SCANCODE_Z: return 44;
        case SDL_SCANCODE_X: return 45;
        case SDL_SCANCODE_C: return 46;
        case SDL_SCANCODE_V: return 47;
        case SDL_SCANCODE_B: return 48;
        case SDL_SCANCODE_N: return 49;
        case SDL_SCANCODE_M: return 50;
        case SDL_SCANCODE_COMMA: return 51;
        case SDL_SCANCODE_PERIOD: return 52;
        case SDL_SCANCODE_SLASH: return 53;
        case SDL_SCANCODE_KP_MULTIPLY: return 55;
        case SDL_SCANCODE_SPACE: return 57;
        case SDL_SCANCODE_F1: return 59;
        case SDL_SCANCODE_F2: return 60;
        case SDL_SCANCODE_F3: return 61;
        case SDL_SCANCODE_F4: return 62;
        case SDL_SCANCODE_F5: return 63;
        case SDL_SCANCODE_F6: return 64;
        case SDL_SCANCODE_F7: return 65;
        case SDL_SCANCODE_F8: return 66;
        case SDL_SCANCODE_F9: return 67;
        case SDL_SCANCODE_F10: return 68;
        case SDL_SCANCODE_HOME: case SDL_SCANCODE_KP_7: return 71;
        case SDL_SCANCODE_UP: case SDL_SCANCODE_KP_8: return 72;
        case SDL_SCANCODE_PAGEUP: case SDL_SCANCODE_KP_9: return 73;
        case SDL_SCANCODE_KP_MINUS: return 74;
        case SDL_SCANCODE_LEFT: case SDL_SCANCODE_KP_4: return 75;
        case SDL_SCANCODE_KP_5: return 76;
        case SDL_SCANCODE_RIGHT: case SDL_SCANCODE_KP_6: return 77;
        case SDL_SCANCODE_KP_PLUS: return 78;
        case SDL_SCANCODE_END: case SDL_SCANCODE_KP_1: return 79;
        case SDL_SCANCODE_DOWN: case SDL_SCANCODE_KP_2: return 80;
        case SDL_SCANCODE_PAGEDOWN: case SDL_SCANCODE_KP_3: return 81;
        case SDL_SCANCODE_INSERT: case SDL_SCANCODE_KP_0: return 82;
        case SDL_SCANCODE_DELETE: case SDL_SCANCODE_KP_PERIOD: return 83;
        default: return 0;
    }
}

// Video drivers that show nothing on any screen.
bool InvisibleVideoDriver(const char* name) {
    return SDL_strcasecmp(name, "offscreen") == 0 || SDL_strcasecmp(name, "dummy") == 0 ||
           SDL_strcasecmp(name, "evdev") == 0;
}

class WindowHost final : public Host {
public:
    ~WindowHost() override {
        if (enlarged_) SDL_DestroyTexture(enlarged_);
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    bool Init(const WindowOptions& o, std::string& error) {
        // With neither an X nor a Wayland display named there is nothing to
        // show a window on (and probing for one only adds messages of the
        // display libraries), unless a video driver is asked for by name.
        if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") && !SDL_getenv("SDL_VIDEODRIVER")) {
            error = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
            return false;
        }
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = SDL_GetError();
            return false;
        }
        // Without a display SDL falls back to a driver that draws nowhere;
        // the program would then run unseen until killed. Such a driver is
        // used only when asked for by name (SDL_VIDEODRIVER).
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
        if (driver && InvisibleVideoDriver(driver) && !(asked && SDL_strcasecmp(asked, driver) == 0)) {
            error = "no display to show it on";
            return false;
        }
        const int scale = o.scale < 1 ? 1 : o.scale;
        windowed_ = {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640 * scale, 480 * scale};
        if (!OpenWindow(o.fullscreen)) {
            error = SDL_GetError();
            return false;
        }
        SDL_ShowCursor(SDL_DISABLE);
        script_.commands = o.script;
        scripted_ = o.scripted;
        return true;
    }

    void Present(Screen& s) override {
        bool pointerChanged = in_.pointerShown != shownPointer_ ||
                              (in_.pointerShown && (in_.mouseX != shownX_ || in_.mouseY != shownY_));
        if (!s.dirty && !pointerChanged && texHeight_ == s.height) return;
        Render(s);
        SDL_RenderPresent(renderer_);
        s.dirty = false;
        shownPointer_ = in_.pointerShown;
        shownX_ = in_.mouseX;
        shownY_ = in_.mouseY;
    }

    // Draws the screen (and the pointer) into the renderer without
    // presenting it: on a 4:3 picture as large as the window allows, scaled
    // sharply (window_scaling.h).
    void Render(const Screen& s) {
        if (!texture_ || texHeight_ != s.height) {
            if (texture_) SDL_DestroyTexture(texture_);
            texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_STREAMING,
                                         Screen::kWidth, s.height);
            texHeight_ = s.height;
        }
        rgb_.resize(static_cast<size_t>(Screen::kWidth) * s.height);
        for (size_t i = 0; i < rgb_.size(); ++i) rgb_[i] = s.paletteRgb[s.pixels[i] & 15];
        if (in_.pointerShown) DrawPointerSprite(rgb_, s.height, in_.mouseX, in_.mouseY, 0x000000, 0xFFFFFF);
        SDL_UpdateTexture(texture_, nullptr, rgb_.data(), Screen::kWidth * 4);
        // The size is asked every time, and the renderer's viewport set to
        // the whole window again: a switch to full screen or a resize need
        // not have been announced by an event yet (without a window manager
        // it may never be), and the renderer would go on drawing into the
        // old size.
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        picture_ = PlacePicture(w, h, s.height);
        SDL_Texture* shown = Enlarged(s.height);
        SDL_RenderSetViewport(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        const SDL_Rect to{picture_.x, picture_.y, picture_.width, picture_.height};
        SDL_RenderCopy(renderer_, shown, nullptr, &to);
    }

    // The screen enlarged by the picture's whole multiples, to be reduced
    // smoothly to the picture; the screen itself when the picture is a whole
    // multiple of it (or the enlargement cannot be made: then it is only
    // filtered).
    SDL_Texture* Enlarged(int rows) {
        const int ew = Screen::kWidth * picture_.wholeX, eh = rows * picture_.wholeY;
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
        if (ew == picture_.width && eh == picture_.height) return texture_;
        if (!enlarged_ || enlargedW_ != ew || enlargedH_ != eh) {
            if (enlarged_) SDL_DestroyTexture(enlarged_);
            enlarged_ = SDL_RenderTargetSupported(renderer_)
                            ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_TARGET, ew, eh)
                            : nullptr;
            enlargedW_ = ew;
            enlargedH_ = eh;
            if (enlarged_) SDL_SetTextureScaleMode(enlarged_, SDL_ScaleModeLinear);
        }
        if (!enlarged_ || SDL_SetRenderTarget(renderer_, enlarged_) != 0) {
            SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
            return texture_;
        }
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_SetRenderTarget(renderer_, nullptr);
        return enlarged_;
    }

    // The window's picture as it shows it, into a PNG file.
    bool SaveWindowPicture(const Screen& s, const std::string& path) {
        Render(s);
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
        const bool read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_XRGB8888, pixels.data(), w * 4) == 0;
        SDL_RenderPresent(renderer_);
        for (uint32_t& px : pixels) px &= 0xFFFFFF;
        std::string png;
        return read && EncodeRgbPng(w, h, pixels, png) && ReplaceHostFile(path, png) == 0;
    }

    // A place in the window (in the window's own coordinates) as a screen
    // pixel, kept on the screen.
    void WindowToScreen(int wx, int wy, int& x, int& y) const {
        double sx = 1, sy = 1;
        OutputScale(sx, sy);
        const double px = wx * sx, py = wy * sy;
        const double w = std::max(1, picture_.width), h = std::max(1, picture_.height);
        x = std::clamp(static_cast<int>((px - picture_.x) * Screen::kWidth / w), 0, Screen::kWidth - 1);
        y = std::clamp(static_cast<int>((py - picture_.y) * height_ / h), 0, height_ - 1);
    }
    // The renderer's pixels per unit of the window's coordinates (more than
    // one on a high-density display).
    void OutputScale(double& sx, double& sy) const {
        int ww = 0, wh = 0, ow = 0, oh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GetRendererOutputSize(renderer_, &ow, &oh);
        sx = ww > 0 && ow > 0 ? static_cast<double>(ow) / ww : 1.0;
        sy = wh > 0 && oh > 0 ? static_cast<double>(oh) / wh : 1.0;
    }

    void Idle(Screen& s) override {
        in_.width = Screen::kWidth;
        in_.height = s.height;
        height_ = s.height;
        Present(s);
        if (scripted_ && !EventPending(in_)) {
            WindowActions window;
            window.resize = [this](int w, int h) {
                SDL_SetWindowSize(window_, w, h);
                Pump(0);
                texHeight_ = -1;
            };
            window.fullscreen = [this] {
                ToggleFullScreen();
                Pump(0);
            };
            window.shot = [this, &s](const std::string& path) { return SaveWindowPicture(s, path); };
            if (!PlayUntilEvent(script_, in_, s, scriptClock_, window)) throw ScriptExhausted();
            Pump(0);
            return;
        }
        Pump(10);
    }

    bool KeyAvailable(Screen& s) override {
        height_ = s.height;
        Pump(0);
        return !in_.keys.empty();
    }
    KeyPress ReadKey(Screen& s) override {
        while (in_.keys.empty()) Idle(s);
        return TakeKey(in_);
    }
    bool ShiftDown() override { return in_.shiftOfLastKey; }
    bool ScrollLock() override {
        return scripted_ ? in_.scrollLock : (SDL_GetModState() & KMOD_SCROLL) != 0;
    }
    void FlushKeys() override {
        Pump(0);
        in_.keys.clear();
    }

    bool MouseReset() override {
        ResetMouse(in_);
        return true;
    }
    void ShowPointer(bool shown) override { in_.pointerShown = shown; }
    void MousePosition(int& x, int& y) override {
        Pump(0);
        x = in_.mouseX;
        y = in_.mouseY;
    }
    void SetMousePosition(int x, int y) override {
        MovePointer(in_, x, y);
        if (!scripted_) {
            // Move the host pointer too, so the next motion starts from here.
            const double px = picture_.x + (in_.mouseX + 0.5) * picture_.width / Screen::kWidth;
            const double py = picture_.y + (in_.mouseY + 0.5) * picture_.height / std::max(1, height_);
            double sx = 1, sy = 1;
            OutputScale(sx, sy);
            ignoreWarp_ = true;
            SDL_WarpMouseInWindow(window_, static_cast<int>(px / sx), static_cast<int>(py / sy));
        }
    }
    int MouseButtons() override {
        Pump(0);
        return TakeButtons(in_);
    }
    int MousePresses() override {
        Pump(0);
        return TakePresses(in_);
    }
    void MouseMotion(int& dx, int& dy) override {
        Pump(0);
        TakeMotion(in_, dx, dy);
    }

    double Clock() override {
        return scripted_ ? scriptClock_ : LocalSecondsSinceMidnight();
    }
    void Pause(Screen& s, double seconds) override {
        Present(s);
        if (scripted_) {
            scriptClock_ += seconds;
            return;
        }
        Uint32 end = SDL_GetTicks() + static_cast<Uint32>(seconds * 1000);
        while (static_cast<Sint32>(end - SDL_GetTicks()) > 0) Pump(5);
    }
    bool Headless() const override { return false; }

private:
    // Opens the window (full screen: without a frame over the whole of its
    // display; otherwise with the size and place it had) with its renderer,
    // in place of the one open. False, with the old window kept, when it
    // cannot be made.
    bool OpenWindow(bool fullScreen) {
        SDL_Rect at = windowed_;
        if (fullScreen && SDL_GetDisplayBounds(window_ ? std::max(0, SDL_GetWindowDisplayIndex(window_)) : 0, &at) != 0)
            at = windowed_;
        SDL_Window* window = SDL_CreateWindow("Tessarine-3D", at.x, at.y, at.w, at.h,
                                              fullScreen ? SDL_WINDOW_BORDERLESS : SDL_WINDOW_RESIZABLE);
        if (!window) return false;
        SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
        if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer) {
            SDL_DestroyWindow(window);
            return false;
        }
        if (enlarged_) SDL_DestroyTexture(enlarged_);
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        enlarged_ = texture_ = nullptr;
        window_ = window;
        renderer_ = renderer;
        fullScreen_ = fullScreen;
        texHeight_ = -1;  // forces a repaint at the next present
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        picture_ = PlacePicture(w, h, height_);  // mouse events may come before the next picture
        return true;
    }

    // Full screen and back. The window is made anew, frameless over the
    // display, rather than switched: a switch is carried out by the window
    // manager, and without one the window keeps its size while SDL takes it
    // for the full screen's, drawing the picture out of place.
    void ToggleFullScreen() {
        if (!fullScreen_) {
            SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
            SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
        }
        OpenWindow(!fullScreen_);
    }

    // Takes the host's events into the input state, waiting up to `ms` for the first.
    void Pump(int ms) {
        SDL_Event e;
        bool got = ms > 0 ? SDL_WaitEventTimeout(&e, ms) != 0 : SDL_PollEvent(&e) != 0;
        while (got) {
            Handle(e);
            got = SDL_PollEvent(&e) != 0;
        }
    }

    void Handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT:
                throw WindowClosed();
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    texHeight_ = -1;  // forces a repaint at the next present
                break;
            case SDL_KEYDOWN: {
                const SDL_Keysym& k = e.key.keysym;
                if ((k.mod & KMOD_ALT) && (k.scancode == SDL_SCANCODE_RETURN)) {
                    ToggleFullScreen();
                    break;
                }
                if (scripted_) break;
                int sc = SetOneScan(k.scancode);
                if (sc == 0) break;
                bool shift = (k.mod & KMOD_SHIFT) != 0;
                bool caps = (k.mod & KMOD_CAPS) != 0;
                int ch = CharacterForScan(sc, shift);
                if (caps && ch >= 'a' && ch <= 'z') ch -= 32;
                else if (caps && ch >= 'A' && ch <= 'Z') ch += 32;
                bool keypad = k.scancode >= SDL_SCANCODE_KP_1 && k.scancode <= SDL_SCANCODE_KP_PERIOD;
                if (keypad) {
                    bool num = (k.mod & KMOD_NUM) != 0;
                    if (num && k.scancode != SDL_SCANCODE_KP_PERIOD) {
                        // Number Lock on: the keypad types digits.
                        ch = '0' + (k.scancode == SDL_SCANCODE_KP_0 ? 0 : k.scancode - SDL_SCANCODE_KP_1 + 1);
                    } else {
                        ch = k.scancode == SDL_SCANCODE_KP_PERIOD && num ? '.' : 0;
                    }
                }
                if (k.mod & KMOD_CTRL) ch = (ch >= 64 && ch < 128) ? (ch & 0x1F) : 0;
                if (k.mod & KMOD_ALT) ch = 0;
                in_.keys.push_back(KeyStroke{{sc, ch}, shift});
                break;
            }
            case SDL_MOUSEMOTION: {
                if (scripted_) break;
                if (ignoreWarp_) {
                    ignoreWarp_ = false;
                    break;
                }
                // Motion in screen pixels; the parts of a pixel are kept
                // for the next motion.
                double sx = 1, sy = 1;
                OutputScale(sx, sy);
                motionX_ += e.motion.xrel * sx * Screen::kWidth / std::max(1, picture_.width);
                motionY_ += e.motion.yrel * sy * height_ / std::max(1, picture_.height);
                const int dx = static_cast<int>(motionX_), dy = static_cast<int>(motionY_);
                motionX_ -= dx;
                motionY_ -= dy;
                in_.mickeysX += dx;
                in_.mickeysY += dy;
                int x = 0, y = 0;
                WindowToScreen(e.motion.x, e.motion.y, x, y);
                MovePointer(in_, x, y);
                break;
            }
            case SDL_MOUSEBUTTONDOWN: {
                if (scripted_) break;
                int x = 0, y = 0;
                WindowToScreen(e.button.x, e.button.y, x, y);
                MovePointer(in_, x, y);
                if (e.button.button == SDL_BUTTON_LEFT) {
                    in_.buttonsHeld |= kLeftButton;
                    in_.buttonsLatched |= kLeftButton;
                } else if (e.button.button == SDL_BUTTON_RIGHT) {
                    in_.buttonsHeld |= kRightButton;
                    in_.buttonsLatched |= kRightButton;
                }
                break;
            }
            case SDL_MOUSEBUTTONUP:
                if (scripted_) break;
                if (e.button.button == SDL_BUTTON_LEFT) in_.buttonsHeld &= ~kLeftButton;
                if (e.button.button == SDL_BUTTON_RIGHT) in_.buttonsHeld &= ~kRightButton;
                break;
            default:
                break;
        }
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int texHeight_ = 0;
    SDL_Rect windowed_{};  // place and size of the window when it is not full screen
    bool fullScreen_ = false;
    SDL_Texture* enlarged_ = nullptr;  // the screen in whole multiples, as a render target
    int enlargedW_ = 0, enlargedH_ = 0;
    WindowPicture picture_;  // where the last picture went in the window
    double motionX_ = 0, motionY_ = 0;  // mouse motion less than a screen pixel
    int height_ = 480;
    std::vector<uint32_t> rgb_;
    InputState in_;
    bool shownPointer_ = false;
    int shownX_ = -1, shownY_ = -1;
    bool ignoreWarp_ = false;
    ScriptPlayer script_;
    bool scripted_ = false;
    double scriptClock_ = 10 * 3600.0;
};

}  // namespace

std::unique_ptr<Host> OpenWindowHost(const WindowOptions& opts, std::string& error) {
    auto host = std::make_unique<WindowHost>();
    if (!host->Init(opts, error)) return nullptr;
    return host;
}

}  // namespace tess
