# SPDX-License-Identifier: GPL-3.0-or-later
"""What a screen reader finds in the window, read over the accessibility bus as one would read it:
the names, roles, values and relations of the controls, and what the focus lands on.

Usage: reader_test.py PROGRAM. Needs the bus (tests/accessibility/run.sh starts one) and an X
server in DISPLAY. Exits 1 with the list of faults, 0 when all hold."""
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

PROGRAM = sys.argv[1]
faults = []


def check(condition, text):
    if not condition:
        faults.append(text)


def wait_for(condition, seconds=60.0):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.1)
    return condition()


def application_of(pid):
    for application in pyatspi.Registry.getDesktop(0):
        if application is not None and application.get_process_id() == pid:
            return application
    return None


def window_of(pid):
    application = application_of(pid)
    if application is None or application.childCount == 0:
        return None
    window = application[0]
    return window if window is not None and window.childCount > 0 else None


def objects(root):
    """Every object under root, the entries of lists (3453 places) left out."""
    found = [root]
    if root.getRoleName() != "list":
        for child in root:
            if child is not None:
                found.extend(objects(child))
    return found


def text_of(accessible):
    try:
        return accessible.queryText().getText(0, -1)
    except NotImplementedError:
        return None


def labels_of(accessible):
    return [relation.getTarget(i)
            for relation in accessible.getRelationSet()
            if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
            for i in range(relation.getNTargets())]


def check_tree(window):
    everything = objects(window)
    showing = [o for o in everything if o.getState().contains(pyatspi.STATE_SHOWING)]
    names = [o.name for o in showing]

    # The form's own labels lie beneath the panels: nobody sees them, nobody hears them.
    for covered in ("Label85", "Label86"):
        check(covered not in [o.name for o in everything], f"{covered!r} is read")
    day_labels = [o for o in everything if o.getRoleName() == "label" and o.name == "Tag"]
    check(len(day_labels) == 1, f"{len(day_labels)} labels 'Tag' instead of the day's caption")

    # The place box: its caption as its name, the place as its text, the caption's label
    # linked to it.
    boxes = [o for o in everything if o.getRoleName() == "combo box"]
    check(len(boxes) == 1, f"{len(boxes)} combo boxes")
    if boxes:
        box = boxes[0]
        check(box.name == "Geburtsort", f"the place box is named {box.name!r}")
        check(text_of(box) == "Weil der Stadt, D", f"the place box's text is {text_of(box)!r}")
        labels = labels_of(box)
        check([label.name for label in labels] == ["Geburtsort"],
              f"the place box is labelled by {[label.name for label in labels]}")
        check(all(label.getRoleName() == "label" for label in labels), "its label is no label")

    # The chart area: a graphic, with its name and the chart's captions as its description.
    charts = [o for o in everything if o.name == "Horoskopdiagramm"]
    check(len(charts) == 1, f"{len(charts)} chart areas")
    if charts:
        chart = charts[0]
        check(chart.getRoleName() == "image", f"the chart area's role is {chart.getRoleName()!r}")
        check("1571" in chart.description and "Weil der Stadt, D" in chart.description,
              f"the chart area's description is {chart.description!r}")
    check("Berechnung" in names, "the button is not found")


def focus_after_tabs(count):
    """What the focus lands on after count presses of Tab, as the reader is told."""
    heard = []

    def on_focus(event):
        source = event.source
        if event.detail1 == 1 and source.get_process_id() == program.pid:
            heard.append((source.getRoleName(), source.name, text_of(source)))

    def press():
        subprocess.run(["xdotool", "key", "--delay", "50"] + ["Tab"] * count, check=False)
        return False

    deadline = time.monotonic() + 60

    def stop_when_heard():
        if (heard and heard[-1][0] == "combo box") or time.monotonic() > deadline:
            pyatspi.Registry.stop()
            return False
        return True

    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    GLib.timeout_add(100, press)
    GLib.timeout_add(100, stop_when_heard)
    pyatspi.Registry.start()
    pyatspi.Registry.deregisterEventListener(on_focus, "object:state-changed:focused")
    return heard


