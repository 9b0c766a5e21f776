#pragma once
#include "device/meters/MeterStrip.h"
#include "device/widgets/EngineOverviewColumn.h"
#include "device/widgets/EngineOverviewField.h"
#include "device/widgets/ParamButton.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"

#include <array>
#include <cstdint>

class IbisBall;

// The Ibis's "E1-3" overview: the current scene's name, a block per engine with its preset name
// and output meters, a column per engine of the six parameters its quick-parameter selectors name,
// and the "E 1-3" column with the unit's "Out Level" and "Mute". While shown engine e's column
// drives fader e + 2 and the master column fader 5; faders 0 and 1 are blank. UI thread only.
class IbisPageE1to3 : public FlipPageBall {
public:
    static constexpr int32_t ENGINES = 3;
    static constexpr int32_t ROWS = EngineOverviewColumn::ROWS;
    static constexpr int32_t SELECTOR_FIRST = 26;   // from the engine's block: the six row selectors
    static constexpr int32_t MASTER_SLOT = 5;
    static constexpr int32_t OUT_LEVEL = 85;
    static constexpr int32_t OUT_MUTE = 154;

    class EBlock : public PanelBall {
    public:
        bool Create(int32_t engine, IbisPageE1to3* page);
        bool Draw(int32_t x, int32_t y, ImageView& canvas) override;

    private:
        IbisPageE1to3* m_page = nullptr;
        int32_t m_engine = 0;
        bool m_created = false;
        std::array<MeterStrip, 8> m_meters;
    };

    class EngineColumn : public EngineOverviewColumn {
    public:
        bool Create(int32_t engine, IbisPageE1to3* page);
        // Binds each row to the parameter its selector names (hidden without one) and keeps the
        // column's fader slot on the selection or the first row that has a parameter.
        void Update();

    private:
        IbisPageE1to3* m_page = nullptr;
    };

    class AllColumn : public PanelBall {
    public:
        class ParField : public ParamField {
        public:
            bool OnLButtonDown(uint32_t flags, int32_t x, int32_t y) override;
            // "Out Level" on the master slot, unless it is already the selection.
            void AssignToFader();
        };
        bool Create(IbisPageE1to3* page);
        ParField& Level() { return m_level; }

    private:
        ParField m_level;
        ParamButton m_mute;
    };

    IbisPageE1to3() = default;

    bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t style, const UiRect& rect, UiBall* parent);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool Tick(uint32_t count, uint32_t now) override;
    void UpdateSceneName();

    IbisBall* Device() const { return m_device; }
    EngineColumn& Column(int32_t e) { return m_columns[static_cast<size_t>(e)]; }
    AllColumn& Master() { return m_all; }
    const StaticBall& SceneName() const { return m_sceneName; }
    int32_t ColumnWidth() const { return (Width() - 152) / 4; }

private:
    IbisBall* m_device = nullptr;
    std::array<EBlock, ENGINES> m_blocks;
    StaticBall m_sceneName;
    std::array<EngineColumn, ENGINES> m_columns;
    std::array<StaticBall, ENGINES + 1> m_headers;
    AllColumn m_all;
    uint32_t m_sceneStamp = 0;
};
