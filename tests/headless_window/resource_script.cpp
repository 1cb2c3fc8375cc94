// Resource script reader: a tokenizer for the script's syntax (numbers,
// names, quoted texts with escapes, punctuation; comments and preprocessor
// lines skipped), the headers' number and text macros, and a statement reader
// for DIALOGEX, STRINGTABLE, the dialog initial data, and file resources.
// Other blocks (VERSIONINFO) are skipped.
#include "tests/headless_window/resource_script.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace rcscript {
namespace {

// The reader works in two passes: Tokenizer turns the whole script into a list of tokens closed by
// an End token, and Parser walks that list with one position, a statement at a time, filling the
// ResourceScript. HeaderSymbols runs the same tokenizer over the values of the header's macros,
// and its result must be ready before parsing starts, since numbers and texts are looked up while
// a statement is read. The first error is kept and moves the position to the End token, so the
// reading loops stop by themselves.
enum class TokenKind { Name, Number, Text, Punct, End };

// A default token is the End marker. Names, texts and punctuation fill strValue, a number fills
// only nNumber, and nLine is kept for error messages.
struct Token {
  TokenKind kind = TokenKind::End;
  std::string strValue;
  long nNumber = 0;
  int nLine = 0;
};

// The # operator takes the name before macro expansion, so the key stays the spelling used in
// scripts while the cast receives the value.
#define RC_SYMBOL(name) \
  { #name, static_cast < long>(name) }
// The table is built on the first call and shared afterwards. WS_POPUP is 0x80000000, negative
// where long has 32 bits; the later cast to DWORD gives the same bits either way.
const std::map<std::string, long>& SystemSymbols() {
  static const std::map<std::string, long> kSymbols = {
      RC_SYMBOL(WS_POPUP),
      RC_SYMBOL(WS_CHILD),
      RC_SYMBOL(WS_VISIBLE),
      RC_SYMBOL(WS_DISABLED),
      RC_SYMBOL(WS_CAPTION),
      RC_SYMBOL(WS_BORDER),
      RC_SYMBOL(WS_VSCROLL),
      RC_SYMBOL(WS_HSCROLL),
      RC_SYMBOL(WS_SYSMENU),
      RC_SYMBOL(WS_THICKFRAME),
      RC_SYMBOL(WS_GROUP),
      RC_SYMBOL(WS_TABSTOP),
      RC_SYMBOL(WS_MINIMIZEBOX),
      RC_SYMBOL(WS_MAXIMIZEBOX),
      RC_SYMBOL(WS_CLIPSIBLINGS),
      RC_SYMBOL(WS_CLIPCHILDREN),
      RC_SYMBOL(WS_EX_APPWINDOW),
      RC_SYMBOL(WS_EX_CLIENTEDGE),
      RC_SYMBOL(WS_EX_STATICEDGE),
      RC_SYMBOL(WS_EX_DLGMODALFRAME),
      RC_SYMBOL(DS_SETFONT),
      RC_SYMBOL(DS_MODALFRAME),
      RC_SYMBOL(DS_FIXEDSYS),
      RC_SYMBOL(DS_SHELLFONT),
      RC_SYMBOL(DS_CENTER),
      RC_SYMBOL(ES_LEFT),
      RC_SYMBOL(ES_MULTILINE),
      RC_SYMBOL(ES_AUTOVSCROLL),
      RC_SYMBOL(ES_AUTOHSCROLL),
      RC_SYMBOL(ES_READONLY),
      RC_SYMBOL(BS_PUSHBUTTON),
      RC_SYMBOL(BS_DEFPUSHBUTTON),
      RC_SYMBOL(BS_CHECKBOX),
      RC_SYMBOL(BS_AUTOCHECKBOX),
      RC_SYMBOL(BS_BOTTOM),
      RC_SYMBOL(BS_MULTILINE),
      RC_SYMBOL(LBS_NOTIFY),
      RC_SYMBOL(LBS_SORT),
      RC_SYMBOL(LBS_MULTIPLESEL),
      RC_SYMBOL(LBS_NOINTEGRALHEIGHT),
      RC_SYMBOL(LBS_EXTENDEDSEL),
      RC_SYMBOL(CBS_DROPDOWN),
      RC_SYMBOL(CBS_DROPDOWNLIST),
      RC_SYMBOL(CBS_AUTOHSCROLL),
      RC_SYMBOL(CBS_SORT),
      RC_SYMBOL(SS_LEFT),
      RC_SYMBOL(SS_ICON),
      RC_SYMBOL(SS_BLACKFRAME),
      RC_SYMBOL(SS_LEFTNOWORDWRAP),
      RC_SYMBOL(SS_BITMAP),
      RC_SYMBOL(SS_NOPREFIX),
      RC_SYMBOL(SS_REALSIZEIMAGE),
      RC_SYMBOL(CB_ADDSTRING),
      RC_SYMBOL(LB_ADDSTRING),
      RC_SYMBOL(IDOK),
      RC_SYMBOL(IDCANCEL),
  };
  return kSymbols;
}
#undef RC_SYMBOL

char Escaped(char c) {
  switch (c) {
    case '0':
      return '\0';
    case 'n':
      return '\n';
    case 'r':
      return '\r';
    case 't':
      return '\t';
    default:
      return c;
  }
}

// The text is held by reference and must outlive Run. The callers here use a temporary tokenizer
// within one expression, so even a temporary text lives long enough.
class Tokenizer {
 public:
  explicit Tokenizer(const std::string& strText) : m_strText(strText) {}

  // The list is never empty: the closing End token lets Parser look at the current token without a
  // bounds check, and JoinedText counts on it too.
  std::vector<Token> Run() {
    std::vector<Token> tokens;
    while (SkipSpaceAndComments()) tokens.push_back(Next());
    Token end;
    end.nLine = m_nLine;
    tokens.push_back(end);
    return tokens;
  }

 private:
  // Past the end this gives a NUL, so looking one character ahead needs no length check.
  char Peek(size_t nAhead = 0) const {
    return m_nPos + nAhead < m_strText.size() ? m_strText[m_nPos + nAhead] : '\0';
  }

  // Returns true with the position on the first character of a token, and false when the text is
  // used up.
  bool SkipSpaceAndComments() {
    while (m_nPos < m_strText.size()) {
      char c = Peek();
      if (c == '\n') {
        ++m_nLine;
        ++m_nPos;
        m_bLineStart = true;
      } else if (std::isspace(static_cast<unsigned char>(c))) {
        // Blanks leave m_bLineStart alone, so an indented # still begins a preprocessor line;
        // after a token on the same line it is punctuation.
        ++m_nPos;
      } else if (c == '#' && m_bLineStart) {
        SkipLine();
      } else if (c == '/' && Peek(1) == '/') {
        SkipLine();
      } else if (c == '/' && Peek(1) == '*') {
        SkipBlockComment();
      } else {
        return true;
      }
    }
    return false;
  }

  // Stops on the newline, not behind it, so that the caller counts the line and marks the next
  // line's start.
  void SkipLine() {
    while (m_nPos < m_strText.size() && Peek() != '\n') ++m_nPos;
  }

  void SkipBlockComment() {
    m_nPos += 2;
    while (m_nPos < m_strText.size() && !(Peek() == '*' && Peek(1) == '/')) {
      if (Peek() == '\n') ++m_nLine;
      ++m_nPos;
    }
    // With an unclosed comment this goes two past the end, which the comparisons with size() still
    // treat as the end.
    m_nPos += 2;
  }

  // Must be called only after SkipSpaceAndComments returned true; it takes at least one character,
  // so Run always moves on.
  Token Next() {
    m_bLineStart = false;
    Token token;
    token.nLine = m_nLine;
    char c = Peek();
    if (c == '"') {
      token.kind = TokenKind::Text;
      token.strValue = ReadText();
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      token.kind = TokenKind::Number;
      char* pszEnd = nullptr;
      // Base 0 follows the prefix: 0x10 gives 16, 010 gives 8 and 10 gives 10. The end pointer is
      // turned back into an index, and L or U suffixes are then dropped.
      token.nNumber = std::strtol(m_strText.c_str() + m_nPos, &pszEnd, 0);
      m_nPos = static_cast<size_t>(pszEnd - m_strText.c_str());
      while (Peek() == 'L' || Peek() == 'l' || Peek() == 'U' || Peek() == 'u') ++m_nPos;
    } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      token.kind = TokenKind::Name;
      while (std::isalnum(static_cast<unsigned char>(Peek())) || Peek() == '_') {
        token.strValue += Peek();
        ++m_nPos;
      }
    } else {
      token.kind = TokenKind::Punct;
      // A minus sign comes out as its own token; Term puts it together with the number behind it.
      token.strValue = std::string(1, c);
      ++m_nPos;
    }
    return token;
  }

  // A quoted text: backslash escapes, and "" for one quotation mark.
  std::string ReadText() {
    std::string strValue;
    ++m_nPos;
    while (m_nPos < m_strText.size()) {
      char c = Peek();
      ++m_nPos;
      if (c == '"') {
        // A mark that no second mark follows closes the text. So "a""b" is one token holding a"b,
        // while "a" "b" is two tokens, which TextValue joins.
        if (Peek() != '"') break;
        ++m_nPos;
        strValue += '"';
      } else if (c == '\\' && m_nPos < m_strText.size()) {
        strValue += Escaped(Peek());
        ++m_nPos;
      } else {
        strValue += c;
      }
    }
    return strValue;
  }

  const std::string& m_strText;
  size_t m_nPos = 0;
  int m_nLine = 1;
  // True at the beginning, so a # on the very first line is seen as a preprocessor line.
  bool m_bLineStart = true;
};

// The header's #define lines: a number, or text made of quoted texts and the
// names of texts defined before it, joined as the compiler joins them.
struct Symbols {
  std::map<std::string, long> numbers;
  std::map<std::string, std::string> texts;
};

// Returns false at the first token that is neither a text nor a known text name; strText may then
// hold a part of the value and must not be used.
bool JoinedText(const std::vector<Token>& tokens, const Symbols& symbols, std::string& strText) {
  strText.clear();
  for (const Token& token : tokens) {
    if (token.kind == TokenKind::End) break;
    if (token.kind == TokenKind::Text) {
      strText += token.strValue;
    } else if (auto it = symbols.texts.find(token.strValue);
               token.kind == TokenKind::Name && it != symbols.texts.end()) {
      strText += it->second;
    } else {
      return false;
    }
  }
  // The End token is always there, so a size of 1 means an empty value, which is no text.
  return tokens.size() > 1;
}

// Goes line by line in the header's order, because a text macro can only use names already stored
// in symbols.
Symbols HeaderSymbols(const std::string& strHeader) {
  Symbols symbols;
  size_t nPos = 0;
  while (nPos < strHeader.size()) {
    size_t nEnd = strHeader.find('\n', nPos);
    if (nEnd == std::string::npos) nEnd = strHeader.size();
    std::string strLine = strHeader.substr(nPos, nEnd - nPos);
    nPos = nEnd + 1;
    char szName[128] = {};
    char szValue[64] = {};
    int nValueAt = 0;
    // %n is not counted in the result, so 2 means both a name and a value were found; an include
    // guard without a value is skipped. nValueAt marks where the value starts, since %63s stops at
    // the first blank and a text may contain blanks.
    if (std::sscanf(strLine.c_str(), " #define %127s %n%63s", szName, &nValueAt, szValue) != 2) {
      continue;
    }
    std::string strText;
    if (JoinedText(Tokenizer(strLine.substr(static_cast<size_t>(nValueAt))).Run(), symbols,
                   strText)) {
      symbols.texts[szName] = strText;
      continue;
    }
    char* pszEnd = nullptr;
    // One opening parenthesis is stepped over, so (-1) gives -1 and (0x10) gives 16.
    long nValue = std::strtol(szValue[0] == '(' ? szValue + 1 : szValue, &pszEnd, 0);
    if (pszEnd != szValue) symbols.numbers[szName] = nValue;
  }
  return symbols;
}

// Recursive descent over the tokens: each reading method starts at the current token and leaves
// the position behind what it took.
class Parser {
 public:
  Parser(std::vector<Token> tokens, Symbols symbols)
      : m_tokens(std::move(tokens)), m_symbols(std::move(symbols)) {}

