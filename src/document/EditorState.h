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
  int m_nLineSpacing = 1;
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
  int MainGridDivision() const { return GRID_DIVISIONS[m_nMainGrid]; }
  bool IsPlaying() const { return m_nPlayState != PLAY_STATE_STOPPED; }
};
