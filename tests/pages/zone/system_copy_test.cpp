// Sys Copy on the zone table page of both families: the System Data Copy
// dialog's list and answers, and what CopySystem carries from one zone to
// another (in the data and in the saved image).
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <functional>

#include "SystemFixture.h"
#include "pages/zone/SystemDataCopyDlg.h"

namespace {

// Image offset of setting byte k of a zone: zone records start at 0x480 and take 64 bytes each, so
// zone 1, byte 16 is 0x480 + 64 + 16 = 0x4D0.
std::size_t ZoneByteAt(int zone, int k) { return 0x480 + 64 * static_cast<std::size_t>(zone) + static_cast<std::size_t>(k); }

// Fixture for Sys Copy on the zone table page: it drives the modal System Data Copy dialog from
// inside its own event loop and marks the zone bytes so a test can trace which were copied.
class SystemCopy : public SystemFixture {
protected:
  // Runs the Sys Copy button of `column`; `answer` works the dialog while it
  // is open (it must close it).
  void SysCopy(int column, const std::function<void(CSystemDataCopyDlg&)>& answer) {
    bool seen = false;
    // The zero-time single shot only runs once OnSysCopy has entered the dialog's modal loop, so
    // the active modal widget is the dialog; `seen` proves the dialog actually opened.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<CSystemDataCopyDlg*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      seen = true;
      answer(*dialog);
      // Closes a dialog the answer left open, so OnSysCopy returns and the test goes on.
      if (dialog->isVisible()) dialog->reject();  // never leaves the test waiting
    });
    page->OnSysCopy(column);
    Settle();
    EXPECT_TRUE(seen);
  }
  static QStringList Rows(const CSystemDataCopyDlg& dialog) {
    QStringList rows;
    for (int i = 0; i < dialog.DestinationList()->count(); ++i) rows << dialog.DestinationList()->itemText(i);
    return rows;
  }
  // Gives every zone's 16 setting bytes values of their own.
  void MarkZoneBytes() {
    // Byte k of zone z gets z * 16 + k, for example 3 * 16 + 2 = 50 for zone 3, byte 2, so a
    // copied byte shows its source zone.
    for (int z = 0; z < kZoneCount; ++z)
      for (int k = 0; k < kZoneByteCount; ++k) ZoneByte(z, k) = static_cast<std::uint8_t>(z * 16 + k);
  }
};

// The dialog's source zone is firstZone + column. The list holds the other 31 zones in order, so
// rows after the source are shifted by one. With source zone 12 ("System13"), row 11 gives zone 11
// and row 12 skips the source to give zone 13.
TEST_P(SystemCopy, TheListOffersEveryZoneButTheSourceAndRowsNameZonesInOrder) {
  struct Case {
    int firstZone, column;
    int row;           // the row chosen
    QString source, first, last;
    int destination;
  };
  for (const Case& c : {Case{0, 0, 0, "System 1", "System 2", "System32", 1},
                        Case{27, 4, 30, "System32", "System 1", "System31", 30},
                        Case{10, 2, 11, "System13", "System 1", "System32", 11},
                        Case{10, 2, 12, "System13", "System 1", "System32", 13}}) {
    CSystemDataCopyDlg dialog(c.firstZone + c.column);
    const QStringList rows = Rows(dialog);
    EXPECT_EQ(FindControl<QLabel>(&dialog, system_copy::kSourceCaption)->text(), c.source);
    ASSERT_EQ(rows.size(), 31);
    EXPECT_EQ(rows.front(), c.first);
    EXPECT_EQ(rows.back(), c.last);
    EXPECT_FALSE(rows.contains(c.source));
    EXPECT_EQ(dialog.DestinationList()->currentIndex(), 0);
    dialog.DestinationList()->setCurrentIndex(c.row);
    dialog.accept();
    // Result is the zone index of the chosen row, not the row number.
    EXPECT_EQ(dialog.Result(), c.destination) << c.source.toStdString() << " row " << c.row;
  }
}

