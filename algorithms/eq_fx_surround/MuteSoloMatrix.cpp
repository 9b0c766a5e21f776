/*
 * Turns presses on a grid of buttons into changes of the channels' parameter words, and paints the
 * buttons back from those words. No mute or solo state is stored here: Refresh reads each word
 * through the device. Create has to run first, as it stores the editor, the row and column counts
 * and the word ids that the other methods use. A press or a reported change repaints the whole
 * matrix, because one solo alters the look of every mute in its row.
 */
#include "algorithms/eq_fx_surround/MuteSoloMatrix.h"

#include "device/AlgoBall.h"
#include "device/DeviceBaseBall.h"
#include "device/params/ParamGroupBase.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"

#include <algorithm>

// A solo in the row changes the colour only; the latch still follows bit 0. Word 0 is latched with
// or without a solo, and word 2 (soloed but not sounding) counts as muted too.
MuteSoloMatrix::Look MuteSoloMatrix::MuteLook(int32_t word, bool rowSoloed)
{
    const bool muted = (word & SOUNDING) == 0;
    if (rowSoloed)
        return Look{muted, COLOR_BACKGROUND, UiTheme::NO_COLOR};
    return muted ? Look{true, COLOR_NONE, MUTED_COLOR} : Look{false, COLOR_FACE, UiTheme::NO_COLOR};
}

// Bit 0 plays no part, so words 2 and 3 look alike. A look names either a theme colour index or a
// colour of its own, with COLOR_NONE or NO_COLOR in the other place.
MuteSoloMatrix::Look MuteSoloMatrix::SoloLook(int32_t word)
{
    return (word & SOLOED) ? Look{true, COLOR_NONE, SOLO_COLOR} : Look{false, COLOR_FACE, UiTheme::NO_COLOR};
}

bool MuteSoloMatrix::Create(int32_t x, int32_t y, int32_t width, int32_t height, UiBall* page, AlgoBall* editor,
                            std::span<const int32_t> inWords, std::span<const int32_t> outWords,
                            std::span<const char* const> labels)
{
    // The pointer is kept and used on later presses and repaints, so the editor must outlive this
    // use.
    m_editor = editor;
    // With outputs only, the row keeps index 1, so output channels use slots 6 to 11 in both
    // layouts.
    m_firstRow = inWords.empty() ? 1 : 0;
    // The shortest list sets the columns of both rows: six input words, two output words and six
    // labels give two columns. This also keeps the indexing below inside every list.
    m_count = static_cast<int>(std::min({inWords.empty() ? outWords.size() : inWords.size(), outWords.size(),
                                         labels.size(), static_cast<size_t>(MAX_CHANNELS)}));
    bool ok = UiBall::Create(1, x, y, width, height, UiLayout{}, true, page);
    // Integer half. For height 301 the input panel is 150 high and the output panel takes the
    // remaining 151, so no row of pixels is lost.
    const int32_t g = height / 2;
    DeviceBaseBall* device = editor ? editor->GetDevice() : nullptr;
    // Without a device the buttons are still created, and their links are bound to null.
    ParamGroupBase* group = device ? device->GetParamGroup(editor->m_PresetType, editor->m_ParamGroup) : nullptr;
    UiTheme* theme = UiTheme::Current();
    static constexpr const char* kTitles[] = {"Inputs", "Outputs"};
    for (int row = m_firstRow; row < 2; ++row) {
        PanelBall& panel = m_panels[static_cast<size_t>(row)];
        const int32_t top = m_firstRow == 1 ? 0 : row * g;
        ok = panel.Create(0, top, width, row == 0 ? g : height - top, COLOR_INSET, PanelBall::BORDER_BOTTOM, this)
             && ok;
        ok = m_titles[static_cast<size_t>(row)].CreateLabel(10, 5, kTitles[row],
                                                            theme ? theme->GetFont(UiTheme::FONT_BOLD_16) : nullptr,
                                                            COLOR_TEXT, &panel) && ok;
        const std::span<const int32_t> words = row == 0 ? inWords : outWords;
        for (int k = 0; k < m_count; ++k) {
            // One slot number serves the words, links and buttons. The third output (row 1, k 2)
            // has slot 8, so its mute has id 1008 and its solo id 1020.
            const int c = row * MAX_CHANNELS + k;
            const int32_t bx = 10 + 60 * k;
            ButtonBall& mute = Mute(row, k);
            ButtonBall& solo = Solo(row, k);
            ok = mute.Create(FIRST_ID + c, nullptr, bx, 35, SKIN_NORMAL, COLOR_FACE, &panel) && ok;
            ok = solo.Create(FIRST_ID + 2 * MAX_CHANNELS + c, nullptr, bx, 91, SKIN_NORMAL, COLOR_FACE, &panel) && ok;
            mute.SetTexts("Mute", labels[static_cast<size_t>(k)], nullptr);
            solo.SetTexts("Solo", labels[static_cast<size_t>(k)], nullptr);
            m_words[static_cast<size_t>(c)] = words[static_cast<size_t>(k)];
            ParamLink& link = m_links[static_cast<size_t>(c)];
            // One link per channel is enough, as a single word carries both bits; the mute button
            // owns it for the pair.
            link.SetOwner(&mute);
            link.Bind(group ? group->GetParam(words[static_cast<size_t>(k)]) : nullptr);
        }
    }
    // Must follow the loop, since painting reads the word ids stored there.
    Refresh();
    return ok;
}

