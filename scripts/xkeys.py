#!/usr/bin/env python3
"""Types keys into the X display named by $DISPLAY through the XTest extension (libXtst, no other
package), for the screenshot script: each argument is a key or a chord ("Alt+t", "Tab", "Right"),
"click:<x>,<y>" (a left click there, which gives the window under it the keyboard when no window
manager runs), "rclick:<x>,<y>" (the right button), "dclick:<x>,<y>" (a left double click),
"drag:<x1>,<y1>,<x2>,<y2>" and "rdrag:..." (a left or right drag in twenty moves), "wheel:<x>,<y>,up" or
",down" (one wheel notch there) or "sleep:<seconds>".
Usage: scripts/xkeys.py click:600,400 Alt+t o sleep:1 Tab Right"""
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


def button(display, number, where, count=1):
    x, y = (int(v) for v in where.split(","))
    xtst.XTestFakeMotionEvent(display, -1, x, y, 0)
    for _ in range(count):
        xtst.XTestFakeButtonEvent(display, number, 1, 0)
        xtst.XTestFakeButtonEvent(display, number, 0, 0)
        x11.XFlush(display)
        time.sleep(0.05)
    time.sleep(0.3)


def drag(display, number, where):
    x1, y1, x2, y2 = (int(v) for v in where.split(","))
    xtst.XTestFakeMotionEvent(display, -1, x1, y1, 0)
    xtst.XTestFakeButtonEvent(display, number, 1, 0)
    x11.XFlush(display)
    time.sleep(0.1)
    # Slow enough that the program sees each move (Qt merges moves that queue up).
    for i in range(1, 21):
        xtst.XTestFakeMotionEvent(display, -1, x1 + (x2 - x1) * i // 20, y1 + (y2 - y1) * i // 20, 0)
        x11.XFlush(display)
        time.sleep(0.08)
    xtst.XTestFakeButtonEvent(display, number, 0, 0)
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
        elif argument.startswith("rclick:"):
            button(display, 3, argument[7:])
        elif argument.startswith("dclick:"):
            button(display, 1, argument[7:], 2)
        elif argument.startswith("drag:"):
            drag(display, 1, argument[5:])
        elif argument.startswith("rdrag:"):
            drag(display, 3, argument[6:])
        elif argument.startswith("wheel:"):
            where, direction = argument[6:].rsplit(",", 1)
            button(display, 4 if direction == "up" else 5, where)
        else:
            press(display, argument)


if __name__ == "__main__":
    main()
