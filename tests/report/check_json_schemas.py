#!/usr/bin/env python3
"""Every report command's --json output on the sample is valid against its
schema in docs/json, and every command the usage lists but export has one."""
import json
import os
import re
import subprocess
import sys
import tempfile

import jsonschema

tool, sample, schemas, statement = sys.argv[1:5]

usage = subprocess.run([tool, "--help"], capture_output=True, text=True, check=True).stdout
commands = sorted(set(re.findall(r"sharetide-report ([a-z]+)", usage)) - {"export"})

with tempfile.TemporaryDirectory() as scratch:
    fresh = os.path.join(scratch, "new.trx")
    runs = {
        "ledger": [["ledger", sample]],
        "check": [["check", sample]],
        "stats": [["stats", sample]],
        "graph": [["graph", sample, "--fund-value"], ["graph", sample, "--share-price"]],
        "rate": [["rate", sample], ["rate", sample, "--date", "1996-06-30", "--price", "15"]],
        "future": [["future", sample, "--rate", "7", "--monthly", "100", "--years", "10"]],
        "summary": [["summary", sample], ["summary", sample, "--date", "1994-06-30"],
                    ["summary", sample, "--date", "1996-06-30"]],
        "taxes": [["taxes", sample], ["taxes", sample, "--year", "1995"]],
        "returns": [["returns", sample], ["returns", sample, "--benchmark", sample, "--date", "1995-12-31"]],
        "portfolio": [["portfolio", sample, sample], ["portfolio", sample, "--date", "1996-06-30"]],
        "import": [["import", sample, statement, "--symbol", "SHTDX"],
                   ["import", fresh, statement, "--symbol", "OTHRX", "--apply"]],
    }
    failures = []
    for command in commands:
        path = os.path.join(schemas, command + ".schema.json")
        if not os.path.exists(path):
            failures.append(f"{command}: no schema {path}")
            continue
        with open(path, encoding="utf-8") as f:
            schema = json.load(f)
        jsonschema.Draft202012Validator.check_schema(schema)
        validator = jsonschema.Draft202012Validator(schema, format_checker=jsonschema.FormatChecker())
        if command not in runs:
            failures.append(f"{command}: no run of it here to validate")
            continue
        for args in runs[command]:
            run = subprocess.run([tool] + args + ["--json"], capture_output=True)
            if run.returncode != 0:
                failures.append(f"{' '.join(args)}: exit {run.returncode}: {run.stderr.decode()}")
                continue
            document = json.loads(run.stdout.decode("utf-8"))
            for error in validator.iter_errors(document):
                failures.append(f"{' '.join(args)}: {'/'.join(map(str, error.absolute_path))}: {error.message}")
    extra = sorted(set(f.split(".")[0] for f in os.listdir(schemas) if f.endswith(".schema.json")) - set(commands))
    failures += [f"{name}: a schema for no command" for name in extra]

print("\n".join(failures) if failures else f"{len(commands)} commands valid")
sys.exit(1 if failures else 0)
