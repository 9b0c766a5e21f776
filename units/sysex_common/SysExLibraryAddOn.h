#pragma once
#include "ui/UiNotify.h"

#include <cstdint>

class PresetHeader;
class UiBall;

// What a family adds to one of the library's preset pages (a search tab, a category editor): it
// hears the page's notifications before the page, may take over the page's refresh of its lists,
// and names the row the page acts on while it shows a list of its own. It outlives its page's use
// of it. UI thread only.
class SysExLibraryAddOn {
public:
    virtual ~SysExLibraryAddOn() = default;
    // True when the add-on took the notification.
    virtual bool OnPageNotify(UiNotify code, UiBall* sender, intptr_t argument) = 0;
    // The lists are to be read again (page shown, directory changed): true when the add-on did it.
    virtual bool RefreshLists() { return false; }
    // True while the add-on's own list is shown, with its selected row (null: none) in `row`.
    virtual bool ShownRow(const PresetHeader*& /*row*/) const { return false; }
};
