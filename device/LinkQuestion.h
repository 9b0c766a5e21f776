#pragma once
#include "comm/sync/ParamAddress.h"
#include "ui/widgets/DialogBall.h"

#include <cstdint>

class UiBall;

// The question an editor asks before a link copies one channel's settings to others, in a dialog
// over the editor with Yes (52) and No (53). Yes writes the value the question was asked for to the
// link parameter through the device; No only closes. Unlinking asks nothing. UI thread only.
class LinkQuestion {
public:
    // The link button's press: when the link reads `linked`, writes `unlinked` at once and answers
    // true; otherwise shows `text` (never a format) over `editor`, Yes to write `linked`, and answers false.
    bool Press(UiBall* editor, const char* text, ParamAddress link, int32_t linked, int32_t unlinked);
    // Shows `text` over `editor`; Yes will write `value` to `link` (a value the editor holds pending).
    void Ask(UiBall* editor, const char* text, ParamAddress link, int32_t value);
    // A NOTIFY_ACTIVATED from `sender`: true when it was the dialog's Yes or No, which close the
    // dialog (Yes after writing the value); false for any other sender.
    bool Answer(UiBall* sender);

    bool IsShown() const { return m_over && m_dialog.GetParent() == m_over; }
    DialogBall& Dialog() { return m_dialog; }

private:
    void Write(int32_t value);

    DialogBall m_dialog;
    UiBall* m_over = nullptr;   // the editor the dialog covers; not owned
    ParamAddress m_link;
    int32_t m_value = 0;
};
