// Setting a comparison's message.
#include "engine/comparison_messages.h"

#include "support/text_string.h"

namespace zentor {

bool FailWith(CTextString& message, const char* pszText, const char* pszPath) {
  message.Assign(pszText);
  if (pszPath != nullptr) message.Append(pszPath);
  return false;
}

}  // namespace zentor
