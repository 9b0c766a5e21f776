/*
 * Runs a noise-reduction editor with three main pages, where the Model page holds seven sub-pages,
 * a few for each of three models. Parameter values are the shared state: widgets are bound to
 * them, ParamLinks report their changes under an owner widget, and each Notify picks the refresh
 * to run by comparing the sender with that owner. The refresh methods then read the current values
 * again and set texts, colours and visibility from them, so they can be called at any time. Pages
 * must be added to their parent before their contents are created, because sizes and parameters
 * are looked up through the page.
 */
#include "algorithms/eq_fx_surround/AlgoPyriteBall.h"

#include "algorithms/eq_fx_surround/ParamGroupPyrite.h"
#include "device/DeviceBaseBall.h"
#include "device/pages/AlgoFaderMap.h"
#include "device/pages/PageBuilder.h"
#include "device/params/ParamGroupBase.h"
#include "ui/ThemeColors.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"

#include <cstdio>

namespace {

using P = ParamGroupPyrite;

constexpr int32_t PAGE_LEFT = 72;
constexpr int32_t PAGE_WIDTH = 430;
constexpr int32_t METER_WIDTH = 80;
constexpr int32_t STATUS_WIDTH = 90;
// Panels start at x = 10 and so end at 335, five pixels before the status column, which begins at
// 430 - 90 = 340.
constexpr int32_t PANEL_WIDTH = PAGE_WIDTH - 105;
constexpr UiColor LIT_COLOR = THEME_AMBER;
constexpr UiColor ALARM_COLOR = THEME_RED;
constexpr uint32_t TEXT_CENTRED = 1;
constexpr uint32_t TEXT_BOX_LINE = 37;   // centred both ways on one line

constexpr FaderRow kFaderPages[] = {{P::MODEL, P::MODE, P::INPUT_1, P::INPUT_2, P::TRIM_START, P::TRIM_END}};
constexpr AlgoFaderMap kFaders{kFaderPages, {}};
static_assert(CheckFaderMap(kFaders));

constexpr PagePlace kSetup[] = {Field({10, 35, 100}, P::MODEL), Field({120, 35, 100}, P::MODE)};
constexpr PagePlace kTrims[] = {Field({10, 35, 100}, P::INPUT_1), Field({120, 35, 100}, P::INPUT_2)};
constexpr UiTheme::FontId LABEL_FONT = UiTheme::FONT_BOLD_12;
constexpr PagePlace Label(int32_t x, int32_t y, const char* text)
{
    return Text({x, y, 220, 15}, text).Font(LABEL_FONT);
}
// The five controls get widget ids because PrintPage looks them up later by id, to hide, disable
// or recognise them.
constexpr PagePlace kPrint[] = {
    Toggle({10, 35}, P::CAPTURE).Skin(SKIN_TAB).Id(AlgoPyriteBall::PrintPage::CAPTURE_BUTTON),
    Label(100, 45, "Press capture to start recording"),
    Label(100, 60, "engine input to noise print buffer."),
    Toggle({10, 115}, P::PLAY).Skin(SKIN_TAB).Id(AlgoPyriteBall::PrintPage::PLAY_BUTTON),
    Label(100, 125, "Press play to output current print,"),
    Label(100, 140, "and trim the loop points."),
    Field({100, 185, 90}, P::TRIM_START).Id(AlgoPyriteBall::PrintPage::TRIM_START_FIELD),
    Field({200, 185, 90}, P::TRIM_END).Id(AlgoPyriteBall::PrintPage::TRIM_END_FIELD),
    Toggle({10, 265}, P::CALCULATE).Skin(SKIN_TAB).Id(AlgoPyriteBall::PrintPage::CALCULATE_BUTTON),
    Label(100, 275, "Press calculate to update algorithm"),
    Label(100, 290, "with the trimmed noise print."),
};
static_assert(CheckPagePlaces(kSetup) && CheckPagePlaces(kTrims) && CheckPagePlaces(kPrint));

constexpr const char* kModelTitles[] = {"Basic Noise Reduction", "Multiband Noise Reduction",
                                        "Multitype Noise Reduction"};
constexpr const char* kBandCaptions[] = {"Lo Band", "Mid Band", "Hi Band"};
constexpr const char* kBandNames[] = {"Lo", "Mid", "Hi"};
// The sub-pages by id - 1000: model, channel (2: both), tab text, tab x.
struct SubPageRow {
    int32_t model;
    int32_t channel;
    const char* tab;
    int32_t tabX;
};
// The index is the sub-page id less 1000, so the rows must stay in id order. Only the second model
// has a third page, the one whose channel is 2.
constexpr SubPageRow kSubPages[] = {
    {0, 0, "Left", 20}, {0, 1, "Right", 76}, {1, 0, "Left", 20}, {1, 1, "Right", 76},
    {1, 2, "Xover", 132}, {2, 0, "Left", 20}, {2, 1, "Right", 76},
};
// The sub-pages of each model, by id.
constexpr int32_t kModelFirst[] = {1000, 1002, 1005};
constexpr int32_t kModelLast[] = {1001, 1004, 1006};

// Gives null when no theme is current, so callers pass a null font on in that case.
Font* ThemeFont(UiTheme::FontId id)
{
    UiTheme* theme = UiTheme::Current();
    return theme ? theme->GetFont(id) : nullptr;
}

// Gives null when the widget has no editor or the editor has no group of its own. Callers hand the
// result straight to Create or Bind.
Param* GroupParam(UiBall* within, int32_t id)
{
    AlgoBall* editor = FindAlgoBall(within);
    ParamGroupBase* group = editor ? editor->OwnGroup() : nullptr;
    return group ? group->GetParam(id) : nullptr;
}

// A missing editor reads as 0, which the callers take as the first model, left/right mode or not
// linked, depending on the parameter.
int32_t ReadValue(UiBall* within, int32_t id)
{
    AlgoBall* editor = FindAlgoBall(within);
    return editor ? editor->OwnValue(id) : 0;
}

// The -1 lets Notify reject foreign ids before it asks SubPage, which would answer them with the
// first sub-page.
int32_t ModelOfSubPage(int32_t id)
{
    return id >= 1000 && id < 1007 ? kSubPages[id - 1000].model : -1;
}

}  // namespace

