/*
 * Declares a tabbed page that edits a unit's input settings through four sub-pages held as
 * members. The Main and Format pages look up their device and widgets once at creation, then hold
 * on to raw pointers and an array of parameter links. A parameter change comes back to the page's
 * Notify through a link, and the page recomputes its widgets from the device's current values
 * instead of trusting the message. Button clicks take the opposite path and write a value to the
 * device. The outer page adds the state for assigning a parameter to a fader.
 */
#pragma once
#include "device/avocet/AvocetTabbedPage.h"
#include "device/meters/MeterSection.h"
#include "device/params/ParamLink.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"

#include <array>
#include <cstdint>
#include <string>

class DeviceBaseBall;
class Param;
class ParamButton;
class ParamField;

// The Kestrel's "Edit" page: the monitoring set-up of the unit's input side in the "Main",
// "Format", "Setup" and "Remote" sub-pages, and the "Fader" / "Asgn" button with which the operator
// puts any parameter of the page on one of the six faders (input 524 + fader, kept in the unit).
// UI thread only.
class DeviceEditPage : public AvocetTabbedPage {
public:
    static constexpr int32_t FADER_BUTTON_ID = 100;
    static constexpr int32_t FIRST_FADER_FIELD_ID = 101;
    static constexpr int32_t FADERS = 6;
    // The inputs run on by fader index: counted from 0, the last of the six faders is input 524 +
    // 5 = 529.
    static constexpr int32_t FADER_ASSIGN_FIRST = 524;   // input
    // Belongs to the system preset type and not to the inputs, so it must be read with the system
    // group. A value above 0 locks the master fader field on the Main page.
    static constexpr int32_t REMOTE_STATE = 10034;
    static constexpr int32_t MASTER_FADER = 585;
    // The sub-pages number their own widgets from 1000 as well, so an id means something only
    // together with the ball under which it is looked up.
    enum : int32_t { ID_MAIN = 1000, ID_FORMAT = 1001, ID_SETUP = 1002, ID_REMOTE = 1003 };

    // The small lamp of the Main and M1 pages: lit yellow while its input parameter has the on value.
    class Indicator : public UiBall {
    public:
        static constexpr UiColor LIT = 0x00FFFF;
        static constexpr int32_t LIT_DARKER = -30;
        static constexpr UiColor DIM = 0x00D2FA;
        static constexpr int32_t DIM_OPACITY = 112;
        static constexpr int32_t BACK_OPACITY = 160;

        Indicator();
        ~Indicator() override;
        bool Create(Param* param, int32_t x, int32_t y, int32_t width, int32_t height, UiBall* parent);
        // Stores the value and requests no redraw, so it belongs before the lamp is first shown.
        void SetOnValue(int32_t on) { m_on = on; }
        bool IsLit() const;
        bool Draw(int32_t x, int32_t y, ImageView& canvas) override;
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

    private:
        ParamLink m_link;
        // The lamp compares with 1 unless SetOnValue replaces it; the Main page's tone lamp relies
        // on this default.
        int32_t m_on = 1;
    };

    // What the down-mix status shows, and whether "Gain L/R" and "Gain C" may be edited.
    struct Downmix {
        std::string text;
        // UpdateDownmixStatus applies the inverse of this flag to both gain fields, so they are
        // locked and released together.
        bool gains = true;
    };
    // `mode` 1 "Stereo", 2 "5.1", 3 "Auto"; `source` 0 mono .. 3 7.1; `set` the speaker set's format
    // (0 mono .. 6 7.1; stereo for the phones).
    static Downmix DownmixOf(bool on, int32_t mode, int32_t source, int32_t set);

    class MainPage : public FlipPageBall {
    public:
        // The two ranges touch: 1000 to 1002 are the references and 1003 to 1005 the sources. A
        // fourth reference would collide with the first source.
        enum : int32_t { ID_REF_FIRST = 1000, ID_SOURCE_FIRST = 1003 };
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        void SelectReference(int32_t reference);   // 1..3
        void SelectSource(int32_t source);         // 0..2
        // `k` must be 0 to 2 because it indexes the array directly. The result is null until
        // CreatePage has found the button.
        ButtonBall* GetSourceButton(int k) const { return m_sources[static_cast<size_t>(k)]; }
        ButtonBall* GetRefButton(int k) const { return m_refs[static_cast<size_t>(k)]; }
        ParamField* GetMasterField() const { return m_master; }

    private:
        int32_t Input(int32_t id) const;
        void Change(int32_t id, int32_t value);
        void UpdateSourceButtons();
        void UpdateSoloMute();
        void UpdateRefButtons();
        void UpdateMasterField();

        // Null when no device was found; reads then give 0 and writes are dropped.
        DeviceBaseBall* m_device = nullptr;
        std::array<ButtonBall*, 3> m_sources{};
        std::array<ButtonBall*, 3> m_refs{};
        // Indexed by channel, like m_solos. The two buttons of a channel lie on the same spot, and
        // UpdateSoloMute shows one of them at a time.
        std::array<ParamButton*, 8> m_mutes{};
        std::array<ParamButton*, 8> m_solos{};
        ParamField* m_master = nullptr;
        ParamField* m_delay = nullptr;
        // BindAll fills the links from index 0 without comparing the counts, so the array needs at
        // least as many elements as the list in CreatePage. The two have to grow together.
        std::array<ParamLink, 9> m_links;   // 554, 556, 558, 532, 537, 560, 589, 10034, output 690
    };

