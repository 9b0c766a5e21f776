#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class UiFile;

// Where a TGA image is read from: a block of memory or an open `UiFile`. Reads go through a
// 32000-byte buffer. Every read is bounded by what the source holds; a seek outside a memory
// block clamps to its ends and fails.
class TgaSource {
public:
    static constexpr size_t BUFFER_BYTES = 32000;

    TgaSource() = default;
    TgaSource(const TgaSource&) = delete;
    TgaSource& operator=(const TgaSource&) = delete;

    // A memory block that the caller keeps alive until Close; false for null data.
    bool Open(const uint8_t* data, size_t length);
    // A file open for reading; not owned, not closed by Close.
    bool Open(UiFile& file);
    void Close();

    // The source's size in bytes (0 when closed).
    uint64_t Size() const { return m_size; }
    // Moves to `offset` from the start; false (clamped for memory) when it lies outside the source.
    bool Seek(uint64_t offset);
    // Reads exactly `length` bytes; false when the source holds fewer (what was read is kept).
    bool Read(void* buffer, size_t length);

private:
    size_t Refill();

    const uint8_t* m_data = nullptr;   // memory source
    UiFile* m_file = nullptr;          // file source
    uint64_t m_size = 0;
    uint64_t m_position = 0;           // source offset of the next byte to refill from
    std::vector<uint8_t> m_buffer;
    size_t m_bufferPos = 0;
    size_t m_bufferLen = 0;
};
