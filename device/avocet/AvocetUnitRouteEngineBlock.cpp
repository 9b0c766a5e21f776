/*
 * Builds an engine's block on a routing page: a level strip per metered input and output, plus a
 * status lamp strip near the top. The base block is created first, then the device is looked up
 * from the parent, since the strips need it and an engine index beyond its engine count gets none.
 * Failures are gathered in one flag and don't stop the remaining strips.
 */
#include "device/avocet/AvocetUnitRouteEngineBlock.h"

#include "device/avocet/AvocetDevice.h"
#include "device/avocet/AvocetUnitRouteIOBlock.h"

#include <algorithm>

namespace {

constexpr int32_t STRIP_WIDTH = 40;
constexpr int32_t STRIP_HEIGHT = 6;
constexpr int32_t INPUT_STRIP_X = 8;
constexpr int32_t OUTPUT_STRIP_LEFT = 48;
constexpr int32_t ROW_TOP = 6;
constexpr int32_t STRIP_ABOVE = 2;
constexpr int32_t STATUS_RIGHT = 65;
constexpr uint8_t FIRST_ENGINE_MODULE = 3;

}  // namespace

bool AvocetUnitRouteEngineBlock::Create(int32_t engine, const Channels& channels, uint8_t lampModule, UiBall* parent)
{
    bool ok = AvocetRouteEngineBlock::Create(engine, parent);
    auto* device = dynamic_cast<AvocetDevice*>(FindDeviceBall(parent));
    if (!device || engine >= device->GetEngineCount())
        return ok;
    // Engines 0 and 1 take the processing counts; from index 2 on there are input meters only.
    // Clamping to 0..8 keeps both loops inside the strip arrays.
    const bool meterEngine = engine >= 2;
    m_inputs = std::clamp(meterEngine ? channels.meterInputs : channels.inputs, 0, CHANNELS);
    m_outputs = meterEngine ? 0 : std::clamp(channels.outputs, 0, CHANNELS);
    const auto module = static_cast<uint8_t>(FIRST_ENGINE_MODULE + engine);
    for (int32_t c = 0; c < m_inputs; ++c) {
        MeterStrip& strip = m_inputMeters[static_cast<size_t>(c)];
        // Create stands before ok so that an earlier failure can't short-circuit it. Engine 1,
        // input 2 uses module 4, meter 3, at y 6 + 16 - 2 = 20.
        ok = strip.Create(device, MeterStrip::TYPE_LEVEL, module, static_cast<uint8_t>(c + 1), nullptr, INPUT_STRIP_X,
                          ROW_TOP + 8 * c - STRIP_ABOVE, STRIP_WIDTH, STRIP_HEIGHT, this) && ok;
        strip.SetUnitsPerDb(AvocetUnitRouteIOBlock::UNITS_PER_DB);
    }
    for (int32_t c = 0; c < m_outputs; ++c) {
        MeterStrip& strip = m_outputMeters[static_cast<size_t>(c)];
        // Output meters follow the inputs in the same module, from index 9.
        ok = strip.Create(device, MeterStrip::TYPE_LEVEL, module, static_cast<uint8_t>(c + 9), nullptr,
                          Width() - 1 - OUTPUT_STRIP_LEFT, ROW_TOP + 8 * c - STRIP_ABOVE, STRIP_WIDTH, STRIP_HEIGHT,
                          this) && ok;
        strip.SetUnitsPerDb(AvocetUnitRouteIOBlock::UNITS_PER_DB);
    }
    ok = m_status.Create(device, MeterStrip::TYPE_LAMP, lampModule, static_cast<uint8_t>(engine), nullptr,
                         Width() - STATUS_RIGHT, 1, MeterStrip::STATUS_DOT_SIZE, MeterStrip::STATUS_DOT_SIZE, this) && ok;
    m_status.SetLamp(AvocetUnitRouteIOBlock::STATUS_COLOR, MeterStrip::NO_LAMP_INDEX);
    m_status.SetBrightness(AvocetUnitRouteIOBlock::STATUS_FULL_SCALE, AvocetUnitRouteIOBlock::STATUS_MIN_OPACITY);
    return ok;
}
