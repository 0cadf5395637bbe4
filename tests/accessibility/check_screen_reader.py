#!/usr/bin/python3
"""The example editor as a screen reader meets it, over AT-SPI (run-in-session.sh).

    check_screen_reader.py EXAMPLE PAGE_FOLDER SAMPLE_DIR

Starts the example on a copy of the sample, finds the editor's text by its file name,
reads the caret's line, moves down a line and types and deletes a character with real
(XTest) keys, and checks the events a screen reader reads them from; then the name
after the edit, the focus back in the text once a menu closes, and the two sides of the
compare view told apart by name. Exits 1 on the first failed check.
"""
import ctypes
import os
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

WAIT = 30  # seconds for anything to appear; the whole run stays well under ctest's limit

KEY_HOME, KEY_DOWN, KEY_BACKSPACE, KEY_ESCAPE, KEY_ALT = 0xFF50, 0xFF54, 0xFF08, 0xFF1B, 0xFFE9


class Keyboard:
    """Real key presses and pointer moves on the X server (XTest), as a user's."""

    def __init__(self):
        self.x11 = ctypes.CDLL('libX11.so.6')
        self.xtst = ctypes.CDLL('libXtst.so.6')
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(None)
        if not self.display:
            fail('cannot open the X display')

    def key(self, keysym, modifier=None):
        codes = [self.x11.XKeysymToKeycode(self.display, sym) for sym in ([modifier] if modifier else []) + [keysym]]
        for code in codes:
            self.xtst.XTestFakeKeyEvent(self.display, code, 1, 0)
        for code in reversed(codes):
            self.xtst.XTestFakeKeyEvent(self.display, code, 0, 0)
        self.x11.XFlush(self.display)

    def click(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.display, -1, x, y, 0)
        self.xtst.XTestFakeButtonEvent(self.display, 1, 1, 0)
        self.xtst.XTestFakeButtonEvent(self.display, 1, 0, 0)
        self.x11.XFlush(self.display)


def fail(message):
    print('FAILED: ' + message, flush=True)
    sys.exit(1)


def passed(message):
    print('ok: ' + message, flush=True)


class Session:
    """The events of the desktop, and searches of its tree."""

    def __init__(self):
        self.events = []
        pyatspi.Registry.registerEventListener(
            self.events.append, 'object:text-caret-moved', 'object:text-changed', 'object:state-changed', 'focus:')
        self.context = GLib.MainContext.default()

    def pump(self, seconds):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            while self.context.iteration(False):
                pass
            time.sleep(0.02)

    def wait_for(self, what, find, seconds=WAIT):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            found = find()
            if found:
                return found
            self.pump(0.1)
        fail(what)

    def event(self, what, matches, seconds=WAIT):
        """The first event since the last clear() that `matches`."""
        return self.wait_for(what, lambda: next((e for e in self.events if safe(lambda: matches(e))), None), seconds)


def safe(call):
    try:
        return call()
    except Exception:  # an object that went away while it was read
        return None


def descendants(root, depth=0):
    if root is None or depth > 40:
        return
    yield root
    for index in range(safe(lambda: root.childCount) or 0):
        yield from descendants(safe(lambda: root.getChildAtIndex(index)), depth + 1)


def application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    return next((app for app in desktop if app is not None and safe(lambda: app.name) == name), None)


def text_named(app, name):
    for node in descendants(app):
        if safe(lambda: node.getRoleName()) == 'text' and safe(lambda: node.name) == name:
            return node
    return None


def focused_text(app):
    for node in descendants(app):
        if safe(lambda: node.getRoleName()) == 'text' and safe(lambda: node.getState().contains(pyatspi.STATE_FOCUSED)):
            return node
    return None


def line_at_caret(text_object):
    text = text_object.queryText()
    return text.getTextAtOffset(text.caretOffset, pyatspi.TEXT_BOUNDARY_LINE_START)[0].rstrip('\n')


class Example:
    def __init__(self, example, page_folder, home, arguments):
        environment = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, 'config'),
                           XDG_DATA_HOME=os.path.join(home, 'data'), QT_QPA_PLATFORM='xcb')
        os.makedirs(home, exist_ok=True)
        self.log = open(os.path.join(home, 'example.log'), 'w')
        self.process = subprocess.Popen([example, '--page-folder', page_folder] + arguments,
                                        env=environment, stdout=self.log, stderr=subprocess.STDOUT)

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.log.close()


