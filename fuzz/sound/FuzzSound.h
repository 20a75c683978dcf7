#pragma once
// What the sample fuzzers share: one document and one sample side for the whole run (a
// document is large), and a scratch file the input is written to, since the readers read files.

#include <cstddef>
#include <cstdint>
#include <string>

class SoundWorkspace;
class CBeatDeskDoc;

SoundWorkspace& FuzzSound();
CBeatDeskDoc& FuzzDocument();
// Writes the input to a file of the process's own named `name` (in the temporary folder) and
// returns its path.
std::string FuzzFile(const std::string& name, const uint8_t* data, size_t size);
