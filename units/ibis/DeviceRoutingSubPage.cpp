/*
 * Runs one engine's MADI routing page: the selected channel, the numbered labels around the grid,
 * and the faders it borrows while shown. SelectChannel is the hub: showing the page, pressing a
 * row and a changed channel parameter lead there, and it updates the fields, blocks, label
 * colours, free outputs and faders. Fader 2 carries an index into m_free, not a MADI channel, so
 * Tick translates it before writing the route. The page remembers what it put on each fader and
 * takes back only that.
 */
#include "units/ibis/DeviceRoutingSubPage.h"

#include "algorithms/reverb/ChertViewBall.h"
#include "comm/sync/FaderAssignment.h"
#include "comm/sync/SyncBaseTask.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "device/widgets/FaderField.h"
#include "platform/posix/SysLog.h"
#include "ui/Blend.h"
#include "ui/ImageView.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"
#include "units/ibis/IbisBall.h"
#include "units/ibis/IbisSyncTask.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr uint8_t ENGINE_GROUP = IbisSyncTask::ENGINE_GENERAL;
constexpr uint8_t NO_PARAM = 255;
constexpr int32_t HEADER_X = 7, HEADER_Y = 7, HEADER_HEIGHT = 110;
constexpr int32_t FIELD_Y = 35, FIELD_WIDTH = 95;
constexpr int32_t FIELD_X[] = {10, 120, 230};
// Where each channel configuration's stretch starts in the engine's list of Assignment texts.
constexpr int32_t ASSIGNMENT_STRETCH[] = {0, 6, 9};
// Fader 0 holds the selected channel, 1 its input route and 2 its output route; those from 3 on
// are held idle.
constexpr int32_t ROUTE_FADER = 2;
constexpr int32_t FIRST_IDLE_FADER = 3;
constexpr int32_t GRID_IMAGE_INSET = 13;
constexpr int32_t GRID_OPACITY = 64;

Font* ButtonFont()
{
    UiTheme* theme = UiTheme::Current();
    return theme ? theme->GetFont(UiTheme::FONT_BUTTON) : nullptr;
}

}  // namespace

// ---- the text on fader field 2 ----

DeviceRoutingSubPage::RouteFaderField::RouteFaderField()
{
    m_link.SetOwner(this);
}

DeviceRoutingSubPage::RouteFaderField::~RouteFaderField()
{
    m_link.Unbind();
}

void DeviceRoutingSubPage::RouteFaderField::Setup(DeviceRoutingSubPage* page, int32_t engine)
{
    m_page = page;
    m_engine = engine;
}

void DeviceRoutingSubPage::RouteFaderField::SetChannel(int32_t channel)
{
    m_channel = std::clamp(channel, 0, CHANNELS - 1);
    // Engine 1, channel 3 follows OUTPUT_FIRST + 11. Without a page the link is bound to nothing
    // and the text becomes "Off".
    m_link.Bind(m_page ? m_page->RouterParam(OUTPUT_FIRST + 8 * m_engine + m_channel) : nullptr);
    Refresh();
}

void DeviceRoutingSubPage::RouteFaderField::Refresh()
{
    char title[32];
    std::snprintf(title, sizeof title, "MADI Out Ch. %d", static_cast<int>(m_channel + 1));
    const int32_t value = m_page ? m_page->RouterValue(OUTPUT_FIRST + 8 * m_engine + m_channel) : 0;
    SetTexts(title, DeviceRouteIOBlock::RouteText(value));
    Invalidate();
}

bool DeviceRoutingSubPage::RouteFaderField::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        Refresh();
        return true;
    }
    return AvocetRouteField::Notify(code, sender, argument);
}

// ---- one engine's routing ----

DeviceRoutingSubPage::DeviceRoutingSubPage()
{
    m_channelLink.SetOwner(this);
    for (ParamLink& link : m_layoutLinks)
        link.SetOwner(this);
}

