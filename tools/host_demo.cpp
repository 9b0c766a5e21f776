// A small window that exercises the host: buttons that change colour when clicked, a box showing
// the last key's virtual-key code and the typed characters, and texts in several fonts. Every
// input it receives and every screen upload is written as one line to stdout or to --log FILE.
//   host_demo [--log FILE] [--headless [--png FILE]]
// 300 ms after start another thread posts WM_USER + 1 (7, 9), logged as "posted".
#include "ui/UiHostBase.h"
#include "hosts/headless/UiHostHeadless.h"
#include "hosts/sdl/UiHostSdl.h"
#include "platform/winapi.h"
#include "ui/Blend.h"
#include "ui/Font.h"
#include "ui/UiBall.h"
#include "ui/UiText.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

namespace {

// Every Log call writes here. main may switch it to the --log file, and does so before any host or
// ball exists, so a single run's lines all go to one place.
FILE* g_log = stdout;

// The attribute makes the compiler check the arguments against the format: the format is parameter
// 1 and the values start at parameter 2. It sits on a separate declaration because GCC does not
// take it after the declarator of a definition.
void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Log(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vfprintf(g_log, format, args);
    va_end(args);
    std::fputc('\n', g_log);
    // Flushing per line lets a reader follow the log while the window is open, and keeps the lines
    // already written if the program ends abnormally.
    std::fflush(g_log);
}

// A rectangle with a label that swaps between two colours on each left click.
class DemoButton : public UiBall {
public:
    // The label is copied, but the font is only borrowed: it has to stay alive for as long as the
    // button can be drawn.
    DemoButton(const char* label, UiColor a, UiColor b, Font* font) : m_label(label), m_a(a), m_b(b), m_font(font) {}

