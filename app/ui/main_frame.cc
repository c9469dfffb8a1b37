#include "app/ui/main_frame.h"

#include <QMdiSubWindow>

#include "document/frame_title.h"
#include "app/quorvex_app.h"
#include "platform/gbk.h"

namespace quorvex {

CMainFrame::CMainFrame(CQuorvexApp& app, QWidget* parent)
    : QMainWindow(parent), app_(app), mdi_area_(new QMdiArea(this)) {
  setCentralWidget(mdi_area_);
  connect(mdi_area_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow*) { OnUpdateFrameTitle(); });
  OnUpdateFrameTitle();
}

void CMainFrame::SetDocumentTitleSource(DocumentTitleSource source) {
  title_source_ = std::move(source);
  OnUpdateFrameTitle();
}

void CMainFrame::OnUpdateFrameTitle() {
  std::optional<DocumentTitle> doc;
  if (QMdiSubWindow* active = mdi_area_->activeSubWindow(); active && title_source_) doc = title_source_(active);
  std::string title = doc ? ComposeDocumentFrameTitle(gbk::ToUtf8(app_.m_szEditionText), doc->page_path,
                                                      doc->source_path)
                          : std::string(kFrameBaseTitle);
  setWindowTitle(QString::fromUtf8(title.c_str()));
}

}  // namespace quorvex
