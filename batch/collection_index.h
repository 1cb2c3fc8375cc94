// The collection index file: what a folder or a list of files held when it
// was indexed (per file its name, size, modification time and content hash)
// and, for every anchor value (engine/collection_anchors.h), the files that
// hold it. Written whole by EncodeIndex; read in place from its bytes (a
// memory map) by CIndexReader, which checks the header, a checksum over
// everything before the keys and every offset and count before it trusts
// them, and each block of keys against its own checksum when it is first
// read, so a damaged, truncated, foreign or newer file is refused and never
// read out of bounds, while a query reads only the blocks it looks up.
// The layout is in docs/collection_index.md.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/large_buffer.h"
#include "platform/mapped_file.h"

namespace zentor {

inline constexpr char kIndexMagic[8] = {'Z', 'E', 'N', 'T', 'I', 'D', 'X', '\x1A'};
// Version 2: anchors are the spread least fingerprints of polynomial
// fingerprints (version 1 spread every piece's before choosing), and each
// block of keys carries its own checksum.
inline constexpr std::uint32_t kIndexVersion = 2;
inline constexpr std::uint32_t kIndexHeaderSize = 80;
// Keys per block of the key table; the directory holds each block's first
// key and where it begins.
inline constexpr std::uint32_t kIndexBlockKeys = 64;

// How the indexed files were gathered, so that an update lists them again
// the same way: a directory with its filter and subfolders, or a list.
struct IndexGathering {
  std::string strDirectory;  // as written; empty with a list
  std::string strFilter = "*";
  bool bSubfolders = false;
  bool bFromList = false;
  std::string strList;  // the list's path; "-" is standard input
  bool bNullSeparated = false;
};

// One indexed file as recorded.
struct IndexedFile {
  std::string strName;  // as listed: relative to the directory, or as the list gave it
  std::uint64_t nSize = 0;
  std::int64_t nModifiedNs = 0;
  std::uint64_t nHash = 0;
};

// What an index holds. pairs: (anchor << 32 | file number), ascending, each
// once; file numbers index files.
struct IndexContents {
  std::uint32_t nWindow = 0;
  std::uint32_t nPiece = 0;
  IndexGathering gathering;
  std::vector<IndexedFile> files;
  LargeVector<std::uint64_t> pairs;
};

// Writes the checksums of an index file of nLength bytes (at least the
// header): the header's (over the header, its own field taken as zero, and
// the body before the key stream) and each key block's, in its directory
// entry (over the block's bytes). Block checksums are written only where the directory and its
// offsets hold. The encoder seals what it wrote; a test seals bytes it
// changed so that the change reaches the checks behind the checksums.
void SealIndex(std::uint8_t* pBytes, std::uint64_t nLength);

// The bytes of the index file; false when there is no memory for them.
bool EncodeIndex(const IndexContents& contents, std::vector<std::uint8_t>& bytes);

enum class IndexProblem : std::uint8_t {
  kNone,
  kForeign,    // not a collection index (no magic)
  kNewer,      // a later format version than this program reads
  kOlder,      // an earlier format version, whose anchors this program does not make
  kTruncated,  // shorter than its header says
  kDamaged,    // checksum, offsets or counts do not hold
};

// The words for a problem, to follow the index's path ("is damaged").
const char* IndexProblemText(IndexProblem eProblem);

// A file's record in the index, read in place.
struct IndexedFileView {
  std::string_view name;
  std::uint64_t nSize = 0;
  std::int64_t nModifiedNs = 0;
  std::uint64_t nHash = 0;
};

class CIndexReader {
 public:
  // Checks and takes the bytes, which must stay alive and unchanged while
  // the reader is used.
  IndexProblem Open(const std::uint8_t* pBytes, std::uint64_t nLength);
  // The version a kNewer file declares.
  std::uint32_t Version() const { return m_nVersion; }

  std::uint32_t Window() const { return m_nWindow; }
  std::uint32_t Piece() const { return m_nPiece; }
  const IndexGathering& Gathering() const { return m_gathering; }
  std::uint64_t FileCount() const { return m_nFiles; }
  std::uint64_t KeyCount() const { return m_nKeys; }
  IndexedFileView File(std::uint64_t nFile) const;

  // Adds to ids the numbers of the files that hold the anchor (ascending,
  // each once); false when its block fails its checksum or does not decode
  // (a damaged file). Safe to call from several threads.
  bool Lookup(std::uint32_t nAnchor, std::vector<std::uint32_t>& ids) const;
  // Every (anchor << 32 | file number) in ascending order, to pairs; false
  // when a block does not decode.
  bool AllPairs(LargeVector<std::uint64_t>& pairs) const;

 private:
  template <typename Visit>
  bool DecodeBlock(std::uint64_t nBlock, const Visit& visit) const;
  bool BlockIntact(std::uint64_t nBlock, const std::uint8_t* p, const std::uint8_t* pEnd) const;

  const std::uint8_t* m_pBody = nullptr;
  std::uint64_t m_nBody = 0;
  std::uint32_t m_nVersion = 0;
  std::uint32_t m_nWindow = 0;
  std::uint32_t m_nPiece = 0;
  IndexGathering m_gathering;
  std::uint64_t m_nFiles = 0;
  std::uint64_t m_nKeys = 0;
  std::uint64_t m_nFileTable = 0;  // offsets within the body
  std::uint64_t m_nNames = 0;
  std::uint64_t m_nNamesEnd = 0;
  std::uint64_t m_nDirectory = 0;
  std::uint64_t m_nStream = 0;
  // Blocks whose checksum held, a bit each, so each is checked once however
  // often it is looked up.
  std::unique_ptr<std::atomic<std::uint64_t>[]> m_anCheckedBlocks;
};

// An index file opened read only through a memory map.
class CCollectionIndex {
 public:
  // False with the whole message ("Cannot open index x.zidx: No such file or
  // directory", "x.zidx is not a collection index").
  bool Open(const std::string& strPath, std::string& strMessage);
  const CIndexReader& Reader() const { return m_reader; }

 private:
  CMappedFile m_map;
  CIndexReader m_reader;
};

}  // namespace zentor
