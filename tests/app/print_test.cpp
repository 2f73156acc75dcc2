/*
 * Tests the print commands from start to finish. Most tests start the program in one family
 * through the PrintTest fixture, run a print command on the main window, and then check the
 * messages shown, the PDF's page count and the text taken from each page. Layout tests call
 * PlanPrint and then DrawPrint on a RecordingCanvas, clearing its recorded calls between the two,
 * so the checks see only the drawing pass or only the planning pass. FillZones, FillChannels and
 * FillLongestTexts fill the models so the tables reach their largest content. Globals such as
 * g_dataModified and g_printingKeyPage must be unchanged after a print.
 */
#include <QAction>
#include <QTabBar>
#include <cstring>

#include "FileTraps.h"
#include "PrintFixture.h"
#include "PrintedText.h"
#include "RecordingCanvas.h"
#include "app/PrintTables.h"
#include "framework/QtPrintCanvas.h"
#include "model/GlobalRecordFields.h"
#include "model/DtmfData.h"
#include "model/GlobalRecordText.h"
#include "model/ZoneGroups.h"
#include "model/ZoneSettingsText.h"
#include "pages/radio/Global1Page.h"
#include "pages/radio/Global2Page.h"
#include "pages/radio/MobileSpecialPage.h"
#include "pages/PageBase.h"
#include "ProgramState.h"

TEST_F(PrintTest, GlobalPrintsBothTablesSideBySideAndTheMobileSpecialTableAfter) {
  StartWith(kMobile);
  const std::string pdf = Pdf("global.pdf");
  dlg->RunCommand(kCmdPrintGlobal);
  EXPECT_TRUE(msgs.texts().empty());
  // ASSERT rather than EXPECT, because the text reads below would otherwise run on a page that
  // does not exist.
  ASSERT_EQ(PdfPages(pdf), 2);
  const std::string first = PdfText(pdf, 1);
  for (const char* text : {"MODEL", "Audible Sounds", "Emergency", "Short cut #4", "Radio Advanced Setting"})
    EXPECT_NE(first.find(text), std::string::npos) << text;
  const std::string second = PdfText(pdf, 2);
  for (const char* text : {"Miscellaneous", "DSUB-15 Port", "DSUB-15 Group Switch Table"})
    EXPECT_NE(second.find(text), std::string::npos) << text;
}

TEST_F(PrintTest, APortableGlobalPrintIsOnePage) {
  StartWith(kPortable);
  const std::string pdf = Pdf("global.pdf");
  // Even on Letter paper, the portable global print must fit on a single page.
  printer.paper = QPageSize::Letter;
  dlg->RunCommand(kCmdPrintGlobal);
  ASSERT_EQ(PdfPages(pdf), 1);
  EXPECT_NE(PdfText(pdf).find("Rotary Switch mode"), std::string::npos);
}

TEST_F(PrintTest, TheGlobalPrintShowsThePasswordAsThePageWouldWithoutMarkingTheDataChanged) {
  StartWith(kMobile);
  CGlobalRecord& g = g_mobileModel.global;
  // Writes the password straight into the record's bytes and sets the clone field, without going
  // through the page.
  std::memcpy(g.radioPassword.data(), "SECRET12", 8);
  Resolve(g, global::kClone).Set(1);
  // Cleared after the setup writes, so any change to it afterwards can only come from the print.
  g_dataModified = 0;
  const std::string pdf = Pdf("global.pdf");
  dlg->RunCommand(kCmdPrintGlobal);
  EXPECT_NE(PdfText(pdf, 1).find("SECRET12"), std::string::npos);
  // After the print, the clone field reads 0 and the password text is filled in, as the page would
  // leave them, while g_dataModified stays at the 0 set above.
  EXPECT_EQ(ValueOf(g, global::kClone), 0u);
  EXPECT_EQ(g.passwordText, "SECRET12");
  EXPECT_EQ(g_dataModified, 0);
}

TEST_F(PrintTest, ACancelledDialogPrintsNothing) {
  StartWith(kMobile);
  // No Pdf call comes first here, and the print dialog is asked exactly once with no message after
  // it.
  dlg->RunCommand(kCmdPrintGlobal);
  EXPECT_EQ(printer.asked, 1);
  EXPECT_TRUE(msgs.texts().empty());
}

