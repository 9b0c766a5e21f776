/*
 * Turns a TGA byte stream into an ImageBuffer, in one forward pass after a look at the footer. The
 * ReadTga that takes a TgaSource does the work; the other two entry points wrap a file or a memory
 * block in such a source. It parses the header, lets DecideLayout accept or refuse the pixel
 * format, fills the palette, weighs the dimensions against the data available and decodes rows in
 * chunks that CopyChunk places in the image. These steps follow the order of the file, because
 * each read leaves the source where the next one begins.
 */
#include "ui/TgaReader.h"

#include "ui/Blend.h"
#include "ui/ImageBuffer.h"
#include "ui/TgaSource.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

constexpr size_t HEADER_BYTES = 18;
constexpr size_t FOOTER_BYTES = 26;
constexpr size_t EXTENSION_BYTES = 495;
constexpr size_t CHUNK_BYTES = 65280;        // decoded pixel bytes per chunk of rows (at least one row)
constexpr int RUN_LENGTH_MAX = 128;          // pixels of one run-length packet

// The signature is compared with its terminating zero, 17 bytes.
constexpr char SIGNATURE[] = "TRUEVISION-XFILE";

// TYPE_RUN_LENGTH is a flag added to one of the first three values, so 10 is run-length true
// colour (8 + 2) and 11 is run-length grey.
enum : uint8_t {
    TYPE_COLOR_MAPPED = 1,
    TYPE_TRUE_COLOR = 2,
    TYPE_GREY = 3,
    TYPE_RUN_LENGTH = 8,
    DESCRIPTOR_ALPHA_BITS = 0x0F,
    DESCRIPTOR_TOP_DOWN = 0x20,
};

struct TgaHeader {
    uint8_t idLength = 0;
    uint8_t mapType = 0;
    uint8_t imageType = 0;
    uint16_t mapFirst = 0;
    uint16_t mapLength = 0;
    uint8_t mapEntryBits = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t depth = 0;
    uint8_t descriptor = 0;
};

uint16_t Le16(const uint8_t* p)
{
    // Built by shifting single bytes, so neither the host's byte order nor alignment matters:
    // 0x34, 0x12 give 0x1234.
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t Le32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16)
           | (static_cast<uint32_t>(p[3]) << 24);
}

// A 16-bit pixel (blue in bits 0-4, green 5-9, red 10-14) as blue, green, red bytes, each v x 8.
void Expand16(const uint8_t* in, uint8_t* out)
{
    // Five bits times 8 reach at most 248, so full white comes out as 248, 248, 248. Bit 15 is
    // dropped.
    const uint16_t w = Le16(in);
    out[0] = static_cast<uint8_t>((w & 0x1F) << 3);
    out[1] = static_cast<uint8_t>(((w >> 5) & 0x1F) << 3);
    out[2] = static_cast<uint8_t>(((w >> 10) & 0x1F) << 3);
}

// Reads pixel data, raw or run-length, keeping the rest of a packet across calls (a packet may
// span rows and chunks). Each pixel is `fileBytes` in the file and `outBytes` decoded; 16-bit
// pixels are expanded to 3 bytes.
class TgaPixelReader {
public:
    TgaPixelReader(TgaSource& source, bool runLength, int fileBytes)
        : m_source(source), m_runLength(runLength), m_fileBytes(fileBytes),
          m_outBytes(fileBytes == 2 ? 3 : fileBytes)
    {
    }

    int OutBytes() const { return m_outBytes; }

    // Decodes `count` pixels into `out` (count x OutBytes bytes).
    bool ReadTgaPixels(uint8_t* out, size_t count)
    {
        if (!m_runLength)
            return ReadRaw(out, count);
        while (count > 0) {
            if (m_remaining == 0) {
                uint8_t head = 0;
                if (!m_source.Read(&head, 1))
                    return false;
                // The low seven bits hold the count less one and the top bit marks a run: 0x83
                // repeats one pixel 4 times, 0x02 is followed by 3 separate pixels.
                m_remaining = (head & 0x7F) + 1;
                m_repeat = (head & 0x80) != 0;
                // The repeated pixel is read once, already expanded, and kept in m_value so that a
                // later call can finish the run.
                if (m_repeat && !ReadRaw(m_value, 1))
                    return false;
            }
            // A request may end inside a packet: asked for 5 pixels of a run of 8, the loop writes
            // 5 and leaves m_remaining at 3 for the next call.
            const size_t n = std::min(count, static_cast<size_t>(m_remaining));
            if (m_repeat) {
                for (size_t i = 0; i < n; ++i)
                    std::memcpy(out + i * m_outBytes, m_value, static_cast<size_t>(m_outBytes));
            } else if (!ReadRaw(out, n)) {
                return false;
            }
            out += n * m_outBytes;
            count -= n;
            m_remaining -= static_cast<int>(n);
        }
        return true;
    }

private:
    // 16-bit pixels go through one at a time because each grows from 2 bytes to 3; the other sizes
    // are read in one block as they stand.
    bool ReadRaw(uint8_t* out, size_t count)
    {
        if (m_fileBytes != 2)
            return m_source.Read(out, count * static_cast<size_t>(m_fileBytes));
        uint8_t word[2];
        for (size_t i = 0; i < count; ++i) {
            if (!m_source.Read(word, 2))
                return false;
            Expand16(word, out + i * 3);
        }
        return true;
    }

