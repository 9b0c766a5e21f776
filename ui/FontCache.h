#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class Font;

// The shared fonts: one record per distinct face, size, style, angle and smoothing, with a
// reference count; the host makes the platform font when a key is first asked for and deletes it
// with the last reference. Kept sorted by face (byte-wise), then size, then angle. UI thread only.
class FontCache {
public:
    FontCache() = default;
    // Every record loses its references and its host font (when a host still exists).
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The record matching the key (face, size, style, angle and smoothing of `key`), or null.
    Font* Find(const Font& key) const;
    // A matching record gains a reference; otherwise a new one is made through the current host.
    // Null when no host font could be made.
    Font* Acquire(const char* face, int32_t size, uint32_t style, double angle, bool smoothed);
    // False when nothing matches; the last reference deletes the host font and the record.
    bool Release(const Font& key);

    // The host is going away: every record forgets its host font (the host frees them itself).
    void ForgetHostFonts();

    size_t Count() const { return m_fonts.size(); }
    const Font* At(size_t n) const { return n < m_fonts.size() ? m_fonts[n] : nullptr; }

private:
    Font* FindMatch(const char* face, int32_t size, uint32_t style, double angle, bool smoothed) const;

    std::vector<Font*> m_fonts;   // owned
};
