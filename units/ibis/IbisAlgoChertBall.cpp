/*
 * Sets up the shared Chert editor for one engine: the constructor passes the base a preset type,
 * group and id variant worked out from the engine index, then fills in the name range and meter
 * bases.
 */
#include "units/ibis/IbisAlgoChertBall.h"

#include "units/ibis/IbisParamGroupEng.h"

namespace {

constexpr int32_t ENGINE_METERS = 16;
constexpr int32_t NAME_PARAMS = 8;

// An index outside 0..2 becomes engine 0, so type, ids and meters agree on one existing engine.
int32_t EngineOf(int32_t engine)
{
    return engine >= 0 && engine < IbisParamGroupEng::ENGINES ? engine : 0;
}

uint8_t TypeOf(int32_t engine)
{
    return static_cast<uint8_t>(3 + EngineOf(engine));
}

AlgoChertBall::Variant IbisVariant(int32_t engine)
{
    AlgoChertBall::Variant variant;
    variant.ids = IbisParamGroupEng::ChertIds(TypeOf(engine));
    variant.grabSwitch = false;
    variant.selectByIdOnly = true;
    variant.linkButton = true;
    variant.assignmentFirst = {0, 6, 9};   // the stretches of the one Assignment list
    return variant;
}

}  // namespace

IbisAlgoChertBall::IbisAlgoChertBall(int32_t engine)
    : AlgoChertBall(EngineOf(engine), TypeOf(engine), GROUP, IbisVariant(engine))
{
    const int32_t e = EngineOf(engine);
    m_NameGroup = NAME_GROUP;
    m_NameFirstId = static_cast<int16_t>(IbisParamGroupEng::BaseOfType(TypeOf(e)) + 1);
    m_NameLength = NAME_CHARACTERS;
    m_LevelMeterModule = METER_MODULE;
    // Each engine has a block of sixteen meters, so engine 2 has inputs from 33 and outputs from
    // 41.
    m_InMeterBase = static_cast<int16_t>(ENGINE_METERS * e + 1);
    m_OutMeterBase = static_cast<int16_t>(ENGINE_METERS * e + 9);
}

IbisAlgoChertBall::~IbisAlgoChertBall() = default;

int32_t IbisAlgoChertBall::GetNameLastParamId()
{
    return m_NameFirstId + NAME_PARAMS - 1;
}
