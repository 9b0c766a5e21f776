/*
 * Looks up one network interface by name. Read checks the name, then walks the system's address
 * list for flags and IPv4 data. If that list cannot be had, it falls back to the sysfs text, which
 * ParseOperState judges and which yields no address.
 */
#include "platform/posix/AdapterState.h"

#include <arpa/inet.h>
#include <cstdio>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace {

// The caller must pass an IPv4 address, as the cast does not check the family.
std::string Dotted(const sockaddr* address)
{
    char text[INET_ADDRSTRLEN] = {};
    const in_addr& a = reinterpret_cast<const sockaddr_in*>(address)->sin_addr;
    return inet_ntop(AF_INET, &a, text, sizeof text) ? text : "";
}

}  // namespace

bool AdapterState::IsInterfaceName(const std::string& name)
{
    // Linux allows 15 characters plus the closing NUL. Slashes and dot names are refused because
    // Read puts the name into a path.
    if (name.empty() || name.size() > 15 || name == "." || name == "..")
        return false;
    for (const char c : name)
        if (c == '/' || c <= ' ' || c == 0x7F)
            return false;
    return true;
}

bool AdapterState::ParseOperState(const char* text, size_t length)
{
    if (!text)
        return false;
    // "up\n" shrinks from 3 to 2 characters and matches; the text needs no closing NUL.
    while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r' || text[length - 1] == ' '))
        --length;
    return length == 2 && text[0] == 'u' && text[1] == 'p';
}

bool AdapterState::Read(const std::string& name, AdapterState& out)
{
    out = AdapterState();
    if (!IsInterfaceName(name))
        return false;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) == 0) {
        // An interface appears once per address, so the walk goes on after a match and the first
        // IPv4 entry wins.
        for (const ifaddrs* a = list; a; a = a->ifa_next) {
            if (!a->ifa_name || name != a->ifa_name)
                continue;
            out.exists = true;
            // IFF_RUNNING follows the kernel's operational state; this answer is the caller's
            // network namespace's, which a mounted sysfs need not be.
            out.up = (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING);
            if (out.address.empty() && a->ifa_addr && a->ifa_addr->sa_family == AF_INET) {
                out.address = Dotted(a->ifa_addr);
                out.mask = a->ifa_netmask ? Dotted(a->ifa_netmask) : "";
            }
        }
        freeifaddrs(list);
        // True even when the name was not found; exists then stays false.
        return true;
    }
    const std::string path = "/sys/class/net/" + name + "/operstate";
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char text[32];
        const size_t n = std::fread(text, 1, sizeof text, f);
        std::fclose(f);
        out.exists = true;
        out.up = ParseOperState(text, n);
    }
    return true;
}
