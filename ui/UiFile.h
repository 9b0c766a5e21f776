#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

// A file over a buffered C stream with open-mode bits. In text mode a written "\n" goes out as
// CR LF and a read CR LF comes back as "\n" (a lone LF reads as is), so text files stay
// interchangeable with installations on Windows. Once the stream's error indicator is set,
// every transfer answers 0.
class UiFile {
public:
    enum : uint32_t {
        MODE_UPDATE_W = 0x1,       // with MODE_WRITE: "w+"
        MODE_UPDATE_RA = 0x2,      // with MODE_READ or MODE_APPEND: "r+" / "a+"
        MODE_TEXT = 0x100,
        MODE_WRITE = 0x1000,
        MODE_READ = 0x2000,
        MODE_APPEND = 0x4000,
    };

    UiFile() = default;
    virtual ~UiFile();
    UiFile(const UiFile&) = delete;
    UiFile& operator=(const UiFile&) = delete;

    virtual bool Exists(const char* name);
    virtual bool Open(const char* name, uint32_t mode);
    virtual std::string GetName() const { return m_name; }
    virtual bool IsOpen() const { return m_stream != nullptr; }
    virtual void Close();
    virtual void Flush();
    virtual void SetBuffer(char* buffer);
    virtual int Read(void* buffer, int length);
    virtual int Write(const void* buffer, int length);
    virtual int64_t Tell();
    virtual bool Seek(int64_t offset, int origin);
    virtual int64_t SeekEnd();
    virtual void Rewind();
    virtual int64_t Size();

    // Reads one line into `line` without its CR LF or LF; false at the end of the file or on error.
    // Lines longer than maxLength are cut there (the rest of the line is skipped).
    bool ReadLine(std::string& line, size_t maxLength = 4096);

    // The stream mode for the bits, or null when none of write, read and append is set.
    static const char* ModeString(uint32_t mode);

private:
    FILE* m_stream = nullptr;
    bool m_owned = false;
    bool m_text = false;
    std::string m_name;
};
