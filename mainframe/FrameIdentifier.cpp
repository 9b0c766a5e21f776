/*
 * Checks a proposed frame name in stages: blank, outer spaces, character set, then family tag. The
 * tag lookup runs on both the current and the new name, and its returned pointer serves as the
 * family's identity.
 */
#include "mainframe/FrameIdentifier.h"

#include "mainframe/CondorFamily.h"

#include <cstring>

const char* FrameIdentifier::FamilyTag(const std::string& name)
{
    // With "A_B_C" the comparison starts at "B_C"; later underscores play no part. The first tag
    // that is a prefix wins, so record and tag order matter.
    const size_t underscore = name.find('_');
    const char* rest = name.c_str() + (underscore == std::string::npos ? 0 : underscore + 1);
    for (const FamilyRecord& record : CondorFamily::Records())
        for (const char* tag : record.nameTags)
            if (std::strncmp(rest, tag, std::strlen(tag)) == 0)
                return tag;
    return nullptr;
}

std::string FrameIdentifier::Problem(const std::string& name, const std::string& current)
{
    // Also catches the empty string, which front() and back() below must not get.
    if (name.find_first_not_of(' ') == std::string::npos)
        return "The network identifier cannot be empty.";
    if (name.front() == ' ' || name.back() == ' ')
        return "The network identifier cannot begin or end with a space.";
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        // Brackets would end the frame's section of the settings file; a quote pair is taken off there.
        if (u < 0x20 || u > 0x7E || c == '[' || c == ']' || c == '"')
            return "The network identifier can hold letters, digits, spaces and\n"
                   "punctuation, but not [ ] \" or characters outside plain ASCII.";
    }
    const char* tag = FamilyTag(current);
    // Compares pointers, not text: both come from the same records. A current name without a tag
    // puts no demand on the new one.
    if (tag && FamilyTag(name) != tag)
        return std::string("The network identifier must keep \"") + tag + "\" after its first \"_\",\n" +
               "or Helm cannot recognise the frame after the next Detect.";
    return std::string();
}
