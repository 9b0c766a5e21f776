/*
 * Resolves the current kind to a group, the group to its bank and the bank to its preset at each
 * call. Kind and bank must therefore be set before the preset they belong to.
 */
#include "mainframe/FrameLibrarySelection.h"

int FrameLibrarySelection::GroupOf() const
{
    if (m_kind == 0)
        return SCENES;
    if (m_kind == LAST_KIND)
        return ROUTINGS;
    return m_kind < LAST_KIND ? ENGINES : NO_GROUP;
}

int FrameLibrarySelection::GetBank() const
{
    const int group = GroupOf();
    return group == NO_GROUP ? 0 : m_bank[group];
}

void FrameLibrarySelection::SetBank(int bank)
{
    const int group = GroupOf();
    // The bank is a byte; an index past the table is not stored.
    if (group != NO_GROUP && bank >= 0 && bank < BANKS)
        m_bank[group] = static_cast<uint8_t>(bank);
}

uint16_t FrameLibrarySelection::GetPreset() const
{
    const int group = GroupOf();
    return group == NO_GROUP ? 0 : m_preset[group][m_bank[group]];
}

void FrameLibrarySelection::SetPreset(uint16_t number)
{
    const int group = GroupOf();
    // The bank index stays below BANKS because SetBank, its one writer, refuses others.
    if (group != NO_GROUP)
        m_preset[group][m_bank[group]] = number;
}
