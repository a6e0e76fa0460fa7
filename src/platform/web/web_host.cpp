/*
 * Connects the program's Host interface to a browser page. Emscripten's HTML5 callbacks turn
 * keyboard and mouse events into the shared InputState. Present converts the 16-colour screen to
 * RGBA and hands it to JavaScript that scales it into the canvas. Every wait goes through
 * emscripten_sleep, so the browser keeps drawing and delivering events. The constructor registers
 * the callbacks with the object as user data, and the destructor unregisters them before a last
 * persist of drive C:. Idle is the hub: it presents, stores files once input has been consumed,
 * and in scripted mode plays the script instead of sleeping.
 */
#include "platform/web/web_host.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/files.h"
#include "platform/input_state.h"
#include "platform/pointer_sprite.h"
#include "platform/wall_clock.h"
#include "platform/web/browser_png.h"
#include "platform/window_scaling.h"

namespace tess {
namespace {

// Set-1 scan codes of the browser's key codes (KeyboardEvent.code, the
// place of the key on a US keyboard whatever the layout).
struct CodeScan {
    const char* code;
    int scan;
};
// Several codes share a scan code (Enter and NumpadEnter give 28, Home and Numpad7 give 71, and so
// on), so OnKeyDown tells the keypad apart by the code string, not by the scan code.
constexpr CodeScan kCodes[] = {
    {"Escape", 1},        {"Digit1", 2},       {"Digit2", 3},       {"Digit3", 4},     {"Digit4", 5},
    {"Digit5", 6},        {"Digit6", 7},       {"Digit7", 8},       {"Digit8", 9},     {"Digit9", 10},
    {"Digit0", 11},       {"Minus", 12},       {"Equal", 13},       {"Backspace", 14}, {"Tab", 15},
    {"KeyQ", 16},         {"KeyW", 17},        {"KeyE", 18},        {"KeyR", 19},      {"KeyT", 20},
    {"KeyY", 21},         {"KeyU", 22},        {"KeyI", 23},        {"KeyO", 24},      {"KeyP", 25},
    {"BracketLeft", 26},  {"BracketRight", 27}, {"Enter", 28},      {"NumpadEnter", 28}, {"KeyA", 30},
    {"KeyS", 31},         {"KeyD", 32},        {"KeyF", 33},        {"KeyG", 34},      {"KeyH", 35},
    {"KeyJ", 36},         {"KeyK", 37},        {"KeyL", 38},        {"Semicolon", 39}, {"Quote", 40},
    {"Backquote", 41},    {"Backslash", 43},   {"KeyZ", 44},        {"KeyX", 45},      {"KeyC", 46},
    {"KeyV", 47},         {"KeyB", 48},        {"KeyN", 49},        {"KeyM", 50},      {"Comma", 51},
    {"Period", 52},       {"Slash", 53},       {"NumpadMultiply", 55}, {"Space", 57},  {"F1", 59},
    {"F2", 60},           {"F3", 61},          {"F4", 62},          {"F5", 63},        {"F6", 64},
    {"F7", 65},           {"F8", 66},          {"F9", 67},          {"F10", 68},       {"Home", 71},
    {"Numpad7", 71},      {"ArrowUp", 72},     {"Numpad8", 72},     {"PageUp", 73},    {"Numpad9", 73},
    {"NumpadSubtract", 74}, {"ArrowLeft", 75}, {"Numpad4", 75},     {"Numpad5", 76},   {"ArrowRight", 77},
    {"Numpad6", 77},      {"NumpadAdd", 78},   {"End", 79},         {"Numpad1", 79},   {"ArrowDown", 80},
    {"Numpad2", 80},      {"PageDown", 81},    {"Numpad3", 81},     {"Insert", 82},    {"Numpad0", 82},
    {"Delete", 83},       {"NumpadDecimal", 83},
};

// A linear search comparing whole code strings, where the first match wins. 0 means the key is not
// the program's, and both key handlers then leave the event to the browser.
int ScanOfCode(std::string_view code) {
    for (const CodeScan& c : kCodes)
        if (code == c.code) return c.scan;
    return 0;
}

// True while one of the page's own controls (a file chooser, a list of files)
// has the keyboard: its keys are not the program's.
EM_JS(int, tess_page_control_focused, (), {
    const e = document.activeElement;
    return e && ['INPUT', 'SELECT', 'BUTTON', 'TEXTAREA', 'A'].includes(e.tagName) ? 1 : 0;
});

// The size of the canvas in device pixels, made to match the size the page
// gives it; 0 when the page has no canvas.
EM_JS(void, tess_canvas_size, (int* width, int* height), {
    const canvas = Module['canvas'];
    let w = 0, h = 0;
    if (canvas) {
        // The box is in CSS pixels, and the ratio turns it into device pixels: an 800 x 600 box at
        // ratio 1.5 gives 1200 x 900.
        const box = canvas.getBoundingClientRect();
        const ratio = window.devicePixelRatio || 1;
        w = Math.max(1, Math.round(box.width * ratio));
        h = Math.max(1, Math.round(box.height * ratio));
        // Assigning width or height clears the canvas even when the value is unchanged, so it is
        // done only on a change.
        if (canvas.width != w || canvas.height != h) {
            canvas.width = w;
            canvas.height = h;
        }
    }
    HEAP32[width >> 2] = w;
    HEAP32[height >> 2] = h;
});

// Shows 640 x rows RGBA pixels in the canvas as the picture (x, y, w, h):
// enlarged by whole multiples without blending, then reduced smoothly.
EM_JS(void, tess_show, (const uint8_t* rgba, int rows, int x, int y, int w, int h, int wholeX, int wholeY), {
    const canvas = Module['canvas'];
    if (!canvas) return;
    const screen = Module['tessScreen'] || (Module['tessScreen'] = document.createElement('canvas'));
    const enlarged = Module['tessEnlarged'] || (Module['tessEnlarged'] = document.createElement('canvas'));
    if (screen.width != 640 || screen.height != rows) {
        screen.width = 640;
        screen.height = rows;
    }
    screen.getContext('2d').putImageData(
        new ImageData(new Uint8ClampedArray(HEAPU8.subarray(rgba, rgba + 640 * rows * 4)), 640, rows), 0, 0);
    let shown = screen;
    if (640 * wholeX != w || rows * wholeY != h) {
        if (enlarged.width != 640 * wholeX || enlarged.height != rows * wholeY) {
            enlarged.width = 640 * wholeX;
            enlarged.height = rows * wholeY;
        }
        const e = enlarged.getContext('2d');
        // Nearest-neighbour enlargement keeps each screen pixel a sharp block.
        e.imageSmoothingEnabled = false;
        e.drawImage(screen, 0, 0, enlarged.width, enlarged.height);
        shown = enlarged;
    }
    const c = canvas.getContext('2d');
    c.fillStyle = '#000';
    c.fillRect(0, 0, canvas.width, canvas.height);
    c.imageSmoothingEnabled = shown !== screen;
    c.imageSmoothingQuality = 'high';
    c.drawImage(shown, x, y, w, h);
});

// Copies the browser's file system of drive C: into its store (IndexedDB)
// and waits until it is there; nothing when the page keeps C: in memory only.
EM_ASYNC_JS(void, tess_persist_files, (), {
    if (!Module['tessPersist']) return;
    await Module['tessPersist']();
});

// Without the page's hook, Alt+Enter does nothing but is still taken from the browser.
EM_JS(void, tess_toggle_full_screen, (), {
    if (Module['tessToggleFullScreen']) Module['tessToggleFullScreen']();
});

EM_JS(double, tess_device_pixel_ratio, (), { return window.devicePixelRatio || 1; });

// Event callbacks run on the same thread while the program sleeps in emscripten_sleep, so they
// write in_ directly.
class WebHost final : public Host {
public:
    // Keys are taken on the whole window and movement and presses only on #screen. Releases are
    // taken on the window, so a button let go outside the canvas still clears its held bit.
    WebHost(std::vector<ScriptCommand> script, bool scripted) : scripted_(scripted) {
        script_.commands = std::move(script);
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, OnKeyDown);
        emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, OnKeyUp);
        emscripten_set_mousemove_callback("#screen", this, true, OnMouseMove);
        emscripten_set_mousedown_callback("#screen", this, true, OnMouseButton);
        emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, OnMouseButton);
        // The yield timer starts here, so the first YieldNowAndThen yields only after 100 ms of
        // computation.
        lastYield_ = emscripten_get_now();
    }
    // Unregistering first means no callback reaches a destroyed object. Then whatever was written
    // since the last persist is stored.
    ~WebHost() override {
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
        emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
        emscripten_set_mousemove_callback("#screen", nullptr, true, nullptr);
        emscripten_set_mousedown_callback("#screen", nullptr, true, nullptr);
        emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
        tess_persist_files();
    }

    // Redraws only when something visible changed: the screen is dirty, the pointer was shown or
    // hidden, it moved while shown, the canvas was resized or the row count changed.
    void Present(Screen& s) override {
        int w = 0, h = 0;
        tess_canvas_size(&w, &h);
        const bool pointerChanged = in_.pointerShown != shownPointer_ ||
                                    (in_.pointerShown && (in_.mouseX != shownX_ || in_.mouseY != shownY_));
        if (!s.dirty && !pointerChanged && w == canvasW_ && h == canvasH_ && shownRows_ == s.height) return;
        canvasW_ = w;
        canvasH_ = h;
        shownRows_ = s.height;
        picture_ = PlacePicture(w, h, s.height);
        // rgba_ holds 640 x rows words, and s.pixels must hold as many. The & 15 keeps indices
        // inside the 16 palette entries.
        rgba_.resize(static_cast<size_t>(Screen::kWidth) * s.height);
        for (size_t i = 0; i < rgba_.size(); ++i) {
            const uint32_t c = s.paletteRgb[s.pixels[i] & 15];
            // Swaps the low and high colour bytes and sets alpha. WebAssembly is little-endian, so
            // palette 0xFF8000 becomes 0xFF0080FF, stored as the bytes FF 80 00 FF, the R G B A
            // order ImageData reads.
            rgba_[i] = 0xFF000000u | (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
        }
        // The pointer goes into the copy, so the program's own screen pixels are left unchanged.
        if (in_.pointerShown)
            DrawPointerSprite(rgba_, s.height, in_.mouseX, in_.mouseY, 0xFF000000u, 0xFFFFFFFFu);
        // w is 0 only without a canvas. The cached state below is still updated, so the same frame
        // is not converted again.
        if (w > 0)
            tess_show(reinterpret_cast<const uint8_t*>(rgba_.data()), s.height, picture_.x, picture_.y,
                      picture_.width, picture_.height, picture_.wholeX, picture_.wholeY);
        s.dirty = false;
        shownPointer_ = in_.pointerShown;
        shownX_ = in_.mouseX;
        shownY_ = in_.mouseY;
    }

    void Idle(Screen& s) override {
        in_.width = Screen::kWidth;
        in_.height = s.height;
        Present(s);
        if (persistDue_) {
            // The input taken since the last wait has been carried out: what
            // it wrote goes to the browser's store before the next input.
            persistDue_ = false;
            tess_persist_files();
        }
        // When no event is waiting, the script is played until it yields one. The shot callback
        // presents first, so the PNG of the visible canvas shows the current screen. A script with
        // nothing left throws ScriptExhausted. There is no sleep here, only periodic yields, so
        // scripts run at full speed.
        if (scripted_ && !EventPending(in_)) {
            WindowActions window;
            window.shot = [this, &s](const std::string& path) {
                Present(s);
                std::string png;
                return VisibleCanvasPng(png) && ReplaceHostFile(path, png) == 0;
            };
            if (!PlayUntilEvent(script_, in_, s, scriptClock_, window)) throw ScriptExhausted();
            YieldNowAndThen();
            return;
        }
        // 10 ms handed to the browser, during which the callbacks fill in_.
        Sleep(10);
    }

    bool KeyAvailable(Screen&) override {
        // A program polling for keys in a tight loop would otherwise never let the browser deliver
        // them.
        YieldNowAndThen();
        return !in_.keys.empty();
    }
    KeyPress ReadKey(Screen& s) override {
        while (in_.keys.empty()) Idle(s);
        persistDue_ = true;
        return TakeKey(in_);
    }
    bool ShiftDown() override { return in_.shiftOfLastKey; }
    bool ScrollLock() override { return in_.scrollLock; }
    void FlushKeys() override { in_.keys.clear(); }

    // Always reports a mouse.
    bool MouseReset() override {
        ResetMouse(in_);
        return true;
    }
    void ShowPointer(bool shown) override { in_.pointerShown = shown; }
    void MousePosition(int& x, int& y) override {
        x = in_.mouseX;
        y = in_.mouseY;
    }
    void SetMousePosition(int x, int y) override { MovePointer(in_, x, y); }
    // Any nonzero button result counts as consumed input and schedules a persist, as a key does.
    int MouseButtons() override { return Noted(TakeButtons(in_)); }
    int MousePresses() override { return Noted(TakePresses(in_)); }
    void MouseMotion(int& dx, int& dy) override { TakeMotion(in_, dx, dy); }

    // In scripted runs the clock is virtual and advanced only by Pause, so script timing is
    // repeatable.
    double Clock() override { return scripted_ ? scriptClock_ : LocalSecondsSinceMidnight(); }
    void Pause(Screen& s, double seconds) override {
        Present(s);
        if (scripted_) {
            // The virtual clock advances with no real wait.
            scriptClock_ += seconds;
            return;
        }
        // Negative durations become a 0 ms sleep in Sleep.
        Sleep(static_cast<int>(seconds * 1000));
    }
    bool Headless() const override { return false; }

private:
    int Noted(int buttons) {
        if (buttons) persistDue_ = true;
        return buttons;
    }

    // Hands the thread to the browser for `ms` milliseconds: it draws the
    // page and delivers events meanwhile.
    void Sleep(int ms) {
        emscripten_sleep(static_cast<unsigned>(std::max(0, ms)));
        lastYield_ = emscripten_get_now();
    }
    // A long computation, or a script played at full speed, lets the browser
    // in a few times a second, so the page stays alive and events arrive.
    void YieldNowAndThen() {
        // Sleep(0) still gives the browser a turn. At most one yield per 100 ms of work keeps the
        // cost small.
        if (emscripten_get_now() - lastYield_ > 100) Sleep(0);
    }

    // A place in the canvas (in CSS pixels) as a screen pixel.
    void CanvasToScreen(long cx, long cy, int& x, int& y) const {
        // Mouse target coordinates are CSS pixels relative to the canvas. With ratio 2, a picture
        // at x 160 that is 1280 wide, and cx 400, the screen x is (800 - 160) * 640 / 1280 = 320.
        // Points outside the picture are not limited here.
        const double ratio = tess_device_pixel_ratio();
        const double w = std::max(1, picture_.width), h = std::max(1, picture_.height);
        x = static_cast<int>((cx * ratio - picture_.x) * Screen::kWidth / w);
        y = static_cast<int>((cy * ratio - picture_.y) * std::max(1, shownRows_) / h);
    }

    // A nonzero return suppresses the browser's default action, so keys the program takes do not
    // scroll the page or trigger browser shortcuts.
    static EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* e, void* user) {
        auto* self = static_cast<WebHost*>(user);
        if (tess_page_control_focused()) return false;
        const std::string_view code = e->code;
        if (code == "ScrollLock") {
            // Auto-repeat is ignored, so holding the key flips the lock only once.
            if (!e->repeat) self->in_.scrollLock = !self->in_.scrollLock;
            return true;
        }
        if (e->altKey && code == "Enter") {
            tess_toggle_full_screen();
            return true;
        }
        const int sc = ScanOfCode(code);
        if (sc == 0) return false;
        // In scripted mode known keys are suppressed but not queued, so only the script supplies
        // keys.
        if (self->scripted_) return true;
        const bool shift = e->shiftKey;
        // The character: the one the browser's layout gives for a printable
        // key, the US keyboard's otherwise.
        const std::string_view key = e->key;
        int ch = CharacterForScan(sc, shift);
        // Keypad digits and NumpadDecimal. The four keypad operators keep their characters.
        const bool keypad = code.substr(0, 6) == "Numpad" && code != "NumpadEnter" && code != "NumpadMultiply" &&
                            code != "NumpadSubtract" && code != "NumpadAdd";
        // Only a single printable ASCII key value overrides the default. Names such as "ArrowUp"
        // or "Dead" are longer, so those keys keep the default character. On an AZERTY layout,
        // KeyQ gives 'a' with scan 16.
        if (key.size() == 1 && key[0] >= 32 && key[0] < 127) ch = key[0];
        else if (keypad) ch = 0;  // Number Lock off: the keypad moves
        // Ctrl turns characters 64..127 into control codes: 'c' (99) & 0x1F = 3. Anything lower
        // gives 0.
        if (e->ctrlKey) ch = (ch >= 64 && ch < 128) ? (ch & 0x1F) : 0;
        if (e->altKey) ch = 0;
        self->in_.keys.push_back(KeyStroke{{sc, ch}, shift});
        return true;
    }
    // Releases are not recorded. Suppressing them only for known keys matches what keydown took.
    static EM_BOOL OnKeyUp(int, const EmscriptenKeyboardEvent* e, void*) {
        if (tess_page_control_focused()) return false;
        return ScanOfCode(e->code) != 0;
    }
    static EM_BOOL OnMouseMove(int, const EmscriptenMouseEvent* e, void* user) {
        auto* self = static_cast<WebHost*>(user);
        if (self->scripted_) return false;
        const double ratio = tess_device_pixel_ratio();
        // Relative movement in CSS pixels is scaled to screen pixels. Fractions are kept in
        // motionX_ and motionY_, so 0.4 per event yields 1 on the third event with 0.2 left.
        // Truncation toward zero keeps the remainder's sign with the motion.
        self->motionX_ += e->movementX * ratio * Screen::kWidth / std::max(1, self->picture_.width);
        self->motionY_ += e->movementY * ratio * std::max(1, self->shownRows_) / std::max(1, self->picture_.height);
        const int dx = static_cast<int>(self->motionX_), dy = static_cast<int>(self->motionY_);
        self->motionX_ -= dx;
        self->motionY_ -= dy;
        self->in_.mickeysX += dx;
        self->in_.mickeysY += dy;
        int x = 0, y = 0;
        // The absolute position follows the event too, besides the relative count.
        self->CanvasToScreen(e->targetX, e->targetY, x, y);
        MovePointer(self->in_, x, y);
        return true;
    }
    static EM_BOOL OnMouseButton(int type, const EmscriptenMouseEvent* e, void* user) {
        auto* self = static_cast<WebHost*>(user);
        if (self->scripted_) return false;
        // Left is button 0 and right is button 2. Any other button maps to 0, so it changes no
        // bits, but a press still moves the pointer.
        const int button = e->button == 0 ? kLeftButton : e->button == 2 ? kRightButton : 0;
        if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
            int x = 0, y = 0;
            self->CanvasToScreen(e->targetX, e->targetY, x, y);
            MovePointer(self->in_, x, y);
            self->in_.buttonsHeld |= button;
            // The latched bit survives the release below, so a click made between two polls is not
            // lost.
            self->in_.buttonsLatched |= button;
            return true;
        }
        // Returning false leaves the page's default handling of releases in place.
        self->in_.buttonsHeld &= ~button;
        return false;
    }

    InputState in_;
    ScriptPlayer script_;
    bool scripted_ = false;
    // 36000 seconds past midnight.
    double scriptClock_ = 10 * 3600.0;
    bool persistDue_ = true;  // start-up writes too
    double lastYield_ = 0;
    WindowPicture picture_;
    // -1 never matches a real canvas size, so the first Present always draws.
    int canvasW_ = -1, canvasH_ = -1, shownRows_ = 0;
    std::vector<uint32_t> rgba_;
    bool shownPointer_ = false;
    int shownX_ = -1, shownY_ = -1;
    // Sub-pixel remainders of mouse motion carried between events.
    double motionX_ = 0, motionY_ = 0;
};

}  // namespace

std::unique_ptr<Host> OpenWebHost(std::vector<ScriptCommand> script, bool scripted) {
    return std::make_unique<WebHost>(std::move(script), scripted);
}

}  // namespace tess
