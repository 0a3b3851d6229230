#!/usr/bin/env python3
"""Writes a signed update manifest for the files given.

    scripts/sign-manifest.py --key PRIVATE_KEY.pem --out FILE.manifest \
        [--version NAME=1.2.3]... [--executable NAME]... FILE...

Each FILE is listed by its plain name with its length and SHA-256; --version
and --executable add the program version and the executable flag to the entry
of that name. The first line of the output is the Base64 Ed25519 signature of
everything after it (the JSON payload), made with `openssl pkeyutl`.

The private key never lives in the repository; keep it on the signing
machine only (a new key: openssl genpkey -algorithm ed25519 -out KEY.pem; its
public half, as the program expects it:
openssl pkey -in KEY.pem -pubout -outform DER | tail -c 32 | xxd -p -c 64).
"""

import argparse
import base64
import hashlib
import json
import os
import subprocess
import sys
import tempfile


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--key", required=True, help="Ed25519 private key (PEM)")
    parser.add_argument("--out", required=True, help="manifest to write")
    parser.add_argument("--version", action="append", default=[], help="NAME=major.minor.release")
    parser.add_argument("--executable", action="append", default=[], help="NAME of a program")
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()

    versions = dict(v.split("=", 1) for v in args.version)
    entries = []
    for path in args.files:
        name = os.path.basename(path)
        with open(path, "rb") as f:
            data = f.read()
        entry = {"name": name, "size": len(data), "sha256": hashlib.sha256(data).hexdigest()}
        if name in versions:
            entry["version"] = versions[name]
        if name in args.executable:
            entry["executable"] = True
        entries.append(entry)
    payload = json.dumps({"files": entries}, indent=1).encode() + b"\n"

    with tempfile.NamedTemporaryFile() as message:
        message.write(payload)
        message.flush()
        signature = subprocess.run(
            ["openssl", "pkeyutl", "-sign", "-rawin", "-inkey", args.key, "-in", message.name],
            check=True, stdout=subprocess.PIPE).stdout
    if len(signature) != 64:
        print("unexpected signature length; is the key Ed25519?", file=sys.stderr)
        return 1
    tmp = args.out + ".tmp"
    with open(tmp, "wb") as out:
        out.write(base64.b64encode(signature) + b"\n" + payload)
    os.replace(tmp, args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
