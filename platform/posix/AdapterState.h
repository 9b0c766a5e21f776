#pragma once
#include <cstddef>
#include <string>

// The state of one network adapter by its interface name: whether it exists, whether its link is
// up (the kernel's operational state, from getifaddrs; from /sys/class/net when that cannot
// answer) and its first IPv4 address and mask. Any thread.
struct AdapterState {
    bool exists = false;
    bool up = false;
    std::string address;   // dotted, empty when it has none
    std::string mask;

    // False when the name is not an interface name (1..15 characters, no "/", not "." or "..").
    static bool Read(const std::string& name, AdapterState& out);
    // The kernel's "operstate" text: "up" (with or without a line end) is up, anything else is not.
    static bool ParseOperState(const char* text, size_t length);
    static bool IsInterfaceName(const std::string& name);
};
