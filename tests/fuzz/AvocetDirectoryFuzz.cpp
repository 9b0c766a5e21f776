// Replies 17 and 18 filed into a unit's preset directory, then the library's lists filled from it.
// Input: big-endian words, cut into messages by their own length word (word 1), each taken as a
// bank or a preset reply by its first word's low bit.
#include "device/DeviceType.h"
#include "device/avocet/AvocetLibraryLists.h"
#include "device/avocet/AvocetPresetDirectory.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint32_t> words;
    for (size_t i = 0; i + 4 <= size; i += 4)
        words.push_back(static_cast<uint32_t>(data[i]) << 24 | static_cast<uint32_t>(data[i + 1]) << 16 |
                        static_cast<uint32_t>(data[i + 2]) << 8 | data[i + 3]);
    AvocetPresetDirectory directory;
    std::span<const uint32_t> rest(words);
    while (rest.size() >= 2) {
        const size_t n = rest[1] < 2 ? 2 : rest[1] > rest.size() ? rest.size() : rest[1];
        const auto message = rest.first(n);
        if (rest[0] & 1)
            directory.PutBankReply(message);
        else
            directory.PutHeaderReply(message);
        rest = rest.subspan(n);
    }
    using Lists = AvocetLibraryLists;
    for (int type = 0; type < AvocetPresetDirectory::PRESET_TYPES; ++type) {
        for (const auto kind : {Lists::PageKind::RECALL, Lists::PageKind::STORE, Lists::PageKind::DELETE}) {
            const auto groups = Lists::FillGroups(directory, type, Lists::TakeFor(kind, type & 1), 1);
            const auto banks = Lists::FillBanks(directory, type, Lists::TakeFor(kind, type & 1), 32);
            if (groups.rows.empty() || banks.rows.empty())
                std::abort();
            for (const auto& row : banks.rows)
                (void)Lists::BankRowText(row, DEVICE_KESTREL, 0, 2);
            const auto& pick = groups.rows[groups.selection < 0 ? 0 : static_cast<size_t>(groups.selection)];
            (void)Lists::GroupRowText(pick);
            const auto presets = Lists::FillPresets(kind, directory, type, &pick, pick.group, 3);
            for (size_t r = 0; r < presets.rows.size(); ++r)
                (void)Lists::PresetRowText(presets.rows[r], static_cast<int>(r));
            if (presets.rows.size() > 8 && kind == Lists::PageKind::STORE)
                std::abort();
        }
    }
    return 0;
}