def check_editor(session, keyboard, example_path, page_folder, home, source):
    lines = open(source, encoding='utf-8').read().split('\n')
    example = Example(example_path, page_folder, home, [source])
    try:
        app = session.wait_for('the example on the accessibility bus', lambda: application('KestroEditor example'))
        name = os.path.basename(source)
        text = session.wait_for('a text object named "%s"' % name, lambda: text_named(app, name))
        passed('the editor\'s text is found by its file name "%s"' % name)

        x, y, _, _ = text.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        keyboard.click(x + 150, y + 5)  # the pointer in the window: its keys go there
        session.wait_for('the editor\'s text takes the focus', lambda: text.getState().contains(pyatspi.STATE_FOCUSED))
        keyboard.key(KEY_HOME)  # Home: the caret at the start of the line
        session.wait_for('the caret\'s line is the first line', lambda: line_at_caret(text) == lines[0])
        passed('the caret\'s line is read: "%s"' % lines[0])

        # Real keys race the page: each step is done on three lines in turn.
        for step in range(1, 4):
            session.events.clear()
            keyboard.key(KEY_DOWN)
            moved = session.event('a caret event after Down to line %d' % (step + 1),
                                  lambda e: e.type == 'object:text-caret-moved' and e.source == text)
            line = text.queryText().getTextAtOffset(moved.detail1, pyatspi.TEXT_BOUNDARY_LINE_START)[0].rstrip('\n')
            if line != lines[step]:
                fail('the line at the caret event is "%s", not line %d "%s"' % (line, step + 1, lines[step]))
            passed('Down raises a caret event on the new line: "%s"' % line)

            session.events.clear()
            keyboard.key(ord('q'))
            inserted = session.event('a text-changed:insert event for the typed "q"',
                                     lambda e: e.type == 'object:text-changed:insert' and e.any_data == 'q')
            passed('typing "q" raises text-changed:insert "q" at %d' % inserted.detail1)
            session.wait_for('the name says "modified"', lambda: text.name == name + ', modified')

            session.events.clear()
            keyboard.key(KEY_BACKSPACE)
            session.event('a text-changed:delete event for the deleted "q"',
                          lambda e: e.type == 'object:text-changed:delete' and e.any_data == 'q')
            passed('Backspace raises text-changed:delete "q"')
        passed('the name follows the save point: "%s"' % text.name)

        # A menu of the window opened (with the pointer) and closed with Escape: the focus
        # is back in the text, and the screen reader is told so.
        menu = session.wait_for('the File menu in the menu bar', lambda: next(
            (node for node in descendants(app) if safe(lambda: node.getRoleName()) == 'menu item' and safe(lambda: node.name) == 'File'),
            None))
        mx, my, mw, mh = menu.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        session.events.clear()
        keyboard.click(mx + mw // 2, my + mh // 2)
        session.event('the File menu opens', lambda e: e.type == 'object:state-changed:focused' and e.detail1 == 1 and
                      e.source.getRoleName() == 'menu item')
        session.pump(0.3)
        session.events.clear()
        keyboard.key(KEY_ESCAPE)
        session.event('the focus back in the editor\'s text after Escape closes the menu',
                      lambda e: e.type == 'object:state-changed:focused' and e.detail1 == 1 and e.source == text)
        passed('after Escape closes the menu the screen reader is told the focus is in the editor\'s text')
    finally:
        example.close()


def check_compare(session, example_path, page_folder, home, original, modified):
    example = Example(example_path, page_folder, home, ['--compare', original, modified])
    try:
        app = session.wait_for('the example on the accessibility bus', lambda: application('KestroEditor example'))
        for label in ('Original: ' + os.path.basename(original), 'Modified: ' + os.path.basename(modified)):
            session.wait_for('a text object named "%s"' % label, lambda: text_named(app, label))
            passed('the diff side "%s" is found by its name' % label)
    finally:
        example.close()


def main():
    if len(sys.argv) != 4:
        fail('usage: check_screen_reader.py EXAMPLE PAGE_FOLDER SAMPLE_DIR')
    example, page_folder, samples = sys.argv[1:]
    work = tempfile.mkdtemp(prefix='kestro-a11y-')
    try:
        source = os.path.join(work, 'word_count.cpp')
        original = os.path.join(work, 'word_count_before.cpp')
        shutil.copyfile(os.path.join(samples, 'sample.cpp'), source)
        shutil.copyfile(os.path.join(samples, 'sample-original.cpp'), original)
        session = Session()
        keyboard = Keyboard()
        check_editor(session, keyboard, example, page_folder, os.path.join(work, 'home-editor'), source)
        check_compare(session, example, page_folder, os.path.join(work, 'home-compare'), original, source)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print('All screen-reader checks passed', flush=True)


if __name__ == '__main__':
    main()
