// Test play's figures, on the real window (TestPlayWindow) with the real sound output:
//
// - PressToKeysound: a key press on the window (a scripted key event) until its keysound is
//   mixed: the time from sending the event to the mixer's first pass that holds the sound, over
//   1,000 presses at random places in the device's buffer period. The mixer runs once a buffer,
//   so up to one buffer period of waiting is the device's; the target is a worst case at most
//   2 ms beyond it (counter beyond_buffer_ms). With no sound card, SDL's dummy driver paces
//   the mixer as a device would (by sleeping, so a busy machine makes it late). The window's own
//   share, from the event to the keysound started on its mixer channel, is worst_handling_ms.
// - PlayField/60 and /144: the window playing a dense level (all seven lanes playing themselves,
//   a note every 1/32 of a cell at 120 BPM: 112 notes a second, long notes in lane 4) for some
//   seconds of its own clock at that frame rate: frame intervals (worst, and how many exceed the
//   period by more than the window's 2 ms pass), the cost of drawing a frame (worst, 99th
//   percentile) and the processor time of the whole process per second of play (cpu_percent,
//   the target 30 % of a core). Run it on the X server (DISPLAY set, QT_QPA_PLATFORM=xcb) for
//   the figures of the real window; without a display it runs offscreen.

#include <SDL.h>
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <iostream>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "Chart.h"
#include "SampleBank.h"
#include "SdlAudioBackend.h"
#include "TestPlayClock.h"
#include "TestPlayWindow.h"

