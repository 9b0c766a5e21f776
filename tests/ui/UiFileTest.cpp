/*
 * Checks UiFile against real files in a temporary directory: how mode bits choose a stdio mode,
 * what a failed open leaves behind, how line ends are converted, and how seeking and errors
 * behave. ReadBytes and WriteBytes go round UiFile with binary streams, so the tests see the exact
 * bytes on disk. A test that writes through UiFile closes it before reading back, because buffered
 * output may not have reached the file earlier.
 */
#include "ui/UiFile.h"

#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sys/stat.h>

// This file's own names, apart from those of the files compiled with it.
namespace UiFileTestLocal {

namespace {

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the caller opens it. Earlier contents are replaced.
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

class UiFileTest : public ::testing::Test {
protected:
    // The test framework builds a new fixture for each test, so each has its own directory object.
    testpaths::TempDir m_dir;
};

TEST_F(UiFileTest, ModeBitsChooseTheStreamMode)
{
    // Write is tested before read and read before append. The update bit differs: 1 counts with
    // write, 2 with read and append, so 0x2001 stays "rb".
    const struct { const char* name; uint32_t bits; const char* mode; } cases[] = {
        {"write", 0x1000, "wb"},
        {"write update", 0x1001, "w+b"},
        {"read", 0x2000, "rb"},
        {"read update", 0x2002, "r+b"},
        {"read ignores bit 1", 0x2001, "rb"},
        {"append", 0x4000, "ab"},
        {"append update", 0x4002, "a+b"},
        {"write wins over read", 0x3000, "wb"},
        {"read wins over append", 0x6000, "rb"},
        {"text alone opens nothing", 0x100, nullptr},
        {"nothing", 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const char* got = UiFile::ModeString(c.bits);
        if (!c.mode)
            EXPECT_EQ(got, nullptr);
        else
            EXPECT_STREQ(got, c.mode);
    }
}

TEST_F(UiFileTest, WriteWinsAndFailedOpenLeavesNoName)
{
    const std::string path = m_dir.File("a.bin");
    WriteBytes(path, "old contents");
    UiFile f;
    ASSERT_TRUE(f.Open(path.c_str(), 0x3000));   // write wins: truncated
    EXPECT_EQ(f.GetName(), path);
    f.Close();
    EXPECT_EQ(ReadBytes(path), "");
    EXPECT_FALSE(f.IsOpen());
    // Closing drops the name as well as the stream.
    EXPECT_EQ(f.GetName(), "");

    // 0x100 is the text bit without a direction, so there is no mode to open with.
    EXPECT_FALSE(f.Open(path.c_str(), 0x100));
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(f.GetName(), "");
    EXPECT_FALSE(f.Open("", 0x2000));
    EXPECT_FALSE(f.Open(nullptr, 0x2000));
    EXPECT_FALSE(f.Open(m_dir.File("missing").c_str(), 0x2000));
    EXPECT_EQ(f.GetName(), "");
}

TEST_F(UiFileTest, TextModeWritesCrLfAndReadsBoth)
{
    const std::string path = m_dir.File("t.txt");
    UiFile f;
    ASSERT_TRUE(f.Open(path.c_str(), UiFile::MODE_WRITE | UiFile::MODE_TEXT));
    // The result counts the caller's 8 bytes, although the two added CRs make 10 on disk.
    EXPECT_EQ(f.Write("one\ntwo\n", 8), 8);
    f.Close();
    EXPECT_EQ(ReadBytes(path), "one\r\ntwo\r\n");

    WriteBytes(path, "a\r\nb\nc\rd\r\n");
    ASSERT_TRUE(f.Open(path.c_str(), UiFile::MODE_READ | UiFile::MODE_TEXT));
    char buf[32] = {};
    // Ten bytes on disk become 8, since the CR of each CRLF pair is dropped.
    EXPECT_EQ(f.Read(buf, sizeof buf), 8);
    EXPECT_EQ(std::string(buf, 8), "a\nb\nc\rd\n");   // a lone CR stays
    f.Close();

    // Opened without the text bit: ReadLine removes both kinds of line end by itself. The final
    // line end does not produce an extra empty line.
    ASSERT_TRUE(f.Open(path.c_str(), UiFile::MODE_READ));
    std::string line;
    std::vector<std::string> lines;
    while (f.ReadLine(line))
        lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c\rd"}));
}

TEST_F(UiFileTest, BinaryModeKeepsBytes)
{
    const std::string path = m_dir.File("b.bin");
    UiFile f;
    ASSERT_TRUE(f.Open(path.c_str(), UiFile::MODE_WRITE));
    EXPECT_EQ(f.Write("x\ny\r\n", 5), 5);
    // Zero and negative counts write nothing, as the unchanged five bytes show after closing.
    EXPECT_EQ(f.Write("x", 0), 0);
    EXPECT_EQ(f.Write("x", -3), 0);
    f.Close();
    EXPECT_EQ(ReadBytes(path), "x\ny\r\n");
}

TEST_F(UiFileTest, SizeKeepsThePositionAndSeekOrigins)
{
    const std::string path = m_dir.File("s.bin");
    WriteBytes(path, "0123456789");
    UiFile f;
    ASSERT_TRUE(f.Open(path.c_str(), UiFile::MODE_READ));
    char c;
    ASSERT_EQ(f.Read(&c, 1), 1);
    ASSERT_TRUE(f.Seek(3, 0));
    // Size must put the position back to 3, or the relative seek below would not end at 5.
    EXPECT_EQ(f.Size(), 10);
    EXPECT_EQ(f.Tell(), 3);
    ASSERT_TRUE(f.Seek(2, 1));         // any other origin: from here
    EXPECT_EQ(f.Tell(), 5);
    // Origin 2 counts from the end: 10 - 1 is offset 9, the last digit.
    ASSERT_TRUE(f.Seek(-1, 2));
    ASSERT_EQ(f.Read(&c, 1), 1);
    EXPECT_EQ(c, '9');
    EXPECT_EQ(f.SeekEnd(), 10);
    f.Rewind();
    EXPECT_EQ(f.Tell(), 0);
}

TEST_F(UiFileTest, ErrorStaysSetAfterAFailedTransfer)
{
    const std::string path = m_dir.File("e.bin");
    WriteBytes(path, "data");
    UiFile f;
    ASSERT_TRUE(f.Open(path.c_str(), UiFile::MODE_READ));   // read-only stream
    EXPECT_EQ(f.Write("zz", 2), 0);                          // sets the error indicator
    char buf[4];
    // The file has 4 readable bytes, yet reads give 0: the failed write left the stream in error,
    // and neither reading nor writing clears that.
    EXPECT_EQ(f.Read(buf, 4), 0);
    EXPECT_EQ(f.Read(buf, 4), 0);
    EXPECT_EQ(f.Write("zz", 2), 0);
}

TEST_F(UiFileTest, ExistsOnlyForReadableFiles)
{
    const std::string path = m_dir.File("x.bin");
    UiFile f;
    EXPECT_FALSE(f.Exists(path.c_str()));
    WriteBytes(path, "x");
    EXPECT_TRUE(f.Exists(path.c_str()));
    // Permission bits do not stop root, so the check only means something for other users.
    if (geteuid() != 0) {   // root reads anything
        // The file is still there but cannot be read, and Exists must then answer false.
        chmod(path.c_str(), 0);
        EXPECT_FALSE(f.Exists(path.c_str()));
    }
    EXPECT_FALSE(f.Exists(""));
}

}  // namespace UiFileTestLocal