  // On failure the script keeps whatever was stored before the error, so callers must go by the
  // result.
  bool Run(ResourceScript& script, std::string& strError) {
    while (!AtEnd() && m_strError.empty()) Statement(script);
    strError = m_strError;
    return m_strError.empty();
  }

 private:
  // Always valid, because Advance does not step beyond the End token and Fail moves exactly onto
  // it.
  const Token& Cur() const { return m_tokens[m_nPos]; }
  bool AtEnd() const { return Cur().kind == TokenKind::End; }
  // The kind is compared too, so a quoted text "END" is not taken for the keyword.
  bool IsName(const char* pszName) const {
    return Cur().kind == TokenKind::Name && Cur().strValue == pszName;
  }
  bool IsPunct(char c) const { return Cur().kind == TokenKind::Punct && Cur().strValue[0] == c; }
  void Advance() {
    if (!AtEnd()) ++m_nPos;
  }
  void SkipComma() {
    if (IsPunct(',')) Advance();
  }

  // Only the first message is kept, since later ones would be consequences of it. The line must be
  // read before the position moves to the End token.
  void Fail(const std::string& strWhat) {
    if (m_strError.empty()) {
      m_strError = "line " + std::to_string(Cur().nLine) + ": " + strWhat;
    }
    m_nPos = m_tokens.size() - 1;
  }

