#include "EditorState.h"

#include <algorithm>

void EditorState::SetLineSpacing(int spacing) {
  spacing = std::clamp(spacing, 1, 8);  // "1X".."8X"
  m_nLineSpacing = spacing;
  m_nCellHeight = TICKS_PER_CELL * spacing;
  m_nBeatHeight = TICKS_PER_BEAT * spacing;
  for (int i = 0; i < GRID_CHOICES; ++i) m_anGridPixels[i] = m_nCellHeight / GRID_DIVISIONS[i];
}
