/*
 * Serves a memory block or an open file as one bounded stream of bytes. Read drains the buffer and
 * calls Refill when it is empty, while m_position marks where the next refill starts, ahead of the
 * bytes handed out so far. Neither memory nor file is owned, so both must stay valid until Close.
 */
#include "ui/TgaSource.h"

#include "ui/UiFile.h"

#include <algorithm>
#include <cstring>

bool TgaSource::Open(const uint8_t* data, size_t length)
{
    Close();
    if (!data)
        return false;
    m_data = data;
    m_size = length;
    return true;
}

bool TgaSource::Open(UiFile& file)
{
    Close();
    if (!file.IsOpen())
        return false;
    const int64_t size = file.Size();
    if (size < 0 || !file.Seek(0, 0))
        return false;
    m_file = &file;
    m_size = static_cast<uint64_t>(size);
    return true;
}

void TgaSource::Close()
{
    m_data = nullptr;
    m_file = nullptr;
    m_size = 0;
    m_position = 0;
    m_bufferPos = 0;
    m_bufferLen = 0;
}

bool TgaSource::Seek(uint64_t offset)
{
    if (!m_data && !m_file)
        return false;
    m_bufferPos = 0;
    m_bufferLen = 0;
    // An offset past the end moves to the end and returns false; the end itself is accepted.
    const bool inside = offset <= m_size;
    m_position = inside ? offset : m_size;
    if (m_file && !m_file->Seek(static_cast<int64_t>(m_position), 0))
        return false;
    return inside;
}

size_t TgaSource::Refill()
{
    m_bufferPos = 0;
    m_bufferLen = 0;
    if (m_position >= m_size)
        return 0;
    if (m_buffer.size() != BUFFER_BYTES)
        m_buffer.resize(BUFFER_BYTES);
    const size_t want = static_cast<size_t>(std::min<uint64_t>(BUFFER_BYTES, m_size - m_position));
    size_t got = 0;
    if (m_data) {
        std::memcpy(m_buffer.data(), m_data + m_position, want);
        got = want;
    } else if (m_file) {
        // The file may give fewer bytes than wanted; Read then refills again, and 0 or a negative
        // result ends it.
        const int n = m_file->Read(m_buffer.data(), static_cast<int>(want));
        got = n > 0 ? static_cast<size_t>(n) : 0;
    }
    m_position += got;
    m_bufferLen = got;
    return got;
}

bool TgaSource::Read(void* buffer, size_t length)
{
    auto* out = static_cast<uint8_t*>(buffer);
    while (length > 0) {
        // On failure the bytes copied so far stay in the caller's buffer.
        if (m_bufferPos == m_bufferLen && Refill() == 0)
            return false;
        const size_t n = std::min(length, m_bufferLen - m_bufferPos);
        std::memcpy(out, m_buffer.data() + m_bufferPos, n);
        m_bufferPos += n;
        out += n;
        length -= n;
    }
    return true;
}
