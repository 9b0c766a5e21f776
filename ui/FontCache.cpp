/*
 * Shares fonts between widgets as heap records that are searched linearly by key and counted by
 * reference. Acquire reuses a match or has the current host make a font and inserts it in order;
 * Release reverses that. When a host goes away the records and counts survive with null handles,
 * and the next Acquire of such a key restores its handle.
 */
#include "ui/FontCache.h"

#include "ui/Font.h"
#include "ui/UiHost.h"

#include <cstddef>
#include <cstring>

FontCache::~FontCache()
{
    UiHost* host = UiHost::Current();
    for (Font* font : m_fonts) {
        font->SetRefCount(0);
        if (host)
            host->DeleteFont(font);
        delete font;
    }
    m_fonts.clear();
}

Font* FontCache::FindMatch(const char* face, int32_t size, uint32_t style, double angle, bool smoothed) const
{
    Font key;
    key.SetKey(face, size, style, angle, smoothed);   // cuts the face as the records were cut
    for (Font* font : m_fonts) {
        if (std::strcmp(font->Face(), key.Face()) == 0 && font->Size() == size && font->Style() == style &&
            font->Angle() == angle && font->IsSmoothed() == smoothed)
            return font;
    }
    return nullptr;
}

Font* FontCache::Find(const Font& key) const
{
    return FindMatch(key.Face(), key.Size(), key.Style(), key.Angle(), key.IsSmoothed());
}

Font* FontCache::Acquire(const char* face, int32_t size, uint32_t style, double angle, bool smoothed)
{
    UiHost* host = UiHost::Current();
    if (Font* font = FindMatch(face ? face : "", size, style, angle, smoothed)) {
        if (!font->Handle() && host) {   // its host went away; the current one makes it again
            // A scratch record takes the new handle, so the cached record's key and count are not
            // touched.
            Font fresh;
            if (host->CreateFont(&fresh, font->Face(), size, style, angle, smoothed))
                font->SetHandle(fresh.Handle());
        }
        font->SetRefCount(font->RefCount() + 1);
        return font;
    }
    if (!host)
        return nullptr;
    Font* font = new Font();
    // This call must fill in the key too, since the sorting below reads it and nothing else here
    // sets it.
    if (!host->CreateFont(font, face ? face : "", size, style, angle, smoothed)) {
        delete font;
        return nullptr;
    }
    font->SetRefCount(1);
    // Before the first record whose key is equal or greater.
    size_t at = 0;
    for (; at < m_fonts.size(); ++at) {
        const Font* other = m_fonts[at];
        // Style and smoothing play no part in the order, so a record equal in face, size and angle
        // goes in front of the existing one.
        const int byName = std::strcmp(other->Face(), font->Face());
        if (byName > 0 || (byName == 0 && (other->Size() > font->Size() ||
                                            (other->Size() == font->Size() && other->Angle() >= font->Angle()))))
            break;
    }
    m_fonts.insert(m_fonts.begin() + static_cast<ptrdiff_t>(at), font);
    return font;
}

bool FontCache::Release(const Font& key)
{
    Font* font = Find(key);
    if (!font)
        return false;
    if (font->RefCount() > 1) {
        font->SetRefCount(font->RefCount() - 1);
        return true;
    }
    // The record leaves the list before it is deleted, so no search can meet a dangling pointer.
    for (size_t i = 0; i < m_fonts.size(); ++i)
        if (m_fonts[i] == font) {
            m_fonts.erase(m_fonts.begin() + static_cast<ptrdiff_t>(i));
            break;
        }
    if (UiHost* host = UiHost::Current())
        host->DeleteFont(font);
    delete font;
    return true;
}

void FontCache::ForgetHostFonts()
{
    for (Font* font : m_fonts)
        font->SetHandle(nullptr);
}
