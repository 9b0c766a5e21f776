/*
 * Builds a staggered letter keyboard from a caption table and turns its key presses into
 * characters and commands. Build creates the base layer, then the character keys, then the command
 * keys around them, all placed vertically from the edit line's top. Notify turns an id back into a
 * table place and picks the character by the state of m_shift. That state lives only in the Shift
 * key's selected flag, which a press toggles and Caps Lock overwrites.
 */
#include "ui/widgets/QwertyBall.h"

#include "platform/winapi.h"
#include "ui/UiHost.h"
#include "ui/UiTheme.h"

#include <cctype>

namespace {

// One place of the letter keyboard: its caption and the caption with Shift (null for letters,
// which are upper case in their caption).
struct KeyCaption {
    // Null where the place has no character key; Build and Notify both skip such a place.
    const char* normal;
    const char* shifted;
};

// Left edge of each row's place 0. The third row starts at 5, but its place 0 is empty, so "A"
// stands at 5 + 50 = 55.
constexpr int32_t ROW_START_X[QwertyBall::ROWS] = {14, 39, 5, 30};

constexpr KeyCaption CAPTIONS[QwertyBall::ROWS][QwertyBall::PLACES] = {
    {{"1", "!"}, {"2", "@"}, {"3", "#"}, {"4", "$"}, {"5", "%"}, {"6", "^"}, {"7", "&"}, {"8", "*"}, {"9", "("},
     {"0", ")"}, {"-", "_"}, {"=", "+"}},
    {{"Q", nullptr}, {"W", nullptr}, {"E", nullptr}, {"R", nullptr}, {"T", nullptr}, {"Y", nullptr},
     {"U", nullptr}, {"I", nullptr}, {"O", nullptr}, {"P", nullptr}, {"[", "{"}, {"]", "}"}},
    {{nullptr, nullptr}, {"A", nullptr}, {"S", nullptr}, {"D", nullptr}, {"F", nullptr}, {"G", nullptr},
     {"H", nullptr}, {"J", nullptr}, {"K", nullptr}, {"L", nullptr}, {";", ":"}, {"'", "\""}},
    {{"\\", "|"}, {"Z", nullptr}, {"X", nullptr}, {"C", nullptr}, {"V", nullptr}, {"B", nullptr}, {"N", nullptr},
     {"M", nullptr}, {",", "<"}, {".", ">"}, {"/", "?"}, {"`", "~"}},
};

constexpr int32_t KEY_STEP_X = 50;
constexpr int32_t KEY_STEP_Y = 48;
constexpr int32_t CHAR_STYLE = SKIN_SMALL;
constexpr int32_t COMMAND_STYLE = SKIN_NORMAL;

}  // namespace

QwertyBall::QwertyBall() = default;

QwertyBall::~QwertyBall() = default;

bool QwertyBall::Create(int32_t keypadY, int32_t keypadHeight, int32_t lineY, int32_t lineWidth, EditTextBall* field)
{
    return field && Build(field->FindRoot(), keypadY, keypadHeight, lineY, lineWidth, field);
}

bool QwertyBall::CreateUnder(UiBall* root, int32_t keypadY, int32_t keypadHeight, int32_t lineY, int32_t lineWidth)
{
    return root && Build(root, keypadY, keypadHeight, lineY, lineWidth, nullptr);
}

