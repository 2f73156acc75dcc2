/*
 * Helpers for widget tests: hooks that count beeps and script file dialogs, window activation, and
 * pixel checks on grabbed widgets. MarksOf looks for a highlight-coloured frame in a cell and
 * counts red pixels. ReadCell takes a cell's commonest colour as its ground and the colour with
 * the highest contrast against it as its text. It also compares the rows the text covers with the
 * rows the same text covers when drawn whole. UnreadableCells runs ReadCell over every visible
 * filled label and line edit and reports those with too little contrast or cut text. DarkDesktop
 * swaps the application palette and font for its lifetime.
 */
#include "QtTestSupport.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <map>

#include "platform/ControlIds.h"

#include "platform/Beep.h"

BeepCounter::BeepCounter() {
  // The lambda captures this, so the destructor has to clear the hook before the counter is gone.
  SetBeepHook([this] { ++count_; });
}
BeepCounter::~BeepCounter() { SetBeepHook(nullptr); }

ScriptedFileDialogs::ScriptedFileDialogs() : previous_(GetFileDialogSink()) { SetFileDialogSink(this); }
ScriptedFileDialogs::~ScriptedFileDialogs() { SetFileDialogSink(previous_); }

// Each dialog takes the next scripted answer; an empty answer acts as a cancel, and so does a
// script that has run out, both returning false and leaving path unchanged.
bool ScriptedFileDialogs::Next(std::string& path) {
  if (answers_.empty()) return false;
  auto answer = answers_.front();
  answers_.pop_front();
  if (!answer) return false;
  path = *answer;
  return true;
}

bool ScriptedFileDialogs::GetOpenFileName(const FileDialogRequest& request, std::string& path) {
  // The request is recorded before any answer is taken, marked false for an open and true for a
  // save, so a cancelled dialog is still recorded.
  requests_.push_back({request, false});
  return Next(path);
}

bool ScriptedFileDialogs::GetSaveFileName(const FileDialogRequest& request, std::string& path) {
  requests_.push_back({request, true});
  return Next(path);
}

bool ShowActive(QWidget& window, QSize size) {
  window.resize(size);
  window.show();
  window.activateWindow();
  return QTest::qWaitForWindowActive(&window);
}

bool RecordingKeysWindow::PreviewKey(QKeyEvent* e) {
  // Shift and Control pressed on their own are not recorded.
  if (e->key() != Qt::Key_Shift && e->key() != Qt::Key_Control) keys.push_back(e->key());
  return false;
}

CellMarks MarksOf(const QWidget* cell) {
  // grab is not const, hence the cast; the widget is only painted into an image.
  const QImage image = const_cast<QWidget*>(cell)->grab().toImage();
  const QRgb highlight = cell->palette().color(QPalette::Highlight).rgb();
  const auto isHighlight = [&](int x, int y) { return image.pixel(x, y) == highlight; };
  CellMarks marks;
  int longestRun = 0;
  int frameLeftEnd = -1;  // the frame's innermost column on either side
  int frameRightEnd = image.width();
  for (int x = 0; x < image.width(); ++x) {
    int run = 0;
    int columnRun = 0;
    for (int y = 0; y < image.height(); ++y) {
      const QColor c = image.pixelColor(x, y);
      // Red pixels are counted over the whole cell, not only inside the frame.
      if (c.red() > 200 && c.green() < 100 && c.blue() < 100) ++marks.red;
      run = isHighlight(x, y) ? run + 1 : 0;
      columnRun = std::max(columnRun, run);
      // The frame's left side: an open list may cover the cell's right edge.
      if (x < image.width() / 4) longestRun = std::max(longestRun, run);
    }
    // A column whose longest highlight run covers at least half the height, such as 10 of 20 rows,
    // is a frame side. The left end is the last such column in the left quarter, and the right end
    // is the first such column in the right quarter.
    if (columnRun >= image.height() / 2) {
      if (x < image.width() / 4) frameLeftEnd = x;
      if (x >= image.width() * 3 / 4 && frameRightEnd == image.width()) frameRightEnd = x;
    }
  }
  marks.framed = longestRun >= image.height() / 2;
  // Beside a side of the frame, between its top and bottom lines: text edges
  // are blended with the background, so any clearly red pixel counts.
  const auto redBeside = [&](int frameX, int x) {
    // When no frame side was found, the end stays at -1 or at the width, so this returns false and
    // the text counts as clear of the frame.
    if (frameX < 0 || frameX >= image.width() || x < 0 || x >= image.width()) return false;
    for (int y = 0; y < image.height(); ++y) {
      if (!isHighlight(frameX, y) || isHighlight(x, y)) continue;
      const QColor c = image.pixelColor(x, y);
      // A pixel counts as red when its red exceeds both green and blue by more than 60:
      // (200,120,100) counts, but (200,150,100) does not.
      if (c.red() > c.green() + 60 && c.red() > c.blue() + 60) return true;
    }
    return false;
  };
  marks.textClearOfFrame = !redBeside(frameLeftEnd, frameLeftEnd + 1) && !redBeside(frameRightEnd, frameRightEnd - 1);
  return marks;
}

DarkDesktop::DarkDesktop(int fontPoints) : palette_(QApplication::palette()), font_(QApplication::font()) {
  QPalette dark = palette_;
  // Only the active and inactive groups get the dark grounds; disabled text gets a grey of its own
  // below.
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
      dark.setColor(group, role, Qt::white);
    dark.setColor(group, QPalette::Window, QColor(0x22, 0x20, 0x20));
    dark.setColor(group, QPalette::Base, QColor(0x3D, 0x3D, 0x3D));
    dark.setColor(group, QPalette::Button, QColor(0x42, 0x42, 0x45));
  }
  for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    dark.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
  QApplication::setPalette(dark);
  if (fontPoints > 0) {
    QFont font = font_;
    font.setPointSize(fontPoints);
    QApplication::setFont(font);
  }
}

