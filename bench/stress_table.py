"""The table the stress benches print: for each scenario, how many of its
runs ended with each verdict, and the slowest run."""

import sys
from concurrent.futures import ThreadPoolExecutor


def run_table(title, names, verdicts, runs_of, jobs, verbose):
    """Runs, for each name, the calls that runs_of(name) gives (each returns
    (verdict, seconds, detail)) `jobs` at once, and prints a row as each
    name finishes. True when every run of every name ended "ok"."""
    print(f"{title:<32}" + "".join(f"{v:>10}" for v in verdicts) + f"{'slowest s':>11}")
    all_ok = True
    for name in names:
        with ThreadPoolExecutor(jobs) as pool:
            results = list(pool.map(lambda run: run(), runs_of(name)))
        counts = {v: 0 for v in verdicts}
        for verdict, _, detail in results:
            counts[verdict] += 1
            if verdict != "ok" and verbose:
                print(f"--- {name}: {verdict}\n{detail}", file=sys.stderr)
        all_ok = all_ok and counts["ok"] == len(results)
        slowest = max(seconds for _, seconds, _ in results)
        print(f"{name:<32}" + "".join(f"{counts[v]:>10}" for v in verdicts) + f"{slowest:>11.2f}", flush=True)
    return all_ok
