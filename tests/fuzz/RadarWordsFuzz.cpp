// The radar view of the loudness editors fed engine words as a device reports them: every 5 input
// bytes are a word index (0..36) and a 32-bit raw value (big-endian), then a device-data tick.
// Positions, values and history blocks from outside never index past the view's 360 positions.
#include "device/AlgoBall.h"
#include "device/DeviceBaseBall.h"
#include "device/loudness/GaugeMeterWords.h"
#include "device/loudness/RadarViewPanel.h"
#include "tests/fuzz/MeterWordDevice.h"
#include "ui/UiNotify.h"

#include <cstdint>
#include <cstdlib>

namespace {

constexpr int MODULE = 6;

struct Scene {
    UiBall root;
    fuzzwords::MeterWordDevice device{2, MODULE};
    UiBall page;
    AlgoBall editor{0, 1, 43};
    GaugeBase::RadarViewPanel view;
    Scene()
    {
        root.Create(1, 0, 0, 640, 480, 0, true, nullptr);
        device.Create(&root);
        page.CreateMember(1, 0, 62, 640, 378, &device);
        editor.Attach(&page);
        editor.m_DynMeterModule = MODULE;
        view.Create(0, 0, 360, 293, &editor);
        view.SetActive(false);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Scene scene;
    scene.view.ClearHistory();
    for (size_t i = 0; i + 5 <= size; i += 5) {
        const int index = data[i] % GaugeBase::GaugeMeterWords::WORD_COUNT;
        const auto raw = static_cast<int32_t>((uint32_t{data[i + 1]} << 24) | (uint32_t{data[i + 2]} << 16) |
                                              (uint32_t{data[i + 3]} << 8) | data[i + 4]);
        scene.device.values[index] = raw;
        ++scene.device.stamps[index];
        scene.view.Notify(NOTIFY_DEVICE_DATA, nullptr, 0);
        if (scene.view.Position() < 0 || scene.view.Position() >= GaugeBase::RADAR_POSITIONS)
            std::abort();
    }
    return 0;
}
