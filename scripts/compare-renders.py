#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Proves that a change moved no value and no pixel: runs two builds of horoskop-render over
the same seeded set of random and far-out charts and compares their SVG, JSON, messages and
exit statuses byte for byte and their PNG files by what they hold: the decoded pixels, the
colour mode and the physical pixel size (two encoders may compress the same picture
differently). It also counts the PNG files that grew. It runs on Debian's own interpreter,
which has python3-pil (scripts/deps.sh) for the PNG files.

    scripts/compare-renders.py OLD_RENDERER NEW_RENDERER [--count N] [--seed S] [--batch] [--sky]

Build the renderer before the change into one folder (for example with `git worktree add`),
the one after it into another, and pass both programs. Exits 0 when every chart is identical,
1 with the first differences otherwise.
"""
import argparse
import concurrent.futures
import json
import os
import random
import subprocess
import sys
import tempfile
from io import BytesIO
from pathlib import Path

from PIL import Image

ROOT = Path(__file__).resolve().parent.parent
NAMES = (ROOT / "resources/gazetteer/names.txt").read_text(encoding="utf-8").splitlines()

# Field texts and sites far from the ordinary: zero, negative, huge, hexadecimal, not numbers,
# the poles and the date line, the calendar change of 1582, tiny and large chart areas.
FAR_FIELDS = ["0", "-1", "-31", "32", "99", "2147483647", "-2147483648", "$7FFFFFFF", "0x10",
              "$10", "abc", "", " 5", "1e3", "12.5", "٣", "13", "-4713", "1582", "9999"]
FAR_SITES = [("90", "0", "0"), ("-90", "180", "12"), ("0", "-180", "-12"), ("89.99", "0.01", "1"),
             ("0", "0", "0"), ("66.5", "-179.99", "-11"), ("-33.9", "151.2", "10")]
FAR_SIZES = ["709x602", "42x42", "60x42", "42x90", "1500x1200", "1x1", "2000x400"]


def far_out_charts():
    charts = []
    for i, text in enumerate(FAR_FIELDS):
        for field in range(5):
            fields = ["27", "12", "1571", "15", "0"]
            fields[field] = text
            charts.append({"fields": fields, "place": NAMES[i * 37 % len(NAMES)],
                           "size": FAR_SIZES[(i + field) % len(FAR_SIZES)]})
    for lat, lon, zone in FAR_SITES:
        for date in (["4", "10", "1582", "23", "59"], ["15", "10", "1582", "0", "0"],
                     ["1", "1", "1900", "12", "0"], ["29", "2", "2000", "24", "60"]):
            charts.append({"fields": date, "site": (lat, lon, zone), "size": "709x602"})
    return charts


def random_charts(rng, count, sky):
    # The sky of the date is computed for the years 1000 to 3000: most of its charts within
    # them, a few beyond.
    years = (900, 3100) if sky else (-3000, 3000)
    charts = []
    for _ in range(count):
        fields = [str(rng.randint(1, 31)), str(rng.randint(1, 12)), str(rng.randint(*years)),
                  str(rng.randint(0, 23)), str(rng.randint(0, 59))]
        chart = {"fields": fields, "size": rng.choice(["709x602"] * 6 + FAR_SIZES), "sky": sky}
        if rng.random() < 0.7:
            chart["place"] = rng.choice(NAMES)
        else:
            chart["site"] = (f"{rng.uniform(-90, 90):.6f}", f"{rng.uniform(-180, 180):.6f}",
                             f"{rng.choice([-12, -5.5, -3, 0, 1, 2, 5.75, 9, 12])}")
        charts.append(chart)
    return charts


def arguments(chart):
    args = []
    for name, value in zip(("day", "month", "year", "hour", "minute"), chart["fields"]):
        args.append(f"--{name}={value}")
    if "place" in chart:
        args.append(f"--place={chart['place']}")
    else:
        lat, lon, zone = chart["site"]
        args += [f"--lat={lat}", f"--lon={lon}", f"--zone={zone}"]
    args.append(f"--size={chart['size']}")
    if chart.get("sky"):
        args.append("--sky")
    return args


def run(renderer, chart, folder):
    png, svg = folder / "chart.png", folder / "chart.svg"
    result = subprocess.run([renderer, *arguments(chart), f"--png={png}", f"--svg={svg}", "--json"],
                            capture_output=True, env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    outputs = {"status": str(result.returncode).encode(), "stdout": result.stdout,
               "stderr": result.stderr}
    for path in (png, svg):
        outputs[path.suffix] = path.read_bytes() if path.exists() else b""
    return outputs


def png_picture(data):
    """What a PNG file shows; its own bytes where it does not decode."""
    if not data:
        return b""
    try:
        with Image.open(BytesIO(data)) as image:
            image.load()
            return (image.mode, image.size, image.info.get("dpi"), image.tobytes())
    except OSError:
        return data


def batch_line(chart, folder, index):
    line = dict(zip(("day", "month", "year", "hour", "minute"), chart["fields"]))
    if "place" in chart:
        line["place"] = chart["place"]
    else:
        line["lat"], line["lon"], line["zone"] = chart["site"]
    line.update(size=chart["size"], png=str(folder / f"{index}.png"),
                svg=str(folder / f"{index}.svg"))
    if chart.get("sky"):
        line["sky"] = True
    return json.dumps(line, ensure_ascii=False)


def run_batch(renderer, charts, folder):
    lines = "".join(batch_line(chart, folder, i) + "\n" for i, chart in enumerate(charts))
    result = subprocess.run([renderer, "--batch", "-"], input=lines.encode(), capture_output=True,
                            env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    outputs = {"status": str(result.returncode).encode(), "stderr": result.stderr}
    answers = result.stdout.split(b"\n")
    for i in range(len(charts)):
        outputs[f"{i}.json"] = answers[i] if i < len(answers) else b""
        for suffix in (".png", ".svg"):
            path = folder / f"{i}{suffix}"
            outputs[f"{i}{suffix}"] = path.read_bytes() if path.exists() else b""
    outputs["rest"] = b"\n".join(answers[len(charts):])
    return outputs


def compare(job):
    """One chart through each build with run, or a batch of charts with run_batch."""
    index, chart, old, new, runner = job
    with tempfile.TemporaryDirectory() as a, tempfile.TemporaryDirectory() as b:
        before, after = runner(old, chart, Path(a)), runner(new, chart, Path(b))
    sizes = [0, 0]
    for key in before:
        if key.endswith(".png"):
            sizes[0] += len(before[key])
            sizes[1] += len(after[key])
            before[key], after[key] = png_picture(before[key]), png_picture(after[key])
    differing = [key for key in before if before[key] != after[key]]
    return index, chart, differing, tuple(sizes)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("--count", type=int, default=1000, help="random charts (default 1000)")
    parser.add_argument("--seed", type=int, default=1571)
    parser.add_argument("--batch", action="store_true",
                        help="run the charts as batches of 250 lines, pictures included")
    parser.add_argument("--sky", action="store_true", help="every chart of the sky of the date")
    options = parser.parse_args()
    charts = far_out_charts() + random_charts(random.Random(options.seed), options.count,
                                              options.sky)
    for chart in charts:
        chart["sky"] = options.sky
    if options.batch:
        return main_batch(charts, options)
    jobs = [(i, chart, options.old, options.new, run) for i, chart in enumerate(charts)]
    failures = []
    grown = []
    old_bytes = new_bytes = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count()) as pool:
        for index, chart, differing, (old_size, new_size) in pool.map(compare, jobs):
            if differing:
                failures.append((index, chart, differing))
            old_bytes += old_size
            new_bytes += new_size
            if new_size > old_size:
                grown.append((new_size / old_size, index, chart))
    for index, chart, differing in failures[:20]:
        print(f"chart {index}: {' '.join(arguments(chart))}: differs in {', '.join(differing)}")
    print(f"{len(charts) - len(failures)} identical, {len(failures)} different "
          f"({len(charts) - options.count} far-out, {options.count} random, seed {options.seed}"
          f"{', sky of the date' if options.sky else ''})")
    print(f"PNG files: {new_bytes} bytes after, {old_bytes} before "
          f"({new_bytes / max(old_bytes, 1):.3f}); {len(grown)} grew", end="")
    if grown:
        ratio, index, chart = max(grown, key=lambda item: item[0])
        print(f", most chart {index} ({chart['size']}) by {ratio:.3f}", end="")
    print()
    return 1 if failures else 0


def main_batch(charts, options):
    size = 250
    jobs = [(i, charts[i:i + size], options.old, options.new, run_batch)
            for i in range(0, len(charts), size)]
    failures = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, os.cpu_count() // 4)) as pool:
        for index, _, differing, _ in pool.map(compare, jobs):
            if differing:
                failures.append((index, differing))
    for index, differing in failures[:20]:
        print(f"batch from chart {index}: differs in {' '.join(differing[:10])}")
    print(f"{len(jobs) - len(failures)} batches identical, {len(failures)} different "
          f"({len(charts)} charts, {len(charts) - options.count} far-out, {options.count} random, "
          f"seed {options.seed}{', sky of the date' if options.sky else ''})")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
