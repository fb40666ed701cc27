#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The real window as a user and a screen reader meet it (run by hand, as root).

  bench/bench_window.py search RUZADI [--rounds N] [--limitwalk PATH]
      The drive search of the seed-1 tree (loop-mounted at /mnt/ruzadi-bench), 25 built-in
      rows: from the confirmation's OK to the end message, wall and processor time of the
      window's process, against the floor walker (limitwalk) on the same drive in the same
      round. While the search runs, a screen-reader client asks the window for a name every
      20 ms and times each answer (the accessibility round trip).
  bench/bench_window.py delete RUZADI [--rows N] [--rounds N]
      A folder search of N files, then their deletion for good: the round trip during the
      deletion, and the deletion's time against find -delete of the same files.
  bench/bench_window.py big RUZADI [--rows N] [--rounds N]
      A folder search of N files (1,000,000 by default) in the window against
      find -printf on the same folder: wall time, and the window's peak resident memory per
      listed row above what it held before the search.

RUZADI is a built program (with ruzadi-window.so beside it). Each round starts the program
under Xvfb with the accessibility bridge on (QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1) in a session
bus of its own, with a temporary home and KVConfig.ini; keys are typed with xdotool and the
window is watched through the accessibility bus (pyatspi), as a screen reader does. BENCH_PERF=FILE
records a profile of the window during the run (BENCH_PERF_G: perf's call-graph options, "-g" by
default; "--call-graph dwarf" names the frames of the window module). Figures are
ratios in the same round with the load average printed; medians with min and max.
Needs: xvfb, xdotool, python3-pyatspi, at-spi2-core, dbus (bench/README.md).
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
SHARED = os.path.join(os.path.dirname(ROOT), 'shared', 'bench')
MNT = '/mnt/ruzadi-bench'
IMG = '/var/tmp/ruzadi-bench.img'


def load():
    return open('/proc/loadavg').read().split()[0]


def cpu_secs(pid):
    f = open('/proc/%d/stat' % pid).read().rsplit(')', 1)[1].split()
    return (int(f[11]) + int(f[12])) / os.sysconf('SC_CLK_TCK')


def peak_rss_kib(pid):
    for line in open('/proc/%d/status' % pid):
        if line.startswith('VmHWM:'):
            return int(line.split()[1])
    return 0


def rss_kib(pid):
    for line in open('/proc/%d/status' % pid):
        if line.startswith('VmRSS:'):
            return int(line.split()[1])
    return 0


def med(xs):
    return '%.2f (min %.2f, max %.2f)' % (statistics.median(xs), min(xs), max(xs))


def p99(xs):
    s = sorted(xs)
    return s[min(len(s) - 1, int(round(0.99 * (len(s) - 1))))]


# ---- outside: set up the drive, then run each round inside a bus and an X server of its own

def ensure_drive():
    if os.path.ismount(MNT):
        return
    if not os.path.exists(IMG):
        subprocess.run(['truncate', '-s', '3G', IMG], check=True)
        subprocess.run(['mkfs.ext4', '-q', '-F', '-N', '600000', IMG], check=True)
    os.makedirs(MNT, exist_ok=True)
    subprocess.run(['mount', '-o', 'loop', IMG, MNT], check=True)
    if not os.path.exists(os.path.join(MNT, 'tree')):
        subprocess.run([sys.executable if 'pyenv' not in sys.executable else '/usr/bin/python3',
                        os.path.join(SHARED, 'gen-tree.py'), os.path.join(MNT, 'tree')], check=True)


def ensure_limitwalk(path):
    if path:
        return path
    out = os.path.join(tempfile.gettempdir(), 'ruzadi-limitwalk')
    if not os.path.exists(out):
        subprocess.run(['gcc', '-O2', '-pthread', '-o', out, os.path.join(SHARED, 'limitwalk.c')], check=True)
    return out


def program_copy(ruzadi, home):
    """The program and its window module in a folder of their own (KVConfig.ini goes there)."""
    prog = os.path.join(home, 'prog')
    os.makedirs(prog)
    src = os.path.dirname(os.path.abspath(ruzadi))
    for name in ('ruzadi', 'ruzadi-window.so', 'help.html'):
        if os.path.exists(os.path.join(src, name)):
            shutil.copy2(os.path.join(src, name), prog)
    return os.path.join(prog, 'ruzadi')


