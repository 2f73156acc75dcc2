/*
 * Runs the alignment start against a radio over a CAlignLink and uploads its alignment data into
 * an AlignData. RunAlignStart resets the data, opens the port, waits for alignment mode, reads
 * EEPROM words to identify the family and, on the mobile start, check the password, then asks for
 * the preset and hands off to UploadAlignData. The upload reads all words, then the band and
 * settings blocks, the channel blocks in use and the layout's copy blocks, each through
 * UploadBlock. Failures go through Fail, StartFailed or UploadFailed, which end quietly or as
 * cancelled after Esc instead of showing a message.
 */
#include "link/AlignStart.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "model/ConfigFile.h"
#include "model/MessageBox.h"

namespace {
std::string Format(const char* format, int code) {
  char text[64];
  std::snprintf(text, sizeof text, format, code);
  return text;
}

// Shows the message and returns the code unchanged, so callers can pass it straight up as their
// result.
int Fail(const char* format, int code) {
  ShowMessageBox(Format(format, code));
  return code;
}

// A failure after Esc is the user's stop, ended as quietly as Esc while
// waiting for the radio: whatever the line brought meanwhile is not told.
int StartFailed(CAlignLink& link, int code) {
  if (link.Clone().PollEscape()) return kAlignIoError;
  return Fail("special upload error %d\r\n", code);
}

int UploadCancelled(ICloneStatus& status) {
  status.SetStatusLine1("\r\nUpload is aborted. Press any key");
  return kAlignUploadCancelled;
}

// The same during the upload, which tells Esc on its status line.
int UploadFailed(CAlignLink& link, const char* format, int code) {
  if (link.Clone().PollEscape()) return UploadCancelled(link.Clone().Status());
  return Fail(format, code);
}

// The radio's password bytes start at byte 34 of the words buffer and are compared over at most 8
// bytes. Without an askRadioPassword hook, or when the box is cancelled, the password is refused.
bool PasswordAccepted(const AlignStartSettings& settings, const AlignStartHooks& hooks, const AlignData& data) {
  const std::uint8_t* radio = data.words.data() + alignbyte::kPassword;
  const char* known = reinterpret_cast<const char*>(settings.knownPassword.data());
  if (std::strncmp(reinterpret_cast<const char*>(radio), known, 8) == 0) return true;
  std::optional<std::string> entered;
  if (hooks.askRadioPassword) entered = hooks.askRadioPassword();
  return entered && RadioPasswordMatches(*entered, radio);
}

// Reads one block, asked for as wire block `wire`, into the image's block
// `block` with the upload's counter and Esc check.
int UploadBlock(CAlignLink& link, AlignData& data, int block, std::uint8_t wire, int divisor, const char* failFormat) {
  ICloneStatus& status = link.Clone().Status();
  if (link.Clone().PollEscape()) return UploadCancelled(status);
  // Percent of the whole upload; divisor is 165 or 255 by family. For example, mobile block 2
  // shows 3*100/255 = 1, and block 184 shows 185*100/255 = 72.
  const int shown = (block + 1) * 100 / divisor;
  status.SetStatusLine2(Format("%d%% complete  ", shown));
  status.SetProgress(shown);
  const int r = link.ReadRadioBlock(wire, data.Block(block), ReadTrust::kAgreedOnceFaulted);
  if (r != kAlignOk) return UploadFailed(link, failFormat, r);
  // The block is now marked as holding the radio's bytes, with no edits pending.
  data.loaded[static_cast<std::size_t>(block)] = true;
  data.changed[static_cast<std::size_t>(block)] = false;
  return kAlignOk;
}
}  // namespace

// Stores the word low byte first. For example, v = 0x1234 puts 0x34 at byte 2a and 0x12 at byte
// 2a+1, which matches Word().
void AlignData::SetWord(int a, std::uint16_t v) {
  words[static_cast<std::size_t>(2 * a)] = static_cast<std::uint8_t>(v & 0xFF);
  words[static_cast<std::size_t>(2 * a + 1)] = static_cast<std::uint8_t>(v >> 8);
}

void AlignData::TakeLayout(const CloneFamilyLayout& layout) {
  ownOfLayout = layout.map;
}

RadioMemoryMap AlignData::Own() const {
  // The layout's map is used only while its family matches the data's family; otherwise the
  // family's default map is built.
  if (ownOfLayout && ownOfLayout->family == family) return *ownOfLayout;
  return MemoryMapOf(family, family == kPortable ? 0x1A500 : 0x38000, 1, LinkProtocol::kPolled);
}

bool AlignData::HasChannelArea() const { return TuneBlock() >= 0 && LastChannelBlock() >= kAlignFirstChannelBlock; }

void LoadChannelSteps(AlignData& data) {
  static constexpr std::uint32_t kSteps[4][4] = {
      {500, 625, 0, 0}, {500, 625, 250, 0}, {500, 625, 250, 125}, {1000, 1250, 0, 0}};
  const std::uint8_t* block = data.Block(2);
  // The top two bits of block 2's byte 0 choose a row of kSteps. Step k's offset comes from bytes
  // 69+2k and 70+2k: 15 bits of magnitude with bit 7 of the high byte as the sign, so hi 0x80, lo
  // 0x05 gives -5.
  const int code = block[0] >> 6;
  for (int k = 0; k < 4; ++k) {
    const std::uint8_t hi = block[69 + 2 * k];
    const std::uint8_t lo = block[70 + 2 * k];
    const std::int32_t magnitude = (hi & 0x7F) << 8 | lo;
    data.steps[static_cast<std::size_t>(k)] = {kSteps[code][k], (hi & 0x80) ? -magnitude : magnitude};
  }
}

