/*
 * Draws the frame's back plate from the card types it reports and shows the overlap notes and
 * input buttons when they apply. CreatePage builds the fixed parts and binds one link per slot to
 * its card type parameter. A change comes back through Notify, which updates the notes and
 * invalidates the page. Draw then reads the types and the version again and has Layout work out
 * the boxes, so no copy of the drawing is kept. Layout, EmptySlotIsError and ShowsOverlap depend
 * on their arguments alone.
 */
#include "mainframe/SystemPageSetupPage.h"

#include "device/DeviceBaseBall.h"
#include "device/DeviceType.h"
#include "device/pages/PageBuilder.h"
#include "device/params/ParamGroupBase.h"
#include "platform/posix/SysLog.h"
#include "ui/Blend.h"
#include "ui/ImageView.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiText.h"
#include "ui/UiTheme.h"

#include <string>

namespace {

using SetupPage = SystemPage::IOPage::SetupPage;

constexpr uint8_t kSystem = 6;
constexpr uint8_t kGeneralGroup = 0;
constexpr uint8_t kGlobalGroup = 127;
// Slot s reports its card in group 11 + s, so the DSP slot is group 11 and slot C is group 14.
constexpr uint8_t kFirstCardGroup = 11;
constexpr int32_t kCardTypeId = 0;
constexpr int32_t kIoTypeId = 44;       // 0 analogue input, 1 digital input
constexpr int32_t kVersionId = 64;      // major in the high byte
constexpr int32_t kNoteWidth = 520;
constexpr int32_t kNoteHeight = 15;
constexpr uint8_t kHalfOpacity = 128;

// The number n fixes the label's id. UpdateNotes hides notes 2 to 4 by id, so renumbering the
// notes changes which ones disappear.
constexpr PagePlace Note(int32_t x, int32_t y, const char* text, int32_t n)
{
    return Text({x, y, kNoteWidth, kNoteHeight}, text).Font(UiTheme::FONT_PLAIN_11).Id(SetupPage::ID_NOTE_0 + n);
}

// The two toggles share one parameter and differ in the value that lights them, 0 or 1, so they
// work as a pair of choices.
constexpr PagePlace kSetupPlaces[] = {
    Note(20, 195, "Note: The graphics are based on the card DIP switch settings,", 0),
    Note(55, 210, "and may not reflect the physical back panel of the frame.", 1),
    Note(20, 250, "Some analog/digital I/O cards may be overlapping on channels 9-16.", 2),
    Note(20, 265, "Output is always available on both analog and digital I/O cards,", 3),
    Note(20, 280, "but input on overlapping channels can only be digital or analog.", 4),
    Toggle({20, 310}, kIoTypeId).Group(kSystem, kGeneralGroup).Skin(SKIN_WIDE).Caption("Analog Input").On(0)
        .Id(SetupPage::ID_ANALOG_INPUT),
    Toggle({130, 310}, kIoTypeId).Group(kSystem, kGeneralGroup).Skin(SKIN_WIDE).Caption("Digital Input").On(1)
        .Id(SetupPage::ID_DIGITAL_INPUT),
};
static_assert(CheckPagePlaces(kSetupPlaces));

constexpr const char* kSlotNames[SetupPage::SLOTS] = {"DSP", "Slot A", "Slot B", "Slot C"};

bool IsCondorEdition(int32_t type)
{
    return type == DEVICE_CONDOR || type == DEVICE_CONDORX || type == DEVICE_CONDOR_GEN2 || type == DEVICE_CONDOR_ALT ||
           type == DEVICE_CONDOR_ALT_GEN2;
}

// A range test that relies on the order of the device type constants: a type inserted between
// these two becomes part of the range.
bool IsKiteOrMerlinEdition(int32_t type)
{
    return type >= DEVICE_KITE && type <= DEVICE_MERLIN_GEN2;
}

// Null covers both an empty slot and a type not listed here. Draw turns it into "<Empty>" on a
// half-transparent face.
const char* CardText(int32_t type)
{
    switch (type) {
    case SetupPage::CARD_GANTRY:
        return "Gantry";
    case SetupPage::CARD_DUPLEX:
        return "Duplex";
    case SetupPage::CARD_TRELLIS:
        return "Trellis";
    case SetupPage::CARD_PERGOLA:
        return "Pergola";
    case SetupPage::CARD_LATTICE:
        return "Lattice";
    case SetupPage::CARD_UNSUPPORTED:
        return "Unsupported Card";
    default:
        return nullptr;
    }
}

}  // namespace

