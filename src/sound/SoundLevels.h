#pragma once
// The scales between a note's volume and pan levels and the output: levels become hundredths of
// a decibel (the numbers the sample bank hands to the back-end), which become linear gains.

// Volume level 0..16 (16 full): (100 - level * 6.25) * -30, truncated toward zero.
// 16 gives 0, 8 gives -1500, 1 gives -2812, 0 gives -3000.
int VolumeLevelToHundredthsDb(int level);
// Pan level 0..16 (8 centre): (100 - level * 12.5) * -30, truncated toward zero.
// 8 gives 0, 1 gives -2625 (left), 15 gives 2625 (right), 0 gives -3000, 16 gives 3000.
int PanLevelToHundredthsDb(int level);

// 10^(dB / 20) for hundredths of a decibel; 0 gives 1.0.
double GainFromHundredthsDb(int hundredthsDb);
// Per-side gains of a pan value: the side opposite the pan is attenuated by |pan|, the other
// keeps full level (a negative pan attenuates the right side).
struct SideGains {
  double left = 1.0;
  double right = 1.0;
};
SideGains PanGains(int hundredthsDb);
