#pragma once
#include "ui/widgets/DialogBall.h"

#include <string>

// A page's question or warning over the page, its text shown as it is (never a format); the text
// is kept for the page's tests and logs. UI thread only.
class PageDialog : public DialogBall {
public:
    // Yes and No.
    void Ask(UiBall* page, const std::string& text);
    // A warning with OK.
    void Warn(UiBall* page, const std::string& text);
    // "TEXT.\nPlease wait..." without buttons, until the page takes it down (Detach).
    void Wait(UiBall* page, const std::string& text);
    const std::string& GetText() const { return m_text; }

private:
    std::string m_text;
};