namespace {

using Clock = std::chrono::steady_clock;

QApplication& App() {
  static int argc = 1;
  static char arg0[] = "bench_testplay";
  static char* argv[] = {arg0, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
  return app;
}

TestPlaySettings Settings() {
  TestPlaySettings s;
  const char* keys[] = {"S", "D", "F", "Space", "J", "K", "L"};
  for (int i = 0; i < PLAY_LANES; ++i)
    s.keys[static_cast<size_t>(i)] = QKeySequence(QString::fromLatin1(keys[i]));
  return s;
}

struct OneSlot : WavSlotLink {
  int WavCount() const override { return 1; }
  void WavSlotEmptied(int) override {}
};

// A loud 100 ms tone in W-slot 0.
bool LoadKeysound(SampleBank& bank) {
  std::vector<int16_t> pcm(4410);
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>(12000.0 * std::sin(i * 0.125));
  const WaveFormat f = WaveFormat::Pcm16(1, 44100);
  return bank.CreateWavFromMemory(0, reinterpret_cast<const uint8_t*>(pcm.data()), pcm.size() * 2, f);
}

void SetRecord(Chart& chart, int cell, int channel, int division, int tick, NoteWord word) {
  CellChannel& rec = chart.MutableRecord(0, RecordIndex(cell, channel));
  rec.division = division;
  rec.ticks[tick] = word;
}

// ---- press to keysound ----

std::atomic<int64_t> g_heardAt{0};  // steady clock ns of the first mix holding sound; 0: none yet
std::atomic<bool> g_listening{false};

void PostMix(void*, Uint8* stream, int len) {
  if (!g_listening.load(std::memory_order_acquire)) return;
  const auto* s = reinterpret_cast<const int16_t*>(stream);
  for (int i = 0; i < len / 2; ++i)
    if (s[i] != 0) {
      g_heardAt.store(Clock::now().time_since_epoch().count(), std::memory_order_release);
      g_listening.store(false, std::memory_order_release);
      return;
    }
}

void BM_PressToKeysound(benchmark::State& state) {
  App();
  qputenv("SDL_AUDIODRIVER", qgetenv("SDL_AUDIODRIVER").isEmpty() ? "dummy" : qgetenv("SDL_AUDIODRIVER"));
  auto backend = SdlAudioBackend::Open(std::cerr);
  if (!backend) {
    state.SkipWithError("no sound output");
    return;
  }
  SdlAudioBackend* sdl = backend.get();
  SampleBank bank(std::move(backend), std::cerr);
  OneSlot slot;
  bank.SetWavSlotLink(&slot);
  if (!LoadKeysound(bank)) {
    state.SkipWithError("the keysound does not load");
    return;
  }
  // Lane 1 has one note, in the last cell: every press takes nothing and plays its sample.
  Chart chart;
  chart.m_header.SetBpm(120.0f);
  SetRecord(chart, MAX_CELLS - 1, FIRST_LANE_CHANNEL, 1, 0, 1);
  chart.m_header.SetLastCell(0, MAX_CELLS - 1);
  TestPlayWindow window(chart, 0, 0, Settings(), &bank, sdl->BufferLatencyMs() / 1000.0,
                        std::make_unique<SteadyPlayClock>());
  window.show();
  std::string error;
  if (!window.Start(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  Mix_SetPostMix(PostMix, nullptr);
  const double buffer = sdl->BufferLatencyMs();
  std::mt19937 random(7);
  std::uniform_real_distribution<double> phase(0.0, buffer);
  std::vector<double> latencies;
  int unheard = 0;
  double handling = 0.0;  // the longest the window took over a press (judge, keysound started)
  for (auto _ : state) {
    latencies.clear();
    for (int i = 0; i < 1000; ++i) {
      bank.StopWav(0);
      // Two buffers of silence, then a press somewhere in the buffer period.
      std::this_thread::sleep_for(
          std::chrono::microseconds(static_cast<int64_t>((2 * buffer + phase(random)) * 1000)));
      g_heardAt.store(0);
      g_listening.store(true, std::memory_order_release);
      const int64_t pressed = Clock::now().time_since_epoch().count();
      QKeyEvent press(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, QStringLiteral("s"));
      QCoreApplication::sendEvent(&window, &press);
      handling =
          std::max(handling, static_cast<double>(Clock::now().time_since_epoch().count() - pressed) / 1e6);
      const auto deadline = Clock::now() + std::chrono::milliseconds(200);
      while (g_heardAt.load(std::memory_order_acquire) == 0 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(50));
      const int64_t heard = g_heardAt.load();
      g_listening.store(false);
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_S, Qt::NoModifier, QStringLiteral("s"));
      QCoreApplication::sendEvent(&window, &release);
      if (heard == 0) {
        ++unheard;
        continue;
      }
      latencies.push_back(static_cast<double>(heard - pressed) / 1e6);
    }
  }
  Mix_SetPostMix(nullptr, nullptr);
  window.End();
  if (latencies.empty()) {
    state.SkipWithError("no press was heard");
    return;
  }
  std::sort(latencies.begin(), latencies.end());
  double sum = 0.0;
  for (double l : latencies) sum += l;
  state.counters["presses"] = static_cast<double>(latencies.size());
  state.counters["unheard"] = unheard;
  state.counters["buffer_ms"] = buffer;
  state.counters["mean_ms"] = sum / static_cast<double>(latencies.size());
  state.counters["p99_ms"] = latencies[latencies.size() * 99 / 100];
  state.counters["worst_ms"] = latencies.back();
  state.counters["beyond_buffer_ms"] = latencies.back() - buffer;
  state.counters["worst_handling_ms"] = handling;
  state.SetLabel(sdl->DriverName());
}
BENCHMARK(BM_PressToKeysound)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- the play field ----

Chart DenseLevel() {
  Chart chart;
  chart.m_header.SetBpm(120.0f);
  const int cells = 12;
  for (int cell = 0; cell < cells; ++cell)
    for (int ch = FIRST_LANE_CHANNEL; ch <= LAST_LANE_CHANNEL; ++ch) {
      if (ch == FIRST_LANE_CHANNEL + 3 && cell % 2 == 1) {
        // Lane 4: a long note over every other cell.
        SetRecord(chart, cell, ch, TICKS_PER_CELL, 0, WithNoteKind(1, NOTE_KIND_LONG_START));
        SetRecord(chart, cell, ch, TICKS_PER_CELL, 144, WithNoteKind(1, NOTE_KIND_LONG_END));
        continue;
      }
      for (int t = 0; t < 32; ++t) SetRecord(chart, cell, ch, 32, t, 1);
    }
  chart.m_header.SetLastCell(0, cells - 1);
  return chart;
}

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void BM_PlayField(benchmark::State& state) {
  App();
  const double hz = static_cast<double>(state.range(0));
  constexpr double MEASURED_SECONDS = 8.0;
  TestPlaySettings settings = Settings();
  settings.autoplayLanes = (1u << PLAY_LANES) - 1;
  std::vector<double> intervals, costs;
  double cpuPercent = 0.0;
  int frames = 0;
  for (auto _ : state) {
    TestPlayWindow window(DenseLevel(), 0, 0, settings, nullptr, 0.0, std::make_unique<SteadyPlayClock>());
    window.SetFrameRate(hz);
    window.resize(640, 900);
    window.show();
    double last = -1.0, from = TestPlayWindow::LEAD_IN_SECONDS, to = from + MEASURED_SECONDS;
    QObject::connect(&window, &TestPlayWindow::FrameShown, [&](double at, double cost) {
      if (at < from || at > to) return;
      if (last >= 0.0) intervals.push_back((at - last) * 1000.0);
      costs.push_back(cost * 1000.0);
      last = at;
      ++frames;
    });
    std::string error;
    if (!window.Start(error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(from * 1000), &loop, [&] {
      const double cpu0 = CpuSeconds();
      QElapsedTimer wall;
      wall.start();
      QTimer::singleShot(static_cast<int>(MEASURED_SECONDS * 1000), &loop, [&, cpu0, wall] {
        cpuPercent = 100.0 * (CpuSeconds() - cpu0) / (static_cast<double>(wall.nsecsElapsed()) / 1e9);
        loop.quit();
      });
    });
    loop.exec();
    window.End();
  }
  if (intervals.empty()) {
    state.SkipWithError("no frames");
    return;
  }
  const double period = 1000.0 / hz;
  std::sort(costs.begin(), costs.end());
  const int late = static_cast<int>(
      std::count_if(intervals.begin(), intervals.end(), [&](double i) { return i > period + 2.0; }));
  state.counters["period_ms"] = period;
  state.counters["fps"] = frames / MEASURED_SECONDS;
  state.counters["worst_interval_ms"] = *std::max_element(intervals.begin(), intervals.end());
  state.counters["late_frames"] = late;
  state.counters["worst_render_ms"] = costs.back();
  state.counters["p99_render_ms"] = costs[costs.size() * 99 / 100];
  state.counters["cpu_percent"] = cpuPercent;
  state.SetLabel(QGuiApplication::platformName().toStdString());
}
BENCHMARK(BM_PlayField)->Arg(60)->Arg(144)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
