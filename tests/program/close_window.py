#!/usr/bin/env python3
"""Closes the top-level windows of a process as a window manager's close
button does: a WM_DELETE_WINDOW message to each window whose _NET_WM_PID is
the process. Exits 1 when the process shows no window on $DISPLAY.

    close_window.py PID
"""
import ctypes
import ctypes.util
import sys

CLIENT_MESSAGE = 33
NO_EVENT_MASK = 0
ANY_PROPERTY_TYPE = 0


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("window", ctypes.c_ulong),
        ("message_type", ctypes.c_ulong),
        ("format", ctypes.c_int),
        ("data", ctypes.c_long * 5),
    ]


class XEvent(ctypes.Union):
    # Xlib's event union is 24 longs whatever the event.
    _fields_ = [("client", XClientMessageEvent), ("pad", ctypes.c_long * 24)]


def load_xlib():
    xlib = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                ctypes.POINTER(ctypes.c_uint)]
    xlib.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long,
                                        ctypes.c_long, ctypes.c_int, ctypes.c_ulong,
                                        ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
                                        ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
                                        ctypes.POINTER(ctypes.c_void_p)]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                ctypes.POINTER(XEvent)]
    xlib.XFree.argtypes = [ctypes.c_void_p]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return xlib


def window_pid(xlib, display, window, pid_atom):
    kind = ctypes.c_ulong()
    width = ctypes.c_int()
    count = ctypes.c_ulong()
    after = ctypes.c_ulong()
    data = ctypes.c_void_p()
    if xlib.XGetWindowProperty(display, window, pid_atom, 0, 1, 0, ANY_PROPERTY_TYPE, ctypes.byref(kind),
                               ctypes.byref(width), ctypes.byref(count), ctypes.byref(after),
                               ctypes.byref(data)) != 0 or not data.value:
        return None
    pid = ctypes.cast(data, ctypes.POINTER(ctypes.c_long))[0] if count.value == 1 and width.value == 32 else None
    xlib.XFree(data)
    return pid


def children(xlib, display, window):
    root = ctypes.c_ulong()
    parent = ctypes.c_ulong()
    kids = ctypes.POINTER(ctypes.c_ulong)()
    count = ctypes.c_uint()
    if xlib.XQueryTree(display, window, ctypes.byref(root), ctypes.byref(parent), ctypes.byref(kids),
                       ctypes.byref(count)) == 0:
        return []
    found = [kids[i] for i in range(count.value)]
    if kids:
        xlib.XFree(kids)
    return found


def main():
    pid = int(sys.argv[1])
    xlib = load_xlib()
    display = xlib.XOpenDisplay(None)
    if not display:
        print("close_window.py: no display", file=sys.stderr)
        return 1
    pid_atom = xlib.XInternAtom(display, b"_NET_WM_PID", 0)
    protocols = xlib.XInternAtom(display, b"WM_PROTOCOLS", 0)
    delete = xlib.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    closed = 0
    pending = [xlib.XDefaultRootWindow(display)]
    while pending:
        window = pending.pop()
        if window_pid(xlib, display, window, pid_atom) == pid:
            event = XEvent()
            event.client.type = CLIENT_MESSAGE
            event.client.window = window
            event.client.message_type = protocols
            event.client.format = 32
            event.client.data[0] = delete
            xlib.XSendEvent(display, window, 0, NO_EVENT_MASK, ctypes.byref(event))
            closed += 1
            continue
        pending.extend(children(xlib, display, window))
    xlib.XFlush(display)
    xlib.XCloseDisplay(display)
    if closed == 0:
        print(f"close_window.py: process {pid} shows no window", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
