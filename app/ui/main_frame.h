// CMainFrame: the program's main window, a multiple-document frame whose document windows
// live in a QMdiArea. It carries the menu bar (one set of menus while no document window is
// open, another while one is), the main tool bar, the four palette bars of command buttons
// docked side by side on the left and a status bar of five panes; it serves the commands that
// need no document (help, the bar toggles, the start-up toggles, cascade and tile, the
// knowledge-base items) and hands every other command to the application's handlers or to
// the active document window. Menus, buttons and keys all come from the command table.
#pragma once

#include <QMainWindow>
#include <QMdiArea>

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/status_panes.h"
#include "document/command_bars.h"
#include "document/command_table.h"

class QLabel;
class QMenu;
class QToolBar;
class QTimer;

namespace quorvex {

class CChildFrame;
class CPaletteBar;
class CQuorvexApp;
class Launcher;
class Prompter;

class CMainFrame : public QMainWindow {
  Q_OBJECT

 public:
  // `app` outlives the frame; `prompter` and `launcher` (help, knowledge-base files, their
  // failures) may be set later.
  explicit CMainFrame(CQuorvexApp& app, QWidget* parent = nullptr);
  ~CMainFrame() override;

  // The main frame that holds `widget` (a document window or a pane), or nullptr.
  static CMainFrame* Of(const QWidget* widget);

  QMdiArea* mdiArea() const { return mdi_area_; }
  void SetPrompter(Prompter* prompter) { prompter_ = prompter; }
  void SetLauncher(Launcher* launcher) { launcher_ = launcher; }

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

  // --- commands ------------------------------------------------------------------------------
  // The handler of an application command (the table's owner column says application: open,
  // save all, batch check, ...), with the state of its items (none: enabled).
  void SetApplicationCommand(int id, std::function<void()> run, std::function<bool()> enabled = {});
  // A command chosen from a menu, a button or a key of the main window.
  void OnCommand(int id);
  // The state its items and buttons show.
  CommandState OnUpdateCommand(int id) const;
  // Sets every menu item, button and key of the main window from the update handlers.
  void UpdateCommandStates();
  // The document window that commands go to, or nullptr.
  CChildFrame* ActiveDocumentWindow() const;

  // --- menus ---------------------------------------------------------------------------------
  // Before a menu opens: the knowledge-base items and the layout items.
  void OnInitMenu();
  // The knowledge-base menu (the one whose first item is "调整知识库") holds that item, then a
  // separator and one item per knowledge-base entry when there are entries.
  void RebuildKnowledgeBaseMenu();
  // The check marks of the start-up toggles; with a document window, the texts of
  // "校对报告" and the pane-layout item by its document.
  void UpdateLayoutMenuItems();
  // Opens knowledge-base entry n (1 .. m_nKBaseCount) in the text editor; others do nothing.
  void OpenKnowledgeBaseFile(int n);
  // Whether the menu bar shows the menus of an open document.
  bool document_menus() const { return document_menus_; }

  // --- frame commands ------------------------------------------------------------------------
  void OnHelpTopics();
  void OnViewHorzToolbar();
  void OnViewVertToolbars();
  void OnToggleOpenSourceAtStart();
  void OnToggleReportAtStart();
  // Whether the start-up toggle `id` (32875, 32876) is set. The page view serves the toggles
  // while a document window is active; the frame itself when none is.
  bool StartUpOption(int id) const;
  void OnWindowCascade();
  void OnWindowTile();
  // 32891: the merge dialog.
  void OnMergeS2Files();
  // 32815: the attach-user-lexicon dialog; on OK m_szUserLib follows the lexicon in use.
  void OnAttachUserLib();
  // 32814: the professional-lexicon dialog; on OK the lexicon pane.
  void OnAttachProfLib();
  // 32816 .. 32819, 32871 and 32835: the lexicon editor in `kind` 0 .. 5; after OK of kind 4
  // the knowledge base is read again and its menu rebuilt.
  void OnEditLexicon(int kind);
  // 127: the About box.
  void OnAppAbout();

  // --- bars and panes ------------------------------------------------------------------------
  QToolBar* tool_bar() const { return m_wndToolBar; }
  CPaletteBar* palette(Palette p) const { return palettes_[static_cast<size_t>(p)]; }
  QLabel* status_pane(int i) const { return panes_[static_cast<size_t>(i)]; }
  // Pane 1: the page and zoom of the active page view.
  void SetPageStatusText(const std::string& text);
  // Pane 4: the kind of the window that has the focus (0, 1, 2; others change nothing).
  void SetWindowKindPane(int kind);
  // Pane 3: strictness and professional lexicon.
  void UpdateLexiconPane();
  // Docks `bar` beside `neighbour` (the last bar of its area), in the neighbour's area.
  void DockControlBarLeftOf(QToolBar* bar, QToolBar* neighbour);
  // The main window over the upper two thirds of the screen, or the whole screen.
  void MoveToUpperTwoThirds();
  void MoveToFullScreen();

  // The actions of the frame's own keys (frame and application commands).
  const std::vector<QAction*>& key_actions() const { return key_actions_; }
  // The help page of the program folder.
  std::string HelpFilePath() const;

 private:
  void OnCreate();
  void BuildMenuBar(bool with_document);
  QAction* MakeCommandAction(int id, QObject* owner);
  void SetActionState(QAction* action, const CommandState& state) const;
  void OnDocumentWindowsChanged();
  // Pane 4 follows the pane of the document window that took the focus.
  void OnFocusPaneChanged(QWidget* now);
  bool OnFrameCommand(int id);
  CommandState OnUpdateFrameCommand(int id) const;
  void Message(const std::string& text) const;

  CQuorvexApp& app_;
  QMdiArea* mdi_area_;
  Prompter* prompter_ = nullptr;
  Launcher* launcher_ = nullptr;
  DocumentTitleSource title_source_;
  QToolBar* m_wndToolBar = nullptr;
  std::array<CPaletteBar*, kPaletteCount> palettes_{};
  std::array<QLabel*, kStatusPaneCount> panes_{};
  std::vector<QAction*> bar_actions_;  // tool bar and palette buttons
  std::vector<QAction*> key_actions_;
  struct AppCommand {
    std::function<void()> run;
    std::function<bool()> enabled;
  };
  std::map<int, AppCommand> app_commands_;
  bool document_menus_ = false;
  bool menus_built_ = false;
  QTimer* idle_update_ = nullptr;
};

}  // namespace quorvex
