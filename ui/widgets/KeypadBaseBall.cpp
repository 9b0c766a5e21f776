/*
 * Runs the editing behind an on-screen keypad on a private copy of the field's text. CreateLayer
 * fills the edit line, InsertChar and OnKey change its text and cursor directly, and Close hides
 * the layer and hands the result back on Enter. The cursor is a byte offset that OnKey moves by
 * whole UTF-8 characters. Closing can destroy the field in the middle of an input call, so
 * OnKeyDown, OnLButtonDown and Tick count themselves in m_busy and call DeleteIfOrphaned as their
 * last step.
 */
#include "ui/widgets/KeypadBaseBall.h"

#include "platform/winapi.h"
#include "ui/Blend.h"
#include "ui/UiHost.h"
#include "ui/UiTheme.h"

#include <algorithm>

namespace {

constexpr int32_t LAYER_OPACITY = 192;
constexpr int32_t LINE_ID = 1;
constexpr int32_t DEFAULT_LINE_X = 120;
constexpr int32_t DEFAULT_LINE_Y = 70;
constexpr int32_t DEFAULT_LINE_WIDTH = 400;

// True for the second and later bytes of a UTF-8 character, which have the form 10xxxxxx: 0xA9
// matches, 0xC3 and plain ASCII do not.
bool IsContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

KeypadBaseBall::KeypadBaseBall() = default;

KeypadBaseBall::~KeypadBaseBall() = default;

bool KeypadBaseBall::CreateLayer(UiBall* root, int32_t x, int32_t y, int32_t width, int32_t height,
                                 EditTextBall* field, const char* label, int32_t lineY, int32_t lineWidth, bool limitX)
{
    m_field = field;
    if (!Create(1, x, y, width, height, 0, false, root))
        return false;
    // The root must not delete the keypad: the field's unique_ptr does, or the keypad itself once
    // orphaned.
    SetOwned(false);

    // The field's place in the root's coordinates.
    int32_t fx = DEFAULT_LINE_X, fy = DEFAULT_LINE_Y;
    if (field) {
        fx = field->GetRect().left;
        fy = field->GetRect().top;
        // Climbs until the ball without a parent, the root. A field at (30, 40) on a page at (100,
        // 200) directly under the root gives (130, 240).
        for (UiBall* ball = field->GetParent(); ball && ball->GetParent(); ball = ball->GetParent())
            ball->PointToParent(fx, fy);
    }
    int32_t width2 = lineWidth >= 0 ? lineWidth : field ? field->Width() : DEFAULT_LINE_WIDTH;
    int32_t lx = fx;
    const int32_t ly = (lineY >= 0 ? lineY : fy) - y;
    if (limitX) {
        // The letter keyboard keeps its line left of the command keys and right of "Esc".
        if (lx > 467 - width2)
            lx = 467 - width2;
        if (lx <= 60) {
            width2 -= 61 - lx;
            lx = 61;
        }
    }
    const bool ok = m_line.Create(LINE_ID, field ? field->Label().c_str() : label,
                                  field ? field->MaxLength() : LINE_MAX_LENGTH, lx, ly, width2,
                                  field ? field->ColorIndex() : int32_t{COLOR_FACE}, this);
    if (field)
        m_line.SetColor(field->ExplicitColor());
    m_line.SetHighlighted(true);
    m_line.m_cursorShown = 1;
    // Comes after Create has passed the maximum length, because SetText cuts to it.
    m_line.SetText(field ? field->Text().c_str() : "");
    return ok;
}

void KeypadBaseBall::KeepKeysInside()
{
    int32_t bottom = 0;
    for (size_t i = 0; i < GetChildCount(); ++i)
        if (const UiBall* child = GetChild(i))
            bottom = std::max(bottom, child->GetRect().bottom);
    // The line's top limits the shift: with a height of 400, a lowest key ending at 450 and the
    // line at 30, everything moves up 30 rather than 50.
    const int32_t up = std::min(bottom - Height(), m_line.GetRect().top);
    if (up <= 0)
        return;
    for (size_t i = 0; i < GetChildCount(); ++i)
        if (UiBall* child = GetChild(i))
            child->Move(child->GetRect().left, child->GetRect().top - up);
}

void KeypadBaseBall::MakeKey(ButtonBall& key, UiBall* parent, int32_t id, const char* text, int32_t x, int32_t y,
                             int32_t style, int32_t colorIndex, bool repeat, Font* font)
{
    if (font)
        key.SetFont(font);
    key.Create(id, text, x, y, style, colorIndex, parent);
    key.m_autoRepeat = repeat ? 1 : 0;
}

// Unlike SetText, this does not cut to the maximum length. The clamp counts bytes, so the caller
// must pass a cursor at the start of a character.
void KeypadBaseBall::SetLineText(const std::string& text, int32_t cursor)
{
    m_line.m_text = text;
    m_line.m_cursor = std::clamp(cursor, 0, static_cast<int32_t>(text.size()));
    m_line.Invalidate();
}

bool KeypadBaseBall::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    if (UiTheme* theme = UiTheme::Current())
        UiFillRect(x, y, canvas, nullptr, theme->Color(COLOR_BACKGROUND), LAYER_OPACITY);
    return UiBall::Draw(x, y, canvas);
}