DeviceRoutingSubPage::~DeviceRoutingSubPage()
{
    // The text may still hang on one of the device's fader fields, outside this page's own
    // children, so it is detached before it is destroyed.
    ReleaseFaderText();
    m_channelLink.Unbind();
    for (ParamLink& link : m_layoutLinks)
        link.Unbind();
}

Param* DeviceRoutingSubPage::RouterParam(int32_t id)
{
    ParamGroupBase* group = m_device ? m_device->GetParamGroup(ROUTER_TYPE, ROUTER_GROUP) : nullptr;
    return group ? group->GetParam(id) : nullptr;
}

int32_t DeviceRoutingSubPage::RouterValue(int32_t id)
{
    return m_device ? m_device->GetParamValue(ROUTER_TYPE, ROUTER_GROUP, id) : 0;
}

int32_t DeviceRoutingSubPage::EngineValue(int32_t offset)
{
    // The engine counts twice, in the type and in the base id: engine 2 reads type PRESET_ENGINE_1
    // + 2 at ENGINE_FIRST + 2 * ENGINE_IDS + offset. Without a device the result is 0.
    const auto type = static_cast<uint8_t>(IbisSyncTask::PRESET_ENGINE_1 + m_engine);
    return m_device ? m_device->GetParamValue(type, ENGINE_GROUP, m_base + offset) : 0;
}

bool DeviceRoutingSubPage::Create(int32_t engine, const char* tabText, int32_t tabX, int32_t tabY, const UiRect& rect,
                                  UiBall* parent)
{
    // Under a device of another kind this is null. The page is still built, but its values read 0
    // and its links are bound to nothing.
    m_device = dynamic_cast<IbisBall*>(FindDeviceBall(parent));
    // The ids used below derive from m_engine and m_base, so both are set before the first field
    // or link is made.
    m_engine = std::clamp(engine, 0, ENGINES - 1);
    m_base = IbisBall::ENGINE_FIRST + IbisBall::ENGINE_IDS * m_engine;
    bool ok = AddPage(1000 + m_engine, tabText, tabX, tabY, SKIN_NORMAL, COLOR_FACE, rect, parent);
    if (UiTheme* theme = UiTheme::Current())
        SetBackColor(theme->Color(COLOR_BACKGROUND));
    ok = m_header.Create(HEADER_X, HEADER_Y, Width() - HEADER_X, HEADER_HEIGHT, COLOR_INSET, PanelBall::BORDER_BOTTOM,
                         this)
         && ok;
    UiTheme* theme = UiTheme::Current();
    ok = m_title.CreateLabel(10, 5, "MADI Channel Routing", theme ? theme->GetFont(UiTheme::FONT_BOLD_16) : nullptr,
                             COLOR_TEXT, &m_header)
         && ok;
    // The order is that of m_fields: channel, input route, output route. The two routes start at
    // the engine's first channel, and SelectChannel points them at the selected one later.
    const int32_t ids[] = {CHANNEL_FIRST + m_engine, INPUT_FIRST + 8 * m_engine, OUTPUT_FIRST + 8 * m_engine};
    for (size_t i = 0; i < m_fields.size(); ++i)
        ok = m_fields[i].CreateDisabled(RouterParam(ids[i]), FIELD_X[i], FIELD_Y, FIELD_WIDTH, &m_header) && ok;
    m_channelLink.Bind(RouterParam(CHANNEL_FIRST + m_engine));
    const int32_t gridX = Width() / 2 - GRID_SIZE / 2;
    ok = m_grid.Create(gridX, GRID_TOP, GRID_SIZE, GRID_SIZE, COLOR_INSET, 0, this) && ok;
    for (int32_t k = 0; k < LABELS; ++k) {
        const std::string text = std::to_string(k + 1);
        StaticBall& label = m_labels[static_cast<size_t>(k)];
        ok = label.CreateText(0, 0, 14, 14, text.c_str(), ButtonFont(), TEXT_TOP_LEFT, COLOR_TEXT, this) && ok;
        // Labels start hidden because they have no position yet; PlaceChannelLabels shows the
        // first eight.
        label.SetVisible(false);
    }
    const auto type = static_cast<uint8_t>(IbisSyncTask::PRESET_ENGINE_1 + m_engine);
    ParamGroupBase* engineGroup = m_device ? m_device->GetParamGroup(type, ENGINE_GROUP) : nullptr;
    // The links take consecutive ids from CHANNEL_CONFIG on, and Notify relies on that order: link
    // 0 rebuilds the blocks, links 1 to 3 only move the labels.
    for (size_t i = 0; i < m_layoutLinks.size(); ++i)
        m_layoutLinks[i].Bind(engineGroup ? engineGroup->GetParam(m_base + CHANNEL_CONFIG + static_cast<int32_t>(i))
                                          : nullptr);
    m_channel = std::clamp(RouterValue(CHANNEL_FIRST + m_engine), 0, CHANNELS - 1);
    m_faderField.Setup(this, m_engine);
    RebuildIOBlocks();
    PlaceChannelLabels();
    ColourChannelLabels();
    if (!ok)
        SysLog::Write("ERROR: DeviceRoutingSubPage::Create(): the page of engine %d could not be made", m_engine + 1);
    return ok;
}

