#pragma once
#include <cstdint>
#include <functional>
#include <string>

class Font;

// A path shortened to fit `width` pixels in `font`: the root (or "//server/") and the last folders
// or the file name stay, the folders in between give way to ".../". A path that fits, and one with
// no folder in front of its last name, comes back unchanged; a folder path's closing "/" stays with
// the last folder. UI thread (it measures through the host).
std::string CompactPathForDisplay(const std::string& path, int32_t width, const Font* font);

// The same with the text width given by `measure`.
std::string CompactPath(const std::string& path, int32_t width, const std::function<int32_t(const std::string&)>& measure);
