// CBriefErrataDlg ("生成简略勘误表"): the report text of a document's results block numbered
// with the book's real page numbers, 500 marks at a time, to save as RTF or text, print, or
// edit in the desktop's program for RTF files. Everything is built when the dialog is made:
// when the page file's first page carries no printed page number the book's first page number
// is asked for first (CStartPageDlg) and kept in the results block's start page.
#pragma once

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

#include "proof/report_list.h"
#include "proof/report_text.h"
#include "proof/ui/report_print_job.h"

class QPushButton;
class QScrollBar;

namespace quorvex {

class CQuorvexDoc;
class Launcher;
class Prompter;

class CBriefErrataDlg : public QDialog {
  Q_OBJECT

 public:
  enum Control : int {
    kList = 1054, kVScroll = 1055, kHScroll = 1053, kPrint = 1047, kSaveText = 2016, kSaveRtfAndClose = 1046,
    kEdit = 2017, kOk = 1, kPrevBlock = 1061, kNextBlock = 1062,
  };
  // Asks for the book's first page number: the number, or nullopt when cancelled.
  using StartPageQuestion = std::function<std::optional<int>()>;

  // `doc`, `prompter` and `launcher` outlive the dialog. An empty `ask_start_page` shows
  // CStartPageDlg.
  CBriefErrataDlg(CQuorvexDoc& doc, Prompter& prompter, Launcher& launcher, const ReportPrintSetup& print,
                  QWidget* parent = nullptr, StartPageQuestion ask_start_page = {});
  ~CBriefErrataDlg() override;

  // --- the buttons ---------------------------------------------------------------------------
  void OnPrevBlock();
  void OnNextBlock();
  void OnSaveRtfAndClose();
  void OnSaveText();
  ReportPrintOutcome OnPrint();
  // "编辑修改": the RTF file "_" + name + ".rtf" beside the page file (asking before replacing
  // one that is there), the dialog closed, the file opened with the desktop's program.
  void OnEditInWordPad();

  // --- state, for tests --------------------------------------------------------------------
  int block() const { return m_nBlock; }
  int list_count() const { return m_nListCount; }
  int start_page() const { return start_page_; }
  bool asked_start_page() const { return asked_; }
  const std::optional<ReportText>& report_text() const { return m_hReportText; }
  QPushButton* button(int id) const;
  QScrollBar* v_scroll_bar() const { return v_bar_; }
  QScrollBar* h_scroll_bar() const { return h_bar_; }
  QWidget* list_area() const { return list_; }

 protected:
  void closeEvent(class QCloseEvent* event) override;
  void resizeEvent(class QResizeEvent* event) override;

 private:
  void BuildText();
  void OnInitDialog();
  void FreeText() { m_hReportText.reset(); }
  void SaveReport(const std::string& path, bool rtf);

  CQuorvexDoc& doc_;
  Prompter& prompter_;
  Launcher& launcher_;
  ReportPrintSetup print_;
  std::string m_strPath;
  std::optional<ReportText> m_hReportText;
  int m_nBlock = 0;
  int m_nListCount = 0;
  int m_nFirstColumn = 0;
  int m_nFirstRow = 0;
  int start_page_ = 1;
  bool asked_ = false;
  QWidget* list_ = nullptr;
  QScrollBar* v_bar_ = nullptr;
  QScrollBar* h_bar_ = nullptr;
  QPushButton* prev_block_ = nullptr;
  QPushButton* next_block_ = nullptr;
};

}  // namespace quorvex
