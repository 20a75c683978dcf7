// The recording back-end with and without its call log: the log is the only difference, so a
// fuzzer or tool that turns it off still sees the same channels.
#include <gtest/gtest.h>

#include <vector>

#include "RecordingAudioBackend.h"

namespace {
using Call = RecordingAudioBackend::Call;
using CallLog = RecordingAudioBackend::CallLog;

const uint8_t OGG[] = {'O', 'g', 'g', 'S', 0};
const uint8_t NOISE[] = {'R', 'I', 'F', 'F'};

// Every kind of call, on a W channel and two compressed ones.
void Drive(RecordingAudioBackend& b) {
  b.LoadPcm(7, WaveFormat(), nullptr, 64);
  b.SetVolumeHundredthsDb(7, -1500);
  b.SetPanHundredthsDb(7, 2625);
  b.Play(7);
  b.Play(7);
  b.LoadEncoded(1000, OGG, sizeof OGG);
  b.SetLinearVolume(1000, 90);
  b.Play(1000);
  b.Stop(1000);
  b.LoadEncoded(1001, NOISE, sizeof NOISE);
  b.Play(1001);
  b.Unload(7);
}

const std::vector<Call> DRIVEN = {
    {"LoadPcm", 7, 64}, {"Volume", 7, -1500},     {"Pan", 7, 2625},           {"Play", 7, 0},
    {"Play", 7, 0},     {"LoadEncoded", 1000, 5}, {"LinearVolume", 1000, 90}, {"Play", 1000, 0},
    {"Stop", 1000, 0},  {"LoadEncoded", 1001, 4}, {"Play", 1001, 0},          {"Unload", 7, 0}};
}  // namespace

TEST(RecordingAudioBackend, CallLogOffKeepsTheSameChannelsAndNoCalls) {
  RecordingAudioBackend kept, unlogged(CallLog::OFF);
  Drive(kept);
  Drive(unlogged);
  EXPECT_EQ(kept.Calls(), DRIVEN);
  EXPECT_TRUE(unlogged.Calls().empty());

  for (int channel : {7, 1000, 1001}) EXPECT_EQ(kept.State(channel), unlogged.State(channel)) << channel;
  const auto& ogg = unlogged.State(1000);
  EXPECT_TRUE(ogg.loaded);
  EXPECT_FALSE(ogg.playing);
  EXPECT_EQ(ogg.plays, 1);
  EXPECT_EQ(ogg.linear, 90);
  EXPECT_FALSE(unlogged.State(1001).loaded) << "bytes no decoder takes";
  EXPECT_EQ(unlogged.State(7), RecordingAudioBackend::ChannelState{}) << "unloaded";
}
