// desktop_window_windows.cpp -- the monitor that Windows says the game's window is on, and the
// library's window made a borderless popup over all of it.
#include "shell/desktop_window.h"
#include <allegro.h>
#include <winalleg.h>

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
