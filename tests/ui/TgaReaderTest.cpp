#include "ui/TgaReader.h"

#include "resources/ResourceTable.h"
#include "tests/support/TestPaths.h"
#include "ui/ImageBuffer.h"
#include "ui/TgaSource.h"
#include "ui/UiFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace TgaReaderTestLocal {

namespace {

using Bytes = std::vector<uint8_t>;

Bytes ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

bool RunCommand(const std::string& command)
{
    return std::system((command + " 2>/dev/null").c_str()) == 0;
}

// ImageMagick's reading of a file as top-down RGBA bytes (it keeps the file's row order unless told
// to orient the image, so -auto-orient gives the rows as the file's descriptor places them).
Bytes ReferencePixels(const testpaths::TempDir& dir, const std::string& tga)
{
    const std::string raw = dir.File("reference.rgba");
    if (!RunCommand("convert " + tga + " -auto-orient -depth 8 rgba:" + raw))
        return {};
    return ReadAll(raw);
}

// The decoded image as RGBA bytes, top row first (paletted images through their palette; no alpha
// byte means opaque).
Bytes ImageRgba(const ImageBuffer& image)
{
    Bytes out;
    for (int32_t y = 0; y < image.Height(); ++y) {
        for (int32_t x = 0; x < image.Width(); ++x) {
            const uint8_t* p = image.PixelAt(x, y);
            const uint8_t alpha = image.HasAlpha() ? *p++ : 255;
            if (image.IsPaletted()) {
                const uint8_t* pal = image.Palette();
                out.insert(out.end(), {pal[*p], pal[256 + *p], pal[512 + *p], alpha});
            } else {
                out.insert(out.end(), {p[0], p[1], p[2], alpha});
            }
        }
    }
    return out;
}

// A 5-bit channel that ImageMagick scaled to 8 bits, expanded the way the reader does: v x 8.
uint8_t FiveBitExpansion(uint8_t scaled)
{
    return static_cast<uint8_t>(((scaled * 31 + 127) / 255) * 8);
}

Bytes Header(uint8_t type, uint16_t width, uint16_t height, uint8_t depth, uint8_t descriptor, uint8_t mapType = 0,
             uint16_t mapFirst = 0, uint16_t mapLength = 0, uint8_t mapBits = 0)
{
    return {0,
            mapType,
            type,
            static_cast<uint8_t>(mapFirst),
            static_cast<uint8_t>(mapFirst >> 8),
            static_cast<uint8_t>(mapLength),
            static_cast<uint8_t>(mapLength >> 8),
            mapBits,
            0,
            0,
            0,
            0,
            static_cast<uint8_t>(width),
            static_cast<uint8_t>(width >> 8),
            static_cast<uint8_t>(height),
            static_cast<uint8_t>(height >> 8),
            depth,
            descriptor};
}

void AppendFooter(Bytes& file, uint32_t extensionOffset = 0, const char* signature = "TRUEVISION-XFILE.")
{
    for (int i = 0; i < 4; ++i)
        file.push_back(static_cast<uint8_t>(extensionOffset >> (8 * i)));
    file.insert(file.end(), 4, 0);
    const size_t at = file.size();
    file.insert(file.end(), 18, 0);
    std::memcpy(file.data() + at, signature, std::strlen(signature));
}

// A valid 2 x 2 24-bit raw bottom-up image with a footer: the base the malformed cases bend.
Bytes SmallTga()
{
    Bytes f = Header(2, 2, 2, 24, 0);
    const uint8_t pixels[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    f.insert(f.end(), std::begin(pixels), std::end(pixels));
    AppendFooter(f);
    return f;
}

bool SameImage(const ImageBuffer& a, const ImageBuffer& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height() || a.HasAlpha() != b.HasAlpha()
        || a.Format() != b.Format())
        return false;
    return std::memcmp(a.Pixels(), b.Pixels(), static_cast<size_t>(a.Stride()) * a.Height()) == 0;
}

} // namespace

