/*
 * Builds a keypad from a caption table and turns its key presses into characters and commands for
 * the edit line. Create and CreateUnder both end in Build, which makes the base layer first and
 * then places the keys relative to its line. A pressed key comes back to Notify, which decodes its
 * id into a table place or a command. Characters from the table pass the filter in InsertChar
 * before the base class gets them. The ids are numbered with m_columns, so building and decoding
 * must use the same value.
 */
#include "ui/widgets/NumericalBall.h"

#include "ui/UiTheme.h"

namespace {

// The key table, four rows of five places; the first three columns unless hexadecimal.
constexpr const char* CAPTIONS[NumericalBall::ROWS][NumericalBall::PLACES] = {
    {"7", "8", "9", "A", "B"},
    {"4", "5", "6", "C", "D"},
    {"1", "2", "3", "E", "F"},
    {"0", "-", ".", nullptr, nullptr},
};

// Distance between neighbouring keys in both directions; the offsets 60, 115 and 170 of the
// command keys follow the same rows.
constexpr int32_t KEY_STEP = 55;
constexpr int32_t KEY_STYLE = SKIN_NORMAL;

}  // namespace

NumericalBall::NumericalBall() = default;

NumericalBall::~NumericalBall() = default;

bool NumericalBall::Create(int32_t keypadX, int32_t keypadY, int32_t keypadHeight, int32_t lineY, int32_t lineWidth,
                           EditTextBall* field, bool hexadecimal)
{
    return field && Build(field->FindRoot(), keypadX, keypadY, keypadHeight, lineY, lineWidth, field, hexadecimal);
}

bool NumericalBall::CreateUnder(UiBall* root, int32_t keypadX, int32_t keypadY, int32_t keypadHeight, int32_t lineY,
                                int32_t lineWidth, bool hexadecimal)
{
    return root && Build(root, keypadX, keypadY, keypadHeight, lineY, lineWidth, nullptr, hexadecimal);
}

bool NumericalBall::Build(UiBall* root, int32_t keypadX, int32_t keypadY, int32_t keypadHeight, int32_t lineY,
                          int32_t lineWidth, EditTextBall* field, bool hexadecimal)
{
    m_hexadecimal = hexadecimal ? 1 : 0;
    m_columns = hexadecimal ? 5 : 3;
    // The layer comes first because the key positions are read from m_line; on failure no key is
    // made.
    if (!CreateLayer(root, keypadX, keypadY, root->Width() - keypadX, keypadHeight, field, "Number", lineY,
                     lineWidth, false))
        return false;
    UiTheme* theme = UiTheme::Current();
    const int32_t ex = m_line.GetRect().left;
    const int32_t ey = m_line.GetRect().top;
    // Puts the command keys just right of the characters: ex + 169 with three columns, ex + 279
    // with five.
    const int32_t commandX = ex + KEY_STEP * m_columns + 4;

    MakeKey(m_escape, this, ID_ESCAPE, "Esc", ex - 59, ey + 60, KEY_STYLE, COLOR_ACCENT, false, nullptr);
    MakeKey(m_back, this, ID_BACK, "Back", commandX, ey + 60, KEY_STYLE, COLOR_ACCENT, true, nullptr);
    MakeKey(m_clear, this, ID_CLEAR, "Clear", commandX, ey + 115, KEY_STYLE, COLOR_ACCENT, false, nullptr);
    if (theme && theme->IsDesktop())
        MakeKey(m_paste, this, ID_PASTE, "Paste", commandX, ey + 170, KEY_STYLE, COLOR_ACCENT, false, nullptr);

    Font* font = theme ? theme->GetBoldFont(18) : nullptr;
    for (int32_t row = 0; row < ROWS; ++row) {
        for (int32_t column = 0; column < m_columns; ++column) {
            if (!CAPTIONS[row][column])
                continue;
            auto key = std::make_unique<ButtonBall>();
            // The id counts by m_columns but the slot by PLACES. The key "6" (row 1, column 2) has
            // id offset 5 with three columns and 7 with five, while its slot is 7 in both, so Key
            // works the same for either layout.
            MakeKey(*key, this, ID_CHAR_FIRST + m_columns * row + column, CAPTIONS[row][column],
                    ex + KEY_STEP * column, ey + 60 + KEY_STEP * row, KEY_STYLE, COLOR_FACE, true, font);
            m_keys[static_cast<size_t>(PLACES * row + column)] = std::move(key);
        }
    }
    const int32_t lastRowY = ey + 60 + KEY_STEP * (ROWS - 1);
    m_cursorKeys.Create(ID_LEFT, ID_RIGHT, nullptr, ex + 55, lastRowY + 59, SKIN_WIDE, COLOR_ACCENT, this);
    if (theme)
        m_cursorKeys.SetImage(&theme->GetImage(UiTheme::IMAGE_CURSOR_KEYS));
    MakeKey(m_enter, this, ID_ENTER, "Enter", ex + 165, lastRowY + 49, SKIN_LARGE, COLOR_ACCENT, false, nullptr);
    KeepKeysInside();
    return true;
}

// Works on keys that exist, so it belongs after Create or CreateUnder; before that it finds none.
// Hidden keys stay in m_keys and Key still returns them.
void NumericalBall::HideNonDigits()
{
    const struct { int32_t row, column; } hidden[] = {{0, 2}, {3, 0}, {3, 1}, {3, 2}};
    for (const auto& place : hidden)
        if (ButtonBall* key = Key(place.row, place.column))
            key->SetVisible(false);
}

ButtonBall* NumericalBall::Key(int32_t row, int32_t column) const
{
    if (row < 0 || row >= ROWS || column < 0 || column >= PLACES)
        return nullptr;
    return m_keys[static_cast<size_t>(PLACES * row + column)].get();
}

bool NumericalBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    const int32_t id = sender ? sender->GetId() : 0;
    // The edit line's own notifications go to the base class whatever its id, as do other codes
    // and ids outside the key range.
    if (code != NOTIFY_ACTIVATED || sender == &m_line || id < ID_CHAR_FIRST || id > ID_LAST)
        return KeypadBaseBall::Notify(code, sender, argument);
    if (id < ID_COMMAND) {
        const int32_t n = id - ID_CHAR_FIRST;
        const int32_t row = n / m_columns;
        const int32_t column = n % m_columns;
        // An id past the last table row, such as offset 12 with three columns (row 4), inserts
        // nothing but still counts as handled.
        if (row < ROWS && CAPTIONS[row][column])
            InsertChar(static_cast<unsigned char>(CAPTIONS[row][column][0]));
    } else if (id == ID_CLEAR) {
        SetLineText(std::string(), 0);
    } else if (id == ID_PASTE) {
        PasteClipboard();
    } else {
        // The remainder is the key that OnKey receives, so command ids that lie 256 apart act as
        // the same key.
        OnKey(static_cast<uint32_t>((id - ID_COMMAND) % 256));
    }
    return true;
}

void NumericalBall::InsertChar(uint32_t code)
{
    if (code == ',')
        code = '.';
    else if (code >= 'a' && code <= 'f')
        code = code - 'a' + 'A';
    // Tested after the conversion, so "c" arrives as "C" and is dropped unless the keypad is
    // hexadecimal. Each character is judged alone; the position and number of "-" and "." play no
    // part here.
    const bool digit = code >= '0' && code <= '9';
    const bool hexLetter = code >= 'A' && code <= 'F';
    if (!digit && code != '-' && code != '.' && !(hexLetter && m_hexadecimal))
        return;
    KeypadBaseBall::InsertChar(code);
}
