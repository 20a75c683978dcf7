#pragma once
// Reads the BMS text formats (.bms, .bme, .bml) into a BmsSource, by the common behaviour of
// today's players:
// - Commands are the lines that begin with '#' (leading blanks allowed); CR, LF or CRLF end a
//   line; commands are case-insensitive; a repeated header: the later one wins.
// - Object indexes are two base-36 digits (case-insensitive), or case-sensitive base 62 after
//   `#BASE 62`; "00" is a rest. Channel 03 holds a tempo as two hexadecimal digits.
// - `#mmmcc:data`: pair i of n lies at i/n of measure mmm. Lines for the same measure and channel
//   merge pair by pair (a rest never overwrites), except channel 01 (every line is its own) and
//   02 (the last line wins). A trailing odd character is ignored.
// - #RANDOM / #SETRANDOM / #IF / #ELSEIF / #ELSE / #ENDIF / #ENDRANDOM nest; every #RANDOM takes
//   the branch the caller chose (clamped to its range); lines inside a random block but outside
//   every #IF are kept.
// - Long notes: channels 51-59 and 61-69 pair their objects by #LNTYPE (1: alternately open and
//   close; 2: a run ends at the first rest); #LNOBJ xx ends the previous note of its channel.
// - Tempo and stop: 03 and 08 at the same place: 08 wins.

#include <string>

#include "BmsSource.h"

struct BmsReadOptions {
  int randomBranch = 1;  // the branch every #RANDOM takes (1-based)
};

// Reads the file's bytes (found at `path`); `out.changes` lists what was dropped or chosen. False
// with the reason when the bytes are no chart of these formats.
bool ReadBmsText(const std::string& bytes, const std::string& path, const BmsReadOptions& options, BmsSource& out,
                 std::string& error);

// The value of a two-character object index (0 for "00" and for characters that are no digits).
int DecodeBmsIndex(char a, char b, bool base62);
// The two characters of an index (base 36 upper case, or base 62).
std::string EncodeBmsIndex(int index, bool base62);
