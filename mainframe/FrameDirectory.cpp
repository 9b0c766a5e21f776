/*
 * Turns preset-directory messages into plain structs and keeps the banks they describe in three
 * sorted lists. The static decoders check length and numbers, unpack the data into a local and
 * assign the output last, so a rejected message changes nothing. List maps a preset type to its
 * vector, and the bank lookups and edits go through it. StoreHeader needs the bank to be there
 * already, so AddBank has to come before the headers of that bank.
 */
#include "mainframe/FrameDirectory.h"

#include "comm/sync/SyncDirectory.h"
#include "comm/sysex/SysEx.h"

#include <algorithm>

namespace {

constexpr int TYPE_SCENE = 0;
constexpr int TYPE_ROUTING = 5;
// Index of the first byte after the command, which is the preset type in these messages.
constexpr int BASE = 7;   // F0, maker (3), unit, model, command

// The packed part from `at` to the F7: `count` bytes when its size and sum hold.
bool Unpack(const uint8_t* message, int length, int at, uint8_t* out, int count)
{
    // The closing F7 is left out. The packed form takes two bytes per data byte plus one more, so
    // 34 data bytes need exactly 69; any other size is refused before unpacking.
    const int packed = length - 1 - at;
    if (count < 0 || packed != 2 * count + 1)
        return false;
    return SysEx::UnpackBinary(std::span<uint8_t>(out, static_cast<size_t>(count)),
                               std::span<const uint8_t>(message + at, static_cast<size_t>(packed)))
           == SysEx::UnpackResult::OK;
}

int Number(const uint8_t* message, int at)
{
    return SysEx::Get14(message[at], message[at + 1]);
}

}  // namespace

