// The Kestrel numbering through the id converter against the simulator's model of it
// (tests/sim/kestrel_map.py): every id both ways in every pair of the unit's layouts, the version
// words that pick them, module ranges and the address windows.
#include "units/kestrel/KestrelIdTables.h"

#include "tests/support/AvocetIdModelWalk.h"
#include "tests/support/AvocetUnitLink.h"
#include "tests/support/SysLogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace KestrelIdTablesTestLocal {

namespace {

using Conv = AvocetIdConverter;

TEST(KestrelIdTables, EveryIdBothWaysInEveryLayoutPairAsThePythonModelSays)
{
    const int control[] = {0, 1, 2};
    avocetmodel::WalkCounts counts;
    avocetmodel::WalkTables(kestrel::kIdTables, "KestrelSyncTask", "kestrel_map.py", control, kestrel::kStatusTables, counts);
    EXPECT_GT(counts.lines, 12 * 6000);
    // Clamped and refused ids must both turn up, or the walk could pass without having reached
    // either path.
    EXPECT_GT(counts.clamps, 0);
    EXPECT_GT(counts.refusals, 0);
}

TEST(KestrelIdTables, TheVersionWordsPickTheLayoutsAsTheModelDoes)
{
    const int32_t controls[] = {1, 51, 52, 53, 54, 60};
    const int32_t statuses[] = {1, 15, 16, 18, 19, 21, 22, 23, 24, 30};
    // Each of the 60 pairs is put to the model, which answers with one line: the control layout, a
    // space and the status layout.
    for (int32_t c : controls) {
        for (int32_t s : statuses) {
            const std::vector<std::string> model =
                avocetmodel::ModelLines("kestrel_map.py", "layouts " + std::to_string(c) + " " + std::to_string(s));
            // An assertion, because model[0] below may only be read once the line is known to be
            // there.
            ASSERT_EQ(model.size(), 1u);
            EXPECT_EQ(model[0], std::to_string(kestrel::ControlLayoutOf(c)) + " " + std::to_string(kestrel::StatusLayoutOf(s)))
                << c << "/" << s;
        }
    }
}

TEST(KestrelIdTables, AnOldUnitsIdsAndTheirLogLines)
{
    SysLogCapture log;
    Conv converter(kestrel::kIdTables, "KestrelSyncTask");
    converter.SetHostLayouts(kestrel::ControlLayoutOf(51), kestrel::StatusLayoutOf(17));
    // With version words 51 and 17 the host's outputs start 35 ids lower, at 618 instead of 653,
    // and end at 1575. Id 1630 would shift to 1595, past that end, so it is held to 1575 and
    // logged with both ranges. A null line means that the conversion must log nothing.
    const struct { const char* name; Conv::Direction direction; int32_t id; int32_t out; int module; const char* line; } cases[] = {
        { "the system block", Conv::HELM2HOST, 95, 58, 2, nullptr },
        { "and back", Conv::HOST2HELM, 58, 95, 2, nullptr },
        { "the first output", Conv::HELM2HOST, 653, 618, 10, nullptr },
        { "the last output, held to the unit's module",
          Conv::HELM2HOST, 1630, 1575, 10, "HvMsgParamIdConvert Helm2Host control param: src:1630 [653;1630] dst:1595 [618;1575]" },
        { "the second loudness meter's history", Conv::HELM2HOST, 10691 + 46, 10667 + 46, 5, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        int32_t out = 0;
        int module = -1;
        Conv::Space space = Conv::ANY_SPACE;
        ASSERT_TRUE(converter.Convert(c.direction, c.id, out, module, space));
        EXPECT_EQ(out, c.out);
        EXPECT_EQ(module, c.module);
        EXPECT_EQ(log.Count("HvMsgParamIdConvert"), c.line ? 1u : 0u) << log.All();
        if (c.line)
            EXPECT_EQ(log.CountExact(c.line), 1u) << log.All();
    }
    // A range across two modules converts at neither end.
    log.Clear();
    int32_t a = 0, b = 0;
    int module = 0;
    Conv::Space space = Conv::ANY_SPACE;
    // Id 130 belongs to module 2 and 133 to module 4, so the whole range is refused, with one log
    // line naming both modules.
    EXPECT_FALSE(converter.ConvertRange(Conv::HELM2HOST, 130, 133, a, b, module, space));
    EXPECT_EQ(log.CountExact("HvMsgParamIdsHelm2Host failed paramFirst: 130, paramLast: 133, moduleFirst: 2, moduleLast: 4"), 1u)
        << log.All();
}

TEST(KestrelIdTables, RepliesAreTakenWithinTheProgramsWindows)
{
    // SetHostLayouts is not called here, so the windows are tested with the layouts a new
    // converter starts with.
    const Conv converter(kestrel::kIdTables, "KestrelSyncTask");
    // An address is its window's base plus 4 bytes per id: control id 1977 lies at 0x1000 + 4 *
    // 1977 = 0x1000 + 7908. Status ids count from 10000, so 11380 lies at 0x20000 + 4 * 1380.
    // 0x20002 falls between two words and is refused. The id and space of refused rows are not
    // compared.
    const struct { const char* name; uint32_t address; bool ok; int32_t id; Conv::Space space; } cases[] = {
        { "control id 0", 0x1000, true, 0, Conv::CONTROL },
        { "control id 1977", 0x1000 + 7908, true, 1977, Conv::CONTROL },
        { "one word past the control window", 0x1000 + 7912, false, 0, Conv::CONTROL },
        { "status id 10000", 0x20000, true, 10000, Conv::STATUS },
        { "status id 11380", 0x20000 + 5520, true, 11380, Conv::STATUS },
        { "one word past the status window", 0x20000 + 5524, false, 0, Conv::STATUS },
        { "off a word", 0x20002, false, 0, Conv::STATUS },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t id = -1;
        Conv::Space space = Conv::ANY_SPACE;
        ASSERT_EQ(converter.AddressToHostId(c.address, id, space), c.ok);
        if (c.ok) {
            EXPECT_EQ(id, c.id);
            EXPECT_EQ(space, c.space);
        }
    }
    // The read counts: the loudness-meter modules carry 45 words before their history.
    const AvocetIdLayout& status = converter.Layout(Conv::STATUS, false);
    // Indexed by status module, so each of the STATUS_MODULES needs an entry. The first four
    // counts add up to 285, which matches the first loudness meter, module 4, starting at id
    // 10285.
    const int32_t counts[] = {23, 60, 36, 166, 45, 45, 20, 19, 115, 13, 117};
    for (int m = 0; m < kestrel::STATUS_MODULES; ++m)
        EXPECT_EQ(kestrel::ReadCount(status, m), counts[m]) << m;
}

}  // namespace

}  // namespace KestrelIdTablesTestLocal
