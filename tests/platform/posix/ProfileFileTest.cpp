#include "platform/posix/ProfileFile.h"

#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

class ProfileFileTest : public ::testing::Test {
protected:
    void WriteRaw(const std::string& text) { std::ofstream(m_path, std::ios::binary) << text; }
    testpaths::TempDir m_dir;
    std::string m_path = m_dir.File("Helm.ini");
};

TEST_F(ProfileFileTest, ReadsValuesTheWayTheSystemReaderDoes)
{
    WriteRaw("[HelmSetup]\n"
             "ShowCursor = ON \r\n"
             "Quoted=\"a b\"\n"
             "Num=-42\n"
             "Big=4294967295\n"
             "Junk=12abc\n"
             "NotNum=abc\n"
             "; comment=1\n"
             "[remotesetup]\n"
             "IP1=10.0.0.1\n");
    ProfileFile f(m_path);
    const struct { const char* section; const char* key; std::string expect; } strings[] = {
        {"HelmSetup", "ShowCursor", "ON"},
        {"helmsetup", "SHOWCURSOR", "ON"},          // names ignore case
        {"HelmSetup", "Quoted", "a b"},
        {"RemoteSetup", "IP1", "10.0.0.1"},
        {"HelmSetup", "IP1", "default"},            // other section
        {"HelmSetup", "comment", "default"},
        {"Nowhere", "x", "default"},
    };
    for (const auto& c : strings) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(f.ReadString(c.section, c.key, "default"), c.expect);
    }
    const struct { const char* key; int32_t asInt; int16_t asShort; } numbers[] = {
        {"Num", -42, -42},
        {"Big", -1, -1},        // low 32 / 16 bits
        {"Junk", 12, 12},
        {"NotNum", 7, 0},       // "%ld" readers give the default, the 16-bit reader 0
        {"Missing", 7, 7},
    };
    for (const auto& c : numbers) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(f.ReadInt("HelmSetup", c.key, 7), c.asInt);
        EXPECT_EQ(f.ReadShort("HelmSetup", c.key, 7), c.asShort);
    }
}

TEST_F(ProfileFileTest, OverlongValueReadsAsTheDefault)
{
    WriteRaw("[S]\nA=" + std::string(4095, 'x') + "\nB=" + std::string(4094, 'y') + "\n");
    ProfileFile f(m_path);
    EXPECT_EQ(f.ReadString("S", "A", "d"), "d");
    EXPECT_EQ(f.ReadString("S", "B", "d").size(), 4094u);
}

TEST_F(ProfileFileTest, WritesKeyByKeyKeepingTheRest)
{
    WriteRaw("; settings\n[A]\nx=1\n\n[B]\ny=2\n");
    ProfileFile f(m_path);
    ASSERT_TRUE(f.WriteString("a", "z", "3"));      // appended to the existing section
    ASSERT_TRUE(f.WriteString("B", "Y", "20"));     // replaced in place
    ASSERT_TRUE(f.WriteInt("C", "n", -5));          // new section at the end
    ASSERT_TRUE(f.WriteString("A", "x", nullptr));  // deleted
    ASSERT_TRUE(f.WriteString("A", "gone", nullptr));
    EXPECT_EQ(ReadAll(m_path), "; settings\r\n[A]\r\nz=3\r\n\r\n[B]\r\nY=20\r\n[C]\r\nn=-5\r\n");
    EXPECT_FALSE(std::filesystem::exists(m_path + ".tmp"));
    ProfileFile again(m_path);
    EXPECT_EQ(again.ReadInt("c", "N", 0), -5);
}

TEST_F(ProfileFileTest, CreatesTheFileAndSeesOutsideChanges)
{
    ProfileFile f(m_path);
    EXPECT_EQ(f.ReadString("S", "k", "none"), "none");
    ASSERT_TRUE(f.WriteShort("S", "k", 12));
    EXPECT_EQ(f.ReadShort("S", "k", 0), 12);
    WriteRaw("[S]\nk=99 and some more text to change the size\n");
    EXPECT_EQ(f.ReadShort("S", "k", 0), 99);
}

TEST_F(ProfileFileTest, ValuesCannotBreakTheLineStructure)
{
    ProfileFile f(m_path);
    ASSERT_TRUE(f.WriteString("S", "k", "a\r\n[Evil]\r\nx=1"));
    EXPECT_FALSE(f.HasKey("Evil", "x"));
    EXPECT_EQ(f.ReadString("S", "k"), "a  [Evil]  x=1");
}

TEST_F(ProfileFileTest, ResetDeletesAndAFailedWriteSaysSo)
{
    ProfileFile f(m_path);
    ASSERT_TRUE(f.WriteString("S", "k", "v"));
    EXPECT_TRUE(f.Reset());
    EXPECT_FALSE(std::filesystem::exists(m_path));
    EXPECT_TRUE(f.Reset());
    ProfileFile nowhere(m_dir.File("missing-folder/Helm.ini"));
    EXPECT_FALSE(nowhere.WriteString("S", "k", "v"));
    EXPECT_EQ(nowhere.ReadString("S", "k", "d"), "d");
}
