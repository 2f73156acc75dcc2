/*
 * Turns the alignment items into command sequences on the alignment link and reads the alignment
 * channels, serial and slider limits out of the uploaded data. Start records the item, its slider
 * and meter limits and the value the radio holds, fills the '3' argument bytes and sends the
 * family's start sequence. Adjust and SendValue move the value, Poll averages meter reads, and Ok
 * sends the family's end steps before StoreValue or StoreTune writes the result. Cancel puts the
 * saved value back and always unkeys. Each of these except Start returns at once unless Start left
 * an item measuring, and Idle ends every measurement.
 */
#include "link/AlignItems.h"

#include <algorithm>
#include <cstdio>

#include "model/BandRecord.h"
#include "model/ChannelRecord.h"
#include "model/ConfigFile.h"
#include "model/Digits.h"
#include "model/MessageBox.h"
#include "model/RadioInfoRecord.h"

namespace {
// Mobile channel records are this many bytes, five to a block: channel c is record c % 5 of block
// kAlignFirstChannelBlock + c / 5.
constexpr std::size_t kMobileRecordSize = 25;
// Image offset of portable slot 0; slot c starts kSlotSize * c bytes further on.
constexpr std::size_t kPortableSlotAt = 0x1C80;
constexpr std::uint8_t kPortableWorkPower = 50;  // the fixed power of the portable deviation items
// Waited after the restart StoreTune asks for, before the channel is selected again.
constexpr std::uint32_t kTuneRestartPauseMs = 2000;

// Items of one kind share their Start, value, Ok and Cancel sequences; kNone makes each of them do
// nothing.
enum class Kind { kNone, kPower, kDeviation, kReference, kReceiver, kRxTune, kVcv };

Kind KindOf(int item) {
  switch (item) {
    case kItemPowerHigh:
    case kItemPowerLowHigh:
    case kItemPowerLowMid:
      return Kind::kPower;
    case kItemMaxDeviation:
    case kItemModBalance:
    case kItemCtcss:
    case kItemDcs:
    case kItemLtr:
    case kItemStdDeviation:
      return Kind::kDeviation;
    case kItemSeqTone:
    case kItemReference:
      return Kind::kReference;
    case kItemTightNoise:
    case kItemThresholdNoise:
    case kItemTightRssi:
    case kItemFullScaleRssi:
      return Kind::kReceiver;
    case kItemRxTune:
      return Kind::kRxTune;
    case kItemTxVcv:
    case kItemRxVcv:
      return Kind::kVcv;
    default:
      return Kind::kNone;
  }
}

// Tone items take the '7' command and load the item with 0xFF, 0 rather than the deviation's third
// byte.
bool IsTone(int item) { return item == kItemCtcss || item == kItemDcs || item == kItemLtr; }

// Which value byte of the '3' arguments an item moves.
std::size_t ArgIndexOf(int item) {
  // Every other item, the three tone items among them, moves byte 2, which Select fills with the
  // mode's tone value.
  if (item == kItemMaxDeviation) return 0;
  if (item == kItemModBalance) return 1;
  if (item == kItemStdDeviation) return 3;
  return 2;
}

// Bytes of the word buffer by bandwidth: {wide, narrow}.
struct ByteByWidth {
  // Indexes into the word buffer; -1 where no byte exists.
  int wide, narrow;
  int Of(bool isWide) const { return isWide ? wide : narrow; }
};

// The word-buffer byte each item adjusts and stores, per family.
ByteByWidth ItemByte(Family family, int item) {
  // Byte numbers differ per family: max deviation is 17 wide and 16 narrow on a portable, 19 and
  // 18 on a mobile. StoreValue takes byte / 2 as the word and an odd byte as its high half, so
  // byte 19 is the high byte of word 9.
  const bool p = family == kPortable;
  switch (item) {
    case kItemPowerHigh: return p ? ByteByWidth{14, 14} : ByteByWidth{16, 16};
    case kItemPowerLowHigh: return {15, 15};
    case kItemPowerLowMid: return {14, 14};
    case kItemMaxDeviation: return p ? ByteByWidth{17, 16} : ByteByWidth{19, 18};
    case kItemModBalance: return p ? ByteByWidth{19, 18} : ByteByWidth{21, 20};
    case kItemCtcss: return p ? ByteByWidth{21, 20} : ByteByWidth{23, 23};
    case kItemDcs: return p ? ByteByWidth{23, 22} : ByteByWidth{22, 22};
    case kItemLtr: return {25, 24};
    case kItemSeqTone: return {30, 30};
    case kItemReference: return p ? ByteByWidth{28, 28} : ByteByWidth{31, 31};
    case kItemStdDeviation: return {223, 222};
    case kItemTightNoise: return {8, 12};
    case kItemThresholdNoise: return {9, 13};
    case kItemTightRssi: return {7, 11};
    case kItemFullScaleRssi: return {6, 10};
    case kItemTxVcv: return {26, 26};
    case kItemRxVcv: return {27, 27};
    // Every item 0 to 17 is listed above, so only an out-of-range number gets -1.
    default: return {-1, -1};
  }
}

// The averaged meter byte an item shows and stores: the signal strength or
// the noise level.
std::size_t MeterByteOf(int item) {
  // The noise items show the averaged byte 2, the others byte 1; Poll picks 3 or 4 for the VCV
  // items itself.
  return item == kItemTightNoise || item == kItemThresholdNoise ? 2 : 1;
}

// Keeps range table entries within one byte, so a slider or meter limit never exceeds 255.
int Clamp255(std::int32_t v) { return std::clamp<std::int32_t>(v, 0, 255); }

// Truncates to the low byte; values reach it from stored bytes or after the clamp to a slider
// maximum of at most 255.
std::uint8_t Byte(int v) { return static_cast<std::uint8_t>(v); }
}  // namespace

