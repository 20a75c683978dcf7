#pragma once
// Rows that work other than the chart check puts into the check list: an import lists what it
// had to change, a test play what it found. Each source gives all of its rows at once, and they
// replace that source's earlier ones; the check's own findings stay as they are.

#include <string>
#include <vector>

struct CheckListRow {
  std::string code;     // stable, for scripts and for the row's wording in the interface language
  std::string message;  // plain English
  int level = -1;       // where a double click leads (-1: nowhere in particular)
  int cell = -1;
};

class CheckListPort {
 public:
  virtual ~CheckListPort() = default;
  // `source` names the rows' origin in the list ("Import"); no rows: the source's rows go.
  virtual void ShowCheckListRows(const std::string& source, const std::vector<CheckListRow>& rows) = 0;
};
