/*
 * Shows, for one card slot, a view that fits the card type the device reports there. SlotPage
 * links itself to the slot's card type parameter; a change arrives in Notify(), and
 * RebuildCardBall() replaces the view. A view lays out its widgets from constant tables through
 * BuildPage(), then finds the ones it must recolour, disable or watch by the ids those tables give
 * them. Parameter changes and page activation lead to Update(), which reads the device afresh.
 * Polling by the frame's task follows the page's visibility and has to be given up before a view
 * is replaced.
 */
#include "mainframe/SystemPageSlotPage.h"

#include "device/DeviceBaseBall.h"
#include "device/meters/MeterSection.h"
#include "device/meters/MeterStrip.h"
#include "device/pages/PageBuilder.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "device/widgets/ParamField.h"
#include "device/widgets/ParamWarnIndicator.h"
#include "mainframe/CondorBall.h"
#include "mainframe/SyncTask.h"
#include "mainframe/SystemPageSetupPage.h"
#include "platform/posix/SysLog.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"
#include "ui/widgets/StaticBall.h"

namespace {

using SlotPage = SystemPage::IOPage::SlotPage;
using CardBall = SlotPage::CardBall;
using SetupPage = SystemPage::IOPage::SetupPage;

constexpr uint8_t kSystem = 6;
constexpr uint8_t kGeneralGroup = 0;
// A slot's parameter group is this plus the slot number, so slot 2 uses group 13.
// CardBall::CardGroup() in the header repeats the 11; the two must agree or a view reads another
// slot's card.
constexpr uint8_t kFirstCardGroup = 11;
constexpr int32_t kCardTypeId = 0;
constexpr int32_t kClockModeId = 33;     // 0 single rate; double rate otherwise
constexpr int32_t kLockedRateId = 36;
constexpr int32_t kColumn = 103;         // columns step by 103 pixels
constexpr int32_t kFieldWidth = 95;

// A display-only input field with a lamp whose colour the Gantry view sets.
UiBall* MakeInputLamp(const PagePlace& place, UiBall* page, Param* param)
{
    auto* lamp = new ParamWarnIndicator;
    if (!lamp->CreateDisabled(param, place.rect.x, place.rect.y, place.rect.width, page)) {
        delete lamp;
        return nullptr;
    }
    return lamp;
}

// A group-status lamp (meter module 0); its meter id is its place's id above the first lamp's.
UiBall* MakeGroupLamp(const PagePlace& place, UiBall* page, Param*)
{
    auto* lamp = new MeterStrip;
    // A place with id 62 gives meter 2. An id below ID_GROUP_LAMP_0 would go negative and wrap in
    // the cast to uint8_t.
    const auto meter = static_cast<uint8_t>(place.id - CardBall::ID_GROUP_LAMP_0);
    if (!lamp->Create(FindDeviceBall(page), MeterStrip::TYPE_LED, 0, meter, nullptr, place.rect.x, place.rect.y,
                      place.rect.width, place.rect.height, page)) {
        delete lamp;
        return nullptr;
    }
    return lamp;
}

constexpr int32_t ColumnX(int32_t k)
{
    return 10 + kColumn * k;
}

// ---- the card views' tables ----------------------------------------------------------------------

constexpr PagePlace kGantryPlaces[] = {
    Text({ColumnX(0), 50, kFieldWidth, 30}, "AES 1-2"),
    Field({ColumnX(0), 80, kFieldWidth}, 18),
    Field({ColumnX(0), 150, kFieldWidth}, 10),
    Custom({ColumnX(0), 230, kFieldWidth, ParamField::HEIGHT}, MakeInputLamp).Parameter(22).Id(CardBall::ID_INPUT_0),
    Text({ColumnX(1), 50, kFieldWidth, 30}, "AES 3-4"),
    Field({ColumnX(1), 80, kFieldWidth}, 19),
    Field({ColumnX(1), 150, kFieldWidth}, 11),
    Custom({ColumnX(1), 230, kFieldWidth, ParamField::HEIGHT}, MakeInputLamp).Parameter(23).Id(CardBall::ID_INPUT_0 + 1),
    Text({ColumnX(2), 50, kFieldWidth, 30}, "AES 5-6"),
    Field({ColumnX(2), 80, kFieldWidth}, 20),
    Field({ColumnX(2), 150, kFieldWidth}, 12),
    Custom({ColumnX(2), 230, kFieldWidth, ParamField::HEIGHT}, MakeInputLamp).Parameter(24).Id(CardBall::ID_INPUT_0 + 2),
    Text({ColumnX(3), 50, kFieldWidth, 30}, "AES 7-8"),
    Field({ColumnX(3), 80, kFieldWidth}, 21),
    Field({ColumnX(3), 150, kFieldWidth}, 13),
    Custom({ColumnX(3), 230, kFieldWidth, ParamField::HEIGHT}, MakeInputLamp).Parameter(25).Id(CardBall::ID_INPUT_0 + 3),
};
// The lamps take ids 20 to 23 and parameters 22 to 25 in the same column order.
// GantryCardBall::Update() pairs them by that index, so a reordered table would colour the wrong
// input.
static_assert(CheckPagePlaces(kGantryPlaces));

// Input k again has id ID_INPUT_0 + k, and its parameter 38 + k must match FirstInputId(). The
// inputs are plain displays instead of lamps, so this card needs its own ShowInput().
constexpr PagePlace kTrellisPlaces[] = {
    Text({ColumnX(0), 50, kFieldWidth, 30}, "AES 9-10"),
    Field({ColumnX(0), 80, kFieldWidth}, 34),
    Field({ColumnX(0), 150, kFieldWidth}, 30),
    Display({ColumnX(0), 230, kFieldWidth}, 38).Id(CardBall::ID_INPUT_0),
    Text({ColumnX(1), 50, kFieldWidth, 30}, "AES 11-12"),
    Field({ColumnX(1), 80, kFieldWidth}, 35),
    Field({ColumnX(1), 150, kFieldWidth}, 31),
    Display({ColumnX(1), 230, kFieldWidth}, 39).Id(CardBall::ID_INPUT_0 + 1),
    Text({ColumnX(2), 50, kFieldWidth, 30}, "AES 13-14"),
    Field({ColumnX(2), 80, kFieldWidth}, 36),
    Field({ColumnX(2), 150, kFieldWidth}, 32),
    Display({ColumnX(2), 230, kFieldWidth}, 40).Id(CardBall::ID_INPUT_0 + 2),
    Text({ColumnX(3), 50, kFieldWidth, 30}, "AES 15-16"),
    Field({ColumnX(3), 80, kFieldWidth}, 37),
    Field({ColumnX(3), 150, kFieldWidth}, 33),
    Display({ColumnX(3), 230, kFieldWidth}, 41).Id(CardBall::ID_INPUT_0 + 3),
};
static_assert(CheckPagePlaces(kTrellisPlaces));

constexpr PagePlace kDuplexPlaces[] = {
    Field({10, 50, 110}, 80),
    Field({130, 50, 110}, 81),
    Field({10, 120, 110}, 82).Id(CardBall::ID_FILTER),
    Field({130, 120, 110}, 84),
    Field({10, 190, 110}, 83),
};
static_assert(CheckPagePlaces(kDuplexPlaces));

constexpr int32_t kGroupTextY = 230;
constexpr int32_t kGroupLampY = 240;

constexpr PagePlace GroupText(int32_t n, const char* text)
{
    return Text({15 + kColumn * n, kGroupTextY, kFieldWidth, 30}, text);
}

// For n = 2 the caption is at x 221 and the lamp at 286. The id encodes n, from which both
// MakeGroupLamp() and SDICardBall::GroupLamp() work.
constexpr PagePlace GroupLamp(int32_t n)
{
    return Custom({80 + kColumn * n, kGroupLampY, 20, 10}, MakeGroupLamp).Id(CardBall::ID_GROUP_LAMP_0 + n);
}

// The locked rate names its group because it lives in the general group, while the other
// parameters come from the card's group handed to BuildPage(). The ids from ID_CHANNELS_0 let
// SDICardBall::Notify() recognise a changed channel group.
constexpr PagePlace kPergolaUpper[] = {
    Display({287, 35, 125}, kLockedRateId).Group(kSystem, kGeneralGroup),
    Display({287, 95, 125}, 101),
    Display({287, 155, 125}, 100),
    Field({10, 35, kFieldWidth}, 91),
    Field({10, 95, kFieldWidth}, 92).Id(CardBall::ID_CHANNELS_0),
    Field({113, 95, kFieldWidth}, 93).Id(CardBall::ID_CHANNELS_0 + 1),
    Field({10, 155, kFieldWidth}, 94).Id(CardBall::ID_CHANNELS_0 + 2),
    Field({113, 155, kFieldWidth}, 95).Id(CardBall::ID_CHANNELS_0 + 3),
    GroupText(0, "Group 1"), GroupLamp(0),
    GroupText(1, "Group 2"), GroupLamp(1),
    GroupText(2, "Group 3"), GroupLamp(2),
    GroupText(3, "Group 4"), GroupLamp(3),
};
static_assert(CheckPagePlaces(kPergolaUpper));

constexpr PagePlace kPergolaLower[] = {
    Field({ColumnX(0), 15, kFieldWidth}, 87),
    Field({ColumnX(1), 15, kFieldWidth}, 88),
    Field({ColumnX(2), 15, kFieldWidth}, 89),
    Field({ColumnX(3), 15, kFieldWidth}, 90),
};
static_assert(CheckPagePlaces(kPergolaLower));

// Same layout as kPergolaUpper with the card's own parameter ids higher by 21: 91 becomes 112 and
// 101 becomes 122. The same shift holds for the lower table and for FirstGroupStatusId(), 96 and
// 117.
constexpr PagePlace kLatticeUpper[] = {
    Display({287, 35, 125}, kLockedRateId).Group(kSystem, kGeneralGroup),
    Display({287, 95, 125}, 122),
    Display({287, 155, 125}, 121),
    Field({10, 35, kFieldWidth}, 112),
    Field({10, 95, kFieldWidth}, 113).Id(CardBall::ID_CHANNELS_0),
    Field({113, 95, kFieldWidth}, 114).Id(CardBall::ID_CHANNELS_0 + 1),
    Field({10, 155, kFieldWidth}, 115).Id(CardBall::ID_CHANNELS_0 + 2),
    Field({113, 155, kFieldWidth}, 116).Id(CardBall::ID_CHANNELS_0 + 3),
    GroupText(0, "Group 1"), GroupLamp(0),
    GroupText(1, "Group 2"), GroupLamp(1),
    GroupText(2, "Group 3"), GroupLamp(2),
    GroupText(3, "Group 4"), GroupLamp(3),
};
static_assert(CheckPagePlaces(kLatticeUpper));

constexpr PagePlace kLatticeLower[] = {
    Field({ColumnX(0), 15, kFieldWidth}, 108),
    Field({ColumnX(1), 15, kFieldWidth}, 109),
    Field({ColumnX(2), 15, kFieldWidth}, 110),
    Field({ColumnX(3), 15, kFieldWidth}, 111),
};
static_assert(CheckPagePlaces(kLatticeLower));

// PollGroups() returns spans over these arrays, so they must have static storage.
constexpr int kGantryPoll[] = {1};
constexpr int kDuplexPoll[] = {3, 4};
constexpr int kSdiPoll[] = {0};

// Searches depth first and tests a child before that child's own children; the first match wins
// and the ball itself is not tested. Ids looked up this way must be unique within the view, or a
// nested widget may be returned instead.
UiBall* FindPart(UiBall& ball, int32_t id)
{
    for (size_t n = 0; n < ball.GetChildCount(); ++n) {
        UiBall* child = ball.GetChild(n);
        if (!child)
            continue;
        if (child->GetId() == id)
            return child;
        if (UiBall* below = FindPart(*child, id))
            return below;
    }
    return nullptr;
}

}  // namespace

