// The report pane of a document window (CInfoWndView) and the page view's mark navigation
// (MarkCommands with its suggestion popup), wired to the window: the pane's moves send the
// page view's caret to the mark, its strip runs the page view's clear and recolour commands,
// and the report row is shown and hidden by "校对报告" and the pane's "退出".
#pragma once

#include "app/ui/child_frame.h"

namespace quorvex {

class CInfoWndView;
class MarkCommands;

// A pane factory for CChildFrame::PaneFactories::report. The page pane must be made first.
PaneView MakeReportPane(CChildFrame& frame, CQuorvexDoc& doc);

// The mark navigation of a window made by MakeReportPane (nullptr for another window).
MarkCommands* MarkCommandsOf(const CChildFrame& frame);

// "校对报告" (32869) and "退出" (2017): the report row shown with its pane rebuilt, or pushed out
// of sight.
void ToggleReportPane(CChildFrame& frame);

}  // namespace quorvex
