#!/usr/bin/env python3
"""Serves the browser build on 127.0.0.1 and prints its address: the files of DIST, and files
of each --also folder that DIST does not have (the tests' scripts of player actions).
Usage: serve.py DIST [--port N] [--also DIR]..."""
import argparse
import functools
import http.server
import os
import sys

TYPES = {".wasm": "application/wasm", ".webmanifest": "application/manifest+json", ".data": "application/octet-stream",
         ".js": "text/javascript", ".txt": "text/plain; charset=utf-8"}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}
    also = []

    def translate_path(self, path):
        local = super().translate_path(path)
        if os.path.exists(local):
            return local
        relative = os.path.relpath(local, self.directory)
        for folder in self.also:
            candidate = os.path.join(folder, relative)
            if not relative.startswith("..") and os.path.isfile(candidate):
                return candidate
        return local

    def end_headers(self):
        # A rebuilt bundle shows at the next load; the worker keeps the offline copy.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, *args):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("dist")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--also", action="append", default=[])
    args = parser.parse_args()
    Handler.also = [os.path.abspath(a) for a in args.also]
    handler = functools.partial(Handler, directory=os.path.abspath(args.dist))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    print(f"serving {args.dist} at http://127.0.0.1:{server.server_address[1]}/ (Ctrl-C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
