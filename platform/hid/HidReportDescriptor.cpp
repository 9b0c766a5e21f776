/*
 * Works out the longest input, output and feature report from a HID report descriptor. It walks
 * the items once, keeping the current global values and adding size times count to a total per
 * report id and kind at each main item. Afterwards the largest total of each kind is turned into
 * bytes. Local items are stepped over, as they do not affect lengths.
 */
#include "platform/hid/HidReportDescriptor.h"

#include <cstring>

namespace {

constexpr int MAX_REPORT_IDS = 256;
constexpr int KINDS = 3;   // input, output, feature
constexpr int GLOBAL_STACK = 8;

// The part of the global state that lengths depend on, saved and restored as a whole by push and
// pop. The id stays 0 until an id item appears, so unnumbered reports gather in row 0.
struct Globals {
    uint32_t reportSize = 0;
    uint32_t reportCount = 0;
    uint32_t reportId = 0;
};

}  // namespace

bool HidReportDescriptor::ParseCaps(const uint8_t* descriptor, size_t length, HidCaps& caps, bool& numbered)
{
    // Bits per report id and kind; 64-bit sums so no descriptor can overflow them.
    static_assert(MAX_REPORT_IDS * KINDS * sizeof(uint64_t) < 8192);
    uint64_t bits[MAX_REPORT_IDS][KINDS];
    std::memset(bits, 0, sizeof bits);
    Globals g;
    Globals stack[GLOBAL_STACK];
    int depth = 0;
    bool anyId = false;

    size_t i = 0;
    while (i < length) {
        const uint8_t prefix = descriptor[i++];
        if (prefix == 0xFE) {   // long item: skip it whole
            if (i + 2 > length)
                break;
            // After the prefix come a size byte and a tag byte, hence the 2. A size reaching past
            // the end simply ends the loop.
            const size_t dataSize = descriptor[i];
            i += 2 + dataSize;
            continue;
        }
        // The two low bits are a code, not a count: 3 means four bytes.
        static const size_t sizes[4] = {0, 1, 2, 4};
        const size_t size = sizes[prefix & 0x03];
        // A cut-off item ends the walk, but what was added before it still counts.
        if (i + size > length)
            break;
        uint32_t value = 0;
        // Data bytes come lowest first: 0x34 0x12 gives 0x1234.
        for (size_t k = 0; k < size; ++k)
            value |= uint32_t(descriptor[i + k]) << (8 * k);
        i += size;
        const uint8_t type = (prefix >> 2) & 0x03;
        const uint8_t tag = prefix >> 4;
        if (type == 0) {   // main
            int kind = -1;
            if (tag == 0x8)
                kind = 0;
            else if (tag == 0x9)
                kind = 1;
            else if (tag == 0xB)
                kind = 2;
            // Ids above 255 have no row in the table, so their fields are left out. For example,
            // 75 08 95 40 81 02 sets size 8 and count 64, then adds 512 bits to input.
            if (kind >= 0 && g.reportId < MAX_REPORT_IDS)
                bits[g.reportId][kind] += uint64_t(g.reportSize) * g.reportCount;
        } else if (type == 1) {   // global
            switch (tag) {
            case 0x7: g.reportSize = value; break;
            case 0x9: g.reportCount = value; break;
            case 0x8:
                g.reportId = value;
                anyId = true;
                break;
            case 0xA:
                // A push beyond eight levels is ignored, and so is a pop from an empty stack,
                // which keeps `depth` within the array.
                if (depth < GLOBAL_STACK)
                    stack[depth++] = g;
                break;
            case 0xB:
                if (depth > 0)
                    g = stack[--depth];
                break;
            default: break;
            }
        }
    }

    // Windows counts one report-id byte in front of the longest report of each kind.
    uint64_t longest[KINDS] = {0, 0, 0};
    // Ids are compared, not added up, because each report travels on its own.
    for (int id = 0; id < MAX_REPORT_IDS; ++id) {
        for (int k = 0; k < KINDS; ++k) {
            if (bits[id][k] > longest[k])
                longest[k] = bits[id][k];
        }
    }
    auto toBytes = [](uint64_t b) -> int {
        if (b == 0)
            return 0;
        // Rounds up to whole bytes and adds the id byte: 512 bits give 65, 12 bits give 3. A kind
        // with no bits stays 0, without an id byte.
        const uint64_t bytes = (b + 7) / 8 + 1;
        return bytes > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(bytes);
    };
    caps.inputReportLength = toBytes(longest[0]);
    caps.outputReportLength = toBytes(longest[1]);
    caps.featureReportLength = toBytes(longest[2]);
    numbered = anyId;
    // False when no kind has data; `caps` and `numbered` have been written even then.
    return longest[0] || longest[1] || longest[2];
}