// Replaces both columns, index 0 being the input and 1 the output as in the block's Side. The old
// block is detached from the page before it is destroyed, so this must not run from inside a
// block's own Notify.
void DeviceRoutingSubPage::RebuildIOBlocks()
{
    for (size_t side = 0; side < m_blocks.size(); ++side) {
        if (m_blocks[side])
            m_blocks[side]->Detach();
        m_blocks[side] = std::make_unique<DeviceRouteIOBlock>();
        m_blocks[side]->Setup(static_cast<int32_t>(side), m_engine, DeviceRouteIOBlock::CHANNELS, this);
    }
}

DeviceRoutingSubPage::Corner DeviceRoutingSubPage::LabelPlace(int32_t channels, int32_t assignment, int label,
                                                              int32_t x, int32_t y, int32_t s)
{
    // The Assignment is an index into the three configurations' stretches of one list of texts.
    int32_t config = 0;
    // Finds the stretch that holds the assignment: 7 is at least 6 but below 9, so it belongs to
    // configuration 1 and is entry 1 there. Anything below 6 stays in configuration 0.
    while (config + 1 < 3 && assignment >= ASSIGNMENT_STRETCH[config + 1])
        ++config;
    (void)channels;
    const ChertViewBall::Arrangement arrangement =
        ChertViewBall::ArrangementOf(config, assignment - ASSIGNMENT_STRETCH[config]);
    const int k = std::clamp(label, 0, CHANNELS - 1);
    // Positions are offsets inside a square of side s. For s = 120 they are 38, 78, 108 and 106;
    // the labels are 14 high, so the bottom row ends on the square's lower edge.
    const int32_t third = s / 3 - 2, twoThirds = 2 * s / 3 - 2, far = s - 12, bottom = s - 14;
    switch (arrangement) {
    case ChertViewBall::ROWS: {
        // Labels 0 to 3 run along the top and 4 to 7 along the bottom: label 5 stands at the
        // bottom, one third across.
        const int32_t xs[] = {4, third, twoThirds, far};
        return Corner{x + xs[k % 4], y + (k < 4 ? 0 : bottom)};
    }
    case ChertViewBall::COLUMNS: {
        // Even labels stand on the left and odd ones on the right, a pair per step down: label 5
        // is on the right at two thirds.
        const int32_t ys[] = {0, third, twoThirds, bottom};
        return Corner{x + (k % 2 == 0 ? 4 : far), y + ys[k / 2]};
    }
    default: {
        const int32_t half = s / 2 - 2, middle = s / 2 - 6;
        // Three labels on top, two at the sides and three at the bottom leave the centre free;
        // label 3 is the left side.
        const Corner places[] = {{4, 0}, {half, 0}, {far, 0}, {4, middle}, {far, middle}, {4, bottom}, {half, bottom},
                                 {far, bottom}};
        return Corner{x + places[k].x, y + places[k].y};
    }
    }
}

