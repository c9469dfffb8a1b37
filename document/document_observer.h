// DocumentObserver: told what changed in a document, so that every pane and window that shows
// the document (page view, source text, report pane, report windows) brings itself up to date
// from the document instead of being called by hand or reading it on a timer.
//
// The document tells its observers after each change of its state and of its mark blocks, on
// the UI thread, in the order they were added. An observer may change the document while it
// is told (the others are then told again about that change) and may remove itself or another
// observer; one added while the document tells its observers hears only later changes.
#pragma once

#include <cstdint>

namespace quorvex {

// What changed, as flags that combine.
using DocumentChanges = uint32_t;
namespace change {
inline constexpr DocumentChanges kPage = 1u << 0;       // the current page
inline constexpr DocumentChanges kCaret = 1u << 1;      // the caret's offset
inline constexpr DocumentChanges kResults = 1u << 2;    // the results, previous results or current record
inline constexpr DocumentChanges kFindMarks = 1u << 3;  // the find-marks block or whether the report lists it
inline constexpr DocumentChanges kSource = 1u << 4;     // the source-text path, pending or open
inline constexpr DocumentChanges kLayout = 1u << 5;     // the report row shown, the pane layout
inline constexpr DocumentChanges kAll = (1u << 6) - 1;
}  // namespace change

class DocumentObserver {
 public:
  virtual ~DocumentObserver() = default;
  virtual void OnDocumentChanged(DocumentChanges changes) = 0;
};

}  // namespace quorvex