// Without an editor or a device the channel reads as sounding and not soloed, so the buttons
// appear unlatched.
int32_t MuteSoloMatrix::Word(int channel)
{
    DeviceBaseBall* device = m_editor ? m_editor->GetDevice() : nullptr;
    return device ? device->GetParamValue(m_editor->m_PresetType, m_editor->m_ParamGroup,
                                          m_words[static_cast<size_t>(channel)])
                  : SOUNDING;
}

// Compares addresses, not ids, and searches only the rows and columns that Create filled. Mute and
// solo of a channel give the same slot.
int MuteSoloMatrix::ChannelOf(UiBall* sender) const
{
    for (int row = m_firstRow; row < 2; ++row)
        for (int k = 0; k < m_count; ++k) {
            const size_t c = static_cast<size_t>(row * MAX_CHANNELS + k);
            if (sender == &m_mute[c] || sender == &m_solo[c])
                return static_cast<int>(c);
        }
    return -1;
}

// Two passes per row: the solos must all be read before the first mute is painted, because a solo
// in the last column also recolours the first mute. The rows don't affect each other.
void MuteSoloMatrix::Refresh()
{
    for (int row = m_firstRow; row < 2; ++row) {
        bool soloed = false;
        for (int k = 0; k < m_count; ++k) {
            const Look look = SoloLook(Word(row * MAX_CHANNELS + k));
            ButtonBall& solo = Solo(row, k);
            solo.SetSelected(look.latched);
            solo.SetColor(look.colorIndex, look.color, 255);
            soloed = soloed || look.latched;
        }
        for (int k = 0; k < m_count; ++k) {
            const Look look = MuteLook(Word(row * MAX_CHANNELS + k), soloed);
            ButtonBall& mute = Mute(row, k);
            mute.SetSelected(look.latched);
            mute.SetColor(look.colorIndex, look.color, 255);
        }
    }
}

bool MuteSoloMatrix::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    const int c = ChannelOf(sender);
    if (code == NOTIFY_ACTIVATED && c >= 0) {
        const bool solo = sender == &m_solo[static_cast<size_t>(c)];
        // The word is read afresh, so the other bit survives the toggle: from word 3 a mute press
        // sends 2 and a solo press sends 1.
        if (DeviceBaseBall* device = m_editor ? m_editor->GetDevice() : nullptr)
            device->ChangeParamValue(m_editor->m_PresetType, m_editor->m_ParamGroup,
                                     m_words[static_cast<size_t>(c)], Pressed(Word(c), solo));
        Refresh();
        return true;
    }
    if (code == NOTIFY_PARAM_CHANGED && c >= 0) {
        Refresh();
        return true;
    }
    // Repaints when the page becomes active, then still passes the notification on to the base
    // class.
    if (code == NOTIFY_PAGE_ACTIVE && argument != 0)
        Refresh();
    return UiBall::Notify(code, sender, argument);
}
