/*
 * Finds the first cell of each level where the offline mix clips and reports it as a mix-clips
 * finding. It renders with a sink that stops at the first clipped block. A fingerprint of the
 * level's inputs, together with the memo's sample revision, lets a memo skip levels whose render
 * could not differ.
 */
#include "MixClips.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "DecodedSample.h"
#include "LevelTiming.h"
#include "SampleView.h"

namespace {

bool AnySample(const SampleView& samples) {
  for (int slot = 0; slot < SampleView::SLOTS; ++slot)
    if (samples.Wav(slot) || samples.Compressed(slot)) return true;
  return false;
}

}  // namespace

bool ClipWatch::Frames(const int16_t* pcm, size_t frames, std::string& error) {
  // The mixer adds a block's clipped frames to the result before calling the sink, so the first
  // nonzero count means the clip is in this block. The frame taken is the first one holding an
  // extreme value, or the block's start if none does.
  if (m_first < 0 && m_result.clipped > 0) {
    m_first = m_done;
    for (size_t i = 0; i < frames * 2; ++i)
      if (pcm[i] == INT16_MAX || pcm[i] == INT16_MIN) {
        m_first = m_done + static_cast<int64_t>(i / 2);
        break;
      }
    // Stopping here keeps the block from the next sink and makes the render fail, which
    // FirstClippingCell reads as a clip.
    if (m_stop) {
      error = CLIPPED;
      return false;
    }
  }
  m_done += static_cast<int64_t>(frames);
  return !m_next || m_next(pcm, frames, error);
}

int CellAtMixFrame(const LevelTiming& timing, int fromCell, int64_t frame) {
  const double seconds = timing.CellStart(fromCell) + static_cast<double>(frame) / OUTPUT_RATE;
  int cell = fromCell;
  while (cell + 1 < MAX_CELLS && timing.CellStart(cell + 1) <= seconds) ++cell;
  return cell;
}

int FirstClippingCell(const Chart& chart, int level, const SampleView& samples) {
  RenderRequest request;
  request.level = level;
  RenderResult result;
  ClipWatch sink(result, {}, true);
  std::string error;
  // A render that completes met no clip, since the sink would have stopped it. One that failed
  // with no clipped frame failed for another reason. Both give -1.
  if (RenderLevel(chart, samples, request, sink, result, error) || sink.FirstClip() < 0) return -1;
  return CellAtMixFrame(LevelTiming(chart, level), 0, sink.FirstClip());
}

uint64_t MixFingerprint(const Chart& chart, int level) {
  const ChartHeader& h = chart.m_header;
  uint64_t hash = 0;
  const auto mix = [&hash](const void* bytes, size_t size) {
    const uint64_t part = std::hash<std::string_view>()(std::string_view(static_cast<const char*>(bytes), size));
    // The record index is mixed in too, so the same entries in another record change the hash.
    hash = (hash ^ part) * 0x100000001B3ull + (hash >> 29);
  };
  const float bpm = h.Bpm();
  const uint32_t counts[2] = {h.EventCount(level), h.LastCell(level)};
  mix(&bpm, sizeof bpm);
  mix(counts, sizeof counts);
  const ChartLevel& records = chart.m_levels[level];
  for (int index = 0; index < RECORDS_PER_LEVEL; ++index) {
    if (!records.Allocated(index)) continue;
    const CellChannel& rec = records.Record(index);
    if (rec.division == 0) continue;
    mix(&index, sizeof index);
    mix(&rec.division, sizeof rec.division);
    mix(rec.ticks, sizeof rec.ticks);
  }
  return hash;
}

void CheckMixClips(const Chart& chart, const SampleView& samples, FindingList& out, MixClipsMemo* memo) {
  if (!AnySample(samples)) return;
  for (int level = 0; level < LEVEL_COUNT; ++level) {
    if (chart.m_header.EventCount(level) == 0) continue;
    int cell;
    if (memo) {
      MixClipsMemo::Level& known = memo->m_levels[static_cast<size_t>(level)];
      const uint64_t fingerprint = MixFingerprint(chart, level);
      // A level is rendered again when it was never checked, or when its fingerprint or the sample
      // revision differs; levels with no events keep their old entry.
      if (!known.known || known.fingerprint != fingerprint || known.sampleRevision != memo->m_sampleRevision)
        known = {true, fingerprint, memo->m_sampleRevision, FirstClippingCell(chart, level, samples)};
      cell = known.cell;
    } else {
      cell = FirstClippingCell(chart, level, samples);
    }
    if (cell < 0) continue;
    Finding f = MakeFinding(finding::MIX_CLIPS,
                            "the level's mix goes past full scale and is cut off, first in cell " + std::to_string(cell));
    f.level = level;
    f.cell = cell;
    out.Add(std::move(f));
  }
}
