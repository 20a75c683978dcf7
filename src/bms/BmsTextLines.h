#pragma once
// The two halves of the BMS text reader: the lines as read (headers applied, random blocks
// resolved) and the channels built from their messages.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "BmsSource.h"

// One `#mmmcc:data` line that a random block did not skip.
struct BmsMessage {
  int measure = 0;
  std::string channel;  // two characters, upper case
  std::string data;     // the pairs, blanks removed
};

// The definitions the channels refer to.
struct BmsTextDefs {
  std::map<int, double> bpm;    // #BPMxx
  std::map<int, double> stop;   // #STOPxx
  std::set<int> lnObjects;      // #LNOBJ
  int lnType = 1;
  bool base62 = false;
};

// Turns the messages into measure lengths, notes, tempos and stops of `out`, reporting what is
// dropped into out.changes.
void BuildBmsChannels(const std::vector<BmsMessage>& messages, const BmsTextDefs& defs, BmsSource& out);