// ---- status panel --------------------------------------------------------------------------------

AlgoPyriteBall::StatusLook AlgoPyriteBall::LookOf(int32_t value)
{
    // Only the low 16 bits are compared with the known states, while the fallback text prints the
    // whole value.
    switch (static_cast<uint16_t>(value)) {
    case P::NO_PRINT: return {"No Print", ALARM_COLOR};
    case P::RECORDING: return {"Recording", LIT_COLOR};
    case P::CALCULATING: return {"Calculating", LIT_COLOR};
    case P::FAILED: return {"Error", ALARM_COLOR};
    case P::RUNNING: return {"Running", UiTheme::NO_COLOR};
    default: break;
    }
    // The longest text is "Err: " with an eleven-character number, 17 bytes with the terminator,
    // so it fits. The returned look holds a string and does not point into this buffer.
    char text[24];
    std::snprintf(text, sizeof text, "Err: %d", value);
    return {text, ALARM_COLOR};
}

// The owners tell the two links apart in Notify: the colour box stands for a status change, the
// mid/side button for a mode change.
AlgoPyriteBall::StatusPanel::StatusPanel()
{
    m_statusLink.SetOwner(&m_colorBox);
    m_modeLink.SetOwner(&m_midSide);
}

// The owners are members of this panel, so the links let go before any member is destroyed.
AlgoPyriteBall::StatusPanel::~StatusPanel()
{
    m_statusLink.Unbind();
    m_modeLink.Unbind();
}

