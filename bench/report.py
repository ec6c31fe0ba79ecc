#!/usr/bin/env python3
"""Measures the figures a player and a maintainer care about and prints them as a
markdown table, each beside its budget and as a ratio (below 1 is within budget).

bench/run builds the release preset, provides a display and calls this script.

Adding a figure: write a function taking the Report, decorate it with @figure, and
call report.row(...) in it (as often as it has rows). Figures appear in the order they
are defined. report.bench("name") runs build/<preset>/bench/<name> once and returns its
Google Benchmark rows; report.game(args) runs the game once and returns its wall time,
peak memory and exit code.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import time

FIGURES = []


def figure(fn):
    """Registers a function that adds rows to the report, in definition order."""
    FIGURES.append(fn)
    return fn


FRAME_BUDGET_MS = 1000.0 / 60
START_BUDGET_MS = 100.0
LOGIC_BUDGET_US = 20.0
HEADLESS_FPS_BUDGET = 100_000.0
WEB_FIRST_DOWNLOAD_BUDGET_KB = 800.0
LATER_WEB_FILES = ("sw.js", "manifest.webmanifest", "icon-512.png")
WEB_FIRST_FRAME_BUDGET_MS = 500.0
WEB_THROTTLED_FIRST_FRAME_BUDGET_MS = 750.0
# The frame times are taken on two cores, as a laptop without a GPU driver has: software
# GL spreads over every core it may use, so on a large machine it would hide the cost.
TWO_CORES = os.environ.get("FACESLING_BENCH_CORES", "0,1")
# The line a window logs right after its first frame is shown, with the start's split.
WINDOW_START_LOG = "Window start:"


def middle(values, key=None):
    """The median of a few runs: the middle one once sorted (the upper one of two)."""
    ordered = sorted(values, key=key)
    return ordered[len(ordered) // 2]


class Report:
    def __init__(self, build_dir, web_dir, work_dir, root):
        self.build_dir = build_dir
        self.web_dir = web_dir
        self.work_dir = work_dir
        self.root = root
        self.exe = os.path.join(build_dir, "game", "app", "facesling")
        self.prefs = os.path.join(work_dir, "prefs.json")
        self.has_display = bool(os.environ.get("DISPLAY"))
        self.rows = []
        self._bench_cache = {}

    # --- rows -------------------------------------------------------------------------

    def row(self, what, value, unit="", budget="none set", ratio=None):
        """One table row. value is a number shown with unit, or text shown as is
        (for example "n/a (no display)"); ratio is measured / budget, or None."""
        if isinstance(value, str):
            shown = value
        else:
            shown = f"{value:,.{1 if value < 100 else 0}f} {unit}"
        self.rows.append((what, shown, budget, "n/a" if ratio is None else f"{ratio:.3f}"))

    def print_table(self, out=sys.stdout):
        out.write("| figure | measured | budget | ratio |\n")
        out.write("|---|---|---|---|\n")
        for r in self.rows:
            out.write("| " + " | ".join(r) + " |\n")

    # --- measuring --------------------------------------------------------------------

    def two_cores(self):
        """The command prefix that pins a run to two cores, or None when it cannot."""
        cores = [c for c in TWO_CORES.split(",") if c.strip().isdigit()]
        if len(cores) != 2 or not shutil.which("taskset"):
            return None
        if not {int(c) for c in cores} <= os.sched_getaffinity(0):
            return None
        return ["taskset", "-c", ",".join(cores)]

    def bench(self, name, args=(), needs_display=False, pinned=False):
        """The rows a Google Benchmark binary prints as JSON, run once per name and
        arguments; an empty list when it is not built, needs a missing display or fails
        (or, pinned, when it cannot be held to two cores)."""
        key = (name, tuple(args), pinned)
        if key in self._bench_cache:
            return self._bench_cache[key]
        rows = []
        path = os.path.join(self.build_dir, "bench", name)
        prefix = self.two_cores() if pinned else []
        if os.access(path, os.X_OK) and (self.has_display or not needs_display) and \
                prefix is not None:
            p = subprocess.run([*prefix, path, "--benchmark_format=json", *args],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
            if p.returncode == 0:
                try:
                    rows = json.loads(p.stdout).get("benchmarks", [])
                except ValueError:
                    rows = []
        self._bench_cache[key] = rows
        return rows

    def game(self, args, env=None):
        """Wall time (ms), peak resident memory (MiB) and exit code of one game run."""
        start = time.perf_counter()
        p = subprocess.Popen([self.exe, "--prefs", self.prefs, "--log-level", "error", *args],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
        _, status, usage = os.wait4(p.pid, 0)
        ms = (time.perf_counter() - start) * 1000.0
        return ms, usage.ru_maxrss / 1024.0, os.waitstatus_to_exitcode(status)

    def game_until_log(self, args, marker):
        """Wall times (ms) of one game run from its start until it logs a line containing
        marker (None if it never does) and until it exits."""
        start = time.perf_counter()
        p = subprocess.Popen([self.exe, "--prefs", self.prefs, "--log-level", "info", *args],
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        marked = None
        for line in p.stderr:
            if marked is None and marker in line:
                marked = (time.perf_counter() - start) * 1000.0
        p.wait()
        return marked, (time.perf_counter() - start) * 1000.0

    def game_log(self, args, prefs=None):
        """The info log lines (stderr) of one game run, from fresh preferences."""
        prefs = prefs or os.path.join(self.work_dir, "log-prefs.json")
        if os.path.exists(prefs):
            os.remove(prefs)
        p = subprocess.run([self.exe, "--prefs", prefs, "--log-level", "info", *args],
                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        return p.stderr.splitlines()

    def median_game_ms(self, args, runs):
        return middle(self.game(args)[0] for _ in range(runs))


def find(rows, prefix, label=None):
    """The first benchmark row whose name starts with prefix (and has label)."""
    for r in rows:
        if r.get("name", "").startswith(prefix) and (label is None or r.get("label") == label):
            return r
    return None


def microseconds(r):
    unit = r.get("time_unit", "ns")
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[unit]
    return r["real_time"] * scale


# --- the figures, in table order -------------------------------------------------------


@figure
def game_logic(report):
    budget_us = LOGIC_BUDGET_US
    rows = report.bench("game_frame_bench", ["--benchmark_min_time=0.5"])
    for label in ("mid-aim", "mid-flight"):
        what = f"Game logic per frame, {label}"
        r = find(rows, "BM_GameFrame", label)
        if r:
            us = microseconds(r)
            report.row(what, us, "µs", f"< {budget_us:.0f} µs", us / budget_us)
        else:
            report.row(what, "n/a", budget=f"< {budget_us:.0f} µs")


@figure
def headless_fps(report):
    what = "Headless frames per second, perfect bot, 100 levels"
    r = find(report.bench("game_frame_bench", ["--benchmark_min_time=0.5"]),
             "BM_PerfectBotHundredLevels")
    budget = f"> {HEADLESS_FPS_BUDGET:,.0f} FPS"
    if r:
        report.row(what, r["fps"], "FPS", budget, HEADLESS_FPS_BUDGET / r["fps"])
    else:
        report.row(what, "n/a", budget=budget)


@figure
def start_to_first_frame(report):
    budget = f"< {START_BUDGET_MS:.0f} ms (tens of ms)"
    ms = report.median_game_ms(["--headless", "--frames", "1"], runs=5)
    report.row("Native start to first frame, headless (process start to exit)", ms, "ms",
               budget, ms / START_BUDGET_MS)
    if not report.has_display:
        return
    # A window's first frame is out when the game logs its start, right after the swap;
    # closing the window and the driver afterwards is not part of starting.
    runs = [report.game_until_log(["--frames", "1", "--size", "1080x1920"], WINDOW_START_LOG)
            for _ in range(3)]
    shown = [r[0] for r in runs if r[0] is not None]
    what = "Native start to first frame, window 1080 x 1920 (Xvfb, software GL)"
    if not shown:
        report.row(what, "n/a (no start logged)", budget=budget)
        return
    ms = middle(shown)
    report.row(what + ", process start until the frame is shown", ms, "ms", budget,
               ms / START_BUDGET_MS)
    report.row("Native run of one frame, window 1080 x 1920, process start to exit",
               middle(r[1] for r in runs), "ms")


def frame_time_row(report, what, r):
    budget = f"< {FRAME_BUDGET_MS:.1f} ms (60 FPS)"
    if r and "render_scale" in r:
        what += f" at render scale {r['render_scale']:.3g}"
    if r and "median_ms" in r:
        report.row(what + ", median", r["median_ms"], "ms", budget,
                   r["median_ms"] / FRAME_BUDGET_MS)
    elif not report.has_display:
        report.row(what, "n/a (no display)", budget=f"< {FRAME_BUDGET_MS:.1f} ms")
    elif report.two_cores() is None:
        report.row(what, f"n/a (cannot pin to cores {TWO_CORES})",
                   budget=f"< {FRAME_BUDGET_MS:.1f} ms")
    else:
        report.row(what, "n/a (benchmark failed)", budget=f"< {FRAME_BUDGET_MS:.1f} ms")


@figure
def frame_times(report):
    """Frame times on two cores (FACESLING_BENCH_CORES picks which), what a laptop
    without a GPU driver gives the game; the game scene's frames count until the picture
    is handed to the window."""
    where = (f"Frame time at 1080 x 1920 (Xvfb, software GL, two cores: taskset -c "
             f"{TWO_CORES})")
    test_scene = report.bench("render_frame_bench", needs_display=True, pinned=True)
    frame_time_row(report, f"{where}, 10k-triangle test scene",
                   next((r for r in test_scene if "median_ms" in r), None))
    game_scene = report.bench("render_game_frame_bench", needs_display=True, pinned=True)
    for label in ("mid-aim", "mid-flight", "mid-aim, finger resting"):
        for scale in ("chosen scale", "full size"):
            frame_time_row(report, f"{where}, game scene {label}, {scale}",
                           find(game_scene, "BM_GameSceneFrame", f"{label}, {scale}"))


def log_numbers(lines, prefix):
    """The numbers in the first log line containing prefix, in order (empty if none)."""
    import re
    for line in lines:
        if prefix in line:
            return [float(x) for x in re.findall(r"(\d+(?:\.\d+)?) ms", line)] or \
                   [float(x) for x in re.findall(r"\d+", line.split(prefix, 1)[1])]
    return []


@figure
def window_start_split(report):
    what = "Window start split (1080 x 1920, Xvfb, software GL)"
    if not report.has_display:
        report.row(what, "n/a (no display)", budget=f"< {START_BUDGET_MS:.0f} ms in all")
        return
    runs = [log_numbers(report.game_log(["--frames", "1", "--size", "1080x1920"]),
                        WINDOW_START_LOG) for _ in range(3)]
    runs = [r for r in runs if len(r) == 7]
    if not runs:
        report.row(what, "n/a (no split logged)")
        return
    total, context, shader, sound, frame, draw, show = middle(runs, key=lambda r: r[0])
    shown = (f"context {context:.0f} + first shader {shader:.0f} + sound device "
             f"{sound:.0f} + first frame {frame:.0f} (drawing {draw:.0f}, showing {show:.0f}) "
             f"= {total:.0f} ms")
    report.row(what, shown, budget=f"< {START_BUDGET_MS:.0f} ms in all",
               ratio=total / START_BUDGET_MS)


def resting_finger_replay(path, rest_frames):
    """A touch stream: tap to start, then press above the tray, drag down to aim and hold
    the finger still for rest_frames frames."""
    lines = ["facesling-touches 1", "screen 1080 1920"] + ["frame"] * 60
    lines += ["frame 0 540 960 began", "frame 0 540 960 ended"] + ["frame"] * 120
    lines += ["frame 0 540 1100 began"]
    lines += [f"frame 0 540 {1100 - 10 * i} moved" for i in range(1, 21)]
    lines += ["frame 0 540 900 stationary"] * rest_frames
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


@figure
def frames_drawn(report):
    """Counted over the last 10 s of a run: the counts of the lead-in alone are taken off."""
    budget = "none drawn while nothing moves"
    replay = os.path.join(report.work_dir, "resting.touches")
    resting_finger_replay(replay, 600)
    cases = (("start screen", [], 0), ("mid-aim, finger resting", ["--replay", replay], 202))
    for label, extra, lead in cases:
        what = f"Frames drawn / skipped in a window, 10 s {label}"
        if not report.has_display:
            report.row(what, "n/a (no display)", budget=budget)
            continue
        counts = []
        for frames in (lead, lead + 600):
            if frames == 0:
                counts.append([0, 0])
                continue
            args = ["--frames", str(frames), "--size", "1080x1920", *extra]
            counts.append(log_numbers(report.game_log(args), "Frames:"))
        if any(len(c) < 2 for c in counts):
            report.row(what, "n/a (no count logged)", budget=budget)
            continue
        drawn, skipped = counts[1][0] - counts[0][0], counts[1][1] - counts[0][1]
        report.row(what, f"{drawn:.0f} / {skipped:.0f}", budget=budget)


@figure
def peak_memory(report):
    _, mib, _ = report.game(["--headless", "--bot", "perfect", "--levels", "100"])
    report.row("Peak memory, headless, perfect bot over 100 levels", mib, "MiB")
    if report.has_display:
        _, mib, _ = report.game(["--frames", "600", "--size", "1080x1920", "--bot", "perfect"])
        report.row("Peak memory, window 1080 x 1920, 10 s of play", mib, "MiB")


@figure
def web_bundle(report):
    """The bundle for static hosts by file (raw, gzip, Brotli) and the first download:
    what the page fetches before its first frame, that is all but the later characters'
    packs, the service worker (registered after the first frame) and what only adding
    the game to a home screen reads (the manifest and its large icon)."""
    bundle_dir = os.path.join(report.web_dir, "bundle")
    listing = os.path.join(bundle_dir, ".facesling-bundle")
    what = "Web first download, gzip -9"
    budget = f"< {WEB_FIRST_DOWNLOAD_BUDGET_KB:.0f} kB"
    if not os.path.exists(listing):
        report.row(what, "n/a (no web bundle)", budget=budget)
        return
    with open(listing) as f:
        names = [line.strip() for line in f if line.strip()]
    first = {"raw": 0, "gz": 0, "br": 0}
    for name in names:
        sizes = {form: os.path.getsize(os.path.join(bundle_dir, name + suffix))
                 for form, suffix in (("raw", ""), ("gz", ".gz"), ("br", ".br"))}
        is_later = name.startswith("packs/") or name in LATER_WEB_FILES
        if not is_later:
            for form in first:
                first[form] += sizes[form]
        shown = " / ".join(f"{sizes[form] / 1e3:,.1f}" for form in ("raw", "gz", "br")) + " kB"
        report.row(f"Web bundle: {name}{' (not in the first download)' if is_later else ''}, "
                   "raw / gzip / Brotli", shown)
    kb = first["gz"] / 1e3
    report.row(what, kb, "kB", budget, kb / WEB_FIRST_DOWNLOAD_BUDGET_KB)
    report.row("Web first download, Brotli", first["br"] / 1e3, "kB")


@figure
def web_first_frame(report):
    """Navigation to the first frame in headless chromium, as the machine is and with the
    page's CPU slowed four times (Chromium's CPU throttling) as a mid-range phone."""
    rows = (("firstFrameMs", "Web navigation to first frame (headless chromium, SwiftShader)",
             WEB_FIRST_FRAME_BUDGET_MS),
            ("throttledFirstFrameMs", "Web navigation to first frame, CPU slowed 4x (a phone)",
             WEB_THROTTLED_FIRST_FRAME_BUDGET_MS))
    script = os.path.join(report.root, "bench", "web_first_frame.mjs")
    have_packages = os.path.isdir(os.path.join(report.root, "tests", "web", "node_modules"))
    measured = {}
    if os.path.exists(os.path.join(report.web_dir, "facesling.wasm")) and have_packages:
        p = subprocess.run(["node", script, report.web_dir], stdout=subprocess.PIPE,
                           stderr=subprocess.DEVNULL, text=True)
        lines = p.stdout.strip().splitlines()
        try:
            measured = json.loads(lines[-1]) if lines else {}
        except ValueError:
            measured = {"missing": lines[-1]}
    else:
        measured = {"missing": "no web build or no tests/web packages"}
    for key, what, budget_ms in rows:
        budget = f"< {budget_ms:.0f} ms"
        if key in measured:
            ms = float(measured[key])
            report.row(what, ms, "ms", budget, ms / budget_ms)
        else:
            report.row(what, f"n/a ({measured.get('missing', 'not measured')})", budget=budget)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", required=True, help="the release build, e.g. build/release")
    parser.add_argument("--web-dir", required=True, help="the web build, e.g. build/web")
    parser.add_argument("--work-dir", required=True, help="a scratch directory for preferences")
    args = parser.parse_args()
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    report = Report(os.path.abspath(args.build_dir), os.path.abspath(args.web_dir),
                    args.work_dir, root)
    if not os.access(report.exe, os.X_OK):
        sys.exit(f"bench/report.py: no game at {report.exe}; build the release preset first")
    print("Measuring (a minute or two)...", file=sys.stderr)
    for fn in FIGURES:
        fn(report)
    report.print_table()


if __name__ == "__main__":
    main()
