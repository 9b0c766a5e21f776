#pragma once
#include "ui/widgets/FlipPageBall.h"
#include "units/kestrel/KestrelViewLinks.h"

#include <array>
#include <cstdint>

class ParamField;
class StaticBall;

// The "Phones" tab of the Kestrel's Frame page: the headphone maker and model with the model's
// impedance, gain trim and balance, or for other headphones an impedance range, gain and balance;
// for a known model the reference levels the unit produces at the standard test signals. The
// fields of the choice not made are disabled, also when the unit changes the vendor or the model.
// UI thread only.
class PhonesPage : public FlipPageBall {
public:
    static constexpr int32_t P_VENDOR = 635, P_MODEL = 636;
    static constexpr int32_t VENDOR_OTHER = 0, VENDOR_BEYER = 1;
    static constexpr int FIELDS = 8;   // 635..642
    static constexpr int LABELS = 7;

    // Which of the fields 635..642 may be edited and whether the reference levels show.
    struct Enables {
        std::array<bool, FIELDS> fields{};
        bool references = false;
        bool operator==(const Enables&) const = default;
    };
    static Enables EnablesOf(int32_t vendor, int32_t model);

    PhonesPage();
    bool Create(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
    ~PhonesPage() override;
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    // The enable rule for the present vendor and model.
    void Update();

    ParamField* Field(int n) const { return m_fields[static_cast<size_t>(n % FIELDS)]; }
    StaticBall* Label(int n) const { return m_labels[static_cast<size_t>(n % LABELS)]; }

private:
    std::array<ParamField*, FIELDS> m_fields{};   // owned by the panel
    std::array<StaticBall*, LABELS> m_labels{};   // owned by the page
    KestrelViewLinks m_links;                     // the vendor and the model
};
