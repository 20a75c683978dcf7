/*
 * Hosts the chart view in a grid of a column header, a canvas and two scroll bars, and serves as
 * the view's window. The view renders into a back buffer that Present copies into the frame image
 * the canvas paints. ChartCanvas forwards Qt input to the view in widget pixels. The bars' actions
 * reach the view as scroll codes, and the view sets every position back through SetScrollBar. Zoom
 * and context-menu choices leave through the Hooks, and PlaceChanged reports the place under the
 * mouse or at the play position.
 */
#include "ChartWidget.h"

#include <QEvent>
#include <cmath>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>

#include "CommandIds.h"
#include "CommandTable.h"
#include "LevelTiming.h"
#include "SettingKeys.h"
#include "SpriteScene.h"
#include "Translation.h"

// The client area: paints the frame and forwards the input events to the view.
class ChartCanvas : public QWidget {
 public:
  // Strong focus lets clicks and Tab give the canvas the keys, and mouse tracking passes moves
  // without a pressed button to the view.
  explicit ChartCanvas(ChartWidget& owner) : QWidget(&owner), m_owner(owner) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // paintEvent covers every pixel, either with the frame or with black margins, so Qt need not
    // clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void showEvent(QShowEvent*) override {
    // Once, with the real size: the display, the scroll geometry and the skin, then a first frame.
    if (m_initialised) return;
    m_initialised = true;
    // A hide and a later show do not repeat this set-up, because m_initialised is already set.
    QTimer::singleShot(0, this, [this] {
      ForwardSize();
      View().OnInitialUpdate();
      View().OnEraseBackground();
    });
  }
  void resizeEvent(QResizeEvent*) override { ForwardSize(); }
  bool event(QEvent* e) override {
    // On a screen with another density the same widget size is another number of device pixels.
    if (ChartWidget::IsScaleChange(e)) ForwardSize();
    return QWidget::event(e);
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // The frame is in widget pixels, the chart as it is at scale 1; the screen's ratio enlarges
    // it. A whole ratio repeats each pixel (as crisp as at 1), any other is filtered smooth.
    const QImage& frame = m_owner.m_frame.Image();
    // Only the overlap of frame and widget is copied; when the frame is smaller, for example right
    // after a resize, the two lines below paint the leftover strips black.
    const int w = std::min(width(), frame.width()), h = std::min(height(), frame.height());
    if (w > 0 && h > 0) {
      p.setRenderHint(QPainter::SmoothPixmapTransform, !ChartWidget::IsWholeScale(m_owner.Scale()));
      p.drawImage(QRect(0, 0, w, h), frame, QRect(0, 0, w, h));
    }
    if (w < width()) p.fillRect(w, 0, width() - w, height(), Qt::black);
    if (h < height()) p.fillRect(0, h, width(), height() - h, Qt::black);
    // While playing, the chart moves under the play line at the bottom edge (the play position).
    if (View().IsPlaying()) p.fillRect(0, height() - PLAY_LINE, width(), PLAY_LINE, QColor(255, 72, 72));
  }
  void leaveEvent(QEvent*) override {
    m_owner.m_mouseOver = false;
    emit m_owner.PlaceChanged(m_owner.PlaceText());
  }
  void mousePressEvent(QMouseEvent* e) override {
    const QPoint pt = Device(e->position());
    if (e->button() == Qt::LeftButton)
      View().OnLButtonDown(pt.x(), pt.y(), e->modifiers() & Qt::ControlModifier);
    else if (e->button() == Qt::RightButton)
      View().OnRButtonDown(pt.x(), pt.y());
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return;
    const QPoint pt = Device(e->position());
    View().OnLButtonUp(pt.x(), pt.y());
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    const QPoint pt = Device(e->position());
    View().OnMouseMove(pt.x(), pt.y());
    // During a drag the pointer can leave the canvas, so hovering is tested against the rect.
    m_owner.m_mouseOver = rect().contains(e->position().toPoint());
    m_owner.m_mouseY = pt.y();
    emit m_owner.PlaceChanged(m_owner.PlaceText());
  }
  void wheelEvent(QWheelEvent* e) override {
    const QPoint delta = e->angleDelta();
    if (e->modifiers() & Qt::ControlModifier) {
      // angleDelta counts 120 per standard notch, so a smaller delta from a fine-grained wheel
      // gives 0 notches and ZoomAround returns without zooming.
      m_owner.ZoomAround(delta.y() / 120, Device(e->position()).y());
      e->accept();
      return;
    }
    // A sideways wheel (or Shift with the wheel) scrolls the columns, a column a notch.
    if (delta.x() != 0 || (e->modifiers() & Qt::ShiftModifier)) {
      // With Shift and no sideways delta the vertical delta is used. A delta of 240 gives 2
      // notches, so the scroll moves 2 COLUMN_WIDTHs toward the left.
      const int notches = (delta.x() != 0 ? delta.x() : delta.y()) / 120;
      View().ScrollColumnsTo(View().HorizontalScroll() - notches * CBeatDeskView::COLUMN_WIDTH);
    } else {
      View().OnMouseWheel(delta.y());
    }
    e->accept();
  }
  void keyPressEvent(QKeyEvent* e) override {
    ViewKey key = ViewKey::Other;
    // Only unmodified or keypad keys reach the view; every other key, and any combination, goes to
    // QWidget so shortcuts and parents still get it.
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
        case Qt::Key_Left:
          key = ViewKey::Left;
          break;
        case Qt::Key_Right:
          key = ViewKey::Right;
          break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
          key = ViewKey::Enter;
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
  static constexpr int PLAY_LINE = 2;
  CBeatDeskView& View() { return m_owner.View(); }
  // This only rounds the position; no pixel ratio is applied, because the view works in widget
  // pixels.
  static QPoint Device(QPointF logical) { return logical.toPoint(); }
  void ForwardSize() { View().OnSize(width(), height()); }
  ChartWidget& m_owner;
  bool m_initialised = false;
};

