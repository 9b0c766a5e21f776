// Loudness engine meter words and the device values that pick texts, as the loudness panels take
// them: every 5 input bytes are a word index and a 32-bit raw value (big-endian). The decoded
// history point, the lit lamps and the texts stay within their tables whatever the engine sends.
#include "device/loudness/DescrViewField.h"
#include "device/loudness/GaugeMeterWords.h"
#include "device/loudness/GaugeUnits.h"
#include "device/loudness/ShortTermMeter.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace GaugeBase;
    int32_t previous = 0;
    for (size_t i = 0; i + 5 <= size; i += 5) {
        const int index = data[i] % 40;
        const auto raw = static_cast<int32_t>((uint32_t{data[i + 1]} << 24) | (uint32_t{data[i + 2]} << 16) |
                                              (uint32_t{data[i + 3]} << 8) | data[i + 4]);
        const int16_t value = WordValue(index, raw);
        int position = -1, point = -1;
        if (DecodeHistoryWord(index, value, position, point) &&
            (position < 0 || position >= RADAR_POSITIONS || point < 0 || point > RADAR_VALUE_MAX))
            std::abort();
        const int lit = ShortTermMeter::LitLamps(value);
        if (lit < 0 || lit > ShortTermMeter::LAMPS)
            std::abort();
        const int16_t converted = ShortTermMeter::ConvertReading(value, raw & 1, previous);
        if (ShortTermMeter::LitLamps(converted) > ShortTermMeter::LAMPS)
            std::abort();
        const uint32_t seconds = ElapsedSeconds(previous, value);
        if (seconds > 0xFFFFFF || FormatElapsedTime(true, seconds).size() > 20)
            std::abort();
        if (ReadoutUnit(raw, previous).size() > 12 || UnitName(raw).size() > 12)
            std::abort();
        if (DescrViewField::StateText(static_cast<uint8_t>(raw), value, raw & 2).size() > 12)
            std::abort();
        previous = raw;
    }
    return 0;
}
