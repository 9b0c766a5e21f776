/*
 * Shows the unit's audio routes as four rows of boxes joined by lines, and lets the faders change
 * them. The sources and speaker sets hold the routes: a router parameter for each of their
 * channels names a flat number in the row facing them. UpdateBlockStates turns the parameters into
 * m_selection and box states, Tick turns fader moves into a new selection or a written route, and
 * Draw reads both for the lines. While a side is edited, its route values pass through a separate
 * edit numbering, which for outputs depends on m_free and so on the selected channel.
 */
#include "units/kestrel/frame/KestrelRoutingPage.h"

#include "comm/sync/FaderAssignment.h"
#include "device/DeviceBaseBall.h"
#include "device/avocet/AvocetTabbedPage.h"
#include "platform/posix/SysLog.h"
#include "platform/posix/TickClock.h"
#include "ui/Blend.h"
#include "ui/ColorHls.h"
#include "ui/ImageView.h"
#include "ui/ThemeFont.h"
#include "ui/UiHost.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"
#include "ui/widgets/WidgetPaint.h"
#include "units/kestrel/KestrelBall.h"
#include "units/kestrel/KestrelChannels.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <span>

namespace {

using BoxRow = DeviceRouteSrcDstBlock::Layout;
constexpr int32_t IN = KestrelRoutingPage::SIDE_IN;
constexpr int32_t OUT = KestrelRoutingPage::SIDE_OUT;
constexpr int32_t UP = KestrelRoutingPage::ROW_UPPER;
constexpr int32_t LOW = KestrelRoutingPage::ROW_LOWER;

// The boxes: side, row, index, name, width, channels shown, first flat number, numbers held,
// button id, meter id base (a channel's meter id is base + its flat number).
constexpr BoxRow kInputs[] = {
    {IN, UP, 0, "AES In", 146, 16, 1, 16, 0, 1},
    {IN, UP, 1, "TOS", 82, 2, 17, 8, 0, 1},
    {IN, UP, 2, "Aux", 82, 2, 25, 2, 0, 1},
    {IN, UP, 3, "MADI", 210, 24, 27, 24, 0, 1},
};
// Here the flat number is the offset of a channel's route parameter: channel 3 of "Src2" has its
// route at ROUTE_SOURCE_FIRST + 16 + 3. The sources hold more numbers than they show, so the gaps
// must stay.
constexpr BoxRow kSources[] = {
    {IN, LOW, 0, "Src1", 146, 8, 0, 16, 1002, 54},
    {IN, LOW, 1, "Src2", 146, 8, 16, 16, 1003, 54},
    {IN, LOW, 2, "Src3", 82, 8, 32, 16, 1004, 54},
    {IN, LOW, 3, "M2", 82, 8, 48, 8, 1005, 54},
};
constexpr BoxRow kSets[] = {
    {OUT, UP, 0, "Set1", 146, 8, 0, 8, 1006, 112},
    {OUT, UP, 1, "Set2", 146, 8, 8, 8, 1007, 112},
    {OUT, UP, 2, "Set3", 82, 4, 16, 8, 1008, 112},
    {OUT, UP, 3, "Ph", 82, 2, 24, 2, 1009, 112},
};
// The flat numbers start at 1, as in the input row, which leaves route value 0 for "Off".
constexpr BoxRow kOutputs[] = {
    {OUT, LOW, 0, "AES Out", 146, 16, 1, 16, 0, 138},
    {OUT, LOW, 1, "Ana", 82, 8, 17, 8, 0, 138},
    {OUT, LOW, 2, "Ph", 82, 2, 25, 2, 0, 138},
};

// Does not check its arguments: a side other than IN gives an output table, so callers test the
// ranges first.
constexpr std::span<const BoxRow> RowTable(int32_t side, int32_t row)
{
    if (side == IN)
        return row == UP ? std::span<const BoxRow>(kInputs) : std::span<const BoxRow>(kSources);
    return row == UP ? std::span<const BoxRow>(kSets) : std::span<const BoxRow>(kOutputs);
}

// Checked at compile time, since BoxLayout uses the index as the position and DecodeFlat needs
// ranges without overlap. In the input row 1 + 16 gives 17 for "TOS", 17 + 8 gives 25 for "Aux"
// and 25 + 2 gives 27 for "MADI". A row may start at any number, because the count begins at its
// first box.
constexpr bool CheckBoxTable()
{
    for (int32_t side = IN; side <= OUT; ++side)
        for (int32_t row = UP; row <= LOW; ++row) {
            int32_t next = RowTable(side, row)[0].first;
            for (size_t k = 0; k < RowTable(side, row).size(); ++k) {
                const BoxRow& b = RowTable(side, row)[k];
                if (b.side != side || b.row != row || b.index != static_cast<int32_t>(k) || b.first != next
                    || b.channels > b.reserved || b.channels > DeviceRouteSrcDstBlock::MAX_CHANNELS
                    || (b.width != 82 && b.width != 146 && b.width != 210))
                    return false;
                next = b.first + b.reserved;
            }
        }
    return true;
}
static_assert(CheckBoxTable(), "the routing boxes' numbers follow each other");

constexpr uint8_t SYSTEM_TYPE = 0, SYSTEM_GROUP = 1;
constexpr uint8_t ROUTER_TYPE = 2, IN_TYPE = 3, OUT_TYPE = 4, GAUGE_2_TYPE = 6, GROUP_0 = 0, GAUGE_GROUP = 6;
constexpr int32_t P_SOURCE_FORMATS[] = {554, 556, 558};
constexpr int32_t P_SET_FORMATS[] = {695, 997, 1299};
constexpr int32_t P_GAUGE_FORMAT = 485;
constexpr int32_t P_IO_BOARD = 10012;
constexpr int32_t SOFTWARE = 10004;
// Compared with "greater than", so this very version still counts as older.
constexpr int32_t NEWER_SOFTWARE = 0x010100;
constexpr int32_t HIGH_RATE_M2 = 3;          // the "M2" box's index
constexpr int32_t MADI_BOX = 3;              // the "MADI" box's index
constexpr int32_t AES_BOX = 0;
constexpr uint8_t NO_PARAM = 255;

constexpr int32_t INPUT_ROW_Y = 2;
constexpr int32_t ROW_GAP = 8;               // between the two rows of a side
constexpr int32_t SIDE_GAP = 13;             // from the sources to the speaker sets
constexpr int32_t SEPARATOR_X = 17, SEPARATOR_BELOW = 6, SEPARATOR_LENGTH = 543;
constexpr int32_t PEER_ROW_X = 3, ROUTED_ROW_X = 22;
constexpr UiColor WHITE = 0xFFFFFF;
constexpr UiColor SEPARATOR = 0xA8A8A8;
constexpr UiColor FLAT_LINE = 0x404040;
constexpr UiColor SHADED_LINE = 0x707070;
constexpr UiColor SELECTED_LINE = 0x0080E0;

// The highlight pictures by width class (82, 146, 210) and kind (monitored, target, edited).
constexpr int32_t kHighlightImages[3][3] = {{225, 227, 227}, {228, 230, 230}, {228, 231, 231}};

int WidthClass(int32_t width)
{
    return width <= 82 ? 0 : (width <= 146 ? 1 : 2);
}

// Entry 0 is the base colour, 1 the lightest, then 2 and 3 step back towards the base. DrawRoute
// picks its edges by these positions.
std::array<UiColor, 4> ShadesOf(UiColor base)
{
    return {base, AdjustLuminance(base, 45), AdjustLuminance(base, 30), AdjustLuminance(base, 15)};
}

std::string Printf(const char* format, int a)
{
    char text[32];
    std::snprintf(text, sizeof text, format, a);
    return text;
}

}  // namespace

