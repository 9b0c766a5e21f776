#pragma once
#include "device/AlgoBall.h"
#include "ui/widgets/StaticBall.h"

#include <string>

// The placeholder editor of an engine without a usable algorithm: "Unused engine" across it, or
// the given text (an algorithm whose editor the program lacks shows its name).
class AlgoNoneBall : public AlgoBall {
public:
    AlgoNoneBall(int32_t engineIndex, uint8_t presetType, const char* text = nullptr);

    const std::string& GetText() const { return m_caption; }

    // Attaches, gives the parent page's tab colour index 0 and adds the text.
    bool Attach(UiBall* parent) override;

private:
    std::string m_caption;
    StaticBall m_text;
};