void DeviceRoutingSubPage::PlaceChannelLabels()
{
    // Only eight channels have a place in the grid, so these two stay hidden.
    m_labels[8].SetVisible(false);
    m_labels[9].SetVisible(false);
    m_placedChannels = EngineValue(CHANNEL_CONFIG);
    // Configurations 0 to 2 each have an assignment parameter; any other gives -1. Tick must
    // derive the pair by the same rule, or it would see a difference and place the labels anew on
    // each pass.
    m_placedAssignment = m_placedChannels >= 0 && m_placedChannels < 3 ? EngineValue(ASSIGNMENT + m_placedChannels) : -1;
    // The labels are children of the page, not of the grid, so the grid's corner is added to their
    // offsets.
    const UiRect& grid = m_grid.GetRect();
    for (int k = 0; k < CHANNELS; ++k) {
        const Corner at = LabelPlace(m_placedChannels, m_placedAssignment, k, grid.left, grid.top, GRID_SIZE);
        StaticBall& label = m_labels[static_cast<size_t>(k)];
        label.Move(at.x, at.y);
        label.SetVisible(true);
    }
    Invalidate();
}

void DeviceRoutingSubPage::ColourChannelLabels()
{
    UiTheme* theme = UiTheme::Current();
    for (int k = 0; k < LABELS; ++k) {
        StaticBall& label = m_labels[static_cast<size_t>(k)];
        label.SetColor(theme ? theme->Color(k == m_channel ? COLOR_TEXT : COLOR_FACE_TEXT) : UiTheme::NO_COLOR);
        label.Invalidate();
    }
}

// Lists the MADI channels an output may take, in rising order. "Off" is never marked as taken, so
// 0 comes first and the list is never empty. The output's own route stays in, so the fader can
// stand on it: with 3 and 5 in use and own 5, the list begins 0, 1, 2, 4, 5 and the route sits at
// index 4.
std::vector<int32_t> DeviceRoutingSubPage::FreeOutputs(std::span<const int32_t> outputs, int32_t own)
{
    std::array<bool, MADI_CHANNELS + 1> taken{};
    for (const int32_t value : outputs)
        if (value > 0 && value <= MADI_CHANNELS && value != own)
            taken[static_cast<size_t>(value)] = true;
    std::vector<int32_t> list;
    list.reserve(MADI_CHANNELS + 1);
    for (int32_t channel = 0; channel <= MADI_CHANNELS; ++channel)
        if (!taken[static_cast<size_t>(channel)])
            list.push_back(channel);
    return list;
}

void DeviceRoutingSubPage::BuildFreeOutputList()
{
    // The outputs of all engines are gathered, so a MADI channel used by another engine is not
    // offered here.
    std::array<int32_t, ENGINES * CHANNELS> outputs{};
    for (size_t i = 0; i < outputs.size(); ++i)
        outputs[i] = RouterValue(OUTPUT_FIRST + static_cast<int32_t>(i));
    // The route to keep is that of m_channel, so m_channel must be up to date before this runs.
    m_free = FreeOutputs(outputs, GetOutputRoute());
}

int32_t DeviceRoutingSubPage::GetOutputRoute()
{
    return RouterValue(OUTPUT_FIRST + 8 * m_engine + m_channel);
}

void DeviceRoutingSubPage::ReleaseFaderText()
{
    if (m_faderField.GetParent())
        m_faderField.Detach();
}

