// The butterfly graph and its short-term meter fed meter words as a unit reports them, then drawn:
// the first two bytes choose the sizes of both and the scale; then every 5 bytes are a meter id
// (0..255) and a 32-bit raw value (big-endian), each followed by a device-data tick. However far a
// word puts a point, a level or a bracket, nothing is drawn outside the canvas; the first byte's
// top bit draws the wings filled (their segments joined), as the Plover's graph does.
#include "device/DeviceBaseBall.h"
#include "device/loudness/DipperGraph.h"
#include "device/loudness/DipperShortTermMeter.h"
#include "ui/ImageView.h"
#include "tests/fuzz/MeterWordDevice.h"
#include "ui/UiNotify.h"

#include <cstdint>

namespace {

constexpr uint8_t MODULE = 3;

struct Scene {
    UiBall root;
    fuzzwords::MeterWordDevice device{0, MODULE};
    Scene()
    {
        root.Create(1, 0, 0, 640, 480, 0, true, nullptr);
        device.Create(&root);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Scene scene;
    if (size < 2)
        return 0;
    scene.device.values.clear();
    const int32_t w = 1 + data[0] % 300, h = 1 + data[1] % 310;
    DipperGraph graph;
    DipperShortTermMeter meter;
    DipperGraph::Meters meters;
    meters.filledWings = (data[0] & 0x80) != 0;
    graph.Create(0, 0, w, h, MODULE, &scene.device, meters);
    meter.Create(0, 0, 1 + w / 4, h, MODULE, &scene.device, DipperShortTermMeter::Meters{});
    graph.SetScale(data[0] % 4 * 2 + 6, (static_cast<int8_t>(data[1])) / 2.0);
    meter.SetScale(data[0] % 4 * 2 + 6, (static_cast<int8_t>(data[1])) / 2.0);
    for (size_t i = 2; i + 5 <= size; i += 5) {
        const int id = data[i];
        scene.device.values[id] = static_cast<int32_t>((uint32_t{data[i + 1]} << 24) | (uint32_t{data[i + 2]} << 16)
                                                       | (uint32_t{data[i + 3]} << 8) | data[i + 4]);
        ++scene.device.stamps[id];
        graph.Notify(NOTIFY_DEVICE_DATA, nullptr, 0);
        meter.Notify(NOTIFY_DEVICE_DATA, nullptr, 0);
    }
    // Exactly the widgets' sizes: a write past them is a fault the address checker reports.
    ImageView canvas;
    if (canvas.Create(false, w, h, false))
        graph.Draw(0, 0, canvas);
    ImageView small;
    if (small.Create(false, meter.Width(), h, false))
        meter.Draw(0, 0, small);
    graph.Detach();
    meter.Detach();
    return 0;
}
