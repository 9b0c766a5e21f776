// The Finch's System page on a simulated Finch: the program map's texts, steps, fill and reset
// against the unit's map, the card services against the unit's card, the MIDI dump's wait and the
// lock indication that turns the tabs red.
#include "units/wren_finch/FinchBall.h"

#include "device/events/RecallEvent.h"
#include "device/pages/PageBuilder.h"
#include "device/widgets/ParamWarnIndicator.h"
#include "tests/units/sysex_common/SimUnitBallTest.h"
#include "ui/UiNotify.h"
#include "ui/widgets/ButtonBall.h"
#include "units/wren_finch/FinchFamily.h"
#include "units/wren_finch/FinchSyncTask.h"
#include "units/wren_finch/FinchSystemPage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace FinchSystemPageTestLocal {

namespace {

using namespace devtest;
using namespace sysexkit;
using D = DeviceBaseBall;
using Map = FinchSystemPage::MapPage;
using Card = FinchSystemPage::CardPage;

// A path that can't be opened gives an empty vector, not a failure. The callers therefore compare
// it with content whose size is known to be above zero.
std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces any earlier file with a predictable pattern: 5, 16, 27 and so on, cut to a byte. The
// last of 1300 bytes is 214, so the zeros that pad a block stand apart from the file's own data.
void WriteFile(const std::string& path, size_t size)
{
    std::vector<char> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 11 + 5);
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(size));
}