// Out-of-range numbers, kItemNone included, exist for neither family; a portable lacks three items
// and a mobile only the STD deviation.
bool AlignItemExists(Family family, int item) {
  if (item < 0 || item >= kItemNone) return false;
  if (family == kPortable) return item != kItemPowerLowMid && item != kItemTxVcv && item != kItemRxVcv;
  return item != kItemStdDeviation;
}

AlignChannelInfo AlignChannelAt(const AlignData& data, int channel) {
  AlignChannelInfo info;
  const std::uint8_t* block2 = data.Block(2);
  const std::uint8_t familyCode = data.Byte(alignbyte::kFamilyCode);
  // The portable slot is decoded by the portable channel record, with the band record unpacked
  // from the start of the image and the family code as model code.
  if (data.family == kPortable) {
    const std::uint8_t* slot = data.image.data() + kPortableSlotAt + CPortableChannelRecord::kSlotSize * channel;
    CPortableBandRecord band;
    band.Unpack(data.image.data());
    ChannelCodecContext ctx;
    ctx.modelCode = familyCode;
    ctx.band = &band;
    CPortableChannelRecord record;
    record.LoadFromSlot(slot, ctx);
    // A slot counts as programmed only when its first byte is not 0xFF and its last byte still
    // lies in a channel block the layout reads.
    const std::size_t slotEnd = kPortableSlotAt + CPortableChannelRecord::kSlotSize * (channel + 1) - 1;
    info.programmed = slot[0] != 0xFF && slotEnd / kBlockSize <= static_cast<std::size_t>(data.LastChannelBlock());
    // Bit 0 of slot byte 14 clear means wide; byte 13 is the tune StoreTune rewrites.
    info.wide = (slot[14] & 1) == 0;
    info.rxStep = record.RxStepCode();
    info.rxMHz = CountToMHz(record.m_rxFrequency);
    info.txMHz = CountToMHz(record.m_txFrequency);
    info.tune = slot[13];
  } else {
    // For example channel 7 is record 2 of block kAlignFirstChannelBlock + 1, starting at byte 50.
    const int block = kAlignFirstChannelBlock + channel / 5;
    const std::uint8_t* r = data.Block(block) + kMobileRecordSize * (channel % 5);
    // Past the layout's channel area lie other blocks, the alignment copy among them.
    info.programmed = r[1] != 0xFF && block <= data.LastChannelBlock();
    // Byte 0: bit 0x40 wide, bits 2-3 the RX step code, bits 0-1 the TX step code.
    info.wide = (r[0] & 0x40) != 0;
    info.rxStep = (r[0] >> 2) & 3;
    const int txStep = r[0] & 3;
    // Family codes whose top three bits are 011 add 40960 to both counts whatever the step;
    // otherwise step code 2 adds 32768. Step code 3 adds 131072 to RX and 81920 to TX on top.
    const bool uhfRaster = (familyCode & 0xE0) == 0x60;
    double rx = r[7] * 256 + r[8];
    rx += uhfRaster ? 40960 : (info.rxStep == 2 ? 32768 : 0);
    if (info.rxStep == 3) rx += 131072;
    // Only the RX count takes the step table's offset.
    rx += data.steps[static_cast<std::size_t>(info.rxStep)].offset;
    double tx = r[15] * 256 + r[16];
    tx += uhfRaster ? 40960 : (txStep == 2 ? 32768 : 0);
    if (txStep == 3) tx += 81920;
    // MHz is the step times 1e-5 times the count; bytes 0x12, 0x34 give 4660, or 45620 with the
    // UHF raster, before offset and step apply.
    info.rxMHz = data.steps[static_cast<std::size_t>(info.rxStep)].step * 1e-5 * rx;
    info.txMHz = data.steps[static_cast<std::size_t>(txStep)].step * 1e-5 * tx;
    info.tune = r[17];
  }
  // IF units per RX step code, scaled by 0.001 to MHz: step code 1 with bytes 0x01, 0x00 gives 256
  // * 6.25 * 0.001 = 1.6 MHz. Bit 7 of the first byte is masked off.
  static constexpr double kIfUnit[4] = {5.0, 6.25, 2.5, 1.25};
  const int k = info.rxStep;
  info.ifMHz = ((block2[69 + 2 * k] & 0x7F) * 256 + block2[70 + 2 * k]) * kIfUnit[k] * 0.001;
  return info;
}

