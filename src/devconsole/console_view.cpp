/*
 * Builds and searches the tree of rows that a console view shows. The adding methods share one
 * helper that makes the child, then they fill in what their kind of row needs and hand back the
 * new row. A rebuild is put off until the view is refreshed, however often it was asked for.
 */
#include "devconsole/console_view.h"

#include <utility>

namespace cf {

namespace {

// Rows are owned through pointers, so the returned reference stays good when later rows make the
// vector grow.
ViewItem& Append(ViewItem& parent, ViewItem::Kind kind, std::string label) {
  auto item = std::make_unique<ViewItem>();
  item->kind = kind;
  item->label = std::move(label);
  return *parent.children.emplace_back(std::move(item));
}

}  // namespace

ViewItem& ViewItem::AddCategory(std::string name) {
  return Append(*this, Kind::Category, std::move(name));
}

ViewItem& ViewItem::AddCheckbox(std::string name, bool value, std::function<void(bool)> changed) {
  ViewItem& item = Append(*this, Kind::Checkbox, std::move(name));
  item.checked = value;
  item.onToggle = std::move(changed);
  return item;
}

ViewItem& ViewItem::AddTextInput(std::string name, std::string value, bool numbers,
                                 std::function<void(const std::string&)> changed) {
  ViewItem& item = Append(*this, Kind::TextInput, std::move(name));
  item.text = std::move(value);
  item.numeric = numbers;
  item.onEdit = std::move(changed);
  return item;
}

ViewItem& ViewItem::AddText(std::string shown) {
  return Append(*this, Kind::Text, std::move(shown));
}

ViewItem& ViewItem::AddButton(std::string name, std::function<void()> pressed) {
  ViewItem& item = Append(*this, Kind::Button, std::move(name));
  item.onClick = std::move(pressed);
  return item;
}

// A row is tested before its own children, and its children before its next sibling, so of two
// equal labels the upper one wins.
ViewItem* ViewItem::Find(std::string_view name) {
  for (const std::unique_ptr<ViewItem>& child : children) {
    if (child->label == name) return child.get();
    if (ViewItem* found = child->Find(name)) return found;
  }
  return nullptr;
}

void ViewItem::CollapseAll() {
  for (const std::unique_ptr<ViewItem>& child : children) {
    if (child->kind == Kind::Category) child->collapsed = true;
    child->CollapseAll();
  }
}

void ViewBuilder::RefreshIfDirty() {
  if (!dirty) return;
  // Cleared before the rebuild, so that a `MarkDirty` made inside `RebuildView` survives and
  // causes another one.
  dirty = false;
  RebuildView();
}

}  // namespace cf
