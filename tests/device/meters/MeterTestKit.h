#pragma once
// A device ball with a meter store the tests write, and a fixture that puts it under a root the
// headless host paints, for the strip and section tests.
#include "tests/device/DeviceTestKit.h"
#include "ui/ImageBuffer.h"
#include "ui/ImageView.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

namespace metertest {

class MeterDevice : public devtest::TestDevice {
public:
    uint32_t GetMeterStamp(int module, int meter) override { return stamps[{module, meter}]; }
    int32_t GetMeterValue(int module, int meter) override { return values[{module, meter}]; }

    // A new value, with the stamp moved as the synchronisation task moves it.
    void Set(int module, int meter, int32_t value)
    {
        values[{module, meter}] = value;
        ++stamps[{module, meter}];
    }

    uint32_t Stamp(int module, int meter) { return stamps[{module, meter}]; }

    std::map<std::pair<int, int>, uint32_t> stamps;
    std::map<std::pair<int, int>, int32_t> values;
};

// A panel that records the invalidations passing through it on their way up.
class RecordingPanel : public UiBall {
public:
    struct Entry {
        UiRect rect;
        bool updateNow;
    };
    void Invalidate(const UiRect* rect, bool updateNow, bool force) override
    {
        log.push_back({rect ? *rect : GetClientRect(), updateNow});
        UiBall::Invalidate(rect, updateNow, force);
    }
    std::vector<Entry> log;
};

class MeterTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        device = std::make_unique<MeterDevice>();
        ASSERT_TRUE(device->Create(&root));
        device->SetVisible(true);
        ASSERT_TRUE(panel.Create(2, 0, 0, 700, 500, 0, true, device.get()));
        panel.SetOwned(false);
    }
    void TearDown() override
    {
        panel.Detach();
        device.reset();
        KitTest::TearDown();
    }

    // The colour of canvas pixel (x, y) of a 3-byte, red-first canvas.
    static UiColor At(const ImageView& canvas, int32_t x, int32_t y)
    {
        const uint8_t* p = canvas.Row(y) + x * 3;
        return UiRgb(p[0], p[1], p[2]);
    }
    // Pixel (x, y) of a true-colour image (with alpha, the alpha byte comes first).
    static UiColor ImageAt(const ImageBuffer& image, int32_t x, int32_t y)
    {
        const uint8_t* p = image.PixelAt(x, y);
        if (p && image.HasAlpha())
            ++p;
        if (!p)
            return 0xFFFFFFFF;
        return image.IsSwapped() ? UiRgb(p[2], p[1], p[0]) : UiRgb(p[0], p[1], p[2]);
    }
    // What a fill of `color` at `opacity` leaves on black.
    static UiColor OnBlack(UiColor color, int32_t opacity)
    {
        ImageView one;
        one.Create(false, 1, 1, false);
        one.Row(0)[0] = one.Row(0)[1] = one.Row(0)[2] = 0;
        UiFillRect(0, 0, one, nullptr, color, opacity);
        return At(one, 0, 0);
    }
    static int32_t Brightest(UiColor c)
    {
        return std::max({UiColorRed(c), UiColorGreen(c), UiColorBlue(c)});
    }

    devtest::FakeDeviceHost deviceHost;
    std::unique_ptr<MeterDevice> device;
    RecordingPanel panel;
};

}  // namespace metertest
