#include "framework/ScrollablePage.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

#include "framework/NotTaken.h"
#include "framework/TextFit.h"
#include "model/FreshStart.h"
#include "model/RadioImage.h"
#include "model/RadioTakes.h"

// Set by the fresh start below.
bool g_takePageSize;
QRect g_refPageRect;
PageRomEditRoute g_pageRomEditRoute;
QRect g_pageRect;

namespace {
// Whether the user's last press was the mouse's (a button) rather than the
// keyboard's: the program moves the focus on after a choice either way.
bool g_lastPressByMouse;

// Sees the focus arrive anywhere while the page's window exists and scrolls
// the page to the control that took it: by Tab, Shift+Tab, a mnemonic or the
// program, but not by a mouse press, whose release must land on what it
// pressed, nor where a window or menu gives the focus back. A focus the
// program moves on after the mouse (a choice clicked in a pick list) leaves
// the page where it is: the user's next click must land on what it aims at.
class FocusFollower : public QObject {
public:
  explicit FocusFollower(CScrollablePage& page) : QObject(&page), page_(page) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        g_lastPressByMouse = true;
        break;
      // A key a control swallows before delivery is still offered as a
      // shortcut first, and its release is delivered.
      case QEvent::ShortcutOverride:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
        g_lastPressByMouse = false;
        break;
      case QEvent::FocusIn:
        if (watched->isWidgetType() && Follows(static_cast<QFocusEvent*>(event)->reason()))
          page_.ScrollToShow(static_cast<QWidget*>(watched));
        break;
      default:
        break;
    }
    return false;
  }

private:
  static bool Follows(Qt::FocusReason reason) {
    switch (reason) {
      case Qt::ShortcutFocusReason:
        return true;
      case Qt::TabFocusReason:
      case Qt::BacktabFocusReason:
      case Qt::OtherFocusReason:
        return !g_lastPressByMouse;
      default:
        return false;
    }
  }

  CScrollablePage& page_;
};

// No page measured or placed yet, no Shift+F9 routing installed.
void FreshPageFrame() {
  g_takePageSize = false;
  g_refPageRect = QRect();
  g_pageRomEditRoute = nullptr;
  g_pageRect = QRect();
  g_lastPressByMouse = false;
}
const FreshStartReset kFreshStart(&FreshPageFrame);
}  // namespace

CScrollablePage::CScrollablePage(int templateId, QSize templateSize, QWidget* parent, int fontPoints)
    : QAbstractScrollArea(parent), templateId_(templateId), templateSize_(templateSize), units_(DialogFont(fontPoints)) {
  setFont(DialogFont(fontPoints));
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The page is no Tab stop of its own: it would take the focus and show none.
  setFocusPolicy(Qt::NoFocus);
  hide();
}

CScrollablePage::~CScrollablePage() { delete body_; }

bool CScrollablePage::Create(QWidget* parent) {
  if (body_ != nullptr) return false;
  setParent(parent);
  body_ = new QWidget(viewport());
  body_->resize(units_.ToPixels(0, 0, templateSize_.width(), templateSize_.height()).size());
  body_->show();
  if (focusFollower_ == nullptr) focusFollower_ = new FocusFollower(*this);
  qApp->installEventFilter(focusFollower_);
  // The window starts at its template size, as a dialog made from a template does.
  resize(body_->size());
  OnInitDialog();
  FitTextsToContent(body_);
  FitBodyToContent();
  // The note is there before the window is sized for the page.
  UpdateNote();
  UpdateScrollRanges();
  return true;
}

QSize CScrollablePage::BodyExtent() const {
  QSize extent = g_refPageRect.size();
  if (body_ != nullptr) {
    const QRect controls = body_->childrenRect();
    if (!controls.isEmpty()) extent = extent.expandedTo(QSize(controls.right() + 1, controls.bottom() + 1));
  }
  return extent;
}

QSize CScrollablePage::ScrollExtent() const {
  const QSize body = BodyExtent();
  return body + QSize(0, NoteHeight(body.width()));
}

