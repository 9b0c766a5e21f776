/*
 * Builds the overview once in CreatePage() and keeps it current by change stamps: Tick() compares
 * the scene's and each engine's stamp with the one kept and rereads just the part that moved.
 * Selector values among an engine's own parameters decide what its column shows, so a column is
 * bound again whenever its engine changes. Notify() takes over the faders when the page becomes
 * active and gives them up when it stops being so. Engine blocks and columns reach the device
 * through the page pointer they get at creation.
 */
#include "units/ibis/IbisPageE1to3.h"

#include "comm/sync/FaderAssignment.h"
#include "device/DeviceHost.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "platform/posix/SysLog.h"
#include "ui/ImageView.h"
#include "ui/ThemeColors.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiText.h"
#include "ui/UiTheme.h"
#include "units/ibis/IbisBall.h"
#include "units/ibis/IbisSyncTask.h"

#include <string>

namespace {

constexpr uint8_t SYSTEM_TYPE = 0;
constexpr uint8_t SYSTEM_GROUP = 1;
constexpr uint8_t SCENE_TYPE = 1;
constexpr uint8_t SCENE_GROUP = 0;
constexpr int32_t SCENE_NAME_FIRST = 59, SCENE_NAME_LAST = 66;
constexpr uint8_t ENGINE_GROUP = IbisSyncTask::ENGINE_GENERAL;
constexpr int32_t BLOCK_X = 5, BLOCK_TOP = 30, BLOCK_STEP = 88, BLOCK_WIDTH = 142, BLOCK_HEIGHT = 80;
constexpr int32_t METER_X = 98, METER_TOP = 4, METER_STEP = 8, METER_WIDTH = 40, METER_HEIGHT = 6;
constexpr int32_t COLUMNS_LEFT = 152, COLUMN_TOP = 30, HEADER_HEIGHT = 26;
constexpr int32_t FIELD_X = 3, FIELD_TOP = 3, FIELD_STEP = 56;
constexpr int32_t NAME_DROP = 22;
constexpr int32_t RELEASE = EngineOverviewField::OVERRIDE_RELEASE;
constexpr int32_t ASSIGN = EngineOverviewField::OVERRIDE_ASSIGN;

Font* ThemeFont(UiTheme::FontId id)
{
    UiTheme* theme = UiTheme::Current();
    return theme ? theme->GetFont(id) : nullptr;
}

// The engines' ids lie in blocks of equal size, one after another; name, selectors and row
// parameters are all offsets from the value returned here.
int32_t EngineBase(int32_t engine)
{
    return IbisBall::ENGINE_FIRST + IbisBall::ENGINE_IDS * engine;
}

uint8_t EngineType(int32_t engine)
{
    return static_cast<uint8_t>(IbisSyncTask::PRESET_ENGINE_1 + engine);
}

}  // namespace

// ---- an engine's block ----

bool IbisPageE1to3::EBlock::Create(int32_t engine, IbisPageE1to3* page)
{
    m_page = page;
    m_engine = engine;
    bool ok = PanelBall::Create(BLOCK_X, BLOCK_TOP + BLOCK_STEP * engine, BLOCK_WIDTH, BLOCK_HEIGHT, COLOR_INSET,
                                BORDER_BOTTOM, page);
    // Each engine has eight meters, numbered in steps of 16: engine 0 uses 9..16, engine 1 uses
    // 25..32 and engine 2 uses 41..48.
    for (int32_t k = 0; k < 8; ++k)
        ok &= m_meters[static_cast<size_t>(k)].Create(page->Device(), MeterStrip::TYPE_LEVEL, 2,
                                                      static_cast<uint8_t>(16 * engine + 9 + k), nullptr, METER_X,
                                                      METER_TOP + METER_STEP * k, METER_WIDTH, METER_HEIGHT, this);
    // Set once the meters have been made; until then Draw() does not take its shortcut for meter
    // areas and always draws the texts.
    m_created = true;
    Invalidate();
    return ok;
}

bool IbisPageE1to3::EBlock::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    const bool drawn = PanelBall::Draw(x, y, canvas);
    UiTheme* theme = UiTheme::Current();
    IbisBall* device = m_page ? m_page->Device() : nullptr;
    if (!theme || !device)
        return drawn;
    // Only the meters moved: the texts stand.
    const UiRect area(x, y, x + canvas.Width(), y + canvas.Height());
    // The area must lie wholly within x 98..138 and y 4..68. If it reaches beyond on any side,
    // title and name are drawn again.
    if (m_created && area.left >= METER_X && area.right <= METER_X + METER_WIDTH && area.top >= METER_TOP
        && area.bottom <= METER_TOP + METER_STEP * 8)
        return drawn;
    const UiColor color = theme->Color(COLOR_TEXT);
    const std::string title = "E" + std::to_string(m_engine + 1);
    const UiRect box(4, 7, METER_X - 4, Height() - 4);
    UiDrawText(x, y, canvas, title.c_str(), UiRect(box.left, box.top, box.right, box.top + 20), TEXT_CENTRED_LINE,
               color, theme->GetFont(UiTheme::FONT_BOLD_16), 255);
    // The preset name is the eight parameters after the first of the engine's block, base + 1 to
    // base + 8.
    const int32_t base = EngineBase(m_engine);
    std::string name = device->GetParamString(EngineType(m_engine), ENGINE_GROUP, base + 1, base + 8);
    const UiRect nameRect(box.left, box.top + NAME_DROP, box.right, box.top + NAME_DROP + 20);
    Font* font = DeviceBaseBall::FitTextFont(name, nameRect);
    UiDrawText(x, y, canvas, name.c_str(), nameRect, TEXT_CENTRED_LINE, color, font, 255);
    return drawn;
}

