/*
 * Checks the AvocetUpdateFiles helpers that sort and shorten archive names, turn remaining time
 * into a progress figure, pick an unused syslog file name and name upload states. The tests share
 * no state, and the syslog names are tried against a predicate, not a disk. Progress is checked
 * twice, by a table of edge cases and against a script run through popen, so that test needs a
 * shell and /usr/bin/python3.
 */
#include "device/avocet/AvocetUpdateFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace AvocetUpdateFilesTestLocal {

TEST(AvocetUpdateFiles, ArchivesListInCaseInsensitiveOrder)
{
    std::vector<std::string> names;
    for (const char* n : {"heron_b.hva", "Heron_A.hva", "heron.hva", "HERON_a2.hva", "alpha.hva", "heron_a.hva"})
        AvocetUpdateFiles::InsertSorted(names, n);
    // Equal names keep the order they were found in.
    EXPECT_EQ(names, (std::vector<std::string>{"alpha.hva", "heron.hva", "Heron_A.hva", "heron_a.hva",
                                               "HERON_a2.hva", "heron_b.hva"}));
    // A name that is a prefix of the other lists first, whatever the case.
    EXPECT_TRUE(AvocetUpdateFiles::ListsBefore("ab", "ABC"));
    EXPECT_FALSE(AvocetUpdateFiles::ListsBefore("ABC", "ab"));
    // The order is strict: names equal but for case list before each other in neither direction,
    // so an insert can go after its equals.
    EXPECT_FALSE(AvocetUpdateFiles::ListsBefore("ab", "AB"));
}

