/*
 * Checks the reading and rewriting of an INI file through ProfileFile, mostly by comparing the
 * exact bytes on disk. Each test gets its own temporary folder and file name from the fixture,
 * puts raw text there, and then reads or writes single keys through an object. A write goes out to
 * the file at once and rewrites it with CR LF line ends, leaving no .tmp file behind. The later
 * tests cover files that can't be used or saved, where the content must stay and the problem is
 * reported once to both the system log and stderr.
 */
#include "platform/posix/ProfileFile.h"

#include "tests/support/SysLogCapture.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

// This file's own names, apart from those of the files compiled with it.
namespace ProfileFileTestLocal {

namespace {

// Binary mode keeps CR LF as it is, which the byte comparisons need. A file that can't be opened
// reads as an empty string.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The mask drops the file type and keeps the permission bits with setuid, setgid and sticky. A
// failed stat gives 0.
mode_t ModeOf(const std::string& path)
{
    struct stat st{};
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Counts the places where piece occurs; with a line feed as the piece this is the number of
// finished lines.
int CountLines(const std::string& text, const std::string& piece)
{
    int n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++n;
    return n;
}

}  // namespace

class ProfileFileTest : public ::testing::Test {
protected:
    // The stream is a temporary that closes at the end of the statement, so the text is in the
    // file before the next call reads it.
    void WriteRaw(const std::string& text) { std::ofstream(m_path, std::ios::binary) << text; }
    // Must stay ahead of m_path, whose initialiser uses it; members are initialised in the order
    // of their declaration.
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
        // Blanks around the name and the value are dropped, as is a CR before the line feed, so
        // "ShowCursor = ON \r\n" gives "ON". Enclosing quotes go too.
        EXPECT_EQ(f.ReadString(c.section, c.key, "default"), c.expect);
    }
    // Big is 2 to the power of 32 less 1, so all its low bits are set and it reads as -1 in either
    // width. Junk gives its leading digits.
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
    // The two lengths lie on either side of the limit: 4094 characters are still returned whole,
    // while 4095 give the default and not a shortened value.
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
    // Deleting a key that does not exist counts as success.
    ASSERT_TRUE(f.WriteString("A", "gone", nullptr));
    // z goes behind the last key of [A] and before the blank line, so the gap between the sections
    // stays. A replaced key takes the spelling of the call, here Y for y, and lines that were not
    // touched also get CR LF.
    EXPECT_EQ(ReadAll(m_path), "; settings\r\n[A]\r\nz=3\r\n\r\n[B]\r\nY=20\r\n[C]\r\nn=-5\r\n");
    EXPECT_FALSE(std::filesystem::exists(m_path + ".tmp"));
    // A second object has to get the value from the disk, not from anything the first one holds.
    ProfileFile again(m_path);
    EXPECT_EQ(again.ReadInt("c", "N", 0), -5);
}

TEST_F(ProfileFileTest, CreatesTheFileAndSeesOutsideChanges)
{
    ProfileFile f(m_path);
    EXPECT_EQ(f.ReadString("S", "k", "none"), "none");
    ASSERT_TRUE(f.WriteShort("S", "k", 12));
    EXPECT_EQ(f.ReadShort("S", "k", 0), 12);
    // Written behind the object's back after it has already read the file, so the next read must
    // notice that the file changed.
    WriteRaw("[S]\nk=99 and some more text to change the size\n");
    EXPECT_EQ(f.ReadShort("S", "k", 0), 99);
}

TEST_F(ProfileFileTest, ValuesCannotBreakTheLineStructure)
{
    ProfileFile f(m_path);
    ASSERT_TRUE(f.WriteString("S", "k", "a\r\n[Evil]\r\nx=1"));
    EXPECT_FALSE(f.HasKey("Evil", "x"));
    // Each CR and each LF becomes one blank, so every CR LF pair leaves two. The text stays on the
    // line of k and can't open a section.
    EXPECT_EQ(f.ReadString("S", "k"), "a  [Evil]  x=1");
}

TEST_F(ProfileFileTest, ResetDeletesAndAFailedWriteSaysSo)
{
    ProfileFile f(m_path);
    ASSERT_TRUE(f.WriteString("S", "k", "v"));
    EXPECT_TRUE(f.Reset());
    EXPECT_FALSE(std::filesystem::exists(m_path));
    // With the file already gone there is nothing to delete, and that is a success as well.
    EXPECT_TRUE(f.Reset());
    ProfileFile nowhere(m_dir.File("missing-folder/Helm.ini"));
    EXPECT_FALSE(nowhere.WriteString("S", "k", "v"));
    // A value that could not be saved is not kept in memory either: the read gives the default.
    EXPECT_EQ(nowhere.ReadString("S", "k", "d"), "d");
}

TEST_F(ProfileFileTest, AFileOfMoreThanAMebibyteKeepsEveryKey)
{
    // Built with CR LF from the start, so that rewriting it changes nothing but the added key and
    // the whole text can be compared.
    std::string text = "[Big]\r\n";
    for (int i = 0; text.size() < 1500000; ++i)
        text += "Key" + std::to_string(i) + "=" + std::string(40, 'v') + "\r\n";
    text += "[Tail]\r\nlast=1\r\n";
    WriteRaw(text);
    ProfileFile f(m_path);
    EXPECT_EQ(f.ReadInt("Tail", "last", 0), 1);
    ASSERT_TRUE(f.WriteString("Tail", "new", "2"));
    EXPECT_EQ(ReadAll(m_path), text + "new=2\r\n");
}

TEST_F(ProfileFileTest, AFileOverTheLimitIsNeitherUsedNorRewritten)
{
    WriteRaw("[S]\r\nk=1\r\n");
    // Lengthens the file to one byte over the limit without writing data. The valid key stays at
    // its start, so reading 7 below shows that the content is ignored as a whole.
    ASSERT_EQ(truncate(m_path.c_str(), static_cast<off_t>(ProfileFile::MAX_FILE_SIZE) + 1), 0);   // sparse: zeros
    struct stat before{};
    ASSERT_EQ(stat(m_path.c_str(), &before), 0);
    // Both captures begin before the object exists, so a report made while it is constructed would
    // be counted too.
    SysLogCapture log;
    testing::internal::CaptureStderr();
    ProfileFile f(m_path);
    EXPECT_EQ(f.ReadInt("S", "k", 7), 7);
    EXPECT_FALSE(f.WriteString("S", "k", "2"));
    EXPECT_FALSE(f.WriteString("S", "other", "3"));
    const std::string err = testing::internal::GetCapturedStderr();
    struct stat after{};
    ASSERT_EQ(stat(m_path.c_str(), &after), 0);
    // Same size and same modification time down to the nanosecond: the refused writes did not
    // touch the file.
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_FALSE(std::filesystem::exists(m_path + ".tmp"));
    EXPECT_EQ(CountLines(log.All(), "ERROR: ProfileFile::Load(): " + m_path), 1) << log.All();
    // Together with the check before it, this shows that one read and two writes caused a single
    // line and no other message.
    EXPECT_EQ(CountLines(log.All(), "\n"), 1) << log.All();
    EXPECT_EQ(CountLines(err, "helm: " + m_path), 1) << err;
}

TEST_F(ProfileFileTest, AByteOrderMarkIsSkippedAndKept)
{
    const struct { const char* name; const char* text; } cases[] = {
        {"LF", "\xEF\xBB\xBF[First]\nk=1\n[Second]\nm=2\n"},
        {"CR LF", "\xEF\xBB\xBF[First]\r\nk=1\r\n[Second]\r\nm=2\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteRaw(c.text);
        ProfileFile f(m_path);
        EXPECT_EQ(f.ReadInt("First", "k", 0), 1);
        EXPECT_EQ(f.ReadInt("Second", "m", 0), 2);
        ASSERT_TRUE(f.WriteString("First", "n", "3"));
        // The mark comes back in front of the first section, and both inputs end up as the same
        // bytes.
        EXPECT_EQ(ReadAll(m_path), "\xEF\xBB\xBF[First]\r\nk=1\r\nn=3\r\n[Second]\r\nm=2\r\n");
    }
    // Only at the very start is it a mark.
    WriteRaw("[First]\n\xEF\xBB\xBFk=1\n");
    ProfileFile f(m_path);
    // Further down, the three bytes belong to the name of the key, so no key called k is found.
    EXPECT_EQ(f.ReadInt("First", "k", 0), 0);
}

// A write replaces the file the name leads to and keeps its permission bits; a link stays a link.
TEST_F(ProfileFileTest, WritesThroughSymbolicLinksAndKeepsTheMode)
{
    const std::string real = m_dir.File("real");
    std::filesystem::create_directory(real);
    const std::string target = real + "/Helm.ini";
    const struct { const char* name; const char* link; mode_t mode; bool exists; } cases[] = {
        {"plain file, 0600", nullptr, 0600, true},
        {"plain file, 0640", nullptr, 0640, true},
        {"absolute link", "ABS", 0600, true},
        {"relative link", "real/Helm.ini", 0640, true},
        {"chain of two links", "CHAIN", 0604, true},
        {"link to a file not made yet", "ABS", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing a link leaves its target alone, so both names are cleared for the next case.
        std::filesystem::remove(m_path);
        std::filesystem::remove(target);
        // The file that should hold the data: the target when the name is a link, otherwise the
        // name itself.
        const std::string written = c.link ? target : m_path;
        if (c.link) {
            const std::string link = std::string(c.link) == "ABS" ? target : c.link;
            if (std::string(c.link) == "CHAIN") {
                ASSERT_EQ(symlink(target.c_str(), m_dir.File("middle").c_str()), 0);
                // A relative link is resolved from the folder that holds it, not from the working
                // directory, so "middle" is found beside m_path.
                ASSERT_EQ(symlink("middle", m_path.c_str()), 0);
            } else {
                ASSERT_EQ(symlink(link.c_str(), m_path.c_str()), 0);
            }
        }
        if (c.exists) {
            std::ofstream(written, std::ios::binary) << "[S]\r\nold=1\r\n";
            // Set separately because the umask takes bits away from the mode of a new file.
            ASSERT_EQ(chmod(written.c_str(), c.mode), 0);
        }
        ProfileFile f(m_path);
        ASSERT_TRUE(f.WriteString("S", "k", "v"));
        EXPECT_EQ(ReadAll(written), c.exists ? "[S]\r\nold=1\r\nk=v\r\n" : "[S]\r\nk=v\r\n");
        EXPECT_EQ(std::filesystem::is_symlink(m_path), c.link != nullptr);
        if (c.exists) {
            EXPECT_EQ(ModeOf(written), c.mode);
        }
        // A temporary file might lie beside the target or beside the link, so both places are
        // checked.
        EXPECT_FALSE(std::filesystem::exists(written + ".tmp"));
        EXPECT_FALSE(std::filesystem::exists(m_path + ".tmp"));
        EXPECT_EQ(f.ReadString("S", "k"), "v");
        std::filesystem::remove(m_dir.File("middle"));
    }
}

// Saving that cannot work says so once, names the file, and leaves what is there alone.
TEST_F(ProfileFileTest, AnUnsavableFileIsReportedOnce)
{
    // asRoot tells whether the case also fails for root, who is not held back by folder
    // permissions. The read-only file must be refused even then, though replacing a file needs
    // write permission on its folder only.
    const struct { const char* name; const char* file; bool asRoot; } cases[] = {
        {"missing folder", "missing/Helm.ini", true},
        {"Helm.ini is a folder", "folder/Helm.ini", true},
        {"read-only file", "readonly/Helm.ini", true},
        {"read-only folder", "locked/Helm.ini", false},   // root may write any folder
    };
    std::filesystem::create_directories(m_dir.File("folder/Helm.ini"));
    std::filesystem::create_directories(m_dir.File("readonly"));
    std::ofstream(m_dir.File("readonly/Helm.ini"), std::ios::binary) << "[S]\r\nk=old\r\n";
    ASSERT_EQ(chmod(m_dir.File("readonly/Helm.ini").c_str(), 0444), 0);
    std::filesystem::create_directories(m_dir.File("locked"));
    std::ofstream(m_dir.File("locked/Helm.ini"), std::ios::binary) << "[S]\r\nk=old\r\n";
    ASSERT_EQ(chmod(m_dir.File("locked").c_str(), 0555), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.asRoot && geteuid() == 0)
            continue;
        const std::string path = m_dir.File(c.file);
        // False for the missing file and for the folder named Helm.ini, which have no content to
        // compare.
        const bool wasFile = std::filesystem::is_regular_file(path);
        const std::string before = wasFile ? ReadAll(path) : "";
        SysLogCapture log;
        testing::internal::CaptureStderr();
        ProfileFile f(path);
        EXPECT_FALSE(f.WriteString("S", "k", "new"));
        // A second failure on the same object, which must add no further report.
        EXPECT_FALSE(f.WriteInt("S", "n", 5));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(CountLines(log.All(), "\n"), 1) << log.All();
        EXPECT_EQ(CountLines(log.All(), "ERROR: ProfileFile::"), 1) << log.All();
        EXPECT_EQ(CountLines(log.All(), path), 1) << log.All();
        EXPECT_EQ(CountLines(err, "\n"), 1) << err;
        EXPECT_EQ(CountLines(err, path), 1) << err;
        EXPECT_EQ(wasFile ? ReadAll(path) : "", before);
        // Reads still give what is on the disk, not the value that failed to be saved.
        EXPECT_EQ(f.ReadString("S", "k", "none"), wasFile ? "old" : "none");
        EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    }
    // Entries can't be removed from a folder without write permission on it, so the mode is opened
    // again for the clean-up.
    chmod(m_dir.File("locked").c_str(), 0755);
}

}  // namespace ProfileFileTestLocal