    TgaSource& m_source;
    const bool m_runLength;
    const int m_fileBytes;
    const int m_outBytes;
    int m_remaining = 0;        // pixels left in the current packet
    bool m_repeat = false;      // the current packet repeats m_value
    // Four bytes hold the widest decoded pixel, that of a 32-bit file.
    uint8_t m_value[4] = {};
};

// The fields are picked out by offset, not by copying over the struct, whose padding need not
// match the file. Bytes 8 to 11, the image origin, are skipped.
void ParseHeader(const uint8_t* b, TgaHeader& h)
{
    h.idLength = b[0];
    h.mapType = b[1];
    h.imageType = b[2];
    h.mapFirst = Le16(b + 3);
    h.mapLength = Le16(b + 5);
    h.mapEntryBits = b[7];
    h.width = Le16(b + 12);
    h.height = Le16(b + 14);
    h.depth = b[16];
    h.descriptor = b[17];
}

// The optional footer: a signature with a non-zero extension offset promises an extension area.
// A source shorter than a footer has none (a tiny image without one is still an image).
bool CheckFooter(TgaSource& source)
{
    if (source.Size() < FOOTER_BYTES)
        return true;
    if (!source.Seek(source.Size() - FOOTER_BYTES))
        return false;
    uint8_t footer[FOOTER_BYTES];
    if (!source.Read(footer, FOOTER_BYTES))
        return false;
    const uint32_t extension = Le32(footer);
    if (std::memcmp(footer + 8, SIGNATURE, sizeof SIGNATURE) != 0 || extension == 0)
        return true;
    // The contents are dropped; what counts is that all 495 bytes can be read, and a bad offset or
    // a short area makes the whole image fail.
    uint8_t area[EXTENSION_BYTES];
    return source.Seek(extension) && source.Read(area, EXTENSION_BYTES);
}

bool ReadColorMap(TgaSource& source, const TgaHeader& h, std::array<uint8_t, ImageBuffer::PALETTE_BYTES>& palette)
{
    if (h.mapEntryBits != 16 && h.mapEntryBits != 24)
        return false;
    // Keeps each index inside a 256-entry plane: first 200 with 56 entries just fits, with 57 it
    // is refused. Entries the map does not cover keep what the caller put there.
    if (static_cast<int>(h.mapFirst) + h.mapLength > 256)
        return false;
    const size_t entryBytes = h.mapEntryBits / 8u;
    uint8_t entry[3];
    for (int i = h.mapFirst; i < h.mapFirst + h.mapLength; ++i) {
        if (!source.Read(entry, entryBytes))
            return false;
        uint8_t bgr[3] = {entry[0], entry[1], entry[2]};
        if (entryBytes == 2)
            Expand16(entry, bgr);
        // The file stores blue, green, red, while the palette is three planes of 256 bytes: the
        // reds, then the greens, then the blues.
        palette[static_cast<size_t>(i)] = bgr[2];
        palette[256 + static_cast<size_t>(i)] = bgr[1];
        palette[512 + static_cast<size_t>(i)] = bgr[0];
    }
    return true;
}

// DecideLayout sets only the fields that differ from these defaults, so it has to be given a fresh
// Layout.
struct Layout {
    bool paletted = false;
    bool alpha = false;
    int fileBytes = 0;      // bytes per pixel in the file; 1-bit images read whole row bytes
    bool bits = false;      // one bit per pixel, rows padded to whole bytes
};