TEST(AvocetUpdateFiles, ArchivesListInByteOrderAndShowWithoutTheirExtension)
{
    std::vector<std::string> names;
    for (const char* n : {"heron_b.hva", "Heron_A.hva", "heron.hva", "alpha.hva", "Zed.hva", "heron_a.hva"})
        AvocetUpdateFiles::InsertSorted(names, n, false);
    // Capitals have lower byte values than small letters, so Zed.hva comes before alpha.hva; '.'
    // is below '_', so heron.hva comes before heron_a.hva.
    EXPECT_EQ(names, (std::vector<std::string>{"Heron_A.hva", "Zed.hva", "alpha.hva", "heron.hva", "heron_a.hva",
                                               "heron_b.hva"}));
    EXPECT_TRUE(AvocetUpdateFiles::ListsBefore("ab", "abc", false));
    EXPECT_TRUE(AvocetUpdateFiles::ListsBefore("ABC", "ab", false));
    // The extension is matched in either case, but only at the very end and with its dot.
    const struct { const char* name; const char* shown; } cases[] = {
        {"new.hva", "new"}, {"OLD.HVA", "OLD"}, {".hva", ""}, {"hva", "hva"}, {"a.hva.bak", "a.hva.bak"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AvocetUpdateFiles::WithoutExtension(c.name), c.shown) << c.name;
}

TEST(AvocetUpdateFiles, ScaleProgressSteps)
{
    // Elapsed time is scaled to the span and rounded down to whole steps. One unit before the end,
    // 4999 * 25 / 5000 gives 24, which is 4 steps of 5, so 45: high appears only once the time is
    // up. A zero total or step, which can't be divided by, gives low.
    const struct {
        const char* name;
        int64_t remaining, total;
        int low, high, step, expected;
    } cases[] = {
        {"start of the reboot wait", 5000, 5000, 25, 50, 5, 25},
        {"half way", 2500, 5000, 25, 50, 5, 35},   // 12.5 → 12 → 10
        {"just before the end", 1, 5000, 25, 50, 5, 45},
        {"end", 0, 5000, 25, 50, 5, 50},
        {"reconnect, 10 s of 40 s gone", 30000, 40000, 50, 75, 5, 55},
        {"overdue counts past high", -5000, 5000, 25, 50, 5, 75},
        {"zero total", 10, 0, 25, 50, 5, 25},
        {"zero step", 10, 100, 25, 50, 0, 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AvocetUpdateFiles::ScaleProgress(c.remaining, c.total, c.low, c.high, c.step), c.expected);
    }
}

TEST(AvocetUpdateFiles, SyslogNamesNeverOverwrite)
{
    std::set<std::string> present;
    // Captures the set by reference, so a name inserted later counts as taken in the next call.
    const auto exists = [&](const std::string& n) { return present.count(n) > 0; };
    const std::string first = AvocetUpdateFiles::SyslogFileName("Heron", 3, 2026, 2, 7, exists);
    EXPECT_EQ(first, "Heron 3 20260207 0000 syslog.txt");
    present.insert(first);
    EXPECT_EQ(AvocetUpdateFiles::SyslogFileName("Heron", 3, 2026, 2, 7, exists), "Heron 3 20260207 0001 syslog.txt");
    EXPECT_EQ(AvocetUpdateFiles::SyslogFileName("Heron", 3, 2026, 2, 8, exists), "Heron 3 20260208 0000 syslog.txt");
    // When every name is taken the result is empty, so the search for a number has an end.
    EXPECT_EQ(AvocetUpdateFiles::SyslogFileName("Heron", 3, 2026, 2, 7, [](const std::string&) { return true; }), "");
}

// The update page's progress of both waits (the reboot's 5 s from 25 to 50, reconnecting's 40 s from
// 50 to 75) and some other spans, remaining time from overdue to the whole span, against the formula
// worked in Python in unsigned 32-bit arithmetic.
TEST(AvocetUpdateFiles, ScaleProgressAgreesWithPython)
{
    // In the last span, 80 is no multiple of 3, so the end gives 10 + 78 = 88 and not 90.
    const struct {
        int64_t total;
        int low, high, step;
    } spans[] = {{5000, 25, 50, 5}, {40000, 50, 75, 5}, {10000, 0, 100, 1}, {7, 10, 90, 3}};
    for (const auto& s : spans) {
        SCOPED_TRACE(s.total);
        std::ostringstream script;
        // The script stands in single quotes on the shell's command line, so it must hold none
        // itself.
        script << "M=1<<32\nt,l,h,p=" << s.total << "," << s.low << "," << s.high << "," << s.step
               << "\nfor r in range(-t,t+1,max(1,t//97)):\n"
                  " print(r,(l+p*((((t-r)%M)*(h-l)%M//t)//p))%M)\n";
        FILE* python = popen(("/usr/bin/python3 -B -c '" + script.str() + "'").c_str(), "r");
        ASSERT_NE(python, nullptr);
        int checked = 0;
        long long remaining = 0, expected = 0;
        while (std::fscanf(python, "%lld %lld", &remaining, &expected) == 2) {
            EXPECT_EQ(AvocetUpdateFiles::ScaleProgress(remaining, s.total, s.low, s.high, s.step), expected)
                << "remaining " << remaining;
            ++checked;
        }
        EXPECT_EQ(pclose(python), 0);
        // Without this, a script that printed nothing would pass with no value compared; the
        // shortest span, 7, gives 15 lines.
        EXPECT_GT(checked, 10);
    }
}

TEST(AvocetUpdateFiles, StateNames)
{
    EXPECT_STREQ(AvocetUpdateFiles::StateName(-1), "UPLOAD_STATE_ERROR");
    EXPECT_STREQ(AvocetUpdateFiles::StateName(8), "UPLOAD_STATE_RECONNECTING");
    EXPECT_STREQ(AvocetUpdateFiles::StateName(13), "UPLOAD_STATE_OBTAIN_RESULT");
    // 9 lies between two known states, so the numbering has gaps and a range check alone would not
    // do.
    EXPECT_STREQ(AvocetUpdateFiles::StateName(9), "UPLOAD_STATE_UNKNOWN");
}

}  // namespace AvocetUpdateFilesTestLocal