// Files written by ImageMagick decode to the pixels ImageMagick reads from them.
TEST(TgaReader, DecodesWhatImageMagickWrites)
{
    const struct {
        const char* name;
        const char* convertArgs;
        uint8_t type, depth;
        bool topDown, alpha, paletted, fiveBit;
    } cases[] = {
        {"24-bit raw, bottom-up", "-size 7x5 gradient:red-blue -type TrueColor", 2, 24, false, false, false, false},
        {"24-bit run-length, bottom-up", "-size 7x5 gradient:red-blue -type TrueColor -compress RLE", 10, 24, false,
         false, false, false},
        {"24-bit raw, top-down", "-size 7x5 gradient:red-blue -type TrueColor -orient TopLeft", 2, 24, true, false,
         false, false},
        {"24-bit run-length, top-down", "-size 9x4 gradient:yellow-navy -type TrueColor -compress RLE -orient TopLeft",
         10, 24, true, false, false, false},
        {"32-bit raw with alpha, bottom-up",
         "-size 7x5 gradient:red-blue -alpha set -channel A -fx '(i+j)/(w+h)' +channel", 2, 32, false, true, false,
         false},
        {"32-bit run-length with alpha, bottom-up",
         "-size 7x5 gradient:red-blue -alpha set -channel A -fx 'i<3?1:0.25' +channel -compress RLE", 10, 32, false,
         true, false, false},
        {"32-bit run-length with alpha, top-down",
         "-size 6x6 gradient:green-white -alpha set -channel A -fx 'j/h' +channel -compress RLE -orient TopLeft", 10,
         32, true, true, false, false},
        {"several chunks of rows, run-length",
         "-size 300x120 gradient:red-blue -alpha set -channel A -fx 'i/w' +channel -compress RLE", 10, 32, false, true,
         false, false},
        {"one pixel", "-size 1x1 xc:#123456 -type TrueColor", 2, 24, false, false, false, false},
        {"16-bit raw", "-size 7x5 gradient:red-blue -depth 5", 2, 16, false, false, false, true},
        {"16-bit run-length", "-size 7x5 gradient:orange-teal -depth 5 -compress RLE", 10, 16, false, false, false,
         true},
        {"colour-mapped", "-size 7x5 gradient:red-blue -type Palette", 1, 8, false, false, true, false},
        {"colour-mapped run-length", "-size 7x5 gradient:red-blue -type Palette -compress RLE", 9, 8, false, false,
         true, false},
        {"grey", "-size 7x5 gradient:white-black -type Grayscale", 3, 8, false, false, true, false},
        {"grey run-length", "-size 7x5 gradient:white-black -type Grayscale -compress RLE", 11, 8, false, false, true,
         false},
    };
    testpaths::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string tga = dir.File("in.tga");
        ASSERT_TRUE(RunCommand(std::string("convert ") + c.convertArgs + " " + tga));
        const Bytes file = ReadAll(tga);
        ASSERT_GE(file.size(), 18u);
        ASSERT_EQ(file[2], c.type);          // the file is of the kind the row names
        ASSERT_EQ(file[16], c.depth);
        ASSERT_EQ((file[17] & 0x20) != 0, c.topDown);
        Bytes expected = ReferencePixels(dir, tga);
        ASSERT_FALSE(expected.empty());
        if (c.fiveBit) {
            for (size_t i = 0; i < expected.size(); ++i)
                if (i % 4 != 3)
                    expected[i] = FiveBitExpansion(expected[i]);
        }

        ImageBuffer fromMemory;
        ASSERT_TRUE(ReadTgaMemory(&fromMemory, file.data(), file.size()));
        EXPECT_EQ(fromMemory.HasAlpha(), c.alpha);
        EXPECT_EQ(fromMemory.IsPaletted(), c.paletted);
        EXPECT_EQ(ImageRgba(fromMemory), expected);

        UiFile f;
        ASSERT_TRUE(f.Open(tga.c_str(), UiFile::MODE_READ));
        ImageBuffer fromFile;
        ASSERT_TRUE(ReadTga(f, fromFile));
        EXPECT_TRUE(SameImage(fromFile, fromMemory));
    }
}