// Empty when the layout keeps no serial; otherwise each of the four offsets is split into the copy
// block (offset / kBlockSize) and the byte within it.
std::string AlignSerialText(const AlignData& data) {
  const RadioMemoryMap own = data.Own();
  if (!own.HasSerialNumber()) return std::string();
  std::uint8_t b[4];
  for (std::size_t i = 0; i < 4; ++i) {
    const std::size_t at = static_cast<std::size_t>(own.serialCopyBytes[i]);
    b[i] = data.Block(own.copyBlocks[at / kBlockSize])[at % kBlockSize];
  }
  return SerialNumberText(b[0], b[1], b[2], b[3]);
}

// A portable takes the portable configuration, any other family the mobile one.
AlignRanges CurrentAlignRanges(const AlignData& data) {
  const CConfigFileBase& config = data.family == kPortable ? static_cast<const CConfigFileBase&>(g_portableConfig)
                                                           : static_cast<const CConfigFileBase&>(g_config);
  return AlignRangesOf(config, data.Byte(alignbyte::kProductCode));
}

AlignRanges AlignRangesOf(const CConfigFileBase& config, std::uint8_t productCode) {
  AlignRanges ranges;
  const bool mobileProduct = IsMobileProductCode(productCode);
  // Entry of the slider and meter limits per item; -1 for none.
  const int slider[kItemNone] = {0, 1, 1, 2, 3, mobileProduct ? 4 : 10, 5, 6, 11, 12, 2, -1, -1, 9, -1, -1, 16, 17};
  // Only the four receiver items and RX Tune take a meter limit from Ranges2(); 255 leaves the
  // others capped at a byte.
  const int meter[kItemNone] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 7, 8, 9, 14, 15, -1, -1};
  for (int i = 0; i < kItemNone; ++i) {
    ranges.slider[static_cast<std::size_t>(i)] =
        slider[i] < 0 ? 0 : Clamp255(config.Ranges()[static_cast<std::size_t>(slider[i])]);
    ranges.meter[static_cast<std::size_t>(i)] =
        meter[i] < 0 ? 255 : Clamp255(config.Ranges2()[static_cast<std::size_t>(meter[i])]);
  }
  return ranges;
}

void CAlignChannelValues::Select(const AlignData& data, int mode) {
  // The bandwidth of the channel shown picks the wide or narrow stored byte for every argument.
  const bool wide = AlignChannelAt(data, data.channel).wide;
  auto stored = [&](int item) { return data.Byte(ItemByte(data.family, item).Of(wide)); };
  bytes_.fill(0);
  bytes_[0] = stored(kItemMaxDeviation);
  bytes_[1] = stored(kItemModBalance);
  // Mode to tone item: 0 DCS, 1 max deviation, 2 CTCSS, 3 LTR.
  const int toneItem[4] = {kItemDcs, kItemMaxDeviation, kItemCtcss, kItemLtr};
  if (data.family == kPortable) {
    // The value slot (8 or 10) lies past the argument bytes, so SetValue never changes what '3'
    // sends.
    valueIndex_ = 8;
    // Mode 1, and mode 4 for the STD deviation, leave byte 2 at zero.
    bytes_[2] = mode >= 0 && mode <= 3 && mode != 1 ? stored(toneItem[mode]) : 0;
    bytes_[3] = stored(kItemStdDeviation);
  } else {
    valueIndex_ = 10;
    // Mode 1 takes byte 222 instead; mode & 3 maps mode 4 to DCS.
    bytes_[2] = mode == 1 ? data.Byte(222) : stored(toneItem[mode & 3]);
  }
}

CAlignSession::CAlignSession(CAlignLink& link, AlignData& data, const AlignRanges& ranges)
    : link_(link), data_(data), ranges_(ranges) {}

bool CAlignSession::MobileProduct() const { return IsMobileProductCode(B(alignbyte::kProductCode)); }

// Returns the code unchanged, so a caller can return Fail(r) as its own result.
int CAlignSession::Fail(int code) {
  char text[48];
  std::snprintf(text, sizeof text, "!! com error !! %d\n", code);
  ShowMessageBox(text);
  return code;
}

int CAlignSession::Cmd(std::uint8_t command, std::initializer_list<std::uint8_t> args) {
  // A radio may key although its answer to '4' was lost or garbled: only a
  // '5' it acknowledged counts as unkeyed.
  if (command == kAlignKey) keyed_ = true;
  // A failed '5' leaves keyed_ set, so Cancel and Unkey send it again.
  const int r = link_.Command(command, args);
  if (r != kAlignOk) return Fail(r);
  if (command == kAlignEndItem) keyed_ = false;
  return kAlignOk;
}

// Computed on each call, so it follows the bandwidth of the channel shown now.
int CAlignSession::ValueByte() const { return ItemByte(data_.family, item_).Of(Channel().wide); }

