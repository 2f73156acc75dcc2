// Send to Radio: the entry, the checks both protocols make of the data, the
// hooks the program runs with, and the commit.
#include "link/RadioSender.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "link/SendShared.h"
#include "model/DataFile.h"
#include "model/Digits.h"
#include "model/FamilyModel.h"
#include "model/FreshStart.h"
#include "model/MessageBox.h"
#include "model/RadioData.h"
#include "model/RadioInfoRecord.h"
#include "model/RadioTakes.h"
#include "model/ScreenData.h"

// Commit sets this only in service mode and only once serial_ has at least kSerialLength
// characters; KeepTakenSerial also sets it after a failed send in which the radio took its number.
std::string g_serviceSerial;  // set by the fresh start below

namespace {
// Empties the production run's serial number, so after a fresh start it is empty again, as before
// the first send.
void FreshServiceSerial() { g_serviceSerial.clear(); }
const FreshStartReset kFreshStart(&FreshServiceSerial);

// True as soon as one channel of the family's data reports IsProgrammed; an empty channel list
// gives false, which stops the send.
bool AnyChannelProgrammedIn(Family family) {
  auto any = [](const auto& channels) {
    return std::any_of(channels.begin(), channels.end(), [](const auto& c) { return c.IsProgrammed(); });
  };
  return family == kPortable ? any(g_portableData.m_channels) : any(g_mobileData.m_channels);
}
}  // namespace

SendSettings CurrentSendSettings(bool manufacturerMode, bool serviceMode) {
  SendSettings settings;
  settings.layout = CurrentCloneLayout();
  settings.family = g_isPortable ? kPortable : kMobile;
  settings.manufacturerMode = manufacturerMode;
  settings.serviceMode = serviceMode;
  settings.unreadBlocks = g_unreadBlocks;
  settings.typedBlocks = g_typedBlocks;
  return settings;
}

