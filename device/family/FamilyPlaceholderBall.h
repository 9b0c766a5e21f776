#pragma once
#include "device/DeviceBaseBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"

#include <string>

struct FamilyRecord;

// The device ball of a family whose own ball is not part of this program yet: it binds the
// device's services or port like any device ball and shows the family and the device name with a
// note that the family is not available yet.
class FamilyPlaceholderBall : public DeviceBaseBall {
public:
    FamilyPlaceholderBall(int32_t deviceType, int32_t slotIndex, const char* slotName, const char* familyName);

    // Places the ball on the root (hidden) and lays out its texts.
    bool Create(UiBall* root);

    // The factory of every family record that has none of its own.
    static DeviceBaseBall* Make(const FamilyRecord& family, UiBall* root, int32_t slot, const char* name, int32_t type);

    const std::string& NoteText() const { return m_noteText; }

private:
    std::string m_familyText;
    std::string m_noteText;
    PanelBall m_titleBar;
    StaticBall m_family;
    StaticBall m_name;
    StaticBall m_note;
};