    bool Draw(int32_t x, int32_t y, ImageView& canvas) override
    {
        const UiRect all = GetClientRect();
        UiFillRect(x, y, canvas, &all, UiRgb(20, 20, 30), 255);
        // The inset of 2 leaves the dark fill visible as a frame; a 120 x 50 button gets a body
        // from (2, 2) to (118, 48).
        const UiRect body(2, 2, Width() - 2, Height() - 2);
        UiFillRect(x, y, canvas, &body, m_on ? m_b : m_a, 255);
        UiDrawText(x, y, canvas, m_label.c_str(), all, DT_CENTER | DT_VCENTER | DT_SINGLELINE, UiRgb(255, 255, 255),
                   m_font, 255);
        return true;
    }
    bool OnLButtonDown(uint32_t flags, int32_t x, int32_t y) override
    {
        // The toggle comes before the log line, so the line names the new colour: the first click
        // on a button logs "b".
        m_on = !m_on;
        Log("click id=%d label=%s flags=0x%x x=%d y=%d colour=%s", GetId(), m_label.c_str(), flags, x, y,
            m_on ? "b" : "a");
        Invalidate();
        return true;
    }
    bool OnLButtonDblClk(uint32_t flags, int32_t x, int32_t y) override
    {
        // The colour state is left alone here; only OnLButtonDown toggles it.
        Log("dblclick id=%d flags=0x%x x=%d y=%d", GetId(), flags, x, y);
        return false;   // a second press
    }
    bool OnRButtonDown(uint32_t flags, int32_t x, int32_t y) override
    {
        Log("rdown id=%d flags=0x%x x=%d y=%d", GetId(), flags, x, y);
        return true;
    }
    bool OnLButtonUp(uint32_t flags, int32_t x, int32_t y) override
    {
        Log("up id=%d flags=0x%x x=%d y=%d", GetId(), flags, x, y);
        return true;
    }

private:
    std::string m_label;
    UiColor m_a, m_b;
    Font* m_font;
    bool m_on = false;
};

// The last key's virtual-key code and the characters typed so far.
class KeyBox : public UiBall {
public:
    explicit KeyBox(Font* font) : m_font(font) {}
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override
    {
        const UiRect all = GetClientRect();
        UiFillRect(x, y, canvas, &all, UiRgb(250, 250, 235), 255);
        char line[64];
        // At least two hex digits are printed, so 'A' shows as 0x41 and the box starts with 0x00.
        // Even eight digits fit easily in the 64 bytes.
        std::snprintf(line, sizeof line, "Key: 0x%02X", m_lastKey);
        UiDrawText(x, y, canvas, line, UiRect(8, 6, Width() - 8, 30), 0, UiRgb(0, 0, 0), m_font, 255);
        const std::string typed = "Typed: " + m_typed;
        UiDrawText(x, y, canvas, typed.c_str(), UiRect(8, 32, Width() - 8, 56), 0, UiRgb(0, 0, 120), m_font, 255);
        return true;
    }
    void SetKey(uint32_t key)
    {
        m_lastKey = key;
        Invalidate();
    }
    void AddChar(uint32_t code)
    {
        // Backspace arrives as character code 8, the same number as VK_BACK, so the virtual-key
        // constant can be compared with a character here.
        if (code == VK_BACK) {
            // Calling pop_back on an empty string is undefined, so a backspace with nothing typed
            // has to be skipped.
            if (!m_typed.empty())
                m_typed.pop_back();
        } else if (code >= 0x20 && code < 0x7F) {
            // Only printable ASCII, 0x20 to 0x7E, gets in. Each character is therefore one byte,
            // and removing one byte at either end never splits a character.
            m_typed.push_back(static_cast<char>(code));
            // The text keeps its last 40 characters. One is added per call, so dropping a single
            // one from the front is enough: the 41st pushes out the first.
            if (m_typed.size() > 40)
                m_typed.erase(0, 1);
        }
        Invalidate();
    }

private:
    Font* m_font;
    uint32_t m_lastKey = 0;
    std::string m_typed;
};

// Texts in several fonts and sizes.
class TextPanel : public UiBall {
public:
    // The fonts are borrowed, and count must not exceed 5, because Draw indexes its text and
    // colour tables with the same number.
    TextPanel(Font* fonts, int count) : m_fonts(fonts), m_count(count) {}
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override
    {
        const UiRect all = GetClientRect();
        UiFillRect(x, y, canvas, &all, UiRgb(40, 48, 64), 255);
        static const char* texts[] = { "Helm demo: smoothed Helvetica 28", "Wave Helvetica 16 bold",
                                       "Courier New 14, not smoothed: 0123456789", "Helvetica 11 smoothed, half opacity",
                                       "Courier New 20 smoothed {}[]()" };
        static const UiColor colours[] = { UiRgb(255, 255, 255), UiRgb(255, 210, 80), UiRgb(160, 255, 160),
                                           UiRgb(255, 255, 255), UiRgb(140, 200, 255) };
        int32_t top = 8;
        for (int i = 0; i < m_count; ++i) {
            const UiTextSize size = UiMeasureText(texts[i], all, 0, &m_fonts[i]);
            UiDrawText(x, y, canvas, texts[i], UiRect(10, top, Width() - 10, top + size.height), 0, colours[i],
                       &m_fonts[i], i == 3 ? 128 : 255);
            top += size.height + 6;
        }
        return true;
    }

private:
    Font* m_fonts;
    int m_count;
};

// The root: background, children, and the keys (there is no keyboard focus: the root hands them
// to the key box).
class DemoRoot : public UiBall {
public:
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override
    {
        // The background has to be painted before the base class draws, or it would cover the
        // children.
        UiFillRect(x, y, canvas, nullptr, UiRgb(200, 205, 215), 255);
        return UiBall::Draw(x, y, canvas);
    }
    bool OnKeyDown(uint32_t key, uint32_t repeat, uint32_t data) override
    {
        Log("keydown vk=0x%02X repeat=%u data=0x%08X", key, repeat, data);
        if (keys)
            keys->SetKey(key);
        return true;
    }
    bool OnKeyUp(uint32_t key, uint32_t, uint32_t data) override
    {
        Log("keyup vk=0x%02X data=0x%08X", key, data);
        return true;
    }
    bool OnChar(uint32_t code, uint32_t, uint32_t data) override
    {
        Log("char code=0x%02X data=0x%08X", code, data);
        if (keys)
            keys->AddChar(code);
        return true;
    }
    bool Tick(uint32_t count, uint32_t now) override
    {
        // A line is logged only when the pixel count differs from the last one logged, so idle
        // ticks stay silent. The host's count and the SDL upload count are tracked separately.
        if (host && host->ShownPixels() != m_lastShown) {
            m_lastShown = host->ShownPixels();
            const UiRect& r = host->LastShown();
            Log("shown areas=%d pixels=%lld last=%d,%d,%d,%d", host->ShownCount(),
                static_cast<long long>(host->ShownPixels()), r.left, r.top, r.right, r.bottom);
        }
        if (sdl && sdl->UploadedPixels() != m_lastUploaded) {
            m_lastUploaded = sdl->UploadedPixels();
            Log("uploaded rects=%d pixels=%lld", sdl->UploadedRects(), static_cast<long long>(m_lastUploaded));
        }
        return UiBall::Tick(count, now);
    }

