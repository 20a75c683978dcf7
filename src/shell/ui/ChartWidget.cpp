#include "ChartWidget.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include "CommandTable.h"
#include "SpriteScene.h"

// The client area: paints the frame and forwards the input events to the view.
class ChartCanvas : public QWidget {
 public:
  explicit ChartCanvas(ChartWidget& owner) : QWidget(&owner), m_owner(owner) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void showEvent(QShowEvent*) override {
    // Once, with the real size: the display, the scroll geometry and the skin, then a first frame.
    if (m_initialised) return;
    m_initialised = true;
    QTimer::singleShot(0, this, [this] {
      View().OnSize(width(), height());
      View().OnInitialUpdate();
      View().OnEraseBackground();
    });
  }
  void resizeEvent(QResizeEvent*) override { View().OnSize(width(), height()); }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QImage& frame = m_owner.m_frame;
    const int w = std::min(width(), frame.width()), h = std::min(height(), frame.height());
    if (w > 0 && h > 0) p.drawImage(QPoint(0, 0), frame, QRect(0, 0, w, h));
    if (w < width()) p.fillRect(w, 0, width() - w, height(), Qt::black);
    if (h < height()) p.fillRect(0, h, width(), height() - h, Qt::black);
  }
  void mousePressEvent(QMouseEvent* e) override {
    const QPoint pt = e->position().toPoint();
    if (e->button() == Qt::LeftButton)
      View().OnLButtonDown(pt.x(), pt.y(), e->modifiers() & Qt::ControlModifier);
    else if (e->button() == Qt::RightButton)
      View().OnRButtonDown(pt.x(), pt.y());
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return;
    const QPoint pt = e->position().toPoint();
    View().OnLButtonUp(pt.x(), pt.y());
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    const QPoint pt = e->position().toPoint();
    View().OnMouseMove(pt.x(), pt.y());
  }
  void wheelEvent(QWheelEvent* e) override {
    View().OnMouseWheel(e->angleDelta().y());
    e->accept();
  }
  void keyPressEvent(QKeyEvent* e) override {
    ViewKey key = ViewKey::Other;
    if (e->modifiers() == Qt::NoModifier || e->modifiers() == Qt::KeypadModifier) {
      switch (e->key()) {
        case Qt::Key_Space:
          key = ViewKey::Space;
          break;
        case Qt::Key_Up:
          key = ViewKey::Up;
          break;
        case Qt::Key_Down:
          key = ViewKey::Down;
          break;
        case Qt::Key_Delete:
          key = ViewKey::Delete;
          break;
        default:
          break;
      }
    }
    if (key == ViewKey::Other) return QWidget::keyPressEvent(e);
    View().OnKeyDown(key);
  }

 private:
  CBeatDeskView& View() { return m_owner.View(); }
  ChartWidget& m_owner;
  bool m_initialised = false;
};

ChartWidget::ChartWidget(CBeatDeskDoc& doc, EditorState& editor, SpriteScene& scene, ImageSetCache& cache,
                         Hooks hooks, QWidget* parent)
    : QWidget(parent), m_scene(scene), m_hooks(std::move(hooks)) {
  m_canvas = new ChartCanvas(*this);
  m_scrollBar = new QScrollBar(Qt::Vertical, this);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(m_canvas, 1);
  layout->addWidget(m_scrollBar);
  connect(m_scrollBar, &QScrollBar::actionTriggered, this, &ChartWidget::ScrollAction);
  m_view = std::make_unique<CBeatDeskView>(doc, editor, scene, cache, *this);
}

ChartWidget::~ChartWidget() = default;

EngineRect ChartWidget::ClientRect() const { return EngineRect{0, 0, m_canvas->width(), m_canvas->height()}; }

void ChartWidget::Present(const Surface16& backBuffer, const EngineRect& area) {
  // Wraps the back buffer: the pixels stay as they are until the next render starts, and the
  // paint handler only reads them.
  m_frame =
      QImage(reinterpret_cast<const uchar*>(backBuffer.Bits()), area.right, area.bottom, backBuffer.Pitch(),
             backBuffer.Format() == PixelFormat::RGB565 ? QImage::Format_RGB16 : QImage::Format_RGB555);
  m_canvas->update();
}

void ChartWidget::SetScrollBar(int maximum, int pageStep, int lineStep, int position) {
  const QSignalBlocker block(m_scrollBar);
  m_scrollBar->setRange(0, std::max(0, maximum));
  m_scrollBar->setPageStep(std::max(1, pageStep));
  m_scrollBar->setSingleStep(std::max(1, lineStep));
  m_scrollBar->setValue(position);
}

void ChartWidget::SetScrollPosition(int position) {
  const QSignalBlocker block(m_scrollBar);
  m_scrollBar->setValue(position);
}

void ChartWidget::ScrollAction(int action) {
  // The view decides every position: the bar goes back to where it was and the view answers
  // with the new one.
  const int target = m_scrollBar->sliderPosition();
  m_scrollBar->setSliderPosition(m_scrollBar->value());
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
      m_view->OnVScroll(ScrollCode::LineUp, 0);
      break;
    case QAbstractSlider::SliderSingleStepAdd:
      m_view->OnVScroll(ScrollCode::LineDown, 0);
      break;
    case QAbstractSlider::SliderPageStepSub:
      m_view->OnVScroll(ScrollCode::PageUp, 0);
      break;
    case QAbstractSlider::SliderPageStepAdd:
      m_view->OnVScroll(ScrollCode::PageDown, 0);
      break;
    case QAbstractSlider::SliderMove:
      m_view->OnVScroll(ScrollCode::ThumbTrack, target);
      break;
    default:
      m_view->OnVScroll(ScrollCode::Other, 0);
      break;
  }
}

void ChartWidget::ShowContextMenu(int x, int y) {
  QMenu menu(this);
  const MenuLayout& layout = ChartContextMenuLayout();
  for (const MenuItem& item : layout.items) {
    if (item.id == 0) {
      menu.addSeparator();
      continue;
    }
    menu.addAction(QString::fromStdString(MenuItemText(item)))->setData(item.id);
  }
  QAction* chosen = menu.exec(m_canvas->mapToGlobal(QPoint(x, y)));
  if (!chosen) return;
  const int id = chosen->data().toInt();
  if (m_hooks.runCommand) m_hooks.runCommand(id);
}

bool ChartWidget::HasKeyboardFocus() const { return m_canvas->hasFocus(); }

void ChartWidget::TakeKeyboardFocus() { m_canvas->setFocus(Qt::OtherFocusReason); }

void ChartWidget::RequestIdle() {
  if (m_hooks.requestIdle) m_hooks.requestIdle();
}

void ChartWidget::UpdateStatusLine() {
  if (m_hooks.updateStatusLine) m_hooks.updateStatusLine();
}

void ChartWidget::ReleaseNoteSprites() { m_view->ReleaseNoteSprites(); }
