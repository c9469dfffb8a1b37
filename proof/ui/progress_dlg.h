// CProgressDlg: the modeless progress window of a background check run ("校对进度"): the task
// text, the bar, the button "停止" and the progress text. "停止", Esc and the close box all ask
// the owner to stop (queued, as a posted message would be); the window stays open until the
// run's finish closes it.
//
// CProgressBar: the bar, white with the done part from the left in blue.
#pragma once

#include <QDialog>
#include <QFrame>
#include <functional>

class QLabel;
class QPushButton;

namespace quorvex {

class CProgressBar : public QFrame {
  Q_OBJECT

 public:
  explicit CProgressBar(QWidget* parent = nullptr);
  float m_fFraction = 0;  // 0 .. 1

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class CProgressDlg : public QDialog {
  Q_OBJECT

 public:
  // `on_stop` is the owner view's stop (WM_STOPCHECK); it is called from the event loop,
  // never from inside the button's or key's handler.
  explicit CProgressDlg(std::function<void()> on_stop);
  ~CProgressDlg() override;

  // Shows the window at a quarter of the screen's width and height from its top-left corner.
  void Show();
  void SetTaskText(const QString& text);
  void SetProgress(float fraction, const QString& text);

  CProgressBar& bar() { return *m_bar; }
  QString task_text() const;
  QString progress_text() const;
  QPushButton* stop_button() const { return stop_; }

 public slots:
  // "停止", Esc and the close box: the stop is queued to the owner; the window stays.
  void OnCancel();

 protected:
  void reject() override { OnCancel(); }
  void closeEvent(QCloseEvent* event) override;

 private:
  std::function<void()> on_stop_;
  QLabel* task_ = nullptr;     // 1024
  CProgressBar* m_bar = nullptr;  // 1025
  QPushButton* stop_ = nullptr;   // 40061
  QLabel* progress_ = nullptr;    // 1026
};

}  // namespace quorvex