    class FormatPage : public FlipPageBall {
    public:
        enum : int32_t { ID_MONO = 1000, ID_SIDE = 1001, ID_STATUS = 1002, ID_ENABLE = 1003, ID_MODE = 1004,
                         ID_GAIN_LR = 1005, ID_GAIN_C = 1006 };
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        void UpdateDownmixStatus();
        std::string GetStatusText() const { return m_statusText; }

    private:
        int32_t Input(int32_t id) const;
        void UpdateMonoSide();

        DeviceBaseBall* m_device = nullptr;
        StaticBall* m_status = nullptr;
        ParamField* m_gainLr = nullptr;
        ParamField* m_gainC = nullptr;
        ButtonBall* m_mono = nullptr;
        ButtonBall* m_side = nullptr;
        // Starts with the same text that the status widget is built with. UpdateDownmixStatus sets
        // the widget's text only when the new text differs from this copy, so the two must agree
        // from the beginning.
        std::string m_statusText = "Downmix Off";
        // Has to hold at least the eight entries that CreatePage passes to BindAll. Notify tells
        // them apart by parameter id, not by position.
        std::array<ParamLink, 8> m_links;   // 597, 532, 554, 556, 558, 551, 542, 541
    };

    class SetupPage : public FlipPageBall {
    public:
        enum : int32_t { ID_M1 = 1000, ID_TONE = 1001 };

        class M1Page : public FlipPageBall {
        public:
            enum : int32_t { ID_LAMP_FIRST = 1000, ID_TRUE_PEAK = 1003, ID_GATE = 1004 };
            bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
            bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
            void UpdateSourceState();

        private:
            DeviceBaseBall* m_device = nullptr;
            std::array<ParamLink, 5> m_links;   // input 554, 556, 558, 532, output 689
        };

        class TonePage : public FlipPageBall {
        public:
            enum : int32_t { ID_WEIGHTING = 1000, ID_CHANNEL = 1001, ID_ALL = 1002, ID_ON = 1003,
                             ID_GENERATOR_FIRST = 1010 };
            static constexpr int GENERATOR_FIELDS = 6;
            static constexpr UiColor SPL_COLOR = 0x00D2FA;
            bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
            bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
            void UpdateSplTitle();
            void UpdateSplValue();
            void UpdateCalLock();
            bool IsCalLocked() const { return m_locked; }
            // The reference points into the page itself and is valid only as long as the page
            // lives; the same goes for the value and the meters below.
            const StaticBall& GetSplTitle() const { return m_title; }
            const StaticBall& GetSplValue() const { return m_value; }
            MeterSection& GetMeters() { return m_meters; }

        private:
            void UpdateChannelSelect();

            DeviceBaseBall* m_device = nullptr;
            StaticBall m_microphone;
            StaticBall m_title;
            StaticBall m_value;
            MeterSection m_meters;
            std::array<ParamLink, 6> m_links;   // input 536, calibration 1665..1668, input 634
            int32_t m_weighting = -1;
            int32_t m_spl = -1;
            bool m_locked = false;
        };

        SetupPage();
        ~SetupPage() override;
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        M1Page& GetM1() { return m_m1; }
        TonePage& GetTone() { return m_tone; }

    private:
        // Declared before the two pages and therefore destroyed after them, since members go in
        // reverse order of declaration.
        PanelBall m_column;
        M1Page m_m1;
        TonePage m_tone;
    };

    class RemotePage : public FlipPageBall {
    public:
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
    };

    DeviceEditPage();
    ~DeviceEditPage() override;

    bool Create(int32_t id, const char* tabText, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect,
                UiBall* parent);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    void ShowSubPage(FlipPageBall* page);

    // Fader assignment: the fader that takes the next touched field (below 0: none).
    void SelectAssignFader(int32_t fader);
    void AssignParam(ParamField* field);
    // One fader page only: nothing changes.
    bool SetFaderPage(int32_t page) { (void)page; return false; }
    // These getters only report the assignment state and change nothing.
    bool IsAssignMode() const { return m_assignMode; }
    int32_t GetAssignedFader() const { return m_assignedFader; }
    const Param* GetChosenParam() const { return m_chosen; }
    ButtonBall& GetFaderButton() { return m_faderButton; }

    MainPage& GetMain() { return m_main; }
    FormatPage& GetFormat() { return m_format; }
    SetupPage& GetSetup() { return m_setup; }
    RemotePage& GetRemote() { return m_remote; }

private:
    void EndAssignMode();
    void HighlightFader(int32_t fader, bool on);

    DeviceBaseBall* m_device = nullptr;
    // The sub-pages are members, not heap objects, so references from the getters last exactly as
    // long as this page. They are destroyed before the AvocetTabbedPage base.
    MainPage m_main;
    FormatPage m_format;
    SetupPage m_setup;
    RemotePage m_remote;
    ButtonBall m_faderButton;
    // Separate from the Main page's link to the same parameter; each of the two owners is notified
    // through its own link.
    ParamLink m_link;   // status 10034
    bool m_assignMode = false;
    // An index from 0, with -1 for no fader. Test it for below 0 before adding it to
    // FADER_ASSIGN_FIRST, or -1 would address input 523.
    int32_t m_assignedFader = -1;
    // Null while no parameter has been chosen.
    Param* m_chosen = nullptr;
};
