/*
 * Reads cabinets through libmspack and unpacks them below a folder. Both public calls open the
 * cabinet through a scoped owner, then pass it to one vetting step that walks libmspack's linked
 * file list and builds the entries. Unpacking walks that same list a second time from the same
 * open cabinet, pairing each file with its vetted name by position. Failures are logged here and
 * reported as false.
 */
#include "platform/cab/CabArchive.h"

#include "platform/posix/SysLog.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include <mspack.h>

namespace {

// Owns a cabinet decompressor and the cabinet it opened.
class OpenCabinet {
public:
    explicit OpenCabinet(const std::string& path)
    {
        // Either step may fail and leave its pointer null; the constructor reports nothing, so
        // callers look at Cabinet() before using the decompressor.
        m_decompressor = mspack_create_cab_decompressor(nullptr);
        if (m_decompressor)
            m_cabinet = m_decompressor->open(m_decompressor, const_cast<char*>(path.c_str()));
    }
    ~OpenCabinet()
    {
        // The cabinet has to be closed through the decompressor that opened it, so it goes first.
        // A cabinet pointer is set only when a decompressor exists, which is why no second test is
        // needed here.
        if (m_cabinet)
            m_decompressor->close(m_decompressor, m_cabinet);
        if (m_decompressor)
            mspack_destroy_cab_decompressor(m_decompressor);
    }
    // A copy would close and destroy the same libmspack objects twice.
    OpenCabinet(const OpenCabinet&) = delete;
    OpenCabinet& operator=(const OpenCabinet&) = delete;

    mscab_decompressor* Decompressor() const { return m_decompressor; }
    mscabd_cabinet* Cabinet() const { return m_cabinet; }
    int LastError() const { return m_decompressor ? m_decompressor->last_error(m_decompressor) : MSPACK_ERR_ARGS; }

private:
    mscab_decompressor* m_decompressor = nullptr;
    mscabd_cabinet* m_cabinet = nullptr;
};

// Fills `entries` only when the whole cabinet passes; on false the caller's vector is left as it
// was. The result has one entry per file in list order, which ExtractAll relies on for its index.
bool Vet(const OpenCabinet& open, std::vector<CabArchive::Entry>& entries)
{
    if (!open.Cabinet()) {
        SysLog::Write("ERROR: CabArchive::List(): not a readable cabinet (%d)", open.LastError());
        return false;
    }
    // The linked cabinets and the header flags are both tested: opening one cabinet of a set does
    // not load its neighbours, so the flags alone may reveal them.
    if (open.Cabinet()->prevcab || open.Cabinet()->nextcab || open.Cabinet()->flags & (MSCAB_HDR_PREVCAB | MSCAB_HDR_NEXTCAB)) {
        SysLog::Write("ERROR: CabArchive::List(): cabinet sets are not taken");
        return false;
    }
    std::vector<CabArchive::Entry> found;
    uint64_t total = 0;
    for (const mscabd_file* file = open.Cabinet()->files; file; file = file->next) {
        CabArchive::Entry entry;
        if (!file->filename || !CabArchive::SafeRelativeName(file->filename, entry.name)) {
            SysLog::Write("ERROR: CabArchive::List(): refused the name \"%s\"", file->filename ? file->filename : "");
            return false;
        }
        entry.length = file->length;
        total += file->length;
        // Tested before the entry is stored, so 4096 files pass and the 4097th is refused; a total
        // of exactly MAX_TOTAL_BYTES passes too. The 64-bit sum cannot wrap, since it grows by at
        // most 32 bits' worth per file and stops at the limit.
        if (found.size() >= CabArchive::MAX_FILES || total > CabArchive::MAX_TOTAL_BYTES) {
            SysLog::Write("ERROR: CabArchive::List(): too many files or bytes");
            return false;
        }
        // Names are compared after separators were unified, so "a\b" and "a/b" count as the same
        // file, and one cannot overwrite the other while unpacking.
        for (const CabArchive::Entry& earlier : found)
            if (earlier.name == entry.name) {
                SysLog::Write("ERROR: CabArchive::List(): the name \"%s\" is stored twice", entry.name.c_str());
                return false;
            }
        found.push_back(std::move(entry));
    }
    entries = std::move(found);
    return true;
}

// Creates each parent folder of `relative` below `folder`; an existing part must be a real folder.
bool MakeParents(const std::string& folder, const std::string& relative)
{
    std::string path = folder;
    size_t start = 0;
    // Takes the part before each slash and leaves the last one, the file's own name, alone:
    // "a/b/c.txt" makes "a" and then "a/b".
    for (size_t slash = relative.find('/'); slash != std::string::npos; slash = relative.find('/', start)) {
        path += "/" + relative.substr(start, slash - start);
        start = slash + 1;
        struct stat info {};
        // lstat does not follow links, so a symbolic link standing where a folder belongs fails
        // the S_ISDIR test instead of leading the files elsewhere.
        if (lstat(path.c_str(), &info) == 0) {
            if (!S_ISDIR(info.st_mode))
                return false;
            continue;
        }
        if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

}  // namespace

bool CabArchive::SafeRelativeName(const char* stored, std::string& relative)
{
    // Looks at one character more than allowed, which is enough to tell a name of 255 characters
    // from a longer one without scanning to its end.
    const size_t length = strnlen(stored, MAX_NAME + 1);
    if (length == 0 || length > MAX_NAME)
        return false;
    std::string name(stored, length);
    for (char& c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
        if (c == '\\')
            c = '/';
    }
    // Runs after backslashes became slashes, so one test covers both kinds of leading separator. A
    // colon in second place catches "C:x" as well as "C:/x".
    if (name.front() == '/' || (name.size() >= 2 && name[1] == ':'))
        return false;
    size_t start = 0;
    // With `<=`, a trailing slash is seen as an empty last part: for "a/" the second round starts
    // at 2, the name's size, and refuses it. For "a/b" the start moves from 2 to 4 and the loop
    // ends.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos)
            end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    relative = std::move(name);
    return true;
}

bool CabArchive::List(const std::string& cabinet, std::vector<Entry>& entries)
{
    OpenCabinet open(cabinet);
    return Vet(open, entries);
}

bool CabArchive::ExtractAll(const std::string& cabinet, const std::string& folder)
{
    OpenCabinet open(cabinet);
    std::vector<Entry> entries;
    if (!Vet(open, entries))
        return false;
    size_t index = 0;
    // `index` moves in step with the list; skipping a file in either walk would pair it with
    // another file's name.
    for (mscabd_file* file = open.Cabinet()->files; file; file = file->next, ++index) {
        const std::string& name = entries[index].name;
        const std::string target = folder + "/" + name;
        if (!MakeParents(folder, name)) {
            SysLog::Write("ERROR: CabArchive::ExtractAll(): cannot make the folders of %s", name.c_str());
            return false;
        }
        const int error = open.Decompressor()->extract(open.Decompressor(), file, const_cast<char*>(target.c_str()));
        if (error != MSPACK_ERR_OK) {
            SysLog::Write("ERROR: CabArchive::ExtractAll(): %s: error %d", name.c_str(), error);
            return false;
        }
    }
    return true;
}