AlignStartSettings CurrentAlignStartSettings(bool manufacturerMode) {
  AlignStartSettings settings;
  settings.manufacturerMode = manufacturerMode;
  settings.currentFamily = g_isPortable ? kPortable : kMobile;
  settings.knownPassword = g_radioPassword;
  settings.layout = CurrentCloneLayout();
  return settings;
}

int RunAlignStart(CAlignLink& link, const AlignStartSettings& settings, const AlignStartHooks& hooks, AlignData& data) {
  CCloneLink& clone = link.Clone();
  ICloneStatus& status = clone.Status();
  // Clears everything a previous start left, including loaded flags and ownOfLayout.
  data = AlignData{};
  data.family = settings.currentFamily;
  link.SetFamily(data.family);
  if (!clone.Port().IsOpen() && !clone.OpenCommPort()) {
    ShowMessageBox("Problem with COM port");
    return kAlignStopped;
  }
  status.SetStatusLine1("switch radio OFF, then");
  status.SetStatusLine2("back ON to start Aignment");
  int r = link.EnterAlignMode();
  // Esc while waiting returns kAlignIoError with no message.
  if (r == kAlignIoError) return r;
  if (r != kAlignOk) return Fail("alignment mode error %d\r\n", r);

  r = link.ReadAlignWords(16, 16, data.words.data());
  if (r == kAlignOk) r = link.ReadAlignWords(1, 124, data.words.data());
  if (r != kAlignOk) return StartFailed(link, r);

  const Family found = IdentifyRadioFamily(data.words.data());
  // An unidentified radio is accepted only in manufacturer mode, and it keeps the current family.
  if (found != kUnknownFamily) {
    data.family = found;
  } else if (!settings.manufacturerMode) {
    status.Beep();
    ShowMessageBox("Hardware configuration mismatched!");
    return kAlignStopped;
  }
  // The link is told the family again, because identification may have changed it.
  link.SetFamily(data.family);

  // The password belongs to the mobile start, whatever radio it found.
  if (settings.currentFamily == kMobile) {
    r = link.ReadAlignWords(17, 20, data.words.data());
    if (r != kAlignOk) return StartFailed(link, r);
    if (!PasswordAccepted(settings, hooks, data)) {
      status.Beep();
      ShowMessageBox("Password mismatched!");
      return kAlignPasswordMismatch;
    }
  }
  // Without an askPreset hook the start goes on to the upload.
  if (hooks.askPreset && !hooks.askPreset(data.family, data.Byte(alignbyte::kFamilyCode))) return kAlignStopped;
  const CloneFamilyLayout& layout = data.family == kPortable ? settings.layout.portable : settings.layout.mobile;
  return UploadAlignData(link, layout, data);
}

int UploadAlignData(CAlignLink& link, const CloneFamilyLayout& layout, AlignData& data) {
  ICloneStatus& status = link.Clone().Status();
  const bool portable = data.family == kPortable;
  const int divisor = portable ? 165 : 255;
  status.SetStatusLine1("Now uploading alignment data. Wait...\r\n");
  status.SetStatusLine2("0% complete  ");
  status.SetProgressRange(divisor);
  status.SetProgress(0);
  data.TakeLayout(layout);

  // Bytes the word read does not fill stay 0xFF.
  data.words.fill(0xFF);
  // What is uploaded is what the window writes back from, and the check word is summed over.
  int r = link.ReadAlignWords(0, 127, data.words.data(), ReadTrust::kAgreedOnceFaulted);
  if (r != kAlignOk) return UploadFailed(link, "special upload error %d\r\n", r);
  // The band and settings blocks and the channels are the image's, the
  // first flash blocks on; the copy's blocks are the radio's, by its map.
  for (int block = 2; block <= (portable ? 4 : 5); ++block) {
    r = UploadBlock(link, data, block, WireBlockOf(block), divisor, "special upload error %d\r\n");
    if (r != kAlignOk) return r;
  }
  // The channel blocks the read takes, by the radio's count where its sends keep it.
  const int last = data.Own().LastChannelBlockInUse(data.Byte(alignbyte::kLastChannelBlock));
  // The smaller of the radio's last channel block in use and the layout's last channel block. For
  // example, 120 against 184 gives 120. A layout without channels gives -1, so the loop below
  // reads nothing.
  data.blockCount = std::min(last, data.LastChannelBlock());
  // From here the progress bar counts toward blockCount, while the percentage text still uses
  // divisor.
  status.SetProgressRange(data.blockCount);
  for (int block = kAlignFirstChannelBlock; block <= data.blockCount; ++block) {
    r = UploadBlock(link, data, block, WireBlockOf(block), divisor, "special upload error %04x\r\n");
    if (r != kAlignOk) return r;
  }
  // The tune points lead the alignment copy.
  const RadioMemoryMap own = data.Own();
  for (int i = 0; i < own.copyBlockCount; ++i) {
    const int block = own.copyBlocks[static_cast<std::size_t>(i)];
    r = UploadBlock(link, data, block, own.WireBlockOf(block), divisor, "special upload error %04x\r\n");
    if (r != kAlignOk) return r;
  }
  // Runs only after block 2 has been read, since the raster comes from it.
  LoadChannelSteps(data);
  status.SetStatusLine2("100% complete  ");
  status.SetProgress(data.blockCount);

  // The check word is recomputed over the uploaded words by the radio's own map.
  link.UpdateChecksumWord(data.words.data(), own);

  data.channelCount = kAlignChannelCount;
  data.channel = 0;
  // The radio is put on channel 0 so that it matches data.channel.
  r = link.SelectChannel(0);
  if (r != kAlignOk) return Fail("channel change error %d\r\n", r);
  return kAlignOk;
}
