// PageFileCommands: the page view's commands on its page file as a whole: "另存为文本文件"
// (32771, the text export), "属性" (32772, file properties), "定位" (32827, go to page) and the
// bottom text panel (32836). One per page view, a child of it, asked by the view for the
// commands it has no handler of its own for.
//
// The Save-As dialog of the text export is the desktop's own; nothing moves the user's pointer
// onto its Save button.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <string>

#include "document/command_table.h"
#include "page/text_export.h"

namespace quorvex {

class CBottomTextPanel;
class CQuorvexDoc;
class CQuorvexView;
class Prompter;

// What SaveAsText did.
struct SaveAsTextResult {
  enum Kind {
    kWritten,    // the text file was written
    kCancelled,  // the user cancelled the file dialog
    kRefused,    // the chosen file is the page file or its open source text: not written over
    kFailed,     // the export failed (export.outcome says how); the user was told
  };
  Kind kind = kFailed;
  std::string path;  // the text file chosen
  ExportResult export_result;
  bool written() const { return kind == kWritten; }
};

class PageFileCommands : public QObject, public CommandTarget {
  Q_OBJECT

 public:
  struct Options {
    bool* locate_true_page = nullptr;         // m_bLocateTruePage, the go-to-page check box
    std::function<bool()> find_dialog_open;   // the view's find dialog is open
    // The main window over the upper two thirds of the screen, and back to the whole screen
    // (the bottom text panel).
    std::function<void()> main_window_upper, main_window_whole;
  };
  // `view`, `doc` and `prompter` outlive this object, which is a child of the view.
  PageFileCommands(CQuorvexView& view, CQuorvexDoc& doc, Prompter& prompter, Options options);
  ~PageFileCommands() override;

  bool OnCommand(int id) override;
  void OnUpdateCommand(int id, CommandState& state) override;

  // 32771: refused with "请先取消查找对话框!" while the find dialog is open.
  void OnSaveAsText();
  // Writes the page file's text to <name>.txt beside it; with `ask`, or when that file exists,
  // the file dialog chooses the file first. Each failure is shown to the user.
  SaveAsTextResult SaveAsText(bool ask);
  void OnGotoPage();
  void OnFileProperties();
  void OnShowBottomPanel();

  CBottomTextPanel* bottom_panel() const;

 private:
  void ReportFailure(const ExportResult& result, const std::string& text_path);

  CQuorvexView& view_;
  CQuorvexDoc& doc_;
  Prompter& prompter_;
  Options options_;
  QPointer<CBottomTextPanel> m_pBottomPanel;
};

// The page-file commands of a page view (nullptr when none were attached).
PageFileCommands* PageFileCommandsOf(const CQuorvexView& view);

// The refusals and failures of SaveAsText that the Part's texts do not cover, after a path.
inline constexpr const char kExportOverSourceText[] = "  是打开的小样文件，不能用大样的文字覆盖它。";
inline constexpr const char kExportOverPageText[] = "  是大样文件本身，不能用它的文字覆盖它。";
inline constexpr const char kExportUnreadableText[] = "  文件不能读取，不能存文本文件。";
inline constexpr const char kExportNoKindText[] = "  文件格式错误，不能存文本文件。";
inline constexpr const char kExportEmptyText[] = "  中没有可存的文字，没有存文本文件。";

}  // namespace quorvex
