#pragma once
#include <string>

// Swaps two existing paths (files or folders) in one step, so that no moment exists in which
// either name is missing. False when the file system cannot do it (the caller falls back).
bool ExchangePaths(const std::string& first, const std::string& second);
