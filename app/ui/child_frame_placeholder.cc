#include "app/ui/child_frame_placeholder.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/ui/child_frame.h"
#include "platform/file_io.h"
#include "platform/gbk.h"

namespace quorvex {

PlaceholderPane::PlaceholderPane(Pane pane, QSize ideal, const QString& text, QWidget* parent)
    : QWidget(parent), pane_(pane), ideal_(ideal) {
  setFocusPolicy(Qt::StrongFocus);
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(text, this);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  layout->addWidget(label);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
}

PlaceholderSourcePane::PlaceholderSourcePane(CChildFrame& frame, CQuorvexDoc& doc, QWidget* parent)
    : QPlainTextEdit(parent), frame_(frame), doc_(doc) {
  setReadOnly(true);
  setFocusPolicy(Qt::StrongFocus);
}

void PlaceholderSourcePane::OnUpdateCommand(int id, CommandState& state) {
  switch (id) {
    case cmd::kFindInSource:
    case cmd::kEditorFontSize:
    case cmd::kSetAutoSave:
    case cmd::kNextLocation:
    case cmd::kCloseSource:
      state.enabled = doc_.HasSourceText();
      break;
    // Ids not listed keep the state the caller passed in.
    default:
      break;
  }
}

void PlaceholderSourcePane::OnInitialUpdate() {
  if (!doc_.source_pending()) return;
  // Cleared before the read, so a file that cannot be read is not tried again by a later call.
  doc_.SetSourcePending(false);
  std::string bytes;
  if (!ReadFileToString(doc_.source_path(), &bytes).ok()) return;
  setPlainText(QString::fromStdString(gbk::ToUtf8(bytes)));
  doc_.SetSourceOpen(true);
  // The source column opens beside the page view, as laying out the windows would open it.
  FrameLayout layout;
  layout.page_row = frame_.row_splitter()->first_pane();
  // Two thirds of the splitter's width: 900 pixels give 600.
  layout.page_column = {2 * frame_.column_splitter()->width() / 3, 10};
  frame_.ApplyLayout(layout);
}

}  // namespace quorvex
