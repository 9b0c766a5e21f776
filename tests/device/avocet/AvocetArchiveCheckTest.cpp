/*
 * Makes small archives with a Python generator, reads them back and checks their records against a
 * unit's identifiers, product, software version and board kind. A table row goes through three
 * steps: Generate writes the file, ReadArchive loads it, and Check returns a status and sets a
 * text. The first test calls Check directly and so sees its own wording; the next two tables go
 * through CheckGenerated, which rewords the reader's statuses with ErrorText. Status 1 means the
 * archive fits and goes with an empty text. The last two tests cover failed reads, status texts
 * and version packing.
 */
#include "device/avocet/AvocetArchiveCheck.h"

#include "comm/upload/HvaArchive.h"
#include "comm/upload/UploadInfo.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace AvocetArchiveCheckTestLocal {

// Writes an archive with the generator in tests/sim; false when it failed.
bool Generate(const std::string& path, const std::string& args)
{
    // The paths are in single quotes so that spaces in them survive the shell, which also means
    // they must not contain a single quote. The arguments stay unquoted because the shell has to
    // split them into separate options.
    const std::string command = "/usr/bin/python3 '" + (testpaths::SourceDir() / "tests/sim/hva_make.py").string() +
                                "' '" + path + "' " + args + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// The generator's entry n carries component COMP-n, platform HWP-1n and product PROD-n.
UploadInfo UnitInfo(const char* product = "PROD-1")
{
    UploadInfo info;
    // Order matters: component 1, its platform, component 2, its platform. The lower-case comp-2
    // makes each match with a record's COMP-2 depend on letter case being ignored. The loop below
    // reads this array up to TEXT_COUNT, so it needs at least that many entries.
    const char* texts[] = {"COMP-1", "HWP-11", "comp-2", "HWP-12"};
    for (int i = 0; i < UploadInfo::TEXT_COUNT; ++i)
        snprintf(info.text[i], sizeof info.text[i], "%s", texts[i]);
    snprintf(info.product, sizeof info.product, "%s", product);
    return info;
}

// The archive `args` make, checked against `unit`; the reader's statuses worded as the pages word
// them. False when the archive could not be made or read.
bool CheckGenerated(const std::string& path, const std::string& args, const AvocetArchiveCheck::Unit& unit,
                    uint32_t& status, std::string& text)
{
    AvocetArchiveCheck::Archive archive;
    // The read is attempted only after a successful generator run, and on false neither status nor
    // text has been set.
    if (!Generate(path, args) || AvocetArchiveCheck::ReadArchive(path, archive) != HVA_OK)
        return false;
    status = AvocetArchiveCheck::Check(archive, unit, text);
    // For these two statuses the text set by Check is kept. ErrorText must not run on a failed
    // check: it words 0x80000100 as "Unknown error" and would replace a specific message such as
    // "Wrong platform ID".
    if (status != AvocetArchiveCheck::CHECK_OK && status != AvocetArchiveCheck::CHECK_FAILED)
        AvocetArchiveCheck::ErrorText(status, text);
    return true;
}

// By default the generator gives the entries different versions and entry 2 the product PROD-2, so
// both have to be set for two records to fit one unit. The trailing space lets a case append
// further options.
constexpr const char* TWO_FIT = "--entries 2 --set 1:SWVersion=1.49.0 --set 2:SWVersion=1.49.0 --set 2:ProductID=prod-1 ";

TEST(AvocetArchiveCheck, GeneratedArchivesAgainstTheUnit)
{
    const std::string twoFit = TWO_FIT;
    // The later --entries 3 has to win over the --entries 2 in TWO_FIT. In the same way, cases
    // that append a --set for a field already set count on the last one taking effect.
    const std::string threeFit = std::string(TWO_FIT) + "--entries 3 --set 3:SWVersion=1.49.0";
    // Packed versions hold one byte for each part: 0x0012FF is 0.18.255 and 0x001300 is 0.19.0,
    // the two sides of the limit for three records, which stand for presets. Software 0 counts as
    // unknown and does not block them. In the last row the versions differ as well, but the preset
    // message must come first.
    const struct {
        const char* name;
        std::string args;
        uint32_t software;
        bool aes;
        const char* product;
        uint32_t status;
        const char* text;
    } cases[] = {
        {"one record, component A", "--entries 1", 0x014600, false, "PROD-1", 1, ""},
        {"one record, component B", "--entries 1 --set 1:SwComponentID=COMP-2 --set 1:HwPlatformID=hwp-12", 0, false,
         "PROD-1", 1, ""},
        {"one record, B's component on A's platform",
         "--entries 1 --set 1:SwComponentID=COMP-2", 0, false, "PROD-1", 0x80000100, "Wrong platform ID"},
        {"one record, another product", "--entries 1", 0, false, "PROD-9", 0x80000100,
         "Software is not for this device"},
        {"one record, unknown component", "--entries 1 --set 1:SwComponentID=COMP-7", 0, false, "PROD-1", 0x80000100,
         "Wrong component ID"},
        {"one record, wrong platform", "--entries 1 --set 1:HwPlatformID=HWP-99", 0, false, "PROD-1", 0x80000100,
         "Wrong platform ID"},
        {"two records fit", twoFit, 0x014600, false, "PROD-1", 1, ""},
        {"two records, versions differ", "--entries 2 --set 2:ProductID=PROD-1", 0, false, "PROD-1", 0x80000005,
         "Software version mismatch"},
        {"two records, another product", twoFit, 0, false, "PROD-9", 0x80000100, "Software is not for this device"},
        {"two records, first component wrong", twoFit + "--set 1:SwComponentID=COMP-2", 0, false, "PROD-1",
         0x80000100, "Wrong component ID"},
        {"two records, second platform wrong", twoFit + "--set 2:HwPlatformID=HWP-11", 0, false, "PROD-1",
         0x80000100, "Wrong platform ID"},
        {"AES unit, 1.49.00", twoFit, 0x014600, true, "PROD-1", 1, ""},
        {"AES unit, 1.48.255", twoFit + "--set 1:SWVersion=1.48.255 --set 2:SWVersion=1.48.255", 0, true, "PROD-1",
         0x80000100, "Software is not for this device"},
        {"AES unit, unreadable version", twoFit + "--set 1:SWVersion=beta --set 2:SWVersion=beta", 0, true, "PROD-1",
         0x80000100, "Software is not for this device"},
        {"presets on 0.18.xx", threeFit, 0x0012FF, false, "PROD-1", 0x80000100, "factory presets"},
        {"presets on 0.19.00", threeFit, 0x001300, false, "PROD-1", 1, ""},
        {"presets on an unknown version", threeFit, 0, false, "PROD-1", 1, ""},
        {"presets checked before the version texts", "--entries 3", 0x000100, false, "PROD-1", 0x80000100,
         "factory presets"},
    };
    testpaths::TempDir dir;
    const std::string path = dir.File("x.hva");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases write to the same path, so a failed run has to end the test here; otherwise
        // the archive of the previous case could be checked in its place.
        ASSERT_TRUE(Generate(path, c.args));
        AvocetArchiveCheck::Archive archive;
        ASSERT_EQ(AvocetArchiveCheck::ReadArchive(path, archive), HVA_OK);
        const UploadInfo info = UnitInfo(c.product);
        std::string text;
        // No rules are passed, so the default limits apply. On an AES unit the records must be
        // above 1.48.255, packed 78079; 1.49.0 packs to 78080 and is the first to pass.
        EXPECT_EQ(AvocetArchiveCheck::Check(archive, {&info, c.software, c.aes}, text), c.status);
        EXPECT_NE(text.find(c.text), std::string::npos) << text;
        // An empty expected text is found in any string, so the search above proves nothing for a
        // fitting archive and the text has to be compared here.
        if (c.status == 1)
            EXPECT_EQ(text, "");
    }
}

