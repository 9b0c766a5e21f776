#pragma once
#include "ui/UiBall.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/EditTextBall.h"

#include <cstdint>
#include <string>

// The layer of an on-screen keypad: it darkens what lies beneath, holds the edit line (a copy of
// the edited field's text) and takes the keys of the physical keyboard too. Enter puts the text
// into the field, which sends NOTIFY_EDIT_DONE, and the owner hears NOTIFY_KEYPAD_CLOSED (1);
// Escape only closes (0). The keypad is made by its field's Open operations and deleted by the
// field on its next tick, never while it is delivering its own notifications: a field destroyed
// by its owner during that delivery leaves the keypad to delete itself once its input call has
// returned. UI thread only.
class KeypadBaseBall : public UiBall {
public:
    // Key ids: characters from 1000, command keys 1256 + their virtual-key code.
    enum : int32_t {
        ID_CHAR_FIRST = 1000,
        ID_COMMAND = 1256,
        ID_BACK = ID_COMMAND + 8,
        ID_ENTER = ID_COMMAND + 13,
        ID_ESCAPE = ID_COMMAND + 27,
        ID_SPACE = ID_COMMAND + 32,
        ID_LEFT = ID_COMMAND + 37,
        ID_RIGHT = ID_COMMAND + 39,
        ID_DELETE = ID_COMMAND + 46,
        ID_SHIFT = 1512,
        ID_CLEAR = 1513,
        ID_PASTE = 1514,
        ID_LAST = 1767,
    };
    static constexpr int32_t LINE_MAX_LENGTH = 100;   // of an edit line without a field

    KeypadBaseBall();
    ~KeypadBaseBall() override;

    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;
    bool OnChar(uint32_t code, uint32_t repeat, uint32_t keyData) override;
    bool OnKeyDown(uint32_t key, uint32_t repeat, uint32_t keyData) override;
    bool OnLButtonDown(uint32_t flags, int32_t x, int32_t y) override;
    bool Tick(uint32_t count, uint32_t now) override;   // the keys' auto-repeat
    // A printable character (0x20..0x7E) goes in at the cursor while the text is shorter than the
    // maximum; the cursor follows it.
    virtual void InsertChar(uint32_t code);

    // The command keys by virtual-key code: 8 back, 13 enter, 27 escape, 32 space, 35 end, 36 home,
    // 37 left, 39 right, 46 delete; other codes do nothing.
    void OnKey(uint32_t key);
    // The clipboard's text through the host; false when there is none.
    bool GetClipboardText(std::string& text);
    // Replaces the edit line's text with the clipboard's, character by character through
    // InsertChar, so the same filter and the same length limit apply as to typing; nothing
    // changes when no character of the clipboard is accepted.
    void PasteClipboard();

    void SetOwner(UiBall* owner) { m_owner = owner; }
    UiBall* Owner() const { return m_owner; }
    EditTextBall& EditLine() { return m_line; }
    EditTextBall* Field() const { return m_field; }
    // True while an input call of the keypad is running (its notifications may be on their way).
    bool IsBusy() const { return m_busy > 0; }

protected:
    // Makes the keypad under the root of `field` (or `root` without one) at (x, y) and its edit
    // line: label, position (root coordinates of the field, less the keypad's place), width and
    // the field's colours, maximum and text. `limitX` keeps the letter keyboard's line on the screen.
    bool CreateLayer(UiBall* root, int32_t x, int32_t y, int32_t width, int32_t height, EditTextBall* field,
                     const char* label, int32_t lineY, int32_t lineWidth, bool limitX);
    // A key button of the keypad: placed, coloured, optionally repeating and with a font.
    static void MakeKey(ButtonBall& key, UiBall* parent, int32_t id, const char* text, int32_t x, int32_t y,
                        int32_t style, int32_t colorIndex, bool repeat, Font* font);
    void SetLineText(const std::string& text, int32_t cursor);
    // Moves the edit line and every key up together when the lowest key would reach past the
    // keypad's bottom (a field low on its page), never the line above the keypad's top.
    void KeepKeysInside();

    EditTextBall m_line;

private:
    friend class EditTextBall;
    // Counts the input calls running; on leaving the last one an orphaned keypad deletes itself.
    class Busy {
    public:
        explicit Busy(KeypadBaseBall* keypad) : m_keypad(keypad) { ++m_keypad->m_busy; }
        ~Busy() { --m_keypad->m_busy; }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        KeypadBaseBall* m_keypad;
    };
    void Close(bool enter);
    // The field went away while the keypad was busy: forget it and delete itself when idle.
    void Orphan();
    void DeleteIfOrphaned();

    UiBall* m_owner = nullptr;          // not owned
    EditTextBall* m_field = nullptr;    // not owned; null when opened without a field
    int32_t m_busy = 0;
    bool m_orphaned = false;
};