// With all outputs free, the output edit numbers equal the flat numbers until UpdateFreeOutputs
// runs.
KestrelRoutingPage::KestrelRoutingPage() : m_links(this)
{
    m_free.fill(true);
}

// The fields may still be shown on the device's fader fields, so they are taken off before they
// are destroyed.
KestrelRoutingPage::~KestrelRoutingPage()
{
    for (DeviceRouteSrcDstField& field : m_fields)
        field.Detach();
    m_links.Clear();
}

// ---- the box table and the numbers ----

const DeviceRouteSrcDstBlock::Layout* KestrelRoutingPage::BoxLayout(int32_t side, int32_t row, int32_t box)
{
    if (side < IN || side > OUT || row < UP || row > LOW)
        return nullptr;
    const std::span<const BoxRow> table = RowTable(side, row);
    if (box < 0 || box >= static_cast<int32_t>(table.size()))
        return nullptr;
    return &table[static_cast<size_t>(box)];
}

// Input number 18 lies in "TOS", which starts at 17, and gives box 1, channel 1. Number 20 gives
// channel 3 of the same box although just two are shown, so callers compare the channel with the
// box's count. A number outside all ranges, such as 0 in the input or output row, gives a default
// Cell that names no box.
KestrelRoutingPage::Cell KestrelRoutingPage::DecodeFlat(int32_t side, int32_t row, int32_t number)
{
    if (side < IN || side > OUT || row < UP || row > LOW)
        return {};
    for (const BoxRow& b : RowTable(side, row))
        if (number >= b.first && number < b.first + b.reserved)
            return {b.index, number - b.first};
    return {};
}

// An edit number counts the free outputs alone, so each taken number at or below the value pushes
// it up by one. With 2 and 3 taken, edit number 2 becomes 3 and then 4. The loop must run upwards,
// because a step can carry the value onto the next taken number.
int32_t KestrelRoutingPage::OutputEditToFlat(int32_t edit, const std::array<bool, OUTPUT_NUMBERS>& free)
{
    for (int32_t k = 0; k < OUTPUT_NUMBERS; ++k)
        if (!free[static_cast<size_t>(k)] && k <= edit)
            ++edit;
    return edit;
}

// The reverse of OutputEditToFlat for a free number, and it must run downwards. With 2, 3 and 4
// taken, flat 5 goes to 4, 3 and 2; running upwards it would stop at 3. A number that is itself
// taken does not survive the way there and back.
int32_t KestrelRoutingPage::OutputFlatToEdit(int32_t flat, const std::array<bool, OUTPUT_NUMBERS>& free)
{
    for (int32_t k = OUTPUT_NUMBERS - 1; k >= 0; --k)
        if (!free[static_cast<size_t>(k)] && k <= flat)
            --flat;
    return flat;
}

int32_t KestrelRoutingPage::BlinkOffset(uint32_t now, uint32_t start)
{
    // The signed difference keeps the order right when the millisecond counter wraps. A start
    // still ahead gives a negative value, and the colour then holds steady at -40.
    const auto since = static_cast<int32_t>(now - start);
    if (since < 0)
        return -40;
    // The offset swings from -30 down to -90 and back in 2400 ms: 0 ms gives 60 - 90 = -30, 1200
    // ms gives 0 - 90 = -90, and 2400 ms gives -30 again.
    const int32_t wave = 60 - static_cast<int32_t>((static_cast<uint32_t>(since) / 20) % 120);
    return std::abs(wave) - 90;
}

// The edit numbering applies just while the side is edited; otherwise the value passes unchanged.
// For outputs the result depends on m_free, so both directions must use the same state of it.
int32_t KestrelRoutingPage::EditToFlat(int32_t side, int32_t value)
{
    if (!IsEditing(side))
        return value;
    return side == IN ? InputEditToFlat(value) : OutputEditToFlat(value, m_free);
}

int32_t KestrelRoutingPage::FlatToEdit(int32_t side, int32_t value)
{
    if (!IsEditing(side))
        return value;
    return side == IN ? InputFlatToEdit(value) : OutputFlatToEdit(value, m_free);
}

KestrelRoutingPage::Cell KestrelRoutingPage::DecodeChannel(int32_t side, int32_t row, int32_t number, bool edit)
{
    if (edit)
        number = EditToFlat(side, number);
    const Cell cell = DecodeFlat(side, row, number);
    // A box the unit's software does not know ("MADI" on older units) names nothing.
    if (cell.box >= GetBoxCount(side, row))
        return {};
    return cell;
}

// Gives 0, the same as "Off", for a row that holds no routes, a channel not shown, or no device.
// Callers may therefore pass a selection whose box or channel is -1.
int32_t KestrelRoutingPage::GetRoute(int32_t side, int32_t row, int32_t box, int32_t channel)
{
    const BoxRow* b = BoxLayout(side, row, box);
    if (!b || row != RoutedRow(side) || channel < 0 || channel >= b->channels || !m_device)
        return 0;
    const int32_t first = side == IN ? ROUTE_SOURCE_FIRST : ROUTE_SET_FIRST;
    return m_device->GetParamValue(ROUTER_TYPE, GROUP_0, first + b->first + channel);
}

int32_t KestrelRoutingPage::GetRouteDisplay(int32_t side, int32_t row, int32_t box, int32_t channel, bool edit)
{
    const int32_t route = GetRoute(side, row, box, channel);
    return edit ? FlatToEdit(side, route) : route;
}