// Reads the page's size to stand at its right edge from y = 70 down, so the page must already have
// been added. A null page is refused; any later failure only turns the result false.
bool AlgoPyriteBall::StatusPanel::Create(UiBall* page)
{
    if (!page)
        return false;
    const int32_t w = page->Width(), h = page->Height();
    bool ok = PanelBall::Create(w - STATUS_WIDTH, 70, STATUS_WIDTH, h - 70, COLOR_INSET, 8, page);
    ok = m_caption.CreateText(10, 5, 70, 30, "Status", ThemeFont(UiTheme::FONT_BOLD_16), TEXT_CENTRED, COLOR_TEXT,
                              this) && ok;
    // The frame is 80 by 30 and the colour box inside it 76 by 26, which leaves a two-pixel border
    // around the status colour.
    ok = m_frame.Create(5, 35, 80, 30, COLOR_BACKGROUND, this) && ok;
    ok = m_colorBox.Create(2, 2, 76, 26, COLOR_BACKGROUND, &m_frame) && ok;
    ok = m_text.CreateText(0, 0, m_colorBox.Width(), m_colorBox.Height(), nullptr, ThemeFont(UiTheme::FONT_BOLD_12),
                           TEXT_BOX_LINE, COLOR_TEXT, &m_colorBox) && ok;
    // RefreshStatus writes to the box and the text, so both exist before the status is linked.
    m_statusLink.Bind(GroupParam(page, P::STATUS));
    ok = m_listenCaption.CreateText(10, 120, 70, 30, "Listen", ThemeFont(UiTheme::FONT_BOLD_16), TEXT_CENTRED,
                                    COLOR_TEXT, this) && ok;
    ok = m_removed.Create(GroupParam(page, P::LISTEN_REMOVED), 10, 150, SKIN_TAB, this) && ok;
    ok = m_midSide.Create(GroupParam(page, P::LISTEN_MS), 10, 210, SKIN_TAB, this) && ok;
    m_modeLink.Bind(GroupParam(page, P::MODE));
    return ok;
}

void AlgoPyriteBall::StatusPanel::RefreshStatus()
{
    const StatusLook look = LookOf(ReadValue(this, P::STATUS));
    m_colorBox.SetColor(look.color);
    m_text.SetText(look.text.c_str(), true);
}

void AlgoPyriteBall::StatusPanel::RefreshListen()
{
    // Listening to mid or side has a meaning only in mid/side mode, so the button is hidden while
    // MODE is 0.
    m_midSide.SetVisible(ReadValue(this, P::MODE) != 0);
}

bool AlgoPyriteBall::StatusPanel::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // Both parts are brought up to date when the page comes up; after that, each link refreshes
    // only its own part. The notification goes on to the base in every case.
    if (code == NOTIFY_PAGE_ACTIVE && argument != 0) {
        RefreshStatus();
        RefreshListen();
    } else if (code == NOTIFY_PARAM_CHANGED && sender == &m_colorBox) {
        RefreshStatus();
    } else if (code == NOTIFY_PARAM_CHANGED && sender == &m_midSide) {
        RefreshListen();
    }
    return UiBall::Notify(code, sender, argument);
}

// ---- Main and Print pages ------------------------------------------------------------------------

bool AlgoPyriteBall::MainPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect,
                                          AlgoBall* editor)
{
    const AlgoPanel panels[] = {
        {{10, 70, PANEL_WIDTH, 140}, "Noise Reduction Setup", kSetup},
        {{10, 210, PANEL_WIDTH, 0}, "Input Trim", kTrims},
    };
    bool ok = TablePage::CreatePage(id, tabX, tabY, rect, AlgoPage{"Main", nullptr, true, panels}, editor);
    // The status panel comes last because it takes its place from the size the page has been
    // given. Writing Create before "&& ok" builds it even if the page reported a failure.
    return m_status.Create(this) && ok;
}

bool AlgoPyriteBall::PrintPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect,
                                           AlgoBall* editor)
{
    const AlgoPanel panels[] = {{{10, 10, PANEL_WIDTH, 0}, "Noise Print", kPrint}};
    bool ok = TablePage::CreatePage(id, tabX, tabY, rect, AlgoPage{"Print", nullptr, false, panels}, editor);
    ok = m_model.Create(GroupParam(this, P::MODEL), Width() - STATUS_WIDTH, 10, STATUS_WIDTH, this) && ok;
    return m_status.Create(this) && ok;
}

ParamButton* AlgoPyriteBall::PrintPage::Button(int32_t widgetId)
{
    // The cast gives null both for an id that is not found and for a widget of another kind, so
    // callers test the pointer.
    return dynamic_cast<ParamButton*>(FindPlace(this, widgetId));
}

ParamField* AlgoPyriteBall::PrintPage::TrimField(int32_t widgetId)
{
    return dynamic_cast<ParamField*>(FindPlace(this, widgetId));
}

// Playback of the print decides what can be used: the trim fields work only while it plays, and
// the capture button is hidden for that time. With PLAY at 1 the trims are enabled and capture is
// gone.
void AlgoPyriteBall::PrintPage::RefreshPlay()
{
    const bool playing = ReadValue(this, P::PLAY) != 0;
    for (int32_t field : {TRIM_START_FIELD, TRIM_END_FIELD})
        if (ParamField* trim = TrimField(field))
            trim->SetDisabled(!playing);
    if (ParamButton* capture = Button(CAPTURE_BUTTON))
        capture->SetVisible(!playing);
}

