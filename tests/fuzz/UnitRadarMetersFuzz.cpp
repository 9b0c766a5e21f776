// The radar view of the units' loudness meters fed meters as a unit's meter store holds them:
// every 6 input bytes are a meter index (16 bits, big-endian, taken modulo 406) and a 32-bit raw
// value (big-endian), then a device-data tick. Positions, jumps and history meters from outside
// never index past the view's 360 positions.
#include "device/DeviceBaseBall.h"
#include "device/loudness/AlgoGaugeBaseBall.h"
#include "device/loudness/UnitRadarView.h"
#include "tests/fuzz/MeterWordDevice.h"
#include "ui/UiNotify.h"

#include <cstdint>
#include <cstdlib>

namespace {

constexpr int MODULE = 5;
constexpr int METERS = GaugeBase::UnitRadarView::METER_HISTORY_LAST + 1;

struct Scene {
    UiBall root;
    fuzzwords::MeterWordDevice device{19, MODULE};
    UiBall page;
    GaugeBase::AlgoGaugeBaseBall editor{2, 5, 2};
    GaugeBase::UnitRadarView view;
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
    for (size_t i = 0; i + 6 <= size; i += 6) {
        const int meter = ((data[i] << 8) | data[i + 1]) % METERS;
        const auto raw = static_cast<int32_t>((uint32_t{data[i + 2]} << 24) | (uint32_t{data[i + 3]} << 16) |
                                              (uint32_t{data[i + 4]} << 8) | data[i + 5]);
        scene.device.values[meter] = raw;
        ++scene.device.stamps[meter];
        scene.view.Notify(NOTIFY_DEVICE_DATA, nullptr, 0);
        if (scene.view.CurrentPosition() < 0 || scene.view.CurrentPosition() >= GaugeBase::RADAR_POSITIONS)
            std::abort();
    }
    return 0;
}
