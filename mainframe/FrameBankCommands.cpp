/*
 * Packs each bank operation into a Request of medium, command, bytes and wait text; nothing is
 * sent from here. In each one the bank number or numbers lead the bytes, and a name, if there is
 * one, follows.
 */
#include "mainframe/FrameBankCommands.h"

#include "mainframe/FrameBankNames.h"

namespace {

// Both directions share this layout: one bank byte, then the 12 name characters, 13 bytes in all.
FrameBankCommands::Request Floppy(int command, uint8_t bank, const std::string& name, int type)
{
    FrameBankCommands::Request r;
    r.medium = FrameBankCommands::MEDIUM_FLOPPY;
    r.command = command;
    r.data.push_back(bank);
    std::string wire = FrameBankNames::FloppyWireName(name, type);
    r.data.insert(r.data.end(), wire.begin(), wire.end());
    r.waitText = "Bank copy";
    return r;
}

}  // namespace

// Source first, then destination; swapping them would overwrite the wrong bank.
FrameBankCommands::Request FrameBankCommands::Copy(uint8_t source, uint8_t destination)
{
    return {MEDIUM_BANKS, COPY, {source, destination}, "Bank copy"};
}

FrameBankCommands::Request FrameBankCommands::ToFloppy(uint8_t source, const std::string& name, int type)
{
    return Floppy(TO_FLOPPY, source, name, type);
}

FrameBankCommands::Request FrameBankCommands::FromFloppy(uint8_t destination, const std::string& name, int type)
{
    return Floppy(FROM_FLOPPY, destination, name, type);
}

FrameBankCommands::Request FrameBankCommands::Rename(uint8_t destination, const std::string& name)
{
    Request r{MEDIUM_BANKS, RENAME, {destination}, "Bank rename"};
    // Cuts by bytes, so a 40-byte name sends 33 bytes with the bank number.
    std::string cut = name.substr(0, BANK_NAME_MAX);
    r.data.insert(r.data.end(), cut.begin(), cut.end());
    return r;
}

FrameBankCommands::Request FrameBankCommands::Clear(uint8_t destination)
{
    return {MEDIUM_BANKS, CLEAR, {destination}, "Bank clearing"};
}
