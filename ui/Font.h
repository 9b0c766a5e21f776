#pragma once
#include <cstdint>

// One font: the cache's record, or a widget's copy of it (host handle included). A copy stays
// usable as long as its cache entry is referenced. UI thread only.
class Font {
public:
    static constexpr int32_t FACE_CHARS = 31;   // longer names are cut
    enum : uint32_t { STYLE_ITALIC = 1, STYLE_BOLD = 2, STYLE_UNDERLINE = 4 };

    Font() = default;
    // An empty record, then Create with the same values.
    Font(const char* face, int32_t size, uint32_t style, double angle, bool smoothed);

    // Acquires the matching cache entry and copies it; false when none could be made.
    bool Create(const char* face, int32_t size, uint32_t style, double angle, bool smoothed);
    void Clear();
    bool IsValid() const;
    // Gives one reference of the cache entry with this key back.
    void Release();

    // Fills the key (the face cut to 31 characters), scale 4 when smoothed, no count, no handle.
    void SetKey(const char* face, int32_t size, uint32_t style, double angle, bool smoothed);

    const char* Face() const { return m_face; }
    int32_t Size() const { return m_size; }
    uint32_t Style() const { return m_style; }
    double Angle() const { return m_angle; }
    int32_t Scale() const { return m_scale; }
    bool IsSmoothed() const { return m_scale != 1; }
    int32_t RefCount() const { return m_refCount; }
    void* Handle() const { return m_handle; }

    void SetRefCount(int32_t count) { m_refCount = count; }
    void SetHandle(void* handle) { m_handle = handle; }

private:
    char m_face[FACE_CHARS + 1] = {};
    int32_t m_size = 0;
    uint32_t m_style = 0;
    double m_angle = 0.0;
    int32_t m_scale = 1;
    int32_t m_refCount = 0;
    void* m_handle = nullptr;   // the host's font, owned by the cache entry
};
