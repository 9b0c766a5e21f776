/*
 * Fills one reused dialog with text, buttons and a progress value, and lays it over the device
 * ball. Forms with caller text go through ShowText, which keeps the text, picks the font, prints
 * and then calls Present; the three fixed forms prepare the font, print and call Present
 * themselves, leaving the kept text as it was. Present records the mode that Close later tests.
 * Progress and timing values are set after the dialog is up, and no form waits for an answer:
 * callers follow it through the mode and the getters.
 */
#include "device/DeviceDialog.h"

#include "platform/posix/TickClock.h"
#include "ui/UiBall.h"
#include "ui/UiTheme.h"

#include <string>

namespace {

constexpr int32_t LARGE_MARGIN = 40;   // the long texts wrap this much narrower than the ball
// Begins with the full stop, so callers pass text without one: "Saving" becomes "Saving." with the
// wait line below, while "Saving." would show two stops.
constexpr const char* WAIT_SUFFIX = ".\nPlease wait...";

}  // namespace

DeviceDialog::DeviceDialog(UiBall& over) : m_over(over) {}

// Runs before each print because the one dialog keeps its font between forms; without the null
// case a message after a Courier question would still be in Courier.
void DeviceDialog::PrepareFont(Font* font)
{
    if (font)
        m_dialog.SetFont(font);
    else
        m_dialog.UseDefaultFont();
}

void DeviceDialog::Present(int32_t mode, int32_t symbol, int32_t firstButton, int32_t secondButton)
{
    // Any value other than SYMBOL_NONE and SYMBOL_WARNING passes false and so looks like
    // SYMBOL_INFORMATION.
    if (symbol == DialogBall::SYMBOL_NONE)
        m_dialog.ShowPlain(&m_over, firstButton, secondButton);
    else
        m_dialog.Show(&m_over, symbol == DialogBall::SYMBOL_WARNING, firstButton, secondButton);
    m_mode = mode;
}

void DeviceDialog::ShowNotDetected(const char* typeName)
{
    PrepareFont(nullptr);
    m_dialog.Printf("Hv Helm cannot detect this %s device.\nCheck that the device is turned on and\n"
                    "connected to the Hv Helm network.",
                    typeName ? typeName : "");
    // These ids lie outside 50..53, so the buttons are set directly and Present gets 0, 0 for its
    // two standard ones.
    m_dialog.SetButton(0, ID_DETECT, "Detect", 3);
    m_dialog.SetButton(1, ID_REMOVE, "Remove", 3);
    Present(DIALOG_NOT_DETECTED, DialogBall::SYMBOL_WARNING, 0, 0);
}

void DeviceDialog::ShowConnecting()
{
    PrepareFont(nullptr);
    m_dialog.Printf("Hv Helm is trying to connect to this device.\nCheck that the device is still functioning.");
    Present(DIALOG_CONNECTING, DialogBall::SYMBOL_WARNING, 0, 0);
}

void DeviceDialog::ShowRetrieving(const char* deviceName)
{
    PrepareFont(nullptr);
    m_dialog.Printf("Retrieving data from '%s'\nPlease wait...", deviceName ? deviceName : "");
    Present(DIALOG_RETRIEVING, DialogBall::SYMBOL_INFORMATION, 0, 0);
}

void DeviceDialog::ShowText(int32_t mode, const char* text, const char* suffix, TextLook look, int32_t symbol,
                            int32_t firstButton, int32_t secondButton)
{
    m_text = text ? text : "";
    UiTheme* theme = UiTheme::Current();
    Font* font = nullptr;
    // Without a theme the font stays null and each look falls back to the dialog's default;
    // WRAPPED still wraps then.
    if (theme && look != TextLook::DIALOG)
        font = theme->GetFont(look == TextLook::COURIER ? UiTheme::FONT_COURIER_11_BOLD : UiTheme::FONT_PLAIN_11);
    PrepareFont(font);
    // A ball 320 wide wraps the text at 280. Both branches print through "%s%s", so a percent sign
    // in a device or file name appears as typed.
    if (look == TextLook::WRAPPED)
        m_dialog.PrintfWrap(m_over.Width() - LARGE_MARGIN, "%s%s", m_text.c_str(), suffix);
    else
        m_dialog.Printf("%s%s", m_text.c_str(), suffix);
    Present(mode, symbol, firstButton, secondButton);
}

void DeviceDialog::ShowTransferWait(const char* text, uint32_t progressBase)
{
    ShowText(DIALOG_TRANSFER, text, WAIT_SUFFIX, TextLook::DIALOG, DialogBall::SYMBOL_INFORMATION, 0, 0);
    m_dialog.SetProgress(0, false);
    m_progressBase = progressBase;
}

void DeviceDialog::ShowTransferWaitCount(const char* text)
{
    ShowText(DIALOG_TRANSFER_COUNT, text, WAIT_SUFFIX, TextLook::DIALOG, DialogBall::SYMBOL_INFORMATION, 0, 0);
    m_dialog.SetProgress(0, false);
    // Clears the base an earlier ShowTransferWait may have left; ShowBusyWait does not touch it.
    m_progressBase = 0;
}

