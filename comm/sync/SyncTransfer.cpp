/*
 * Runs the start, end and failure of a transfer: receiving into a file, sending from a memory
 * buffer, or exchanging application and control files with a target. The start methods refuse
 * while a transfer is active, prepare paths, buffer and counters, and raise the sending or
 * receiving flag last. Ending works the other way round: files and buffer are dealt with first and
 * the flag drops last, so the flag guards the rest of the state. Failures go through
 * AbortTransfer, except when a running transfer would be ended by it. CheckImage decides whether
 * an application image suits the device before an upload may start.
 */
#include "comm/sync/SyncTransfer.h"

#include "platform/posix/SysLog.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {

uint32_t BigEndianWord(const uint8_t* p)
{
    // The casts come before the shifts because a byte would otherwise be promoted to a signed int,
    // which a value of 0x80 or more shifted by 24 does not fit. Bytes 34 56 78 90 (hex) give
    // 0x34567890.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

uint32_t LittleEndianWord(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

int Version(const uint8_t* p)
{
    // Two binary bytes, major and minor: 4 and 20 give 420, which is how the minimum versions
    // below are written.
    return p[0] * 100 + p[1];
}

constexpr uint32_t EBONY_WORD = 0x34567890;
constexpr uint32_t KITE_WORD = 0x34567C58;
constexpr uint32_t MERLIN_WORD = 0x34567C54;
constexpr uint32_t IVORY_WORD = 0x34567A94;
constexpr uint32_t CARD_WORD = 0x23456789;

// The frame image's word and version requirement per device type.
struct FrameImage {
    // A row with only two device types has -1 in typeC.
    int typeA, typeB, typeC;
    uint32_t word;
    int minVersion;
    const char* wrongWord;
    const char* oldVersion;
    const char* wrongPackage;   // control package of the same types
    // True: the package is recognised by the letters PCK8 at its start. False: by CARD_WORD,
    // little-endian, at offset 28.
    bool packageIsPck8;
};

constexpr FrameImage FRAME_IMAGES[] = {
    {2, 3, 4, EBONY_WORD, 420, "Software is not a CondorEbony version", "Software is not a CondorEbony GEN2 version",
     "Software is not a CondorEbony version", true},
    {5, 6, -1, KITE_WORD, 250, "Software is not a Kite version", "Software is not a Kite GEN2 version",
     "Software is not a Kite version", false},
    {7, 8, -1, MERLIN_WORD, 250, "Software is not a Merlin version", "Software is not a Merlin GEN2 version",
     "Software is not a Merlin version", false},
    {11, 12, -1, IVORY_WORD, 420, "Software is not a CondorIvory version", "Software is not a CondorIvory GEN2 version",
     "Software is not a CondorIvory version", true},
};

const FrameImage* FindFrameImage(int deviceType)
{
    for (const FrameImage& f : FRAME_IMAGES)
        if (deviceType == f.typeA || deviceType == f.typeB || deviceType == f.typeC)
            return &f;
    // Null is not an error for CheckImage: it accepts frame images and control packages unchecked
    // for device types without a row.
    return nullptr;
}

}  // namespace

SyncTransfer::~SyncTransfer()
{
    m_file.Close();
}

std::string SyncTransfer::JoinPath(const char* folder, const char* name)
{
    std::string path = folder ? folder : "";
    std::string rest = name ? name : "";
    // Without a folder the name is returned untouched, leading slashes included. Otherwise exactly
    // one slash joins the two: "/data/" and "/a.bin" give "/data/a.bin", and the folder "/" gives
    // "/a.bin".
    if (path.empty())
        return rest;
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    size_t skip = 0;
    while (skip < rest.size() && rest[skip] == '/')
        ++skip;
    return path + "/" + rest.substr(skip);
}

void SyncTransfer::SetError(const char* message)
{
    std::lock_guard<std::mutex> hold(m_errorLock);
    m_errorText = message ? message : "";
}

std::string SyncTransfer::GetUploadErrorText() const
{
    // The text is copied while the lock is held, so a SetError on another thread cannot change it
    // halfway.
    std::lock_guard<std::mutex> hold(m_errorLock);
    return m_errorText;
}

void SyncTransfer::ReleaseSendBuffer()
{
    m_sendBuffer.reset();
    m_sendLength = 0;
    m_sendPosition = 0;
}

void SyncTransfer::Begin(int type, int first, int count)
{
    m_startTime.Now();
    m_type = static_cast<uint8_t>(type);
    // The numbers are kept in 16 bits, so values above 65535 wrap.
    m_first = static_cast<uint16_t>(first);
    m_current = static_cast<uint16_t>(first);
    m_count = static_cast<uint16_t>(count);
    // Also clears the -1 that an earlier AbortTransfer left.
    m_progress.store(0);
}

void SyncTransfer::CloseTransfer()
{
    if (IsReceiving()) {
        // Closed before the rename, so that the final name never refers to a file still being
        // written. A download started by StartFileDownload has no final path and its file stays
        // where it was written.
        m_file.Close();
        if (!m_finalPath.empty() && std::rename(m_receivePath.c_str(), m_finalPath.c_str()) != 0) {
            m_finalPath.clear();
            // The receiving flag is still set here, so the abort takes the receiving path, removes
            // the temporary file and ends the transfer itself; hence the return.
            AbortTransfer("Could not write to file");
            return;
        }
        EndReceiving();
    } else if (IsSending()) {
        // Freed before the flag drops: once the transfer reads as ended, a new start may put its
        // own buffer here.
        ReleaseSendBuffer();
        m_sending.store(0, std::memory_order_release);
    }
}

void SyncTransfer::CloseTransferWithoutFile()
{
    if (!IsReceiving()) {
        // Not receiving, so this can only end a send, or do nothing when idle. AbortTransfer
        // relies on that when a start method fails before raising its flag.
        CloseTransfer();
        return;
    }
    // The partly received file goes before the transfer reads as ended, so whoever sees it end
    // finds only the old file.
    m_file.Close();
    if (!m_receivePath.empty() && std::remove(m_receivePath.c_str()) != 0)
        SysLog::Write("ERROR: SyncTransfer::CloseTransferWithoutFile(): Could not remove the partly received file");
    EndReceiving();
}

void SyncTransfer::EndReceiving()
{
    // The paths are cleared before the flag is released, since a new start may set them as soon as
    // it reads 0.
    m_finalPath.clear();
    m_receivePath.clear();
    m_receiving.store(0, std::memory_order_release);
}

void SyncTransfer::AbortTransfer(const char* message)
{
    SysLog::Write("ERROR: SyncTransfer::AbortTransfer(): %s", message ? message : "");
    // Text and progress are set before the transfer ends, so whoever sees it end with progress -1
    // can already read the reason.
    SetError(message);
    m_progress.store(-1);
    CloseTransferWithoutFile();
}

void SyncTransfer::StartReceiveToFile(int type, int first, int count, const char* path, bool binary)
{
    if (IsActive())
        return;
    const uint32_t mode = UiFile::MODE_WRITE | (binary ? 0u : static_cast<uint32_t>(UiFile::MODE_TEXT));
    // Data goes to path + ".tmp" and takes the real name only in CloseTransfer, so an aborted
    // transfer leaves an existing file at that path as it was.
    const std::string temporary = std::string(path ? path : "") + ".tmp";
    if (!path || !path[0] || !m_file.Open(temporary.c_str(), mode)) {
        AbortTransfer("Could not create file");
        return;
    }
    m_receivePath = temporary;
    m_finalPath = path;
    Begin(type, first, count);
    m_result[2].store(1);
    m_receiving.store(1, std::memory_order_release);
}

void SyncTransfer::StartSendFromFile(int type, const char* path, int first, int count, bool noLimit)
{
    if (IsActive())
        return;
    UiFile file;
    if (!path || !file.Open(path, UiFile::MODE_READ)) {
        AbortTransfer("Could not open file");
        return;
    }
    const int64_t size = file.Size();
    // noLimit lifts only BANK_FILE_MAX. The INT32_MAX bound stays, because the length is passed to
    // Read as an int. Empty files are refused.
    if (size <= 0 || (!noLimit && size > BANK_FILE_MAX) || size > INT32_MAX) {
        AbortTransfer("Invalid file size");
        return;
    }
    // Read into a local buffer first, so the send members change only once the whole file is in
    // memory. With nothrow, a failed allocation gives null and is reported like a failed read.
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[static_cast<size_t>(size)]);
    if (!buffer || file.Read(buffer.get(), static_cast<int>(size)) != size) {
        AbortTransfer("Could not read from file");
        return;
    }
    file.Close();
    m_sendBuffer = std::move(buffer);
    m_sendLength = size;
    m_sendPosition = 0;
    Begin(type, first, count);
    m_result[2].store(1);
    m_sending.store(1, std::memory_order_release);
}

