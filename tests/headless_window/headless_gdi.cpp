// Painting on the headless layer: nothing is drawn; every icon and bitmap
// block a handler draws is recorded with its window and position.
#include "tests/headless_window/headless_state.h"
#include "tests/headless_window/resource_script.h"

using headless_impl::GetState;

namespace {

constexpr int kIconSize = 32;

// Memory contexts are told apart from paint contexts by their handles.
constexpr std::uintptr_t kMemoryContext = 0xD0000;

// Records a block drawn on a window and returns the record to complete.
headless::PaintRecord& Record(HWND hWnd, int x, int y, int cx, int cy) {
  headless::PaintRecord record;
  record.hWnd = hWnd;
  record.x = x;
  record.y = y;
  record.cx = cx;
  record.cy = cy;
  return GetState().m_paints.emplace_back(record);
}

}  // namespace

CDC::~CDC() {
  DeleteDC();
}

BOOL CDC::CreateCompatibleDC(CDC*) {
  DeleteDC();
  m_hDC = reinterpret_cast<HDC>(kMemoryContext);
  m_bMemory = true;
  m_hTarget = nullptr;
  return TRUE;
}

void CDC::DeleteDC() {
  if (m_bMemory) m_hDC = nullptr;
  m_bMemory = false;
}

// A memory context's handle records the bitmap selected into it.
HBITMAP CDC::SelectObject(HBITMAP hBitmap) {
  if (!m_bMemory) return nullptr;
  HBITMAP hPrevious = reinterpret_cast<HBITMAP>(m_hTarget);
  m_hTarget = reinterpret_cast<HWND>(hBitmap);
  return hPrevious;
}

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int, int, DWORD) {
  if (m_hDC == nullptr || pSrcDC == nullptr || !pSrcDC->m_bMemory) return FALSE;
  const auto& bitmaps = GetState().m_liveBitmaps;
  auto it = bitmaps.find(reinterpret_cast<std::uintptr_t>(pSrcDC->m_hTarget));
  Record(m_hTarget, x, y, nWidth, nHeight).nBitmapId = it != bitmaps.end() ? it->second : 0;
  return TRUE;
}

BOOL CDC::DrawIcon(int x, int y, HICON hIcon) {
  if (m_hDC == nullptr) return FALSE;
  headless::PaintRecord& record = Record(m_hTarget, x, y, kIconSize, kIconSize);
  record.bIcon = true;
  record.hIcon = hIcon;
  return TRUE;
}

CPaintDC::CPaintDC(CWnd* pWnd) : m_hPainted(pWnd != nullptr ? pWnd->m_hWnd : nullptr) {
  m_pPaint = nullptr;
  m_hTarget = m_hPainted;
  if (headless_impl::FindNode(m_hPainted) != nullptr) m_hDC = reinterpret_cast<HDC>(m_hPainted);
}

CPaintDC::~CPaintDC() {
  m_hDC = nullptr;
}

HBITMAP AfxCreateMappedBitmap(UINT nIDBitmap) {
  const auto& bitmaps = rcscript::ProgramResources().bitmaps;
  if (bitmaps.find(static_cast<int>(nIDBitmap)) == bitmaps.end()) return nullptr;
  headless_impl::State& state = GetState();
  const std::uintptr_t nHandle = state.m_nNextBitmap;
  state.m_nNextBitmap += 4;
  state.m_liveBitmaps[nHandle] = nIDBitmap;
  return reinterpret_cast<HBITMAP>(nHandle);
}

void AfxDeleteBitmap(HBITMAP hBitmap) {
  GetState().m_liveBitmaps.erase(reinterpret_cast<std::uintptr_t>(hBitmap));
}

int AfxGetSystemMetrics(int nIndex) {
  return nIndex == SM_CXICON || nIndex == SM_CYICON ? kIconSize : 0;
}

namespace headless {

std::vector<PaintRecord> PaintRecords() {
  return GetState().m_paints;
}

int LiveBitmapCount() {
  return static_cast<int>(GetState().m_liveBitmaps.size());
}

}  // namespace headless
