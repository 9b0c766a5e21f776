#include "device/widgets/BitTransIndicator.h"

#include "device/AlgoBall.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/support/TestPaths.h"
#include "ui/ColorHls.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace BitTransIndicatorTestLocal {

namespace {

using namespace devtest;
using Variant = BitTransIndicator::Variant;

// The lamp against bit_trans_indicator.expected, which tools/bit_trans_expect.py computes from
// what a gain word means in dB: every gain word of the three variants and every balance word of each
// side, the Part's cases among them (-612 lights the matrix variants only, -708 is lit, -709 dark).
TEST(BitTransIndicatorTable, AgreesWithTheReferenceForEveryGainAndBalance)
{
    std::ifstream file(testpaths::SourceDir().string() + "/tests/device/widgets/bit_trans_indicator.expected");
    ASSERT_TRUE(file) << "bit_trans_indicator.expected is missing";
    std::string line;
    int lines = 0;
    while (std::getline(file, line)) {
        SCOPED_TRACE(line.substr(0, 40));
        std::istringstream in(line);
        std::string kind, bits;
        if (!(in >> kind))
            continue;
        if (kind == "gains") {
            std::string variant;
            int32_t side = 0, balance = 0, first = 0;
            ASSERT_TRUE(in >> variant >> side >> balance >> first >> bits);
            const Variant v = variant == "limiter" ? Variant::LIMITER
                              : variant == "balance" ? Variant::BALANCE : Variant::MATRIX;
            for (size_t i = 0; i < bits.size(); ++i) {
                const int32_t gain = first + static_cast<int32_t>(i);
                ASSERT_EQ(BitTransIndicator::IsTransparent(v, gain, balance, side), bits[i] == '1') << "gain " << gain;
            }
        } else {
            ASSERT_EQ(kind, "balances");
            int32_t side = 0, gain = 0, first = 0;
            ASSERT_TRUE(in >> side >> gain >> first >> bits);
            for (size_t i = 0; i < bits.size(); ++i) {
                const int32_t balance = first + static_cast<int32_t>(i);
                ASSERT_EQ(BitTransIndicator::IsTransparent(Variant::BALANCE, gain, balance, side), bits[i] == '1')
                    << "balance " << balance;
            }
        }
        ++lines;
    }
    EXPECT_EQ(lines, 34);
}

// A lamp under an editor of the test device: it binds its gain by the editor's group, reads the
// balance at each drawing, and stays a dark frame without a parameter.
class BitTransIndicatorTest : public DeviceWidgetTest {
protected:
    void SetUp() override
    {
        DeviceWidgetTest::SetUp();
        ASSERT_TRUE(editor.CreateMember(AlgoBall::BALL_ID, 0, 0, 200, 100, device.get()));
    }
    void Set(int32_t id, int32_t value) { device->values[{TestDevice::TYPE, TestDevice::GROUP, id}] = value; }

    AlgoBall editor{0, TestDevice::TYPE, TestDevice::GROUP};
};

TEST_F(BitTransIndicatorTest, ReadsItsGainAndBalanceFromTheEditorsGroup)
{
    BitTransIndicator left, limiter, unbound;
    ASSERT_TRUE(left.Create(Variant::BALANCE, P_LEVEL, 10, 10, &editor, P_WIDE, BitTransIndicator::LEFT));
    ASSERT_TRUE(limiter.Create(Variant::LIMITER, P_WIDE, 30, 10, &editor));
    ASSERT_TRUE(unbound.Create(Variant::MATRIX, 99, 50, 10, &editor));
    EXPECT_EQ(left.Width(), 15);
    EXPECT_EQ(left.Height(), 6);
    EXPECT_EQ(left.GetParam(), device->GetParamGroup(TestDevice::TYPE, TestDevice::GROUP)->GetParam(P_LEVEL));
    EXPECT_EQ(unbound.GetParam(), nullptr);

    Set(P_LEVEL, 60);
    Set(P_WIDE, 10);
    EXPECT_TRUE(left.IsLit());
    Set(P_WIDE, -1);   // leaning right: the left lamp goes dark although the gain is transparent
    EXPECT_FALSE(left.IsLit());
    Set(P_WIDE, -612);
    EXPECT_FALSE(limiter.IsLit());
    EXPECT_FALSE(unbound.IsLit());

    ImageView canvas;
    canvas.Create(false, 15, 6, false);
    Set(P_WIDE, 0);
    left.Draw(0, 0, canvas);
    EXPECT_TRUE(PixelIs(canvas, 7, 3, AdjustLuminance(0x00FF00, -20)));
    Set(P_WIDE, -1);
    left.Draw(0, 0, canvas);
    EXPECT_FALSE(PixelIs(canvas, 7, 3, AdjustLuminance(0x00FF00, -20)));
}

}  // namespace

}  // namespace BitTransIndicatorTestLocal