TEST_P(SystemCopy, CopiesTheThirteenSettingBytesAndNothingElse) {
  Zones({2, 3, 1, 4}, {true, false, false, true});
  MarkZoneBytes();
  Data().m_repeaters[3][0] = 7;
  Data().m_zoneNames[1] = Text9{'C', 'O', 'N', 'V', ' ', ' ', ' ', ' ', '\0'};
  // Snapshots taken before the copy, so the checks below can show that groups, repeaters, names,
  // counts and flags are left alone.
  const auto groups = Data().m_groups;
  const auto repeaters = Data().m_repeaters;
  const auto names = Data().m_zoneNames;
  const auto counts = Data().m_groupCounts;
  const auto flags = Data().m_zoneFlags;
  // With the first system at 1, column 2 is zone 3.
  page->SetFirstSystem(1);
  page->RefreshGrid();

  // Column 2 is zone 3 (LTR); its row 1 names zone 1 (conventional).
  SysCopy(2, [](CSystemDataCopyDlg& d) {
    d.DestinationList()->setCurrentIndex(1);
    d.accept();
  });
  for (int k = 0; k < kZoneByteCount; ++k)
    EXPECT_EQ(ZoneByte(1, k), k < 13 ? 3 * 16 + k : 1 * 16 + k) << "byte " << k;
  for (int z : {0, 2, 3})
    for (int k = 0; k < kZoneByteCount; ++k) EXPECT_EQ(ZoneByte(z, k), z * 16 + k);
  EXPECT_EQ(Data().m_groupCounts, counts);
  EXPECT_EQ(Data().m_zoneFlags, flags);
  EXPECT_EQ(Data().m_zoneNames, names);
  EXPECT_EQ(Data().m_repeaters, repeaters);
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const CGroupRecord& now = Data().m_groups[g];
    EXPECT_TRUE(now.settings == groups[g].settings && now.channelWord == groups[g].channelWord &&
                now.tag == groups[g].tag && now.flags == groups[g].flags)
        << "group " << g;
  }
  EXPECT_EQ(g_dataModified, 1);
}

TEST_P(SystemCopy, ACopiedZoneReachesTheSavedImage) {
  Zones({2, 3}, {true, true});
  ZoneByte(0, 0) = 0x84;  // interconnect on
  ZoneByte(0, 1) = 0x35;
  ZoneByte(0, 10) = 1;    // revert to the zone's second group
  page->CopySystem(1, 0);
  EXPECT_EQ(g_dataModified, 1);
  const std::vector<std::uint8_t> image = Saved();
  // The image must reach past zone 1's 16 setting bytes before they are read.
  ASSERT_GT(image.size(), ZoneByteAt(1, 16));
  for (int k : {0, 1, 10, 12}) EXPECT_EQ(image[ZoneByteAt(1, k)], image[ZoneByteAt(0, k)]) << "byte " << k;
  EXPECT_EQ(image[ZoneByteAt(1, 0)], 0x84);
  EXPECT_EQ(image[ZoneByteAt(1, 1)], 0x35);
}

TEST_P(SystemCopy, TheDestinationColumnShowsWhatWasCopied) {
  Zones({2, 3}, {true, false});
  ZoneByte(0, 1) = 0xE5;  // "7.0min"
  ZoneByte(0, 10) = 1;    // the zone's second group
  page->RefreshGrid();
  ASSERT_EQ(Control(10931)->text(), "3.0min");
  SysCopy(0, [](CSystemDataCopyDlg& d) {
    // Waits until the dialog is the active window, so the key goes to its list.
    ASSERT_TRUE(QTest::qWaitFor([&d] { return QApplication::activeWindow() == &d; }));
    QTest::keyClick(d.DestinationList(), Qt::Key_Return, Qt::NoModifier, 20);  // "System 2"
  });
  EXPECT_EQ(Control(10781)->text(), "LTR");
  EXPECT_EQ(Control(10931)->text(), "7.0min");
  // Zone 0 owns groups 1-2 and zone 1 owns groups 3-5, so the copied "second group" shows as zone
  // 1's own group, Grp 4.
  EXPECT_EQ(Control(11071)->text(), "Grp  4");  // its own second group
}

