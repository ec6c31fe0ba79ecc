#!/usr/bin/env python3
"""The web development server: it serves the regular files inside its folder and
nothing else (no way out by "..", symlinks or encodings, no listings, no pipes), and
answers every request, however malformed, going on serving afterwards."""
import os
import socket
import subprocess
import sys
import tempfile
import unittest

SERVE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web", "serve.py")


def raw_request(port, data, read_limit=1 << 20):
    """Sends `data` as is and returns the answer's status line ("" when none)."""
    with socket.create_connection(("127.0.0.1", port), timeout=20) as s:
        try:
            s.sendall(data)
        except OSError:
            pass  # the server may hang up before reading it all
        try:
            s.shutdown(socket.SHUT_WR)
        except OSError:
            pass
        answer = b""
        try:
            while len(answer) < read_limit:
                chunk = s.recv(65536)
                if not chunk:
                    break
                answer += chunk
        except OSError:
            pass
    return answer.split(b"\r\n", 1)[0].decode("latin-1"), answer


def get(port, path):
    status, answer = raw_request(port, f"GET {path} HTTP/1.0\r\n\r\n".encode("latin-1"))
    return int(status.split()[1]) if status else 0, answer.split(b"\r\n\r\n", 1)[-1]


class ServeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory(prefix="facesling-serve-")
        base = cls.tmp.name
        site = os.path.join(base, "site")
        os.makedirs(os.path.join(site, "sub", "empty"))
        os.makedirs(os.path.join(base, "outside"))
        files = {
            os.path.join(site, "index.html"): b"<p>index</p>",
            os.path.join(site, "facesling.wasm"): b"\0asm",
            os.path.join(site, "sub", "page.txt"): b"inside",
            os.path.join(site, "sub", "index.html"): b"<p>sub</p>",
            os.path.join(base, "secret.txt"): b"SECRET",
            os.path.join(base, "outside", "secret.txt"): b"SECRET",
        }
        for path, data in files.items():
            with open(path, "wb") as f:
                f.write(data)
        os.symlink(os.path.join(base, "secret.txt"), os.path.join(site, "link-out.txt"))
        os.symlink(os.path.join(base, "outside"), os.path.join(site, "dir-out"))
        os.symlink("sub/page.txt", os.path.join(site, "link-in.txt"))
        os.mkfifo(os.path.join(site, "pipe"))
        cls.server = subprocess.Popen([sys.executable, SERVE, site, "--port", "0"],
                                      stdout=subprocess.PIPE, text=True)
        url = cls.server.stdout.readline().strip()
        cls.port = int(url.rsplit(":", 1)[1].strip("/"))

    @classmethod
    def tearDownClass(cls):
        cls.server.terminate()
        cls.server.wait(timeout=20)
        cls.server.stdout.close()
        cls.tmp.cleanup()

    def assertStillServes(self):
        self.assertIsNone(self.server.poll(), "the server exited")
        self.assertEqual(get(self.port, "/index.html"), (200, b"<p>index</p>"))

    def test_regular_files_inside_the_folder_are_served(self):
        cases = [
            ("/", b"<p>index</p>"),
            ("/index.html", b"<p>index</p>"),
            ("/index.html?replay=touches.txt", b"<p>index</p>"),
            ("/sub/page.txt", b"inside"),
            ("/sub/", b"<p>sub</p>"),
            ("/sub/%70age.txt", b"inside"),
            ("/link-in.txt", b"inside"),
        ]
        for path, body in cases:
            with self.subTest(path=path):
                self.assertEqual(get(self.port, path), (200, body))
        status, answer = raw_request(self.port, b"HEAD /facesling.wasm HTTP/1.0\r\n\r\n")
        self.assertIn(b"content-type: application/wasm", answer.lower())

    def test_nothing_outside_the_folder_nor_other_than_a_file_is_served(self):
        cases = [
            "/../secret.txt",
            "/%2e%2e/secret.txt",
            "/sub/..%2f..%2fsecret.txt",
            "/sub/%2e%2e/%2e%2e/secret.txt",
            "/..%5csecret.txt",
            "//etc/passwd",
            "/link-out.txt",
            "/dir-out/secret.txt",
            "/sub/empty/",
            "/sub/empty",
            "/sub",
            "/pipe",
            "/ind%00ex.html",
            "/%ff%fe",
            "/missing.txt",
        ]
        for path in cases:
            with self.subTest(path=path):
                status, body = get(self.port, path)
                self.assertEqual(status, 404)
                self.assertNotIn(b"SECRET", body)
                self.assertNotIn(b"page.txt", body, "no listing")
        self.assertStillServes()

    def test_any_request_gets_an_answer_and_the_server_goes_on(self):
        many_headers = b"GET / HTTP/1.1\r\n" + b"".join(
            b"X-%d: 1\r\n" % i for i in range(500)) + b"\r\n"
        cases = [
            ("garbage", b"\x00\xff garbage \r\n\r\n", "400"),
            ("no version", b"GET\r\n\r\n", "400"),
            ("unknown method", b"BREW / HTTP/1.0\r\n\r\n", "501"),
            ("post", b"POST / HTTP/1.0\r\nContent-Length: 3\r\n\r\nabc", "501"),
            ("bad version", b"GET / HTTP/9.9\r\n\r\n", "505"),
            ("huge request line", b"GET /" + b"a" * 100000 + b" HTTP/1.0\r\n\r\n", "414"),
            ("huge header", b"GET / HTTP/1.0\r\nX: " + b"a" * 100000 + b"\r\n\r\n", "431"),
            ("too many headers", many_headers, "431"),
            ("hang up at once", b"", ""),
            ("half a request", b"GET / HT", "400"),
        ]
        for name, data, status in cases:
            with self.subTest(name=name):
                line, _ = raw_request(self.port, data)
                if status:
                    self.assertIn(f" {status} ", line + " ")
                else:
                    self.assertEqual(line, "")
                self.assertStillServes()


if __name__ == "__main__":
    unittest.main()
