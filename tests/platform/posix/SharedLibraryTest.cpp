// The run-time loader against the test SNMP agent, a real shared library in the build tree.
#include "tests/support/TestPaths.h"
#include "platform/posix/SharedLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace SharedLibraryTestLocal {

TEST(SharedLibrary, FindsAPlainNameOnTheSearchPathOrInTheFallbackFolder)
{
    // The library is found through the fallback folder alone: with that empty or wrong, the same
    // name fails. A name containing a path is refused even though the file is there, while
    // libc.so.6 needs no fallback because the system loader finds it.
    const struct { const char* name; const char* file; std::string folder; bool opens; } cases[] = {
        {"fallback folder", "libHvSnmpAgent.so", HELM_SNMP_AGENT_DIR, true},
        {"no fallback", "libHvSnmpAgent.so", "", false},
        {"wrong fallback", "libHvSnmpAgent.so", "/nonexistent", false},
        {"a path is not a file name", HELM_SNMP_AGENT_DIR "/libHvSnmpAgent.so", HELM_SNMP_AGENT_DIR, false},
        {"empty name", "", HELM_SNMP_AGENT_DIR, false},
        {"a system library by name", "libc.so.6", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each row keeps an earlier open or error text from influencing the next
        // result.
        SharedLibrary library;
        EXPECT_EQ(library.Open(c.file, c.folder), c.opens) << library.Error();
        EXPECT_EQ(library.IsOpen(), c.opens);
        EXPECT_EQ(library.Error().empty(), c.opens);
    }
}

TEST(SharedLibrary, SymbolsOfAnOpenLibraryOnly)
{
    SharedLibrary library;
    // Asking before any library is open must give null, not search the symbols of the running
    // program.
    EXPECT_EQ(library.Symbol("HvSnmpAgent_GetStatus"), nullptr);
    ASSERT_TRUE(library.Open("libHvSnmpAgent.so", HELM_SNMP_AGENT_DIR));
    EXPECT_NE(library.Symbol("HvSnmpAgent_GetStatus"), nullptr);
    EXPECT_NE(library.Symbol("ProxyTest"), nullptr);
    EXPECT_EQ(library.Symbol("HvSnmpAgent_Missing"), nullptr);
    library.Close();
    // After the close the name that was found above must give null again.
    EXPECT_EQ(library.Symbol("HvSnmpAgent_GetStatus"), nullptr);
}

TEST(SharedLibrary, ProgramFolderIsTheTestProgramsFolder)
{
    const std::string folder = SharedLibrary::ProgramFolder();
    // This must stop the test, because back() on an empty string is undefined.
    ASSERT_FALSE(folder.empty());
    EXPECT_NE(folder.back(), '/');
    // Compares the folders on disk, so a link or another spelling of the path does not matter.
    EXPECT_TRUE(std::filesystem::equivalent(folder, testpaths::BinaryDir() / "tests")) << folder;
}

}  // namespace SharedLibraryTestLocal
