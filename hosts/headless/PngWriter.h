#pragma once
#include <cstdint>
#include <string>
#include <vector>

class ImageView;

// Encodes a canvas as an 8-bit RGB PNG with stored (uncompressed) deflate blocks: no compression
// library needed, files are only for tests and screenshots.
class PngWriter {
public:
    static std::vector<uint8_t> Encode(const ImageView& canvas);
    static bool Write(const std::string& path, const ImageView& canvas);
};
