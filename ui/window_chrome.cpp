// The parts of the main dialog's window that have nothing to do with
// comparing: the icon drawn while minimised, the donation picture painted into
// its frame, and the controls that stretch with the window.
#include <algorithm>

#include "res/resource.h"
#include "ui/zentor_dlg.h"

namespace {

// The donation picture is copied unscaled in one block of this size; what
// falls outside its frame is clipped.
constexpr int kPictureBlock = 250;

// Stretched edges keep this many pixels from the client area's edge, and a
// control that is being shrunk keeps at least this extent.
constexpr LONG kEdgeMargin = 3;
constexpr LONG kMinimumExtent = 49;

enum class Edge { Right, Bottom };

struct Stretch {
  int nID;
  Edge edge;
};

// In this order: the list grows right and down, the status line and the two
// path edits grow right.
constexpr Stretch kStretches[] = {{IDC_FILE_LIST, Edge::Right},
                                  {IDC_FILE_LIST, Edge::Bottom},
                                  {IDC_STATUS, Edge::Right},
                                  {IDC_DIRECTORY, Edge::Right},
                                  {IDC_SOURCE_FILE, Edge::Right}};

}  // namespace

LONG StretchedEdge(LONG nClientFar, LONG nControlNear, LONG nControlFar, LONG nNormalNear) {
  LONG nTarget = nClientFar - kEdgeMargin;
  if (nControlFar >= nTarget) nTarget = std::max(nTarget, nControlNear + kMinimumExtent);
  return nNormalNear + (nTarget - nControlNear) + 1;
}

void CZentorDlg::OnPaint() {
  if (IsIconic()) {
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.m_hDC), 0);
    const int cxIcon = AfxGetSystemMetrics(SM_CXICON);
    const int cyIcon = AfxGetSystemMetrics(SM_CYICON);
    RECT rect;
    GetClientRect(&rect);
    const int x = (rect.right - rect.left - cxIcon + 1) / 2;
    const int y = (rect.bottom - rect.top - cyIcon + 1) / 2;
    dc.DrawIcon(x, y, m_hIcon);
    return;
  }
  CDialogEx::OnPaint();
  PaintDonationPicture();
}

void CZentorDlg::PaintDonationPicture() {
  // Loaded for every paint and deleted at its end: nothing is kept.
  HBITMAP hBitmap = AfxCreateMappedBitmap(IDB_DONATION);
  if (hBitmap == nullptr) return;
  if (CWnd* pFrame = GetDlgItem(IDC_DONATION_PICTURE)) {
    CPaintDC dc(pFrame);
    CDC memory;
    if (memory.CreateCompatibleDC(&dc)) {
      HBITMAP hPrevious = memory.SelectObject(hBitmap);
      dc.BitBlt(0, 0, kPictureBlock, kPictureBlock, &memory, 0, 0, SRCCOPY);
      memory.SelectObject(hPrevious);
    }
  }
  AfxDeleteBitmap(hBitmap);
}

void CZentorDlg::OnSizing(UINT fwSide, LPRECT pRect) {
  CDialogEx::OnSizing(fwSide, pRect);
  StretchControls();
}

// The sizing notifications come before each step of a drag takes effect, so
// the last one leaves the controls one step behind; the size that did take
// effect lays them out again.
void CZentorDlg::OnSize(UINT nType, int cx, int cy) {
  CDialogEx::OnSize(nType, cx, cy);
  if (nType != SIZE_MINIMIZED) StretchControls();
}

void CZentorDlg::StretchControls() {
  for (const Stretch& stretch : kStretches) {
    CWnd* pControl = GetDlgItem(stretch.nID);
    if (pControl == nullptr || !pControl->IsWindow() || !pControl->IsWindowVisible()) continue;
    RECT client;
    GetClientRect(&client);
    ClientToScreen(&client);
    RECT control;
    pControl->GetClientRect(&control);
    pControl->ClientToScreen(&control);
    WINDOWPLACEMENT placement;
    if (!pControl->GetWindowPlacement(&placement)) continue;
    RECT& normal = placement.rcNormalPosition;
    if (stretch.edge == Edge::Right) {
      normal.right = StretchedEdge(client.right, control.left, control.right, normal.left);
    } else {
      normal.bottom = StretchedEdge(client.bottom, control.top, control.bottom, normal.top);
    }
    pControl->SetWindowPlacement(&placement);
  }
}