// Ignores the same cases in which GetRoute gives 0. An edit value is translated with the present
// m_free, so UpdateFreeOutputs must have run for the selected channel before.
void KestrelRoutingPage::SetRoute(int32_t side, int32_t row, int32_t box, int32_t channel, int32_t value, bool edit)
{
    const BoxRow* b = BoxLayout(side, row, box);
    if (!b || row != RoutedRow(side) || channel < 0 || channel >= b->channels || !m_device)
        return;
    const int32_t flat = edit ? EditToFlat(side, value) : value;
    const int32_t first = side == IN ? ROUTE_SOURCE_FIRST : ROUTE_SET_FIRST;
    m_device->ChangeParamValue(ROUTER_TYPE, GROUP_0, first + b->first + channel, flat);
}

// Marks the outputs used by the other channels of the selected set, so that the fader skips them.
// The selected channel's own output stays free, or its present route could not be shown. If a
// set's eight channels use outputs 1 to 8 and the first is selected, 2 to 8 are taken and the
// count drops by 7.
void KestrelRoutingPage::UpdateFreeOutputs()
{
    m_free.fill(true);
    m_freeCount = OUTPUT_NUMBERS;
    const Cell set = m_selection[Place(OUT, RoutedRow(OUT))];
    const BoxRow* b = BoxLayout(OUT, RoutedRow(OUT), set.box);
    if (!b)
        return;
    for (int32_t c = 0; c < b->channels; ++c) {
        if (c == set.channel)
            continue;
        const int32_t r = GetRoute(OUT, RoutedRow(OUT), set.box, c);
        // Number 0 stays free because several channels may be "Off". The test of m_free keeps an
        // output used twice from being counted twice.
        if (r >= 1 && r < OUTPUT_NUMBERS && m_free[static_cast<size_t>(r)]) {
            m_free[static_cast<size_t>(r)] = false;
            --m_freeCount;
        }
    }
}

// Gives the highest fader value, or -1 when the routed row has no selected box. For the output row
// it also refreshes m_free, so it has to run before a route is converted for that fader.
int32_t KestrelRoutingPage::EditRange(int32_t side, int32_t row)
{
    if (row == RoutedRow(side)) {
        const BoxRow* b = BoxLayout(side, row, m_selection[Place(side, row)].box);
        return (b ? b->channels : 0) - 1;
    }
    if (side == IN)
        return INPUT_EDIT_MAX;
    UpdateFreeOutputs();
    return m_freeCount - 1;
}

KestrelRoutingPage::CellText KestrelRoutingPage::GetCellText(int32_t side, int32_t row, int32_t box, int32_t channel)
{
    CellText out{"", "Off"};
    const BoxRow* b = BoxLayout(side, row, box);
    if (!b || box >= GetBoxCount(side, row) || channel < 0 || channel >= b->channels)
        return out;
    out.name = b->name;
    const DeviceRouteSrcDstBlock* block = GetBlock(side, row, box);
    const int32_t available = block ? block->GetAvailableCount() : AvailableOf(*b);
    // Boxes of this row with more than two channels are labelled by number. The two-channel ones
    // fall through and take the stereo channel names at the end.
    if (row == PeerRow(side) && b->channels > 2) {
        if (channel >= available) {
            out.text = Printf("%i (N/A)", channel + 1);
        } else if (side == IN && box == MADI_BOX) {
            // The parameter counts inputs from 0: channel 4 holding 11 reads "5 (12)".
            const int32_t madi = m_device ? m_device->GetParamValue(ROUTER_TYPE, GROUP_0, MADI_IN_FIRST + channel) : 0;
            char text[32];
            std::snprintf(text, sizeof text, "%i (%i)", channel + 1, madi + 1);
            out.text = text;
        } else {
            out.text = Printf("%i", channel + 1);
        }
        return out;
    }
    if (side == IN && row == RoutedRow(IN)) {
        out.text = kestrel::GetChannelShortName(kestrel::CHANNEL_KIND_SOURCE, 0, channel);
        return out;
    }
    int32_t format = kestrel::SET_STEREO;
    // The test for box < 3 keeps "Ph", index 3, out of P_SET_FORMATS, which has three entries; it
    // keeps the stereo names. A negative format is raised to 0.
    if (side == OUT && row == RoutedRow(OUT) && box < 3 && m_device)
        format = std::max(0, m_device->GetParamValue(OUT_TYPE, GROUP_0, P_SET_FORMATS[box]));
    out.text = kestrel::GetChannelShortName(kestrel::CHANNEL_KIND_SET, format, channel);
    return out;
}

int32_t KestrelRoutingPage::GetActiveBlock(int32_t side)
{
    if (side == OUT)
        return InWord(P_SPEAKER_SET);
    // While the tone runs no source counts as active, so no source box is marked as monitored.
    return InWord(P_TONE) != 0 ? -1 : InWord(P_SOURCE);
}

void KestrelRoutingPage::SetActiveBlock(int32_t side, int32_t box)
{
    if (!m_device)
        return;
    if (side == OUT) {
        m_device->ChangeParamValue(IN_TYPE, GROUP_0, P_SPEAKER_SET, box);
        return;
    }
    m_device->ChangeParamValue(IN_TYPE, GROUP_0, P_SOURCE, box);
    // Choosing a source also ends the tone; otherwise GetActiveBlock would go on answering -1.
    if (InWord(P_TONE) != 0)
        m_device->ChangeParamValue(IN_TYPE, GROUP_0, P_TONE, 0);
}

bool KestrelRoutingPage::IsHighRate()
{
    return m_device && m_device->IsHighRate();
}

bool KestrelRoutingPage::IsMadiAvailable()
{
    return m_device && m_device->IsMadiAvailable();
}

int32_t KestrelRoutingPage::SystemWord(int32_t id)
{
    return m_device ? m_device->GetParamValue(SYSTEM_TYPE, SYSTEM_GROUP, id) : 0;
}

int32_t KestrelRoutingPage::InWord(int32_t id)
{
    return m_device ? m_device->GetParamValue(IN_TYPE, GROUP_0, id) : 0;
}

int32_t KestrelRoutingPage::AvailableOf(const BoxRow& box)
{
    const bool newer = SystemWord(SOFTWARE) > NEWER_SOFTWARE;
    // Index 0 is an AES box in both the input and the output row, so one test serves both. Sixteen
    // channels need board value 1 and the newer software together; without either, 8 are
    // available.
    if (box.row == PeerRow(box.side) && box.index == AES_BOX)
        return SystemWord(P_IO_BOARD) == 1 && newer ? 16 : 8;
    if (box.side == IN && box.row == UP && box.index == MADI_BOX)
        return IsMadiAvailable() ? box.channels : 0;
    if (box.side == IN && box.row == LOW && box.index == HIGH_RATE_M2)
        return IsHighRate() ? 0 : box.channels;
    return box.channels;
}