bool AlgoPyriteBall::PrintPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // The test for a sender comes first because Button may return null, and a null sender would
    // then count as the play button.
    if ((code == NOTIFY_PAGE_ACTIVE && argument != 0)
        || (code == NOTIFY_PARAM_CHANGED && sender && sender == Button(PLAY_BUTTON)))
        RefreshPlay();
    return TablePage::Notify(code, sender, argument);
}

// ---- Model page ----------------------------------------------------------------------------------

bool AlgoPyriteBall::ModelPage::ChannelPage::Create(int32_t model, int32_t channel)
{
    m_model = model;
    // Both channels use the same layout; the second one's parameters lie CHANNEL_STEP further on,
    // and this offset is added to each id below.
    const int32_t c = P::CHANNEL_STEP * channel;
    Tab().SetTabColor(COLOR_INSET, 0);
    bool ok = m_panel.Create(0, 0, Width(), Height(), COLOR_INSET, 8, this);
    ok = m_title.CreateText(10, 5, Width() - 20, 30, nullptr, ThemeFont(UiTheme::FONT_BOLD_16), 0, COLOR_TEXT,
                            &m_panel) && ok;
    // Needs m_model, which picks the first half of the title, and so comes after it has been set.
    SetTitle(channel);
    // Takes the slot in m_fields, the first channel's parameter id and the place, and folds each
    // result into ok. The branches below must give each field a slot of its own.
    const auto field = [&](int k, int32_t id, int32_t x, int32_t y, int32_t width) {
        ok = m_fields[static_cast<size_t>(k)].Create(GroupParam(this, id + c), x, y, width, &m_panel) && ok;
    };
    // Four fields in one column: ids 11 to 14 at y = 35, 95, 155 and 215.
    if (model == 0) {
        for (int k = 0; k < 4; ++k)
            field(k, 11 + k, 10, 35 + 60 * k, 110);
    } else if (model == 1) {
        // Three bands of four fields, numbered band by band from id 26. For b = 2 and k = 1 that
        // is slot 9, id 35, at x = 220 and y = 115.
        for (int b = 0; b < 3; ++b) {
            ok = m_bandCaptions[static_cast<size_t>(b)].CreateText(10 + 100 * b, 35, 95, 20, kBandCaptions[b],
                                                                   ThemeFont(UiTheme::FONT_BOLD_12), TEXT_CENTRED,
                                                                   COLOR_TEXT, &m_panel) && ok;
            for (int k = 0; k < 4; ++k)
                field(4 * b + k, 26 + 4 * b + k, 10 + 105 * b, 55 + 60 * k, 95);
        }
    } else {
        // Ids 15 to 17 form the top row, and 18 to 20 go down the left side below it, at y = 95,
        // 155 and 215.
        field(0, 15, 10, 35, 95);
        field(1, 16, 115, 35, 95);
        field(2, 17, 220, 35, 95);
        for (int k = 0; k < 3; ++k)
            field(3 + k, 18 + k, 10, 95 + 60 * k, 95);
    }
    return ok;
}

void AlgoPyriteBall::ModelPage::ChannelPage::SetTitle(int32_t channel)
{
    // While linked, the first channel's page stands for both, so only its suffix depends on the
    // link. The first model in left/right mode then reads "Basic Noise Reduction - L & R" when
    // linked and "Basic Noise Reduction - Left" when not.
    const bool midSide = ReadValue(this, P::MODE) != 0;
    const bool linked = ReadValue(this, P::LINK) != 0;
    const char* suffix = channel != 0 ? (midSide ? " - Side" : " - Right")
                                      : (midSide ? (linked ? " - M/S" : " - Mid") : (linked ? " - L & R" : " - Left"));
    m_title.SetText((std::string(kModelTitles[m_model]) + suffix).c_str(), true);
}