// The version word is split into its high and low byte. On a Kite or Merlin, 0x0232 is 2.50 and
// gives false, while 0x0233 is 2.51 and gives true. Condor editions switch at major 5 whatever the
// minor, and other editions keep the empty slot.
bool SetupPage::EmptySlotIsError(int32_t deviceType, int32_t version)
{
    const int32_t major = (version >> 8) & 0xFF;
    const int32_t minor = version & 0xFF;
    if (IsCondorEdition(deviceType))
        return major >= 5;
    if (IsKiteOrMerlinEdition(deviceType))
        return major > 2 || (major == 2 && minor > 50);
    return false;
}

// Slot 0, the DSP, is not looked at for a Trellis card. Types {2, 5, 0, 0} give true on a
// first-generation Kite, but {2, 5, 7, 0} give false because of the Lattice card in slot B.
bool SetupPage::ShowsOverlap(const std::array<int32_t, SLOTS>& types, int32_t deviceType)
{
    const bool trellis = types[1] == CARD_TRELLIS || types[2] == CARD_TRELLIS || types[3] == CARD_TRELLIS;
    const bool latticeInB = types[2] == CARD_LATTICE;
    const bool gen2KiteOrMerlin = deviceType == DEVICE_KITE_GEN2 || deviceType == DEVICE_MERLIN_GEN2;
    return !gen2KiteOrMerlin && trellis && !latticeInB;
}

SetupPage::Backplate SetupPage::Layout(const std::array<int32_t, SLOTS>& types, int32_t deviceType, int32_t version)
{
    Backplate boxes;
    const bool emptyIsError = EmptySlotIsError(deviceType, version);
    bool pergola = false;
    bool lattice = false;
    for (int32_t s = 0; s < SLOTS; ++s) {
        const int32_t type = types[static_cast<size_t>(s)];
        SlotBox& box = boxes[static_cast<size_t>(s)];
        // Both flags gather what has been seen up to the current slot, so the order of the loop
        // matters: at slot 0 they reflect the DSP slot alone, at slot 3 all four.
        pergola = pergola || type == CARD_PERGOLA;
        lattice = lattice || type == CARD_LATTICE;
        // Slots fill a grid of two columns, row by row. Slot 3 gets x = 50 + 180 = 230 and y = 70
        // + 60 = 130, hence the box 230, 130 to 390, 180.
        const int32_t x = 50 + 180 * (s % 2);
        const int32_t y = 70 + 60 * (s / 2);
        box.drawn = true;
        box.rect = UiRect(x, y, x + 160, y + 50);
        // Tested before the card text, since type 0 has no text and would otherwise show as an
        // empty slot.
        if (type == CARD_NONE && emptyIsError) {
            box.text = "Card Error";
            box.error = true;
        } else {
            box.text = CardText(type);
            box.error = type == CARD_UNSUPPORTED;
        }
        // A Pergola card's DSP box covers slot A's height; slot B then shares slot A's place.
        if (pergola && s == 0)
            box.rect.bottom = y + 110;
        // The place at 230, 70 is also slot A's. Draw paints in slot order, so slot B's box covers
        // slot A's there. A Lattice box reaches down to 180, over both rows, and with another type
        // in B slot A's box stays visible.
        if (pergola && s == 2) {
            if (type == CARD_TRELLIS)
                box.rect = UiRect(230, 70, 390, 120);
            else if (type == CARD_LATTICE)
                box.rect = UiRect(230, 70, 390, 180);
            else
                box.drawn = false;
        }
        // With a Lattice card seen in one of the slots, slot C gets no box. Beside a Pergola card,
        // a Lattice box in slot B already fills slot C's place.
        if (lattice && s == 3)
            box.drawn = false;
    }
    return boxes;
}

bool SetupPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect,
                           UiBall* parent)
{
    bool ok = AddPage(id, "Setup", tabX, tabY, tabStyle, COLOR_FACE, rect, parent);
    ok &= BuildPage(this, nullptr, kSetupPlaces);
    if (DeviceBaseBall* device = FindDeviceBall(this)) {
        for (int32_t s = 0; s < SLOTS; ++s) {
            ParamGroupBase* group = device->GetParamGroup(kSystem, static_cast<uint8_t>(kFirstCardGroup + s));
            ParamLink& link = m_links[static_cast<size_t>(s)];
            // With the page as owner, a changed card type arrives in Notify with the page itself
            // as sender. A missing group binds null, which leaves that slot without a parameter.
            link.SetOwner(this);
            link.Bind(group ? group->GetParam(kCardTypeId) : nullptr);
        }
    }
    if (!ok)
        SysLog::Write("ERROR: SetupPage::CreatePage(): the page could not be made");
    // Runs after BuildPage, as it looks the parts up by id. Parts that could not be made are
    // skipped, so it also runs after a failure.
    UpdateNotes();
    return ok;
}

