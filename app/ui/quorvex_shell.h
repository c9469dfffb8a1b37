// QuorvexShell: the window side of the application object's start-up and shut-down.
#pragma once

#include <QStringList>

#include <functional>
#include <memory>
#include <string>

namespace quorvex {

class CMainFrame;
class CQuorvexApp;
class Prompter;
class SettingsStore;

class QuorvexShell {
 public:
  // Opens the page file at `path` (native, absolute) in a document window; false when it
  // could not be opened. Filled by the document layer.
  using OpenDocumentHook = std::function<bool(const std::string& path)>;

  // `app`, `store` and `prompter` outlive the shell. Until a document hook is set, a page
  // file named at start gets a message that page documents cannot open yet.
  QuorvexShell(CQuorvexApp& app, SettingsStore& store, Prompter& prompter);
  ~QuorvexShell();

  void SetOpenDocumentHook(OpenDocumentHook hook) { open_document_ = std::move(hook); }

  // Start-up: settings and lists read, main window created, the page file named in
  // `arguments` (those after the program's name) handed to the document hook, main window
  // shown maximised. False ends the program: the named page file could not be opened.
  bool InitInstance(const QStringList& arguments);
  // Shut-down: settings, recent files and the user-lexicon list written back, quietly.
  // Returns the exit code.
  int ExitInstance();

  CMainFrame* main_frame() const { return main_frame_.get(); }

 private:
  bool OpenPlaceholder(const std::string& path);

  CQuorvexApp& app_;
  SettingsStore& store_;
  Prompter& prompter_;
  OpenDocumentHook open_document_;
  std::unique_ptr<CMainFrame> main_frame_;
  bool exited_ = false;
};

}  // namespace quorvex
