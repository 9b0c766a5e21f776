#pragma once
#include "device/pages/PagePlace.h"
#include "ui/widgets/DialogBall.h"
#include "ui/widgets/FlipPageBall.h"

#include <cstdint>
#include <span>

class SysExUnitBall;
class SysExUnitTask;

// The "Card" sub page of the Finch's and the Egret's System page: formatting the unit's memory
// card and, on a desktop PC (hardware mode 0) only, sending a file from the documents folder to
// the card, or grabbing the card into that file. Each asks first; the device ball's wait follows
// the unit's answers. UI thread only.
class SysExCardServicesPage : public FlipPageBall {
public:
    enum : int32_t { ID_FORMAT = 1000, ID_DUMP = 1001, ID_GRAB = 1002 };
    enum : int16_t { ACTION_NONE = -1, ACTION_FORMAT = 0, ACTION_GRAB = 3, ACTION_DUMP = 4, ACTION_IMAGE = 13 };
    static constexpr const char* FORMAT_QUESTION =
        "Insert a memory card in the device.\nFormat will overwrite any\nexisting data on the card.\n\n"
        "Continue with format?";

    // Starts a transfer between the card and `path` on the family's task.
    using Transfer = void (*)(SysExUnitTask& task, const char* path);
    // A family's card services: the places always shown and those of the desktop only, the format
    // wait, and the dump (and grab, when it has one) with their question, action and wait.
    struct Look {
        std::span<const PagePlace> places;
        std::span<const PagePlace> desktopPlaces;
        const char* formatWait = nullptr;
        const char* fileName = nullptr;
        const char* dumpQuestion = nullptr;
        int16_t dumpAction = ACTION_DUMP;
        const char* dumpWait = nullptr;
        Transfer dump = nullptr;
        const char* grabQuestion = nullptr;
        const char* grabWait = nullptr;
        Transfer grab = nullptr;
    };

    explicit SysExCardServicesPage(const Look& look) : m_look(look) {}

    bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect, UiBall* parent,
                    SysExUnitBall* device);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    int16_t GetPendingAction() const { return m_pending; }
    DialogBall& GetDialog() { return m_dialog; }

private:
    void Ask(const char* question, int16_t action);
    void Carry();

    const Look& m_look;
    SysExUnitBall* m_device = nullptr;
    DialogBall m_dialog;
    int16_t m_pending = ACTION_NONE;
};