// Run-length packets that run on into the next row, both repeated and raw, in a bottom-up file.
TEST(TgaReader, PacketsSpanRows)
{
    const uint8_t a[] = {10, 20, 30}, b[] = {40, 50, 60}, c[] = {70, 80, 90}, d[] = {1, 2, 3}, e[] = {4, 5, 6},
                  f[] = {200, 100, 0};
    Bytes file = Header(10, 5, 3, 24, 0);
    // 7 x a (row 0 and two pixels of row 1), raw b c d e (rest of row 1, first of row 2), 4 x f
    file.push_back(0x80 | 6);
    file.insert(file.end(), a, a + 3);
    file.push_back(3);
    for (const uint8_t* p : {b, c, d, e})
        file.insert(file.end(), p, p + 3);
    file.push_back(0x80 | 3);
    file.insert(file.end(), f, f + 3);
    AppendFooter(file);

    // file order, stored bottom row first; colours are blue, green, red in the file
    std::vector<const uint8_t*> stored = {a, a, a, a, a, a, a, b, c, d, e, f, f, f, f, f};
    stored.resize(15);
    Bytes expected;
    for (int imageRow = 0; imageRow < 3; ++imageRow) {
        const int fileRow = 2 - imageRow;
        for (int x = 0; x < 5; ++x) {
            const uint8_t* p = stored[static_cast<size_t>(fileRow * 5 + x)];
            expected.insert(expected.end(), {p[2], p[1], p[0], 255});
        }
    }

    ImageBuffer image;
    ASSERT_TRUE(ReadTgaMemory(&image, file.data(), file.size()));
    EXPECT_EQ(ImageRgba(image), expected);

    testpaths::TempDir dir;
    WriteAll(dir.File("span.tga"), file);
    EXPECT_EQ(ReferencePixels(dir, dir.File("span.tga")), expected);
}

// Packets that cross the boundary between two chunks of decoded rows keep their state: a large
// image run-length encoded with packets that ignore rows decodes like its raw twin.
TEST(TgaReader, PacketsSpanChunks)
{
    const int width = 300, height = 120;   // 1200 decoded bytes a row: several chunks
    Bytes stored;                          // blue, green, red, alpha in file order
    for (int i = 0; i < width * height; ++i) {
        const int run = i / 97;            // runs of 97 pixels, every third one varying
        const bool varies = run % 3 == 2;
        const auto v = static_cast<uint8_t>(varies ? i * 7 : run * 13);
        stored.insert(stored.end(), {v, static_cast<uint8_t>(v ^ 0x5A), static_cast<uint8_t>(run), 200});
    }
    Bytes raw = Header(2, width, height, 32, 8);
    raw.insert(raw.end(), stored.begin(), stored.end());
    AppendFooter(raw);

    Bytes rle = Header(10, width, height, 32, 8);
    const size_t count = stored.size() / 4;
    size_t i = 0;
    while (i < count) {
        size_t j = i + 1;
        while (j < count && j - i < 128 && std::memcmp(&stored[j * 4], &stored[i * 4], 4) == 0)
            ++j;
        if (j - i > 1) {
            rle.push_back(static_cast<uint8_t>(0x80 | (j - i - 1)));
            rle.insert(rle.end(), &stored[i * 4], &stored[i * 4] + 4);
        } else {
            j = i + 1;
            auto repeats = [&](size_t k) {
                return k + 1 < count && std::memcmp(&stored[k * 4], &stored[k * 4 + 4], 4) == 0;
            };
            while (j < count && j - i < 128 && !repeats(j))
                ++j;
            rle.push_back(static_cast<uint8_t>(j - i - 1));
            rle.insert(rle.end(), &stored[i * 4], &stored[i * 4] + (j - i) * 4);
        }
        i = j;
    }
    AppendFooter(rle);

    ImageBuffer fromRaw, fromRle;
    ASSERT_TRUE(ReadTgaMemory(&fromRaw, raw.data(), raw.size()));
    ASSERT_TRUE(ReadTgaMemory(&fromRle, rle.data(), rle.size()));
    EXPECT_TRUE(SameImage(fromRaw, fromRle));
    // bottom-up: the first stored pixel is the bottom-left one, alpha first, then red, green, blue
    const uint8_t* bottomLeft = fromRle.PixelAt(0, height - 1);
    EXPECT_EQ(Bytes(bottomLeft, bottomLeft + 4), (Bytes{200, stored[2], stored[1], stored[0]}));

    testpaths::TempDir dir;
    WriteAll(dir.File("chunks.tga"), rle);
    EXPECT_EQ(ImageRgba(fromRle), ReferencePixels(dir, dir.File("chunks.tga")));
}

