#pragma once
// One skin frame from a picture file.

#include <cstdint>
#include <string>

#include "SkinFile.h"

// Reads path (any format the image loader knows; PNG in practice) into frame: every pixel to
// 5-5-5 (each channel's top five bits). With a non-zero key, pixels whose alpha is below 128
// become the key. alpha keeps the picture's alpha as the frame's alpha plane.
// False with a message in error when the file cannot be read or is larger than 65535 pixels
// on a side.
bool ReadPngFrame(const std::string& path, uint16_t key, bool alpha, SkinFrame& frame, std::string& error);

// "0x7C1F" (a 5-5-5 value) or "#FF00FF" (8 bits per channel); false when neither.
bool ParseKeyColour(const std::string& text, uint16_t& key);
