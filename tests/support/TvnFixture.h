#pragma once
// A .tvn chart of version 2.9 built byte by byte from the file layout (not by our writer).

#include <gtest/gtest.h>

#include "FileBytes.h"

// A chart of version 2.9 built from the layout tables: Easy has three blocks, Normal one,
// Hard none; a song image and a small image follow.
inline FileBytes BuildChart(uint32_t writerMark = 0) {
  FileBytes f;
  f.U32(0x00030007).Field("tvn", 4).F32(2.9f).U16(4).U16(0).F32(128.0f);
  f.U16(3).U16(5).U16(7).U16(0);
  f.U32(3).U32(1).U32(0);   // events
  f.U32(2).U32(1).U32(0);   // notes
  f.U32(2).U32(1).U32(0);   // last cell
  f.U32(3).U32(1).U32(0);   // blocks
  f.U32(writerMark).Zeros(19).U8(1).U32(3);  // offset 76, reserved, small image flag and size
  f.F32(1.5f).Field("Title", 64).Field("Artist", 32).Field("Editor", 32).Field("lib.tvm", 32);
  f.U32(4);                          // song image size
  f.U32(61).U32(0).U32(0);           // play times
  f.U32(300).U32(0).U32(0).U32(0);   // offsets, patched below
  EXPECT_EQ(f.Size(), 300u);
  // Easy: cell 0 channel 0 fraction 0.75; cell 0 lane 2 division 3 (a, 0, b); cell 2 ch 9 division 1.
  f.U32(0).U16(0).U16(1).F32(0.75f);
  f.U32(0).U16(2).U16(3).U32(0x00A00011).U32(0).U32(0x02000005);
  f.U32(2).U16(9).U16(1).U32(0x04000001);
  const uint32_t normal = uint32_t(f.Size());
  f.U32(1).U16(1).U16(4).F32(0).F32(0).F32(140.0f).F32(0);
  const uint32_t end = uint32_t(f.Size());
  f.PutU32(288, normal);
  f.PutU32(292, end);
  f.PutU32(296, end);
  f.Text("JPEG").Text("BMP");
  return f;
}