void CScrollablePage::NotTakenChanged() {
  if (noteQueued_ || body_ == nullptr) return;
  noteQueued_ = true;
  QTimer::singleShot(0, this, [this] {
    noteQueued_ = false;
    UpdateNote();
  });
}

void CScrollablePage::UpdateNote() {
  if (body_ == nullptr) return;
  std::vector<std::string> reasons;
  for (const QWidget* control : body_->findChildren<QWidget*>()) {
    const QString reason = NotTakenReasonOf(control);
    if (!reason.isEmpty() && control->isVisibleTo(body_)) reasons.push_back(reason.toStdString());
  }
  // The pages show the family shown.
  const QString text = QString::fromStdString(LeftOutNote(g_isPortable ? kPortable : kMobile, reasons));
  if (text.isEmpty() && note_ == nullptr) return;
  if (note_ == nullptr) {
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("pageNote"));
    note_->setWordWrap(true);
    note_->setContentsMargins(8, 4, 8, 4);
  }
  if (note_->text() == text && note_->isHidden() == text.isEmpty()) return;
  note_->setText(text);
  note_->setVisible(!text.isEmpty());
  PlaceNote();
}

int CScrollablePage::NoteHeight(int width) const {
  if (note_ == nullptr || note_->isHidden()) return 0;
  return note_->heightForWidth(width);
}

void CScrollablePage::PlaceNote() {
  const int height = NoteHeight(width());
  if (note_ != nullptr) note_->setGeometry(0, 0, width(), height);
  if (viewportMargins().top() != height) setViewportMargins(0, height, 0, 0);
}

void CScrollablePage::FitBodyToContent() {
  if (body_ == nullptr) return;
  const QSize templatePixels = units_.ToPixels(0, 0, templateSize_.width(), templateSize_.height()).size();
  const QRect controls = body_->childrenRect();
  QSize size = templatePixels;
  if (!controls.isEmpty()) size = size.expandedTo(QSize(controls.right() + 1, controls.bottom() + 1));
  if (body_->size() != size) body_->resize(size);
}

void CScrollablePage::DestroyWindow() {
  if (body_ == nullptr) return;
  OnDestroyWindow();
  qApp->removeEventFilter(focusFollower_);
  ready_ = false;
  hide();
  QWidget* body = body_;
  body_ = nullptr;
  body->hide();
  body->setParent(nullptr);
  body->deleteLater();
  delete sizeGrip_.data();
  delete note_.data();
  setViewportMargins(0, 0, 0, 0);
  // A later Create() is a new child of the tab control again.
  setParent(nullptr);
}

QSize CScrollablePage::ClientSize() const {
  // Until the page is shown Qt has not laid out the viewport; the client
  // area is then the whole page (no scroll bar is shown yet).
  return isVisible() ? viewport()->size() : size() - QSize(0, viewportMargins().top());
}

bool CScrollablePage::OnInitDialog() {
  vPos_ = hPos_ = 0;
  const QSize client = ClientSize();
  if (g_takePageSize) {
    g_refPageRect = QRect(QPoint(0, 0), client);
    g_takePageSize = false;
  }
  sizeGrip_ = new CSizeGrip(this);
  sizeGrip_->hide();  // a page's grip is never shown; the main dialog has its own
  gripRect_ = QRect(client.width() - sizeGrip_->width(), client.height() - sizeGrip_->height(), sizeGrip_->width(),
                    sizeGrip_->height());
  sizeGrip_->setGeometry(gripRect_);
  ready_ = true;
  ResetScroll();
  UpdateScrollRanges();
  return true;
}

void CScrollablePage::ResetScroll() {
  hPos_ = vPos_ = 0;
  horizontalScrollBar()->setValue(0);
  verticalScrollBar()->setValue(0);
  MoveBody();
}