TEST(FinchMapTexts, ValuesReadAsTheirBankAndPreset)
{
    // A value is bank * 128 + preset, and just presets 1 to 99 have a text. 129 is bank 1, preset
    // 1, hence "101"; 4101 is bank 32, preset 5, hence "U05". 128 is bank 1 with preset 0, so it
    // reads "None" just as 0, 100 and -1 do.
    const struct { int32_t value; const char* text; } cases[] = {
        {1, "001"}, {129, "101"}, {32 * 128 + 5, "U05"}, {64 * 128 + 1, "C01"}, {31 * 128 + 99, "O99"},
        {0, "None"}, {100, "None"}, {128, "None"}, {-1, "None"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Map::ValueText(c.value), c.text) << c.value;
    // Rows count from 0 but are labelled from 1, padded to three digits.
    EXPECT_EQ(Map::RowText(0), "001:");
    EXPECT_EQ(Map::RowText(127), "128:");
}

// Opens a Finch against the simulator and gives the tests the steps they share: showing a sub
// page, pressing a button by notifying its page, and comparing what the page shows with what the
// unit really holds. Writes and transfers run on after a press, so results are polled for and not
// read at once.
class FinchSystemPageTest : public SimUnitBallTest<FinchBall, FinchSyncTask> {
protected:
    void SetUp() override
    {
        SimUnitBallTest::SetUp();
        deviceHost.documentsFolder = dir.File("docs");
        std::filesystem::create_directories(deviceHost.documentsFolder);
        // The mode has to be in place before Open, because the controller test looks at the card
        // page's buttons with no further step after SetUp.
        deviceHost.hardwareMode = HardwareMode();
        Open("finch", FinchFamily::Record(), "Sim1_Finch_1", 0x510000);
        Tick();
    }
    // Called from SetUp, when the object is fully built, so a derived fixture's override takes
    // effect.
    virtual int32_t HardwareMode() const { return 0; }
    std::vector<std::string> SimArguments() const override
    {
        // Two whole engine banks, so that the steps cross from one to the other.
        return {"--banks", "0:none", "--banks", "1:0-1", "--preset-count", "128", "--stream-gap-ms", "0",
                "--media-step-ms", "20"};
    }
    // Hands changed parameters on to the pages by hand. Code that waits for a dialog to change
    // must call it at each look.
    void Tick() { ball->DistributeChangedParams(); }
    FinchSystemPage& System() { return ball->GetSystemPage(); }
    void Show(int32_t sub)
    {
        ball->ShowPage(SysExUnitBall::ID_SYSTEM);
        System().ShowSubPage(sub);
    }
    // The ASSERT ends just this helper. With a missing button the failure is recorded, nothing is
    // sent and the calling test runs on.
    static void Press(UiBall& page, UiBall* sender)
    {
        ASSERT_NE(sender, nullptr);
        page.Notify(NOTIFY_ACTIVATED, sender, 0);
    }
    // The unit's program map.
    std::vector<int32_t> UnitMap() const
    {
        // The reply is a status word followed by the numbers. The word is read off first, since it
        // would stop the integer loop at once.
        std::istringstream in(unit->Command("values 0 4 0 128"));
        std::string ok;
        in >> ok;
        std::vector<int32_t> map;
        // Reading ends at the first word that isn't a number or at the end of the reply. A short
        // reply gives a short map, which then can't equal the page's.
        for (int32_t v = 0; in >> v;)
            map.push_back(v);
        return map;
    }
    std::vector<int32_t> PageMap()
    {
        std::vector<int32_t> map;
        for (int32_t row = 0; row < Map::ROWS; ++row)
            map.push_back(System().Map().RowValue(row));
        return map;
    }
    // Until the unit holds what the page wrote.
    bool UnitHoldsThePagesMap()
    {
        // Both maps are read again at each look and compared whole, so one row that is wrong or
        // still on its way keeps the wait going.
        return WaitFor([&] { return UnitMap() == PageMap(); });
    }
    // A card's thousands of blocks arrive in the unit task's passes, woken at every look. The whole
    // card takes seconds even on an idle machine, so a loaded one gets plenty of room.
    bool UntilDialog(int32_t mode)
    {
        return WaitForWoken(*Unit(), [&] {
            Tick();
            return ball->GetDialogMode() == mode;
        }, 120000, 1);
    }
    // Asks with `id` on the card page and answers Yes.
    void Answer(int32_t id)
    {
        // The dialog's parent tells whether it is open: it is the card page while the question
        // stands and something else once button 0, the Yes, has been pressed.
        Card& card = System().Card();
        Press(card, FindPlace(&card, id));
        ASSERT_EQ(card.GetDialog().GetParent(), &card);
        Press(card, card.GetDialog().Button(0));
        EXPECT_NE(card.GetDialog().GetParent(), &card);
    }
};

// Reset gives row r the value r + 1. Fill then counts up from the selected row and leaves the rows
// above it alone. The unit is compared after each stage, so a change that stays on the page alone
// fails too.
TEST_F(FinchSystemPageTest, ResetThenFillWritesTheUnitsMap)
{
    Show(FinchSystemPage::ID_MAP);
    Map& map = System().Map();
    Press(map, FindPlace(&map, Map::ID_RESET));
    ASSERT_EQ(map.GetDialog().GetParent(), &map);
    EXPECT_EQ(map.GetDialog().Line(0), "Reset entire map with default values?");
    Press(map, map.GetDialog().Button(0));
    // The numbers are stored plainly, even where they name no preset: row 127 gets 128, which
    // ValueText reads as "None".
    for (int32_t row : {0, 97, 127})
        EXPECT_EQ(map.RowValue(row), row + 1);
    EXPECT_TRUE(UnitHoldsThePagesMap());

    map.Select(97);
    EXPECT_EQ(map.GetValue(), 98);
    Press(map, FindPlace(&map, Map::ID_FILL));
    EXPECT_EQ(map.RowValue(97), 98);
    EXPECT_EQ(map.RowValue(98), 99);
    // Row 98 got 99, the last preset of bank 0. Fill doesn't go on to bank 1's 129 but leaves the
    // rest empty.
    for (int32_t row = 99; row < Map::ROWS; ++row)
        EXPECT_EQ(map.RowValue(row), 0) << row;
    EXPECT_TRUE(UnitHoldsThePagesMap());

    // From an empty row every following row empties.
    map.Select(50);
    map.Command(Map::ID_PRESET_DOWN);   // 51 -> 50
    map.Select(10);
    map.Command(Map::ID_PRESET_DOWN);
    // Row 10 held 11. The step above made it 10, and these ten take it to 0.
    for (int i = 0; i < 10; ++i)
        map.Command(Map::ID_PRESET_DOWN);
    EXPECT_EQ(map.GetValue(), 0);
    Press(map, FindPlace(&map, Map::ID_FILL));
    for (int32_t row = 11; row < Map::ROWS; ++row)
        EXPECT_EQ(map.RowValue(row), 0) << row;
    // The row just above the selected one keeps its value from the reset, 9 + 1.
    EXPECT_EQ(map.RowValue(9), 10);
    EXPECT_TRUE(UnitHoldsThePagesMap());
}

// Steps move over the values that name no preset. Up from 99 skips 100 to 128 and lands on 129,
// which is 1 * 128 + 1, and down from there returns to 99. Below preset 1 comes 0, the empty
// entry, where a bank step down changes nothing.
TEST_F(FinchSystemPageTest, PresetStepsSkipTheUnmappedPresets)
{
    Show(FinchSystemPage::ID_MAP);
    Map& map = System().Map();
    map.Select(3);
    const struct { const char* name; int32_t from; int32_t id; int32_t to; } cases[] = {
        {"up from preset 99 of bank 0 to bank 1", 99, Map::ID_PRESET_UP, 129},
        {"down from bank 1's first to bank 0's 99", 129, Map::ID_PRESET_DOWN, 99},
        {"down from the first preset of all: none", 1, Map::ID_PRESET_DOWN, 0},
        {"up from none", 0, Map::ID_BANK_UP, 1},
        {"bank down from none stays", 0, Map::ID_BANK_DOWN, 0},
        {"up within the bank", 5, Map::ID_PRESET_UP, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ball->ChangeParamValue(0, Map::MAP_GROUP, 3, c.from);
        // The value was changed behind the page's back, so the page has to refresh before the
        // command steps from it. The ASSERT below makes sure that it did.
        map.Refresh();
        ASSERT_EQ(map.GetValue(), c.from);
        map.Command(c.id);
        EXPECT_EQ(map.GetValue(), c.to);
        EXPECT_EQ(map.RowValue(3), c.to);
    }
    ball->ChangeParamValue(0, Map::MAP_GROUP, 3, 129);
    map.Refresh();
    RecallEvent event;
    event.m_kind = 1;
    event.m_number = 129;
    // The two fields must read exactly as the ball's own event list writes the same number, here
    // bank 1, preset 1.
    EXPECT_EQ(map.GetBankField().Text(), ball->GetEventFieldText(event, 2));
    EXPECT_EQ(map.GetPresetField().Text(), ball->GetEventFieldText(event, 3));
    // 100 isn't 0, yet it names no preset, so both fields read "None" while the unit still gets
    // the plain 100.
    ball->ChangeParamValue(0, Map::MAP_GROUP, 3, 100);
    map.Refresh();
    EXPECT_EQ(map.GetBankField().Text(), "None");
    EXPECT_EQ(map.GetPresetField().Text(), "None");
    EXPECT_TRUE(UnitHoldsThePagesMap());
}

TEST_F(FinchSystemPageTest, ADumpLandsOnTheCardAndAGrabBringsItBack)
{
    Show(FinchSystemPage::ID_CARD);
    const std::string path = deviceHost.documentsFolder + "/DumpFile.bin";
    WriteFile(path, 1300);
    Answer(Card::ID_DUMP);
    EXPECT_EQ(System().Card().GetPendingAction(), Card::ACTION_DUMP);
    ASSERT_TRUE(UntilDialog(D::DIALOG_NONE));
    const std::string saved = dir.File("card.bin");
    // The card is written in blocks of 512 bytes. 1300 bytes need three of them, 1536 bytes, and
    // the unused 236 at the end must be zeros.
    ASSERT_EQ(unit->Command("card-save " + saved), "OK 1536");
    std::vector<uint8_t> expected = ReadFile(path);
    expected.resize(1536, 0);
    EXPECT_EQ(ReadFile(saved), expected);

    // The whole card comes back into the file.
    ASSERT_EQ(unit->Command("card-blocks 2048"), "OK");
    // The card is saved before the grab, as the reference: 2048 * 512 = 1048576 bytes. The grab
    // has to replace the 1300-byte file with all of it.
    ASSERT_EQ(unit->Command("card-save " + saved), "OK 1048576");
    Answer(Card::ID_GRAB);
    ASSERT_TRUE(UntilDialog(D::DIALOG_NONE));
    EXPECT_EQ(ReadFile(path), ReadFile(saved));

    // A file one byte beyond the card is refused, and the failure is shown.
    WriteFile(path, 2048 * 512 + 1);
    Answer(Card::ID_DUMP);
    ASSERT_TRUE(UntilDialog(D::DIALOG_ERROR));
    EXPECT_EQ(ball->GetDialog().Line(0), "Dumping binary file to card failed.");
    EXPECT_EQ(ball->GetDialog().Line(1), "Invalid file size.");
    // The transfer keeps its text without a full stop; the dialog's second line shows it with one.
    EXPECT_EQ(Unit()->GetTransfer().GetUploadErrorText(), "Invalid file size");
}

TEST_F(FinchSystemPageTest, AFailedGrabLeavesTheEarlierFile)
{
    Show(FinchSystemPage::ID_CARD);
    const std::string path = deviceHost.documentsFolder + "/DumpFile.bin";
    WriteFile(path, 700);
    // Kept in memory, so that the file can be compared whole after the failed grab.
    const std::vector<uint8_t> before = ReadFile(path);
    ASSERT_EQ(unit->Command("card-blocks 2048"), "OK");
    ASSERT_EQ(unit->Command("card-stop 3"), "OK");
    Answer(Card::ID_GRAB);
    // The card stops sending: the transfer's silence ends it.
    ASSERT_TRUE(WaitFor([&] { return Unit()->GetTransfer().GetCurrent() == 4; }));
    // The wait above leaves the clock alone and lets the blocks come in until the card falls
    // silent. Only then is time moved on, in steps of 1001 ms, so the timeout is that of a stalled
    // transfer and not of one still running.
    ASSERT_TRUE(AdvanceUntil(clock, [&] { return !Unit()->GetTransfer().IsActive(); }, 1001, 20));
    EXPECT_EQ(Unit()->GetTransfer().GetProgress(), -1);
    EXPECT_EQ(Unit()->GetTransfer().GetUploadErrorText(), "Data transmission timed out");
    EXPECT_EQ(ReadFile(path), before);
    // The partial download must not be left beside the file either.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST_F(FinchSystemPageTest, AFailedFormatShowsTheMediaText)
{
    Show(FinchSystemPage::ID_CARD);
    // The failure is set up before the question is answered, since the format starts with the Yes.
    // The dialog then names the action on its first line and the media's reason on its second.
    ASSERT_EQ(unit->Command("media-fail 4 once"), "OK");
    Answer(Card::ID_FORMAT);
    EXPECT_EQ(System().Card().GetPendingAction(), Card::ACTION_FORMAT);
    ASSERT_TRUE(UntilDialog(D::DIALOG_ERROR));
    EXPECT_EQ(ball->GetDialog().Line(0), "Format card with empty preset banks failed.");
    EXPECT_EQ(ball->GetDialog().Line(1), "No media inserted in drive.");
}

TEST_F(FinchSystemPageTest, TheMidiDumpSendsThePresetAndItsWaitCloses)
{
    Show(FinchSystemPage::ID_MIDI);
    FinchSystemPage::MIDIPage& midi = System().MIDI();
    Press(midi, FindPlace(&midi, FinchSystemPage::MIDIPage::ID_DUMP_ENGINE));
    EXPECT_EQ(ball->GetDialogMode(), D::DIALOG_TIMED_WAIT);
    ASSERT_TRUE(WaitFor([&] { return !unit->Asked("L").empty(); }));
    EXPECT_EQ(unit->Asked("L").back(), "1:0:3:1");
    // The wait closes by the clock, so time is moved on by 250 ms at most eight times. Tick runs
    // inside the condition, so that each look sees the dialog's latest state.
    ASSERT_TRUE(AdvanceUntil(clock, [&] {
        Tick();
        return ball->GetDialogMode() == D::DIALOG_NONE;
    }, 250, 8));
}

TEST_F(FinchSystemPageTest, NoLockTurnsTheIoAndSystemTabsRed)
{
    // Levels is the sub page shown, so the IO tab has to change colour without its own page being
    // open.
    Show(FinchSystemPage::ID_LEVELS);
    const struct { int32_t status; int32_t index; UiColor color; } cases[] = {
        {0, SysExSystemFrame::COLOR_EXPLICIT, SysExSystemFrame::RED},
        {3, COLOR_FACE, UiTheme::NO_COLOR},
        {4, COLOR_FACE, UiTheme::NO_COLOR},   // no amber on the Finch
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        ASSERT_EQ(unit->Command("clock " + std::to_string(c.status)), "OK");
        // The unit's new status has to reach the device before the tabs are looked at, or they
        // would still show the case before.
        ASSERT_TRUE(AdvanceUntil(clock, [&] { return HasArrived(0, 127, 66, c.status); }, 1001, 10));
        for (const ButtonBall* tab : {&System().IO().Tab(), &System().Tab()}) {
            EXPECT_EQ(tab->ColorIndex(), c.index);
            // The explicit colour counts just when the index selects it, so the NO_COLOR entries
            // of the table aren't compared.
            if (c.index == SysExSystemFrame::COLOR_EXPLICIT)
                EXPECT_EQ(tab->ExplicitColor(), c.color);
        }
        ASSERT_NE(System().IO().GetLockLamp(), nullptr);
    }
}

// The same setup with hardware mode 1, which takes the dump and grab buttons off the card page.
class FinchControllerPageTest : public FinchSystemPageTest {
protected:
    int32_t HardwareMode() const override { return 1; }
};

TEST_F(FinchControllerPageTest, OnlyFormatIsOffered)
{
    Card& card = System().Card();
    EXPECT_NE(FindPlace(&card, Card::ID_FORMAT), nullptr);
    EXPECT_EQ(FindPlace(&card, Card::ID_DUMP), nullptr);
    EXPECT_EQ(FindPlace(&card, Card::ID_GRAB), nullptr);
}

}  // namespace

}  // namespace FinchSystemPageTestLocal
