#!/usr/bin/python3
"""Drives the running application the way a person with a screen reader does.

Finds controls by their accessible names over AT-SPI, clicks them with xdotool at their
place on the screen, and reads the whole accessibility tree (names, roles, states) every
100 ms, as a screen reader does after a focus change.

Usage: screen_reader_walk.py local|online|pages|salary APP_PID ROUNDS WALK_SECONDS [en|ar]
Signs in the administrator (Local: the first one, setting its password first), then, ROUNDS
times, opens Administration > Managers (Employees every other round) from the top menu while
the tree is read. Online, each Managers round then deletes the first user, whose answer the
server never sends, and reads the tree while the "may have been saved" notice shows.
"pages" (Online) has a reader of its own read the whole tree every 100 ms from the desktop
down, whatever the user does, while each round opens Managers, reads the tree once, waits,
goes Back, then the same with Employees. "salary" (Online) opens Salaries from the top menu,
presses Pay Full on the first row and Pay in its dialog, then reads the whole tree, as a reader
does on the alert, for the notice of the payment. Exits 0 when the application lived through
every round (for "salary": when the notice was read), 3 when it died, 2 when a control was not
found, 4 when the payment's notice was not in the tree.
"""
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

PASSWORD = 'Secret123'

# The controls' names in the application's language.
NAMES = {
    'en': {'user': 'Username', 'password': 'Password', 'login': 'Login', 'administration': 'Administration',
           'managers': 'Managers', 'employees': 'Employees', 'delete': 'Delete', 'yes': 'Yes', 'back': 'Back',
           'salaries': 'Salaries', 'pay_full': 'Pay Full', 'pay': 'Pay', 'paid': 'Amount Paid: 3500.00'},
    'ar': {'user': 'أسم المستخدم', 'password': 'كلمة المرور', 'login': 'دخول', 'administration': 'الإدارة',
           'managers': 'المستخدمين', 'employees': 'الموظفين', 'delete': 'حذف', 'yes': 'نعم', 'back': 'رجوع',
           'salaries': 'الرواتب', 'pay_full': 'دفع كامل', 'pay': 'دفع', 'paid': 'المبلغ المدفوع : 3500.00'},
}


def alive(pid):
    try:
        os.kill(pid, 0)
    except OSError:
        return False
    # A zombie is dead too.
    try:
        with open('/proc/%d/stat' % pid) as f:
            return f.read().split(')')[-1].split()[0] != 'Z'
    except OSError:
        return False


def applications():
    desktop = pyatspi.Registry.getDesktop(0)
    return [desktop.getChildAtIndex(i) for i in range(desktop.childCount)]


def read_tree(node, found=None, name=None, role=None):
    """Reads a node and everything under it; collects the showing nodes named `name`."""
    try:
        node_name = node.name
        node_role = node.getRoleName()
        states = node.getState()
        count = node.childCount
    except Exception:
        return
    if found is not None and (name is None or node_name == name) and (role is None or node_role == role) \
            and states.contains(pyatspi.STATE_SHOWING):
        found.append(node)
    for i in range(min(count, 5000)):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        if child is not None:
            read_tree(child, found, name, role)


def own_application(pid):
    for app in applications():
        try:
            if app.get_process_id() == pid:
                return app
        except Exception:
            continue
    return None


def find(pid, name, role, wait=15.0):
    """The first showing node of that name and role, in the order the tree is read."""
    end = time.time() + wait
    while time.time() < end:
        app = own_application(pid)
        if app is not None:
            found = []
            read_tree(app, found, name, role)
            if found:
                return found[0]
        if not alive(pid):
            sys.exit(3)
        time.sleep(0.2)
    print('not found: %s (%s)' % (name, role), flush=True)
    app = own_application(pid)
    if app is not None:
        shown = []
        read_tree(app, shown, None, None)
        print('showing:', [(n.name, n.getRoleName()) for n in shown if n.name][:60], flush=True)
    sys.exit(2)


def click(pid, name, role='push button'):
    node = find(pid, name, role)
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    x, y = box.x + box.width // 2, box.y + box.height // 2
    subprocess.run(['xdotool', 'mousemove', str(x), str(y), 'click', '1'], check=True)


def type_into(pid, name, role, text):
    click(pid, name, role)
    time.sleep(0.2)
    subprocess.run(['xdotool', 'key', 'ctrl+a', 'BackSpace'], check=True)
    subprocess.run(['xdotool', 'type', '--delay', '15', text], check=True)


def heard(event):
    pass


def listen():
    """Asks for the events a screen reader follows: the application then reports each change as it happens."""
    pyatspi.Registry.registerEventListener(heard, 'focus:', 'object:state-changed', 'object:children-changed',
                                           'object:property-change', 'window:activate', 'window:deactivate')


def pump():
    """Takes the events that came in, so that none pile up."""
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def walk_for(pid, seconds):
    end = time.time() + seconds
    while time.time() < end:
        pump()
        for app in applications():
            read_tree(app)
        if not alive(pid):
            return False
        time.sleep(0.1)
    return alive(pid)