// ---- SlotPage ------------------------------------------------------------------------------------

SlotPage::SlotPage() = default;

SlotPage::~SlotPage()
{
    m_card.reset();
}

bool SlotPage::CreatePage(int32_t slot, int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect,
                          UiBall* parent)
{
    static constexpr const char* kSlotNames[IOPage::SLOTS] = {"DSP", "Slot A", "Slot B", "Slot C"};
    // A slot outside 0 to 3 falls back to 0, so slot 4 becomes "DSP". This keeps the index into
    // the name array in range.
    m_slot = static_cast<int16_t>(slot < 0 || slot >= IOPage::SLOTS ? 0 : slot);
    const bool ok = AddPage(id, kSlotNames[m_slot], tabX, tabY, tabStyle, COLOR_FACE, rect, parent);
    if (DeviceBaseBall* device = FindDeviceBall(this)) {
        ParamGroupBase* group = device->GetParamGroup(kSystem, static_cast<uint8_t>(kFirstCardGroup + m_slot));
        // With the page as owner, a change of the card type comes back to Notify() with the page
        // itself as sender. Without the group the link is bound to null.
        m_link.SetOwner(this);
        m_link.Bind(group ? group->GetParam(kCardTypeId) : nullptr);
    }
    RebuildCardBall();
    return ok;
}