// The pages that keep no archive rules of their own (the Kestrel's, the Ibis's) hand over the
// unit's identifiers alone: the comparison in its plain order, letter case ignored, the first two
// of three records compared, and the reader's text for two records of two versions.
TEST(AvocetArchiveCheck, WithoutTheUnitsOwnRules)
{
    const std::string twoFit = TWO_FIT;
    // A single record may match either component, as long as the platform belongs to the same
    // pair: COMP-2 fits with HWP-12 but not with HWP-11. Two records are tied to their positions,
    // so the same two in reverse order fail on the component. Differing versions are reported
    // before a wrong product.
    const struct {
        const char* name;
        std::string args;
        uint32_t status;
        const char* text;
    } cases[] = {
        {"one record for component 1", "--entries 1", 1, ""},
        {"one record for component 2 on platform 2",
         "--entries 1 --set 1:SwComponentID=COMP-2 --set 1:HwPlatformID=HWP-12", 1, ""},
        {"one record for component 2 on platform 1", "--entries 1 --set 1:SwComponentID=COMP-2", 0x80000100,
         "Wrong platform ID"},
        {"two records in reverse order",
         twoFit + "--set 1:SwComponentID=COMP-2 --set 1:HwPlatformID=HWP-12 --set 2:SwComponentID=COMP-1 "
                  "--set 2:HwPlatformID=HWP-11",
         0x80000100, "Wrong component ID"},
        {"two records of two versions", "--entries 2 --set 2:ProductID=PROD-1", 0x80000005, "Version mismatch"},
        {"mismatch before the product", "--entries 2 --set 1:ProductID=PROD-9", 0x80000005, "Version mismatch"},
        {"three records: the third not read",
         twoFit + "--entries 3 --set 3:SWVersion=9.9.9 --set 3:SwComponentID=COMP-7", 1, ""},
        {"identifiers in other letter case",
         twoFit + "--set 1:SwComponentID=comp-1 --set 1:HwPlatformID=hwp-11 --set 2:HwPlatformID=Hwp-12", 1, ""},
        {"another product", twoFit + "--set 1:ProductID=PROD-2", 0x80000100, "Software is not for this device"},
    };
    testpaths::TempDir dir;
    const std::string path = dir.File("x.hva");
    const UploadInfo info = UnitInfo();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        uint32_t status = 0;
        std::string text;
        ASSERT_TRUE(CheckGenerated(path, c.args, {&info, 0, false}, status, text));
        EXPECT_EQ(status, c.status);
        // The whole text is compared, not a part of it, which also covers the empty text of a
        // fitting archive.
        EXPECT_EQ(text, c.text);
    }
}