ChartWidget::ChartWidget(CBeatDeskDoc& doc, EditorState& editor, SpriteScene& scene, ImageSetCache& cache,
                         Hooks hooks, QWidget* parent)
    : QWidget(parent), m_doc(doc), m_editor(editor), m_scene(scene), m_hooks(std::move(hooks)) {
  m_placeClock.start();
  m_canvas = new ChartCanvas(*this);
  m_scrollBar = new QScrollBar(Qt::Vertical, this);
  m_hScrollBar = new QScrollBar(Qt::Horizontal, this);
  m_header = new ColumnHeader(*this);
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(m_header, 0, 0);
  layout->addWidget(m_canvas, 1, 0);
  layout->addWidget(m_scrollBar, 1, 1);
  layout->addWidget(m_hScrollBar, 2, 0);
  layout->setRowStretch(1, 1);
  layout->setColumnStretch(0, 1);
  // actionTriggered fires before the value changes, which lets TakeAction read the user's target
  // and put the slider back.
  connect(m_scrollBar, &QScrollBar::actionTriggered, this, &ChartWidget::ScrollAction);
  connect(m_hScrollBar, &QScrollBar::actionTriggered, this, &ChartWidget::HorizontalAction);
  m_view = std::make_unique<CBeatDeskView>(doc, editor, scene, cache, *this);
  ReadSettings();
}

ChartWidget::~ChartWidget() = default;

qreal ChartWidget::Scale() const { return m_canvas->devicePixelRatioF(); }

// A ratio within 1e-6 of a whole number counts as whole, while 1.25 or 1.5 get smooth filtering.
bool ChartWidget::IsWholeScale(qreal scale) { return std::abs(scale - std::round(scale)) < 1e-6; }

EngineRect ChartWidget::ClientRect() const { return EngineRect{0, 0, m_canvas->width(), m_canvas->height()}; }

bool ChartWidget::IsScaleChange(const QEvent* e) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
  // From Qt 6.6 on, a change of ratio on the same screen arrives as its own event; before that
  // only the move to another screen is seen.
  if (e->type() == QEvent::DevicePixelRatioChange) return true;
#endif
  return e->type() == QEvent::ScreenChangeInternal;
}

bool ChartWidget::event(QEvent* e) {
  // A new screen density makes the label size be read again, clamped to MIN..MAX, and then
  // repainted.
  if (IsScaleChange(e)) ReadSettings();
  return QWidget::event(e);
}

void ChartWidget::ReadSettings() {
  const QSettings settings;
  const int setting =
      settings.value(SettingKeys::LABEL_FONT_PIXELS, SettingKeys::LABEL_FONT_PIXELS_DEFAULT).toInt();
  // The view draws in widget pixels, so the setting is the labels' height on any screen.
  m_view->SetLabelPixels(std::clamp(setting, SettingKeys::LABEL_FONT_PIXELS_MIN, SettingKeys::LABEL_FONT_PIXELS_MAX));
  m_canvas->update();
}

void ChartWidget::Present(const Surface16& backBuffer, const EngineRect& area) {
  m_frame.Take(backBuffer, area.right, area.bottom);
  m_canvas->update();
  // While playing, the place text is sent at most every 100 ms; at 60 frames a second that is
  // about every sixth frame.
  if (m_view && m_view->IsPlaying() && m_placeClock.elapsed() >= 100) {
    m_placeClock.restart();
    emit PlaceChanged(PlaceText());
  }
}

QString ChartWidget::PlaceText() const {
  // Playing takes precedence over the mouse, and the text is empty when the view is neither
  // playing nor hovered.
  if (!m_view->IsPlaying() && !m_mouseOver) return {};
  const LevelTiming timing(m_doc.GetChart(), m_doc.m_nLevel);
  if (m_view->IsPlaying()) return UiText("Dialog", "Play") + QStringLiteral("  ") + QString::fromStdString(DescribePlace(timing, m_view->PlayPlace()));
  return QString::fromStdString(DescribePlace(timing, m_view->PlaceAt(m_mouseY)));
}