void SlotPage::RebuildCardBall()
{
    if (m_card) {
        // Must come before the reset: Poll() calls the virtual PollGroups(), and by the time
        // ~CardBall() runs, the derived view that supplies the list is already gone.
        m_card->ReleasePolling();
        m_card.reset();
    }
    DeviceBaseBall* device = FindDeviceBall(this);
    const int32_t type =
        device ? device->GetParamValue(kSystem, static_cast<uint8_t>(kFirstCardGroup + m_slot), kCardTypeId) : 0;
    switch (type) {
    case SetupPage::CARD_GANTRY:
        m_card = std::make_unique<GantryCardBall>();
        break;
    case SetupPage::CARD_DUPLEX:
        m_card = std::make_unique<DuplexCardBall>();
        break;
    case SetupPage::CARD_TRELLIS:
        m_card = std::make_unique<TrellisCardBall>();
        break;
    case SetupPage::CARD_PERGOLA:
        m_card = std::make_unique<SDICardBall>();
        break;
    case SetupPage::CARD_LATTICE:
        m_card = std::make_unique<LatticeCardBall>();
        break;
    default:
        break;
    }
    // A view whose creation partly failed is kept, with whatever parts it managed to make; the
    // failure is only logged.
    if (m_card && !m_card->Create(m_slot, this))
        SysLog::Write("ERROR: SlotPage::RebuildCardBall(): the view of card type %d could not be made",
                      static_cast<int>(type));
    Invalidate();
}

