/*
 * Turns raw description and name texts from discovery into displayable strings; a null pointer
 * counts as empty text, and a blank description gets a placeholder.
 */
#include "shell/DiscoveredDevice.h"

std::string DiscoveredDevice::LabelFor(const char* description)
{
    const std::string text = description ? description : "";
    if (text.find_first_not_of(' ') == std::string::npos)
        return "<No Name>";
    return text;
}

std::string DiscoveredDevice::NameFor(const char* announced)
{
    std::string name = announced ? announced : "";
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    return name;
}