SendHooks ModelSendHooks(std::function<std::optional<std::string>(const std::string& digits)> askSerialNumber) {
  SendHooks hooks;
  // g_isPortable is read each time the hook runs, not when the hooks are built, so a family switch
  // after ModelSendHooks is still seen.
  hooks.anyChannelProgrammed = [] { return AnyChannelProgrammedIn(g_isPortable ? kPortable : kMobile); };
  hooks.confirmNarrowband = [] { return ConfirmNarrowbandCaution(); };
  hooks.recordsLeftOut = [] { return GroupsOnWithoutRecordRefusal(CurrentModel()); };
  hooks.packScreens = [](std::uint8_t* image) { return PackScreensToImage(image); };
  hooks.recordsBeyondImage = [](const std::uint8_t* image) {
    return RecordsDifferFromImage(image, g_adjustCopy.data());
  };
  hooks.recordFields = [](Family family) {
    const CGlobalRecord& global = ModelOf(family).global;
    // The cast keeps only the low 8 bits of modelGroup.
    return SendRecordFields{static_cast<std::uint8_t>(global.modelGroup), global.modelByte, global.lastGroupBlock,
                            global.lastChannelBlock};
  };
  hooks.loadAdjustment = [](Family family, const std::uint8_t* image, const std::uint8_t* adjust, int decodeHeader) {
    if (family == kPortable)
      g_portableData.LoadAdjustmentData(image, adjust, decodeHeader);
    else
      g_mobileData.LoadAdjustmentData(image, adjust, decodeHeader);
  };
  hooks.unpackRadioInfo = [](Family family, const std::uint8_t* image, const std::uint8_t* adjust) {
    ModelOf(family).radioInfo.Unpack(ModelOf(family), image, adjust);
  };
  // Only the mobile information record is used, since the service-mode serial number is mobile
  // only.
  hooks.serialText = [] { return g_mobileModel.radioInfo.serialText; };
  hooks.storeSerial = [](const std::string& serial, std::uint8_t* adjust) {
    g_mobileModel.radioInfo.serialText = serial;
    // A null adjust only sets the text; KeepTakenSerial relies on this to keep a number without
    // packing anything.
    if (adjust != nullptr) g_mobileModel.radioInfo.PackSerial(adjust);
  };
  hooks.askSerialNumber = std::move(askSerialNumber);
  hooks.saveCalibration = [] {
    // The snapshot is taken by value when the hook is called; the function it returns writes those
    // values back over both families' tuning bytes and adjustment headers.
    struct Saved {
      std::array<std::uint8_t, 16> mobileTuning, portableTuning;
      MobileAdjustmentHeader mobileAdjust;
      PortableAdjustmentHeader portableAdjust;
    };
    const Saved saved{g_mobileData.m_tuning, g_portableData.m_tuning, g_mobileData.m_adjust, g_portableData.m_adjust};
    return std::function<void()>([saved] {
      g_mobileData.m_tuning = saved.mobileTuning;
      g_portableData.m_tuning = saved.portableTuning;
      g_mobileData.m_adjust = saved.mobileAdjust;
      g_portableData.m_adjust = saved.portableAdjust;
    });
  };
  hooks.saveRecords = [calibration = hooks.saveCalibration] {
    // What the send takes from the radio into the records besides its alignment values.
    struct Saved {
      std::string mobileVersion, mobileSerial, portableVersion, portableSerial;
      // Packing puts the radio's serial number into the copy a save writes.
      std::array<std::uint8_t, kAdjustCopySize> adjustCopy;
    };
    const Saved saved{g_mobileModel.radioInfo.versionText, g_mobileModel.radioInfo.serialText,
                      g_portableModel.radioInfo.versionText, g_portableModel.radioInfo.serialText, g_adjustCopy};
    // calibration() runs here, when saveRecords is called, so both snapshots are taken together;
    // the restore puts the calibration back first, then the texts and g_adjustCopy.
    return std::function<void()>([saved, restoreCalibration = calibration()] {
      restoreCalibration();
      g_mobileModel.radioInfo.versionText = saved.mobileVersion;
      g_mobileModel.radioInfo.serialText = saved.mobileSerial;
      g_portableModel.radioInfo.versionText = saved.portableVersion;
      g_portableModel.radioInfo.serialText = saved.portableSerial;
      g_adjustCopy = saved.adjustCopy;
    });
  };
  return hooks;
}

std::string SerialDigitsFromEntry(const std::string& entered) {
  std::string digits;
  for (const char c : entered)
    if (std::isdigit(static_cast<unsigned char>(c)) && digits.size() < kSerialDigits) digits += c;
  // Left-pads to four, so "123" becomes "0123" and an entry with no digits becomes "0000".
  return std::string(kSerialDigits - digits.size(), '0') + digits;
}

std::string NextSerialDigits(const std::string& digits) {
  // The input is first normalised to four digits, so stoi always sees digits; "9999" gives 10000 %
  // 10000 = 0, padded below to "0000", and "0042" gives "0043".
  const int next = (std::stoi(SerialDigitsFromEntry(digits)) + 1) % 10000;
  const std::string text = std::to_string(next);
  return std::string(kSerialDigits - text.size(), '0') + text;
}

CRadioSender::CRadioSender(CCloneLink& link, const SendSettings& settings, const SendHooks& hooks)
    : link_(link),
      status_(link.Status()),
      settings_(settings),
      hooks_(hooks),
      own_(settings.layout.Of(settings.family).map),
      image_(g_pRadioImage, g_pRadioImage + kImageBufferSize),
      serial_(g_serviceSerial) {}

const CloneFamilyLayout& CRadioSender::Layout() const {
  return settings_.layout.Of(settings_.family);
}

std::uint16_t CRadioSender::ImageWord(int w) const {
  // Words are little-endian: bytes 0x34 at 2w and 0x12 at 2w+1 give 0x1234.
  return static_cast<std::uint16_t>(image_[2u * w + 1] << 8 | image_[2u * w]);
}

