#include "ServedFile.h"

#include <vector>

#include "model/DataFile.h"
#include "model/RadioImage.h"

namespace {
void PutWord(std::vector<std::uint8_t>& memory, int word, std::uint16_t value) {
  memory[2 * static_cast<std::size_t>(word)] = static_cast<std::uint8_t>(value & 0xFF);
  memory[2 * static_cast<std::size_t>(word) + 1] = static_cast<std::uint8_t>(value >> 8);
}

// A streamed radio that has been aligned: its version, alignment and tuning words (2..14),
// sequential tone deviation and reference frequency (word 15), hardware byte
// and validity marker are its own, not the file's, and its
// check word (word 1) holds the byte sum of words 2..12 beside its product code.
void GiveOwnWords(std::vector<std::uint8_t>& memory, int eepromEnd) {
  static constexpr std::uint16_t kAligned[] = {0xD7F1, 0xA6BD, 0x8C42, 0x5E19, 0x7A33, 0x4B6C,
                                               0x9D07, 0x6E58, 0x3FA4, 0xC215, 0x1E8B, 0x2B96, 0x47E0};
  PutWord(memory, 0, 0x0312);
  for (int w = 2; w <= 14; ++w) PutWord(memory, w, kAligned[w - 2]);
  PutWord(memory, 15, 0x3F92);
  memory[area::kHardwareByte] = 0xBB;
  PutWord(memory, eepromEnd, 0xA55A);
  std::uint8_t sum = 0;
  for (std::size_t i = 4; i <= 25; ++i) sum = static_cast<std::uint8_t>(sum + memory[i]);
  memory[2] = sum;
}
}  // namespace

std::unique_ptr<CSimRadio> RadioServingFile(const std::string& path, SimProtocol protocol, int eepromEnd) {
  if (!AllocateRadioImage() || g_dataFile.LoadDataFile(path, ".") != 1) return nullptr;
  std::vector<std::uint8_t> memory(g_pRadioImage, g_pRadioImage + kImageBufferSize);
  if (protocol == SimProtocol::kStreamed) GiveOwnWords(memory, eepromEnd);
  const int lastEeprom = eepromEnd == 63 ? 0 : 1;
  auto radio = std::make_unique<CSimRadio>(protocol, memory, lastEeprom, lastEeprom + 57);
  radio->SetFamily(FamilyOfCode(memory[area::kFamilyCode]) == kPortable);
  return radio;
}