bool SlotPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // The sender is the page when m_link reports. Without this test a change in one of the view's
    // own fields could rebuild the view and delete the field while it is still notifying.
    if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        RebuildCardBall();
        return true;
    }
    return FlipPageBall::Notify(code, sender, argument);
}

// ---- CardBall ------------------------------------------------------------------------------------

CardBall::~CardBall() = default;

DeviceBaseBall* CardBall::Device()
{
    return FindDeviceBall(m_page);
}

// The order matters: m_page and m_slot feed Device() and CardGroup(), which CreateContent() uses,
// and Update() looks up the parts made there. A failed step does not stop the later ones, because
// &= still evaluates its right side.
bool CardBall::Create(int32_t slot, SlotPage* page)
{
    m_page = page;
    m_slot = slot;
    bool ok = UiBall::Create(1, 0, 0, page->Width(), page->Height(), 0, true, page);
    // SlotPage holds the view in a unique_ptr, so the parent must not delete it as well.
    SetOwned(false);
    // Taken after UiBall::Create() because SDICardBall's PanelHeight() depends on Height(). A
    // result of 0 means up to the view's edge; the panel starts at 10, hence the minus 10.
    const int32_t width = PanelWidth() > 0 ? PanelWidth() : Width() - 10;
    const int32_t height = PanelHeight() > 0 ? PanelHeight() : Height() - 10;
    ok &= m_panel.Create(10, 10, width, height, COLOR_INSET, PanelBall::BORDER_BOTTOM, this);
    UiTheme* theme = UiTheme::Current();
    auto title = std::make_unique<StaticBall>();
    if (title->CreateLabel(10, 5, Title(), theme ? theme->GetFont(UiTheme::FONT_BOLD_16) : nullptr, COLOR_TEXT,
                           &m_panel)) {
        // Ownership moves from the unique_ptr to the panel. On failure the unique_ptr still holds
        // the label and frees it.
        title->SetOwned(true);
        title.release();
    } else {
        ok = false;
    }
    ok &= CreateContent();
    Update();
    // A view made while its page is shown polls at once; it would otherwise wait for the next visit.
    bool shown = true;
    // One hidden ancestor is enough to hold polling back; it then starts when NOTIFY_PAGE_ACTIVE
    // arrives.
    for (UiBall* ball = page; ball; ball = ball->GetParent())
        shown = shown && ball->IsVisible();
    if (shown)
        Poll(true);
    return ok;
}

