// The Windows program: the process entry hands the application's start-up
// to the Win32 back end.
#include "app/bind/appmain.h"
#include "mabo/aww/awwmain.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR cmdline, int show) {
  aww::AppEntry entry;
  entry.prepare = notes::prepareapp;
  entry.main = notes::appmain;
  return aww::winmain(instance, previous, cmdline, show, entry);
}