// The page's own tab is excluded, so an equal id on the tab cannot be mistaken for a note or
// button.
UiBall* SetupPage::Part(int32_t id)
{
    for (size_t n = 0; n < GetChildCount(); ++n)
        if (UiBall* child = GetChild(n); child && child->GetId() == id && child != &Tab())
            return child;
    return nullptr;
}

std::array<int32_t, SetupPage::SLOTS> SetupPage::CardTypes()
{
    // Starts as all zeros, so without a device each slot reads as CARD_NONE and the overlap notes
    // are hidden.
    std::array<int32_t, SLOTS> types{};
    if (DeviceBaseBall* device = FindDeviceBall(this))
        for (int32_t s = 0; s < SLOTS; ++s)
            types[static_cast<size_t>(s)] =
                device->GetParamValue(kSystem, static_cast<uint8_t>(kFirstCardGroup + s), kCardTypeId);
    return types;
}

void SetupPage::UpdateNotes()
{
    DeviceBaseBall* device = FindDeviceBall(this);
    const bool overlap = ShowsOverlap(CardTypes(), device ? device->GetDeviceType() : DEVICE_UNKNOWN);
    // Notes 0 and 1 are left out because they apply to every card set. The casts give the list a
    // single element type, which the loop over a braced list requires.
    for (int32_t id : {ID_NOTE_0 + 2, ID_NOTE_0 + 3, ID_NOTE_0 + 4, int32_t(ID_ANALOG_INPUT), int32_t(ID_DIGITAL_INPUT)})
        if (UiBall* part = Part(id))
            part->SetVisible(overlap);
}

bool SetupPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE && sender == this && argument)
        UpdateNotes();
    // The whole page is invalidated because one card can change other slots' boxes, as a Pergola
    // or Lattice card does in Layout.
    if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        UpdateNotes();
        Invalidate();
    }
    return FlipPageBall::Notify(code, sender, argument);
}

bool SetupPage::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    // The base class draws first, so the title and the plate are painted on top of the page's
    // face.
    const bool drawn = FlipPageBall::Draw(x, y, canvas);
    UiTheme* theme = UiTheme::Current();
    DeviceBaseBall* device = FindDeviceBall(this);
    if (!theme || !device)
        return drawn;
    const std::string title = "'" + device->GetDeviceName() + "' Backplate";
    UiDrawText(x, y, canvas, title.c_str(), UiRect(20, 30, Width(), 60), TEXT_LEFT_LINE, theme->Color(COLOR_TEXT),
               theme->GetFont(UiTheme::FONT_BOLD_16), 255);
    const UiRect plate(20, 60, Width(), 190);
    UiFillRect(x, y, canvas, &plate, theme->Color(COLOR_INSET), 255);

    const int32_t version = device->GetParamValue(kSystem, kGlobalGroup, kVersionId);
    const Backplate boxes = Layout(CardTypes(), device->GetDeviceType(), version);
    for (int32_t s = 0; s < SLOTS; ++s) {
        const SlotBox& box = boxes[static_cast<size_t>(s)];
        if (!box.drawn)
            continue;
        // The accent fill shows as a 2-pixel border once the inner box is painted over it. Slot
        // A's 230, 70 to 390, 120 shrinks to 232, 72 to 388, 118, and then to 237, 75 to 383, 115
        // for the text. That leaves 40 pixels of height, exactly the two 20-pixel lines below.
        UiRect r = box.rect;
        UiFillRect(x, y, canvas, &r, theme->Color(COLOR_ACCENT), 255);
        r = UiRect(r.left + 2, r.top + 2, r.right - 2, r.bottom - 2);
        // An error box is painted opaque. Otherwise a missing text lowers the opacity to 128, and
        // the accent colour beneath shows through to mark the empty slot.
        if (box.error)
            UiFillRect(x, y, canvas, &r, SystemPage::ERROR_COLOR, 255);
        else
            UiFillRect(x, y, canvas, &r, theme->Color(COLOR_FACE), box.text ? 255 : kHalfOpacity);
        r = UiRect(r.left + 5, r.top + 3, r.right - 5, r.bottom - 3);
        UiDrawText(x, y, canvas, kSlotNames[s], UiRect(r.left, r.top, r.right, r.top + 20), TEXT_LEFT_LINE,
                   theme->Color(COLOR_TEXT), theme->GetFont(UiTheme::FONT_BOLD_12), 255);
        UiDrawText(x, y, canvas, box.text ? box.text : "<Empty>", UiRect(r.left, r.top + 20, r.right, r.top + 40),
                   TEXT_LEFT_LINE, theme->Color(box.error ? COLOR_ACCENT_TEXT : COLOR_FACE_TEXT),
                   theme->GetFont(UiTheme::FONT_PLAIN_11), 255);
    }
    return drawn;
}