// ---- an engine's column ----

bool IbisPageE1to3::EngineColumn::Create(int32_t engine, IbisPageE1to3* page)
{
    m_page = page;
    m_engine = static_cast<int16_t>(engine);
    m_selectedRow = NO_ROW;
    const int32_t b = page->ColumnWidth();
    // Columns stand 2 pixels apart: with a column width of 80 they start at 152, 234 and 316, and
    // the master column, at 158 + 3 x 80, follows at 398.
    bool ok = PanelBall::Create(COLUMNS_LEFT + engine * (b + 2), COLUMN_TOP, b, page->Height() - COLUMN_TOP,
                                COLOR_INSET, BORDER_BOTTOM, page);
    ok &= CreateFields(FIELD_X, FIELD_TOP, FIELD_STEP, b - 2 * FIELD_X);
    return ok;
}

void IbisPageE1to3::EngineColumn::Update()
{
    IbisBall* device = m_page ? m_page->Device() : nullptr;
    if (!device)
        return;
    const uint8_t type = EngineType(m_engine);
    const int32_t base = EngineBase(m_engine);
    ParamGroupBase* group = device->GetParamGroup(type, ENGINE_GROUP);
    for (int32_t i = 0; i < ROWS; ++i) {
        // A selector holds an offset within its own engine's block, not a parameter id. The range
        // check keeps a bad value from reaching another engine's parameters; such a row, like
        // every row when the group is null, gets no parameter and is hidden.
        const int32_t relative = device->GetParamValue(type, ENGINE_GROUP, base + SELECTOR_FIRST + i);
        Param* param = group && relative >= 0 && relative < IbisBall::ENGINE_IDS ? group->GetParam(base + relative)
                                                                                  : nullptr;
        EngineOverviewField& field = Field(i);
        field.SetParam(param);
        field.SetVisible(param != nullptr);
    }
    // Comes after the loop because the choice of row depends on which rows now have a parameter.
    KeepSelection(device, true);
}

// ---- the master column ----

void IbisPageE1to3::AllColumn::ParField::AssignToFader()
{
    DeviceBaseBall* device = FindDeviceBall(this);
    Param* param = GetParam();
    ParamGroupBase* group = param ? param->GetGroup() : nullptr;
    // Leaving when the parameter is already selected avoids setting the same override again on
    // each click or page activation.
    if (!device || !group || param->IsSelected())
        return;
    FaderAssignment assignment;
    assignment.address = ParamAddress{group->GetPresetType(), group->GetGroup(), param->GetId()};
    device->SetFaderOverride(MASTER_SLOT, &assignment, ASSIGN);
}

bool IbisPageE1to3::AllColumn::ParField::OnLButtonDown(uint32_t flags, int32_t x, int32_t y)
{
    // Calls UiBall's handler directly, so ParamField's own handling of the click is not run; a
    // click that UiBall takes assigns nothing.
    if (UiBall::OnLButtonDown(flags, x, y))
        return true;
    AssignToFader();
    DeviceHost* host = DeviceHost::Get();
    // The selection moves to the master slot only if some slot is selected already; a click does
    // not start a selection where there was none.
    if (host && host->GetSelectedFaderSlot() >= 0)
        host->SelectFaderSlot(MASTER_SLOT, FindDeviceBall(this));
    return true;
}

bool IbisPageE1to3::AllColumn::Create(IbisPageE1to3* page)
{
    const int32_t b = page->ColumnWidth();
    bool ok = PanelBall::Create(COLUMNS_LEFT + 6 + 3 * b, COLUMN_TOP, b, page->Height() - COLUMN_TOP, COLOR_INSET,
                                BORDER_BOTTOM, page);
    IbisBall* device = page->Device();
    // Without a device or system group both controls are still created, but with a null parameter.
    ParamGroupBase* system = device ? device->GetParamGroup(SYSTEM_TYPE, SYSTEM_GROUP) : nullptr;
    ok &= m_level.Create(system ? system->GetParam(OUT_LEVEL) : nullptr, FIELD_X, FIELD_TOP, b - 2 * FIELD_X, this);
    ok &= m_mute.Create(system ? system->GetParam(OUT_MUTE) : nullptr, (b - 6) / 2 - 23, 60, SKIN_SMALL, this);
    m_mute.SetColors(UiTheme::NO_COLOR, THEME_AMBER);
    // "Out Level" goes on the master slot when the page shows, not while another page has the faders.
    return ok;
}

