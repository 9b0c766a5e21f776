/*
 * Saves and loads a short text as a whole. Write fills path + ".tmp" and moves it over the path as
 * its last step, so a reader meets the previous content or the new one. Read collects the file in
 * blocks and hands back an empty string unless it reached the end.
 */
#include "platform/net/CredentialFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/SysLog.h"

bool CredentialFile::Write(const std::string& path, const std::string& content)
{
    const std::string temp = path + ".tmp";
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        SysLog::Write("ERROR: CredentialFile::Write(): Could not create %s (%s)", temp.c_str(), strerror(errno));
        return false;
    }
    // A temporary file left behind by an earlier run may have had another mode.
    bool ok = fchmod(fd, 0600) == 0;
    size_t done = 0;
    // write may take part of the data, so the loop goes on from what was accepted; an interrupted
    // call is repeated.
    while (ok && done < content.size()) {
        const ssize_t n = write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            done += size_t(n);
    }
    // The data must be on disk before the rename, or a crash could leave the new name on an
    // incomplete file.
    ok = ok && fsync(fd) == 0;
    // close stands first so that it runs after an earlier failure too.
    ok = (close(fd) == 0) && ok;
    if (ok && rename(temp.c_str(), path.c_str()) != 0)
        ok = false;
    if (!ok) {
        SysLog::Write("ERROR: CredentialFile::Write(): Could not write %s (%s)", path.c_str(), strerror(errno));
        unlink(temp.c_str());
    }
    return ok;
}

bool CredentialFile::Read(const std::string& path, std::string& content)
{
    content.clear();
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buffer[4096];
    bool ok = true;
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        // Exactly 65536 bytes still pass; one more fails.
        if (content.size() + size_t(n) > MAX_SIZE) {
            ok = false;
            break;
        }
        content.append(buffer, size_t(n));
    }
    close(fd);
    if (!ok) {
        SysLog::Write("ERROR: CredentialFile::Read(): Could not read %s", path.c_str());
        content.clear();
    }
    return ok;
}
