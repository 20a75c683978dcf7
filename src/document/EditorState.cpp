/*
 * Derives the view's pixel sizes from the spacing ladder.
 */
#include "EditorState.h"

#include <algorithm>

void EditorState::SetLineSpacing(int spacing) {
  spacing = std::clamp(spacing, 1, 8);  // "1X".."8X"
  m_nLineSpacing = spacing;
  m_nSpacingDivisor = 1;
  m_nCellHeight = TICKS_PER_CELL * spacing;
  m_nBeatHeight = TICKS_PER_BEAT * spacing;
  // Each grid choice's pixel height is the cell height split by its division.
  for (int i = 0; i < GRID_CHOICES; ++i) m_anGridPixels[i] = m_nCellHeight / GRID_DIVISIONS[i];
}

void EditorState::SetSpacingStep(int step) {
  step = std::clamp(step, MIN_SPACING_STEP, MAX_SPACING_STEP);
  SetLineSpacing(std::max(step, 1));
  // Step 0 gives 2 << 0 = 2 and step -1 gives 2 << 1 = 4, both over a 1X base.
  if (step < 1) m_nSpacingDivisor = 2 << -step;  // 0 -> 2, -1 -> 4
}

int EditorState::SpacingStep() const {
  if (m_nSpacingDivisor <= 1) return m_nLineSpacing;
  return m_nSpacingDivisor >= 4 ? -1 : 0;
}
