/*
 * Gives widgets their own copies of shared font records: creating one takes a reference from the
 * toolkit's cache, and releasing finds the entry again by key, so the key fields of a copy must
 * stay unchanged in between.
 */
#include "ui/Font.h"

#include "ui/FontCache.h"
#include "ui/UiToolkit.h"

#include <cstring>

Font::Font(const char* face, int32_t size, uint32_t style, double angle, bool smoothed)
{
    Create(face, size, style, angle, smoothed);
}

bool Font::Create(const char* face, int32_t size, uint32_t style, double angle, bool smoothed)
{
    const Font* entry = UiToolkit::Get().fonts.Acquire(face, size, style, angle, smoothed);
    if (!entry)
        return false;
    *this = *entry;
    return true;
}

void Font::Clear()
{
    *this = Font();
}

bool Font::IsValid() const
{
    return m_face[0] != 0 && m_size != 0 && m_handle != nullptr;
}

void Font::Release()
{
    if (IsValid())
        UiToolkit::Get().fonts.Release(*this);
}

void Font::SetKey(const char* face, int32_t size, uint32_t style, double angle, bool smoothed)
{
    // Zeroing all 32 bytes first guarantees a terminator, because strncpy writes none when it cuts
    // at 31.
    std::memset(m_face, 0, sizeof(m_face));
    if (face)
        std::strncpy(m_face, face, FACE_CHARS);
    m_size = size;
    m_style = style;
    m_angle = angle;
    m_scale = smoothed ? 4 : 1;
    m_refCount = 0;
    m_handle = nullptr;
}