bool QwertyBall::Build(UiBall* root, int32_t keypadY, int32_t keypadHeight, int32_t lineY, int32_t lineWidth,
                       EditTextBall* field)
{
    // Must succeed before anything else, because it sets up the line whose top positions the keys.
    if (!CreateLayer(root, 0, keypadY, root->Width(), keypadHeight, field, "Text", lineY, lineWidth, true))
        return false;
    UiTheme* theme = UiTheme::Current();
    Font* twoLines = theme ? theme->GetBoldFont(14) : nullptr;
    Font* oneLine = theme ? theme->GetBoldFont(18) : nullptr;
    const int32_t ly = m_line.GetRect().top;

    for (int32_t row = 0; row < ROWS; ++row) {
        for (int32_t place = 0; place < PLACES; ++place) {
            const KeyCaption& caption = CAPTIONS[row][place];
            if (!caption.normal)
                continue;
            auto key = std::make_unique<ButtonBall>();
            // Id offset and slot are the same number here: "A" in row 2, place 1 has offset 12 * 2
            // + 1 = 25 and slot 25. Notify relies on this numbering.
            MakeKey(*key, this, ID_CHAR_FIRST + PLACES * row + place, caption.normal,
                    ROW_START_X[row] + KEY_STEP_X * place, ly + 60 + KEY_STEP_Y * row, CHAR_STYLE, COLOR_FACE, true,
                    caption.shifted ? twoLines : oneLine);
            // Keys with a Shift character show both captions, which is why they were made with the
            // smaller font.
            if (caption.shifted)
                key->SetTexts(caption.shifted, caption.normal, nullptr);
            m_keys[static_cast<size_t>(PLACES * row + place)] = std::move(key);
        }
    }
    UiHost* host = UiHost::Current();
    // Takes the empty place 0 of the third row: x is that row's start and y its top.
    MakeKey(m_shift, this, ID_SHIFT, "Shift", 5, ly + 60 + KEY_STEP_Y * 2, CHAR_STYLE, COLOR_ACCENT, false, nullptr);
    // Starts in step with Caps Lock; without a host Shift is off.
    m_shift.SetSelected(host && host->IsCapsLockOn());
    MakeKey(m_space, this, ID_SPACE, nullptr, 245, ly + 260, SKIN_BAR, COLOR_FACE, true, nullptr);
    MakeKey(m_enter, this, ID_ENTER, "Enter", 555, ly + 260, SKIN_LARGE, COLOR_ACCENT, false, nullptr);
    MakeKey(m_escape, this, ID_ESCAPE, "Esc", 5, ly, COMMAND_STYLE, COLOR_ACCENT, false, nullptr);
    MakeKey(m_back, this, ID_BACK, "Back", 472, ly, COMMAND_STYLE, COLOR_ACCENT, true, nullptr);
    MakeKey(m_delete, this, ID_DELETE, "Delete", 528, ly, COMMAND_STYLE, COLOR_ACCENT, true, nullptr);
    // On other platforms this key is not made, though PasteKey still returns the member.
    if (theme && theme->IsDesktop())
        MakeKey(m_paste, this, ID_PASTE, "Paste", 584, ly, COMMAND_STYLE, COLOR_ACCENT, false, nullptr);
    m_cursorKeys.Create(ID_LEFT, ID_RIGHT, nullptr, 425, ly + 260, SKIN_WIDE, COLOR_ACCENT, this);
    if (theme)
        m_cursorKeys.SetImage(&theme->GetImage(UiTheme::IMAGE_CURSOR_KEYS));
    return true;
}

ButtonBall* QwertyBall::Key(int32_t place) const
{
    if (place < 0 || place >= ROWS * PLACES)
        return nullptr;
    return m_keys[static_cast<size_t>(place)].get();
}

bool QwertyBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    const int32_t id = sender ? sender->GetId() : 0;
    if (code != NOTIFY_ACTIVATED || sender == &m_line || id < ID_CHAR_FIRST || id > ID_LAST)
        return KeypadBaseBall::Notify(code, sender, argument);
    // Shift and Paste are tested before the command range, so neither can reach OnKey. Shift stays
    // on after a character, until it is pressed again or Caps Lock changes it.
    if (id == ID_SHIFT) {
        m_shift.SetSelected(!m_shift.IsSelected());
    } else if (id == ID_PASTE) {
        PasteClipboard();
    } else if (id >= ID_COMMAND) {
        OnKey(static_cast<uint32_t>((id - ID_COMMAND) % 256));
    } else if (const int32_t place = id - ID_CHAR_FIRST; place < ROWS * PLACES) {
        // Offset 25 gives row 25 / 12 = 2 and place 25 % 12 = 1, the "A" key. Offsets from 48 up
        // to the commands insert nothing but count as handled.
        const KeyCaption& caption = CAPTIONS[place / PLACES][place % PLACES];
        if (caption.normal) {
            // With Shift, "2" gives "@", and a letter gives its caption, which is upper case
            // already. Without it, tolower turns "A" into "a" and leaves digits and signs alone.
            // The cast to unsigned char keeps the argument in the range that tolower accepts.
            if (m_shift.IsSelected())
                InsertChar(static_cast<unsigned char>(caption.shifted ? caption.shifted[0] : caption.normal[0]));
            else
                InsertChar(static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(caption.normal[0]))));
        }
    }
    return true;
}

bool QwertyBall::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t keyData)
{
    // The physical key sets the state from the host instead of toggling it, so it replaces a Shift
    // chosen on the screen. The base class still gets the key afterwards.
    if (key == VK_CAPITAL) {
        UiHost* host = UiHost::Current();
        m_shift.SetSelected(host && host->IsCapsLockOn());
    }
    return KeypadBaseBall::OnKeyDown(key, repeat, keyData);
}
