// desktop_window_windows.cpp -- the monitor that Windows says the game's window is on, and the
// library's window made a borderless popup over all of it.
#include "shell/desktop_window.h"
#include <allegro.h>
#include <winalleg.h>
#include <climits>

// The window's monitor: the one it overlaps most, the primary one while it is nowhere.
static bool game_monitor_info(MONITORINFO &info)
{
   const HMONITOR monitor = MonitorFromWindow(win_get_window(), MONITOR_DEFAULTTOPRIMARY);
   info.cbSize = sizeof info;
   return monitor && GetMonitorInfo(monitor, &info);
}

bool monitor_of_the_game(MonitorArea &monitor)
{
   MONITORINFO info;
   if (!game_monitor_info(info))
      return false;
   const RECT &area = info.rcMonitor;
   monitor = {area.left, area.top, area.right - area.left, area.bottom - area.top};
   return true;
}

// The library's window procedure, while the game's stands before it. The library's header asks
// for the loose (NO_STRICT) declarations, which take it as a plain function pointer.
static FARPROC library_procedure = nullptr;

// A framed window may be as large as the library asks: the system would keep it within the
// screen, frame included, and the library would find it smaller than the mode it opens.
static LRESULT CALLBACK game_window_procedure(HWND window, UINT message, WPARAM wparam,
                                              LPARAM lparam)
{
   const LRESULT result = CallWindowProc(library_procedure, window, message, wparam, lparam);
   if (message == WM_GETMINMAXINFO) {
      MINMAXINFO *limits = reinterpret_cast<MINMAXINFO *>(lparam);
      limits->ptMaxTrackSize.x = limits->ptMaxTrackSize.y = SHRT_MAX;
   }
   return result;
}

// Once for each window the library makes.
void allow_window_of_monitor_size()
{
   const HWND window = win_get_window();
   const LONG_PTR game = reinterpret_cast<LONG_PTR>(game_window_procedure);
   const LONG_PTR current = GetWindowLongPtr(window, GWLP_WNDPROC);
   if (current == game)
      return;
   library_procedure = reinterpret_cast<FARPROC>(current);
   SetWindowLongPtr(window, GWLP_WNDPROC, game);
}

// The library puts its window's own style back whenever it leaves a mode, so the next window
// has its frame again.
void cover_monitor(const MonitorArea &monitor)
{
   const HWND window = win_get_window();
   SetWindowLong(window, GWL_STYLE, WS_POPUP | WS_VISIBLE);
   SetWindowPos(window, HWND_TOP, monitor.x, monitor.y, monitor.width, monitor.height,
                SWP_FRAMECHANGED | SWP_SHOWWINDOW);
   SetForegroundWindow(window);
}

// The work area leaves out the taskbar and the docked bars; the margins of the window's scale
// leave room for its frame.
bool desktop_room(int &width, int &height)
{
   MONITORINFO info;
   if (!game_monitor_info(info))
      return false;
   width = info.rcWork.right - info.rcWork.left;
   height = info.rcWork.bottom - info.rcWork.top;
   return true;
}
