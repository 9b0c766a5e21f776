// The Kestrel's "Frame" page: the status lamps' rules, the 96 kHz refusal, the speaker-set format
// names and the tab colours travelling up from the pages of "System".
#include "units/kestrel/KestrelSystemPage.h"

#include "device/avocet/AvocetStatusLamps.h"
#include "tests/ui/widgets/KitFixture.h"
#include "units/kestrel/SpeakerConfigName.h"

#include <gtest/gtest.h>

#include <array>

// This file's own names, apart from those of the files compiled with it.
namespace KestrelSystemPageTestLocal {

namespace {

using Status = KestrelSystemPage::StatusPage;
using T = AvocetTabbedPage::Tone;
constexpr UiColor IDLE = 0x101010;
constexpr UiColor G = AvocetStatusLamps::GREEN, A = AvocetStatusLamps::AMBER, R = AvocetStatusLamps::RED;

// A blocked link wins over everything and leaves the lamps idle and the tab plain; bypass comes
// next and turns them amber; otherwise each word colours its own lamp. The tab then takes the
// strongest lamp, red before amber: net 2 and sync 3 give one amber lamp, one red lamp and a red
// tab. Idle lamps add nothing, so five zeros leave the tab plain.
TEST(KestrelStatusRules, EachWordBypassAndBlockedLink)
{
    // The first four words share one scale: 1 is green, 2 amber, 3 red. lock differs: 2 is green,
    // while 1 and 3 are red. Zero and values outside 1 to 3, such as -1 or 9, leave the lamp idle
    // and the tab uncoloured.
    struct Words { int32_t running, net, remote, sync, lock; };
    const struct {
        const char* name;
        Words w;
        bool blocked, bypassed;
        std::array<UiColor, 5> lamps;   // running, net, remote, sync, lock
        T tab;
    } cases[] = {
        {"all good", {1, 1, 1, 1, 2}, false, false, {G, G, G, G, G}, T::TONE_PLAIN},
        {"nothing known: zeros idle", {0, 0, 0, 0, 0}, false, false, {IDLE, IDLE, IDLE, IDLE, IDLE}, T::TONE_PLAIN},
        {"running warning", {2, 1, 1, 1, 2}, false, false, {A, G, G, G, G}, T::TONE_AMBER},
        {"running error", {3, 1, 1, 1, 2}, false, false, {R, G, G, G, G}, T::TONE_RED},
        {"net warning", {1, 2, 1, 1, 2}, false, false, {G, A, G, G, G}, T::TONE_AMBER},
        {"net error", {1, 3, 1, 1, 2}, false, false, {G, R, G, G, G}, T::TONE_RED},
        {"remote unsupported: amber", {1, 1, 2, 1, 2}, false, false, {G, G, A, G, G}, T::TONE_AMBER},
        {"remote error", {1, 1, 3, 1, 2}, false, false, {G, G, R, G, G}, T::TONE_RED},
        {"sync warning", {1, 1, 1, 2, 2}, false, false, {G, G, G, A, G}, T::TONE_AMBER},
        {"no clock and a net warning: red wins", {1, 2, 1, 3, 2}, false, false, {G, A, G, R, G}, T::TONE_RED},
        {"no lock: red", {1, 1, 1, 1, 1}, false, false, {G, G, G, G, R}, T::TONE_RED},
        {"freewheel: red like no lock", {1, 1, 1, 1, 3}, false, false, {G, G, G, G, R}, T::TONE_RED},
        {"words past the codes", {4, -1, 7, 9, 4}, false, false, {IDLE, IDLE, IDLE, IDLE, IDLE}, T::TONE_PLAIN},
        {"bypassed: all amber whatever the words", {3, 3, 3, 3, 1}, false, true, {A, A, A, A, A}, T::TONE_AMBER},
        {"bypassed with good words", {1, 1, 1, 1, 2}, false, true, {A, A, A, A, A}, T::TONE_AMBER},
        {"version conflict: all idle", {3, 3, 3, 3, 1}, true, false, {IDLE, IDLE, IDLE, IDLE, IDLE}, T::TONE_PLAIN},
        {"blocked wins over bypass", {1, 1, 1, 1, 2}, true, true, {IDLE, IDLE, IDLE, IDLE, IDLE}, T::TONE_PLAIN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Keep these in the order of the expected lamps. A lock of 2 that slipped into another
        // place would come out amber there, though it is the good value for lock.
        const std::array<int32_t, 5> values = {c.w.running, c.w.net, c.w.remote, c.w.sync, c.w.lock};
        const Status::Lamps lamps = Status::Evaluate(KestrelSystemPage::kStatusWords, values, c.blocked, c.bypassed, IDLE);
        EXPECT_EQ(lamps.colors, c.lamps);
        EXPECT_EQ(lamps.tab, c.tab);
    }
}

TEST(KestrelSpeakerConfigName, NamesOfTheSevenFormats)
{
    const char* const names[] = {
        "Mono", "Stereo, No Sub", "Stereo, 1 Sub", "Stereo, 2 Subs", "5 Ch, 1 Sub", "5 Ch, 2 Subs", "7 Ch, 1 Sub",
    };
    // names has an entry for each format from 0 to 6, so a higher SPEAKER_CONFIG_COUNT needs a new
    // string above, or the loop reads past the array.
    for (int32_t f = 0; f < SPEAKER_CONFIG_COUNT; ++f)
        EXPECT_STREQ(SpeakerConfigName(f), names[f]) << f;
    EXPECT_STREQ(SpeakerConfigName(-1), "");
    EXPECT_STREQ(SpeakerConfigName(7), "");
}

// Set 1 fits up to format 5 and sets 2 and 3 up to format 1, so 5, 1, 1 passes while 6 in set 1 or
// 2 in either of the others is refused. Each set is judged by itself and gets its own line, in
// rising order: 6, 1, 2 names sets 1 and 3 and skips set 2.
TEST(KestrelHighRateRule, RefusalNamesEverySetThatDoesNotFit)
{
    using AES = KestrelSystemPage::IOPage::AESPage;
    const struct { const char* name; int32_t set1, set2, set3; const char* text; } cases[] = {
        {"set 1 at 7.1, set 3 at 2.1",
         6, 1, 2, "96 kHz is not available when\n\nSpeaker Set 1 is 7 Ch, 1 Sub\nSpeaker Set 3 is Stereo, 1 Sub\n"},
        {"largest formats that fit", 5, 1, 1, ""},
        {"mono everywhere", 0, 0, 0, ""},
        {"set 2 at 2.1", 1, 2, 1, "96 kHz is not available when\n\nSpeaker Set 2 is Stereo, 1 Sub\n"},
        {"all three too large", 6, 6, 3,
         "96 kHz is not available when\n\nSpeaker Set 1 is 7 Ch, 1 Sub\nSpeaker Set 2 is 7 Ch, 1 Sub\n"
         "Speaker Set 3 is Stereo, 2 Subs\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AES::HighRateRefusal(c.set1, c.set2, c.set3), c.text);
    }
}

// A blocked link overrides the state: 2 is green on a working link and idle on a blocked one.
// State 4, one past the coloured states, falls back to idle as 0 does.
TEST(KestrelMadiRules, LightColourByInputState)
{
    using MADI = KestrelSystemPage::IOPage::MADIPage;
    const struct { int32_t state; bool blocked; UiColor color; } cases[] = {
        {0, false, IDLE}, {1, false, R}, {2, false, G}, {3, false, 0x00D2FA}, {4, false, IDLE}, {2, true, IDLE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MADI::StateColor(c.state, c.blocked, IDLE), c.color) << c.state << " " << c.blocked;
}

// "System" without a device: its tabs and the tones they pass up.
class KestrelSystemTabsTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        system.CreatePage(KestrelSystemPage::ID_SYSTEM, AvocetTabbedPage::TAB_X, AvocetTabbedPage::TabY(1),
                          UiRect(62, 0, 660, 420), &root);
    }
    KestrelSystemPage::SystemPage system;
};

// The steps run on the same pages without a reset, so they also show that an earlier colour gives
// way. In the fourth, the version's red is withdrawn: Setup falls back to plain, while System
// turns amber because of Status.
TEST_F(KestrelSystemTabsTest, VersionToSetupToSystemRedWinsAndBackToPlain)
{
    FlipPageBall& version = system.Setup().Version();
    const struct { const char* name; T status, version; T setup, system; } steps[] = {
        {"version amber", T::TONE_PLAIN, T::TONE_AMBER, T::TONE_AMBER, T::TONE_AMBER},
        {"red status wins over an amber setup", T::TONE_RED, T::TONE_AMBER, T::TONE_AMBER, T::TONE_RED},
        {"version red", T::TONE_PLAIN, T::TONE_RED, T::TONE_RED, T::TONE_RED},
        {"amber status", T::TONE_AMBER, T::TONE_PLAIN, T::TONE_PLAIN, T::TONE_AMBER},
        {"nothing coloured", T::TONE_PLAIN, T::TONE_PLAIN, T::TONE_PLAIN, T::TONE_PLAIN},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        AvocetTabbedPage::SetTone(system.Status(), s.status);
        AvocetTabbedPage::SetTone(version, s.version);
        EXPECT_EQ(AvocetTabbedPage::ToneOf(&system.Setup()), s.setup);
        EXPECT_EQ(AvocetTabbedPage::ToneOf(&system), s.system);
    }
    // "System" keeps the colour report to itself.
    EXPECT_EQ(root.Count(NOTIFY_TAB_COLOR), 0);
}

TEST_F(KestrelSystemTabsTest, TabsShowTheirPagesAndTheIOPageWaitsForTheUnit)
{
    EXPECT_TRUE(system.Status().IsVisible());
    EXPECT_EQ(system.IO(), nullptr);
    system.Notify(NOTIFY_PAGE_ACTIVE, &system, 1);
    EXPECT_EQ(system.IO(), nullptr);   // no link has read a unit
    // Status starts out visible, so it is chosen last; coming first, it would pass without a
    // switch having happened.
    for (FlipPageBall* page : {static_cast<FlipPageBall*>(&system.Prefs()), static_cast<FlipPageBall*>(&system.Setup()),
                               static_cast<FlipPageBall*>(&system.Status())}) {
        page->Tab().SendNotify(NOTIFY_ACTIVATED, 0);
        EXPECT_TRUE(page->IsVisible());
    }
    // Prefs was shown first in the loop, so its being hidden now shows that choosing another tab
    // replaces the page.
    EXPECT_FALSE(system.Prefs().IsVisible());
}

}  // namespace

}  // namespace KestrelSystemPageTestLocal