// Gives Select's mode; items not listed, DCS and the reference ones among them, use mode 0.
int CAlignSession::ModeOf() const {
  switch (item_) {
    case kItemCtcss: return 2;
    case kItemLtr: return 3;
    case kItemMaxDeviation:
    case kItemModBalance: return 1;
    case kItemStdDeviation: return 4;
    default: return 0;
  }
}

bool AlignItemHasPlace(const AlignData& data, int item) { return item != kItemRxTune || data.HasChannelArea(); }

int CAlignSession::Start(int item) {
  // A second Start while measuring, or an item the family lacks, sends nothing and still gives
  // kAlignOk.
  if (Measuring() || !AlignItemExists(data_.family, item)) return kAlignOk;
  if (!AlignItemHasPlace(data_, item)) {
    // Refused before the radio hears of it: its tunes would land in blocks
    // the radio does not have, or in what it keeps there.
    ShowMessageBox(kAlignNoChannelArea);
    return kAlignNoPlace;
  }
  // The meter shows -1 and the sums restart, so nothing from the item before reaches this one.
  item_ = item;
  sliderMax_ = ranges_.slider[static_cast<std::size_t>(item)];
  meterMax_ = ranges_.meter[static_cast<std::size_t>(item)];
  meter_ = -1;
  polls_ = 0;
  sums_.fill(0);
  averagedValid_ = false;
  const Kind kind = KindOf(item);
  // RX Tune starts from the channel's tune byte, other non-receiver items from their stored word
  // byte; receiver items leave value_ as it was.
  if (kind == Kind::kRxTune)
    value_ = Channel().tune;
  else if (kind != Kind::kReceiver)
    value_ = B(ValueByte());
  // Start sends what the radio holds, even above the slider's range, so Ok
  // without a move stores it unchanged; Cancel puts it back.
  savedValue_ = value_;
  if (kind == Kind::kDeviation || kind == Kind::kReference) {
    values_.Select(data_, ModeOf());
    // The deviation value goes into its argument position as well as the value slot, because Ok
    // stores the argument.
    if (kind == Kind::kDeviation) values_[ArgIndexOf(item)] = Byte(value_);
    values_.SetValue(Byte(value_));
  }
  const int r = data_.family == kPortable ? StartPortable() : StartMobile();
  // Polling starts only after the start sequence succeeded.
  if (r == kAlignOk) polling_ = kind == Kind::kReceiver || kind == Kind::kRxTune || kind == Kind::kVcv;
  return r;
}

int CAlignSession::StartMobile() {
  const int item = item_;
  const std::uint8_t v = Byte(value_);
  int r = kAlignOk;
  switch (KindOf(item)) {
    case Kind::kPower:
      // Each chain stops at the first command giving a nonzero result and returns it. Power keys,
      // loads the value as work power with bytes 26 and 28, then loads the item with byte 31.
      if ((r = Cmd(kAlignKey)) || (r = Cmd(kAlignLoadWork, {v, 0, B(26), B(28)}))) return r;
      return Cmd(kAlignLoadItem, {B(31), 0, 0});
    case Kind::kDeviation:
      // Deviation items load byte 14 as the work power, not the slider value.
      if ((r = Cmd(kAlignKey)) || (r = Cmd(kAlignLoadWork, {B(14), 0, B(26), B(28)}))) return r;
      if (item == kItemMaxDeviation) r = Cmd(kAlignLoadItem, {B(31), 0xFF, B(222)});
      if (item == kItemModBalance) r = Cmd(kAlignLoadItem, {B(31), 0, data_.Block(5)[118]});
      if (IsTone(item)) r = Cmd(kAlignLoadItem, {B(31), 0xFF, 0});
      if (r) return r;
      // Mod balance sends '9' with 3 before the channel values.
      if (item == kItemModBalance && (r = Cmd(kAlignItem9, {3}))) return r;
      if ((r = Cmd(kAlignLoadChannel, {values_[0], values_[1], values_[2]}))) return r;
      // Max deviation ends with '6' only on mobile product codes, mod balance with the switch off
      // only on others; tone items end with '7' 2 for CTCSS, 1 for DCS, 3 for LTR.
      if (item == kItemMaxDeviation && MobileProduct()) return Cmd(kAlignItem6, {17, 199});
      if (item == kItemModBalance && !MobileProduct()) return Cmd(kAlignSwitch, {kAlignSwitchOff});
      if (item == kItemCtcss) return Cmd(kAlignItem7, {2});
      if (item == kItemDcs) return Cmd(kAlignItem7, {1});
      if (item == kItemLtr) return Cmd(kAlignItem7, {3});
      return kAlignOk;
    case Kind::kReference:
      // The reference value is sent before the channel values.
      if ((r = Cmd(kAlignKey)) || (r = Cmd(kAlignLoadWork, {B(14), 0, B(26), B(28)})) || (r = SendValue())) return r;
      return Cmd(kAlignLoadChannel, {values_[0], values_[1], values_[2]});
    case Kind::kRxTune:
      // RX Tune never keys: the value goes as the first work byte with byte 27.
      return Cmd(kAlignLoadWork, {v, B(27), 0, B(28)});
    case Kind::kVcv:
      // Only TX VCV keys the transmitter.
      if (item == kItemTxVcv && (r = Cmd(kAlignKey))) return r;
      return SendValue();
    default:
      return kAlignOk;
  }
}

