#!/usr/bin/python3
"""walk_dialogs.py: opens every dialog of the running tolvarine-demo through the accessibility bus, as a
screen reader user would, and fails on a control that a screen reader could not name or would name wrongly:
a drop-down or list that is not linked to the label beside it (a labelled-by relation naming it as the label
reads), a progress bar named after its window, and a control offered while the window hides it.

The demo must run against an older box (--firmware-version 703) so that Update Firmware is offered. Buttons
are pressed through their accessible action, About is opened with F1 from the keyboard.

With --port PATH it walks tolvarine instead, started with --port PATH against a box there: its main window,
and Check Device finding the box on that port."""
import sys
import time

import pyatspi

APP_NAME = "tolvarine-demo"
PORT = None
# The controls a screen reader announces by name; windows, panels and scroll bars are frames around them.
NAMED_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_LIST,
    pyatspi.ROLE_LIST_BOX, pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_PROGRESS_BAR, pyatspi.ROLE_LABEL,
    pyatspi.ROLE_STATIC, pyatspi.ROLE_ICON, pyatspi.ROLE_IMAGE, pyatspi.ROLE_ENTRY, pyatspi.ROLE_TEXT,
}
# Controls that show no text of their own: a screen reader takes their name from their label.
LABELLED_ROLES = {pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_BOX}
failures = []


def wait_for(what, find, seconds=30.0):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = find()
        if found:
            return found
        time.sleep(0.2)
    raise SystemExit(f"accessibility walk: timed out waiting for {what}")


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == APP_NAME:
            return app
    return None


def window(caption):
    app = application()
    if app is None:
        return None
    for child in app:
        if child is not None and child.name == caption and child.getState().contains(pyatspi.STATE_SHOWING):
            return child
    return None


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def named(node, role, name):
    for child in descendants(node):
        if child.getRole() == role and child.name == name:
            return child
    return None


def takes_input(node):
    states = node.getState()
    return all(states.contains(state)
               for state in (pyatspi.STATE_SHOWING, pyatspi.STATE_ENABLED, pyatspi.STATE_SENSITIVE))


def press(node, name):
    """Presses the button once it takes input, as a person waits for greyed buttons: a command's buttons stay
    greyed until it has ended, and a press before that is dropped."""
    button = wait_for(f'the button "{name}" to take input', lambda: next(
        (found for found in [named(node, pyatspi.ROLE_PUSH_BUTTON, name)] if found and takes_input(found)), None))
    action = button.queryAction()
    for index in range(action.nActions):
        if action.getName(index) in ("Press", "press", "click"):
            action.doAction(index)
            return
    action.doAction(0)


def open_dialog(node, button, caption):
    press(node, button)
    return wait_for(f'the window "{caption}"', lambda: window(caption))


def close_dialog(dialog, button):
    caption = dialog.name
    press(dialog, button)
    wait_for(f'"{caption}" to close', lambda: window(caption) is None)


def fail(caption, what):
    failures.append(f'"{caption}": {what}')
    print("accessibility walk: " + failures[-1])


def labels_of(node):
    return [target for relation in node.getRelationSet()
            if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
            for target in (relation.getTarget(i) for i in range(relation.getNTargets())) if target is not None]


def shown_value(node):
    """What a drop-down shows: the text of its edit field, else its selected line."""
    for child in node:
        if child is not None and child.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY):
            text = child.queryText()
            return text.getText(0, text.characterCount)
    try:
        selection = node.querySelection()
        if selection.nSelectedChildren > 0:
            return selection.getSelectedChild(0).name
    except NotImplementedError:
        pass
    return None


def check_labels(caption, dialog):
    controls = [child for child in dialog if child is not None]
    has_labels = any(child.getRole() in (pyatspi.ROLE_LABEL, pyatspi.ROLE_STATIC) for child in controls)
    for control in controls:
        role = control.getRole()
        if not control.getState().contains(pyatspi.STATE_SHOWING):
            fail(caption, f'the hidden {control.getRoleName()} "{control.name}" is offered to screen readers')
            continue
        if role == pyatspi.ROLE_PROGRESS_BAR and caption.startswith(control.name):
            fail(caption, "the progress bar is named after its window")
        if role not in LABELLED_ROLES:
            continue
        value = shown_value(control) if role == pyatspi.ROLE_COMBO_BOX else None
        if value and control.name == value:
            fail(caption, f'a {control.getRoleName()} is named by the value it shows, "{value}"')
        labels = labels_of(control)
        if not labels:
            # A list alone in its window, with no label anywhere, is named by the window.
            if has_labels or control.name != caption:
                fail(caption, f'the {control.getRoleName()} "{control.name}" is linked to no label')
        elif control.name != labels[0].name:
            fail(caption, f'the {control.getRoleName()} "{control.name}" is labelled "{labels[0].name}"')


