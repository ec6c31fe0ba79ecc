#!/usr/bin/env python3
"""Serves the web build on 127.0.0.1 with the right types for wasm and the manifest.

Usage: serve.py DIR [--port N] [--host ADDRESS] (port 0 picks a free one; --host binds
another address of this machine, such as its LAN address for a phone). Prints the
page's URL on its first line so scripts and tests can read it.

Only regular files inside DIR are served: a path with "..", a symlink that leads out
of DIR, a folder (no listings) or anything that is not a plain file gives 404. Any
request, however malformed, gets an answer or a closed connection; the server goes on.
"""
import argparse
import functools
import http.server
import mimetypes
import os
import posixpath
import stat
import sys
import urllib.parse

mimetypes.add_type("application/wasm", ".wasm")
mimetypes.add_type("application/manifest+json", ".webmanifest")
mimetypes.add_type("application/octet-stream", ".data")

# A connection that sends nothing for this long is closed, so idle clients cannot
# hold the server's threads.
IDLE_SECONDS = 30


class Handler(http.server.SimpleHTTPRequestHandler):
    timeout = IDLE_SECONDS

    def end_headers(self):
        # Every load asks again; the service worker, not the HTTP cache, keeps files.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, fmt, *args):
        pass

    def list_directory(self, path):
        self.send_error(404, "Not found")
        return None

    def file_for(self, url_path):
        """The real path of the regular file `url_path` names inside the root, or None."""
        path = urllib.parse.unquote(urllib.parse.urlsplit(url_path).path, errors="strict")
        if "\0" in path or "\\" in path:
            return None
        parts = [p for p in path.split("/") if p]
        if any(p in (".", "..") for p in parts):
            return None
        root = os.path.realpath(self.directory)
        candidate = os.path.join(root, *parts)
        if path.endswith("/") or not parts:
            candidate = os.path.join(candidate, "index.html")
        real = os.path.realpath(candidate)
        if os.path.commonpath([root, real]) != root:
            return None
        return real

    def send_head(self):
        try:
            real = self.file_for(self.path)
        except (ValueError, UnicodeDecodeError):
            real = None
        if real is None:
            self.send_error(404, "Not found")
            return None
        try:
            # Non-blocking, so a pipe planted in the folder cannot hang the thread.
            fd = os.open(real, os.O_RDONLY | os.O_NONBLOCK | getattr(os, "O_NOFOLLOW", 0))
        except OSError:
            self.send_error(404, "Not found")
            return None
        info = os.fstat(fd)
        if not stat.S_ISREG(info.st_mode):
            os.close(fd)
            self.send_error(404, "Not found")
            return None
        f = os.fdopen(fd, "rb")
        try:
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(real))
            self.send_header("Content-Length", str(info.st_size))
            self.send_header("Last-Modified", self.date_time_string(int(info.st_mtime)))
            self.end_headers()
        except Exception:
            f.close()
            raise
        return f

    def guess_type(self, path):
        guessed, _ = mimetypes.guess_type(posixpath.basename(path))
        return guessed or "application/octet-stream"


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A client that hangs up mid-answer is no fault of the server's.
        pass


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("dir")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--host", default="127.0.0.1")
    args = parser.parse_args()
    if not os.path.isdir(args.dir):
        print(f"serve.py: {args.dir} is not a folder", file=sys.stderr)
        return 2
    handler = functools.partial(Handler, directory=args.dir)
    try:
        server = Server((args.host, args.port), handler)
    except OSError as e:
        print(f"serve.py: cannot listen on {args.host}:{args.port}: {e}", file=sys.stderr)
        return 2
    print(f"http://{args.host}:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