TEST_F(PrintTest, APrintThatCannotStartSaysWhyAndChangesNothing) {
  StartWith(kMobile);
  // A path under folders that do not exist, so the print cannot start; its one message must name
  // that path.
  printer.path = dir.File("no/such/folder/global.pdf");
  dlg->RunCommand(kCmdPrintGlobal);
  ASSERT_EQ(msgs.texts().size(), 1u);
  EXPECT_NE(msgs.texts()[0].find("no/such/folder/global.pdf"), std::string::npos) << msgs.texts()[0];

  // The key page's picture: the flag is down and the tab back as it was.
  msgs.clear();
  dlg->SelectTab(1);
  // Tab 1 of the mobile row shows the Global2 page, so the slot check confirms that the page
  // itself is restored, not only the tab index.
  dlg->RunCommand(kCmdPrintKey);
  ASSERT_EQ(msgs.texts().size(), 1u);
  EXPECT_EQ(g_printingKeyPage, 0);
  EXPECT_EQ(dlg->CurrentTab(), 1);
  EXPECT_EQ(ShownSlot(), PageSlot::kMobileGlobal2);
}

// A print file the disk cannot take is told of and leaves nothing behind; a
// file of that name from before stays as it was until a print replaces it
// whole.
TEST_F(PrintTest, APrintFileThatCannotBeWrittenSaysSoAndLeavesNoFile) {
  StartWith(kMobile);
  const std::string pdf = Pdf("global.pdf");
  // One megabyte of 'x', far larger than the 8 KiB limit below, so this file can only survive
  // intact if the failed print never truncates or rewrites it.
  std::vector<unsigned char> old(1 << 20, 'x');
  // Counts directory entries whose names contain global.pdf without being exactly that name; a
  // failed print must leave none of them.
  const auto leftovers = [this] {
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      n += entry.path().filename() != "global.pdf" && entry.path().filename().string().find("global.pdf") != std::string::npos;
    return n;
  };
  // The first pass runs with no file at the path, the second with the old file in place.
  for (const bool existed : {false, true}) {
    SCOPED_TRACE(existed ? "over a file" : "a new file");
    msgs.clear();
    if (existed) WriteWholeFile(pdf, old);
    {
      // The size cap lasts only for this block, so the print after the loop runs without it.
      const FileSizeLimit full(8 * 1024);
      dlg->RunCommand(kCmdPrintGlobal);
    }
    EXPECT_EQ(msgs.texts(), std::vector<std::string>{"Cannot write the print file\n    " + pdf});
    // The file exists afterwards exactly when it existed before the print.
    EXPECT_EQ(FileExists(pdf), existed);
    if (existed) {
      EXPECT_EQ(ReadWholeFile(pdf), old);
    }
    EXPECT_EQ(leftovers(), 0);
  }
  msgs.clear();
  // Without the cap the same command succeeds with two pages, and the result is smaller than the 1
  // MiB file it replaces, which shows it was written whole.
  dlg->RunCommand(kCmdPrintGlobal);
  EXPECT_TRUE(msgs.texts().empty());
  EXPECT_EQ(PdfPages(pdf), 2);
  EXPECT_LT(ReadWholeFile(pdf).size(), old.size());
}

TEST_F(PrintTest, ADocumentThatDrawsNothingStartsNoJob) {
  StartWith(kMobile);
  const std::string pdf = Pdf("empty.pdf");
  // This routine opens and closes a page but draws nothing, so PrintDocument returns false and
  // shows a message instead of creating the file.
  EXPECT_FALSE(PrintDocument(kTablePointTenths, [](IPrintCanvas& canvas, const PrintLayout&) {
    canvas.StartPage();
    canvas.EndPage();
  }));
  EXPECT_EQ(msgs.texts(), std::vector<std::string>{"Nothing to print"});
  EXPECT_FALSE(FileExists(pdf));
}