// Tests against the number of boxes made so far, not the table, so a "MADI" box that was never
// built gives null.
DeviceRouteSrcDstBlock* KestrelRoutingPage::GetBlock(int32_t side, int32_t row, int32_t box)
{
    if (side < IN || side > OUT || row < UP || row > LOW || box < 0 || box >= GetBoxCount(side, row))
        return nullptr;
    return &m_boxes[Place(side, row)][static_cast<size_t>(box)];
}

ImageBuffer* KestrelRoutingPage::HighlightImage(int32_t width, int32_t kind)
{
    if (kind < 0 || kind >= KINDS)
        return nullptr;
    // The same index formula fills m_highlights in CreatePage. NO_KIND is negative and was turned
    // away above.
    return &m_highlights[static_cast<size_t>(WidthClass(width) * KINDS + kind)];
}

// ---- the build ----

// Makes the row's boxes not made yet; "MADI" only once the unit's software knows the card.
bool KestrelRoutingPage::BuildRow(int32_t side, int32_t row, int32_t x, int32_t y)
{
    bool ok = true;
    const bool madiKnown = SystemWord(SOFTWARE) > NEWER_SOFTWARE;
    int32_t& count = m_rowCount[static_cast<size_t>(side)][static_cast<size_t>(row)];
    for (const BoxRow& b : RowTable(side, row)) {
        // Stopping here leaves the count at 3, so a later call can still add this box.
        if (side == IN && row == UP && b.index == MADI_BOX && !madiKnown)
            break;
        // Boxes already made are skipped, but x moves on past them, so a late "MADI" box lands
        // where it belongs: 3 + 147 + 83 + 83 = 316.
        if (b.index >= count) {
            const int32_t kind = row == PeerRow(side) ? KIND_TARGET : KIND_EDITED;
            ok = m_boxes[Place(side, row)][static_cast<size_t>(b.index)].Create(x, y, b, AvailableOf(b), kind, this)
                 && ok;
            count = b.index + 1;
        }
        x += b.width + 1;
    }
    return ok;
}

bool KestrelRoutingPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent)
{
    // Another kind of device gives null. The page is still built, and its parameter reads then
    // answer 0.
    m_device = dynamic_cast<KestrelBall*>(FindDeviceBall(parent));
    bool ok = AddPage(id, "Routing", tabX, tabY, AvocetTabbedPage::LEAF_TAB_STYLE, COLOR_FACE, rect, parent);
    SetBackColor(0);
    if (UiHost* host = UiHost::Current())
        for (int w = 0; w < 3; ++w)
            for (int k = 0; k < KINDS; ++k)
                host->LoadImageFromResource(m_highlights[static_cast<size_t>(w * KINDS + k)], kHighlightImages[w][k]);

    // The rows come to y 2, 96, 195 and 289. LineArea works out the same places by itself, so a
    // change here has to be made there too.
    const int32_t sourceY = INPUT_ROW_Y + DeviceRouteSrcDstBlock::HEIGHT + ROW_GAP;
    const int32_t setY = sourceY + DeviceRouteSrcDstBlock::HEIGHT + SIDE_GAP;
    const int32_t outputY = setY + DeviceRouteSrcDstBlock::HEIGHT + ROW_GAP;
    ok = BuildRow(IN, UP, PEER_ROW_X, INPUT_ROW_Y) && ok;
    ok = BuildRow(IN, LOW, ROUTED_ROW_X, sourceY) && ok;
    ok = m_separator.Create(SEPARATOR_X, sourceY + DeviceRouteSrcDstBlock::HEIGHT + SEPARATOR_BELOW, SEPARATOR_LENGTH,
                            1, COLOR_TEXT, this) && ok;
    m_separator.SetColor(SEPARATOR);
    ok = BuildRow(OUT, UP, ROUTED_ROW_X, setY) && ok;
    ok = BuildRow(OUT, LOW, PEER_ROW_X, outputY) && ok;

    Font* big = ThemeFont(UiTheme::FONT_BOLD_16);
    const int32_t w = Width(), h = Height();
    ok = m_inputLabel.CreateText(w - 115, sourceY + 5, 100, 20, "Input", big, TEXT_RIGHT_LINE, COLOR_TEXT, this) && ok;
    ok = m_outputLabel.CreateText(w - 115, setY + 61, 100, 20, "Output", big, TEXT_RIGHT_LINE, COLOR_TEXT, this) && ok;
    m_inputLabel.SetColor(WHITE);
    m_outputLabel.SetColor(WHITE);
    ok = m_edit[IN].Create(ID_EDIT_IN, "Edit", w - 60, sourceY + 35, SKIN_NORMAL, COLOR_FACE, this) && ok;
    ok = m_edit[OUT].Create(ID_EDIT_OUT, "Edit", w - 60, setY + 5, SKIN_NORMAL, COLOR_FACE, this) && ok;
    static constexpr const char* kHelp[] = {"Press Source and", "Speaker Set boxes", "to select"};
    static constexpr int32_t kHelpAbove[] = {75, 62, 49};
    Font* small = ThemeFont(UiTheme::FONT_BOLD_10);
    for (size_t k = 0; k < m_help.size(); ++k) {
        ok = m_help[k].CreateText(w - 100, h - kHelpAbove[k], 90, 12, kHelp[k], small, TEXT_LEFT_LINE, COLOR_TEXT, this)
             && ok;
        m_help[k].SetColor(WHITE);
    }
    for (int32_t side = IN; side <= OUT; ++side)
        for (int32_t row = UP; row <= LOW; ++row)
            ok = m_fields[Place(side, row)].Init(side, row, this) && ok;

    BindLinks();
    m_outputWrite = SystemWord(P_STUDIO_SETUP) != 0;
    if (m_device) {
        // Starting from the present counts keeps the first Tick from taking older routing changes
        // for new ones.
        m_routingCount = m_device->GetRoutingCount();
        m_restoreCount = m_device->GetRoutingRestoreCount();
    }
    UpdateAllBlockStates();
    if (!ok)
        SysLog::Write("ERROR: KestrelRoutingPage::CreatePage(): the page could not be made");
    return ok;
}

