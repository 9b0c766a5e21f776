/*
 * Finds an embedded resource by binary search, which works only while the table stays sorted by
 * number.
 */
#include "resources/ResourceTable.h"

#include <algorithm>

bool FindRawResource(int number, const uint8_t*& data, size_t& size)
{
    data = nullptr;
    size = 0;
    const RawResource* end = RAW_RESOURCES + RAW_RESOURCE_COUNT;
    const RawResource* it =
        std::lower_bound(RAW_RESOURCES, end, number, [](const RawResource& r, int n) { return r.number < n; });
    // The search may stop at the next higher number, so equality is checked too.
    if (it == end || it->number != number || !it->data || it->size == 0)
        return false;
    data = it->data;
    size = it->size;
    return true;
}