void ChartWidget::ZoomAround(int notches, int y) {
  // The step is clamped to MIN..MAX. At a limit the step stays the same and the function returns,
  // as it also does for zero notches or when there is no command hook.
  const int step = std::clamp(m_editor.SpacingStep() + notches, int(EditorState::MIN_SPACING_STEP),
                              int(EditorState::MAX_SPACING_STEP));
  if (notches == 0 || step == m_editor.SpacingStep() || !m_hooks.runCommand) return;
  // The tick under y is read before the spacing changes, so the same tick can be scrolled back
  // under the pointer once the command has run.
  const double tick = m_view->ExactTickAt(y);
  // The spacing is the information page's choice: its command updates the page and redraws.
  m_hooks.runCommand(Cmd::SpacingPageId(step));
  if (m_editor.SpacingStep() == step) m_view->ScrollTickTo(tick, y);
}

void ChartWidget::SetScrollBar(int maximum, int pageStep, int lineStep, int position) {
  // Signals are blocked, so values the view sets do not come back as bar actions.
  const QSignalBlocker block(m_scrollBar);
  // The range floor is 0 and the step floor is 1, so a chart shorter than the window gives an
  // empty range, never a negative one.
  m_scrollBar->setRange(0, std::max(0, maximum));
  m_scrollBar->setPageStep(std::max(1, pageStep));
  m_scrollBar->setSingleStep(std::max(1, lineStep));
  m_scrollBar->setValue(position);
}

void ChartWidget::SetScrollPosition(int position) {
  const QSignalBlocker block(m_scrollBar);
  m_scrollBar->setValue(position);
}

void ChartWidget::SetHorizontalScrollBar(int maximum, int pageStep, int lineStep, int position) {
  const QSignalBlocker block(m_hScrollBar);
  m_hScrollBar->setRange(0, std::max(0, maximum));
  m_hScrollBar->setPageStep(std::max(1, pageStep));
  m_hScrollBar->setSingleStep(std::max(1, lineStep));
  m_hScrollBar->setValue(position);
  // The horizontal bar hides when the columns all fit (maximum 0), and the header repaints.
  m_hScrollBar->setVisible(maximum > 0);
  m_header->update();
}

namespace {
// A bar's action as the view's scroll code. The view decides every position: the bar goes back
// to where it was (the view answers with the new one); `target` is where the user dragged it.
ScrollCode TakeAction(QScrollBar* bar, int action, int& target) {
  // sliderPosition holds where the action moved the slider. Resetting it to value undoes that
  // move, so the bar moves only when the view calls SetScrollBar.
  target = bar->sliderPosition();
  bar->setSliderPosition(bar->value());
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
      return ScrollCode::LineUp;
    case QAbstractSlider::SliderSingleStepAdd:
      return ScrollCode::LineDown;
    case QAbstractSlider::SliderPageStepSub:
      return ScrollCode::PageUp;
    case QAbstractSlider::SliderPageStepAdd:
      return ScrollCode::PageDown;
    case QAbstractSlider::SliderMove:
      return ScrollCode::ThumbTrack;
    default:
      return ScrollCode::Other;
  }
}
}  // namespace

void ChartWidget::ScrollAction(int action) {
  int target = 0;
  const ScrollCode code = TakeAction(m_scrollBar, action, target);
  // Only a drag passes a target; for steps and pages the view works out the new position itself.
  m_view->OnVScroll(code, code == ScrollCode::ThumbTrack ? target : 0);
}

void ChartWidget::HorizontalAction(int action) {
  int target = 0;
  const ScrollCode code = TakeAction(m_hScrollBar, action, target);
  m_view->OnHScroll(code, code == ScrollCode::ThumbTrack ? target : 0);
}

void ChartWidget::FillContextMenu(QMenu& menu) {
  for (const MenuItem& item : ChartContextMenuLayout().items) {
    if (item.id == 0) {
      menu.addSeparator();
      continue;
    }
    // Each action carries its command id as data, which ShowContextMenu reads back.
    menu.addAction(UiMenuText(MenuItemText(item)))->setData(item.id);
  }
}

void ChartWidget::ShowContextMenu(int x, int y) {
  QMenu menu(this);
  FillContextMenu(menu);
  // exec blocks until the menu closes; nullptr means nothing was chosen.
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

void ChartWidget::ShowStatusMessage(const std::string& text) {
  // When the top-level window is not a QMainWindow, the message is dropped.
  if (auto* frame = qobject_cast<QMainWindow*>(window())) frame->statusBar()->showMessage(UiText("Message", text));
}

void ChartWidget::ReleaseNoteSprites() { m_view->ReleaseNoteSprites(); }

void ChartWidget::ShowChartStart() { m_view->ShowChartStart(); }
