#include "devconsole/console_command_line.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

#include "devconsole/console_view.h"
#include "devconsole/dev_console.h"
#include "engine/core/utf8.h"
#include "engine/ui/rich_text.h"

namespace cf {

namespace {

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  return text;
}

std::string Lowered(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

/// Whether all of `text` reads as a number, as a number input lets one type.
bool IsNumber(const std::string& text) {
  if (text.empty()) return false;
  char* end = nullptr;
  std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size();
}

/// Whether the plain, lowered `label` is named by `name`: all of it, or its end after a blank or
/// a "/".
bool EndsWithName(std::string_view label, std::string_view name) {
  if (label.size() <= name.size() || !label.ends_with(name)) return false;
  const char before = label[label.size() - name.size() - 1];
  return before == ' ' || before == '/';
}

/// The rows below `root`, depth first, in the order they are shown.
void Flatten(ViewItem& root, std::vector<ViewItem*>& rows) {
  for (const std::unique_ptr<ViewItem>& child : root.children) {
    rows.push_back(child.get());
    Flatten(*child, rows);
  }
}

const char* KindName(ViewItem::Kind kind) {
  switch (kind) {
    case ViewItem::Kind::Category:
      return "category";
    case ViewItem::Kind::Checkbox:
      return "checkbox";
    case ViewItem::Kind::TextInput:
      return "input";
    case ViewItem::Kind::Text:
      return "text";
    case ViewItem::Kind::Button:
      return "button";
  }
  return "row";
}

void Say(const std::string& message) { Engine::Current().Logger().Info("Console: " + message); }

/// Uses a button or a category as a tap would; tells what an input or a checkbox holds.
void Use(ViewItem& row, const std::string& shown) {
  switch (row.kind) {
    case ViewItem::Kind::Button:
      Say("pressed \"" + shown + "\"");
      if (row.onClick) row.onClick();
      return;
    case ViewItem::Kind::Checkbox:
      Say(shown + " = " + (row.checked ? "true" : "false"));
      return;
    case ViewItem::Kind::Category:
      row.collapsed = !row.collapsed;
      row.foldChanged = true;
      Say("\"" + shown + "\" is " + (row.collapsed ? "folded" : "open"));
      return;
    case ViewItem::Kind::TextInput:
      Say(shown + " = " + row.text);
      return;
    case ViewItem::Kind::Text:
      Say("\"" + shown + "\" is a text: it does nothing");
      return;
  }
}

/// Types `text` into `row`, as the keyboard would.
void Enter(ViewItem& row, const std::string& shown, const std::string& text) {
  switch (row.kind) {
    case ViewItem::Kind::TextInput:
      if (row.numeric && !IsNumber(text)) {
        Say("\"" + shown + "\" takes a number, not \"" + text + "\"");
        return;
      }
      row.text = text;
      Say(shown + " = " + text);
      if (row.onEdit) row.onEdit(text);
      return;
    case ViewItem::Kind::Checkbox: {
      const std::string lower = Lowered(text);
      if (lower != "true" && lower != "false") {
        Say("\"" + shown + "\" is a checkbox: it takes true or false, not \"" + text + "\"");
        return;
      }
      row.checked = lower == "true";
      Say(shown + " = " + lower);
      if (row.onToggle) row.onToggle(row.checked);
      return;
    }
    default:
      Say("\"" + shown + "\" is a " + KindName(row.kind) + ": nothing can be typed into it");
      return;
  }
}

}  // namespace

std::string PlainLabel(std::string_view label) {
  std::string plain;
  for (const TextItem& item : ParseRichText(label, TextStyle{}, true, nullptr)) {
    if (item.kind == TextItem::Kind::LineBreak) plain += '\n';
    if (item.kind == TextItem::Kind::Character) utf8::Append(plain, item.code);
  }
  return std::string(Trimmed(plain));
}

ViewItem* FindRowByName(ViewItem& root, std::string_view name) {
  ViewItem* within = &root;
  std::string_view rest = name;
  for (;;) {
    const size_t step = rest.find(" > ");
    const std::string part = Lowered(Trimmed(rest.substr(0, step)));
    if (part.empty()) return nullptr;
    std::vector<ViewItem*> rows;
    Flatten(*within, rows);
    std::vector<std::string> labels;
    labels.reserve(rows.size());
    // Texts do nothing when used: a button or an input of the same name is meant.
    for (ViewItem* row : rows)
      labels.push_back(row->kind == ViewItem::Kind::Text ? "" : Lowered(PlainLabel(row->label)));
    ViewItem* found = nullptr;
    for (size_t i = 0; i < rows.size() && !found; ++i)
      if (!labels[i].empty() && labels[i] == part) found = rows[i];
    for (size_t i = 0; i < rows.size() && !found; ++i)
      if (EndsWithName(labels[i], part)) found = rows[i];
    if (!found || step == std::string_view::npos) return found;
    within = found;
    rest = rest.substr(step + 3);
  }
}

void RunConsoleLine(DevConsole& console, std::string_view line) {
  const std::string_view text = Trimmed(line);
  if (text.empty()) return;
  const std::string lower = Lowered(text);
  if (lower == "back") {
    if (console.ViewCount() < 2) {
      Say("there is no view to go back to");
      return;
    }
    console.PopView();
    Say("back to \"" + console.CurrentView().Title() + "\"");
    return;
  }
  if (lower == "close") {
    Say("closed");
    console.Close();
    return;
  }

  const size_t equals = text.find('=');
  const std::string_view name = Trimmed(text.substr(0, equals));
  ViewBuilder& view = console.CurrentView();
  view.RefreshIfDirty();
  ViewItem* row = FindRowByName(view.Root(), name);
  if (!row) {
    Say("no row \"" + std::string(name) + "\" in \"" + view.Title() + "\"");
    return;
  }
  const std::string shown = PlainLabel(row->label);
  if (equals == std::string_view::npos)
    Use(*row, shown);
  else
    Enter(*row, shown, std::string(Trimmed(text.substr(equals + 1))));
}

}  // namespace cf