  // The header's names win over the system's. nValue is left untouched when the name is in
  // neither.
  bool Lookup(const std::string& strName, long& nValue) const {
    auto it = m_symbols.numbers.find(strName);
    if (it == m_symbols.numbers.end()) {
      it = SystemSymbols().find(strName);
      if (it == SystemSymbols().end()) return false;
    }
    nValue = it->second;
    return true;
  }

  // One term: a number, a name, a negative number or a parenthesised expression.
  long Term() {
    if (IsPunct('-')) {
      Advance();
      return -Term();
    }
    if (IsPunct('(')) {
      Advance();
      long nValue = Expression(0);
      // After Fail the position is on the End token, so the Advance that follows does nothing.
      if (!IsPunct(')')) Fail("')' expected");
      Advance();
      return nValue;
    }
    long nValue = 0;
    if (Cur().kind == TokenKind::Number) {
      nValue = Cur().nNumber;
    } else if (Cur().kind != TokenKind::Name || !Lookup(Cur().strValue, nValue)) {
      Fail("unknown value '" + Cur().strValue + "'");
    }
    Advance();
    return nValue;
  }

  // Terms joined with '|' and '+'; "NOT x" clears the bits of x.
  long Expression(long nStart) {
    long nValue = nStart;
    bool bFirst = true;
    while (m_strError.empty()) {
      if (IsName("NOT")) {
        Advance();
        // Terms apply from left to right. A control starts with WS_CHILD | WS_VISIBLE, 0x50000000,
        // and NOT WS_VISIBLE leaves 0x40000000.
        nValue &= ~Term();
      } else if (bFirst) {
        nValue |= Term();
      } else {
        break;
      }
      bFirst = false;
      // Without a joining sign the expression is over, and the token is left for the caller.
      if (!IsPunct('|') && !IsPunct('+')) break;
      Advance();
      bFirst = true;
    }
    return nValue;
  }