// Encodings ImageMagick does not write.
TEST(TgaReader, DecodesHandMadeEncodings)
{
    // 32 bits without alpha bits: the fourth byte is dropped.
    Bytes noAlpha = Header(2, 2, 1, 32, 0x20);
    noAlpha.insert(noAlpha.end(), {1, 2, 3, 99, 4, 5, 6, 77});
    AppendFooter(noAlpha);
    ImageBuffer image;
    ASSERT_TRUE(ReadTgaMemory(&image, noAlpha.data(), noAlpha.size()));
    EXPECT_FALSE(image.HasAlpha());
    EXPECT_EQ(ImageRgba(image), (Bytes{3, 2, 1, 255, 6, 5, 4, 255}));

    // 1-bit grey without a colour map: black and white, rows padded to whole bytes.
    Bytes bits = Header(3, 10, 2, 1, 0x20);
    bits.insert(bits.end(), {0xA5, 0xC0, 0x00, 0x40});
    AppendFooter(bits);
    ASSERT_TRUE(ReadTgaMemory(&image, bits.data(), bits.size()));
    ASSERT_TRUE(image.IsPaletted());
    const int ones[2][10] = {{1, 0, 1, 0, 0, 1, 0, 1, 1, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(*image.PixelAt(x, y), ones[y][x]) << x << "," << y;
    EXPECT_EQ(image.Palette()[1], 255);
    EXPECT_EQ(image.Palette()[0], 0);

    // A 16-bit colour map starting at entry 254, and a 16-bit pixel with bit 15 set.
    Bytes mapped = Header(1, 2, 1, 8, 0x20, 1, 254, 2, 16);
    mapped.insert(mapped.end(), {0x1F, 0x00, 0x00, 0x7C, 254, 255});
    AppendFooter(mapped);
    ASSERT_TRUE(ReadTgaMemory(&image, mapped.data(), mapped.size()));
    EXPECT_EQ(ImageRgba(image), (Bytes{0, 0, 248, 255, 248, 0, 0, 255}));

    Bytes high = Header(2, 1, 1, 16, 0x01);
    high.insert(high.end(), {0xE0, 0x83});      // bit 15 set, green 31
    AppendFooter(high);
    ASSERT_TRUE(ReadTgaMemory(&image, high.data(), high.size()));
    EXPECT_EQ(ImageRgba(image), (Bytes{0, 248, 0, 255}));
}

// A footer that names an extension area: the area must be there.
TEST(TgaReader, ChecksTheExtensionArea)
{
    // The signature is compared with its terminating zero right after "TRUEVISION-XFILE".
    Bytes missing = SmallTga();
    missing.resize(missing.size() - 26);
    AppendFooter(missing, 5000, "TRUEVISION-XFILE");
    ImageBuffer image;
    EXPECT_FALSE(ReadTgaMemory(&image, missing.data(), missing.size()));

    Bytes present = SmallTga();
    present.resize(present.size() - 26);
    const auto at = static_cast<uint32_t>(present.size());
    present.insert(present.end(), 495, 0);
    AppendFooter(present, at, "TRUEVISION-XFILE");
    EXPECT_TRUE(ReadTgaMemory(&image, present.data(), present.size()));
    EXPECT_EQ(image.Width(), 2);
}

// Malformed and truncated files answer false and leave the image as it was.
TEST(TgaReader, RefusesMalformedFilesAndKeepsTheImage)
{
    const struct {
        const char* name;
        void (*bend)(Bytes&);
    } cases[] = {
        {"empty", [](Bytes& f) { f.clear(); }},
        {"shorter than the header", [](Bytes& f) { f.resize(12); }},
        {"pixels cut short", [](Bytes& f) { f.resize(18 + 5); }},
        {"run-length data cut short",
         [](Bytes& f) {
             f = Header(10, 20, 20, 24, 0);
             for (int i = 0; i < 10; ++i)
                 f.insert(f.end(), {0x00, 1, 2, 3});
         }},
        {"run-length data far too short for the size",
         [](Bytes& f) {
             f = Header(10, 200, 200, 24, 0);
             for (int i = 0; i < 40; ++i)
                 f.insert(f.end(), {0xFF, 1, 2, 3});
         }},
        {"identification field past the end", [](Bytes& f) { f[0] = 200; }},
        {"depth 15", [](Bytes& f) { f[16] = 15; }},
        {"depth 8 true colour", [](Bytes& f) { f[16] = 8; }},
        {"alpha bits 4", [](Bytes& f) { f[17] = 4; }},
        {"24-bit with alpha bits 8", [](Bytes& f) { f[17] = 8; }},
        {"16-bit colour map with alpha bits 4",
         [](Bytes& f) {
             f = Header(1, 2, 1, 8, 4, 1, 0, 2, 16);
             f.insert(f.end(), {1, 2, 3, 4, 0, 1});
             AppendFooter(f);
         }},
        {"colour map entry of 32 bits",
         [](Bytes& f) {
             f = Header(1, 2, 1, 8, 0, 1, 0, 1, 32);
             f.insert(f.end(), {1, 2, 3, 4, 0, 0});
             AppendFooter(f);
         }},
        {"colour map past entry 255",
         [](Bytes& f) {
             f = Header(1, 2, 1, 8, 0, 1, 250, 7, 24);
             f.insert(f.end(), 21, 7);
             f.insert(f.end(), {0, 1});
             AppendFooter(f);
         }},
        {"colour map cut short",
         [](Bytes& f) {
             f = Header(1, 2, 1, 8, 0, 1, 0, 200, 24);
             f.insert(f.end(), 30, 7);
         }},
        {"image type 0", [](Bytes& f) { f[2] = 0; }},
        {"image type 4", [](Bytes& f) { f[2] = 4; }},
        {"image type 32", [](Bytes& f) { f[2] = 32; }},
        {"width 0", [](Bytes& f) { f[12] = 0; }},
        {"height 0", [](Bytes& f) { f[14] = 0; }},
        {"huge size, little data", [](Bytes& f) { f[12] = f[13] = f[14] = f[15] = 0xFF; }},
        {"huge size, run-length",
         [](Bytes& f) {
             f[2] = 10;
             f[12] = f[13] = f[14] = f[15] = 0xFF;
         }},
        {"1-bit run-length",
         [](Bytes& f) {
             f = Header(11, 8, 1, 1, 0);
             f.insert(f.end(), {0x80, 0xFF});
             AppendFooter(f);
         }},
    };
    const Bytes original = SmallTga();
    ImageBuffer before;
    ASSERT_TRUE(ReadTgaMemory(&before, original.data(), original.size()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes file = original;
        c.bend(file);
        ImageBuffer image;
        ASSERT_TRUE(ReadTgaMemory(&image, original.data(), original.size()));
        // a copy in a buffer of its own size, so a read past the end is caught
        std::vector<uint8_t> exact(file.begin(), file.end());
        EXPECT_FALSE(ReadTgaMemory(&image, exact.empty() ? reinterpret_cast<const uint8_t*>("") : exact.data(),
                                   exact.size()));
        EXPECT_TRUE(SameImage(image, before));
    }
    ImageBuffer image;
    EXPECT_FALSE(ReadTgaMemory(nullptr, original.data(), original.size()));
    EXPECT_FALSE(ReadTgaMemory(&image, nullptr, original.size()));
}

// A memory source clamps a seek outside the block and fails it; reads give at most what remains.
TEST(TgaReader, MemorySourceStaysInsideItsBlock)
{
    const uint8_t data[] = {1, 2, 3, 4, 5};
    TgaSource source;
    ASSERT_TRUE(source.Open(data, sizeof data));
    EXPECT_FALSE(source.Seek(6));
    uint8_t out[8] = {};
    EXPECT_FALSE(source.Read(out, 1));
    EXPECT_TRUE(source.Seek(3));
    EXPECT_FALSE(source.Read(out, 3));
    EXPECT_EQ(out[0], 4);
    EXPECT_EQ(out[1], 5);
    EXPECT_TRUE(source.Seek(0));
    EXPECT_TRUE(source.Read(out, 5));
    EXPECT_EQ(out[4], 5);
}

// Every image the theme loads at start-up is embedded and decodes at its size.
TEST(TgaReader, DecodesTheEmbeddedImages)
{
    const struct {
        int number, width, height;
        bool alpha;
    } images[] = {
        {132, 7, 7, true},     {133, 40, 40, true},    {134, 13, 13, true},    {135, 21, 21, true},
        {136, 15, 15, true},   {137, 25, 25, true},    {138, 46, 46, true},    {139, 56, 56, true},
        {140, 50, 50, true},   {141, 50, 50, true},    {142, 60, 60, true},    {143, 54, 54, true},
        {144, 50, 100, true},  {145, 60, 110, true},   {149, 70, 50, true},    {150, 80, 60, true},
        {151, 74, 54, true},   {152, 70, 70, true},    {153, 80, 80, true},    {157, 90, 90, true},
        {158, 100, 100, true}, {159, 100, 50, true},   {160, 110, 60, true},   {161, 90, 60, true},
        {162, 100, 70, true},  {163, 170, 50, true},   {164, 180, 60, true},   {167, 20, 32, true},
        {168, 32, 20, true},   {169, 20, 32, true},    {170, 32, 20, true},    {171, 13, 16, true},
        {172, 16, 13, true},   {173, 13, 16, true},    {174, 16, 13, true},    {175, 60, 50, true},
        {176, 50, 80, true},   {177, 40, 10, true},    {178, 40, 10, true},    {179, 200, 12, true},
        {180, 200, 12, true},  {181, 20, 200, true},   {182, 20, 200, true},   {183, 20, 350, true},
        {184, 20, 350, true},  {185, 48, 480, true},   {186, 480, 48, true},   {187, 96, 52, true},
        {188, 96, 52, true},   {199, 48, 48, true},    {200, 48, 48, true},    {201, 160, 480, true},
        {202, 261, 261, true}, {203, 261, 261, true},  {204, 128, 130, true},  {205, 128, 130, true},
        {206, 128, 130, true}, {207, 128, 130, true},  {208, 104, 118, true},  {209, 130, 118, true},
        {210, 130, 118, true}, {211, 128, 130, true},  {257, 6, 40, true},     {258, 6, 40, true},
        {262, 153, 6, true},
    };
    for (const auto& c : images) {
        SCOPED_TRACE(c.number);
        const uint8_t* data = nullptr;
        size_t size = 0;
        ASSERT_TRUE(FindRawResource(c.number, data, size));
        ImageBuffer image;
        ASSERT_TRUE(ReadTgaMemory(&image, data, size));
        EXPECT_EQ(image.Width(), c.width);
        EXPECT_EQ(image.Height(), c.height);
        EXPECT_EQ(image.HasAlpha(), c.alpha);
    }
    // the device pictures, the rest of the start-up set
    for (int number : {189, 190, 191, 192, 193, 194, 195, 196, 197, 198, 221, 222, 223, 224}) {
        SCOPED_TRACE(number);
        const uint8_t* data = nullptr;
        size_t size = 0;
        ASSERT_TRUE(FindRawResource(number, data, size));
        ImageBuffer image;
        EXPECT_TRUE(ReadTgaMemory(&image, data, size));
        EXPECT_TRUE(image.IsValid());
    }
    // every other picture the program loads by number, at the sizes its layouts fix
    const struct {
        int number, width, height;
    } fixed[] = {
        {176, 50, 80},   {202, 261, 261}, {208, 104, 118}, {209, 130, 118}, {210, 130, 118}, {217, 150, 28},
        {220, 243, 243}, {232, 90, 77},   {233, 90, 77},   {234, 90, 77},   {235, 90, 77},   {237, 216, 186},
        {238, 216, 186}, {239, 216, 186}, {240, 216, 186}, {241, 32, 22},   {242, 36, 33},   {243, 36, 33},
        {244, 22, 32},   {245, 22, 32},   {246, 30, 36},   {247, 29, 36},   {248, 34, 35},   {249, 35, 35},
        {250, 32, 22},   {251, 42, 8},    {252, 16, 25},   {253, 16, 25},   {254, 32, 32},   {255, 32, 32},
        {256, 32, 32},   {259, 159, 15},  {260, 159, 12},  {261, 159, 16},  {263, 22, 21},  {264, 160, 160},
        {265, 160, 160}, {266, 25, 25},   {267, 25, 25},   {268, 25, 25},   {269, 25, 25},
    };
    for (const auto& c : fixed) {
        SCOPED_TRACE(c.number);
        const uint8_t* data = nullptr;
        size_t size = 0;
        ASSERT_TRUE(FindRawResource(c.number, data, size));
        ImageBuffer image;
        ASSERT_TRUE(ReadTgaMemory(&image, data, size));
        EXPECT_EQ(image.Width(), c.width);
        EXPECT_EQ(image.Height(), c.height);
    }
    for (int number = 132; number <= 269; ++number) {
        if ((number >= 146 && number <= 148) || (number >= 154 && number <= 156) || number == 226 || number == 229
            || number == 236)
            continue;
        SCOPED_TRACE(number);
        const uint8_t* data = nullptr;
        size_t size = 0;
        ASSERT_TRUE(FindRawResource(number, data, size));
        ImageBuffer image;
        EXPECT_TRUE(ReadTgaMemory(&image, data, size));
    }
    // the program's own writer and ImageMagick agree on a few of them (32-bit masks and faces, the
    // 24-bit frame texture)
    testpaths::TempDir dir;
    for (int number : {132, 141, 213, 220}) {
        SCOPED_TRACE(number);
        const uint8_t* data = nullptr;
        size_t size = 0;
        ASSERT_TRUE(FindRawResource(number, data, size));
        WriteAll(dir.File("embedded.tga"), Bytes(data, data + size));
        ImageBuffer image;
        ASSERT_TRUE(ReadTgaMemory(&image, data, size));
        EXPECT_EQ(ImageRgba(image), ReferencePixels(dir, dir.File("embedded.tga")));
    }
    // numbers without a resource (131 has one: the fader board's firmware, data rather than a picture)
    for (int number : {-1, 0, 146, 147, 148, 154, 155, 156, 226, 229, 236, 270, 100000}) {
        SCOPED_TRACE(number);
        const uint8_t* data = reinterpret_cast<const uint8_t*>("x");
        size_t size = 7;
        EXPECT_FALSE(FindRawResource(number, data, size));
        EXPECT_EQ(data, nullptr);
        EXPECT_EQ(size, 0u);
    }
}

}  // namespace TgaReaderTestLocal
