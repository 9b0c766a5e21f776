/*
 * Builds a complete PNG in memory from a canvas and writes it to disk. Encode first flattens the
 * pixels into filtered scan lines, then wraps those in a zlib stream of stored blocks, and last
 * frames header, stream and end mark as chunks through PutChunk. Write saves that buffer and takes
 * an empty one as failure.
 */
#include "hosts/headless/PngWriter.h"

#include "platform/posix/SysLog.h"
#include "ui/ImageView.h"

#include <cstdio>
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

namespace {

// Works a byte at a time through a table that is built on the first call. The register starts with
// all bits set and is inverted at the end, as PNG's checksum requires.
uint32_t Crc32(const uint8_t* data, size_t length)
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void PutBe32(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

// The length counts the data alone, while the checksum covers the type letters and the data; start
// is therefore taken after the length is written.
void PutChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data)
{
    PutBe32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBe32(out, Crc32(out.data() + start, out.size() - start));
}

}  // namespace

std::vector<uint8_t> PngWriter::Encode(const ImageView& canvas)
{
    std::vector<uint8_t> png;
    if (canvas.IsEmpty())
        return png;
    const int32_t w = canvas.Width(), h = canvas.Height();
    const int32_t colour = canvas.HasAlpha() ? 1 : 0;

    // Raw scan lines: filter byte 0, then red, green, blue.
    std::vector<uint8_t> raw;
    raw.reserve(static_cast<size_t>(w * 3 + 1) * h);
    for (int32_t y = 0; y < h; ++y) {
        raw.push_back(0);
        // With alpha the colour bytes begin one byte into the pixel, so the alpha byte is skipped
        // and does not reach the file.
        const uint8_t* p = canvas.Row(y) + colour;
        for (int32_t x = 0; x < w; ++x, p += canvas.PixelStep()) {
            raw.push_back(canvas.IsSwapped() ? p[2] : p[0]);
            raw.push_back(p[1]);
            raw.push_back(canvas.IsSwapped() ? p[0] : p[2]);
        }
    }

    // zlib stream of stored blocks of at most 65535 bytes, then the Adler-32 of the raw data.
    std::vector<uint8_t> z = { 0x78, 0x01 };
    size_t pos = 0;
    do {
        // 100000 raw bytes give a block of 65535 and a last one of 34465. The length goes low byte
        // first, followed by its complement: 34465 is 0x86A1, written A1 86 5E 79.
        const size_t n = std::min<size_t>(65535, raw.size() - pos);
        const bool last = pos + n == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<uint8_t>(n));
        z.push_back(static_cast<uint8_t>(n >> 8));
        z.push_back(static_cast<uint8_t>(~n));
        z.push_back(static_cast<uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
                 raw.begin() + static_cast<std::ptrdiff_t>(pos + n));
        pos += n;
    } while (pos < raw.size());
    // Reducing at each byte keeps both sums below 65521, so b fits the upper half of the result.
    // The bytes 0 and 1 give a = 2 and b = 3, stored as 0x00030002.
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutBe32(z, (b << 16) | a);

    static const uint8_t signature[8] = { 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A };
    png.assign(signature, signature + 8);
    std::vector<uint8_t> header;
    PutBe32(header, static_cast<uint32_t>(w));
    PutBe32(header, static_cast<uint32_t>(h));
    header.insert(header.end(), { 8, 2, 0, 0, 0 });   // 8 bits, RGB, deflate, no filter, no interlace
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", z);
    PutChunk(png, "IEND", {});
    return png;
}

bool PngWriter::Write(const std::string& path, const ImageView& canvas)
{
    const std::vector<uint8_t> png = Encode(canvas);
    // An empty canvas ends here, before a file is created and without a log entry.
    if (png.empty())
        return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        SysLog::Write("ERROR: PngWriter::Write(): cannot create %s", path.c_str());
        return false;
    }
    const bool ok = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // fclose comes first in the test so that the file is closed even after a short write; it also
    // flushes buffered data, so its failure means the file is incomplete.
    if (std::fclose(file) != 0 || !ok) {
        SysLog::Write("ERROR: PngWriter::Write(): cannot write %s", path.c_str());
        return false;
    }
    return true;
}
