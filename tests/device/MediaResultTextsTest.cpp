/*
 * Checks that the media and disk texts for one result code are chosen independently, including
 * what codes without a text of their own give.
 */
#include "device/MediaResultTexts.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the files compiled with it.
namespace MediaResultTextsTestLocal {

namespace {

TEST(MediaResultTexts, ResultCodes)
{
    // Code 12 has a disk text but falls back to the general media one. The disk fallback carries
    // the number, as 19 shows right after the known 18.
    const struct { int code; const char* media; const char* disk; } cases[] = {
        {0, "Succeeded", "No errors"},
        {2, "An unspecified error occurred", "Operation OK but no files"},
        {11, "Bad battery in PCMCIA RAM card", "Could not read file on host"},
        {12, "An unspecified error occurred", "Data write in progress (wait until finished)"},
        {18, "An unspecified error occurred", "No disk service found"},
        {19, "An unspecified error occurred", "Unknown error (code 19)"},
        {255, "An unspecified error occurred", "Unknown error (code 255)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(MediaResultTexts::Media(c.code), c.media);
        EXPECT_EQ(MediaResultTexts::Disk(c.code), c.disk);
    }
}

}  // namespace

}  // namespace MediaResultTextsTestLocal
