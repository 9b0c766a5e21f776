#pragma once
#include "device/avocet/AvocetUnitEnginePage.h"

#include <cstdint>
#include <memory>

class AlgoBall;

// The page of one Ibis reverb engine ("E1".."E3"): the editor of the engine's algorithm, a lamp
// in its tab, and the "Controlled by GPI" cover while the unit's remote lock (10047) is set; no
// state buttons and no log page. UI thread only.
class IbisEnginePage : public AvocetUnitEnginePage {
public:
    static constexpr int32_t CHERT = 8;
    static constexpr int32_t REMOTE_LOCK = 10047;
    static constexpr int32_t CURRENT_SCENE = 10043;
    static constexpr int32_t RESETTING = 10045;

    IbisEnginePage();
    ~IbisEnginePage() override;

protected:
    // 0 the empty editor; the Chert its editor; anything else none.
    std::unique_ptr<AlgoBall> MakeEditor(int32_t type) override;
    void OnEditorChanged() override;
};
