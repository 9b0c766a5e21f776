/*
 * Shows up to four engines, each as a summary block and a column of six fader-default fields, and
 * follows the device by comparing change stamps. Create() builds the parts; Notify() starts
 * polling and fills the columns when the page becomes active; Tick() then refreshes a column only
 * when its engine's stamp has moved. Stamp 0 belongs to the scene and stamp e + 1 to engine e,
 * whose parameters are read under type e + 1. The parts reach the device through the page, so
 * Create() has to run first.
 */
#include "mainframe/PageE1to4.h"

#include "device/pages/PagePlace.h"
#include "device/params/ParamGroupBase.h"
#include "mainframe/CondorBall.h"
#include "mainframe/FaderSelector.h"
#include "mainframe/FrameAlgoTable.h"
#include "mainframe/FrameLamp.h"
#include "mainframe/FrameMeterStore.h"
#include "mainframe/ParamGroupEngGeneral.h"
#include "mainframe/SyncTask.h"
#include "platform/posix/SysLog.h"
#include "platform/winapi.h"
#include "ui/ImageView.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiText.h"
#include "ui/UiTheme.h"
#include "ui/UiTickDemand.h"

#include <string>

namespace {

// Layout of the page, in page coordinates.
constexpr PlaceRect kSceneName = {5, 0, 142, 26};
constexpr int32_t BLOCK_X = 5;
constexpr int32_t BLOCK_TOP = 30;
// The step exceeds the height by 8, which is the gap between blocks: engine 3 starts at 30 + 3 *
// 88 = 294 and ends at 374.
constexpr int32_t BLOCK_STEP = 88;
constexpr int32_t BLOCK_WIDTH = 142;
constexpr int32_t BLOCK_HEIGHT = 80;
constexpr int32_t COLUMNS_LEFT = 152;
constexpr int32_t COLUMN_TOP = 30;
constexpr int32_t HEADER_HEIGHT = 26;
constexpr int32_t FIELD_X = 3;
constexpr int32_t FIELD_TOP = 3;
constexpr int32_t FIELD_STEP = 56;
constexpr int32_t METER_WIDTH = 40;
constexpr int32_t METER_HEIGHT = 6;
// EBlock::Draw() uses the same inset to recognise a repaint of the meters alone, so the meters and
// that test have to move together.
constexpr int32_t METER_INSET = 44;       // from the block's right edge
constexpr int32_t METER_TOP = 4;
constexpr int32_t METER_STEP = 8;
constexpr int32_t FIRST_OUTPUT_METER = 8;
// The lamp ends at 142 - 60 + 13 = 95, left of the meter strip at 98, so repainting it is not
// mistaken for a meter repaint.
constexpr int32_t LAMP_INSET = 60;
constexpr int32_t LAMP_SIZE = 13;
constexpr int32_t NAME_IDS_LAST = 31;
constexpr int32_t ALGORITHM_LINE_DROP = 15;
constexpr int32_t FIRST_ENGINE_POLL = 5;    // the engines' poll groups 5..8
constexpr int32_t RELEASE = EngineOverviewField::OVERRIDE_RELEASE;
constexpr int32_t ASSIGN = EngineOverviewField::OVERRIDE_ASSIGN;
constexpr int32_t SLOT_OFFSET = EngineOverviewField::FIRST_ENGINE_SLOT;

Font* ThemeFont(int32_t entry)
{
    UiTheme* theme = UiTheme::Current();
    return theme ? theme->GetFont(static_cast<UiTheme::FontId>(entry)) : nullptr;
}

}  // namespace

bool PageE1to4::EBlock::Create(int32_t engine, PageE1to4* page)
{
    m_page = page;
    m_engine = engine;
    bool ok = PanelBall::Create(BLOCK_X, BLOCK_TOP + BLOCK_STEP * engine, BLOCK_WIDTH, BLOCK_HEIGHT, COLOR_INSET,
                                BORDER_BOTTOM, page);
    // Set whatever the result, so IsMade() tells that Create() has run, not that it succeeded.
    m_created = true;
    CondorBall* device = page->Device();
    const uint8_t module = static_cast<uint8_t>(engine + 2);
    // A part that fails only clears ok; &= does not short-circuit, so the others are still made.
    for (int32_t i = 0; i < 8; ++i)
        ok &= m_meters[static_cast<size_t>(i)].Create(device, MeterStrip::TYPE_LEVEL, module,
                                                      static_cast<uint8_t>(FIRST_OUTPUT_METER + i), nullptr,
                                                      BLOCK_WIDTH - METER_INSET, METER_TOP + METER_STEP * i,
                                                      METER_WIDTH, METER_HEIGHT, this);
    ok &= FrameLamp::Create(m_statusLamp, device, FrameMeterStore::KIND_ENGINE_STATUS, static_cast<uint8_t>(engine),
                            FrameLamp::AMBER, BLOCK_WIDTH - LAMP_INSET, 1, LAMP_SIZE, LAMP_SIZE, this);
    return ok;
}

