#!/usr/bin/python3
"""Answers a quant reference request with scikit-learn, SciPy and the literal Python tools.

Usage: quant_reference.py REQUEST.json RESPONSE.json

The request holds gradient-boosting cases (a training matrix whose values are exact in float32,
targets, rows to predict and the model settings), lists to rank, pairs of lists to correlate, close
series for the backtest, risk and factor tools, and close series with forecaster settings.
The response holds, per boosting case, scikit-learn's predictions and every tree's nodes in its
depth-first order; per list, scipy.stats.rankdata; per pair, scipy.stats.spearmanr; per series, the
results of literal.py, to be matched bit for bit.
"""
import json
import os
import sys

import numpy as np
from scipy import stats
from sklearn.ensemble import GradientBoostingRegressor

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import literal  # noqa: E402


def float32_exact(rows):
    matrix = np.asarray(rows, dtype=np.float64)
    if not np.array_equal(matrix.astype(np.float32).astype(np.float64), matrix):
        raise ValueError("features must be exact in float32")
    return matrix


def boost(case):
    x = float32_exact(case["x"])
    model = GradientBoostingRegressor(
        loss="squared_error",
        criterion="squared_error",
        learning_rate=case["learning_rate"],
        n_estimators=case["trees"],
        max_depth=case["depth"],
        min_samples_leaf=case["min_samples_leaf"],
        subsample=1.0,
        random_state=0,
    )
    model.fit(x, np.asarray(case["y"], dtype=np.float64))
    trees = []
    for estimator in model.estimators_[:, 0]:
        tree = estimator.tree_
        trees.append({
            "feature": tree.feature.tolist(),
            "threshold": tree.threshold.tolist(),
            "value": tree.value[:, 0, 0].tolist(),
            "left": tree.children_left.tolist(),
            "right": tree.children_right.tolist(),
        })
    predictions = model.predict(float32_exact(case["predict"])).tolist()
    return {"baseline": float(model.init_.constant_[0][0]), "predictions": predictions, "trees": trees}


def main():
    with open(sys.argv[1], encoding="utf-8") as source:
        request = json.load(source)
    response = {
        "boosting": [boost(case) for case in request["boosting"]],
        "ranks": [stats.rankdata(values, method="average").tolist() for values in request["ranks"]],
        "spearman": [float(stats.spearmanr(pair["a"], pair["b"]).correlation) for pair in request["spearman"]],
        "tools": [{"backtest": literal.backtest(closes, 5, 20), "risk": literal.risk(closes),
                   "factors": literal.factors(closes)} for closes in request["tools"]],
        "forecasts": [literal.forecast(case["closes"], case["trees"], case["depth"]) for case in request["forecasts"]],
    }
    with open(sys.argv[2], "w", encoding="utf-8") as target:
        json.dump(response, target)


if __name__ == "__main__":
    main()
