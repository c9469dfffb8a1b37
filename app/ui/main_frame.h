// CMainFrame: the program's main window, a multiple-document frame whose document windows
// live in a QMdiArea.
#pragma once

#include <QMainWindow>
#include <QMdiArea>

#include <functional>
#include <optional>
#include <string>

namespace quorvex {

class CQuorvexApp;

class CMainFrame : public QMainWindow {
  Q_OBJECT

 public:
  // `app` outlives the frame.
  explicit CMainFrame(CQuorvexApp& app, QWidget* parent = nullptr);

  QMdiArea* mdiArea() const { return mdi_area_; }

  // Paths (UTF-8) of the document shown in a document window, for the title.
  struct DocumentTitle {
    std::string page_path;
    std::string source_path;  // empty when no source text is attached
  };
  // How the frame learns the document of a document window: nullopt when the window shows
  // none. Set by the document layer; without it the frame keeps its own title.
  using DocumentTitleSource = std::function<std::optional<DocumentTitle>(QMdiSubWindow*)>;
  void SetDocumentTitleSource(DocumentTitleSource source);

  // Recomposes the title from the active document window: the product caption, the
  // edition and the document's paths; without one, the frame's own title.
  void OnUpdateFrameTitle();

 private:
  CQuorvexApp& app_;
  QMdiArea* mdi_area_;
  DocumentTitleSource title_source_;
};

}  // namespace quorvex
