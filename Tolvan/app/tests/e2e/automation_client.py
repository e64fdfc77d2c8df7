#!/usr/bin/python3
"""The automation client of automation.sh: drives the bus-activated tolvan through Tolvan.Application,
.Document, .Record and .View and checks their answers, errors, events and lifetime.
Usage: automation_client.py SAMPLE_FOLDER TOLVAN_XML (on the session bus of the test)."""
import os
import signal
import subprocess
import sys
import time
import xml.etree.ElementTree as ET

import dbus
import dbus.mainloop.glib
from gi.repository import GLib

dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
SERVICE = "Tolvan.Application"
sample, interface_file = sys.argv[1], sys.argv[2]
failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)


def connect():
    return dbus.bus.BusConnection(os.environ["DBUS_SESSION_BUS_ADDRESS"])


def iface(bus, path, name):
    return dbus.Interface(bus.get_object(SERVICE, path, introspect=False), "Tolvan." + name)


def error_of(call, *args):
    """The D-Bus error name of a call that must fail, or None when it answered."""
    try:
        call(*args)
    except dbus.DBusException as error:
        return error.get_dbus_name()
    return None


def drain():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def signature_of(element):
    """Methods and signals of an interface element: names with their arguments' types and directions."""
    members = []
    for member in element:
        if member.tag not in ("method", "signal"):
            continue
        args = tuple((a.get("type"), a.get("direction", "out" if member.tag == "signal" else "in"))
                     for a in member if a.tag == "arg")
        members.append((member.tag, member.get("name"), args))
    return sorted(members)


stated = {i.get("name"): signature_of(i) for i in ET.parse(interface_file).getroot() if i.tag == "interface"}


def check_introspection(bus, path, name):
    text = dbus.Interface(bus.get_object(SERVICE, path, introspect=False),
                          "org.freedesktop.DBus.Introspectable").Introspect()
    live = {i.get("name"): signature_of(i) for i in ET.fromstring(str(text)) if i.tag == "interface"}
    check(live.get(name) == stated[name], "%s introspects as %s in Tolvan.xml" % (path, name))


main = connect()
# ---- The first call activates the binary ---------------------------------------------------------
app = iface(main, "/Application", "Application")
check(app.DocumentCt() == 0, "the first call activates tolvan; no document is open")
check_introspection(main, "/Application", "Tolvan.Application")
check(str(app.Document(0)) == "/", "Document(0) is /")
check(str(app.ActiveView()) == "/", "ActiveView without a view is /")

# ---- OpenDocument answers after the analysis; another client is served meanwhile -----------------
second = connect()
opened = {}
main.call_async(SERVICE, "/Application", "Tolvan.Application", "OpenDocument", "s",
                (os.path.join(sample, "plan.grf") + ", Sample Network",),
                lambda number: opened.setdefault("number", int(number)),
                lambda error: opened.setdefault("error", error.get_dbus_name()), timeout=120)
other_count = iface(second, "/Application", "Application").DocumentCt()
check(other_count in (0, 1), "a second client's DocumentCt is answered during the open")
deadline = time.monotonic() + 120
while not opened and time.monotonic() < deadline:
    GLib.MainContext.default().iteration(True)
check(opened.get("number") == 1, "OpenDocument gives 1 (%r)" % opened)
second_app = iface(second, "/Application", "Application")
check(second_app.DocumentCt() == 1, "the second client shares /Application")
second_app.Release()
check(app.DocumentCt() == 1, "the first client's /Application still answers after the second's Release")
second.close()

doc_path = app.Document(1)
doc = iface(main, doc_path, "Document")
check_introspection(main, doc_path, "Tolvan.Document")
check(doc.ViewCt() == 1, "the document has one view")
check(str(doc.View(doc.ViewCt() + 1)) == "/", "View(ViewCt + 1) is /")
check(str(doc.View(0)) == "/", "View(0) is /")

# ---- The record walk and a record's typed fields ---------------------------------------------------
walk, ngr, record_type = [], 0, -1
while True:
    ngr, record_type = doc.NextRecord(ngr, -1)
    if ngr == -1 or len(walk) > 100000:
        break
    walk.append((int(ngr), int(record_type)))
check(len(walk) > 0 and walk[0][0] == 25, "NextRecord from 0 starts at 25 (%d records)" % len(walk))
check(doc.PreviousRecord(25, -1)[0] == -1, "PreviousRecord(25, -1) gives -1")
first_type = walk[0][1]
same = [n for n, t in walk if t == first_type]
if len(same) > 1:
    check(int(doc.NextRecord(same[0], first_type)[0]) == same[1],
          "NextRecord(n, its own type) gives the next of that type")
types = {}
graphic_record = None
for number, _ in walk[:200]:
    record_path = doc.Record(number)
    record = iface(main, record_path, "Record")
    if not types:
        check_introspection(main, record_path, "Tolvan.Record")
        check(record.FieldType(0) == -1, "FieldType(0) is -1")
        check(record.FieldType(record.FieldCt() + 1) == -1, "FieldType(FieldCt + 1) is -1")
    check(record.RecordNumber() == number, "Record(%d) is that record" % number) if number == walk[0][0] else None
    for i in range(1, int(record.FieldCt()) + 1):
        code = int(record.FieldType(i))
        value = record.Field(i)
        types.setdefault(code, type(value).__name__)
    if graphic_record is None and record.GraphicCt() == 1:
        graphic_record = (number, int(record.Graphic(1)))
    record.Release()
