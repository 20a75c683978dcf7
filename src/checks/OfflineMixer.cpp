#include "OfflineMixer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "DecodedSample.h"
#include "LevelTiming.h"
#include "SampleView.h"
#include "SoundLevels.h"
#include "WavVoice.h"

namespace {

constexpr int BANK_SLOTS = 2000;  // W-slots 0..999, compressed indexes 1000..1999

// One trigger or stop of a slot.
struct VoiceEvent {
  int64_t frame;
  int slot;
  bool stop;
  float left, right;
};

struct NoteGains {
  float left, right;
};

NoteGains GainsOf(NoteWord w) {
  if (w & NOTE_FLAG_MSLOT) {
    const uint32_t nibble = NoteVolume(w);
    const float g = static_cast<float>(nibble == 0 ? 255u : nibble * 16u) / 255.0f;
    return {g, g};
  }
  const int volume = NoteVolume(w) == 0 ? 16 : static_cast<int>(NoteVolume(w));
  const int pan = NotePan(w) == 0 ? 8 : static_cast<int>(NotePan(w));
  const double gain = GainFromHundredthsDb(VolumeLevelToHundredthsDb(volume));
  const SideGains side = PanGains(PanLevelToHundredthsDb(pan));
  return {static_cast<float>(gain * side.left), static_cast<float>(gain * side.right)};
}

// The samples, decoded the first time a note needs them.
class SampleCache {
 public:
  explicit SampleCache(const SampleView& samples) : m_samples(samples) {}
  enum class State { NONE, UNDECODED, READY };
  State Get(int slot, const DecodedSample*& sample) {
    Entry& e = m_entries[static_cast<size_t>(slot)];
    if (!e.tried) {
      e.tried = true;
      e.state = Decode(slot, e.sample);
    }
    sample = &e.sample;
    return e.state;
  }

 private:
  struct Entry {
    bool tried = false;
    State state = State::NONE;
    DecodedSample sample;
  };
  State Decode(int slot, DecodedSample& out) const {
    if (slot < 1000) {
      const WavVoice* v = m_samples.Wav(slot);
      if (!v) return State::NONE;
      return DecodePcm(v->Format(), v->Data(), v->DataSize(), out) ? State::READY : State::UNDECODED;
    }
    const std::vector<uint8_t>* bytes = m_samples.Compressed(slot - 1000);
    if (!bytes) return State::NONE;
    return DecodeCompressed(bytes->data(), bytes->size(), out) ? State::READY : State::UNDECODED;
  }
  const SampleView& m_samples;
  std::array<Entry, BANK_SLOTS> m_entries;
};

// The events of the cells, in time order (tick by tick, channel by channel within a tick).
std::vector<VoiceEvent> CollectEvents(const Chart& chart, const LevelTiming& timing, const RenderRequest& r,
                                      SampleCache& cache, RenderResult& result) {
  std::vector<VoiceEvent> events;
  const double start = timing.CellStart(r.fromCell);
  for (int c = r.fromCell; c <= r.toCell; ++c) {
    std::array<const CellChannel*, CHANNELS_PER_CELL> recs{};
    bool any = false;
    for (int ch = FIRST_LANE_CHANNEL; ch < CHANNELS_PER_CELL; ++ch) {
      const CellChannel& rec = chart.Record(r.level, RecordIndex(c, ch));
      recs[ch] = rec.division ? &rec : nullptr;
      any = any || recs[ch];
    }
    if (!any) continue;
    for (int t = 0; t < timing.PlayedTicks(c); ++t) {
      for (int ch = FIRST_LANE_CHANNEL; ch < CHANNELS_PER_CELL; ++ch) {
        const NoteWord w = recs[ch] ? recs[ch]->ticks[t] : 0;
        if (w == 0 || t % recs[ch]->Step() != 0) continue;
        const int n = static_cast<int>(NoteSample(w));
        const bool m = (w & NOTE_FLAG_MSLOT) != 0;
        const bool end = NoteKind(w) == NOTE_KIND_LONG_END;
        if (n == 0 || n > SampleView::SLOTS) {
          if (!end) ++result.notes, ++result.silent;
          continue;
        }
        const int slot = m ? 1000 + n - 1 : n - 1;
        const int64_t frame = std::llround((timing.Seconds(c, t) - start) * OUTPUT_RATE);
        if (end) {
          events.push_back({frame, slot, true, 0.0f, 0.0f});
          continue;
        }
        ++result.notes;
        const DecodedSample* sample = nullptr;
        const SampleCache::State state = cache.Get(slot, sample);
        if (state == SampleCache::State::NONE) ++result.silent;
        if (state == SampleCache::State::UNDECODED) ++result.undecoded;
        // A sample that cannot sound still stops what its slot was playing.
        const NoteGains g = state == SampleCache::State::READY ? GainsOf(w) : NoteGains{0.0f, 0.0f};
        events.push_back({frame, slot, state != SampleCache::State::READY, g.left, g.right});
      }
    }
  }
  return events;
}

class Mixer {
 public:
  explicit Mixer(int64_t minimumFrames) {
    m_sum.resize(static_cast<size_t>(std::max<int64_t>(minimumFrames, 0)) * 2);
  }

