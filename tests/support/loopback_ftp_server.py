"""A standard FTP server (pyftpdlib) on 127.0.0.1 for the file-transfer client's tests.

usage: loopback_ftp_server.py ROOT LOGON SECONDS [silent-store]

Serves ROOT to the user LOGON (password LOGON, may write) and to "reader" (password
"reader", may only read), on a free port that it prints as "port N". With silent-store it
takes STOR and never answers it. It stops by itself after SECONDS. Exits with 77 when
pyftpdlib cannot be imported.
"""
import logging
import sys
import time

try:
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import FTPHandler
    from pyftpdlib.servers import FTPServer
except ImportError as error:
    print("pyftpdlib cannot be imported: %s" % error, flush=True)
    sys.exit(77)


class SilentStoreHandler(FTPHandler):
    def ftp_STOR(self, file, mode="w"):
        return None


def main():
    root, logon, seconds = sys.argv[1], sys.argv[2], float(sys.argv[3])
    silent = len(sys.argv) > 4 and sys.argv[4] == "silent-store"
    logging.basicConfig(level=logging.WARNING)
    authorizer = DummyAuthorizer()
    authorizer.add_user(logon, logon, root, perm="elradfmw")
    authorizer.add_user("reader", "reader", root, perm="elr")
    handler = SilentStoreHandler if silent else FTPHandler
    handler.authorizer = authorizer
    server = FTPServer(("127.0.0.1", 0), handler)
    print("port %d" % server.socket.getsockname()[1], flush=True)
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        server.serve_forever(timeout=0.1, blocking=False, handle_exit=False)
    server.close_all()


main()
