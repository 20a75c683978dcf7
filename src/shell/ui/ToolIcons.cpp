/*
 * Builds tool-bar button icons by drawing each known command's picture with QPainter at three
 * device-pixel ratios, using the desktop theme's icon in its place where one is named. ToolIcon
 * draws first and asks the theme only when a drawing exists, keeping the drawing as the fallback.
 * A command with no drawing therefore gets a null icon even if the theme has a picture for it.
 * AppIcon paints a fixed 32-pixel picture of three coloured bars on a dark rounded square.
 */
#include "ToolIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>

#include "CommandIds.h"

namespace {
// This is the side of a button picture in logical pixels. All drawing coordinates below assume a
// 22 x 22 square.
constexpr int SIZE = 22;
// The drawn pictures are made for these device-pixel ratios, so they stay sharp when enlarged.
constexpr int RATIOS[] = {1, 2, 3};

// The desktop theme's name for a command's picture (freedesktop icon naming), or nullptr where
// the theme has no fitting one.
const char* ThemeName(int id) {
  // Every command named here also has a drawing in DrawPicture, so the theme picture always has a
  // drawn fallback.
  switch (id) {
    case Cmd::FILE_NEW:
      return "document-new";
    case Cmd::FILE_OPEN:
      return "document-open";
    case Cmd::FILE_SAVE:
      return "document-save";
    case Cmd::VIEW_REFRESH:
      return "view-refresh";
    case Cmd::MODE_DELETE:
      return "edit-delete";
    case Cmd::PLAY_FROM_CURRENT:
      return "media-playback-start";
    case Cmd::PLAY_STOP:
      return "media-playback-stop";
    default:
      return nullptr;
  }
}

void Page(QPainter& p) {
  p.setBrush(Qt::white);
  // The page is a polygon with its top-right corner cut, and the fold is drawn as two lines.
  p.drawPolygon(QPolygon({{5, 2}, {14, 2}, {18, 6}, {18, 20}, {5, 20}}));
  p.drawLine(14, 2, 14, 6);
  p.drawLine(14, 6, 18, 6);
}

void Folder(QPainter& p) {
  p.setBrush(QColor(240, 200, 80));
  p.drawPolygon(QPolygon({{2, 6}, {8, 6}, {10, 8}, {19, 8}, {19, 18}, {2, 18}}));
}

void Disk(QPainter& p) {
  p.setBrush(QColor(70, 100, 180));
  p.drawRect(3, 3, 16, 16);
  p.setBrush(Qt::white);
  p.drawRect(6, 3, 10, 6);
  p.drawRect(6, 12, 10, 7);
}

void Note(QPainter& p, const QColor& c, int y) {
  p.setBrush(c);
  p.drawRect(3, y, 16, 5);
}

void Triangle(QPainter& p, int x) {
  p.setBrush(QColor(40, 160, 60));
  p.drawPolygon(QPolygon({{x, 4}, {x + 11, 11}, {x, 18}}));
}

// Every picture gets antialiasing and a 1-pixel pen in the ink colour. For a command without a
// picture, this returns false having drawn nothing.
bool DrawPicture(QPainter& p, int id, const QColor& ink) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(ink, 1));
  switch (id) {
    case Cmd::FILE_NEW:
      Page(p);
      break;
    case Cmd::FILE_OPEN:
      Folder(p);
      break;
    case Cmd::FILE_SAVE:
      Disk(p);
      break;
    case Cmd::VIEW_NOTE_INFO:
      Note(p, QColor(80, 160, 230), 8);
      p.setFont(QFont("DejaVu Sans", 7, QFont::Bold));
      p.setPen(ink);
      // The label sits in the top 8 pixels, above the note bar that starts at y 8.
      p.drawText(QRect(0, 0, SIZE, 8), Qt::AlignCenter, "01");
      break;
    case Cmd::VIEW_LONG_NOTE_BARS:
      p.setBrush(QColor(230, 160, 60));
      p.drawRect(7, 2, 8, 18);
      break;
    case Cmd::VIEW_REFRESH: {
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(QColor(40, 120, 200), 2));
      // Qt arc angles are in sixteenths of a degree. This draws 280 degrees starting at 60,
      // leaving a gap at the upper right where the arrowhead sits.
      p.drawArc(4, 4, 14, 14, 60 * 16, 280 * 16);
      p.setBrush(QColor(40, 120, 200));
      p.drawPolygon(QPolygon({{13, 1}, {18, 5}, {12, 8}}));
      break;
    }
    case Cmd::MODE_EDIT:
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(ink, 1.5, Qt::DashLine));
      p.drawRect(3, 3, 15, 15);
      break;
    case Cmd::MODE_WRITE:
      p.setBrush(QColor(240, 200, 60));
      p.drawPolygon(QPolygon({{4, 18}, {5, 13}, {15, 3}, {19, 7}, {9, 17}}));
      break;
    case Cmd::MODE_DELETE:
      p.setPen(QPen(QColor(200, 40, 40), 3));
      p.drawLine(5, 5, 17, 17);
      p.drawLine(17, 5, 5, 17);
      break;
    case Cmd::PLAY_FROM_START:
      p.setBrush(QColor(40, 160, 60));
      // A bar before a triangle shifted right to x 9 tells playing from the start apart from
      // playing from the current place.
      p.drawRect(4, 4, 3, 14);
      Triangle(p, 9);
      break;
    case Cmd::PLAY_FROM_CURRENT:
      Triangle(p, 6);
      break;
    case Cmd::PLAY_STOP:
      p.setBrush(ink);
      p.drawRect(5, 5, 12, 12);
      break;
    default:
      return false;
  }
  return true;
}
}  // namespace

// Each pixmap is ratio times the size and is scaled by ratio, so the same 22-unit coordinates fill
// it. It is then tagged with its ratio, so QIcon can pick the sharpest one for the screen.
QIcon DrawnToolIcon(int id, const QPalette& palette) {
  // Outlines and plain shapes in the palette's text colour, so they show on light and dark desktops.
  const QColor ink = palette.color(QPalette::Active, QPalette::WindowText);
  QIcon icon;
  for (int ratio : RATIOS) {
    QPixmap pixmap(SIZE * ratio, SIZE * ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.scale(ratio, ratio);
    // The first ratio already tells whether the command has a picture. When it has none, an empty
    // icon is returned.
    if (!DrawPicture(p, id, ink)) return {};
    p.end();
    pixmap.setDevicePixelRatio(ratio);
    icon.addPixmap(pixmap);
  }
  return icon;
}

QIcon ToolIcon(int id, const QPalette& palette) {
  const QIcon drawn = DrawnToolIcon(id, palette);
  const char* name = ThemeName(id);
  // The theme is asked only when both a drawing and a theme name exist. QIcon::fromTheme falls
  // back to the drawing when the theme lacks the name.
  if (drawn.isNull() || !name) return drawn;
  return QIcon::fromTheme(QString::fromLatin1(name), drawn);
}

QIcon AppIcon() {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(20, 20, 30));
  p.setPen(Qt::NoPen);
  p.drawRoundedRect(0, 0, 32, 32, 5, 5);
  const QColor lanes[] = {QColor(230, 80, 80), QColor(240, 200, 60), QColor(80, 160, 230)};
  for (int i = 0; i < 3; ++i) {
    p.setBrush(lanes[i]);
    // The bars step 8 px right and 7 px up: x 5, 13 and 21 at y 22, 15 and 8.
    p.drawRect(5 + 8 * i, 22 - 7 * i, 7, 4);
  }
  return QIcon(pixmap);
}
