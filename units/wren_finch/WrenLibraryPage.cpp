#include "units/wren_finch/WrenLibraryPage.h"

WrenLibraryPage::WrenLibraryPage() : SysExLibraryPage(SHOWN_SLOTS, std::make_unique<FlipPageBall>()) {}

WrenLibraryPage::~WrenLibraryPage() = default;
