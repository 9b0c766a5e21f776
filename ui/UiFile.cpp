/*
 * Wraps one C stdio stream and does the CR LF translation itself, which is why it opens the stream
 * in a binary mode. Open turns the mode bits into an fopen mode through ModeString and stores the
 * stream that the other methods act on; while there is none, they do nothing or answer a neutral
 * value. An error on the stream sticks: Read, Write and ReadLine refuse to work until Rewind
 * clears it or another Open replaces the stream. Only Read and Write depend on the text flag,
 * since ReadLine strips line ends in either mode, and positions count the bytes in the file.
 */
#include "ui/UiFile.h"

#include <cstring>

UiFile::~UiFile()
{
    if (m_owned && m_stream)
        fclose(m_stream);
}

// Each base mode looks only at its own update bit, so MODE_WRITE with MODE_UPDATE_RA still gives
// "wb".
const char* UiFile::ModeString(uint32_t mode)
{
    // Write wins over read, read over append. The 't' of the Windows modes is ours to handle.
    if (mode & MODE_WRITE)
        return (mode & MODE_UPDATE_W) ? "w+b" : "wb";
    if (mode & MODE_READ)
        return (mode & MODE_UPDATE_RA) ? "r+b" : "rb";
    if (mode & MODE_APPEND)
        return (mode & MODE_UPDATE_RA) ? "a+b" : "ab";
    return nullptr;
}

// Tests by opening for reading, so a file that exists but may not be read counts as absent.
bool UiFile::Exists(const char* name)
{
    if (!name || !*name)
        return false;
    FILE* f = fopen(name, "rb");
    if (!f)
        return false;
    fclose(f);
    return true;
}

// A null or empty name leaves the current stream in place; a failure after that leaves the object
// closed with an empty name.
bool UiFile::Open(const char* name, uint32_t mode)
{
    if (!name || !*name)
        return false;
    // The previous stream is forgotten, not closed: callers close first.
    m_stream = nullptr;
    m_owned = false;
    m_name.clear();
    const char* how = ModeString(mode);
    if (!how)
        return false;
    FILE* f = fopen(name, how);
    if (!f)
        return false;
    m_stream = f;
    m_owned = true;
    m_text = (mode & MODE_TEXT) != 0;
    m_name = name;
    return true;
}

void UiFile::Close()
{
    if (m_stream)
        fclose(m_stream);
    m_stream = nullptr;
    m_owned = false;
    m_name.clear();
}

void UiFile::Flush()
{
    if (m_stream)
        fflush(m_stream);
}

// setbuf must come after Open and before any transfer. A non-null buffer needs BUFSIZ bytes and
// must outlive the stream; null turns buffering off.
void UiFile::SetBuffer(char* buffer)
{
    if (m_stream)
        setbuf(m_stream, buffer);
}

int UiFile::Read(void* buffer, int length)
{
    if (length <= 0 || !m_stream || !buffer)
        return 0;
    if (ferror(m_stream))
        return 0;
    int count = 0;
    if (!m_text) {
        count = static_cast<int>(fread(buffer, 1, static_cast<size_t>(length), m_stream));
    } else {
        auto* out = static_cast<unsigned char*>(buffer);
        while (count < length) {
            int c = getc(m_stream);
            if (c == EOF)
                break;
            if (c == '\r') {
                // One character of lookahead decides: a CR before LF is dropped, while a CR before
                // anything else is kept and the other character is pushed back for the next round.
                const int next = getc(m_stream);
                if (next == '\n')
                    c = '\n';
                else if (next != EOF)
                    ungetc(next, m_stream);
            }
            out[count++] = static_cast<unsigned char>(c);
        }
    }
    // The end of the file is no error and gives a short count, but a read error gives 0 even when
    // some bytes already reached the buffer.
    return ferror(m_stream) ? 0 : count;
}

int UiFile::Write(const void* buffer, int length)
{
    if (length <= 0 || !m_stream || !buffer)
        return 0;
    if (ferror(m_stream))
        return 0;
    int count = 0;
    if (!m_text) {
        count = static_cast<int>(fwrite(buffer, 1, static_cast<size_t>(length), m_stream));
    } else {
        const auto* in = static_cast<const unsigned char*>(buffer);
        const auto* end = in + length;
        while (in < end) {
            const auto* nl = static_cast<const unsigned char*>(memchr(in, '\n', static_cast<size_t>(end - in)));
            const auto* stop = nl ? nl : end;
            const size_t run = static_cast<size_t>(stop - in);
            if (run && fwrite(in, 1, run, m_stream) != run)
                break;
            count += static_cast<int>(run);
            in = stop;
            if (nl) {
                if (fwrite("\r\n", 1, 2, m_stream) != 2)
                    break;
                // The added CR is not counted, so the result compares with length: "a\nb\n"
                // answers 4 while 6 bytes go out.
                ++count;
                ++in;
            }
        }
    }
    return ferror(m_stream) ? 0 : count;
}

// A last line without a line end still answers true: "ab\r\ncd" gives "ab", then "cd", then false.
bool UiFile::ReadLine(std::string& line, size_t maxLength)
{
    line.clear();
    if (!m_stream || ferror(m_stream))
        return false;
    int c = getc(m_stream);
    if (c == EOF)
        return false;
    while (c != EOF && c != '\n') {
        if (c == '\r') {
            const int next = getc(m_stream);
            if (next == '\n' || next == EOF)
                break;
            ungetc(next, m_stream);
        }
        if (line.size() < maxLength)
            line.push_back(static_cast<char>(c));
        c = getc(m_stream);
    }
    return !ferror(m_stream);
}

int64_t UiFile::Tell()
{
    return m_stream ? static_cast<int64_t>(ftello(m_stream)) : -1;
}

// Origin 0 counts from the start and 2 from the end; any other value counts from the current
// position.
bool UiFile::Seek(int64_t offset, int origin)
{
    if (!m_stream)
        return false;
    const int whence = origin == 0 ? SEEK_SET : origin == 2 ? SEEK_END : SEEK_CUR;
    return fseeko(m_stream, static_cast<off_t>(offset), whence) == 0;
}

int64_t UiFile::SeekEnd()
{
    if (!m_stream || fseeko(m_stream, 0, SEEK_END) != 0)
        return -1;
    return Tell();
}

void UiFile::Rewind()
{
    if (m_stream)
        rewind(m_stream);
}

// Measures by seeking to the end and then back, so the caller's position survives.
int64_t UiFile::Size()
{
    if (!m_stream)
        return 0;
    const off_t here = ftello(m_stream);
    if (here < 0)
        return 0;
    if (fseeko(m_stream, 0, SEEK_END) != 0)
        return 0;
    const off_t size = ftello(m_stream);
    fseeko(m_stream, here, SEEK_SET);
    return size < 0 ? 0 : static_cast<int64_t>(size);
}