// Returns null on success, otherwise the message. `size` is set as soon as the file opens, even if
// a later check fails; the send buffer is replaced only on success.
const char* SyncTransfer::ReadImage(const std::string& path, int64_t& size)
{
    UiFile file;
    if (!file.Open(path.c_str(), UiFile::MODE_READ))
        return "Could not open application file";
    size = file.Size();
    if (size <= 0 || size > INT32_MAX)
        return "Invalid file size";
    // CheckImage is told that IMAGE_CHECK_BYTES bytes are there, so a shorter file must stop here.
    if (size < IMAGE_CHECK_BYTES)
        return "Could not read from file";
    // The whole image, so that the buffer holds every byte of the recorded length.
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[static_cast<size_t>(size)]);
    if (!buffer || file.Read(buffer.get(), static_cast<int>(size)) != size)
        return "Could not read from file";
    m_sendBuffer = std::move(buffer);
    m_sendLength = size;
    m_sendPosition = 0;
    return nullptr;
}

bool SyncTransfer::StartFileUpload(int deviceType, int kind, const char* target, const char* folder,
                                   const char* applicationName, const char* controlName, int64_t& size,
                                   std::string& message)
{
    const char* failure = nullptr;
    const bool hasControl = controlName && controlName[0];
    const bool hasApplication = applicationName && applicationName[0];
    std::string controlPath, applicationPath;
    if (IsActive()) {
        failure = "Already uploading a file";
    } else {
        m_result[0].store(0);
        m_result[1].store(0);
        if (hasControl)
            controlPath = JoinPath(folder, controlName);
        if (hasApplication)
            applicationPath = JoinPath(folder, applicationName);
        if (hasControl) {
            // Opened only to prove that it can be read; unlike the application image, its content
            // is not loaded here.
            UiFile control;
            if (!control.Open(controlPath.c_str(), UiFile::MODE_READ))
                failure = "Could not open control file";
        }
        if (!failure && hasApplication) {
            int64_t imageSize = 0;
            failure = ReadImage(applicationPath, imageSize);
            // The caller's `size` is written only when an application image was tried; an upload
            // of a control file alone leaves it as it was.
            size = imageSize;
            if (!failure)
                failure = CheckImage(deviceType, kind, m_sendBuffer.get(), IMAGE_CHECK_BYTES, m_develop.load());
            // The image was already stored by ReadImage when CheckImage rejects it, so it has to
            // be dropped again.
            if (failure)
                ReleaseSendBuffer();
        }
    }
    if (failure) {
        // Nothing of an upload's source files is removed: only a receive file is.
        if (!IsActive())
            AbortTransfer(failure);
        else
            SysLog::Write("ERROR: SyncTransfer::StartFileUpload(): %s", failure);
        message = failure;
        return false;
    }
    // A target longer than the array is cut to fit, and the result is always terminated.
    std::snprintf(m_target, sizeof m_target, "%s", target ? target : "");
    m_fileKind = static_cast<uint8_t>(kind);
    m_applicationPath = applicationPath;
    m_controlPath = controlPath;
    m_remoteApplication = hasApplication ? applicationName : "";
    m_remoteControl = hasControl ? controlName : "";
    Begin(TYPE_FILE, 0, 0);
    m_result[2].store(1);
    m_sending.store(1, std::memory_order_release);
    message.clear();
    return true;
}