int CAlignSession::StartPortable() {
  const int item = item_;
  int r = kAlignOk;
  switch (KindOf(item)) {
    case Kind::kPower:
      // The portable key takes an argument: 0 here, 2 for tone items and 1 for other deviation
      // items.
      if ((r = Cmd(kAlignKey, {0}))) return r;
      return SendValue();
    case Kind::kDeviation:
      // Sent before keying; OkPortable and CancelPortable send it again afterwards.
      link_.SendRawZero();
      if ((r = Cmd(kAlignKey, {Byte(IsTone(item) ? 2 : 1)})) || (r = Cmd(kAlignLoadWork, {kPortableWorkPower})))
        return r;
      if ((r = Cmd(kAlignLoadItem, {B(28), Byte(item == kItemModBalance ? 0 : 0xFF), 0, 0}))) return r;
      if (item == kItemModBalance && (r = Cmd(kAlignItem9))) return r;
      if ((r = SendValue())) return r;
      if (IsTone(item)) return Cmd(kAlignItem7);
      if (item == kItemMaxDeviation) return Cmd(kAlignItem6);
      return kAlignOk;
    case Kind::kReference:
      if ((r = Cmd(kAlignKey, {0})) || (r = Cmd(kAlignLoadWork, {kPortableWorkPower}))) return r;
      return SendValue();
    case Kind::kRxTune:
      return SendValue();
    default:
      return kAlignOk;
  }
}

// The portable '3': the fourth byte carries the STD deviation only on radios
// whose family code has bit 0x20, 0x0C higher from 0x20 up; the value bytes
// themselves keep the stored value.
int CAlignSession::SendPortableChannelValues() {
  const std::uint8_t d = values_[3];
  const std::uint8_t e =
      (B(alignbyte::kFamilyCode) & 0x20) ? static_cast<std::uint8_t>(d >= 0x20 ? d + 0x0C : d) : std::uint8_t{0};
  return Cmd(kAlignLoadChannel, {values_[0], values_[1], values_[2], e});
}

// What a value change sends, for both families.
int CAlignSession::SendValue() {
  const std::uint8_t v = Byte(value_);
  const bool portable = data_.family == kPortable;
  switch (KindOf(item_)) {
    case Kind::kPower:
      if (portable) return Cmd(kAlignLoadWork, {v});
      return Cmd(kAlignLoadWork, {v, 0, B(26), B(28)});
    case Kind::kDeviation:
      // Both the argument and the value slot follow the slider, so Ok reads the moved value from
      // the argument.
      values_[ArgIndexOf(item_)] = v;
      values_.SetValue(v);
      if (portable) return SendPortableChannelValues();
      return Cmd(kAlignLoadChannel, {values_[0], values_[1], values_[2]});
    case Kind::kReference:
      values_.SetValue(v);
      if (portable) {
        // Portable sequential tone sends the value second after byte 28; the reference sends it
        // first with byte 30.
        if (item_ == kItemSeqTone) return Cmd(kAlignLoadItem, {B(28), v, 0, 0});
        return Cmd(kAlignLoadItem, {v, B(30), 0, 0});
      }
      if (item_ == kItemSeqTone) return Cmd(kAlignLoadItem, {B(31), v, B(222)});
      return Cmd(kAlignLoadItem, {v, 0, 0});
    case Kind::kRxTune:
      if (portable) return Cmd(kAlignLoadWork, {v});
      return Cmd(kAlignLoadWork, {v, B(27), 0, B(28)});
    case Kind::kVcv:
      // RX VCV goes in the second work byte, TX VCV in the third, the other slot 0.
      return Cmd(kAlignLoadWork, {0, Byte(item_ == kItemRxVcv ? v : 0), Byte(item_ == kItemTxVcv ? v : 0), B(28)});
    default:
      return kAlignOk;
  }
}

int CAlignSession::Adjust(int value) {
  // Receiver items have no value to move, so their slider does nothing.
  if (!Measuring() || KindOf(item_) == Kind::kReceiver) return kAlignOk;
  const int previous = value_;
  // A deviation move also changes the channel values Ok stores: a move the
  // radio did not confirm takes both back, so Ok stores the value shown.
  const CAlignChannelValues previousValues = values_;
  // With a slider maximum of 200, 250 sends 200.
  value_ = std::clamp(value, 0, sliderMax_);
  const int r = SendValue();
  if (r != kAlignOk) {
    value_ = previous;
    values_ = previousValues;
  }
  return r;
}

