// The loudness editors' readings of engine words and of the values that pick their texts: every 6
// input bytes are a tag and a value (16 bits each, big-endian) and a parameter pair. Tags select a
// kind or none, PLR and scale texts stay short, whatever the engine or the mirror holds.
#include "algorithms/loudness/AlgoGarnetBall.h"
#include "algorithms/loudness/AlgoZoisiteBall.h"
#include "algorithms/loudness/FrameGaugeBall.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using Zoisite = AlgoZoisiteBall::RadarMeterPage::RadarViewPanel;
    using Garnet = AlgoGarnetBall::RadarMeterPage::RadarViewPanel;
    int32_t previous = 0;
    for (size_t i = 0; i + 6 <= size; i += 6) {
        const auto tag = static_cast<int16_t>((data[i] << 8) | data[i + 1]);
        const auto value = static_cast<int16_t>((data[i + 2] << 8) | data[i + 3]);
        const int32_t a = static_cast<int8_t>(data[i + 4]) * 300;
        const int32_t b = data[i + 5];
        const int kind = FrameGaugeBall::KindOfTag(tag);
        if (kind != 0 && (kind < 32 || kind > 36))
            std::abort();
        if (AlgoZoisiteBall::StatsPage::PlrText(tag, value, previous).size() > 8)
            std::abort();
        for (int label = -1; label <= 10; ++label) {
            std::string text;
            UiColor color = 0;
            if (Zoisite::LabelText(b % 4, a, tag, label, text, color) && text.size() > 12)
                std::abort();
            if (Garnet::LabelText(b & 1, a, value, label).size() > 12)
                std::abort();
        }
        if (Garnet::FadeOf(b % 6 - 1, value) > 0xFFFFFFu)
            std::abort();
        previous = value;
    }
    return 0;
}
