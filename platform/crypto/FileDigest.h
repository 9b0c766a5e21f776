#pragma once
#include <string>

// Digests of files on OpenSSL's libcrypto. Any thread.
class FileDigest {
public:
    // The SHA-256 of the file's bytes as 64 lower-case hex digits; false when it cannot be read.
    static bool Sha256Hex(const std::string& path, std::string& hex);
};