int CAlignSession::Poll() {
  if (!polling_) return kAlignOk;
  std::uint8_t meter[8] = {};
  const int r = link_.ReadMeter(meter);
  if (r != kAlignOk) {
    // A failed read stops polling so the meter stops with it.
    polling_ = false;
    return Fail(r);
  }
  for (std::size_t i = 0; i < sums_.size(); ++i) sums_[i] += meter[i];
  if (++polls_ < kAlignPollsPerDisplay) return kAlignOk;
  // Every kAlignPollsPerDisplay reads the sums become averages: four reads of byte 1 summing to
  // 400 show 100.
  for (std::size_t i = 0; i < sums_.size(); ++i) averaged_[i] = static_cast<std::uint8_t>(sums_[i] / polls_);
  averagedValid_ = true;
  sums_.fill(0);
  polls_ = 0;
  const std::size_t shown = KindOf(item_) == Kind::kVcv ? (item_ == kItemTxVcv ? 3 : 4) : MeterByteOf(item_);
  // The index wraps at the family's meter byte count and the shown value is capped at the item's
  // meter limit.
  meter_ = std::min<int>(averaged_[shown % AlignMeterBytes(data_.family)], meterMax_);
  return kAlignOk;
}

int CAlignSession::StoreValue(std::uint8_t value) {
  const int byte = ValueByte();
  const int word = byte / 2;
  std::uint16_t w = data_.Word(word);
  // Only the item's half of the word changes: byte 19 replaces the high byte of word 9.
  w = (byte & 1) ? static_cast<std::uint16_t>((w & 0x00FF) | value << 8) : static_cast<std::uint16_t>((w & 0xFF00) | value);
  const int r = link_.WriteAlignWord(static_cast<std::uint8_t>(word), w);
  if (r != kAlignOk) {
    // The radio may have taken the word although its answer was wrong or
    // lost: what it holds now is what later checksums must count.
    std::array<std::uint8_t, kAlignWordBytes> back = data_.words;
    if (link_.ReadAlignWords(word, word, back.data(), ReadTrust::kAgreedOnceFaulted) != kAlignOk) {
      ShowMessageBox("!! download error !!\nThe word could not be read back from the radio.\n");
      return r;
    }
    const std::uint16_t held = static_cast<std::uint16_t>(back[2 * word + 1] << 8 | back[2 * word]);
    char text[96];
    std::snprintf(text, sizeof text, "!! download error !!\nRead back from the radio: word %d holds %04X.\n", word, held);
    ShowMessageBox(text);
    data_.SetWord(word, held);
    // The checksum is recomputed over the word the radio holds; its result is not returned, the
    // write's failure is.
    link_.UpdateChecksumWord(data_.words.data(), data_.Own());
    return r;
  }
  data_.SetWord(word, w);
  return link_.UpdateChecksumWord(data_.words.data(), data_.Own());
}

int CAlignSession::Ok() {
  if (!Measuring()) return kAlignOk;
  const Kind kind = KindOf(item_);
  if (kind == Kind::kRxTune) {
    polling_ = false;
    const int r = StoreTune();
    // On failure the item stays measuring, but without polling.
    if (r == kAlignOk) Idle();
    return r;
  }
  // Ok before the first poll reads once, so the average below divides by 1, not 0.
  if (kind == Kind::kReceiver && !averagedValid_ && polls_ == 0) {
    // Ok before the first poll: the level is read now, never taken from the
    // item measured before.
    std::uint8_t meter[8] = {};
    const int m = link_.ReadMeter(meter);
    if (m != kAlignOk) return Fail(m);
    for (std::size_t i = 0; i < sums_.size(); ++i) sums_[i] = meter[i];
    polls_ = 1;
  }
  const bool wasPolling = polling_;
  // Receiver and VCV polling stops during the end steps and comes back if they fail.
  if (kind == Kind::kReceiver || kind == Kind::kVcv) polling_ = false;
  const int r = data_.family == kPortable ? OkPortable() : OkMobile();
  if (r != kAlignOk) {
    // The item goes on measuring, so its meter goes on moving.
    polling_ = wasPolling;
    return r;
  }
  std::uint8_t stored = Byte(value_);
  if (kind == Kind::kReceiver) {
    if (!averagedValid_)
      for (std::size_t i = 0; i < sums_.size(); ++i) averaged_[i] = static_cast<std::uint8_t>(sums_[i] / polls_);
    stored = averaged_[MeterByteOf(item_)];
  } else if (kind == Kind::kDeviation && item_ != kItemCtcss) {
    // Deviation items store their argument byte and CTCSS its value slot; the others store value_.
    stored = values_[ArgIndexOf(item_)];
  } else if (item_ == kItemCtcss) {
    stored = values_.GetValue();
  }
  const int w = StoreValue(stored);
  // The measurement ends whether or not the word was written, since the end steps have already
  // gone out.
  Idle();
  return w;
}

