/*
 * Hashes a file in 64 KiB pieces with OpenSSL's EVP interface, so its size does not affect memory
 * use. The file and the digest context close themselves on each return, and `hex` is assigned only
 * on success.
 */
#include "platform/crypto/FileDigest.h"

#include <cstdio>
#include <memory>

#include <openssl/evp.h>

bool FileDigest::Sha256Hex(const std::string& path, std::string& hex)
{
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        return false;
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
        return false;
    unsigned char buffer[65536];
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        if (EVP_DigestUpdate(context.get(), buffer, read) != 1)
            return false;
    // fread answers 0 at the end and on an error alike; without this test a partly read file would
    // yield a digest.
    if (std::ferror(file.get()))
        return false;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), digest, &length) != 1)
        return false;
    static const char DIGITS[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: the byte 0xA7 becomes "a7".
        text += DIGITS[digest[i] >> 4];
        text += DIGITS[digest[i] & 15];
    }
    hex = std::move(text);
    return true;
}
