#!/usr/bin/env python3
"""Types keys into the X display named by $DISPLAY through the XTest extension (libXtst, no other
package), for the screenshot script: each argument is a key or a chord ("Alt+t", "Tab", "Right"),
"click:<x>,<y>" (a left click there, which gives the window under it the keyboard when no window
manager runs) or "sleep:<seconds>". Usage: scripts/xkeys.py click:600,400 Alt+t o sleep:1 Tab Right"""
import ctypes
import sys
import time

x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XFlush.argtypes = [ctypes.c_void_p]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]

MODIFIERS = {"Alt": "Alt_L", "Ctrl": "Control_L", "Shift": "Shift_L"}


def keycode(display, name):
    code = x11.XKeysymToKeycode(display, x11.XStringToKeysym(name.encode()))
    if code == 0:
        sys.exit(f"xkeys: no key {name}")
    return code


def press(display, chord):
    names = [MODIFIERS.get(part, part) for part in chord.split("+")]
    codes = [keycode(display, name) for name in names]
    for code in codes:
        xtst.XTestFakeKeyEvent(display, code, 1, 0)
    for code in reversed(codes):
        xtst.XTestFakeKeyEvent(display, code, 0, 0)
    x11.XFlush(display)
    time.sleep(0.15)


def click(display, where):
    x, y = (int(v) for v in where.split(","))
    xtst.XTestFakeMotionEvent(display, -1, x, y, 0)
    xtst.XTestFakeButtonEvent(display, 1, 1, 0)
    xtst.XTestFakeButtonEvent(display, 1, 0, 0)
    x11.XFlush(display)
    time.sleep(0.3)


def main():
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("xkeys: no display")
    for argument in sys.argv[1:]:
        if argument.startswith("sleep:"):
            time.sleep(float(argument[6:]))
        elif argument.startswith("click:"):
            click(display, argument[6:])
        else:
            press(display, argument)


if __name__ == "__main__":
    main()