  // Takes the comma behind the value as well, so a list is read by calling this repeatedly.
  int IntValue() {
    long nValue = Expression(0);
    SkipComma();
    return static_cast<int>(nValue);
  }

  // Quoted texts and names of texts from the header, joined.
  std::string TextValue() {
    std::string strValue;
    bool bAny = false;
    // The step runs only after a piece was taken, so bAny stays false when the first token is no
    // text. An empty quoted text still counts as one.
    for (;; Advance(), bAny = true) {
      if (Cur().kind == TokenKind::Text) {
        strValue += Cur().strValue;
      } else if (auto it = m_symbols.texts.find(Cur().strValue);
                 Cur().kind == TokenKind::Name && it != m_symbols.texts.end()) {
        strValue += it->second;
      } else {
        break;
      }
    }
    if (!bAny) Fail("quoted text expected");
    SkipComma();
    return strValue;
  }

  // Reads id and type first, then chooses the reader by what follows.
  void Statement(ResourceScript& script) {
    if (IsName("STRINGTABLE")) {
      Advance();
      StringTable(script);
      return;
    }
    if (IsName("LANGUAGE")) {  // LANGUAGE primary, sub
      Advance();
      Advance();
      SkipComma();
      Advance();
      return;
    }
    int nId = IntValue();
    std::string strType = Cur().strValue;
    long nType = Cur().nNumber;
    // The type may be a number, or a name the header gives a number; -1 marks a name without one,
    // such as DIALOGEX.
    if (Cur().kind == TokenKind::Name && !Lookup(strType, nType)) nType = -1;
    Advance();
    if (Cur().kind == TokenKind::Text) {
      FileResource(script, nId, strType, TextValue());
    } else if (strType == "DIALOGEX") {
      Dialog(script, nId);
    } else if (nType == 240) {
      DataBlock(script, nId);
    } else {
      SkipBlock();
    }
  }

