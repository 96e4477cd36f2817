#!/usr/bin/env python3
"""Installs Rollavox into a fresh prefix with `cmake --install` and uses it as a new user of the
machine would: not root, a fresh home, a desktop on Xvfb with a sound server of its own. The
installed copy must show its start screen, open a shipped song handed to it by a second start,
play it out loud, and write its own files only under that home.

usage: installed_copy_check.py BUILD_DIR
       installed_copy_check.py --installed PREFIX    the same for a copy installed there already
                                                    (by the Debian package: --installed /usr)
Exits 0 when all is well, 77 when the machine lacks a tool the check needs, 1 on a fault.
"""

import array
import os
import pwd
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
SCREEN = (1920, 1080)
# PLAY on the main window at that size, with no window manager (the window fills the screen).
PLAY_LABEL = (755, 622)


class Fault(Exception):
    pass


def poll(what, seconds, check):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if check():
            return
        time.sleep(0.1)
    raise Fault(f"not seen within {seconds} s: {what}")


def files_under(folder):
    found = []
    for root, _, names in os.walk(folder):
        for name in names:
            found.append(os.path.relpath(os.path.join(root, name), folder))
    return sorted(found)


def peak_of(raw):
    samples = array.array("h", raw)
    return max((abs(s) for s in samples), default=0)


