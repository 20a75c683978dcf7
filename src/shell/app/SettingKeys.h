#pragma once
// The keys of the editor's settings file and their defaults. Every part of the editor reads its
// own; the preferences dialog writes them and the window then tells every part to re-read.

namespace SettingKeys {
// Seconds between recovery copies while the chart is modified; 0 turns autosave off.
inline constexpr const char* AUTOSAVE_INTERVAL = "autosave/intervalSeconds";
inline constexpr int AUTOSAVE_INTERVAL_DEFAULT = 60;
// Earlier versions kept per chart by saves.
inline constexpr const char* HISTORY_VERSIONS = "history/versions";
inline constexpr int HISTORY_VERSIONS_DEFAULT = 20;
// The sound output: the device name (empty: the system's default) and the buffer in frames.
inline constexpr const char* AUDIO_DEVICE = "audio/device";
inline constexpr const char* AUDIO_BUFFER_FRAMES = "audio/bufferFrames";
inline constexpr int AUDIO_BUFFER_FRAMES_DEFAULT = 256;
// The height of the chart view's note labels in pixels of the screen (the view draws them in
// device pixels: twice as many on a screen at twice the density), MIN..MAX.
inline constexpr const char* LABEL_FONT_PIXELS = "view/labelFontPixels";
inline constexpr int LABEL_FONT_PIXELS_DEFAULT = 10;
inline constexpr int LABEL_FONT_PIXELS_MIN = 9, LABEL_FONT_PIXELS_MAX = 24;
// The frames-per-second read-out over the chart view.
inline constexpr const char* SHOW_FRAME_RATE = "view/showFrameRate";
inline constexpr bool SHOW_FRAME_RATE_DEFAULT = false;
// How many recent charts the File menu lists.
inline constexpr const char* RECENT_COUNT = "files/recentCount";
inline constexpr int RECENT_COUNT_DEFAULT = 4;
// The folder the file dialogs start in.
inline constexpr const char* LAST_FOLDER = "files/lastFolder";
// The interface language: empty follows the system, otherwise a locale name ("en", "ko").
inline constexpr const char* LANGUAGE = "ui/language";
// Test play: the keys of lanes 1..7 (portable key-sequence texts; no key twice), the note speed
// (hi-speed, a factor of the base falling speed), the sound's and the keyboard's own delays in
// milliseconds (what the player hears and presses is judged that much earlier), the lanes that
// play themselves (bit 0 lane 1) and the judgement windows ("25,60,100,150": PERFECT, GREAT,
// GOOD and BAD in milliseconds).
inline constexpr const char* PLAY_KEYS = "play/keys";
inline constexpr const char* PLAY_KEYS_DEFAULT = "S,D,F,Space,J,K,L";
inline constexpr const char* PLAY_HI_SPEED = "play/hiSpeed";
inline constexpr double PLAY_HI_SPEED_DEFAULT = 1.0;
inline constexpr double PLAY_HI_SPEED_MIN = 0.25, PLAY_HI_SPEED_MAX = 8.0, PLAY_HI_SPEED_STEP = 0.25;
inline constexpr const char* PLAY_AUDIO_OFFSET_MS = "play/audioOffsetMs";
inline constexpr const char* PLAY_INPUT_OFFSET_MS = "play/inputOffsetMs";
inline constexpr int PLAY_OFFSET_MS_MIN = -500, PLAY_OFFSET_MS_MAX = 500;
inline constexpr const char* PLAY_AUTOPLAY_LANES = "play/autoplayLanes";
inline constexpr const char* PLAY_WINDOWS_MS = "play/windowsMs";
inline constexpr const char* PLAY_WINDOWS_MS_DEFAULT = "25,60,100,150";
}  // namespace SettingKeys
