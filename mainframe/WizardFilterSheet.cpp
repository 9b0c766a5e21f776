/*
 * Lets the user edit one working category word through two tabs and passes the OK and Cancel
 * presses on. Setup builds the controls and must come before Open, which loads the word, attaches
 * the sheet and brings both pages up to date. Category fields hold a pointer to the sheet's word
 * and change it on a press, while the Mode page's buttons go through Notify and SetWord. Since
 * both tabs edit the same word, each page reads it afresh when it becomes active.
 */
#include "mainframe/WizardFilterSheet.h"

#include "mainframe/WizardFilter.h"
#include "ui/Blend.h"
#include "ui/ColorHls.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiText.h"
#include "ui/UiTheme.h"

#include <cstdio>

namespace {

constexpr int32_t PAGE_LEFT = 10;
constexpr int32_t PAGE_TOP = 70;
constexpr int32_t PAGE_RIGHT = 475;
constexpr int32_t MODE_TAB_X = 359;
constexpr int32_t TYPE_TAB_X = 415;
constexpr int32_t TAB_Y = 10;
constexpr int32_t BUTTON_INSET = 80;
// Measured up from the bottom like BUTTON_INSET, so OK stands 160 - 80 = 80 above Cancel.
constexpr int32_t OK_RISE = 160;
constexpr int32_t LIGHTEN = 50;
constexpr int32_t HEADING_INSET = 2;
constexpr int32_t TITLE_HEIGHT = 25;
// The Mode page's three panels: left edges and widths (the last runs to the page's right edge).
constexpr int32_t PANEL_X[3] = {0, 122, 244};
constexpr int32_t PANEL_W = 120;
constexpr const char* PANEL_TITLES[3] = {"Wizard Mode", "Preset Filter", "Engine Output Format"};
constexpr int32_t TYPE_COLUMN_X[WizardFilterSheet::TypePage::COLUMNS] = {10, 125, 240, 355};
// Fields are 30 high: after the heading at 40 the first category starts at 85, 15 below it, and
// the rest follow every 35 with gaps of 5.
constexpr int32_t TYPE_ROW_Y[WizardFilterSheet::TypePage::ROWS] = {40, 85, 120, 155, 190, 225, 260, 295};

Font* SmallFont()
{
    UiTheme* theme = UiTheme::Current();
    return theme ? theme->GetFont(UiTheme::FONT_BOLD_10) : nullptr;
}

Font* TitleFont()
{
    UiTheme* theme = UiTheme::Current();
    return theme ? theme->GetFont(UiTheme::FONT_BOLD_13) : nullptr;
}

// A two-line toggle button.
bool MakeButton(ButtonBall& button, int32_t id, const char* line1, const char* line2, int32_t x, int32_t y,
                int32_t style, int32_t colorIndex, UiBall* parent)
{
    const bool ok = button.Create(id, line1, x, y, style, colorIndex, parent);
    button.SetTexts(line1, line2, nullptr);
    return ok;
}

}  // namespace

// ---- BitField ------------------------------------------------------------------------------------

bool WizardFilterSheet::BitField::Create(WizardFilterSheet* sheet, int32_t x, int32_t y, bool heading)
{
    // The field gets the address of the sheet's word, not a copy, so a press changes what GetWord
    // returns at once.
    return Create(&sheet->m_word, sheet->FaceColor(), sheet->EdgeColor(), x, y, HEIGHT, heading);
}

bool WizardFilterSheet::BitField::Create(uint32_t* word, int32_t faceColor, int32_t edgeColor, int32_t x, int32_t y,
                                         int32_t height, bool heading)
{
    m_word = word;
    m_faceColor = faceColor;
    m_edgeColor = edgeColor;
    m_heading = heading;
    // Created without a parent; Setup attaches it. The fields of this sheet are array members of
    // their pages, so no parent may delete them.
    const bool ok = UiBall::Create(1, x, y, WIDTH, height, 0, true, nullptr);
    SetOwned(false);
    return ok;
}

void WizardFilterSheet::BitField::Setup(const std::string& text, uint32_t mask, UiBall* parent)
{
    m_text = text;
    m_mask = mask;
    if (GetParent() != parent) {
        Detach();
        if (parent)
            parent->AddChild(this);
    }
    Invalidate();
}

bool WizardFilterSheet::BitField::IsLit() const
{
    // One set bit of the mask is enough; a heading stays unlit even when its whole group is set.
    return m_word && !m_heading && (*m_word & m_mask) != 0;
}