TEST_F(PrintTest, KeyPrintsAPictureOfTheKeyAssignmentPageAndSwitchesBack) {
  StartWith(kMobile);
  dlg->SelectTab(5);
  const int shownBefore = dlg->CurrentTab();
  const std::string pdf = Pdf("key.pdf");
  dlg->RunCommand(kCmdPrintKey);
  EXPECT_TRUE(msgs.texts().empty());
  EXPECT_EQ(PdfPages(pdf), 1);
  EXPECT_EQ(CommandOutput("pdfimages -list '" + pdf + "' | tail -n +3 | wc -l"), "1\n");
  EXPECT_EQ(dlg->CurrentTab(), shownBefore);
  EXPECT_EQ(g_printingKeyPage, 0);
}

TEST(PrintPlacement, APictureStandsAtFiftyWithSixUnitsAPixelAndShrinksToFitThePage) {
  // A 500 by 300 image at six units a pixel becomes 3000 by 1800, placed at 50, 50. The 1000 by
  // 600 image below would need 6000 by 3600, wider than the 4800 canvas, so the drawing must
  // shrink it.
  EXPECT_EQ(PicturePlacement(PrintImage{500, 300, {}}), (PrintRect{50, 50, 3000, 1800}));
  RecordingCanvas canvas;  // 4800 by 6350
  const PrintImage wide{1000, 600, std::vector<std::uint32_t>(600000)};
  const PrintRoutine routine = [&wide](IPrintCanvas& c, const PrintLayout&) { PrintPicture(c, wide); };
  // The planning pass runs first and its calls are cleared, so FirstOutside sees only what
  // DrawPrint drew.
  const PrintPlan plan = PlanPrint(canvas, kTablePointTenths, routine);
  canvas.calls.clear();
  EXPECT_EQ(DrawPrint(canvas, kTablePointTenths, plan, routine), 1);
  EXPECT_EQ(FirstOutside(canvas.calls, 4800, 6350, 31, 75), "");
  // An image with no size or pixels is refused with a runtime_error.
  EXPECT_THROW(PrintPicture(canvas, PrintImage{}), std::runtime_error);
}

// Zone 0 an LTR zone with 20 repeaters and 200 groups, zone 1 a conventional one with 50.
void FillZones(CRadioDataCore& data) {
  // Clears every flag and count first, so only zones 0 and 1 are in use, whatever the model held
  // before.
  data.m_zoneFlags.fill(0);
  data.m_groupCounts.fill(0);
  data.m_zoneFlags[0] = data.m_zoneFlags[1] = 1;
  data.m_groupCounts[0] = 200;
  data.m_groupCounts[1] = 50;
  data.m_zoneBytes[12][0] = 0x04;
  data.m_zoneBytes[12][1] = 0x08;
  // Repeater slots 0 to 19 of zone 0 take the values 0 to 19.
  for (int r = 0; r < 20; ++r) data.m_repeaters[0][static_cast<std::size_t>(r)] = static_cast<std::uint16_t>(r);
}

// Every channel in use.
void FillChannels() {
  // Both families are filled, so the channel prints of either family run to their full length.
  for (auto& c : g_mobileData.m_channels) c.SetProgrammed(true);
  for (auto& c : g_portableData.m_channels) c.SetProgrammed(true);
}

TEST_F(PrintTest, EveryTableLiesWithinTheA4AndLetterPaintableArea) {
  // The paintable area at 600 dpi with 6.35 mm margins.
  const PrintPageMetrics papers[] = {{4811, 6866, 600, 600}, {4950, 6450, 600, 600}};
  FreshProgramState fresh;
  for (const Family family : {kMobile, kPortable}) {
    FillZones(ModelOf(family).radioData);
    FillChannels();
    for (const PrintKind kind : {PrintKind::kGlobal, PrintKind::kZone, PrintKind::kRfChannels, PrintKind::kDtmf,
                                 PrintKind::kFiveToneTable, PrintKind::kFiveToneCodes}) {
      // Each of the six kinds must have a routine for both families.
      const PrintRoutine routine = PrintRoutineOf(kind, ModelOf(family));
      ASSERT_TRUE(routine);
      for (const PrintPageMetrics& paper : papers) {
        RecordingCanvas canvas;
        canvas.page = paper;
        canvas.metrics = {100, 0, 45};  // a font wider than the tables were drawn for
        const PrintPlan plan = PlanPrint(canvas, PrintPointTenths(kind), routine);
        canvas.calls.clear();
        DrawPrint(canvas, PrintPointTenths(kind), plan, routine);
        // The last two arguments are the same 45 and 100 given to the canvas metrics above.
        EXPECT_EQ(FirstOutside(canvas.calls, paper.width, paper.height, 45, 100), "")
            << family << " kind " << static_cast<int>(kind) << " paper " << paper.width;
      }
    }
  }
}

