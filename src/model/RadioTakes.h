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

// Whether that send writes group g's on bit but not its record (a stream
// carries the group bits and only the first 64 groups' records): a group
// switched on there would reach the radio on with whatever record the
// radio keeps in its slot, on no channel when it was never given one.
bool SendLeavesOutRecordOfGroupOn(const CFamilyModel& model, int g);
// Whether that send leaves out group g's record (its slot).
bool SendLeavesOutGroupRecord(const CFamilyModel& model, int g);
// The zones' groups switched on where that send leaves out their record,
// in order.
std::vector<int> GroupsOnWithoutRecord(const CFamilyModel& model);
// Group numbers as a technician reads them, 1-based, runs joined: "group
// 66", "groups 65 to 68", "groups 3, 65 to 68 and 70".
std::string GroupNumbersText(const std::vector<int>& groups);
// What a send says, before it writes anything, of data that has such groups
// (it sends none of it); empty for none.
std::string GroupsOnWithoutRecordRefusal(const CFamilyModel& model);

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