UiBall* CardBall::Part(int32_t id)
{
    return FindPart(*this, id);
}

void CardBall::BindLink(ParamLink& link, uint8_t type, uint8_t group, int32_t id)
{
    DeviceBaseBall* device = Device();
    ParamGroupBase* owner = device ? device->GetParamGroup(type, group) : nullptr;
    link.SetOwner(this);
    link.SetNotify(false);
    link.Bind(owner ? owner->GetParam(id) : nullptr);
}

// The early return on an unchanged state keeps requests paired: creation on a visible page
// followed by an activation registers once, and ReleasePolling() withdraws once. The state is
// recorded even if the device is no CondorBall or has no task, in which case nothing is requested.
void CardBall::Poll(bool on)
{
    if (on == m_polling)
        return;
    m_polling = on;
    CondorBall* frame = dynamic_cast<CondorBall*>(Device());
    if (SyncTask* task = frame ? frame->GetFrameTask() : nullptr)
        for (int group : PollGroups())
            task->RequestPolling(group, on);
}

void CardBall::ReleasePolling()
{
    Poll(false);
}

bool CardBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // Any page above may flip: this reaches the view only while its slot page is active.
    if (code == NOTIFY_PAGE_ACTIVE) {
        // The argument is non-zero on activation. Update() then follows because values may have
        // changed while the page was hidden.
        Poll(argument != 0);
        if (argument)
            Update();
    }
    return UiBall::Notify(code, sender, argument);
}

// ---- Gantry and Trellis --------------------------------------------------------------------------

std::span<const PagePlace> SlotPage::GantryCardBall::Places() const
{
    return kGantryPlaces;
}

std::span<const PagePlace> SlotPage::TrellisCardBall::Places() const
{
    return kTrellisPlaces;
}

std::span<const int> SlotPage::GantryCardBall::PollGroups() const
{
    return kGantryPoll;
}

// Serves both cards, since Places() supplies the table. The reset button is not hidden here; the
// Update() that Create() runs next does so when no input is in error.
bool SlotPage::GantryCardBall::CreateContent()
{
    DeviceBaseBall* device = Device();
    bool ok = BuildPage(&m_panel, device ? device->GetParamGroup(kSystem, CardGroup()) : nullptr, Places());
    ok &= m_reset.Create(ID_RESET, nullptr, 10, 290, SKIN_NORMAL, COLOR_FACE, &m_panel);
    m_reset.SetTexts("Reset", "Error", nullptr);
    return ok;
}

bool SlotPage::GantryCardBall::AnySyncError()
{
    DeviceBaseBall* device = Device();
    for (int32_t k = 0; device && k < 4; ++k)
        if (device->GetParamValue(kSystem, CardGroup(), FirstInputId() + k) == 2)
            return true;
    return false;
}