def write_config(prog, drive=None, folder=None):
    """Every drive unticked but `drive`; the one folder row `folder` ticked, the Temp folder's
    row not (no first start)."""
    lines = ['[LocalDriver]']
    for line in open('/proc/self/mountinfo'):
        mp = line.split()[4].replace('\\040', ' ')
        lines.append('%s=%s' % (mp, 'True' if mp == drive else 'False'))
    lines += ['[Settings]', 'ScanOption=0', 'RecycleBin=0', 'TempOnly=0']
    # The built-in rows alone: the user rows a first start would add are not there.
    lines += ['[FileType]']
    if folder:
        temp = os.path.join(os.path.dirname(os.path.dirname(prog)), 'tmp')
        lines += ['[Folders]', 'Dir0=' + folder, folder + '=True', temp + '=False']
    with open(os.path.join(os.path.dirname(prog), 'KVConfig.ini'), 'w') as f:
        f.write('\n'.join(lines) + '\n')


def inner_round(args, mode, prog, env):
    """Runs one round inside dbus-run-session and xvfb-run; returns its figures as a dict."""
    cmd = ['dbus-run-session', '--', 'xvfb-run', '-a', '-s', '-screen 0 1280x1024x24',
           '/usr/bin/python3', os.path.abspath(__file__), '--inner', mode, prog]
    if mode in ('delete', 'big'):
        cmd += ['--rows', str(args.rows)]
    r = subprocess.run(cmd, env=env, capture_output=True, text=True, timeout=1800)
    if r.returncode != 0:
        sys.stderr.write(r.stdout + r.stderr)
        raise SystemExit('a round failed')
    figures = {}
    for line in r.stdout.splitlines():
        if line.startswith('FIG '):
            k, v = line[4:].split('=', 1)
            figures[k] = float(v)
    return figures


def outer(args):
    ruzadi = os.path.abspath(args.ruzadi)
    limitwalk = ensure_limitwalk(args.limitwalk)
    if args.mode == 'search':
        ensure_drive()
    rows = []
    for rnd in range(args.rounds):
        home = tempfile.mkdtemp(prefix='ruzadi-bench-')
        try:
            prog = program_copy(ruzadi, home)
            env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home + '/config', XDG_DATA_HOME=home + '/data',
                       XDG_CACHE_HOME=home + '/cache', QT_LINUX_ACCESSIBILITY_ALWAYS_ON='1',
                       QT_ACCESSIBILITY='1', LC_ALL='C.UTF-8', BENCH_TMPDIR=home + '/tmp')
            os.makedirs(home + '/tmp')
            env.pop('XDG_RUNTIME_DIR', None)
            if args.mode == 'search':
                write_config(prog, drive=MNT)
                fig = inner_round(args, 'search', prog, env)
                t0 = time.monotonic()
                p = subprocess.Popen([limitwalk, MNT], stdout=subprocess.DEVNULL)
                _, status, ru = os.wait4(p.pid, 0)
                fig['floor_wall'] = time.monotonic() - t0
                fig['floor_cpu'] = ru.ru_utime + ru.ru_stime
                print('round %d: window %.3f s (cpu %.3f s), limitwalk %.3f s (cpu %.3f s); wall %.2f, cpu %.2f; '
                      'round trip p99 %.1f ms (max %.1f, %d asks); load %s'
                      % (rnd + 1, fig['wall'], fig['cpu'], fig['floor_wall'], fig['floor_cpu'],
                         fig['wall'] / fig['floor_wall'], fig['cpu'] / fig['floor_cpu'],
                         fig['rt_p99'], fig['rt_max'], fig['rt_n'], load()), flush=True)
            else:
                folder = os.path.join(home, 'junk')
                make_files(folder, args.rows)
                write_config(prog, folder=folder)
                fig = inner_round(args, args.mode, prog, env)
                if args.mode == 'delete':
                    make_files(folder, args.rows)
                    t0 = time.monotonic()
                    subprocess.run(['find', folder, '-type', 'f', '-delete'], check=True)
                    fig['floor_wall'] = time.monotonic() - t0
                    print('round %d: deletion %.3f s, find -delete %.3f s, ratio %.2f; round trip p99 %.1f ms '
                          '(max %.1f, %d asks); load %s'
                          % (rnd + 1, fig['wall'], fig['floor_wall'], fig['wall'] / fig['floor_wall'],
                             fig['rt_p99'], fig['rt_max'], fig['rt_n'], load()), flush=True)
                else:
                    t0 = time.monotonic()
                    subprocess.run(['find', folder, '-printf', '%s %T@ %p\\n'], check=True, stdout=subprocess.DEVNULL)
                    fig['floor_wall'] = time.monotonic() - t0
                    print('round %d: search %.3f s, find -printf %.3f s, ratio %.2f; %.0f bytes a row at the peak, '
                          '%.0f after; load %s'
                          % (rnd + 1, fig['wall'], fig['floor_wall'], fig['wall'] / fig['floor_wall'],
                             fig['peak_per_row'], fig['after_per_row'], load()), flush=True)
            rows.append(fig)
        finally:
            shutil.rmtree(home, ignore_errors=True)
    print('medians of %d rounds:' % len(rows))
    if args.mode == 'search':
        print('  window / limitwalk, wall: ' + med([f['wall'] / f['floor_wall'] for f in rows]))
        print('  window / limitwalk, processor time: ' + med([f['cpu'] / f['floor_cpu'] for f in rows]))
    else:
        print('  window / floor, wall: ' + med([f['wall'] / f['floor_wall'] for f in rows]))
    if args.mode in ('search', 'delete'):
        print('  round trip p99, ms: ' + med([f['rt_p99'] for f in rows]))
    if args.mode == 'big':
        print('  bytes a row at the peak: ' + med([f['peak_per_row'] for f in rows]))


