// The pitch shifters' value texts and pitch steps on the command line, for comparison with an
// independent reference. Reads commands from stdin, one per line, and writes one line per command,
// its items separated by tabs:
//
//   texts ALG ID UNIT_ID UNIT      -> texts t(min) .. t(max)    the value texts of parameter ID of frame
//                                                              algorithm ALG over its whole range, with
//                                                              parameter UNIT_ID reading UNIT
//   adjust MIN MAX UNIT DELTA      -> adjust q(MIN) .. q(MAX)   AdjustPitchValue (p, DELTA, UNIT, MIN, MAX)
//                                                              for every pitch p of MIN..MAX
//
// A line that cannot be read is reported on stderr; the program then ends with status 2.
#include "algorithms/eq_fx_surround/PitchStepControls.h"
#include "device/DeviceBaseBall.h"
#include "device/params/ParamGroupBase.h"
#include "mainframe/FrameAlgoTable.h"

#include <iostream>
#include <memory>
#include <sstream>
#include <string>

namespace {

constexpr uint8_t TYPE = 1;   // engine 1 of a frame

// A frame engine whose only set value is the unit.
class UnitDevice : public DeviceBaseBall {
public:
    UnitDevice() : DeviceBaseBall(2, 0, "Hv_Frame") {}
    int32_t GetParamValue(uint8_t, uint8_t, int32_t id) override { return id == unitId ? unit : 0; }
    int32_t unitId = -1;
    int32_t unit = 0;
};

bool Texts(std::istringstream& in)
{
    int32_t algorithm = 0, id = 0;
    UnitDevice device;
    if (!(in >> algorithm >> id >> device.unitId >> device.unit))
        return false;
    const FrameAlgoRow& row = FrameAlgoTable::Row(algorithm);
    if (!row.makeGroup)
        return false;
    const std::unique_ptr<ParamGroupBase> group = row.makeGroup(TYPE, static_cast<uint8_t>(algorithm));
    const Param* param = group->GetParam(id);
    if (!param)
        return false;
    std::cout << "texts";
    for (int32_t v = group->GetParamMin(&device, id); v <= group->GetParamMax(&device, id); ++v)
        std::cout << '\t' << group->GetValueText(&device, param, v);
    std::cout << '\n';
    return true;
}

bool Adjust(std::istringstream& in)
{
    int32_t minimum = 0, maximum = 0, unit = 0, delta = 0;
    if (!(in >> minimum >> maximum >> unit >> delta) || minimum < INT16_MIN || maximum > INT16_MAX)
        return false;
    std::cout << "adjust";
    for (int32_t p = minimum; p <= maximum; ++p)
        std::cout << '\t' << AdjustPitchValue(static_cast<int16_t>(p), static_cast<int16_t>(delta),
                                              static_cast<int16_t>(unit), minimum, maximum);
    std::cout << '\n';
    return true;
}

}  // namespace

int main()
{
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string word;
        if (!(in >> word))
            continue;
        const bool ok = word == "texts" ? Texts(in) : word == "adjust" ? Adjust(in) : false;
        if (!ok) {
            std::cerr << "pitch_kit: cannot read: " << line << '\n';
            return 2;
        }
        std::cout.flush();
    }
    return 0;
}
