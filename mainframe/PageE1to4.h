#pragma once
#include "device/meters/MeterStrip.h"
#include "device/widgets/EngineOverviewColumn.h"
#include "device/widgets/EngineOverviewField.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"

#include <array>
#include <cstdint>

class CondorBall;

// The frame's engine overview: per engine a summary block (preset and algorithm names, output
// meters, status lamp) and a column of the six parameters its general group names as fader
// defaults; a press on one puts it on controller fader e + 2. While shown it holds the engines'
// poll groups and the fader selector is disabled; on leaving every fader override is released.
// UI thread only.
class PageE1to4 : public FlipPageBall {
public:
    static constexpr int32_t ENGINES = 4;
    static constexpr int32_t ROWS = 6;

    // One engine's summary block.
    class EBlock : public PanelBall {
    public:
        bool Create(int32_t engine, PageE1to4* page);
        bool Draw(int32_t x, int32_t y, ImageView& canvas) override;
        bool IsMade() const { return m_created; }

    private:
        PageE1to4* m_page = nullptr;
        int32_t m_engine = 0;
        bool m_created = false;
        std::array<MeterStrip, 8> m_meters;
        MeterStrip m_statusLamp;
    };

    // One engine's column of fader-default fields.
    class EngineColumn : public EngineOverviewColumn {
    public:
        bool Create(int32_t engine, PageE1to4* page);
        void Refresh();
        void ClearColumn();
        void AssignFaderSlot();
        bool IsMade() const { return m_made; }

    private:
        PageE1to4* m_page = nullptr;
        bool m_made = false;
    };

    PageE1to4() = default;

    bool Create(int32_t id, int32_t x, int32_t y, int32_t style, const UiRect& rect, UiBall* parent,
                CondorBall* device);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool Tick(uint32_t count, uint32_t now) override;

    void UpdateSceneName();
    CondorBall* Device() const { return m_device; }
    EngineColumn& Column(int32_t engine) { return m_columns[static_cast<size_t>(engine)]; }
    EBlock& Block(int32_t engine) { return m_blocks[static_cast<size_t>(engine)]; }
    const StaticBall& SceneName() const { return m_sceneName; }
    bool IsPolling() const { return m_polling; }

private:
    int32_t EngineCount() const;
    void SetPolling(bool on);

    CondorBall* m_device = nullptr;
    std::array<EBlock, ENGINES> m_blocks;
    StaticBall m_sceneName;
    std::array<EngineColumn, ENGINES> m_columns;
    std::array<StaticBall, ENGINES> m_headers;
    uint32_t m_sceneStamp = 0;
    bool m_polling = false;
};
