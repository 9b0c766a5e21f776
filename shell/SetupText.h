#pragma once
#include <cstdint>
#include <string>

// The texts an operator types on the Setup pages: addresses, masks and the computer name. Pure
// functions; the caller reports a refusal.
class SetupText {
public:
    SetupText() = delete;

    static constexpr size_t MAX_COMPUTER_NAME = 15;

    // The text without any blank.
    static std::string RemoveBlanks(const std::string& text);
    // Exactly four decimal numbers 0..255 joined by dots, no leading zeros, no other character.
    static bool ParseAddress(const std::string& text, int32_t octets[4]);
    // A remote device: 0.0.0.0 (clears the entry), or a first number 1..222 other than 127.
    static bool IsRemoteAddress(const std::string& text);
    // The controller's own address: a first number 1..222 other than 127.
    static bool IsHostAddress(const std::string& text);
    // A mask whose ones run from the top without a hole, at least one and not all.
    static bool IsSubnetMask(const std::string& text);
    // Letters, digits and "-", 1..15 of them, not all digits, not starting or ending in "-".
    static bool IsComputerName(const std::string& text);
    // The text without trailing blanks.
    static std::string TrimRight(const std::string& text);
};
