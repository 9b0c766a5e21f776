#pragma once
// The fader harness for editors that run on a frame engine and on the Finch unit: Open builds the
// editor of a frame algorithm (engine 1, preset type 1) or of a Finch algorithm on a Finch engine.
#include "device/AlgoTableBall.h"
#include "device/widgets/ParamField.h"
#include "tests/algorithms/FinchEngineDevice.h"
#include "tests/algorithms/FrameEditorExpectations.h"
#include "tests/algorithms/TablePageProbe.h"

#include <memory>

namespace algotest {

class FrameOrFinchHarness : public FinchHarness {
protected:
    // Which device the editor runs on.
    enum Host { FRAME, FINCH };
    static constexpr uint8_t FRAME_TYPE = 1;   // engine 1 of a frame

    // The editor of frame algorithm `number` or of Finch id `number`.
    void Open(Host on, int32_t number)
    {
        Stop();
        m_on = on;
        if (on == FRAME)
            Start(frameexpect::MakeGroup(number, FRAME_TYPE), frameexpect::MakeEditor(number, FRAME_TYPE));
        else
            StartFinch(number);
    }
    std::unique_ptr<EngineDevice> MakeDevice(std::unique_ptr<ParamGroupBase> group) override
    {
        if (m_on == FINCH)
            return FinchHarness::MakeDevice(std::move(group));
        return AlgoFaderHarness::MakeDevice(std::move(group));
    }
    AlgoTableBall& Table() { return *dynamic_cast<AlgoTableBall*>(editor.get()); }
    // The field of `id` on table page `page`; null when the page shows none.
    ParamField* FieldOf(int page, int32_t id)
    {
        const auto fields = PageFieldBalls(Table(), page);
        const auto it = fields.find(id);
        return it == fields.end() ? nullptr : it->second;
    }

    Host m_on = FRAME;
};

}  // namespace algotest