int CAlignSession::OkMobile() {
  int r = kAlignOk;
  switch (KindOf(item_)) {
    case Kind::kDeviation:
      if (IsTone(item_)) {
        if ((r = Cmd(kAlignItem7, {0}))) return r;
      } else if ((r = Cmd(kAlignItem6, {0, 0})) || (r = Cmd(kAlignItem9, {0}))) {
        return r;
      }
      return Cmd(kAlignEndItem);
    case Kind::kReference:
      if ((r = Cmd(kAlignItem6, {0, 0}))) return r;
      return Cmd(kAlignEndItem);
    case Kind::kPower:
    case Kind::kVcv:
      // Both VCV items end with '5', RX VCV although it never keyed.
      return Cmd(kAlignEndItem);
    default:
      return kAlignOk;
  }
}

int CAlignSession::OkPortable() {
  switch (KindOf(item_)) {
    case Kind::kDeviation:
      // The raw zero comes before the portable deviation's '5'.
      link_.SendRawZero();
      return Cmd(kAlignEndItem);
    case Kind::kPower:
    case Kind::kReference:
      return Cmd(kAlignEndItem);
    default:
      return kAlignOk;
  }
}

int CAlignSession::StoreTune() {
  if (!data_.HasChannelArea()) {
    ShowMessageBox(kAlignNoChannelArea);
    return kAlignNoPlace;
  }
  // Point bytes: 0-1 the reference frequency times 10, 2 the tune, 3 the slope above it, 4 the
  // slope at or below it.
  const int tuneBlock = data_.TuneBlock();
  std::uint8_t* points = data_.Block(tuneBlock);
  points[2] = Byte(value_);
  // The tune block goes first; when it fails no channel changes.
  int r = link_.WriteAlignBlock(data_.Own().WireBlockOf(tuneBlock), points);
  if (r != kAlignOk) {
    // Channels tuned against points the radio doesn't have would be worse
    // than none.
    ShowMessageBox("!! download error !!\n");
    return r;
  }
  // Integer division: bytes 0x11, 0x94 give 4500 / 10 = 450.
  const int fRef = (points[0] * 256 + points[1]) / 10;
  const bool portable = data_.family == kPortable;
  // Only the channel blocks the read and the sends take: the tune and
  // adjustment blocks lie outside them.
  const int lastBlock = std::min(data_.blockCount, data_.LastChannelBlock());
  const int channels = std::min(data_.channelCount, portable ? kAlignChannelCount : (lastBlock - kAlignFirstChannelBlock + 1) * 5);
  for (int c = 0; c < channels; ++c) {
    const AlignChannelInfo info = AlignChannelAt(data_, c);
    if (!info.programmed) continue;
    const double f = info.rxMHz;
    const int slope = f > fRef ? points[3] : points[4];
    // Tune 120, slope 20, channel at 460 MHz: 120 + 20 * 10 * 0.1 = 140, clamped to the slider
    // maximum.
    const int tuned = std::clamp(static_cast<int>(points[2] + slope * (f - fRef) * 0.1), 0, sliderMax_);
    std::size_t at = 0;
    std::size_t size = 1;
    if (portable) {
      at = kPortableSlotAt + CPortableChannelRecord::kSlotSize * static_cast<std::size_t>(c);
      // The portable loop ends at the first slot starting past the last channel block.
      if (at / kBlockSize > static_cast<std::size_t>(lastBlock)) break;
      // The whole slot, which may straddle two blocks.
      data_.image[at + 13] = Byte(tuned);
      size = CPortableChannelRecord::kSlotSize;
    } else {
      at = kBlockSize * static_cast<std::size_t>(kAlignFirstChannelBlock + c / 5) + kMobileRecordSize * (c % 5);
      data_.image[at + 17] = Byte(tuned);
    }
    // Both the first and the last block a record touches are marked.
    data_.changed[at / kBlockSize] = true;
    data_.changed[(at + size - 1) / kBlockSize] = true;
  }
  bool allWritten = true;
  for (int b = kAlignFirstChannelBlock; b <= lastBlock; ++b) {
    if (!data_.changed[static_cast<std::size_t>(b)]) continue;
    // A block written clears its mark; failed ones stay marked in data_ for a later StoreTune to
    // send again.
    if (link_.WriteAlignBlock(WireBlockOf(b), data_.Block(b)) == kAlignOk) {
      data_.changed[static_cast<std::size_t>(b)] = false;
    } else {
      allWritten = false;
    }
  }
  r = kAlignOk;
  if (!allWritten) {
    ShowMessageBox("!! download error !!\n");
    r = kAlignWrongReply;
  } else if (const int restart = link_.Restart(true); restart != kAlignOk) {
    ShowMessageBox("!! download error !!\n");
    r = restart;
  }
  link_.Sleep(kTuneRestartPauseMs);
  // The radio is put back on the channel shown in any case; a failure the
  // box above told is not told twice.
  if (const int s = link_.SelectChannel(data_.channel); s != kAlignOk && r == kAlignOk) {
    ShowMessageBox("!! download error !!\n");
    r = s;
  }
  return r;
}

