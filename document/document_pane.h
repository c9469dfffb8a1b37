// DocumentPane: one pane of a document window (the page view, the source-text view, the report
// pane) as the window sees it. The window routes commands and their menu state to it through
// the command table, tells it when the window is first shown, asks it before the window closes,
// and passes it the document's change notices. All but OnCommand have defaults that do nothing.
#pragma once

#include "document/command_table.h"
#include "document/document_observer.h"
#include "platform/prompter.h"

namespace quorvex {

class DocumentPane : public CommandTarget, public DocumentObserver {
 public:
  // When the window is first shown (the source-text view loads a source text attached at open).
  virtual void OnInitialUpdate() {}
  // Asked before the window closes about what the pane itself holds (the source text): kYes
  // when it is unchanged or the user wants it saved, kNo to close without saving, kCancel to
  // keep the window open. After kYes the document calls ClearModified.
  virtual PromptAnswer SaveModified() { return PromptAnswer::kYes; }
  virtual void ClearModified() {}
  void OnDocumentChanged(DocumentChanges changes) override { (void)changes; }
};

}  // namespace quorvex
