#pragma once
#include "units/sysex_common/SysExLibraryPage.h"

// The Wren's "Library" page: the System-Exclusive unit library showing at most 8 slots of a bank,
// with the System and Engine preset types. UI thread only.
class WrenLibraryPage : public SysExLibraryPage {
public:
    static constexpr int SHOWN_SLOTS = 8;

    WrenLibraryPage();
    ~WrenLibraryPage() override;
};

using WrenLibraryBasePage = SysExLibraryBasePage;
using WrenBankListBoxBall = SysExBankListBoxBall;
using WrenPresetListBoxBall = SysExPresetListBoxBall;
using WrenLibraryBankPage = SysExLibraryBankPage;
