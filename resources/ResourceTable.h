#pragma once
#include <cstddef>
#include <cstdint>

// One raw-data resource of the program: an embedded file found by its number.
struct RawResource {
    int number;
    const uint8_t* data;
    size_t size;
};

// The embedded resources, sorted by number (generated from resources/images at build time).
extern const RawResource RAW_RESOURCES[];
extern const size_t RAW_RESOURCE_COUNT;

// The bytes of raw-data resource `number`; false (data null, size 0) when the program has none.
// The bytes live as long as the program and must not be changed.
bool FindRawResource(int number, const uint8_t*& data, size_t& size);