TEST_F(PrintTest, ZonePrintsAPageOrMoreForEachZoneInUseAndNothingWithoutOne) {
  StartWith(kMobile);
  FillZones(g_mobileData);
  const std::string pdf = Pdf("zone.pdf");
  dlg->RunCommand(kCmdPrintZone);
  EXPECT_TRUE(msgs.texts().empty());
  // Two zones in use, one with 200 groups, come to four pages or more.
  EXPECT_GE(PdfPages(pdf), 4);
  const std::string text = PdfText(pdf, 1);
  for (const char* t : {"Zone No. 001", "LTR Advanced features", "Interconnect Setting", "Repeater", "Group Setting", "GRP."})
    EXPECT_NE(text.find(t), std::string::npos) << t;

  // With no zone flag set, the zone print has nothing to draw, so the message appears and no file
  // is made.
  g_mobileData.m_zoneFlags.fill(0);
  const std::string none = Pdf("none.pdf");
  dlg->RunCommand(kCmdPrintZone);
  EXPECT_EQ(msgs.texts(), std::vector<std::string>{"Nothing to print"});
  EXPECT_FALSE(FileExists(none));
}

TEST_F(PrintTest, EachTableCommandPrintsItsTableOfEitherFamily) {
  struct Kind {
    int command;
    const char* text;
    int pages;
  };
  // The full channel list runs to several pages, however many rows a page holds.
  const Kind kinds[] = {{kCmdPrintRfChannels, "RX Freq.", -1},
                        {kCmdPrintDtmf, "Individual Dial Memory setting", 1},
                        {kCmdPrintFiveToneTable, "5-Tone Common/System", 1},
                        {kCmdPrintFiveToneCodes, "5-Tone Decode", 1}};
  for (const Family family : {kMobile, kPortable}) {
    StartWith(family);
    FillChannels();
    for (const Kind& k : kinds) {
      // The file name joins the command number and a family letter, so each print gets its own
      // file.
      const std::string pdf = Pdf(std::to_string(k.command) + (family == kMobile ? "m" : "p") + ".pdf");
      dlg->RunCommand(k.command);
      EXPECT_TRUE(msgs.texts().empty()) << k.text;
      // A negative count marks a print whose length depends on how many rows fit on a page; for
      // it, three or more pages are enough.
      if (k.pages > 0)
        EXPECT_EQ(PdfPages(pdf), k.pages) << k.text << " " << family;
      else
        EXPECT_GE(PdfPages(pdf), 3) << k.text << " " << family;
      EXPECT_NE(PdfText(pdf, 1).find(k.text), std::string::npos) << k.text << " " << family;
    }
  }
}

