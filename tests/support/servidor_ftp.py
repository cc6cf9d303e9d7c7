"""Loopback FTP server for the transfer tests.

Serves a folder to one user on 127.0.0.1, on a free port (or the one given with --porta) that it
prints as "PORTA <n>" once it listens. Every command it receives (the password masked) is appended
to the journal file, so a test can see what the client asked for. With --corta-apos N each download
stops after N bytes and the server answers "426", as a line that drops midway would; with
--certificado and --chave it speaks explicit FTPS and, with --exige-tls, refuses a session that does
not switch to TLS.
"""

import argparse
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.log import logger
from pyftpdlib.servers import FTPServer


def argumentos():
    p = argparse.ArgumentParser()
    p.add_argument("--raiz", required=True)
    p.add_argument("--usuario", required=True)
    p.add_argument("--senha", required=True)
    p.add_argument("--diario", required=True)
    p.add_argument("--corta-apos", type=int, default=0)
    p.add_argument("--certificado")
    p.add_argument("--chave")
    p.add_argument("--exige-tls", action="store_true")
    p.add_argument("--porta", type=int, default=0)
    return p.parse_args()


def main():
    args = argumentos()
    base = FTPHandler
    if args.certificado:
        from pyftpdlib.handlers import TLS_FTPHandler

        base = TLS_FTPHandler

    class Diario(base):
        def pre_process_command(self, line, cmd, arg):
            with open(args.diario, "a", encoding="utf-8") as f:
                texto = "****" if cmd == "PASS" else arg
                f.write((cmd + " " + texto).rstrip() + "\n")
            return super().pre_process_command(line, cmd, arg)

        def ftp_RETR(self, file):
            # Only what is longer than the cut is cut: a shorter file arrives whole.
            self.cortando = bool(args.corta_apos) and os.path.getsize(file) - self._restart_position > args.corta_apos
            if not self.cortando:
                return super().ftp_RETR(file)
            with open(file, "rb") as f:
                f.seek(self._restart_position)
                parte = f.read(args.corta_apos)
            self._restart_position = 0
            self.push_dtp_data(parte, isproducer=False, cmd="RETR")
            return file

    class DadosCortados(DTPHandler):
        # What a line dropped midway looks like to the client: part of the data, then 426.
        def handle_close(self):
            if not self._closed and not self.receive and getattr(self.cmd_channel, "cortando", False):
                self._resp = ("426 Conexão interrompida; transferência abortada.", logger.debug)
                self.close()
            else:
                super().handle_close()

    autorizador = DummyAuthorizer()
    autorizador.add_user(args.usuario, args.senha, args.raiz, perm="elr")
    Diario.authorizer = autorizador
    Diario.auth_failed_timeout = 0  # a refused login answers at once: tests do not wait for it
    if args.corta_apos:
        Diario.dtp_handler = DadosCortados
    if args.certificado:
        Diario.certfile = args.certificado
        Diario.keyfile = args.chave
        Diario.tls_control_required = args.exige_tls
        Diario.tls_data_required = args.exige_tls
    servidor = FTPServer(("127.0.0.1", args.porta), Diario)
    print("PORTA", servidor.address[1], flush=True)
    servidor.serve_forever(handle_exit=True)


if __name__ == "__main__":
    sys.exit(main())
