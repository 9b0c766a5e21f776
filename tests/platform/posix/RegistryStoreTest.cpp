/*
 * Checks a typed key-value store kept in an ini file: a section is a registry key, and an entry
 * holds a type prefix, a colon and the value. The first test writes the file by hand and compares
 * what the type query, the string reader and the number reader make of it. The second goes the
 * other way: one store object writes, and a second one on the same path reads. Both work in a
 * temporary folder of their own, so they share no state.
 */
#include "platform/posix/RegistryStore.h"

#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>

// This file's own names, apart from those of the files compiled with it.
namespace RegistryStoreTestLocal {

TEST(RegistryStore, TypedValuesReadWithinTheirBounds)
{
    testpaths::TempDir dir;
    // The file itself holds a single backslash in the section name. Numbers are hexadecimal
    // without a 0x: 0000002A is 42 and ff is 255. The entries nine, bad and empty carry the dword
    // prefix too, but nine digits, a letter outside a to f and no digits at all each make the
    // entry count as having no type.
    std::ofstream(dir.File("Registry.ini")) << "[SOFTWARE\\Hv_Helm]\n"
                                               "text=sz:/opt/helm/tool\n"
                                               "list=multi_sz:/first|/second\n"
                                               "number=dword:0000002A\n"
                                               "lower=dword:ff\n"
                                               "nine=dword:123456789\n"
                                               "bad=dword:12g4\n"
                                               "empty=dword:\n"
                                               "untyped=hello\n"
                                               "blank=sz:\n";
    RegistryStore store(dir.File("Registry.ini"));
    // The two flags say which reader must succeed on a row; they are never both set, since the
    // string reader refuses a number and the number reader refuses text. A multi_sz entry read as
    // a string yields just its first part, /first.
    const struct {
        const char* name;
        RegistryStore::Type type;
        bool text;
        const char* value;
        bool number;
        uint32_t dword;
    } cases[] = {
        { "text", RegistryStore::TYPE_SZ, true, "/opt/helm/tool", false, 0 },
        { "TEXT", RegistryStore::TYPE_SZ, true, "/opt/helm/tool", false, 0 },
        { "list", RegistryStore::TYPE_MULTI_SZ, true, "/first", false, 0 },
        { "number", RegistryStore::TYPE_DWORD, false, "", true, 42 },
        { "lower", RegistryStore::TYPE_DWORD, false, "", true, 255 },
        { "nine", RegistryStore::TYPE_NONE, false, "", false, 0 },
        { "bad", RegistryStore::TYPE_NONE, false, "", false, 0 },
        { "empty", RegistryStore::TYPE_NONE, false, "", false, 0 },
        { "untyped", RegistryStore::TYPE_NONE, false, "", false, 0 },
        { "blank", RegistryStore::TYPE_SZ, true, "", false, 0 },
        { "missing", RegistryStore::TYPE_NONE, false, "", false, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The key is in lower case here and in mixed case below, so both spellings must find the
        // same section; the row TEXT asks the same of value names.
        EXPECT_EQ(store.GetType("software\\hv_helm", c.name), c.type);
        // A marker that a failed read must leave in place. The blank row differs: its read
        // succeeds and has to replace the marker with an empty string.
        std::string text = "unchanged";
        EXPECT_EQ(store.ReadString("SOFTWARE\\Hv_Helm", c.name, 100, text), c.text);
        EXPECT_EQ(text, c.text ? c.value : "unchanged");
        uint32_t value = 7;
        EXPECT_EQ(store.ReadDword("SOFTWARE\\Hv_Helm", c.name, value), c.number);
        EXPECT_EQ(value, c.number ? c.dword : 7u);
    }
    // The text and its terminating zero must fit the reader's buffer.
    std::string text;
    // The path has 14 characters, so with its terminating zero it needs 15: a limit of 15 succeeds
    // and 14 fails.
    EXPECT_TRUE(store.ReadString("SOFTWARE\\Hv_Helm", "text", 15, text));
    EXPECT_FALSE(store.ReadString("SOFTWARE\\Hv_Helm", "text", 14, text));
    EXPECT_FALSE(store.ReadString("OTHER", "text", 100, text));
}

TEST(RegistryStore, WrittenValuesReadBack)
{
    testpaths::TempDir dir;
    {
        // The inner block ends this store before the next one is opened, so the values read below
        // have to come from the file.
        RegistryStore store(dir.File("Registry.ini"));
        EXPECT_TRUE(store.WriteString("SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon", "Shell",
                                      "/opt/helm/Program/helm"));
        EXPECT_TRUE(store.WriteDword("SYSTEM\\CurrentControlSet\\Control\\Lsa", "lmcompatibilitylevel", 3));
        // The largest 32-bit value needs all eight hex digits and would be spoilt by a signed
        // conversion on the way out or back.
        EXPECT_TRUE(store.WriteDword("SYSTEM\\CurrentControlSet\\Control\\Lsa", "big", 0xFFFFFFFF));
    }
    RegistryStore store(dir.File("Registry.ini"));
    std::string shell;
    EXPECT_TRUE(store.ReadString("SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon", "Shell", 4096, shell));
    EXPECT_EQ(shell, "/opt/helm/Program/helm");
    uint32_t level = 0, big = 0;
    EXPECT_TRUE(store.ReadDword("SYSTEM\\CurrentControlSet\\Control\\Lsa", "lmcompatibilitylevel", level));
    EXPECT_EQ(level, 3u);
    EXPECT_TRUE(store.ReadDword("SYSTEM\\CurrentControlSet\\Control\\Lsa", "big", big));
    EXPECT_EQ(big, 0xFFFFFFFFu);
    // A store on a file that does not exist can still be constructed; reading from it simply
    // reports failure.
    EXPECT_FALSE(RegistryStore(dir.File("none.ini")).ReadDword("A", "b", big));
}

}  // namespace RegistryStoreTestLocal
