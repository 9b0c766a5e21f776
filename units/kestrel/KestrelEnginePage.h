#pragma once
#include "device/avocet/AvocetUnitEnginePage.h"

#include <cstdint>
#include <memory>

class AlgoBall;

// The page of one Kestrel loudness-meter engine ("M1" engine 2, "M2" engine 3): the editor of the
// engine's algorithm, its loudness log on a PC, and the "Controlled by GPI" cover while the unit's
// remote lock (10047) is set. UI thread only.
class KestrelEnginePage : public AvocetUnitEnginePage {
public:
    static constexpr int32_t LOUDNESS_METER = 6;
    static constexpr int32_t REMOTE_LOCK = 10047;
    static constexpr int32_t CURRENT_SCENE = 10043;
    static constexpr int32_t RESETTING = 10045;

    KestrelEnginePage();
    ~KestrelEnginePage() override;

protected:
    // 0 the empty editor; the loudness meter its editor; anything else none.
    std::unique_ptr<AlgoBall> MakeEditor(int32_t type) override;
    void OnEditorChanged() override;
};
