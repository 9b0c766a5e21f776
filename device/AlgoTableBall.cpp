/*
 * Turns an AlgoEditorRecord into an editor. The constructor applies the record's channel layouts;
 * Attach then makes the tab column, the pages meant for the device above and the meter sections,
 * and shows the first page made. TablePage::CreatePage resolves the parameter group and lays out
 * the panels in turn, passing the bottom edge from one to the next. m_made records which page
 * slots are in use, and Page and ShowPage rely on it. Fader look-ups go to the record's map, with
 * the id base added for the editor's own group.
 */
#include "device/AlgoTableBall.h"

#include "device/DeviceBaseBall.h"
#include "device/pages/PageBuilder.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "device/widgets/ParamField.h"
#include "platform/posix/SysLog.h"
#include "ui/ThemeFont.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"

#include <memory>

namespace {

constexpr int32_t TAB_Y = 8;
constexpr int32_t TAB_STEP = 56;
constexpr int32_t NAME_X = 20, NAME_Y = 10;
constexpr int32_t CAPTION_Y = 16, CAPTION_HEIGHT = 38;
constexpr int32_t TITLE_X = 10, TITLE_Y = 5;
constexpr int32_t STRIP_TOP_MARGIN = 30;

// Whether a part marked only on `onlyOn` or on all but `skipOn` belongs on the device above `ball`.
bool OnThisDevice(UiBall* ball, int32_t onlyOn, int32_t skipOn)
{
    // An unrestricted part needs no device search, so it is also made where no device is above.
    if (onlyOn < 0 && skipOn < 0)
        return true;
    DeviceBaseBall* device = FindDeviceBall(ball);
    // Without a device the type is -1: an `onlyOn` part is left out and a `skipOn` part is made.
    const int32_t type = device ? device->GetDeviceType() : -1;
    return (onlyOn < 0 || type == onlyOn) && (skipOn < 0 || type != skipOn);
}

// A panel of the page, owned by it, with its title and places; false when any part is missing.
// `lastBottom` is the bottom of the panel before; it becomes this one's.
bool BuildPanel(const AlgoPanel& panel, UiBall* page, ParamGroupBase* group, const PageSources& sources,
                int32_t& lastBottom)
{
    // A panel left out counts as success and keeps lastBottom as it was, so a following
    // PANEL_BELOW panel closes up.
    if (!OnThisDevice(page, panel.onlyOn, panel.skipOn))
        return true;
    const int32_t pw = page->Width(), ph = page->Height();
    // On a page 430 wide, x = -100 gives 330, and a width of -10 then gives 430 - 330 - 10 = 90.
    const int32_t x = panel.rect.x < 0 ? pw + panel.rect.x : panel.rect.x;
    const int32_t w = panel.rect.width > 0 ? panel.rect.width : pw - x + panel.rect.width;
    // Size tells the two negative kinds apart: values at or below half of PANEL_BELOW are gaps
    // under the last panel. After a panel ending at 120, PANEL_BELOW + 6 gives y = 126, while -50
    // on a page 400 high gives 350.
    const int32_t y = panel.rect.y <= PANEL_BELOW / 2 ? lastBottom + (panel.rect.y - PANEL_BELOW)
                      : panel.rect.y < 0                ? ph + panel.rect.y
                                                        : panel.rect.y;
    // PANEL_HALF is negative too, so it is tested before the sign: with ph = 400 and y = 100 the
    // height is 150.
    const int32_t h = panel.rect.height == PANEL_HALF ? (ph - y) / 2
                      : panel.rect.height > 0         ? panel.rect.height
                                                      : ph - y + panel.rect.height;
    lastBottom = y + h;
    auto made = std::make_unique<PanelBall>();
    bool ok = made->Create(x, y, w, h, COLOR_INSET, PanelBall::BORDER_BOTTOM, page);
    // The page owns the panel from here on, so the unique_ptr must let go of it.
    PanelBall* ball = made.release();
    ball->SetOwned(true);
    if (panel.title) {
        auto title = std::make_unique<StaticBall>();
        ok = title->CreateLabel(TITLE_X, TITLE_Y, panel.title, ThemeFont(UiTheme::FONT_BOLD_16), COLOR_TEXT, ball) && ok;
        title.release()->SetOwned(true);
    }
    ok = BuildPlaces(ball, group, panel.places, sources) && ok;
    if (!panel.placesNotOn.empty()) {
        DeviceBaseBall* device = FindDeviceBall(page);
        if (!device || device->GetDeviceType() != panel.notOnDevice)
            ok = BuildPlaces(ball, group, panel.placesNotOn, sources) && ok;
    }
    return ok;
}

}  // namespace

