/*
 * Gives page views their page-file commands and uses those same receivers to save all open
 * documents as text. OnSaveAllAsText() finds each receiver again through its view, so a window
 * without a page view or without attached commands is passed over.
 */
#include "app/ui/page_file_link.h"

#include <cstdio>

#include "app/quorvex_app.h"
#include "app/ui/child_frame.h"
#include "app/ui/document_windows.h"
#include "app/ui/main_frame.h"
#include "document/frame_title.h"
#include "page/ui/page_file_commands.h"
#include "page/ui/quorvex_view.h"
#include "platform/prompter.h"
#include "proof/ui/page_find.h"

namespace quorvex {

void AttachPageFileCommands(CChildFrame& frame, CQuorvexApp& app, CMainFrame* main) {
  CQuorvexView* view = frame.GetPageView();
  // The lookup makes a repeated call harmless: a view that has its commands gets no second
  // receiver.
  if (!view || PageFileCommandsOf(*view)) return;
  PageFileCommands::Options options;
  // An address, not a copy, so the setting has to stay alive as long as the commands use it.
  options.locate_true_page = &app.m_bLocateTruePage;
  // Looked up at each call; a view with no PageFind child counts as having no open dialog.
  options.find_dialog_open = [view] {
    const PageFind* find = view->findChild<PageFind*>("PageFind");
    return find && find->dialog_open();
  };
  if (main) {
    options.main_window_upper = [main] { main->MoveToUpperTwoThirds(); };
    options.main_window_whole = [main] { main->MoveToFullScreen(); };
  }
  view->AddCommandTarget(new PageFileCommands(*view, frame.document(), frame.prompter(), std::move(options)));
}

std::string SaveAllAsTextMessage(int count) {
  // Enough for any int: 39 bytes of UTF-8 text, 2 spaces, at most 11 for the number and the
  // terminator make 53.
  char text[96];
  std::snprintf(text, sizeof text, "共有 %d 个文件保存成文本文件。", count);
  return text;
}

int OnSaveAllAsText(const DocumentWindows& windows, const CQuorvexApp& app, Prompter& prompter) {
  if (app.m_nFindDlgOpen > 0) {
    prompter.Message("请先取消查找对话框!", kProductCaption, PromptButtons::kOk, PromptIcon::kError);
    return 0;
  }
  int written = 0;
  for (CChildFrame* child : windows.Documents()) {
    CQuorvexView* view = child->GetPageView();
    PageFileCommands* commands = view ? PageFileCommandsOf(*view) : nullptr;
    if (commands && commands->SaveAsText(false).written()) ++written;
  }
  prompter.Message(SaveAllAsTextMessage(written), kProductCaption, PromptButtons::kOk, PromptIcon::kNone);
  return written;
}

}  // namespace quorvex