  // A resource whose content is a file: id TYPE "file".
  static void FileResource(ResourceScript& script, int nId, const std::string& strType,
                           const std::string& strFile) {
    // Other types are read but not stored. A repeated id replaces the earlier file name.
    if (strType == "ICON") script.icons[nId] = strFile;
    if (strType == "BITMAP") script.bitmaps[nId] = strFile;
    if (strType == "RCDATA") script.rcdata[nId] = strFile;
  }

  // Skips everything up to and including the matching END.
  void SkipBlock() {
    while (!AtEnd() && !IsName("BEGIN")) Advance();
    int nDepth = 0;
    // The first pass stands on BEGIN, so the depth is 1 before it is tested. BEGIN BEGIN END END
    // gives 1, 2, 1, 0 and stops behind the last END.
    do {
      if (IsName("BEGIN")) ++nDepth;
      if (IsName("END")) --nDepth;
      Advance();
    } while (!AtEnd() && nDepth > 0);
  }

  void StringTable(ResourceScript& script) {
    while (!AtEnd() && !IsName("BEGIN")) Advance();
    Advance();
    while (!AtEnd() && !IsName("END") && m_strError.empty()) {
      int nId = IntValue();
      script.strings[nId] = TextValue();
    }
    Advance();
  }

  // A dialog's initial control data (type 240): control id, message, length
  // (two words) and the bytes, for each item; 0 ends the list.
  void DataBlock(ResourceScript& script, int nId) {
    if (!IsName("BEGIN")) Fail("BEGIN expected");
    Advance();
    // Creates the entry even when the block holds no items; a second block with the same id
    // appends to it.
    std::vector<InitItem>& items = script.initData[nId];
    while (!AtEnd() && !IsName("END") && m_strError.empty()) {
      InitItem item;
      item.nControlId = IntValue();
      if (item.nControlId == 0) break;
      item.nMessage = static_cast<UINT>(IntValue());
      // The low word comes first: 5, 0 means 5 bytes, and 1, 1 means 65537.
      size_t nLength = static_cast<size_t>(IntValue());
      nLength += static_cast<size_t>(IntValue()) << 16;
      std::string strBytes;
      while (strBytes.size() < nLength && m_strError.empty()) {
        if (Cur().kind == TokenKind::Text) {
          strBytes += TextValue();
        } else {
          int nWord = IntValue();
          // Numbers are words with the low byte first, so 0x4241 adds 'A' and then 'B'.
          strBytes += static_cast<char>(nWord & 0xFF);
          strBytes += static_cast<char>((nWord >> 8) & 0xFF);
        }
      }
      // The text ends before its first NUL: "abc\0" with length 4 gives abc. Without a NUL, find
      // returns npos and the whole text is taken.
      item.strText = strBytes.substr(0, strBytes.find('\0'));
      items.push_back(item);
    }
    while (!AtEnd() && !IsName("END")) Advance();
    Advance();
  }