int CAlignSession::Cancel() {
  if (!Measuring()) return kAlignOk;
  polling_ = false;
  cancelResult_ = kAlignOk;
  // On a line that is not answering in step the item's own steps may each
  // take their retries: the transmitter comes off first. Its failure is told
  // by the unkey sent again below.
  unkeyedFirst_ = keyed_ && !link_.LastExchangeClean() && link_.Command(kAlignEndItem) == kAlignOk;
  if (unkeyedFirst_) keyed_ = false;
  if (data_.family == kPortable)
    CancelPortable();
  else
    CancelMobile();
  // Whatever failed before, the transmitter must not stay keyed.
  Step(UnkeyAgain());
  Idle();
  return cancelResult_;
}

int CAlignSession::Unkey() {
  if (Measuring()) return kAlignOk;  // Cancel's to do
  return UnkeyAgain();
}

int CAlignSession::UnkeyAgain() {
  if (!keyed_) return kAlignOk;
  const int r = Cmd(kAlignEndItem);
  // The technician must hear of a transmitter that may still be on.
  if (r != kAlignOk) ShowMessageBox(kAlignStillKeyed);
  return r;
}

void CAlignSession::Step(int result) {
  // Only the first failure is kept; later steps still run.
  if (cancelResult_ == kAlignOk) cancelResult_ = result;
}

void CAlignSession::CancelMobile() {
  const std::uint8_t saved = Byte(savedValue_);
  switch (KindOf(item_)) {
    case Kind::kPower:
      // Power puts the saved work power back; its unkey comes from Cancel's UnkeyAgain.
      Step(Cmd(kAlignLoadWork, {saved, 0, B(26), B(28)}));
      break;
    case Kind::kDeviation:
      if (IsTone(item_)) {
        Step(Cmd(kAlignItem7, {0}));
        Step(Cmd(kAlignLoadItem, {B(31), 0xFF, 0}));
      } else {
        Step(Cmd(kAlignItem6, {0, 0}));
        Step(Cmd(kAlignLoadItem, {B(31), 0xFF, B(222)}));
      }
      // Reselecting from the stored bytes drops any moved value from the arguments.
      values_.Select(data_, ModeOf());
      Step(Cmd(kAlignLoadChannel, {values_[0], values_[1], values_[2]}));
      break;
    case Kind::kReference:
      if (item_ == kItemSeqTone) {
        Step(Cmd(kAlignItem6, {0, 0}));
        Step(Cmd(kAlignLoadItem, {B(31), B(30), B(222)}));
      } else {
        Step(Cmd(kAlignLoadItem, {B(31), 0, 0}));
      }
      values_.Select(data_, ModeOf());
      break;
    case Kind::kRxTune:
      Step(Cmd(kAlignLoadWork, {Channel().tune, B(27), 0, B(28)}));
      break;
    case Kind::kVcv:
      if (item_ == kItemTxVcv) {
        // The '5' is skipped when Cancel already unkeyed before these steps.
        if (!unkeyedFirst_) Step(Cmd(kAlignEndItem));
        Step(Cmd(kAlignLoadWork, {0, 0, B(26), B(28)}));
      } else {
        Step(Cmd(kAlignLoadWork, {0, B(27), 0, B(28)}));
      }
      break;
    default:
      break;
  }
}

void CAlignSession::CancelPortable() {
  const std::uint8_t saved = Byte(savedValue_);
  switch (KindOf(item_)) {
    case Kind::kPower:
    case Kind::kRxTune:
      // Power restores the saved value, RX Tune the channel's stored tune.
      Step(Cmd(kAlignLoadWork, {KindOf(item_) == Kind::kRxTune ? Channel().tune : saved}));
      break;
    case Kind::kDeviation:
      values_.Select(data_, ModeOf());
      Step(SendPortableChannelValues());
      link_.SendRawZero();
      break;
    case Kind::kReference:
      // The reference is sent back by restoring value_ and resending it.
      value_ = saved;
      Step(SendValue());
      break;
    default:
      break;
  }
}

void CAlignSession::Idle() {
  // Value, saved value and meter keep their last numbers for the window.
  item_ = kItemNone;
  polling_ = false;
}

int CAlignSession::StepChannel(int direction) {
  // Channels cannot change while an item is measuring.
  if (Measuring() || direction == 0) return kAlignOk;
  const int count = data_.channelCount;
  int c = data_.channel;
  bool found = false;
  for (int i = 0; i < count; ++i) {
    // Wraps both ways: with 10 channels, one step down from 0 gives ((-1) % 10 + 10) % 10 = 9. At
    // most count steps are taken, so the only programmed channel can be found again, and a count
    // of 0 never divides.
    c = ((c + (direction > 0 ? 1 : -1)) % count + count) % count;
    if (AlignChannelAt(data_, c).programmed) {
      found = true;
      break;
    }
  }
  if (!found) return kAlignOk;
  const int r = link_.SelectChannel(c);
  if (r != kAlignOk) return Fail(r);
  // The shown channel changes only after the radio confirmed the selection.
  data_.channel = c;
  return kAlignOk;
}