// The system group takes the rows of the unit's board (the rate domain among them) only once the
// unit was read: the links are bound again at every show.
void KestrelRoutingPage::BindLinks()
{
    // Clearing first keeps the repeated calls from adding a second set of links.
    m_links.Clear();
    m_links.Add(m_device, IN_TYPE, GROUP_0, P_SOURCE);
    for (int32_t format : P_SOURCE_FORMATS)
        m_links.Add(m_device, IN_TYPE, GROUP_0, format);
    m_links.Add(m_device, IN_TYPE, GROUP_0, P_SPEAKER_SET);
    for (int32_t format : P_SET_FORMATS)
        m_links.Add(m_device, OUT_TYPE, GROUP_0, format);
    m_links.Add(m_device, GAUGE_2_TYPE, GAUGE_GROUP, P_GAUGE_FORMAT);
    m_links.Add(m_device, SYSTEM_TYPE, SYSTEM_GROUP, P_STUDIO_SETUP);
    m_links.Add(m_device, IN_TYPE, GROUP_0, P_TONE);
    m_links.Add(m_device, SYSTEM_TYPE, SYSTEM_GROUP, P_RATE_DOMAIN);
}

// ---- the boxes' states ----

void KestrelRoutingPage::UpdateBlockStates(int32_t side)
{
    const int32_t routed = RoutedRow(side), peer = PeerRow(side);
    Cell& selection = m_selection[Place(side, routed)];
    int32_t& monitored = m_monitored[static_cast<size_t>(side)];
    const int32_t active = GetActiveBlock(side);
    // While editing, the selected box stays and the active one is marked beside it if it differs.
    // Otherwise the selection follows the active box and has no channel, so that no single route
    // is picked out.
    if (IsEditing(side)) {
        monitored = active != selection.box ? active : -1;
    } else {
        selection = {active, -1};
        monitored = -1;
    }
    for (int32_t k = 0; k < GetBoxCount(side, routed); ++k) {
        int32_t kind = DeviceRouteSrcDstBlock::NO_KIND;
        if (k == monitored)
            kind = KIND_MONITORED;
        else if (k == selection.box)
            kind = IsEditing(side) ? KIND_EDITED : KIND_MONITORED;
        m_boxes[Place(side, routed)][static_cast<size_t>(k)].SetState(k == selection.box || k == monitored, kind,
                                                                        k == selection.box ? selection.channel : -1);
    }
    // The route is turned into an edit number and decoded back with the same m_free, so the target
    // is the real box and channel. Without a selected channel the route is 0.
    const int32_t route = GetRouteDisplay(side, routed, selection.box, selection.channel, true);
    const Cell target = DecodeChannel(side, peer, route, true);
    // The facing row's selection is always derived here from the route, replacing whatever Tick or
    // the fader assignment left in it.
    m_selection[Place(side, peer)] = target;
    for (int32_t k = 0; k < GetBoxCount(side, peer); ++k) {
        DeviceRouteSrcDstBlock& box = m_boxes[Place(side, peer)][static_cast<size_t>(k)];
        if (k == target.box)
            box.SetState(true, KIND_TARGET, target.channel);
        else
            box.SetState(false, DeviceRouteSrcDstBlock::NO_KIND, -1);
    }
    RefreshFields(side);
}

void KestrelRoutingPage::UpdateAllBlockStates()
{
    UpdateBlockStates(IN);
    UpdateBlockStates(OUT);
}

void KestrelRoutingPage::RefreshLabels(int32_t side, int32_t row)
{
    for (int32_t k = 0; k < GetBoxCount(side, row); ++k)
        m_boxes[Place(side, row)][static_cast<size_t>(k)].UpdateLabel();
}

void KestrelRoutingPage::RefreshAvailability()
{
    for (int32_t side = IN; side <= OUT; ++side)
        for (int32_t row = UP; row <= LOW; ++row)
            for (int32_t k = 0; k < GetBoxCount(side, row); ++k) {
                DeviceRouteSrcDstBlock& box = m_boxes[Place(side, row)][static_cast<size_t>(k)];
                box.SetAvailableCount(AvailableOf(box.GetLayout()));
                box.UpdateLabel();
            }
}

// ---- the faders ----

void KestrelRoutingPage::AssignSelectorFader(int32_t side, int32_t row)
{
    if (!m_device)
        return;
    const int fader = FaderOf(side, row);
    const int32_t routed = RoutedRow(side);
    const bool peer = row != routed;
    DeviceRouteSrcDstField& field = m_fields[Place(side, row)];
    FaderAssignment assignment;
    // An address that names no parameter keeps the fader from changing one by itself; the page
    // reads the fader in Tick instead.
    assignment.address = ParamAddress{NO_PARAM, NO_PARAM, -1};
    // On the output side the channel fader works even without write access, so the routes can be
    // looked through. The fader that would change the route stays inert.
    if (IsEditing(side) && (side == IN || !peer || m_outputWrite)) {
        // For the output row this also refreshes m_free, which GetRouteDisplay needs a few lines
        // below.
        assignment.maximum = EditRange(side, row);
        m_device->SetFaderOverride(fader, &assignment, DeviceBaseBall::FADER_STYLE_OVERRIDE);
        // Starts the row at its first entry. The routed row must be assigned before the facing
        // one, because the second fader is set to the route of the channel chosen here.
        m_selection[Place(side, row)].channel = 0;
        const Cell selected = m_selection[Place(side, routed)];
        m_device->SetControllerValue(fader, peer ? GetRouteDisplay(side, routed, selected.box, selected.channel, true) : 0);
        field.ShowOn(m_device->GetFaderField(fader));
        field.Refresh();
        return;
    }
    m_device->SetFaderOverride(fader, &assignment, DeviceBaseBall::FADER_STYLE_OVERRIDE);
    m_device->SetControllerValue(fader, 0);
    field.Detach();
}

// Sets up the selectors of both sides and then the remaining faders. Without editing, the first
// loop takes the fields off and zeroes the selector faders, and the last loop removes the
// overrides from all six.
void KestrelRoutingPage::AssignAllFaders(bool editing)
{
    for (int32_t side = IN; side <= OUT; ++side) {
        AssignSelectorFader(side, RoutedRow(side));
        AssignSelectorFader(side, PeerRow(side));
    }
    if (!m_device)
        return;
    if (editing) {
        // The range -1 to -1 leaves these two faders without a value while the others act as
        // selectors.
        FaderAssignment idle;
        idle.address = ParamAddress{NO_PARAM, NO_PARAM, -1};
        idle.minimum = -1;
        idle.maximum = -1;
        m_device->SetFaderOverride(2, &idle, DeviceBaseBall::FADER_STYLE_OVERRIDE);
        m_device->SetFaderOverride(3, &idle, DeviceBaseBall::FADER_STYLE_OVERRIDE);
        return;
    }
    for (int fader = 0; fader < 6; ++fader)
        m_device->SetFaderOverride(fader, nullptr, DeviceBaseBall::FADER_STYLE_OVERRIDE);
}

