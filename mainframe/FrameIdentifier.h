#pragma once
#include <string>

// The check of a new network identifier for a frame. The identifier is the name the frame
// announces in discovery, which the slots keep in the settings file and read the frame's family
// from (the tag after the name's first "_"), so a name that loses its tag or holds a character the
// file or the frame cannot keep would leave the frame's slot unable to open it. Pure.
class FrameIdentifier {
public:
    // Empty when `name` may replace `current`; otherwise the message that says why it may not.
    static std::string Problem(const std::string& name, const std::string& current);
    // The frame family tag right after the first "_" of `name` (at its start without one); null for none.
    static const char* FamilyTag(const std::string& name);
};
