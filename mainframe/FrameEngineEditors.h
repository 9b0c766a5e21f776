#pragma once
#include <array>
#include <cstdint>
#include <memory>

class AlgoBall;
class ButtonBall;
class DeviceBaseBall;
class FlipPageBall;
class UiBall;

// What an engine page offers its editor; the page owns these widgets.
struct FrameEnginePlace {
    UiBall* editPage = nullptr;          // the editor's parent
    ButtonBall* bypassButton = nullptr;
    ButtonBall* faderButton = nullptr;   // "Fader" / "Asgn"
    FlipPageBall* logPage = nullptr;     // the loudness-log page, where the engine page has one
};

// The algorithm editors of a frame's engines, one per engine, built by the algorithm table when an
// engine's algorithm number is known or changes. Owned by the frame's device ball; UI thread only.
class FrameEngineEditors {
public:
    static constexpr int32_t MAX_ENGINES = 4;
    // The frame software version (major * 256 + minor) that first runs Beryl is above this.
    static constexpr int32_t BERYL_LAST_OLD_VERSION = 800;
    static constexpr uint8_t VERSION_TYPE = 6;
    static constexpr uint8_t VERSION_GROUP = 127;
    static constexpr int32_t VERSION_ID = 64;
    static constexpr int32_t ALGORITHM_ID = 32;   // of each engine's general group (engine + 1, 0)

    explicit FrameEngineEditors(DeviceBaseBall* device);
    ~FrameEngineEditors();
    FrameEngineEditors(const FrameEngineEditors&) = delete;
    FrameEngineEditors& operator=(const FrameEngineEditors&) = delete;

    // Engines 0 .. count - 1 take editors (clamped to 0..4).
    void SetEngineCount(int32_t count);
    int32_t GetEngineCount() const { return m_engineCount; }
    void SetPlace(int32_t engine, const FrameEnginePlace& place);

    // Replaces the engine's editor with the one of algorithm `number` and attaches it to the
    // engine's edit page; when `engine` is the selected engine, the device's faders follow. Nothing
    // for an engine at or past the engine count. The new editor, or null when none could be made.
    AlgoBall* CreateAlgoBall(int16_t engine, int16_t number, int32_t selectedEngine);
    // Null for an engine without an editor.
    AlgoBall* GetEditor(int32_t engine) const;
    // Deletes every editor (the device ball does so before its pages go).
    void DeleteAll();

private:
    void DeleteEditor(int32_t engine);
    std::unique_ptr<AlgoBall> MakeEditor(int32_t engine, int32_t number, bool& bypassShown);

    DeviceBaseBall* m_device;
    int32_t m_engineCount = 0;
    std::array<FrameEnginePlace, MAX_ENGINES> m_places{};
    std::array<std::unique_ptr<AlgoBall>, MAX_ENGINES> m_editors;
};