bool SyncTransfer::StartFileDownload(const char* target, const char* remoteApplication, const char* remoteControl,
                                     std::string& message)
{
    if (IsActive()) {
        // Not through AbortTransfer: that would end the transfer that is running.
        SysLog::Write("ERROR: SyncTransfer::StartFileDownload(): Already downloading a file");
        message = "Already downloading a file";
        return false;
    }
    if (!remoteApplication || !remoteApplication[0] || !remoteControl || !remoteControl[0]) {
        AbortTransfer("Download file name(s) not specified");
        message = "Download file name(s) not specified";
        return false;
    }
    m_result[0].store(0);
    m_result[1].store(0);
    std::snprintf(m_target, sizeof m_target, "%s", target ? target : "");
    m_remoteApplication = remoteApplication;
    m_remoteControl = remoteControl;
    m_applicationPath.clear();
    m_controlPath.clear();
    // With no final path CloseTransfer renames nothing, and with no receive path an abort removes
    // nothing until SetDownloadFile names a file.
    m_receivePath.clear();
    m_finalPath.clear();
    Begin(TYPE_FILE, 0, 0);
    m_result[2].store(1);
    m_receiving.store(1, std::memory_order_release);
    message.clear();
    return true;
}

void SyncTransfer::SetDownloadFile(const char* path)
{
    // From here on, an abort removes this file. It must therefore be set while the download is
    // running, since StartFileDownload and the end of a transfer both clear it.
    m_receivePath = path ? path : "";
}

