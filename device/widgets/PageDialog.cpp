/*
 * Each method keeps its text, prints it through "%s" so that percent signs stay literal, then
 * shows the dialog with its button ids.
 */
#include "device/widgets/PageDialog.h"

void PageDialog::Ask(UiBall* page, const std::string& text)
{
    m_text = text;
    Printf("%s", text.c_str());
    Show(page, false, ID_YES, ID_NO);
}

void PageDialog::Wait(UiBall* page, const std::string& text)
{
    m_text = text + ".\nPlease wait...";
    Printf("%s", m_text.c_str());
    Show(page, false, 0, 0);
}

void PageDialog::Warn(UiBall* page, const std::string& text)
{
    m_text = text;
    Printf("%s", text.c_str());
    Show(page, true, ID_OK, 0);
}
