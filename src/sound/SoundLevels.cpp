/*
 * Converts volume and pan levels to hundredths of a decibel and those to linear gains; a pan
 * attenuates only one side.
 */
#include "SoundLevels.h"

#include <cmath>

int VolumeLevelToHundredthsDb(int level) { return static_cast<int>((100.0 - level * 6.25) * -30.0); }

int PanLevelToHundredthsDb(int level) { return static_cast<int>((100.0 - level * 12.5) * -30.0); }

// -600 gives 10^-0.3, about 0.501.
double GainFromHundredthsDb(int hundredthsDb) { return std::pow(10.0, hundredthsDb / 2000.0); }

SideGains PanGains(int hundredthsDb) {
  SideGains g;
  if (hundredthsDb < 0) g.right = GainFromHundredthsDb(hundredthsDb);
  if (hundredthsDb > 0) g.left = GainFromHundredthsDb(-hundredthsDb);
  return g;
}
