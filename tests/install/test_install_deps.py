#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""scripts/install-deps on machines simulated with apt-get -s: dpkg databases made here from
Debian's package lists (an empty machine, a desktop with JACK 2, one with JACK 1, one with
PipeWire's JACK), each installed package as apt would have installed it. On each:

- `--list run` names no test tool and no JACK server, and nothing of `--list test`;
- `--simulate run` installs no test tool and no JACK server, and `--simulate test` installs a
  JACK server only where none is (Debian's default, jackd2) and never the other JACK;
- neither plan removes anything (install-deps itself refuses a plan that does).

Prints the sets' sizes on the empty machine. Exits 77 (skipped) where apt has no package
lists to simulate with.

    test_install_deps.py scripts/install-deps
"""
import os
import re
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

SKIP = 77
JACK_SERVERS = {"jackd1", "jackd2", "pipewire-jack"}
# What only the tests use and `make run` must never bring, whatever pulls it.
TEST_TOOLS = {"xvfb", "xdotool", "imagemagick", "sox", "pulseaudio", "fluidsynth", "lintian", "appstream",
              "help2man", "googletest", "libgtest-dev", "python3-numpy", "x11-apps"} | JACK_SERVERS
INSTALLED = re.compile(r"^Inst (\S+) \((\S+) .*\[(\S+)\]\)", re.M)
REMOVED = re.compile(r"^Remv (\S+)", re.M)


def apt_options(admindir):
    """apt on the machine of that dpkg database, its caches beside it (not the system's)."""
    return ["-o", f"Dir::State::status={admindir}/status", "-o", f"Dir::Cache::pkgcache={admindir}/pkgcache.bin",
            "-o", f"Dir::Cache::srcpkgcache={admindir}/srcpkgcache.bin"]


def apt_simulate(status, packages):
    """The packages (name, version, architecture) that apt-get would install on the machine
    whose dpkg status file is `status`."""
    result = subprocess.run(["apt-get", *apt_options(os.path.dirname(status)), "-s", "-q",
                             "--no-install-recommends", "install", *packages],
                            capture_output=True, text=True, env=dict(os.environ, LC_ALL="C"))
    if result.returncode != 0:
        raise RuntimeError(f"apt-get -s install {' '.join(packages)}:\n{result.stdout}{result.stderr}")
    return INSTALLED.findall(result.stdout)


def make_machine(folder, name, packages, empty_status):
    """A dpkg database in folder/name holding `packages` and everything they depend on."""
    admindir = os.path.join(folder, name)
    os.makedirs(os.path.join(admindir, "updates"))
    stanzas = []
    if packages:
        wanted = [f"{p}:{arch}={version}" if arch != "all" else f"{p}={version}"
                  for p, version, arch in apt_simulate(empty_status, packages)]
        shown = subprocess.run(["apt-cache", *apt_options(os.path.dirname(empty_status)), "show", "--no-all-versions",
                                *wanted], capture_output=True, text=True, check=True).stdout
        for stanza in shown.strip().split("\n\n"):
            lines = [line for line in stanza.splitlines()
                     if not line.startswith(("Filename:", "Size:", "MD5sum:", "SHA256:", "Description-md5:"))]
            lines.insert(1, "Status: install ok installed")
            stanzas.append("\n".join(lines))
    with open(os.path.join(admindir, "status"), "w") as status:
        status.write("\n\n".join(stanzas) + ("\n" if stanzas else ""))
    return admindir


def install_deps(script, admindir, *args):
    result = subprocess.run([script, *args], capture_output=True, text=True,
                            env=dict(os.environ, ACCORDS_DPKG_ADMINDIR=admindir, LC_ALL="C"))
    return result.returncode, result.stdout, result.stderr


def check_machine(script, admindir, jack, plan_sets):
    """jack: the JACK server installed there ("jackd2", "jackd1", "pipewire-jack") or None;
    plan_sets: the sets whose plans are simulated (a plan takes apt seconds; the test set's
    holds the run set's). Returns the problems found, and the plans' sizes."""
    problems = []
    name = os.path.basename(admindir)
    lists = {}
    for set_name in ("run", "test"):
        code, out, err = install_deps(script, admindir, "--list", set_name)
        if code != 0:
            problems.append(f"{name}: --list {set_name} failed: {err}")
        lists[set_name] = set(out.split())
    if lists["run"] & TEST_TOOLS or lists["run"] & lists["test"]:
        problems.append(f"{name}: --list run names test packages: {sorted(lists['run'] & (TEST_TOOLS | lists['test']))}")
    servers = lists["test"] & JACK_SERVERS
    expected_servers = set() if jack else {"jackd2"}
    if servers != expected_servers:
        problems.append(f"{name}: --list test names the JACK servers {sorted(servers)}, not {sorted(expected_servers)}")

    plans = {}
    for set_name in plan_sets:
        code, out, err = install_deps(script, admindir, "--simulate", set_name)
        if code != 0:
            problems.append(f"{name}: --simulate {set_name} failed:\n{err}")
            continue
        removed = REMOVED.findall(out)
        if removed:
            problems.append(f"{name}: the {set_name} plan removes {removed}")
        plans[set_name] = {p for p, _, _ in INSTALLED.findall(out)}
    if "run" in plans and plans["run"] & TEST_TOOLS:
        problems.append(f"{name}: make run would install {sorted(plans['run'] & TEST_TOOLS)}")
    if "test" in plans:
        other_jack = {"jackd2": {"jackd1", "libjack0", "libjack-dev"},
                      "jackd1": {"jackd2", "libjack-jackd2-0", "libjack-jackd2-dev"},
                      "pipewire-jack": JACK_SERVERS,
                      None: {"jackd1", "libjack0", "libjack-dev"}}[jack]
        if plans["test"] & other_jack:
            problems.append(f"{name}: make test would install {sorted(plans['test'] & other_jack)} beside {jack}")
        if jack is None and "jackd2" not in plans["test"]:
            problems.append(f"{name}: make test would install no JACK server where none is")
    return problems, {k: len(v) for k, v in plans.items()}


def main():
    script = os.path.abspath(sys.argv[1])
    probe = subprocess.run(["apt-cache", "policy", "jackd2", "jackd1", "pipewire-jack"], capture_output=True,
                           text=True).stdout
    if probe.count("Candidate: (none)") or "Candidate:" not in probe:
        print("SKIP: apt has no package lists here (apt-get update)")
        return SKIP
    problems = []
    with tempfile.TemporaryDirectory(prefix="accords-deps-") as folder:
        empty = make_machine(folder, "empty", [], None)
        empty_status = os.path.join(empty, "status")
        desktops = [("jack2-desktop", ["jackd2", "qjackctl"], "jackd2", ("run", "test")),
                    ("jack1-studio", ["jackd1"], "jackd1", ("test",)),
                    ("pipewire-desktop", ["pipewire-jack", "pipewire-pulse"], "pipewire-jack", ("test",))]
        # Each machine is a dpkg database of its own: apt's plans for them are worked out two
        # at a time (apt is busy on one core a plan, and the plans take most of this test).
        with ThreadPoolExecutor(max_workers=2) as pool:
            made = list(pool.map(lambda d: make_machine(folder, d[0], d[1], empty_status), desktops))
            machines = [(empty, None, ("run", "test"))] + [(admindir, d[2], d[3]) for admindir, d in zip(made, desktops)]
            checked = list(pool.map(lambda m: check_machine(script, *m), machines))
        for (admindir, _, _), (found, sizes) in zip(machines, checked):
            problems += found
            print(f"{os.path.basename(admindir)}: " +
                  ", ".join(f"make {set_name} installs {size} packages" for set_name, size in sizes.items()))
    for problem in problems:
        print(f"FAIL: {problem}")
    print(f"{0 if problems else 1} passed, {1 if problems else 0} failed")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
