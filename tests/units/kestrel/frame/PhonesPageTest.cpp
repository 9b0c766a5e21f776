// The Kestrel's "Phones" page: which fields a vendor and model leave editable, and on a Kestrel
// ball the fields and reference levels following the unit's vendor and model while shown.
#include "units/kestrel/frame/PhonesPage.h"

#include "device/widgets/ParamField.h"
#include "tests/units/kestrel/KestrelPageFixture.h"
#include "ui/widgets/StaticBall.h"

#include <gtest/gtest.h>

#include <array>

// This file's own names, apart from those of the files compiled with it.
namespace PhonesPageTestLocal {

namespace {

using E = PhonesPage::Enables;

TEST(PhonesRules, EachVendorAndModelEnablesItsFields)
{
    //                                   635   636    637    638    639    640    641    642
    const E other = {{true, false, false, false, false, true, true, true}, false};
    const E named = {{true, true, false, true, true, false, false, false}, true};
    const E beyerImpedance = {{true, true, true, true, true, false, false, false}, true};
    const struct { int32_t vendor, model; E expected; } cases[] = {
        {0, 0, other}, {0, 3, other},
        {1, 0, beyerImpedance}, {1, 3, beyerImpedance}, {1, 1, named}, {1, 2, named}, {1, 4, named},
        {2, 0, named}, {2, 3, named}, {3, 0, named}, {4, 3, named}, {5, 0, named}, {6, 3, named},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "vendor " << c.vendor << " model " << c.model);
        EXPECT_EQ(PhonesPage::EnablesOf(c.vendor, c.model), c.expected);
    }
}

class KestrelPhonesTest : public kestreltest::KestrelPageTest {
protected:
    void In(int32_t id, int32_t value) { Report(3, 0, id, value); }
    std::array<bool, PhonesPage::FIELDS> Enabled(PhonesPage& page)
    {
        std::array<bool, PhonesPage::FIELDS> out{};
        for (int n = 0; n < PhonesPage::FIELDS; ++n) {
            EXPECT_NE(page.Field(n), nullptr) << n;
            out[static_cast<size_t>(n)] = page.Field(n) && !page.Field(n)->IsDisabled();
        }
        return out;
    }
    bool LabelsShown(PhonesPage& page)
    {
        bool all = true, none = true;
        for (int n = 0; n < PhonesPage::LABELS; ++n) {
            EXPECT_NE(page.Label(n), nullptr) << n;
            const bool shown = page.Label(n) && page.Label(n)->IsVisible();
            all = all && shown;
            none = none && !shown;
        }
        EXPECT_TRUE(all || none);
        return all;
    }
};

TEST_F(KestrelPhonesTest, FieldsFollowTheUnitsVendorAndModelWhileShown)
{
    In(635, 0);
    ShowFrame();
    PhonesPage& page = Frame().GetPhonesPage();
    PressTab(page);
    ASSERT_TRUE(page.IsVisible());
    EXPECT_EQ(Enabled(page), PhonesPage::EnablesOf(0, 0).fields);
    EXPECT_FALSE(LabelsShown(page));
    EXPECT_EQ(page.Label(6)->Text(), "Pink Noise, Gain Trim 0.0 dB");

    // The unit takes Beyer Dynamic's fourth model: its impedance may be chosen.
    In(635, 1);
    In(636, 3);
    ball.DistributeChangedParams();
    EXPECT_EQ(Enabled(page), PhonesPage::EnablesOf(1, 3).fields);
    EXPECT_TRUE(LabelsShown(page));

    In(636, 1);
    ball.DistributeChangedParams();
    EXPECT_FALSE(Enabled(page)[2]);
    EXPECT_TRUE(Enabled(page)[3]);
}

}  // namespace

}  // namespace PhonesPageTestLocal