void DeviceRoutingSubPage::AssignRouteFader(int32_t kind, int32_t id)
{
    if (!m_device || kind < 0 || kind > ROUTE_FADER)
        return;
    // The first two faders carry a router parameter by its address; the output fader below needs
    // the detour over the free list.
    if (kind < ROUTE_FADER) {
        FaderAssignment assignment;
        assignment.address = ParamAddress{ROUTER_TYPE, ROUTER_GROUP, id};
        HoldFader(kind, assignment);
        if (Param* param = RouterParam(id))
            param->SetSelected(false);
        return;
    }
    BuildFreeOutputList();
    // Every entry of the free list is within reach, the last free MADI channel too.
    FaderAssignment assignment;
    // With no parameter behind it, the fader delivers a bare index from 0 to the list's last
    // entry, which Tick picks up.
    assignment.address = ParamAddress{NO_PARAM, NO_PARAM, -1};
    assignment.minimum = 0;
    assignment.maximum = static_cast<int32_t>(m_free.size()) - 1;
    HoldFader(ROUTE_FADER, assignment);
    const int32_t value = RouterValue(id);
    const auto at = std::find(m_free.begin(), m_free.end(), value);
    // Sets the fader to the current route's place in the list; a route that is not listed leaves
    // the fader's value alone.
    if (at != m_free.end())
        m_device->SetControllerValue(ROUTE_FADER, static_cast<int32_t>(at - m_free.begin()));
    m_faderField.SetChannel(m_channel);
    m_faderField.ShowOn(m_device->GetFaderField(ROUTE_FADER));
}

// Takes the faders for the routes or gives them back. Without withChannelFader, fader 0 is left as
// it is in both directions, so a change of the channel parameter, which may come from that very
// fader, does not assign it again.
void DeviceRoutingSubPage::SetRouteFaders(bool on, bool withChannelFader)
{
    if (!m_device)
        return;
    if (on) {
        const int32_t channel = std::clamp(RouterValue(CHANNEL_FIRST + m_engine), 0, CHANNELS - 1);
        if (withChannelFader)
            AssignRouteFader(0, CHANNEL_FIRST + m_engine);
        AssignRouteFader(1, INPUT_FIRST + 8 * m_engine + channel);
        AssignRouteFader(ROUTE_FADER, OUTPUT_FIRST + 8 * m_engine + channel);
        FaderAssignment idle;
        idle.address = ParamAddress{NO_PARAM, NO_PARAM, -1};
        // A range of -1 to -1 with no address marks an idle fader, so the remaining faders do not
        // keep their former assignments while the page is shown.
        idle.minimum = idle.maximum = -1;
        for (int fader = FIRST_IDLE_FADER; fader < DeviceBaseBall::FADER_COUNT; ++fader)
            HoldFader(fader, idle);
        return;
    }
    ReleaseFaderText();
    for (int fader = withChannelFader ? 0 : 1; fader < DeviceBaseBall::FADER_COUNT; ++fader)
        ReleaseFader(fader);
}

void DeviceRoutingSubPage::HoldFader(int fader, const FaderAssignment& assignment)
{
    const auto at = static_cast<size_t>(fader);
    // The copy is what ReleaseFader later compares with the device's override. Callers must have
    // checked m_device.
    m_held[at] = assignment;
    m_holding[at] = true;
    m_device->SetFaderOverride(fader, &assignment, DeviceBaseBall::FADER_STYLE_OVERRIDE);
}

void DeviceRoutingSubPage::ReleaseFader(int fader)
{
    const auto at = static_cast<size_t>(fader);
    if (!m_holding[at])
        return;
    m_holding[at] = false;
    FaderAssignment current;
    // If the override has been replaced since, it belongs to someone else and stays. The holding
    // mark is cleared in either case, so a second release does nothing.
    if (m_device->GetFaderOverride(fader, current) && current == m_held[at])
        m_device->SetFaderOverride(fader, nullptr, DeviceBaseBall::FADER_STYLE_OVERRIDE);
}

// Makes a channel the selected one throughout the page. With write it also stores the choice in
// the router and takes fader 0 along; a channel outside 0..7 is ignored.
void DeviceRoutingSubPage::SelectChannel(int32_t channel, bool write)
{
    if (channel < 0 || channel >= CHANNELS)
        return;
    // The write comes first because SetRouteFaders reads the channel back from the router instead
    // of using m_channel.
    if (write && m_device)
        m_device->ChangeParamValue(ROUTER_TYPE, ROUTER_GROUP, CHANNEL_FIRST + m_engine, channel);
    // The label colours and the free list below both depend on m_channel.
    m_channel = channel;
    m_fields[1].SetParam(RouterParam(INPUT_FIRST + 8 * m_engine + channel));
    m_fields[2].SetParam(RouterParam(OUTPUT_FIRST + 8 * m_engine + channel));
    for (auto& block : m_blocks)
        if (block)
            block->SelectRow(channel);
    ColourChannelLabels();
    BuildFreeOutputList();
    // The faders are released before they are held again, while m_held still describes the old
    // overrides; HoldFader overwrites it.
    SetRouteFaders(false, write);
    SetRouteFaders(true, write);
}

