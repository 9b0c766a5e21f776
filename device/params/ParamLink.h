#pragma once
#include <cstdint>

class Param;
class UiBall;

// The binding of one widget to one Param, embedded in every parameter widget. The widget sets
// itself as the owner when constructed; its destructor unbinds. UI thread only.
class ParamLink {
public:
    ParamLink() = default;
    ~ParamLink();   // unbinds, so a forgotten Unbind leaves no dangling entry in the Param
    ParamLink(const ParamLink&) = delete;
    ParamLink& operator=(const ParamLink&) = delete;

    // Leaves the old Param (if any), joins the end of the new one's list (if not null) and
    // redraws the owner when notify is set. Binding to the same Param moves the link to the end.
    void Bind(Param* param);
    // Leaves the Param's list and forgets it.
    void Unbind();
    // Stores the highlight and redraws the owner when it has one and notify is set.
    void SetHighlight(uint8_t value);

    Param* GetParam() const { return m_param; }
    UiBall* GetOwner() const { return m_owner; }
    void SetOwner(UiBall* owner) { m_owner = owner; }
    uint8_t GetHighlight() const { return m_highlight; }
    bool GetNotify() const { return m_notify; }
    void SetNotify(bool notify) { m_notify = notify; }

    // What a link does to its owner (nothing without one): redraw the whole ball, or send it
    // NOTIFY_PARAM_CHANGED with the owner as sender and the Param as argument.
    void RedrawOwner() const;
    void NotifyOwnerChanged(Param* param) const;

private:
    friend class Param;

    Param* m_param = nullptr;
    UiBall* m_owner = nullptr;
    uint8_t m_highlight = 0;
    bool m_notify = true;
};
