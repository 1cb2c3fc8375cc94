// Entry point of Zentor.exe: the one application object, and the window
// layer's start-up, which runs it.
#include "shell/zentor_app.h"

CZentorApp theApp;

int main() {
  return AfxWinMain();
}
