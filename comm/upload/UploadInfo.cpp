/*
 * Unpacks a unit's software report from 32-bit reply words into numbers and zero-terminated texts,
 * checking the length before any member is written.
 */
#include "comm/upload/UploadInfo.h"

#include <cstring>

bool UploadInfo::FromReply(const uint32_t* words, int count)
{
    if (!words || count < MIN_REPLY_WORDS)
        return false;
    // The 101 text bytes round up to 104, so the loop reads 26 whole words, 7 to 32, which the
    // 33-word minimum covers.
    uint8_t area[(TEXT_AREA_BYTES + 3) / 4 * 4];
    for (int i = 0; i < static_cast<int>(sizeof area) / 4; ++i) {
        const uint32_t w = words[TEXT_WORD + i];
        area[4 * i] = static_cast<uint8_t>(w);
        area[4 * i + 1] = static_cast<uint8_t>(w >> 8);
        area[4 * i + 2] = static_cast<uint8_t>(w >> 16);
        area[4 * i + 3] = static_cast<uint8_t>(w >> 24);
    }
    for (int i = 0; i < NUMBER_COUNT; ++i)
        number[i] = words[FIRST_WORD + i];
    for (int i = 0; i < TEXT_COUNT; ++i) {
        std::memcpy(text[i], area + i * TEXT_SIZE, TEXT_SIZE);
        text[i][TEXT_SIZE - 1] = '\0';
    }
    std::memcpy(product, area + TEXT_COUNT * TEXT_SIZE, PRODUCT_SIZE);
    product[PRODUCT_SIZE - 1] = '\0';
    return true;
}