void KestrelRoutingPage::PushSelectorValues()
{
    for (int32_t side = IN; side <= OUT; ++side) {
        if (!IsEditing(side))
            continue;
        const int32_t routed = RoutedRow(side), peer = PeerRow(side);
        if (m_device && (side == IN || m_outputWrite)) {
            bool touched = false;
            const int fader = FaderOf(side, peer);
            m_device->GetControllerState(fader, touched);
            // A fader under the user's finger is left alone, so that a routing change does not
            // pull it away.
            if (!touched) {
                const Cell selected = m_selection[Place(side, routed)];
                m_device->SetControllerValue(fader, GetRouteDisplay(side, routed, selected.box, selected.channel, true));
            }
        }
        RefreshFields(side);
    }
    RestartBlink(TickClock::NowMs());
}

// Puts the start of the swing into the future, so the colour holds steady for BLINK_HOLD_MS after
// a move. Tick compares with the same moment and asks for no blink redraw before it has passed.
void KestrelRoutingPage::RestartBlink(uint32_t now)
{
    m_blinkStart = now + BLINK_HOLD_MS;
    m_lastBlink = m_blinkStart;
}

void KestrelRoutingPage::RefreshFields(int32_t side)
{
    m_fields[Place(side, UP)].Refresh();
    m_fields[Place(side, LOW)].Refresh();
}

// ---- editing ----

void KestrelRoutingPage::SetEditing(int32_t side, bool on)
{
    m_editing[static_cast<size_t>(side)] = on;
    m_edit[static_cast<size_t>(side)].SetSelected(on);
}

void KestrelRoutingPage::UpdateEditButton()
{
    // Without the studio setup flag the outputs can be viewed but not changed, hence "Show". If an
    // edit is under way, the faders are assigned again, since the flag decides whether the output
    // fader is live.
    m_outputWrite = SystemWord(P_STUDIO_SETUP) != 0;
    m_edit[OUT].SetText(m_outputWrite ? "Edit" : "Show", true);
    if (m_shown && (IsEditing(IN) || IsEditing(OUT))) {
        AssignAllFaders(true);
        PushSelectorValues();
    }
}

// Runs after a change of edit mode or edited box. The faders come first because assigning them
// resets the selection to its first channel and refreshes m_free; the pushed values, the lines and
// the box states build on that.
void KestrelRoutingPage::CommonTail(int32_t side)
{
    AssignAllFaders(IsEditing(IN) || IsEditing(OUT));
    PushSelectorValues();
    m_blinkOffset = BlinkOffset(TickClock::NowMs(), m_blinkStart);
    InvalidateLines(side);
    UpdateBlockStates(side);
    // The faders' re-assignment started the other editing side at its first channel too.
    const int32_t other = 1 - side;
    if (IsEditing(other)) {
        InvalidateLines(other);
        UpdateBlockStates(other);
    }
}

void KestrelRoutingPage::PressEdit(int32_t side)
{
    const int32_t active = GetActiveBlock(side);
    SetEditing(side, !IsEditing(side));
    // Editing starts on the box that is active now, and leaving it returns there. While the tone
    // runs this is -1 on the input side, so no box is selected until one is pressed.
    m_selection[Place(side, RoutedRow(side))].box = active;
    CommonTail(side);
}

// The same press means two things: while editing it picks the box to edit and leaves the
// monitoring alone, otherwise it switches the monitoring. "M2" can be edited, except at high rate,
// but a press never makes it the active source.
void KestrelRoutingPage::PressBox(int32_t side, int32_t box)
{
    if (side == IN && box == HIGH_RATE_M2 && IsHighRate())
        return;
    if (IsEditing(side)) {
        m_selection[Place(side, RoutedRow(side))].box = box;
        CommonTail(side);
        return;
    }
    if (side == IN && box == HIGH_RATE_M2)
        return;
    SetActiveBlock(side, box);
}

bool KestrelRoutingPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE) {
        const bool on = argument != 0;
        // A repeated notification with the same state is ignored, so an edit under way is not
        // ended by it.
        if (on != m_shown) {
            m_shown = on;
            // Editing ends on hiding as well as on showing, so the faders released below are not
            // claimed by a hidden page.
            SetEditing(IN, false);
            SetEditing(OUT, false);
            if (on) {
                // A page made before the unit was read gets its "MADI" box now.
                if (!HasMadiBox() && !BuildRow(IN, UP, PEER_ROW_X, INPUT_ROW_Y))
                    SysLog::Write("ERROR: KestrelRoutingPage::Notify(): the MADI box could not be made");
                BindLinks();
                UpdateEditButton();
                UpdateAllBlockStates();
            }
            // Runs for both directions: with editing off on both sides it hands the six faders
            // back.
            AssignAllFaders(false);
            if (on) {
                RefreshAvailability();
                Invalidate();
            }
        }
    } else if (code == NOTIFY_ACTIVATED && sender) {
        const int32_t id = sender->GetId();
        if (sender == &m_edit[IN] || sender == &m_edit[OUT]) {
            PressEdit(sender == &m_edit[IN] ? IN : OUT);
            return true;
        }
        // The button ids run in box order, so the distance from the first id is the box index.
        if (id >= ID_SOURCE_FIRST && id < ID_SOURCE_FIRST + BOXES_PER_ROW) {
            PressBox(IN, id - ID_SOURCE_FIRST);
            return true;
        }
        if (id >= ID_SET_FIRST && id < ID_SET_FIRST + BOXES_PER_ROW) {
            PressBox(OUT, id - ID_SET_FIRST);
            return true;
        }
    } else if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        // The argument is the changed parameter. One that is not linked gives a negative id,
        // matches no case and goes on to the base class.
        const KestrelViewLinks::Address a = m_links.Find(reinterpret_cast<const Param*>(argument));
        const bool editing = IsEditing(IN) || IsEditing(OUT);
        if (a.type == IN_TYPE && (a.id == P_SOURCE || a.id == P_SPEAKER_SET)) {
            const int32_t side = a.id == P_SOURCE ? IN : OUT;
            InvalidateLines(side);
            UpdateBlockStates(side);
        } else if ((a.type == IN_TYPE && std::find(std::begin(P_SOURCE_FORMATS), std::end(P_SOURCE_FORMATS), a.id)
                                             != std::end(P_SOURCE_FORMATS))
                   || (a.type == GAUGE_2_TYPE && a.id == P_GAUGE_FORMAT)
                   || (a.type == OUT_TYPE && std::find(std::begin(P_SET_FORMATS), std::end(P_SET_FORMATS), a.id)
                                                 != std::end(P_SET_FORMATS))) {
            // The gauge's format falls under the input side too. The selection itself is
            // unchanged, so just the channel names in the labels and on the faders need
            // refreshing.
            const int32_t side = a.type == OUT_TYPE ? OUT : IN;
            RefreshLabels(side, RoutedRow(side));
            if (m_shown && editing)
                PushSelectorValues();
        } else if (a.type == SYSTEM_TYPE && a.id == P_STUDIO_SETUP) {
            UpdateEditButton();
        } else if (a.type == IN_TYPE && a.id == P_TONE) {
            UpdateAllBlockStates();
        } else if (a.type == SYSTEM_TYPE && a.id == P_RATE_DOMAIN) {
            // The rate decides the availability of "M2" alone. The lookup gives null if the box
            // was not made.
            if (DeviceRouteSrcDstBlock* m2 = GetBlock(IN, LOW, HIGH_RATE_M2)) {
                m2->SetAvailableCount(AvailableOf(m2->GetLayout()));
                m2->UpdateLabel();
            }
        }
        if (a.id >= 0)
            return true;
    }
    return FlipPageBall::Notify(code, sender, argument);
}

