#pragma once
// What the tool prints for the editor's own messages: the same plain English the editor shows in
// English, not the system's source texts (which the editor keeps for its Korean mode).

#include <string>

// The English of a message or caption the editor's code shows; the text itself when it has none.
std::string CliWording(const std::string& text);
