#!/usr/bin/python3
"""A folder served over HTTPS on loopback, for the update's web-route tests.

On first use it makes a test certificate authority (ca.pem) and a server certificate for
127.0.0.1 signed by it in --certs, with the openssl command.
"""
import argparse
import functools
import http.server
import os
import ssl
import subprocess


def make_certs(folder):
    ca_key, ca, key, csr, cert = (os.path.join(folder, n) for n in
                                  ("ca.key", "ca.pem", "server.key", "server.csr", "server.pem"))
    if os.path.exists(cert):
        return cert, key
    run = functools.partial(subprocess.run, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=Helm Test CA",
         "-keyout", ca_key, "-out", ca])
    run(["openssl", "req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1", "-keyout", key, "-out", csr])
    ext = os.path.join(folder, "san.ext")
    with open(ext, "w") as f:
        f.write("subjectAltName=IP:127.0.0.1\n")
    run(["openssl", "x509", "-req", "-in", csr, "-CA", ca, "-CAkey", ca_key, "-CAcreateserial", "-days", "2",
         "-extfile", ext, "-out", cert])
    return cert, key


def main():
    p = argparse.ArgumentParser()
    p.add_argument("port", type=int)
    p.add_argument("--directory", required=True)
    p.add_argument("--certs", required=True)
    a = p.parse_args()
    os.makedirs(a.certs, exist_ok=True)
    cert, key = make_certs(a.certs)
    handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=a.directory)
    server = http.server.HTTPServer(("127.0.0.1", a.port), handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
