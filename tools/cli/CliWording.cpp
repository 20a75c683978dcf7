/*
 * Maps each message or caption the editor's code shows to the English the tool prints, by exact
 * lookup in one fixed table, and passes any text with no entry through unchanged. Matching is
 * whole-string and case-sensitive, so each variant needs its own entry, as the two save questions
 * (one with a leading space) do. The function keeps no state beyond the table, so calls may come
 * in any order.
 */
#include "CliWording.h"

#include <map>

std::string CliWording(const std::string& text) {
  // A function-local static, built once on the first call and only read afterwards. Several source
  // texts may share one English text: three save questions all give the same sentence.
  static const std::map<std::string, std::string> ENGLISH = {
      {"Would you like to save file?", "Save changes to this chart?"},
      {"It saves a work?", "Save changes to this chart?"},
      {" It saves a work?", "Save changes to this chart?"},
      {"Caution", "Warning"},
      {"Confirmation", "Information"},
      {"Please choose the category.", "Please choose a genre before saving."},
      {"Please input the song to producer.", "Please enter the artist before saving."},
      {"Please input the note to manufacture the person.", "Please enter the chart's author before saving."},
      {"After the hypothesis note please store up.", "Place notes in the Easy level before saving."},
      {"It is failed to save wave files.", "The WAV samples could not be saved."},
      {"It is failed to save ogg files.", "The compressed samples could not be saved."},
      {"Not Kip's Sound Library.", "This file is not a KSL sound library."},
      {"Memory Failed.", "Out of memory."},
      {"File Read Failed.", "The file could not be read."},
      {"CreateFromMemory Failed.", "A sample could not be loaded."},
      {"Failed loading wave file", "The WAV file could not be loaded."},
      {"Failed loading Ogg file", "The compressed sample could not be loaded."},
      {"LoadWaveFiles Failed.", "The WAV samples of the library could not be loaded."},
      {"Failed loading image file", "The picture could not be loaded."},
      {"Failed loading BMP image file", "The BMP picture could not be loaded."},
      {"Because this file way material does not exist, therefore deletion way material(.Tsp).\n(Please refer to "
       "NoPath.Inf file.)",
       "Some samples have no file on disk, so the sample path list (.tsp) was removed.\n(NoPath.inf lists them.)"},
      {"Select the fodler that ABM files are included", "Select the folder that holds the ABM pictures"},
      {"File is saved.", "Chart saved."},
  };
  // std::map::find compares whole strings, so "Caution" is replaced but "Caution:" or "caution"
  // comes back exactly as given.
  const auto found = ENGLISH.find(text);
  return found == ENGLISH.end() ? text : found->second;
}
