// desktop_window_linux.cpp -- monitors from RandR or Xinerama, and the window manager's full-screen
// state for the library's window (the window-manager hints of freedesktop.org): the only code that
// talks to X itself.
#include "shell/desktop_window.h"
#include <allegro.h>
#include <xalleg.h>
#include <X11/Xatom.h>
#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>
#include <vector>

// The library's display connection is shared with its input thread: every Xlib call on it is
// made between XLOCK() and XUNLOCK().

static const long NET_WM_STATE_ADD = 1;
static const long SOURCE_APPLICATION = 1;  // a request from the program, not from a pager

// RandR's monitors (version 1.5 on), the primary one first; empty when there are none.
static std::vector<MonitorArea> randr_monitors(Display *display)
{
   int event_base, error_base, major = 0, minor = 0;
   if (!XRRQueryExtension(display, &event_base, &error_base) ||
       !XRRQueryVersion(display, &major, &minor) || major < 1 || (major == 1 && minor < 5))
      return {};
   int count = 0;
   XRRMonitorInfo *info = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
   std::vector<MonitorArea> monitors;
   for (int i = 0; i < count; i++) {
      const MonitorArea area = {info[i].x, info[i].y, info[i].width, info[i].height};
      if (info[i].primary)
         monitors.insert(monitors.begin(), area);
      else
         monitors.push_back(area);
   }
   if (info)
      XRRFreeMonitors(info);
   return monitors;
}

// Xinerama's screens, for servers without RandR's monitors; empty when it is not active.
static std::vector<MonitorArea> xinerama_monitors(Display *display)
{
   int event_base, error_base, count = 0;
   if (!XineramaQueryExtension(display, &event_base, &error_base) || !XineramaIsActive(display))
      return {};
   XineramaScreenInfo *info = XineramaQueryScreens(display, &count);
   std::vector<MonitorArea> monitors;
   for (int i = 0; i < count; i++)
      monitors.push_back({info[i].x_org, info[i].y_org, info[i].width, info[i].height});
   if (info)
      XFree(info);
   return monitors;
}

static std::vector<MonitorArea> monitors_of(Display *display)
{
   std::vector<MonitorArea> monitors = randr_monitors(display);
   if (monitors.empty())
      monitors = xinerama_monitors(display);
   if (monitors.empty())
      monitors.push_back(
         {0, 0, DisplayWidth(display, _xwin.screen), DisplayHeight(display, _xwin.screen)});
   return monitors;
}

// The centre of the game's window on the X screen; false while the window is not shown.
static bool window_centre(Display *display, int &x, int &y)
{
   XWindowAttributes attributes;
   if (_xwin.wm_window == None || !XGetWindowAttributes(display, _xwin.wm_window, &attributes) ||
       attributes.map_state != IsViewable)
      return false;
   Window child;
   return XTranslateCoordinates(display, _xwin.wm_window, DefaultRootWindow(display),
                                attributes.width / 2, attributes.height / 2, &x, &y, &child);
}

static bool holds(const MonitorArea &m, int x, int y)
{
   return x >= m.x && x < m.x + m.width && y >= m.y && y < m.y + m.height;
}

bool monitor_of_the_game(MonitorArea &monitor)
{
   if (!_xwin.display)
      return false;
   XLOCK();
   const std::vector<MonitorArea> monitors = monitors_of(_xwin.display);
   int x, y;
   const bool shown = window_centre(_xwin.display, x, y);
   XUNLOCK();
   monitor = monitors.front();
   for (const MonitorArea &m : monitors)
      if (shown && holds(m, x, y)) {
         monitor = m;
         break;
      }
   return true;
}

static Atom atom(Display *display, const char *name)
{
   return XInternAtom(display, name, False);
}

// A manager that follows the freedesktop.org hints names its own window on the root window.
static bool window_manager_running(Display *display)
{
   Atom type;
   int format;
   unsigned long count, left;
   unsigned char *data = nullptr;
   const int got = XGetWindowProperty(display, DefaultRootWindow(display),
                                      atom(display, "_NET_SUPPORTING_WM_CHECK"), 0, 1, False,
                                      XA_WINDOW, &type, &format, &count, &left, &data);
   if (data)
      XFree(data);
   return got == Success && type == XA_WINDOW && count == 1;
}

// A managed window's state is changed by asking the manager, through the root window.
static void ask_full_screen(Display *display)
{
   XEvent event = {};
   event.xclient.type = ClientMessage;
   event.xclient.window = _xwin.wm_window;
   event.xclient.message_type = atom(display, "_NET_WM_STATE");
   event.xclient.format = 32;
   event.xclient.data.l[0] = NET_WM_STATE_ADD;
   event.xclient.data.l[1] = static_cast<long>(atom(display, "_NET_WM_STATE_FULLSCREEN"));
   event.xclient.data.l[3] = SOURCE_APPLICATION;
   XSendEvent(display, DefaultRootWindow(display), False,
              SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

void allow_window_of_monitor_size()
{
}

void cover_monitor(const MonitorArea &monitor)
{
   Display *display = _xwin.display;
   if (!display)
      return;
   XLOCK();
   // Moved first: a manager makes a window full screen on the monitor it stands on.
   XMoveWindow(display, _xwin.wm_window, monitor.x, monitor.y);
   ask_full_screen(display);
   XWindowAttributes attributes;
   if (!window_manager_running(display) &&
       XGetWindowAttributes(display, _xwin.wm_window, &attributes) &&
       attributes.map_state == IsViewable)
      XSetInputFocus(display, _xwin.wm_window, RevertToParent, CurrentTime);
   XFlush(display);
   XUNLOCK();
}

// Panels take their room from the whole desktop; the margins of the window's scale leave it.
bool desktop_room(int &width, int &height)
{
   return get_desktop_resolution(&width, &height) == 0;
}