bool AlgoPyriteBall::ModelPage::MBandXOverPage::Create()
{
    Tab().SetTabColor(COLOR_INSET, 0);
    bool ok = m_panel.Create(0, 0, Width(), Height(), COLOR_INSET, 8, this);
    ok = m_title.CreateLabel(10, 5, "Multiband Noise Reduction - Xover", ThemeFont(UiTheme::FONT_BOLD_16), COLOR_TEXT,
                             &m_panel) && ok;
    // Even entries go to the left and odd ones to the right; the first two make the upper row at y
    // = 35, the others the second channel's row at y = 175. Refresh relies on this order when it
    // hides fields 2 and 3.
    constexpr int32_t kIds[] = {P::LO_XOVER_1, P::HI_XOVER_1, P::LO_XOVER_2, P::HI_XOVER_2};
    for (int k = 0; k < 4; ++k)
        ok = m_fields[static_cast<size_t>(k)].Create(GroupParam(this, kIds[k]), k % 2 ? 165 : 55, k < 2 ? 35 : 175,
                                                     100, &m_panel) && ok;
    for (int r = 0; r < 2; ++r) {
        for (int j = 0; j < 3; ++j) {
            ParamButton& band = BandSwitch(r, j);
            ok = band.Create(GroupParam(this, P::BAND_ON_1 + P::CHANNEL_STEP * r + j), 30 + 105 * j, 95 + 140 * r,
                             SKIN_NORMAL, &m_panel) && ok;
            band.SetTexts("Mute", kBandNames[j], nullptr);
            // The parameter says that a band is on, but the button shows a mute, so the values are
            // swapped: 1 is the button's off state and 0 its lit state.
            band.SetOffOnValues(1, 0);
            band.SetColors(UiTheme::NO_COLOR, LIT_COLOR);
        }
    }
    return ok;
}

// While linked, the second channel's crossovers and band switches are hidden. A field gives up its
// selection before it disappears, so that no hidden field stays selected.
void AlgoPyriteBall::ModelPage::MBandXOverPage::Refresh()
{
    const bool linked = ReadValue(this, P::LINK) != 0;
    for (int k = 2; k < 4; ++k) {
        if (linked)
            Field(k).ReleaseSelection();
        Field(k).SetVisible(!linked);
    }
    for (int j = 0; j < 3; ++j)
        BandSwitch(1, j).SetVisible(!linked);
}

bool AlgoPyriteBall::ModelPage::MBandXOverPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // This covers only the page coming up. Changes of the link while it is shown arrive through
    // ModelPage::Refresh, which calls Refresh here.
    if (code == NOTIFY_PAGE_ACTIVE && argument != 0)
        Refresh();
    return UiBall::Notify(code, sender, argument);
}

// Both links share the link button as owner, so a change of LINK or MODE reaches Notify with the
// same sender and leads to the same full refresh.
AlgoPyriteBall::ModelPage::ModelPage()
{
    m_linkLink.SetOwner(&m_link);
    m_modeLink.SetOwner(&m_link);
}

AlgoPyriteBall::ModelPage::~ModelPage()
{
    m_linkLink.Unbind();
    m_modeLink.Unbind();
}

// Gives a page for any id: the crossover page is picked out first because it is not a channel
// page, and an id outside the range falls back to the first sub-page.
FlipPageBall& AlgoPyriteBall::ModelPage::SubPage(int32_t id)
{
    if (id == MBAND_XOVER)
        return m_xover;
    const int32_t k = id >= BASIC_1 && id <= MTYPE_2 ? id - BASIC_1 : 0;
    return Channel(kSubPages[k].model, kSubPages[k].channel);
}

int32_t AlgoPyriteBall::ModelPage::Value(int32_t id)
{
    return ReadValue(this, id);
}

