/*
 * Renders a level to 16-bit stereo at the output rate in three stages. RenderLevel first checks
 * the request, the tempo and the length limit from timing alone. CollectEvents then turns each
 * on-grid entry into a trigger or stop event at its frame, using a SampleCache that decodes each
 * slot once. Finally, StreamMixer applies the events in order, mixes the sounding plays block by
 * block into a float sum, and rounds, clamps and hands each block to a RenderSink. KeepAll and
 * WavSink are the sinks of the two RenderLevel variants.
 */
#include "OfflineMixer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>

#include "DecodedSample.h"
#include "LevelTiming.h"
#include "SampleView.h"
#include "SoundLevels.h"
#include "WavFile.h"
#include "WavVoice.h"

namespace {

constexpr int BANK_SLOTS = 2000;  // W-slots 0..999, compressed indexes 1000..1999

// One trigger or stop of a slot.
struct VoiceEvent {
  // Counted from the start of the render's first cell; `stop` is set for a long-note end and for a
  // note whose sample cannot sound.
  int64_t frame;
  int slot;
  bool stop;
  float left, right;
};

struct NoteGains {
  float left, right;
};

// For an M note, nibble 0 gives 255/255 = 1.0 and nibble 8 gives 128/255, about 0.5, on both
// sides. For a W note, volume 0 is read as 16 and pan 0 as 8 before the decibel scales apply.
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

// The samples, decoded the first time a note needs them. A sample at a rate the mixer does not
// take, or longer than the render may be, is REFUSED with its reason.
class SampleCache {
 public:
  SampleCache(const SampleView& samples, int64_t limitFrames) : m_samples(samples), m_limitFrames(limitFrames) {}
  enum class State { NONE, UNDECODED, READY, REFUSED };
  // Decodes a slot at most once: the state found is kept and returned on every later call, and
  // `sample` points into the cache's own entry, valid while the cache lives.
  State Get(int slot, const DecodedSample*& sample) {
    Entry& e = m_entries[static_cast<size_t>(slot)];
    if (!e.tried) {
      e.tried = true;
      e.state = Decode(slot, e.sample);
    }
    sample = &e.sample;
    return e.state;
  }
  const std::string& Refusal() const { return m_refusal; }

