#pragma once
// What a save of a .tvn chart writes besides the notes: the names of its companions (the sound
// library and the path list are named after the chart's file) and the header as it is stored.
// The editor's save and the song writer both use it, so that both write the same bytes.

#include <cstdint>
#include <string>

#include "Chart.h"

// The companion base name: the file name up to its first underscore, or without its extension.
std::string CompanionBase(const std::string& path);
// The number after the first underscore of the file name (stage_3.tvn gives 3; 0 without one).
uint32_t FileNameSuffixNumber(const std::string& path);
// Why a chart cannot be saved at `path` with a sound library named after it; empty when it can.
std::string CompanionNameRefusal(const std::string& path);
// The sound library's and the path list's paths for a chart saved at `path`.
std::string LibraryPathFor(const std::string& chartPath);
std::string PathListPathFor(const std::string& chartPath);

// The format version a file holds for a version typed (or read): 2.9 plus the last two decimals
// of its thousandths, rounded up.
float StoredFormatVersion(double typed);
// Whether `version` already is such a version (the save then keeps it as it is).
bool IsStoredFormatVersion(float version);
// How the information page shows a format version: "%.3f", "%.2f" or "%.1f" by its thousandths.
std::string FormatVersionText(float version);

// The header as a save stores it: the signature, the library's name (when not empty), the
// version in the file's form, the writer mark, the song number's file-name part and the layout.
void PrepareHeaderForSave(Chart& chart, const std::string& path, const std::string& libraryName);
