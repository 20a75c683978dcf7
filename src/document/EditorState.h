#pragma once
// The editor's settings that are not part of the chart: line spacing and the pixel sizes it
// gives, the edit, play and label modes, the switches of the view, and the choices of the
// dialog-bar boxes. The session owns one; the document reads the grid and the volume and pan
// choices for new notes, the view and the playback engine read the rest.

#include "ChartTypes.h"

enum EditMode : int {
  EDIT_MODE_SELECT = 0,  // select and move
  EDIT_MODE_WRITE = 1,
  EDIT_MODE_DELETE = 2,
};

enum PlayState : int {
  PLAY_STATE_STOPPED = 0,
  PLAY_STATE_FROM_HERE = 1,
  PLAY_STATE_FROM_START = 2,
};

// What a note sprite's label shows.
enum LabelMode : int {
  LABEL_SAMPLE_INDEX = 0,  // "W012" / "M003"
  LABEL_FILE_NAME = 1,
  LABEL_VOLUME = 2,
  LABEL_PAN = 3,
};

struct EditorState {
  // The spacing ladder: "1/4" and "1/2" (steps -1 and 0), then "1X".."8X" (steps 1..8).
  static constexpr int MIN_SPACING_STEP = -1, MAX_SPACING_STEP = 8;

  // Pixels a tick is tall in position units (1..8); the view's position, the cell and grid
  // heights below and playback count in these units.
  int m_nLineSpacing = 1;
  // Below 1X a screen pixel shows this many position units (2 at "1/2", 4 at "1/4"); 1 otherwise.
  int m_nSpacingDivisor = 1;
  int m_nCellHeight = TICKS_PER_CELL;
  int m_nBeatHeight = TICKS_PER_BEAT;
  EditMode m_nEditMode = EDIT_MODE_WRITE;
  PlayState m_nPlayState = PLAY_STATE_STOPPED;
  LabelMode m_nLabelMode = LABEL_SAMPLE_INDEX;
  bool m_bShowNoteInfo = true;
  bool m_bShowLongNoteBars = true;
  int m_nMainGrid = 0;
  int m_nAuxGrid = 3;
  int m_nVolumeChoice = 0;
  int m_nPanChoice = 7;
  int m_anGridPixels[GRID_CHOICES] = {192 / 16, 192 / 32, 192 / 8, 192 / 4, 192 / 24,
                                      192 / 12, 192 / 6,  192 / 3, 1,       1};
  static constexpr const int (&m_anGridDivisions)[GRID_CHOICES] = GRID_DIVISIONS;

  // "1X".."8X" (clamped): a tick becomes `spacing` pixels; the cell, beat and grid sizes follow.
  void SetLineSpacing(int spacing);
  // A step of the ladder (clamped): 1..8 as SetLineSpacing, 0 and -1 the spacings below 1X.
  void SetSpacingStep(int step);
  int SpacingStep() const;
  int MainGridDivision() const { return GRID_DIVISIONS[m_nMainGrid]; }
  bool IsPlaying() const { return m_nPlayState != PLAY_STATE_STOPPED; }
};