 private:
  struct Entry {
    bool tried = false;
    State state = State::NONE;
    DecodedSample sample;
  };
  State Refuse(int slot, const std::string& why) {
    // The slot is named by its bank index: a W index as it is, an M index less 1000.
    m_refusal = (slot < 1000 ? "W-slot " + std::to_string(slot) : "M-slot " + std::to_string(slot - 1000)) + " " + why;
    return State::REFUSED;
  }
  State TooLong(int slot, double frames) {
    char text[96];
    // For example, 2,646,000 frames at 44,100 a second are 60 seconds, shown as 1.0 minutes.
    std::snprintf(text, sizeof text, "lasts %.1f minutes, longer than the render may be", frames / OUTPUT_RATE / 60.0);
    return Refuse(slot, text);
  }
  State Decode(int slot, DecodedSample& out) {
    if (slot < 1000) {
      const WavVoice* v = m_samples.Wav(slot);
      if (!v) return State::NONE;
      const WaveFormat& f = v->Format();
      if (f.samplesPerSec < MIN_SAMPLE_RATE || f.samplesPerSec > MAX_SAMPLE_RATE)
        return Refuse(slot, "is a sample at " + std::to_string(f.samplesPerSec) + " Hz; samples must be at " +
                                std::to_string(MIN_SAMPLE_RATE) + " to " + std::to_string(MAX_SAMPLE_RATE) + " Hz");
      // Its length at the output rate, before anything is decoded.
      const double frameBytes = std::max(1.0, f.bitsPerSample / 8.0 * f.channels);
      // For example, 88,200 bytes of 16-bit stereo (4 bytes a frame) at 22,050 Hz are 22,050
      // frames, or 44,100 at the output rate. The floor of one byte keeps a zero channel or bit
      // count from dividing by zero.
      const double frames = static_cast<double>(v->DataSize()) / frameBytes * OUTPUT_RATE / f.samplesPerSec;
      if (frames > static_cast<double>(m_limitFrames)) return TooLong(slot, frames);
      return DecodePcm(f, v->Data(), v->DataSize(), out) ? State::READY : State::UNDECODED;
    }
    const std::vector<uint8_t>* bytes = m_samples.Compressed(slot - 1000);
    if (!bytes) return State::NONE;
    if (!DecodeCompressed(bytes->data(), bytes->size(), out)) return State::UNDECODED;
    // A compressed sample's length is known only once it is decoded, so a sample that is too long
    // is decoded first and then dropped.
    if (static_cast<int64_t>(out.FrameCount()) > m_limitFrames) {
      const double frames = static_cast<double>(out.FrameCount());
      out = DecodedSample{};
      return TooLong(slot, frames);
    }
    return State::READY;
  }
  const SampleView& m_samples;
  int64_t m_limitFrames;
  std::array<Entry, BANK_SLOTS> m_entries;
  std::string m_refusal;
};

bool Fail(std::string& error, std::string text) {
  error = std::move(text);
  return false;
}

// The events of the cells, in time order (tick by tick, channel by channel within a tick).
// False when a note's sample is refused (the reason in `error`).
bool CollectEvents(const Chart& chart, const LevelTiming& timing, const RenderRequest& r, SampleCache& cache,
                   RenderResult& result, std::vector<VoiceEvent>& events, std::string& error) {
  // Every event's frame counts from this time, the start of the first cell rendered.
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
        // An entry off its record's grid, at a tick that is not a multiple of the step, is
        // skipped.
        if (w == 0 || t % recs[ch]->Step() != 0) continue;
        const int n = static_cast<int>(NoteSample(w));
        const bool m = (w & NOTE_FLAG_MSLOT) != 0;
        const bool end = NoteKind(w) == NOTE_KIND_LONG_END;
        // Sample number 0, or one past the bank, counts as a silent note and makes no event, so it
        // stops nothing.
        if (n == 0 || n > SampleView::SLOTS) {
          if (!end) ++result.notes, ++result.silent;
          continue;
        }
        // For example, W sample 1 is slot 0 and M sample 1 is slot 1000.
        const int slot = m ? 1000 + n - 1 : n - 1;
        const int64_t frame = std::llround((timing.Seconds(c, t) - start) * OUTPUT_RATE);
        if (end) {
          events.push_back({frame, slot, true, 0.0f, 0.0f});
          continue;
        }
        ++result.notes;
        const DecodedSample* sample = nullptr;
        const SampleCache::State state = cache.Get(slot, sample);
        // One refused sample fails the whole render with the cache's reason.
        if (state == SampleCache::State::REFUSED) return Fail(error, cache.Refusal());
        if (state == SampleCache::State::NONE) ++result.silent;
        if (state == SampleCache::State::UNDECODED) ++result.undecoded;
        // A sample that cannot sound still stops what its slot was playing.
        const NoteGains g = state == SampleCache::State::READY ? GainsOf(w) : NoteGains{0.0f, 0.0f};
        // Only a READY note starts a play; any other state becomes a stop event.
        events.push_back({frame, slot, state != SampleCache::State::READY, g.left * r.gain, g.right * r.gain});
      }
    }
  }
  return true;
}

// One sample sounding: from `start` until `stop` (its slot's next event) or its own end.
struct Play {
  int slot;
  const DecodedSample* sample;
  int64_t start, stop;
  float left, right;
  // Ends at the slot's next event or when the sample's frames run out, whichever comes first;
  // `stop` stays INT64_MAX until a later event arrives.
  int64_t End() const { return std::min(stop, start + static_cast<int64_t>(sample->FrameCount())); }
};

// Mixes the events block by block and hands each block to the sink: only the samples that
// sound in a block are looked at, and only one block of the sum is held.
class StreamMixer {
 public:
  static constexpr int64_t BLOCK = 4096;

  StreamMixer(RenderSink& sink, RenderResult& result) : m_sink(sink), m_result(result) {
    m_open.fill(-1);
  }

