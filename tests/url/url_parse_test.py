"""url-parse: one JSON object per input line, with the URL API's attributes or the failure."""
import json
import subprocess
import sys

tool = sys.argv[1:]
lines = [
    "/read/?from=room\thttps://orenvaltis.com/some/page?x#y",
    "orenvaltis.com",
    "x\tnot a base",
    'sc:"\x01\\',
]
result = subprocess.run(tool, input=("\n".join(lines) + "\n").encode(), capture_output=True, timeout=60, check=True)
rows = [json.loads(line) for line in result.stdout.decode().splitlines()]
assert len(rows) == len(lines), rows
assert rows[0] == {
    "href": "https://orenvaltis.com/read/?from=room",
    "origin": "https://orenvaltis.com",
    "protocol": "https:",
    "username": "",
    "password": "",
    "host": "orenvaltis.com",
    "hostname": "orenvaltis.com",
    "port": "",
    "pathname": "/read/",
    "search": "?from=room",
    "hash": "",
}, rows[0]
assert rows[1] == {"failure": True}, rows[1]
assert rows[2] == {"failure": True}, rows[2]
assert rows[3]["pathname"] == '"%01\\', rows[3]
print("url-parse: ok")
