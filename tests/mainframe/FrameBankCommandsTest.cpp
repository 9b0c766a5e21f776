// The bank page's media commands: medium, command, data bytes and wait text of each operation.
#include "mainframe/FrameBankCommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace FrameBankCommandsTestLocal {

namespace {

std::vector<uint8_t> Bytes(uint8_t first, const std::string& rest)
{
    std::vector<uint8_t> out{first};
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

TEST(FrameBankCommandsTest, Requests)
{
    using C = FrameBankCommands;
    struct Case {
        const char* name;
        C::Request got;
        int medium, command;
        std::vector<uint8_t> data;
        std::string wait;
    };
    const Case cases[] = {
        {"bank copy", C::Copy(33, 40), C::MEDIUM_BANKS, 6, {33, 40}, "Bank copy"},
        {"bank to floppy", C::ToFloppy(32, "LIVE", 1), C::MEDIUM_FLOPPY, 7, Bytes(32, "LIVE    .CNP"), "Bank copy"},
        {"floppy to bank", C::FromFloppy(35, "SCENES_1", 0), C::MEDIUM_FLOPPY, 8, Bytes(35, "SCENES_1.CNS"), "Bank copy"},
        {"rename, no terminator", C::Rename(34, "Live 2"), C::MEDIUM_BANKS, 9, Bytes(34, "Live 2"), "Bank rename"},
        {"rename cut to 32", C::Rename(34, std::string(40, 'x')), C::MEDIUM_BANKS, 9, Bytes(34, std::string(32, 'x')),
         "Bank rename"},
        {"clear", C::Clear(36), C::MEDIUM_BANKS, 10, {36}, "Bank clearing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got.medium, c.medium);
        EXPECT_EQ(c.got.command, c.command);
        EXPECT_EQ(c.got.data, c.data);
        EXPECT_EQ(std::string(c.got.waitText), c.wait);
    }
}

}  // namespace

}  // namespace FrameBankCommandsTestLocal
