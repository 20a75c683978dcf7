#pragma once
// The chart header of an imported chart: title, artist and editor from the source's #TITLE,
// #ARTIST and #MAKER in the chart's code page, the genre nearest to #GENRE, the start tempo.

#include <string>

#include "BmsChanges.h"
#include "BmsSource.h"
#include "ChartHeader.h"

// The title without a trailing difficulty mark: a bracketed "[...]", "(...)" or "-...-" that holds
// a word such as BEGINNER, NORMAL, HYPER, ANOTHER, INSANE, EASY, HARD, EX or LIGHT (or the EZ, NM
// and HD that export writes). Other brackets stay.
std::string TitleWithoutDifficulty(const std::string& title);

// The index in the genre list nearest to the source's genre text ("Etc." when none is near).
int NearestGenre(const std::string& genre);

// Fills the header's texts, genre and tempo from `source`; an empty artist or editor becomes
// "Unknown" and an empty title the file's name (reported as empty-name), characters the code page
// cannot hold become '?' (text-not-representable).
void ApplyBmsHeader(const BmsSource& source, double startBpm, ChartHeader& header, BmsChangeLog& changes);
