#pragma once
// Read from Radio without its dialog: the streamed read (the radio pushes
// its blocks) and the polled read (words and blocks asked for with the
// 0xF0/0xF2 frames), identification, the radio password and the adjustment
// copy. Everything lands in a scratch image first; the program's image, its
// adjustment copy and its family change only when the whole read succeeded.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "link/CloneLink.h"
#include "model/ConfigFile.h"
#include "model/RadioImage.h"

// One family's share of the configured layout: its radio's memory map, and
// whether the clone was started from the memory editor.
struct CloneFamilyLayout {
  RadioMemoryMap map = MemoryMapOf(kMobile, 0x38000, 1, LinkProtocol::kPolled);
  bool romEditorMode = false;
};

struct CloneLayout {
  int comPortIndex = 0;
  CloneFamilyLayout mobile;
  CloneFamilyLayout portable{.map = MemoryMapOf(kPortable, 0x1A500, 1, LinkProtocol::kPolled)};
  // Bytes typed into the memory editor: a streamed send takes the image as it is.
  bool rawImageEdited = false;

  // The mobile configuration chooses the protocol; a streamed radio is mobile.
  bool Streamed() const { return mobile.map.streamed; }
  // The layout of the family's radio on this link.
  const CloneFamilyLayout& Of(Family family) const { return Streamed() || family != kPortable ? mobile : portable; }
};

// The layout the clone takes from the two configuration objects: protocol
// and port from the mobile one, each family's memory map from its own.
CloneLayout CloneLayoutFromConfig(const CConfigFileBase& mobile, const CConfigFileBase& portable);
// The same from g_config and g_portableConfig.
CloneLayout CurrentCloneLayout();

struct ReadSettings {
  CloneLayout layout;
  bool manufacturerMode = false;
  // The family shown now; an unidentified radio in manufacturer mode keeps
  // it. A streamed radio is always mobile.
  Family currentFamily = kMobile;
  // What the radio's password bytes are first compared with.
  std::array<std::uint8_t, 8> knownPassword{};
};

// Settings of a read started now: the configured layout, the family shown
// and g_radioPassword.
ReadSettings CurrentReadSettings(bool manufacturerMode);

struct ReadHooks {
  // Asks the user for the radio's password: the text entered (upper case,
  // padded with blanks to 8 characters), or nothing when cancelled.
  std::function<std::optional<std::string>()> askRadioPassword;
  // Runs when a polled read outside ROM-editor and manufacturer mode is
  // committed, before unpackScreens: takes the adjustment header of the copy
  // just read into the data model and writes it back over the copy's start,
  // in the family's layout. The portable image's adjustment block then takes
  // the copy's first block.
  std::function<void(Family family, std::uint8_t* adjustCopy)> rebuildAdjustHeader;
  // Runs after a successful read has been committed: unpack g_pRadioImage
  // into the records of g_isPortable's family, then the adjustment data (its
  // header, serial number and version from the copy read) and the image once
  // more. polled tells which protocol read it.
  std::function<void(bool polled)> unpackScreens;
};

// The hooks the program runs with: the adjustment header and the unpacking
// come from the data model; only the password question is the caller's.
ReadHooks ModelReadHooks(std::function<std::optional<std::string>()> askRadioPassword);

// The radio's password bytes against the text the user entered, both as
// strings ending at their first zero byte.
bool RadioPasswordMatches(const std::string& entered, const std::uint8_t* radioPassword);

class CRadioReader {
public:
  CRadioReader(CCloneLink& link, const ReadSettings& settings, const ReadHooks& hooks);

  // Opens the port when it is closed and reads the whole radio into the
  // scratch image. kTransferDone, kTransferAborted (Esc) or kTransferFailed
  // (the reason has been shown).
  int ReceiveAll();
  // After kTransferDone: copies the scratch image and adjustment copy into
  // the program's with the blocks it left unread, switches to the radio's
  // family and unpacks.
  void Commit();

  const std::uint8_t* Image() const { return image_.data(); }
  const std::array<std::uint8_t, kAdjustCopySize>& AdjustCopy() const { return adjust_; }
  Family RadioFamily() const { return family_; }
  bool WasPolled() const { return polled_; }

private:
  int StreamedRead();
  // fresh: nothing came from the radio yet, so its silence was no fault of the line's.
  int StreamHandshake(std::uint8_t& header, bool fresh);
  // One byte on the way to a block header; kLinkTimeout once the deadline
  // has passed without a header, whatever else came meanwhile.
  int ReadTowardsHeader(std::uint8_t& byte, std::uint64_t deadline);
  // The rest of a block cut short may still come: it is read off before the
  // block is asked for again, or it would join a later block's head into a
  // frame whose sum holds. Waits no longer than such a rest may still come.
  int ReadOffRest(std::size_t missing);
  int PolledRead();
  int ReceiveMobileRest();
  int ReceivePortableRest();
  bool PasswordAccepted();
  // The password check and the first counter of both rest phases.
  int BeginRest(int total);
  // Whether a normal read leaves the block alone, by what the radio's memory
  // read so far puts in use: a send with no edit leaves it alone too.
  bool LeftAlone(int block, const CloneFamilyLayout& layout, const RadioMemoryMap& own) const;
  // Block counter and progress after a block of the rest phases.
  void ShowProgress(int block, int total);
  // The counter at its end, the closing pause and the beep.
  int Finish(int total);
  // One block of the rest phases with its retries, counted over total;
  // kLinkOk once read.
  int ReadRestBlock(int imageBlock, std::uint8_t* block, int total);
  void StoreBlock(int imageBlock, const std::uint8_t* block);
  int Counted(int linkResult);

  CCloneLink& link_;
  ICloneStatus& status_;
  const ReadSettings& settings_;
  const ReadHooks& hooks_;
  std::vector<std::uint8_t> image_;
  std::array<std::uint8_t, kAdjustCopySize> adjust_;
  // The image blocks the read left alone: they hold the fill.
  ImageBlockSet unread_;
  Family family_;
  bool polled_ = false;
  bool rebuildHeader_ = false;  // the commit rebuilds the adjustment header
  int errors_ = 0;
  int timeouts_ = 0;
};

// ReceiveAll and, when it succeeds, Commit.
int ReadFromRadio(CCloneLink& link, const ReadSettings& settings, const ReadHooks& hooks);