    // These pointers are borrowed and set by main; while one is null, the code that uses it is
    // skipped.
    KeyBox* keys = nullptr;
    UiHostBase* host = nullptr;
    UiHostSdl* sdl = nullptr;   // the window host: what went to the texture

private:
    // Starting at -1 makes the first tick log even a count of 0.
    int64_t m_lastShown = -1;
    int64_t m_lastUploaded = -1;
};

// The window host, logging the messages other threads post to it.
class DemoHost : public UiHostSdl {
public:
    DemoHost(int32_t width, int32_t height) : UiHostSdl(0, width, height, 24) {}
    bool HandleMessage(UiBall* root, UiWindowHandle window, uint32_t message, uintptr_t wParam,
                       intptr_t lParam) override
    {
        // WM_USER (0x0400) begins the range for private messages, so ordinary input is not logged
        // here. The demo's own message appears as "posted msg=0x0401 w=7 l=9" and still goes on to
        // the base class.
        if (message >= WM_USER)
            Log("posted msg=0x%04X w=%lu l=%ld", message, static_cast<unsigned long>(wParam),
                static_cast<long>(lParam));
        return UiHostSdl::HandleMessage(root, window, message, wParam, lParam);
    }
};

}  // namespace

// Returns 2 for bad arguments or a log file that cannot be opened, 1 when the window or the PNG
// fails, and otherwise 0 or the result of the window loop.
int main(int argc, char** argv)
{
    bool headless = false;
    std::string png;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--headless") == 0) {
            headless = true;
        } else if (std::strcmp(argv[i], "--log") == 0 && i + 1 < argc) {
            // The increment consumes the file name, so the loop does not read it as an option. An
            // option given last, without its name, ends up in the usage message.
            FILE* f = std::fopen(argv[++i], "w");
            if (!f) {
                std::fprintf(stderr, "host_demo: cannot write %s\n", argv[i]);
                return 2;
            }
            g_log = f;
        } else if (std::strcmp(argv[i], "--png") == 0 && i + 1 < argc) {
            png = argv[++i];
        } else {
            std::fprintf(stderr, "usage: host_demo [--log FILE] [--headless [--png FILE]]\n");
            return 2;
        }
    }
    constexpr int32_t WIDTH = 660, HEIGHT = 516;
    std::unique_ptr<UiHostBase> host;
    if (headless)
        host = std::make_unique<UiHostHeadless>(WIDTH, HEIGHT);
    else
        host = std::make_unique<DemoHost>(WIDTH, HEIGHT);

    int exitCode = 0;
    {
        // The inner block destroys the balls and fonts before the host is reset. Fonts are
        // declared before the balls that point to them, so they are destroyed after them.
        Font label("Helvetica", 14, Font::STYLE_BOLD, 0.0, true);
        Font fonts[5];
        // The order must match the tables in TextPanel::Draw, whose texts name these sizes and
        // styles; fonts[2] is the one without smoothing.
        fonts[0].Create("Helvetica", 28, 0, 0.0, true);
        fonts[1].Create("Helvetica", 16, Font::STYLE_BOLD, 0.0, true);
        fonts[2].Create("Courier New", 14, 0, 0.0, false);
        fonts[3].Create("Helvetica", 11, 0, 0.0, true);
        fonts[4].Create("Courier New", 20, 0, 0.0, true);
        Font keyFont("Courier New", 16, 0, 0.0, true);

        DemoRoot root;
        root.Create(1, 0, 0, WIDTH, HEIGHT, 0, true, nullptr);
        root.host = host.get();
        DemoButton red("Red", UiRgb(170, 40, 40), UiRgb(40, 170, 60), &label);
        DemoButton blue("Blue", UiRgb(40, 60, 170), UiRgb(220, 160, 30), &label);
        DemoButton grey("Grey", UiRgb(90, 90, 90), UiRgb(230, 230, 230), &label);
        KeyBox keys(&keyFont);
        TextPanel texts(fonts, 5);
        // The balls are local variables, so ownership is switched off before Create gives them a
        // parent: nothing may delete them.
        for (UiBall* ball : { static_cast<UiBall*>(&red), static_cast<UiBall*>(&blue), static_cast<UiBall*>(&grey),
                              static_cast<UiBall*>(&keys), static_cast<UiBall*>(&texts) })
            ball->SetOwned(false);
        red.Create(10, 20, 20, 120, 50, 0, true, &root);
        blue.Create(11, 150, 20, 120, 50, 0, true, &root);
        grey.Create(12, 280, 20, 120, 50, 0, true, &root);
        keys.Create(20, 20, 90, 620, 62, 0, true, &root);
        texts.Create(30, 20, 170, 620, 326, 0, true, &root);
        root.keys = &keys;

        if (headless) {
            auto* h = static_cast<UiHostHeadless*>(host.get());
            h->AttachRoot(&root);
            // The first idle pass runs before any input; the one after the messages lets their
            // changes be drawn before the PNG is saved.
            h->OnIdle(0);
            // The point (60, 40) lies inside the red button, which covers 20..139 by 20..69, so
            // this press changes its colour.
            h->Send(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(60, 40));
            h->Send(WM_KEYDOWN, 'A', 0x001E0001);
            h->Send(WM_CHAR, 'a', 0x001E0001);
            h->OnIdle(0);
            if (!png.empty() && !h->SavePng(png))
                exitCode = 1;
            // The host outlives the root, so it has to let go of the root before this block ends.
            h->DetachRoot();
        } else {
            auto* h = static_cast<UiHostSdl*>(host.get());
            root.sdl = h;
            if (!h->IsReady() || !h->CreateWindow(&root, "Helm demo", WIDTH, HEIGHT)) {
                std::fprintf(stderr, "host_demo: no window\n");
                exitCode = 1;
            } else {
                Log("ready");
                // Another thread wakes the loop with a message of its own.
                std::thread poster([h] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(300));
                    h->PostMessage(nullptr, WM_USER + 1, 7, 9);
                });
                exitCode = h->Run();
                // The join has to come before the window is destroyed, since the thread still uses
                // h, and destroying a joinable std::thread would terminate the program. If the
                // loop ends early, this waits out the rest of the 300 ms.
                poster.join();
                h->DestroyWindow(h->GetWindowHandle(0));
            }
        }
        // Fonts are released only once the loop has ended or the root is detached, when drawing is
        // over.
        label.Release();
        keyFont.Release();
        for (Font& f : fonts)
            f.Release();
    }
    // The host goes before the log file is closed, so anything logged during its teardown still
    // has an open file.
    host.reset();
    if (g_log != stdout)
        std::fclose(g_log);
    return exitCode;
}