bool PageE1to4::EBlock::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    const bool drawn = PanelBall::Draw(x, y, canvas);
    UiTheme* theme = UiTheme::Current();
    CondorBall* device = m_page ? m_page->Device() : nullptr;
    if (!theme || !device)
        return drawn;
    // Only the meters moved: the texts stand.
    const UiRect meters(Width() - METER_INSET, 0, Width(), Height());
    // The canvas may cover just a piece of the block, offset by x and y. A single meter at 98..138
    // by 4..10 lies inside the strip 98..142 and returns below, while a repaint of the whole block
    // goes on to the texts.
    const UiRect area(x, y, x + canvas.Width(), y + canvas.Height());
    if (area.left >= meters.left && area.right <= meters.right && area.top >= meters.top && area.bottom <= meters.bottom)
        return drawn;
    const UiColor color = theme->Color(COLOR_TEXT);
    Font* font = theme->GetFont(UiTheme::FONT_BUTTON);
    const std::string title = "E" + std::to_string(m_engine + 1);
    UiDrawText(x, y, canvas, title.c_str(), UiRect(4, 2, Width(), 20), TEXT_TOP_LEFT, color, font, 255);
    const uint8_t type = static_cast<uint8_t>(m_engine + 1);
    const int32_t algorithm = device->GetParamValue(type, 0, ParamGroupEngGeneral::ALGORITHM_ID);
    if (algorithm == 0)
        return drawn;
    const std::string name = device->GetParamString(type, 0, 0, NAME_IDS_LAST);
    const UiRect nameRect(2, 28, Width() - METER_INSET - 2, 46);
    const UiTextSize size = UiMeasureText(name.c_str(), nameRect, DT_SINGLELINE, font);
    // The rectangle is 94 wide. A name that fits is centred; a wider one, or a negative
    // measurement, is set left so that its beginning stays readable.
    const uint32_t align = size.width >= 0 && size.width <= nameRect.Width() ? TEXT_CENTRED_LINE : TEXT_LEFT_LINE;
    UiDrawText(x, y, canvas, name.c_str(), nameRect, align, color, font, 255);
    const char* algoName = device->GetAlgorithmName(algorithm);
    const UiRect algoRect(nameRect.left, nameRect.top + ALGORITHM_LINE_DROP, nameRect.right,
                          nameRect.bottom + ALGORITHM_LINE_DROP);
    UiDrawText(x, y, canvas, algoName ? algoName : "", algoRect, TEXT_CENTRED_LINE, color, font, 255);
    return drawn;
}

bool PageE1to4::EngineColumn::Create(int32_t engine, PageE1to4* page)
{
    m_page = page;
    m_engine = static_cast<int16_t>(engine);
    m_selectedRow = NO_ROW;
    // A column takes a quarter of the space beside the blocks whatever the engine count, so fewer
    // engines leave the right side empty.
    const int32_t w = (page->Width() - COLUMNS_LEFT) / 4 - 1;
    bool ok = PanelBall::Create(COLUMNS_LEFT + engine * (w + 2), COLUMN_TOP, w, page->Height() - COLUMN_TOP,
                                COLOR_INSET, BORDER_BOTTOM, page);
    ok &= CreateFields(FIELD_X, FIELD_TOP, FIELD_STEP, w - 2 * FIELD_X);
    m_made = true;
    return ok;
}

void PageE1to4::EngineColumn::ClearColumn()
{
    m_selectedRow = NO_ROW;
    for (EngineOverviewField& field : m_fields) {
        field.SetParam(nullptr);
        field.SetVisible(false);
    }
    // The engine's fader slot is released too, so that the fader does not go on holding a
    // parameter the column no longer shows.
    if (CondorBall* device = m_page->Device())
        device->SetFaderOverride(m_engine + SLOT_OFFSET, nullptr, RELEASE);
}

void PageE1to4::EngineColumn::AssignFaderSlot()
{
    EngineOverviewColumn::AssignFaderSlot(m_page->Device());
}

void PageE1to4::EngineColumn::Refresh()
{
    CondorBall* device = m_page->Device();
    if (!device)
        return;
    const uint8_t type = static_cast<uint8_t>(m_engine + 1);
    const int32_t algorithm = device->GetParamValue(type, 0, ParamGroupEngGeneral::ALGORITHM_ID);
    // Only 1 to COUNT - 1 are valid. Any other number empties the column before a group is looked
    // up.
    if (algorithm < 1 || algorithm >= FrameAlgoTable::COUNT) {
        ClearColumn();
        return;
    }
    ParamGroupBase* group = device->GetParamGroup(type, static_cast<uint8_t>(algorithm));
    for (int32_t k = 0; k < ROWS; ++k) {
        // The general group stores, for each row, the id of a parameter in the algorithm's own
        // group. A negative id or a missing group gives a null parameter, which hides the field.
        const int16_t id = static_cast<int16_t>(device->GetParamValue(type, 0, CondorBall::FADER_DEFAULT_ID + k));
        Param* param = id >= 0 && group ? group->GetParam(id) : nullptr;
        EngineOverviewField& field = m_fields[static_cast<size_t>(k)];
        field.SetParam(param);
        field.SetVisible(param != nullptr);
    }
    // Comes last so that the selection is dealt with once the fields hold their new parameters.
    KeepSelection(device);
}

