#pragma once
#include "device/avocet/AvocetEditPage.h"
#include "device/meters/MeterStrip.h"
#include "device/pages/PagePlace.h"
#include "device/params/ParamLink.h"
#include "device/widgets/ParamButton.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/StaticBall.h"

#include <cstdint>
#include <memory>
#include <span>

class AlgoBall;
class ParamGroupBase;

// The page of one engine of a unit: its edit page with the engine's editor, and the controls the
// family places on it (a meter strip, texts, the engine's state button). The page owns the editor
// it is given and deletes it before its own widgets. UI thread only.
class AvocetEnginePage : public FlipPageBall {
public:
    AvocetEnginePage() = default;
    ~AvocetEnginePage() override;

    // The page (id 1) at (0, 0) filling the parent, visible; remembers the engine, clears the flag.
    bool Attach(UiBall* parent, int32_t engine);
    // The same page with its own tab beside it (tab style 3), for a family that lists its engines
    // as tabs; the edit page fills it.
    bool AddEnginePage(int32_t tabId, const char* tabText, int32_t tabX, int32_t tabY, const UiRect& page,
                       UiBall* parent, int32_t engine);
    // The edit page filling this page, with its side panel.
    bool CreateEditPage(const char* text);
    // Takes the editor and attaches it to the edit page; the old editor is deleted first.
    bool SetEditor(std::unique_ptr<AlgoBall> editor);
    // Builds the family's table of places on the side panel, bound to `group` (null: the device's).
    bool BuildControls(ParamGroupBase* group, std::span<const PagePlace> places);

    // The family's operation on a change of the engine's state (base: nothing).
    virtual void UpdateEngine() {}

    int32_t GetEngine() const { return m_engine; }
    AlgoBall* GetEditor() const { return m_editor.get(); }
    AvocetEditPage& GetEditPage() { return m_editPage; }
    MeterStrip& GetMeter() { return m_meter; }
    StaticBall& GetFirstText() { return m_firstText; }
    StaticBall& GetSecondText() { return m_secondText; }
    ParamLink& GetFirstLink() { return m_firstLink; }
    ParamLink& GetSecondLink() { return m_secondLink; }
    ParamButton& GetStateButton() { return m_stateButton; }
    ButtonBall& GetButton() { return m_button; }
    bool GetFlag() const { return m_flag; }
    void SetFlag(bool on) { m_flag = on; }

private:
    void DeleteEditor();

    MeterStrip m_meter;
    AvocetEditPage m_editPage;
    StaticBall m_firstText;
    StaticBall m_secondText;
    ParamLink m_firstLink;
    ParamLink m_secondLink;
    ParamButton m_stateButton;
    ButtonBall m_button;
    std::unique_ptr<AlgoBall> m_editor;   // declared last: deleted first
    int32_t m_engine = 0;
    bool m_flag = false;
};
