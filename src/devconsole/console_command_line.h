#pragma once

#include <string>
#include <string_view>

namespace cf {

class DevConsole;
struct ViewItem;

/// The console's command line: what a finger does to the rows of the view shown, typed as text,
/// for a keyboard and for scripts. A line is one of
///
///     back              goes back to the view below
///     close             closes the console
///     ROW               presses a button, opens or folds a category, or tells what an input
///                       or a checkbox holds
///     ROW = TEXT        types TEXT into an input; a checkbox takes "true" or "false"
///
/// A row (texts aside) is named by its label without rich-text tags, case aside: the first row in
/// the order shown whose label reads so, else the first whose label ends so after a blank or a
/// "/" ("EarthquakeBoost()" names "public void EarthquakeBoost()", "Volcano" names
/// "City/Volcano"). "A > B" names the row B below the row A.
/// Each line logs what it did, or why it did nothing, as "Console: ...".
void RunConsoleLine(DevConsole& console, std::string_view line);

/// A row's label as it reads on the screen: without its rich-text tags.
std::string PlainLabel(std::string_view label);

/// The row below `root` that `name` names, as the command line reads names; null when none.
ViewItem* FindRowByName(ViewItem& root, std::string_view name);

}  // namespace cf
