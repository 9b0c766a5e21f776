/*
 * Checks how the setup page turns four card types, a device type and a version into backplate
 * boxes, and how its notes and input buttons follow the cards a frame reports. The layout test
 * calls SetupPage::Layout with plain values and needs no frame. The other tests build one with
 * Make, feed it through ReceiveCard and Receive, and read the state of the page's parts. Make has
 * to come first there, because Page() reaches the page through the frame's ball.
 */
#include "mainframe/SystemPageSetupPage.h"

#include "device/widgets/ParamButton.h"
#include "tests/mainframe/SystemPageFrameFixture.h"

#include <array>
#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace SystemPageSetupPageTestLocal {

namespace {

using SetupPage = SystemPage::IOPage::SetupPage;

// Puts major above the low eight bits, so versions compare as plain integers while minor stays
// below 256: V(4, 99) is 1123 and V(5, 0) is 1280.
constexpr int32_t V(int32_t major, int32_t minor)
{
    return (major << 8) | minor;
}

// One expected box: "-" not drawn; otherwise its text ("<Empty>" for an empty slot), whether it
// is an error box and its rectangle.
struct Box {
    const char* text;
    bool error;
    // Left empty in "-" rows, where the loop stops before comparing it.
    UiRect rect;
};

// Two columns from x 50 and 230 and two rows from y 70 and 130, each box 160 by 50.
const UiRect DSP(50, 70, 210, 120), A(230, 70, 390, 120), B(50, 130, 210, 180), C(230, 130, 390, 180);
// Used with a type 6 card in the DSP slot. TALL_DSP spans both rows, 70 to 180. B_UPPER equals A,
// so those rows expect an empty A and a card in B at the same place.
const UiRect TALL_DSP(50, 70, 210, 180), B_UPPER(230, 70, 390, 120), B_TALL(230, 70, 390, 180);

TEST(SetupPageLayout, CardTypesEditionsAndVersionsGiveTheBackplateBoxes)
{
    const struct {
        const char* name;
        // Indexed like boxes: DSP, A, B, C.
        std::array<int32_t, 4> types;
        int32_t deviceType, version;
        Box boxes[4];
    } cases[] = {
        {"empty Condor 4.99", {0, 0, 0, 0}, DEVICE_CONDOR, V(4, 99),
         {{"<Empty>", false, DSP}, {"<Empty>", false, A}, {"<Empty>", false, B}, {"<Empty>", false, C}}},
        {"empty Condor 5.00: card errors", {0, 0, 0, 0}, DEVICE_CONDOR_GEN2, V(5, 0),
         {{"Card Error", true, DSP}, {"Card Error", true, A}, {"Card Error", true, B}, {"Card Error", true, C}}},
        {"Kite 2.50 empty", {2, 0, 4, 0}, DEVICE_KITE, V(2, 50),
         {{"Gantry", false, DSP}, {"<Empty>", false, A}, {"Duplex", false, B}, {"<Empty>", false, C}}},
        {"Kite 2.51 card error", {2, 0, 4, 0}, DEVICE_KITE, V(2, 51),
         {{"Gantry", false, DSP}, {"Card Error", true, A}, {"Duplex", false, B}, {"Card Error", true, C}}},
        {"Merlin GEN2 3.00 card error", {2, 5, 0, 4}, DEVICE_MERLIN_GEN2, V(3, 0),
         {{"Gantry", false, DSP}, {"Trellis", false, A}, {"Card Error", true, B}, {"Duplex", false, C}}},
        {"unnamed and unsupported types", {8, 1, 3, 9}, DEVICE_CONDOR, V(5, 10),
         {{"Unsupported Card", true, DSP}, {"<Empty>", false, A}, {"<Empty>", false, B}, {"<Empty>", false, C}}},
        {"types far outside the table", {-1, 255, 1000, 0x7FFFFFFF}, DEVICE_CONDOR, V(5, 10),
         {{"<Empty>", false, DSP}, {"<Empty>", false, A}, {"<Empty>", false, B}, {"<Empty>", false, C}}},
        {"Pergola, Trellis in B moves up", {6, 0, 5, 4}, DEVICE_CONDOR, V(4, 0),
         {{"Pergola", false, TALL_DSP}, {"<Empty>", false, A}, {"Trellis", false, B_UPPER}, {"Duplex", false, C}}},
        {"Pergola, Lattice in B: tall, C hidden", {6, 0, 7, 4}, DEVICE_CONDOR, V(4, 0),
         {{"Pergola", false, TALL_DSP}, {"<Empty>", false, A}, {"Lattice", false, B_TALL}, {"-", false, {}}}},
        {"Pergola, Duplex in B is not drawn", {6, 0, 4, 5}, DEVICE_CONDOR, V(4, 0),
         {{"Pergola", false, TALL_DSP}, {"<Empty>", false, A}, {"-", false, {}}, {"Trellis", false, C}}},
        {"Lattice in C hides C itself", {2, 5, 4, 7}, DEVICE_CONDOR, V(4, 0),
         {{"Gantry", false, DSP}, {"Trellis", false, A}, {"Duplex", false, B}, {"-", false, {}}}},
        {"Lattice in A without Pergola: C hidden, B in place", {2, 7, 4, 5}, DEVICE_CONDOR, V(4, 0),
         {{"Gantry", false, DSP}, {"Lattice", false, A}, {"Duplex", false, B}, {"-", false, {}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SetupPage::Backplate boxes = SetupPage::Layout(c.types, c.deviceType, c.version);
        for (int s = 0; s < 4; ++s) {
            SCOPED_TRACE(s);
            const SetupPage::SlotBox& got = boxes[static_cast<size_t>(s)];
            const Box& want = c.boxes[s];
            // Compared as std::string, since == on two char pointers would compare addresses.
            const bool drawn = std::string(want.text) != "-";
            ASSERT_EQ(got.drawn, drawn);
            if (!drawn)
                continue;
            // Layout gives a null text for an empty slot; it is mapped to the table's word before
            // a std::string is built from it.
            EXPECT_EQ(got.text ? std::string(got.text) : std::string("<Empty>"), want.text);
            EXPECT_EQ(got.error, want.error);
            EXPECT_EQ(got.rect.left, want.rect.left);
            EXPECT_EQ(got.rect.top, want.rect.top);
            EXPECT_EQ(got.rect.right, want.rect.right);
            EXPECT_EQ(got.rect.bottom, want.rect.bottom);
        }
    }
}

class SetupPageTest : public SystemPageFrameTest {
protected:
    SetupPage& Page() { return ball->GetSystemPage().IO().SetupEditor(); }
    // An id without a part fails the test here, so a row that expects a hidden part cannot pass
    // just because the part does not exist.
    bool Shown(int32_t id)
    {
        UiBall* part = Page().Part(id);
        EXPECT_NE(part, nullptr) << id;
        return part && part->IsVisible();
    }
};

// The overlap notes and the input buttons follow the reported cards; the first two notes stay.
TEST_F(SetupPageTest, OverlapNotesFollowTrellisAndLatticeCards)
{
    const struct {
        const char* name;
        int32_t deviceType;
        std::array<int32_t, 4> types;
        // True for a Trellis, type 5, in these rows unless a Lattice, type 7, is also present or
        // the device is a Kite GEN2 or Merlin GEN2.
        bool overlap;
    } cases[] = {
        {"no cards", DEVICE_CONDOR, {0, 0, 0, 0}, false},
        {"Trellis in A", DEVICE_CONDOR, {2, 5, 0, 0}, true},
        {"Trellis in C", DEVICE_KITE, {2, 4, 0, 5}, true},
        {"Trellis in A, Lattice in B", DEVICE_CONDOR, {6, 5, 7, 0}, false},
        {"Trellis in A on Kite GEN2", DEVICE_KITE_GEN2, {2, 5, 0, 0}, false},
        {"Trellis in A on Merlin GEN2", DEVICE_MERLIN_GEN2, {2, 5, 0, 0}, false},
        {"Trellis in A on Condor GEN2", DEVICE_CONDOR_GEN2, {2, 5, 0, 0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Make(c.deviceType);
        for (int s = 0; s < 4; ++s)
            ReceiveCard(s, c.types[static_cast<size_t>(s)]);
        EXPECT_TRUE(Shown(SetupPage::ID_NOTE_0));
        EXPECT_TRUE(Shown(SetupPage::ID_NOTE_0 + 1));
        // The casts give the list one element type, which the loop needs to deduce it.
        for (int32_t id : {SetupPage::ID_NOTE_0 + 2, SetupPage::ID_NOTE_0 + 3, SetupPage::ID_NOTE_0 + 4,
                           int32_t(SetupPage::ID_ANALOG_INPUT), int32_t(SetupPage::ID_DIGITAL_INPUT)}) {
            SCOPED_TRACE(id);
            EXPECT_EQ(Shown(id), c.overlap);
        }
    }
    // A card leaving makes the notes go again.
    Make(DEVICE_CONDOR);
    // Slot 2 is B, a place for the Trellis that the table leaves out.
    ReceiveCard(2, 5);
    EXPECT_TRUE(Shown(SetupPage::ID_ANALOG_INPUT));
    ReceiveCard(2, 0);
    EXPECT_FALSE(Shown(SetupPage::ID_ANALOG_INPUT));
}

TEST_F(SetupPageTest, InputButtonsAreLitByTheFramesIoType)
{
    Make(DEVICE_CONDOR);
    // The Trellis in slot A makes the two input buttons appear.
    ReceiveCard(1, 5);
    auto* analog = dynamic_cast<ParamButton*>(Page().Part(SetupPage::ID_ANALOG_INPUT));
    auto* digital = dynamic_cast<ParamButton*>(Page().Part(SetupPage::ID_DIGITAL_INPUT));
    ASSERT_NE(analog, nullptr);
    ASSERT_NE(digital, nullptr);
    EXPECT_EQ(analog->Text(0), "Analog Input");
    EXPECT_EQ(digital->Text(0), "Digital Input");
    // Group 0, id 44 selects the input: 0 lights the analog button alone, 1 the digital one alone.
    Receive(0, 44, 0);
    EXPECT_TRUE(analog->IsLit());
    EXPECT_FALSE(digital->IsLit());
    Receive(0, 44, 1);
    EXPECT_FALSE(analog->IsLit());
    EXPECT_TRUE(digital->IsLit());
}

}  // namespace

}  // namespace SystemPageSetupPageTestLocal
