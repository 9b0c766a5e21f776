#pragma once
#include <span>
#include <string>

class DeviceBaseBall;
class DialogBall;
class UiBall;

// The check of a new network identifier for any device. The identifier is the name the device
// announces, which the slots keep in the settings file (as a section name) and read the device's
// family from (the tag after the name's first "_"), so a name that loses its tag or holds a
// character the file or the device cannot keep would leave the slot unable to open it. Pure, but
// for ShowProblem.
class DeviceIdentifier {
public:
    // Empty when `name` may replace `current`; otherwise the message that says why it may not.
    // `tags` are the family tags the device's names may carry; the one `current` carries must stay.
    static std::string Problem(const std::string& name, const std::string& current,
                               std::span<const char* const> tags);
    // Problem for a new name of `device`, whose family record (when it was built from one) gives the tags.
    static std::string ProblemFor(const DeviceBaseBall& device, const std::string& name);
    // The tag of `tags` right after the first "_" of `name` (at its start without one); null for none.
    static const char* FamilyTag(const std::string& name, std::span<const char* const> tags);
    // Shows `problem` in `dialog` over `page` as a warning with one OK button, its lines broken so
    // that the text and the warning symbol fit the page's width.
    static void ShowProblem(DialogBall& dialog, UiBall& page, const std::string& problem);
};
