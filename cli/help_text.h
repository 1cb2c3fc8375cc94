// The text that "zentor --help" prints.
#pragma once

namespace zentor::cli {

const char* HelpText();

}  // namespace zentor::cli
