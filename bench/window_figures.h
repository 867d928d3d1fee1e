#pragma once

/// A sitting in the real window: the longest turn of the GUI thread in each step, and the memory.

#include "bench/measured_program.h"
#include "bench/measures.h"

namespace vesko::bench {

/// Opens the first profile from the picker, visits each section and a channel category, searches, scrolls a
/// grid through thousands of cards, orders it anew, opens a film, plays it and goes back, and opens a series.
/// Then it goes back to the picker and opens the profile again, refreshes the list, and plays a film and
/// closes the player, each many times, and says what each of those kept in memory. Needs the real interface,
/// on a display.
Figures measure_window(MeasuredProgram& program);

} // namespace vesko::bench