expected = {2: "Int32", 3: "Double", 8: "Int16", 9: "Double", 1: "String", 4: "String", 5: "String",
            6: "String", 7: "String"}
check(all(expected.get(code, "String") == name for code, name in types.items()) and types,
      "the fields' D-Bus types by type code %r" % types)

# ---- A view zoomed to a record's element; ExtentsChanged once per zoom ----------------------------
view_path = doc.View(1)
view = iface(main, view_path, "View")
check_introspection(main, view_path, "Tolvan.View")
events = []
main.add_signal_receiver(lambda: events.append(1), "ExtentsChanged", "Tolvan.View", None, str(view_path))
check(graphic_record is not None, "a record with one graphic exists")
if graphic_record:
    number, gr = graphic_record
    check(view.ZoomToGr(gr) == 1, "ZoomToGr(Graphic(1)) gives 1")
    found, x1, y1, x2, y2 = doc.RecordExtent(number)
    left, top, right, bottom = view.Left(), view.Top(), view.Right(), view.Bottom()
    check(found == 1 and left <= x1 and right >= x2 and top >= y1 and bottom <= y2,
          "the view (%d, %d, %d, %d) contains the record's extent (%d, %d, %d, %d)"
          % (left, top, right, bottom, x1, y1, x2, y2))
    for name, call in (("ZoomToRect", lambda: view.ZoomToRect(left, top, right, bottom)),
                       ("ZoomToPoint", lambda: view.ZoomToPoint((left + right) // 2, (top + bottom) // 2))):
        drain()
        events.clear()
        check(call() == 1, name + " gives 1")
        app.DocumentCt()  # one more round trip: every signal sent before it has arrived
        drain()
        check(len(events) == 1, "ExtentsChanged comes once per %s (%d)" % (name, len(events)))

    # ---- Bad input: D-Bus errors, after which the server still answers ---------------------------
    check(error_of(view.ZoomToGr, "x") is not None, "ZoomToGr(\"x\") is an error")
    check(error_of(view.ZoomToGr, -5) == "Tolvan.Error.InvalidNumber", "ZoomToGr(-5) is InvalidNumber")
    check(error_of(view.SetLayer, 70000, True, False, True) == "Tolvan.Error.InvalidArgument",
          "SetLayer(70000, ...) is InvalidArgument")
    check(error_of(view.HighlightGr, gr, 99) == "Tolvan.Error.InvalidArgument", "HighlightGr(g, 99) is refused")
    check(view.HighlightGr(gr, 16) == 1 and view.HighlightGr(gr, -1) == 1, "HighlightGr on and off")
    check(view.SetLayer(5000, True, False, True) == 1, "SetLayer(5000, 1, 0, 1) gives 1")
check(app.DocumentCt() == 1, "DocumentCt still answers after the bad input")
# Nobody controls an automation start: the failed open's error dialog opens for nobody (it is logged).
check(app.OpenDocument(os.path.join(sample, "missing.grf"), timeout=120) == 0,
      "OpenDocument of a missing file gives 0 without waiting for a dialog")
check(app.DocumentCt() == 1, "DocumentCt answers after the failed open")
released = app.Document(1)
iface(main, released, "Document").Release()
check(error_of(iface(main, released, "Document").ViewCt) == "org.freedesktop.DBus.Error.UnknownObject",
      "a released document object is gone")

# ---- A client killed while it holds a document object ---------------------------------------------
holder = subprocess.Popen(["/usr/bin/python3", "-c", """
import dbus, os, sys, time
bus = dbus.bus.BusConnection(os.environ["DBUS_SESSION_BUS_ADDRESS"])
app = dbus.Interface(bus.get_object("Tolvan.Application", "/Application", introspect=False), "Tolvan.Application")
print(app.Document(1), flush=True)
time.sleep(600)
"""], stdout=subprocess.PIPE, text=True)
held_path = holder.stdout.readline().strip()
check(held_path.startswith("/Document/"), "a second process holds " + held_path)
holder.send_signal(signal.SIGKILL)
holder.wait()
gone = None
for _ in range(600):
    gone = error_of(iface(main, held_path, "Document").ViewCt)
    if gone == "org.freedesktop.DBus.Error.UnknownObject":
        break
    time.sleep(0.05)
check(gone == "org.freedesktop.DBus.Error.UnknownObject", "the killed client's document object is let go")

# ---- A closed view, then the end of the process ---------------------------------------------------
pid = int(dbus.Interface(main.get_object("org.freedesktop.DBus", "/org/freedesktop/DBus"),
                         "org.freedesktop.DBus").GetConnectionUnixProcessID(SERVICE))
doc.Close()
check(doc.ViewCt() == 0, "a closed document's object answers 0")
check(error_of(view.Left) == "org.freedesktop.DBus.Error.UnknownObject", "a closed view's object is gone")
check(app.DocumentCt() == 0, "no document is open")
main.close()
start = time.monotonic()
while time.monotonic() - start < 60:
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        break
    time.sleep(0.05)
else:
    check(False, "tolvan ends once the last client left")
print("tolvan ended %.2f s after the last client left" % (time.monotonic() - start), flush=True)
sys.exit(1 if failures else 0)