bool KestrelRoutingPage::Tick(uint32_t count, uint32_t now)
{
    const bool editing = IsEditing(IN) || IsEditing(OUT);
    bool redraw = false;
    // The signed difference also covers the hold time, when m_lastBlink still lies ahead and the
    // result is negative.
    if (editing && static_cast<int32_t>(now - m_lastBlink) > static_cast<int32_t>(BLINK_STEP_MS)) {
        m_lastBlink = now;
        redraw = true;
    }
    std::array<bool, SIDES> changed{};
    for (int32_t side = IN; side <= OUT && m_device; ++side) {
        if (!IsEditing(side))
            continue;
        const int32_t routed = RoutedRow(side), peer = PeerRow(side);
        const bool write = side == IN || m_outputWrite;
        int32_t value = 0;
        // A range of 0..-1 (no box to pick a channel of) has no value: the fader stays inert.
        if (m_device->GetControllerValue(FaderOf(side, routed), value) && value >= 0
            && value <= EditRange(side, routed)) {
            m_selection[Place(side, routed)].channel = value;
            m_selection[Place(side, peer)].channel = -1;
            // Which outputs are free depends on the selected channel, so the output fader needs a
            // new range before its value is set below.
            if (side == OUT)
                AssignSelectorFader(side, peer);
            if (write) {
                const Cell selected = m_selection[Place(side, routed)];
                // Moves the second fader to the new channel's present route. Left where it was, it
                // would show the route of the channel before.
                m_device->SetControllerValue(FaderOf(side, peer),
                                             GetRouteDisplay(side, routed, selected.box, selected.channel, true));
            }
            changed[static_cast<size_t>(side)] = true;
        }
        if (write && m_device->GetControllerValue(FaderOf(side, peer), value) && value >= 0) {
            m_selection[Place(side, peer)].channel = value;
            const Cell selected = m_selection[Place(side, routed)];
            // The value is an edit number, translated on writing. The redraw does not start here
            // but when the routing count below is seen to change.
            SetRoute(side, routed, selected.box, selected.channel, value, true);
        }
    }
    // BindLinks links no router parameters, so these two counters are how route changes reach the
    // page, whether made here or elsewhere.
    if (m_device && (m_device->GetRoutingCount() != m_routingCount
                     || m_device->GetRoutingRestoreCount() != m_restoreCount)) {
        m_routingCount = m_device->GetRoutingCount();
        m_restoreCount = m_device->GetRoutingRestoreCount();
        PushSelectorValues();
        UpdateAllBlockStates();
        redraw = true;
    }
    bool any = false;
    for (int32_t side = IN; side <= OUT; ++side) {
        if (!changed[static_cast<size_t>(side)])
            continue;
        any = true;
        RestartBlink(now);
        // Done after both sides were read, so the boxes show the final selection of this tick.
        UpdateBlockStates(side);
        RefreshFields(side);
    }
    if (any || redraw) {
        InvalidateLines(IN);
        InvalidateLines(OUT);
    }
    // The base class stands first in the expression so that its Tick runs even when a redraw is
    // already certain.
    return FlipPageBall::Tick(count, now) || any || redraw;
}

// ---- the lines ----

UiRect KestrelRoutingPage::LineArea(int32_t side) const
{
    const int32_t upperY = side == IN ? INPUT_ROW_Y
                                      : INPUT_ROW_Y + 2 * DeviceRouteSrcDstBlock::HEIGHT + ROW_GAP + SIDE_GAP;
    const int32_t lowerY = upperY + DeviceRouteSrcDstBlock::HEIGHT + ROW_GAP;
    // Covers the gap between the rows and the box edges where the lines end. The input side gives
    // y 84 to 101, around dots at 85 and 99.
    return UiRect(0, upperY + DeviceRouteSrcDstBlock::HEIGHT - 4, Width(), lowerY + 5);
}

UiRect KestrelRoutingPage::MarkerRect(int32_t side) const
{
    const Cell selected = m_selection[Place(side, RoutedRow(side))];
    UiTheme* theme = UiTheme::Current();
    auto* self = const_cast<KestrelRoutingPage*>(this);
    DeviceRouteSrcDstBlock* box = self->GetBlock(side, RoutedRow(side), selected.box);
    // No glow without a selected, shown channel; callers test the empty rectangle.
    if (!theme || !box || selected.channel < 0 || selected.channel >= box->GetLayout().channels)
        return UiRect();
    const ImageBuffer& marker = theme->GetImage(UiTheme::IMAGE_TINT_GLOW);
    const UiRect meter = box->MeterRect(selected.channel);
    const int32_t cx = meter.left + 2;
    const int32_t cy = meter.top + (RoutedRow(side) == UP ? 4 : 2);
    // The right and bottom edges are counted from the left and top ones, so an odd size keeps its
    // last pixel: width 15 runs from cx - 7 to cx + 8.
    return UiRect(cx - marker.Width() / 2, cy - marker.Height() / 2, cx - marker.Width() / 2 + marker.Width(),
                  cy - marker.Height() / 2 + marker.Height());
}

