// The source-text pane of a document window: the editor's view (CNewQXView) wired to its
// window, its document and the application's settings through a SourceViewHost.
#pragma once

#include "app/ui/child_frame.h"

namespace quorvex {

// A pane factory for CChildFrame::PaneFactories::source.
PaneView MakeSourcePane(CChildFrame& frame, CQuorvexDoc& doc);

}  // namespace quorvex
