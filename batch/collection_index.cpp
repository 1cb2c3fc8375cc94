// Writing and reading the collection index: a fixed header, then the body
// (how the files were gathered, the file table and its names, the key
// directory, the key stream), every number little-endian.
#include "batch/collection_index.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

#include "engine/collection_anchors.h"

namespace zentor {

namespace {

// Open refuses a flags field above 7, the three bits together, so a fourth flag needs that limit
// raised as well.
constexpr std::uint32_t kSubfoldersFlag = 1;
constexpr std::uint32_t kFromListFlag = 2;
constexpr std::uint32_t kNullSeparatedFlag = 4;
// Four 8-byte numbers: size, modification time, content hash and the end of the file's name in the
// names' section.
constexpr std::uint64_t kFileRecordSize = 32;
// The block's first key (4 bytes), its checksum (4) and where it starts in the key stream (8).
constexpr std::uint64_t kDirectoryEntrySize = 16;

// Header fields by their offsets.
enum HeaderOffset : std::uint64_t {
  kVersionAt = 8,
  kWindowAt = 12,
  kPieceAt = 16,
  kFlagsAt = 20,
  kFilesAt = 24,
  kKeysAt = 32,
  kBodyLengthAt = 40,
  kChecksumAt = 48,
  // This offset and the two below count from the start of the body, not of the file; add
  // kIndexHeaderSize to reach the bytes.
  kFileTableAt = 56,
  kDirectoryAt = 64,
  kStreamAt = 72,
};

// Appends by shifting, so the bytes come out in the same order whatever the machine's own byte
// order.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void Put64(std::vector<std::uint8_t>& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Overwrites bytes that must exist already; the header is filled this way once the sections'
// places are known.
void Set64(std::vector<std::uint8_t>& out, std::uint64_t at, std::uint64_t v) {
  for (unsigned i = 0; i < 8; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void Set32(std::vector<std::uint8_t>& out, std::uint64_t at, std::uint32_t v) {
  for (unsigned i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The length goes first as 4 bytes and no terminator follows; GetText reads it back.
void PutText(std::vector<std::uint8_t>& out, const std::string& strText) {
  Put32(out, static_cast<std::uint32_t>(strText.size()));
  out.insert(out.end(), strText.begin(), strText.end());
}

std::uint32_t Get32(const std::uint8_t* p) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

std::uint64_t Get64(const std::uint8_t* p) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

// Reads a varint between p and pEnd; false when it runs past pEnd or past 64
// bits.
bool GetVarint(const std::uint8_t*& p, const std::uint8_t* pEnd, std::uint64_t& v) {
  v = 0;
  for (int nShift = 0; nShift < 64; nShift += 7) {
    if (p == pEnd) return false;
    const std::uint8_t b = *p++;
    v |= static_cast<std::uint64_t>(b & 0x7F) << nShift;
    // The low seven bits come first: 0xAC 0x02 gives 0x2C + (2 << 7) = 300. A tenth byte lands at
    // shift 63, where just one bit is left, so a larger value in it is refused instead of losing
    // its upper bits.
    if ((b & 0x80) == 0) return nShift < 63 || (b >> 1) == 0;
  }
  // Ten bytes, and the last still announced another.
  return false;
}

// Reads a text of the gathering section at offset at; false past nEnd.
bool GetText(const std::uint8_t* pBody, std::uint64_t nEnd, std::uint64_t& at,
             std::string& strText) {
  // Unsigned, so at must not be beyond nEnd. That holds because at moves on only after the room
  // was checked, and comparing the remainder avoids adding a length from the file to an offset.
  if (nEnd - at < 4) return false;
  const std::uint32_t nLength = Get32(pBody + at);
  at += 4;
  if (nEnd - at < nLength) return false;
  strText.assign(reinterpret_cast<const char*>(pBody + at), nLength);
  at += nLength;
  return true;
}

// Where encoded bytes go: counted only (to learn the sizes of the sections
// first), or written in place into room made for them.
struct ByteCounter {
  // Takes part in the first EncodeKeys pass in place of ByteWriter; its Size() gives the same
  // offsets the writer will have later.
  std::uint64_t nBytes = 0;
  void Put(std::uint8_t) { ++nBytes; }
  std::uint64_t Size() const { return nBytes; }
};

// Has no bounds check: the room comes from the counting pass, so both passes must emit exactly the
// same number of bytes.
struct ByteWriter {
  std::uint8_t* pStart;
  std::uint8_t* p;
  void Put(std::uint8_t b) { *p++ = b; }
  std::uint64_t Size() const { return static_cast<std::uint64_t>(p - pStart); }
};

template <class Out>
void EmitVarint(Out& out, std::uint64_t v) {
  // Each byte carries seven bits, the top bit meaning that more follow: 300 becomes 0xAC, then
  // 0x02. Values below 128 take a single byte.
  while (v >= 0x80) {
    out.Put(static_cast<std::uint8_t>(v | 0x80));
    v >>= 7;
  }
  out.Put(static_cast<std::uint8_t>(v));
}

// Counted, a varint is 7 bits a byte.
template <>
void EmitVarint(ByteCounter& out, std::uint64_t v) {
  // Must agree with the general version byte for byte, or the sections would be sized wrongly. The
  // v | 1 gives zero its one byte; 127 has 7 bits and takes (7 + 6) / 7 = 1, 128 has 8 bits and
  // takes 2.
  out.nBytes += (static_cast<unsigned>(std::bit_width(v | 1)) + 6) / 7;
}

template <class Out>
void EmitLittleEndian(Out& out, std::uint64_t v, int nBytes) {
  // A fixed width, unlike the varints, so that directory entries can be reached by their number.
  for (int i = 0; i < nBytes; ++i) out.Put(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Encodes the key stream and its directory from the sorted pairs.
template <class Out>
void EncodeKeys(const LargeVector<std::uint64_t>& pairs, Out& directory, Out& stream,
                std::uint64_t& nKeys) {
  // A pair holds the key in its upper 32 bits and the file number in the lower 32. The pairs must
  // ascend without duplicates: a repeated pair would make the gap between file numbers wrap below
  // zero.
  nKeys = 0;
  std::size_t i = 0;
  std::uint32_t nPrevious = 0;
  while (i < pairs.size()) {
    const auto nKey = static_cast<std::uint32_t>(pairs[i] >> 32);
    std::size_t j = i;
    while (j < pairs.size() && (pairs[j] >> 32) == nKey) ++j;
    // A new block starts every kIndexBlockKeys keys. Its first key stands in the directory and its
    // distance restarts at 0, so a block can be decoded without the ones before it.
    if (nKeys % kIndexBlockKeys == 0) {
      EmitLittleEndian(directory, nKey, 4);
      // Room for the block's checksum, which SealBlocks fills in once the stream's bytes exist.
      EmitLittleEndian(directory, 0, 4);
      EmitLittleEndian(directory, stream.Size(), 8);
      nPrevious = nKey;
    }
    // The key's distance from the one before, and whether one file holds it.
    const std::uint64_t nDelta = nKey - nPrevious;
    const std::size_t nCount = j - i;
    // With 100 as the previous key, key 105 held by one file gives the tag 5 * 2 + 1 = 11. Held by
    // files 2, 3 and 7 it gives the tag 10, then the count less two (1), then the files as 2, 0,
    // 3.
    EmitVarint(stream, nDelta * 2 + (nCount == 1 ? 1 : 0));
    if (nCount > 1) EmitVarint(stream, nCount - 2);
    std::uint32_t nPreviousFile = 0;
    for (std::size_t k = i; k < j; ++k) {
      const auto nFile = static_cast<std::uint32_t>(pairs[k]);
      // File numbers within a key differ by at least 1, so the gap is stored less one; the first
      // is stored as it is.
      EmitVarint(stream, k == i ? nFile : nFile - nPreviousFile - 1);
      nPreviousFile = nFile;
    }
    nPrevious = nKey;
    ++nKeys;
    i = j;
  }
}

}  // namespace

// Encodes the keys twice, first to count bytes and then to write them. The pairs must be sorted as
// EncodeKeys needs them; false means that memory ran out.
bool EncodeIndex(const IndexContents& contents, std::vector<std::uint8_t>& bytes) {
  try {
    // The sizes first, so that the whole file is made in one buffer that
    // never moves.
    ByteCounter directorySize, streamSize;
    std::uint64_t nKeys = 0;
    EncodeKeys(contents.pairs, directorySize, streamSize, nKeys);
    const IndexGathering& g = contents.gathering;
    std::uint64_t nNames = 0;
    for (const IndexedFile& file : contents.files) nNames += file.strName.size();
    bytes.clear();
    // The 12 is the three 4-byte lengths PutText writes before the gathering texts.
    bytes.reserve(kIndexHeaderSize + 12 + g.strDirectory.size() + g.strFilter.size() +
                  g.strList.size() + contents.files.size() * kFileRecordSize + nNames +
                  directorySize.Size() + streamSize.Size());
    bytes.assign(kIndexHeaderSize, 0);
    for (std::size_t i = 0; i < sizeof kIndexMagic; ++i) {
      bytes[i] = static_cast<std::uint8_t>(kIndexMagic[i]);
    }
    PutText(bytes, g.strDirectory);
    PutText(bytes, g.strFilter);
    PutText(bytes, g.strList);
    const std::uint64_t nFileTable = bytes.size() - kIndexHeaderSize;
    std::uint64_t nNameEnd = 0;
    for (const IndexedFile& file : contents.files) {
      // Ends add up over the files: names of 2 and 3 bytes get the ends 2 and 5, and each name
      // begins where the one before it ends.
      nNameEnd += file.strName.size();
      Put64(bytes, file.nSize);
      Put64(bytes, static_cast<std::uint64_t>(file.nModifiedNs));
      Put64(bytes, file.nHash);
      Put64(bytes, nNameEnd);
    }
    for (const IndexedFile& file : contents.files) {
      bytes.insert(bytes.end(), file.strName.begin(), file.strName.end());
    }
    const std::uint64_t nDirectory = bytes.size() - kIndexHeaderSize;
    const std::uint64_t nStream = nDirectory + directorySize.Size();
    // Makes room for the directory and the stream together. The writers below hold raw pointers
    // into the buffer, so nothing may grow it until the second pass is over.
    bytes.resize(kIndexHeaderSize + nStream + streamSize.Size());
    ByteWriter directory{bytes.data() + kIndexHeaderSize + nDirectory,
                         bytes.data() + kIndexHeaderSize + nDirectory};
    ByteWriter stream{bytes.data() + kIndexHeaderSize + nStream,
                      bytes.data() + kIndexHeaderSize + nStream};
    EncodeKeys(contents.pairs, directory, stream, nKeys);

    const std::uint64_t nBody = bytes.size() - kIndexHeaderSize;
    // The fields must be in place before SealIndex runs, since it finds the directory and the
    // stream through them and its checksum covers them.
    Set32(bytes, kVersionAt, kIndexVersion);
    Set32(bytes, kWindowAt, contents.nWindow);
    Set32(bytes, kPieceAt, contents.nPiece);
    Set32(bytes, kFlagsAt,
          (g.bSubfolders ? kSubfoldersFlag : 0) | (g.bFromList ? kFromListFlag : 0) |
              (g.bNullSeparated ? kNullSeparatedFlag : 0));
    Set64(bytes, kFilesAt, contents.files.size());
    Set64(bytes, kKeysAt, nKeys);
    Set64(bytes, kBodyLengthAt, nBody);
    Set64(bytes, kFileTableAt, nFileTable);
    Set64(bytes, kDirectoryAt, nDirectory);
    Set64(bytes, kStreamAt, nStream);
    SealIndex(bytes.data(), bytes.size());
    return true;
  } catch (const std::bad_alloc&) {
    // The caller gets no half-made index along with the false.
    bytes.clear();
    return false;
  }
}

namespace {

// The header's checksum: over the header, its own field taken as zero, and
// the body's first nCovered bytes.
std::uint64_t HeaderChecksum(const std::uint8_t* pBytes, std::uint64_t nCovered) {
  // Works on a copy, so the checksum field can be zeroed without touching the caller's bytes,
  // which are const when an index is being opened.
  std::uint8_t header[kIndexHeaderSize];
  std::memcpy(header, pBytes, kIndexHeaderSize);
  std::memset(header + kChecksumAt, 0, 8);
  const std::uint64_t sums[2] = {ContentHash(header, kIndexHeaderSize),
                                 ContentHash(pBytes + kIndexHeaderSize, nCovered)};
  std::uint8_t both[16];
  std::memcpy(both, sums, sizeof both);
  return ContentHash(both, sizeof both);
}

// The body bytes the header's checksum covers: those before the key stream,
// as far as the body reaches.
std::uint64_t HeaderCovers(const std::uint8_t* pBytes, std::uint64_t nLength) {
  // Open calls this before the stream's offset has been checked, so the body's length limits how
  // far the hash may read. The length must be at least kIndexHeaderSize.
  return std::min(Get64(pBytes + kStreamAt), nLength - kIndexHeaderSize);
}

std::uint32_t BlockChecksum(const std::uint8_t* p, const std::uint8_t* pEnd) {
  // Keeps the lower 32 bits of the hash, as much as a directory entry has room for.
  return static_cast<std::uint32_t>(ContentHash(p, static_cast<std::uint64_t>(pEnd - p)));
}

// Writes each key block's checksum into its directory entry, where the
// directory lies inside the body and its offsets ascend inside the stream.
void SealBlocks(std::uint8_t* pBytes, std::uint64_t nLength) {
  std::uint8_t* pBody = pBytes + kIndexHeaderSize;
  const std::uint64_t nBody = nLength - kIndexHeaderSize;
  const std::uint64_t nDirectory = Get64(pBytes + kDirectoryAt);
  const std::uint64_t nStream = Get64(pBytes + kStreamAt);
  // The subtractions below rely on this order. Bytes with another layout are left without block
  // checksums.
  if (nDirectory > nStream || nStream > nBody) return;
  const std::uint64_t nBlocks = (nStream - nDirectory) / kDirectoryEntrySize;
  const std::uint64_t nStreamLength = nBody - nStream;
  for (std::uint64_t b = 0; b < nBlocks; ++b) {
    std::uint8_t* pEntry = pBody + nDirectory + b * kDirectoryEntrySize;
    const std::uint64_t nBegin = Get64(pEntry + 8);
    // A block ends where the next begins; the last one runs to the end of the stream.
    const std::uint64_t nEnd =
        b + 1 < nBlocks ? Get64(pEntry + kDirectoryEntrySize + 8) : nStreamLength;
    if (nBegin > nEnd || nEnd > nStreamLength) return;
    const std::uint32_t nSum = BlockChecksum(pBody + nStream + nBegin, pBody + nStream + nEnd);
    // Bytes 4 to 7 of the entry, between the first key and the offset.
    for (unsigned i = 0; i < 4; ++i) pEntry[4 + i] = static_cast<std::uint8_t>(nSum >> (8 * i));
  }
}

}  // namespace

void SealIndex(std::uint8_t* pBytes, std::uint64_t nLength) {
  // The blocks come first: their checksums are written into the directory, which the header's
  // checksum covers, so the other order would leave that one out of date at once.
  SealBlocks(pBytes, nLength);
  const std::uint64_t nSum = HeaderChecksum(pBytes, HeaderCovers(pBytes, nLength));
  for (unsigned i = 0; i < 8; ++i)
    pBytes[kChecksumAt + i] = static_cast<std::uint8_t>(nSum >> (8 * i));
}

// The words follow "index <path> " in a message. The two version texts end inside an open
// parenthesis, and CCollectionIndex::Open adds the number and closes it.
const char* IndexProblemText(IndexProblem eProblem) {
  switch (eProblem) {
    case IndexProblem::kNone:
      return "";
    case IndexProblem::kForeign:
      return "is not a collection index";
    case IndexProblem::kNewer:
      return "was made by a newer version of zentor (index format version ";
    case IndexProblem::kOlder:
      return "was made by an older version of zentor (index format version ";
    case IndexProblem::kTruncated:
      return "is truncated";
    case IndexProblem::kDamaged:
      return "is damaged";
  }
  return "";
}

// Checks everything except the contents of the key stream, which DecodeBlock checks as blocks are
// used. The reader keeps pointers into pBytes and copies only the gathering texts, so the bytes
// must outlive it.
IndexProblem CIndexReader::Open(const std::uint8_t* pBytes, std::uint64_t nLength) {
  if (nLength < sizeof kIndexMagic || std::memcmp(pBytes, kIndexMagic, sizeof kIndexMagic) != 0) {
    return IndexProblem::kForeign;
  }
  if (nLength < kIndexHeaderSize) return IndexProblem::kTruncated;
  // Kept even when the version is refused, because the message to the user names it.
  m_nVersion = Get32(pBytes + kVersionAt);
  if (m_nVersion > kIndexVersion) return IndexProblem::kNewer;
  if (m_nVersion > 0 && m_nVersion < kIndexVersion) return IndexProblem::kOlder;
  // Only version 0 gets here.
  if (m_nVersion != kIndexVersion) return IndexProblem::kDamaged;
  m_nBody = Get64(pBytes + kBodyLengthAt);
  // Too few bytes mean a truncated file, surplus ones a damaged file. The header's size was
  // checked above, so the subtraction cannot wrap.
  if (m_nBody > nLength - kIndexHeaderSize) return IndexProblem::kTruncated;
  if (m_nBody != nLength - kIndexHeaderSize) return IndexProblem::kDamaged;
  m_pBody = pBytes + kIndexHeaderSize;
  if (HeaderChecksum(pBytes, HeaderCovers(pBytes, nLength)) != Get64(pBytes + kChecksumAt)) {
    return IndexProblem::kDamaged;
  }

  m_nWindow = Get32(pBytes + kWindowAt);
  m_nPiece = Get32(pBytes + kPieceAt);
  const std::uint32_t nFlags = Get32(pBytes + kFlagsAt);
  m_nFiles = Get64(pBytes + kFilesAt);
  m_nKeys = Get64(pBytes + kKeysAt);
  m_nFileTable = Get64(pBytes + kFileTableAt);
  m_nDirectory = Get64(pBytes + kDirectoryAt);
  m_nStream = Get64(pBytes + kStreamAt);
  // The flags may use just the three known bits, and the number of files must fit 32 bits because
  // pairs hold file numbers in that width.
  if (m_nWindow < 16 || m_nWindow > 65535 || m_nPiece == 0 || m_nPiece > m_nWindow || nFlags > 7 ||
      m_nFiles > 0xFFFFFFFFull) {
    return IndexProblem::kDamaged;
  }
  // The sections follow each other inside the body.
  if (m_nFileTable > m_nDirectory || m_nDirectory > m_nStream || m_nStream > m_nBody ||
      m_nFiles > (m_nDirectory - m_nFileTable) / kFileRecordSize) {
    return IndexProblem::kDamaged;
  }
  // Rounded up: kIndexBlockKeys + 1 keys need two blocks. A huge key count could wrap this sum,
  // but the test of m_nKeys against the body comes first and refuses it; a key takes at least a
  // tag byte and a file byte.
  const std::uint64_t nBlocks = (m_nKeys + kIndexBlockKeys - 1) / kIndexBlockKeys;
  if (m_nKeys > m_nBody || nBlocks * kDirectoryEntrySize != m_nStream - m_nDirectory) {
    return IndexProblem::kDamaged;
  }
  std::uint64_t at = 0;
  m_gathering = IndexGathering();
  // The three texts must fill the space before the file table exactly, with no gap left over.
  if (!GetText(m_pBody, m_nFileTable, at, m_gathering.strDirectory) ||
      !GetText(m_pBody, m_nFileTable, at, m_gathering.strFilter) ||
      !GetText(m_pBody, m_nFileTable, at, m_gathering.strList) || at != m_nFileTable) {
    return IndexProblem::kDamaged;
  }
  m_gathering.bSubfolders = (nFlags & kSubfoldersFlag) != 0;
  m_gathering.bFromList = (nFlags & kFromListFlag) != 0;
  m_gathering.bNullSeparated = (nFlags & kNullSeparatedFlag) != 0;
  // Names: their ends ascend and stay inside the names' section.
  m_nNames = m_nFileTable + m_nFiles * kFileRecordSize;
  m_nNamesEnd = m_nDirectory;
  std::uint64_t nPreviousEnd = 0;
  // File relies on this loop and makes its views without checking again.
  for (std::uint64_t i = 0; i < m_nFiles; ++i) {
    const std::uint64_t nEnd = Get64(m_pBody + m_nFileTable + i * kFileRecordSize + 24);
    if (nEnd < nPreviousEnd || nEnd > m_nNamesEnd - m_nNames) return IndexProblem::kDamaged;
    nPreviousEnd = nEnd;
  }
  // The last name must end where the directory begins; with no files, the names' section must be
  // empty.
  if (nPreviousEnd != m_nNamesEnd - m_nNames) return IndexProblem::kDamaged;
  // The directory: first keys ascend, offsets ascend from 0 inside the stream.
  const std::uint64_t nStreamLength = m_nBody - m_nStream;
  // Strictly ascending first keys are what Lookup's binary search needs, and offsets that never
  // fall keep each block's end from lying before its start.
  for (std::uint64_t b = 0; b < nBlocks; ++b) {
    const std::uint8_t* pEntry = m_pBody + m_nDirectory + b * kDirectoryEntrySize;
    const std::uint64_t nOffset = Get64(pEntry + 8);
    if (nOffset > nStreamLength || (b == 0 && nOffset != 0)) {
      return IndexProblem::kDamaged;
    }
    if (b > 0) {
      const std::uint8_t* pBefore = pEntry - kDirectoryEntrySize;
      if (Get32(pEntry) <= Get32(pBefore) || nOffset < Get64(pBefore + 8)) {
        return IndexProblem::kDamaged;
      }
    }
  }
  // A bit for each block (an eighth of a byte per 64 keys).
  const std::uint64_t nWords = (nBlocks + 63) / 64;
  m_anCheckedBlocks.reset(new (std::nothrow) std::atomic<std::uint64_t>[nWords]);
  if (!m_anCheckedBlocks && nWords > 0) return IndexProblem::kDamaged;
  // No block counts as checked yet; BlockIntact sets the bits.
  for (std::uint64_t w = 0; w < nWords; ++w) m_anCheckedBlocks[w].store(0);
  return IndexProblem::kNone;
}

IndexedFileView CIndexReader::File(std::uint64_t nFile) const {
  // The number is not checked and must be below the file count. The name is a view into the
  // index's bytes, valid as long as they are.
  const std::uint8_t* pRecord = m_pBody + m_nFileTable + nFile * kFileRecordSize;
  // The name begins at the end stored in the record before; the first file has none before it and
  // begins at 0.
  const std::uint64_t nBegin = nFile == 0 ? 0 : Get64(pRecord - kFileRecordSize + 24);
  const std::uint64_t nEnd = Get64(pRecord + 24);
  IndexedFileView view;
  view.name = std::string_view(reinterpret_cast<const char*>(m_pBody + m_nNames + nBegin),
                               static_cast<std::size_t>(nEnd - nBegin));
  view.nSize = Get64(pRecord);
  view.nModifiedNs = static_cast<std::int64_t>(Get64(pRecord + 8));
  view.nHash = Get64(pRecord + 16);
  return view;
}

// Whether block nBlock's bytes (p to pEnd) match its checksum; each block is
// hashed once, then remembered.
bool CIndexReader::BlockIntact(std::uint64_t nBlock, const std::uint8_t* p,
                               const std::uint8_t* pEnd) const {
  std::atomic<std::uint64_t>& word = m_anCheckedBlocks[nBlock / 64];
  // Block 70 has bit 6 of word 1.
  const std::uint64_t nBit = std::uint64_t{1} << (nBlock % 64);
  if ((word.load(std::memory_order_relaxed) & nBit) != 0) return true;
  const std::uint8_t* pEntry = m_pBody + m_nDirectory + nBlock * kDirectoryEntrySize;
  // A mismatch is not remembered, so a later call hashes the block again and fails again.
  if (BlockChecksum(p, pEnd) != Get32(pEntry + 4)) return false;
  // Several threads may look up at once: fetch_or keeps the bits others set in the same word, and
  // two threads hashing one block reach the same result. Relaxed order is enough because the bit
  // hands over no other data.
  word.fetch_or(nBit, std::memory_order_relaxed);
  return true;
}

// Decodes block nBlock, calling visit(key, file) for each pair and stopping
// when it gives false; false when the block fails its checksum or does not
// decode: a varint runs
// past the block, a key leaves the block's range or repeats, a file number
// is out of range or repeats within its key.
template <typename Visit>
bool CIndexReader::DecodeBlock(std::uint64_t nBlock, const Visit& visit) const {
  const std::uint64_t nBlocks = (m_nKeys + kIndexBlockKeys - 1) / kIndexBlockKeys;
  const std::uint8_t* pEntry = m_pBody + m_nDirectory + nBlock * kDirectoryEntrySize;
  const std::uint8_t* p = m_pBody + m_nStream + Get64(pEntry + 8);
  const std::uint8_t* pEnd = nBlock + 1 < nBlocks
                                 ? m_pBody + m_nStream + Get64(pEntry + kDirectoryEntrySize + 8)
                                 : m_pBody + m_nBody;
  // The last block holds what is left over, which may be fewer keys.
  const std::uint64_t nKeysHere =
      std::min<std::uint64_t>(kIndexBlockKeys, m_nKeys - nBlock * kIndexBlockKeys);
  // An upper bound the keys must stay below; for the last block it is 2^32, one past the largest
  // 32-bit key.
  const std::uint64_t nNextFirst =
      nBlock + 1 < nBlocks ? Get32(pEntry + kDirectoryEntrySize) : (std::uint64_t{1} << 32);
  if (!BlockIntact(nBlock, p, pEnd)) return false;
  std::uint64_t nKey = Get32(pEntry);
  for (std::uint64_t k = 0; k < nKeysHere; ++k) {
    std::uint64_t nTag = 0;
    if (!GetVarint(p, pEnd, nTag)) return false;
    const std::uint64_t nDelta = nTag >> 1;
    // The first key is the directory's own, at distance 0; a later one must have moved on, or it
    // would repeat the key before it.
    if ((k == 0) != (nDelta == 0)) return false;
    nKey += nDelta;
    // The sum is made in 64 bits: a key below 2^32 plus a distance below 2^63 cannot wrap.
    if (nKey >= nNextFirst) return false;
    std::uint64_t nCount = 1;
    if ((nTag & 1) == 0) {
      // Tested before the 2 is added back, so that addition cannot wrap. A count still too high
      // fails below, when the file numbers run out of range.
      if (!GetVarint(p, pEnd, nCount) || nCount > m_nFiles) return false;
      nCount += 2;
    }
    std::uint64_t nFile = 0;
    for (std::uint64_t i = 0; i < nCount; ++i) {
      std::uint64_t nGap = 0;
      if (!GetVarint(p, pEnd, nGap) || nGap >= m_nFiles) return false;
      // Undoes the stored gaps: 2, 0, 3 gives the files 2, 3 and 7.
      nFile = i == 0 ? nGap : nFile + nGap + 1;
      if (nFile >= m_nFiles) return false;
      if (!visit(static_cast<std::uint32_t>(nKey), static_cast<std::uint32_t>(nFile))) {
        // A visitor's stop counts as success, and the rest of the block is not decoded.
        return true;
      }
    }
  }
  // Bytes left over after the last key mean that the block does not match the key count.
  return p == pEnd;
}

// Appends to ids, in ascending order, without clearing it. An anchor the index lacks gives true
// and adds nothing. On false, ids may already hold files found before the decoding failed.
bool CIndexReader::Lookup(std::uint32_t nAnchor, std::vector<std::uint32_t>& ids) const {
  const std::uint64_t nBlocks = (m_nKeys + kIndexBlockKeys - 1) / kIndexBlockKeys;
  // The last block whose first key is at most the anchor.
  std::uint64_t nLow = 0, nHigh = nBlocks;
  // Blocks before nLow start at or below the anchor, those from nHigh on start above it. With
  // first keys 10, 50 and 90 and the anchor 60, the search ends at nLow = 2, so block 1 is
  // decoded.
  while (nLow < nHigh) {
    const std::uint64_t nMiddle = nLow + (nHigh - nLow) / 2;
    if (Get32(m_pBody + m_nDirectory + nMiddle * kDirectoryEntrySize) <= nAnchor) {
      nLow = nMiddle + 1;
    } else {
      nHigh = nMiddle;
    }
  }
  // The anchor lies below the first key, or there are no keys at all.
  if (nLow == 0) return true;
  bool bPassed = false;
  return DecodeBlock(nLow - 1,
                     [&](std::uint32_t nKey, std::uint32_t nFile) {
                       if (nKey == nAnchor) ids.push_back(nFile);
                       // Keys ascend, so the first one above the anchor ends the decoding.
                       bPassed = nKey > nAnchor;
                       return !bPassed;
                     }) ||
         bPassed;
}

// Appends the pairs in the packed, ascending form EncodeKeys takes. When a block fails, those
// decoded before the failure stay in pairs.
bool CIndexReader::AllPairs(LargeVector<std::uint64_t>& pairs) const {
  const std::uint64_t nBlocks = (m_nKeys + kIndexBlockKeys - 1) / kIndexBlockKeys;
  for (std::uint64_t b = 0; b < nBlocks; ++b) {
    if (!DecodeBlock(b, [&](std::uint32_t nKey, std::uint32_t nFile) {
          pairs.push_back((static_cast<std::uint64_t>(nKey) << 32) | nFile);
          return true;
        })) {
      return false;
    }
  }
  return true;
}

// The reader works directly on the mapped bytes, so the map has to stay open while the index is in
// use. strMessage is set only on failure.
bool CCollectionIndex::Open(const std::string& strPath, std::string& strMessage) {
  std::string strReason;
  if (!m_map.Open(strPath.c_str(), strReason)) {
    strMessage = "cannot open index " + strPath + ": " + strReason;
    return false;
  }
  const IndexProblem eProblem = m_reader.Open(m_map.Bytes(), m_map.Length());
  if (eProblem == IndexProblem::kNone) return true;
  strMessage = "index " + strPath + " " + IndexProblemText(eProblem);
  if (eProblem == IndexProblem::kNewer || eProblem == IndexProblem::kOlder) {
    // Finishes the parenthesis that IndexProblemText left open.
    strMessage += std::to_string(m_reader.Version()) + "; this one reads version " +
                  std::to_string(kIndexVersion) + ")";
  }
  if (eProblem == IndexProblem::kOlder) strMessage += ": build it anew with --build-index";
  // The reader may already point into the map, so it must not be used after a failed Open.
  m_map.Close();
  return false;
}

}  // namespace zentor