bool WizardFilterSheet::BitField::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    UiTheme* theme = UiTheme::Current();
    if (!theme || !m_word)
        return UiBall::Draw(x, y, canvas);
    UiColor face = theme->Color(m_faceColor);
    if (IsLit())
        face = AdjustLuminance(face, LIGHTEN);
    UiFillRect(x, y, canvas, nullptr, face, 255);
    if (m_heading) {
        const UiColor edge = theme->Color(m_edgeColor);
        // A 100 x 30 field gives 2, 2, 98, 28: four strips one pixel thick, the bottom one from y
        // 27 to 28.
        const int32_t l = HEADING_INSET, t = HEADING_INSET, r = Width() - HEADING_INSET, b = Height() - HEADING_INSET;
        const UiRect lines[4] = {{l, t, r, t + 1}, {l, b - 1, r, b}, {l, t, l + 1, b}, {r - 1, t, r, b}};
        UiFillRects(x, y, canvas, lines, 4, edge, 255);
    }
    UiDrawText(x, y, canvas, m_text.c_str(), GetClientRect(), TEXT_CENTRED_LINE, theme->Color(COLOR_TEXT), SmallFont(),
               255);
    return UiBall::Draw(x, y, canvas);
}

// Sets the missing bits first and clears only when all are set. On the Size heading (0x380) with
// 0x80 lit, one press lights the whole group and the next clears it. A press on a single category
// just flips its bit. The mask test below tells them apart: 0x80 & 0x7F is 0, but 0x380 & 0x37F is
// 0x300, so a heading repaints its parent and with it the fields of its group.
bool WizardFilterSheet::BitField::OnLButtonDown(uint32_t flags, int32_t x, int32_t y)
{
    if (UiBall::OnLButtonDown(flags, x, y) || !m_word)
        return true;
    *m_word = (*m_word & m_mask) == m_mask ? *m_word & ~m_mask : *m_word | m_mask;
    // A single category lights alone; a heading changes its whole column.
    if ((m_mask & (m_mask - 1)) == 0 || !GetParent())
        Invalidate();
    else
        GetParent()->Invalidate();
    return true;
}

// ---- ModePage ------------------------------------------------------------------------------------

bool WizardFilterSheet::ModePage::Create(WizardFilterSheet* sheet, const UiRect& rect)
{
    m_sheet = sheet;
    const bool filter = sheet->GetMode() == FILTER;
    bool ok = AddPage(ID_MODE_TAB, "Mode", MODE_TAB_X, TAB_Y, SKIN_SMALL, sheet->EdgeColor(), rect, sheet);
    for (int i = 0; i < 3; ++i) {
        // With a page width of 465 the last panel gets 465 - 244 = 221.
        const int32_t width = i == 2 ? Width() - PANEL_X[i] : PANEL_W;
        PanelBall& panel = m_panels[static_cast<size_t>(i)];
        ok &= panel.Create(PANEL_X[i], 0, width, Height(), sheet->EdgeColor(), 0, this);
        ok &= m_titles[static_cast<size_t>(i)].CreateText(5, 5, width - 10, TITLE_HEIGHT, PANEL_TITLES[i], TitleFont(),
                                                          TEXT_LEFT_LINE, COLOR_TEXT, &panel);
    }
    // Refresh switches the show buttons but not this panel, so the panel stays hidden in
    // engine-settings mode.
    if (!filter)
        m_panels[1].SetVisible(false);
    const int32_t face = sheet->FaceColor();
    ok &= MakeButton(m_enable, ID_ENABLE, "Enable", "Wizard", 25, 40, SKIN_TAB, face, &m_panels[0]);
    ok &= m_categoryText.CreateText(10, 110, PANEL_W - 20, 20, "Wizard Category", SmallFont(), TEXT_LEFT_LINE,
                                    COLOR_TEXT, &m_panels[0]);
    ok &= MakeButton(m_music, ID_MUSIC, "Music-Reverb", nullptr, 10, 145, SKIN_WIDE, face, &m_panels[0]);
    ok &= MakeButton(m_film, ID_FILM, "Film-Reverb", nullptr, 10, 201, SKIN_WIDE, face, &m_panels[0]);
    ok &= MakeButton(m_showFactory, ID_SHOW_FACTORY, "Show", "Factory", 25, 40, SKIN_TAB, face, &m_panels[1]);
    ok &= MakeButton(m_showUser, ID_SHOW_USER, "Show", "User", 25, 96, SKIN_TAB, face, &m_panels[1]);
    ok &= m_format[0].Create(sheet, 20, 40, true);
    ok &= m_format[1].Create(sheet, 20, 85, false);
    ok &= m_format[2].Create(sheet, 20, 120, false);
    m_format[0].Setup("Output Format", WizardFilter::FORMAT_MASK, &m_panels[2]);
    m_format[1].Setup("Mono/Stereo", WizardFilter::MONO_STEREO, &m_panels[2]);
    m_format[2].Setup("Multichannel", WizardFilter::MULTICHANNEL, &m_panels[2]);
    return ok;
}