  // `cellsFrames`: the frames of the cells rendered; the mix lasts at least that long.
  bool Run(const std::vector<VoiceEvent>& events, SampleCache& cache, int64_t cellsFrames, int64_t limitFrames,
           const RenderProgress& progress, std::string& error) {
    size_t next = 0;
    // Each pass applies the events that fall before the block's end, so a play can begin inside
    // the block it is first mixed in.
    for (int64_t begin = 0, blocks = 0;; ++blocks) {
      const int64_t blockEnd = begin + BLOCK;
      while (next < events.size() && events[next].frame < blockEnd) Apply(events[next++], cache);
      int64_t end = INT64_MAX;  // known once every event is in
      // Once every event is applied, the end is the later of the cells' end and the last play's
      // end, so tails sounding past the last cell are rendered.
      if (next == events.size()) {
        end = cellsFrames;
        for (const Play& p : m_plays) end = std::max(end, p.End());
      }
      const int64_t until = std::min(blockEnd, end);
      // An empty range means the end is reached, at once if there are no cells' frames and no
      // plays.
      if (until <= begin) break;
      if (until > limitFrames) return Fail(error, "the samples sound on after the last cell for longer than the render may last");
      if (!MixAndSend(begin, until, error)) return false;
      begin = until;
      // Progress is reported every 16 blocks as a share of the cells' frames, held at 1 while
      // tails play.
      if (progress && blocks % 16 == 0 &&
          !progress(std::min(1.0, static_cast<double>(begin) / static_cast<double>(std::max<int64_t>(cellsFrames, 1)))))
        return Fail(error, RENDER_CANCELLED);
    }
    // For example, a largest magnitude of 49,152 gives a peak of 1.5.
    m_result.peak = m_peak / 32768.0;
    return true;
  }

 private:
  // Any open play of the slot is cut at this event's frame. A stop event or a negative frame then
  // leaves the slot silent; otherwise a new play opens. Only READY notes give non-stop events, so
  // the sample fetched here is already decoded.
  void Apply(const VoiceEvent& e, SampleCache& cache) {
    int& open = m_open[static_cast<size_t>(e.slot)];
    if (open >= 0) m_plays[static_cast<size_t>(open)].stop = e.frame;
    open = -1;
    if (e.stop || e.frame < 0) return;
    const DecodedSample* sample = nullptr;
    cache.Get(e.slot, sample);
    open = static_cast<int>(m_plays.size());
    m_plays.push_back(Play{e.slot, sample, e.frame, INT64_MAX, e.left, e.right});
  }

  bool MixAndSend(int64_t begin, int64_t until, std::string& error) {
    const size_t frames = static_cast<size_t>(until - begin);
    m_sum.assign(frames * 2, 0.0f);
    for (const Play& p : m_plays) {
      // Each play adds only its overlap with the block; one that does not overlap adds nothing,
      // because `to` is then not above `from`.
      const int64_t from = std::max(begin, p.start), to = std::min(until, p.End());
      const float* in = p.sample->frames.data() + (from - p.start) * 2;
      float* out = m_sum.data() + (from - begin) * 2;
      for (int64_t i = 0; i < to - from; ++i) {
        out[2 * i] += in[2 * i] * p.left;
        out[2 * i + 1] += in[2 * i + 1] * p.right;
      }
    }
    // What ends in this block goes; the open voices are found again.
    std::erase_if(m_plays, [until](const Play& p) { return p.End() <= until; });
    // Erasing shifts the indexes of the plays that remain, so each slot's open play is looked up
    // anew; a stale index would cut the wrong play.
    m_open.fill(-1);
    for (size_t i = 0; i < m_plays.size(); ++i)
      if (m_plays[i].stop == INT64_MAX) m_open[static_cast<size_t>(m_plays[i].slot)] = static_cast<int>(i);

    m_pcm.resize(frames * 2);
    for (size_t i = 0; i < frames * 2; i += 2) {
      bool clip = false;
      for (size_t k = i; k < i + 2; ++k) {
        const float v = m_sum[k];
        m_peak = std::max(m_peak, std::fabs(v));
        // Each side is rounded and then clamped to the int16 range. For example, 40,000.4 rounds
        // to 40,000 and is clamped to 32,767, which marks the frame clipped, while -32,768 itself
        // is not clipped. A frame counts once even if both sides clip.
        const float r = std::nearbyint(v);
        const float c = std::clamp(r, -32768.0f, 32767.0f);
        clip = clip || c != r;
        m_pcm[k] = static_cast<int16_t>(c);
      }
      m_result.clipped += clip;
    }
    m_result.frames += static_cast<int64_t>(frames);
    // The clipped count is updated before the sink sees the block; ClipWatch relies on that order.
    return m_sink.Frames(m_pcm.data(), frames, error);
  }

  RenderSink& m_sink;
  RenderResult& m_result;
  std::vector<Play> m_plays;
  std::array<int, BANK_SLOTS> m_open{};  // the play of each slot that has no stop yet
  std::vector<float> m_sum;
  std::vector<int16_t> m_pcm;
  float m_peak = 0.0f;
};

