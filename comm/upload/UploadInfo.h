#pragma once
#include <cstdint>

// What a newer unit reports of its software in reply to the upload service's information command:
// four numbers (major, minor, patch and build number as the families' update pages read them),
// then four texts of at most 16 characters (component A, platform A, component B, platform B) and
// a product text of at most 32 characters. Texts are Latin-1 as the unit sent them, always
// zero-terminated within their fields.
class UploadInfo {
public:
    static constexpr int NUMBER_COUNT = 4;
    static constexpr int TEXT_COUNT = 4;
    static constexpr int TEXT_SIZE = 17;
    static constexpr int PRODUCT_SIZE = 33;
    // Reply words the record is read from: 3..6 the numbers, 7.. the text area.
    static constexpr int FIRST_WORD = 3;
    static constexpr int TEXT_WORD = 7;
    static constexpr int TEXT_AREA_BYTES = TEXT_COUNT * TEXT_SIZE + PRODUCT_SIZE;   // 101
    static constexpr int MIN_REPLY_WORDS = TEXT_WORD + (TEXT_AREA_BYTES + 3) / 4;    // 33

    // Fills the record from a whole reply (words in host order, `count` of them); false and the
    // record untouched when the reply is too short to hold it. Each text word carries four
    // characters, the first in its least significant byte.
    bool FromReply(const uint32_t* words, int count);

    uint32_t number[NUMBER_COUNT] = {};
    char text[TEXT_COUNT][TEXT_SIZE] = {};
    char product[PRODUCT_SIZE] = {};
};
