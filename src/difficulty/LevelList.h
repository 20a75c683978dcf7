#pragma once
// The level list: a text file that lists the charts of a folder with their three level
// numbers, hardest first.
//
//                               Easy  Normal  Hard
//                    Song title :   3     7      12
//
// Each line ends with CR LF. Titles are the chart's 8-bit text, right-aligned in 25 columns
// (longer titles are printed whole and push their line to the right).

#include <string>
#include <vector>

#include "ChartHeader.h"
#include "FolderBatch.h"

class Prompter;

// Orders the headers by Hard's level number, highest first, with the exchange sort the lists
// have always been made with (charts of equal level keep the order it leaves them in).
void SortByHardLevel(std::vector<ChartHeader>& headers);
// The text of the list for headers in the order given.
std::string FormatLevelList(const std::vector<ChartHeader>& headers);
// Writes the list (replacing the whole of an existing file). False when it cannot be written.
bool WriteLevelList(const std::string& path, const std::vector<ChartHeader>& headers);

enum class LevelListOutcome {
  Written,
  NoCharts,     // no chart could be listed: nothing written
  Refused,      // the folder could not be read or holds too many charts: nothing done
  WriteFailed,  // the charts were processed but the list could not be written (reported)
  Cancelled,    // stopped between charts: those before were rated and saved, no list was written
};

// The level list command once its file dialog has given the list's path: runs the folder batch
// on `folder` without sound libraries (Rate.txt of `workDir` unless `rateFile` names one), sorts
// the headers and writes the list to `listPath`. A list that cannot be written is reported
// through the prompter ("Error"). A batch that `step` cancels writes no list: a list of part of
// the folder would pass for the whole of it.
LevelListOutcome ExportLevelList(Prompter& prompter, const std::string& folder, const std::string& workDir,
                                 const std::string& listPath, FolderBatchResult& batch,
                                 const std::string& rateFile = std::string(), BatchStep step = {});
