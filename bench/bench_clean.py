#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Deleting as a user runs it: `ruzadi --clean --yes` on a tree of its own, paired with find.

Each round copies a template tree to a fresh folder, then runs the commands in turn on their own
copy (A B A B ...), each as a whole process, and takes its wall time and processor time (user +
system, from the kernel's accounting of the finished process). Ratios are taken pair by pair
within the round; the median of the rounds is printed with its min and max, beside the load.

  bench/bench_clean.py --ruzadi build/release/src/ruzadi [--ruzadi OTHER] [--order alternating]
                       [--busy] [--rounds 7] [--files 100000] [--folders 1000] [--trash]

--order alternating: file i lies in folder i % folders, so that the list's name order takes the
  rows from folder after folder (consecutive rows never share a folder);
--order grouped: file i lies in folder i // (files / folders): consecutive rows share a folder.
--busy: a process spins on the other processor for the whole measurement.
--trash: to the trash (--trash) against trash-put on every file, instead of for good against
  `find -type f -delete`.
Every ruzadi given is measured against the same baseline in the same rounds.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def make_template(root, files, folders, order):
    per = files // folders
    for d in range(folders):
        os.makedirs(os.path.join(root, "d%04d" % d))
    payload = b"x" * 100
    for i in range(files):
        d = i % folders if order == "alternating" else i // per
        with open(os.path.join(root, "d%04d" % d, "f%06d.tmp" % i), "wb") as f:
            f.write(payload)


def run(argv, env=None):
    """Wall seconds and processor seconds (user + system) of one whole process."""
    start = time.monotonic()
    p = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    _, status, usage = os.wait4(p.pid, 0)
    wall = time.monotonic() - start
    p.returncode = os.waitstatus_to_exitcode(status)
    return wall, usage.ru_utime + usage.ru_stime, p.returncode


def ruzadi_env(base, work):
    """A home of its own, with one folder row: `work` ticked, the default rows unticked."""
    home = os.path.join(base, "home")
    for sub in ("home", "data", "config", "cache", "tmp"):
        os.makedirs(os.path.join(base, sub), exist_ok=True)
    env = dict(os.environ)
    env.update(HOME=home, XDG_DATA_HOME=os.path.join(base, "data"), XDG_CONFIG_HOME=os.path.join(base, "config"),
               XDG_CACHE_HOME=os.path.join(base, "cache"), TMPDIR=os.path.join(base, "tmp"))
    for v in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"):
        env.pop(v, None)
    ini = os.path.join(base, "KVConfig.ini")
    with open(ini, "w") as f:
        f.write("[Folders]\nDir0=%s\n%s=True\n%s=False\n%s=False\n"
                % (work, work, env["TMPDIR"], os.path.join(env["XDG_DATA_HOME"], "RecentDocuments")))
    return env, ini


def spin():
    pid = os.fork()
    if pid == 0:
        while True:
            pass
    return pid


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--ruzadi", action="append", required=True)
    ap.add_argument("--order", choices=("alternating", "grouped"), default="alternating")
    ap.add_argument("--busy", action="store_true")
    ap.add_argument("--trash", action="store_true")
    ap.add_argument("--rounds", type=int, default=7)
    ap.add_argument("--files", type=int, default=100000)
    ap.add_argument("--folders", type=int, default=1000)
    ap.add_argument("--where", default=None, help="folder for the trees (default: $TMPDIR)")
    a = ap.parse_args()

    scratch = tempfile.mkdtemp(prefix="bench-clean.", dir=a.where)
    template = os.path.join(scratch, "template")
    os.makedirs(template)
    make_template(template, a.files, a.folders, a.order)
    spinner = spin() if a.busy else None
    names = ["ruzadi %d" % (i + 1) for i in range(len(a.ruzadi))]
    walls = {n: [] for n in names}
    cpus = {n: [] for n in names}
    base_wall, base_cpu = [], []
    try:
        for r in range(a.rounds + 1):  # the first round warms up and is not counted
            counted = r > 0
            # The baseline first, then each ruzadi, each on a fresh copy.
            work = os.path.join(scratch, "work")
            subprocess.run(["cp", "-a", template, work], check=True)
            if a.trash:
                env, _ = ruzadi_env(os.path.join(scratch, "base-home"), work)
                files = [os.path.join(dp, f) for dp, _, fs in os.walk(work) for f in fs]
                listing = os.path.join(scratch, "list")
                with open(listing, "w") as f:
                    f.write("\0".join(files))
                w, c, rc = run(["sh", "-c", "xargs -0 trash-put < '%s'" % listing], env)
            else:
                w, c, rc = run(["find", work, "-type", "f", "-delete"])
            left = sum(len(fs) for _, _, fs in os.walk(work))
            if rc != 0 or left:
                sys.exit("baseline failed: status %d, %d files left" % (rc, left))
            shutil.rmtree(work)
            shutil.rmtree(os.path.join(scratch, "base-home"), ignore_errors=True)
            if counted:
                base_wall.append(w)
                base_cpu.append(c)
            for n, prog in zip(names, a.ruzadi):
                subprocess.run(["cp", "-a", template, work], check=True)
                env, ini = ruzadi_env(os.path.join(scratch, "home-" + n.replace(" ", "")), work)
                how = "--trash" if a.trash else "--no-trash"
                w, c, rc = run([prog, "--clean", "--yes", how, "--folders", "--config", ini], env)
                left = sum(len(fs) for _, _, fs in os.walk(work))
                if rc != 0 or left:
                    sys.exit("%s failed: status %d, %d files left" % (n, rc, left))
                shutil.rmtree(work)
                shutil.rmtree(os.path.join(scratch, "home-" + n.replace(" ", "")), ignore_errors=True)
                if counted:
                    walls[n].append(w)
                    cpus[n].append(c)
    finally:
        if spinner:
            os.kill(spinner, 9)
            os.waitpid(spinner, 0)
        shutil.rmtree(scratch, ignore_errors=True)

    def fig(xs):
        return "%.2f (min %.2f, max %.2f)" % (statistics.median(xs), min(xs), max(xs))

    base = "trash-put" if a.trash else "find -delete"
    print("%d files in %d folders, %s order, %s, %d rounds, load %s%s"
          % (a.files, a.folders, a.order, "to the trash" if a.trash else "for good", a.rounds,
             " ".join("%.2f" % x for x in os.getloadavg()), ", other processor busy" if a.busy else ""))
    print("  %-10s wall %s s, processor %s s" % (base, fig(base_wall), fig(base_cpu)))
    for n, prog in zip(names, a.ruzadi):
        rw = [x / y for x, y in zip(walls[n], base_wall)]
        rc = [x / y for x, y in zip(cpus[n], base_cpu)]
        print("  %-10s wall %s s, processor %s s (%s)" % (n, fig(walls[n]), fig(cpus[n]), prog))
        if a.trash:
            print("    times faster than %s: %s" % (base, fig([1 / x for x in rw])))
        else:
            print("    / %s: wall %s, processor %s" % (base, fig(rw), fig(rc)))


if __name__ == "__main__":
    main()
