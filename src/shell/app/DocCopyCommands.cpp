// Opening a recovery copy or an earlier version of a chart as a modified chart.

#include "CBeatDeskDoc.h"
#include "DocumentCommands.h"
#include "LibraryFileReader.h"
#include "PathUtil.h"
#include "SoundLibrary.h"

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
  const SoundLibraryForm form = SoundLibraryFileForm(library);
  if (form != SoundLibraryForm::NONE) {
    float version = m_ctx.doc.m_header.FormatVersion();
    m_ctx.library.LoadSoundLibrary(library, form == SoundLibraryForm::SCRAMBLED, version);
    m_ctx.doc.m_header.SetFormatVersion(version);
  }
  // The chart belongs where it came from; only a save writes there.
  m_ctx.doc.m_szChartPath = chartPath;
  if (!chartPath.empty()) m_ctx.doc.m_szLastDir = DirectoryPart(chartPath);
  MarkModified();
  m_view->ShowChartStart();
  UpdateStatusText();
  return true;
}