def read_all(pid):
    """The reader on its own: the whole tree every 100 ms, as long as the application lives."""
    listen()
    while alive(pid):
        pump()
        for app in applications():
            read_tree(app)
        time.sleep(0.1)


def wait_alive(pid, seconds):
    end = time.time() + seconds
    while time.time() < end:
        pump()
        if not alive(pid):
            return False
        time.sleep(0.05)
    return alive(pid)


def pages(pid, rounds, seconds, names):
    """Managers and Employees, each left by Back, while a reader of its own reads all the time."""
    reader = subprocess.Popen([sys.executable, os.path.abspath(__file__), 'read', str(pid)], stderr=subprocess.DEVNULL)
    try:
        type_into(pid, names['user'], 'text', 'admin')
        type_into(pid, names['password'], 'password text', PASSWORD)
        click(pid, names['login'])
        if not walk_for(pid, 1.0):
            sys.exit(3)
        for r in range(rounds):
            for page in ('managers', 'employees'):
                click(pid, names['administration'])
                time.sleep(0.2)
                click(pid, names[page])
                # What a reader does on the focus change the page brings.
                app = own_application(pid)
                if app is not None:
                    read_tree(app)
                if not wait_alive(pid, seconds):
                    print('died on %s in round %d' % (page, r + 1), flush=True)
                    sys.exit(3)
                click(pid, names['back'])
                time.sleep(0.3)
            print('round %d read' % (r + 1), flush=True)
    finally:
        reader.kill()
        reader.wait()
    sys.exit(0 if alive(pid) else 3)


def showing_containing(node, text, found):
    """The showing nodes under `node` whose name holds `text`, the whole tree read."""
    try:
        name = node.name or ''
        states = node.getState()
        count = node.childCount
    except Exception:
        return
    if text in name and states.contains(pyatspi.STATE_SHOWING):
        found.append(name)
    for i in range(min(count, 5000)):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        if child is not None:
            showing_containing(child, text, found)


def salary(pid, names):
    """A salary paid in full, and its notice looked for in the tree while it shows."""
    type_into(pid, names['user'], 'text', 'admin')
    type_into(pid, names['password'], 'password text', PASSWORD)
    click(pid, names['login'])
    if not walk_for(pid, 1.0):
        sys.exit(3)
    click(pid, names['administration'])
    time.sleep(0.2)
    click(pid, names['salaries'])
    if not walk_for(pid, 1.0):
        sys.exit(3)
    click(pid, names['pay_full'], None)
    time.sleep(0.3)
    click(pid, names['pay'])
    # The success stays until a click beside it: read the tree for it, as a reader does.
    end = time.time() + 3.0
    while time.time() < end:
        pump()
        app = own_application(pid)
        if app is None:
            sys.exit(3)
        found = []
        showing_containing(app, names['paid'], found)
        if found:
            print('notice read: %s' % found[0], flush=True)
            sys.exit(0)
        time.sleep(0.1)
    if not alive(pid):
        sys.exit(3)
    app = own_application(pid)
    shown = []
    if app is not None:
        read_tree(app, shown, None, None)
    print('notice not in the tree; showing:', [(n.name, n.getRoleName()) for n in shown if n.name][:80], flush=True)
    sys.exit(4)


def main():
    if sys.argv[1] == 'read':
        read_all(int(sys.argv[2]))
        return
    mode, pid, rounds, seconds = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), float(sys.argv[4])
    names = NAMES[sys.argv[5] if len(sys.argv) > 5 else 'en']
    online = mode == 'online'
    listen()
    if mode == 'pages':
        pages(pid, rounds, seconds, names)
    if mode == 'salary':
        salary(pid, names)
    if not online:
        # The first administrator's password, before the sign-in.
        type_into(pid, 'Administrator password', 'password text', PASSWORD)
        type_into(pid, 'Repeat the password', 'password text', PASSWORD)
        click(pid, 'Save password')
        time.sleep(0.5)
    type_into(pid, names['user'], 'text', 'admin')
    type_into(pid, names['password'], 'password text', PASSWORD)
    click(pid, names['login'])
    if not walk_for(pid, 1.0):
        sys.exit(3)
    for r in range(rounds):
        click(pid, names['administration'])
        time.sleep(0.2)
        # Managers and Employees by turns: each round swaps the page under the menu.
        click(pid, names['managers'] if r % 2 == 0 else names['employees'])
        if not walk_for(pid, seconds):
            print('died in round %d' % (r + 1), flush=True)
            sys.exit(3)
        if online and r % 2 == 0:
            # The server reads the deletion and closes the connection unanswered.
            click(pid, names['delete'])
            click(pid, names['yes'])
            if not walk_for(pid, seconds):
                print('died under the notice in round %d' % (r + 1), flush=True)
                sys.exit(3)
        print('round %d read' % (r + 1), flush=True)
    sys.exit(0)


if __name__ == '__main__':
    main()
