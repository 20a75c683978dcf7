// Opening a recovery copy or an earlier version of a chart as a modified chart.

#include "CBeatDeskDoc.h"
#include "DocumentCommands.h"
#include "PathUtil.h"
#include "RawFile.h"
#include "SoundLibrary.h"

namespace {
// The signature of the library file at `path` ("TVM", "TMC"), empty when there is none.
std::string LibrarySignature(const std::string& path) {
  RawFile f;
  char sig[4] = {};
  if (!f.OpenRead(path)) return std::string();
  const bool read = f.Read(sig, sizeof sig) == sizeof sig;
  f.Close();
  return read ? std::string(sig, strnlen(sig, sizeof sig)) : std::string();
}
}  // namespace

bool DocumentCommands::OpenCopyAs(const std::string& copyPath, const std::string& chartPath) {
  Stop();
  // The chart first: when it cannot be read nothing changes.
  if (!LoadChart(m_ctx.doc, copyPath, false, m_fileCtx)) {
    UpdateStatusText();
    return false;
  }
  // The library beside the copy, by the name its chart gives. Recovery copies hold it plain;
  // earlier versions hold it as the save wrote it, scrambled as the chart's version says.
  const std::string library = DirectoryPart(copyPath) + m_ctx.doc.m_header.SoundLibraryName();
  const std::string signature = LibrarySignature(library);
  if (!signature.empty()) m_ctx.library.LoadSoundLibrary(library, signature == "TMC");
  // The chart belongs where it came from; only a save writes there.
  m_ctx.doc.m_szChartPath = chartPath;
  if (!chartPath.empty()) m_ctx.doc.m_szLastDir = DirectoryPart(chartPath);
  MarkModified();
  m_view->ShowChartStart();
  UpdateStatusText();
  return true;
}