DarkDesktop::~DarkDesktop() {
  QApplication::setPalette(palette_);
  QApplication::setFont(font_);
}

namespace {
double Luminance(const QColor& c) {
  const auto linear = [](int v) {
    const double s = v / 255.0;
    // Linearises an sRGB channel; the weights below give relative luminance, so Contrast runs from
    // 1 for equal colours to 21 for white on black.
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
}

double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
}  // namespace

CellReading ReadCell(const QWidget* cell, const QRect& within) {
  const QImage image = const_cast<QWidget*>(cell)->grab().toImage();
  // Inside the border: a cell's box line, an edit's frame and its shading.
  const int inset = qobject_cast<const QLineEdit*>(cell) != nullptr ? 3 : 1;
  QRect inner = image.rect().adjusted(inset, inset, -inset, -inset);
  // A null within keeps the whole inner rectangle; an empty intersection returns the default
  // reading.
  if (!within.isNull()) inner &= within;
  CellReading reading;
  if (inner.isEmpty()) return reading;
  std::map<QRgb, int> counts;
  for (int y = inner.top(); y <= inner.bottom(); ++y)
    for (int x = inner.left(); x <= inner.right(); ++x) ++counts[image.pixel(x, y) & 0xFFFFFFu];
  // When counts tie, max_element keeps the first colour in map order, which is the lowest RGB
  // value.
  const auto commonest = std::max_element(counts.begin(), counts.end(),
                                          [](const auto& a, const auto& b) { return a.second < b.second; });
  reading.ground = QColor::fromRgb(commonest->first);
  reading.text = reading.ground;
  // The text colour is the highest-contrast colour, however few pixels it has; a single-colour
  // cell keeps ground as its text, at contrast 1.
  for (const auto& [rgb, n] : counts) {
    const double c = Contrast(QColor::fromRgb(rgb), reading.ground);
    if (c > reading.contrast) {
      reading.contrast = c;
      reading.text = QColor::fromRgb(rgb);
    }
  }
  // The rows the text takes, against those it takes drawn uncut in the
  // cell's font: text pixels are at least a third as far from the ground as
  // the text colour, smoothed edges included.
  const auto distance = [](const QColor& a, const QColor& b) {
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
  };
  const auto textRows = [&](const QImage& picture, const QRect& area, const QColor& ground, const QColor& ink) {
    // A pixel counts as text when it is at least a third of the ink-to-ground distance from the
    // ground, and never less than 1 away: black ink on white needs a distance of 85.
    const int least = std::max(1, distance(ink, ground) / 3);
    int rows = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
      for (int x = area.left(); x <= area.right(); ++x) {
        if (distance(picture.pixelColor(x, y), ground) >= least) {
          ++rows;
          break;
        }
      }
    }
    return rows;
  };
  QString text;
  if (const auto* label = qobject_cast<const QLabel*>(cell)) text = label->text();
  if (const auto* edit = qobject_cast<const QLineEdit*>(cell)) text = edit->text();
  if (reading.contrast > 1.5 && !text.isEmpty()) {
    const QFontMetrics fm = cell->fontMetrics();
    // The reference gets a 4-pixel margin and a full line height above and below the text line, so
    // none of it is clipped.
    QImage whole(fm.horizontalAdvance(text) + 8, 3 * fm.height(), QImage::Format_RGB32);
    whole.fill(Qt::white);
    {
      QPainter painter(&whole);
      painter.setFont(cell->font());
      painter.setPen(Qt::black);
      painter.drawText(4, fm.height() + fm.ascent(), text);
    }
    // A row smoothed away at one offset may show at another.
    const int wholeRows = textRows(whole, whole.rect(), Qt::white, Qt::black);
    // The text is cut when the cell shows at least two text rows fewer than the reference: against
    // 12 reference rows, 10 rows counts as cut and 11 does not.
    reading.cut = textRows(image, inner, reading.ground, reading.text) < wholeRows - 1;
  }
  return reading;
}

std::vector<std::string> UnreadableCells(const QWidget* body) {
  std::vector<std::string> unreadable;
  for (const QWidget* cell : body->findChildren<QWidget*>()) {
    if (!cell->isVisible()) continue;
    QString text;
    // A cell is a static on a ground of its own, or an edit.
    if (const auto* label = qobject_cast<const QLabel*>(cell); label != nullptr && label->autoFillBackground())
      text = label->text();
    else if (const auto* edit = qobject_cast<const QLineEdit*>(cell))
      text = edit->text();
    else
      continue;
    if (text.trimmed().isEmpty()) continue;
    const CellReading r = ReadCell(cell);
    // Enabled text needs a contrast of at least 4.5 and disabled text at least 3; text found cut
    // is reported whatever its contrast.
    const double least = cell->isEnabled() ? 4.5 : 3;
    if (r.contrast >= least && !r.cut) continue;
    // Each entry gives the control id, the text, both colours and the contrast, so a failure
    // message shows which cell failed and why.
    unreadable.push_back(std::to_string(ControlId(cell)) + " \"" + text.toStdString() + "\": text " +
                         r.text.name().toStdString() + " on " + r.ground.name().toStdString() + ", contrast " +
                         std::to_string(r.contrast) + (r.cut ? ", cut" : ""));
  }
  return unreadable;
}
