#pragma once
// Path pieces as the chart files use them. Both '/' and '\' count as separators: a path with a
// '/' splits at its last '/', otherwise at its last '\'.

#include <string>

// The path up to and including its last separator; empty when it has none.
std::string DirectoryPart(const std::string& path);
// What follows the last separator (the whole path when there is none).
std::string FileNamePart(const std::string& path);
// The text after the last '.'; empty when there is none.
std::string ExtensionPart(const std::string& path);
// The same text in lower case (ASCII only), for comparisons that ignore case.
std::string LowerAscii(std::string s);
// Joins a folder and a file name with '/' unless the folder already ends in a separator.
std::string JoinPath(const std::string& folder, const std::string& name);
// Why `name` cannot be the name of a file beside another (a chart's sound library): it is
// empty, "." or "..", or has a folder part ('/' or '\'). Empty when it is a plain file name.
std::string PlainFileNameProblem(const std::string& name);
