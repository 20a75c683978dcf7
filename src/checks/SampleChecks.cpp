// The samples: which are loaded but never named by a note, and which hold the same bytes.

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string_view>

#include "ChartChecks.h"
#include "SampleView.h"
#include "WavVoice.h"

namespace {

// One loaded sample as the duplicate search sees it: what makes its sound.
struct SampleBytes {
  // W-slots keep their number and M-slots are stored as 1000 + slot, so one int names either kind.
  int slot;  // bank numbering
  WaveFormat format;
  const uint8_t* data;
  size_t size;
  // Equal only when format, size and every byte match; M-slots all carry a default WaveFormat.
  bool SameAs(const SampleBytes& o) const {
    return format == o.format && size == o.size && std::memcmp(data, o.data, size) == 0;
  }
};

// W-slots come first, then M-slots, each in slot order; the unused findings follow this order.
std::vector<SampleBytes> LoadedSamples(const SampleView& samples) {
  std::vector<SampleBytes> loaded;
  for (int s = 0; s < SampleView::SLOTS; ++s)
    if (const WavVoice* v = samples.Wav(s)) loaded.push_back({s, v->Format(), v->Data(), v->DataSize()});
  for (int s = 0; s < SampleView::SLOTS; ++s)
    if (const std::vector<uint8_t>* b = samples.Compressed(s))
      loaded.push_back({1000 + s, WaveFormat{}, b->data(), b->size()});
  return loaded;
}

std::string SlotText(int slot) {
  // Turns the combined number back into the slot's kind and its own number.
  return slot >= 1000 ? "M-slot " + std::to_string(slot - 1000) : "W-slot " + std::to_string(slot);
}

void FindUnused(const std::vector<SampleBytes>& loaded, const SampleUse& use, FindingList& out) {
  for (const SampleBytes& s : loaded) {
    // Each use array is indexed by the slot number within its kind.
    const bool used = s.slot >= 1000 ? use.compressed[static_cast<size_t>(s.slot - 1000)]
                                     : use.wav[static_cast<size_t>(s.slot)];
    if (used) continue;
    Finding f = MakeFinding(finding::UNUSED_SAMPLE, SlotText(s.slot) + " (" + std::to_string(s.size) +
                                                        " bytes) is used by no note of any level");
    f.slot = s.slot;
    out.Add(std::move(f));
  }
}

// Samples are bucketed by size and a hash of their bytes, then compared byte for byte.
void FindDuplicates(const std::vector<SampleBytes>& loaded, FindingList& out) {
  // Keyed by (size, hash); a bucket holds groups of byte-identical samples, because different
  // bytes can share a hash.
  std::map<std::pair<size_t, size_t>, std::vector<std::vector<const SampleBytes*>>> buckets;
  for (const SampleBytes& s : loaded) {
    const size_t hash =
        std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char*>(s.data), s.size));
    auto& groups = buckets[{s.size, hash}];
    bool placed = false;
    // A sample is compared with each group's first member only; all members equal that one, so
    // they equal each other.
    for (auto& group : groups)
      if (group.front()->SameAs(s)) {
        group.push_back(&s);
        placed = true;
        break;
      }
    if (!placed) groups.push_back({&s});
  }
  std::vector<Finding> found;
  for (const auto& [key, groups] : buckets)
    for (const auto& group : groups) {
      // A group of one has no duplicate.
      if (group.size() < 2) continue;
      Finding f = MakeFinding(finding::DUPLICATE_SAMPLE, "");
      std::string names;
      for (const SampleBytes* s : group) {
        f.sameSlots.push_back(s->slot);
        names += (names.empty() ? "" : ", ") + SlotText(s->slot);
      }
      // key.first is the size every member of the group shares.
      f.message = names + " hold the same " + std::to_string(key.first) + " bytes";
      found.push_back(std::move(f));
    }
  // In slot order of the first member, whatever the hashes were.
  std::sort(found.begin(), found.end(),
            [](const Finding& a, const Finding& b) { return a.sameSlots[0] < b.sameSlots[0]; });
  // These are added after the unused findings, since CheckSamples runs FindUnused first.
  for (Finding& f : found) out.Add(std::move(f));
}

}  // namespace

// Both searches read the same list, whose data pointers point into `samples`, so the samples must
// stay unchanged during the call.
void CheckSamples(const SampleView& samples, const SampleUse& use, FindingList& out) {
  const std::vector<SampleBytes> loaded = LoadedSamples(samples);
  FindUnused(loaded, use, out);
  FindDuplicates(loaded, out);
}
