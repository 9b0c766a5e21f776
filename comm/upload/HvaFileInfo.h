#pragma once

// The file information of one firmware entry of a ".hva" archive. Callers copy it whole (2576
// bytes). Every field holds a zero-terminated text, zero-padded; a field whose record is absent
// from the entry holds "Unused". Texts are the archive's bytes as they are.
struct HvaFileInfo {
    char name[256];
    char path[256];
    char size[16];
    char hwPlatformId[256];
    char swComponentId[256];
    char productId[256];
    char softwareId[256];
    char releaseType[256];
    char swVersion[256];
    char svnInfo[256];
    char releaseTime[256];
};

static_assert(sizeof(HvaFileInfo) == 2576, "the record is copied whole by its readers");
