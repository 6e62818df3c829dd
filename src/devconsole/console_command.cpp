#include "devconsole/console_command.h"

namespace cf {

std::string_view ConsoleCommand::Category() const {
  const size_t slash = name.rfind('/');
  return slash == std::string::npos ? std::string_view() : std::string_view(name).substr(0, slash);
}

std::string_view ConsoleCommand::Label() const {
  const size_t slash = name.rfind('/');
  return slash == std::string::npos ? std::string_view(name)
                                    : std::string_view(name).substr(slash + 1);
}

}  // namespace cf