namespace {

// Every list of a radio-wide page set to its longest text, and the other
// fields to the longest texts they print.
template <class Rows>
void TakeLongestChoices(CFamilyModel& model, const Rows& rows) {
  for (const auto& row : rows) {
    const Choices choices = row.ChoicesOf(model.family);
    // Rows that offer no choices for this family are left as they are.
    if (choices.empty()) continue;
    // Keeps the first choice of greatest length, because a later choice replaces it only when
    // strictly longer.
    const Choice* longest = &choices.front();
    for (const Choice& c : choices)
      if (std::strlen(c.text) > std::strlen(longest->text)) longest = &c;
    // Writes the chosen value into the global record through the row's field.
    Resolve(model.global, row.field).Set(longest->value);
  }
}

void FillLongestTexts(CFamilyModel& model) {
  TakeLongestChoices(model, Global1Rows());
  TakeLongestChoices(model, Global2Rows());
  // The mobile special rows apply only to the mobile family.
  if (model.family == kMobile) TakeLongestChoices(model, MobileSpecialRows());
  CGlobalRecord& g = model.global;
  // Fifteen characters of digits, letters, '*' and '#'.
  StoreEmergencyCode(g, "123456789ABCD*#");
  StorePassword(g, "WWWWWWWW");
  g.ledOnTime = 255;
  g.ledOffTime = 255;
  // The ANI code and every dial memory take kDtmfMaxDigits '#' characters; the text is packed once
  // and copied to each memory.
  const std::string digits(kDtmfMaxDigits, '#');
  model.dtmf.StoreAniCode(digits);
  std::uint8_t packed[kDtmfStringBytes] = {};
  DtmfStringFromText(digits, packed);
  for (int m = 0; m < kDialMemories; ++m) {
    model.dtmf.SetDialMemory(m, packed);
    std::memcpy(model.dtmf.dialTags[m], "WWWWWWWW", kDialTagLength);
  }
  for (auto* pair : {&g.emergencyZone, &g.homeZone, &g.shortcut1Zone, &g.shortcut2Zone, &g.shortcut3Zone,
                     &g.shortcut4Zone, &g.dataZone})
    *pair = 0;
  // The zone print's tags, aliases and dials, in the widest letters they take.
  CRadioDataCore& data = model.radioData;
  for (std::size_t n = 0; n < data.m_groups.size(); ++n)
    std::memcpy(data.m_groups[n].tag.data(), n % 2 == 0 ? "WWWWWWWW" : "MMMMMMMM", 8);
  for (int z = 0; z < kZoneCount; ++z) {
    std::memcpy(data.m_zoneNames[static_cast<std::size_t>(z)].data(), z % 2 == 0 ? "WWWWWWWW" : "MMMMMMMM", 8);
    // Only conventional zones take a connect dial, filled with kConnectDialDigits 'D's.
    if (ZoneKindOf(data, z) == ZoneKind::kConventional) StoreConnectDial(data, z, std::string(kConnectDialDigits, 'D'));
  }
}

}  // namespace

// Each print of each family, measured in the print's own font at the
// printer's resolution, from the default files and the hand-made edge
// files, as loaded and with the longest texts the fields hold: no text
// overprints another or runs over a box's edge.
TEST_F(PrintTest, EveryPrintKeepsEachTextClearOfTheOthersAndInsideItsBox) {
  const std::string data = std::string(RP58_SOURCE_DIR) + "/tests/data/";
  for (const std::string file : {"", "mobile-uhf-radio-wide.K58", "mobile-vhf-edges.K58",
                                 "mobile-uhf-pairs-beyond-zones.K58", "", "portable-uhf-edges.P58",
                                 "portable-vhf-radio-wide.P58"}) {
    // Static, so it counts empty names across iterations: the first gives 0, which is mobile, and
    // the second gives 1, which is portable.
    static int defaults = 0;
    if (file.empty()) {
      StartWith(defaults++ % 2 == 0 ? kMobile : kPortable);
    } else {
      // Each named file must start without Start reporting a failure.
      ASSERT_FALSE(Start({data + file})) << file;
    }
    // The family is read from the loaded state, because a file decides it.
    const Family family = g_isPortable != 0 ? kPortable : kMobile;
    CFamilyModel& model = ModelOf(family);
    for (const bool longest : {false, true}) {
      // The second pass changes the same model the first pass checked as loaded.
      if (longest) FillLongestTexts(model);
      for (const PrintKind kind : {PrintKind::kGlobal, PrintKind::kZone, PrintKind::kRfChannels, PrintKind::kDtmf,
                                   PrintKind::kFiveToneTable, PrintKind::kFiveToneCodes}) {
        SCOPED_TRACE((file.empty() ? std::string(family == kMobile ? "mobile" : "portable") : file) + " print " +
                     std::to_string(static_cast<int>(kind)) + (longest ? " longest texts" : " as loaded"));
        // A real 600 dpi PDF printer supplies the font measures and page size, while the
        // RecordingCanvas records the calls.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(600);
        QtMeasureCanvas measure(&printer);
        RecordingCanvas canvas;
        canvas.measure = &measure;
        canvas.page = measure.PageMetrics();
        // Only the planning pass runs here; Overprints checks the text boxes that this pass
        // recorded.
        const PrintPlan plan = PlanPrint(canvas, PrintPointTenths(kind), PrintRoutineOf(kind, model));
        // Every print must plan at least one page, even from the edge files.
        EXPECT_GT(plan.pages, 0);
        EXPECT_EQ(Overprints(canvas), std::vector<std::string>{});
      }
    }
  }
}
