/*
 * Marks the notes of a test play that were missed or hit BAD by drawing a coloured frame round
 * each. The constructor subscribes to the document and attaches a raised background sprite whose
 * draw routine is Draw. Set and Clear replace the marks and ask a ready view for a deferred
 * redraw. ChartChanged clears them on any change to notes, grid, cells or level. Draw runs only
 * while the played level is shown. Each mark gets four filled strips, clipped to the view's client
 * area within the back buffer.
 */
#include "PlayMarks.h"

#include <algorithm>
#include <map>

#include "CBeatDeskView.h"
#include "ImageSet.h"
#include "PixelFormat.h"
#include "Sprite.h"
#include "SpriteScene.h"

namespace {
constexpr int LINE = 2;  // the frame's width in pixels
constexpr int MIN_HEIGHT = 8;

uint16_t Pixel(PixelFormat format, unsigned rgb) {
  return PackRgb(format, static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                 static_cast<uint8_t>(rgb));
}
}  // namespace

PlayMarks::PlayMarks(CBeatDeskView& view) : m_view(view), m_doc(view.Document()), m_scene(view.Scene()) {
  m_doc.AddObserver(this);
  auto* sprite = new Sprite;
  // If the sprite cannot be attached, it is deleted and m_sprite stays null, so Draw is never
  // called. The document subscription made above remains.
  if (!sprite->Attach(m_scene, nullptr, 0, 0, SpriteScene::LAYER_BACKGROUND, ImageSet::MODE_KEYED)) {
    delete sprite;
    return;
  }
  sprite->SetRaised(true);
  // The routine captures `this`, so the destructor must remove the sprite from the scene, which it
  // does.
  sprite->SetDrawRoutine([this](Sprite&) { Draw(); });
  m_sprite = sprite;
}

PlayMarks::~PlayMarks() {
  m_doc.RemoveObserver(this);
  m_scene.RemoveSprite(m_sprite, SpriteScene::LAYER_BACKGROUND);
}

void PlayMarks::Set(int level, std::vector<PlayMark> marks) {
  m_level = level;
  m_marks = std::move(marks);
  Redraw();
}

void PlayMarks::Clear() {
  // Clearing with no marks asks for no redraw.
  if (m_marks.empty()) return;
  m_marks.clear();
  Redraw();
}

void PlayMarks::Redraw() {
  // A view that is not ready is not asked to draw; the marks still change.
  if (m_view.IsReady()) m_view.FinishDrawing(RENDER_DEFERRED);
}

void PlayMarks::ChartChanged(const ChartChange& change) {
  if (change.Has(ChartChange::NOTES | ChartChange::GRID | ChartChange::CELLS | ChartChange::LEVEL)) Clear();
}

std::vector<PlayMarks::CellCount> PlayMarks::PerCell() const {
  // The ordered map yields cells in ascending order. Marks (3, missed), (1, bad), (3, bad) give
  // {1: 0 missed, 1 bad} and {3: 1 missed, 1 bad}.
  std::map<int, CellCount> cells;
  for (const PlayMark& m : m_marks) {
    CellCount& c = cells[m.cell];
    c.cell = m.cell;
    ++(m.missed ? c.missed : c.bad);
  }
  std::vector<CellCount> out;
  out.reserve(cells.size());
  for (const auto& [cell, count] : cells) out.push_back(count);
  return out;
}

void PlayMarks::Draw() {
  DisplayDevice* display = m_scene.Display();
  // Marks of a level other than the one shown are kept but not drawn.
  if (m_marks.empty() || !display || m_doc.m_nLevel != m_level) return;
  ImageSet& back = display->BackBuffer();
  const EngineRect client = m_view.ClientRect().Intersect(back.FrameRect());
  const PixelFormat format = display->Format();
  ImageSet* notes = m_view.NoteSet();
  for (const PlayMark& m : m_marks) {
    const int x = m_view.ColumnX(m.channel);
    const int y = m_view.ScreenY(m.cell, m.tick);
    // The note's own frame where the skin has it (so the mark fits the note head), else a
    // band of the column just above the tick's line.
    EngineRect head{x, y - MIN_HEIGHT, x + CBeatDeskView::COLUMN_WIDTH, y};
    if (notes) {
      const NoteWord word = m_doc.GetCellChannel(RecordIndex(m.cell, m.channel))->ticks[m.tick];
      // A frame number of 0 from NoteFrame becomes -1 here and keeps the default band.
      const int frame = m_view.NoteFrame(word, m.channel, m.cell * TICKS_PER_CELL + m.tick) - 1;
      if (frame >= 0 && frame < notes->FrameCount()) {
        notes->SetFrame(frame);
        const EngineRect r = notes->FrameRect();
        const int left = x + notes->FrameOffsetX(frame), top = y + notes->FrameOffsetY(frame);
        // The head is never shorter than MIN_HEIGHT, even for a thin note frame.
        head = EngineRect{left, top, left + r.Width(), top + std::max(r.Height(), MIN_HEIGHT)};
      }
    }
    // The box is the head grown by LINE on every side. A head of 10..30 × 100..108 gives a box of
    // 8..32 × 98..110.
    const EngineRect box{head.left - LINE, head.top - LINE, head.right + LINE, head.bottom + LINE};
    if (box.Intersect(client).IsEmpty()) continue;
    const uint16_t colour = Pixel(format, m.missed ? MISSED_COLOUR : BAD_COLOUR);
    // The top and bottom strips span the box's full width, while the side strips span only the
    // head's height, so the corners are filled once.
    const EngineRect edges[4] = {{box.left, box.top, box.right, head.top},
                                 {box.left, head.bottom, box.right, box.bottom},
                                 {box.left, head.top, head.left, head.bottom},
                                 {head.right, head.top, box.right, head.bottom}};
    for (const EngineRect& e : edges)
      if (const EngineRect clipped = e.Intersect(client); !clipped.IsEmpty())
        back.FillColour(colour, &clipped);
  }
}
