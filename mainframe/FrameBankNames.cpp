/*
 * Checks typed names and derives from them the two forms in use: a suffixed file in the bank
 * folder and a fixed-width floppy name. The type number indexes both tables, so they must keep the
 * same order and length.
 */
#include "mainframe/FrameBankNames.h"

#include "mainframe/FrameBankFile.h"

#include <cctype>
#include <cstring>

namespace {

constexpr const char* TYPE_LETTER[] = {"S", "E", "E", "E", "E", "R", "Y"};
constexpr const char* FLOPPY_EXTENSION[] = {"CNS", "CNP", "CNP", "CNP", "CNP", "CNR", "CNY"};
constexpr int TYPES = 7;

}  // namespace

std::string FrameBankNames::Suffix(int type, bool kite)
{
    if (type < 0 || type >= TYPES)
        return {};
    // Type 3 gives "_CNDE.syx", or "_KiteE.syx" with `kite` set.
    return std::string(kite ? "_Kite" : "_CND") + TYPE_LETTER[type] + ".syx";
}

std::string FrameBankNames::FloppyExtension(int type)
{
    if (type < 0 || type >= TYPES)
        return {};
    return FLOPPY_EXTENSION[type];
}

bool FrameBankNames::IsValidFileName(const std::string& name)
{
    if (name.empty() || name.size() > FILE_NAME_MAX)
        return false;
    for (char c : name) {
        unsigned char u = static_cast<unsigned char>(c);
        // isalnum depends on the locale, so bytes from 0x80 up are refused separately.
        if (!(std::isalnum(u) || c == ' ' || c == '-' || c == '_') || u >= 0x80)
            return false;
    }
    return true;
}

// `out` is written only on success; a refused name leaves it as it was.
bool FrameBankNames::MakeFloppyName(const std::string& typed, std::string& out)
{
    if (typed.empty() || typed.size() > FLOPPY_NAME_MAX)
        return false;
    std::string upper;
    for (char c : typed) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u >= 0x80 || !(std::isalnum(u) || c == '_'))
            return false;
        upper += static_cast<char>(std::toupper(u));
    }
    out = upper;
    return true;
}

// "AB" with type 2 becomes "AB", six spaces and ".CNP". An unknown type gives three spaces as
// extension, so the length stays 12.
std::string FrameBankNames::FloppyWireName(const std::string& name, int type)
{
    std::string text = name.substr(0, FLOPPY_NAME_MAX);
    text.resize(FLOPPY_NAME_MAX, ' ');
    std::string extension = FloppyExtension(type);
    extension.resize(3, ' ');
    return text + "." + extension;
}

bool FrameBankNames::TypedFilePath(const std::string& folder, const std::string& typed, int type, bool kite,
                                   std::string& path)
{
    std::string suffix = Suffix(type, kite);
    if (!IsValidFileName(typed) || suffix.empty())
        return false;
    return FrameBankFile::MakePath(folder, typed + suffix, path);
}