class KeepAll : public RenderSink {
 public:
  bool Frames(const int16_t* pcm, size_t frames, std::string&) override {
    // Appends each block, so the whole mix is held in memory.
    all.insert(all.end(), pcm, pcm + frames * 2);
    return true;
  }
  std::vector<int16_t> all;
};

class WavSink : public RenderSink {
 public:
  explicit WavSink(WavFileWriter& file) : m_file(file) {}
  bool Frames(const int16_t* pcm, size_t frames, std::string& error) override {
    return m_file.Append(pcm, frames, error);
  }

 private:
  WavFileWriter& m_file;
};

std::string Minutes(double seconds) {
  char text[48];
  // For example, 90 seconds gives "1.5".
  std::snprintf(text, sizeof text, "%.3g", seconds / 60.0);
  return text;
}

}  // namespace

double RenderResult::Seconds() const { return static_cast<double>(frames) / OUTPUT_RATE; }

bool RenderLevel(const Chart& chart, const SampleView& samples, const RenderRequest& request, RenderSink& sink,
                 RenderResult& result, std::string& error, const RenderProgress& progress) {
  // The result is reset first, so a failed render leaves only this call's counts and an empty pcm.
  result = RenderResult{};
  RenderRequest r = request;
  if (r.level < 0 || r.level >= LEVEL_COUNT) return Fail(error, "no level " + std::to_string(r.level));
  // Any negative toCell becomes the level's last cell, clamped to the cell range.
  if (r.toCell < 0)
    r.toCell = static_cast<int>(std::min<uint32_t>(chart.m_header.LastCell(r.level), MAX_CELLS - 1));
  if (r.fromCell < 0 || r.fromCell >= MAX_CELLS || r.toCell >= MAX_CELLS || r.fromCell > r.toCell)
    return Fail(error, "the cells " + std::to_string(r.fromCell) + " to " + std::to_string(r.toCell) +
                           " are no range of 0 to 299");
  if (r.maxMinutes <= 0) return Fail(error, "the render's limit must be at least one minute");
  const LevelTiming timing(chart, r.level);
  if (!timing.Valid()) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "the level has no usable tempo: the header's BPM %g is not above 0 and below 1000, and a note "
                  "comes before the first tempo entry",
                  static_cast<double>(chart.m_header.Bpm()));
    return Fail(error, text);
  }
  // The length is known from the timing alone: a render over the limit is refused before any
  // sample is decoded or any frame mixed.
  const double seconds = timing.CellStart(r.toCell + 1) - timing.CellStart(r.fromCell);
  // For example, the default 60 minutes gives 158,760,000 frames.
  const int64_t limitFrames = static_cast<int64_t>(r.maxMinutes) * 60 * OUTPUT_RATE;
  // Written as a negated comparison so that a NaN length is refused as well.
  if (!(seconds * OUTPUT_RATE <= static_cast<double>(limitFrames)))
    return Fail(error, "the cells " + std::to_string(r.fromCell) + " to " + std::to_string(r.toCell) + " last " +
                           Minutes(seconds) + " minutes, more than the render's limit of " +
                           std::to_string(r.maxMinutes) + " minutes");

  SampleCache cache(samples, limitFrames);
  std::vector<VoiceEvent> events;
  if (!CollectEvents(chart, timing, r, cache, result, events, error)) return false;
  StreamMixer mixer(sink, result);
  if (!mixer.Run(events, cache, std::llround(seconds * OUTPUT_RATE), limitFrames, progress, error)) return false;
  // A last progress call at 1.0 can still cancel after every frame was sent.
  if (progress && !progress(1.0)) return Fail(error, RENDER_CANCELLED);
  return true;
}

bool RenderLevel(const Chart& chart, const SampleView& samples, const RenderRequest& request,
                 RenderResult& result, std::string& error, const RenderProgress& progress) {
  KeepAll sink;
  if (!RenderLevel(chart, samples, request, sink, result, error, progress)) return false;
  // On failure the kept frames are dropped and pcm stays empty.
  result.pcm = std::move(sink.all);
  return true;
}

bool RenderLevelToWav(const Chart& chart, const SampleView& samples, const RenderRequest& request,
                      const std::string& path, RenderResult& result, std::string& error,
                      const RenderProgress& progress) {
  WavFileWriter file;
  WavSink sink(file);
  // Each step runs only if the ones before succeeded, so Commit comes only after a complete
  // render.
  return file.Open(path, error) && RenderLevel(chart, samples, request, sink, result, error, progress) &&
         file.Commit(error);
}