void SlotPage::GantryCardBall::ShowInput(UiBall& input, bool syncError)
{
    auto* lamp = dynamic_cast<ParamWarnIndicator*>(&input);
    if (!lamp)
        return;
    UiTheme* theme = UiTheme::Current();
    lamp->SetIndicatorColor(syncError ? WARNING_COLOR : theme ? theme->Color(COLOR_INSET) : 0);
}

// A Trellis input is a ParamField, so the field itself takes the warning colour and NO_COLOR takes
// it back.
void SlotPage::TrellisCardBall::ShowInput(UiBall& input, bool syncError)
{
    if (auto* field = dynamic_cast<ParamField*>(&input))
        field->SetColor(syncError ? WARNING_COLOR : UiTheme::NO_COLOR);
}

// Value 2 of an input's state is a sync error. Example for Gantry: parameter 24 at 2 paints part
// 22 in the warning colour, shows the reset button and marks the slot's tab. The loop goes on
// after an error because the other inputs need their colours too.
void SlotPage::GantryCardBall::Update()
{
    DeviceBaseBall* device = Device();
    bool any = false;
    for (int32_t k = 0; k < 4; ++k) {
        const bool error = device && device->GetParamValue(kSystem, CardGroup(), FirstInputId() + k) == 2;
        any = any || error;
        if (UiBall* input = Part(ID_INPUT_0 + k)) {
            ShowInput(*input, error);
            input->Invalidate();
        }
    }
    m_reset.SetVisible(any);
    if (SlotPage* page = Page())
        SystemPage::SetTabState(*page, any ? SystemPage::TAB_WARNING : SystemPage::TAB_NORMAL);
}

bool SlotPage::GantryCardBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED && sender == &m_reset) {
        if (DeviceBaseBall* device = Device())
            device->ChangeParamValue(kSystem, ResetGroup(), ResetId(), 1);
        return true;
    }
    // Tests the parent as well as the id, so a widget with the same id deeper in the tree is
    // ignored.
    if (code == NOTIFY_PARAM_CHANGED && sender && sender->GetId() >= ID_INPUT_0 && sender->GetId() < ID_INPUT_0 + 4 &&
        sender->GetParent() == &m_panel)
        Update();
    return CardBall::Notify(code, sender, argument);
}

// ---- Duplex --------------------------------------------------------------------------------------

SlotPage::DuplexCardBall::DuplexCardBall() = default;
// Defined here because the header only forward-declares MeterSection, and unique_ptr needs the
// complete type to delete it.
SlotPage::DuplexCardBall::~DuplexCardBall() = default;

std::span<const int> SlotPage::DuplexCardBall::PollGroups() const
{
    return kDuplexPoll;
}

bool SlotPage::DuplexCardBall::CreateContent()
{
    DeviceBaseBall* device = Device();
    bool ok = BuildPage(&m_panel, device ? device->GetParamGroup(kSystem, CardGroup()) : nullptr, kDuplexPlaces);
    BindLink(m_clockMode, kSystem, kGeneralGroup, kClockModeId);
    m_input = std::make_unique<MeterSection>();
    m_output = std::make_unique<MeterSection>();
    // Two meters for a slot, counted from 6: slot 0 uses 6 and 7, slot 3 uses 12 and 13. Input and
    // output share these numbers and differ by the module.
    const auto left = static_cast<uint8_t>(2 * Slot() + 6);
    const auto right = static_cast<uint8_t>(2 * Slot() + 7);
    const struct {
        MeterSection* section;
        uint8_t module;
        const char* title;
        int32_t x;
    } sections[] = {{m_input.get(), 0, "Input", Width() - 170}, {m_output.get(), 1, "Output", Width() - 90}};
    for (const auto& s : sections) {
        ok &= s.section->Create(MeterStrip::TYPE_LEVEL, s.module, s.title, s.x, 40, 80, 235, this);
        ok &= s.section->AddMeter("L", left, 10, 30, 0) != nullptr;
        ok &= s.section->AddMeter("R", right, 10, 30, 0) != nullptr;
        s.section->SetSecondaryMeter(true, 16);
        s.section->CenterMeters();
    }
    return ok;
}

