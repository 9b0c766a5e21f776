/*
 * Checks bank file names and joins them to a folder so that the result names an entry directly in
 * it. Typed names must pass a narrow list of characters, while JoinInFolder itself asks only for a
 * single path component.
 */
#include "device/avocet/AvocetBankFiles.h"

#include "device/pages/BankFileListBox.h"

bool AvocetBankFiles::IsValidTypedName(std::string_view name)
{
    static constexpr std::string_view kAllowed =
        " -_0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    if (name.empty() || name.size() > TYPED_NAME_MAX)
        return false;
    return name.find_first_not_of(kAllowed) == std::string_view::npos;
}

bool AvocetBankFiles::IsPlainFileName(std::string_view name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    // The length 3 is given because a view made from the bare literal would end at the zero byte
    // and leave it out of the search.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool AvocetBankFiles::JoinInFolder(std::string_view folder, std::string_view name, std::string& out)
{
    if (folder.empty() || !IsPlainFileName(name))
        return false;
    // Built in a local first, so `folder` and `name` may be views into `out` itself.
    std::string path(folder);
    if (path.back() != '/')
        path.push_back('/');
    path.append(name);
    out = std::move(path);
    return true;
}

std::string AvocetBankFiles::StripSuffix(std::string_view name)
{
    return BankFileListBox::StripSuffix(name);
}

std::string AvocetBankFiles::InvalidNameMessage(std::string_view name)
{
    std::string text = "'";
    text.append(name);
    text.append("' is an invalid filename.\nUse only alphanumeric, space, '-' or '_' characters.");
    return text;
}