class Machine:
    """The processes of the check, ended in reverse order at the end."""

    def __init__(self, work, user):
        self.work = work
        self.user = user
        self.processes = []

    def as_user(self, command):
        # A root check drops to the unprivileged user; any other user is already one.
        if os.getuid() != 0:
            return command
        return ["setpriv", f"--reuid={self.user.pw_uid}", f"--regid={self.user.pw_gid}",
                "--clear-groups", "--"] + command

    def start(self, name, command, env, **options):
        log = open(os.path.join(self.work, name + ".log"), "wb")
        process = subprocess.Popen(self.as_user(command), env=env, stdout=log,
                                   stderr=subprocess.STDOUT, **options)
        self.processes.append(process)
        return process

    def log(self, name):
        with open(os.path.join(self.work, name + ".log"), errors="replace") as file:
            return file.read()

    def stop_all(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()


def sanitizer_options(work):
    """The sanitizers' settings of a sanitized build, with the leak suppressions copied where the
    other user can read them."""
    options = {name: os.environ[name] for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS")
               if name in os.environ}
    if "LSAN_OPTIONS" in options:
        parts = options["LSAN_OPTIONS"].split(":")
        for i, part in enumerate(parts):
            if part.startswith("suppressions="):
                readable = os.path.join(work, "leaks.supp")
                shutil.copyfile(part.split("=", 1)[1], readable)
                os.chmod(readable, 0o644)
                parts[i] = "suppressions=" + readable
        options["LSAN_OPTIONS"] = ":".join(parts)
    return options


def user_folder(parent, name, user):
    path = os.path.join(parent, name)
    os.mkdir(path, 0o700)
    os.chown(path, user.pw_uid, user.pw_gid)
    return path


def check(build_dir, prefix, work):
    for tool in ("Xvfb", "xdotool", "pulseaudio", "pactl", "parec", "setpriv"):
        if shutil.which(tool) is None:
            print(f"{tool} is not installed")
            return SKIP
    user = pwd.getpwnam("nobody") if os.getuid() == 0 else pwd.getpwuid(os.getuid())
    os.chmod(work, 0o755)  # the prefix must be readable by that user

    if build_dir:
        subprocess.run(["cmake", "--install", build_dir, "--prefix", prefix], check=True,
                       stdout=subprocess.DEVNULL)
    program_files = os.path.join(prefix, "share", "rollavox")
    installed = files_under(program_files)
    song = os.path.join(prefix, "share", "rollavox", "songs", "AmazingGrace.rvx")

    home = user_folder(work, "home", user)
    runtime = user_folder(work, "runtime", user)
    server_home = user_folder(work, "server-home", user)
    machine = Machine(work, user)
    try:
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0",
                                 f"{SCREEN[0]}x{SCREEN[1]}x24", "-nolisten", "tcp"],
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        machine.processes.append(xvfb)
        display = ":" + xvfb.stdout.readline().decode().strip()
        x_env = dict(os.environ, DISPLAY=display)
        # The number comes out a moment before the server takes clients.
        poll("the X display", 10, lambda: subprocess.run(
            ["xdotool", "getdisplaygeometry"], env=x_env, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL).returncode == 0)

        base = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "XDG_RUNTIME_DIR": runtime,
                "LANG": "C.UTF-8", **sanitizer_options(work)}
        # The sound server runs as the same user with a home of its own, so the program's home
        # holds only what the program writes there.
        server_env = dict(base, HOME=server_home)
        machine.start("pulseaudio", ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                                     "--load=module-null-sink sink_name=ear",
                                     "--load=module-native-protocol-unix auth-anonymous=1"],
                      server_env)
        poll("the sound server", 10, lambda: subprocess.run(
            machine.as_user(["pactl", "info"]), env=server_env, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL).returncode == 0)

        program_env = dict(base, HOME=home, DISPLAY=display, QT_QPA_PLATFORM="xcb",
                           PULSE_COOKIE=os.path.join(server_home, "unused-cookie"))
        program_bin = os.path.join(prefix, "bin", "rollavox")
        program = machine.start("rollavox", [program_bin], program_env)
        poll("the start screen and its cursor",
             20, lambda: os.path.exists(os.path.join(runtime, "rollavox", "Piano.ani"))
             or program.poll() is not None)
        if program.poll() is not None:
            raise Fault("the program ended at start:\n" + machine.log("rollavox"))

        # A second start hands the song to the running program, as a double click on it does.
        opener = machine.start("opener", [program_bin, song], program_env)
        if opener.wait(20) != 0:
            raise Fault("the second start failed:\n" + machine.log("opener"))
        time.sleep(2)  # the main window comes up with the song
        if shutil.which("import"):  # a picture to look at when the check fails
            subprocess.run(["import", "-window", "root", os.path.join(work, "main.png")],
                           env=x_env, check=False)

        heard_file = os.path.join(server_home, "heard.raw")
        recording = machine.start("parec", ["parec", "-d", "ear.monitor", "--raw",
                                            "--format=s16le", "--rate=44100", "--channels=2",
                                            heard_file], server_env)
        time.sleep(1)
        subprocess.run(["xdotool", "mousemove", str(PLAY_LABEL[0]), str(PLAY_LABEL[1]),
                        "click", "1"], env=x_env, check=True)
        time.sleep(4)
        recording.terminate()
        recording.wait()
        with open(heard_file, "rb") as file:
            heard = file.read()
        if len(heard) < 44100 * 4 * 3:
            raise Fault(f"only {len(heard)} bytes were recorded")
        # The song's first notes in the seconds after PLAY, well above the silence before it.
        before = peak_of(heard[: 44100 * 4 // 2])
        after = peak_of(heard[44100 * 4 * 2:])
        print(f"peak of the sound: {before} before PLAY, {after} after")
        if after < 1000 or after < 10 * max(before, 1):
            raise Fault(f"no song heard after PLAY: peak {before} before, {after} after")
        if program.poll() is not None:
            raise Fault("the program ended while playing:\n" + machine.log("rollavox"))
    finally:
        machine.stop_all()

    # Its key map, and its settings once something was changed; a toolkit's cache may come too.
    written = [f for f in files_under(home) if not f.startswith(".cache/")]
    key_map = ".local/share/rollavox/KeyMap.ini"
    if [f for f in written if f != ".config/rollavox/rollavox.conf"] != [key_map]:
        raise Fault(f"files written under the home: {written}")
    with open(os.path.join(home, key_map), "rb") as copied, \
            open(os.path.join(prefix, "share", "rollavox", "KeyMap.ini"), "rb") as shipped:
        if copied.read() != shipped.read():
            raise Fault("the user's first KeyMap.ini is not the shipped one")
    if files_under(program_files) != installed:
        raise Fault("the program wrote into its installed folder")
    return 0


def main():
    arguments = sys.argv[1:]
    if len(arguments) not in (1, 2) or (len(arguments) == 2) != (arguments[0] == "--installed"):
        print(__doc__)
        return 2
    with tempfile.TemporaryDirectory(prefix="rollavox-installed-") as work:
        if len(arguments) == 2:
            build_dir, prefix = None, os.path.abspath(arguments[1])
        else:
            build_dir, prefix = os.path.abspath(arguments[0]), os.path.join(work, "prefix")
        try:
            return check(build_dir, prefix, work)
        except (Fault, OSError, subprocess.SubprocessError) as fault:
            print(f"FAULT: {fault}")
            for log in ("rollavox", "opener", "pulseaudio"):
                path = os.path.join(work, log + ".log")
                if os.path.exists(path):
                    print(f"--- {log}.log\n" + open(path, errors="replace").read()[-3000:])
            keep = os.environ.get("ROLLAVOX_KEEP_CHECK")
            if keep:
                shutil.copytree(work, keep, dirs_exist_ok=True)
            return 1


if __name__ == "__main__":
    sys.exit(main())
