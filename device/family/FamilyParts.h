#pragma once
#include "device/family/FamilyRecord.h"

#include <cstdint>
#include <memory>
#include <vector>

class ParamGroupBase;
class ParamMirror;
class ParamTableGroup;
class UiBall;
struct FaderAssignment;

// What a device ball is built from its family record: one parameter group per group record, the
// pages of its page records, and its default faders. The device ball owns one; groups live as long
// as it does, pages are owned by the widget tree. UI thread, except where noted.
class FamilyParts {
public:
    explicit FamilyParts(const FamilyRecord& record);
    ~FamilyParts();
    FamilyParts(const FamilyParts&) = delete;
    FamilyParts& operator=(const FamilyParts&) = delete;

    const FamilyRecord& Record() const { return m_record; }

    // The group of (type, group), or null. Any thread: the list is fixed at construction.
    ParamGroupBase* FindGroup(uint8_t type, uint8_t group) const;

    // Declares every group and every dependant in a synchronisation task's mirror; before the
    // task's thread starts. False when the mirror refused one (it was declared already, or a
    // dependant names a group the family does not have).
    bool DeclareIn(ParamMirror& mirror) const;

    // Makes one page ball per page record under `parent`, owned by it and hidden, and builds its
    // places. False when a place could not be made (the rest of the page still stands).
    bool BuildPages(UiBall* parent);
    // The n-th page record's ball, or null.
    UiBall* GetPage(size_t n) const { return n < m_pages.size() ? m_pages[n] : nullptr; }
    size_t GetPageCount() const { return m_pages.size(); }

    // The record's default for `fader` (an empty assignment when it has none). False for no default.
    bool GetFaderParam(int fader, FaderAssignment& assignment) const;

private:
    const FamilyRecord& m_record;
    std::vector<std::unique_ptr<ParamTableGroup>> m_groups;   // by group record
    std::vector<UiBall*> m_pages;                              // owned by the widget tree
};