ButtonBall& WizardFilterSheet::ModePage::Button(int32_t id)
{
    switch (id) {
    case ID_MUSIC: return m_music;
    case ID_FILM: return m_film;
    case ID_SHOW_FACTORY: return m_showFactory;
    case ID_SHOW_USER: return m_showUser;
    default: return m_enable;
    }
}

// Shows the sheet's state on the buttons without changing it. While bit 31 is clear, Enable is the
// one button left visible, and a kind other than 0 or 1 selects neither reverb button.
void WizardFilterSheet::ModePage::Refresh()
{
    const uint32_t word = m_sheet->GetWord();
    const bool valid = (word & WizardFilter::VALID) != 0;
    m_categoryText.SetVisible(valid);
    m_music.SetVisible(valid);
    m_film.SetVisible(valid);
    m_showFactory.SetVisible(valid);
    m_showUser.SetVisible(valid);
    for (BitField& field : m_format)
        field.SetVisible(valid);
    m_enable.SetSelected(valid);
    m_music.SetSelected(WizardFilter::Kind(word) == 0);
    m_film.SetSelected(WizardFilter::Kind(word) == 1);
    m_showFactory.SetSelected(m_sheet->GetShowFactory());
    m_showUser.SetSelected(m_sheet->GetShowUser());
    Invalidate();
}

// A button press changes the sheet's word or flags, then Refresh updates this page from them. The
// Type page is not told; it rebuilds when its tab is opened.
bool WizardFilterSheet::ModePage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE && argument != 0) {
        Refresh();
        return FlipPageBall::Notify(code, sender, argument);
    }
    if (code == NOTIFY_RELEASED)
        return true;
    if (code != NOTIFY_ACTIVATED || !sender)
        return FlipPageBall::Notify(code, sender, argument);
    const uint32_t word = m_sheet->GetWord();
    switch (sender->GetId()) {
    case ID_ENABLE:
        // The XOR flips bit 31 alone, so kind, format and categories survive switching the wizard
        // off and on.
        m_sheet->SetWord(word ^ WizardFilter::VALID);
        break;
    case ID_MUSIC:
        m_sheet->SetWord(WizardFilter::WithKind(word, 0));
        break;
    case ID_FILM:
        m_sheet->SetWord(WizardFilter::WithKind(word, 1));
        break;
    case ID_SHOW_FACTORY:
        m_sheet->ToggleShowFactory();
        break;
    case ID_SHOW_USER:
        m_sheet->ToggleShowUser();
        break;
    default:
        return FlipPageBall::Notify(code, sender, argument);
    }
    Refresh();
    return true;
}

// ---- TypePage ------------------------------------------------------------------------------------

bool WizardFilterSheet::TypePage::Create(WizardFilterSheet* sheet, const UiRect& rect)
{
    m_sheet = sheet;
    bool ok = AddPage(ID_TYPE_TAB, "Type", TYPE_TAB_X, TAB_Y, SKIN_SMALL, sheet->EdgeColor(), rect, sheet);
    SetBackColor(UiTheme::Current() ? UiTheme::Current()->Color(sheet->EdgeColor()) : UiTheme::NO_COLOR);
    ok &= m_heading.CreateText(10, 5, 300, 30, "", TitleFont(), TEXT_LEFT_LINE, COLOR_TEXT, this);
    // All 32 fields are made here with no parent, row 0 as headings; Rebuild attaches the ones the
    // current kind uses.
    for (int c = 0; c < COLUMNS; ++c)
        for (int r = 0; r < ROWS; ++r)
            ok &= Field(c, r).Create(sheet, TYPE_COLUMN_X[c], TYPE_ROW_Y[r], r == 0);
    return ok;
}

WizardFilterSheet::BitField& WizardFilterSheet::TypePage::Field(int column, int row)
{
    // A bad column or row falls back to field (0, 0). The array runs column by column: Field(2, 3)
    // is element 2 * 8 + 3 = 19.
    if (column < 0 || column >= COLUMNS || row < 0 || row >= ROWS)
        column = row = 0;
    return m_fields[static_cast<size_t>(column * ROWS + row)];
}

