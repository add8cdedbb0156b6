#!/usr/bin/env python3
"""Turns Google Benchmark JSON on stdin into lines `NAME: MEDIAN UNIT`."""
import json
import sys

data = json.load(sys.stdin)
for b in data.get("benchmarks", []):
    if b.get("aggregate_name") != "median":
        continue
    parts = [p for p in b["run_name"].split("/") if not p.startswith(("repeats:", "real_time", "iterations:", "min_time:"))]
    name = "_".join(parts)
    unit = b.get("time_unit", "ns")
    print(f"{name}: {b['real_time']:.3f} {unit}")
    for key, value in b.items():
        if key.endswith("_per_frame") or key.endswith("_us") or key.endswith("_ms"):
            print(f"{name}.{key}: {value:.3f}")
