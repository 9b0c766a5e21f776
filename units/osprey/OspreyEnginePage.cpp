#include "units/osprey/OspreyEnginePage.h"

#include "device/AlgoBall.h"
#include "device/avocet/AvocetAlgoNoneBall.h"

namespace {

constexpr int32_t COVER_WIDTH = 383;
constexpr int32_t NO_RESET = -1;

const AvocetUnitEnginePage::Layout kLayout = {COVER_WIDTH, NO_RESET, {0, 0}, 0};

}  // namespace

OspreyEnginePage::OspreyEnginePage() : AvocetUnitEnginePage(kLayout) {}

OspreyEnginePage::~OspreyEnginePage() = default;

std::unique_ptr<AlgoBall> OspreyEnginePage::MakeEditor(int32_t)
{
    return std::make_unique<AvocetAlgoNoneBall>(GetEngine());
}