def check_names(caption):
    dialog = wait_for(f'the window "{caption}"', lambda: window(caption))
    count = 0
    for node in descendants(dialog):
        role = node.getRole()
        if role not in NAMED_ROLES:
            continue
        count += 1
        # A blank line of the log reads as blank; the list itself carries the name.
        if not node.name.strip() and role != pyatspi.ROLE_LIST_ITEM:
            fail(caption, f"a {node.getRoleName()} without a name")
        if role == pyatspi.ROLE_PUSH_BUTTON and not node.getState().contains(pyatspi.STATE_FOCUSABLE):
            failures.append(f'"{caption}": the button "{node.name}" cannot be reached from the keyboard')
    check_labels(caption, dialog)
    print(f'accessibility walk: "{caption}": {count} controls')
    return dialog


def list_lines(dialog, list_name):
    lines = named(dialog, pyatspi.ROLE_LIST, list_name)
    if lines is None:
        failures.append(f'"{dialog.name}": no list named "{list_name}"')
        return []
    return [item.name for item in lines if item is not None and item.getRole() == pyatspi.ROLE_LIST_ITEM]


def main():
    global APP_NAME, PORT
    if sys.argv[1:2] == ["--port"]:
        APP_NAME, PORT = "tolvarine", sys.argv[2]
    wait_for(APP_NAME + " on the accessibility bus", application)
    main_window = wait_for("the main window", lambda: next(
        (w for w in application() if w is not None and w.name.startswith("Tolvarine Utility")), None))
    caption = main_window.name
    check_names(caption)

    press(main_window, "Check Device")
    wait_for("the box to be found", lambda: named(main_window, pyatspi.ROLE_PUSH_BUTTON, "Setting") and named(
        main_window, pyatspi.ROLE_PUSH_BUTTON, "Setting").getState().contains(pyatspi.STATE_SHOWING))
    check_names(caption)
    log = list_lines(main_window, "Messages:")
    if not any(line.strip() for line in log):
        failures.append(f"the message log reads as {log!r}")
    print(f"accessibility walk: the message log reads as {len(log)} list items, the first \"{log[0] if log else ''}\"")
    if PORT is not None:
        if f" Found device on {PORT}" not in log:
            failures.append(f"{APP_NAME} --port {PORT}: the box was not found there: {log!r}")
        return finish()

    # About, from the keyboard: F1 in the main window, once Check Device has ended and the window has the
    # keyboard (a key pressed while a command runs is dropped).
    wait_for("Check Device to end", lambda: takes_input(named(main_window, pyatspi.ROLE_PUSH_BUTTON, "Check Device")))
    main_window.queryComponent().grabFocus()
    wait_for("the main window to have the keyboard", lambda: main_window.getState().contains(pyatspi.STATE_ACTIVE))
    pyatspi.Registry.generateKeyboardEvent(0xFFBE, None, pyatspi.KEY_SYM)  # F1
    about = check_names("About Velmora")
    close_dialog(about, "OK")

    open_dialog(main_window, "Setting", "Set Tolvarine Parameters")
    settings = check_names("Set Tolvarine Parameters")
    open_dialog(settings, "Help", "Help")
    help_page = check_names("Help")
    close_dialog(help_page, "OK")
    close_dialog(settings, "Cancel")

    open_dialog(main_window, "Debug Trace", "Debug Trace")
    capture = check_names("Debug Trace")
    close_dialog(capture, "OK")

    open_dialog(main_window, "Update Firmware", "Firmware Update")
    warning = check_names("Firmware Update")
    press(warning, "OK")
    # The progress bar shows only while the update runs.
    progress = wait_for("the update's progress bar", lambda: next(
        (child for child in main_window if child is not None and child.getRole() == pyatspi.ROLE_PROGRESS_BAR
         and child.getState().contains(pyatspi.STATE_SHOWING)), None), seconds=60)
    if not progress.name.strip() or main_window.name.startswith(progress.name):
        fail(main_window.name, f'the progress bar is named "{progress.name}", after its window')
    print(f'accessibility walk: the update\'s progress bar reads as "{progress.name}"')
    result = wait_for("the update's result", lambda: window("Firmware Update Result"), seconds=300)
    check_names(result.name)
    close_dialog(result, "OK")
    return finish()


def finish():
    if failures:
        print("\n".join("accessibility walk: " + failure for failure in failures))
        return 1
    print("accessibility walk: every control of every dialog has a name, and every list its label")
    return 0


if __name__ == "__main__":
    sys.exit(main())