void DeviceDialog::ShowBusyWait(const char* text)
{
    ShowText(DIALOG_BUSY, text, WAIT_SUFFIX, TextLook::DIALOG, DialogBall::SYMBOL_INFORMATION, 0, 0);
    m_dialog.SetProgress(0, false);
}

void DeviceDialog::ShowWaitMessage(const char* text, int32_t symbol, int32_t firstButton, int32_t secondButton)
{
    // Shares DIALOG_MESSAGE with the plain messages and the file and progress waits, so GetMode
    // cannot tell these apart.
    ShowText(DIALOG_MESSAGE, text, WAIT_SUFFIX, TextLook::DIALOG, symbol, firstButton, secondButton);
}

void DeviceDialog::ShowMessage(const char* text, int32_t symbol, int32_t firstButton, int32_t secondButton)
{
    ShowText(DIALOG_MESSAGE, text, "", TextLook::DIALOG, symbol, firstButton, secondButton);
}

void DeviceDialog::ShowPlainMessage(const char* text, int32_t firstButton, int32_t secondButton)
{
    ShowText(DIALOG_MESSAGE, text, "", TextLook::PLAIN, DialogBall::SYMBOL_NONE, firstButton, secondButton);
}

void DeviceDialog::ShowMessageLarge(const char* text, int32_t firstButton, int32_t secondButton)
{
    ShowText(DIALOG_MESSAGE, text, "", TextLook::WRAPPED, DialogBall::SYMBOL_NONE, firstButton, secondButton);
}

void DeviceDialog::ShowFileWait(const char* text, const char* fileType, int32_t progress, bool withProgress)
{
    // Held in a local so that the c_str() pointer lasts through the ShowText call. "Loading" with
    // type "bank" gives "Loading.", "File type: bank" and the wait line.
    const std::string suffix = std::string(".\nFile type: ") + (fileType ? fileType : "") + "\nPlease wait...";
    ShowText(DIALOG_MESSAGE, text, suffix.c_str(), TextLook::DIALOG, DialogBall::SYMBOL_INFORMATION, 0, 0);
    if (withProgress)
        m_dialog.SetProgress(progress, false);
}

void DeviceDialog::ShowWaitProgress(const char* text, int32_t progress, bool withProgress)
{
    // Unlike WAIT_SUFFIX this adds no full stop, so the text brings its own punctuation.
    ShowText(DIALOG_MESSAGE, text, "\nPlease wait...", TextLook::DIALOG, DialogBall::SYMBOL_INFORMATION, 0, 0);
    if (withProgress)
        m_dialog.SetProgress(progress, false);
}

void DeviceDialog::ShowQuestion(const char* text, int32_t symbol, int32_t firstButton, int32_t secondButton)
{
    ShowText(DIALOG_QUESTION, text, "", TextLook::DIALOG, symbol, firstButton, secondButton);
}

void DeviceDialog::ShowPlainQuestion(const char* text, int32_t firstButton, int32_t secondButton)
{
    ShowText(DIALOG_QUESTION, text, "", TextLook::COURIER, DialogBall::SYMBOL_NONE, firstButton, secondButton);
}

void DeviceDialog::ShowQuestionLarge(const char* text, int32_t firstButton, int32_t secondButton)
{
    ShowText(DIALOG_QUESTION, text, "", TextLook::WRAPPED, DialogBall::SYMBOL_NONE, firstButton, secondButton);
}

void DeviceDialog::ShowWaitQuestion(const char* text)
{
    ShowText(DIALOG_QUESTION, text, WAIT_SUFFIX, TextLook::DIALOG, DialogBall::SYMBOL_INFORMATION, 0, 0);
    m_dialog.SetProgress(0, false);
}

void DeviceDialog::ShowTimedWait(const char* text, uint32_t milliseconds)
{
    ShowText(DIALOG_TIMED_WAIT, text, WAIT_SUFFIX, TextLook::DIALOG, DialogBall::SYMBOL_INFORMATION, 0, 0);
    m_dialog.SetProgress(0, false);
    // Only the start and length are kept; whoever reads the getters decides when the wait is over.
    // Compare now - start with the length in uint32_t: a start of 5000 and a length of 3000 end at
    // 8000, and the difference stays right when the tick wraps to 0.
    m_timedWaitStart = TickClock::NowMs();
    m_timedWaitLength = milliseconds;
}

void DeviceDialog::SetProgress(int32_t percent)
{
    m_dialog.SetProgress(percent, false);
}

void DeviceDialog::Close()
{
    // Relies on the mode alone, so a shown dialog whose mode was set to DIALOG_NONE through
    // SetMode would stay on the ball.
    if (m_mode == DIALOG_NONE)
        return;
    m_mode = DIALOG_NONE;
    m_dialog.UseDefaultFont();
    m_dialog.Detach();
}
