#pragma once
#include "device/avocet/AvocetBoardPage.h"
#include "device/avocet/AvocetTabbedPage.h"

#include <cstdint>
#include <memory>

// A Heron's, Plover's or Osprey's "I/O" page: the board page and its dither page, made for the board the unit
// reported (word 2012) and its channel count; its tab turns amber with the board page's. UI thread.
class AvocetIOPage : public AvocetTabbedPage {
public:
    enum : int32_t { ID_SDI = 1000, ID_AES = 1001, ID_SDI_DITHER = 1002, ID_AES_DITHER = 1003 };
    // `io`: where the family keeps its I/O words.
    explicit AvocetIOPage(bool optionField, const avocet_places::IoNumbering& io = avocet_places::FOUR_ENGINE_IO)
        : m_optionField(optionField), m_io(io)
    {
    }
    ~AvocetIOPage() override;
    bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent,
                    int32_t tabStyle = TAB_STYLE);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

    int32_t GetBuiltChannels() const { return m_channels; }
    int32_t GetBuiltBoard() const { return m_board; }
    AvocetBoardPage* Board() const { return m_boardPage.get(); }
    FlipPageBall* Dither() const { return m_dither.get(); }

private:
    const bool m_optionField;
    const avocet_places::IoNumbering m_io;
    std::unique_ptr<AvocetBoardPage> m_boardPage;
    std::unique_ptr<FlipPageBall> m_dither;
    int32_t m_channels = 0;
    int32_t m_board = 0;
};
