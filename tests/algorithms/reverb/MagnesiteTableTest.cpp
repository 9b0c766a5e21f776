// Magnesite's group against magnesite_table.expected, which tools/magnesite_table.py computes on its
// own: every trim maximum from its four source levels, and every source position's text by Output
// Mode, room and listening position, values outside the tables included.
#include "algorithms/reverb/AlgoMagnesiteBall.h"
#include "algorithms/reverb/ParamGroupMagnesite.h"
#include "tests/algorithms/AlgoFaderHarness.h"
#include "tests/algorithms/reverb/ScapeExpected.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace MagnesiteTableTestLocal {

namespace {

using M = ParamGroupMagnesite;

constexpr uint8_t TYPE = 3;
constexpr const char* EXPECTED = "magnesite_table.expected";

class MagnesiteTable : public algotest::AlgoFaderHarness {
protected:
    void SetUp() override
    {
        AlgoFaderHarness::SetUp();
        Start(std::make_unique<M>(TYPE, M::ALGORITHM), std::make_unique<AlgoMagnesiteBall>(0, TYPE, M::ALGORITHM));
    }
};

TEST_F(MagnesiteTable, TrimMaximaAsTheReference)
{
    const auto rows = scapeexpected::LinesIn(EXPECTED, "M");
    ASSERT_GT(rows.size(), 1000u);
    ParamGroupBase* g = device->Group();
    for (const auto& c : rows) {
        ASSERT_EQ(c.size(), 7u);
        const int32_t trim = std::stoi(c[1]);
        SCOPED_TRACE(testing::Message() << "trim " << trim << " levels " << c[2] << " " << c[3] << " " << c[4] << " "
                                        << c[5]);
        // The trim's own level ids sit at a fixed distance from it in every source block.
        const int32_t level = M::S_ER_LEVEL + (trim - M::ER_TRIM);
        for (int32_t s = 0; s < M::SOURCES; ++s)
            Set({{M::Of(s, level), std::stoi(c[2 + s])}});
        EXPECT_EQ(g->GetParamMax(device.get(), trim), std::stoi(c[6]));
    }
}

TEST_F(MagnesiteTable, PositionTextsAsTheReference)
{
    const auto rows = scapeexpected::LinesIn(EXPECTED, "P");
    ASSERT_GT(rows.size(), 5000u);
    ParamGroupBase* g = device->Group();
    for (const auto& c : rows) {
        ASSERT_EQ(c.size(), 6u);
        const int32_t mode = std::stoi(c[1]), room = std::stoi(c[2]), listening = std::stoi(c[3]);
        const int32_t position = std::stoi(c[4]);
        // Every source reads its position the same way: take them in turn.
        const int32_t id = M::Of((position + 4) % M::SOURCES, M::S_POSITION);
        SCOPED_TRACE(testing::Message() << "mode " << mode << " room " << room << " listening " << listening
                                        << " position " << position << " id " << id);
        Set({{M::OUTPUT_MODE, mode}, {M::LOCATION_TYPE, room}, {M::LISTENING_POS, listening}, {id, position}});
        const Param* param = g->GetParam(id);
        ASSERT_NE(param, nullptr);
        EXPECT_EQ(g->GetValueText(device.get(), param, position), c[5]);
    }
}

}  // namespace

}  // namespace MagnesiteTableTestLocal
