/*
 * Fetches a cabinet package from a folder, a web site or a disk, unpacks it into the update folder
 * and puts its content in place as the program folder. Each UpdateFrom method ends in Unpack,
 * which replaces the update folder's content and checks the program and, except on the desktop,
 * the version. Install works on what Unpack left there, so it comes second: it copies the update
 * beside the program folder and swaps the two by renaming. Recover undoes a swap that stopped
 * halfway, and Install runs it first.
 */
#include "shell/ControllerUpdate.h"

#include "platform/cab/CabArchive.h"
#include "platform/crypto/FileDigest.h"
#include "platform/net/HttpDownload.h"
#include "platform/posix/PathExchange.h"
#include "platform/posix/SysLog.h"
#include "shell/SettingsAccess.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Both suffixes are added to the program folder's own path, so the three folders are siblings and
// can trade places by rename, which cannot cross file systems.
constexpr const char* STAGED_SUFFIX = ".new";
constexpr const char* ASIDE_SUFFIX = ".old";
constexpr size_t MAX_MANIFEST = 64;
constexpr size_t MAX_DIGEST_FILE = 1024;
constexpr fs::perms EXECUTABLE = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec;

// A folder that does not exist yet is no error for remove_all. create_directories may answer false
// without an error when the folder is there, hence the second test.
bool EmptyAndCreate(const std::string& folder)
{
    std::error_code error;
    fs::remove_all(folder, error);
    if (error)
        return false;
    return fs::create_directories(folder, error) || fs::is_directory(folder);
}

// The first 64 hex digits of a digest file ("<hex>  name" as sha256sum writes it), lower case.
bool ReadDigest(const std::string& path, std::string& hex)
{
    std::ifstream in(path, std::ios::binary);
    char buffer[MAX_DIGEST_FILE];
    in.read(buffer, sizeof buffer);
    // A file that could not be opened gives a count of 0 and fails here too.
    const std::streamsize length = in.gcount();
    if (length < 64)
        return false;
    std::string text;
    for (int i = 0; i < 64; ++i) {
        const unsigned char c = static_cast<unsigned char>(buffer[i]);
        if (!std::isxdigit(c))
            return false;
        text += static_cast<char>(std::tolower(c));
    }
    // A 65th character must be white space, so a longer digest is refused instead of being cut to
    // 64 digits.
    if (length > 64 && !std::isspace(static_cast<unsigned char>(buffer[64])))
        return false;
    hex = std::move(text);
    return true;
}

// Takes one to six digits and leaves `at` behind them. A seventh digit fails the call, so the
// number stays below 1000000 and cannot overflow an int.
bool ReadNumber(const std::string& text, size_t& at, int& value)
{
    const size_t start = at;
    long number = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && at - start < 6)
        number = number * 10 + (text[at++] - '0');
    if (at == start || (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))))
        return false;
    value = static_cast<int>(number);
    return true;
}

}  // namespace

ControllerUpdate::ControllerUpdate(std::string root, HardwareMode mode) : m_root(std::move(root)), m_mode(mode)
{
    // Lets folder names be appended with a single slash; a root of "/" itself stays.
    while (m_root.size() > 1 && m_root.back() == '/')
        m_root.pop_back();
}

void ControllerUpdate::SetMessage(std::string& message, const std::string& text)
{
    message = text.substr(0, MAX_MESSAGE);
}

// Scales the minor number to six decimal places, so that versions compare like decimal fractions:
// "5" gives 500000, "05" gives 50000 and "12" gives 120000, which ranks 3.12 below 3.5.
int ControllerUpdate::Version::MinorFraction() const
{
    int fraction = minor;
    for (int d = minorDigits; d < 6; ++d)
        fraction *= 10;
    return fraction;
}