void KeypadBaseBall::InsertChar(uint32_t code)
{
    // Also drops the control characters that Windows delivers for Backspace, Enter and Escape,
    // which OnKeyDown has handled already.
    if (code < 0x20 || code > 0x7E)
        return;
    std::string& text = m_line.m_text;
    // The limit counts bytes, so a two-byte character in the field's text uses up two places.
    if (static_cast<int32_t>(text.size()) >= m_line.m_maxLength)
        return;
    text.insert(static_cast<size_t>(m_line.m_cursor), 1, static_cast<char>(code));
    ++m_line.m_cursor;
    m_line.Invalidate();
}

void KeypadBaseBall::OnKey(uint32_t key)
{
    Busy busy(this);
    std::string& text = m_line.m_text;
    int32_t& cursor = m_line.m_cursor;
    const int32_t end = static_cast<int32_t>(text.size());
    switch (key) {
    case VK_BACK:
        if (cursor > 0) {
            // Steps back to the character's first byte: in 61 C3 A9 with the cursor at 3, from
            // goes 2, then 1, and two bytes are erased.
            int32_t from = cursor - 1;
            while (from > 0 && IsContinuation(text[static_cast<size_t>(from)]))
                --from;
            text.erase(static_cast<size_t>(from), static_cast<size_t>(cursor - from));
            cursor = from;
        }
        break;
    case VK_RETURN:
        Close(true);
        return;
    case VK_ESCAPE:
        Close(false);
        return;
    case VK_SPACE:
        InsertChar(' ');
        return;
    case VK_END:
        cursor = end;
        break;
    case VK_HOME:
        cursor = 0;
        break;
    case VK_LEFT:
        if (cursor > 0) {
            --cursor;
            while (cursor > 0 && IsContinuation(text[static_cast<size_t>(cursor)]))
                --cursor;
        }
        break;
    case VK_RIGHT:
        if (cursor < end) {
            ++cursor;
            while (cursor < end && IsContinuation(text[static_cast<size_t>(cursor)]))
                ++cursor;
        }
        break;
    case VK_DELETE:
        if (cursor < end) {
            int32_t to = cursor + 1;
            while (to < end && IsContinuation(text[static_cast<size_t>(to)]))
                ++to;
            text.erase(static_cast<size_t>(cursor), static_cast<size_t>(to - cursor));
        }
        break;
    default:
        return;
    }
    m_line.Invalidate();
}

