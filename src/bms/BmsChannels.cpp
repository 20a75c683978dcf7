// The channels of the BMS text formats: merging the lines of a measure, the roles of the
// channels, long-note pairing, tempos and stops.

#include <algorithm>
#include <cctype>

#include "BmsTextLines.h"
#include "BmsTextReader.h"

namespace {

using Objects = std::map<int, std::map<Ratio, int>>;  // measure -> fraction -> value

// Far beyond any real line; keeps the positions' arithmetic exact.
constexpr size_t MAX_PAIRS = 1000000;

// Reads two hexadecimal digits of either case as 0-255; a pair with any other character counts as
// 0, which Read treats as no object. Example: '7','f' gives 7*16+15 = 127.
int HexPair(char a, char b) {
  const auto hex = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    const int u = std::toupper(static_cast<unsigned char>(c));
    return u >= 'A' && u <= 'F' ? u - 'A' + 10 : -1;
  };
  const int hi = hex(a), lo = hex(b);
  return hi < 0 || lo < 0 ? 0 : hi * 16 + lo;
}

// Lane 0..6 of a key channel's second character ('1'..'5', '8', '9'); -1 for the others.
int LaneOf(char c) {
  // '6' and '7' give -1 here: callers take 16 as the scratch and drop 17.
  if (c >= '1' && c <= '5') return c - '1';
  if (c == '8') return 5;
  if (c == '9') return 6;
  return -1;
}

// Read gathers every message's objects per channel, measure and position, then Build hands each
// channel to the routine for its role; Build must follow Read, as a later line may still replace
// an object.
class ChannelBuilder {
 public:
  ChannelBuilder(const BmsTextDefs& defs, BmsSource& out) : m_defs(defs), m_out(out) {}

  void Read(const std::vector<BmsMessage>& messages) {
    for (const BmsMessage& m : messages) {
      if (m.channel == "02") {
        ReadLength(m);
        continue;
      }
      const bool longChannel = IsLongChannel(m.channel);
      const size_t n = m.data.size() / 2;
      if (n > MAX_PAIRS) {
        m_out.changes.Add(bmscode::CHANNEL_DROPPED, m.measure, m.channel,
                          "a line of more than a million objects was dropped");
        continue;
      }
      for (size_t i = 0; i < n; ++i) {
        const char a = m.data[2 * i], b = m.data[2 * i + 1];
        const int value = m.channel == "03" ? HexPair(a, b) : DecodeBmsIndex(a, b, m_defs.base62);
        // A pair's place is its index over the line's pair count: the third pair of eight sits at
        // 2/8, so lines of different lengths for one measure merge on common fractions.
        const Ratio at(static_cast<int64_t>(i), static_cast<int64_t>(n));
        // Under #LNTYPE 2 a 00 on a long-note channel is kept as a rest, because a rest is what
        // ends a held run there.
        if (value == 0) {
          if (longChannel && m_defs.lnType == 2) m_rests[m.channel][m.measure].insert(at);
          continue;
        }
        // Background objects skip the per-position map, so several 01 lines with objects at one
        // place all keep them.
        if (m.channel == "01")
          m_out.notes.push_back(Plain(BmsPosition{m.measure, at}, value, BmsRole::BACKGROUND, 0, "01"));
        else
          m_objects[m.channel][m.measure][at] = value;  // a later line's object replaces
      }
    }
  }

