#pragma once
#include "ui/UiBall.h"

#include <cstdint>
#include <string>

// A two-line read-out: a label line and a value line, 50 pixels high. It has no drawing of its
// own; StaticWarnIndicator draws it.
class StaticIndicator : public UiBall {
public:
    StaticIndicator() = default;

    bool Create(int32_t x, int32_t y, int32_t width, const char* label, const char* value, UiBall* parent);
    void SetText(const char* value, bool redraw);   // the value line; null = empty

    const std::string& Label() const { return m_label; }
    const std::string& Value() const { return m_value; }

protected:
    std::string m_label;
    std::string m_value;
};