std::string FrameDirectory::TextFromDevice(const uint8_t* bytes, int length)
{
    std::string out;
    for (int i = 0; bytes && i < length && bytes[i] != 0; ++i) {
        const uint8_t c = bytes[i];
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else {
            // A byte from 0x80 up becomes two UTF-8 bytes: 0xE9 gives 0xC3 0xA9.
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// F0 00 3C 21 unit model 29 type numberHi numberLo [packed(34)] F7
bool FrameDirectory::DecodeBankInfo(const uint8_t* message, int length, BankMessage& out)
{
    if (!message || length < 11)
        return false;
    const int number = Number(message, 8);
    if (number < 1)
        return false;
    BankMessage m;
    m.type = message[BASE];
    // Preset numbers start at 1 and banks at 0, so numbers 1 to PER_BANK fall in bank 0.
    m.bank = (number - 1) / PER_BANK;
    if (length == 11) {
        m.missing = true;
        out = m;
        return true;
    }
    // Takes off the 10 bytes in front, the extra packed byte and the F7: a message of 80 bytes
    // gives 34. The division rounds down, and Unpack's exact size check then refuses odd lengths.
    // The limit on count protects m.data.
    const int count = (length - 12) / 2;
    if (count < 0 || count > BANK_DATA || !Unpack(message, length, 10, m.data, count))
        return false;
    m.dataLength = count;
    out = m;
    return true;
}

// F0 00 3C 21 unit model 21 type numberHi numberLo 0 0 lengthHi lengthLo packed F7
bool FrameDirectory::DecodeHeader(const uint8_t* message, int length, HeaderMessage& out)
{
    if (!message || length < 15 || message[10] != 0 || message[11] != 0)
        return false;
    HeaderMessage m;
    m.type = message[BASE];
    m.number = Number(message, 8);
    m.length = Number(message, 12);
    // The packed part must match this capped length, while m.length keeps the value the message
    // gave.
    m.dataLength = std::min(m.length, HEADER_DATA_MAX);
    if (m.number < 1 || !Unpack(message, length, 14, m.data, m.dataLength))
        return false;
    out = m;
    return true;
}

// F0 00 3C 21 unit model 28 type numberHi numberLo countHi countLo F7
bool FrameDirectory::DecodeRangeEnd(const uint8_t* message, int length, RangeMessage& out)
{
    if (!message || length < 13)
        return false;
    RangeMessage m;
    m.type = message[BASE];
    m.number = Number(message, 8);
    // A count of 0 is taken as 1, so a range covers at least its own number.
    m.count = std::max(1, Number(message, 10));
    if (m.number < 1)
        return false;
    out = m;
    return true;
}

// F0 00 3C 21 unit model 2C type numberHi numberLo command status result F7
bool FrameDirectory::DecodeAck(const uint8_t* message, int length, AckMessage& out)
{
    if (!message || length < 14)
        return false;
    out = AckMessage{message[BASE], Number(message, 8), message[10], message[11], message[12]};
    return true;
}

// F0 00 3C 21 unit model 23 type numberHi numberLo [packed] F7
bool FrameDirectory::DecodeText(const uint8_t* message, int length, uint8_t& type, int& number, std::string& text)
{
    if (!message || length < 11)
        return false;
    const int n = Number(message, 8);
    if (n < 1)
        return false;
    std::string decoded;
    if (length > 11) {
        const int count = (length - 12) / 2;
        // Checked before unpacking because raw holds no more than INFO_MAX bytes.
        if (count > static_cast<int>(PresetHeader::INFO_MAX))
            return false;
        uint8_t raw[PresetHeader::INFO_MAX];
        if (!Unpack(message, length, 10, raw, count))
            return false;
        decoded = TextFromDevice(raw, count);
    }
    type = message[BASE];
    number = n;
    text = std::move(decoded);
    return true;
}

std::vector<BankInfo>* FrameDirectory::List(int type)
{
    // Casting const away is legal here, as the vector is a member of this non-const object.
    return const_cast<std::vector<BankInfo>*>(static_cast<const FrameDirectory*>(this)->List(type));
}

const std::vector<BankInfo>* FrameDirectory::List(int type) const
{
    if (type == TYPE_SCENE)
        return &m_scenes;
    if (type == TYPE_ROUTING)
        return &m_routings;
    if (type >= 1 && type <= 4)
        return &m_engines;
    return nullptr;
}

BankInfo* FrameDirectory::GetBank(int type, int bank, int offset)
{
    const std::vector<BankInfo>* list = List(type);
    return list ? const_cast<BankInfo*>(SyncDirectory::StepBank(*list, bank, offset)) : nullptr;
}

BankInfo* FrameDirectory::AddBank(int type, int bank, int count)
{
    std::vector<BankInfo>* list = List(type);
    // Both values are stored as uint16_t; a larger one would be cut to a wrong number.
    if (!list || bank < 0 || bank > UINT16_MAX || count < 0 || count > UINT16_MAX)
        return nullptr;
    // The binary search relies on ascending bank numbers and gives the place that keeps them so:
    // with banks 0, 2 and 5, bank 3 goes in before 5.
    auto at = std::lower_bound(list->begin(), list->end(), bank,
                               [](const BankInfo& b, int n) { return b.GetNumber() < n; });
    if (at != list->end() && at->GetNumber() == bank)
        return nullptr;
    // Inserting moves records and may reallocate the vector, so pointers obtained earlier from
    // GetBank, BankOf or AddBank must not be used afterwards.
    at = list->emplace(at);
    at->SetNumber(static_cast<uint16_t>(bank));
    at->SetPresetCount(static_cast<uint16_t>(count));
    return &*at;
}

bool FrameDirectory::CopyBankInfo(int type, int index, BankInfo& out) const
{
    const std::vector<BankInfo>* list = List(type);
    if (!list || index < 0 || static_cast<size_t>(index) >= list->size())
        return false;
    // The index is a position in the list, not a bank number: with banks 0 and 4, index 1 copies
    // bank 4.
    out = (*list)[static_cast<size_t>(index)];
    return true;
}

int FrameDirectory::BankCount(int type) const
{
    const std::vector<BankInfo>* list = List(type);
    return list ? static_cast<int>(list->size()) : 0;
}

bool FrameDirectory::StoreHeader(const HeaderMessage& m)
{
    BankInfo* bank = BankOf(m.type, m.number);
    if (!bank)
        return false;
    PresetHeader header;
    // Starting from the stored header keeps the fields that are not set below.
    if (const PresetHeader* old = bank->FindHeader(static_cast<uint16_t>(m.number)))
        header = *old;
    header.SetNumber(static_cast<uint16_t>(m.number));
    header.SetCategory(0);
    header.SetUsed(1);
    header.SetCategoryWord(0);
    // Scenes and routings stay at category 0. The minimum length of 58 ensures that byte 35 and
    // bytes 52..55 were really received.
    if (m.type >= 1 && m.type <= 4 && m.length >= ENGINE_HEADER_LENGTH && m.dataLength >= ENGINE_HEADER_LENGTH) {
        header.SetCategory(m.data[ENGINE_ALGORITHM_AT]);
        const uint8_t* w = m.data + ENGINE_WIZARD_AT;
        // Most significant byte first: 00 00 01 02 gives 258.
        header.SetCategoryWord((uint32_t{w[0]} << 24) | (uint32_t{w[1]} << 16) | (uint32_t{w[2]} << 8) | w[3]);
    }
    header.SetName(TextFromDevice(m.data, std::min(m.dataLength, NAME_CHARS)));
    bank->PutHeader(header);
    return true;
}

void FrameDirectory::Clear()
{
    m_scenes.clear();
    m_routings.clear();
    m_engines.clear();
    // The flag goes with the lists, so an emptied directory no longer claims to have categories.
    m_categories = false;
}
