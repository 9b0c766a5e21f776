#pragma once
#include "hosts/headless/UiHostHeadless.h"
#include "ui/ImageView.h"
#include "ui/UiBall.h"
#include "ui/UiTheme.h"

#include <gtest/gtest.h>

#include <vector>

// A root that records every notification reaching it, and a current theme with scheme 0 applied
// whose fonts come from a headless host (so text is measured and drawn as on the screen).
class RecordingRoot : public UiBall {
public:
    struct Entry {
        UiNotify code;
        UiBall* sender;
        intptr_t argument;
    };
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override
    {
        if (code & NOTIFY_UP) {
            log.push_back({code, sender, argument});
            return true;
        }
        return UiBall::Notify(code, sender, argument);
    }
    int Count(UiNotify code, const UiBall* sender = nullptr) const
    {
        int n = 0;
        for (const Entry& e : log)
            n += e.code == code && (!sender || e.sender == sender);
        return n;
    }
    std::vector<Entry> log;
};

class KitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiTheme::SetCurrent(&theme);
        theme.SetColorScheme(0);
        ASSERT_TRUE(root.Create(1, 0, 0, 800, 600, 0, true, nullptr));
    }
    void TearDown() override { UiTheme::SetCurrent(nullptr); }

    // Draws a ball alone onto a fresh black 3-byte canvas of its size.
    static ImageView Render(UiBall& ball)
    {
        ImageView canvas;
        canvas.Create(false, ball.Width(), ball.Height(), false);
        for (int32_t y = 0; y < canvas.Height(); ++y)
            std::fill(canvas.Row(y), canvas.Row(y) + canvas.Width() * 3, uint8_t{0});
        ball.Draw(0, 0, canvas);
        return canvas;
    }
    static bool IsBlack(const ImageView& canvas)
    {
        for (int32_t y = 0; y < canvas.Height(); ++y)
            for (int32_t x = 0; x < canvas.Width() * 3; ++x)
                if (canvas.Row(y)[x] != 0)
                    return false;
        return true;
    }

    UiHostHeadless host{800, 600};   // made first: the theme's fonts come from it
    UiTheme theme;
    RecordingRoot root;
};
