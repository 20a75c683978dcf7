// OGG Vorbis through vorbisfile and MP3 through mpg123, both from the bytes in memory.

#include <mpg123.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

#include "DecodedSample.h"

namespace {

// A read cursor over bytes held in memory, shared by the vorbisfile and mpg123 callbacks.
struct MemoryStream {
  const uint8_t* data;
  size_t size;
  size_t pos = 0;
};

size_t ReadMemory(void* dst, size_t size, size_t count, void* source) {
  auto* s = static_cast<MemoryStream*>(source);
  // Copies no more than the bytes that are left. With size 4, count 10 and 6 bytes left, it copies
  // 6 bytes and returns 1 whole item.
  const size_t n = std::min(size * count, s->size - s->pos);
  std::memcpy(dst, s->data + s->pos, n);
  s->pos += n;
  return size ? n / size : 0;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
  auto* s = static_cast<MemoryStream*>(source);
  const ogg_int64_t base = whence == SEEK_SET   ? 0
                           : whence == SEEK_CUR ? static_cast<ogg_int64_t>(s->pos)
                                                : static_cast<ogg_int64_t>(s->size);
  const ogg_int64_t to = base + offset;
  // A target before the start or past the end is refused with -1 and leaves the position as it
  // was.
  if (to < 0 || to > static_cast<ogg_int64_t>(s->size)) return -1;
  s->pos = static_cast<size_t>(to);
  return 0;
}

long TellMemory(void* source) { return static_cast<long>(static_cast<MemoryStream*>(source)->pos); }

// The same stream for mpg123's reader: seekable, so that it finds the LAME tag's gapless figures.
mpg123_ssize_t ReadForMpeg(void* source, void* dst, size_t size) {
  // mpg123 asks for bytes, so the read uses item size 1 and the byte count comes back as is.
  return static_cast<mpg123_ssize_t>(ReadMemory(dst, 1, size, source));
}
off_t SeekForMpeg(void* source, off_t offset, int whence) {
  if (SeekMemory(source, static_cast<ogg_int64_t>(offset), whence) != 0) return -1;
  // mpg123 expects the new absolute offset back, where vorbisfile expects only 0.
  return static_cast<off_t>(static_cast<MemoryStream*>(source)->pos);
}

// A mono frame is copied to both sides. With more than two channels, the stride skips everything
// past the second.
void AppendInterleaved(const int16_t* pcm, size_t frames, int channels, std::vector<float>& out) {
  for (size_t i = 0; i < frames; ++i) {
    const float left = pcm[i * channels];
    out.push_back(left);
    out.push_back(channels > 1 ? static_cast<float>(pcm[i * channels + 1]) : left);
  }
}

bool DecodeVorbis(const uint8_t* data, size_t size, DecodedSample& out) {
  MemoryStream stream{data, size};
  // There is no close callback, because the stream lives on this function's stack.
  const ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
  OggVorbis_File file;
  if (ov_open_callbacks(&stream, &file, nullptr, 0, callbacks) != 0) return false;
  const vorbis_info* info = ov_info(&file, -1);
  const int channels = info ? info->channels : 0;
  const int rate = info ? static_cast<int>(info->rate) : 0;
  std::vector<float> frames;
  bool ok = channels > 0 && rate > 0;
  char buffer[8192];
  int section = 0;
  while (ok) {
    // These are vorbisfile's arguments for little-endian (0), 16-bit words (2), signed (1) output.
    const long got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section);
    if (got == 0) break;
    if (got == OV_HOLE) continue;  // a gap in the stream: the decoder resynchronises
    if (got < 0) {
      ok = false;
      break;
    }
    // A chained stream may change its layout between sections: the first one's is kept.
    const vorbis_info* now = ov_info(&file, section);
    // Breaking here leaves ok true, so the frames decoded so far are kept.
    if (!now || now->channels != channels || now->rate != rate) break;
    // Bytes become frames: 8192 bytes of stereo are 2048 frames.
    AppendInterleaved(reinterpret_cast<const int16_t*>(buffer), static_cast<size_t>(got) / (2 * channels),
                      channels, frames);
  }
  // The decoder is released on both the success path and the failure path.
  ov_clear(&file);
  if (!ok) return false;
  out.frames = ResampleStereo(frames, rate);
  return true;
}

bool DecodeMpeg(const uint8_t* data, size_t size, DecodedSample& out) {
#if MPG123_API_VERSION < 46
  // Older mpg123 versions need their global init before any handle is made.
  mpg123_init();
#endif
  int error = 0;
  mpg123_handle* mh = mpg123_new(nullptr, &error);
  if (!mh) return false;
  // Gapless: the encoder's delay and padding (named in the LAME tag) are left out, so a sample
  // starts sounding where its WAV original did.
  mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0);
  // 16-bit output at whatever rate and channel count the stream has.
  mpg123_format_none(mh);
  // Every rate mpg123 supports is enabled for mono and stereo, always as signed 16-bit, so the
  // buffer can be read as int16_t.
  const long* rates = nullptr;
  size_t rateCount = 0;
  mpg123_rates(&rates, &rateCount);
  for (size_t i = 0; i < rateCount; ++i)
    mpg123_format(mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  std::vector<float> frames;
  long rate = 0;
  int channels = 0, encoding = 0;
  MemoryStream stream{data, size};
  // A custom reader over the memory stream replaces file I/O. There is no cleanup callback,
  // because the stream is on the stack.
  bool ok = mpg123_replace_reader_handle(mh, ReadForMpeg, SeekForMpeg, nullptr) == MPG123_OK &&
            mpg123_open_handle(mh, &stream) == MPG123_OK;
  unsigned char buffer[16384];
  while (ok) {
    size_t got = 0;
    const int r = mpg123_read(mh, buffer, sizeof buffer, &got);
    // A format change carries no data. The first layout is recorded, and a later different one
    // stops decoding while keeping what was decoded so far.
    if (r == MPG123_NEW_FORMAT) {
      long newRate = 0;
      int newChannels = 0;
      mpg123_getformat(mh, &newRate, &newChannels, &encoding);
      if (rate != 0 && (newRate != rate || newChannels != channels)) break;  // keep the first layout
      rate = newRate;
      channels = newChannels;
      continue;
    }
    // Output that arrives before any format is known (channels still 0) is dropped.
    if (got > 0 && channels > 0)
      AppendInterleaved(reinterpret_cast<const int16_t*>(buffer), got / (2 * static_cast<size_t>(channels)),
                        channels, frames);
    if (r == MPG123_DONE) break;
    // Any other return code ends the loop as a failure.
    if (r != MPG123_OK) ok = false;
  }
  mpg123_close(mh);
  mpg123_delete(mh);
  // A stream that produced no frames counts as a failure.
  if (!ok || rate <= 0 || frames.empty()) return false;
  out.frames = ResampleStereo(frames, static_cast<int>(rate));
  return true;
}

}  // namespace

bool DecodeCompressed(const uint8_t* data, size_t size, DecodedSample& out) {
  if (!data || size == 0) return false;
  // The "OggS" capture pattern selects Vorbis. Any other bytes go to mpg123, which decides whether
  // it can read them.
  if (size >= 4 && std::memcmp(data, "OggS", 4) == 0) return DecodeVorbis(data, size, out);
  return DecodeMpeg(data, size, out);
}