void CRadioSender::SetImageWord(int w, std::uint16_t value) {
  image_[2u * w] = static_cast<std::uint8_t>(value & 0xFF);
  image_[2u * w + 1] = static_cast<std::uint8_t>(value >> 8);
}


// ---- SendAll ----

int CRadioSender::SendAll() {
  const int result = Send();
  // Stopped with Esc once the radio's memory had begun to change: the radio
  // is left half-written, and the user is told so.
  if (result == kTransferAborted && markedInvalid_) return link_.ReportFailure(kDownloadError);
  return result;
}

int CRadioSender::Send() {
  // The port is opened only when it is closed; an open port is reused as it is.
  if (!link_.Port().IsOpen() && !link_.OpenCommPort()) {
    ShowMessageBox("Problem with COM port");
    return kTransferFailed;
  }
  return settings_.layout.Streamed() ? StreamedSend() : PolledSend();
}

int CRadioSender::CheckData() {
  // A streamed radio's memory ends before the channel area and its send
  // writes none of it: its own read leaves every channel unprogrammed.
  const bool channelsGo = !settings_.layout.Streamed();
  // A missing hook skips the check instead of refusing.
  if (channelsGo && hooks_.anyChannelProgrammed && !hooks_.anyChannelProgrammed()) {
    status_.Beep();
    ShowMessageBox("RF Ch. #1 has not been programmed.");
    return kTransferFailed;
  }
  if (hooks_.confirmNarrowband && !hooks_.confirmNarrowband()) return kTransferFailed;
  // The packing runs again once the radio's alignment data is in; its
  // refusals are found now, before anything goes to the radio.
  const bool packs = settings_.layout.Streamed() || settings_.manufacturerMode || !Layout().romEditorMode;
  const std::string leftOut = packs && hooks_.recordsLeftOut ? hooks_.recordsLeftOut() : std::string();
  if (!leftOut.empty()) {
    status_.Beep();
    ShowMessageBox(leftOut);
    return kTransferFailed;
  }
  if (packs && hooks_.packScreens) {
    // Packing runs on a throwaway copy, so image_ is still unpacked when the protocol packs it for
    // real.
    std::vector<std::uint8_t> trial(image_);
    if (hooks_.packScreens(trial.data()) == 0) return kTransferFailed;
  }
  return kTransferDone;
}

// ---- commit ----

void CRadioSender::Commit() {
  std::memcpy(g_pRadioImage, image_.data(), kImageBufferSize);
  // Outside service mode, or while serial_ is shorter than eight characters, the previous serial
  // number stays.
  if (settings_.serviceMode && serial_.size() >= kSerialLength) g_serviceSerial = serial_;
}

void CRadioSender::KeepTakenSerial() {
  if (!serialTaken_) return;
  g_serviceSerial = serial_;
  if (hooks_.storeSerial) hooks_.storeSerial(serial_, nullptr);
}

int SendToRadio(CCloneLink& link, const SendSettings& settings, const SendHooks& hooks) {
  // Both snapshots are taken before the sender copies the image and before anything changes.
  const std::function<void()> restore = hooks.saveRecords ? hooks.saveRecords() : std::function<void()>();
  const std::function<void()> settle = hooks.saveCalibration ? hooks.saveCalibration() : std::function<void()>();
  CRadioSender sender(link, settings, hooks);
  const int result = sender.SendAll();
  if (result == kTransferDone) {
    sender.Commit();
    // After success the calibration values go back too, so the next send starts from the open data
    // and not from this radio.
    if (settle) settle();
  } else {
    if (restore) restore();
    // This runs after restore, because restore puts back the old serial text, which would
    // otherwise overwrite the number kept here.
    sender.KeepTakenSerial();
  }
  return result;
}
