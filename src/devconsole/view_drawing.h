#pragma once

// Drawing a console view's rows with the console's immediate-mode layout, inside a frame of it.
// Only the console's own files include this.

#include <functional>
#include <string_view>
#include <vector>

#include "devconsole/console_view.h"

struct ImVec2;

namespace cf {

/// What the rows asked for while they were drawn: copies of the handlers of the rows that were
/// used, run once the frame's layout is done, so that a handler may rebuild the view.
using ViewActions = std::vector<std::function<void()>>;

/// Draws the rows below `root` at the layout's cursor; `screenHeight` turns the layout's
/// rectangles into the rows' `drawnAt`.
void DrawViewItems(ViewItem& root, float screenHeight, ViewActions& actions);

/// Draws text with rich-text tags at the cursor, as one item of the layout.
void RichText(std::string_view text);
/// The size that RichText takes for `text`.
ImVec2 RichTextSize(std::string_view text);
/// A button labelled with rich text; true when it was pressed.
bool RichButton(std::string_view label);

}  // namespace cf