bool AlgoPyriteBall::ModelPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect,
                                           AlgoBall* editor)
{
    bool ok = AddPage(id, "Model", tabX, tabY, SKIN_NORMAL, COLOR_FACE, rect, editor);
    const int32_t w = Width(), h = Height();
    ok = m_model.Create(GroupParam(this, P::MODEL), w - STATUS_WIDTH, 10, STATUS_WIDTH, this) && ok;
    ok = m_status.Create(this) && ok;
    // The right edge lies at 430 - 95 = 335, level with the panels of the other pages, so the
    // sub-pages stay clear of the status column.
    const UiRect area(10, 70, w - 95, h);
    for (int32_t sub = BASIC_1; sub <= MTYPE_2; ++sub) {
        const SubPageRow& row = kSubPages[sub - BASIC_1];
        FlipPageBall& page = SubPage(sub);
        // The page is added first because Create reads its width and height and finds its
        // parameters through it.
        ok = page.AddPage(sub, row.tab, row.tabX, 10, SKIN_NORMAL, COLOR_FACE, area, this) && ok;
        ok = (sub == MBAND_XOVER ? m_xover.Create() : Channel(row.model, row.channel).Create(row.model, row.channel))
             && ok;
    }
    ok = m_link.Create(LINK_BUTTON, "Link", w - 155, 10, SKIN_NORMAL, COLOR_FACE, this) && ok;
    m_linkLink.Bind(GroupParam(this, P::LINK));
    m_modeLink.Bind(GroupParam(this, P::MODE));
    // Each model starts with its first sub-page; Refresh shows the remembered one when that model
    // is in use.
    m_remembered = {BASIC_1, MBAND_1, MTYPE_1};
    return ok;
}

void AlgoPyriteBall::ModelPage::Refresh()
{
    const int32_t model = Value(P::MODEL);
    const bool linked = Value(P::LINK) != 0;
    const bool midSide = Value(P::MODE) != 0;
    for (int32_t sub = BASIC_1; sub <= MTYPE_2; ++sub) {
        const SubPageRow& row = kSubPages[sub - BASIC_1];
        // A tab shows only for the current model, and the second channel's tab also needs the link
        // to be off. The crossover tab has channel 2 and so stays in view while linked.
        SubPage(sub).ShowTab(row.model == model && !(row.channel == 1 && linked));
    }
    for (int32_t m = 0; m < 3; ++m) {
        Channel(m, 0).Tab().SetTexts(midSide ? (linked ? "M/S" : "M") : (linked ? "L & R" : "Left"), nullptr, nullptr);
        Channel(m, 1).Tab().SetTexts(midSide ? "S" : "Right", nullptr, nullptr);
    }
    for (int32_t c = 0; c < 2; ++c)
        for (int32_t m = 0; m < 3; ++m)
            Channel(m, c).SetTitle(c);
    // A model value outside the table changes no page, which also keeps the array indices valid.
    if (model >= 0 && model < 3) {
        int32_t& remembered = m_remembered[static_cast<size_t>(model)];
        // In each model the second channel's page has the first id plus one: 1001, 1003 and 1006.
        // Linking hides that page's tab, so the choice moves to the first channel, or the view
        // would stay on a page without a tab.
        if (linked && remembered == kModelFirst[model] + 1)
            remembered = kModelFirst[model];
        for (int32_t sub = kModelFirst[model]; sub <= kModelLast[model]; ++sub)
            SubPage(sub).SetActive(sub == remembered);
    }
    // The button's look follows the parameter and not the press, since pressing it only opens a
    // question.
    m_link.SetColor(linked ? COLOR_NONE : COLOR_FACE, linked ? LIT_COLOR : UiTheme::NO_COLOR, 255);
    m_link.SetSelected(linked);
    m_xover.Refresh();
}

bool AlgoPyriteBall::ModelPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // Activation is tried in order as a sub-page tab, as the link button and as an answer to the
    // open question; what none of them takes goes on to the base.
    if (code == NOTIFY_ACTIVATED && sender) {
        const int32_t id = sender->GetId();
        const int32_t model = ModelOfSubPage(id);
        if (model >= 0 && sender == &SubPage(id).Tab()) {
            // The model's other pages are switched off before the chosen one is switched on, and
            // the choice is stored so that the next Refresh keeps it.
            for (int32_t sub = kModelFirst[model]; sub <= kModelLast[model]; ++sub)
                if (sub != id)
                    SubPage(sub).SetActive(false);
            SubPage(id).SetActive(true);
            m_remembered[static_cast<size_t>(model)] = id;
            return true;
        }
        if (sender == &m_link) {
            AlgoBall* editor = FindAlgoBall(this);
            const ParamAddress link{editor ? editor->m_PresetType : uint8_t{0}, editor ? editor->m_ParamGroup : uint8_t{0},
                                    P::LINK};
            // LINK is not written here: its address goes to the question, whose wording depends on
            // the mode. Once the value changes, m_linkLink reports it and Refresh redraws the tabs
            // and the button.
            m_question.Press(this, Value(P::MODE) != 0 ? LINK_QUESTION_MS : LINK_QUESTION_LR, link, 1, 0);
            return true;
        }
        if (m_question.Answer(sender))
            return true;
    } else if (code == NOTIFY_PARAM_CHANGED && (sender == &m_model || sender == &m_link)) {
        Refresh();
    } else if (code == NOTIFY_PAGE_ACTIVE && argument != 0) {
        Refresh();
    }
    return UiBall::Notify(code, sender, argument);
}

