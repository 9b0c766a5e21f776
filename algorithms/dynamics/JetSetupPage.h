#pragma once
#include "device/multiband/MultibandPanel.h"
#include "device/widgets/ParamField.h"
#include "ui/widgets/FlipPageBall.h"

#include <array>
#include <cstdint>

class ParamGroupBase;

// The Jet editor's Setup page: the configuration and reference level, and the compressor's mode,
// look-ahead and crest. UI thread only.
class JetSetupPage : public FlipPageBall {
public:
    JetSetupPage();
    ~JetSetupPage() override;

    bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* editor, ParamGroupBase* group);
    // Field k in creation order: 2, 18, 20, 12, 17.
    ParamField& Field(int k) { return m_fields[static_cast<size_t>(k)]; }

private:
    MultibandPanel m_setup;
    MultibandPanel m_fiveBand;
    std::array<ParamField, 5> m_fields;
};
