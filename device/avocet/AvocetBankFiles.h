#pragma once
#include <string>
#include <string_view>

// Names of bank files in a family's preset folder. A name typed by the operator, read from the
// folder or given by the unit is used only when it stays inside that folder.
class AvocetBankFiles {
public:
    static constexpr size_t TYPED_NAME_MAX = 24;

    // A name the operator typed for a new bank file: not empty, at most TYPED_NAME_MAX characters,
    // only letters, digits, space, '-' and '_'.
    static bool IsValidTypedName(std::string_view name);
    // A single file name: not empty, not "." or "..", no '/', '\\' or zero byte.
    static bool IsPlainFileName(std::string_view name);
    // `folder` joined with `name` ("/" added when the folder lacks it); false, out untouched, when
    // the folder is empty or the name is not a plain file name.
    static bool JoinInFolder(std::string_view folder, std::string_view name, std::string& out);
    // The name without its suffix (the text from the last '.' on), as the file lists show it.
    static std::string StripSuffix(std::string_view name);
    // "'%s' is an invalid filename..." and the other page texts that quote a name.
    static std::string InvalidNameMessage(std::string_view name);
};
