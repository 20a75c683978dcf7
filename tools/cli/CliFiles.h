#pragma once
// What the writing commands read and write, so that no output replaces an input: each command
// notes its inputs (a chart brings its companions: the sound library and path list its format
// names, and the sample files of the path list), then refuses before writing anything when one
// of its outputs is one of them.

#include <string>
#include <vector>

#include "InputFiles.h"

// Notes the chart at `chartPath` and the companions its format names.
void AddChartInputs(InputFiles& inputs, const std::string& chartPath);
// The files a Save As to `chart` writes: the chart, and with the sound library the library and
// path list Save As names after it.
std::vector<std::string> SaveAsOutputs(const std::string& chart, bool withLibrary);
// 0 when no output is an input; else prints the reason (naming the input) and returns 1.
int RefuseOutputsOverInputs(const InputFiles& inputs, const std::vector<std::string>& outputs);


struct RateParams;
// Reads the tuning file named by --rate; false with "cannot read the tuning file FILE: reason".
bool ReadTuningFile(const std::string& path, RateParams& params, std::string& error);
