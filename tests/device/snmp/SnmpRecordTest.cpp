// Record fields: integers little-endian, texts cut to their field and always terminated.
#include "device/snmp/SnmpRecord.h"

#include <gtest/gtest.h>

#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace SnmpRecordTestLocal {

TEST(SnmpRecord, TextsStayInsideTheirFieldAndEndWithAZero)
{
    const std::string fits(127, 'a');
    const std::string tooLong(300, 'b');
    const struct { const char* name; const char* text; std::string stored; } cases[] = {
        {"null", nullptr, ""},
        {"empty", "", ""},
        {"short", "Hv_Frame", "Hv_Frame"},
        {"exactly one less than the field", fits.c_str(), fits},
        {"longer than the field", tooLong.c_str(), std::string(127, 'b')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SnmpRecord<300> record;
        for (size_t i = 0; i < 300; ++i)
            record.PutInt32(i - i % 4, -1);   // every byte 0xFF: what the field does not write stays
        ASSERT_TRUE(record.PutText(40, 128, c.text));
        EXPECT_EQ(record.GetText(40, 128), c.stored);
        for (size_t i = 40 + c.stored.size(); i < 168; ++i)
            ASSERT_EQ(record.Data()[i], 0) << "byte " << i;
        EXPECT_EQ(record.Data()[39], 0xFF);
        EXPECT_EQ(record.Data()[168], 0xFF);
    }
}

TEST(SnmpRecord, WritesOnlyInsideTheRecord)
{
    SnmpRecord<16> record;
    EXPECT_TRUE(record.PutInt32(12, 0x01020304));
    EXPECT_EQ(record.Data()[12], 0x04);
    EXPECT_EQ(record.Data()[15], 0x01);
    EXPECT_EQ(record.GetInt32(12), 0x01020304);
    EXPECT_TRUE(record.PutInt32(0, -2));
    EXPECT_EQ(record.GetInt32(0), -2);
    EXPECT_FALSE(record.PutInt32(13, 1));
    EXPECT_FALSE(record.PutInt32(SIZE_MAX - 1, 1));
    EXPECT_FALSE(record.PutText(8, 9, "x"));
    EXPECT_FALSE(record.PutText(0, 0, "x"));
    EXPECT_EQ(record.GetInt32(12), 0x01020304);
}

}  // namespace SnmpRecordTestLocal
