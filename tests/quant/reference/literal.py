"""The quant tools written out literally in Python, for bit-for-bit comparison with the C++ tools.

Every sum is a plain loop in index order (never sum(), which may compensate), every sort is Python's
stable sort, and the arithmetic follows the same order of operations as the tools' definitions.
"""
import math

SQRT_252 = 15.874507866387544


def total(values):
    result = 0.0
    for v in values:
        result += v
    return result


def daily_returns(closes):
    return [0.0 if closes[i - 1] == 0 else closes[i] / closes[i - 1] - 1 for i in range(1, len(closes))]


def annualized_volatility(returns):
    n = len(returns)
    if n < 2:
        return 0.0
    mean = total(returns) / n
    squares = 0.0
    for r in returns:
        squares += (r - mean) * (r - mean)
    return math.sqrt(squares / (n - 1)) * SQRT_252


def historical_var(returns, confidence):
    n = len(returns)
    if n == 0:
        return 0.0
    q = sorted(returns)[max(0, min(n - 1, int((1 - confidence) * n)))]
    return -q if q < 0 else 0.0


def sharpe(returns):
    vol = annualized_volatility(returns)
    if vol <= 0 or not returns:
        return 0.0
    return (total(returns) / len(returns)) * 252 / vol


def max_drawdown(values):
    peak = -math.inf
    drawdown = 0.0
    for v in values:
        peak = max(peak, v)
        if peak > 0:
            drawdown = max(drawdown, 1 - v / peak)
    return drawdown


def moving_average(values, window):
    averages = [None] * len(values)
    if window < 1 or len(values) < window:
        return averages
    s = total(values[:window])
    averages[window - 1] = s / window
    for j in range(window, len(values)):
        s = s + values[j] - values[j - window]
        averages[j] = s / window
    return averages


def backtest(closes, fast, slow):
    n = len(closes)
    fast_ma = moving_average(closes, fast)
    slow_ma = moving_average(closes, slow)
    equity, entry, in_position, trades, wins = 1.0, 1.0, False, 0, 0
    curve = [1.0]
    for i in range(n - 1):
        if fast_ma[i] is not None and slow_ma[i] is not None:
            if fast_ma[i] > slow_ma[i]:
                if not in_position:
                    entry = equity
                in_position = True
            elif in_position:
                trades += 1
                wins += equity > entry
                in_position = False
        if in_position:
            equity = equity * closes[i + 1] / closes[i]
        curve.append(equity)
    if in_position:
        trades += 1
        wins += equity > entry
    years = n / 252
    return {
        "strategy_return": equity - 1,
        "hold_return": closes[-1] / closes[0] - 1,
        "annualized": equity ** (1 / years) - 1 if years > 0 and equity > 0 else 0.0,
        "max_drawdown": max_drawdown(curve),
        "trades": trades,
        "win_rate": wins / trades if trades > 0 else 0.0,
        "equity_curve": curve,
    }


def risk(closes):
    returns = daily_returns(closes)
    return {
        "var95": historical_var(returns, 0.95),
        "var99": historical_var(returns, 0.99),
        "max_drawdown": max_drawdown(closes),
        "annual_vol": annualized_volatility(returns),
        "sharpe": sharpe(returns),
    }


def trailing_mean(closes, t, window):
    return total(closes[t + 1 - window:t + 1]) / window


def momentum(closes, t, lag):
    return 0.0 if closes[t - lag] == 0 else closes[t] / closes[t - lag] - 1


def bias(closes, t, window):
    mean = trailing_mean(closes, t, window)
    return 0.0 if mean == 0 else closes[t] / mean - 1


def rsi(returns, t, window):
    gains = losses = 0.0
    for r in returns[t - window:t]:
        if r > 0:
            gains += r
        elif r < 0:
            losses += r
    return 100 * gains / (gains - losses) if gains - losses > 0 else 50.0


def price_position(closes, t, window):
    recent = closes[t + 1 - window:t + 1]
    lo, hi = min(recent), max(recent)
    return (closes[t] - lo) / (hi - lo) if lo < hi else 0.5


FACTORS = [
    ("反转1日", lambda c, r, t: -r[t - 1]),
    ("动量5日", lambda c, r, t: momentum(c, t, 5)),
    ("动量10日", lambda c, r, t: momentum(c, t, 10)),
    ("动量20日", lambda c, r, t: momentum(c, t, 20)),
    ("乖离5日", lambda c, r, t: bias(c, t, 5)),
    ("乖离20日", lambda c, r, t: bias(c, t, 20)),
    ("波动10日", lambda c, r, t: annualized_volatility(r[t - 10:t])),
    ("RSI14", lambda c, r, t: rsi(r, t, 14)),
    ("价格位置20日", lambda c, r, t: price_position(c, t, 20)),
]


def average_ranks(values):
    order = sorted(range(len(values)), key=lambda i: values[i])
    ranks = [0.0] * len(values)
    i = 0
    while i < len(order):
        j = i
        while j + 1 < len(order) and values[order[j + 1]] == values[order[i]]:
            j += 1
        for p in range(i, j + 1):
            ranks[order[p]] = (i + j) / 2 + 1
        i = j + 1
    return ranks


