#pragma once
// Whether the radio the configuration describes takes a setting: the memory
// map of the family's layout (flash start, EEPROM end) says which words and
// blocks a send writes, and the data's product code which words its data
// carries. Every page asks here, so a setting no send would write is shown
// as one the radio does not take instead of being dropped in silence, and
// every edit ends here, so none changes what the radio does not take.
#include <string>
#include <vector>

#include "model/RadioImage.h"
#include "model/Settings.h"

class CFamilyModel;

// Why a full send to the family's configured radio (a factory send in
// manufacturer mode) leaves out what the data keeps at `place`, in words a
// technician reads; empty when it takes all of it, and for a place of no
// image byte.
std::string WhyRadioDoesNotTake(Family family, ImagePlace place);

// Puts every setting the records of the family shown keep in an image byte
// that send leaves out back to what the image holds (the file as loaded,
// read or last saved), whichever edit changed it: a Default choice fanned
// out, a group count that would switch a zone off, a zone copied. The bytes
// the send takes keep the edit; another family's model is left alone.
void KeepNotTakenSettings(CFamilyModel& model);

// The end of every edit of the current family's records: what its radio
// does not take is put back (KeepNotTakenSettings) and the data is marked
// changed.
void RecordsEdited();

// What a page says once over the settings it shows greyed for the reasons
// given (one per setting): the layout's own words when the radio has no place
// for any of them, else how many a send leaves out; empty for none.
std::string LeftOutNote(Family family, const std::vector<std::string>& reasons);
