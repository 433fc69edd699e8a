# A local SMTP server for the tests (aiosmtpd on 127.0.0.1): optional login, STARTTLS or TLS
# from the first byte, recipients it refuses, a size limit, a reply of its own to a whole
# message or a connection dropped there, and one file per message received.
#
#   smtpserver.py --port 2525 --dir CARPETA [--user U --password P] [--tls starttls|implicit
#                 --cert server.pem --key server.key] [--refuse dir@correo.es ...]
#                 [--limit BYTES] [--data-reply "451 4.3.0 ..."] [--drop-data]
#
# Port 0 takes a free port; once listening it prints "listening on 127.0.0.1:<port>".
#
# Each message is written as CARPETA/0001.eml (the bytes received after DATA) with
# CARPETA/0001.json beside it (envelope sender and recipients, whether the session was
# encrypted and logged in); the .eml appears last and whole.
import argparse
import asyncio
import itertools
import json
import os
import ssl
import warnings

warnings.simplefilter("ignore")  # aiosmtpd's notices of its own deprecations

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

p = argparse.ArgumentParser()
p.add_argument('--port', type=int, required=True)
p.add_argument('--dir', required=True)
p.add_argument('--user')
p.add_argument('--password')
p.add_argument('--tls', choices=['none', 'starttls', 'implicit'], default='none')
p.add_argument('--cert')
p.add_argument('--key')
p.add_argument('--refuse', action='append', default=[])
p.add_argument('--limit', type=int, default=0)
p.add_argument('--data-reply')
p.add_argument('--drop-data', action='store_true')
a = p.parse_args()
refused = {r.lower() for r in a.refuse}


class Handler:
    def __init__(self):
        self.numbers = itertools.count(1)

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower() in refused:
            return '550 5.1.1 Destinatario rechazado'
        envelope.rcpt_tos.append(address)
        return '250 OK'

    async def handle_DATA(self, server, session, envelope):
        if a.drop_data:
            server.transport.close()
            return '421 4.3.0 Cerrando'
        if a.data_reply:
            return a.data_reply
        base = os.path.join(a.dir, '%04d' % next(self.numbers))
        with open(base + '.json', 'w') as f:
            json.dump({'from': envelope.mail_from, 'to': envelope.rcpt_tos,
                       'tls': session.ssl is not None
                       or server.transport.get_extra_info('sslcontext') is not None,
                       'auth': bool(session.authenticated)}, f)
        with open(base + '.tmp', 'wb') as f:
            f.write(envelope.original_content)
        os.rename(base + '.tmp', base + '.eml')
        return '250 OK'


def authenticator(server, session, envelope, mechanism, auth_data):
    ok = (isinstance(auth_data, LoginPassword) and auth_data.login == a.user.encode()
          and auth_data.password == a.password.encode())
    return AuthResult(success=ok, handled=False)


options = {'decode_data': False}
implicit = None
if a.limit:
    options.update(data_size_limit=a.limit)
if a.user:
    options.update(authenticator=authenticator, auth_require_tls=False)
if a.tls != 'none':
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(a.cert, a.key)
    if a.tls == 'starttls':
        options.update(tls_context=context, require_starttls=True)
    else:
        implicit = context
handler = Handler()
loop = asyncio.new_event_loop()
asyncio.set_event_loop(loop)
server = loop.run_until_complete(
    loop.create_server(lambda: SMTP(handler, **options), host='127.0.0.1', port=a.port, ssl=implicit))
print('listening on 127.0.0.1:%d' % server.sockets[0].getsockname()[1], flush=True)
loop.run_forever()
