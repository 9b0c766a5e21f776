/*
 * Finds the user's data and documents folders from the environment and the user-dirs file, and
 * wraps the few file system calls needed around them. Environment values count only as absolute
 * paths and lose their trailing slashes, so that paths can be joined and compared as plain text.
 * The data folder is created when absent, whereas the documents folder must exist already. The
 * lookups write their result only on success, so a caller's earlier value outlives a failure.
 */
#include "platform/posix/Folders.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An environment value that is an absolute path, without trailing slashes ("/" stays "/").
bool AbsoluteEnv(const char* name, std::string& value)
{
    const char* v = std::getenv(name);
    if (!v || v[0] != '/')
        return false;
    value = v;
    while (value.size() > 1 && value.back() == '/')
        value.pop_back();
    return true;
}

// mkdir -p with the given mode for the folders it makes.
bool CreateFolderPath(const std::string& path, mode_t mode)
{
    if (path.empty())
        return false;
    // Makes each leading part in turn: "/a/b" gives "/a", then "/a/b". The search starts at 1 so
    // that the root slash yields no empty part; when no slash is left, substr takes the whole
    // path.
    for (size_t slash = path.find('/', 1); ; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), mode) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    // EEXIST is also what mkdir reports for a plain file of that name, so the end result is
    // checked.
    return Folders::IsFolder(path);
}

bool ReadSmallFile(const std::string& path, std::string& contents)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    char buffer[4096];
    size_t n;
    // Reading stops at the limit, and the last block is cut to what still fits, so an oversized
    // file can't fill the memory.
    while (contents.size() < Folders::MAX_USER_DIRS_FILE && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        contents.append(buffer, std::min(n, Folders::MAX_USER_DIRS_FILE - contents.size()));
    std::fclose(f);
    return true;
}

}  // namespace

// Goes through the contents line by line and skips a line that does not fit, so a malformed entry
// leaves an earlier good one in force. `path` is touched only by an accepted line.
bool Folders::ParseDocumentsDir(const std::string& contents, const std::string& home, std::string& path)
{
    static const std::string KEY = "XDG_DOCUMENTS_DIR=";
    size_t start = 0;
    bool found = false;
    while (start < contents.size()) {
        size_t end = contents.find('\n', start);
        if (end == std::string::npos)
            end = contents.size();
        std::string line = contents.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        // The key must be the first text on the line, so an entry commented out with "#" does not
        // match.
        if (first == std::string::npos || line.compare(first, KEY.size(), KEY) != 0)
            continue;
        // The value is quoted; a backslash takes the next character as it is.
        size_t i = first + KEY.size();
        if (i >= line.size() || line[i] != '"')
            continue;
        std::string value;
        bool closed = false;
        for (++i; i < line.size(); ++i) {
            if (line[i] == '\\' && i + 1 < line.size()) {
                value += line[++i];
            } else if (line[i] == '"') {
                closed = true;
                break;
            } else {
                value += line[i];
            }
        }
        if (!closed)
            continue;
        // Only a whole "$HOME" is replaced: with home "/home/u", "$HOME/Docs" becomes
        // "/home/u/Docs", while "$HOMEX/Docs" falls through and is dropped as not absolute.
        if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/')) {
            if (home.empty())
                continue;
            value = home + value.substr(5);
        } else if (value.empty() || value.front() != '/') {
            continue;
        }
        // Trimmed before the comparison with home, so that "$HOME/" is recognised as home too.
        while (value.size() > 1 && value.back() == '/')
            value.pop_back();
        // A folder equal to home means the user has switched it off.
        if (value == home)
            continue;
        path = value;
        found = true;   // the last line wins, as the shell would read the file
    }
    return found;
}

bool Folders::GetSpecialFolderPath(Kind kind, std::string& path)
{
    std::string home;
    const bool hasHome = AbsoluteEnv("HOME", home);
    if (kind == APP_DATA) {
        std::string data;
        if (!AbsoluteEnv("XDG_DATA_HOME", data)) {
            if (!hasHome)
                return false;
            data = home + "/.local/share";
        }
        // Mode 0700 applies just to folders made here; those already there keep their permissions.
        if (!CreateFolderPath(data, 0700))
            return false;
        path = data;
        return true;
    }
    std::string documents;
    std::string config;
    if (!AbsoluteEnv("XDG_CONFIG_HOME", config) && hasHome)
        config = home + "/.config";
    std::string contents;
    // The steps run in order, and the first that fails leads to "Documents" under home. Without
    // HOME, an entry with an absolute path can still be used, but there is nothing to fall back
    // on.
    if (config.empty() || !ReadSmallFile(config + "/user-dirs.dirs", contents) ||
        !ParseDocumentsDir(contents, hasHome ? home : std::string(), documents)) {
        if (!hasHome)
            return false;
        documents = home + "/Documents";
    }
    if (!IsFolder(documents))
        return false;
    path = documents;
    return true;
}

std::string Folders::ControllerRoot()
{
    std::string root;
    // The value is checked only for being absolute; whether the folder exists is left to the
    // caller.
    return AbsoluteEnv("HELM_ROOT", root) ? root : std::string(DEFAULT_CONTROLLER_ROOT);
}

bool Folders::GetCurrentFolder(std::string& path)
{
    char buffer[4096];
    if (!getcwd(buffer, sizeof buffer))
        return false;
    path = buffer;
    return true;
}

bool Folders::IsFolder(const std::string& path)
{
    struct stat st{};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Folders::CreateFolder(const std::string& path)
{
    if (path.empty())
        return false;
    // Makes the last folder only: a missing parent is a failure here, unlike in CreateFolderPath.
    if (mkdir(path.c_str(), 0755) == 0)
        return true;
    return errno == EEXIST && IsFolder(path);
}

bool Folders::DeleteFile(const std::string& path)
{
    // unlink removes a symbolic link itself, not its target, and does not remove folders.
    return !path.empty() && unlink(path.c_str()) == 0;
}

Folders::NewFile Folders::CreateNewFile(const std::string& path)
{
    if (path.empty())
        return NewFile::FAILED;
    // O_EXCL makes the check and the creation one step: of two callers wanting the same name, one
    // gets CREATED and the other TAKEN. A symbolic link under that name counts as taken, even when
    // it leads nowhere. The process's umask narrows the mode.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno == EEXIST ? NewFile::TAKEN : NewFile::FAILED;
    close(fd);
    return NewFile::CREATED;
}

bool Folders::ListFiles(const std::string& folder, const std::string& pattern, std::vector<std::string>& names)
{
    const std::string where = folder.empty() ? "." : folder;
    DIR* dir = opendir(where.c_str());
    if (!dir)
        return false;
    std::vector<std::string> found;
    while (const dirent* entry = readdir(dir)) {
        // Letter case is ignored, so "*.TXT" finds "a.txt".
        if (fnmatch(pattern.c_str(), entry->d_name, FNM_CASEFOLD) != 0)
            continue;
        struct stat st{};
        const std::string full = where + (where.back() == '/' ? "" : "/") + entry->d_name;
        // stat follows links, so a link to a regular file is listed under the link's name; an
        // entry that vanished since readdir is left out.
        if (stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            found.push_back(entry->d_name);
    }
    closedir(dir);
    std::sort(found.begin(), found.end());
    // readdir promises no order, so the new names are sorted among themselves and put after
    // whatever the caller's list already holds.
    names.insert(names.end(), found.begin(), found.end());
    return true;
}
