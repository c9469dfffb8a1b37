/*
 * Shows a run's task, progress bar and figures in a small fixed window with a stop button. The
 * caller pushes in texts and fractions. The stop button and the close box both lead to OnCancel,
 * which queues the stop handler, so neither closes the window by itself.
 */
#include "proof/ui/progress_dlg.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMetaObject>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

namespace quorvex {

namespace {

// Dialog units of the template, in pixels of the dialog's font (a quarter of its average
// character width across, an eighth of its height down).
int DluX(int v) { return v * 7 / 4; }
// Multiplies before dividing, since 15 / 8 alone would be 1: a height of 10 gives 150 / 8 = 18,
// the fraction cut off.
int DluY(int v) { return v * 15 / 8; }

QRect DluRect(int x, int y, int w, int h) { return QRect(DluX(x), DluY(y), DluX(w), DluY(h)); }

}  // namespace

CProgressBar::CProgressBar(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(1);
}

void CProgressBar::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter p(this);
  const QRect client = contentsRect();
  p.fillRect(client, Qt::white);
  // A fraction outside 0 to 1 would paint past the frame or give a negative width. At 0.5 a client
  // 300 wide is filled for 150 pixels.
  const float f = std::clamp(m_fFraction, 0.0f, 1.0f);
  const int done = static_cast<int>(static_cast<float>(client.width()) * f);
  if (done > 0) p.fillRect(QRect(client.left(), client.top(), done, client.height()), QColor(0, 0, 255));
}

CProgressDlg::CProgressDlg(std::function<void()> on_stop) : QDialog(nullptr), on_stop_(std::move(on_stop)) {
  setWindowTitle(QString::fromUtf8("校对进度"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setModal(false);
  setFixedSize(DluX(207), DluY(40));
  task_ = new QLabel(this);
  task_->setGeometry(DluRect(3, 1, 200, 10));
  m_bar = new CProgressBar(this);
  m_bar->setGeometry(DluRect(3, 13, 173, 10));
  stop_ = new QPushButton(QString::fromUtf8("停止"), this);
  stop_->setGeometry(DluRect(179, 11, 24, 13));
  // Keeps Enter from stopping the run by accident.
  stop_->setAutoDefault(false);
  progress_ = new QLabel(this);
  progress_->setGeometry(DluRect(3, 27, 200, 10));
  connect(stop_, &QPushButton::clicked, this, &CProgressDlg::OnCancel);
}

CProgressDlg::~CProgressDlg() = default;

void CProgressDlg::Show() {
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect s = screen->geometry();
    // Places the top left corner a quarter of the way in: 480, 270 on a 1920 by 1080 screen at the
    // origin.
    move(s.left() + s.width() / 4, s.top() + s.height() / 4);
  }
  show();
}

void CProgressDlg::SetTaskText(const QString& text) { task_->setText(text); }

void CProgressDlg::SetProgress(float fraction, const QString& text) {
  progress_->setText(text);
  m_bar->m_fFraction = fraction;
  // Only schedules a repaint; the bar changes when the event loop next runs.
  m_bar->update();
}

QString CProgressDlg::task_text() const { return task_->text(); }
QString CProgressDlg::progress_text() const { return progress_->text(); }

void CProgressDlg::OnCancel() {
  // Without a handler, stopping does nothing. The queued call holds its own copy of the handler
  // and is dropped if this window is destroyed first.
  if (!on_stop_) return;
  // Posted, not called: the stop finishes the run, which closes this window.
  QMetaObject::invokeMethod(
      this, [stop = on_stop_] { stop(); }, Qt::QueuedConnection);
}

void CProgressDlg::closeEvent(QCloseEvent* event) {
  // Refuses every close request, including close() from code, so the window stays up until it is
  // hidden or destroyed.
  event->ignore();
  OnCancel();
}

}  // namespace quorvex