// ---- the page ----

bool IbisPageE1to3::CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t style, const UiRect& rect,
                               UiBall* parent)
{
    // The search starts at the parent because this page is not yet attached to it. The cast turns
    // down a device of another kind, and m_device then stays null, which the other page methods
    // test for.
    m_device = dynamic_cast<IbisBall*>(FindDeviceBall(parent));
    if (!m_device)
        return false;
    // From here on ok &= collects failures without stopping: every later part is still tried, and
    // one log line and a false result report the lot.
    bool ok = AddPage(id, "E1-3", tabX, tabY, style, COLOR_FACE, rect, parent);
    ok &= m_sceneName.CreateText(5, 0, 142, 26, "", ThemeFont(UiTheme::FONT_BOLD_12), TEXT_CENTRED_LINE, COLOR_TEXT,
                                 this);
    // Needs the text ball made just above, since the font is fitted to that ball's rectangle.
    UpdateSceneName();
    // Caps the count at the size of the arrays. With fewer engines the remaining blocks and
    // columns are never created and have no page pointer.
    const int32_t engines = std::min<int32_t>(m_device->GetEngineCount(), ENGINES);
    for (int32_t e = 0; e < engines; ++e) {
        ok &= m_blocks[static_cast<size_t>(e)].Create(e, this);
        EngineColumn& column = m_columns[static_cast<size_t>(e)];
        ok &= column.Create(e, this);
        const std::string header = "E" + std::to_string(e + 1);
        const UiRect& r = column.GetRect();
        ok &= m_headers[static_cast<size_t>(e)].CreateText(r.left, 0, r.Width(), HEADER_HEIGHT, header.c_str(),
                                                           ThemeFont(UiTheme::FONT_BOLD_16), TEXT_CENTRED_LINE,
                                                           COLOR_TEXT, this);
    }
    ok &= m_all.Create(this);
    const UiRect& r = m_all.GetRect();
    ok &= m_headers[ENGINES].CreateText(r.left, 0, r.Width(), HEADER_HEIGHT, "E 1-3", ThemeFont(UiTheme::FONT_BOLD_16),
                                        TEXT_CENTRED_LINE, COLOR_TEXT, this);
    if (!ok)
        SysLog::Write("ERROR: IbisPageE1to3::CreatePage(): a part of the engine overview could not be made");
    return ok;
}

void IbisPageE1to3::UpdateSceneName()
{
    if (!m_device)
        return;
    // Taken before the name is read, so a change that came between the two would still show as a
    // different stamp at the next Tick().
    m_sceneStamp = m_device->GetEngineChangeStamp(SCENE_TYPE);
    std::string name = m_device->GetParamString(SCENE_TYPE, SCENE_GROUP, SCENE_NAME_FIRST, SCENE_NAME_LAST);
    m_sceneName.SetFont(DeviceBaseBall::FitTextFont(name, m_sceneName.GetRect()));
    m_sceneName.SetText(name.c_str(), true);
}

bool IbisPageE1to3::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE && m_device) {
        if (argument) {
            UpdateSceneName();
            // Faders 0 and 1 get an empty assignment rather than null, which keeps them blank
            // while the page shows.
            FaderAssignment empty;
            m_device->SetFaderOverride(0, &empty, RELEASE);
            m_device->SetFaderOverride(1, &empty, RELEASE);
            // Runs over all three columns whatever the engine count: Update() returns at once for
            // a column that was never created. The stamp is kept before the update so that Tick()
            // does not take the same state for a new change.
            for (int32_t e = 0; e < ENGINES; ++e) {
                m_columns[static_cast<size_t>(e)].KeepStamp(m_device->GetEngineChangeStamp(EngineType(e)));
                m_columns[static_cast<size_t>(e)].Update();
            }
            m_all.Level().AssignToFader();
            m_device->SetFaderSelectorEnabled(false);
            m_device->SetFaderSelectorVisible(true);
        } else {
            m_device->SetFaderSelectorEnabled(false);
            m_device->SetFaderSelectorVisible(false);
            // Covers every fader, not just those set on entry, because clicks in the columns may
            // have set overrides since.
            for (int32_t f = 0; f < DeviceBaseBall::FADER_COUNT; ++f)
                m_device->SetFaderOverride(f, nullptr, ASSIGN);
        }
    }
    return FlipPageBall::Notify(code, sender, argument);
}

bool IbisPageE1to3::Tick(uint32_t count, uint32_t now)
{
    if (m_device) {
        if (m_device->GetEngineChangeStamp(SCENE_TYPE) != m_sceneStamp)
            UpdateSceneName();
        // Gathers the engines' changes so that several in one tick cost a single Invalidate() of
        // the page.
        bool moved = false;
        for (int32_t e = 0; e < ENGINES; ++e) {
            EngineColumn& column = m_columns[static_cast<size_t>(e)];
            if (column.StampMoved(m_device->GetEngineChangeStamp(EngineType(e)))) {
                column.Update();
                moved = true;
            }
        }
        if (moved)
            Invalidate();
    }
    return FlipPageBall::Tick(count, now);
}
