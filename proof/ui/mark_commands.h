// MarkCommands: the page view's mark navigation. It handles the commands "上一处", "下一处",
// "修改建议", the four clear commands, "切换标记" and "清除查找标记" with their menu states,
// goes to the first mark after a run, and owns the suggestion popup: it fills and places it in
// the screen corner opposite the mark, draws the leader line from the mark to the popup in the
// page view's painting while the popup exists, walks the marks with it and, during the
// interactive check walk, steps the walk from its "下一处" and ends the walk from its stop.
//
// The rules live in the core (proof/mark_navigation.h); this class carries them out on the
// page view, the document and the report pane. One per page view, a child of it.
#pragma once

#include <functional>

#include <QObject>
#include <QPointer>

#include <memory>
#include <string>

#include "document/command_table.h"
#include "document/document_observer.h"
#include "proof/mark_navigation.h"
#include "proof/ui/suggest_dlg.h"

namespace quorvex {

class CInfoWndView;
class CQuorvexDoc;
class CQuorvexView;
class Prompter;

// The check run's side of the navigation: whether a run or walk of this view is under way, and
// the interactive walk's steps. Without one no run is ever active.
class MarkWalkLink {
 public:
  virtual ~MarkWalkLink() = default;
  // m_bRunActive: a background run or a walk of this view.
  virtual bool RunActive() const = 0;
  // The interactive walk of this view (the popup drives it).
  virtual bool Walking() const = 0;
  // The walk's next mark, stored and made the caret's; false at the end of the text.
  virtual bool FindNextError() = 0;
  // The end of the walk: the results closed and merged (nothing unless walking).
  virtual void FinishWalk() = 0;
};

class MarkCommands : public QObject, public CommandTarget, public DocumentObserver, public SuggestOwner {
  Q_OBJECT

 public:
  // `view`, `doc` and `prompter` outlive this object (it is a child of the view).
  // `program_folder` holds apr/.
  MarkCommands(CQuorvexView& view, CQuorvexDoc& doc, Prompter& prompter, std::string program_folder);
  ~MarkCommands() override;
  // Locates a mark in the window's source text (none: marks are not located there).
  void SetSourceLocate(std::function<void(const MarkRecord&)> locate) { locate_source_ = std::move(locate); }
  // Replaces the source text's selection by a suggestion (none: the source is not rewritten).
  // Rewrites the mark's place in the window's source text with a suggestion (GBK).
  using SourceRewrite = std::function<void(const MarkRecord& mark, const std::string& suggestion)>;
  void SetSourceRewrite(SourceRewrite rewrite) { rewrite_source_ = std::move(rewrite); }

  // The report pane of the window (may be none); the walk link (none: no run).
  void SetReportPane(CInfoWndView* pane) { pane_ = pane; }
  void SetWalk(MarkWalkLink* walk) { walk_ = walk; }

  // --- commands --------------------------------------------------------------------------
  static bool IsMarkCommand(int id);
  bool OnCommand(int id) override;
  void OnUpdateCommand(int id, CommandState& state) override;
  void OnPrevMark();
  void OnNextMark();
  void OnSuggestion();
  void OnClearCurrentMark();
  void OnClearAllMarks();
  void OnClearRedMarks();
  void OnClearPinkMarks();
  void OnToggleMarkColor();
  void OnClearFindMarks();

  // --- navigation ------------------------------------------------------------------------
  // The first valid page-side mark at or after the caret (after a run or walk).
  void GoToFirstMark(bool message);
  // Fills, places and shows the popup for the record at the caret (an empty popup when none).
  void ShowSuggestionForCaret(bool from_command) override;
  // WM_CHECKFINISHED: ends this view's walk, closes the popup, goes to the first mark.
  void OnCheckFinished() override;
  void OnPopupPrevMark() override;
  void OnPopupNextMark() override;
  // A word saved into the user lexicon: its marks are deactivated.
  void OnWordAddedToUserLib(const std::string& gbk_word) override;
  // "改写小样": the first mark at or after the caret (with its message), then that mark's place
  // in the source text replaced by the suggestion (refused, with a message, when the source
  // text holds no place for it).
  void ApplySuggestionToSource(const std::string& gbk_suggestion) override;

  // --- the popup -------------------------------------------------------------------------
  CSuggestDlg* popup() const { return popup_.get(); }
  bool popup_owned_by_walk() const { return popup_walk_; }
  // m_rcPopupMark (page units) and m_nPopupQuadrant.
  const PageRect& popup_mark() const { return m_rcPopupMark; }
  int popup_quadrant() const { return m_nPopupQuadrant; }
  // The leader line in the page view's scrolled device coordinates; nullopt without a popup.
  std::optional<Line> LeaderLineInView() const;
  // Draws the leader line (the page view's painting calls it).
  void DrawLeaderLineOnDC(class QPainter& painter) const;

  // --- DocumentObserver ------------------------------------------------------------------
  // A background run that starts closes a popup that no walk owns.
  void OnDocumentChanged(DocumentChanges changes) override;

  // --- SuggestOwner ----------------------------------------------------------------------
  QObject* owner_object() override;
  bool WalkActive() const override;
  bool HasSourceText() const override;
  void OnPopupMoved() override;
  std::string UserLibPath() const override;
  std::string SuggestionLibPath() const override;
  Prompter& prompter() override { return prompter_; }

 private:
  bool RunActive() const;
  bool ReportShown() const;
  // Goes to record `index` of the results: caret offset and point, page; the report pane's
  // current entry, or the source text when the pane is hidden and `locate_source`.
  void GoToRecord(int index, bool locate_source);
  // The navigation returns to the results in report mode.
  void ShowResultsAgain();
  void ShowReport(bool rebuild, bool no_source_sync, bool highlight, bool numbered);
  bool RefuseWhileRunOwns(bool find_marks);
  void Message(const char* text);
  void ChangedResults();
  void DestroyPopup();

  CQuorvexView& view_;
  CQuorvexDoc& doc_;
  Prompter& prompter_;
  std::string program_folder_;
  CInfoWndView* pane_ = nullptr;
  MarkWalkLink* walk_ = nullptr;
  std::unique_ptr<CSuggestDlg> popup_;
  bool popup_walk_ = false;  // the popup was opened by the walk
  PageRect m_rcPopupMark;
  int m_nPopupQuadrant = 0;
  std::function<void(const MarkRecord&)> locate_source_;
  SourceRewrite rewrite_source_;
};

}  // namespace quorvex
