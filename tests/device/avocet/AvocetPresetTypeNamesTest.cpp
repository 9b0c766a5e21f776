/*
 * Looks up preset type names in two steps: a device and one of its own rows give a table row, and
 * that row and a type give the text. Values outside the table must give an empty string.
 */
#include "device/avocet/AvocetPresetTypeNames.h"

#include "device/DeviceType.h"

#include <gtest/gtest.h>

#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace AvocetPresetTypeNamesTestLocal {

TEST(AvocetPresetTypeNames, NamesByFamilyRowAndType)
{
    const struct {
        const char* name;
        int32_t device;
        int row, type;
        const char* expected;
    } cases[] = {
        {"heron engine 2 on the action button", DEVICE_HERON, 2, 4, "Engine 2"},
        {"heron meter, message form", DEVICE_HERON, 1, 6, "meter"},
        {"osprey short engine", DEVICE_OSPREY, 4, 3, "E1"},
        {"kestrel first type", DEVICE_KESTREL, 0, 0, "Studio"},
        {"kestrel empty cell", DEVICE_KESTREL, 0, 4, ""},
        {"kestrel rows 8 and 9 as 7", DEVICE_KESTREL, 4, 6, "M2"},
        {"ibis message form of type 2", DEVICE_IBIS, 1, 2, "scene"},
        {"ibis bank-list row", DEVICE_IBIS, 0, 6, "Engine 4"},
        {"type past the table", DEVICE_HERON, 0, 7, ""},
        {"negative type", DEVICE_HERON, 0, -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // EXPECT_STREQ tells a null pointer from "", so an empty cell or a type out of range must
        // return a real empty string.
        EXPECT_STREQ(AvocetPresetTypeNames::Get(AvocetPresetTypeNames::RowFor(c.device, c.row), c.type), c.expected);
    }
    // These two calls pass a table row directly, without RowFor, to reach the row limits of Get
    // itself.
    EXPECT_STREQ(AvocetPresetTypeNames::Get(15, 0), "");
    EXPECT_STREQ(AvocetPresetTypeNames::Get(-1, 0), "");
}

}  // namespace AvocetPresetTypeNamesTestLocal