// A clock mode other than 0 is double rate and disables the filter field. Without a device the
// field stays enabled.
void SlotPage::DuplexCardBall::Update()
{
    DeviceBaseBall* device = Device();
    const bool doubleRate = device && device->GetParamValue(kSystem, kGeneralGroup, kClockModeId) != 0;
    if (auto* filter = dynamic_cast<ParamField*>(Part(ID_FILTER)))
        filter->SetDisabled(doubleRate);
}

bool SlotPage::DuplexCardBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        Update();
        return true;
    }
    return CardBall::Notify(code, sender, argument);
}

// ---- Pergola and Lattice -------------------------------------------------------------------------

std::span<const int> SlotPage::SDICardBall::PollGroups() const
{
    return kSdiPoll;
}

std::span<const PagePlace> SlotPage::SDICardBall::UpperPlaces() const
{
    return kPergolaUpper;
}

std::span<const PagePlace> SlotPage::SDICardBall::LowerPlaces() const
{
    return kPergolaLower;
}

std::span<const PagePlace> SlotPage::LatticeCardBall::UpperPlaces() const
{
    return kLatticeUpper;
}

std::span<const PagePlace> SlotPage::LatticeCardBall::LowerPlaces() const
{
    return kLatticeLower;
}

bool SlotPage::SDICardBall::CreateContent()
{
    DeviceBaseBall* device = Device();
    ParamGroupBase* group = device ? device->GetParamGroup(kSystem, CardGroup()) : nullptr;
    bool ok = BuildPage(&m_panel, group, UpperPlaces());
    // Leaves a gap of 5 below the upper panel: in a view 400 high, PanelHeight() makes that one
    // span 10 to 305, and this one spans 310 to 400.
    ok &= m_lower.Create(10, Height() - 90, Width() - 10, 90, COLOR_INSET, PanelBall::BORDER_BOTTOM, this);
    ok &= BuildPage(&m_lower, group, LowerPlaces());
    // Links parameters 96 to 99 for Pergola and 117 to 120 for Lattice. The lamps are made without
    // a parameter, so these links are what brings a status change to UpdateGroups().
    for (int32_t n = 0; n < 4; ++n)
        BindLink(m_groupLinks[static_cast<size_t>(n)], kSystem, CardGroup(), FirstGroupStatusId() + n);
    return ok;
}

MeterStrip* SlotPage::SDICardBall::GroupLamp(int32_t n)
{
    return dynamic_cast<MeterStrip*>(Part(ID_GROUP_LAMP_0 + n));
}

// Repaints all four lamps, since the links share one owner and Notify() does not tell them apart.
void SlotPage::SDICardBall::UpdateGroups()
{
    DeviceBaseBall* device = Device();
    for (int32_t n = 0; n < 4; ++n) {
        const bool on = device && device->GetParamValue(kSystem, CardGroup(), FirstGroupStatusId() + n) != 0;
        if (MeterStrip* lamp = GroupLamp(n)) {
            lamp->SetLamp(on ? GROUP_ON_COLOR : GROUP_OFF_COLOR, MeterStrip::NO_LAMP_INDEX);
            lamp->Invalidate();
        }
    }
}

bool SlotPage::SDICardBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        UpdateGroups();
        return true;
    }
    // Ids 40 to 43 directly on the upper panel are the channel group fields. The message still
    // goes on to the base class, unlike the status change above.
    if (code == NOTIFY_PARAM_CHANGED && sender && sender->GetParent() == &m_panel && sender->GetId() >= ID_CHANNELS_0 &&
        sender->GetId() < ID_CHANNELS_0 + 4) {
        if (auto* frame = dynamic_cast<CondorBall*>(Device()))
            frame->BuildChannelNames();
    }
    return CardBall::Notify(code, sender, argument);
}
