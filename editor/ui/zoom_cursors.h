// The cursors over the source-text view while a zoom tool of the page view is active: a
// magnifier with a plus (zoom in) or a minus (zoom out), drawn here.
#pragma once

#include <QCursor>

namespace quorvex {

QCursor ZoomCursor(bool zoom_in);

}  // namespace quorvex
