#pragma once
#include <cstdint>

// A page with a "Controlled by GPI" cover over its controls. A press follows the lock word the
// synchronisation task holds at that moment, not the cover the last distribution left: the cover is
// brought up to date first, and a double click whose cover came or went is taken as a fresh press,
// since the pointer's ball was found before the cover moved. UI thread only.
template <class Page>
class AvocetLockCovered : public Page {
public:
    bool OnLButtonDown(uint32_t flags, int32_t x, int32_t y) override
    {
        FollowLockWord();
        return Page::OnLButtonDown(flags, x, y);
    }
    bool OnLButtonDblClk(uint32_t flags, int32_t x, int32_t y) override
    {
        if (FollowLockWord())
            return OnLButtonDown(flags, x, y);
        return Page::OnLButtonDblClk(flags, x, y);
    }

protected:
    // Shows or removes the cover from the lock word the task holds now; true when it came or went.
    virtual bool FollowLockWord() = 0;
};