def make_files(folder, n):
    """n files "f<i>.tmp" of 10 bytes in 100 sub-folders of `folder`."""
    shutil.rmtree(folder, ignore_errors=True)
    per = max(1, n // 100)
    for d in range((n + per - 1) // per):
        sub = os.path.join(folder, 'd%03d' % d)
        os.makedirs(sub)
        for i in range(min(per, n - d * per)):
            with open(os.path.join(sub, 'f%d.tmp' % i), 'wb') as f:
                f.write(b'0123456789')


# ---- inside: the program under Xvfb, watched through the accessibility bus

def inner(mode, prog, rows):
    import pyatspi  # python3-pyatspi
    env = dict(os.environ, TMPDIR=os.environ['BENCH_TMPDIR'])  # not the X server's
    app_proc = subprocess.Popen([prog], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    desktop = pyatspi.Registry.getDesktop(0)

    def find_app(timeout=30):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            for i in range(desktop.childCount):
                a = desktop.getChildAtIndex(i)
                try:
                    if a is not None and a.get_process_id() == app_proc.pid:
                        return a
                except Exception:
                    pass
            time.sleep(0.1)
        raise SystemExit('the window never came on the accessibility bus')

    def dialogs(app):
        out = []
        for i in range(app.childCount):
            w = app.getChildAtIndex(i)
            if w is not None and w.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT):
                out.append(w)
        return out

    def texts(acc, depth=0):
        """Every name and label text below `acc` (a message box's text is a label's name)."""
        got = [acc.name or '']
        if depth < 6:
            for i in range(acc.childCount):
                c = acc.getChildAtIndex(i)
                if c is not None:
                    got += texts(c, depth + 1)
        return got

    wid = []  # the main window's X id, once found

    def key(k, focus=True):
        # No window manager under Xvfb: a closed dialog leaves the focus nowhere, so the main
        # window is given it again before a key meant for it.
        if focus and wid:
            subprocess.run(['xdotool', 'windowfocus', '--sync', wid[0]], timeout=20)
        subprocess.run(['xdotool', 'key', '--clearmodifiers', k], check=True)

    def wait_dialog(app, timeout=60):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            d = dialogs(app)
            if d:
                return d[0]
            time.sleep(0.005)
        subprocess.run(['import', '-window', 'root', '/tmp/bench_window_failed.png'])
        raise SystemExit('no dialog came (the screen: /tmp/bench_window_failed.png); the application holds: %s'
                         % [(app.getChildAtIndex(i).getRoleName(), app.getChildAtIndex(i).name) for i in range(app.childCount)])

    app = find_app()
    main = None
    end = time.monotonic() + 30
    while main is None and time.monotonic() < end:
        for i in range(app.childCount):
            w = app.getChildAtIndex(i)
            if w is not None and w.getRole() == pyatspi.ROLE_FRAME:
                main = w
        time.sleep(0.1)
    if main is None:
        raise SystemExit('no main window')
    time.sleep(1.0)  # let the window settle (the trash count, first paint)
    # No window manager under Xvfb: the window is given the keyboard focus directly.
    wid.append(subprocess.run(['xdotool', 'search', '--sync', '--onlyvisible', '--pid', str(app_proc.pid)],
                              capture_output=True, text=True, timeout=30).stdout.split()[0])
    rss_before = rss_kib(app_proc.pid)

    # The search: its key, then OK in the confirmation.
    key('ctrl+f' if mode == 'search' else 'ctrl+shift+f')
    wait_dialog(app)
    cpu0 = cpu_secs(app_proc.pid)
    perf = None
    if os.environ.get('BENCH_PERF'):  # a profile of the window's process during the run
        perf = subprocess.Popen(['perf', 'record', '-F', '4000'] + os.environ.get('BENCH_PERF_G', '-g').split() + ['-o', os.environ['BENCH_PERF'],
                                 '-p', str(app_proc.pid)], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(0.5)
    t0 = time.monotonic()
    key('Return', focus=False)
    rt = []

    def until_end_message(times):
        """Until the end message: ask the window for a name every 20 ms, as a screen reader
        does, each answer's time in ms appended to `times` (None: not kept)."""
        while True:
            a0 = time.monotonic()
            try:
                _ = main.name
                _ = main.childCount
            except Exception:
                pass
            took = time.monotonic() - a0
            if times is not None:
                times.append(took * 1000)
            if dialogs(app):
                return
            time.sleep(max(0.0, 0.02 - took))

    until_end_message(rt if mode == 'search' else None)
    wall = time.monotonic() - t0
    cpu = cpu_secs(app_proc.pid) - cpu0
    if perf:
        perf.send_signal(2)
        perf.wait()
    peak = peak_rss_kib(app_proc.pid)
    after = rss_kib(app_proc.pid)
    key('Return', focus=False)  # the end message
    if mode == 'search':
        print('FIG wall=%f' % wall)
        print('FIG cpu=%f' % cpu)
    elif mode == 'big':
        print('FIG wall=%f' % wall)
        print('FIG peak_per_row=%f' % ((peak - rss_before) * 1024.0 / rows))
        print('FIG after_per_row=%f' % ((after - rss_before) * 1024.0 / rows))
    else:
        # The deletion of every listed row: its key, OK, and the end message.
        time.sleep(0.5)
        key('ctrl+d')
        wait_dialog(app)
        t0 = time.monotonic()
        key('Return', focus=False)
        time.sleep(0.05)
        until_end_message(rt)
        print('FIG wall=%f' % (time.monotonic() - t0))
        key('Return', focus=False)
    if rt:
        print('FIG rt_p99=%f' % p99(rt))
        print('FIG rt_max=%f' % max(rt))
        print('FIG rt_n=%d' % len(rt))
    app_proc.terminate()
    try:
        app_proc.wait(10)
    except subprocess.TimeoutExpired:
        app_proc.kill()


def main():
    if len(sys.argv) > 1 and sys.argv[1] == '--inner':
        p = argparse.ArgumentParser()
        p.add_argument('--inner', dest='mode')
        p.add_argument('prog')
        p.add_argument('--rows', type=int, default=0)
        a = p.parse_args()
        inner(a.mode, a.prog, a.rows)
        return
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument('mode', choices=['search', 'delete', 'big'])
    p.add_argument('ruzadi')
    p.add_argument('--rounds', type=int, default=5)
    p.add_argument('--rows', type=int, default=0)
    p.add_argument('--limitwalk')
    args = p.parse_args()
    if not args.rows:
        args.rows = 100000 if args.mode == 'delete' else 1000000
    outer(args)


if __name__ == '__main__':
    main()
