#pragma once
#include "device/params/ParamLink.h"

#include <cstdint>

class Param;
class UiBall;

// The two-value logic the parameter buttons share: the binding, the off and on values, the lit
// rule and the press. Values are read and written through the device ball above the owner.
class ParamToggle {
public:
    // The link's owner is `owner`; it is only notified, not redrawn, on changes.
    explicit ParamToggle(UiBall* owner);

    // Binds and takes the parameter's minimum and maximum as off and on (0 and 1 unbound).
    void Bind(Param* param);
    // Lit exactly at `on`; a press while lit sends nothing.
    void SetOnValue(int32_t on);
    // Lit exactly at `on`; presses switch between the two.
    void SetOffOnValues(int32_t off, int32_t on);
    // Reads the value: lit at the on value in either mode, else above half the distance between
    // the two values.
    bool ReadLit();
    // Re-reads, then sends the off value when lit, else the on value (nothing when a lit
    // single-value toggle is pressed). True when a value was sent.
    bool Press();

    static bool IsLitValue(int32_t value, bool singleValue, bool twoValue, int32_t off, int32_t on);

    ParamLink& GetLink() { return m_link; }
    Param* GetParam() const { return m_link.GetParam(); }
    bool IsLit() const { return m_lit; }
    int32_t GetOffValue() const { return m_offValue; }
    int32_t GetOnValue() const { return m_onValue; }

private:
    ParamLink m_link;
    bool m_singleValue = false;
    bool m_twoValue = false;
    int32_t m_offValue = 0;
    int32_t m_onValue = 1;
    bool m_lit = false;
};