def visible_windows():
    """How many windows of the program the X server shows: the main window and an open list."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(program.pid)],
                           capture_output=True, text=True, check=False).stdout
    return len(found.split())


def entries_heard_in_lists():
    """The list entries that focus and selection events name while the place box's lists open
    and the highlight moves, each step once what it waits for has come: a completion list opened
    by typing, the first entry highlighted with Down and taken with Enter, the drop-down opened
    with Alt+Down and closed with Esc. A list of (step, entries heard during it), or a fault."""
    heard = []
    steps = [
        ("type bonn", ["type", "--delay", "50", "bonn"], lambda: visible_windows() >= 2),
        ("Down", ["key", "Down"], lambda: heard and heard[-1][0] == "Down"),
        ("Enter", ["key", "Return"], lambda: visible_windows() == 1),
        ("Alt+Down", ["key", "alt+Down"],
         lambda: visible_windows() >= 2 and heard and heard[-1][0] == "Alt+Down"),
        ("Esc", ["key", "Escape"], lambda: visible_windows() == 1),
    ]
    state = {"step": -1, "waited": None, "settled": False}

    def on_event(event):
        source = event.source
        if (event.detail1 == 1 and source.get_process_id() == program.pid
                and source.getRoleName() == "list item" and state["step"] >= 0):
            heard.append((steps[state["step"]][0], source.name))

    deadline = time.monotonic() + 60

    def advance():
        step = state["step"]
        if step >= 0 and not steps[step][2]():
            if time.monotonic() > deadline:
                state["waited"] = steps[step][0]
                pyatspi.Registry.stop()
                return False
            return True
        if step >= 0 and not state["settled"]:
            # A question to the program, answered after the events it sent before: those are
            # delivered before the next step.
            application_of(program.pid).get_name()
            state["settled"] = True
            return True
        state["settled"] = False
        if step + 1 == len(steps):
            pyatspi.Registry.stop()
            return False
        state["step"] = step + 1
        subprocess.run(["xdotool"] + steps[step + 1][1], check=False)
        return True

    kinds = ("object:state-changed:focused", "object:state-changed:selected")
    for kind in kinds:
        pyatspi.Registry.registerEventListener(on_event, kind)
    GLib.timeout_add(100, advance)
    pyatspi.Registry.start()
    for kind in kinds:
        pyatspi.Registry.deregisterEventListener(on_event, kind)
    if state["waited"] is not None:
        return f"gave up waiting after {state['waited']!r}; heard {heard}"
    return heard


environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
program = subprocess.Popen([PROGRAM], env=environment)
try:
    window = wait_for(lambda: window_of(program.pid))
    if window is None:
        faults.append("the window did not appear on the accessibility bus")
    else:
        check_tree(window)
        # The day field has the focus at start; five Tabs reach the place box.
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(program.pid),
                        "--name", "Horoskopdiagramms", "windowactivate", "--sync"], check=False)
        heard = focus_after_tabs(5)
        check(heard[-1:] == [("combo box", "Geburtsort", "Weil der Stadt, D")],
              f"the focus on the place box is heard as {heard[-1:]}")
        # In the lists the reader hears only the entry that is highlighted: none as the
        # completion list opens, the first after Down, and as the drop-down opens the entry
        # the box's text names, not the one marked before.
        entries = entries_heard_in_lists()
        if isinstance(entries, str):
            faults.append(entries)
        else:
            expected = [("Down", "Bonn, D"), ("Alt+Down", "Bonn, D")]
            check(list(dict.fromkeys(entries)) == expected,
                  f"the entries heard in the lists are {entries} instead of {expected}")
finally:
    program.kill()
    program.wait()

for fault in faults:
    print("FAIL:", fault)
print(f"{len(faults)} faults")
sys.exit(1 if faults else 0)