void CScrollablePage::UpdateScrollRanges() {
  const QSize extent = BodyExtent();
  // A page that has grown to show everything needs no scroll bars, although
  // the bars of its smaller size still narrow the viewport. The note line
  // stands over what scrolls.
  const QSize whole = size() - QSize(0, viewportMargins().top());
  const QSize client = extent.boundedTo(whole) == extent ? whole : ClientSize();
  // Integer division truncates toward zero, so a page larger than the
  // reference gets a negative extent and no scrolling. Controls reaching
  // past the reference round up, so the last of them can be scrolled into
  // view whole.
  auto range = [](int ref, int content, int client, int unit) {
    if (content > ref && content > client) return (content - client + unit - 1) / unit;
    return (ref - client) / unit;
  };
  hRange_ = range(g_refPageRect.width(), extent.width(), client.width(), 8);
  vRange_ = range(g_refPageRect.height(), extent.height(), client.height(), 4);
  hMax_ = std::max(hRange_, 0);
  hPos_ = std::min(hMax_, hPos_);
  vMax_ = std::max(vRange_, 0);
  vPos_ = std::min(vMax_, vPos_);
  // Page up/down jumps by the whole vertical extent; across it is 8 units.
  horizontalScrollBar()->setSingleStep(1);
  horizontalScrollBar()->setPageStep(8);
  verticalScrollBar()->setSingleStep(1);
  verticalScrollBar()->setPageStep(std::max(vRange_, 1));
  horizontalScrollBar()->setRange(0, hMax_);
  horizontalScrollBar()->setValue(hPos_);
  verticalScrollBar()->setRange(0, vMax_);
  verticalScrollBar()->setValue(vPos_);
  MoveBody();
  if (sizeGrip_ != nullptr && !window()->isMaximized()) sizeGrip_->MoveToCorner(QRect(QPoint(0, 0), client));
}

void CScrollablePage::ScrollToShow(const QWidget* control) {
  if (body_ == nullptr || control == nullptr || !isVisible() || !body_->isAncestorOf(control)) return;
  const QRect wanted(control->mapTo(body_, QPoint(0, 0)), control->size());
  const QSize client = viewport()->size();
  // The fewest steps that bring the control whole into sight; one larger than
  // the client area shows its left (top) edge.
  auto position = [](int pos, int first, int last, int client, int unit, int max) {
    if (last + 1 > unit * pos + client) pos = (last + 1 - client + unit - 1) / unit;
    if (first < unit * pos) pos = first / unit;
    return std::clamp(pos, 0, max);
  };
  horizontalScrollBar()->setValue(position(hPos_, wanted.left(), wanted.right(), client.width(), 8, hMax_));
  verticalScrollBar()->setValue(position(vPos_, wanted.top(), wanted.bottom(), client.height(), 4, vMax_));
}

void CScrollablePage::MoveBody() {
  if (body_ != nullptr) body_->move(-8 * hPos_, -4 * vPos_);
}

void CScrollablePage::scrollContentsBy(int, int) {
  hPos_ = horizontalScrollBar()->value();
  vPos_ = verticalScrollBar()->value();
  MoveBody();
}

void CScrollablePage::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // The note wraps to the page's width.
  if (note_ != nullptr) PlaceNote();
  // Every size change returns the page to its origin.
  if (ready_) {
    ResetScroll();
    UpdateScrollRanges();
  }
}

bool CScrollablePage::event(QEvent* event) {
  const bool handled = QAbstractScrollArea::event(event);
  // resizeEvent() follows the viewport only; a page made again where its
  // last window was keeps the viewport's size and would keep the ranges of
  // its template size.
  if (event->type() == QEvent::Resize && ready_) {
    ResetScroll();
    UpdateScrollRanges();
  }
  return handled;
}

void CScrollablePage::customEvent(QEvent* event) {
  if (!DeliverUserMessage(event)) QAbstractScrollArea::customEvent(event);
}

bool CScrollablePage::PreviewKey(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_F9 && (event->modifiers() & Qt::ShiftModifier)) {
    OnRomEditCommand();
    return true;
  }
  if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) return true;
  // F1-F7 and everything else go on: the main dialog switches tabs on F2-F7.
  return false;
}