bool SyncTransfer::ReadTextFile(const char* path, char* buffer, int size)
{
    if (!path || !buffer || size < 1)
        return false;
    UiFile file;
    if (!file.Open(path, UiFile::MODE_READ))
        return false;
    int n = file.Read(buffer, size);
    if (n < 0)
        n = 0;
    // A full read gives up its last byte to the terminator: with size 16 and 16 bytes read, 15
    // characters remain. A failed read counts as 0 bytes and yields an empty string.
    buffer[n < size ? n : size - 1] = '\0';
    return true;
}

const char* SyncTransfer::CheckImage(int deviceType, int kind, const uint8_t* data, int size, bool develop)
{
    if (kind < 0 || kind > 5)
        return "Unknown software type";
    // The furthest byte read below is 33, the end of the word at offset 30, so 34 bytes cover
    // every kind.
    if (!data || size < 34)
        return "Could not read from file";
    const FrameImage* frame = FindFrameImage(deviceType);
    switch (kind) {
    case 0: {
        if (!frame)
            return nullptr;
        const uint32_t word = BigEndianWord(data + 30);
        // In develop mode an image for any row of the table is accepted, whatever the device
        // type's own row says, and its version is not checked.
        if (develop) {
            for (const FrameImage& f : FRAME_IMAGES)
                if (word == f.word)
                    return nullptr;
            return "Illegal software image";
        }
        if (word != frame->word)
            return frame->wrongWord;
        if (Version(data + 24) < frame->minVersion)
            return frame->oldVersion;
        return nullptr;
    }
    case 1:
        if (!frame)
            return nullptr;
        if (frame->packageIsPck8)
            return std::memcmp(data, "PCK8", 4) == 0 ? nullptr : frame->wrongPackage;
        return LittleEndianWord(data + 28) == CARD_WORD ? nullptr : frame->wrongPackage;
    case 2:
        if (BigEndianWord(data + 24) != 0x12345678)
            return "Software is not a valid Ethernet version";
        // The version sits at bytes 19 and 20 here, not at 24 as in the other kinds, where this
        // one has its word. Bytes 7 and 0 give 700 and just pass.
        if (Version(data + 19) < 700)
            return "Software is not a valid Ethernet GEN2 version";
        return nullptr;
    case 3:
        if (LittleEndianWord(data + 28) != CARD_WORD)
            return "Software is not a Lattice version";
        if (Version(data + 24) < 200)
            return "Software is not a valid Lattice version";
        return nullptr;
    case 4:
        // The same word as in kind 3, but big-endian and at offset 24.
        return BigEndianWord(data + 24) == CARD_WORD ? nullptr : "Software is not a Trellis version";
    // Only kind 5 gets here, as the range check above turned the others away; nothing but its size
    // is checked.
    default:
        return nullptr;
    }
}