// Text after the minor number is ignored unless it is a further digit: "3.05b" gives major 3,
// minor 5 and two minor digits. On failure `version` keeps its old value.
bool ControllerUpdate::ParseVersion(const std::string& text, Version& version)
{
    size_t at = 0;
    Version parsed;
    if (!ReadNumber(text, at, parsed.major) || at >= text.size() || text[at] != '.')
        return false;
    ++at;
    // The digit count preserves leading zeros, which the number alone loses; MinorFraction depends
    // on it.
    const size_t minorAt = at;
    if (!ReadNumber(text, at, parsed.minor))
        return false;
    parsed.minorDigits = static_cast<int>(at - minorAt);
    version = parsed;
    return true;
}

bool ControllerUpdate::CheckAccess(const std::string& package, std::string& message) const
{
    if (access(package.c_str(), R_OK) == 0)
        return true;
    // Saved at once, because the network check and the logging below may change errno.
    const int error = errno;
    // Asked first, since a network that is down explains a missing path better than the error code
    // does.
    if (m_networkUp && !m_networkUp()) {
        SysLog::Write("HVH_StartUpdate(): no internet connection");
        SetMessage(message, "No network connection");
    } else if (error == ENOENT || error == ENOTDIR) {
        SysLog::Write("_access(): File name or path not found");
        SetMessage(message, "Could not locate update files or network path");
    } else if (error == EACCES) {
        SysLog::Write("_access(): Access denied: the file's permission setting does not allow specified access");
        SetMessage(message, "Access denied. Please check network folders read permissions");
    } else if (error == EINVAL) {
        SysLog::Write("_access(): Invalid parameter");
        SetMessage(message, "Could not locate update files (Invalid parameter)");
    } else {
        SysLog::Write("_access(): unknown error returned (%i)", error);
        SetMessage(message, "Could not locate update files (error " + std::to_string(error) + ")");
    }
    return false;
}

bool ControllerUpdate::ReadManifest(const std::string& folder, std::string& text) const
{
    std::ifstream in(folder + "/" + MANIFEST_NAME, std::ios::binary);
    if (!in)
        return false;
    // Only the first 64 bytes are looked at, so a longer first line is cut there.
    char buffer[MAX_MANIFEST];
    in.read(buffer, sizeof buffer);
    std::string line(buffer, static_cast<size_t>(in.gcount()));
    const size_t end = line.find_first_of("\r\n");
    if (end != std::string::npos)
        line.resize(end);
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    // Unpack shows this text to the user and logs it, so only printable ASCII is let through.
    for (char c : line)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F)
            return false;
    text = line;
    return !text.empty();
}

bool ControllerUpdate::Unpack(const std::string& package, std::string& message)
{
    message.clear();
    if (!CheckAccess(package, message))
        return false;
    // Runs once the package is known to be readable, but before the previous update is deleted.
    if (m_unpackHook)
        m_unpackHook();
    const std::string update = Folder(UPDATE_FOLDER);
    SysLog::Write("Unpacking update: %s", package.c_str());
    // Emptied first so that files of an earlier package cannot mix with this one and be installed
    // along with it.
    if (!EmptyAndCreate(update)) {
        SysLog::Write("ERROR: ControllerUpdate::Unpack(): cannot empty %s", update.c_str());
        SetMessage(message, "Bad update file");
        return false;
    }
    if (!CabArchive::ExtractAll(package, update)) {
        SysLog::Write("Unpacking the update failed: %s", package.c_str());
        SetMessage(message, "Bad update file");
        return false;
    }
    std::error_code error;
    // A missing program is turned into an error code, so that one branch below handles it together
    // with a failed permission change.
    if (!fs::is_regular_file(UpdateProgramPath()))
        error = std::make_error_code(std::errc::no_such_file_or_directory);
    else
        fs::permissions(UpdateProgramPath(), EXECUTABLE, error);   // the restart runs it from Update/
    if (error) {
        SysLog::Write("ERROR: ControllerUpdate::Unpack(): the package holds no %s", PROGRAM_NAME);
        SetMessage(message, "Bad update file");
        return false;
    }
    if (m_mode == HW_DESKTOP)
        return true;
    // Set in advance for the failures below and cleared again once the version is accepted.
    SetMessage(message, "Bad update file");
    std::string text;
    Version version;
    if (!ReadManifest(update, text) || !ParseVersion(text, version)) {
        SysLog::Write("Wrong version in update file");
        return false;
    }
    // The minor fraction counts only when the major numbers are equal. The result matters on
    // second-generation hardware; elsewhere a version that parses is enough.
    const bool tooOld = version.major < GEN2_MIN_MAJOR ||
                        (version.major == GEN2_MIN_MAJOR && version.MinorFraction() < GEN2_MIN_MINOR_FRACTION);
    if (IsGen2() && tooOld) {
        SetMessage(message, "Illegal version of update file (" + text + ")");
        SysLog::Write("Wrong version in update file");
        return false;
    }
    message.clear();
    return true;
}

