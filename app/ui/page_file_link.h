// The page-file commands of every document window (page/ui/page_file_commands.h) tied to the
// program: the go-to-page check box setting, the window's find dialog, the main window's place
// beside the bottom text panel; and the application's "全部另存为文本" (32890, F7).
#pragma once

#include <string>

namespace quorvex {

class CChildFrame;
class CMainFrame;
class CQuorvexApp;
class DocumentWindows;
class Prompter;

// Gives the page view of `frame` its page-file commands (once). `app` and `main` outlive the
// frame; `main` may be null.
void AttachPageFileCommands(CChildFrame& frame, CQuorvexApp& app, CMainFrame* main);

// "共有 %d 个文件保存成文本文件。" with `count`.
std::string SaveAllAsTextMessage(int count);

// 32890: refused with "请先取消查找对话框!" while a find dialog is open; else the text of every
// open page file without asking (unless its <name>.txt exists), then the number of text files
// written. Returns that number.
int OnSaveAllAsText(const DocumentWindows& windows, const CQuorvexApp& app, Prompter& prompter);

}  // namespace quorvex
