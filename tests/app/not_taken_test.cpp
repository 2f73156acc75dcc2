// Each family's pages follow the layout of that family's own factory file:
// a setting its radio does not take is greyed with the reason when its
// family's data is loaded, and the other family's pages, shown after a file
// of that family is opened, follow theirs.
#include <QComboBox>

#include "MainDlgFixture.h"
#include "platform/ControlIds.h"

namespace {

class NotTakenTest : public MainDlgTest {
protected:
  QComboBox* Combo(int id) {
    const std::optional<PageSlot> slot = ShownSlot();
    return slot ? FindControl<QComboBox>(dlg->Pages().Page(*slot).Body(), id) : nullptr;
  }
};

constexpr int kMobileScanResume = 1060, kPortableScanResume = 1671, kPortableLowBattery = 1661;

TEST_F(NotTakenTest, EachFamilysPagesFollowTheirOwnLayoutAsTheFamilyChanges) {
  // A mobile radio of 64 words, a portable one on flash start 0x1B400.
  WriteWholeFile(dir.File("MB925.CFG"), FactoryFileBytes(0x3F, 0x38000));
  WriteWholeFile(dir.File("MB407.CFG"), FactoryFileBytes(0x7F, 0x1B400));
  WriteDataFile(dir.File("m.K58"), kMobile);
  WriteDataFile(dir.File("p.P58"), kPortable);
  ASSERT_FALSE(Start({"m.K58"}));
  Settle();
  ASSERT_EQ(ShownSlot(), PageSlot::kMobileGlobal1);
  QComboBox* resume = Combo(kMobileScanResume);
  ASSERT_NE(resume, nullptr);
  EXPECT_FALSE(resume->isEnabled());
  EXPECT_NE(resume->toolTip().indexOf("EEPROM end 3FH a send writes no word 91"), -1);

  files.Choose(dir.File("p.P58"));
  dlg->Action(kCmdOpenFile)->trigger();
  Settle();
  ASSERT_EQ(ShownSlot(), PageSlot::kPortableGlobal1);
  EXPECT_TRUE(Combo(kPortableScanResume)->isEnabled());
  EXPECT_EQ(Combo(kPortableScanResume)->toolTip(), "");
  QComboBox* lowBattery = Combo(kPortableLowBattery);
  EXPECT_FALSE(lowBattery->isEnabled());
  EXPECT_NE(lowBattery->toolTip().indexOf("flash start 1B400H with EEPROM end 7FH a send writes no word 102"), -1);

  files.Choose(dir.File("m.K58"));
  dlg->Action(kCmdOpenFile)->trigger();
  Settle();
  ASSERT_EQ(ShownSlot(), PageSlot::kMobileGlobal1);
  EXPECT_FALSE(Combo(kMobileScanResume)->isEnabled());
  EXPECT_TRUE(msgs.texts().empty()) << msgs.texts().front();
}

}  // namespace