// Which files are read and what they become.
bool DecideLayout(const TgaHeader& h, Layout& layout)
{
    // Clearing the flag leaves the base type: 10 becomes 2, while 8 alone becomes 0 and is refused
    // below.
    const int type = h.imageType & ~TYPE_RUN_LENGTH;
    const bool runLength = (h.imageType & TYPE_RUN_LENGTH) != 0;
    if (h.imageType > 11 || type < TYPE_COLOR_MAPPED || type > TYPE_GREY)
        return false;
    const int alphaBits = h.descriptor & DESCRIPTOR_ALPHA_BITS;
    switch (h.depth) {
    case 32:
        if (type != TYPE_TRUE_COLOR || (alphaBits != 0 && alphaBits != 8))
            return false;
        // With 0 alpha bits the fourth byte of each pixel is still read, but CopyChunk leaves it
        // out of the image.
        layout.alpha = alphaBits == 8;
        layout.fileBytes = 4;
        return true;
    case 24:
        if (type != TYPE_TRUE_COLOR || alphaBits != 0)
            return false;
        layout.fileBytes = 3;
        return true;
    case 16:
        // One alpha bit is accepted, but its value is lost in Expand16.
        if (type != TYPE_TRUE_COLOR || (alphaBits != 0 && alphaBits != 1))
            return false;
        layout.fileBytes = 2;
        return true;
    case 8:
        // Colour-mapped and grey files share this path; ReadTga gives the grey ones a ramp as
        // their palette.
        if (alphaBits != 0 || type == TYPE_TRUE_COLOR)
            return false;
        layout.paletted = true;
        layout.fileBytes = 1;
        return true;
    case 1:
        // Rows of single bits are read straight from the source, without the packet reader, so the
        // run-length form is not taken.
        if (alphaBits != 0 || type == TYPE_TRUE_COLOR || runLength)
            return false;
        layout.paletted = true;
        layout.fileBytes = 1;
        layout.bits = true;
        return true;
    default:
        return false;
    }
}

// Moves one chunk of decoded file rows into the image. File row `fileRow` lands on image row
// fileRow (top-down files) or height - 1 - fileRow (bottom-up files).
void CopyChunk(ImageBuffer& image, const Layout& layout, const uint8_t* chunk, size_t rowBytes, int decodedBytes,
               int fileRow, int rows, bool topDown)
{
    const int32_t width = image.Width();
    // In a bottom-up file of height 10, file row 4 lands on image row 5, and the negative step
    // carries the next file row to image row 4.
    const int32_t firstImageRow = topDown ? fileRow : image.Height() - 1 - fileRow;
    const int32_t step = topDown ? image.Stride() : -image.Stride();
    uint8_t* dst = image.Row(firstImageRow);
    const auto srcStep = static_cast<int32_t>(rowBytes);
    if (layout.bits) {
        for (int r = 0; r < rows; ++r) {
            const uint8_t* s = chunk + static_cast<size_t>(r) * rowBytes;
            uint8_t* d = dst + static_cast<intptr_t>(r) * step;
            // The leftmost pixel is the top bit: x = 10 takes byte 1 shifted right by 5. The
            // result, 0 or 1, is a palette index.
            for (int32_t x = 0; x < width; ++x)
                d[x] = static_cast<uint8_t>((s[x >> 3] >> (7 - (x & 7))) & 1);
        }
        return;
    }
    if (layout.paletted) {
        UiCopyPlane(dst, 1, step, chunk, 1, srcStep, width, rows);
        return;
    }
    const int32_t pixelStep = image.BytesPerPixel();
    // The colour bytes start one place later when alpha takes the first.
    const int32_t colour = layout.alpha ? 1 : 0;
    // file blue, green, red (, alpha) -> image (alpha,) red, green, blue
    UiCopyPlane(dst + colour + 0, pixelStep, step, chunk + 2, decodedBytes, srcStep, width, rows);
    UiCopyPlane(dst + colour + 1, pixelStep, step, chunk + 1, decodedBytes, srcStep, width, rows);
    UiCopyPlane(dst + colour + 2, pixelStep, step, chunk + 0, decodedBytes, srcStep, width, rows);
    if (layout.alpha)
        UiCopyPlane(dst, pixelStep, step, chunk + 3, decodedBytes, srcStep, width, rows);
}

} // namespace