// The Osprey's thresholds: factory presets from unit software 0.1.00, and on the AES board a first
// version above 1.0.255; the records of two versions are worded as the reader's status, as the
// Osprey's page words them.
TEST(AvocetArchiveCheck, TheOspreysThresholds)
{
    // The first limit is inclusive and the second exclusive: unit software 0x000100 already takes
    // presets while 0x0000FF does not, and an AES board refuses 0x0100FF itself. Version 1.48.0
    // packs to 0x013000, so it passes here although the default limit would refuse it.
    const AvocetArchiveCheck::UnitRules osprey = {0x000100, 0x0100FF};
    // Only the product is made to fit; the versions are left to each case, since the generator's
    // own differ between entries and would end in a version mismatch.
    const std::string twoAt = "--entries 2 --set 2:ProductID=PROD-1 ";
    const std::string two110 = twoAt + "--set 1:SWVersion=1.1.0 --set 2:SWVersion=1.1.0 ";
    const std::string three = two110 + "--entries 3 --set 3:SWVersion=1.1.0";
    const struct {
        const char* name;
        std::string args;
        uint32_t software;
        bool aes;
        uint32_t status;
        const char* text;
    } cases[] = {
        {"one record on component 2 and platform 2",
         "--entries 1 --set 1:SwComponentID=COMP-2 --set 1:HwPlatformID=HWP-12", 0x010200, false, 1, ""},
        {"one record on component 2 and platform 1", "--entries 1 --set 1:SwComponentID=COMP-2", 0x010200, false,
         0x80000100, "Wrong platform ID"},
        {"three records on 0.0.05", three, 0x000005, false, 0x80000100,
         "This firmware package contains\nfactory presets!\n\nThis feature is not supported the by\nthe device "
         "firmware.\nPlease update the device with a\nnewer firmware without presets first!"},
        {"three records on 0", three, 0, false, 1, ""},
        {"three records on 0.1.00", three, 0x000100, false, 1, ""},
        {"three records on 0.0.255", three, 0x0000FF, false, 0x80000100, "factory presets"},
        {"AES board, 1.0.255", twoAt + "--set 1:SWVersion=1.0.255 --set 2:SWVersion=1.0.255", 0x010200, true,
         0x80000100, "Software is not for this device"},
        {"AES board, 1.1.0", two110, 0x010200, true, 1, ""},
        {"SDI board, 1.0.255", twoAt + "--set 1:SWVersion=1.0.255 --set 2:SWVersion=1.0.255", 0x010200, false, 1, ""},
        {"AES board, a Heron's threshold does not apply", twoAt + "--set 1:SWVersion=1.48.0 --set 2:SWVersion=1.48.0",
         0x010200, true, 1, ""},
        {"records of two versions", twoAt + "--set 1:SWVersion=1.1.0 --set 2:SWVersion=1.2.0", 0x010200, false,
         0x80000005, "Version mismatch"},
    };
    testpaths::TempDir dir;
    const std::string path = dir.File("x.hva");
    const UploadInfo info = UnitInfo();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        uint32_t status = 0;
        std::string text;
        ASSERT_TRUE(CheckGenerated(path, c.args, {&info, c.software, c.aes, osprey}, status, text));
        EXPECT_EQ(status, c.status);
        // The table gives the preset message in full once and by a fragment elsewhere, hence a
        // search instead of an equality.
        EXPECT_NE(text.find(c.text), std::string::npos) << text;
        if (c.status == 1)
            EXPECT_EQ(text, "");
    }
}

