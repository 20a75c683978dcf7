#pragma once
// What the sample fuzzers share: one sample side for the whole run, and the files the readers read, since they take paths, not bytes.
//
// Nothing is left behind: an input that is only read lives in an anonymous in-memory file, and
// the files a reader needs beside one another (a library and its path list) or a writer makes
// live in a folder of the process's own, removed when it ends.

#include <cstddef>
#include <cstdint>
#include <string>

class SoundWorkspace;

SoundWorkspace& FuzzSound();
// Holds the input in the process's in-memory file (one for the whole run, rewritten each time)
// and returns a path that opens it. The file has no name in any folder, so it vanishes with
// the process however that ends.
std::string FuzzMemoryFile(const uint8_t* data, size_t size);
// Writes the input to the file `name` in the process's scratch folder (in /dev/shm, or TMPDIR
// when set) and returns its path. The folder and everything in it are removed when the process
// exits.
std::string FuzzFile(const std::string& name, const uint8_t* data, size_t size);