bool ControllerUpdate::UpdateFromFolder(const std::string& folder, std::string& message)
{
    std::string base = folder;
    if (!base.empty() && base.back() != '/')
        base += '/';
    // Any failure of the first package, not just a missing file, leads to the general one. Unpack
    // clears the message at its start, so the caller sees the reason of the last attempt only.
    if (IsGen2() && Unpack(base + FOLDER_PACKAGE_GEN2, message))
        return true;
    return Unpack(base + FOLDER_PACKAGE, message);
}

bool ControllerUpdate::FetchChecked(const std::string& url, const std::string& caFile, const std::string& target) const
{
    // The package and its digest come from the same site under the same CA file, and the package
    // counts as fetched only when its computed SHA-256 equals the published one.
    const std::string digestFile = target + DIGEST_SUFFIX;
    if (!HttpDownload::ToFileSecure(url, target, caFile, MAX_PACKAGE))
        return false;
    std::string published;
    std::string actual;
    if (!HttpDownload::ToFileSecure(url + DIGEST_SUFFIX, digestFile, caFile, MAX_DIGEST_FILE) ||
        !ReadDigest(digestFile, published)) {
        SysLog::Write("ERROR: ControllerUpdate::UpdateFromWeb(): no digest published for %s", url.c_str());
        return false;
    }
    if (!FileDigest::Sha256Hex(target, actual) || actual != published) {
        SysLog::Write("ERROR: ControllerUpdate::UpdateFromWeb(): %s does not match its digest", url.c_str());
        return false;
    }
    return true;
}

bool ControllerUpdate::UpdateFromWeb(const std::string& baseUrl, const std::string& caFile, std::string& message)
{
    message.clear();
    const std::string web = Folder(WEB_FOLDER);
    if (!EmptyAndCreate(web)) {
        SetMessage(message, "Download from web failed");
        return false;
    }
    std::string base = baseUrl;
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    const std::string package = web + "/" + FOLDER_PACKAGE;
    // The general package is tried when the second-generation one fails to download or to match
    // its digest. Both use the same local name, so Unpack needs no distinction.
    const bool fetched = (IsGen2() && FetchChecked(base + WEB_PATH_GEN2, caFile, package)) ||
                         FetchChecked(base + WEB_PATH, caFile, package);
    bool done = false;
    if (!fetched)
        SetMessage(message, "Download from web failed");
    else
        done = Unpack(package, message);
    std::error_code error;
    // Removed only after Unpack has read the package, and on failure as well. An error here does
    // not change the result.
    fs::remove_all(web, error);
    return done;
}

bool ControllerUpdate::UpdateFromWeb(SettingsAccess& settings, std::string& message)
{
    const std::string site = settings.ReadSettingString(SETTINGS_SECTION, WEB_ADDRESS_KEY, "");
    // Without an address the method ends before any folder is emptied, so an earlier update stays
    // as it was.
    if (site.empty()) {
        SysLog::Write("ERROR: ControllerUpdate::UpdateFromWeb(): no %s set", WEB_ADDRESS_KEY);
        message.clear();
        SetMessage(message, "Download from web failed");
        return false;
    }
    return UpdateFromWeb(site, settings.ReadSettingString(SETTINGS_SECTION, WEB_CA_FILE_KEY, ""), message);
}

