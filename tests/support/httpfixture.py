#!/usr/bin/python3
"""HTTP server on 127.0.0.1 for the tests: serves the files of a folder, optionally behind
Basic authentication, and bends single answers as a rules file says.

  httpfixture.py --port P --dir DIR [--user U --password W] [--rules FILE] [--log FILE]
                 [--cert CERT --key KEY]

With a certificate and its key it answers over TLS (HTTPS).

The rules file (JSON, read again for every request) maps a request path, as it arrives,
to how it is answered; every field is optional:

  {"/a/b.txt": {"status": 404,          answer status (the body is then a short page)
                "body": "text",          body in place of the file's
                "length": 1200,          Content-Length announced
                "send": 1000,            bytes actually sent (the body cut, or padded with "X")
                "nolength": true,        no Content-Length (the body ends with the connection)
                "rate": 2048}}           bytes per second, sent in blocks of 512

Every request is appended to the log file as one JSON line: method, path, agent and the
Authorization header."""
import argparse
import base64
import json
import os
import ssl
import sys
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--port", type=int, required=True)
    p.add_argument("--dir", required=True)
    p.add_argument("--user")
    p.add_argument("--password", default="")
    p.add_argument("--rules")
    p.add_argument("--log")
    p.add_argument("--cert")
    p.add_argument("--key")
    args = p.parse_args()
    expected = None
    if args.user is not None:
        expected = "Basic " + base64.b64encode(f"{args.user}:{args.password}".encode()).decode()

    class Handler(BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, fmt, *a):
            pass

        def rules(self):
            if not args.rules or not os.path.exists(args.rules):
                return {}
            with open(args.rules, encoding="utf-8") as f:
                return json.load(f)

        def record(self):
            if not args.log:
                return
            entry = {"method": self.command, "path": self.path,
                     "agent": self.headers.get("User-Agent"),
                     "auth": self.headers.get("Authorization")}
            with open(args.log, "a", encoding="utf-8") as f:
                f.write(json.dumps(entry) + "\n")

        def answer(self, status, body, rule):
            announced = rule.get("length", len(body))
            send = rule.get("send", announced if "length" in rule else len(body))
            data = body[:send] + b"X" * max(0, send - len(body))
            self.send_response(status)
            if status == 401:
                self.send_header("WWW-Authenticate", 'Basic realm="zvk"')
            if not rule.get("nolength"):
                self.send_header("Content-Length", str(announced))
            self.send_header("Connection", "close")
            self.end_headers()
            rate = rule.get("rate")
            for i in range(0, len(data), 512):
                try:
                    self.wfile.write(data[i:i + 512])
                    self.wfile.flush()
                except (BrokenPipeError, ConnectionResetError):
                    return
                if rate:
                    time.sleep(512 / rate)
            self.close_connection = True

        def do_GET(self):
            self.record()
            if expected is not None and self.headers.get("Authorization") != expected:
                self.answer(401, b"<html>401 No autorizado</html>", {})
                return
            rule = self.rules().get(self.path, {})
            if "status" in rule:
                self.answer(rule["status"], rule.get("body", "<html>%d</html>" % rule["status"]).encode(), rule)
                return
            if "body" in rule:
                self.answer(200, rule["body"].encode(), rule)
                return
            rel = urllib.parse.unquote(self.path.split("?", 1)[0]).lstrip("/")
            path = os.path.realpath(os.path.join(args.dir, rel))
            root = os.path.realpath(args.dir)
            if not path.startswith(root + os.sep) or not os.path.isfile(path):
                self.answer(404, b"<html>404 No encontrado</html>", {})
                return
            with open(path, "rb") as f:
                self.answer(200, f.read(), rule)

    server = ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    server.daemon_threads = True
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        # The handshake happens in the request's thread, so a client that refuses the
        # certificate holds up no other.
        server.socket = context.wrap_socket(server.socket, server_side=True, do_handshake_on_connect=False)
    sys.stdout.write("listening on 127.0.0.1:%d\n" % server.server_address[1])
    sys.stdout.flush()
    server.serve_forever()


if __name__ == "__main__":
    main()
