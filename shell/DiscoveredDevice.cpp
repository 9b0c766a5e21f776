#include "shell/DiscoveredDevice.h"

std::string DiscoveredDevice::LabelFor(const char* description)
{
    const std::string text = description ? description : "";
    if (text.find_first_not_of(' ') == std::string::npos)
        return "<No Name>";
    return text;
}
