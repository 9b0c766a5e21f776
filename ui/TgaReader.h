#pragma once
#include <cstddef>
#include <cstdint>

class ImageBuffer;
class TgaSource;
class UiFile;

// Truevision TGA decoding into an ImageBuffer: true-colour images (16, 24 and 32 bits, raw or
// run-length) become red, green, blue images with the alpha byte first when the file has 8 alpha
// bits; colour-mapped and grey images of 8 bits (and 1-bit images) become paletted images. Row 0
// of the result is always the top row. Pure functions: no logging, the caller reports.
//
// On any failure (a malformed field, a colour map reaching past 256 entries, an image larger than
// MAX_TGA_PIXELS or than the data could hold, a short read) the answer is false, nothing is read
// past the end of the source and the image is left as it was.

constexpr int64_t MAX_TGA_PIXELS = int64_t{1} << 24;

// False for a null image or null data; otherwise ReadTga over those `length` bytes.
bool ReadTgaMemory(ImageBuffer* image, const uint8_t* data, size_t length);

// Decodes the whole source (opened on memory or a file) into `image`.
bool ReadTga(TgaSource& source, ImageBuffer& image);

// Decodes a file that is open for reading, from its start.
bool ReadTga(UiFile& file, ImageBuffer& image);
