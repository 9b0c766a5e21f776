/*
 * Loads a library with dlopen, first by the loader's own search and then from a fallback folder,
 * and keeps the handle in m_handle. Open drops an earlier library even when the new one is not
 * found, so addresses got from Symbol must not be used after a further Open or Close.
 */
#include "platform/posix/SharedLibrary.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <cstring>

SharedLibrary::~SharedLibrary()
{
    Close();
}

bool SharedLibrary::Open(const char* fileName, const std::string& fallbackFolder)
{
    Close();
    m_error.clear();
    // A name with a '/' would be taken as a path by dlopen: only plain file names are searched.
    if (!fileName || !*fileName || std::strchr(fileName, '/')) {
        m_error = "not a file name";
        return false;
    }
    m_handle = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (m_handle)
        return true;
    // dlerror forgets its message once read, and the next dlopen may replace it, so the first
    // reason is saved before the second try.
    const char* first = dlerror();
    m_error = first ? first : "not found";
    if (fallbackFolder.empty())
        return false;
    const std::string path = fallbackFolder + "/" + fileName;
    m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_handle) {
        m_error.clear();
        return true;
    }
    const char* second = dlerror();
    m_error += "; ";
    m_error += second ? second : "not found";
    return false;
}

void* SharedLibrary::Symbol(const char* name) const
{
    if (!m_handle || !name)
        return nullptr;
    return dlsym(m_handle, name);
}

void SharedLibrary::Close()
{
    if (m_handle)
        dlclose(m_handle);
    m_handle = nullptr;
}

std::string SharedLibrary::ProgramFolder()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0)
        return {};
    // readlink adds no terminating zero, so its length bounds the text. /opt/helm/bin/x then gives
    // /opt/helm/bin.
    std::string folder(path, static_cast<size_t>(length));
    const size_t slash = folder.rfind('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? std::string("/") : folder.substr(0, slash);
}
