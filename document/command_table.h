// The one command table of the program: every command with its id, menu text, keys, the
// pane (or document, frame, application) that handles it, whether that pane has an update
// handler for it, and for each pane of a document window which commands and which update
// handlers it passes on to the pane that owns them. Menus (document/command_menus.h), tool
// tips, keys and the forwarding are all driven from it, so a command works whichever pane of
// the window has the focus. A new command is one row here and its id in
// platform/command_ids.h.
//
// The routing is decided here, in one place: a document window asks RouteCommand /
// RouteUpdate with the pane that has the focus and calls the pane named in the answer. A
// command is never handed from pane to pane, so no forwarding can go round in a circle.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/command_ids.h"

namespace quorvex {

// The three panes of a document window.
enum class Pane : uint8_t { kPage = 0, kSource = 1, kReport = 2 };
constexpr int kPaneCount = 3;

// A set of panes, one bit per Pane.
using PaneSet = uint8_t;
constexpr PaneSet PaneBit(Pane p) { return static_cast<PaneSet>(1u << static_cast<unsigned>(p)); }
constexpr PaneSet kNoPanes = 0;
constexpr PaneSet kReportOnly = PaneBit(Pane::kReport);
constexpr PaneSet kReportAndSource = PaneBit(Pane::kReport) | PaneBit(Pane::kSource);
constexpr PaneSet kReportAndPage = PaneBit(Pane::kReport) | PaneBit(Pane::kPage);
constexpr PaneSet kPageOnly = PaneBit(Pane::kPage);
constexpr bool InSet(PaneSet set, Pane p) { return (set & PaneBit(p)) != 0; }

// Who handles a command.
enum class CommandOwner : uint8_t {
  kPageView,
  kSourceView,
  kReportPane,
  kEachPane,     // each pane has its own handler (the list and caret keys)
  kDocument,     // the document's save
  kFrame,        // the main frame
  kApplication,  // the application object
};

struct CommandSpec {
  int id = 0;
  const char* text = "";            // menu text without its key label, UTF-8; "" for keys only
  std::array<const char*, 2> keys;  // key sequences in portable form ("Ctrl+O", "+"); null unused
  CommandOwner owner = CommandOwner::kPageView;
  bool has_update = false;          // the owner decides the menu state (else always enabled)
  PaneSet forwarded_by = kNoPanes;  // panes that pass the command on to its owner
  PaneSet update_forwarded_by = kNoPanes;  // panes that pass the update handler on
  PaneSet handled_by = kNoPanes;   // other panes that handle the command themselves
  PaneSet disabled_in = kNoPanes;  // panes whose own update handler disables it
  const char* prompt = nullptr;    // status prompt and tool tip when it differs from the text
};

// Every command, in id order.
std::span<const CommandSpec> CommandTable();
// The entry of `id`, or nullptr.
const CommandSpec* FindCommand(int id);
// The menu text of `id` ("" for a command without one or an unknown id).
std::string CommandText(int id);
// The status prompt and tool tip of `id`: its own prompt, else its menu text without the
// mnemonic ("打开S2文件", "保存").
std::string CommandPrompt(int id);
// The menu text of `id` with its first key's label after a tab ("校对当前文件\t[F8]").
std::string CommandMenuText(int id);
// The knowledge-base items 39001 .. 39050, which are not rows of the table.
constexpr bool IsKnowledgeBaseCommand(int id) { return id >= cmd::kKnowledgeBaseFirst && id <= cmd::kKnowledgeBaseLast; }

// Where a command chosen while `focus` has the focus goes.
struct CommandRoute {
  enum Kind : uint8_t {
    kPane,      // to the handler of `pane`
    kPassedOn,  // no pane lists it: the document, the frame and the application in turn
  };
  Kind kind = kPassedOn;
  Pane pane = Pane::kPage;
  bool operator==(const CommandRoute&) const = default;
};
CommandRoute RouteCommand(Pane focus, int id);

// Where the enabled state of a command comes from while `focus` has the focus.
struct UpdateRoute {
  enum Kind : uint8_t {
    kAskPane,   // the update handler of `pane`
    kEnabled,   // a pane handles it and no update handler is listed: enabled
    kDisabled,  // the focus pane's own handler disables it
    kPassedOn,  // no pane lists it: the document, the frame or the application decide
  };
  Kind kind = kPassedOn;
  Pane pane = Pane::kPage;
  bool operator==(const UpdateRoute&) const = default;
};
UpdateRoute RouteUpdate(Pane focus, int id);

// What an update handler decides about a command's menu item and button.
struct CommandState {
  bool enabled = true;
  bool checked = false;
  std::optional<std::string> text;  // a new menu text (UTF-8), when the handler sets one
};

// A pane (or other receiver) of commands. The document window calls these with the ids that
// the table routes to it.
class CommandTarget {
 public:
  virtual ~CommandTarget() = default;
  // Carries out `id`; false when the receiver has no handler for it. A command that is the
  // receiver's own but not built yet is handled (true) and does nothing.
  virtual bool OnCommand(int id) = 0;
  // Sets `state` for `id`; the default leaves it enabled.
  virtual void OnUpdateCommand(int id, CommandState& state) { (void)id, (void)state; }
};

// Whether a key sequence is a plain character ("+", "-", "="): such keys must never take a
// character from the source-text editor or a text field.
bool IsPlainCharacterKey(const char* key);

}  // namespace quorvex
