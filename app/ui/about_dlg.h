// CAboutDlg: the About box: the program icon, the product title and two links, the web page
// and the mail address. A click on a link, or up to 500 pixels right of it, closes the box and
// hands the address to the desktop's opener; a failure to open it is shown.
#pragma once

#include <QDialog>
#include <QRect>

#include <string>

class QLabel;

namespace quorvex {

class Launcher;
class Prompter;

// AboutWebAddress and AboutMailAddress: where the links lead.
inline constexpr const char kAboutWebAddress[] = "https://www.velmora.example/";
inline constexpr const char kAboutMailAddress[] = "support@velmora.example";
// How far right of its static a link still answers, in pixels.
inline constexpr int kLinkReachRight = 500;

class CAboutDlg : public QDialog {
  Q_OBJECT

 public:
  // `launcher` and `prompter` outlive the dialog.
  CAboutDlg(Launcher& launcher, Prompter& prompter, QWidget* parent = nullptr);

  QWidget* m_staticWebLink;   // 100
  QWidget* m_staticMailLink;  // 101

  // The sensitive area of a link's static in the dialog's coordinates.
  QRect LinkArea(const QWidget* link) const;
  // The link under a dialog point: the address to open ("https:...", "mailto:..."), or "".
  std::string LinkAt(QPoint point) const;

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  Launcher& launcher_;
  Prompter& prompter_;
};

}  // namespace quorvex
