// Opening a recovery copy or an earlier version of a chart as a modified chart.

#include "DocumentCommands.h"

bool DocumentCommands::OpenCopyAs(const std::string&, const std::string&) { return false; }