bool ReadTga(TgaSource& source, ImageBuffer& image)
{
    if (!CheckFooter(source))
        return false;

    uint8_t raw[HEADER_BYTES];
    TgaHeader h;
    // CheckFooter can leave the source near its end, so the header needs a seek back to the start.
    if (!source.Seek(0) || !source.Read(raw, HEADER_BYTES))
        return false;
    ParseHeader(raw, h);
    // Steps over the id field, to the colour map if there is one and otherwise to the pixels.
    if (!source.Seek(HEADER_BYTES + h.idLength))
        return false;

    Layout layout;
    if (!DecideLayout(h, layout))
        return false;

    std::array<uint8_t, ImageBuffer::PALETTE_BYTES> palette{};
    const int type = h.imageType & ~TYPE_RUN_LENGTH;
    // A grey byte serves as an index, so entry i has to be grey level i. For 1-bit images index 0
    // stays black from the zeroed array and index 1 becomes white.
    if (type == TYPE_GREY && !layout.bits) {
        for (size_t i = 0; i < 256; ++i)
            palette[i] = palette[256 + i] = palette[512 + i] = static_cast<uint8_t>(i);
    } else if (layout.bits) {
        palette[1] = palette[256 + 1] = palette[512 + 1] = 255;
    }
    // Comes after the defaults so that the file's entries replace them. A map is read for
    // true-colour files too, as the pixels begin only behind it.
    if (h.mapType == 1 && !ReadColorMap(source, h, palette))
        return false;

    const int64_t pixels = int64_t{h.width} * h.height;
    // Two 16-bit sides can multiply past the range of an int32_t, hence int64_t. 4096 x 4096 is
    // exactly the limit and passes. A zero side is refused, which also keeps decodedRowBytes, a
    // divisor below, from being zero.
    if (pixels <= 0 || pixels > MAX_TGA_PIXELS)
        return false;
    const bool runLength = (h.imageType & TYPE_RUN_LENGTH) != 0;
    const size_t rowBytes = layout.bits ? (h.width + 7u) / 8u : size_t{h.width} * static_cast<size_t>(layout.fileBytes);

    // The least pixel data that could describe the image: a shorter source cannot hold it, so it is
    // refused before anything is allocated.
    const uint64_t available = source.Size() - std::min<uint64_t>(source.Size(), HEADER_BYTES + h.idLength);
    // At best a packet of 1 + fileBytes bytes yields 128 pixels: 640 x 480 at 24 bits needs 2400
    // packets of 4 bytes, 9600 in all, against 921600 raw. The bytes available still include any
    // colour map and footer, so later reads can fail even when this test passes.
    const uint64_t least = runLength ? (static_cast<uint64_t>(pixels) + RUN_LENGTH_MAX - 1) / RUN_LENGTH_MAX
                                           * (1u + static_cast<unsigned>(layout.fileBytes))
                                     : static_cast<uint64_t>(rowBytes) * h.height;
    if (least > available)
        return false;

    ImageBuffer decoded;
    if (!decoded.Create(layout.paletted ? ImageBuffer::FORMAT_PALETTED : ImageBuffer::FORMAT_TRUE_COLOR, layout.alpha,
                        h.width, h.height, layout.paletted ? palette.data() : nullptr))
        return false;

    TgaPixelReader reader(source, runLength, layout.fileBytes);
    const int decodedBytes = reader.OutBytes();
    const size_t decodedRowBytes = layout.bits ? rowBytes : size_t{h.width} * static_cast<size_t>(decodedBytes);
    // Rows of 1000 pixels at 3 bytes give 65280 / 3000 = 21 rows per chunk. A row longer than
    // CHUNK_BYTES gives 0, raised to 1 so that the loop advances.
    const int rowsPerChunk = static_cast<int>(std::max<size_t>(1, CHUNK_BYTES / decodedRowBytes));
    std::vector<uint8_t> chunk(decodedRowBytes * static_cast<size_t>(std::min<int>(rowsPerChunk, h.height)));
    const bool topDown = (h.descriptor & DESCRIPTOR_TOP_DOWN) != 0;

    for (int row = 0; row < h.height; row += rowsPerChunk) {
        const int rows = std::min(rowsPerChunk, h.height - row);
        const bool ok = layout.bits ? source.Read(chunk.data(), rowBytes * static_cast<size_t>(rows))
                                    : reader.ReadTgaPixels(chunk.data(), size_t{h.width} * static_cast<size_t>(rows));
        // Leaving here drops only the local image; the caller's is replaced after the last chunk.
        if (!ok)
            return false;
        CopyChunk(decoded, layout, chunk.data(), decodedRowBytes, decodedBytes, row, rows, topDown);
    }
    image = std::move(decoded);
    return true;
}

bool ReadTga(UiFile& file, ImageBuffer& image)
{
    TgaSource source;
    if (!source.Open(file))
        return false;
    const bool ok = ReadTga(source, image);
    // Closing the source only lets go of its pointer; the file stays open for the caller, at
    // whatever position the reading left it.
    source.Close();
    return ok;
}

// The bytes are not taken over and need to stay valid only during the call. A length of 0 passes
// Open but fails at the header.
bool ReadTgaMemory(ImageBuffer* image, const uint8_t* data, size_t length)
{
    if (!image || !data)
        return false;
    TgaSource source;
    if (!source.Open(data, length))
        return false;
    const bool ok = ReadTga(source, *image);
    source.Close();
    return ok;
}