void KeypadBaseBall::Close(bool enter)
{
    ShowPopup(false);
    if (m_field) {
        // Set for Escape too, and before the notification, after which m_field may already be
        // null.
        m_field->m_keypadClosed = 1;
        if (enter) {
            m_field->SetText(m_line.m_text.c_str());
            m_field->SendNotify(NOTIFY_EDIT_DONE, 0);   // its owner may destroy the field: see Orphan
        }
    }
    if (m_owner)
        m_owner->SendNotify(NOTIFY_KEYPAD_CLOSED, enter ? 1 : 0);
}

bool KeypadBaseBall::GetClipboardText(std::string& text)
{
    UiHost* host = UiHost::Current();
    std::string clip;
    if (!host || !host->GetClipboardText(clip) || clip.empty())
        return false;
    // Written only on success, so a failed call leaves the caller's string as it was.
    text = std::move(clip);
    return true;
}

void KeypadBaseBall::PasteClipboard()
{
    std::string clip;
    if (!GetClipboardText(clip))
        return;
    const std::string before = m_line.m_text;
    const int32_t beforeCursor = m_line.m_cursor;
    // Emptied first because InsertChar counts the present length; a full line would otherwise
    // reject everything. With a maximum of 5, pasting "12-34567" gives "12-34".
    m_line.m_text.clear();
    m_line.m_cursor = 0;
    for (char c : clip)
        InsertChar(static_cast<unsigned char>(c));
    if (m_line.m_text.empty()) {
        m_line.m_text = before;
        m_line.m_cursor = beforeCursor;
    } else {
        m_line.m_cursor = static_cast<int32_t>(m_line.m_text.size());
    }
    m_line.Invalidate();
}

bool KeypadBaseBall::OnChar(uint32_t code, uint32_t repeat, uint32_t keyData)
{
    InsertChar(code);
    UiBall::OnChar(code, repeat, keyData);
    // Reports every character as handled, including those InsertChar rejected.
    return true;
}

bool KeypadBaseBall::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t keyData)
{
    bool handled = true;
    {
        // The inner block ends Busy before DeleteIfOrphaned runs; inside it the count would be at
        // least 1 and the keypad would never delete itself. The result sits in a local because the
        // object may then be gone.
        Busy busy(this);
        switch (key) {
        case VK_BACK:
        case VK_RETURN:
        case VK_ESCAPE:
        case VK_END:
        case VK_HOME:
        case VK_LEFT:
        case VK_RIGHT:
        case VK_DELETE:
            OnKey(key);
            break;
        case 'V':
        case 'v':
            if (UiHost* host = UiHost::Current(); host && host->IsControlDown()) {
                PasteClipboard();
                break;
            }
            handled = UiBall::OnKeyDown(key, repeat, keyData);
            break;
        // Space lands here and is not inserted, as it arrives again through OnChar; only the
        // on-screen key uses VK_SPACE in OnKey.
        default:
            handled = UiBall::OnKeyDown(key, repeat, keyData);
            break;
        }
    }
    DeleteIfOrphaned();
    return handled;
}

bool KeypadBaseBall::OnLButtonDown(uint32_t flags, int32_t x, int32_t y)
{
    bool handled;
    {
        Busy busy(this);
        handled = UiBall::OnLButtonDown(flags, x, y);
    }
    DeleteIfOrphaned();
    return handled;
}

bool KeypadBaseBall::Tick(uint32_t count, uint32_t now)
{
    bool changed;
    {
        Busy busy(this);
        changed = UiBall::Tick(count, now);
    }
    DeleteIfOrphaned();
    return changed;
}

void KeypadBaseBall::Orphan()
{
    // Keeps Close from touching the destroyed field when it resumes after its notification.
    m_field = nullptr;
    m_orphaned = true;
}

// Callers may use only locals afterwards. Requires a keypad made with new that no unique_ptr still
// holds.
void KeypadBaseBall::DeleteIfOrphaned()
{
    // Only from the outermost input call: nothing of the keypad runs any more once it returns.
    if (m_orphaned && m_busy == 0)
        delete this;
}
