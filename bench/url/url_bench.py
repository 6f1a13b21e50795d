"""Parse-and-href throughput of the URL layer against Node.js's URL class, on the same corpora in one run.

Corpora: the inputs of the web-platform-tests' urltestdata.json (with their bases), and a generated
corpus of realistic addresses (deterministic: a fixed seed). Prints ns per address and MB/s of each
side's best run and the ratio of throughputs, best against best and median against median.
"""
import argparse
import json
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile


def wpt_corpus(wpt_dir):
    with open(os.path.join(wpt_dir, "urltestdata.json"), encoding="utf-8") as f:
        rows = [row for row in json.load(f) if isinstance(row, dict)]
    lines = []
    for row in rows:
        text = row["input"] + ("\t" + row["base"] if row.get("base") is not None else "")
        # Lines are the corpus's records: inputs holding a line break or a lone surrogate cannot be one.
        if "\n" in text or "\r" in text or any(0xD800 <= ord(c) <= 0xDFFF for c in text):
            continue
        lines.append(text)
    return lines


WORDS = ["room", "read", "news", "docs", "api", "static", "img", "user", "search", "blog", "2024", "index.html",
         "a", "b", "assets", "v1", "items", "page", "en", "de", "profile", "settings", "login", "feed"]
TLDS = ["com", "org", "net", "de", "io", "co.uk", "nl", "fr", "app"]
PUNYCODE = ["xn--fa-hia", "xn--bcher-kva", "xn--mnchen-3ya", "xn--caf-dma", "xn--nxasmq6b", "xn--80ak6aa92e"]
UNICODE_HOSTS = ["bücher.example", "münchen.de", "café.fr", "例え.jp", "пример.рф"]


def generated_corpus(count, seed=20260701):
    rng = random.Random(seed)
    lines = []
    for _ in range(count):
        kind = rng.random()
        scheme = rng.choice(["https", "https", "https", "http", "wss", "ftp"])
        if kind < 0.55:
            labels = [rng.choice(WORDS) for _ in range(rng.randint(1, 3))]
            host = ".".join(labels) + "." + rng.choice(TLDS)
            if rng.random() < 0.2:
                host = host.upper() if rng.random() < 0.5 else host.capitalize()
        elif kind < 0.70:
            host = ".".join(str(rng.randint(0, 255)) for _ in range(4))
        elif kind < 0.80:
            pieces = [format(rng.randint(0, 0xFFFF), "x") for _ in range(8)]
            if rng.random() < 0.6:
                start = rng.randint(1, 5)
                pieces = pieces[:start] + [""] + pieces[start + 3:]
                host = "[" + ":".join(pieces) + "]"
            else:
                host = "[" + ":".join(pieces) + "]"
        elif kind < 0.95:
            host = rng.choice(PUNYCODE) + "." + rng.choice(TLDS)
        else:
            host = rng.choice(UNICODE_HOSTS)
        url = scheme + "://"
        if rng.random() < 0.03:
            url += "user:secret@"
        url += host
        if rng.random() < 0.15:
            url += ":" + str(rng.choice([443, 8080, 8443, 3000, 80]))
        depth = rng.choice([0, 1, 1, 2, 2, 3, 4])
        url += "".join("/" + rng.choice(WORDS) for _ in range(depth))
        if rng.random() < 0.1:
            url += "/../" + rng.choice(WORDS)
        if depth == 0 or rng.random() < 0.3:
            url += "/"
        if rng.random() < 0.4:
            url += "?" + "&".join(rng.choice(WORDS) + "=" + str(rng.randint(0, 99999))
                                  for _ in range(rng.randint(1, 4)))
        if rng.random() < 0.15:
            url += "#" + rng.choice(WORDS)
        if rng.random() < 0.03:
            url += " x"  # a space to percent-encode
        lines.append(url)
    return lines


def measure(command, corpus_path):
    result = subprocess.run(command + [corpus_path], capture_output=True, text=True, timeout=300, check=True)
    return json.loads(result.stdout)


def interleaved(rounds, commands, corpus_path):
    """Runs the commands in turn, round after round, so that on a shared machine the two meet the same load.
    Returns each one's runs."""
    runs = [[] for _ in commands]
    for _ in range(rounds):
        for k, command in enumerate(commands):
            runs[k].append(measure(command, corpus_path))
    return runs


def best(runs):
    """The fastest run: the one least disturbed by the machine's load."""
    return min(runs, key=lambda run: run["ns_per_address"])


def median_ns(runs):
    return statistics.median(run["ns_per_address"] for run in runs)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--tool", required=True, help="the url-parse-throughput executable")
    parser.add_argument("--wpt", required=True, help="the web-platform-tests URL data folder")
    parser.add_argument("--count", type=int, default=100_000, help="addresses in the generated corpus")
    parser.add_argument("--rounds", type=int, default=5, help="interleaved runs of each program")
    args = parser.parse_args()

    node = shutil.which("node")
    if node is None:
        print("url_bench: node is not installed; no comparison possible", file=sys.stderr)
        return 1
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "url_bench.mjs")
    corpora = [("urltestdata", wpt_corpus(args.wpt)), ("generated", generated_corpus(args.count))]
    print("%-12s %9s %12s %10s %12s %10s %7s %14s" % ("corpus", "addresses", "ours ns/addr", "ours MB/s",
                                                    "node ns/addr", "node MB/s", "ratio", "median ratio"))
    notes = []
    with tempfile.TemporaryDirectory() as scratch:
        for name, lines in corpora:
            path = os.path.join(scratch, name + ".txt")
            with open(path, "w", encoding="utf-8", newline="\n") as f:
                f.write("\n".join(lines) + "\n")
            our_runs, their_runs = interleaved(args.rounds, [[args.tool], [node, script]], path)
            ours, theirs = best(our_runs), best(their_runs)
            print("%-12s %9d %12.1f %10.1f %12.1f %10.1f %6.2fx %13.2fx" % (
                name, ours["addresses"], ours["ns_per_address"], ours["mb_per_s"], theirs["ns_per_address"],
                theirs["mb_per_s"], theirs["ns_per_address"] / ours["ns_per_address"],
                median_ns(their_runs) / median_ns(our_runs)))
            if ours["href_bytes"] != theirs["href_bytes"]:
                # Node.js follows an older edition of the URL Standard for a few inputs.
                notes.append("%s: the hrefs differ in length, %d bytes here and %d in Node.js" % (
                    name, ours["href_bytes"], theirs["href_bytes"]))
    for note in notes:
        print(note)
    return 0


if __name__ == "__main__":
    sys.exit(main())
