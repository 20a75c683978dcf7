#pragma once
// The notes a test play missed or hit BAD, marked over the chart view: a frame round each such
// note of the level that was played, drawn while that level is shown, over the notes and at
// whatever place and spacing the view shows. The marks last until the chart is next changed
// in its notes, grid, cells or levels (an edit, an undo or redo, another chart): after that
// they no longer say where the chart as it stands is hard. Header and picture edits keep them.
//
// The marks draw through one sprite of their own on the view's scene (raised, so over the
// notes); the view itself knows nothing of them.

#include <vector>

#include "ChartObserver.h"

class CBeatDeskView;
class CBeatDeskDoc;
class Sprite;
class SpriteScene;

// A played note judged MISS (`missed`) or BAD, where it is in the chart: a note or a long
// note's start or end.
struct PlayMark {
  int cell = 0;
  int channel = 0;
  int tick = 0;
  bool missed = false;
  bool operator==(const PlayMark&) const = default;
};

class PlayMarks : public ChartObserver {
 public:
  // Per cell: how many notes were missed and how many hit BAD.
  struct CellCount {
    int cell = 0;
    int missed = 0;
    int bad = 0;
  };

  // Subscribes to the view's document and adds its sprite to the view's scene; both must
  // outlive the marks.
  explicit PlayMarks(CBeatDeskView& view);
  ~PlayMarks() override;
  PlayMarks(const PlayMarks&) = delete;
  PlayMarks& operator=(const PlayMarks&) = delete;

  // The marks of a play of `level`, in place of any before; the view is redrawn.
  void Set(int level, std::vector<PlayMark> marks);
  void Clear();
  int Level() const { return m_level; }
  const std::vector<PlayMark>& Marks() const { return m_marks; }
  // The cells with marks, in cell order.
  std::vector<CellCount> PerCell() const;

  void ChartChanged(const ChartChange& change) override;

  // The colours of the marks (0x00RRGGBB).
  static constexpr unsigned MISSED_COLOUR = 0xFF3030;
  static constexpr unsigned BAD_COLOUR = 0xFF60C0;

 private:
  void Draw();
  void Redraw();

  CBeatDeskView& m_view;
  CBeatDeskDoc& m_doc;
  SpriteScene& m_scene;
  Sprite* m_sprite = nullptr;
  int m_level = 0;
  std::vector<PlayMark> m_marks;
};