bool ControllerUpdate::UpdateFromDisk(HvcomDisk& disk, const std::string& dataFolder, const std::string& label,
                                      HvcomDisk::Progress progress, void* user, std::string& message)
{
    message.clear();
    std::string folder = dataFolder;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    if (IsGen2()) {
        const std::string local = folder + DISK_PACKAGE_GEN2;
        // Once this package has been copied, the answer of Unpack is final; only a failed copy
        // leads to the general package, unlike in UpdateFromFolder.
        if (disk.getFile(local.c_str(), DISK_PACKAGE_GEN2, progress, user, DISK_BASE))
            return Unpack(local, message);
        // Sets the caller's progress back to zero before the second copy starts.
        if (progress)
            progress(0, 0, user);
    }
    const std::string local = folder + DISK_PACKAGE;
    if (!disk.getFile(local.c_str(), DISK_PACKAGE, progress, user, DISK_BASE)) {
        SetMessage(message, "Could not copy 'Helm.cab' file\nfrom '" + label + "'.");
        return false;
    }
    return Unpack(local, message);
}

bool ControllerUpdate::Recover()
{
    const std::string program = Folder(PROGRAM_FOLDER);
    const std::string aside = program + ASIDE_SUFFIX;
    // Only a missing program folder beside an existing old one marks an interrupted swap. In any
    // other state there is nothing to put back, which counts as success.
    if (fs::exists(program) || !fs::is_directory(aside))
        return true;
    if (std::rename(aside.c_str(), program.c_str()) != 0) {
        SysLog::Write("ERROR: ControllerUpdate::Recover(): cannot put back %s", aside.c_str());
        return false;
    }
    return true;
}

bool ControllerUpdate::Install()
{
    const std::string program = Folder(PROGRAM_FOLDER);
    const std::string staged = program + STAGED_SUFFIX;
    const std::string aside = program + ASIDE_SUFFIX;
    const std::string update = Folder(UPDATE_FOLDER);
    std::error_code error;
    // Recover must run before the old folder is removed below: after an interrupted swap that
    // folder holds the only installed program.
    if (!Recover() || !fs::is_regular_file(UpdateProgramPath()))
        return false;
    fs::remove_all(aside, error);
    // A Step that answers false ends the installation at that point and leaves the folders as they
    // are.
    if (!EmptyAndCreate(staged) || !Step(STEP_STAGED))
        return false;

    // The slow part happens while the installed program is untouched, so a failure here costs
    // nothing. The update is copied, not moved, because the restart runs the program from there.
    fs::copy(update, staged, fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    const std::string stagedProgram = staged + "/" + PROGRAM_NAME;
    if (!error)
        fs::permissions(stagedProgram, EXECUTABLE, error);
    if (error) {
        SysLog::Write("ERROR: ControllerUpdate::Install(): cannot copy the update: %s", error.message().c_str());
        return false;
    }
    if (!Step(STEP_COPIED))
        return false;

    // The exchange leaves the old program under the staged name; without it the old folder is set
    // aside first and Recover puts it back should the second rename not happen.
    if (!fs::exists(program)) {
        // With no program installed there is nothing to set aside, and one rename is enough.
        if (std::rename(staged.c_str(), program.c_str()) != 0)
            return false;
    } else if (ExchangePaths(staged, program)) {
        // The staged name now holds the old program; renaming it lets the removal below find it.
        // Should the rename fail, the next Install empties that folder anyway.
        std::rename(staged.c_str(), aside.c_str());
    } else if (std::rename(program.c_str(), aside.c_str()) != 0 || std::rename(staged.c_str(), program.c_str()) != 0) {
        SysLog::Write("ERROR: ControllerUpdate::Install(): cannot swap in the new program");
        // If the first rename failed, the program is still in place and this does nothing; if the
        // second failed, it moves the old program back.
        Recover();
        return false;
    }
    if (!Step(STEP_SWAPPED))
        return false;

    // Deleted only now that the new program is in place. Remains do no harm: Recover ignores them
    // while the program folder exists, and the next Install tries to remove them again.
    fs::remove_all(aside, error);
    return Step(STEP_OLD_REMOVED);
}
