#include "platform/sdl/sdl_host.h"

#include <SDL.h>

#include <chrono>
#include <ctime>
#include <vector>

#include "platform/files.h"
#include "platform/input_state.h"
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

// A small arrow pointer, drawn over the picture (never into the frame buffer).
constexpr const char* kPointer[] = {
    "X.........", "XX........", "XWX.......", "XWWX......", "XWWWX.....", "XWWWWX....",
    "XWWWWWX...", "XWWWWWWX..", "XWWWWWWWX.", "XWWWWXXXXX", "XWXWWX....", "XX.XWWX...",
    "X...XWWX..", "....XWWX..", ".....XWWX.", ".....XXX..",
};

class WindowHost final : public Host {
public:
    ~WindowHost() override {
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    bool Init(const WindowOptions& o, std::string& error) {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = SDL_GetError();
            return false;
        }
        int scale = o.scale < 1 ? 1 : o.scale;
        window_ = SDL_CreateWindow("Tessarine-3D", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   640 * scale, 480 * scale,
                                   SDL_WINDOW_RESIZABLE | (o.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
        if (!window_) {
            error = SDL_GetError();
            return false;
        }
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) {
            error = SDL_GetError();
            return false;
        }
        // Every mode is shown on a 4:3 monitor: 640 x 200 and 640 x 350 pixels are taller than wide.
        SDL_RenderSetLogicalSize(renderer_, 640, 480);
        SDL_ShowCursor(SDL_DISABLE);
        script_.commands = o.script;
        scripted_ = o.scripted;
        return true;
    }

    void Present(Screen& s) override {
        bool pointerChanged = in_.pointerShown != shownPointer_ ||
                              (in_.pointerShown && (in_.mouseX != shownX_ || in_.mouseY != shownY_));
        if (!s.dirty && !pointerChanged && texHeight_ == s.height) return;
        if (!texture_ || texHeight_ != s.height) {
            if (texture_) SDL_DestroyTexture(texture_);
            texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_XRGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, Screen::kWidth, s.height);
            texHeight_ = s.height;
        }
        Render(s);
        SDL_RenderPresent(renderer_);
        s.dirty = false;
        shownPointer_ = in_.pointerShown;
        shownX_ = in_.mouseX;
        shownY_ = in_.mouseY;
    }

    // Draws the screen (and the pointer) into the renderer without
    // presenting it: whole multiples centred where the window allows,
    // otherwise filtered to the 4:3 picture.
    void Render(const Screen& s) {
        rgb_.resize(static_cast<size_t>(Screen::kWidth) * s.height);
        for (size_t i = 0; i < rgb_.size(); ++i) rgb_[i] = s.paletteRgb[s.pixels[i] & 15];
        if (in_.pointerShown) DrawPointer(s.height);
        SDL_UpdateTexture(texture_, nullptr, rgb_.data(), Screen::kWidth * 4);
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        const bool whole = WholeScaling(w, h, s.height);
        SDL_RenderSetIntegerScale(renderer_, whole ? SDL_TRUE : SDL_FALSE);
        SDL_SetTextureScaleMode(texture_, whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    }

    // The window's picture as it shows it, into a PNG file.
    bool SaveWindowPicture(const Screen& s, const std::string& path) {
        if (!texture_ || texHeight_ != s.height) {
            if (texture_) SDL_DestroyTexture(texture_);
            texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_STREAMING,
                                         Screen::kWidth, s.height);
            texHeight_ = s.height;
        }
        Render(s);
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
        // Read back through the whole output, not the logical area.
        SDL_RenderSetLogicalSize(renderer_, 0, 0);
        const bool read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_XRGB8888, pixels.data(), w * 4) == 0;
        SDL_RenderSetLogicalSize(renderer_, 640, 480);
        SDL_RenderPresent(renderer_);
        for (uint32_t& px : pixels) px &= 0xFFFFFF;
        std::string png;
        return read && EncodeRgbPng(w, h, pixels, png) && ReplaceHostFile(path, png) == 0;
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
        in_.buttonsLatched = 0;
        in_.mickeysX = in_.mickeysY = 0;
        in_.pointerShown = false;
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
            float lx = static_cast<float>(in_.mouseX);
            float ly = static_cast<float>(in_.mouseY) * 480.0f / static_cast<float>(height_);
            int wx = 0, wy = 0;
            SDL_RenderLogicalToWindow(renderer_, lx, ly, &wx, &wy);
            ignoreWarp_ = true;
            SDL_WarpMouseInWindow(window_, wx, wy);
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
        if (scripted_) return scriptClock_;
        auto now = std::chrono::system_clock::now();
        std::time_t t = std::chrono::system_clock::to_time_t(now);
        std::tm local{};
        localtime_r(&t, &local);
        double frac = std::chrono::duration<double>(now.time_since_epoch()).count();
        frac -= static_cast<double>(static_cast<long long>(frac));
        return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + frac;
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
    void DrawPointer(int height) {
        for (int r = 0; r < 16; ++r) {
            int y = in_.mouseY + r;
            if (y >= height) break;
            for (int c = 0; c < 10; ++c) {
                int x = in_.mouseX + c;
                if (x >= Screen::kWidth) break;
                char p = kPointer[r][c];
                if (p == 'X') rgb_[static_cast<size_t>(y) * Screen::kWidth + x] = 0x000000;
                if (p == 'W') rgb_[static_cast<size_t>(y) * Screen::kWidth + x] = 0xFFFFFF;
            }
        }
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
                    bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                    texHeight_ = -1;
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
                int y = e.motion.y * height_ / 480;
                int dy = e.motion.yrel * height_ / 480;
                in_.mickeysX += e.motion.xrel;
                in_.mickeysY += dy;
                MovePointer(in_, e.motion.x, y);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
                if (scripted_) break;
                MovePointer(in_, e.button.x, e.button.y * height_ / 480);
                if (e.button.button == SDL_BUTTON_LEFT) {
                    in_.buttonsHeld |= kLeftButton;
                    in_.buttonsLatched |= kLeftButton;
                } else if (e.button.button == SDL_BUTTON_RIGHT) {
                    in_.buttonsHeld |= kRightButton;
                    in_.buttonsLatched |= kRightButton;
                }
                break;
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
