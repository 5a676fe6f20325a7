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
import math
import os
import statistics
import subprocess
import sys
import time

import numpy as np
from sklearn.ensemble import GradientBoostingRegressor

SQRT_252 = 15.874507866387544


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


def daily_returns(closes):
    return [0.0 if closes[i - 1] == 0 else closes[i] / closes[i - 1] - 1 for i in range(1, len(closes))]


def trailing_mean(closes, t, window):
    total = 0.0
    for k in range(t + 1 - window, t + 1):
        total += closes[k]
    return total / window


def volatility(returns):
    n = len(returns)
    mean = sum(returns) / n
    squares = 0.0
    for r in returns:
        squares += (r - mean) * (r - mean)
    return math.sqrt(squares / (n - 1)) * SQRT_252


def feature_row(closes, returns, t):
    m20 = trailing_mean(closes, t, 20)
    return [
        returns[t - 1], returns[t - 2], returns[t - 3], returns[t - 4], returns[t - 5],
        0.0 if m20 == 0 else trailing_mean(closes, t, 5) / m20 - 1,
        0.0 if closes[t - 10] == 0 else closes[t] / closes[t - 10] - 1,
        volatility(returns[t - 10:t]) / SQRT_252,
    ]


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
    here = os.path.dirname(os.path.abspath(__file__))
    binary = args[0] if args else os.path.join(here, "..", "build", "bench", "bench", "bench_quant")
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
