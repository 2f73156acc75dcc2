#pragma once
// Whether the radio the configuration describes takes a setting: the memory
// map of the family's layout (flash start, EEPROM end) says which words and
// blocks a send writes, and the data's product code which words its data
// carries. Every page asks here, so a setting no send would write is shown
// as one the radio does not take instead of being dropped in silence.
#include <string>

#include "model/RadioImage.h"
#include "model/Settings.h"

// Why a full send to the family's configured radio (a factory send in
// manufacturer mode) leaves out what the data keeps at `place`, in words a
// technician reads; empty when it takes all of it, and for a place of no
// image byte.
std::string WhyRadioDoesNotTake(Family family, ImagePlace place);
