// The profile (INI) text under any file text, section, key and value: reads
// and edits of any text end well, and a value set in a new file is found
// again.
#include <cstdint>
#include <string>

#include "platform/profile_text.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
  zentor_fuzz::CFuzzInput input(pData, nSize);
  const std::string strSection = input.Text();
  const std::string strKey = input.Text();
  const std::string strValue = input.Text();
  const std::string strText = input.Rest();

  std::string strFound;
  zentor::FindProfileValue(strText, strSection, strKey, strFound);
  char szBuffer[16];
  const unsigned long nCopied = zentor::CopyProfileValue(strFound, szBuffer, sizeof szBuffer);
  zentor_fuzz::Require(nCopied < sizeof szBuffer && szBuffer[nCopied] == '\0',
                       "a copied value fits its buffer");
  zentor::ProfileDefault(strValue.c_str());

  if (!zentor::IsWritableProfileEntry(strSection.c_str(), strKey.c_str(), strValue.c_str())) {
    return 0;
  }
  const std::string strSet =
      zentor::EditProfileText(strText, strSection.c_str(), strKey.c_str(), strValue.c_str());
  const std::string strRemoved =
      zentor::EditProfileText(strSet, strSection.c_str(), strKey.c_str(), nullptr);
  zentor::EditProfileText(strRemoved, strSection.c_str(), nullptr, nullptr);
  // In a new file, a value set is found again (names and values are read
  // without their surrounding blanks, so only texts without them are compared).
  const std::string strNew =
      zentor::EditProfileText("", strSection.c_str(), strKey.c_str(), strValue.c_str());
  const auto bBlankEdged = [](const std::string& strPart) {
    return !strPart.empty() && (strPart.front() == ' ' || strPart.front() == '\t' ||
                                strPart.back() == ' ' || strPart.back() == '\t');
  };
  std::string strRead;
  if (!strKey.empty() && !bBlankEdged(strKey) && !bBlankEdged(strSection) &&
      !bBlankEdged(strValue) && strKey[0] != ';' && strKey[0] != '#' && strKey[0] != '[') {
    zentor_fuzz::Require(
        zentor::FindProfileValue(strNew, strSection, strKey, strRead) && strRead == strValue,
        "a value set in a new file is found again");
  }
  return 0;
}