  // Adds the sample from `frame` for at most `length` frames.
  void Add(const DecodedSample& s, int64_t frame, int64_t length, float left, float right) {
    const int64_t n = std::min<int64_t>(length, static_cast<int64_t>(s.FrameCount()));
    if (n <= 0 || frame < 0) return;
    const size_t need = static_cast<size_t>(frame + n) * 2;
    if (m_sum.size() < need) m_sum.resize(need);
    float* out = m_sum.data() + frame * 2;
    const float* in = s.frames.data();
    for (int64_t i = 0; i < n; ++i) {
      out[2 * i] += in[2 * i] * left;
      out[2 * i + 1] += in[2 * i + 1] * right;
    }
  }

  void Finish(RenderResult& result) {
    const size_t count = m_sum.size();
    result.pcm.resize(count);
    float peak = 0.0f;
    int64_t clipped = 0;
    for (size_t i = 0; i < count; i += 2) {
      bool clip = false;
      for (size_t k = i; k < i + 2; ++k) {
        const float v = m_sum[k];
        peak = std::max(peak, std::fabs(v));
        const float r = std::nearbyint(v);
        const float c = std::clamp(r, -32768.0f, 32767.0f);
        clip = clip || c != r;
        result.pcm[k] = static_cast<int16_t>(c);
      }
      clipped += clip;
    }
    result.frames = static_cast<int64_t>(count / 2);
    result.peak = peak / 32768.0;
    result.clipped = clipped;
  }

 private:
  std::vector<float> m_sum;
};

bool Fail(std::string& error, std::string text) {
  error = std::move(text);
  return false;
}

}  // namespace

double RenderResult::Seconds() const { return static_cast<double>(frames) / OUTPUT_RATE; }

bool RenderLevel(const Chart& chart, const SampleView& samples, const RenderRequest& request,
                 RenderResult& result, std::string& error, const RenderProgress& progress) {
  result = RenderResult{};
  RenderRequest r = request;
  if (r.level < 0 || r.level >= LEVEL_COUNT) return Fail(error, "no level " + std::to_string(r.level));
  if (r.toCell < 0)
    r.toCell = static_cast<int>(std::min<uint32_t>(chart.m_header.LastCell(r.level), MAX_CELLS - 1));
  if (r.fromCell < 0 || r.fromCell >= MAX_CELLS || r.toCell >= MAX_CELLS || r.fromCell > r.toCell)
    return Fail(error, "the cells " + std::to_string(r.fromCell) + " to " + std::to_string(r.toCell) +
                           " are no range of 0 to 299");
  const LevelTiming timing(chart, r.level);
  if (!timing.Valid()) return Fail(error, "the level has no usable tempo (the header's BPM is not above 0)");

  SampleCache cache(samples);
  const std::vector<VoiceEvent> events = CollectEvents(chart, timing, r, cache, result);
  const double start = timing.CellStart(r.fromCell);
  Mixer mixer(std::llround((timing.CellStart(r.toCell + 1) - start) * OUTPUT_RATE));

  // Each slot is one voice: what it plays lasts until its next event (or the sample's end).
  struct Voice {
    int64_t frame = -1;
    float left = 0, right = 0;
  };
  std::vector<Voice> voices(BANK_SLOTS);
  auto flush = [&](int slot, int64_t until) {
    Voice& v = voices[static_cast<size_t>(slot)];
    if (v.frame < 0) return;
    const DecodedSample* sample = nullptr;
    cache.Get(slot, sample);
    mixer.Add(*sample, v.frame, until - v.frame, v.left, v.right);
    v.frame = -1;
  };
  for (size_t i = 0; i < events.size(); ++i) {
    const VoiceEvent& e = events[i];
    flush(e.slot, e.frame);
    if (!e.stop) voices[static_cast<size_t>(e.slot)] = Voice{e.frame, e.left, e.right};
    if (progress && i % 256 == 0 && !progress(static_cast<double>(i) / static_cast<double>(events.size())))
      return Fail(error, RENDER_CANCELLED);
  }
  for (int slot = 0; slot < BANK_SLOTS; ++slot) flush(slot, INT64_MAX);
  mixer.Finish(result);
  if (progress && !progress(1.0)) return Fail(error, RENDER_CANCELLED);
  return true;
}
