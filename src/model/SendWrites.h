#pragma once
// What a send writes other than the data as it stands: the words the radios
// of the patched layouts get with settings of their own, bit 0 of the
// display options every polled send sets, block 3's mode bits on the big
// mobile flash, and how many blocks a stream carries. The sends apply these
// and the memory map answers from them (RadioMemoryMap::SendPatches,
// SentBlockEdit, SendKeepsByte, StreamCarries), so the memory editor takes
// no byte a send would write otherwise.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "model/RadioImage.h"

// One change to an image byte before it goes: byte := (byte AND keep) OR set.
struct ByteEdit {
  std::uint16_t offset = 0;
  std::uint8_t keep = 0xFF;
  std::uint8_t set = 0;
  std::uint8_t Applied(std::uint8_t byte) const { return static_cast<std::uint8_t>((byte & keep) | set); }
};

// A word the radio of a patched layout gets with settings of its own. P is
// the family's own condition (mobile: a mobile product code; portable: a
// model that can dial).
struct WordPatch {
  std::uint8_t word;
  bool onlyIfP;
  std::uint16_t sendBits;  // set in the word as sent, not in the image
  std::array<ByteEdit, 2> ifP;
  std::array<ByteEdit, 2> ifNotP;
};

// Past its user words a polled send writes a mobile radio's word 122 from the
// data.
inline constexpr int kMobileLaterWord = 122;

// Bit 0 of the display options is set in the image by every polled send.
inline constexpr std::size_t kDisplayOptionsByte = 182;
inline constexpr std::uint8_t kDisplayOptionsSentBit = 0x01;

// The patches of a family's radio on a flash start; empty where it gets none.
std::span<const WordPatch> SendPatchesOf(Family family, std::uint32_t flashRomStart);
// The edit of an image byte of `block` a polled send outside manufacturer
// mode makes as the block goes (the image keeps its byte); none for most.
std::optional<ByteEdit> SentBlockEditOf(Family family, std::uint32_t flashRomStart, int block);
// The blocks a streamed send carries, numbered from 0 (its header byte).
int StreamedSendBlocks(bool manufacturerMode);