void WizardFilterSheet::TypePage::Rebuild()
{
    // Everything comes off first because the kinds differ in length: Film-Reverb has a fourth
    // Source item, and its Effect field would otherwise stay on the page after a change to
    // Music-Reverb.
    for (BitField& field : m_fields)
        field.Detach();
    const uint32_t word = m_sheet->GetWord();
    if ((word & WizardFilter::VALID) == 0) {
        m_heading.SetText("Wizard Disabled", true);
        Invalidate();
        return;
    }
    m_heading.SetText(WizardFilter::Kind(word) == 0 ? "Music-Reverb" : "Film-Reverb", true);
    std::string text;
    uint32_t mask = 0;
    // GetGroupItem refuses items above 4 and null table entries, so those fields stay detached.
    for (int group = 0; group < COLUMNS; ++group)
        for (int item = 0; item < ROWS; ++item)
            if (WizardFilter::GetGroupItem(word, group, item, text, mask))
                Field(group, item).Setup(text, mask, this);
    Invalidate();
}

bool WizardFilterSheet::TypePage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // The Mode page may have changed the kind or the valid bit since the last visit.
    if (code == NOTIFY_PAGE_ACTIVE && argument != 0)
        Rebuild();
    return FlipPageBall::Notify(code, sender, argument);
}

// ---- the sheet -----------------------------------------------------------------------------------

WizardFilterSheet::WizardFilterSheet() = default;
WizardFilterSheet::~WizardFilterSheet() = default;

// The mode is stored first because the colours and the Mode page's layout depend on it while the
// controls are made. A null page gives a width and height of 0. The word starts at 0, so the
// wizard counts as disabled until Open loads another.
bool WizardFilterSheet::Setup(Mode mode, UiBall* page)
{
    m_mode = mode;
    m_word = 0;
    m_showFactory = m_showUser = true;
    const int32_t w = page ? page->Width() : 0;
    const int32_t h = page ? page->Height() : 0;
    bool ok = UiBall::Create(1, 0, 0, w, h, 0, true, nullptr);
    SetOwned(false);
    const UiRect rect(PAGE_LEFT, PAGE_TOP, PAGE_RIGHT, h);
    ok &= m_heading.CreateText(20, 10, 200, 50, "Recall Wizard Settings", TitleFont(), TEXT_LEFT_LINE, COLOR_TEXT,
                               this);
    ok &= m_modePage.Create(this, rect);
    ok &= m_typePage.Create(this, rect);
    ok &= m_ok.Create(ID_OK, "OK", w - BUTTON_INSET, h - OK_RISE, SKIN_LARGE, FaceColor(), this);
    ok &= m_cancel.Create(ID_CANCEL, "Cancel", w - BUTTON_INSET, h - BUTTON_INSET, SKIN_LARGE, EdgeColor(), this);
    SetAnswerButtons(&m_ok, &m_cancel);
    m_modePage.SetActive(true);
    return ok;
}

// The word and flags must be stored before the pages are updated, as the pages read them back from
// the sheet. Open does not choose a tab, so it updates both pages.
void WizardFilterSheet::Open(int engine, UiBall* page, uint32_t word, bool showFactory, bool showUser)
{
    m_engine = engine;
    m_word = word;
    m_showFactory = showFactory;
    m_showUser = showUser;
    if (m_mode == ENGINE_SETTINGS) {
        char text[48];
        std::snprintf(text, sizeof text, "Engine %d Wizard Settings", engine);
        m_heading.SetText(text, true);
    }
    AttachTo(page);
    m_modePage.Refresh();
    m_typePage.Rebuild();
    Notify(NOTIFY_PAGE_ACTIVE, this, 1);
    Invalidate();
}

bool WizardFilterSheet::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED && sender) {
        // Tabs are told apart by address because ids repeat: ID_MODE_TAB and the Mode page's
        // ID_ENABLE are both 1000.
        if (sender == &m_modePage.Tab()) {
            m_typePage.SetActive(false);
            m_modePage.SetActive(true);
            return true;
        }
        if (sender == &m_typePage.Tab()) {
            m_modePage.SetActive(false);
            m_typePage.SetActive(true);
            return true;
        }
        // Of the activations that reach this point, those of OK and Cancel go on to the base
        // class; the others end here.
        if (sender != &m_ok && sender != &m_cancel)
            return true;
    }
    if (code == NOTIFY_RELEASED)
        return true;
    return UiBall::Notify(code, sender, argument);
}