bool AlgoTableBall::TablePage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect,
                                          const AlgoPage& page, AlgoBall* editor, UiBall* parent)
{
    bool ok = AddPage(id, page.tabLine2 ? nullptr : page.tab, tabX, tabY, SKIN_NORMAL, COLOR_FACE, rect,
                      parent ? parent : editor);
    if (page.tabLine2)
        Tab().SetTexts(page.tab, page.tabLine2, nullptr);
    DeviceBaseBall* device = FindDeviceBall(editor);
    // Looked up through the device above the editor; a missing device also leaves the group null,
    // which is reported below.
    ParamGroupBase* group = device ? device->GetParamGroup(editor->m_PresetType, editor->m_ParamGroup) : nullptr;
    if (page.nameHeader) {
        ok = m_name.Create(NAME_LABEL_ID, page.nameLabel, editor->m_NameLength, NAME_X, NAME_Y, page.nameWidth, COLOR_FACE,
                           this) && ok;
        const int32_t captionX = NAME_X + page.nameWidth + page.captionGap;
        editor->SetNameLabel(&m_name);
        // The caption and the algorithm's name share one rectangle, one aligned to its top and the
        // other to its bottom. With nameWidth 250 and captionGap 10 it starts at x = 280.
        ok = m_caption.CreateText(captionX, CAPTION_Y, page.captionWidth, CAPTION_HEIGHT, "Algorithm",
                                  ThemeFont(UiTheme::FONT_PLAIN_11), TEXT_TOP_LEFT, COLOR_TEXT, this) && ok;
        const char* name = device ? device->GetAlgorithmName(editor->m_ParamGroup) : nullptr;
        ok = m_algorithmName.CreateText(captionX, CAPTION_Y, page.captionWidth, CAPTION_HEIGHT, name ? name : "",
                                        ThemeFont(UiTheme::FONT_BOLD_16), TEXT_BOTTOM_LINE, COLOR_TEXT, this) && ok;
    }
    // The panels' places are built from the group, so without one the page keeps its tab and
    // header but gets no panels.
    if (!group) {
        SysLog::Write("ERROR: AlgoTableBall::TablePage::CreatePage(): no group %u/%u",
                      static_cast<unsigned>(editor->m_PresetType), static_cast<unsigned>(editor->m_ParamGroup));
        return false;
    }
    PageSources sources;
    if (auto* table = dynamic_cast<AlgoTableBall*>(editor))
        sources.idBase = table->m_idBase;
    int32_t lastBottom = 0;
    for (const AlgoPanel& panel : page.panels)
        ok = BuildPanel(panel, this, group, sources, lastBottom) && ok;
    return ok;
}

AlgoTableBall::AlgoTableBall(int32_t engine, uint8_t presetType, uint8_t algorithm, const AlgoEditorRecord& record,
                             int32_t idBase)
    : AlgoBall(engine, presetType, algorithm), m_record(record), m_idBase(idBase)
{
    (this->*record.inputs)(0);
    (this->*record.outputs)(1);
    m_FaderPageCount = record.faders.PageCount();
}

AlgoTableBall::~AlgoTableBall() = default;

AlgoTableBall::TablePage* AlgoTableBall::Page(int k)
{
    return k >= 0 && k < PageCount() && k < MAX_PAGES && m_made[static_cast<size_t>(k)] ? &m_pages[static_cast<size_t>(k)]
                                                                                        : nullptr;
}

MeterSection* AlgoTableBall::Meters(int k)
{
    const int count = static_cast<int>(m_record.meters.size());
    return k >= 0 && k < count && k < MAX_METERS ? &m_meters[static_cast<size_t>(k)] : nullptr;
}

