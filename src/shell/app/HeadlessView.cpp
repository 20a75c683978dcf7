#include "HeadlessView.h"

#include "EditorSession.h"
#include "ImageSetCache.h"
#include "SpriteScene.h"

HeadlessView::HeadlessView(EditorSession& session) : m_session(session) {
  ChartViewHost& host = *this;
  m_view = std::make_unique<CBeatDeskView>(session.Doc(), session.Editor(), m_engine.Scene(), m_engine.Cache(),
                                           host);
  m_view->OnInitialUpdate();
  session.Commands().SetViewControl(this);
}

HeadlessView::~HeadlessView() {
  m_session.Commands().SetViewControl(nullptr);
  m_view.reset();  // before the engine objects its sprites live in
}

EngineRect HeadlessView::ClientRect() const {
  return EngineRect{0, 0, CBeatDeskView::BUFFER_WIDTH, CBeatDeskView::BUFFER_HEIGHT};
}

bool HeadlessView::PointOf(int cell, int channel, int tick, int& x, int& y) {
  // The bottom edge shows the start of the cell: every tick of it lies inside the client.
  const int position = m_view->ScrollRange() - cell * CBeatDeskView::UNITS_PER_CELL;
  if (position < 0) return false;
  m_view->OnVScroll(ScrollCode::ThumbTrack, position);
  x = m_view->ColumnX(channel) + CBeatDeskView::COLUMN_WIDTH / 2;
  y = m_view->ScreenY(cell, tick);
  return m_view->HitTest(x, y).cell == cell;
}
