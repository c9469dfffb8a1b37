// The report pane of a document window (CInfoWndView) and the page view's mark navigation
// (MarkCommands with its suggestion popup), wired to the window: the pane's moves send the
// page view's caret to the mark, its strip runs the page view's clear and recolour commands,
// and the report row is shown and hidden by "校对报告" and the pane's "退出".
#pragma once

#include "app/ui/child_frame.h"

namespace quorvex {

class CInfoWndView;
class MarkCommands;
class RunController;
class ViewRunLink;

// A pane factory for CChildFrame::PaneFactories::report. The page pane must be made first.
PaneView MakeReportPane(CChildFrame& frame, CQuorvexDoc& doc);

// The mark navigation of a window made by MakeReportPane (nullptr for another window).
MarkCommands* MarkCommandsOf(const CChildFrame& frame);

// Joins a window made by MakeReportPane to its run link: the runs refresh the report pane, the
// walk's marks show in the suggestion popup, whose "下一处" steps the walk and whose stop ends it.
// Nothing for another window. Once per link; the link and `runs` outlive nothing of the pane.
void LinkReportPaneToRuns(CChildFrame& frame, ViewRunLink& link, RunController& runs);

// "校对报告" (32869) and "退出" (2017): the report row shown with its pane rebuilt, or pushed out
// of sight.
void ToggleReportPane(CChildFrame& frame);

}  // namespace quorvex
