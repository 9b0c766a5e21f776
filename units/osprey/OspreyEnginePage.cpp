#include "units/osprey/OspreyEnginePage.h"

#include "device/AlgoBall.h"
#include "device/avocet/AvocetAlgoNoneBall.h"
#include "units/osprey/OspreySyncTask.h"

namespace {

constexpr int32_t COVER_WIDTH = 383;
constexpr int32_t NO_RESET = -1;

const AvocetUnitEnginePage::Layout kLayout = {COVER_WIDTH, NO_RESET, {0, 0}, 0};

}  // namespace

OspreyEnginePage::OspreyEnginePage() : AvocetUnitEnginePage(kLayout) {}

OspreyEnginePage::~OspreyEnginePage() = default;

std::unique_ptr<AlgoBall> OspreyEnginePage::MakeEditor(int32_t type)
{
    const int32_t engine = GetEngine();
    if (type != SPINEL)
        return std::make_unique<AvocetAlgoNoneBall>(engine);
    // The Spinel's name over the engine until its editor comes.
    return std::make_unique<AvocetAlgoNoneBall>(engine, static_cast<uint8_t>(OspreySyncTask::PRESET_ENGINE_1 + engine),
                                                static_cast<uint8_t>(SPINEL), "Spinel");
}
