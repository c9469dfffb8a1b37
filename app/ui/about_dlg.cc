/*
 * Builds the about box and makes its two addresses clickable. The link widgets only paint; the
 * dialog receives the mouse events, and both the cursor and the click are decided by LinkAt, so
 * the hand shows exactly where a left click opens something. A click closes the box before the
 * launcher is called, and a failure is reported through the prompter.
 */
#include "app/ui/about_dlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

#include <string>

#include "document/frame_title.h"
#include "platform/launcher.h"
#include "platform/prompter.h"

namespace quorvex {

namespace {

// A static that shows its address as a link: at (17, 0), in "Arial" 16 pixels high, underlined,
// blue, on a transparent background. Its clicks are the dialog's.
class LinkStatic : public QWidget {
 public:
  LinkStatic(QString text, QWidget* parent) : QWidget(parent), text_(std::move(text)) {
    // Lets moves and presses over the text reach the dialog, whose handlers do the hit test.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(260, 20);
  }
  const QString& text() const { return text_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);
    font.setUnderline(true);
    font.setWeight(QFont::Normal);
    painter.setFont(font);
    // drawText takes the baseline, not the top, so the font's ascent as y puts the top of the text
    // at the widget's upper edge.
    painter.setPen(Qt::blue);
    painter.drawText(QPoint(17, painter.fontMetrics().ascent()), text_);
  }

 private:
  QString text_;
};

}  // namespace

// The launcher and prompter are held by reference and not owned, so both must outlive the dialog.
// The widgets made here belong to the dialog or its child widgets, and Qt deletes them with it.
CAboutDlg::CAboutDlg(Launcher& launcher, Prompter& prompter, QWidget* parent)
    : QDialog(parent), launcher_(launcher), prompter_(prompter) {
  setWindowTitle(QString::fromUtf8("Velmora校对 2004 S2版"));
  // Without tracking, Qt sends move events only while a button is held, and the cursor would not
  // change on hovering.
  setMouseTracking(true);
  auto* icon = new QLabel(this);
  icon->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
  auto* title = new QLabel(QString::fromUtf8(kProductCaption), this);
  title->setObjectName("title");
  m_staticWebLink = new LinkStatic(QString::fromUtf8(kAboutWebAddress), this);
  m_staticWebLink->setObjectName("web_100");
  m_staticMailLink = new LinkStatic(QString::fromUtf8(kAboutMailAddress), this);
  m_staticMailLink->setObjectName("mail_101");
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QString::fromUtf8("关闭"), QDialogButtonBox::AcceptRole)->setObjectName("ok");
  auto* grid = new QGridLayout(this);
  grid->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
  grid->addWidget(title, 0, 1);
  grid->addWidget(m_staticWebLink, 1, 1);
  grid->addWidget(m_staticMailLink, 2, 1);
  grid->addWidget(buttons, 3, 0, 1, 2);
  grid->setColumnStretch(1, 1);
  // The button has the accept role, so pressing it makes the button box emit accepted, which
  // closes the dialog.
  connect(buttons, &QDialogButtonBox::accepted, this, &CAboutDlg::accept);
}

// The geometry is in the dialog's coordinates, the same as the mouse positions tested against it.
// Only the right edge is shifted, by kLinkReachRight.
QRect CAboutDlg::LinkArea(const QWidget* link) const { return link->geometry().adjusted(0, 0, kLinkReachRight, 0); }

// Returns the target ready for the launcher, or "" off both links. Only the mail address needs a
// scheme put before it; the web link is tested first and wins if the areas overlap.
std::string CAboutDlg::LinkAt(QPoint point) const {
  if (LinkArea(m_staticWebLink).contains(point)) return kAboutWebAddress;
  if (LinkArea(m_staticMailLink).contains(point)) return std::string("mailto:") + kAboutMailAddress;
  return "";
}

void CAboutDlg::mouseMoveEvent(QMouseEvent* event) {
  if (LinkAt(event->position().toPoint()).empty()) {
    unsetCursor();
  } else {
    setCursor(Qt::PointingHandCursor);
  }
  QDialog::mouseMoveEvent(event);
}

void CAboutDlg::mousePressEvent(QMouseEvent* event) {
  // Any button but the left gives an empty link and so takes the default handling below.
  const std::string link = event->button() == Qt::LeftButton ? LinkAt(event->position().toPoint()) : "";
  if (link.empty()) {
    QDialog::mousePressEvent(event);
    return;
  }
  // The box closes first; then the address goes to the opener as one argument.
  accept();
  if (Status s = launcher_.OpenWithDesktop(link); !s.ok())
    prompter_.Message("不能打开 " + link + "\n" + s.message(), kProductCaption, PromptButtons::kOk, PromptIcon::kError);
}

}  // namespace quorvex