void KestrelRoutingPage::InvalidateLines(int32_t side)
{
    const UiRect area = LineArea(side);
    Invalidate(&area);
    const size_t s = static_cast<size_t>(side);
    // The old place is redrawn to wipe the glow and the new one to paint it; m_markers remembers
    // it for the next call.
    if (!m_markers[s].IsEmpty())
        Invalidate(&m_markers[s]);
    m_markers[s] = MarkerRect(side);
    if (!m_markers[s].IsEmpty())
        Invalidate(&m_markers[s]);
}

void KestrelRoutingPage::DrawRoute(int32_t x, int32_t y, ImageView& canvas, DeviceRouteSrcDstBlock::Dot upper,
                                   DeviceRouteSrcDstBlock::Dot lower, bool shaded, const std::array<UiColor, 4>& colors)
{
    // The level run lies 6 below the upper dot and the lower stub starts 7 above the lower one. On
    // the input side the dots are at 85 and 99, so the run is at 91 and the stub goes from 92 to
    // 99. A different ROW_GAP would tear them apart.
    const int32_t runY = upper.y + 6;
    const int32_t left = std::min(upper.x, lower.x), right = std::max(upper.x, lower.x);
    if (!shaded) {
        const UiRect segments[] = {
            UiRect(upper.x, upper.y, upper.x + 1, runY + 1),
            UiRect(left, runY, right + 1, runY + 1),
            UiRect(lower.x, lower.y - 7, lower.x + 1, lower.y + 1),
        };
        UiFillRects(x, y, canvas, segments, 3, colors[0], 255);
        return;
    }
    // Three pixels wide: the lightest in the middle, a lighter and a darker edge, the base colour
    // at the first stub's corner.
    static constexpr int kShade[3] = {2, 1, 3};
    for (int32_t d = -1; d <= 1; ++d) {
        const UiColor color = colors[static_cast<size_t>(kShade[d + 1])];
        const UiRect segments[] = {
            UiRect(upper.x + d, upper.y, upper.x + d + 1, runY + 2),
            UiRect(left - 1, runY + d, right + 2, runY + d + 1),
            UiRect(lower.x + d, runY - 1, lower.x + d + 1, lower.y + 1),
        };
        UiFillRects(x, y, canvas, segments, 3, color, 255);
    }
    const UiRect corner(upper.x - 1, runY + 1, upper.x, runY + 2);
    UiFillRect(x, y, canvas, &corner, colors[0], 255);
}

// Draws in layers: first the plain lines of the other boxes, then the selected box's shaded ones,
// then the selected channel's. Where lines cross, the more important one stays on top.
void KestrelRoutingPage::DrawSide(int32_t side, int32_t x, int32_t y, ImageView& canvas)
{
    const int32_t routed = RoutedRow(side), peer = PeerRow(side);
    const Cell selected = m_selection[Place(side, routed)];
    const std::array<UiColor, 4> flat = {FLAT_LINE, FLAT_LINE, FLAT_LINE, FLAT_LINE};
    const std::array<UiColor, 4> shaded = ShadesOf(SHADED_LINE);
    const std::array<UiColor, 4> highlight = ShadesOf(AdjustLuminance(SELECTED_LINE, m_blinkOffset));
    auto drawBox = [&](int32_t k, bool isSelected) {
        DeviceRouteSrcDstBlock& box = m_boxes[Place(side, routed)][static_cast<size_t>(k)];
        for (int32_t c = 0; c < box.GetLayout().channels; ++c) {
            // The lines use flat numbers on purpose, so they show the real routes whatever the
            // edit numbering is.
            const Cell target = DecodeChannel(side, peer, GetRoute(side, routed, k, c), false);
            DeviceRouteSrcDstBlock* to = GetBlock(side, peer, target.box);
            // Leaves out routes that are off or lead to a box not made, and numbers a box holds
            // without showing a channel for them.
            if (!to || target.channel >= to->GetLayout().channels)
                continue;
            const DeviceRouteSrcDstBlock::Dot a = box.GetDotPosition(c);
            const DeviceRouteSrcDstBlock::Dot b = to->GetDotPosition(target.channel);
            const bool upperRouted = routed == UP;
            const auto& colors = !isSelected ? flat : (c == selected.channel ? highlight : shaded);
            if (isSelected && c == selected.channel)
                continue;   // drawn last, over the others
            // DrawRoute expects the upper dot first. The routed box is the upper one on the output
            // side and the lower one on the input side.
            DrawRoute(x, y, canvas, upperRouted ? a : b, upperRouted ? b : a, isSelected, colors);
        }
        if (isSelected && selected.channel >= 0 && selected.channel < box.GetLayout().channels) {
            const Cell target = DecodeChannel(side, peer, GetRoute(side, routed, k, selected.channel), false);
            DeviceRouteSrcDstBlock* to = GetBlock(side, peer, target.box);
            if (to && target.channel < to->GetLayout().channels) {
                const DeviceRouteSrcDstBlock::Dot a = box.GetDotPosition(selected.channel);
                const DeviceRouteSrcDstBlock::Dot b = to->GetDotPosition(target.channel);
                DrawRoute(x, y, canvas, routed == UP ? a : b, routed == UP ? b : a, true, highlight);
            }
        }
    };
    for (int32_t k = 0; k < GetBoxCount(side, routed); ++k)
        if (k != selected.box)
            drawBox(k, false);
    if (selected.box >= 0 && selected.box < GetBoxCount(side, routed)) {
        drawBox(selected.box, true);
        UiTheme* theme = UiTheme::Current();
        // The glow on the meter follows half the offset, so it swings less than the line.
        const UiRect marker = MarkerRect(side);
        if (theme && !marker.IsEmpty())
            KitDrawTinted(theme->GetImage(UiTheme::IMAGE_TINT_GLOW), AdjustLuminance(SELECTED_LINE, m_blinkOffset / 2), x,
                          y, canvas, marker.left, marker.top, 255);
    }
}

bool KestrelRoutingPage::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    // The base class draws first, so the lines lie over what it paints.
    const bool drawn = FlipPageBall::Draw(x, y, canvas);
    // Without editing no channel is selected, so the offset need not be kept current.
    if (IsEditing(IN) || IsEditing(OUT))
        m_blinkOffset = BlinkOffset(TickClock::NowMs(), m_blinkStart);
    DrawSide(IN, x, y, canvas);
    DrawSide(OUT, x, y, canvas);
    return drawn;
}
