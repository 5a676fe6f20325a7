#!/usr/bin/python3
"""Times the forecaster's boosting beside scikit-learn's on the same matrix, in one run.

Usage: bench/sklearn_ratio.py [path/to/bench_quant] [--cpu N]

Rebuilds the matrix of bench_quant's BM_GBDTFitPredict (the forecaster's eight features on the same
400 generated closes, training on the first 80 % of the rows, predicting the rest and the last day),
times scikit-learn's GradientBoostingRegressor (squared error, 120 trees, depth 3, learning rate 0.1,
min_samples_leaf 5, no subsampling) fitting and predicting it, runs the C++ benchmarks on the same
core, and prints both times and their ratio.
"""
import json
import os
import statistics
import subprocess
import sys
import time

import numpy as np
from sklearn.ensemble import GradientBoostingRegressor

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.join(HERE, "..", "tests", "quant", "reference"))
from literal import daily_returns, feature_row  # noqa: E402  the forecaster's features, literally


def wavy_closes(n):
    """The generator of the C++ tests and benchmarks (tests/quant/QuantFixtures.h)."""
    closes = []
    state = 12345
    price = 20.0
    for i in range(n):
        state = (state * 1103515245 + 12345) & 0xFFFFFFFF
        noise = ((state >> 8) % 2001) / 1000.0 - 1.0
        price *= 1 + 0.02 * noise + 0.004 * (1 if i % 17 < 8 else -1)
        closes.append(price)
    return closes


def matrix():
    closes = wavy_closes(400)
    returns = daily_returns(closes)
    rows = [feature_row(closes, returns, t) for t in range(20, len(closes) - 1)]
    targets = [returns[t] for t in range(20, len(closes) - 1)]
    train = int(len(rows) * 0.8)
    predict = rows[train:] + [feature_row(closes, returns, len(closes) - 1)]
    return np.array(rows[:train]), np.array(targets[:train]), np.array(predict)


def time_sklearn(x, y, predict, repeats=15):
    times = []
    for _ in range(repeats):
        start = time.perf_counter()
        model = GradientBoostingRegressor(loss="squared_error", criterion="squared_error", learning_rate=0.1,
                                          n_estimators=120, max_depth=3, min_samples_leaf=5, subsample=1.0,
                                          random_state=0)
        model.fit(x, y)
        model.predict(predict)
        times.append((time.perf_counter() - start) * 1000)
    return statistics.median(times)


def time_cpp(binary):
    output = subprocess.run(
        [binary, "--benchmark_filter=BM_GBDTFitPredict|BM_GBDTForecasterRun", "--benchmark_format=json",
         "--benchmark_repetitions=5", "--benchmark_report_aggregates_only=true"],
        check=True, capture_output=True, text=True).stdout
    medians = {}
    for run in json.loads(output)["benchmarks"]:
        if run.get("aggregate_name") == "median":
            scale = {"ms": 1.0, "us": 1e-3, "ns": 1e-6}[run["time_unit"]]
            medians[run["run_name"]] = run["real_time"] * scale
    return medians


def main():
    args = sys.argv[1:]
    cpu = 0
    if "--cpu" in args:
        at = args.index("--cpu")
        cpu = int(args[at + 1])
        del args[at:at + 2]
    binary = args[0] if args else os.path.join(HERE, "..", "build", "bench", "bench", "bench_quant")
    os.sched_setaffinity(0, {cpu})  # both measurements on one core; the benchmark inherits it

    x, y, predict = matrix()
    sklearn_ms = time_sklearn(x, y, predict)
    cpp = time_cpp(binary)
    fit_predict_ms = cpp["BM_GBDTFitPredict"]
    forecaster_ms = cpp["BM_GBDTForecasterRun/400"]
    print(f"matrix: {x.shape[0]} training rows x {x.shape[1]} features, {predict.shape[0]} rows predicted; core {cpu}")
    print(f"scikit-learn fit+predict          {sklearn_ms:8.3f} ms (median of 15)")
    print(f"GBDT fit+predict (C++)            {fit_predict_ms:8.3f} ms (median of 5 benchmark repetitions)")
    print(f"GBDTForecaster::run, 400 closes   {forecaster_ms:8.3f} ms")
    print(f"ratio scikit-learn / C++ fit+predict: {sklearn_ms / fit_predict_ms:.1f}x")


if __name__ == "__main__":
    main()