bool AlgoTableBall::Attach(UiBall* parent)
{
    if (!AlgoBall::Attach(parent))
        return false;
    const int32_t w = Width(), h = Height();
    const int32_t column = m_record.tabColumnWidth;
    bool ok = CreateTabColumn(this, parent, m_tabColumn, column);
    // A record that is too large is reported, and the loops below stop at the array sizes: the
    // first six pages and four meter sections are still considered.
    if (PageCount() > MAX_PAGES || static_cast<int>(m_record.meters.size()) > MAX_METERS) {
        SysLog::Write("ERROR: AlgoTableBall::Attach(): the record of algorithm %u has too many pages or meters",
                      static_cast<unsigned>(m_ParamGroup));
        ok = false;
    }
    int tabs = 0;
    for (int k = 0; k < PageCount() && k < MAX_PAGES; ++k) {
        const AlgoPage& page = m_record.pages[static_cast<size_t>(k)];
        if (!OnThisDevice(this, page.onlyOn, page.skipOn))
            continue;
        m_made[static_cast<size_t>(k)] = true;
        const UiRect rect(column + 2, 0, column + 2 + m_record.pageWidth,
                          page.height > 0 ? page.height : h - m_record.pageBottomMargin);
        // The tab id follows the record's index, the position follows the pages made: with page 1
        // left out, page 2 has id 1002 and its tab sits at y = 8 + 56 = 64.
        ok = m_pages[static_cast<size_t>(k)].CreatePage(FIRST_TAB_ID + k, m_record.tabX, TAB_Y + TAB_STEP * tabs++, rect,
                                                        page, this) && ok;
    }
    for (int k = 0; k < static_cast<int>(m_record.meters.size()) && k < MAX_METERS; ++k) {
        const AlgoMeters& m = m_record.meters[static_cast<size_t>(k)];
        if (!OnThisDevice(this, m.onlyOn, m.skipOn))
            continue;
        MeterSection& section = m_meters[static_cast<size_t>(k)];
        const int32_t y = m.y < 0 ? h + m.y : m.y;
        ok = section.Create(0, static_cast<uint8_t>(m_LevelMeterModule), m.title, w - m_record.meterWidth, y,
                            m_record.meterWidth, m.height, this) && ok;
        const int set = m.set == 0 ? 0 : 1;
        int first = set == 0 ? m_InMeterBase : m_OutMeterBase;
        for (const AlgoMeterStrip& strip : m.strips) {
            section.AddSpace(strip.spaceBefore);
            section.AddMeter(strip.label, static_cast<uint8_t>(first + strip.meter), m.stripWidth, STRIP_TOP_MARGIN,
                             m.stripGap);
        }
        // Channels in use take consecutive meter ids: a mask of 0x05 gives channel 0 the id
        // `first` and channel 2 the next one. With hand-laid strips the loop does not run.
        for (int c = 0; c < CHANNELS && m.strips.empty(); ++c) {
            if (m_ChannelMask[set] & (1u << c))
                section.AddMeter(m_ChannelLabels[set][c].c_str(), static_cast<uint8_t>(first++), m.stripWidth,
                                 STRIP_TOP_MARGIN, m.stripGap);
        }
        section.CenterMeters();
    }
    int first = 0;
    // Skips pages left out on this device. The search ends at the last index, and if that page was
    // not made either, ShowPage does nothing.
    while (first < PageCount() - 1 && !Page(first))
        ++first;
    ShowPage(first);
    return ok;
}

// With first = 2, channels 2 to 7 are relabelled and 0 and 1 keep their labels. Attach reads masks
// and labels when it makes the strips, so the call belongs before it.
void AlgoTableBall::PassThroughFrom(int first)
{
    for (int set = 0; set < CHANNEL_SETS; ++set) {
        m_ChannelMask[set] = 255;
        for (int c = first; c < CHANNELS; ++c)
            m_ChannelLabels[set][c] = "Thru";
    }
}

bool AlgoTableBall::CreateTabColumn(AlgoBall* editor, UiBall* parent, PanelBall& column, int32_t width)
{
    // The engine's page carries the tab this editor sits under.
    for (UiBall* up = parent; up; up = up->GetParent()) {
        // The nearest page above is the one coloured; pages further out keep their colour.
        if (auto* hosting = dynamic_cast<FlipPageBall*>(up)) {
            hosting->Tab().SetTabColor(COLOR_INSET, 0);
            break;
        }
    }
    return column.Create(0, 0, width, editor->Height(), COLOR_INSET, PanelBall::BORDER_BOTTOM, editor);
}

void AlgoTableBall::ShowPage(int k)
{
    // Tested before anything is hidden, so a request for a page not made leaves the current one
    // visible.
    TablePage* shown = Page(k);
    if (!shown)
        return;
    for (int i = 0; i < PageCount() && i < MAX_PAGES; ++i) {
        if (i != k && m_made[static_cast<size_t>(i)])
            m_pages[static_cast<size_t>(i)].SetActive(false);
    }
    shown->SetActive(true);
}

bool AlgoTableBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED && sender) {
        // Ids outside 1000 to 1000 + PageCount() - 1 go on to AlgoBall.
        const int k = sender->GetId() - FIRST_TAB_ID;
        if (k >= 0 && k < PageCount()) {
            ShowPage(k);
            return true;
        }
    }
    return AlgoBall::Notify(code, sender, argument);
}

bool AlgoTableBall::GetFaderParam(int fader, ParamAddress& address)
{
    if (!m_record.faders.Lookup(m_FaderPage, m_FaderSubPage, fader, m_PresetType, m_ParamGroup, address))
        return false;
    // Ids in the editor's own group are offsets, others stay as the map gave them. With an id base
    // of 200, offset 5 becomes 205.
    if (address.id >= 0 && address.type == m_PresetType && address.group == m_ParamGroup)
        address.id += m_idBase;
    return true;
}

// Searches depth first in child order, so the first match wins. `ball` itself is not tested, and a
// null one gives null.
ParamField* AlgoTableBall::FindField(UiBall* ball, int32_t id)
{
    for (size_t i = 0; ball && i < ball->GetChildCount(); ++i) {
        UiBall* child = ball->GetChild(i);
        if (auto* field = dynamic_cast<ParamField*>(child); field && field->GetParam() && field->GetParam()->GetId() == id)
            return field;
        if (ParamField* inner = FindField(child, id))
            return inner;
    }
    return nullptr;
}
