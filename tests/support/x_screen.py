"""x_screen.py -- an X screen seen as another program sees it (Xlib through ctypes): the root
window's pixels, for checking the picture a full-screen game puts where, and whether a window
manager has started managing new windows."""

import ctypes
import ctypes.util
import time

ALL_PLANES = ctypes.c_ulong(-1).value
Z_PIXMAP = 2


class _XImage(ctypes.Structure):
    # The start of Xlib's XImage, up to the fields read here.
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


def _xlib():
    x = ctypes.CDLL(ctypes.util.find_library("X11"))
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XGetImage.restype = ctypes.POINTER(_XImage)
    x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                            ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x.XDestroyImage.argtypes = [ctypes.POINTER(_XImage)]
    x.XFree.argtypes = [ctypes.c_void_p]
    x.XCreateSimpleWindow.restype = ctypes.c_ulong
    x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                      ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong,
                                      ctypes.c_ulong]
    x.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                             ctypes.POINTER(ctypes.c_ulong),
                             ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                             ctypes.POINTER(ctypes.c_uint)]
    return x


def _open(x, display_name):
    display = x.XOpenDisplay(display_name.encode())
    if not display:
        raise RuntimeError("cannot open display " + display_name)
    return display


def window_manager_manages(display_name, timeout=10):
    """Whether a window mapped now is taken in by a window manager (put in a frame of its own)
    within timeout. A manager announces itself before it reads its first requests, and one that
    is still starting may drop them: a program started before then waits for ever for its window
    to come up."""
    x = _xlib()
    display = _open(x, display_name)
    try:
        root = x.XDefaultRootWindow(display)
        probe = x.XCreateSimpleWindow(display, root, 0, 0, 10, 10, 0, 0, 0)
        x.XMapWindow(display, probe)
        x.XSync(display, 0)
        deadline = time.monotonic() + timeout
        try:
            while time.monotonic() < deadline:
                tree_root, parent = ctypes.c_ulong(), ctypes.c_ulong()
                children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
                x.XQueryTree(display, probe, ctypes.byref(tree_root), ctypes.byref(parent),
                             ctypes.byref(children), ctypes.byref(count))
                if children:
                    x.XFree(children)
                if parent.value != root:
                    return True
                time.sleep(0.02)
            return False
        finally:
            x.XDestroyWindow(display, probe)
            x.XSync(display, 0)
    finally:
        x.XCloseDisplay(display)


class RootImage:
    """The screen's pixels as rows of (r, g, b) bytes: row(y)[3 * x:3 * x + 3]."""

    def __init__(self, width, height, rows):
        self.width, self.height, self._rows = width, height, rows

    def row(self, y):
        return self._rows[y]

    def lit_box(self):
        """(left, top, right, bottom) around every pixel that is not black, right and bottom
        outside; None when the whole screen is black."""
        lit = [y for y in range(self.height) if any(self._rows[y])]
        if not lit:
            return None
        left, right = self.width, 0
        for y in lit:
            row = self._rows[y]
            stripped = row.lstrip(b"\0")
            left = min(left, (len(row) - len(stripped)) // 3)
            right = max(right, (len(row.rstrip(b"\0")) + 2) // 3)
        return left, lit[0], right, lit[-1] + 1


def root_image(display_name, width, height):
    """The top-left width x height of the screen of display_name (24-bit colour, 32 bits a
    pixel, as Xvfb's screens are made here)."""
    x = _xlib()
    display = _open(x, display_name)
    try:
        image = x.XGetImage(display, x.XDefaultRootWindow(display), 0, 0, width, height,
                            ALL_PLANES, Z_PIXMAP)
        if not image:
            raise RuntimeError("XGetImage failed on " + display_name)
        try:
            info = image.contents
            if info.bits_per_pixel != 32 or info.byte_order != 0:
                raise RuntimeError("not a 32-bit little-endian image: %d bits, order %d"
                                   % (info.bits_per_pixel, info.byte_order))
            rows = []
            for y in range(height):
                raw = ctypes.string_at(info.data + y * info.bytes_per_line, width * 4)
                rgb = bytearray(width * 3)
                rgb[0::3], rgb[1::3], rgb[2::3] = raw[2::4], raw[1::4], raw[0::4]
                rows.append(bytes(rgb))
            return RootImage(width, height, rows)
        finally:
            x.XDestroyImage(image)
    finally:
        x.XCloseDisplay(display)
