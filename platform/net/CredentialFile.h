#pragma once
#include <cstddef>
#include <string>

// A small file that only its owner may read or write (mode 0600), for the login of a network
// client. Written whole to a temporary file of the same mode and renamed over the old one.
class CredentialFile {
public:
    static constexpr size_t MAX_SIZE = 64 * 1024;

    // False when the file cannot be written; the old file is then left as it was.
    static bool Write(const std::string& path, const std::string& content);
    // False when the file does not exist, cannot be read or is longer than MAX_SIZE.
    static bool Read(const std::string& path, std::string& content);
};