  // The four position values come first, then options in whatever order up to BEGIN, then the
  // controls up to END.
  void Dialog(ResourceScript& script, int nId) {
    DialogTemplate dialog;
    dialog.nId = nId;
    dialog.x = IntValue();
    dialog.y = IntValue();
    dialog.cx = IntValue();
    dialog.cy = IntValue();
    while (!AtEnd() && !IsName("BEGIN") && m_strError.empty()) DialogOption(dialog);
    Advance();
    while (!AtEnd() && !IsName("END") && m_strError.empty()) {
      if (!IsName("CONTROL")) {
        Fail("CONTROL expected in dialog " + std::to_string(nId));
        return;
      }
      Advance();
      dialog.controls.push_back(Control());
    }
    Advance();
    script.dialogs[nId] = dialog;
  }

  void DialogOption(DialogTemplate& dialog) {
    std::string strOption = Cur().strValue;
    Advance();
    if (strOption == "STYLE") {
      dialog.dwStyle = static_cast<DWORD>(Expression(0));
    } else if (strOption == "EXSTYLE") {
      dialog.dwExStyle = static_cast<DWORD>(Expression(0));
    } else if (strOption == "CAPTION") {
      dialog.strCaption = TextValue();
    } else if (strOption == "FONT") {
      // Further numbers behind the font name are passed over until the next name, which is another
      // option or BEGIN.
      dialog.nFontSize = IntValue();
      dialog.strFont = TextValue();
      while (!AtEnd() && !IsName("BEGIN") && Cur().kind != TokenKind::Name) Advance();
    } else {
      Fail("unknown dialog option '" + strOption + "'");
    }
  }

  // CONTROL text, id, class, style, x, y, cx, cy [, exstyle]
  ControlTemplate Control() {
    ControlTemplate control;
    // A text, or the name of a text the headers define.
    if (Cur().kind == TokenKind::Text ||
        (Cur().kind == TokenKind::Name && m_symbols.texts.contains(Cur().strValue))) {
      control.strText = TextValue();
    } else {
      // Anything else is an ordinal, written as a number or a name with a number; strText stays
      // empty.
      control.nTextOrdinal = IntValue();
    }
    control.nId = IntValue();
    control.strClass = TextValue();
    // Expression leaves the comma in place, hence the SkipComma after it.
    control.dwStyle = static_cast<DWORD>(Expression(static_cast<long>(WS_CHILD | WS_VISIBLE)));
    SkipComma();
    control.x = IntValue();
    control.y = IntValue();
    control.cx = IntValue();
    control.cy = IntValue();
    // The extended style may be absent. The comma after cy is already taken, so only a following
    // CONTROL or END tells that the control is complete.
    if (!IsName("CONTROL") && !IsName("END")) {
      control.dwExStyle = static_cast<DWORD>(Expression(0));
    }
    return control;
  }

  std::vector<Token> m_tokens;
  Symbols m_symbols;
  size_t m_nPos = 0;
  std::string m_strError;
};

}  // namespace

// An #include in the script is skipped like other preprocessor lines, so the names it would bring
// in have to come through strHeader.
bool ParseResourceScript(const std::string& strScript, const std::string& strHeader,
                         ResourceScript& script, std::string& strError) {
  Parser parser(Tokenizer(strScript).Run(), HeaderSymbols(strHeader));
  return parser.Run(script, strError);
}

}  // namespace rcscript