  // Channels come in string order, so 03 is read before 08; the tempo map keyed by position leaves
  // one tempo per place and the output sorted by position.
  void Build() {
    std::map<BmsPosition, BmsTempo> tempos;
    for (const auto& [channel, objects] : m_objects) {
      const char c0 = channel[0], c1 = channel[1];
      if (channel == "03" || channel == "08") {
        ReadTempos(channel, objects, tempos);
      } else if (channel == "09") {
        ReadStops(objects);
      } else if (c0 == '1' || c0 == '2') {
        const int lane = LaneOf(c1);
        // 11-15, 18 and 19 are lanes 0-6 and 16 the scratch; 21-29 are second-player notes without
        // a lane; 10, 17 and other second characters are dropped.
        if (c1 == '6' && c0 == '1') KeyNotes(channel, objects, BmsRole::SCRATCH, 0);
        else if (lane >= 0 && c0 == '1') KeyNotes(channel, objects, BmsRole::LANE, lane);
        else if (c0 == '2' && c1 >= '1' && c1 <= '9') KeyNotes(channel, objects, BmsRole::SECOND_PLAYER, 0);
        else Drop(bmscode::CHANNEL_DROPPED, channel, objects, "an object of channel " + channel + " was dropped");
      } else if (c0 == '5' || c0 == '6') {
        const int lane = LaneOf(c1);
        if (c1 == '6' && c0 == '5') LongNotes(channel, objects, BmsRole::SCRATCH, 0);
        else if (lane >= 0 && c0 == '5') LongNotes(channel, objects, BmsRole::LANE, lane);
        else if (c0 == '6' && c1 >= '1' && c1 <= '9') LongNotes(channel, objects, BmsRole::SECOND_PLAYER, 0);
        else Drop(bmscode::CHANNEL_DROPPED, channel, objects, "an object of channel " + channel + " was dropped");
      } else if (c0 == '3' || c0 == '4') {
        Drop(bmscode::INVISIBLE_DROPPED, channel, objects, "an invisible note was dropped");
      } else if (c0 == 'D' || c0 == 'E') {
        Drop(bmscode::MINE_DROPPED, channel, objects, "a mine was dropped");
      } else if (channel == "04" || channel == "06" || channel == "07" || channel == "0A") {
        Drop(bmscode::PICTURE_DROPPED, channel, objects, "a picture change was dropped");
      } else {
        Drop(bmscode::CHANNEL_DROPPED, channel, objects, "an object of channel " + channel + " was dropped");
      }
    }
    for (auto& [pos, tempo] : tempos) m_out.tempos.push_back(tempo);
  }

 private:
  static bool IsLongChannel(const std::string& channel) { return channel[0] == '5' || channel[0] == '6'; }

  static BmsNote Plain(const BmsPosition& pos, int sample, BmsRole role, int lane, const std::string& channel) {
    BmsNote n;
    n.pos = pos;
    n.sample = sample;
    n.role = role;
    n.lane = lane;
    n.channel = channel;
    return n;
  }

  void ReadLength(const BmsMessage& m) {
    Ratio length;
    // Lengths from 0.001 to 1000 measures are kept; any other value leaves the measure whole. A
    // second 02 line for a measure replaces the first.
    if (ParseDecimalRatio(m.data.c_str(), length) && length > Ratio(0) && length.ToDouble() >= 0.001 &&
        length <= Ratio(1000)) {
      m_out.lengths[m.measure] = length;
      return;
    }
    m_out.changes.Add(bmscode::CHANNEL_DROPPED, m.measure, "02",
                      "measure length \"" + m.data + "\" is no usable length: the measure stays whole");
  }

  void ReadTempos(const std::string& channel, const Objects& objects, std::map<BmsPosition, BmsTempo>& tempos) {
    for (const auto& [measure, at] : objects)
      for (const auto& [fraction, value] : at) {
        const BmsPosition pos{measure, fraction};
        // An 03 value is the tempo itself; an 08 value indexes the #BPM table.
        double bpm = value;
        if (channel == "08") {
          const auto found = m_defs.bpm.find(value);
          if (found == m_defs.bpm.end()) {
            m_out.changes.Add(bmscode::CHANNEL_DROPPED, measure, channel, "a tempo change without its #BPM was dropped");
            continue;
          }
          bpm = found->second;
        } else if (tempos.count(pos)) {
          continue;  // 08 wins over 03 at the same place (03 sorts first, so this is rare)
        }
        tempos[pos] = BmsTempo{pos, bpm, channel};
      }
  }

  void ReadStops(const Objects& objects) {
    for (const auto& [measure, at] : objects)
      for (const auto& [fraction, value] : at) {
        const auto found = m_defs.stop.find(value);
        // Written as !(x > 0) so a NaN stop is refused along with zero and negative ones.
        if (found == m_defs.stop.end() || !(found->second > 0.0)) {
          m_out.changes.Add(bmscode::CHANNEL_DROPPED, measure, "09",
                            found == m_defs.stop.end() ? "a stop without its #STOP was dropped"
                                                       : "a stop of 0 or less was ignored");
          continue;
        }
        m_out.stops.push_back(BmsStop{BmsPosition{measure, fraction}, found->second, "09"});
      }
  }

  void Drop(const char* code, const std::string& channel, const Objects& objects, const std::string& message) {
    // One Add per object: the log merges the same code, channel and measure, so each measure
    // becomes one entry counting its dropped objects.
    for (const auto& [measure, at] : objects)
      for (size_t k = 0; k < at.size(); ++k) m_out.changes.Add(code, measure, channel, message);
  }

