// The memory editor's "only one block": the polled send narrowed to the one
// block typed, with the words of that block and nothing else.
#include "link/RadioSender.h"

#include <cctype>

#include "link/SendShared.h"
#include "model/Digits.h"

namespace {
// An EEPROM block holds 64 words.
constexpr int kWordsPerBlock = static_cast<int>(kBlockSize / 2);
constexpr const char* kParameterError = "Parameter Error";
constexpr const char* kBlockNotRead = "Block not read: Read from Radio first";
}  // namespace

int ParseBlockNumber(const std::string& text, int blockCount) {
  if (text.empty()) return -1;
  long long value = 0;
  for (const char c : text) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return -1;
    const int digit = CharToHexValue(c);
    value = value * 16 + digit;
    // Digits only ever make the number bigger: stop before it can wrap.
    if (value >= blockCount) return -1;
  }
  return static_cast<int>(value);
}

int CRadioSender::TypedBlock(int& block) {
  const std::string& text = *settings_.oneBlockText;
  if (text.empty()) return link_.ReportFailure(" No input address ");
  // Only a block the radio of this family and layout has.
  const std::vector<int> blocks = own_.Blocks();
  block = ParseBlockNumber(text, blocks.empty() ? 0 : blocks.back() + 1);
  if (block < 0 || !own_.HasBlock(block)) return link_.ReportFailure(kParameterError);
  // The image holds the fill there, not the radio's bytes: it would write them over.
  if (settings_.unreadBlocks.test(static_cast<std::size_t>(own_.FileBlockOf(block)))) {
    link_.ReportFailure(kParameterError);
    status_.SetStatusLine2(kBlockNotRead);
    return kTransferFailed;
  }
  return kTransferDone;
}

int CRadioSender::PlanStreamedBlock(int blockTotal, int& block) {
  const int r = TypedBlock(block);
  if (r != kTransferDone) return r;
  // A block past those the radio takes in a stream can't be written this way.
  if (block >= blockTotal) return link_.ReportFailure(kParameterError);
  return kTransferDone;
}

int CRadioSender::PlanOneBlock(PolledPlan& plan) {
  int block = 0;
  const int r = TypedBlock(block);
  if (r != kTransferDone) return r;
  plan.displayTotal = block + 1;
  plan.counterStart = block;
  // An EEPROM block carries its own words; any other block is itself, from
  // where the data file keeps it.
  plan.writesWords = block <= own_.lastEepromBlock;
  plan.firstWord = block * kWordsPerBlock;
  plan.lastWord = block * kWordsPerBlock + kWordsPerBlock - 1;
  plan.blocks.clear();
  if (!plan.writesWords) plan.blocks.push_back(block);
  // The block carries its own words and nothing else: no patches; it goes
  // out whatever the records say is in use.
  plan.writesPatches = false;
  plan.skipsUnusedBlocks = false;
  return kTransferDone;
}