TEST(AvocetArchiveCheck, ReadingKeepsTwoRecordsAndReportsReaderErrors)
{
    testpaths::TempDir dir;
    const std::string path = dir.File("x.hva");
    ASSERT_TRUE(Generate(path, "--entries 3 --set 3:SWVersion=9.9.9"));
    AvocetArchiveCheck::Archive archive;
    ASSERT_EQ(AvocetArchiveCheck::ReadArchive(path, archive), HVA_OK);
    // The count includes the third entry, which is how an archive with presets can be told from
    // one with two records.
    EXPECT_EQ(archive.count, 3);
    EXPECT_STREQ(archive.records[1].swComponentId, "COMP-2");

    ASSERT_TRUE(Generate(path, "--entries 2 --break bad-checksum"));
    AvocetArchiveCheck::Archive broken;
    EXPECT_EQ(AvocetArchiveCheck::ReadArchive(path, broken), HVA_ERR_CHECKSUM);
    // A failed read must leave no records behind, because the check further down relies on the
    // count to refuse this archive.
    EXPECT_EQ(broken.count, 0);
    EXPECT_EQ(AvocetArchiveCheck::ReadArchive(dir.File("missing.hva"), broken), HVA_ERR_OPEN);

    const UploadInfo info = UnitInfo();
    std::string text = "kept";
    // An archive without records is refused with a reader status and the caller's text is left
    // alone, so the caller has to word it through ErrorText, as CheckGenerated does.
    EXPECT_EQ(AvocetArchiveCheck::Check(broken, {&info, 0, false}, text), HVA_ERR_NOT_ARCHIVE);
    EXPECT_EQ(text, "kept");
}

TEST(AvocetArchiveCheck, StatusTextsAndPackedVersions)
{
    // The last two rows have no text of their own: for success, and for a code ErrorText does not
    // word, the string passed in must stay as it was.
    const struct {
        uint32_t status;
        const char* text;
    } texts[] = {
        {0x80000000, "Unspecified error"}, {0x80000001, "File is not a hv archive"}, {0x80000004, "Check sum error"},
        {0x80000005, "Version mismatch"},  {0x80000007, "Could not open file"},      {0x80000100, "Unknown error"},
        {0x80000009, "unchanged"},         {1, "unchanged"},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.status);
        std::string text = "unchanged";
        AvocetArchiveCheck::ErrorText(t.status, text);
        EXPECT_EQ(text, t.text);
    }
    // 1 * 65536 + 70 * 256 + 0 = 83456, which is 0x014600, the same form as the unit software in
    // the tables above.
    EXPECT_EQ(AvocetArchiveCheck::PackVersion("1.70.0"), 83456u);
    // Text after the third number is ignored: 65536 + 49 * 256 = 78080.
    EXPECT_EQ(AvocetArchiveCheck::PackVersion("1.49.0 beta"), 78080u);
    // All three parts are required. A missing part or a null pointer gives 0, which lies below
    // both AES limits used in these tests.
    EXPECT_EQ(AvocetArchiveCheck::PackVersion("1.49"), 0u);
    EXPECT_EQ(AvocetArchiveCheck::PackVersion(nullptr), 0u);
}

}  // namespace AvocetArchiveCheckTestLocal
