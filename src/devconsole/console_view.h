#pragma once

// What a console view shows, as plain data: a tree of categories holding checkboxes, text
// inputs, texts and buttons, each with what happens when it is used. A view builder fills the
// tree; the console draws it and calls the handlers, so a view works the same whether a finger
// or a test uses it.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/rect.h"

namespace cf {

class DevConsole;

/// One row of a console view. Labels and texts may carry rich-text tags (<alpha=#66>,
/// <size=110%>, <color=#ff8800>).
struct ViewItem {
  enum class Kind { Category, Checkbox, TextInput, Text, Button };

  Kind kind = Kind::Text;
  std::string label;       ///< A category's name, a checkbox's, input's or button's label, a text.
  std::string text;        ///< What a text input holds.
  bool numeric = false;    ///< A text input for numbers.
  bool checked = false;    ///< A checkbox's state.
  bool collapsed = false;  ///< A category shown folded.
  int indent = 0;          ///< Levels the row stands in from its category's left.
  std::function<void(bool)> onToggle;               ///< A checkbox changed.
  std::function<void(const std::string&)> onEdit;   ///< A text input's text changed.
  std::function<void()> onClick;                    ///< A button was pressed.
  std::vector<std::unique_ptr<ViewItem>> children;  ///< A category's rows, in order.
  /// Set when code folded or opened the category: its next drawing follows `collapsed` rather
  /// than what the finger left.
  bool foldChanged = false;
  /// Where the row was last drawn, in pixels of the screen from the bottom left; empty until
  /// drawn.
  Rect drawnAt;

  ViewItem& AddCategory(std::string name);
  ViewItem& AddCheckbox(std::string name, bool value, std::function<void(bool)> changed);
  ViewItem& AddTextInput(std::string name, std::string value, bool numbers,
                         std::function<void(const std::string&)> changed);
  ViewItem& AddText(std::string shown);
  ViewItem& AddButton(std::string name, std::function<void()> pressed);

  /// The first row below this one (depth first) whose label is `name`, or null.
  ViewItem* Find(std::string_view name);
  /// Folds every category below this one.
  void CollapseAll();
};

/// Base of every console view: it fills its tree in `RebuildView`, which the console calls when
/// the view is shown and whenever the view asks for it with `MarkDirty`.
class ViewBuilder {
 public:
  virtual ~ViewBuilder() = default;

  /// The title shown above the view.
  virtual std::string Title() const = 0;
  /// Fills `Root()` anew.
  virtual void RebuildView() = 0;
  /// Runs before each frame in which the view is shown.
  virtual void OnFrame() {}

  ViewItem& Root() { return root; }
  /// Empties the tree.
  void ClearView() { root.children.clear(); }
  /// Asks for `RebuildView` before the view is next drawn.
  void MarkDirty() { dirty = true; }
  bool IsDirty() const { return dirty; }
  /// Rebuilds when asked for.
  void RefreshIfDirty();

  /// The console that shows the view; set when it is pushed.
  DevConsole* Console() const { return console; }
  void SetConsole(DevConsole* shownBy) { console = shownBy; }

 private:
  ViewItem root{.kind = ViewItem::Kind::Category};
  DevConsole* console = nullptr;
  bool dirty = true;
};

}  // namespace cf