// ---- the editor ----------------------------------------------------------------------------------

AlgoPyriteBall::AlgoPyriteBall(int32_t engine, uint8_t presetType, uint8_t algorithm)
    : AlgoBall(engine, presetType, algorithm)
{
    SetChannelsStereo(0);
    SetChannelsStereo(1);
    // The count comes from the fader map itself, so adding a row to the map needs no change here.
    m_FaderPageCount = kFaders.PageCount();
}

AlgoPyriteBall::~AlgoPyriteBall() = default;

// Stops only when the base fails; otherwise each part is built and the result tells whether all of
// them succeeded. The three pages share one rectangle, so just the main page is made active at the
// end.
bool AlgoPyriteBall::Attach(UiBall* parent)
{
    if (!AlgoBall::Attach(parent))
        return false;
    const int32_t w = Width(), h = Height();
    // A static helper of AlgoTableBall is borrowed for the tab column, although this editor builds
    // its pages itself.
    bool ok = AlgoTableBall::CreateTabColumn(this, parent, m_tabColumn);
    const UiRect pages(PAGE_LEFT, 0, PAGE_LEFT + PAGE_WIDTH, h);
    ok = m_main.CreatePage(TAB_MAIN, 14, 8, pages, this) && ok;
    ok = m_model.CreatePage(TAB_MODEL, 14, 64, pages, this) && ok;
    ok = m_print.CreatePage(TAB_PRINT, 14, 120, pages, this) && ok;
    const uint8_t module = static_cast<uint8_t>(m_LevelMeterModule);
    ok = m_input.Create(0, module, "Input", w - METER_WIDTH, 10, METER_WIDTH, 140, this) && ok;
    ok = m_output.Create(0, module, "Output", w - METER_WIDTH, h - 210, METER_WIDTH, 200, this) && ok;
    for (MeterSection* section : {&m_input, &m_output}) {
        // The left meter sits at the section's base index and the right one directly after it.
        const int32_t first = section == &m_input ? m_InMeterBase : m_OutMeterBase;
        section->AddMeter("L", static_cast<uint8_t>(first), 10, 30, 5);
        section->AddMeter("R", static_cast<uint8_t>(first + 1), 10, 30, 5);
        section->CenterMeters();
        section->SetSecondaryMeter(true, 16);
    }
    m_main.SetActive(true);
    return ok;
}

// Switches all three pages off before the wanted one goes on, so two never overlap. A page already
// in view is left alone, which spares it a needless round of notifications.
void AlgoPyriteBall::ShowPage(FlipPageBall& page)
{
    if (page.IsVisible())
        return;
    for (FlipPageBall* p : {static_cast<FlipPageBall*>(&m_main), static_cast<FlipPageBall*>(&m_model),
                            static_cast<FlipPageBall*>(&m_print)})
        p->SetActive(false);
    page.SetActive(true);
}

bool AlgoPyriteBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // Only tabs placed directly on the editor count here; those of the sub-pages belong to the
    // Model page, which handles them in its own Notify.
    if (code == NOTIFY_ACTIVATED && sender && sender->GetParent() == this
        && dynamic_cast<FlipPageBall::FlipButtonBall*>(sender)) {
        if (sender == &m_main.Tab() || sender == &m_model.Tab() || sender == &m_print.Tab()) {
            ShowPage(sender == &m_main.Tab() ? static_cast<FlipPageBall&>(m_main)
                     : sender == &m_model.Tab() ? static_cast<FlipPageBall&>(m_model)
                                                : static_cast<FlipPageBall&>(m_print));
            return true;
        }
    }
    return AlgoBall::Notify(code, sender, argument);
}

bool AlgoPyriteBall::GetFaderParam(int fader, ParamAddress& address)
{
    // The result of the lookup is passed on as it is, with no default parameter for a fader the
    // map leaves out.
    return kFaders.Lookup(m_FaderPage, -1, fader, m_PresetType, m_ParamGroup, address);
}