bool DeviceRoutingSubPage::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    const bool drawn = FlipPageBall::Draw(x, y, canvas);
    UiTheme* theme = UiTheme::Current();
    if (!theme)
        return drawn;
    const UiRect& grid = m_grid.GetRect();
    // The square's picture, held inside the square.
    const UiRect inside(0, 0, GRID_SIZE - 2 * GRID_IMAGE_INSET, GRID_SIZE - 2 * GRID_IMAGE_INSET);
    // Blended in after the base has drawn the page, so the picture lies over the grid's panel
    // instead of being painted over by it.
    UiBlitImageRect(theme->GetImage(UiTheme::IMAGE_202), x, y, canvas, grid.left + GRID_IMAGE_INSET,
                    grid.top + GRID_IMAGE_INSET, &inside, GRID_OPACITY);
    return true;
}

bool DeviceRoutingSubPage::Tick(uint32_t count, uint32_t now)
{
    SyncBaseTask* task = m_device ? m_device->GetSyncTask() : nullptr;
    int32_t index = 0;
    // Only the shown page reads the fader, and the index must lie within the list. The list is not
    // rebuilt here, so an index keeps its meaning while the fader moves: with 0, 1, 2, 4, 5
    // listed, index 3 writes MADI channel 4.
    if (m_shown && task && task->GetFaderValue(ROUTE_FADER, index) && index >= 0
        && index < static_cast<int32_t>(m_free.size())) {
        m_device->ChangeParamValue(ROUTER_TYPE, ROUTER_GROUP, OUTPUT_FIRST + 8 * m_engine + m_channel,
                                   m_free[static_cast<size_t>(index)]);
        m_faderField.Refresh();
    }
    // A layout the unit changed without a parameter of ours to report it.
    const int32_t channels = EngineValue(CHANNEL_CONFIG);
    const int32_t assignment = channels >= 0 && channels < 3 ? EngineValue(ASSIGNMENT + channels) : -1;
    if (channels != m_placedChannels || assignment != m_placedAssignment)
        PlaceChannelLabels();
    return FlipPageBall::Tick(count, now);
}

bool DeviceRoutingSubPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE) {
        if (argument != 0) {
            m_shown = true;
            // Showing the page reads the channel afresh and takes all the faders, so nothing
            // missed while hidden matters.
            SelectChannel(std::clamp(RouterValue(CHANNEL_FIRST + m_engine), 0, CHANNELS - 1), true);
        } else {
            m_shown = false;
            // Hiding gives back fader 0 as well, since showing took it.
            SetRouteFaders(false, true);
        }
    } else if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        const auto* param = reinterpret_cast<const Param*>(argument);
        // The parameter is recognised by its address. The null test matters because a link bound
        // to nothing could otherwise match a notice without a parameter.
        if (param && param == m_layoutLinks[0].GetParam()) {
            RebuildIOBlocks();
            PlaceChannelLabels();
        } else if (param && (param == m_layoutLinks[1].GetParam() || param == m_layoutLinks[2].GetParam()
                             || param == m_layoutLinks[3].GetParam())) {
            PlaceChannelLabels();
        } else if (param && param == m_channelLink.GetParam() && m_shown) {
            // Passing false keeps the page from writing back a value it has just been told, which
            // also ends the echo of its own write. While hidden the change is skipped, because
            // showing the page reads the channel again.
            SelectChannel(std::clamp(RouterValue(CHANNEL_FIRST + m_engine), 0, CHANNELS - 1), false);
        }
        return true;
    }
    return FlipPageBall::Notify(code, sender, argument);
}