  // Channels 1x and 2x: plain notes, and #LNOBJ ends that make the previous note a long note.
  void KeyNotes(const std::string& channel, const Objects& objects, BmsRole role, int lane) {
    // An index rather than a reference, since later push_backs may move the vector's storage; it
    // starts at -1 on each call, so an end only closes a note of this channel.
    long previous = -1;  // the note an #LNOBJ end would close
    for (const auto& [measure, at] : objects)
      for (const auto& [fraction, value] : at) {
        const BmsPosition pos{measure, fraction};
        // An #LNOBJ value is not added as a note: it makes this channel's last plain note long,
        // ending here. Example: 01 at 1/4, then the end value at 3/4, gives one long note from 1/4
        // to 3/4.
        if (m_defs.lnObjects.count(value)) {
          if (previous < 0) {
            m_out.changes.Add(bmscode::LONG_NOTE_WITHOUT_END, measure, channel,
                              "a long-note end without a note before it was dropped");
            continue;
          }
          BmsNote& start = m_out.notes[static_cast<size_t>(previous)];
          start.isLong = true;
          start.end = pos;
          start.endSample = value;
          start.endIsMarker = true;
          previous = -1;  // a second end in a row closes nothing
          continue;
        }
        previous = static_cast<long>(m_out.notes.size());
        m_out.notes.push_back(Plain(pos, value, role, lane, channel));
      }
  }

  // Channels 5x and 6x: long notes by #LNTYPE.
  void LongNotes(const std::string& channel, const Objects& objects, BmsRole role, int lane) {
    struct Event {
      BmsPosition pos;
      int value;  // 0: a rest (LNTYPE 2)
    };
    std::vector<Event> events;
    for (const auto& [measure, at] : objects)
      for (const auto& [fraction, value] : at) events.push_back(Event{BmsPosition{measure, fraction}, value});
    // Only under LNTYPE 2 do zero events exist; a rest is merged in unless another line put an
    // object at that place, and the list is re-sorted. Otherwise the map's order already holds.
    if (m_defs.lnType == 2) {
      for (const auto& [measure, at] : m_rests[channel])
        for (const Ratio& fraction : at)
          if (!objects.count(measure) || !objects.at(measure).count(fraction))
            events.push_back(Event{BmsPosition{measure, fraction}, 0});
      std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.pos < b.pos; });
    }
    // One note is open at a time. LNTYPE 2: the first object opens, later ones continue, and the
    // next rest closes it with no end sound. Otherwise every second object closes the pair with
    // its value as the end sound: objects at 0, 1/4, 1/2 give 0-1/4 and leave 1/2 open.
    bool open = false;
    BmsNote note;
    for (const Event& e : events) {
      if (!open) {
        if (e.value == 0) continue;
        note = Plain(e.pos, e.value, role, lane, channel);
        open = true;
      } else if (m_defs.lnType == 2) {
        if (e.value != 0) continue;  // the run goes on
        Close(note, e.pos, 0, true);
        open = false;
      } else {
        Close(note, e.pos, e.value, false);
        open = false;
      }
    }
    // A note still open at the end skips Close, so nothing marks it long.
    if (open) {
      m_out.changes.Add(bmscode::LONG_NOTE_WITHOUT_END, note.pos.measure, channel,
                        "a long note without an end became a plain note");
      m_out.notes.push_back(note);
    }
  }

  // `marker` is true only for LNTYPE 2 ends, where no object sits at the end.
  void Close(BmsNote& note, const BmsPosition& end, int endSample, bool marker) {
    note.isLong = true;
    note.end = end;
    note.endSample = endSample;
    note.endIsMarker = marker;
    m_out.notes.push_back(note);
  }

  const BmsTextDefs& m_defs;
  BmsSource& m_out;
  // channel -> measure -> position -> value; channel 01 never appears here.
  std::map<std::string, Objects> m_objects;
  // channel -> measure -> places of 00 pairs, filled only under LNTYPE 2.
  std::map<std::string, std::map<int, std::set<Ratio>>> m_rests;
};

}  // namespace

// Results go into `out`; the builder lives only for this call.
void BuildBmsChannels(const std::vector<BmsMessage>& messages, const BmsTextDefs& defs, BmsSource& out) {
  ChannelBuilder builder(defs, out);
  builder.Read(messages);
  builder.Build();
}
