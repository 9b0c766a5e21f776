#pragma once
#include <string>

// The 8.3 name of a file on a frame's remote disk: 8 name and 3 extension characters, each part
// padded with blanks, and a terminating zero (12 bytes on the wire).
class DiskFileName {
public:
    static constexpr int SIZE = 12;

    DiskFileName() { Clear(); }

    void Clear();
    // A dotted name: the characters before the dot (at most 8) and after it (at most 3).
    void SetText(const char* text);
    // Copies at most 11 characters as they are and terminates.
    void SetRaw(const char* raw, int length);
    // Name characters, a dot and the extension characters, blanks left out; no dot without an extension.
    std::string GetText() const;
    const char* Raw() const { return m_raw; }
    // Removes every "/" and "\" and every ".." from a name read from a device, so that it can
    // only name a file inside the folder it is put into. False when nothing of the name remains.
    bool MakeSafe();

private:
    char m_raw[SIZE];
};
