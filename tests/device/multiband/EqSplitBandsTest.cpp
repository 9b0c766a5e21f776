#include "device/multiband/EqSplitBands.h"

#include "device/multiband/MultibandEqView.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

// This file's own names, apart from those of the files compiled with it.
namespace EqSplitBandsTestLocal {

namespace {

// Two bands of a block at 10: a low band (filters 0..3, widths 15..18) and a mid band (filters
// 0..1, widths 25..26); the ids past each band's widths belong to something else.
constexpr EqSplitBand kBands[] = {
    {10, 11, 12, 13, 14, 15, 3, true},
    {20, 21, 22, 23, 24, 25, 1, false},
};

struct Reads {
    std::map<int32_t, int32_t> values;
    std::set<int32_t> read;
    EqSplitBands::Reader Reader()
    {
        return [this](int32_t id) {
            read.insert(id);
            const auto it = values.find(id);
            return it == values.end() ? 0 : it->second;
        };
    }
};

// A filter or width the band cannot have draws it as unity, and the reader is never asked for an
// id outside the band's own (the next band's switch, another block).
TEST(EqSplitBandsTest, UnknownFiltersAndWidthsDrawUnityWithoutStrayReads)
{
    struct Case {
        const char* name;
        int32_t band;     // 0 the low band, 1 the mid band
        int32_t filter;
        int32_t width;    // of the width parameter the filter picks, where it is one of the band's
        int32_t type;
    };
    const Case cases[] = {
        {"low bell", 0, 0, 16, 1},
        {"low bell width past the table", 0, 0, 17, 0},
        {"low notch, negative width", 0, 1, -1, 0},
        {"low shelf slope 3", 0, 2, 3, 3},
        {"low shelf slope 4", 0, 2, 4, 0},
        {"low cut Butterworth", 0, 3, 1, 6},
        {"low cut of type 2", 0, 3, 2, 0},
        {"low filter 4", 0, 4, 0, 0},
        {"low filter -1", 0, -1, 0, 0},
        {"mid notch", 1, 1, 16, 2},
        {"mid shelf is past its filters", 1, 2, 0, 0},
        {"mid cut is past its filters", 1, 3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EqSplitBand& ids = kBands[c.band];
        Reads r;
        r.values = {{ids.on, 1}, {ids.filter, c.filter}, {ids.frequency, 100}, {ids.gain, 150}};
        const int32_t widthCount = c.band == 0 ? 4 : 2;
        if (c.filter >= 0 && c.filter < widthCount)
            r.values[ids.firstWidth + c.filter] = c.width;
        // Every id past the band's widths reads as a valid width, so a stray read would not draw unity.
        for (int32_t id = ids.firstWidth + widthCount; id < ids.firstWidth + 8; ++id)
            r.values[id] = 1;
        const EqBandList list = EqSplitBands::Build(r.Reader(), std::span(&ids, 1), 0);
        ASSERT_EQ(list.bandCount, 1);
        EXPECT_EQ(list.bands[0].type, c.type);
        EXPECT_EQ(list.bands[0].step, 100);
        if (c.type == 0) {
            EXPECT_EQ(list.bands[0].gain, 0.0);
        }
        for (const int32_t id : r.read)
            EXPECT_TRUE(id >= ids.on && id < ids.firstWidth + widthCount) << "read id " << id;
    }
}

TEST(EqSplitBandsTest, OnlySwitchedOnBandsAreListedAtTheirOffset)
{
    Reads r;
    r.values = {{110, 1}, {111, 3}, {114, 252}, {118, 0}, {120, 0}, {10, 1}};
    const EqBandList list = EqSplitBands::Build(r.Reader(), kBands, 100);
    EXPECT_EQ(list.sampleRate, 96000.0);
    EXPECT_EQ(list.pointCount, 266);
    ASSERT_EQ(list.bandCount, 1);
    EXPECT_EQ(list.bands[0].type, 6);
    EXPECT_EQ(list.bands[0].step, 264);
    EXPECT_DOUBLE_EQ(list.bands[0].width, MultibandEqView::BESSEL_DAMPING);
    EXPECT_EQ(r.read.count(10), 0u) << "the block without the offset was read";
}

}  // namespace

}  // namespace EqSplitBandsTestLocal
