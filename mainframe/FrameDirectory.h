#pragma once
#include "comm/sync/BankInfo.h"

#include <cstdint>
#include <string>
#include <vector>

// The frame's three bank directories (scenes: type 0, routings: type 5, engine presets: types 1 to
// 4 sharing one library), each ascending by bank number, with their preset headers. Owned by the
// frame's synchronisation task and guarded by its mutex; this class takes no lock.
//
// The decoders read one System Exclusive message (F0 .. F7 inclusive) within its length and leave
// the output untouched when it is malformed.
class FrameDirectory {
public:
    static constexpr int PER_BANK = BankInfo::PRESETS_PER_BANK;
    static constexpr int NAME_CHARS = 32;
    static constexpr int BANK_DATA = 34;          // the name's 32 bytes and a 16-bit preset count
    static constexpr int HEADER_DATA_MAX = 200;   // a header message's data is read up to here
    static constexpr int SCENE_HEADER_LENGTH = 32;
    static constexpr int ENGINE_HEADER_LENGTH = 58;
    static constexpr int ENGINE_ALGORITHM_AT = 35;
    static constexpr int ENGINE_WIZARD_AT = 52;
    static constexpr int CATEGORY_AT = 31;        // of a factory engine bank's data
    static constexpr int FACTORY_BANKS = 32;

    // 0x29: an answer of exactly 11 bytes means "no such bank" (missing true, no data).
    struct BankMessage {
        uint8_t type = 0;
        int bank = 0;
        bool missing = false;
        int dataLength = 0;
        uint8_t data[BANK_DATA] = {};
    };
    // 0x21.
    struct HeaderMessage {
        uint8_t type = 0;
        int number = 0;
        int length = 0;       // the header length the frame gives
        int dataLength = 0;   // min(length, HEADER_DATA_MAX) bytes unpacked
        uint8_t data[HEADER_DATA_MAX] = {};
    };
    // 0x28 and 0x2C share type and number; the rest is each one's own.
    struct RangeMessage {
        uint8_t type = 0;
        int number = 0;
        int count = 0;   // at least 1
    };
    struct AckMessage {
        uint8_t type = 0;
        int number = 0;
        uint8_t command = 0;
        uint8_t status = 0;
        uint8_t result = 0;
    };

    static bool DecodeBankInfo(const uint8_t* message, int length, BankMessage& out);
    static bool DecodeHeader(const uint8_t* message, int length, HeaderMessage& out);
    static bool DecodeRangeEnd(const uint8_t* message, int length, RangeMessage& out);
    static bool DecodeAck(const uint8_t* message, int length, AckMessage& out);
    // 0x23: the info text in UTF-8 (empty for an 11-byte message).
    static bool DecodeText(const uint8_t* message, int length, uint8_t& type, int& number, std::string& text);

    // Device text (Latin-1, ending at the first zero or after `length` bytes) as UTF-8.
    static std::string TextFromDevice(const uint8_t* bytes, int length);
    static int HeaderLength(int type) { return (type >= 1 && type <= 4) ? ENGINE_HEADER_LENGTH : SCENE_HEADER_LENGTH; }

    // The directory of a preset type, or null above 5.
    std::vector<BankInfo>* List(int type);
    const std::vector<BankInfo>* List(int type) const;
    // The type's bank `bank` (offset 0) or the one `offset` records from where it stands or would.
    BankInfo* GetBank(int type, int bank, int offset);
    // The bank holding preset `number` (1-based), or null.
    BankInfo* BankOf(int type, int number) { return number >= 1 ? GetBank(type, (number - 1) / PER_BANK, 0) : nullptr; }
    // Adds a bank in bank-number order; null for a type above 5 or when the number is there already.
    BankInfo* AddBank(int type, int bank, int count);
    // The bank part of the index-th record; false past the end or for a type above 5.
    bool CopyBankInfo(int type, int index, BankInfo& out) const;
    int BankCount(int type) const;
    // Stores a decoded header into its bank; false when the bank is not in the directory.
    bool StoreHeader(const HeaderMessage& header);
    void Clear();

    bool HasCategories() const { return m_categories; }
    void SetHasCategories() { m_categories = true; }

private:
    std::vector<BankInfo> m_scenes;
    std::vector<BankInfo> m_routings;
    std::vector<BankInfo> m_engines;
    bool m_categories = false;
};
