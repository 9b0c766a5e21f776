#pragma once
#include "ui/widgets/DialogBall.h"

#include <cstdint>
#include <string>

class UiBall;

// The message dialog of a device ball: the forms it shows over the ball, the dialog mode each
// sets, the last message text and the timed wait. Owned by the device ball, which forwards its
// Show... operations here; UI thread only. `symbol` is DialogBall::SYMBOL_INFORMATION,
// SYMBOL_WARNING or SYMBOL_NONE; button ids outside 50..53 mean none. Texts are arguments, never
// formats. Each form replaces what the dialog showed.
class DeviceDialog {
public:
    // What the dialog shows; the families advance and close these modes and add their own.
    enum DialogMode : int32_t {
        DIALOG_NONE = 0,
        DIALOG_NOT_DETECTED = 1,
        DIALOG_CONNECTING = 2,
        DIALOG_RETRIEVING = 3,
        DIALOG_TRANSFER = 5,
        DIALOG_BUSY = 6,
        DIALOG_MESSAGE = 7,
        DIALOG_TIMED_WAIT = 8,
        DIALOG_ERROR = 9,
        DIALOG_TRANSFER_COUNT = 11,
        DIALOG_QUESTION = 12,
    };
    static constexpr int32_t ID_DETECT = 300;   // the not-detected dialog's buttons
    static constexpr int32_t ID_REMOVE = 301;

    // `over` is the ball the dialog covers; it outlives this object.
    explicit DeviceDialog(UiBall& over);

    void ShowNotDetected(const char* typeName);
    void ShowConnecting();
    void ShowRetrieving(const char* deviceName);
    // `progressBase` is the task's finished-transfer count when the dialog opens.
    void ShowTransferWait(const char* text, uint32_t progressBase);
    void ShowTransferWaitCount(const char* text);
    void ShowBusyWait(const char* text);
    void ShowWaitMessage(const char* text, int32_t symbol, int32_t firstButton, int32_t secondButton);
    void ShowMessage(const char* text, int32_t symbol, int32_t firstButton, int32_t secondButton);
    void ShowPlainMessage(const char* text, int32_t firstButton, int32_t secondButton);
    void ShowMessageLarge(const char* text, int32_t firstButton, int32_t secondButton);
    void ShowFileWait(const char* text, const char* fileType, int32_t progress, bool withProgress);
    void ShowWaitProgress(const char* text, int32_t progress, bool withProgress);
    void ShowQuestion(const char* text, int32_t symbol, int32_t firstButton, int32_t secondButton);
    void ShowPlainQuestion(const char* text, int32_t firstButton, int32_t secondButton);
    void ShowQuestionLarge(const char* text, int32_t firstButton, int32_t secondButton);
    void ShowWaitQuestion(const char* text);
    void ShowTimedWait(const char* text, uint32_t milliseconds);
    void SetProgress(int32_t percent);
    // Mode 0, the default font back, the dialog taken off the ball (nothing when no mode is set).
    void Close();

    DialogBall& GetDialog() { return m_dialog; }
    int32_t GetMode() const { return m_mode; }
    // For the families' own modes (DIALOG_ERROR and theirs) and for advancing the base's.
    void SetMode(int32_t mode) { m_mode = mode; }
    const std::string& GetText() const { return m_text; }
    bool IsShown() const { return m_dialog.GetParent() == &m_over; }
    uint32_t GetProgressBase() const { return m_progressBase; }
    uint32_t GetTimedWaitStart() const { return m_timedWaitStart; }
    uint32_t GetTimedWaitLength() const { return m_timedWaitLength; }

private:
    // The font of a message: the dialog's own, plain 11, bold Courier 11, or plain 11 wrapped to the ball.
    enum class TextLook { DIALOG, PLAIN, COURIER, WRAPPED };

    // The dialog's font for the next text: the given one, or the dialog's default for null.
    void PrepareFont(Font* font);
    // Shows the filled dialog over the ball with the symbol and buttons and sets the mode.
    void Present(int32_t mode, int32_t symbol, int32_t firstButton, int32_t secondButton);
    // Keeps `text` as the dialog text and shows it with `suffix` after it (neither is a format).
    void ShowText(int32_t mode, const char* text, const char* suffix, TextLook look, int32_t symbol,
                  int32_t firstButton, int32_t secondButton);

    UiBall& m_over;
    DialogBall m_dialog;
    int32_t m_mode = DIALOG_NONE;
    std::string m_text;                // the last message text (the %s of failure messages)
    uint32_t m_progressBase = 0;       // the task's transfer counter when a transfer dialog opened
    uint32_t m_timedWaitStart = 0;     // millisecond tick
    uint32_t m_timedWaitLength = 0;
};