TEST_P(SystemCopy, NoChosenZoneCopiesNothing) {
  Zones({2, 3}, {true, false});
  MarkZoneBytes();
  const auto bytes = Data().m_zoneBytes;
  // Each answer here ends the dialog with no destination zone: Cancel, Esc, close, a name that is
  // on no row, and the source's own name.
  const std::vector<std::function<void(CSystemDataCopyDlg&)>> answers = {
      [](CSystemDataCopyDlg& d) { d.reject(); },                      // Cancel
      [](CSystemDataCopyDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); },
      [](CSystemDataCopyDlg& d) { d.close(); },
      [](CSystemDataCopyDlg& d) {  // a typed text that names no row
        d.DestinationList()->setEditText(QStringLiteral("System99"));
        d.accept();
      },
      [](CSystemDataCopyDlg& d) {  // the source itself, which is no row
        d.DestinationList()->setEditText(QStringLiteral("System 1"));
        d.accept();
      },
  };
  for (std::size_t i = 0; i < answers.size(); ++i) {
    SysCopy(0, answers[i]);
    EXPECT_EQ(Data().m_zoneBytes, bytes) << "answer " << i;
    EXPECT_EQ(g_dataModified, 0) << "answer " << i;
  }
  // Calling CopySystem directly with no zone also changes nothing and leaves the data unmarked.
  page->CopySystem(kNoZone, 0);
  EXPECT_EQ(Data().m_zoneBytes, bytes);
  EXPECT_EQ(g_dataModified, 0);
}

TEST_P(SystemCopy, ATypedZoneNameIsTheRowItNames) {
  // The typed name is matched without regard to case or surrounding spaces, so both texts pick
  // zone 2.
  for (const char* typed : {"system 3", " System 3  "}) {
    SCOPED_TRACE(typed);
    Zones({2, 3, 1}, {true, false, false});
    MarkZoneBytes();
    SysCopy(0, [typed](CSystemDataCopyDlg& d) {
      d.DestinationList()->setEditText(QString::fromLatin1(typed));
      d.accept();
    });
    // Zone 2's byte 12 now holds zone 0's value (12), while zone 1 keeps its own (28).
    EXPECT_EQ(ZoneByte(2, 12), 0 * 16 + 12);
    EXPECT_EQ(ZoneByte(1, 12), 1 * 16 + 12);
  }
}

// Keys on the destination list, which has the focus when the dialog opens:
// Enter is OK at the first press, Esc is Cancel.
TEST_P(SystemCopy, EnterOnTheListCopiesAndEscCopiesNothing) {
  struct Case {
    Qt::Key key;
    bool copied;
  };
  for (const Case& c : {Case{Qt::Key_Escape, false}, Case{Qt::Key_Return, true}}) {
    Zones({2, 3, 1}, {true, false, false});
    MarkZoneBytes();
    g_dataModified = 0;
    SysCopy(0, [&c](CSystemDataCopyDlg& d) {
      ASSERT_TRUE(QTest::qWaitFor([&d] { return QApplication::activeWindow() == &d; }));
      EXPECT_EQ(QApplication::focusWidget(), d.DestinationList());
      // Down moves from row 0, "System 2", to row 1, "System 3", which is zone 2.
      QTest::keyClick(d.DestinationList(), Qt::Key_Down, Qt::NoModifier, 20);  // "System 3"
      QTest::keyClick(d.DestinationList(), c.key, Qt::NoModifier, 20);
      EXPECT_FALSE(d.isVisible()) << "one key closes the dialog";
    });
    EXPECT_EQ(ZoneByte(2, 12), c.copied ? 0 * 16 + 12 : 2 * 16 + 12) << c.key;
    EXPECT_EQ(g_dataModified, c.copied ? 1 : 0) << c.key;
  }
}

TEST_P(SystemCopy, TheHiddenButtonsFollowTheirZonesUse) {
  // Zone 1 has no groups, so only the buttons of columns 0 and 2 are enabled, though every button
  // stays hidden.
  Zones({2, 0, 1}, {true, false, false});
  for (int c = 0; c < kZoneColumns; ++c) {
    auto* button = Control<QPushButton>(system_page::kSysCopy[c]);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isVisible());
    EXPECT_EQ(button->isEnabled(), c == 0 || c == 2) << "column " << c;
  }
}

// Every test runs once for the mobile family and once for the portable family.
INSTANTIATE_TEST_SUITE_P(BothFamilies, SystemCopy, ::testing::Values(kMobile, kPortable), FamilyName);

}  // namespace