def spearman(a, b):
    if len(a) < 2 or len(a) != len(b):
        return 0.0
    ra, rb = average_ranks(a), average_ranks(b)
    ma, mb = total(ra) / len(ra), total(rb) / len(rb)
    cov = va = vb = 0.0
    for x, y in zip(ra, rb):
        cov += (x - ma) * (y - mb)
        va += (x - ma) * (x - ma)
        vb += (y - mb) * (y - mb)
    return cov / math.sqrt(va * vb) if va > 0 and vb > 0 else 0.0


def quantile_spread(factor, outcomes):
    m = len(factor)
    if m <= 9 or m != len(outcomes):
        return 0.0
    order = sorted(range(m), key=lambda i: factor[i])
    k = 3 * m // 10
    bottom = total([outcomes[i] for i in order[:k]])
    top = total([outcomes[i] for i in order[m - k:]])
    return top / k - bottom / k


def factors(closes):
    returns = daily_returns(closes)
    days = range(20, len(closes) - 1)
    outcomes = [returns[t] for t in days]
    rankings = []
    for name, compute in FACTORS:
        values = [compute(closes, returns, t) for t in days]
        rankings.append([name, spearman(values, outcomes), quantile_spread(values, outcomes)])
    rankings.sort(key=lambda r: -abs(r[1]))
    return rankings


def feature_row(closes, returns, t):
    m20 = trailing_mean(closes, t, 20)
    return [
        returns[t - 1], returns[t - 2], returns[t - 3], returns[t - 4], 0.0 if t < 5 else returns[t - 5],
        0.0 if m20 == 0 else trailing_mean(closes, t, 5) / m20 - 1,
        momentum(closes, t, 10),
        annualized_volatility(returns[t - 10:t]) / SQRT_252,
    ]


class Boosting:
    """Gradient boosting on squared loss, sorting every node's rows for every feature."""

    def __init__(self, trees, depth, learning_rate, min_samples_leaf):
        self.trees, self.depth = trees, depth
        self.learning_rate, self.min_samples_leaf = learning_rate, min_samples_leaf
        self.baseline, self.forest, self.gains = 0.0, [], []

    def fit(self, x, y):
        self.gains = [0.0] * len(x[0])
        self.baseline = total(y) / len(y)
        prediction = [self.baseline] * len(y)
        for _ in range(self.trees):
            residual = [y[i] - prediction[i] for i in range(len(y))]
            tree = self.build(x, residual, list(range(len(y))), self.depth)
            self.forest.append(tree)
            for i in range(len(y)):
                prediction[i] = prediction[i] + self.learning_rate * self.evaluate(tree, x[i])

    def build(self, x, r, indices, remaining):
        if remaining > 0 and len(indices) >= 2 * self.min_samples_leaf:
            split = self.best_split(x, r, indices)
            if split is not None:
                feature, threshold, gain, left, right = split
                self.gains[feature] += gain
                return (feature, threshold, self.build(x, r, left, remaining - 1), self.build(x, r, right, remaining - 1))
        return total([r[i] for i in indices]) / len(indices)

    def best_split(self, x, r, indices):
        n = len(indices)
        s = total([r[i] for i in indices])
        base = s * s / n
        best = None
        for f in range(len(x[0])):
            ordered = sorted(indices, key=lambda i: x[i][f])
            left = 0.0
            for k in range(n - 1):
                left += r[ordered[k]]
                nl, nr = k + 1, n - k - 1
                if nl < self.min_samples_leaf or nr < self.min_samples_leaf:
                    continue
                v, w = x[ordered[k]][f], x[ordered[k + 1]][f]
                if not v < w:
                    continue
                gain = left * left / nl + (s - left) * (s - left) / nr - base
                if (best is None and gain > 1e-12) or (best is not None and gain > best[2]):
                    best = (f, (v + w) * 0.5, gain, ordered[:nl], ordered[nl:])
        return best

    @staticmethod
    def evaluate(node, row):
        while isinstance(node, tuple):
            feature, threshold, left, right = node
            node = left if row[feature] <= threshold else right
        return node

    def predict(self, row):
        prediction = self.baseline
        for tree in self.forest:
            prediction = prediction + self.learning_rate * self.evaluate(tree, row)
        return prediction

    def feature_importance(self):
        s = total(self.gains)
        return [g / s for g in self.gains] if s > 0 else list(self.gains)


def forecast(closes, trees, depth):
    n = len(closes)
    returns = daily_returns(closes)
    rows = [feature_row(closes, returns, t) for t in range(20, n - 1)]
    targets = [returns[t] for t in range(20, n - 1)]
    train = int(len(rows) * 0.8)
    model = Boosting(trees, depth, 0.1, 5)
    model.fit(rows[:train], targets[:train])
    hits = 0
    for row, target in zip(rows[train:], targets[train:]):
        p = model.predict(row)
        hits += (p >= 0 and target >= 0) or (p < 0 and target < 0)
    return {
        "predicted_return": model.predict(feature_row(closes, returns, n - 1)),
        "hit_rate": hits / (len(rows) - train),
        "train": train,
        "validation": len(rows) - train,
        "importance": model.feature_importance(),
    }
