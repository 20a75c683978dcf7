// skinpreview: renders one chart-like frame with the three skin files into a PNG.
//
//   skinpreview [--skin DIR] [--size WxH] [--dense] [--labels] -o OUT.png
//
// Without --skin the skins are found as the editor finds them (current directory, then the
// default skin). Labels are painted with the toolkit's painter on the back buffer.
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstring>
#include <string>

#include "ChartScene.h"
#include "ImageSet.h"
#include "ImageSetCache.h"
#include "SpriteScene.h"
#include "TickTimer.h"

namespace {

// A display host that draws to no screen and keeps the last presented area as an image.
class CaptureHost : public DisplayHost {
 public:
  explicit CaptureHost(EngineRect client) : m_client(client) {}
  EngineRect ClientRect() const override { return m_client; }
  void Present(const Surface16& back, const EngineRect& area) override {
    const QImage::Format format =
        back.Format() == PixelFormat::RGB565 ? QImage::Format_RGB16 : QImage::Format_RGB555;
    // The QImage only wraps the back buffer's memory, so copy() gives the image its own pixels
    // before the buffer changes.
    image =
        QImage(reinterpret_cast<const uchar*>(back.Bits()), area.Width(), area.Height(), back.Pitch(), format)
            .copy();
  }
  QImage image;

 private:
  EngineRect m_client;
};

// Draws text with QPainter straight into the target surface between Begin and End.
class PreviewPainter : public TextPainter {
 public:
  void Begin(Surface16& target) override {
    const QImage::Format format =
        target.Format() == PixelFormat::RGB565 ? QImage::Format_RGB16 : QImage::Format_RGB555;
    // This wraps the surface's bits without copying, so painted text lands in the back buffer
    // itself.
    m_image = QImage(reinterpret_cast<uchar*>(target.Bits()), target.Width(), target.Height(), target.Pitch(),
                     format);
    m_painter.begin(&m_image);
  }
  void DrawText(int x, int y, std::string_view text, ColorRef colour, const SpriteFont* font) override {
    QFont f(font ? QString::fromStdString(font->Face()) : QString("monospace"));
    // A sprite font is drawn three pixels taller than its height but never below 8; without one, a
    // bold 12-pixel monospace font is used.
    f.setPixelSize(font ? std::max(font->Height() + 3, 8) : 12);
    f.setBold(!font || font->Weight() >= 700);
    m_painter.setFont(f);
    // ColorRef keeps red in the low byte, then green, then blue.
    m_painter.setPen(QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF)));
    m_painter.drawText(x, y + m_painter.fontMetrics().ascent(),
                       QString::fromLatin1(text.data(), int(text.size())));
  }
  void End() override { m_painter.end(); }

 private:
  QImage m_image;
  QPainter m_painter;
};

}  // namespace

int main(int argc, char** argv) {
  // An offscreen platform by default lets this run with no display attached, while a platform the
  // user already set is kept.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  std::string skin, out;
  int width = 800, height = 900;
  ChartSceneOptions options;
  options.dense = false;
  bool labels = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--skin") && i + 1 < argc)
      skin = argv[++i];
    else if (!std::strcmp(argv[i], "-o") && i + 1 < argc)
      out = argv[++i];
    else if (!std::strcmp(argv[i], "--size") && i + 1 < argc)
      std::sscanf(argv[++i], "%dx%d", &width, &height);
    else if (!std::strcmp(argv[i], "--dense"))
      options.dense = true;
    else if (!std::strcmp(argv[i], "--labels"))
      labels = true;
    else
      out.clear(), i = argc;
  }
  if (out.empty()) {
    std::fprintf(stderr, "usage: skinpreview [--skin DIR] [--size WxH] [--dense] [--labels] -o OUT.png\n");
    return 2;
  }
  TickTimer ticks;
  ImageSetCache cache;
  if (!skin.empty()) cache.SetFallbackFolders({skin});
  SpriteScene scene;
  CaptureHost host({0, 0, width, height});
  PreviewPainter painter;
  if (!scene.SetUp(&host, 0, 1600, 1200)) return 1;
  cache.SetScene(&scene);
  scene.Display()->SetTextPainter(&painter);
  ImageSet *grid = nullptr, *note = nullptr, *cellNum = nullptr;
  // With --skin, each skin file is loaded from that folder, which is also set as the cache's
  // fallback folder.
  const std::string prefix = skin.empty() ? "" : skin + "/";
  cache.FindOrLoad(grid, prefix + "Grid.tvs", 0);
  cache.FindOrLoad(note, prefix + "Note.tvs", 0);
  cache.FindOrLoad(cellNum, prefix + "CellNum.tvs", 0);
  std::printf("frames: Grid %d, Note %d, CellNum %d\n", grid->FrameCount(), note->FrameCount(),
              cellNum->FrameCount());
  options.labelFont = labels ? note->CreateFont("MS Serif", 3, 6, 700) : nullptr;
  BuildChartScene(scene, grid, note, cellNum, {0, 0, width, height}, options);
  scene.Render();
  // host.image is filled only when Render presents the back buffer; a null image fails to save and
  // gives exit status 1.
  if (!host.image.save(QString::fromStdString(out))) return 1;
  return 0;
}
