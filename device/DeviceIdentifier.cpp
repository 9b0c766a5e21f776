/*
 * Decides whether a typed name may replace a device's identifier and words the refusal. Problem
 * tests for blanks, edge spaces, forbidden characters and a lost family tag, in that order, and
 * returns the first failure. ProblemFor feeds it the device's slot name and tags, and ShowProblem
 * displays the result.
 */
#include "device/DeviceIdentifier.h"

#include "device/DeviceBaseBall.h"
#include "device/family/FamilyParts.h"
#include "ui/UiTheme.h"
#include "ui/widgets/DialogBall.h"

#include <algorithm>
#include <cstring>

namespace {

// The dialog's warning symbol keeps this much of the page's width beside the text (its gap
// included), and the text keeps this margin on either side.
constexpr int32_t SYMBOL_ROOM = 40;
constexpr int32_t TEXT_MARGIN = 20;
constexpr int32_t NARROWEST_TEXT = 120;

}  // namespace

const char* DeviceIdentifier::FamilyTag(const std::string& name, std::span<const char* const> tags)
{
    const size_t underscore = name.find('_');
    const char* rest = name.c_str() + (underscore == std::string::npos ? 0 : underscore + 1);
    // The first match wins, so a longer tag must precede one that is its prefix: with "P2" before
    // "P20", "Rack_P20" yields "P2".
    for (const char* tag : tags)
        if (tag && std::strncmp(rest, tag, std::strlen(tag)) == 0)
            return tag;
    return nullptr;
}

std::string DeviceIdentifier::Problem(const std::string& name, const std::string& current,
                                      std::span<const char* const> tags)
{
    if (name.find_first_not_of(' ') == std::string::npos)
        return "The network identifier cannot be empty.";
    // The check above has already returned for an empty name, so front() and back() have a
    // character to read.
    if (name.front() == ' ' || name.back() == ' ')
        return "The network identifier cannot begin or end with a space.";
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        // Brackets would end the device's section of the settings file; a quote pair is taken off there.
        if (u < 0x20 || u > 0x7E || c == '[' || c == ']' || c == '"')
            return "The network identifier can hold letters, digits, spaces and punctuation, "
                   "but not [ ] \" or characters outside plain ASCII.";
    }
    const char* tag = FamilyTag(current, tags);
    // Comparing pointers is enough because both calls return elements of the same span. A current
    // name without a known tag puts no such limit on the new one.
    if (tag && FamilyTag(name, tags) != tag)
        return std::string("The network identifier must keep \"") + tag + "\" after its first \"_\", "
               "or Helm cannot recognise the device after the next Detect.";
    return std::string();
}

std::string DeviceIdentifier::ProblemFor(const DeviceBaseBall& device, const std::string& name)
{
    const FamilyParts* family = device.GetFamily();
    return Problem(name, device.GetSlotName(),
                   family ? family->Record().nameTags : std::span<const char* const>());
}

void DeviceIdentifier::ShowProblem(DialogBall& dialog, UiBall& page, const std::string& problem)
{
    int32_t symbol = 0;
    if (UiTheme* theme = UiTheme::Current())
        symbol = std::max(theme->GetImage(UiTheme::IMAGE_WARNING).Width(), 0);
    // A page 400 wide with a 32-pixel symbol leaves 288 for the text; one 200 wide would leave 88
    // and gets 120.
    const int32_t width = std::max(page.Width() - symbol - SYMBOL_ROOM - 2 * TEXT_MARGIN, NARROWEST_TEXT);
    dialog.Detach();
    dialog.PrintfWrap(width, "%s", problem.c_str());
    dialog.Show(&page, true, DialogBall::ID_OK, 0);
}