int32_t PageE1to4::EngineCount() const
{
    // Capped at ENGINES because the result bounds the loops over the fixed arrays; it is 0 before
    // Create() has stored a device.
    return m_device ? std::min<int32_t>(m_device->GetEngineCount(), ENGINES) : 0;
}

bool PageE1to4::Create(int32_t id, int32_t x, int32_t y, int32_t style, const UiRect& rect, UiBall* parent,
                       CondorBall* device)
{
    // Stored first because the blocks, the columns and UpdateSceneName() all read it during this
    // call. The device must not be null: its type is asked for on the next line.
    m_device = device;
    bool ok = AddPage(id, FaderSelector::OverviewName(device->GetDeviceType()), x, y, style, COLOR_FACE, rect, parent);
    ok &= m_sceneName.CreateText(kSceneName.x, kSceneName.y, kSceneName.width, kSceneName.height, "", ThemeFont(2),
                                 TEXT_CENTRED_LINE, COLOR_TEXT, this);
    UpdateSceneName();
    for (int32_t e = 0; e < EngineCount(); ++e) {
        ok &= m_blocks[static_cast<size_t>(e)].Create(e, this);
        EngineColumn& column = m_columns[static_cast<size_t>(e)];
        ok &= column.Create(e, this);
        const std::string header = "E" + std::to_string(e + 1);
        // The header takes its position and width from the column, so the column has to be created
        // before it.
        const UiRect& r = column.GetRect();
        ok &= m_headers[static_cast<size_t>(e)].CreateText(r.left, 0, r.Width(), HEADER_HEIGHT, header.c_str(),
                                                           ThemeFont(6), TEXT_CENTRED_LINE, COLOR_TEXT, this);
    }
    if (!ok)
        SysLog::Write("ERROR: PageE1to4::Create(): a part of the engine overview could not be made");
    return ok;
}

void PageE1to4::UpdateSceneName()
{
    if (!m_device)
        return;
    // The stamp is taken before the text, so a change that comes after it still differs at a later
    // Tick().
    m_sceneStamp = m_device->GetEngineChangeStamp(0);
    m_sceneName.SetText(m_device->GetParamString(CondorBall::SCENE, 0, 0, NAME_IDS_LAST).c_str(), true);
}

void PageE1to4::SetPolling(bool on)
{
    // Repeated calls with the same state send nothing, which keeps the requests for on and off
    // paired.
    if (m_polling == on)
        return;
    m_polling = on;
    if (SyncTask* task = m_device ? m_device->GetFrameTask() : nullptr)
        for (int32_t e = 0; e < ENGINES; ++e)
            task->RequestPolling(FIRST_ENGINE_POLL + e, on);
}

bool PageE1to4::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE && m_device) {
        if (argument) {
            SetPolling(true);
            UpdateSceneName();
            m_device->SetFaderOverride(0, nullptr, RELEASE);
            m_device->SetFaderOverride(1, nullptr, RELEASE);
            for (int32_t e = 0; e < EngineCount(); ++e) {
                // The stamp is recorded before the refresh, so Tick() does not refresh again for a
                // change this one already shows.
                m_columns[static_cast<size_t>(e)].KeepStamp(m_device->GetEngineChangeStamp(static_cast<uint8_t>(e + 1)));
                m_columns[static_cast<size_t>(e)].Refresh();
            }
            m_device->EnableFaderSelector(false);
        } else {
            // Leaving stops the polling and enables the selector again before each fader gets an
            // ASSIGN with no parameter.
            SetPolling(false);
            m_device->EnableFaderSelector(true);
            for (int32_t f = 0; f < CondorBall::FADER_COUNT; ++f)
                m_device->SetFaderOverride(f, nullptr, ASSIGN);
        }
    }
    return FlipPageBall::Notify(code, sender, argument);
}

bool PageE1to4::Tick(uint32_t count, uint32_t now)
{
    // Changes are found only by comparing stamps here, so the page asks for its ticks to go on.
    UiTickDemand::Keep();
    if (m_device) {
        if (m_device->GetEngineChangeStamp(0) != m_sceneStamp)
            UpdateSceneName();
        bool refreshed = false;
        for (int32_t e = 0; e < EngineCount(); ++e) {
            EngineColumn& column = m_columns[static_cast<size_t>(e)];
            if (column.StampMoved(m_device->GetEngineChangeStamp(static_cast<uint8_t>(e + 1)))) {
                column.Refresh();
                refreshed = true;
            }
        }
        // The blocks draw the preset and algorithm names themselves, so the page is repainted as
        // well, once however many columns changed.
        if (refreshed)
            Invalidate();
    }
    return FlipPageBall::Tick(count, now);
}
